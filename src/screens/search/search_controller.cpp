/*
 * Searches channels, movies, series and today's guide, and opens what is chosen. A load fills a
 * fresh index, adds the guide to it, works out which entries are hidden and only then lets
 * refresh() show rows. Each change of the query goes through refresh(), which matches at once or
 * hands a large index to a worker; a movie catalogue too big for one page is searched by the
 * service instead, after a short delay. Matches, hidden flags and shown tiles are all positions in
 * the index's lists, so they are valid only for the index they were made from.
 */
#include "search_controller.h"
#include "ui/watch_items.h"
#include <QCoreApplication>

#include "providers/backend_exception.h"
#include "providers/service_kind.h"
#include "screens/catalog/catalog_loaders.h"
#include "ui/navigation.h"
#include "ui/player_request.h"
#include "ui/screen_requests.h"

#include "core/clock.h"
#include "net/json_decode.h"

#include <QDateTime>
#include <QLocale>
#include <QVariantMap>

#include <algorithm>

#include <exception>

SearchController::SearchController(QObject *parent) : QObject(parent) {}

SearchController::~SearchController()
{
    // The coroutines below take a guard from this and check it after waiting, before they touch a
    // member again.
    m_lifetime.end();
    m_serviceTimer.cancel();
}

void SearchController::setAppState(AppState *state)
{
    // The first state given is kept; later calls have no effect, so the signal is connected once.
    if (state == m_state || m_state || !state)
        return;
    m_state = state;
    m_lastAdultHidden = ContentFilter::adultHiddenIn(state);
    connect(state, &AppState::changed, this, &SearchController::onStateChanged);
    emit appStateChanged();
    load();
}

void SearchController::onStateChanged()
{
    // The state reports changes of many kinds, but the rows here depend only on whether adult
    // content is hidden.
    const bool hidden = ContentFilter::adultHiddenIn(m_state);
    if (hidden == m_lastAdultHidden)
        return;
    applyFilters(hidden);
    refresh();
}

void SearchController::applyFilters(bool hidden)
{
    // Works out the hidden flags once per load or setting change, so that typing only looks them
    // up. The flags run parallel to the index's lists and must be rebuilt whenever those lists
    // change.
    m_lastAdultHidden = hidden;
    m_liveFilter = ContentFilter(hidden, m_liveCategories);
    m_vodFilter = ContentFilter(hidden, m_vodCategories);
    m_seriesFilter = ContentFilter(hidden, m_seriesCategories);
    m_hiddenChannels.assign(size_t(m_index->channels().size()), false);
    m_hiddenMovies.assign(size_t(m_index->movies().size()), false);
    m_hiddenSeries.assign(size_t(m_index->series().size()), false);
    // With nothing to hide the flags stay false but keep their full size, because refresh() reads
    // them by position either way.
    if (!hidden)
        return;
    for (qsizetype i = 0; i < m_index->channels().size(); ++i)
        m_hiddenChannels[size_t(i)] = m_liveFilter.hidesChannel(m_index->channels().at(i));
    for (qsizetype i = 0; i < m_index->movies().size(); ++i) {
        const Movie &m = m_index->movies().at(i);
        m_hiddenMovies[size_t(i)] = m_vodFilter.hidesEntry(m.censored, m.categoryId, m.name);
    }
    for (qsizetype i = 0; i < m_index->series().size(); ++i) {
        const Series &x = m_index->series().at(i);
        // Series have no censored flag to pass on, so the category and the name decide.
        m_hiddenSeries[size_t(i)] = m_seriesFilter.hidesEntry(false, x.categoryId, x.name);
    }
}

void SearchController::load()
{
    if (m_state)
        runLoad();
}

