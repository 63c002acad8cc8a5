#include "providers/xtream/xtream_api.h"

#include <QCoreApplication>
#include "core/release_on_worker.h"

#include "domain/coerce.h"
#include "net/json_decode.h"
#include "net/record_lists.h"
#include "providers/xtream/xtream_records.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QCoro/QCoroNetworkReply>

#include <numeric>

Q_LOGGING_CATEGORY(lcXtream, "pelicore.xtream")

namespace {

QString noResponseText()
{
    return QCoreApplication::translate("Service", "Server did not respond. Check your connection.");
}
QString emptyText()
{
    return QCoreApplication::translate("Service", "Empty response from server.");
}
QString unexpectedText()
{
    return QCoreApplication::translate("Service", "Unexpected response from server.");
}
QString invalidResponseText()
{
    return QCoreApplication::translate("Service", "Invalid server response.");
}
QString tooLargeText()
{
    return QCoreApplication::translate("Service", "The server's answer is too large to load.");
}
QString badCredentialsText()
{
    return QCoreApplication::translate("Service", "Invalid username or password.");
}
// Only seen by a caller still awaiting a client that was destroyed.
QString closedText()
{
    return QCoreApplication::translate("Service", "The connection to the server was closed.");
}

// Deleter for the unique_ptr in _fetch. The coroutine may resume inside one of the reply's own
// signals, where a plain delete would destroy the object that is still emitting, so deletion is
// left to the event loop.
struct DeleteLater
{
    void operator()(QObject *o) const
    {
        if (o)
            o->deleteLater();
    }
};

// Errors that QNetworkReply raises for an HTTP status it received (as opposed
// to a transport failure); those are reported by their status code.
bool isHttpStatusError(QNetworkReply::NetworkError error)
{
    // These are Qt enum values, not HTTP codes: content errors run from 201 to 299
    // (ContentNotFoundError, raised for a 404, is 203) and server errors from 401 to 499.
    // Connection, proxy and protocol errors lie outside both ranges.
    const int e = int(error);
    return (e >= 201 && e <= 299) || (e >= 401 && e <= 499);
}

bool isBlank(const QByteArray &body)
{
    // all_of is true for an empty range, so a body of zero bytes counts as blank too.
    return std::all_of(body.cbegin(), body.cend(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    });
}


// Parameters built outside co_await expressions: g++ 12 miscompiles brace
// lists of temporaries inside them.
XtreamApi::Params actionParams(const char *action, const QString &n1 = QString(), const QString &v1 = QString(),
                               const QString &n2 = QString(), const QString &v2 = QString())
{
    XtreamApi::Params params;
    // The action has to stay the first pair, because _fetch takes the request's name for its log
    // lines from there.
    params.append({QStringLiteral("action"), QString::fromLatin1(action)});
    // The name alone decides whether a pair is sent; an empty value with a name still goes out as
    // "name=".
    if (!n1.isEmpty())
        params.append({n1, v1});
    if (!n2.isEmpty())
        params.append({n2, v2});
    return params;
}

} // namespace

QList<EpgEntry> xtream::epgListings(const QJsonValue &value)
{
    if (!value.isObject())
        return {};
    return recordlists::objectsOf<EpgEntry>(value.toObject().value(QLatin1String("epg_listings")),
                                            &xtream::epgEntryOf);
}

namespace {

// Reads the member names of one object in document order, which QJsonObject
// does not keep (it sorts its keys). Only the syntax needed to step over
// values is understood; the document was already validated by the decoder.
class MemberOrderScanner
{
public:
    explicit MemberOrderScanner(const QByteArray &doc) : m_doc(doc) {}

