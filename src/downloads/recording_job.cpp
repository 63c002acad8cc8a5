/*
 * Drives one recording from the wait for its start to a finished file, as coroutines on the Qt
 * event loop. start() wraps run(), which waits, passes the gate, opens a part file and then loops:
 * ask for a link, let recordOnce() copy from it until it ends or drops, pause, ask again.
 * recordOnce() gets its data through fetch(), and what is kept goes through writeOut(), whose byte
 * count decides both whether a try was fruitful and whether the file is worth keeping. After each
 * suspension the code checks a lifetime guard before it touches a member, since the job may have
 * been deleted meanwhile.
 */
#include "downloads/recording_job.h"

#include "core/clock.h"
#include "domain/address_policy.h"
#include "downloads/download_exception.h"
#include "downloads/download_library.h"
#include "downloads/hls.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

// Upper bounds for what fetch() gathers in memory: 4 MiB for a playlist, 64 MiB for one part. A
// plain stream goes straight to the file and is bounded by kMaxRecordingBytes instead.
constexpr qint64 kMaxPlaylistBytes = 4 * 1024 * 1024;
constexpr qint64 kMaxPartBytes = 64 * 1024 * 1024;
constexpr qint64 kMaxKeyBytes = 64;
// A recording that grows past this is cut: no channel runs that long at once.
constexpr qint64 kMaxRecordingBytes = qint64(256) * 1024 * 1024 * 1024;
// Tries in a row without a single new byte before the recording ends.
constexpr int kReconnectTries = 5;
// Waits for a scheduled start are taken in steps, so a stop is seen in time.
constexpr qint64 kWaitStepMs = 60'000;
const QByteArray kDefaultUserAgent = QByteArrayLiteral("VLC/3.0.20 LibVLC/3.0.20");

// A line break inside a header name or value would start another header line in the request, so
// fetch() leaves out a header holding one, or a null character, and sends the rest.
bool safeHeaderText(const QString &text)
{
    return !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')) && !text.contains(QChar(0));
}

} // namespace

struct RecordingJob::Body
{
    // Stays false on every early way out of fetch(), so callers need to test only this before they
    // use the bytes.
    bool ok = false;
    QByteArray bytes;
    // The address after redirects. Relative entries of a playlist are resolved against it, not
    // against the address first asked.
    QUrl finalUrl;
};

RecordingJob::RecordingJob(QString fileStem, QMap<QString, QString> headers, LinkProvider linkProvider, QObject *parent)
    : QObject(parent), m_fileStem(std::move(fileStem)), m_headers(std::move(headers)), m_linkProvider(std::move(linkProvider))
{
}

RecordingJob::~RecordingJob()
{
    // The guard ends before the aborts: an abort can resume a waiting coroutine, which must then
    // see that the job is gone and return without using its members.
    m_lifetime.end();
    if (m_client) {
        for (QNetworkReply *reply : m_client->findChildren<QNetworkReply *>())
            reply->abort();
    }
}

void RecordingJob::stop()
{
    // A second stop, or one after the end, changes nothing, so the log gets its line once.
    if (m_stopping || m_phase == Phase::done || m_phase == Phase::failed)
        return;
    // Set before the aborts, because fetch() reads it to tell a wanted abort of a plain stream
    // from a dropped connection. Nothing is closed here; the coroutines unwind by themselves and
    // start() finishes the file.
    m_stopping = true;
    addLog(QStringLiteral("Stopping…"));
    if (m_client) {
        for (QNetworkReply *reply : m_client->findChildren<QNetworkReply *>())
            reply->abort();
    }
}

// The one test for ending, asked between parts, between rounds and on each chunk of a plain
// stream. Length runs on the monotonic clock from m_startedMs, so a change of the system time
// neither shortens nor stretches it: a length of 3600 s ends once 3,600,000 ms have passed.
// Without a length only a stop or the size limit ends it.
bool RecordingJob::timeUp() const
{
    if (m_stopping)
        return true;
    if (m_bytes >= kMaxRecordingBytes)
        return true;
    return m_length && Clock::current().monotonicMs() - m_startedMs >= qint64(m_length->count()) * 1000;
}

