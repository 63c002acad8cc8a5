/*
 * Fetches one title into a part file and renames it when complete, as a chain of coroutines.
 * start() resets the state and awaits run(), which obtains the link, opens it with openUrl() and
 * passes the answer to progressive() for a direct file or to readText() and hls() for a playlist.
 * Both writers keep a resume note beside the part. After a suspension the job may be gone or the
 * run over, so a guard is tested before members are touched. Cancelling sets a flag and aborts the
 * replies; the woken coroutine throws, and start() picks the end phase.
 */
#include "downloads/download_job.h"

#include "core/clock.h"
#include "downloads/download_exception.h"
#include "downloads/download_library.h"
#include "domain/address_policy.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

#include <cmath>
#include <coroutine>
#include <deque>
#include <exception>
#include <utility>

Q_LOGGING_CATEGORY(lcDownload, "pelicore.download")

namespace {

constexpr qint64 kMaxPlaylistBytes = 4 * 1024 * 1024;
// Counts the first request as well, so seven redirects are followed; an eighth answer that still
// redirects ends in "Too many redirects."
constexpr int kMaxRequestsPerOpen = 8;
constexpr int kSegmentsInFlight = 3;
// The last exception in fetchBytes() spells out "3 tries" in its text, so the two have to change
// together.
constexpr int kFetchAttempts = 3;
constexpr qint64 kProgressiveReadBuffer = 1024 * 1024;
// What one fetched part may hold in memory. Up to three parts are on the way
// at once, so these bound what a download holds whatever a server sends.
constexpr qint64 kMaxSegmentBytes = 192 * 1024 * 1024;
constexpr qint64 kMaxInitBytes = 16 * 1024 * 1024;
// Larger than the 16 bytes a key must have: a body of 17 to 64 bytes is read and then refused by
// decryptedSegment(), a longer one is given up in fetchBytes(). Both report kBadKey().
constexpr qint64 kMaxKeyBytes = 64;
// What all parts on the way may hold together.
constexpr qint64 kMaxHeldBytes = 320 * 1024 * 1024;
// Qt keeps at most this much of a body that has not been read yet.
constexpr qint64 kReadBuffer = 1024 * 1024;
// A part is kept in blocks of this size (a whole number of cipher blocks), so
// it grows without ever being copied to a larger buffer.
constexpr qsizetype kPartBlockBytes = 1024 * 1024;
// appendToBlocks() fills a block before it starts the next, so with this no 16-byte cipher block
// of a part is split over two buffers.
static_assert(kPartBlockBytes % 16 == 0);
// What is read of a redirect's or an error's body before it is dropped.
constexpr qint64 kMaxDiscardedBytes = 1024 * 1024;
// Larger announced lengths and estimates are nonsense (a petabyte).
constexpr qint64 kMaxTrustedLength = qint64(1) << 50;
// A whole title lasts less than this; longer totals are nonsense.
constexpr double kMaxTotalSeconds = 10.0 * 365 * 24 * 60 * 60;
const QByteArray kDefaultUserAgent = QByteArrayLiteral("VLC/3.0.20 LibVLC/3.0.20");
// Name of the property the stall timer in get() sets on a reply before aborting it. Without it a
// stall would look like any other aborted request, since the reply's own error code is the same.
const char *const kStalledProperty = "pelicoreStalled";

// fail() goes by m_cancelled and not by this text, so the flag has to be set for the run to end as
// cancelled.
const QString kCancelled = QStringLiteral("cancelled");
// These sentences are functions because a constant would be translated once, while the program's
// statics are set up, before a translator can be installed.
QString kPartTooLarge() { return QCoreApplication::translate("Downloads", "A part of the video is unreasonably large."); }
QString kBadKey() { return QCoreApplication::translate("Downloads", "The encryption key the server sent is not 16 bytes."); }
QString kLinkNotWeb() { return QCoreApplication::translate("Downloads", "The link does not point to a web address, so it cannot be downloaded."); }
QString kPlaylistAddressNotWeb() { return QCoreApplication::translate("Downloads", "The playlist names an address that is not a web address, so it was not opened."); }
QString kRedirectNotWeb() { return QCoreApplication::translate("Downloads", "The server redirected to an address that is not a web address, so it was not opened."); }

// The job object was destroyed while a coroutine of it was waiting.
struct JobGone
{
};
// The run this coroutine belongs to has ended (a detached part fetch).
struct RunOver
{
};

// A transport failure of one request.
class NetworkError : public std::runtime_error
{
public:
    // Keeps the code and the QString beside what(), so friendlyText() can choose its words by the
    // kind of failure. The reply itself may be deleted by the time the error is read.
    NetworkError(QNetworkReply::NetworkError code, const QString &message, bool stalled)
        : std::runtime_error(message.toStdString()), code(code), message(message), stalled(stalled)
    {
    }
    QNetworkReply::NetworkError code;
    QString message;
    bool stalled;
};

// The part file could not be created, written or renamed.
class FileError : public std::runtime_error
{
public:
    explicit FileError(const QString &message)
        : std::runtime_error(message.toStdString()), message(message)
    {
    }
    QString message;
};

// A status of 400 or above, other than 403 and 404, for a part: worth another try.
class RetryableStatus : public std::runtime_error
{
public:
    // The text ends up inside another sentence: after three answers of 503 the user reads "A part
    // could not be fetched after 3 tries (HTTP 503)."
    explicit RetryableStatus(int status)
        : std::runtime_error(QStringLiteral("HTTP %1").arg(status).toStdString())
    {
    }
};

// Callers pass statuses of 400 and above. The special codes are taken first, so the order of the
// tests matters: 410 falls through to the plain "answered HTTP 410" and 503 to the server's
// internal error.
QString statusText(int status)
{
    if (status == 401 || status == 403)
        return QCoreApplication::translate("Downloads", "The video server refused this link (HTTP %1). The line may not include downloads of "
                              "this title, or the link expired — try again.")
            .arg(status);
    if (status == 404)
        return QCoreApplication::translate("Downloads", "The video server has no such file (HTTP 404). The title may have been removed.");
    if (status == 429)
        return QCoreApplication::translate("Downloads",
            "The video server is rate-limiting this line (HTTP 429). Wait a minute and try again.");
    if (status < 500)
        return QCoreApplication::translate("Downloads", "The video server answered HTTP %1.").arg(status);
    return QCoreApplication::translate("Downloads", "The video server had an internal error (HTTP %1). Try again later.").arg(status);
}

// Failures to get a connection at all. Timeouts and a failed TLS handshake are not in the list
// because friendlyText() words them before it asks here.
bool isReachError(QNetworkReply::NetworkError code)
{
    switch (code) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
        return true;
    default:
        return false;
    }
}

// The lower-case fragment that the "Stopped: %1" sentence holds or that stands in the retry message.
QString friendlyText(const std::exception &e)
{
    if (const auto *n = dynamic_cast<const NetworkError *>(&e)) {
        // The stalled mark is tested along with the timeout codes, since a reply aborted by the
        // stall timer carries the code of a cancelled operation and would otherwise show Qt's text
        // for that.
        if (n->stalled || n->code == QNetworkReply::TimeoutError || n->code == QNetworkReply::ProxyTimeoutError)
            return QStringLiteral("the server stopped answering");
        if (n->code == QNetworkReply::SslHandshakeFailedError)
            return QStringLiteral("secure connection failed");
        if (isReachError(n->code))
            return QStringLiteral("could not reach the server (%1)").arg(n->message);
        if (n->code == QNetworkReply::RemoteHostClosedError || n->message.contains(QLatin1String("Connection closed")))
            return QStringLiteral("the connection was closed by the server");
        return n->message;
    }
    if (const auto *f = dynamic_cast<const FileError *>(&e))
        return QStringLiteral("could not write the file (%1)").arg(f->message);
    // Already a whole sentence for the user, so it is passed on unchanged.
    if (const auto *d = dynamic_cast<const DownloadException *>(&e))
        return d->message();
    const QString text = QString::fromUtf8(e.what());
    if (text.contains(QLatin1String("Connection closed")))
        return QStringLiteral("the connection was closed by the server");
    return text;
}

