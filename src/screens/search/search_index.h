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
    enum class Kind { Channel, Movie, Series, Programme };

    // A programme of the guide the client holds, by its channel's position.
    struct Programme
    {
        int channel = 0;
        EpgEntry entry;
    };

    void setChannels(QList<LiveChannel> channels);
    // What is on each channel now and next, by position (empty: not known);
    // a channel is found by these titles as well as by its name.
    void setChannelTitles(QList<QString> titles);
    void setProgrammes(QList<Programme> programmes);
    void setMovies(QList<Movie> movies);
    void setSeries(QList<Series> series);

    const QList<LiveChannel> &channels() const { return m_channels; }
    const QList<Movie> &movies() const { return m_movies; }
    const QList<Series> &series() const { return m_series; }
    const QList<Programme> &programmes() const { return m_programmes; }

    // Positions in each list whose names contain `query` (any case), in list
    // order; empty for a blank query.
    struct Matches
    {
        std::vector<int> channels;
        std::vector<int> movies;
        std::vector<int> series;
        std::vector<int> programmes;
    };
    const Matches &match(const QString &query);

private:
    // Which characters a text holds, one bit each (letters and digits
    // exactly, the rest shared): a name lacking one of the query's bits
    // cannot match, and a one-letter query is answered by its bit alone.
    static quint64 maskOf(QStringView text);
    // Which pairs of neighbouring characters it holds, hashed to one bit
    // each: most names that hold the query's letters but not as the query
    // spells them are passed over without a text search.
    static quint64 pairsOf(QStringView text);
    struct Names
    {
        QList<QString> lower;
        std::vector<quint64> masks;
        std::vector<quint64> pairs;
    };
    static Names namesOf(QList<QString> lower);
    static void narrow(const Names &names, const QString &needle, const std::vector<int> *from,
                       std::vector<int> &out);

    QList<LiveChannel> m_channels;
    QList<Movie> m_movies;
    QList<Series> m_series;
    QList<Programme> m_programmes;
    Names m_channelNames;
    Names m_channelTitles;
    Names m_programmeNames;
    // Channels found by name and by title, kept apart for narrowing.
    std::vector<int> m_byName, m_byTitle;
    Names m_movieNames;
    Names m_seriesNames;
    QString m_last;
    Matches m_matches;
};
