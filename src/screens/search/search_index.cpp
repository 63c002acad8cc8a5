/*
 * Finds the positions of names that contain a typed text, ignoring case. Each setter keeps
 * lower-cased names with two 64-bit fingerprints per name, and forgets the last query because the
 * kept positions would refer to the old list. match() then runs narrow() over each list, which
 * tests the fingerprints before the costlier text search. Channels go in before their titles,
 * since setChannels() drops the titles.
 */
#include "search_index.h"

#include <algorithm>
#include <iterator>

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

quint64 SearchIndex::maskOf(QStringView text)
{
    quint64 mask = 0;
    // Letters take bits 0 to 25, digits 26 to 35, and other characters share 36 to 63: "a1" sets
    // bits 0 and 27, a space (32 % 28 = 4) sets bit 40.
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c >= u'a' && c <= u'z')
            mask |= quint64(1) << (c - u'a');
        else if (c >= u'0' && c <= u'9')
            mask |= quint64(1) << (26 + c - u'0');
        else
            mask |= quint64(1) << (36 + c % 28);
    }
    return mask;
}

quint64 SearchIndex::pairsOf(QStringView text)
{
    quint64 mask = 0;
    // "ab" gives 97 * 31 + 98 = 3105, and 3105 % 64 sets bit 33. A text of one character has no
    // pair and yields 0, which rules out no name.
    for (qsizetype i = 1; i < text.size(); ++i)
        mask |= quint64(1) << ((text[i - 1].unicode() * 31u + text[i].unicode()) % 64u);
    return mask;
}

SearchIndex::Names SearchIndex::namesOf(QList<QString> lower)
{
    Names names;
    names.masks.reserve(size_t(lower.size()));
    names.pairs.reserve(size_t(lower.size()));
    for (const QString &n : std::as_const(lower)) {
        names.masks.push_back(maskOf(n));
        names.pairs.push_back(pairsOf(n));
    }
    names.lower = std::move(lower);
    return names;
}

void SearchIndex::setChannels(QList<LiveChannel> channels)
{
    m_channels = std::move(channels);
    m_channelNames = namesOf(lowerNames(m_channels, [](const LiveChannel &c) { return c.displayName(); }));
    m_channelTitles = {};
    m_last.clear();
}

void SearchIndex::setMovies(QList<Movie> movies)
{
    m_movies = std::move(movies);
    m_movieNames = namesOf(lowerNames(m_movies, [](const Movie &m) { return m.name; }));
    m_last.clear();
}

void SearchIndex::setSeries(QList<Series> series)
{
    m_series = std::move(series);
    m_seriesNames = namesOf(lowerNames(m_series, [](const Series &s) { return s.name; }));
    m_last.clear();
}

void SearchIndex::setChannelTitles(QList<QString> titles)
{
    // One per channel, so positions stay those of the channels.
    titles.resize(m_channels.size());
    for (QString &t : titles)
        t = t.toLower();
    m_channelTitles = namesOf(std::move(titles));
    m_last.clear();
}

void SearchIndex::setProgrammes(QList<Programme> programmes)
{
    m_programmes = std::move(programmes);
    m_programmeNames = namesOf(lowerNames(m_programmes, [](const Programme &p) { return p.entry.title; }));
    m_last.clear();
}

void SearchIndex::narrow(const Names &names, const QString &needle, const std::vector<int> *from,
                         std::vector<int> &out)
{
    const quint64 want = maskOf(needle);
    const char16_t first = needle.front().unicode();
    // One letter or digit: its bit is the answer.
    const bool exact = needle.size() == 1 && ((first >= u'a' && first <= u'z') || (first >= u'0' && first <= u'9'));
    const quint64 wantPairs = pairsOf(needle);
    // Shared bits can let a wrong name through but never drop a right one, so contains() has the
    // final say.
    auto matches = [&](int i) {
        if ((names.masks[size_t(i)] & want) != want || (names.pairs[size_t(i)] & wantPairs) != wantPairs)
            return false;
        return exact || names.lower.at(i).contains(needle);
    };
    // match() passes the same vector as source and target when narrowing, so the result is built
    // apart and moved in only after the reading ends.
    std::vector<int> next;
    if (from) {
        next.reserve(from->size());
        for (int i : *from)
            if (matches(i))
                next.push_back(i);
    } else {
        const int count = int(names.lower.size());
        for (int i = 0; i < count; ++i)
            if (matches(i))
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
    // A name containing "news" also contains "new", so going from one to the other needs only the
    // earlier matches; deleting a letter scans the whole lists again.
    const bool extends = !m_last.isEmpty() && needle.startsWith(m_last);
    narrow(m_channelNames, needle, extends ? &m_byName : nullptr, m_byName);
    narrow(m_channelTitles, needle, extends ? &m_byTitle : nullptr, m_byTitle);
    m_matches.channels.clear();
    // set_union needs both inputs ascending, which narrow() keeps, and lists a channel found by
    // both name and title once.
    std::set_union(m_byName.begin(), m_byName.end(), m_byTitle.begin(), m_byTitle.end(),
                   std::back_inserter(m_matches.channels));
    narrow(m_programmeNames, needle, extends ? &m_matches.programmes : nullptr, m_matches.programmes);
    narrow(m_movieNames, needle, extends ? &m_matches.movies : nullptr, m_matches.movies);
    narrow(m_seriesNames, needle, extends ? &m_matches.series : nullptr, m_matches.series);
    m_last = needle;
    return m_matches;
}