QString friendlyText(const std::exception_ptr &error)
{
    // Rethrowing is the only way to look inside an exception_ptr; anything not derived from
    // std::exception has no text to show.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return friendlyText(e);
    } catch (...) {
        return QStringLiteral("an unknown error");
    }
}

// Qt's error texts sometimes quote the whole URL, which may carry a user name
// and password in its path; the host is enough for the user.
QString withoutUrl(QString message, const QUrl &url)
{
    const QString host = url.host().isEmpty() ? QStringLiteral("the server") : url.host();
    // The same address can be quoted decoded, percent-encoded or without its password, so each
    // form is replaced. An empty form is skipped, because replacing an empty string would put the
    // host between all characters.
    for (const QString &form : {url.toString(), QString::fromUtf8(url.toEncoded()), url.toDisplayString()}) {
        if (!form.isEmpty())
            message.replace(form, host);
    }
    return message;
}

NetworkError errorOf(QNetworkReply *reply)
{
    return NetworkError(reply->error(), withoutUrl(reply->errorString(), reply->url()),
                        reply->property(kStalledProperty).toBool());
}

bool headReady(QNetworkReply *reply)
{
    // The status becomes valid with the response head. A request that fails before any head
    // arrives finishes without one, which is how openUrl() tells a transport failure from an HTTP
    // answer.
    return reply->isFinished() || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

bool dataReady(QNetworkReply *reply)
{
    // A finished reply counts as ready even with nothing to read, or the reader of an empty body
    // would wait for a signal that has already been sent.
    return reply->isFinished() || reply->bytesAvailable() > 0;
}

// Suspends until the reply has its response head (or body data) or has
// finished. The reply must stay alive while awaited; force-closing aborts it,
// which finishes it.
class ReplyWait
{
public:
    ReplyWait(QNetworkReply *reply, bool forHead)
        : m_reply(reply), m_forHead(forHead)
    {
    }
    // Checked before connecting: if the head or data is already there, its signal may have been
    // emitted and would be waited for in vain.
    bool await_ready() const { return m_forHead ? headReady(m_reply) : dataReady(m_reply); }
    void await_suspend(std::coroutine_handle<> handle)
    {
        m_handle = handle;
        // Runs for whichever signal comes first. Both connections are cut and the handle is
        // emptied before resume(), because the resumed coroutine goes on past the co_await and
        // destroys this object; nothing of it may be used after that call.
        auto wake = [this]() {
            if (!m_handle)
                return;
            QObject::disconnect(m_progress);
            QObject::disconnect(m_finished);
            std::exchange(m_handle, {}).resume();
        };
        if (m_forHead)
            m_progress = QObject::connect(m_reply, &QNetworkReply::metaDataChanged, m_reply, wake);
        else
            m_progress = QObject::connect(m_reply, &QNetworkReply::readyRead, m_reply, wake);
        m_finished = QObject::connect(m_reply, &QNetworkReply::finished, m_reply, wake);
    }
    void await_resume() const {}

private:
    QNetworkReply *m_reply;
    bool m_forHead;
    std::coroutine_handle<> m_handle;
    QMetaObject::Connection m_progress;
    QMetaObject::Connection m_finished;
};

// Stops a reply that is still running. A reply that already carries an error
// (an HTTP status of 400 or above) finishes by itself; aborting it again only
// makes Qt complain.
void stopReply(QNetworkReply *reply)
{
    if (reply && !reply->isFinished() && reply->error() == QNetworkReply::NoError)
        reply->abort();
}

// Releases a reply when its reader is done with it (or gives up on it).
class ReplyRelease
{
public:
    explicit ReplyRelease(QNetworkReply *reply)
        : m_reply(reply)
    {
    }
    ~ReplyRelease()
    {
        // The pointer is empty when the reply was deleted in the meantime, for instance together
        // with the job that owned its network manager.
        if (!m_reply)
            return;
        stopReply(m_reply);
        // deleteLater() and not delete, since the coroutine that unwinds here is often running
        // inside a signal of this very reply.
        m_reply->deleteLater();
    }
    ReplyRelease(const ReplyRelease &) = delete;
    ReplyRelease &operator=(const ReplyRelease &) = delete;

private:
    QPointer<QNetworkReply> m_reply;
};

QString mediaType(QNetworkReply *reply)
{
    const QString raw = QString::fromLatin1(reply->rawHeader("Content-Type"));
    // "Video/MP4; charset=x" becomes "video/mp4"; a missing header gives an empty string, which
    // run() treats as no hint at all.
    return raw.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
}

// The announced length, or -1 when there is none or it is nonsense.
qint64 contentLength(QNetworkReply *reply)
{
    bool ok = false;
    const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
    // An announced length of 0 is passed on as 0, so callers that need a usable size test for more
    // than zero and not just for -1.
    return ok && length >= 0 && length <= kMaxTrustedLength ? length : -1;
}

// Seconds rounded to whole ones, for totals summed from a playlist.
qint64 wholeSeconds(double seconds)
{
    if (!std::isfinite(seconds) || seconds <= 0)
        return 0;
    // Capped before rounding so that the conversion to an integer stays in range: a sum above
    // 315,360,000 seconds gives that number.
    return qRound64(std::min(seconds, kMaxTotalSeconds));
}

// Tops up the last block and opens a new one when it is full. With 0.75 MiB in the last block, a
// chunk of 1 MiB puts 0.25 MiB there and 0.75 MiB in a new block. An empty chunk adds no block.
void appendToBlocks(QList<QByteArray> &blocks, QByteArrayView chunk)
{
    while (!chunk.isEmpty()) {
        if (blocks.isEmpty() || blocks.last().size() == kPartBlockBytes) {
            blocks.append(QByteArray());
            // The whole block is reserved at once, so the appends that follow do not move its
            // bytes.
            blocks.last().reserve(kPartBlockBytes);
        }
        QByteArray &last = blocks.last();
        const qsizetype take = std::min(chunk.size(), kPartBlockBytes - last.size());
        last.append(chunk.first(take));
        chunk = chunk.sliced(take);
    }
}

qint64 blocksSize(const QList<QByteArray> &blocks)
{
    qint64 size = 0;
    for (const QByteArray &b : blocks)
        size += b.size();
    return size;
}

// Copies everything into one buffer, which is fine for a key of a few bytes; video parts stay in
// blocks until they are written.
QByteArray joined(const QList<QByteArray> &blocks)
{
    QByteArray out;
    out.reserve(blocksSize(blocks));
    for (const QByteArray &b : blocks)
        out += b;
    return out;
}

bool isSafeHeaderText(const QString &text)
{
    // Empty text passes, so get() tests for an empty header name itself. run() uses this as well,
    // for the validator read back from the resume note.
    for (const QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0))
            return false;
    }
    return true;
}

} // namespace

struct DownloadJob::Opened
{
    // Guarded because the reply can be deleted between openUrl() handing it over and a reader
    // taking it up. Whoever receives an Opened has to release the reply, through ReplyRelease or
    // discard().
    QPointer<QNetworkReply> reply;
    // The address after redirects. Relative addresses in a playlist resolve against this one, not
    // against the link that was asked for.
    QUrl finalUrl;
    int status = 0;
};

struct DownloadJob::FetchOutcome
{
    // Either bytes or error is set. The error travels as data, so a part that fails early is
    // reported when its turn comes and not while an earlier part is awaited.
    std::optional<QList<QByteArray>> bytes;
    std::exception_ptr error;
};

QString downloadPhaseName(DownloadPhase phase)
{
    switch (phase) {
    case DownloadPhase::resolving: return QStringLiteral("resolving");
    case DownloadPhase::inspecting: return QStringLiteral("inspecting");
    case DownloadPhase::downloading: return QStringLiteral("downloading");
    case DownloadPhase::finishing: return QStringLiteral("finishing");
    case DownloadPhase::done: return QStringLiteral("done");
    case DownloadPhase::failed: return QStringLiteral("failed");
    case DownloadPhase::cancelled: return QStringLiteral("cancelled");
    }
    return QString();
}

// Terminal for cancel() and pause(), which then do nothing; start() can still begin a new run from
// failed or cancelled, but not from done.
bool isTerminalPhase(DownloadPhase phase)
{
    return phase == DownloadPhase::done || phase == DownloadPhase::failed || phase == DownloadPhase::cancelled;
}