QCoro::Task<void> SearchController::runLoad()
{
    // Each wait may outlast the controller or the state. The guard is therefore tested before
    // members are used again, and the state before each further request.
    const auto alive = m_lifetime.guard();
    m_loading = true;
    m_error.clear();
    emit loadingChanged();
    emit errorChanged();
    QList<LiveChannel> channels;
    std::exception_ptr failure;
    try {
        if (!m_state)
            throw ApiNotReady();
        m_liveCategories = co_await m_state->api().liveCategories();
        if (!alive)
            co_return;
        if (!m_state)
            throw ApiNotReady();
        channels = co_await m_state->api().liveChannels();
    } catch (...) {
        // Kept for later, so the guard is tested before the failure is written into members.
        // Without channels the load ends here, unlike with movies or series.
        failure = std::current_exception();
    }
    if (!alive)
        co_return;
    if (failure) {
        m_loading = false;
        m_error = failureText(failure);
        emit errorChanged();
        emit loadingChanged();
        co_return;
    }
    // A new index rather than a refilled one: a worker may still be reading the old one, and
    // matchOnWorker() notices the change by comparing pointers. The old matches are dropped with
    // it, as their positions mean nothing in the new lists.
    m_index = std::make_shared<SearchIndex>();
    m_matchedQuery.clear();
    m_matches = {};
    m_index->setChannels(channels);
    // A catalogue that fails to load leaves its row out; the others are searched.
    try {
        if (!m_state)
            throw ApiNotReady();
        m_vodCategories = co_await m_state->api().vodCategories();
        if (!alive)
            co_return;
        if (!m_state)
            throw ApiNotReady();
        MoviesQuery all;
        all.limit = kLocalMovies;
        PagedResult<Movie> movies = co_await m_state->api().moviesPaged(all);
        if (!alive)
            co_return;
        // A catalogue the service pages is searched by the service.
        m_moviesFromService = movies.hasMore;
        // When there are more movies than this page holds, the page is not indexed, so that a
        // search never covers just a part of the catalogue unnoticed.
        if (!m_moviesFromService)
            m_index->setMovies(std::move(movies.items));
    } catch (...) {
    }
    if (!alive)
        co_return;
    try {
        const ServiceKind *kind = m_state ? m_state->activeServiceKind() : nullptr;
        // An unknown kind of service is still asked for series; only one known to have none is
        // skipped.
        if (m_state && (!kind || kind->hasSeries)) {
            m_seriesCategories = co_await m_state->api().seriesCategories();
            if (!alive)
                co_return;
            if (!m_state)
                throw ApiNotReady();
            QList<Series> series = co_await m_state->api().series();
            if (!alive)
                co_return;
            m_index->setSeries(std::move(series));
        }
    } catch (...) {
    }
    if (!alive)
        co_return;
    // The order matters: the guide needs the channels in the index, the flags need the final
    // lists, and refresh() shows no rows while loading is set.
    collectGuide();
    applyFilters(ContentFilter::adultHiddenIn(m_state));
    m_loading = false;
    emit loadingChanged();
    refresh();
    // A query typed during the load may not have gone to the service, since setQuery() asks it
    // only once this flag is set.
    if (m_moviesFromService && !m_query.trimmed().isEmpty())
        askService(m_query);
}

void SearchController::collectGuide()
{
    m_onNow.clear();
    if (!m_state)
        return;
    const QDateTime nowTime = Clock::current().now();
    const qint64 now = nowTime.toSecsSinceEpoch();
    // Midnight at the end of the local day, which bounds "Later today".
    const qint64 endOfDay = QDateTime(nowTime.date().addDays(1), QTime(0, 0)).toSecsSinceEpoch();
    IptvBackend &api = m_state->api();
    const QList<LiveChannel> &channels = m_index->channels();
    QList<QString> titles;
    QList<SearchIndex::Programme> later;
    titles.reserve(channels.size());
    m_onNow.reserve(channels.size());
    for (qsizetype i = 0; i < channels.size(); ++i) {
        // The upper bound is at least one second after now, so the span asked for is never empty.
        const QList<EpgEntry> held = api.heldGuide(channels.at(i), now, std::max(endOfDay, now + 1));
        QString onNow, text;
        int taken = 0;
        for (const EpgEntry &e : held) {
            const qint64 start = *e.startSeconds;
            // At 20:15, with programmes held from 20:00, 21:00 and 22:00, the first is on now, the
            // first two titles become the channel's searchable text, and the last two go to the
            // later list.
            if (taken < 2) {
                // Now and next: the first two that have not ended.
                if (taken == 0 && start <= now)
                    onNow = e.title;
                text += e.title + QLatin1Char('\n');
                ++taken;
            }
            if (start > now && start < endOfDay && later.size() < kMaxProgrammes)
                later.append({int(i), e});
        }
        titles.append(text);
        m_onNow.append(onNow);
    }
    // Programmes of all channels are merged by start time; those starting together keep the order
    // of their channels.
    std::stable_sort(later.begin(), later.end(), [](const SearchIndex::Programme &a, const SearchIndex::Programme &b) {
        return *a.entry.startSeconds < *b.entry.startSeconds;
    });
    // There is one text per channel, empty where no guide is held, so positions agree with the
    // channel list. m_onNow follows the same rule.
    m_index->setChannelTitles(std::move(titles));
    m_index->setProgrammes(std::move(later));
}