    // Names of the members of the object held by the top-level member
    // `member`; nothing when the shapes differ.
    std::optional<QStringList> namesInside(const QByteArray &member)
    {
        m_pos = 0;
        // Stays unset when the member is absent or its value is not an object, so the caller gets
        // the same result as for syntax that could not be followed.
        std::optional<QStringList> found;
        skipSpace();
        if (!eat('{'))
            return std::nullopt;
        skipSpace();
        if (eat('}'))
            return found;
        // For {"info":{},"episodes":{"2":[],"1":[]}} the value of "info" is stepped over and the
        // names returned for "episodes" are "2", "1", where QJsonObject::keys() would give "1",
        // "2".
        while (true) {
            skipSpace();
            const std::optional<QByteArray> key = stringToken();
            if (!key)
                return std::nullopt;
            skipSpace();
            if (!eat(':'))
                return std::nullopt;
            skipSpace();
            if (decodeKey(*key) == QString::fromUtf8(member) && peek() == '{') {
                // A repeated member counts with its last occurrence, as in the decoder.
                found = objectNames();
                if (!found)
                    return std::nullopt;
            } else if (!skipValue()) {
                return std::nullopt;
            }
            skipSpace();
            if (eat(','))
                continue;
            if (eat('}'))
                return found;
            return std::nullopt;
        }
    }

private:
    // Past the end this gives '\0', which no caller looks for, so eat() simply fails there and
    // needs no bounds check of its own.
    char peek() const { return m_pos < m_doc.size() ? m_doc.at(m_pos) : '\0'; }
    bool eat(char c)
    {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }
    void skipSpace()
    {
        while (m_pos < m_doc.size() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++m_pos;
    }
    // The raw token including its quotes.
    std::optional<QByteArray> stringToken()
    {
        const qsizetype start = m_pos;
        if (!eat('"'))
            return std::nullopt;
        while (m_pos < m_doc.size()) {
            const char c = m_doc.at(m_pos++);
            // The character after a backslash is skipped unseen, so \" does not end the token. If
            // the backslash is the last byte, the position moves past the end, which the loop
            // condition and peek() both tolerate.
            if (c == '\\')
                ++m_pos;
            else if (c == '"')
                return m_doc.mid(start, m_pos - start);
        }
        return std::nullopt;
    }
    static QString decodeKey(const QByteArray &token)
    {
        if (!token.contains('\\'))
            return QString::fromUtf8(token.mid(1, token.size() - 2));
        // The token is wrapped in a one-element array because QJsonDocument expects an array or
        // object at the top level; Qt then resolves the escapes, surrogate pairs included.
        const QJsonDocument doc = QJsonDocument::fromJson("[" + token + "]");
        return doc.array().at(0).toString();
    }
    bool skipValue()
    {
        const char c = peek();
        if (c == '"')
            return stringToken().has_value();
        if (c == '{' || c == '[') {
            // One counter serves both kinds of bracket, which is enough for a validated document.
            // Strings are consumed whole so that brackets inside them do not count: in [{"a":"]"}]
            // the depth goes 1, 2, 1, 0.
            int depth = 0;
            while (m_pos < m_doc.size()) {
                const char d = peek();
                if (d == '"') {
                    if (!stringToken())
                        return false;
                    continue;
                }
                ++m_pos;
                if (d == '{' || d == '[')
                    ++depth;
                else if ((d == '}' || d == ']') && --depth == 0)
                    return true;
            }
            return false;
        }
        // Numbers, true, false and null end just before a delimiter, which is left in place for
        // the caller to test for a comma or closing bracket.
        while (m_pos < m_doc.size()) {
            const char d = peek();
            if (d == ',' || d == '}' || d == ']' || d == ' ' || d == '\t' || d == '\n' || d == '\r')
                break;
            ++m_pos;
        }
        return true;
    }
    std::optional<QStringList> objectNames()
    {
        QStringList names;
        if (!eat('{'))
            return std::nullopt;
        skipSpace();
        if (eat('}'))
            return names;
        while (true) {
            skipSpace();
            const std::optional<QByteArray> key = stringToken();
            if (!key)
                return std::nullopt;
            // A repeated name is listed each time it occurs; seasonsOf removes the repeats.
            names.append(decodeKey(*key));
            skipSpace();
            if (!eat(':'))
                return std::nullopt;
            skipSpace();
            if (!skipValue())
                return std::nullopt;
            skipSpace();
            if (eat(','))
                continue;
            if (eat('}'))
                return names;
            return std::nullopt;
        }
    }

    // Held by reference, so the scanned bytes must outlive the scanner.
    const QByteArray &m_doc;
    qsizetype m_pos = 0;
};

// The "episodes" object of a series-info answer: season number to episodes,
// in the order of its members; a later member with the same number replaces
// the earlier one in place.
} // namespace

SeasonList xtream::seasonsOf(const QByteArray &body)
{
    const QJsonValue value = jsondecode::decodeNow(body);
    SeasonList seasons;
    if (!value.isObject())
        return seasons;
    const QJsonValue episodes = value.toObject().value(QLatin1String("episodes"));
    if (!episodes.isObject())
        return seasons;
    const QJsonObject bySeason = episodes.toObject();
    QStringList names = MemberOrderScanner(body).namesInside("episodes").value_or(bySeason.keys());
    names.removeDuplicates();
    for (const QString &name : std::as_const(names)) {
        const QJsonValue list = bySeason.value(name);
        if (!list.isArray())
            continue;
        qint64 season = 0;
        if (!coerce::parseInteger(name, &season))
            season = 0;
        QList<Episode> items;
        for (const QJsonValue &element : list.toArray()) {
            if (element.isObject())
                items.append(xtream::episodeOf(element.toObject(), season));
        }
        auto existing = std::find_if(seasons.begin(), seasons.end(),
                                     [season](const auto &entry) { return entry.first == season; });
        if (existing != seasons.end())
            existing->second = std::move(items);
        else
            seasons.append({season, std::move(items)});
    }
    return seasons;
}


XtreamApi::XtreamApi(std::shared_ptr<const XtreamProfile> profile, QObject *parent)
    : QObject(parent), m_profile(std::move(profile)), m_http(new QNetworkAccessManager(this))
{
    // Servers move (often http to https); follow a few redirects, never from https down to http.
    m_http->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

XtreamApi::~XtreamApi()
{
    m_lifetime.end();
    *m_stop = true;
    // Wakes callers waiting for the whole guide; they see the dead token.
    if (m_wholeGuideState == WholeGuide::loading) {
        m_wholeGuideState = WholeGuide::settled;
        emit wholeGuideSettled();
    }
    // Wake every coroutine waiting on a reply before the replies go away with
    // the access manager; they see the dead token and leave this object alone.
    const auto replies = m_http->findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : replies)
        reply->abort();
}

void XtreamApi::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    *m_stop = true;
    const auto replies = m_http->findChildren<QNetworkReply *>();
    for (const QPointer<QNetworkReply> &reply : QList<QPointer<QNetworkReply>>(replies.cbegin(), replies.cend())) {
        if (reply)
            reply->abort();
    }
    // The cached lists (hundreds of thousands of records) are freed off the
    // interface thread; a closed client never reads them again.
    releaseOnWorker(std::exchange(m_channels, {}));
    releaseOnWorker(std::exchange(m_movies, {}));
    releaseOnWorker(std::exchange(m_view, std::nullopt));
    releaseOnWorker(std::exchange(m_wholeGuide, nullptr));
    qCDebug(lcXtream) << "client closed";
}