DownloadJob::DownloadJob(QString fileStem, QMap<QString, QString> headers, LinkProvider linkProvider, QObject *parent)
    : QObject(parent)
    , m_fileStem(std::move(fileStem))
    , m_headers(std::move(headers))
    , m_linkProvider(std::move(linkProvider))
    , m_status(QCoreApplication::translate("Downloads", "Asking the service for the link…"))
{
    // Longer than the 400 ms tick() wants between speed samples, so at this interval each tick can
    // take one.
    m_tick.setInterval(500);
    connect(&m_tick, &QTimer::timeout, this, &DownloadJob::tick);
}

DownloadJob::~DownloadJob()
{
    // Ended before the replies are aborted: abort() resumes the waiting coroutines at once, and
    // they must already find the job gone and leave its members alone.
    m_lifetime.end();
    m_tick.stop();
    const bool running = m_running;
    // Waiting coroutines resume now, see the job is gone and unwind.
    forceCloseClient();
    // A resumable job's part stays for the next run of the program.
    if (running && m_partPath && !m_resumable) {
        QFile::remove(*m_partPath);
        QFile::remove(resumeNotePath(*m_partPath));
    }
}

void DownloadJob::setTickInterval(std::chrono::milliseconds interval)
{
    m_tick.setInterval(interval);
}

std::optional<double> DownloadJob::progress() const
{
    if (m_phase == DownloadPhase::done)
        return 1.0;
    // Playing time is the better measure for a playlist, whose byte total is an estimate: 30 of
    // 120 seconds give 0.25. Without durations it falls back to bytes, and without a total there
    // is no value.
    if (m_partsTotal > 0 && m_secondsDone > 0 && m_secondsTotal > 0)
        return std::clamp(m_secondsDone / m_secondsTotal, 0.0, 1.0);
    if (m_totalBytes && *m_totalBytes > 0)
        return std::clamp(double(m_bytesReceived) / double(*m_totalBytes), 0.0, 1.0);
    return std::nullopt;
}

QCoro::Task<void> DownloadJob::start()
{
    if (m_running)
        co_return;
    // A job that ended in failed or cancelled may run again; one that is done may not, since its
    // file already has its final name.
    if (m_started && m_phase != DownloadPhase::failed && m_phase != DownloadPhase::cancelled)
        co_return;
    const auto alive = m_lifetime.guard();
    m_started = true;
    m_running = true;

    m_cancelled = false;
    m_pausing = false;
    m_bytesReceived = 0;
    m_heldBytes = 0;
    m_totalBytes.reset();
    m_totalIsEstimate = false;
    m_partsDone = 0;
    m_partsTotal = 0;
    m_secondsDone = 0;
    m_secondsTotal = 0;
    m_speed = 0;
    m_timeLeft.reset();
    // Cleared until the run has chosen its own paths. If it fails before that, deletePartFile()
    // finds no part path and a part kept by an earlier run stays on disk.
    m_finalPath.reset();
    m_partPath.reset();
    loadResumeNote();
    // Keys are asked again on every resume: a service may have turned them over.
    if (!m_resume.isEmpty())
        m_keyCache.clear();

    m_stopwatchStart = Clock::current().monotonicMs();
    m_elapsedMs = 0;
    m_sampleBytes = 0;
    m_sampleMs = 0;
    m_client = new QNetworkAccessManager(this);
    // Replies are deleted by ReplyRelease, discard() or openUrl(); a manager that deleted them on
    // finish could take away a body not yet read.
    m_client->setAutoDeleteReplies(false);
    m_tick.start();
    // Each run has its own number. Part fetches left over from an earlier run compare it in
    // ensureCurrent() and stop.
    const quint64 runId = ++m_runId;

    std::exception_ptr error;
    try {
        co_await run(runId);
    } catch (...) {
        // Only stored here. The handlers below call fail(), which writes members, so alive has to
        // be tested first.
        error = std::current_exception();
    }
    if (!alive)
        co_return;

    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const JobGone &) {
            co_return;
        } catch (const RunOver &) {
            // Cannot happen for the run's own coroutine; end as a failure all the same.
            fail(QStringLiteral("A part failed."));
        } catch (const DownloadException &e) {
            // No test of m_cancelled is needed on this path, because fail() itself tells a pause,
            // a cancel and a real failure apart.
            fail(e.message());
        } catch (const std::exception &e) {
            // Aborting a reply makes it finish with a network error, so after a cancel or a pause
            // that error is the expected end and not a failure.
            if (m_cancelled)
                cancelledEnd();
            else
                fail(friendlyText(e));
        } catch (...) {
            if (m_cancelled)
                cancelledEnd();
            else
                fail(QStringLiteral("an unknown error"));
        }
    }

    m_tick.stop();
    m_elapsedMs = Clock::current().monotonicMs() - m_stopwatchStart;
    // Raised before the replies are aborted: abort() wakes the detached fetches right inside the
    // call, and they must already see another run number.
    ++m_runId; // detached part fetches of this run stop at their next step
    forceCloseClient();
    if (!alive)
        co_return;
    if (m_client) {
        m_client->deleteLater();
        m_client = nullptr;
    }
    // Cleared after the clean-up. fail() and finish() announce the end phase while this is still
    // true, so a start() called from such a signal returns at once and does not overlap this run.
    m_running = false;
    Q_EMIT changed();
}

void DownloadJob::cancel()
{
    if (isTerminalPhase(m_phase))
        return;
    // Set before the abort, since the waiting coroutine resumes within it and looks at the flag.
    // While run() waits for the link provider there is no reply to abort; the flag is then seen
    // when the link arrives.
    m_cancelled = true;
    addLog(QStringLiteral("Cancelling…"));
    forceCloseClient();
}

// A pause is a cancel that keeps the part: both flags are set, and m_pausing changes what
// keepOrDeletePart() does and which line is shown. After a cancel it has no effect, so a part the
// user gave up is not kept.
void DownloadJob::pause()
{
    if (isTerminalPhase(m_phase) || !m_running || m_cancelled)
        return;
    m_pausing = true;
    m_cancelled = true;
    addLog(QStringLiteral("Pausing…"));
    forceCloseClient();
}

void DownloadJob::dispose()
{
    // Listeners are cut off first, so they hear nothing of the run that is being shut down; a
    // running one ends as cancelled.
    disconnect(this, &DownloadJob::changed, nullptr, nullptr);
    m_tick.stop();
    if (m_running)
        m_cancelled = true;
    forceCloseClient();
}

void DownloadJob::forceCloseClient()
{
    // Aborting resumes the coroutine waiting on that reply right away, and the
    // run may end (and its owner even delete this job) before abort() returns.
    // So take one reply at a time and stop when the job went away meanwhile.
    const auto alive = m_lifetime.guard();
    // In the destructor the guard is dead from the start. The loop must then go on through all the
    // replies, so only a change from alive to gone ends it early.
    const bool wasAlive = bool(alive);
    while (!m_replies.isEmpty()) {
        const QPointer<QNetworkReply> reply = m_replies.takeFirst();
        stopReply(reply);
        if (wasAlive && !alive)
            return;
    }
}

void DownloadJob::ensureCurrent(const Lifetime::Guard &alive, quint64 runId) const
{
    // The order counts: m_runId is a member, so it is read only once the job is known to exist.
    if (!alive)
        throw JobGone();
    if (m_runId != runId)
        throw RunOver();
}

void DownloadJob::checkCancelled() const
{
    if (m_cancelled)
        throw DownloadException(kCancelled);
}

void DownloadJob::addLog(const QString &line)
{
    m_log.append(line);
    // Keeps the latest 12 lines. The newest also becomes the status, and changed() is emitted with
    // both in place.
    while (m_log.size() > 12)
        m_log.removeFirst();
    m_status = line;
    Q_EMIT changed();
}

void DownloadJob::enterPhase(DownloadPhase phase, const QString &line)
{
    m_phase = phase;
    addLog(line);
}