void SearchController::setQuery(const QString &text)
{
    if (text == m_query)
        return;
    m_query = text;
    emit queryChanged();
    // What is indexed here is shown without waiting; only the service's movies come later.
    refresh();
    if (!m_moviesFromService)
        return;
    // Each change restarts the delay, so the service is asked once typing pauses rather than for
    // every letter.
    m_serviceTimer.cancel();
    if (m_query.trimmed().isEmpty()) {
        // Emptied so that an old answer cannot reappear when the same text is typed again.
        m_serviceMovies.clear();
        m_serviceQuery.clear();
        return;
    }
    m_serviceTimer.start(this, kServiceDelay, [this] { askService(m_query); });
}

// The query is taken by value because the coroutine needs its own copy while it waits: m_query may
// change, and the comparison below relies on the old text.
QCoro::Task<void> SearchController::askService(QString query)
{
    const auto alive = m_lifetime.guard();
    MoviesQuery q;
    q.search = query.trimmed();
    q.limit = kTilesPerRow;
    QList<Movie> found;
    try {
        if (!m_state)
            throw ApiNotReady();
        found = (co_await m_state->api().moviesPaged(q)).items;
    } catch (...) {
        // The earlier answer stays stored, but refresh() shows it only if it belongs to the
        // current query.
        co_return;
    }
    // Only the answer to what is typed now is shown.
    if (!alive || query != m_query)
        co_return;
    m_serviceMovies = found;
    // Stored as typed, not trimmed, because refresh() compares it with m_query as typed.
    m_serviceQuery = query;
    refresh();
}

