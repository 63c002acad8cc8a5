/*
 * Shows the download queue and the running recordings as one list: the downloads come first, the
 * recordings after them. A change in either source rebuilds all rows, while a progress report only
 * refreshes the row concerned. Download figures are read from the live job whenever a view asks,
 * but recordings are kept as copies, which have to be renewed before the view is told. m_ids runs
 * parallel to m_items, so its size is also the row of the first recording.
 */
#include "download_queue_list_model.h"
#include <QCoreApplication>

#include "download_controller.h"

DownloadQueueListModel::DownloadQueueListModel(QObject *parent)
    : QAbstractListModel(parent)
{
    setManager(&DownloadManager::instance());
    setRecordings(&Recordings::instance());
}

void DownloadQueueListModel::setRecordings(Recordings *recordings)
{
    // The old source is disconnected first, or its signals would go on reloading this list. Null
    // is allowed and simply leaves no recording rows.
    if (m_recorder)
        disconnect(m_recorder, nullptr, this, nullptr);
    m_recorder = recordings;
    if (m_recorder) {
        connect(m_recorder, &Recordings::changed, this, &DownloadQueueListModel::reload);
        connect(m_recorder, &Recordings::progressed, this, &DownloadQueueListModel::onRecordingProgress);
    }
    reload();
}

void DownloadQueueListModel::onRecordingProgress(const QString &id)
{
    for (qsizetype i = 0; i < m_recordings.size(); ++i) {
        if (m_recordings.at(i).id != id)
            continue;
        // Fetches the recording's current figures. If it has stopped running in the meantime, the
        // old copy is kept; the row itself goes with the next reload.
        const RunningRecording now = [&] {
            for (const RunningRecording &r : m_recorder->running())
                if (r.id == id)
                    return r;
            return m_recordings.at(i);
        }();
        m_recordings[i] = now;
        // Recordings follow the downloads: with 3 downloads, the recording at i = 1 is row 4. Only
        // the detail and the facts contain its size and duration, so only these roles are
        // refreshed.
        const QModelIndex at = index(int(m_ids.size() + i));
        emit dataChanged(at, at, {DetailRole, FactsRole});
        return;
    }
    // It has just begun to write.
    reload();
}

void DownloadQueueListModel::setManager(DownloadManager *manager)
{
    if (m_manager)
        disconnect(m_manager, nullptr, this, nullptr);
    m_manager = manager;
    if (m_manager) {
        connect(m_manager, &DownloadManager::changed, this, &DownloadQueueListModel::reload);
        connect(m_manager, &DownloadManager::progressed, this, &DownloadQueueListModel::onProgress);
    }
    reload();
}

void DownloadQueueListModel::reload()
{
    // Taken before the reset, so that countChanged is emitted only when the number of rows differs
    // and not for each change of state.
    const int before = count();
    beginResetModel();
    m_items = m_manager ? m_manager->items() : QList<QueuedDownload>();
    m_ids.clear();
    for (const QueuedDownload &d : std::as_const(m_items))
        m_ids.append(d.request.id);
    m_recordings = m_recorder ? m_recorder->running() : QList<RunningRecording>();
    endResetModel();
    if (count() != before)
        emit countChanged();
}

void DownloadQueueListModel::onProgress(const QString &id)
{
    // An id that is not listed gives -1 and is ignored, whereas an unknown recording causes a
    // reload. No copy is updated here, because data() asks the job itself.
    const int row = int(m_ids.indexOf(id));
    if (row < 0)
        return;
    const QModelIndex at = index(row);
    emit dataChanged(at, at, {ProgressRole, PercentRole, SpeedRole, TimeLeftRole, DetailRole, FactsRole, StateRole, StateTextRole});
}

void DownloadQueueListModel::pause(int row)
{
    if (m_manager)
        m_manager->pause(idAt(row));
}

void DownloadQueueListModel::resume(int row)
{
    if (m_manager)
        m_manager->resume(idAt(row));
}

void DownloadQueueListModel::cancel(int row)
{
    // Negative for a download row, which then goes on to the manager. With 3 downloads, row 4
    // gives 1, the second recording, and that one is stopped through its own source.
    const int recording = row - int(m_ids.size());
    if (recording >= 0 && recording < m_recordings.size()) {
        if (m_recorder)
            m_recorder->stop(m_recordings.at(recording).id);
        return;
    }
    if (m_manager)
        m_manager->cancel(idAt(row));
}

int DownloadQueueListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant DownloadQueueListModel::recordingData(const RunningRecording &r, int role) const
{
    const QString detail = formatBytes(double(r.bytes)) + QStringLiteral(" · ") + DownloadController::durationText(r.seconds);
    switch (role) {
    case IdRole: return r.id;
    case TitleRole: return r.title;
    case SubtitleRole: return r.channelName;
    case PosterRole: return QString();
    case StateRole: return QStringLiteral("running");
    case StateTextRole: return QCoreApplication::translate("Downloads", "Recording");
    // A recording has no known total, so it reports -1, the same value data() uses for an unknown
    // share. Percent, speed and time left have no case here and come out as empty texts.
    case ProgressRole: return -1.0;
    case DetailRole: return detail;
    case FactsRole: return QCoreApplication::translate("Downloads", "Recording  ·  %1").arg(detail);
    case CanPauseRole:
    case CanResumeRole: return false;
    }
    return QString();
}

QVariant DownloadQueueListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    // Splits the rows between the two lists; from here on the row is a valid position in m_items.
    if (index.row() >= m_items.size())
        return recordingData(m_recordings.at(index.row() - m_items.size()), role);
    const QueuedDownload &d = m_items.at(index.row());
    const DownloadJob *job = m_manager ? m_manager->job(d.request.id) : nullptr;
    // An existing job outweighs the stored state, so the row reads as running even if d.state says
    // otherwise.
    const QueuedState state = job ? QueuedState::running : d.state;
    // A stopped download shows the share its part file already keeps.
    const std::optional<double> progress = job                    ? job->progress()
        : d.keptFraction >= 0 && state != QueuedState::queued ? std::optional<double>(d.keptFraction)
                                                               : std::nullopt;
    // Joins the row's other texts by calling data() again for each; FactsRole is not among them,
    // so this goes one level deep. Empty texts are skipped: a waiting download without a reason
    // shows only "Waiting".
    if (role == FactsRole) {
        QStringList facts;
        for (const int r : {StateTextRole, PercentRole, SpeedRole, TimeLeftRole, DetailRole}) {
            const QString text = data(index, r).toString();
            if (!text.isEmpty())
                facts.append(text);
        }
        return facts.join(QStringLiteral("  ·  "));
    }
    switch (role) {
    case IdRole: return d.request.id;
    case TitleRole: return d.request.title;
    case SubtitleRole: return d.request.subtitle;
    case PosterRole: return d.request.poster.value_or(QString());
    case StateRole: return queuedStateName(state);
    case StateTextRole:
        switch (state) {
        case QueuedState::running: return QCoreApplication::translate("Downloads", "Downloading");
        case QueuedState::queued: return QCoreApplication::translate("Downloads", "Waiting");
        case QueuedState::paused: return QCoreApplication::translate("Downloads", "Paused");
        case QueuedState::failed: return QCoreApplication::translate("Downloads", "Stopped");
        }
        return QString();
    case ProgressRole: return progress ? *progress : -1.0;
    // Cut to a whole percent, so 0.999 shows 99%. A paused download with a keptFraction of 0.5
    // shows 50%, while a queued one shows nothing.
    case PercentRole: return progress ? QStringLiteral("%1%").arg(int(*progress * 100)) : QString();
    case SpeedRole:
        return job && job->speed() > 0 ? formatBytes(job->speed()) + QStringLiteral("/s") : QString();
    case TimeLeftRole:
        return job && job->timeLeftSeconds() ? DownloadController::durationText(*job->timeLeftSeconds()) + QStringLiteral(" left")
                                             : QString();
    case DetailRole:
        // With a job the detail is the amount received, with "~" before a total that is only an
        // estimate. Without one it explains why nothing is running: the failure message, the
        // reason for waiting, or that the saved part is kept.
        if (job) {
            QString text = formatBytes(double(job->bytesReceived()));
            if (job->totalBytes())
                text += QStringLiteral(" of ") + (job->totalIsEstimate() ? QStringLiteral("~") : QString())
                        + formatBytes(double(*job->totalBytes()));
            return text;
        }
        if (state == QueuedState::failed)
            return d.message;
        if (state == QueuedState::queued)
            return m_manager ? m_manager->waitingReason(d.request.id) : QString();
        return QCoreApplication::translate("Downloads", "The part already saved is kept.");
    // No state allows both: a waiting download can be paused although it has not started, and a
    // failed one is resumed like a paused one.
    case CanPauseRole: return state == QueuedState::running || state == QueuedState::queued;
    case CanResumeRole: return state == QueuedState::paused || state == QueuedState::failed;
    }
    return {};
}

QHash<int, QByteArray> DownloadQueueListModel::roleNames() const
{
    return {{IdRole, "downloadId"},     {TitleRole, "title"},       {SubtitleRole, "subtitle"},
            {PosterRole, "poster"},     {StateRole, "queueState"},  {StateTextRole, "stateText"},
            {ProgressRole, "progress"}, {PercentRole, "percent"},   {SpeedRole, "speed"},
            {TimeLeftRole, "timeLeft"}, {DetailRole, "detail"},     {CanPauseRole, "canPause"},
            {CanResumeRole, "canResume"}, {FactsRole, "facts"}};
}