void DownloadJob::fail(const QString &message)
{
    // The files are settled before the phase changes, so whoever reacts to changed() finds the
    // part already kept or removed.
    keepOrDeletePart();
    // Tested before m_cancelled, because pause() sets both flags. m_failure is written only for a
    // real failure.
    if (m_pausing)
        enterPhase(DownloadPhase::cancelled, QCoreApplication::translate("Downloads", "Paused."));
    else if (m_cancelled)
        enterPhase(DownloadPhase::cancelled, QCoreApplication::translate("Downloads", "Cancelled. Nothing was kept."));
    else {
        m_failure = message;
        enterPhase(DownloadPhase::failed, QCoreApplication::translate("Downloads", "Stopped: %1").arg(message));
    }
}

// The counterpart of fail() for errors that are not a DownloadException, used once m_cancelled is
// known to be set.
void DownloadJob::cancelledEnd()
{
    keepOrDeletePart();
    if (m_pausing) {
        enterPhase(DownloadPhase::cancelled, QCoreApplication::translate("Downloads", "Paused."));
        return;
    }
    enterPhase(DownloadPhase::cancelled, QCoreApplication::translate("Downloads", "Cancelled. Nothing was kept."));
}

void DownloadJob::deletePartFile()
{
    if (m_partPath && QFileInfo::exists(*m_partPath))
        QFile::remove(*m_partPath);
    dropResumeNote();
}

void DownloadJob::keepOrDeletePart()
{
    // A pause keeps what was written, and so does a failure of a resumable
    // job that was not cancelled by the user.
    if (m_pausing && !m_resumable && !m_lastNote.isEmpty())
        writeResumeNote(m_lastNote); // now marked to be kept
    // So a paused job keeps its part, and a resumable one keeps it after a failure. A cancel
    // removes it even for a resumable job, as does a failure of a plain one.
    if (m_pausing || (m_resumable && !m_cancelled))
        return;
    deletePartFile();
}

bool DownloadJob::isKeptPart(const QString &partPath)
{
    QFile file(resumeNotePath(partPath));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // An empty or broken note parses to an empty object, so it answers false and the part counts
    // as a leftover.
    return QJsonDocument::fromJson(file.read(64 * 1024)).object().value(QStringLiteral("keep")).toBool();
}

QString DownloadJob::resumeNotePath(const QString &partPath)
{
    return partPath + QStringLiteral(".resume");
}

// Leaves m_resume empty unless a part and a readable note exist for the target. The rest of the
// run takes an empty m_resume to mean a fresh start.
void DownloadJob::loadResumeNote()
{
    m_resume = QJsonObject();
    m_lastNote = QJsonObject();
    if (m_targetPath.isEmpty())
        return;
    const QString part = partPathFor(m_targetPath);
    QFile file(resumeNotePath(part));
    if (!QFileInfo::exists(part) || !file.open(QIODevice::ReadOnly))
        return;
    // A note is a few hundred bytes; anything larger is not ours.
    const QByteArray text = file.read(64 * 1024);
    const QJsonObject note = QJsonDocument::fromJson(text).object();
    // The note names the file it was written for; one that belongs to another target is ignored.
    if (note.value(QStringLiteral("final")).toString() != m_targetPath)
        return;
    m_resume = note;
}

void DownloadJob::writeResumeNote(const QJsonObject &note)
{
    if (!m_partPath)
        return;
    // Written whole or not at all, so a killed process leaves the old note or the new one.
    QSaveFile file(resumeNotePath(*m_partPath));
    if (!file.open(QIODevice::WriteOnly))
        return;
    // Only what is meant to resume is kept by the start-up sweep; the part
    // of a plain download that was killed is a leftover like any other.
    QJsonObject kept = note;
    kept.insert(QStringLiteral("keep"), m_resumable || m_pausing);
    // Remembered so that keepOrDeletePart() can write the same note again after a pause, this time
    // with keep set to true.
    m_lastNote = kept;
    file.write(QJsonDocument(kept).toJson(QJsonDocument::Compact));
    // A lost note costs at most the chance to resume, so the download itself goes on.
    if (!file.commit())
        qCDebug(lcDownload) << "could not write the resume note";
}

void DownloadJob::dropResumeNote()
{
    if (m_partPath)
        QFile::remove(resumeNotePath(*m_partPath));
}

void DownloadJob::tick()
{
    const qint64 now = Clock::current().monotonicMs() - m_stopwatchStart;
    m_elapsedMs = now;
    const qint64 sinceSample = now - m_sampleMs;
    if (sinceSample >= 400) {
        // Bytes per second since the last sample. The first is taken as it is and later ones are
        // blended: 1000 before and 2000 now give 0.7 * 1000 + 0.3 * 2000 = 1300, so the figure
        // does not jump.
        const double sample = double(m_bytesReceived - m_sampleBytes) * 1000.0 / double(sinceSample);
        m_speed = m_speed == 0 ? sample : 0.7 * m_speed + 0.3 * sample;
        m_sampleBytes = m_bytesReceived;
        m_sampleMs = now;
    }
    // At a crawl the result would be a meaningless number of hours, so below 1 KiB/s no time is
    // given. With 10,000,000 bytes left at 2,000,000 a second it is 5.
    if (m_speed > 1024 && m_totalBytes && *m_totalBytes > m_bytesReceived)
        m_timeLeft = qRound64(double(*m_totalBytes - m_bytesReceived) / m_speed);
    else
        m_timeLeft.reset();
    Q_EMIT changed();
}

QNetworkReply *DownloadJob::get(const QUrl &url, const QMap<QByteArray, QByteArray> &extraHeaders)
{
    QNetworkRequest request(url);
    // Redirects are followed by openUrl(), which checks each new address before it is opened; Qt
    // following them itself would pass that check by.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Video servers get no cookies from us, as with a plain player.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // The default agent is sent only for a job without headers of its own; otherwise those headers
    // are sent and no agent is added here.
    if (m_headers.isEmpty()) {
        request.setRawHeader("User-Agent", kDefaultUserAgent);
    } else {
        for (auto it = m_headers.cbegin(); it != m_headers.cend(); ++it) {
            if (it.key().compare(QLatin1String("accept-encoding"), Qt::CaseInsensitive) == 0)
                continue;
            // A line break inside a name or value would start a header of its own.
            if (it.key().isEmpty() || !isSafeHeaderText(it.key()) || !isSafeHeaderText(it.value()))
                continue;
            request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
        }
    }
    // Set after the job's headers so that none of them can undo it. A compressed body would not
    // match the announced length or the byte offsets that resuming relies on.
    request.setRawHeader("accept-encoding", "identity");
    // Last, so the Range and If-Range headers of a resume win over a job header of the same name.
    for (auto it = extraHeaders.cbegin(); it != extraHeaders.cend(); ++it)
        request.setRawHeader(it.key(), it.value());

    QNetworkReply *reply = m_client->get(request);
    reply->setReadBufferSize(kReadBuffer);
    // Drops the entries of replies deleted since, then adds this one so that forceCloseClient()
    // can reach it.
    m_replies.removeAll(QPointer<QNetworkReply>());
    m_replies.append(reply);

    // Gives up on a request that shows no sign of life for the stall limit,
    // from connecting to the last byte.
    auto *stall = new QTimer(reply);
    // The timer is a child of the reply and goes with it. It starts with the request, starts again
    // with the head and each progress signal, and is stopped by finished.
    stall->setSingleShot(true);
    stall->setInterval(m_stallTimeout);
    auto restart = [stall]() { stall->start(); };
    connect(reply, &QNetworkReply::metaDataChanged, stall, restart);
    connect(reply, &QNetworkReply::downloadProgress, stall, restart);
    connect(reply, &QNetworkReply::finished, stall, &QTimer::stop);
    connect(stall, &QTimer::timeout, reply, [reply]() {
        // Marked before the abort, because the abort finishes the reply at once and the woken
        // coroutine reads the mark in errorOf().
        reply->setProperty(kStalledProperty, true);
        reply->abort();
    });
    stall->start();
    return reply;
}

void DownloadJob::discard(QNetworkReply *reply)
{
    if (!reply)
        return;
    if (reply->isFinished()) {
        // finished has already been emitted, so the connection made below would never delete the
        // reply.
        reply->deleteLater();
        return;
    }
    // Reading the rest keeps the connection for the next request; a body that
    // goes on and on is not worth it.
    auto left = std::make_shared<qint64>(kMaxDiscardedBytes);
    auto drain = [reply, left]() {
        *left -= reply->readAll().size();
        if (*left < 0)
            stopReply(reply);
    };
    connect(reply, &QNetworkReply::readyRead, reply, drain);
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    // Takes what is in the buffer already, for which no new readyRead would come. After that each
    // readyRead drains again until the allowance of 1 MiB is used up.
    drain();
}

