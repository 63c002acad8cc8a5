/*
 * Serves channels, films, series and programme times from a playlist and its guides, without
 * asking a server for each answer. login() gets the playlist through obtain(), which keeps web
 * files in a cache folder, has it parsed on a worker, publishes m_catalog and starts loadGuide()
 * without waiting for it. The guide queries wait in guideLoaded() until m_guide is settled, except
 * heldGuide(), which takes what is there. Everything else is a lookup in m_catalog, which is null
 * before login and after dispose(). Coroutines hold a lifetime guard and test it after each wait,
 * before they touch a member again.
 */
#include "providers/m3u/m3u_api.h"

#include "core/release_on_worker.h"

#include "core/clock.h"
#include "domain/address_policy.h"
#include "net/json_decode.h"
#include "providers/m3u/inflating_device.h"
#include "providers/m3u/m3u_catchup.h"
#include "providers/m3u/m3u_parser.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimeZone>
#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroSignal>

Q_LOGGING_CATEGORY(lcM3u, "pelicore.m3u")

namespace {

QString kNotPlaylist() { return QCoreApplication::translate("Service", "This address did not return an M3U playlist."); }
QString kClosed() { return QCoreApplication::translate("Service", "The connection to the server was closed."); }
QString kNoArchive() { return QCoreApplication::translate("Service", "This channel has no recorded programmes."); }
constexpr qint64 kReadChunk = 1024 * 1024;
// The span of programmes kept from a guide, counted from the time of loading. kDaysBack also
// serves as the archive depth of channels that state none.
constexpr qint64 kDaysBack = 7;
constexpr qint64 kDaysAhead = 2;

using address_policy::isWebAddress;

// Cached bodies carry the credentials that are in their stream addresses:
// only the user may read them.
constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kPrivateFolder = kPrivateFile | QFileDevice::ExeOwner;

QString localPathOf(const QString &address)
{
    // A file: address is turned into a path; anything else is taken to be a path already.
    if (address.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QUrl(address).toLocalFile();
    return address;
}

QString noun(bool guide)
{
    return guide ? QStringLiteral("guide") : QStringLiteral("playlist");
}

// Releases a reply through the event loop. The coroutine that owns it can be resumed from the
// reply's own signal, where deleting it at once would pull the object from under its caller.
struct DeleteLater
{
    void operator()(QObject *o) const
    {
        if (o)
            o->deleteLater();
    }
};

qint64 nowSeconds()
{
    return Clock::current().now().toSecsSinceEpoch();
}

// Runs on a worker thread, called from login(), so it works on its arguments alone and reports
// trouble by throwing. The text comes from a mapping or from a buffer, and both are parsed by the
// same call.
std::shared_ptr<const M3uCatalog> readPlaylist(const QString &path, const QUrl &base, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw BackendException(QCoreApplication::translate("Service", "The playlist file could not be opened."));
    auto tooLarge = [limit] {
        return BackendException(QCoreApplication::translate("Service", "The playlist is too large to open (more than %1 MB).")
                                    .arg(limit / (1024 * 1024)));
    };
    // A plain file is read where it lies (mapped), not copied: its pages are
    // the system's file cache, not a second copy of a text of hundreds of MB.
    const QByteArray signature = file.peek(2);
    const bool gzip = signature.size() == 2 && uchar(signature[0]) == 0x1f && uchar(signature[1]) == 0x8b;
    uchar *mapped = nullptr;
    if (!gzip && file.size() > 0) {
        if (file.size() > limit)
            throw tooLarge();
        // If mapping fails, the null pointer sends the file through the reading branch below,
        // which passes plain text on unchanged.
        mapped = file.map(0, file.size());
    }
    QByteArray text;
    if (!mapped) {
        InflatingDevice input(&file, limit);
        // Read whole (the device stops at the limit) so that its parts can be
        // read at once.
        text.reserve(qsizetype(std::min<qint64>(file.size(), limit)) + kReadChunk);
        while (true) {
            // The buffer grows by a whole chunk before each read and is then cut back to what
            // arrived; an end or error (-1) counts as 0 and takes the unused tail off again.
            const qsizetype at = text.size();
            text.resize(at + kReadChunk);
            const qint64 got = input.read(text.data() + at, kReadChunk);
            text.resize(at + std::max<qint64>(got, 0));
            if (got <= 0)
                break;
        }
        if (input.tooLarge())
            throw tooLarge();
        if (input.corrupt())
            throw BackendException(QCoreApplication::translate("Service", "The playlist is damaged and could not be read."));
    }
    const QByteArrayView whole = mapped ? QByteArrayView(reinterpret_cast<const char *>(mapped), file.size())
                                        : QByteArrayView(text);
    M3uPlaylist playlist = M3uParser::parse(whole, base);
    // The mapped bytes are gone from here on, so the parsed playlist must own its text and not
    // point into them.
    if (mapped)
        file.unmap(mapped);
    text = QByteArray();
    if (!playlist.isPlaylist)
        throw BackendException(kNotPlaylist());
    // The parser sets one flag for two limits. The number of entries tells which was hit: at
    // kMaxEntries it was the count, below that the amount of text.
    if (playlist.tooLarge && playlist.entries.size() >= M3uParser::kMaxEntries)
        throw BackendException(QCoreApplication::translate("Service", "The playlist is too large to open (more than %1 entries).")
                                   .arg(QLocale(QLocale::English).toString(qint64(M3uParser::kMaxEntries))));
    if (playlist.tooLarge)
        throw BackendException(QCoreApplication::translate("Service", "The playlist is too large to open (more than %1 million characters "
                                              "of names and addresses).")
                                   .arg(M3uParser::kMaxText / (1024 * 1024)));
    if (playlist.longLines > 0)
        qCWarning(lcM3u) << playlist.longLines << "playlist lines are too long to be real entries; they were left out.";
    return std::make_shared<const M3uCatalog>(m3u::buildCatalog(std::move(playlist)));
}

// Turns a guide programme into an entry, moved by `shift` seconds. A programme whose stop is not
// after its start gets no stopSeconds, and readers then count it as one second long.
EpgEntry entryOf(const GuideProgramme &p, qint64 shift, bool archive)
{
    EpgEntry e;
    e.title = p.title;
    e.description = QString::fromUtf8(p.description);
    const qint64 start = p.start + shift;
    e.startSeconds = start;
    e.start = QDateTime::fromSecsSinceEpoch(start);
    e.startText = e.start->toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (p.stop > p.start) {
        e.stopSeconds = p.stop + shift;
        e.stop = QDateTime::fromSecsSinceEpoch(*e.stopSeconds);
    }
    e.hasArchive = archive;
    return e;
}

} // namespace

M3uApi::M3uApi(std::shared_ptr<const M3uProfile> profile, const QString &cacheDir, QObject *parent)
    : QObject(parent), m_profile(std::move(profile)), m_cacheDir(cacheDir.isEmpty() ? defaultCacheDir() : cacheDir),
      m_http(new QNetworkAccessManager(this))
{
    // Redirects are followed, but not from https to plain http.
    m_http->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

M3uApi::~M3uApi()
{
    // The lifetime ends before the replies are aborted: abort() finishes a reply, which can resume
    // its coroutine at once, and that coroutine must already see the dead token and leave the
    // members alone.
    m_lifetime.end();
    *m_stop = true;
    const auto replies = m_http->findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : replies)
        reply->abort();
    // Wakes callers waiting for the guide; they see the dead token.
    if (!m_guideDone) {
        m_guideDone = true;
        emit guideReady();
    }
}

QString M3uApi::defaultCacheDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/playlists");
}

