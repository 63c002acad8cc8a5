/*
 * Supplies the movie catalogue: its pages, its favourite and download marks, and what happens when
 * a film is opened or downloaded. MovieSource passes each page query to moviesPage(), which asks
 * the service, or lets favoritesPage() cut the page from the favourites held by the state.
 * runOpen() and runDownload() first find out whether the entry is really a series and, if so, send
 * it to the series screen. Both are coroutines that may outlive the controller or the state, so
 * they test for these again after waiting.
 */
#include "movies_controller.h"
#include "ui/watch_items.h"

#include <QCoreApplication>
#include "ui/download_sources.h"

#include "catalog_loaders.h"
#include "core/lifetime.h"
#include "ui/browser/favorites_category.h"
#include "downloads/download_library.h"
#include "ui/navigation.h"
#include "ui/request_finished.h"
#include "ui/screen_requests.h"

#include <QRegularExpression>

namespace {

QList<CatalogItem> toItems(const QList<Movie> &movies)
{
    QList<CatalogItem> items;
    items.reserve(movies.size());
    for (const Movie &m : movies)
        items.append(CatalogItem::fromMovie(m));
    return items;
}

QCoro::Task<PagedResult<CatalogItem>> moviesPage(QPointer<AppState> state, std::optional<QString> categoryId,
                                                 std::optional<QString> search, SortMode sort, qint64 offset,
                                                 qint64 limit)
{
    if (!state)
        throw ApiNotReady();
    PagedResult<Movie> page;
    if (favorites::isCategory(categoryId)) {
        // This branch never suspends: the favourites are already in the state, and the result has
        // the same shape as a page from the service.
        page = MoviesController::favoritesPage(state->favorites().favoriteMovies(), search.value_or(QString()), sort, offset, limit);
    } else {
        MoviesQuery query;
        query.categoryId = categoryId.value_or(QString());
        query.limit = limit;
        query.offset = offset;
        query.search = search.value_or(QString());
        query.sort = sort;
        page = co_await state->api().moviesPaged(query);
    }
    co_return PagedResult<CatalogItem>{toItems(page.items), page.hasMore, page.total};
}

// The service's pages; the favourites are paged here.
class MovieSource : public PagedItemSource
{
public:
    explicit MovieSource(QPointer<AppState> state) : m_state(std::move(state)) {}
    QCoro::Task<QList<Category>> categories() override { return catalog::vodCategories(m_state); }
    QCoro::Task<PagedResult<CatalogItem>> page(Query q) override
    {
        return moviesPage(m_state, std::move(q.categoryId), std::move(q.search), q.sort, q.offset, q.limit);
    }

private:
    QPointer<AppState> m_state;
};

QString ratingSubtitle(const Movie &movie)
{
    return movie.rating.isEmpty() ? QString() : QStringLiteral("★ ") + movie.rating;
}

} // namespace

MoviesController::MoviesController(QObject *parent) : CatalogScaffoldController(parent)
{
    // Passing this as the context drops the connection when the controller is destroyed, so the
    // lambda cannot run on a dead object.
    connect(&DownloadLibrary::instance(), &DownloadLibrary::changed, this, [this] { refreshMarks(); });
}

// Filtering and sorting must come before the cut, or consecutive pages would not belong to one
// common order. Each search word may match anywhere in the lower-cased name, so "dark knight" also
// finds "The Knight in the Dark". A search of blanks alone keeps the whole list.
PagedResult<Movie> MoviesController::favoritesPage(const QList<Movie> &favorites, const QString &search, SortMode sort,
                                                   qint64 offset, qint64 limit)
{
    QList<Movie> kept;
    const QString wanted = search.trimmed().toLower();
    if (wanted.isEmpty()) {
        kept = favorites;
    } else {
        static const QRegularExpression spaces(QStringLiteral("\\s+"));
        const QStringList words = wanted.split(spaces, Qt::SkipEmptyParts);
        for (const Movie &m : favorites) {
            const QString name = m.name.toLower();
            if (std::all_of(words.begin(), words.end(), [&](const QString &w) { return name.contains(w); }))
                kept.append(m);
        }
    }
    kept = applySort(kept, sort);
    const qint64 n = kept.size();
    // With 45 matches and a limit of 20, offset 0 gives 0 to 20 with more to come, and offset 40
    // gives 40 to 45 with none left. An offset of 60 is clamped to 45 and gives an empty page.
    const qint64 start = std::clamp<qint64>(offset, 0, n);
    const qint64 end = std::clamp<qint64>(offset + limit, 0, n);
    // A negative limit can put end before start; the max turns that into an empty page, since
    // mid() takes a length of -1 as "up to the end". The total counts the matches after filtering,
    // not all favourites.
    return {kept.mid(start, std::max<qint64>(0, end - start)), end < n, n};
}

QString MoviesController::downloadId(const Movie &movie) const
{
    const QString serviceId = appState() ? appState()->activeServiceId().value_or(QString()) : QString();
    // Uses the same inputs as request.id in runDownload(). If the two differed, isDownloadedItem
    // would look for another id than the one requested.
    return movieDownloadId(serviceId, QString::number(movie.id));
}