QByteArray XtreamApi::formEncode(const QString &value)
{
    // toPercentEncoding leaves exactly the unreserved characters as they are.
    QByteArray out = QUrl::toPercentEncoding(value);
    // Only encoded spaces can match, since a literal plus is already %2B and a literal percent
    // sign %25: "a b+c" becomes "a%20b%2Bc" and then "a+b%2Bc".
    out.replace("%20", "+");
    return out;
}

QUrl XtreamApi::apiUrl(const Params &params) const
{
    QUrl url(m_profile->baseUrl() + QStringLiteral("/player_api.php"));
    // The credentials become part of every request URL, which is why _fetch logs the action rather
    // than the URL and passes error texts through _sanitize.
    QByteArray query = "username=" + formEncode(m_profile->username) + "&password=" + formEncode(m_profile->password);
    for (const auto &[name, value] : params)
        query += '&' + formEncode(name) + '=' + formEncode(value);
    // The query is plain ASCII and already encoded; strict mode takes it as it stands instead of
    // trying to repair percent signs.
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

QString XtreamApi::_sanitize(const QString &text)
{
    static const QRegularExpression password(QStringLiteral("password=[^&\\s]*"));
    static const QRegularExpression username(QStringLiteral("username=[^&\\s]*"));
    QString out = text;
    out.replace(password, QStringLiteral("password=***"));
    out.replace(username, QStringLiteral("username=***"));
    const qsizetype cut = out.indexOf(QLatin1String(", uri="));
    if (cut >= 0)
        out.truncate(cut);
    return QCoreApplication::translate("Service", "Network error: %1").arg(out);
}

// Returns indices into lowerNames, best match first, and keeps only names that contain every word
// of the query. The names must already be lower case, because only the query is lowered here. A
// blank query keeps all indices in their original order.
std::vector<qsizetype> XtreamApi::_rank(const QStringList &lowerNames, const QString &query)
{
    const QString q = query.trimmed().toLower();
    std::vector<qsizetype> kept;
    if (q.isEmpty()) {
        kept.resize(size_t(lowerNames.size()));
        std::iota(kept.begin(), kept.end(), 0);
        return kept;
    }
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList words = q.split(spaces, Qt::SkipEmptyParts);
    std::vector<int> scores;
    for (qsizetype i = 0; i < lowerNames.size(); ++i) {
        const QString &name = lowerNames.at(i);
        bool all = true;
        for (const QString &word : words) {
            if (!name.contains(word)) {
                all = false;
                break;
            }
        }
        if (!all)
            continue;
        kept.push_back(i);
        // A lower score is better: for "star wars", "star wars iv" scores 0, "the star wars"
        // scores 1 and "wars of the star" scores 2, as it has both words but not the phrase.
        scores.push_back(name.startsWith(q) ? 0 : name.contains(q) ? 1 : 2);
    }
    // kept and scores run in parallel, so positions into them are sorted instead of either vector.
    // With kept {2, 5, 7} and scores {2, 0, 1} the order is {1, 2, 0} and the result {5, 7, 2}.
    std::vector<size_t> order(kept.size());
    std::iota(order.begin(), order.end(), 0);
    // Equal scores fall back to the name; the stable sort leaves entries with the same name in
    // list order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (scores[a] != scores[b])
            return scores[a] < scores[b];
        return lowerNames.at(kept[a]) < lowerNames.at(kept[b]);
    });
    std::vector<qsizetype> ranked;
    ranked.reserve(order.size());
    for (size_t k : order)
        ranked.push_back(kept[k]);
    return ranked;
}

