#pragma once

#include "domain/records.h"
#include "downloads/download_manager.h"
#include "downloads/recordings.h"

#include <QJsonObject>
#include <QPointer>

class AppState;

// How a queued download finds its link again after a restart: the title's
// record is kept with it (its source), and the link is asked from the
// service in use, afresh on every run (links of Stalker and Xtream expire).
namespace download_sources {

QJsonObject forMovie(const Movie &movie);
QJsonObject forEpisode(const Episode &episode);
QJsonObject forCatchup(const LiveChannel &channel, const EpgEntry &programme);
// A live channel, for recordings.
QJsonObject forLive(const LiveChannel &channel);

// The link of a stored source through the state's client; fails with one
// sentence when the service it came from is not the one connected.
LinkProvider resolve(QPointer<AppState> state, const QueuedDownload &download);

// The live link of a recording's channel, asked when the recording starts.
LinkProvider resolveLive(QPointer<AppState> state, const ScheduledRecording &recording);

// What closing the program asks first while a scheduled recording is due
// within `within` (it only fires while the program runs); "" when none is.
QString closingQuestion(const Recordings &recordings, std::chrono::hours within = std::chrono::hours(12));

// Wires the shared manager (and the recordings) to the state: the link resolver, the number of
// downloads at once (a setting), the connection limit (the account's or the
// setting's), the question closing asks, and loads the stored queue once a
// service is connected.
void install(AppState &state);

} // namespace download_sources
