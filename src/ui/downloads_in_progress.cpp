/*
 * Mirrors two counts of the shared download manager for QML, and signals only when one of them
 * differs, so other queue changes cause no update.
 */
#include "ui/downloads_in_progress.h"

#include "downloads/download_manager.h"

DownloadsInProgress::DownloadsInProgress(QObject *parent)
    : QObject(parent)
{
    connect(&DownloadManager::instance(), &DownloadManager::changed, this, &DownloadsInProgress::refresh);
    // Picks up what the queue holds before the first signal.
    refresh();
}

void DownloadsInProgress::refresh()
{
    const DownloadManager &manager = DownloadManager::instance();
    const int count = manager.count();
    const int running = manager.runningCount();
    if (count == m_count && running == m_running)
        return;
    m_count = count;
    m_running = running;
    emit countChanged();
}
