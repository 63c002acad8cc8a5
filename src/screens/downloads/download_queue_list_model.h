#pragma once

#include "downloads/download_manager.h"
#include "downloads/recordings.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The downloads not yet saved, in queue order, with the texts the "In
// progress" section shows and its pause, resume and cancel actions, then the
// recordings running now (cancel stops one and keeps what it recorded).
// Follows the program-wide download manager and recordings (or a test's).
class DownloadQueueListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        SubtitleRole,
        PosterRole,     // image URL, "" when none
        StateRole,      // "queued", "running", "paused", "failed"
        StateTextRole,  // "Downloading", "Waiting", "Paused", "Stopped"
        ProgressRole,   // 0–1, -1 when unknown
        PercentRole,    // "42%", "" when unknown
        SpeedRole,      // "2.5 MB/s", "" when not running
        TimeLeftRole,   // "3m 07s left", ""
        DetailRole,     // "120 MB of ~300 MB", the waiting reason or the failure
        CanPauseRole,
        CanResumeRole,
        FactsRole,      // the non-empty texts above joined with " · "
    };
    Q_ENUM(Role)

    explicit DownloadQueueListModel(QObject *parent = nullptr);
    // The manager followed (the shared one by default).
    void setManager(DownloadManager *manager);
    void setRecordings(Recordings *recordings);

    int count() const { return int(m_ids.size() + m_recordings.size()); }

    Q_INVOKABLE void pause(int row);
    Q_INVOKABLE void resume(int row);
    Q_INVOKABLE void cancel(int row);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    void reload();
    void onProgress(const QString &id);
    void onRecordingProgress(const QString &id);
    QString idAt(int row) const { return row >= 0 && row < m_ids.size() ? m_ids.at(row) : QString(); }
    QVariant recordingData(const RunningRecording &r, int role) const;

    QPointer<DownloadManager> m_manager;
    QPointer<Recordings> m_recorder;
    QList<RunningRecording> m_recordings;
    QStringList m_ids;
    QList<QueuedDownload> m_items;
};