void RecordingJob::addLog(const QString &line)
{
    // Twelve lines are kept, the oldest going first. status() shows the last one, so the line
    // added last is what the user sees as the state.
    m_log.append(line);
    while (m_log.size() > 12)
        m_log.removeFirst();
    Q_EMIT changed();
}

// Appends to the part file and flushes at once. m_bytes grows only after both succeeded, so a
// short write is not counted. False means no file or a failed write, and the callers end the
// transfer or the recording on it.
bool RecordingJob::writeOut(const QByteArray &bytes)
{
    if (!m_file || m_file->write(bytes) != bytes.size() || !m_file->flush())
        return false;
    m_bytes += bytes.size();
    // What has been kept so far shows while it records.
    Q_EMIT changed();
    return true;
}

QCoro::Task<void> RecordingJob::start()
{
    if (m_phase != Phase::waiting)
        co_return;
    // Taken before the first suspension, as it must outlive the job: it lives in the coroutine
    // frame, which can still be resumed after the destructor ran.
    const auto alive = m_lifetime.guard();
    m_client = new QNetworkAccessManager(this);
    try {
        co_await run();
    } catch (const std::exception &e) {
        if (!alive)
            co_return;
        // An error does not decide the outcome. It is logged, and the code below still keeps the
        // file if bytes were written before it, so a recording that breaks after an hour ends in
        // done.
        addLog(QCoreApplication::translate("Downloads", "Stopped: %1").arg(QString::fromUtf8(e.what())));
    } catch (...) {
        if (!alive)
            co_return;
    }
    if (!alive)
        co_return;
    // Empty when the job ended before run() chose a path, for instance on a stop during the wait
    // or a refusal by the gate. Then there is no file to rename or remove.
    const QString part = m_finalPath ? partPathFor(*m_finalPath) : QString();
    // Closed and released before the rename, since some systems do not let an open file be
    // renamed.
    if (m_file)
        m_file->close();
    m_file.reset();
    // The final name appears only here, so a file under that name is one whose recording has
    // ended. With no bytes, or when the rename fails, the part file is removed and the job fails.
    if (m_bytes > 0 && m_finalPath && QFile::rename(part, *m_finalPath)) {
        m_phase = Phase::done;
        addLog(QCoreApplication::translate("Downloads", "Saved: %1.").arg(formatBytes(double(m_bytes))));
    } else {
        if (!part.isEmpty())
            QFile::remove(part);
        m_phase = Phase::failed;
        addLog(m_bytes > 0 ? QCoreApplication::translate("Downloads", "The recording could not be saved.") : QCoreApplication::translate("Downloads", "Nothing was recorded."));
    }
    m_client->deleteLater();
    m_client = nullptr;
}

