#pragma once

#include "services/stalker_api.h"
#include "support/fake_portal.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>

#include <exception>
#include <type_traits>

#include <memory>
#include <optional>

// Shared by the Stalker client tests: a client for a fake portal with short
// limits, and helpers that run one call to completion.
namespace stalkertest {

inline std::shared_ptr<StalkerProfile> profileFor(const QString &portal, const QString &mac = QStringLiteral("00:1a:79:00:00:01"))
{
    auto p = std::make_shared<StalkerProfile>();
    p->portal = portal;
    p->mac = mac;
    return p;
}

inline StalkerApi::Timing shortTiming()
{
    StalkerApi::Timing t;
    t.requestTimeout = std::chrono::milliseconds(3000);
    t.handshakeTimeout = std::chrono::milliseconds(3000);
    t.probeTimeout = std::chrono::milliseconds(3000);
    return t;
}

inline std::unique_ptr<StalkerApi> clientFor(const FakePortal &portal)
{
    return std::make_unique<StalkerApi>(profileFor(portal.baseUrl()), shortTiming());
}

// Runs the task to its end in a nested event loop and hands back its result
// or rethrows its failure (QCoro::waitFor would wait forever on a failure).
template <typename T>
T run(QCoro::Task<T> &&task)
{
    QEventLoop loop;
    bool done = false;
    std::exception_ptr error;
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
    auto runner = [&]() -> QCoro::Task<void> {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await std::move(task);
                result.emplace(true);
            } else {
                result.emplace(co_await std::move(task));
            }
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
        loop.quit();
    };
    auto running = runner();
    if (!done)
        loop.exec();
    if (error)
        std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

// The StalkerException a call ends with, or none when it succeeds.
template <typename T>
std::optional<StalkerException> failureOf(QCoro::Task<T> &&task)
{
    try {
        run(std::move(task));
    } catch (const StalkerException &e) {
        return e;
    }
    return std::nullopt;
}

} // namespace stalkertest
