#pragma once

#include "downloads/download_job.h"
#include "downloads/download_records.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the download screen shows of a running download, read in one go.
struct DownloadProgress
{
    DownloadPhase phase = DownloadPhase::resolving;
    QString status;
    QStringList log;
    QString sourceKind;
    QString host;
    QString extension;
    QString resolution;
    qint64 bandwidth = 0;
    qint64 runtimeSeconds = 0;
    qint64 bytesReceived = 0;
    std::optional<qint64> totalBytes;
    bool totalIsEstimate = false;
    int partsDone = 0;
    int partsTotal = 0;
    double speed = 0;
    qint64 elapsedMs = 0;
    std::optional<qint64> timeLeftSeconds;
    std::optional<QString> finalPath;
    std::optional<double> progress;
};

// The download the screen drives. The program's is a DownloadJob; tests
// script one of their own.
class DownloadTask : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual DownloadProgress progress() const = 0;
    // Runs (again after failed or cancelled); completes in a terminal phase, never throws.
    virtual QCoro::Task<void> start() = 0;
    virtual void cancel() = 0;
    // Stops keeping what was written, so the download can continue elsewhere
    // (the background queue); a download that cannot do that stops as cancelled.
    virtual void pause() { cancel(); }
    // Stops everything the download holds; no more changed() after it.
    virtual void dispose() = 0;

    // How the screen makes its download; replaceable by tests (an empty
    // function restores the real job).
    using Factory = std::function<DownloadTask *(const DownloadRequest &request, QObject *parent)>;
    static void setFactory(Factory factory);
    static DownloadTask *create(const DownloadRequest &request, QObject *parent);

Q_SIGNALS:
    void changed();
};

// A DownloadJob seen through DownloadTask.
class JobTask : public DownloadTask
{
    Q_OBJECT
public:
    JobTask(const DownloadRequest &request, QObject *parent = nullptr);

    DownloadJob &job() { return *m_job; }

    DownloadProgress progress() const override;
    QCoro::Task<void> start() override { return m_job->start(); }
    void cancel() override { m_job->cancel(); }
    void pause() override { m_job->pause(); }
    void dispose() override { m_job->dispose(); }

private:
    DownloadJob *m_job;
};