// Returns as soon as the response head is in, with the body still on its way. Statuses of 400 and
// above are returned like 200, so the caller decides whether they end the download, start it over
// or deserve another try.
QCoro::Task<DownloadJob::Opened> DownloadJob::openUrl(QUrl url, quint64 runId, QMap<QByteArray, QByteArray> extraHeaders)
{
    const auto alive = m_lifetime.guard();
    for (int request = 1; request <= kMaxRequestsPerOpen; ++request) {
        // A cancel may have come while the caller slept between tries, when there was no reply to
        // abort, so the flag is tested before each request goes out.
        if (!m_client || m_cancelled)
            throw DownloadException(kCancelled);
        // Only web addresses: a playlist or a redirect must not make us read local files.
        if (!address_policy::isWebUrl(url))
            throw DownloadException(request == 1 ? kLinkNotWeb() : kRedirectNotWeb());

        QNetworkReply *reply = get(url, extraHeaders);
        // A wake-up only says that something changed, so the condition is tested again before
        // going on.
        while (!headReady(reply)) {
            co_await ReplyWait(reply, true);
            ensureCurrent(alive, runId);
        }
        const QVariant statusValue = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!statusValue.isValid()) {
            const NetworkError error = errorOf(reply);
            reply->deleteLater();
            throw error;
        }
        const int status = statusValue.toInt();
        // Any 3xx counts as a redirect, 304 included; one without a Location ends as "redirected
        // nowhere".
        if (status < 300 || status > 399)
            co_return Opened{reply, url, status};

        // Qt keeps only the last of several Location headers.
        const QByteArray location = reply->rawHeader("Location");
        discard(reply);
        if (location.trimmed().isEmpty())
            throw DownloadException(QCoreApplication::translate("Downloads", "The server redirected nowhere."));
        // A Location may be relative, such as /b/c, so it is resolved against the address just
        // asked. The new address goes through the web check at the top of the loop.
        url = url.resolved(QUrl::fromEncoded(location.trimmed()));
    }
    throw DownloadException(QCoreApplication::translate("Downloads", "Too many redirects."));
}

QCoro::Task<QString> DownloadJob::readText(Opened opened, quint64 runId)
{
    const auto alive = m_lifetime.guard();
    QNetworkReply *reply = opened.reply;
    if (!reply)
        throw DownloadException(kCancelled);
    ReplyRelease release(reply);
    QByteArray body;
    for (;;) {
        // Data is taken before the finished test, so bytes that arrive together with the end are
        // not lost. The error is looked at only when the buffer is empty.
        if (reply->bytesAvailable() > 0) {
            const qsizetype before = body.size();
            body += reply->readAll();
            m_bytesFetched += body.size() - before;
            if (body.size() > kMaxPlaylistBytes)
                throw DownloadException(QCoreApplication::translate("Downloads", "The playlist is unreasonably large."));
            continue;
        }
        if (reply->isFinished())
            break;
        co_await ReplyWait(reply, false);
        ensureCurrent(alive, runId);
    }
    if (reply->error() != QNetworkReply::NoError)
        throw errorOf(reply);
    // Decoded in one go, because a character of several bytes can be split between two reads.
    co_return QString::fromUtf8(body);
}

// Writes a direct file as it arrives, either from the start or appended to the part kept by an
// earlier run, and leaves the rename to finish(). Unlike playlist parts, the body is not held in
// memory beyond one chunk and Qt's buffer.
QCoro::Task<void> DownloadJob::progressive(Opened opened, QString contentType, quint64 runId)
{
    const auto alive = m_lifetime.guard();
    QNetworkReply *reply = opened.reply;
    if (!reply)
        throw DownloadException(kCancelled);
    ReplyRelease release(reply);
    reply->setReadBufferSize(kProgressiveReadBuffer);

    m_sourceKind = QStringLiteral("Direct file");
    m_extension = progressiveExtension(opened.finalUrl.toString(), contentType).value_or(QStringLiteral("mp4"));
    qint64 length = contentLength(reply);
    // A 206 continues the kept part; anything else starts the file over.
    qint64 offset = 0;
    const bool resuming = m_resume.value(QStringLiteral("kind")).toString() == QLatin1String("direct");
    if (resuming && opened.status == 206) {
        const qint64 kept = QFileInfo(partPathFor(m_targetPath)).size();
        const QByteArray range = reply->rawHeader("Content-Range").trimmed();
        // At most 18 digits are accepted, so each number fits a qint64. The whole size may be "*"
        // when the server does not know it.
        static const QRegularExpression rangeForm(QStringLiteral("^bytes (\\d{1,18})-(\\d{1,18})/(\\d{1,18}|\\*)$"));
        const auto match = rangeForm.match(QString::fromLatin1(range));
        const qint64 start = match.hasMatch() ? match.captured(1).toLongLong() : -1;
        // Appending is right only if the answer begins exactly where the part ends and the file
        // type is still the same; anything else would leave a damaged file.
        if (start != kept || kept <= 0 || !m_targetPath.endsWith(QLatin1Char('.') + m_extension)) {
            m_resume = QJsonObject();
            dropResumeNote();
            throw DownloadException(QCoreApplication::translate("Downloads", "The server sent another part of the file than the one asked for."));
        }
        offset = start;
        const qint64 whole = match.captured(3) == QLatin1String("*") ? -1 : match.captured(3).toLongLong();
        // With 500 bytes kept, "bytes 500-999/1000" gives a length of 1000. With "*" in place of
        // 1000, the 500 announced for this answer are added to the offset and give the same.
        length = whole > 0 && whole <= kMaxTrustedLength ? whole : (length >= 0 ? offset + length : -1);
    } else if (resuming && QFileInfo(partPathFor(m_targetPath)).size() > 0) {
        addLog(QCoreApplication::translate("Downloads", "The saved part cannot be continued; starting over."));
    }
    // Left unset for an unknown or zero length, so progress() reports no value instead of a wrong
    // one.
    if (length > 0)
        m_totalBytes = length;
    // The wanted path is used only if its ending fits what the server sends and no file stands
    // there; otherwise uniquePath() supplies another name.
    const bool targetFits = !m_targetPath.isEmpty() && m_targetPath.endsWith(QLatin1Char('.') + m_extension)
                            && !QFileInfo::exists(m_targetPath);
    if (offset > 0 || targetFits) {
        m_finalPath = m_targetPath;
    } else {
        m_finalPath = co_await uniquePath(DownloadLibrary::ensureFolder(), m_fileStem, m_extension);
        ensureCurrent(alive, runId);
    }
    m_partPath = partPathFor(*m_finalPath);
    if (offset > 0)
        addLog(QCoreApplication::translate("Downloads", "Resuming at %1 of %2.")
                   .arg(formatBytes(double(offset)), length > 0 ? formatBytes(double(length)) : QCoreApplication::translate("Downloads", "an unknown size")));
    else if (length > 0)
        addLog(QCoreApplication::translate("Downloads", "Server answered: %1 file, %2.").arg(m_extension.toUpper(), formatBytes(double(length))));
    else
        addLog(QCoreApplication::translate("Downloads", "Server answered: %1 file, size not announced.").arg(m_extension.toUpper()));
    enterPhase(DownloadPhase::downloading, QCoreApplication::translate("Downloads", "Downloading…"));

    QFile file(*m_partPath);
    if (!file.open(offset > 0 ? (QIODevice::WriteOnly | QIODevice::Append) : (QIODevice::WriteOnly | QIODevice::Truncate)))
        throw FileError(file.errorString());
    m_bytesReceived = offset;
    // The kept bytes are the starting point of the speed sample, or the first tick would count
    // them as just received.
    m_sampleBytes = offset;
    {
        // If-Range needs a strong validator: an ETag that is not weak, else the date.
        QString validator = QString::fromLatin1(reply->rawHeader("ETag")).trimmed();
        if (validator.startsWith(QLatin1String("W/")))
            validator.clear();
        if (validator.isEmpty())
            validator = QString::fromLatin1(reply->rawHeader("Last-Modified")).trimmed();
        // A 206 may leave out both headers. The validator of the old note still describes the
        // file, so it is carried over and a further resume stays possible.
        if (offset > 0 && validator.isEmpty())
            validator = m_resume.value(QStringLiteral("validator")).toString();
        QJsonObject note;
        note.insert(QStringLiteral("kind"), QStringLiteral("direct"));
        note.insert(QStringLiteral("final"), *m_finalPath);
        note.insert(QStringLiteral("validator"), validator.left(512));
        note.insert(QStringLiteral("length"), length);
        writeResumeNote(note);
    }
    try {
        for (;;) {
            if (reply->bytesAvailable() > 0) {
                const QByteArray chunk = reply->read(kProgressiveReadBuffer);
                checkCancelled();
                if (file.write(chunk) != chunk.size())
                    throw FileError(file.errorString());
                // m_bytesReceived includes the offset and follows the size of the file;
                // m_bytesFetched counts only what came over the network.
                m_bytesReceived += chunk.size();
                m_bytesFetched += chunk.size();
                continue;
            }
            if (reply->isFinished())
                break;
            co_await ReplyWait(reply, false);
            ensureCurrent(alive, runId);
        }
        checkCancelled();
        if (reply->error() != QNetworkReply::NoError) {
            // A body cut short is reported as such, whatever the transport said.
            const bool cutShort = length > 0 && m_bytesReceived < length && !reply->property(kStalledProperty).toBool()
                                  && reply->error() == QNetworkReply::RemoteHostClosedError;
            if (!cutShort)
                throw errorOf(reply);
        }
        if (!file.flush())
            throw FileError(file.errorString());
        file.close();
    } catch (...) {
        file.close();
        throw;
    }
    // Also catches a body that ends too soon without any transport error. With an unknown length
    // there is nothing to compare, so the end of the reply is taken as the end of the file.
    if (length > 0 && m_bytesReceived < length)
        throw DownloadException(QCoreApplication::translate("Downloads", "The connection closed early: %1 of %2 arrived.")
                                    .arg(formatBytes(double(m_bytesReceived)), formatBytes(double(length))));
    finish();
}