void M3uApi::setLimits(qint64 playlistBytes, qint64 guideBytes)
{
    m_playlistLimit = playlistBytes;
    m_guideLimit = guideBytes;
}

void M3uApi::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    *m_stop = true;
    const auto replies = m_http->findChildren<QNetworkReply *>();
    // Aborting one reply runs other code that may delete another; a QPointer turns null then,
    // where a plain pointer would dangle.
    for (const QPointer<QNetworkReply> &reply : QList<QPointer<QNetworkReply>>(replies.cbegin(), replies.cend())) {
        if (reply)
            reply->abort();
    }
    // The catalogue is freed off the interface thread.
    releaseOnWorker(std::exchange(m_catalog, nullptr));
    releaseOnWorker(std::exchange(m_guide, nullptr));
    qCDebug(lcM3u) << "client closed";
}

// Returns the path of a local file that holds the content of `address`. A local file is used where
// it lies. A web address goes through the cache: a copy that is recent enough is returned at once,
// an older one is checked with the server, and a failed download falls back to the saved copy if
// there is one.
QCoro::Task<QString> M3uApi::obtain(QString address, What what)
{
    const bool guide = what == What::guide;
    if (!isWebAddress(address)) {
        // A path such as C:/tv/list.m3u has no "://" and passes; an address with some other scheme
        // is refused here and not mistaken for a file name.
        if (address.contains(QLatin1String("://")) && !address.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
            throw BackendException(QCoreApplication::translate("Service", "Only web addresses (http, https) and local files can be opened."));
        const QString path = localPathOf(address);
        if (!QFileInfo(path).isFile())
            throw BackendException(guide ? QCoreApplication::translate("Service", "The guide file could not be found.") : QCoreApplication::translate("Service", "The playlist file could not be found."));
        co_return path;
    }

    // The first 32 hex digits of the hash name the cache files, so the address, which may hold
    // credentials, does not show up in the folder.
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
    const QString body = m_cacheDir + QLatin1Char('/') + key + QStringLiteral(".body");
    const QString metaPath = m_cacheDir + QLatin1Char('/') + key + QStringLiteral(".json");
    // Also mends a folder and files left readable by older versions.
    if (QFileInfo(m_cacheDir).isDir())
        QFile::setPermissions(m_cacheDir, kPrivateFolder);
    for (const QString &file : {body, metaPath}) {
        if (QFileInfo(file).isFile())
            QFile::setPermissions(file, kPrivateFile);
    }
    QJsonObject meta;
    {
        // The record counts only if its body is there too. Missing or broken JSON gives an empty
        // object, which means "not cached" and leads to a full download.
        QFile metaFile(metaPath);
        if (QFileInfo(body).isFile() && metaFile.open(QIODevice::ReadOnly))
            meta = QJsonDocument::fromJson(metaFile.readAll()).object();
    }
    const qint64 now = nowSeconds();
    const bool cached = !meta.isEmpty();
    const qint64 fetched = qint64(meta.value(QLatin1String("fetched")).toDouble());
    // A negative age means the clock was set back since the download: with fetched at 1000 and now
    // at 900 the age is -100, and the server is asked instead of trusting the copy for an unknown
    // time. m_forceRefresh skips this shortcut, but the conditional request below still applies.
    if (cached && !m_forceRefresh && now - fetched >= 0 && now - fetched < kRefreshAfterSeconds) {
        qCDebug(lcM3u) << "using the saved" << noun(guide);
        co_return body;
    }
    if (m_disposed)
        throw BackendException(kClosed());
    if (!QDir().mkpath(m_cacheDir) || !QFile::setPermissions(m_cacheDir, kPrivateFolder))
        throw BackendException(guide ? QCoreApplication::translate("Service", "The guide could not be saved. Check that the disk is writable.")
                                         : QCoreApplication::translate("Service", "The playlist could not be saved. Check that the disk is writable."));

    QNetworkRequest request{QUrl(address)};
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(30'000);
    request.setRawHeader("User-Agent", "Pelicore/1.0");
    // With the validators of the saved copy the server can answer 304 and send no body.
    if (cached) {
        const QString etag = meta.value(QLatin1String("etag")).toString();
        const QString modified = meta.value(QLatin1String("lastModified")).toString();
        if (!etag.isEmpty())
            request.setRawHeader("If-None-Match", etag.toUtf8());
        if (!modified.isEmpty())
            request.setRawHeader("If-Modified-Since", modified.toUtf8());
    }
    const auto alive = m_lifetime.guard();
    std::unique_ptr<QNetworkReply, DeleteLater> reply(m_http->get(request));
    QNetworkReply *raw = reply.get();
    // The download goes to a file beside the body, so the saved copy stays usable until the new
    // one is complete.
    auto out = std::make_shared<QSaveFile>(body + QStringLiteral(".part"));
    const qint64 limit = guide ? m_guideLimit : m_playlistLimit;
    // Shared with the readyRead handler, which lives as long as the reply. The reply is deleted
    // later through the event loop and can outlast this coroutine's variables.
    auto written = std::make_shared<qint64>(0);
    auto failed = std::make_shared<bool>(false);
    auto tooLarge = std::make_shared<bool>(false);
    QObject::connect(raw, &QNetworkReply::readyRead, raw, [raw, out, written, failed, tooLarge, limit]() {
        const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The text of an error page is read and dropped, so it cannot end up in the cache as a
        // playlist.
        if (status != 200 || *failed) {
            raw->readAll();
            return;
        }
        // Opened with the first bytes of a good answer, and restricted to the user before anything
        // is written to it.
        if (!out->isOpen() && (!out->open(QIODevice::WriteOnly) || !out->setPermissions(kPrivateFile))) {
            *failed = true;
            raw->abort();
            return;
        }
        const QByteArray chunk = raw->readAll();
        *written += chunk.size();
        // Counted while the data arrives, so an oversized download is cut off here and not after
        // it has filled the disk.
        if (*written > limit) {
            *tooLarge = true;
            *failed = true;
            raw->abort();
            return;
        }
        if (out->write(chunk) != chunk.size()) {
            *failed = true;
            raw->abort();
        }
    });
    co_await qCoro(raw).waitForFinished();
    // The client may have been destroyed during the wait; until this test has passed, only local
    // variables may be used.
    if (!alive)
        throw BackendException(kClosed());
    if (!out->isOpen() && raw->error() == QNetworkReply::NoError && out->open(QIODevice::WriteOnly))
        out->setPermissions(kPrivateFile); // an empty answer
    const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Tested before the general failure branch: the abort also leaves an error on the reply, which
    // would read as a connection problem or fall back to the saved copy.
    if (*tooLarge) {
        out->cancelWriting();
        throw BackendException((guide ? QCoreApplication::translate("Service", "The guide is too large to download (more than %1 MB).")
                                      : QCoreApplication::translate("Service", "The playlist is too large to download (more than %1 MB)."))
                                   .arg(limit / (1024 * 1024)));
    }
    auto saveMeta = [&](const QJsonObject &m) {
        // QSaveFile replaces the old record at commit(), so a half-written one does not take its
        // place.
        QSaveFile file(metaPath);
        if (file.open(QIODevice::WriteOnly) && file.setPermissions(kPrivateFile)) {
            file.write(QJsonDocument(m).toJson(QJsonDocument::Compact));
            file.commit();
        }
    };
    // The saved body is still valid. Only its time stamp is renewed, which lets the next calls use
    // it without a request until kRefreshAfterSeconds have passed.
    if (status == 304 && cached) {
        out->cancelWriting();
        meta.insert(QLatin1String("fetched"), double(now));
        saveMeta(meta);
        qCDebug(lcM3u) << "the saved" << noun(guide) << "is still current";
        co_return body;
    }
    if (raw->error() != QNetworkReply::NoError || status != 200 || *failed) {
        out->cancelWriting();
        QString sentence;
        // A status of 0 means no HTTP answer came at all. So 404 names the code to the user, while
        // a refused connection, or a 200 that could not be written to disk, gets the general
        // sentence.
        if (status != 0 && status != 200)
            sentence = (guide ? QCoreApplication::translate("Service", "The guide address returned HTTP %1.") : QCoreApplication::translate("Service", "The playlist address returned HTTP %1.")).arg(status);
        else
            sentence = guide ? QCoreApplication::translate("Service", "The guide could not be downloaded. Check the address and your connection.")
                                 : QCoreApplication::translate("Service", "The playlist could not be downloaded. Check the address and your connection.");
        if (cached) {
            // An older copy beats nothing; it is tried again at the next login.
            qCWarning(lcM3u).noquote() << sentence << "Using the saved copy.";
            // The time stamp is left as it was, so the copy still counts as old and the next call
            // asks the server again.
            co_return body;
        }
        throw BackendException(sentence);
    }
    // QFile::rename does not overwrite an existing file, so the old body has to go before the new
    // one takes its name.
    if (!out->commit() || !(QFile::remove(body) || !QFile::exists(body))
        || !QFile::rename(body + QStringLiteral(".part"), body)) {
        QFile::remove(body + QStringLiteral(".part"));
        throw BackendException(guide ? QCoreApplication::translate("Service", "The guide could not be saved. Check that the disk is writable.")
                                         : QCoreApplication::translate("Service", "The playlist could not be saved. Check that the disk is writable."));
    }
    // Written after the body is in place, so that new validators do not get attached to an old
    // body. The time is the one taken before the request, so the download itself counts towards
    // the age.
    QJsonObject fresh;
    fresh.insert(QLatin1String("etag"), QString::fromLatin1(raw->rawHeader("ETag")));
    fresh.insert(QLatin1String("lastModified"), QString::fromLatin1(raw->rawHeader("Last-Modified")));
    fresh.insert(QLatin1String("fetched"), double(now));
    saveMeta(fresh);
    co_return body;
}

// Fetches and parses the playlist, then publishes it. m_catalog is set after the last check, so a
// login that fails leaves the previous catalogue as it was.
QCoro::Task<AccountInfo> M3uApi::login()
{
    const auto alive = m_lifetime.guard();
    const QString address = m_profile->playlist.trimmed();
    const QString path = co_await obtain(address, What::playlist);
    // Tested after each wait: the client can be destroyed or disposed of meanwhile, and a closed
    // client must not get a catalogue again.
    if (!alive || m_disposed)
        throw BackendException(kClosed());
    m_remotePlaylist = isWebAddress(address);
    const QUrl base = m_remotePlaylist ? QUrl(address) : QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    const qint64 limit = m_playlistLimit;
    // Captures copies and not `this`, because the client may be gone while the worker is still
    // reading.
    std::function<std::shared_ptr<const M3uCatalog>()> work = [path, base, limit]() {
        return readPlaylist(path, base, limit);
    };
    std::shared_ptr<const M3uCatalog> catalog = co_await jsondecode::runOnWorker(std::move(work));
    if (!alive || m_disposed)
        throw BackendException(kClosed());
    if (catalog->channels.isEmpty() && catalog->movies.isEmpty() && catalog->series.isEmpty())
        throw BackendException(QCoreApplication::translate("Service", "The playlist has no channels or videos."));
    if (catalog->withoutAddress > 0)
        qCInfo(lcM3u) << catalog->withoutAddress << "playlist entries have no address and were left out.";
    if (catalog->refusedLocal > 0)
        qCWarning(lcM3u) << catalog->refusedLocal
                         << "entries name local files, which only a playlist on this computer may do, or addresses "
                            "that are not network streams; they were left out.";
    m_catalog = std::move(catalog);
    // Not awaited, so login returns while the guides are still loading. The coroutine starts
    // running inside this call and reads m_catalog and m_remotePlaylist, so both must be set
    // before it.
    loadGuide();
    AccountInfo account;
    account.username = m_profile->displayName();
    account.status = QStringLiteral("Active");
    co_return account;
}

void M3uApi::finishGuide()
{
    // Set before the signal: a caller woken by it may ask for the guide again and must then find
    // it done instead of waiting for a second signal.
    m_guideDone = true;
    emit guideReady();
}

// Collects the guide addresses, loads them one after the other and merges them. A guide that fails
// is logged and skipped. Unless the client has been destroyed, each way out calls finishGuide(),
// since callers in guideLoaded() would otherwise wait on.
QCoro::Task<void> M3uApi::loadGuide()
{
    const auto alive = m_lifetime.guard();
    // The guide the user named comes first, then every guide the playlist
    // names; for a channel in several, the first that has it wins.
    QStringList addresses;
    const QString own = m_profile->guide.trimmed();
    if (!own.isEmpty())
        addresses.append(own);
    bool refused = false;
    for (const QString &named : m_catalog->guideUrls) {
        // A guide named by a playlist from the network is fetched from the
        // network too, never read from this computer.
        if (m_remotePlaylist && !isWebAddress(named)) {
            refused = true;
            continue;
        }
        // Duplicates are dropped, and the user's own guide counts towards kMaxGuides.
        if (!addresses.contains(named) && addresses.size() < kMaxGuides)
            addresses.append(named);
    }
    if (addresses.isEmpty()) {
        // A refused address is reported only when no other guide is left to load.
        if (refused) {
            m_guideFailure = QCoreApplication::translate("Service", "The playlist's guide address is not a web address, so it was not opened.");
            qCWarning(lcM3u).noquote() << m_guideFailure << "Programme times are not shown.";
        }
        finishGuide();
        co_return;
    }
    // Taken once, so all guides are cut to the same span of time.
    const qint64 now = nowSeconds();
    const qint64 limit = m_guideLimit;
    std::shared_ptr<XmltvGuide> merged;
    QString failure;
    for (const QString &address : std::as_const(addresses)) {
        std::shared_ptr<XmltvGuide> guide;
        try {
            const QString path = co_await obtain(address, What::guide);
            if (!alive)
                co_return;
            // The worker holds its own references to the catalogue and the stop flag, so both stay
            // valid if the client is destroyed while the guide is being read; the flag then tells
            // the reader to give up.
            std::function<std::shared_ptr<XmltvGuide>()> work = [path, catalog = m_catalog, now, limit,
                                                                 stop = m_stop]() {
                // Built here too: for a large playlist this is too slow for the interface thread.
                XmltvGuide::Wanted wanted;
                for (const M3uChannelInfo &info : catalog->channelInfo) {
                    wanted.ids.insert(info.guideId);
                    if (!info.nameKey.isEmpty())
                        wanted.names.insert(info.nameKey);
                    if (!info.nameKey2.isEmpty())
                        wanted.names.insert(info.nameKey2);
                }
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly))
                    throw BackendException(QCoreApplication::translate("Service", "The guide file could not be opened."));
                InflatingDevice input(&file, limit);
                // With now at 1,000,000 the span runs from 395,200 (7 days back) to 1,172,800 (2
                // days ahead).
                auto read = std::make_shared<XmltvGuide>(XmltvGuide::read(&input, wanted, now - kDaysBack * 86400,
                                                                          now + kDaysAhead * 86400, stop.get()));
                // Asked before the reader's own error, because a text cut off at the limit can
                // also look like broken XML.
                if (input.tooLarge())
                    throw BackendException(
                        QCoreApplication::translate("Service", "The guide is too large to read (more than %1 MB).").arg(limit / (1024 * 1024)));
                if (!read->tooLarge().isEmpty())
                    throw BackendException(QCoreApplication::translate("Service", "The guide is too large to read (%1).").arg(read->tooLarge()));
                if (!read->error().isEmpty())
                    throw BackendException(QCoreApplication::translate("Service", "The guide could not be read: %1.").arg(read->error()));
                return read;
            };
            guide = co_await jsondecode::runOnWorker(std::move(work));
        } catch (const BackendException &e) {
            failure = e.message();
        } catch (...) {
            failure = QCoreApplication::translate("Service", "The guide could not be read.");
        }
        // Also reached after an exception, which may have been thrown because the client is gone.
        if (!alive)
            co_return;
        if (!guide) {
            qCWarning(lcM3u).noquote() << failure << "Its programmes are not shown.";
            continue;
        }
        // The first guide that loads becomes the base, even if it was not first in the list; later
        // ones are added to it.
        if (!merged)
            merged = std::move(guide);
        else
            merged->merge(std::move(*guide));
    }
    // With several failures the last message is the one kept.
    if (!merged) {
        m_guideFailure = failure;
        qCWarning(lcM3u).noquote() << failure << "Programme times are not shown.";
    } else {
        // In place before finishGuide() wakes the callers that look into it.
        m_guide = std::move(merged);
        qCDebug(lcM3u) << "guide loaded for" << m_guide->channelCount() << "channels";
    }
    finishGuide();
}

