/*
 * Checks the arguments of the guide and search commands, queries the backend and joins the answers
 * into JSON text. Bad input is reported by throwing a sentence meant for the user, before any
 * request is made. Both commands await their requests one after another and return the text only
 * when it is complete.
 */
#include "cli/cli_guide.h"

#include "cli/cli_json.h"

#include <QDateTime>

#include <stdexcept>

namespace {

// Local to this file, so code elsewhere can catch it only through a base such as
// std::runtime_error.
class GuideFailure : public std::runtime_error
{
public:
    explicit GuideFailure(const QString &sentence) : std::runtime_error(sentence.toStdString()) {}
};

} // namespace

namespace cliguide {

// A whole number is tried first, so "20270102" is read as seconds and not as a compact date. The
// argument `what` names the value in the error sentence.
qint64 parseTime(const QString &text, const QString &what)
{
    const QString t = text.trimmed();
    bool ok = false;
    const qint64 seconds = t.toLongLong(&ok);
    if (ok)
        return seconds;
    // ISO-8601; without a zone it is the local time.
    const QDateTime at = QDateTime::fromString(t, Qt::ISODate);
    if (!at.isValid())
        throw GuideFailure(QStringLiteral("%1 must be a date and time such as 2027-01-02T18:00, or Unix seconds.").arg(what));
    return at.toSecsSinceEpoch();
}

// The category is taken by value because the coroutine outlives the call that started it; the
// backend is a reference and must live until the end.
QCoro::Task<QByteArray> guide(IptvBackend &api, qint64 from, qint64 to, QString categoryId)
{
    if (to <= from)
        throw GuideFailure(QStringLiteral("--to must be later than --from."));
    // The limit is 777600 seconds, and a span of exactly that length passes.
    if (to - from > kMaxSpan)
        throw GuideFailure(QStringLiteral("The time span may be at most 9 days."));
    const QList<LiveChannel> channels = co_await api.liveChannels(categoryId);
    QByteArray out("[");
    bool first = true;
    // One request for each channel, in the order of the channel list.
    for (const LiveChannel &c : channels) {
        const QList<EpgEntry> programmes = co_await api.guide(c, from, to);
        if (!first)
            out += ',';
        first = false;
        out += "{\"channel\":";
        out += clijson::record(c).toJsonText();
        out += ",\"programmes\":";
        out += clijson::list(programmes);
        out += '}';
    }
    out += ']';
    co_return out;
}

QCoro::Task<QByteArray> search(IptvBackend &api, QString words, bool hasSeries)
{
    // Trims the ends and joins inner runs of white space, so "  late   news " searches for "late
    // news".
    const QString needle = words.simplified();
    if (needle.isEmpty())
        throw GuideFailure(QStringLiteral("Give the words to search for."));
    QList<LiveChannel> channels;
    const QList<LiveChannel> all = co_await api.liveChannels();
    // Channels are matched here, ignoring case, while films and series are left to the backend.
    // The first 200 matches are kept.
    for (const LiveChannel &c : all)
        if (c.displayName().contains(needle, Qt::CaseInsensitive) && channels.size() < kMaxResults)
            channels.append(c);
    MoviesQuery query;
    query.search = needle;
    query.limit = kMaxResults;
    const PagedResult<Movie> movies = co_await api.moviesPaged(query);
    QList<Series> series;
    // Without series the list stays empty, and the key is still printed with [].
    if (hasSeries) {
        series = co_await api.series(QString(), needle);
        if (series.size() > kMaxResults)
            series = series.mid(0, kMaxResults);
    }
    QByteArray out("{\"channels\":");
    out += clijson::list(channels);
    out += ",\"movies\":";
    out += clijson::list(movies.items);
    out += ",\"series\":";
    out += clijson::list(series);
    out += '}';
    co_return out;
}

} // namespace cliguide
