#pragma once

#include "core/lifetime.h"
#include "downloads/download_records.h"
#include "downloads/hls.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

enum class DownloadPhase { resolving, inspecting, downloading, finishing, done, failed, cancelled };

QString downloadPhaseName(DownloadPhase phase);
bool isTerminalPhase(DownloadPhase phase);

// Saves one title as a video file: asks for a fresh link, follows redirects
// itself, then copies a direct file or fetches (and decrypts) the parts of an
// HLS playlist into its part file (partPathFor), renaming it when complete. Observable:
// changed() after every log line, phase change and tick.
class DownloadJob : public QObject
{
    Q_OBJECT
public:
    DownloadJob(QString fileStem, QMap<QString, QString> headers, LinkProvider linkProvider,
                QObject *parent = nullptr);
    ~DownloadJob() override;

    // Runs the whole download; completes in a terminal phase and never throws.
    // Again after `failed` or `cancelled` ("Try again"): the log and the key
    // cache are kept. Ignored while running and after `done`.
    QCoro::Task<void> start();
    // Stops a running job; nothing in a terminal phase.
    void cancel();
    // Stops a running job keeping what it has written: the part file and its
    // resume note stay, and the next start continues from them. Ends in
    // `cancelled` with "Paused.".
    void pause();
    bool wasPaused() const { return m_pausing; }
    // A resumable job keeps its part file and note on a failure too (a
    // network loss resumes later); a plain one throws them away.
    void setResumable(bool on) { m_resumable = on; }
    // The file to write instead of a free name found at start, so that a
    // download resumed after a restart finds its part file again. Ignored
    // when its extension is not the one the answer calls for or the file exists.
    void setTargetPath(const QString &finalPath) { m_targetPath = finalPath; }
    // Every byte that came over the network since the object was made.
    qint64 bytesFetched() const { return m_bytesFetched; }
    // Where the note beside a part file is kept.
    static QString resumeNotePath(const QString &partPath);
    // Whether the part file's note marks it to be resumed (paused, or of a
    // resumable download), so that the start-up sweep leaves it.
    static bool isKeptPart(const QString &partPath);
    // Stops the timer, force-closes the client and drops all observers.
    void dispose();

    DownloadPhase phase() const { return m_phase; }
    QString status() const { return m_status; }
    // Why a failed job stopped, without the "Stopped: " sentence around it.
    QString failure() const { return m_failure; }
    QStringList log() const { return m_log; }
    QString sourceKind() const { return m_sourceKind; }
    QString host() const { return m_host; }
    QString extension() const { return m_extension; }
    QString resolution() const { return m_resolution; }
    qint64 bandwidth() const { return m_bandwidth; }
    qint64 runtimeSeconds() const { return m_runtimeSeconds; }
    qint64 bytesReceived() const { return m_bytesReceived; }
    std::optional<qint64> totalBytes() const { return m_totalBytes; }
    bool totalIsEstimate() const { return m_totalIsEstimate; }
    int partsDone() const { return m_partsDone; }
    int partsTotal() const { return m_partsTotal; }
    double speed() const { return m_speed; }
    qint64 elapsedMs() const { return m_elapsedMs; }
    std::optional<qint64> timeLeftSeconds() const { return m_timeLeft; }
    std::optional<QString> partPath() const { return m_partPath; }
    std::optional<QString> finalPath() const { return m_finalPath; }
    // 0–1, or nothing when the size is unknown (an indeterminate bar).
    std::optional<double> progress() const;
    bool isRunning() const { return m_running; }

    // Longest time without any network activity, from connecting to the last
    // byte, before a request is given up (20 s).
    void setStallTimeout(std::chrono::milliseconds timeout) { m_stallTimeout = timeout; }
    // Tick period (500 ms).
    void setTickInterval(std::chrono::milliseconds interval);

Q_SIGNALS:
    void changed();

private:
    struct Opened;
    struct FetchOutcome;

    QCoro::Task<void> run(quint64 runId);
    QCoro::Task<Opened> openUrl(QUrl url, quint64 runId, QMap<QByteArray, QByteArray> extraHeaders = {});
    QCoro::Task<QString> readText(Opened opened, quint64 runId);
    QCoro::Task<void> progressive(Opened opened, QString contentType, quint64 runId);
    QCoro::Task<void> hls(QString text, QUrl url, quint64 runId);
    // Fails with `tooLarge` (and no retry) when the body exceeds `maxBytes`.
    // The body comes in blocks (see decryptAes128CbcInPlace).
    QCoro::Task<QList<QByteArray>> fetchBytes(QUrl url, quint64 runId, qint64 maxBytes, QString tooLarge);
    QCoro::Task<QList<QByteArray>> fetchSegment(HlsSegment segment, quint64 runId);
    QCoro::Task<QList<QByteArray>> decryptedSegment(QList<QByteArray> bytes, HlsSegment segment, quint64 runId);
    QCoro::Task<FetchOutcome> fetchSegmentSafe(HlsSegment segment, quint64 runId);
    void finish();

    void ensureCurrent(const Lifetime::Guard &alive, quint64 runId) const;
    void checkCancelled() const;
    void addLog(const QString &line);
    void enterPhase(DownloadPhase phase, const QString &line);
    void fail(const QString &message);
    void cancelledEnd();
    void deletePartFile();
    void tick();
    void forceCloseClient();
    QNetworkReply *get(const QUrl &url, const QMap<QByteArray, QByteArray> &extraHeaders = {});
    void discard(QNetworkReply *reply);
    void updateEstimate();
    void loadResumeNote();
    void writeResumeNote(const QJsonObject &note);
    void dropResumeNote();
    void keepOrDeletePart();

    const QString m_fileStem;
    QMap<QString, QString> m_headers;
    const LinkProvider m_linkProvider;

    DownloadPhase m_phase = DownloadPhase::resolving;
    QString m_status;
    QString m_failure;
    QStringList m_log;
    QString m_sourceKind;
    QString m_host;
    QString m_extension;
    QString m_resolution;
    qint64 m_bandwidth = 0;
    qint64 m_runtimeSeconds = 0;
    qint64 m_bytesReceived = 0;
    std::optional<qint64> m_totalBytes;
    bool m_totalIsEstimate = false;
    int m_partsDone = 0;
    int m_partsTotal = 0;
    double m_speed = 0;
    qint64 m_elapsedMs = 0;
    std::optional<qint64> m_timeLeft;
    std::optional<QString> m_partPath;
    std::optional<QString> m_finalPath;

    bool m_cancelled = false;
    bool m_pausing = false;
    bool m_resumable = false;
    QString m_targetPath;
    // What the last run left for this one (read at start), empty when nothing.
    QJsonObject m_resume;
    QJsonObject m_lastNote;
    qint64 m_bytesFetched = 0;
    bool m_running = false;
    bool m_started = false;
    double m_secondsDone = 0;
    double m_secondsTotal = 0;
    qint64 m_stopwatchStart = 0;
    qint64 m_sampleBytes = 0;
    qint64 m_sampleMs = 0;
    QMap<QUrl, QByteArray> m_keyCache;
    // Bytes of fetched parts not yet written (or dropped), for the cap on all
    // parts on the way together.
    qint64 m_heldBytes = 0;

    // A run's coroutines check these after every wait: the job may be gone,
    // or the run may have ended while a detached part fetch was waiting.
    Lifetime m_lifetime;
    quint64 m_runId = 0;
    QNetworkAccessManager *m_client = nullptr;
    QList<QPointer<QNetworkReply>> m_replies;
    QTimer m_tick;
    std::chrono::milliseconds m_stallTimeout{20'000};
};
