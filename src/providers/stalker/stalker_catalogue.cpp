// Stalker catalogue: categories, channels, short EPG, the movie window pager,
// series lists and search, and the rows behind a movie or series.
#include "providers/stalker/stalker_api.h"
#include "providers/stalker/stalker_shared_wait.h"
#include <QCoreApplication>
#include <QCoro/QCoroSignal>

#include "core/clock.h"
#include "domain/coerce.h"
#include "net/json_decode.h"
#include "net/record_lists.h"
#include "providers/stalker/stalker_records.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using coerce::detail::_asString;

namespace {

// Size of one group of concurrent requests, used for pages in moviesPaged and _movieRows and for
// seasons in seriesEpisodes. A group is awaited in full before the next one starts.
constexpr qint64 kBatch = 4;
// _cachedPage empties the whole page map once it holds this many entries and then inserts, so the
// map does not grow past 800.
constexpr int kPageCacheBound = 800;
// _storeMovieRows compares with "greater than" before it inserts, so up to 201 titles are held
// before the map is emptied.
constexpr int kMovieRowsBound = 200;
// Upper limit on the pages read for one series list. It ends the loop when a portal gives no total
// and keeps answering with rows.
constexpr int kMaxSeriesPages = 400;
// Used in _movieRows when the portal sends no total: a page with fewer rows than this is taken as
// the last one.
constexpr int kPortalPageRows = 14;
// Limit on pages for one title, and also the number of pages _movieRows plans for when the total
// is unknown.
constexpr qint64 kMaxMovieRowPages = 40;
constexpr int kMaxSeasons = 40;

QString str(const QJsonValue &v) { return _asString(v); }

// Anything but an array gives an empty list, and array elements that are not objects are dropped.
// A page can therefore hold fewer rows here than the portal sent.
StalkerApi::Rows objectsOf(const QJsonValue &list)
{
    StalkerApi::Rows rows;
    if (!list.isArray())
        return rows;
    const QJsonArray array = list.toArray();
    rows.reserve(array.size());
    for (const QJsonValue &v : array) {
        if (v.isObject())
            rows.append(v.toObject());
    }
    return rows;
}

QStringList wordsOf(const QString &text)
{
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// A search keeps what the portal matched, on the name or on the other fields
// it searches (original name, actors, director, description); only rows that
// match on none of them (a portal that ignored the search) are dropped.
bool rowHasAll(const QJsonObject &row, const QStringList &lowerWords)
{
    QString text;
    for (const char *key : {"name", "o_name", "actors", "director", "description"})
        text += str(row.value(QLatin1String(key))).toLower() + QLatin1Char('\n');
    for (const QString &w : lowerWords) {
        if (!text.contains(w))
            return false;
    }
    return true;
}

// Words must already be in lower case, since just the name is lowered here. They match as
// substrings in any order, and an empty word list accepts every row.
bool nameHasAll(const QJsonObject &row, const QStringList &lowerWords)
{
    const QString name = str(row.value(QLatin1String("name"))).toLower();
    for (const QString &w : lowerWords) {
        if (!name.contains(w))
            return false;
    }
    return true;
}

// Best matches first: names starting with q, then containing it (earlier
// first), then the rest; ties in name order.
StalkerApi::Rows rankedByMatch(const StalkerApi::Rows &kept, const QString &q)
{
    struct Ranked
    {
        int group;
        qsizetype position;
        QString name;
        QJsonObject row;
    };
    QList<Ranked> ranked;
    for (const QJsonObject &row : kept) {
        const QString name = str(row.value(QLatin1String("name"))).toLower();
        const qsizetype pos = name.indexOf(q);
        const int group = name.startsWith(q) ? 0 : (pos >= 0 ? 1 : 2);
        // For q "war", "warcraft" gets group 0, and "star wars" gets group 1 with position 5.
        // Names that hold the words but not the phrase land in group 2, where the shared maximum
        // position leaves the name to decide.
        ranked.append({group, pos < 0 ? std::numeric_limits<qsizetype>::max() : pos, name, row});
    }
    // Stable, so rows with the same group, position and name keep the order in which they arrived.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked &a, const Ranked &b) {
        if (a.group != b.group)
            return a.group < b.group;
        if (a.position != b.position)
            return a.position < b.position;
        return a.name < b.name;
    });
    StalkerApi::Rows out;
    for (const Ranked &r : ranked)
        out.append(r.row);
    return out;
}

// Episode numbers of a row's "series" list (a show listed as one row).
QList<qint64> listedEpisodeNumbers(const QJsonObject &row)
{
    QList<qint64> numbers;
    const QJsonValue list = row.value(QLatin1String("series"));
    if (!list.isArray())
        return numbers;
    for (const QJsonValue &v : list.toArray()) {
        qint64 n = 0;
        // Entries that do not parse as integers are skipped. The order of the list and any
        // repeated numbers are kept.
        if (coerce::parseInteger(coerce::scalarText(v), &n))
            numbers.append(n);
    }
    return numbers;
}

