#include "net/json_decode.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace jsondecode {

qsizetype utf16Units(const QByteArray &utf8, qsizetype limit)
{
    qsizetype units = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.constData());
    const qsizetype n = utf8.size();
    for (qsizetype i = 0; i < n && units < limit; ++i) {
        const unsigned char b = p[i];
        if ((b & 0xC0) == 0x80)
            continue; // continuation byte
        // A four-byte sequence becomes a surrogate pair.
        units += (b >= 0xF0 && b <= 0xF4) ? 2 : 1;
    }
    return units;
}

bool needsWorker(const QByteArray &utf8)
{
    // Each code unit takes at least one byte; short bodies never qualify.
    if (utf8.size() < kWorkerThreshold)
        return false;
    return utf16Units(utf8, kWorkerThreshold) >= kWorkerThreshold;
}

QJsonValue decodeNow(const QByteArray &utf8)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(utf8, &error);
    if (error.error == QJsonParseError::NoError) {
        if (doc.isArray())
            return doc.array();
        if (doc.isObject())
            return doc.object();
    }
    // QJsonDocument does not take every bare scalar; read it as a one-element array.
    QJsonParseError scalarError{};
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + utf8 + "]", &scalarError);
    if (scalarError.error == QJsonParseError::NoError && wrapped.array().size() == 1)
        return wrapped.array().at(0);
    throw JsonDecodeError((error.error != QJsonParseError::NoError ? error : scalarError).errorString().toStdString());
}

} // namespace jsondecode

QCoro::Task<QJsonValue> decodeJsonOffUi(QByteArray utf8)
{
    if (!jsondecode::needsWorker(utf8))
        co_return jsondecode::decodeNow(utf8);
    // Named first: g++ 12 destroys lambda temporaries inside a co_await expression twice.
    std::function<QJsonValue()> work = [utf8]() { return jsondecode::decodeNow(utf8); };
    QJsonValue value = co_await jsondecode::runOnWorker<QJsonValue>(std::move(work));
    co_return value;
}