// Waits until loading has ended, whether or not it brought a guide; after a failure m_guide is
// null and entriesFor() returns an empty list.
QCoro::Task<void> M3uApi::guideLoaded()
{
    if (m_guideDone)
        co_return;
    const auto alive = m_lifetime.guard();
    // The destructor emits this signal too, so the token decides whether the client can still be
    // used.
    co_await qCoro(this, &M3uApi::guideReady);
    if (!alive)
        throw BackendException(kClosed());
}

const M3uChannelInfo *M3uApi::infoOf(qint64 channelId) const
{
    // Channel ids count from 1 in the order of channelInfo: with 3 channels, ids 1 to 3 map to
    // indexes 0 to 2 and others give null. The pointer leads into m_catalog and must not be kept
    // beyond it.
    if (!m_catalog || channelId < 1 || channelId > qint64(m_catalog->channelInfo.size()))
        return nullptr;
    return &m_catalog->channelInfo[size_t(channelId - 1)];
}

// Builds the entries of a channel that overlap [from, to), compared after the channel's time
// shift. It does not wait for the guide and returns an empty list while there is none.
QList<EpgEntry> M3uApi::entriesFor(qint64 channelId, qint64 from, qint64 to) const
{
    const M3uChannelInfo *info = infoOf(channelId);
    if (!info || !m_guide)
        return {};
    const qint64 now = nowSeconds();
    const bool archive = m3u::knownCatchupMode(info->catchup.mode);
    // With now at 1,000,000 and 3 days of archive the oldest start is 740,800; with no days given,
    // 7 days apply and it is 395,200.
    const qint64 oldest = info->catchup.days > 0 ? now - qint64(info->catchup.days) * 86400 : now - kDaysBack * 86400;
    // Hours to seconds: a shift of 2 moves each programme 7200 seconds later, -1 moves it 3600
    // earlier.
    const qint64 shift = qint64(info->shiftHours * 3600);
    QList<EpgEntry> out;
    for (const GuideProgramme &p : m_guide->programmes(info->guideId, info->nameKey, info->nameKey2)) {
        const qint64 start = p.start + shift;
        const qint64 end = p.stop > p.start ? p.stop + shift : start + 1;
        if (end <= from || start >= to)
            continue;
        // A recording is offered for programmes that have started, the running one included, and
        // are not older than the channel's archive reaches.
        out.append(entryOf(p, shift, archive && start < now && start >= oldest));
    }
    return out;
}