// One season holding the listed episodes, each played by the row's command
// with its number; empty when the row lists none or has no command.
SeasonList listedSeason(const QJsonObject &row)
{
    SeasonList result;
    const QString cmd = str(row.value(QLatin1String("cmd")));
    const QList<qint64> numbers = listedEpisodeNumbers(row);
    if (cmd.isEmpty() || numbers.isEmpty())
        return result;
    QList<Episode> episodes;
    for (qint64 n : numbers) {
        Episode e;
        e.id = QString::number(n);
        e.title = QStringLiteral("Episode ") + QString::number(n);
        e.season = 1;
        e.episodeNumber = n;
        e.extension = QStringLiteral("mp4");
        e.locator = cmd;
        episodes.append(e);
    }
    result.append({1, episodes});
    return result;
}

bool flaggedFile(const QJsonObject &row)
{
    const QJsonValue v = row.value(QLatin1String("is_file"));
    return (v.isBool() && v.toBool()) || str(v) == QLatin1String("1");
}

// The catalogue row of the title itself among rows that turned out to be a catalogue answer.
std::optional<QJsonObject> titleRowOf(const QString &movieId, const StalkerApi::Rows &rows)
{
    // Season and file rows are passed over even when their id equals the title's, because such a
    // row does not describe the title as a whole.
    for (const QJsonObject &row : rows) {
        if (str(row.value(QLatin1String("id"))) == movieId && !stalker::isSeasonRow(row) && !flaggedFile(row))
            return row;
    }
    return std::nullopt;
}

} // namespace

// ---- row helpers ----

std::optional<qint64> stalker::totalItems(const QJsonValue &answer)
{
    if (!answer.isObject())
        return std::nullopt;
    qint64 total = 0;
    if (coerce::parseInteger(str(answer.toObject().value(QLatin1String("total_items"))), &total))
        return std::clamp<qint64>(total, 0, kMaxTotalItems);
    return std::nullopt;
}

qint64 stalker::pagesFor(qint64 total, qint64 pageSize)
{
    if (total < 1 || pageSize < 1)
        return 0;
    return total / pageSize + (total % pageSize != 0 ? 1 : 0);
}

stalker::PageWindow stalker::pageWindow(qint64 pageSize, std::optional<qint64> total, qint64 offset, qint64 limit,
                                        bool reverse)
{
    PageWindow w;
    const qint64 P = pageSize;
    // No list is longer than the portal's largest believed count.
    if (P < 1 || limit < 1 || offset < 0 || offset >= kMaxTotalItems)
        return w;
    limit = std::min(limit, kMaxTotalItems);
    const std::optional<qint64> T = total ? std::optional<qint64>(std::clamp<qint64>(*total, 0, kMaxTotalItems))
                                          : std::nullopt;
    if (reverse && !T)
        return w;
    if (T && offset >= *T)
        return w;
    if (!reverse) {
        qint64 L = limit;
        if (T && *T - offset < L)
            L = *T - offset;
        w.firstPage = offset / P + 1;
        w.lastPage = (offset + L - 1) / P + 1;
        w.skip = offset % P;
        w.take = L;
    } else {
        const qint64 start = std::max<qint64>(0, *T - offset - limit);
        w.firstPage = start / P + 1;
        w.lastPage = (*T - offset - 1) / P + 1;
        w.skip = start % P;
        w.take = *T - offset - start;
    }
    w.plan = true;
    return w;
}

bool stalker::isSeasonRow(const QJsonObject &row)
{
    const QJsonValue v = row.value(QLatin1String("is_season"));
    return (v.isBool() && v.toBool()) || str(v) == QLatin1String("1");
}

// A command is required even for a flagged row, since there would be nothing to play without it.
// An unflagged row still counts as a file when its command contains "/media/".
bool stalker::isFileRow(const QJsonObject &row)
{
    const QString cmd = str(row.value(QLatin1String("cmd")));
    if (cmd.isEmpty())
        return false;
    if (flaggedFile(row))
        return true;
    return cmd.contains(QLatin1String("/media/"));
}

// One unflagged row with the title's id or a category_id decides for the whole list. An empty list
// gives false, so callers must handle "no rows" separately.
bool stalker::isCatalogueAnswer(const QString &movieId, const StalkerApi::Rows &rows)
{
    // Seasons and files of a title are flagged so, or are bare file rows;
    // a whole title (this one, or another with its category) is not.
    for (const QJsonObject &row : rows) {
        if (stalker::isSeasonRow(row) || flaggedFile(row))
            continue;
        if (str(row.value(QLatin1String("id"))) == movieId || row.contains(QLatin1String("category_id")))
            return true;
    }
    return false;
}