QCoro::Task<void> RecordingJob::run()
{
    const auto alive = m_lifetime.guard();
    if (m_startAt) {
        addLog(QCoreApplication::translate("Downloads", "Waiting for %1.").arg(m_startAt->toLocalTime().toString(QStringLiteral("HH:mm"))));
        for (;;) {
            // The wall clock is read again on each turn, so a changed system time is followed.
            // With 150 s left the sleeps are 60, 60 and 30 s; a start already past does not sleep.
            const qint64 left = Clock::current().now().msecsTo(*m_startAt);
            if (left <= 0 || m_stopping)
                break;
            co_await Clock::current().sleep(std::chrono::milliseconds(std::min(left, kWaitStepMs)));
            if (!alive)
                co_return;
        }
        if (m_stopping)
            co_return;
    }
    if (m_gate) {
        // The gate may also shorten the length through setLength(), so it has to finish before
        // m_startedMs is taken below. If it throws, the exception goes up to start() with no file
        // opened.
        co_await m_gate();
        if (!alive || m_stopping)
            co_return;
    }
    m_phase = Phase::recording;
    // The length counts from here, not from the call of start(): neither the wait for the hour nor
    // the one in the gate uses it up.
    m_startedMs = Clock::current().monotonicMs();
    m_finalPath = co_await uniquePath(DownloadLibrary::ensureFolder(), m_fileStem, QStringLiteral("ts"));
    if (!alive)
        co_return;
    m_file = std::make_unique<QFile>(partPathFor(*m_finalPath));
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw DownloadException(QStringLiteral("could not write the file (%1)").arg(m_file->errorString()));
    addLog(QStringLiteral("Recording…"));

    // Counts tries in a row that added no byte. A link that could not be had counts like a
    // connection that brought nothing.
    int fruitless = 0;
    while (!timeUp()) {
        StreamSource source;
        bool haveLink = false;
        try {
            ++m_links;
            source = co_await m_linkProvider();
            haveLink = true;
        } catch (const std::exception &e) {
            if (!alive)
                co_return;
            // Without a first link there is nothing to record.
            if (m_bytes == 0 && m_links == 1)
                throw DownloadException(QString::fromUtf8(e.what()));
        }
        if (!alive)
            co_return;
        const qint64 before = m_bytes;
        bool ended = false;
        // True means the recording is over, false that the connection was lost and a fresh link is
        // worth asking for.
        if (haveLink)
            ended = co_await recordOnce(source);
        if (!alive)
            co_return;
        if (ended || timeUp())
            break;
        // One new byte sets the count back, so a channel that drops often but delivers in between
        // goes on until its time is up.
        fruitless = m_bytes > before ? 0 : fruitless + 1;
        if (fruitless >= kReconnectTries) {
            addLog(QCoreApplication::translate("Downloads", "The channel did not come back; the recording ends here."));
            break;
        }
        m_phase = Phase::reconnecting;
        addLog(QCoreApplication::translate("Downloads", "The connection dropped; asking for a fresh link…"));
        // The pause grows with the failures: 1 s after a try that brought data, then 2, 3, 4 and 5
        // s after one to four empty ones. The fifth empty try ends the loop above before it
        // sleeps.
        co_await Clock::current().sleep(std::chrono::milliseconds(1000 * std::min(fruitless + 1, 5)));
        if (!alive)
            co_return;
        m_phase = Phase::recording;
    }
}

