/*
 * Keeps a body and a small JSON record side by side, both named by the hash of the key. fetch
 * first tries to answer from the record's age alone, then sends a GET, conditional when validators
 * are known, and streams a 200 body into a part file. Only after the reply has ended is the part
 * swapped in and the record rewritten. When the request fails, an existing copy is normally handed
 * out as stale, so callers should look at the outcome as well as the path.
 */
#include "providers/cached_download.h"

#include "core/clock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>
#include <QCoro/QCoroNetworkReply>

namespace {

// Cached bodies may carry account details: only the user may read them.
constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kPrivateFolder = kPrivateFile | QFileDevice::ExeOwner;

QString hashed(const QString &key)
{
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

// A record that cannot be saved is not reported: fetch still hands out the body.
void saveMeta(const QString &path, const QJsonObject &meta)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.setPermissions(kPrivateFile)) {
        file.write(QJsonDocument(meta).toJson(QJsonDocument::Compact));
        file.commit();
    }
}

} // namespace

QString CachedDownload::bodyPath() const
{
    return cacheDir + QLatin1Char('/') + hashed(key) + QStringLiteral(".body");
}

QString CachedDownload::metaPath() const
{
    return cacheDir + QLatin1Char('/') + hashed(key) + QStringLiteral(".json");
}

// Either removal alone is enough to force a full download, as fetch reads the record only beside a
// body and sends validators only from a record.
void CachedDownload::forget() const
{
    QFile::remove(metaPath());
    QFile::remove(bodyPath());
}

QCoro::Task<CachedDownload::Result> CachedDownload::fetch(QNetworkAccessManager *http, QNetworkRequest request,
                                                         Lifetime::Guard alive) const
{
    // Copied: the caller's value may not outlive the first wait.
    const QString body = bodyPath();
    const QString metaFile = metaPath();
    const QString folder = cacheDir;
    const qint64 maxBytes = limit;
    const qint64 keepFor = freshSeconds;
    const bool ask = force;

    Result result;
    QJsonObject meta;
    // Without a body the record is ignored; otherwise a 304 could confirm a copy that does not
    // exist.
    if (QFileInfo(body).isFile()) {
        QFile file(metaFile);
        // A damaged record counts as none: the copy is fetched again.
        if (file.size() < 64 * 1024 && file.open(QIODevice::ReadOnly))
            meta = QJsonDocument::fromJson(file.readAll()).object();
    }
    // Taken before the request and stored later as the fetch time, so a slow download makes the
    // copy count as older, never as younger.
    const qint64 now = Clock::current().now().toSecsSinceEpoch();
    const bool cached = meta.value(QLatin1String("fetched")).isDouble();
    const qint64 fetched = qint64(meta.value(QLatin1String("fetched")).toDouble());
    // With 3600 seconds to keep, an age of 3599 needs no request and 3600 does. A negative age,
    // after the clock went back, also asks the server.
    if (cached && !ask && now - fetched >= 0 && now - fetched < keepFor) {
        result.outcome = Outcome::fresh;
        result.path = body;
        co_return result;
    }
    if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, kPrivateFolder)) {
        result.diskFailed = true;
        co_return result;
    }
    if (cached) {
        const QString etag = meta.value(QLatin1String("etag")).toString();
        const QString modified = meta.value(QLatin1String("lastModified")).toString();
        if (!etag.isEmpty())
            request.setRawHeader("If-None-Match", etag.toLatin1());
        if (!modified.isEmpty())
            request.setRawHeader("If-Modified-Since", modified.toLatin1());
    }
    // The reply can be destroyed during the wait, so it is watched here and checked before the raw
    // pointer is used again.
    QPointer<QNetworkReply> reply = http->get(request);
    QNetworkReply *raw = reply.data();
    const QString part = body + QStringLiteral(".part");
    // Shared with the slot below, which may outlive this coroutine's own variables.
    auto out = std::make_shared<QSaveFile>(part);
    auto written = std::make_shared<qint64>(0);
    auto failed = std::make_shared<bool>(false);
    auto tooLarge = std::make_shared<bool>(false);
    auto diskFailed = std::make_shared<bool>(false);
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [raw, out, written, failed, tooLarge, diskFailed, maxBytes]() {
        const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Bodies of other answers, such as error pages, are drained and dropped. The file is
        // opened only for the first chunk of a 200, so a 304 writes nothing.
        if (status != 200 || *failed) {
            raw->readAll();
            return;
        }
        if (!out->isOpen() && (!out->open(QIODevice::WriteOnly) || !out->setPermissions(kPrivateFile))) {
            *failed = *diskFailed = true;
            raw->abort();
            return;
        }
        const QByteArray chunk = raw->readAll();
        *written += chunk.size();
        // Checked before writing: with a limit of 100 bytes, chunks of 60 and 40 pass and one more
        // byte aborts the request.
        if (*written > maxBytes) {
            *tooLarge = *failed = true;
            raw->abort();
            return;
        }
        if (out->write(chunk) != chunk.size()) {
            *failed = *diskFailed = true;
            raw->abort();
        }
    });
    // The awaiter on the reply itself: it also resumes when the reply is aborted mid-body.
    co_await raw;
    // This must come before any use of the raw pointer. The result keeps its default outcome,
    // failed, and an uncommitted part file is discarded.
    if (!alive || !reply) {
        // The owner and its network access are gone.
        co_return result;
    }
    raw->deleteLater();
    const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.status = status;
    result.tooLarge = *tooLarge;
    result.diskFailed = *diskFailed;
    // Only the time is renewed; the stored validators stay, as they still describe the body.
    if (status == 304 && cached) {
        out->cancelWriting();
        meta.insert(QLatin1String("fetched"), double(now));
        saveMeta(metaFile, meta);
        result.outcome = Outcome::revalidated;
        result.path = body;
        co_return result;
    }
    if (raw->error() != QNetworkReply::NoError || status != 200 || *failed) {
        out->cancelWriting();
        // A 404, a lost connection or a failed write all fall back to the copy, with status and
        // diskFailed still telling what happened. A body over the limit does not: the outcome
        // stays failed, without a path.
        if (cached && !*tooLarge) {
            // An older copy beats nothing; the server is asked again next time.
            result.outcome = Outcome::stale;
            result.path = body;
        }
        co_return result;
    }
    // An empty body brings no chunk, so the file has not been opened yet, and commit needs an open
    // one.
    if (!out->isOpen() && (!out->open(QIODevice::WriteOnly) || !out->setPermissions(kPrivateFile))) {
        result.diskFailed = true; // an empty answer that cannot even be written
        co_return result;
    }
    // The order matters: commit completes the part file, then the old body makes way, because
    // QFile::rename does not overwrite. The middle test also passes when there was no old body.
    if (!out->commit() || !(QFile::remove(body) || !QFile::exists(body)) || !QFile::rename(part, body)) {
        QFile::remove(part);
        result.diskFailed = true;
        co_return result;
    }
    QJsonObject fresh;
    // Cutting the headers keeps the record far below the 64 KiB accepted when it is read back.
    fresh.insert(QLatin1String("etag"), QString::fromLatin1(raw->rawHeader("ETag")).left(1024));
    fresh.insert(QLatin1String("lastModified"), QString::fromLatin1(raw->rawHeader("Last-Modified")).left(256));
    fresh.insert(QLatin1String("fetched"), double(now));
    // Saved after the swap, so new validators never stand beside an old body.
    saveMeta(metaFile, fresh);
    result.outcome = Outcome::downloaded;
    result.path = body;
    co_return result;
}