// Builds a text whose plain string order stands for the portal's sort order, so portalDescends can
// compare rows the same way for every sort key. Numbers are padded for that reason.
QString stalker::rowSortText(const QJsonObject &row, const QString &sortKey)
{
    if (sortKey == QLatin1String("added"))
        return str(row.value(QLatin1String("added")));
    if (sortKey == QLatin1String("rating")) {
        double rating = -1;
        // The first key that parses to a finite number wins, and a zero counts as a number. If
        // neither parses, the rating stays at -1.
        for (const char *key : {"rating_imdb", "rating_kinopoisk"}) {
            bool ok = false;
            const double d = str(row.value(QLatin1String(key))).trimmed().toDouble(&ok);
            if (ok && std::isfinite(d)) {
                rating = d;
                break;
            }
        }
        // Adding 1000 keeps the missing value -1 positive and below a real zero: -1 becomes
        // "00999.000", 0 becomes "01000.000" and 7.5 becomes "01007.500". Without the shift the
        // minus sign would upset the string comparison.
        return QString::number(rating + 1000, 'f', 3).rightJustified(9, QLatin1Char('0'));
    }
    if (sortKey == QLatin1String("number")) {
        qint64 n = 0;
        if (!coerce::parseInteger(str(row.value(QLatin1String("number"))), &n))
            n = 0;
        // Padding makes 9 ("00000009") sort before 10 ("00000010"); as bare text "9" would come
        // after "10". A missing or unreadable number sorts as zero.
        return QString::number(n).rightJustified(8, QLatin1Char('0'));
    }
    QString name = str(row.value(QLatin1String("name")));
    // The title stands in when the name is absent or null. A name that is present but empty stays
    // empty.
    if (!row.contains(QLatin1String("name")) || row.value(QLatin1String("name")).isNull())
        name = str(row.value(QLatin1String("title")));
    return name.toLower();
}

// Guesses the portal's direction from one page by comparing the first row with the last row that
// differs from it. Names "c", "c", "a" descend because "a" is less than "c". Fewer than two rows,
// or rows that are all equal, count as ascending.
bool stalker::portalDescends(const StalkerApi::Rows &rows, const QString &sortKey)
{
    if (rows.size() < 2)
        return false;
    const QString first = rowSortText(rows.first(), sortKey);
    for (qsizetype i = rows.size() - 1; i >= 1; --i) {
        const QString text = rowSortText(rows.at(i), sortKey);
        if (text != first)
            return text < first;
    }
    return false;
}

// ---- categories, channels, guide ----

QCoro::Task<QList<Category>> StalkerApi::_categories(QString type)
{
    const QString action = type == QLatin1String("itv") ? QStringLiteral("get_genres") : QStringLiteral("get_categories");
    Params params;
    params.append({QStringLiteral("type"), type});
    params.append({QStringLiteral("action"), action});
    const QJsonValue answer = co_await _get(std::move(params));
    QJsonValue list = answer;
    if (answer.isObject()) {
        const QJsonObject object = answer.toObject();
        if (object.contains(QLatin1String("data"))) {
            list = object.value(QLatin1String("data"));
        } else {
            QJsonArray values;
            for (auto it = object.begin(); it != object.end(); ++it)
                values.append(it.value());
            list = values;
        }
    }
    QList<Category> out;
    for (const QJsonObject &row : objectsOf(list)) {
        Category c = stalker::categoryOf(row);
        if (c.id.isEmpty() || c.id == QLatin1String("*"))
            continue;
        out.append(std::move(c));
    }
    co_return out;
}

QCoro::Task<QList<Category>> StalkerApi::liveCategories()
{
    // Copies: QCoro 0.8 moves from a non-const lvalue given to co_return.
    if (m_liveCategories)
        co_return QList<Category>(*m_liveCategories);
    const auto alive = m_lifetime.guard();
    QList<Category> categories = co_await _categories(QStringLiteral("itv"));
    if (!alive)
        throw StalkerClosed();
    m_liveCategories = categories;
    co_return QList<Category>(categories);
}

QCoro::Task<QList<Category>> StalkerApi::vodCategories()
{
    co_return co_await _categories(QStringLiteral("vod"));
}

QCoro::Task<QList<Category>> StalkerApi::seriesCategories()
{
    co_return co_await _categories(QStringLiteral("series"));
}

QCoro::Task<QList<LiveChannel>> StalkerApi::_fetchChannels()
{
    _checkAlive();
    if (m_endpoint.isEmpty())
        throw StalkerException(QCoreApplication::translate("Service", "Portal not initialised."));
    const auto alive = m_lifetime.guard();
    const QString url = m_endpoint;
    Params params = stalker::query("type", "itv", "action", "get_all_channels");
    const quint64 session = m_session;
    QByteArray body;
    bool renew = false;
    try {
        body = co_await _rawBody(url, params, true, m_timing.requestTimeout);
    } catch (const StalkerException &e) {
        if (!e.reauth() || !m_connected || !alive)
            throw;
        renew = true;
    }
    if (renew) {
        co_await _renewSession(session);
        if (!alive)
            throw StalkerClosed();
        try {
            body = co_await _rawBody(m_endpoint, params, true, m_timing.requestTimeout);
        } catch (const StalkerException &e) {
            if (!e.reauth())
                throw;
            throw StalkerException(signedOutText(), false, true);
        }
    }
    // Tens of thousands of channels: decode and build them on the worker.
    const QString origin = portalOrigin();
    std::function<QList<LiveChannel>(const QByteArray &)> build = [origin](const QByteArray &answer) {
        return stalker::channels(answer, origin);
    };
    QList<LiveChannel> channels;
    bool notJson = false;
    try {
        channels = co_await buildOffUi<QList<LiveChannel>>(body, build);
    } catch (const JsonDecodeError &) {
        notJson = true;
    }
    if (!alive)
        throw StalkerClosed();
    if (notJson)
        _throwNotJson(body);
    co_return channels;
}