QCoro::Task<QByteArray> XtreamApi::_fetch(Params params)
{
    if (m_disposed)
        throw XtreamException(closedText());
    const auto alive = m_lifetime.guard();

    QNetworkRequest request(apiUrl(params));
    request.setMaximumRedirectsAllowed(5);
    request.setRawHeader("User-Agent", "Pelicore/1.0");
    request.setRawHeader("Accept", "application/json");
    const QString action = params.isEmpty() ? QStringLiteral("(login)") : params.first().second;
    qCDebug(lcXtream) << "GET player_api" << action;

    std::unique_ptr<QNetworkReply, DeleteLater> reply(m_http->get(request));
    QNetworkReply *raw = reply.get();
    // The limit covers the whole answer, not just the wait for the first byte.
    auto timedOut = std::make_shared<bool>(false);
    QTimer::singleShot(m_responseLimit, raw, [raw, timedOut]() {
        if (raw->isFinished())
            return;
        *timedOut = true;
        // Queued, so the waiting coroutine does not resume inside the timer's signal.
        QMetaObject::invokeMethod(raw, &QNetworkReply::abort, Qt::QueuedConnection);
    });

    // An answer beyond the size any list can reach is dropped before it can
    // take all the memory.
    auto tooLarge = std::make_shared<bool>(false);
    const auto refuse = [raw, tooLarge](qint64 bytes) {
        if (bytes <= recordlists::kMaxBodyBytes || *tooLarge)
            return;
        *tooLarge = true;
        QMetaObject::invokeMethod(raw, &QNetworkReply::abort, Qt::QueuedConnection);
    };
    QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [raw, refuse]() {
        bool ok = false;
        const qint64 length = raw->header(QNetworkRequest::ContentLengthHeader).toLongLong(&ok);
        if (ok)
            refuse(length);
    });
    QObject::connect(raw, &QNetworkReply::downloadProgress, raw, [refuse](qint64 received, qint64) { refuse(received); });

    co_await raw;

    if (!alive)
        throw XtreamException(closedText());
    if (*tooLarge) {
        qCWarning(lcXtream) << "answer too large for" << action;
        throw XtreamException(tooLargeText());
    }
    if (*timedOut) {
        qCWarning(lcXtream) << "no complete answer in" << m_responseLimit.count() << "ms for" << action;
        throw XtreamException(noResponseText());
    }
    const QVariant statusAttr = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttr.isValid() ? statusAttr.toInt() : 0;
    const QNetworkReply::NetworkError error = raw->error();
    if (error != QNetworkReply::NoError && !(status != 0 && isHttpStatusError(error))) {
        const QString text = _sanitize(raw->errorString());
        qCWarning(lcXtream) << action << "failed:" << text;
        throw XtreamException(text);
    }
    if (status != 200)
        throw XtreamException(QCoreApplication::translate("Service", "Server returned HTTP %1.").arg(status));
    const QByteArray body = raw->readAll();
    if (isBlank(body))
        throw XtreamException(emptyText());
    co_return body;
}