void SearchController::refresh()
{
    const QString needle = m_query.trimmed().toLower();
    // Matching is skipped when the text is the one already matched. A change of filter or a new
    // answer from the service then only rebuilds the rows.
    if (!m_loading && !needle.isEmpty() && needle != m_matchedQuery) {
        const SearchIndex &index = *m_index;
        // Channels count twice because their guide titles are searched besides their names. 1000
        // channels, 5000 movies, 500 series and 200 programmes make 7700.
        const qsizetype names = index.channels().size() * 2 + index.movies().size() + index.series().size() +
                                index.programmes().size();
        // A worker already running picks up the newest query by itself, so a second one is not
        // started. It calls refresh() when done, and by then the needle counts as matched.
        if (names >= m_workerFrom) {
            // The rows shown stay until the worker answers.
            if (!m_matching)
                matchOnWorker();
            return;
        }
        m_matches = m_index->match(needle);
        m_matchedQuery = needle;
    }
    // The rows, m_shown and m_shownKinds grow together in addRow, so a row number from the view
    // finds its tiles and its kind in activate().
    QList<SearchResultListModel::Row> rows;
    m_shown.clear();
    m_shownKinds.clear();
    if (!m_loading && !needle.isEmpty()) {
        const SearchIndex::Matches &matches = m_matches;
        auto tile = [](const QString &title, const QString &subtitle, const std::optional<QString> &picture,
                       const QString &kind) {
            return QVariantMap{{QStringLiteral("title"), title},
                               {QStringLiteral("subtitle"), subtitle},
                               {QStringLiteral("picture"), picture.value_or(QString())},
                               {QStringLiteral("kind"), kind}};
        };
        auto addRow = [&](const QString &heading, const QString &kind, int count, QVariantList tiles, QList<int> shown) {
            // A kind with no tiles is left out of all three lists, which keeps their numbering
            // equal.
            if (tiles.isEmpty())
                return;
            rows.append({heading, kind, std::move(tiles), count});
            m_shown.append(std::move(shown));
            m_shownKinds.append(kind);
        };
        {
            QVariantList tiles;
            QList<int> shown;
            int count = 0;
            for (int i : matches.channels) {
                const LiveChannel &c = m_index->channels().at(i);
                if (m_hiddenChannels[size_t(i)])
                    continue;
                // Counts every match that is not hidden, while tiles stop at the limit: 57 matches
                // under a limit of 20 would give 20 tiles and a count of 57.
                ++count;
                if (tiles.size() < kTilesPerRow) {
                    // What is on says why a channel found by a title is there.
                    const QString &onNow = m_onNow.value(i);
                    const QString subtitle = !onNow.isEmpty() ? QStringLiteral("Now: %1").arg(onNow)
                                             : c.number > 0   ? QStringLiteral("Channel %1").arg(c.number)
                                                              : QString();
                    tiles.append(tile(c.displayName(), subtitle, c.logoUrl, QStringLiteral("channel")));
                    shown.append(i);
                }
            }
            addRow(QCoreApplication::translate("Search", "Channels"), QStringLiteral("channel"), count, tiles, shown);
        }
        {
            QVariantList tiles;
            QList<int> shown;
            int count = 0;
            if (m_moviesFromService) {
                // While the answer for the current text is still on its way, the movie row is
                // missing rather than showing results for other text.
                if (m_serviceQuery == m_query) {
                    for (int i = 0; i < m_serviceMovies.size(); ++i) {
                        const Movie &m = m_serviceMovies.at(i);
                        // The service's movies are not in the index and have no prepared flags, so
                        // the filter runs on each one here. The count covers only this answer, not
                        // all the service may hold.
                        if (m_vodFilter.hidesEntry(m.censored, m.categoryId, m.name))
                            continue;
                        ++count;
                        tiles.append(tile(m.name, m.rating, m.posterUrl, QStringLiteral("movie")));
                        shown.append(i);
                    }
                }
            } else {
                for (int i : matches.movies) {
                    const Movie &m = m_index->movies().at(i);
                    if (m_hiddenMovies[size_t(i)])
                        continue;
                    ++count;
                    if (tiles.size() < kTilesPerRow) {
                        tiles.append(tile(m.name, m.rating, m.posterUrl, QStringLiteral("movie")));
                        shown.append(i);
                    }
                }
            }
            addRow(QCoreApplication::translate("Search", "Movies"), QStringLiteral("movie"), count, tiles, shown);
        }
        {
            QVariantList tiles;
            QList<int> shown;
            int count = 0;
            for (int i : matches.series) {
                const Series &s = m_index->series().at(i);
                if (m_hiddenSeries[size_t(i)])
                    continue;
                ++count;
                if (tiles.size() < kTilesPerRow) {
                    tiles.append(tile(s.name, s.rating, s.coverUrl, QStringLiteral("series")));
                    shown.append(i);
                }
            }
            addRow(QCoreApplication::translate("Search", "Series"), QStringLiteral("series"), count, tiles, shown);
        }
        {
            QVariantList tiles;
            QList<int> shown;
            int count = 0;
            for (int i : matches.programmes) {
                const SearchIndex::Programme &p = m_index->programmes().at(i);
                // A programme is hidden along with its channel.
                if (m_hiddenChannels[size_t(p.channel)])
                    continue;
                ++count;
                if (tiles.size() < kTilesPerRow) {
                    const LiveChannel &c = m_index->channels().at(p.channel);
                    const QString at =
                        QLocale().toString(QDateTime::fromSecsSinceEpoch(*p.entry.startSeconds).time(), QLocale::ShortFormat);
                    tiles.append(tile(p.entry.title, QStringLiteral("%1 · %2").arg(at, c.displayName()), c.logoUrl,
                                      QStringLiteral("programme")));
                    shown.append(i);
                }
            }
            addRow(QCoreApplication::translate("Search", "Later today"), QStringLiteral("programme"), count, tiles, shown);
        }
    }
    m_results.setRows(rows);
    emit resultsChanged();
}

