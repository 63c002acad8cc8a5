#include "state/favorites.h"

#include <algorithm>

Favorites::Favorites(const Storage &storage, QObject *parent) : QObject(parent), m_storage(storage) {}

void Favorites::adopt(std::optional<QString> serviceId, ChannelIdSet channels, QList<Movie> movies,
                      QList<Series> series)
{
    m_serviceId = std::move(serviceId);
    m_channelIds = std::move(channels);
    m_movies = std::move(movies);
    m_series = std::move(series);
    ++m_revision;
    emit favoritesRevisionChanged();
}

template <typename T, typename Save>
void Favorites::replace(T &field, T value, Save save)
{
    field = std::move(value);
    ++m_revision;
    const auto announce = [this] {
        emit favoritesRevisionChanged();
        emit changed();
    };
    try {
        save();
    } catch (...) {
        announce();
        throw;
    }
    announce();
}

bool Favorites::isFavorite(qint64 channelId) const
{
    return m_channelIds.contains(channelId);
}

void Favorites::toggleFavorite(qint64 channelId)
{
    if (!m_serviceId)
        return;
    ChannelIdSet ids = m_channelIds;
    if (!ids.removeAll(channelId))
        ids.append(channelId);
    const QString id = *m_serviceId;
    replace(m_channelIds, std::move(ids), [&] { m_storage.saveFavorites(id, m_channelIds); });
}

bool Favorites::isMovieFavorite(qint64 movieId) const
{
    return std::any_of(m_movies.cbegin(), m_movies.cend(), [movieId](const Movie &m) { return m.id == movieId; });
}

void Favorites::toggleMovieFavorite(const Movie &movie)
{
    if (!m_serviceId)
        return;
    QList<Movie> movies;
    for (const Movie &m : std::as_const(m_movies)) {
        if (m.id != movie.id)
            movies.append(m);
    }
    if (movies.size() == m_movies.size())
        movies.prepend(movie);
    const QString id = *m_serviceId;
    replace(m_movies, std::move(movies), [&] { m_storage.saveMovieFavorites(id, m_movies); });
}

bool Favorites::isSeriesFavorite(qint64 seriesId) const
{
    return std::any_of(m_series.cbegin(), m_series.cend(), [seriesId](const Series &s) { return s.id == seriesId; });
}

void Favorites::toggleSeriesFavorite(const Series &entry)
{
    if (!m_serviceId)
        return;
    QList<Series> series;
    for (const Series &s : std::as_const(m_series)) {
        if (s.id != entry.id)
            series.append(s);
    }
    if (series.size() == m_series.size())
        series.prepend(entry);
    const QString id = *m_serviceId;
    replace(m_series, std::move(series), [&] { m_storage.saveSeriesFavorites(id, m_series); });
}
