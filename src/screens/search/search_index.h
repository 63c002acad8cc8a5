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
    static void narrow(const QList<QString> &names, const QString &needle, const std::vector<int> *from,
                       std::vector<int> &out);

    QList<LiveChannel> m_channels;
    QList<Movie> m_movies;
    QList<Series> m_series;
    QList<QString> m_channelNames;
    QList<QString> m_movieNames;
    QList<QString> m_seriesNames;
    QString m_last;
    Matches m_matches;
};