// Fetches one address, either into Body up to maxBytes or, with streamToFile, straight into the
// recording, where maxBytes is not used and Body.bytes stays empty. Failures are reported through
// ok, not thrown. The address is taken by value because the coroutine needs it beyond its first
// suspension.
QCoro::Task<RecordingJob::Body> RecordingJob::fetch(QUrl url, qint64 maxBytes, bool streamToFile)
{
    const auto alive = m_lifetime.guard();
    Body body;
    if (!m_client || !address_policy::isWebUrl(url))
        co_return body;
    QNetworkRequest request(url);
    // With this policy a redirect goes on only once redirectAllowed is emitted, which the handler
    // below does after checking the target.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(7);
    // Ends a transfer on which nothing moves for 20 s. A stalled live stream thus finishes with an
    // error and leads to a new link, instead of hanging.
    request.setTransferTimeout(20'000);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    if (m_headers.isEmpty())
        request.setRawHeader("User-Agent", kDefaultUserAgent);
    // Accept-encoding is left out of the given headers, whatever its case, because the request
    // sets its own: the bytes are to be stored as they are, not compressed.
    for (auto it = m_headers.cbegin(); it != m_headers.cend(); ++it) {
        if (!it.key().isEmpty() && safeHeaderText(it.key()) && safeHeaderText(it.value())
            && it.key().compare(QLatin1String("accept-encoding"), Qt::CaseInsensitive) != 0)
            request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    }
    request.setRawHeader("accept-encoding", "identity");
    QPointer<QNetworkReply> reply = m_client->get(request);
    // A redirect is followed only to another web address.
    connect(reply, &QNetworkReply::redirected, reply, [r = reply.data()](const QUrl &to) {
        if (address_policy::isWebUrl(to))
            Q_EMIT r->redirectAllowed();
    });
    bool tooLarge = false;
    connect(reply, &QNetworkReply::readyRead, reply, [this, r = reply.data(), maxBytes, streamToFile, &tooLarge, &body]() {
        if (streamToFile) {
            // A plain stream has no end of its own while the channel is live, so this abort is
            // what stops it when the time is up or the disk takes no more.
            if (!writeOut(r->readAll()) || timeUp())
                r->abort();
            return;
        }
        body.bytes += r->readAll();
        if (body.bytes.size() > maxBytes) {
            tooLarge = true;
            r->abort();
        }
    });
    co_await qCoro(reply.data()).waitForFinished();
    if (!alive || !reply)
        co_return Body{};
    if (!streamToFile)
        body.bytes += reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    body.finalUrl = reply->url();
    // An aborted reply carries an error. For a plain stream that was stopped on purpose this still
    // counts as success, while for a playlist, part or key it does not, as those would be
    // incomplete.
    body.ok = !tooLarge && status >= 200 && status < 300
              && (reply->error() == QNetworkReply::NoError || (streamToFile && m_stopping));
    reply->deleteLater();
    co_return body;
}

// Records from one link until it ends or drops. m_lastSequence and m_keys belong to the job, so
// the next call goes on after the last part written and need not fetch known keys again.
QCoro::Task<bool> RecordingJob::recordOnce(const StreamSource &source)
{
    const auto alive = m_lifetime.guard();
    // Headers that come with a link replace those of the same name and stay for the later
    // requests, including the parts and keys of this playlist.
    for (auto it = source.headers.cbegin(); it != source.headers.cend(); ++it)
        m_headers.insert(it.key(), it.value());
    QUrl url(source.url.trimmed());
    if (!looksLikePlaylist(url.toString(), QString())) {
        // A plain stream: copied as it comes until the time is up.
        const bool reconnected = m_bytes > 0;
        const qint64 droppedAt = Clock::current().monotonicMs();
        Body b = co_await fetch(url, 0, true);
        if (!alive)
            co_return true;
        if (reconnected && m_bytes > 0) {
            ++m_gaps;
            addLog(QCoreApplication::translate("Downloads", "Reconnected; about %1 s may be missing.").arg((Clock::current().monotonicMs() - droppedAt) / 1000));
        }
        // True when the server closed the stream normally or the time is up; false for a broken
        // transfer, which sends run() for a new link.
        co_return b.ok && !timeUp() ? true : timeUp();
    }

    // Parts written through an earlier link mean this is a reconnection. Its first media playlist
    // is then compared with the last sequence number to see what was missed.
    bool afterDrop = m_lastSequence.has_value();
    for (int round = 0; !timeUp(); ++round) {
        Body list = co_await fetch(url, kMaxPlaylistBytes);
        if (!alive)
            co_return true;
        if (!list.ok)
            co_return false;
        const QString text = QString::fromUtf8(list.bytes);
        if (!text.trimmed().startsWith(QLatin1String("#EXTM3U")))
            co_return false;
        const QList<HlsVariant> variants = parseHlsMaster(text, list.finalUrl);
        if (!variants.isEmpty()) {
            // A master playlist only points on: the best variant becomes the address and is read
            // at once, without a wait. Later rounds then reload the media playlist directly. The
            // round limit breaks a chain of master playlists that never reaches parts.
            url = sortedBestFirst(variants).first().uri;
            if (round > 8)
                co_return false;
            continue;
        }
        const HlsMedia media = parseHlsMedia(text, list.finalUrl);
        if (media.segments.isEmpty())
            co_return false;
        // The parts not yet written. A live playlist is a sliding window, so most of a reload
        // repeats what is known: with 12 as the last number and 10 to 14 listed, only 13 and 14
        // are taken.
        QList<HlsSegment> fresh;
        if (!m_lastSequence) {
            // The live edge: the newest part.
            fresh.append(media.segments.last());
        } else {
            for (const HlsSegment &s : media.segments) {
                if (s.sequence > *m_lastSequence)
                    fresh.append(s);
            }
            if (afterDrop) {
                afterDrop = false;
                if (media.segments.last().sequence < *m_lastSequence) {
                    // The numbering started again (a new session): its newest part follows.
                    fresh = {media.segments.last()};
                    ++m_gaps;
                    addLog(QCoreApplication::translate("Downloads", "The stream came back renumbered; a piece of unknown length may be missing."));
                } else if (!fresh.isEmpty() && fresh.first().sequence > *m_lastSequence + 1) {
                    // With 10 as the last number and 14 as the first new one, parts 11, 12 and 13
                    // are missing: 14 - 10 - 1 = 3. At 6 s a part that is told as about 18 s, an
                    // estimate from the first new part's length.
                    const qint64 missing = fresh.first().sequence - *m_lastSequence - 1;
                    ++m_gaps;
                    addLog(QCoreApplication::translate("Downloads", "A gap: %1 parts (about %2 s) are missing after the reconnection.")
                               .arg(missing)
                               .arg(qRound64(double(missing) * fresh.first().duration)));
                } else {
                    addLog(QCoreApplication::translate("Downloads", "Reconnected with nothing missing."));
                }
            }
        }
        // Used for the wait when nothing new was listed; otherwise the last part written replaces
        // it.
        double lastDuration = media.segments.last().duration;
        for (const HlsSegment &s : std::as_const(fresh)) {
            if (timeUp())
                co_return true;
            if (!address_policy::isWebUrl(s.uri))
                continue;
            Body part = co_await fetch(s.uri, kMaxPartBytes);
            if (!alive)
                co_return true;
            // m_lastSequence still names the part before, so this one is asked for again after the
            // reconnection if the playlist still lists it.
            if (!part.ok)
                co_return false;
            QByteArray bytes = part.bytes;
            if (s.key && s.key->method == QLatin1String("AES-128")) {
                if (!s.key->uri)
                    co_return false;
                // Keys are kept by address, so parts under the same key line cost one request. An
                // address not seen yet gives an empty value, and the size test below then leads to
                // a fetch.
                QByteArray key = m_keys.value(*s.key->uri);
                if (key.size() != 16) {
                    Body k = co_await fetch(*s.key->uri, kMaxKeyBytes);
                    if (!alive)
                        co_return true;
                    if (!k.ok || k.bytes.size() != 16)
                        co_return false;
                    key = k.bytes;
                    m_keys.insert(*s.key->uri, key);
                }
                try {
                    // Works on the copy of the part's bytes, each part with its own IV from
                    // ivFor(). Bytes that cannot be decrypted end this link, not the whole
                    // recording.
                    decryptAes128CbcInPlace(bytes, key, ivFor(s));
                } catch (...) {
                    co_return false;
                }
            } else if (s.key && s.key->method != QLatin1String("NONE")) {
                // Thrown rather than returned as false, because a fresh link would not change the
                // protection and the retries would be wasted.
                throw DownloadException(QCoreApplication::translate("Downloads", "These parts use %1 protection, which cannot be recorded.").arg(s.key->method));
            }
            if (!writeOut(bytes))
                throw DownloadException(QStringLiteral("could not write the file (%1)").arg(m_file->errorString()));
            // Moved on only after the write succeeded, so the number always stands for a part that
            // is in the file.
            m_lastSequence = s.sequence;
            ++m_parts;
            m_seconds += s.duration;
            lastDuration = s.duration;
            Q_EMIT changed();
        }
        if (media.endList)
            co_return true;
        // Half a part's length, as players do while a live playlist grows.
        const qint64 waitMs = std::clamp<qint64>(qRound64(lastDuration * 500.0), 500, 10'000);
        co_await Clock::current().sleep(std::chrono::milliseconds(waitMs));
        if (!alive)
            co_return true;
    }
    co_return true;
}
