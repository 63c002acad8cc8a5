#pragma once

#include "catalog_scaffold_controller.h"
#include "core/lifetime.h"

#include <QtQml/qqmlregistration.h>

// The Movies catalogue: paged from the service, favourites searched and
// paged locally, films played, series opened in the series detail screen,
// films downloaded through the download screen.
class MoviesController : public CatalogScaffoldController
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit MoviesController(QObject *parent = nullptr);

    // One page of the favourite movies: filtered by every word of `search`
    // (any order), sorted, then cut at offset … offset + limit.
    static PagedResult<Movie> favoritesPage(const QList<Movie> &favorites, const QString &search, SortMode sort,
                                            qint64 offset, qint64 limit);
    // The download id of a movie on the active service ("" when none).
    QString downloadId(const Movie &movie) const;

    void openMovie(const Movie &movie) { runOpen(movie); }
    void downloadMovie(const Movie &movie) { runDownload(movie); }

protected:
    CatalogConfig makeConfig() override;

private:
    QCoro::Task<void> runOpen(Movie movie);
    QCoro::Task<void> runDownload(Movie movie);
};