// For callers that need just the decoded value: decoding and mapping are joined into one function
// of the body, so _getBuilt runs them as a single step.
template <typename R>
QCoro::Task<R> XtreamApi::_getMapped(Params params, std::function<R(const QJsonValue &)> map)
{
    std::function<R(const QByteArray &)> build = [map](const QByteArray &body) {
        return map(jsondecode::decodeNow(body));
    };
    co_return co_await _getBuilt<R>(std::move(params), std::move(build));
}

template <typename R>
QCoro::Task<R> XtreamApi::_getBuilt(Params params, std::function<R(const QByteArray &)> build)
{
    const QByteArray body = co_await _fetch(std::move(params));
    try {
        co_return co_await buildOffUi<R>(body, std::move(build));
    } catch (const JsonDecodeError &) {
        throw XtreamException(unexpectedText());
    }
}

QCoro::Task<QJsonValue> XtreamApi::_get(Params params)
{
    const QByteArray body = co_await _fetch(std::move(params));
    try {
        co_return co_await decodeJsonOffUi(body);
    } catch (const JsonDecodeError &) {
        throw XtreamException(unexpectedText());
    }
}

QCoro::Task<AccountInfo> XtreamApi::login()
{
    Params none;
    const QJsonValue value = co_await _get(std::move(none));
    if (!value.isObject())
        throw XtreamException(invalidResponseText());
    const QJsonObject response = value.toObject();
    const QJsonValue userInfo = response.value(QLatin1String("user_info"));
    const QJsonValue auth = userInfo.isObject() ? userInfo.toObject().value(QLatin1String("auth")) : QJsonValue();
    if (coerce::scalarText(auth) != QLatin1String("1"))
        throw XtreamException(badCredentialsText());
    const AccountInfo account = xtream::accountOf(response);
    if (!account.isActive())
        throw XtreamException(QCoreApplication::translate("Service", "Account is %1.").arg(account.status));
    co_return account;
}

