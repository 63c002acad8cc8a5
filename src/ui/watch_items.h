#pragma once

#include "domain/records.h"
#include "downloads/download_records.h"
#include "state/watch_progress.h"

#include <QPointer>
#include <QCoro/QCoroTask>

class AppState;
class PlayerRequest;

// The titles whose place is remembered, as the progress store keeps them,
// and opening one again from where it is listed (the home's rail).
namespace watch_items {

WatchItem forMovie(const QString &serviceId, const Movie &movie);
WatchItem forEpisode(const QString &serviceId, const QString &seriesId, const QString &seriesName,
                     const QString &poster, const Episode &episode);
// A saved download, under the service it came from.
WatchItem forDownload(const DownloadEntry &entry);

// The player request that opens the remembered title: a fresh link from the
// service in use (it must be the one the title came from), or the saved
// file. Throws with one sentence when it cannot be opened.
QCoro::Task<PlayerRequest *> requestFor(QPointer<AppState> state, WatchEntry entry, QObject *parent);

} // namespace watch_items
