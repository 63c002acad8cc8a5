#pragma once

#include "domain/records.h"

#include <QString>

#include <optional>
#include <variant>

// One tile of a catalogue grid, made by the owning screen from a record.
// The actions of the screen receive it back and read the record from `source`.
struct CatalogItem
{
    QString title;
    std::optional<QString> imageUrl;
    QString badge;
    std::variant<Movie, Series, LiveChannel> source;

    static CatalogItem fromMovie(const Movie &movie);
    static CatalogItem fromSeries(const Series &series);
    static CatalogItem fromChannel(const LiveChannel &channel);

    const Movie *movie() const { return std::get_if<Movie>(&source); }
    const Series *series() const { return std::get_if<Series>(&source); }
    const LiveChannel *channel() const { return std::get_if<LiveChannel>(&source); }
    // Same record: same kind and id.
    bool sameRecord(const CatalogItem &other) const;
    // The record's category id ("" when it has none).
    QString categoryId() const;
    // The service's own adult flag (series carry none).
    bool censored() const;
};