// Fetches a whole body into memory in up to three tries. On success its bytes stay counted in
// m_heldBytes, and the caller has to subtract them when it writes or drops them; on failure they
// are taken off here.
QCoro::Task<QList<QByteArray>> DownloadJob::fetchBytes(QUrl url, quint64 runId, qint64 maxBytes, QString tooLarge)
{
    const auto alive = m_lifetime.guard();
    std::exception_ptr lastError;
    for (int attempt = 1; attempt <= kFetchAttempts; ++attempt) {
        checkCancelled();
        // What this try has added to m_bytesReceived and m_heldBytes, so that a failed try can be
        // undone exactly. m_bytesFetched is not undone, since that traffic did take place.
        qint64 added = 0;
        bool failed = false;
        try {
            Opened opened = co_await openUrl(url, runId);
            ensureCurrent(alive, runId);
            QNetworkReply *reply = opened.reply;
            ReplyRelease release(reply);
            // These two are final and go straight to the user; other statuses of 400 and above are
            // thrown as retryable.
            if (opened.status == 403 || opened.status == 404)
                throw DownloadException(statusText(opened.status));
            if (opened.status >= 400)
                throw RetryableStatus(opened.status);
            // The body grows as it arrives (an announced length is not trusted
            // with memory) and is given up beyond the cap, without retrying.
            if (contentLength(reply) > maxBytes)
                throw DownloadException(tooLarge);
            QList<QByteArray> body;
            for (;;) {
                if (reply->bytesAvailable() > 0) {
                    const QByteArray chunk = reply->read(kReadBuffer);
                    checkCancelled();
                    // One limit is for this body, the other for all fetches together. Three parts
                    // of 120 MiB each stay under 192 MiB, but would pass 320 MiB as a sum.
                    if (added + chunk.size() > maxBytes || m_heldBytes + chunk.size() > kMaxHeldBytes)
                        throw DownloadException(tooLarge);
                    appendToBlocks(body, chunk);
                    added += chunk.size();
                    m_bytesReceived += chunk.size();
                    m_bytesFetched += chunk.size();
                    m_heldBytes += chunk.size();
                    continue;
                }
                if (reply->isFinished())
                    break;
                co_await ReplyWait(reply, false);
                ensureCurrent(alive, runId);
            }
            if (reply->error() != QNetworkReply::NoError)
                throw errorOf(reply);
            co_return body;
        } catch (const DownloadException &) {
            // A refusal can surface when the run is already over, so the counters are touched only
            // if they still belong to this run.
            if (alive && m_runId == runId) {
                m_bytesReceived -= added; // what a refused part brought is not counted
                m_heldBytes -= added;
            }
            throw;
        } catch (const JobGone &) {
            // Needs a handler of its own, as RunOver does: the general one below reads and writes
            // members, which are gone or belong to another run by then.
            throw;
        } catch (const RunOver &) {
            throw;
        } catch (...) {
            if (m_cancelled)
                throw;
            m_bytesReceived -= added;
            m_heldBytes -= added;
            lastError = std::current_exception();
            failed = true;
        }
        if (failed) {
            // Outside the handler because co_await is not allowed inside a catch block. The pause
            // grows with each try: 600, 1200 and then 1800 ms.
            co_await Clock::current().sleep(std::chrono::milliseconds(600 * attempt));
            ensureCurrent(alive, runId);
        }
    }
    throw DownloadException(QStringLiteral("A part could not be fetched after 3 tries (%1).").arg(friendlyText(lastError)));
}

QCoro::Task<QList<QByteArray>> DownloadJob::fetchSegment(HlsSegment segment, quint64 runId)
{
    const auto alive = m_lifetime.guard();
    QList<QByteArray> bytes = co_await fetchBytes(segment.uri, runId, kMaxSegmentBytes, kPartTooLarge());
    // Measured before the bytes are moved away, so that a failed decryption can take the full
    // amount off m_heldBytes.
    const qint64 fetched = blocksSize(bytes);
    ensureCurrent(alive, runId);
    try {
        co_return co_await decryptedSegment(std::move(bytes), segment, runId);
    } catch (...) {
        // The part's bytes are gone with the error.
        if (alive && m_runId == runId)
            m_heldBytes -= fetched;
        throw;
    }
}

QCoro::Task<QList<QByteArray>> DownloadJob::decryptedSegment(QList<QByteArray> bytes, HlsSegment segment,
                                                              quint64 runId)
{
    const auto alive = m_lifetime.guard();
    // Parts without a key pass through unchanged. hls() has refused any method other than NONE and
    // AES-128 before the first part is fetched.
    if (segment.key && segment.key->method == QLatin1String("AES-128")) {
        if (!segment.key->uri)
            throw DownloadException(QCoreApplication::translate("Downloads", "The playlist names no key for its encrypted parts."));
        const QUrl keyUrl = *segment.key->uri;
        QByteArray key;
        const auto cached = m_keyCache.constFind(keyUrl);
        if (cached != m_keyCache.cend()) {
            key = *cached;
        } else {
            key = joined(co_await fetchBytes(keyUrl, runId, kMaxKeyBytes, kBadKey()));
            ensureCurrent(alive, runId);
            // The key is not written to the file, so its bytes are taken off the held count here
            // and not by hls().
            m_heldBytes -= key.size();
            // Only a usable key is remembered, so "Try again" can fetch a good one.
            if (key.size() == 16)
                m_keyCache.insert(keyUrl, key);
        }
        if (key.size() != 16)
            throw DownloadException(kBadKey());
        const qint64 encrypted = blocksSize(bytes);
        decryptAes128CbcInPlace(bytes, key, ivFor(segment));
        // Removing the padding makes the part shorter. If 1600 encrypted bytes become 1590, the 10
        // are taken off here and hls() takes off the other 1590 as it writes them, so the count
        // returns to where it was.
        m_heldBytes -= encrypted - blocksSize(bytes);
    }
    co_return bytes;
}