QCoro::Task<QList<EpgEntry>> M3uApi::shortEpg(qint64 channelId, int limit)
{
    co_await guideLoaded();
    const qint64 now = nowSeconds();
    QList<EpgEntry> out;
    for (const EpgEntry &e : entriesFor(channelId)) {
        if (out.size() >= limit)
            break;
        // Programmes that have ended are passed over, so the running one comes first when the
        // guide has it.
        const qint64 end = e.stopSeconds.value_or(*e.startSeconds + 1);
        if (end > now)
            out.append(e);
    }
    co_return out;
}

QCoro::Task<QList<EpgEntry>> M3uApi::archiveEpg(qint64 channelId)
{
    co_await guideLoaded();
    const qint64 now = nowSeconds();
    QList<EpgEntry> out;
    for (const EpgEntry &e : entriesFor(channelId)) {
        // Keeps what has started, including the running programme. Whether it can be replayed is
        // told by hasArchive, not by being in this list.
        if (*e.startSeconds < now)
            out.append(e);
    }
    co_return out;
}

// Replaces the default, which is built on archiveEpg() and would lose the programmes still to
// come.
QCoro::Task<QList<EpgEntry>> M3uApi::guide(const LiveChannel &channel, qint64 from, qint64 to)
{
    co_await guideLoaded();
    co_return guideWindow(entriesFor(channel.id), from, to);
}