CatalogConfig MoviesController::makeConfig()
{
    QPointer<AppState> state = appState();
    CatalogConfig c;
    c.title = QCoreApplication::translate("Catalog", "Movies");
    c.icon = QStringLiteral("▶");
    c.source = std::make_shared<MovieSource>(state);
    c.onOpen = [this](const CatalogItem &item) {
        if (const Movie *m = item.movie())
            openMovie(*m);
    };
    c.sortModes = sortmode::movieModes();
    c.sortName = QStringLiteral("movies");
    c.leadingCategories = {{QString(), QCoreApplication::translate("Catalog", "All Movies"), false},
                           favorites::category()};
    c.posterGrid = true;
    c.revealStep = 20;
    c.colourKeys = true;
    // The lambdas hold the state as a QPointer, so once it is gone nothing counts as a favourite,
    // toggling does nothing and progress is 0.0.
    c.isFavoriteItem = [state](const CatalogItem &item) {
        return state && item.movie() && state->favorites().isMovieFavorite(item.movie()->id);
    };
    c.toggleFavoriteItem = [state](const CatalogItem &item) {
        if (state && item.movie())
            state->favorites().toggleMovieFavorite(*item.movie());
    };
    c.downloadItem = [this](const CatalogItem &item) {
        if (const Movie *m = item.movie())
            downloadMovie(*m);
    };
    c.progressOf = [state](const CatalogItem &item) {
        const Movie *m = item.movie();
        return m && state ? state->watchProgress().progressOf(WatchProgress::movieKey(m->id)) : 0.0;
    };
    c.isDownloadedItem = [this](const CatalogItem &item) {
        return item.movie() && DownloadLibrary::instance().contains(downloadId(*item.movie()));
    };
    c.backgroundAsset = QStringLiteral("qrc:/img/movies-bg.jpg");
    return c;
}

QCoro::Task<void> MoviesController::runOpen(Movie movie)
{
    // Taken before the first wait, because afterwards this may no longer exist and could not be
    // asked. The movie is a by-value parameter for the same reason: the frame keeps its own copy.
    const auto alive = aliveGuard();
    QPointer<AppState> state = appState();
    const bool series = co_await catalog::movieIsSeries(state, movie);
    if (!alive)
        co_return;
    Navigation &nav = Navigation::instance();
    if (series) {
        nav.openSeries(new SeriesRequest(movie.asSeries(), &nav));
        co_return;
    }
    StreamSource source;
    try {
        source = co_await catalog::movieUrl(state, movie);
    } catch (...) {
        // The text is made inside the handler, where current_exception() still refers to the
        // failure. It is shown only if the controller still exists.
        const QString text = failureText(std::current_exception());
        if (alive)
            nav.showMessage(text, 6000, true);
        co_return;
    }
    if (!alive)
        co_return;
    // The navigation object is the parent, so the request does not depend on this controller's
    // lifetime.
    PlayerRequest *request = PlayerRequest::forMovie(std::move(source), movie.name, &nav);
    // The state may have gone during the waits; the film then still plays, but without a watch
    // item.
    if (state)
        request->setWatchItem(watch_items::forMovie(state->activeServiceId().value_or(QString()), movie));
    nav.openPlayer(request);
}

QCoro::Task<void> MoviesController::runDownload(Movie movie)
{
    const auto alive = aliveGuard();
    QPointer<AppState> state = appState();
    const bool series = co_await catalog::movieIsSeries(state, movie);
    // Unlike runOpen(), this needs the state to fill in the request. One test is enough, as
    // nothing suspends before the last use of the state here.
    if (!alive || !state)
        co_return;
    Navigation &nav = Navigation::instance();
    if (series) {
        nav.showMessage(QString::fromUtf8(catalog::kSeriesDownloadText), 4000, true);
        nav.openSeries(new SeriesRequest(movie.asSeries(), &nav));
        co_return;
    }
    DownloadRequest request;
    request.serviceId = state->activeServiceId().value_or(QString());
    request.id = movieDownloadId(request.serviceId, QString::number(movie.id));
    request.kind = DownloadKind::movie;
    request.title = movie.name;
    request.subtitle = ratingSubtitle(movie);
    request.poster = movie.posterUrl;
    request.serviceName = state->serviceLabel();
    // Captures copies of the state pointer and the movie, so the link can be requested after this
    // coroutine has ended.
    request.linkProvider = [state, movie] { return catalog::movieUrl(state, movie); };
    request.source = download_sources::forMovie(movie);
    // A QPointer, because the request can be deleted while its end is awaited below.
    QPointer screen = new DownloadScreenRequest(std::move(request), &nav);
    nav.openDownload(screen);
    // The saved mark may have changed once the download screen is gone.
    co_await untilFinished(screen);
    if (!alive)
        co_return;
    refreshMarks();
}
