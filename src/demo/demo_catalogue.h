#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The invented content of the demo service: channels, films and series with
// made-up names, and a programme schedule laid out around a given time. The
// same every run, so saved favourites stay valid.
class DemoCatalogue
{
public:
    struct Category
    {
        QString id;
        QString name;
        bool adult = false;
    };
    struct Channel
    {
        int id = 0;
        int number = 0;
        QString name;
        QString categoryId;
        bool archive = false;
    };
    struct Movie
    {
        int id = 0;
        QString name;
        QString categoryId;
        int year = 0;
        double rating = 0;
        QString plot;
        QString extension; // "mp4" (progressive) or "m3u8" (AES-128 HLS)
        int seasons = 0;   // above 0: a title that is really a series
        qint64 added = 0;  // seconds since the epoch
        int minutes = 0;
    };
    struct Series
    {
        int id = 0;
        QString name;
        QString categoryId;
        double rating = 0;
        QString plot;
        int year = 0;
        int seasons = 0;
        qint64 added = 0;
    };
    struct Programme
    {
        QDateTime start; // UTC
        QDateTime stop;
        QString title;
        QString description;
    };

    static constexpr int kEpisodesBase = 3; // episodes in a season: 3 to 5
    // One film ("The Crimson Compass") plays a longer file than the others.
    static constexpr int kFeatureFilmId = 1003;
    static constexpr int kFeatureSeconds = 240;

    DemoCatalogue();

    const QList<Category> &liveCategories() const { return m_liveCategories; }
    const QList<Category> &movieCategories() const { return m_movieCategories; }
    const QList<Category> &seriesCategories() const { return m_seriesCategories; }
    const QList<Channel> &channels() const { return m_channels; }
    const QList<Movie> &movies() const { return m_movies; }
    const QList<Series> &series() const { return m_series; }

    // The text drawn into each channel's picture, by channel id.
    QHash<int, QString> channelLabels() const;

    const Channel *channel(int id) const;
    const Movie *movie(int id) const;
    const Series *seriesById(int id) const;

    // Episodes in a season of a series (or of a film with seasons).
    static int episodesIn(int ownerId, int season);
    // Half-hour programmes of a channel from `from` (inclusive, rounded down
    // to the half hour) for `count` slots.
    QList<Programme> schedule(const Channel &channel, const QDateTime &from, int count) const;

private:
    QList<Category> m_liveCategories;
    QList<Category> m_movieCategories;
    QList<Category> m_seriesCategories;
    QList<Channel> m_channels;
    QList<Movie> m_movies;
    QList<Series> m_series;
};