QCoro::Task<QList<Category>> XtreamApi::liveCategories()
{
    co_return co_await _getMapped<QList<Category>>(
        actionParams("get_live_categories"),
        [](const QJsonValue &v) { return recordlists::objectsOf<Category>(v, &xtream::categoryOf); });
}

QCoro::Task<QList<Category>> XtreamApi::vodCategories()
{
    co_return co_await _getMapped<QList<Category>>(
        actionParams("get_vod_categories"),
        [](const QJsonValue &v) { return recordlists::objectsOf<Category>(v, &xtream::categoryOf); });
}

QCoro::Task<QList<Category>> XtreamApi::seriesCategories()
{
    co_return co_await _getMapped<QList<Category>>(
        actionParams("get_series_categories"),
        [](const QJsonValue &v) { return recordlists::objectsOf<Category>(v, &xtream::categoryOf); });
}

QCoro::Task<QList<LiveChannel>> XtreamApi::liveChannels(const QString &categoryId)
{
    const QString wanted = categoryId; // the caller's text may not outlive the first suspension
    if (m_channels.isEmpty()) {
        const auto alive = m_lifetime.guard();
        QList<LiveChannel> channels =
            co_await _getBuilt<QList<LiveChannel>>(actionParams("get_live_streams"), &xtream::channels);
        if (!alive)
            throw XtreamException(closedText());
        m_channels = std::move(channels);
    }
    // As const: QCoro's return_value moves from a non-const lvalue, which
    // would empty the cache.
    if (wanted.isEmpty())
        co_return std::as_const(m_channels);
    QList<LiveChannel> out;
    for (const LiveChannel &channel : std::as_const(m_channels)) {
        if (channel.inCategory(wanted))
            out.append(channel);
    }
    co_return out;
}

QCoro::Task<PagedResult<Movie>> XtreamApi::moviesPaged(const MoviesQuery &queryIn)
{
    const MoviesQuery query = queryIn;
    const QString key = query.categoryId.isNull() ? QString(QLatin1String("")) : query.categoryId;
    std::shared_ptr<const MovieCatalog> catalog = m_movies.value(key);
    if (!catalog) {
        const auto alive = m_lifetime.guard();
        Params params = actionParams("get_vod_streams");
        if (!query.categoryId.isNull())
            params.append({QStringLiteral("category_id"), query.categoryId});
        catalog = co_await _getBuilt<std::shared_ptr<const MovieCatalog>>(params, [](const QByteArray &body) {
            auto built = std::make_shared<MovieCatalog>();
            built->movies = xtream::movies(body);
            built->lowerNames.reserve(built->movies.size());
            for (const Movie &movie : std::as_const(built->movies))
                built->lowerNames.append(movie.name.toLower());
            return std::shared_ptr<const MovieCatalog>(std::move(built));
        });
        if (!alive)
            throw XtreamException(closedText());
        m_movies.insert(key, catalog);
    }

    const QString search = query.search.trimmed().toLower();
    if (!(m_view && m_view->source == catalog && m_view->query == search && m_view->sort == query.sort)) {
        MovieView view;
        view.source = catalog;
        view.query = search;
        view.sort = query.sort;
        if (search.isEmpty()) {
            view.items = catalog->movies;
        } else {
            const std::vector<qsizetype> ranked = _rank(catalog->lowerNames, search);
            view.items.reserve(qsizetype(ranked.size()));
            for (qsizetype i : ranked)
                view.items.append(catalog->movies.at(i));
        }
        // A search in default order keeps its relevance order.
        if (search.isEmpty() || query.sort != SortMode::defaultOrder)
            view.items = applySort(view.items, query.sort);
        m_view = std::move(view);
    }

    const QList<Movie> &all = m_view->items;
    const qsizetype length = all.size();
    const qsizetype start = std::clamp<qint64>(query.offset, 0, length);
    const qsizetype end = std::clamp<qint64>(query.offset + query.limit, 0, length);
    PagedResult<Movie> page;
    if (end > start)
        page.items = all.mid(start, end - start);
    page.hasMore = end < length;
    page.total = length;
    co_return page;
}