QCoro::Task<QList<LiveChannel>> StalkerApi::liveChannels(const QString &categoryIdRef)
{
    const QString categoryId = categoryIdRef; // the caller's string may not outlive the first suspension
    const auto alive = m_lifetime.guard();
    if (!m_channels) {
        // The biggest answer of a portal: calls made while it loads share it.
        if (const std::shared_ptr<StalkerSharedWait> running = m_channelFetch) {
            co_await qCoro(running.get(), &StalkerSharedWait::done);
            if (!alive)
                throw StalkerClosed();
            if (running->failure)
                std::rethrow_exception(running->failure);
        } else {
            const auto fetch = std::make_shared<StalkerSharedWait>();
            m_channelFetch = fetch;
            std::exception_ptr failure;
            QList<LiveChannel> fetched;
            try {
                fetched = co_await _fetchChannels();
            } catch (...) {
                failure = std::current_exception();
            }
            if (alive) {
                m_channelFetch.reset();
                if (!failure)
                    m_channels = std::move(fetched);
            }
            fetch->finish(alive ? failure : std::make_exception_ptr(StalkerClosed()));
            if (!alive)
                throw StalkerClosed();
            if (failure)
                std::rethrow_exception(failure);
        }
        if (!m_channels)
            throw StalkerException(QCoreApplication::translate("Service", "Portal not initialised."));
    }
    if (categoryId.isEmpty())
        co_return QList<LiveChannel>(*m_channels);
    QList<LiveChannel> filtered;
    for (const LiveChannel &c : *m_channels) {
        if (c.categoryId == categoryId)
            filtered.append(c);
    }
    co_return filtered;
}

QCoro::Task<QList<EpgEntry>> StalkerApi::shortEpg(qint64 channelId, int limit)
{
    // Failures reach the caller: a guide that could not load is not an empty one.
    const QJsonValue answer = co_await _get(stalker::query("type", "itv", "action", "get_short_epg", "ch_id", QString::number(channelId), "size", QString::number(limit)));
    QJsonValue list = answer;
    if (answer.isObject()) {
        const QJsonObject object = answer.toObject();
        list = object.contains(QLatin1String("data")) ? object.value(QLatin1String("data"))
                                                      : object.value(QLatin1String("epg"));
    }
    QList<EpgEntry> out;
    for (const QJsonObject &row : objectsOf(list)) {
        // Some portals ignore `size`.
        if (out.size() >= limit)
            break;
        out.append(stalker::epgEntryOf(row));
    }
    co_return out;
}

QCoro::Task<QList<EpgEntry>> StalkerApi::archiveEpg(qint64 channelId)
{
    const auto alive = m_lifetime.guard();
    const QList<LiveChannel> channels = co_await liveChannels();
    if (!alive)
        throw StalkerClosed();
    const auto channel = std::find_if(channels.cbegin(), channels.cend(),
                                      [channelId](const LiveChannel &c) { return c.id == channelId; });
    // Only a channel the portal declares archived has recordings to ask for.
    if (channel == channels.cend() || !channel->hasArchive)
        co_return QList<EpgEntry>();
    const qint64 hours = channel->archiveHours > 0 ? std::min<qint64>(channel->archiveHours, kMaxArchiveHours)
                                                   : kDefaultArchiveHours;
    const QDateTime now = Clock::current().now();
    const qint64 nowSeconds = now.toSecsSinceEpoch();
    const qint64 oldest = nowSeconds - hours * 3600;
    // Guide dates are days of the box's time zone (the cookie's).
    const QTimeZone zone(QByteArrayLiteral("Europe/London"));
    const QDate today = now.toTimeZone(zone.isValid() ? zone : QTimeZone::utc()).date();
    const QDate first = QDateTime::fromSecsSinceEpoch(oldest, zone.isValid() ? zone : QTimeZone::utc()).date();
    QList<EpgEntry> out;
    QSet<QString> seen;
    for (QDate day = first; day <= today; day = day.addDays(1)) {
        qint64 rows = 0;
        for (qint64 page = 1; page <= kMaxGuidePages; ++page) {
            const QJsonValue answer = co_await _guideGet(
                stalker::query("type", "epg", "action", "get_simple_data_table", "ch_id", QString::number(channelId),
                               "date", day.toString(QStringLiteral("yyyy-MM-dd")), "p", QString::number(page)),
                day < today ? kPastDayAnswerSeconds : kRecentAnswerSeconds);
            if (!alive)
                throw StalkerClosed();
            const stalker::GuidePage guide = stalker::guidePage(answer);
            for (const EpgEntry &e : guide.entries) {
                // Recorded, over, inside the window, and listed once.
                if (!e.hasArchive || !e.startSeconds || !e.stopSeconds || *e.stopSeconds > nowSeconds
                    || *e.startSeconds < oldest)
                    continue;
                const QString key = e.locator.isEmpty() ? QString::number(*e.startSeconds) : e.locator;
                if (seen.contains(key) || out.size() >= kMaxArchiveEntries)
                    continue;
                seen.insert(key);
                out.append(e);
            }
            rows += guide.entries.size();
            if (guide.entries.isEmpty() || !guide.total || rows >= *guide.total)
                break;
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const EpgEntry &a, const EpgEntry &b) { return *a.startSeconds < *b.startSeconds; });
    co_return out;
}

// ---- ordered pages and the movie window ----