QList<EpgEntry> M3uApi::heldGuide(const LiveChannel &channel, qint64 from, qint64 to) const
{
    // The window is passed down as well, so entries outside it are not built at all; guideWindow()
    // then puts the rest in order.
    return guideWindow(entriesFor(channel.id, from, to), from, to);
}

StreamSource M3uApi::handOut(const QString &url) const
{
    // Headers are found by the exact address; one without an entry gets an empty map.
    return {url, m_catalog ? m_catalog->headersByUrl.value(url) : QMap<QString, QString>()};
}

QCoro::Task<StreamSource> M3uApi::liveUrl(const LiveChannel &channel)
{
    const M3uChannelInfo *info = infoOf(channel.id);
    // The catalogue's address goes first; the channel's own locator serves when the id is not in
    // the catalogue or none is loaded.
    co_return handOut(info ? info->url : channel.locator);
}

QCoro::Task<StreamSource> M3uApi::catchupUrl(const LiveChannel &channel, const EpgEntry &entry)
{
    const M3uChannelInfo *info = infoOf(channel.id);
    if (!info || !m3u::knownCatchupMode(info->catchup.mode) || !entry.startSeconds)
        throw BackendException(kNoArchive());
    const qint64 start = *entry.startSeconds;
    // Without a known end the start is passed as the stop too.
    const qint64 stop = entry.stopSeconds.value_or(start);
    const QString url = m3u::catchupUrl(info->catchup, info->url, start, stop, nowSeconds());
    if (url.isEmpty())
        throw BackendException(kNoArchive());
    // The headers are looked up under the live address, because the playlist knows that one and
    // not the address just built. m_catalog is set here, since infoOf() found the channel in it.
    co_return StreamSource{url, m_catalog->headersByUrl.value(info->url)};
}

