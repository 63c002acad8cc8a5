#pragma once

#include "domain/records.h"
#include "storage/storage.h"

#include <QObject>
#include <QString>

#include <optional>

// The favourite channels, movies and series of the service in use, kept in
// the store per service. Nothing happens while no service is in use. Every
// toggle ends with exactly one changed().
class Favorites : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int favoritesRevision READ favoritesRevision NOTIFY favoritesRevisionChanged)

public:
    explicit Favorites(const Storage &storage, QObject *parent = nullptr);

    const ChannelIdSet &favoriteChannelIds() const { return m_channelIds; }
    const QList<Movie> &favoriteMovies() const { return m_movies; }
    const QList<Series> &favoriteSeries() const { return m_series; }
    // Goes up whenever a favourite of any kind is added or removed.
    int favoritesRevision() const { return m_revision; }

    // The toggles throw StorageError when the save fails; the new list holds
    // and is announced either way.
    Q_INVOKABLE bool isFavorite(qint64 channelId) const;
    void toggleFavorite(qint64 channelId);
    Q_INVOKABLE bool isMovieFavorite(qint64 movieId) const;
    void toggleMovieFavorite(const Movie &movie);
    Q_INVOKABLE bool isSeriesFavorite(qint64 seriesId) const;
    void toggleSeriesFavorite(const Series &series);

signals:
    void changed();
    void favoritesRevisionChanged();

private:
    friend class AppState;
    // The lists of the service now in use (none after a logout); AppState's
    // operation ends with changed().
    void adopt(std::optional<QString> serviceId, ChannelIdSet channels, QList<Movie> movies, QList<Series> series);
    // The service in use was edited: its favourites are saved under its new id.
    void follow(const QString &serviceId) { m_serviceId = serviceId; }

    // Sets the list, saves it, and announces the new revision.
    template <typename T, typename Save>
    void replace(T &field, T value, Save save);

    Storage m_storage;
    std::optional<QString> m_serviceId;
    ChannelIdSet m_channelIds;
    QList<Movie> m_movies;
    QList<Series> m_series;
    int m_revision = 0;
};
