#pragma once

#include "domain/records.h"

#include <QList>
#include <QString>

enum class SortMode { defaultOrder, channelNumber, nameAsc, nameDesc, rating, newest, oldest };

namespace sortmode {
// Every value in declared order.
const QList<SortMode> &all();
QString name(SortMode mode);         // "nameAsc"
QString label(SortMode mode);        // "Name (A–Z)"
bool descending(SortMode mode);
// The value with exactly that name, else defaultOrder.
SortMode fromName(const QString &name);
// Modes each catalogue offers, in menu order.
const QList<SortMode> &liveModes();
const QList<SortMode> &movieModes();
} // namespace sortmode

// Stable sorts. Modes that do not apply return the input list itself
// (an implicitly shared copy of the same data, nothing re-ordered).
QList<LiveChannel> applySort(const QList<LiveChannel> &channels, SortMode mode);
QList<Movie> applySort(const QList<Movie> &movies, SortMode mode);
// Rating text as a number for sorting; -1 when it does not parse.
double ratingValue(const QString &rating);
