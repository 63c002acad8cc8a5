/*
 * Turns movies, episodes and saved downloads into watch items, and turns a stored item back into a
 * request the player can open. Each builder fills a `source` object beside the display texts, and
 * requestFor reads the "type" in it to choose between the local download library and a link
 * resolved through the service. The link is obtained at opening time, so the item itself only has
 * to say where to look.
 */
#include "ui/watch_items.h"

#include "downloads/download_library.h"
#include "providers/backend_exception.h"
#include "state/app_state.h"
#include "ui/download_sources.h"
#include "ui/player_request.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace watch_items {

WatchItem forMovie(const QString &serviceId, const Movie &movie)
{
    WatchItem item;
    item.serviceId = serviceId;
    item.key = WatchProgress::movieKey(movie.id);
    item.title = movie.name;
    item.poster = movie.posterUrl.value_or(QString());
    item.source = download_sources::forMovie(movie);
    return item;
}

WatchItem forEpisode(const QString &serviceId, const QString &seriesId, const QString &seriesName,
                     const QString &poster, const Episode &episode)
{
    WatchItem item;
    item.serviceId = serviceId;
    item.key = WatchProgress::episodeKey(seriesId, episode.id);
    item.title = seriesName;
    // Season 2, episode 5 gives "S2 E5"; with the title "Home" the next step makes it "S2 E5 ·
    // Home", and an untitled episode gets no dangling separator.
    item.subtitle = QStringLiteral("S%1 E%2").arg(episode.season).arg(episode.episodeNumber);
    if (!episode.title.isEmpty())
        item.subtitle += QStringLiteral(" · ") + episode.title;
    // The series poster stands in when the episode has no image of its own.
    item.poster = episode.imageUrl.value_or(poster);
    item.source = download_sources::forEpisode(episode);
    return item;
}

WatchItem forDownload(const DownloadEntry &entry)
{
    WatchItem item;
    item.serviceId = entry.serviceId;
    item.key = WatchProgress::fileKey(entry.id);
    item.title = entry.title;
    item.subtitle = entry.subtitle;
    item.poster = entry.poster.value_or(QString());
    // Only the id: the file is looked up in the library when opened again.
    item.source = QJsonObject{{QStringLiteral("type"), QStringLiteral("file")}, {QStringLiteral("id"), entry.id}};
    return item;
}

QCoro::Task<PlayerRequest *> requestFor(QPointer<AppState> state, WatchEntry entry, QObject *parent)
{
    // The parent can be deleted while this coroutine is suspended, so it is watched through a
    // QPointer and tested again after each wait before a request is given to it.
    QPointer<QObject> owner = parent;
    const QString type = entry.item.source.value(QLatin1String("type")).toString();
    const QString title = entry.item.subtitle.isEmpty() ? entry.item.title
                                                        : entry.item.title + QStringLiteral(" · ") + entry.item.subtitle;
    if (type == QLatin1String("file")) {
        const QString id = entry.item.source.value(QLatin1String("id")).toString();
        DownloadLibrary &library = DownloadLibrary::instance();
        // The entries are read only after the load has finished; a download is matched by id, its
        // file must still exist on disk, and an entry that fails this leads to the exception below
        // the loop.
        co_await library.load();
        for (const DownloadEntry &saved : library.entries()) {
            if (saved.id == id && QFileInfo::exists(saved.filePath) && owner) {
                PlayerRequest *request = PlayerRequest::forFile(saved.filePath, title, owner);
                request->setWatchItem(entry.item);
                co_return request;
            }
        }
        throw BackendException(QCoreApplication::translate("Watch", "This download is no longer saved."));
    }
    // Borrows the download queue's resolver: only the service id and the source are filled in, and
    // the other fields keep their defaults.
    QueuedDownload stored;
    stored.request.serviceId = entry.item.serviceId;
    stored.source = entry.item.source;
    const LinkProvider link = download_sources::resolve(state, stored);
    if (!link)
        throw BackendException(QCoreApplication::translate("Watch", "This title can no longer be opened."));
    StreamSource source = co_await link();
    if (!owner)
        throw BackendException(QCoreApplication::translate("Watch", "This title can no longer be opened."));
    // Anything that is neither "file" nor "episode" is opened as a movie.
    PlayerRequest *request = type == QLatin1String("episode") ? PlayerRequest::forEpisode(std::move(source), title, owner)
                                                              : PlayerRequest::forMovie(std::move(source), title, owner);
    // The request carries the item it was opened from, so it keeps the same key and service.
    request->setWatchItem(entry.item);
    co_return request;
}

} // namespace watch_items