QCoro::Task<StalkerApi::OrderedPage> StalkerApi::_orderedPage(QString type, QString categoryId, qint64 page,
                                                              QString search, QString sortKey)
{
    Params params = stalker::query("type", type, "action", "get_ordered_list", "category", categoryId.isEmpty() ? QStringLiteral("*") : categoryId, "sortby", sortKey);
    if (!search.isEmpty())
        params.append({QStringLiteral("search"), search});
    params.append({QStringLiteral("p"), QString::number(page)});
    const QJsonValue answer = co_await _get(std::move(params));
    OrderedPage out;
    if (answer.isObject())
        out.rows = objectsOf(answer.toObject().value(QLatin1String("data")));
    out.total = stalker::totalItems(answer);
    co_return out;
}

QCoro::Task<StalkerApi::Rows> StalkerApi::_cachedPage(QString listKey, QString categoryId, qint64 page,
                                                      QString search, QString sortKey)
{
    const QString key = listKey + QLatin1Char('|') + QString::number(page);
    if (auto it = m_pages.constFind(key); it != m_pages.constEnd())
        co_return *it;
    const auto alive = m_lifetime.guard();
    OrderedPage fetched = co_await _orderedPage(QStringLiteral("vod"), categoryId, page, search, sortKey);
    if (!alive)
        throw StalkerClosed();
    if (m_pages.size() >= kPageCacheBound)
        m_pages.clear();
    m_pages.insert(key, fetched.rows);
    if (!m_listFacts.contains(listKey)) {
        ListFacts facts;
        facts.total = fetched.total;
        facts.pageSize = fetched.rows.size();
        facts.descends = stalker::portalDescends(fetched.rows, sortKey);
        m_listFacts.insert(listKey, facts);
    }
    co_return fetched.rows;
}

QCoro::Task<PagedResult<Movie>> StalkerApi::moviesPaged(const MoviesQuery &queryRef)
{
    const MoviesQuery query = queryRef;
    const auto alive = m_lifetime.guard();
    const QString search = query.search.trimmed();
    const QString sortKey = stalker::sortKeyOf(query.sort);
    const bool wantDescending = sortmode::descending(query.sort);
    const QString category = query.categoryId;
    const QString listKey = QStringLiteral("vod|") + (category.isEmpty() ? QStringLiteral("*") : category)
        + QLatin1Char('|') + sortKey + QLatin1Char('|') + search;

    PagedResult<Movie> result;
    if (!m_listFacts.contains(listKey)) {
        const Rows first = co_await _cachedPage(listKey, category, 1, search, sortKey);
        if (!alive)
            throw StalkerClosed();
        if (first.isEmpty()) {
            result.total = 0;
            co_return result;
        }
    }
    const ListFacts facts = m_listFacts.value(listKey);
    const qint64 P = facts.pageSize;
    const std::optional<qint64> T = facts.total;
    if (P < 1) {
        result.total = 0;
        co_return result;
    }
    const bool reverse = wantDescending != facts.descends && T && *T >= 1;
    const qint64 limit = query.limit;
    const qint64 offset = query.offset;
    result.total = T;

    const stalker::PageWindow window0 = stalker::pageWindow(P, T, offset, limit, reverse);
    if (!window0.plan)
        co_return result;
    const qint64 firstPage = window0.firstPage, lastPage = window0.lastPage;
    const qint64 skip = window0.skip, take = window0.take;

    Rows rows;
    bool shortPage = false;
    for (qint64 batchStart = firstPage; batchStart <= lastPage && !shortPage; batchStart += kBatch) {
        const qint64 batchEnd = std::min(lastPage, batchStart + kBatch - 1);
        // Tasks start when called: the whole batch is in flight before the first await.
        std::vector<QCoro::Task<Rows>> tasks;
        for (qint64 p = batchStart; p <= batchEnd; ++p)
            tasks.push_back(_cachedPage(listKey, category, p, search, sortKey));
        QList<Rows> pages;
        for (auto &task : tasks)
            pages.append(co_await task);
        if (!alive)
            throw StalkerClosed();
        for (const Rows &page : pages) {
            rows.append(page);
            if (page.size() < P) {
                shortPage = true;
                break;
            }
        }
    }

    const qint64 from = std::min<qint64>(skip, rows.size());
    const qint64 to = std::min<qint64>(skip + take, rows.size());
    Rows window = rows.mid(from, to - from);
    if (reverse)
        std::reverse(window.begin(), window.end());

    const qint64 count = window.size();
    if (!T)
        result.hasMore = !shortPage && count == limit;
    else
        result.hasMore = offset + count < *T && count > 0;

    if (!search.isEmpty()) {
        const QStringList words = wordsOf(search.toLower());
        Rows kept;
        for (const QJsonObject &row : window) {
            if (rowHasAll(row, words))
                kept.append(row);
        }
        // Rows dropped here are in the portal's count: it would promise
        // titles that never come. Exact only when the whole list was in this
        // window; else unknown.
        if (kept.size() < window.size())
            result.total = offset == 0 && !result.hasMore ? std::optional<qint64>(kept.size()) : std::nullopt;
        window = kept;
    }
    const QString origin = portalOrigin();
    result.items.reserve(window.size());
    for (const QJsonObject &row : window) {
        // A show listed as one row: its episodes need no further request.
        qint64 id = 0;
        if (!listedEpisodeNumbers(row).isEmpty() && coerce::parseInteger(str(row.value(QLatin1String("id"))), &id))
            m_seriesRows.insert(id, row);
        result.items.append(stalker::movieOf(row, origin));
    }
    co_return result;
}

