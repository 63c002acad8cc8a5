#include "search_index.h"

namespace {

template <typename T, typename Name>
QList<QString> lowerNames(const QList<T> &list, Name name)
{
    QList<QString> out;
    out.reserve(list.size());
    for (const T &item : list)
        out.append(name(item).toLower());
    return out;
}

} // namespace

void SearchIndex::setChannels(QList<LiveChannel> channels)
{
    m_channels = std::move(channels);
    m_channelNames = lowerNames(m_channels, [](const LiveChannel &c) { return c.displayName(); });
    m_last.clear();
}

void SearchIndex::setMovies(QList<Movie> movies)
{
    m_movies = std::move(movies);
    m_movieNames = lowerNames(m_movies, [](const Movie &m) { return m.name; });
    m_last.clear();
}

void SearchIndex::setSeries(QList<Series> series)
{
    m_series = std::move(series);
    m_seriesNames = lowerNames(m_series, [](const Series &s) { return s.name; });
    m_last.clear();
}

void SearchIndex::narrow(const QList<QString> &names, const QString &needle, const std::vector<int> *from,
                         std::vector<int> &out)
{
    std::vector<int> next;
    if (from) {
        next.reserve(from->size());
        for (int i : *from)
            if (names.at(i).contains(needle))
                next.push_back(i);
    } else {
        for (int i = 0; i < names.size(); ++i)
            if (names.at(i).contains(needle))
                next.push_back(i);
    }
    out = std::move(next);
}

const SearchIndex::Matches &SearchIndex::match(const QString &query)
{
    const QString needle = query.trimmed().toLower();
    if (needle == m_last && !needle.isEmpty())
        return m_matches;
    if (needle.isEmpty()) {
        m_matches = {};
        m_last.clear();
        return m_matches;
    }
    const bool extends = !m_last.isEmpty() && needle.startsWith(m_last);
    narrow(m_channelNames, needle, extends ? &m_matches.channels : nullptr, m_matches.channels);
    narrow(m_movieNames, needle, extends ? &m_matches.movies : nullptr, m_matches.movies);
    narrow(m_seriesNames, needle, extends ? &m_matches.series : nullptr, m_matches.series);
    m_last = needle;
    return m_matches;
}