QCoro::Task<QList<Category>> M3uApi::liveCategories()
{
    co_return m_catalog ? m_catalog->liveCategories : QList<Category>();
}

QCoro::Task<QList<LiveChannel>> M3uApi::liveChannels(const QString &categoryId)
{
    if (!m_catalog)
        co_return QList<LiveChannel>();
    // An empty category means all channels; the list is implicitly shared, so returning it does
    // not copy the entries.
    if (categoryId.isEmpty())
        co_return m_catalog->channels;
    QList<LiveChannel> out;
    for (const LiveChannel &channel : m_catalog->channels) {
        if (channel.inCategory(categoryId))
            out.append(channel);
    }
    co_return out;
}

QCoro::Task<QList<Category>> M3uApi::vodCategories()
{
    co_return m_catalog ? m_catalog->vodCategories : QList<Category>();
}

QCoro::Task<QList<Category>> M3uApi::seriesCategories()
{
    co_return m_catalog ? m_catalog->seriesCategories : QList<Category>();
}

namespace {

// Every word of the search in the name, case-insensitive; no search keeps all.
template <typename T, typename Name>
QList<T> matching(const QList<T> &items, const QString &categoryId, const QString &search, Name name)
{
    // Splitting drops empty parts: " News  hd" becomes "news" and "hd", which match "HD World
    // News" in either order, and a search of spaces alone counts as none.
    const QStringList words = search.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (categoryId.isEmpty() && words.isEmpty())
        return items;
    QList<T> out;
    for (const T &item : items) {
        if (!categoryId.isEmpty() && item.categoryId != categoryId)
            continue;
        const QString lower = name(item).toLower();
        // With no words this is true for each item, which leaves the category as the sole filter.
        if (std::all_of(words.cbegin(), words.cend(), [&](const QString &w) { return lower.contains(w); }))
            out.append(item);
    }
    return out;
}

} // namespace