// ---- series ----

QCoro::Task<StalkerApi::Rows> StalkerApi::_seriesList(QString categoryId, QString search, int maxItems)
{
    const QString sortKey = QStringLiteral("name");
    const QString type = QStringLiteral("series");
    const auto alive = m_lifetime.guard();
    const OrderedPage first = co_await _orderedPage(type, categoryId, 1, search, sortKey);
    if (first.rows.isEmpty())
        co_return Rows();
    const bool descends = stalker::portalDescends(first.rows, sortKey);
    const qint64 c = first.rows.size();
    Rows out;
    if (descends && first.total && *first.total > c) {
        const qint64 n = stalker::pagesFor(*first.total, c);
        int fetched = 0;
        bool overstated = false;
        for (qint64 p = n; p >= 1 && fetched < kMaxSeriesPages && out.size() < maxItems; --p, ++fetched) {
            Rows page;
            if (p == 1) {
                page = first.rows;
            } else {
                page = (co_await _orderedPage(type, categoryId, p, search, sortKey)).rows;
                if (!alive)
                    throw StalkerClosed();
            }
            // The last page empty: the stated count was false; read from the front instead.
            if (page.isEmpty() && out.isEmpty()) {
                overstated = true;
                break;
            }
            std::reverse(page.begin(), page.end());
            out.append(page);
        }
        if (!overstated)
            co_return out;
        out.clear();
    }
    out = first.rows;
    for (qint64 p = 2; p <= kMaxSeriesPages; ++p) {
        if (out.size() >= maxItems || (first.total && out.size() >= *first.total))
            break;
        const OrderedPage page = co_await _orderedPage(type, categoryId, p, search, sortKey);
        if (!alive)
            throw StalkerClosed();
        if (page.rows.isEmpty())
            break;
        out.append(page.rows);
    }
    if (descends)
        std::reverse(out.begin(), out.end());
    co_return out;
}

QCoro::Task<StalkerApi::Rows> StalkerApi::_seriesSearch(QString search, QString categoryId)
{
    const QStringList words = wordsOf(search.trimmed());
    if (words.isEmpty())
        co_return Rows();
    QStringList lowerWords;
    for (const QString &w : words)
        lowerWords.append(w.toLower());
    Rows kept;
    // Drops the last word after each round without a match: "office us" is followed by "office".
    // Rows are still tested against all the words, so the wider query can bring in "The Office
    // (US)" but not other offices.
    for (qsizetype n = words.size(); n >= 1; --n) {
        const Rows rows = co_await _seriesList(categoryId, words.mid(0, n).join(QLatin1Char(' ')), 400);
        QSet<QString> keys;
        for (const QJsonObject &row : rows) {
            if (!nameHasAll(row, lowerWords))
                continue;
            const QString id = str(row.value(QLatin1String("id")));
            // Rows without an id are told apart by their lowered name. Of several rows with the
            // same key the first is kept.
            const QString key = id.isEmpty() ? str(row.value(QLatin1String("name"))).toLower() : id;
            if (keys.contains(key))
                continue;
            keys.insert(key);
            kept.append(row);
        }
        if (!kept.isEmpty())
            break;
    }
    // Ranked against the full phrase as typed, even if a shortened query found the rows.
    co_return rankedByMatch(kept, search.trimmed().toLower());
}

QCoro::Task<QList<Series>> StalkerApi::series(const QString &categoryIdRef, const QString &searchRef)
{
    const QString categoryId = categoryIdRef;
    const QString search = searchRef;
    const auto alive = m_lifetime.guard();
    Rows rows;
    if (search.trimmed().isEmpty())
        rows = co_await _seriesList(categoryId, QString(), 2000);
    else
        rows = co_await _seriesSearch(search, categoryId);
    if (!alive)
        throw StalkerClosed();
    const QString origin = portalOrigin();
    QList<Series> out;
    out.reserve(rows.size());
    for (const QJsonObject &row : rows) {
        qint64 id = 0;
        if (coerce::parseInteger(str(row.value(QLatin1String("id"))), &id))
            m_seriesRows.insert(id, row);
        out.append(stalker::seriesOf(row, origin));
    }
    co_return out;
}

// Finds the id of the show that has this command and lists this episode number, by scanning the
// remembered rows. It therefore finds just shows already listed or primed, and returns an empty
// string otherwise.
QString StalkerApi::_listedShowOf(const QString &command, qint64 episodeNumber) const
{
    for (auto it = m_seriesRows.cbegin(); it != m_seriesRows.cend(); ++it) {
        if (str(it->value(QLatin1String("cmd"))) == command && listedEpisodeNumbers(*it).contains(episodeNumber))
            return QString::number(it.key());
    }
    return QString();
}

void StalkerApi::primeSeriesFavorites(const QList<Series> &favorites)
{
    for (const Series &s : favorites) {
        if (s.locator.isEmpty() || m_seriesRows.contains(s.id))
            continue;
        QJsonArray seasons;
        for (qint64 n : s.seasons)
            seasons.append(n);
        m_seriesRows.insert(s.id, QJsonObject{{QStringLiteral("id"), s.id},
                                              {QStringLiteral("cmd"), s.locator},
                                              {QStringLiteral("series"), seasons}});
    }
}

