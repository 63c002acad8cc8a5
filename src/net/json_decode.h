#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QThread>
#include <QCoro/QCoroTask>
#include <QCoro/QCoroThread>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

// A body that is not valid JSON. Callers turn it into their own message.
class JsonDecodeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

namespace jsondecode {

// Documents of at least this many UTF-16 code units are decoded off the UI thread.
constexpr qsizetype kWorkerThreshold = 65'536;

// UTF-16 code units the UTF-8 text would take, counted up to `limit` (the count
// stops there). Malformed bytes count one unit each, as a decoder would replace them.
qsizetype utf16Units(const QByteArray &utf8, qsizetype limit);

bool needsWorker(const QByteArray &utf8);

// False when the text holds what strict JSON refuses but Qt's decoder would
// take: raw control characters in strings, unknown escapes (\q), lone
// surrogates, malformed UTF-8 in strings, numbers outside JSON's grammar
// (".5", "01") or beyond a double's range.
bool strictText(const QByteArray &utf8);

// Parses on the calling thread; throws JsonDecodeError (also for a text that
// is not strict, see strictText).
QJsonValue decodeNow(const QByteArray &utf8);

// Runs `work` on a short-lived thread named "json-decode" and hands back its
// result (or rethrows its exception) on the caller's thread.
template <typename R>
QCoro::Task<R> runOnWorker(std::function<R()> work)
{
    auto result = std::make_shared<std::optional<R>>();
    auto error = std::make_shared<std::exception_ptr>();
    std::unique_ptr<QThread> thread(QThread::create([work = std::move(work), result, error]() mutable {
        try {
            result->emplace(work());
        } catch (...) {
            *error = std::current_exception();
        }
    }));
    thread->setObjectName(QStringLiteral("json-decode"));
    thread->start();
    co_await qCoro(thread.get()).waitForFinished();
    thread->wait();
    if (*error)
        std::rethrow_exception(*error);
    co_return std::move(**result);
}

} // namespace jsondecode

// Decodes one JSON document: small ones right here, large ones on the worker.
QCoro::Task<QJsonValue> decodeJsonOffUi(QByteArray utf8);

// Builds records straight from the body (see record_lists.h): small bodies
// right here, large ones on the worker, so building a huge list never stalls
// the UI. `build` must be safe to run on another thread.
template <typename R>
QCoro::Task<R> buildOffUi(QByteArray utf8, std::function<R(const QByteArray &)> build)
{
    if (!jsondecode::needsWorker(utf8))
        co_return build(utf8);
    // Named first: g++ 12 destroys lambda temporaries inside a co_await expression twice.
    std::function<R()> work = [utf8, build]() { return build(utf8); };
    R result = co_await jsondecode::runOnWorker<R>(std::move(work));
    co_return result;
}

// Decodes and turns the value into records in one step; for large documents
// both happen on the worker. `map` must be safe to run on another thread (it
// only reads its argument).
template <typename R>
QCoro::Task<R> decodeAndMapOffUi(QByteArray utf8, std::function<R(const QJsonValue &)> map)
{
    std::function<R(const QByteArray &)> build = [map](const QByteArray &body) {
        return map(jsondecode::decodeNow(body));
    };
    R result = co_await buildOffUi<R>(std::move(utf8), std::move(build));
    co_return result;
}