QCoro::Task<PagedResult<Movie>> M3uApi::moviesPaged(const MoviesQuery &queryIn)
{
    const MoviesQuery query = queryIn;
    PagedResult<Movie> page;
    if (!m_catalog)
        co_return page;
    // The whole list is filtered and sorted before a page is cut from it, so the pages fit
    // together and the total counts matches, not all films.
    const QList<Movie> all = applySort(
        matching(m_catalog->movies, query.categoryId, query.search, [](const Movie &m) { return m.name; }), query.sort);
    const qsizetype length = all.size();
    // Clamping keeps both ends inside the list. With 100 matches, offset 84 and limit 42, the page
    // runs from 84 to 100, holds 16 films and has no successor; an offset of 200 gives an empty
    // page.
    const qsizetype start = std::clamp<qint64>(query.offset, 0, length);
    const qsizetype end = std::clamp<qint64>(query.offset + query.limit, 0, length);
    if (end > start)
        page.items = all.mid(start, end - start);
    page.hasMore = end < length;
    page.total = length;
    co_return page;
}

QCoro::Task<StreamSource> M3uApi::movieUrl(const Movie &movie)
{
    co_return handOut(movie.locator);
}

QCoro::Task<bool> M3uApi::movieHasSeasons(const Movie &)
{
    // Films and series are separate lists in the catalogue, so a film has no seasons to open.
    co_return false;
}

QCoro::Task<QList<Series>> M3uApi::series(const QString &categoryId, const QString &search)
{
    if (!m_catalog)
        co_return QList<Series>();
    co_return matching(m_catalog->series, categoryId, search, [](const Series &s) { return s.name; });
}

QCoro::Task<SeasonList> M3uApi::seriesEpisodes(qint64 seriesId)
{
    // Series ids count from 1, like channel ids: id 1 is the first element of `seasons`, and an id
    // outside the list gives no seasons.
    if (!m_catalog || seriesId < 1 || seriesId > m_catalog->seasons.size())
        co_return SeasonList();
    co_return m_catalog->seasons.at(seriesId - 1);
}

QCoro::Task<StreamSource> M3uApi::episodeUrl(const Episode &episode)
{
    // The locator is the stream address itself, so handOut() can find its headers with it.
    co_return handOut(episode.locator);
}