// ---- rows behind a movie or series ----

QCoro::Task<std::optional<StalkerApi::OrderedPage>> StalkerApi::_movieRowsPage(QString movieId, QString seasonId,
                                                                               QString episodeId, qint64 page)
{
    Params params = stalker::query("type", "vod", "action", "get_ordered_list", "movie_id", movieId);
    if (!seasonId.isEmpty())
        params.append({QStringLiteral("season_id"), seasonId});
    if (!episodeId.isEmpty())
        params.append({QStringLiteral("episode_id"), episodeId});
    params.append({QStringLiteral("p"), QString::number(page)});
    QJsonValue answer;
    try {
        answer = co_await _get(std::move(params));
    } catch (const StalkerClosed &) {
        throw;
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
    if (!answer.isObject() || !answer.toObject().value(QLatin1String("data")).isArray())
        co_return std::nullopt;
    OrderedPage out;
    out.rows = objectsOf(answer.toObject().value(QLatin1String("data")));
    out.total = stalker::totalItems(answer);
    co_return out;
}

QCoro::Task<StalkerApi::Rows> StalkerApi::_movieRows(QString movieId, QString seasonId, QString episodeId)
{
    const auto alive = m_lifetime.guard();
    const std::optional<OrderedPage> first = co_await _movieRowsPage(movieId, seasonId, episodeId, 1);
    if (!first || first->rows.isEmpty())
        co_return Rows();
    const std::optional<qint64> total = first->total;
    const qint64 c = first->rows.size();
    if ((!total && c < kPortalPageRows) || (total && c >= *total))
        co_return first->rows;
    const qint64 count = total ? std::clamp<qint64>(stalker::pagesFor(*total, c), 1, kMaxMovieRowPages) : kMaxMovieRowPages;
    Rows out = first->rows;
    bool done = false;
    for (qint64 batchStart = 2; batchStart <= count && !done; batchStart += kBatch) {
        const qint64 batchEnd = std::min(count, batchStart + kBatch - 1);
        std::vector<QCoro::Task<std::optional<OrderedPage>>> tasks;
        for (qint64 p = batchStart; p <= batchEnd; ++p)
            tasks.push_back(_movieRowsPage(movieId, seasonId, episodeId, p));
        QList<std::optional<OrderedPage>> pages;
        for (auto &task : tasks)
            pages.append(co_await task);
        if (!alive)
            throw StalkerClosed();
        for (const auto &page : pages) {
            if (!page || page->rows.isEmpty()) {
                done = true;
                break;
            }
            out.append(page->rows);
            if ((!total && page->rows.size() < kPortalPageRows) || (total && out.size() >= *total)) {
                done = true;
                break;
            }
        }
    }
    co_return out;
}

QCoro::Task<StalkerApi::Rows> StalkerApi::_movieRowsWithRetry(QString movieId, QString seasonId, QString episodeId)
{
    const auto alive = m_lifetime.guard();
    for (int run = 1; run <= 3; ++run) {
        const Rows rows = co_await _movieRows(movieId, seasonId, episodeId);
        if (!rows.isEmpty())
            co_return rows;
        if (run < 3) {
            co_await Clock::current().sleep(std::chrono::milliseconds(800));
            if (!alive)
                throw StalkerClosed();
        }
    }
    co_return Rows();
}

void StalkerApi::_storeMovieRows(const QString &movieId, const Rows &rows)
{
    // Empty results are not remembered, so the next call asks the portal again.
    if (rows.isEmpty())
        return;
    if (m_movieRows.size() > kMovieRowsBound)
        m_movieRows.clear();
    m_movieRows.insert(movieId, rows);
}

QCoro::Task<StalkerApi::Rows> StalkerApi::_topRows(QString movieId)
{
    if (auto it = m_movieRows.constFind(movieId); it != m_movieRows.constEnd())
        co_return *it;
    const auto alive = m_lifetime.guard();
    const Rows rows = _ownRows(movieId, co_await _movieRowsWithRetry(movieId));
    if (!alive)
        throw StalkerClosed();
    _storeMovieRows(movieId, rows);
    co_return rows;
}

// Gives back the rows unchanged, the title's row alone, or nothing. That single row still
// satisfies isCatalogueAnswer, which is how seriesEpisodes and movieHasSeasons recognise the case
// afterwards.
StalkerApi::Rows StalkerApi::_ownRows(const QString &movieId, const Rows &rows)
{
    // A middleware that ignores movie_id answers with its catalogue; of that
    // only the title's own row means anything (and it is kept so the answer
    // is not asked again).
    if (!stalker::isCatalogueAnswer(movieId, rows))
        return rows;
    const std::optional<QJsonObject> title = titleRowOf(movieId, rows);
    return title ? Rows{*title} : Rows();
}

QCoro::Task<SeasonList> StalkerApi::seriesEpisodes(qint64 seriesId)
{
    SeasonList result;
    if (auto it = m_seriesRows.constFind(seriesId); it != m_seriesRows.constEnd()) {
        result = listedSeason(*it);
        if (!result.isEmpty())
            co_return result;
    }

    const auto alive = m_lifetime.guard();
    const QString sid = QString::number(seriesId);
    const Rows top = _ownRows(sid, co_await _movieRowsWithRetry(sid));
    if (!alive)
        throw StalkerClosed();
    if (stalker::isCatalogueAnswer(sid, top)) {
        // Not the title's rows; the title's own row may list its episodes.
        if (!top.isEmpty()) {
            result = listedSeason(top.first());
            if (!result.isEmpty())
                m_seriesRows.insert(seriesId, top.first());
        }
        co_return result;
    }
    Rows seasons;
    for (const QJsonObject &row : top) {
        if (stalker::isSeasonRow(row) && !str(row.value(QLatin1String("id"))).isEmpty())
            seasons.append(row);
    }

    if (!seasons.isEmpty()) {
        seasons = seasons.mid(0, kMaxSeasons);
        QList<Rows> episodeRows;
        for (qsizetype b = 0; b < seasons.size(); b += kBatch) {
            std::vector<QCoro::Task<Rows>> tasks;
            for (qsizetype j = b; j < std::min<qsizetype>(seasons.size(), b + kBatch); ++j)
                tasks.push_back(_movieRowsWithRetry(sid, str(seasons.at(j).value(QLatin1String("id")))));
            for (auto &task : tasks)
                episodeRows.append(co_await task);
            if (!alive)
                throw StalkerClosed();
        }
        static const QRegularExpression seasonNumber(QStringLiteral("season\\s*(\\d+)"),
                                                     QRegularExpression::CaseInsensitiveOption);
        for (qsizetype j = 0; j < seasons.size(); ++j) {
            const QJsonObject &season = seasons.at(j);
            const QString seasonId = str(season.value(QLatin1String("id")));
            qint64 number = j + 1;
            const auto match = seasonNumber.match(str(season.value(QLatin1String("name"))));
            if (match.hasMatch()) {
                bool ok = false;
                const qint64 n = match.captured(1).toLongLong(&ok);
                if (ok)
                    number = n;
            }
            QList<Episode> episodes;
            qint64 k = 0;
            for (const QJsonObject &row : episodeRows.at(j)) {
                ++k;
                const QString id = str(row.value(QLatin1String("id")));
                if (id.isEmpty())
                    continue;
                Episode e;
                qint64 n = 0;
                e.episodeNumber = coerce::parseInteger(str(row.value(QLatin1String("series_number"))), &n) ? n : k;
                const QString name = str(row.value(QLatin1String("name")));
                e.title = !name.isEmpty() ? name : QStringLiteral("Episode ") + QString::number(e.episodeNumber);
                e.id = id;
                e.episodeId = id;
                e.seriesId = sid;
                e.seasonId = seasonId;
                e.season = number;
                e.extension = QStringLiteral("mp4");
                episodes.append(e);
            }
            std::stable_sort(episodes.begin(), episodes.end(),
                             [](const Episode &a, const Episode &b) { return a.episodeNumber < b.episodeNumber; });
            auto existing = std::find_if(result.begin(), result.end(), [number](const auto &s) { return s.first == number; });
            if (existing != result.end())
                existing->second = episodes;
            else
                result.append({number, episodes});
        }
        co_return result;
    }

    QList<Episode> files;
    qint64 i = 0;
    for (const QJsonObject &row : top) {
        if (!stalker::isFileRow(row))
            continue;
        ++i;
        const QString id = str(row.value(QLatin1String("id")));
        const QString name = str(row.value(QLatin1String("name")));
        Episode e;
        e.id = id.isEmpty() ? QString::number(i) : id;
        e.title = name.trimmed().isEmpty() ? QStringLiteral("Part ") + QString::number(i) : name;
        e.season = 1;
        e.episodeNumber = i;
        e.extension = QStringLiteral("mp4");
        e.locator = str(row.value(QLatin1String("cmd")));
        e.seriesId = sid;
        e.episodeId = id;
        files.append(e);
    }
    if (!files.isEmpty())
        result.append({1, files});
    co_return result;
}

QCoro::Task<bool> StalkerApi::movieHasSeasons(const Movie &movieRef)
{
    if (movieRef.isSeries)
        co_return true;
    if (movieRef.id < 1)
        co_return false;
    // A show listed as one row in the catalogue.
    if (auto it = m_seriesRows.constFind(movieRef.id); it != m_seriesRows.constEnd() && !listedSeason(*it).isEmpty())
        co_return true;
    const QString id = QString::number(movieRef.id);
    const auto alive = m_lifetime.guard();
    Rows rows;
    if (auto it = m_movieRows.constFind(id); it != m_movieRows.constEnd()) {
        rows = *it;
    } else {
        try {
            rows = co_await _movieRows(id);
        } catch (const StalkerException &) {
            co_return false;
        }
        if (!alive)
            throw StalkerClosed();
        rows = _ownRows(id, rows);
        _storeMovieRows(id, rows);
    }
    if (stalker::isCatalogueAnswer(id, rows))
        co_return !rows.isEmpty() && !listedSeason(rows.first()).isEmpty();
    co_return std::any_of(rows.begin(), rows.end(), [](const QJsonObject &r) { return stalker::isSeasonRow(r); });
}