// Turns any exception into an outcome, since several of these run at once and only the front one
// is being awaited.
QCoro::Task<DownloadJob::FetchOutcome> DownloadJob::fetchSegmentSafe(HlsSegment segment, quint64 runId)
{
    FetchOutcome outcome;
    try {
        outcome.bytes = co_await fetchSegment(std::move(segment), runId);
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

// Takes the text of either kind of playlist. If it lists qualities, the best one is opened and its
// text replaces the first; the parts are then checked, fetched a few at a time and written in
// order.
QCoro::Task<void> DownloadJob::hls(QString text, QUrl url, quint64 runId)
{
    const auto alive = m_lifetime.guard();
    m_sourceKind = QStringLiteral("HLS playlist");
    const QList<HlsVariant> variants = parseHlsMaster(text, url);
    if (!variants.isEmpty()) {
        const HlsVariant best = sortedBestFirst(variants).first();
        m_resolution = best.resolution;
        m_bandwidth = best.bandwidth;
        const int offered = int(variants.size());
        if (best.resolution.isEmpty())
            addLog(offered == 1 ? QCoreApplication::translate("Downloads", "One quality offered.")
                                : QCoreApplication::translate("Downloads", "%1 qualities offered; taking the best.").arg(offered));
        else
            addLog(offered == 1 ? QCoreApplication::translate("Downloads", "One quality offered (%1).").arg(best.resolution)
                                : QCoreApplication::translate("Downloads", "%1 qualities offered; taking the best (%2).")
                                      .arg(QString::number(offered), best.resolution));
        if (!address_policy::isWebUrl(best.uri))
            throw DownloadException(kPlaylistAddressNotWeb());
        Opened variant = co_await openUrl(best.uri, runId);
        ensureCurrent(alive, runId);
        // No reader owns the reply yet, so it has to be given to discard() before the cancel is
        // thrown.
        if (m_cancelled) {
            discard(variant.reply);
            checkCancelled();
        }
        if (variant.status >= 400) {
            discard(variant.reply);
            throw DownloadException(statusText(variant.status));
        }
        // The parts are relative to the chosen quality's own address after redirects, so the base
        // changes together with the text.
        url = variant.finalUrl;
        text = co_await readText(variant, runId);
        ensureCurrent(alive, runId);
    }

    const HlsMedia media = parseHlsMedia(text, url);
    // The checks from here to the web addresses come before any path is chosen. A playlist that
    // fails them leaves no new file, and a part kept from an earlier run is not touched.
    if (media.segments.isEmpty())
        throw DownloadException(QCoreApplication::translate("Downloads", "The playlist lists no video parts."));
    if (media.tooManySegments)
        throw DownloadException(QCoreApplication::translate("Downloads", "The playlist lists more video parts than a title has."));
    if (!media.endList)
        throw DownloadException(QCoreApplication::translate("Downloads", "This is a live stream, not a file — it has no end to download to."));
    for (const HlsSegment &segment : media.segments) {
        const QString method = segment.key ? segment.key->method : QStringLiteral("NONE");
        if (method != QLatin1String("NONE") && method != QLatin1String("AES-128"))
            throw DownloadException(
                QCoreApplication::translate("Downloads", "These parts use %1 protection, which cannot be saved as a plain file.").arg(method));
    }
    // Every address the playlist names is checked before anything is opened or written.
    if (media.mapUri && !address_policy::isWebUrl(*media.mapUri))
        throw DownloadException(kPlaylistAddressNotWeb());
    for (const HlsSegment &segment : media.segments) {
        if (!address_policy::isWebUrl(segment.uri))
            throw DownloadException(kPlaylistAddressNotWeb());
        if (segment.key && segment.key->method == QLatin1String("AES-128") && segment.key->uri
            && !address_policy::isWebUrl(*segment.key->uri))
            throw DownloadException(kPlaylistAddressNotWeb());
    }

    const int total = int(media.segments.size());
    m_partsTotal = total;
    m_secondsTotal = media.totalDuration();
    m_runtimeSeconds = wholeSeconds(m_secondsTotal);
    // path() leaves out the query, so a part named seg1.m4s with parameters behind it is still
    // recognised by its ending.
    const QString firstPath = media.segments.first().uri.path().toLower();
    m_extension = (media.mapUri || firstPath.endsWith(QLatin1String(".m4s")) || firstPath.endsWith(QLatin1String(".mp4")))
                      ? QStringLiteral("mp4")
                      : QStringLiteral("ts");
    // The parts already in the kept file stay; the rest comes from the
    // freshly read playlist, which must still list the same number of parts.
    const bool targetFits = !m_targetPath.isEmpty() && m_targetPath.endsWith(QLatin1Char('.') + m_extension)
                            && !QFileInfo::exists(m_targetPath);
    int startAt = 0;
    qint64 keptBytes = 0;
    if (targetFits && m_resume.value(QStringLiteral("kind")).toString() == QLatin1String("hls")
        && m_resume.value(QStringLiteral("total")).toInteger() == total) {
        const qint64 parts = m_resume.value(QStringLiteral("parts")).toInteger();
        const qint64 bytes = m_resume.value(QStringLiteral("bytes")).toInteger();
        // The file may be longer than the note says, as bytes can be written after the last note,
        // but never shorter. A note of 40 parts out of 100 and 80,000,000 bytes resumes at index
        // 40 if the file has at least that size.
        if (parts >= 1 && parts < total && bytes > 0 && QFileInfo(partPathFor(m_targetPath)).size() >= bytes) {
            startAt = int(parts);
            keptBytes = bytes;
        }
    }
    if (targetFits) {
        m_finalPath = m_targetPath;
    } else {
        m_finalPath = co_await uniquePath(DownloadLibrary::ensureFolder(), m_fileStem, m_extension);
        ensureCurrent(alive, runId);
    }
    m_partPath = partPathFor(*m_finalPath);

    if (m_runtimeSeconds >= 1)
        addLog(QCoreApplication::translate("Downloads", "Playlist read: %1 parts, %2, saving as %3.")
                   .arg(QString::number(total), formatRuntime(m_runtimeSeconds), m_extension.toUpper()));
    else
        addLog(QCoreApplication::translate("Downloads", "Playlist read: %1 parts, saving as %2.").arg(QString::number(total), m_extension.toUpper()));
    enterPhase(DownloadPhase::downloading, QCoreApplication::translate("Downloads", "Downloading part 1 of %1…").arg(total));

    QFile file(*m_partPath);
    if (startAt > 0) {
        // Opened for reading as well, because WriteOnly alone would empty the file. The resize
        // cuts off whatever was written after the last note, so the next part starts at a clean
        // border.
        if (!file.open(QIODevice::ReadWrite) || !file.resize(keptBytes) || !file.seek(keptBytes))
            throw FileError(file.errorString());
        m_partsDone = startAt;
        // Adds up the time of the kept parts, so that progress() goes on from where it stood.
        for (int i = 0; i < startAt; ++i)
            m_secondsDone += media.segments.at(i).duration;
        m_bytesReceived = keptBytes;
        m_sampleBytes = keptBytes;
        addLog(QCoreApplication::translate("Downloads", "Resuming at part %1 of %2.").arg(startAt + 1).arg(total));
    } else if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw FileError(file.errorString());
    }
    const auto noteProgress = [this, &file, total]() {
        QJsonObject note;
        note.insert(QStringLiteral("kind"), QStringLiteral("hls"));
        note.insert(QStringLiteral("final"), *m_finalPath);
        note.insert(QStringLiteral("parts"), m_partsDone);
        // The position equals the bytes of complete parts, because the note is written after a
        // part's last block and before the next one begins.
        note.insert(QStringLiteral("bytes"), file.pos());
        note.insert(QStringLiteral("total"), total);
        writeResumeNote(note);
    };
    try {
        // A resumed file already has this section at its head; writing it again would put it in
        // the middle.
        if (media.mapUri && startAt == 0) {
            // fetchBytes has counted these bytes as they arrived.
            const QList<QByteArray> init = co_await fetchBytes(*media.mapUri, runId, kMaxInitBytes, kPartTooLarge());
            ensureCurrent(alive, runId);
            checkCancelled();
            for (const QByteArray &block : init) {
                if (file.write(block) != block.size())
                    throw FileError(file.errorString());
                m_heldBytes -= block.size();
            }
        }

        // Parts are written strictly in playlist order while up to three are on the way.
        std::deque<std::pair<int, QCoro::Task<FetchOutcome>>> pending;
        // Parts start to load as they are added here, and the loop below awaits the front one. A
        // slow front part makes finished ones behind it wait in memory, which kMaxHeldBytes
        // limits.
        int next = startAt;
        while (next < total && int(pending.size()) < kSegmentsInFlight) {
            pending.emplace_back(next, fetchSegmentSafe(media.segments.at(next), runId));
            ++next;
        }
        while (!pending.empty()) {
            checkCancelled();
            const int index = pending.front().first;
            FetchOutcome outcome = co_await pending.front().second;
            ensureCurrent(alive, runId);
            // Removed only after the await, since the task must stay in place while it is awaited.
            // The index was copied out before, for the duration lookup further down.
            pending.pop_front();
            checkCancelled();
            if (outcome.error)
                std::rethrow_exception(outcome.error);
            if (!outcome.bytes)
                throw DownloadException(QStringLiteral("A part failed."));
            for (const QByteArray &block : *outcome.bytes) {
                if (file.write(block) != block.size())
                    throw FileError(file.errorString());
                m_heldBytes -= block.size();
            }
            m_secondsDone += media.segments.at(index).duration;
            ++m_partsDone;
            if (m_secondsDone > 0 && m_secondsTotal > 0) {
                // A tiny first duration makes the estimate explode; such an estimate is no estimate.
                const double estimate = double(m_bytesReceived) / m_secondsDone * m_secondsTotal;
                if (std::isfinite(estimate) && estimate <= double(kMaxTrustedLength)) {
                    m_totalBytes = qRound64(estimate);
                    m_totalIsEstimate = m_partsDone < m_partsTotal;
                }
            }
            // Set directly and not through addLog(), which would push the useful lines out of the
            // 12-line log; the next tick announces it.
            m_status = QCoreApplication::translate("Downloads", "Downloading part %1 of %2…").arg(std::min(m_partsDone + 1, m_partsTotal)).arg(m_partsTotal);
            // Every part is handed to the system before the note counts it,
            // so a killed process never leaves a note ahead of its file.
            if (!file.flush())
                throw FileError(file.errorString());
            noteProgress();
            // The next part is asked for only once this one is noted: a
            // process killed meanwhile fetches again only what was on the way.
            if (next < total) {
                pending.emplace_back(next, fetchSegmentSafe(media.segments.at(next), runId));
                ++next;
            }
        }
        if (!file.flush())
            throw FileError(file.errorString());
        file.close();
    } catch (...) {
        // Fetches still in pending are detached when the queue is destroyed. start() then raises
        // m_runId and aborts their replies, and ensureCurrent() ends them.
        file.close();
        throw;
    }
    finish();
}

void DownloadJob::finish()
{
    // The last point at which a cancel stops the run; once the file has been renamed it counts as
    // saved.
    checkCancelled();
    enterPhase(DownloadPhase::finishing, QStringLiteral("Finishing…"));
    if (!m_partPath || !m_finalPath)
        throw DownloadException(QCoreApplication::translate("Downloads", "No file was written."));
    const QFileInfo part(*m_partPath);
    if (!part.exists())
        throw DownloadException(QCoreApplication::translate("Downloads", "The file vanished while downloading."));
    const qint64 length = part.size();
    if (length == 0)
        throw DownloadException(QCoreApplication::translate("Downloads", "Nothing arrived from the server."));
    QFile file(*m_partPath);
    // QFile::rename() does not overwrite, so a file that has appeared under the final name in the
    // meantime makes this fail and is left as it is.
    if (!file.rename(*m_finalPath))
        throw FileError(file.errorString());
    // Removed after the rename. If the program dies in between, a note without a part remains,
    // which loadResumeNote() ignores.
    dropResumeNote();
    m_bytesReceived = length;
    // The size on disk replaces the announced or estimated total, so the figures agree at the end.
    m_totalBytes = length;
    m_totalIsEstimate = false;
    m_timeLeft.reset();
    enterPhase(DownloadPhase::done, QCoreApplication::translate("Downloads", "Saved: %1.").arg(formatBytes(double(length))));
}

QCoro::Task<void> DownloadJob::run(quint64 runId)
{
    const auto alive = m_lifetime.guard();
    enterPhase(DownloadPhase::resolving, QCoreApplication::translate("Downloads", "Asking the service for the link…"));
    if (!m_linkProvider)
        throw DownloadException(QCoreApplication::translate("Downloads", "There is no link for this title."));
    // The link is asked for anew in each run, so a retry or a resume does not depend on one that
    // may have expired.
    const StreamSource source = co_await m_linkProvider();
    ensureCurrent(alive, runId);
    checkCancelled();
    const QString link = source.url;
    // The link's own headers go with the ones the job was made with, and win.
    for (auto it = source.headers.cbegin(); it != source.headers.cend(); ++it)
        m_headers.insert(it.key(), it.value());

    const QUrl linkUrl(link.trimmed());
    m_host = linkUrl.isValid() ? linkUrl.host() : QString();
    enterPhase(DownloadPhase::inspecting, QCoreApplication::translate("Downloads", "Contacting %1…")
                                             .arg(m_host.isEmpty() ? QCoreApplication::translate("Downloads", "the video server") : m_host));

    // A direct file already partly written is asked from where it stopped,
    // and only if it is still the same file (If-Range with the kept validator).
    QMap<QByteArray, QByteArray> rangeHeaders;
    const QString resumeKind = m_resume.value(QStringLiteral("kind")).toString();
    const QString validator = m_resume.value(QStringLiteral("validator")).toString();
    const qint64 resumeFrom = resumeKind == QLatin1String("direct") ? QFileInfo(partPathFor(m_targetPath)).size() : 0;
    // Without a validator there is no way to tell whether the file changed, so no range is asked
    // for and progressive() starts the file over.
    if (resumeFrom > 0 && !validator.isEmpty() && isSafeHeaderText(validator)) {
        // With 500 bytes kept this asks for "bytes=500-". A server whose file still matches
        // answers 206 with the rest; otherwise it sends the whole file with 200.
        rangeHeaders.insert("Range", "bytes=" + QByteArray::number(resumeFrom) + '-');
        rangeHeaders.insert("If-Range", validator.toUtf8());
    }
    Opened opened = co_await openUrl(linkUrl, runId, rangeHeaders);
    ensureCurrent(alive, runId);
    if (m_cancelled) {
        discard(opened.reply);
        checkCancelled();
    }
    if (opened.status == 416 && !rangeHeaders.isEmpty()) {
        // The kept part does not fit the file any more: start over.
        discard(opened.reply);
        // Emptied so that progressive() does not take the new answer for a continuation; the
        // second request goes out without the range headers.
        m_resume = QJsonObject();
        addLog(QCoreApplication::translate("Downloads", "The saved part does not match the file any more; starting over."));
        opened = co_await openUrl(linkUrl, runId);
        ensureCurrent(alive, runId);
        checkCancelled();
    }
    if (opened.status >= 400) {
        discard(opened.reply);
        throw DownloadException(statusText(opened.status));
    }
    const QString contentType = opened.reply ? mediaType(opened.reply) : QString();
    m_host = opened.finalUrl.host();
    DownloadLibrary::ensureFolder();

    // Anything sent as text goes the playlist way even if its address does not look like one. An
    // error page sent with status 200 is then refused below instead of being saved as a video.
    if (!looksLikePlaylist(opened.finalUrl.toString(), contentType) && !contentType.startsWith(QLatin1String("text/"))
        && !contentType.contains(QLatin1String("mpegurl"))) {
        co_await progressive(opened, contentType, runId);
        co_return;
    }
    const QUrl finalUrl = opened.finalUrl;
    const QString text = co_await readText(opened, runId);
    ensureCurrent(alive, runId);
    QStringView trimmed(text);
    // White space in front of the #EXTM3U mark is tolerated; hls() still receives the text as it
    // came.
    while (!trimmed.isEmpty() && trimmed.front().isSpace())
        trimmed = trimmed.mid(1);
    if (!trimmed.startsWith(QLatin1String("#EXTM3U")))
        throw DownloadException(QCoreApplication::translate("Downloads",
            "The server sent a text page instead of a video. The link may have expired — try again."));
    co_await hls(text, finalUrl, runId);
}
