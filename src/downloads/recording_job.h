#pragma once

#include "core/lifetime.h"
#include "downloads/download_records.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// Records a live channel into one file: the link is asked at the start; a
// live HLS playlist is read again and again and every new part appended (a
// plain stream is copied as it comes); when the connection drops, a fresh
// link is asked and the recording continues in the same file, the gap noted
// in the log. Ends when stopped, when its length has passed, or when the
// stream ends. Waits go through the clock, so tests do not sleep.
class RecordingJob : public QObject
{
    Q_OBJECT
public:
    enum class Phase { waiting, recording, reconnecting, done, failed };
    Q_ENUM(Phase)

    RecordingJob(QString fileStem, QMap<QString, QString> headers, LinkProvider linkProvider, QObject *parent = nullptr);
    ~RecordingJob() override;

    // Records for this long from the start (none: until stopped).
    void setLength(std::optional<std::chrono::seconds> length) { m_length = length; }
    // Starts at this time (a scheduled programme, its margin already taken off).
    void setStartAt(std::optional<QDateTime> at) { m_startAt = at; }

    // Awaited once the wait for the start is over, before anything is
    // opened: it may wait (for a free connection) and throws its sentence to
    // refuse, which ends the recording with nothing recorded.
    using Gate = std::function<QCoro::Task<void>()>;
    void setGate(Gate gate) { m_gate = std::move(gate); }

    // Runs the whole recording; completes in done or failed, never throws.
    QCoro::Task<void> start();
    // Ends the recording, keeping what was recorded.
    void stop();

    Phase phase() const { return m_phase; }
    bool stopping() const { return m_stopping; }
    QStringList log() const { return m_log; }
    QString status() const { return m_log.isEmpty() ? QString() : m_log.last(); }
    qint64 bytesWritten() const { return m_bytes; }
    int partsWritten() const { return m_parts; }
    int gaps() const { return m_gaps; }
    int links() const { return m_links; }
    std::optional<QString> finalPath() const { return m_finalPath; }
    qint64 recordedSeconds() const { return qint64(m_seconds); }

Q_SIGNALS:
    void changed();

private:
    struct Body;
    QCoro::Task<void> run();
    QCoro::Task<bool> recordOnce(const StreamSource &source);
    QCoro::Task<Body> fetch(QUrl url, qint64 maxBytes, bool streamToFile = false);
    bool timeUp() const;
    void addLog(const QString &line);
    bool writeOut(const QByteArray &bytes);

    const QString m_fileStem;
    QMap<QString, QString> m_headers;
    const LinkProvider m_linkProvider;
    std::optional<std::chrono::seconds> m_length;
    std::optional<QDateTime> m_startAt;
    Gate m_gate;

    Phase m_phase = Phase::waiting;
    QStringList m_log;
    qint64 m_bytes = 0;
    int m_parts = 0;
    int m_gaps = 0;
    int m_links = 0;
    double m_seconds = 0;
    qint64 m_startedMs = 0;
    std::optional<qint64> m_lastSequence;
    std::optional<QString> m_finalPath;
    std::unique_ptr<class QFile> m_file;
    bool m_stopping = false;
    QNetworkAccessManager *m_client = nullptr;
    QMap<QUrl, QByteArray> m_keys;
    Lifetime m_lifetime;
};