QCoro::Task<QList<Series>> XtreamApi::series(const QString &categoryId, const QString &search)
{
    const QString wanted = search;
    Params params = actionParams("get_series");
    if (!categoryId.isNull())
        params.append({QStringLiteral("category_id"), categoryId});
    const QList<Series> all = co_await _getBuilt<QList<Series>>(params, &xtream::series);
    co_return _filter(all, wanted, [](const Series &s) { return s.name; });
}

QCoro::Task<SeasonList> XtreamApi::seriesEpisodes(qint64 seriesId)
{
    Params params = actionParams("get_series_info", QStringLiteral("series_id"), QString::number(seriesId));
    const QByteArray body = co_await _fetch(std::move(params));
    std::function<SeasonList()> build = [body]() { return xtream::seasonsOf(body); };
    try {
        if (jsondecode::needsWorker(body))
            co_return co_await jsondecode::runOnWorker<SeasonList>(std::move(build));
        co_return build();
    } catch (const JsonDecodeError &) {
        throw XtreamException(unexpectedText());
    }
}

QCoro::Task<QList<EpgEntry>> XtreamApi::_epg(Params params)
{
    co_return co_await _getMapped<QList<EpgEntry>>(std::move(params), &xtream::epgListings);
}

QCoro::Task<QList<EpgEntry>> XtreamApi::shortEpg(qint64 channelId, int limit)
{
    Params params = actionParams("get_short_epg", QStringLiteral("stream_id"), QString::number(channelId),
                                 QStringLiteral("limit"), QString::number(limit));
    co_return co_await _epg(std::move(params));
}

QCoro::Task<QList<EpgEntry>> XtreamApi::archiveEpg(qint64 channelId)
{
    // Unlike shortEpg, this sends no limit.
    Params params = actionParams("get_simple_data_table", QStringLiteral("stream_id"), QString::number(channelId));
    co_return co_await _epg(std::move(params));
}

QString XtreamApi::streamBase(const QString &kind) const
{
    // Credentials go into the path exactly as entered; servers expect them raw.
    return m_profile->baseUrl() + QLatin1Char('/') + kind + QLatin1Char('/') + m_profile->username + QLatin1Char('/')
        + m_profile->password + QLatin1Char('/');
}

// Xtream streams need no headers of their own.
QCoro::Task<StreamSource> XtreamApi::liveUrl(const LiveChannel &channel)
{
    co_return StreamSource{streamBase(QStringLiteral("live")) + QString::number(channel.id) + QStringLiteral(".m3u8"),
                           {}};
}

QCoro::Task<StreamSource> XtreamApi::catchupUrl(const LiveChannel &channel, const EpgEntry &entry)
{
    co_return StreamSource{streamBase(QStringLiteral("timeshift")) + QString::number(entry.durationMinutes())
                               + QLatin1Char('/') + entry.catchupStart() + QLatin1Char('/')
                               + QString::number(channel.id) + QStringLiteral(".m3u8"),
                           {}};
}

QCoro::Task<StreamSource> XtreamApi::movieUrl(const Movie &movie)
{
    co_return StreamSource{
        streamBase(QStringLiteral("movie")) + QString::number(movie.id) + QLatin1Char('.') + movie.extension, {}};
}

QCoro::Task<StreamSource> XtreamApi::episodeUrl(const Episode &episode)
{
    co_return StreamSource{streamBase(QStringLiteral("series")) + episode.id + QLatin1Char('.') + episode.extension,
                           {}};
}

QCoro::Task<bool> XtreamApi::movieHasSeasons(const Movie &)
{
    // The answer does not depend on the movie and needs no request; seasons are obtained through
    // seriesEpisodes.
    co_return false;
}