QCoro::Task<void> SearchController::matchOnWorker()
{
    const auto alive = m_lifetime.guard();
    m_matching = true;
    for (;;) {
        // This copy keeps the index alive for the worker even if a load replaces m_index
        // meanwhile.
        const std::shared_ptr<SearchIndex> index = m_index;
        const QString needle = m_query.trimmed().toLower();
        // Nothing to match now; a running load calls refresh() itself when it ends.
        if (m_loading || needle.isEmpty())
            break;
        // Named first: g++ 12 destroys lambda temporaries inside a co_await expression twice.
        std::function<SearchIndex::Matches()> work = [index, needle]() { return index->match(needle); };
        SearchIndex::Matches found = co_await jsondecode::runOnWorker(std::move(work));
        if (!alive)
            co_return;
        // These positions belong to a replaced index, so they are dropped and the loop starts
        // again with the current one.
        if (index != m_index)
            continue;
        m_matches = std::move(found);
        m_matchedQuery = needle;
        if (m_query.trimmed().toLower() == needle)
            break;
        // Typed on meanwhile: only the newest query is answered.
    }
    // Cleared before refresh(), which may have to start a new worker and would not while this is
    // set.
    m_matching = false;
    refresh();
}

QString SearchController::message() const
{
    if (m_loading || !m_error.isEmpty())
        return QString();
    if (m_query.trimmed().isEmpty())
        return QCoreApplication::translate("Search", "Type to search channels, movies and series.");
    if (m_results.rowCount() == 0)
        return QCoreApplication::translate("Search", "Nothing found for “%1”.").arg(m_query.trimmed());
    return QString();
}

void SearchController::activate(int row, int tile)
{
    // Rows may have been rebuilt since the view drew them, so the numbers are checked against what
    // is shown now.
    if (row < 0 || row >= m_shown.size() || tile < 0 || tile >= m_shown.at(row).size() || !m_state)
        return;
    const int at = m_shown.at(row).at(tile);
    const QString &kind = m_shownKinds.at(row);
    Navigation &nav = Navigation::instance();
    if (kind == u"channel") {
        // Zapping goes through the channels found.
        QList<LiveChannel> zapping;
        // Only the channels with a tile in the row, in their order, not those counted beyond the
        // limit.
        for (int i : m_shown.at(row))
            zapping.append(m_index->channels().at(i));
        m_launcher.play(m_state, m_index->channels().at(at), zapping);
    } else if (kind == u"movie") {
        // The position refers to the service's answer or to the index, depending on which of them
        // filled the movie row.
        openMovie(m_moviesFromService ? m_serviceMovies.at(at) : m_index->movies().at(at));
    } else if (kind == u"series") {
        // The navigation object is the parent of the request, so the request does not depend on
        // this controller staying alive.
        nav.openSeries(new SeriesRequest(m_index->series().at(at), &nav));
    } else if (kind == u"programme") {
        toggleReminder(m_index->programmes().at(at));
    }
}

void SearchController::toggleReminder(const SearchIndex::Programme &programme)
{
    const LiveChannel &c = m_index->channels().at(programme.channel);
    const EpgEntry &e = programme.entry;
    const qint64 start = *e.startSeconds;
    // Without a known end the reminder ends at its start.
    Reminder reminder{c.id, c.displayName(), e.title, start, e.stopSeconds.value_or(start)};
    Navigation &nav = Navigation::instance();
    try {
        // toggle() tells whether the reminder is now set, which picks the message.
        const bool on = m_state->reminders().toggle(reminder);
        const QString at = QLocale().toString(QDateTime::fromSecsSinceEpoch(start).time(), QLocale::ShortFormat);
        nav.showMessage(on ? QCoreApplication::translate("Search", "Reminder set: %1 at %2.").arg(e.title, at)
                           : QCoreApplication::translate("Search", "Reminder removed."));
    } catch (...) {
        nav.showMessage(failureText(std::current_exception()));
    }
}

// The movie is taken by value, since the list it came from may be replaced while this waits.
QCoro::Task<void> SearchController::openMovie(Movie movie)
{
    const auto alive = m_lifetime.guard();
    QPointer<AppState> state = m_state;
    // An entry listed as a movie can turn out to be a series; it then opens the series screen and
    // no stream address is requested.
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
        const QString text = failureText(std::current_exception());
        if (alive)
            nav.showMessage(text, 6000, true);
        co_return;
    }
    if (!alive)
        co_return;
    PlayerRequest *request = PlayerRequest::forMovie(std::move(source), movie.name, &nav);
    // The state may have gone during the waits. The movie still opens, but without the item under
    // which its place is remembered.
    if (state)
        request->setWatchItem(watch_items::forMovie(state->activeServiceId().value_or(QString()), movie));
    nav.openPlayer(request);
}
