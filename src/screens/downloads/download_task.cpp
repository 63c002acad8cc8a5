/*
 * Makes the download a screen drives and copies its state out in one read. create() hands the
 * request to a replacement factory when one is set and otherwise builds a JobTask, which wraps a
 * DownloadJob and passes on its change signal; a listener then calls progress() for the new
 * values.
 */
#include "screens/downloads/download_task.h"

namespace {

DownloadTask::Factory &factory()
{
    // A function-local static is built on first use, so a factory can be set from other static
    // initialisers.
    static DownloadTask::Factory f;
    return f;
}

} // namespace

void DownloadTask::setFactory(Factory f)
{
    factory() = std::move(f);
}

DownloadTask *DownloadTask::create(const DownloadRequest &request, QObject *parent)
{
    if (factory())
        return factory()(request, parent);
    return new JobTask(request, parent);
}

JobTask::JobTask(const DownloadRequest &request, QObject *parent)
    : DownloadTask(parent)
    , m_job(new DownloadJob(request.fileStem(), request.headers, request.linkProvider, this))
{
    connect(m_job, &DownloadJob::changed, this, &DownloadTask::changed);
}

DownloadProgress JobTask::progress() const
{
    const DownloadJob &j = *m_job;
    DownloadProgress p;
    p.phase = j.phase();
    p.status = j.status();
    p.log = j.log();
    p.sourceKind = j.sourceKind();
    p.host = j.host();
    p.extension = j.extension();
    p.resolution = j.resolution();
    p.bandwidth = j.bandwidth();
    p.runtimeSeconds = j.runtimeSeconds();
    p.bytesReceived = j.bytesReceived();
    p.totalBytes = j.totalBytes();
    p.totalIsEstimate = j.totalIsEstimate();
    p.partsDone = j.partsDone();
    p.partsTotal = j.partsTotal();
    p.speed = j.speed();
    p.elapsedMs = j.elapsedMs();
    p.timeLeftSeconds = j.timeLeftSeconds();
    p.finalPath = j.finalPath();
    p.progress = j.progress();
    return p;
}
