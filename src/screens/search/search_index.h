#pragma once

#include "domain/records.h"

#include <QList>
#include <QString>

#include <vector>

// Matching names against what the user types, over the whole lists the
// client holds: channels, movies and series. A query that extends the last
// one is looked for only among the last one's matches, so typing stays quick
// over hundreds of thousands of names.
class SearchIndex
{
public:
    enum class Kind { Channel, Movie, Series };

    void setChannels(QList<LiveChannel> channels);
    void setMovies(QList<Movie> movies);
    void setSeries(QList<Series> series);

    const QList<LiveChannel> &channels() const { return m_channels; }
    const QList<Movie> &movies() const { return m_movies; }
    const QList<Series> &series() const { return m_series; }

    // Positions in each list whose names contain `query` (any case), in list
    // order; empty for a blank query.
    struct Matches
    {
        std::vector<int> channels;
        std::vector<int> movies;
        std::vector<int> series;
    };
    const Matches &match(const QString &query);

private:
    // Which characters a text holds, one bit each (letters and digits
    // exactly, the rest shared): a name lacking one of the query's bits
    // cannot match, and a one-letter query is answered by its bit alone.
    static quint64 maskOf(QStringView text);
    struct Names
    {
        QList<QString> lower;
        std::vector<quint64> masks;
    };
    static Names namesOf(QList<QString> lower);
    static void narrow(const Names &names, const QString &needle, const std::vector<int> *from,
                       std::vector<int> &out);

    QList<LiveChannel> m_channels;
    QList<Movie> m_movies;
    QList<Series> m_series;
    Names m_channelNames;
    Names m_movieNames;
    Names m_seriesNames;
    QString m_last;
    Matches m_matches;
};
