/*
 * Names, labels and lists the sort modes, and orders channels and movies by them. Mode names
 * round-trip: fromName() searches all() for the mode whose name() equals the given text. Both
 * applySort() overloads pick a key and a comparison by mode and leave the work to stableSortBy(),
 * which sorts positions instead of records; a mode without a case of its own gives the input back.
 */
#include "domain/sort.h"

#include <QCoreApplication>

#include <algorithm>
#include <numeric>
#include <vector>

namespace sortmode {

const QList<SortMode> &all()
{
    static const QList<SortMode> values{SortMode::defaultOrder, SortMode::channelNumber, SortMode::nameAsc,
                                        SortMode::nameDesc, SortMode::rating, SortMode::newest, SortMode::oldest};
    return values;
}

QString name(SortMode mode)
{
    switch (mode) {
    case SortMode::defaultOrder: return QStringLiteral("defaultOrder");
    case SortMode::channelNumber: return QStringLiteral("channelNumber");
    case SortMode::nameAsc: return QStringLiteral("nameAsc");
    case SortMode::nameDesc: return QStringLiteral("nameDesc");
    case SortMode::rating: return QStringLiteral("rating");
    case SortMode::newest: return QStringLiteral("newest");
    case SortMode::oldest: return QStringLiteral("oldest");
    }
    return QString();
}

// Translated on each call, so the text depends on the language in force; name() gives the fixed
// form that fromName() can read back.
QString label(SortMode mode)
{
    switch (mode) {
    case SortMode::defaultOrder: return QCoreApplication::translate("SortMode", "Default");
    case SortMode::channelNumber: return QCoreApplication::translate("SortMode", "Channel number");
    case SortMode::nameAsc: return QCoreApplication::translate("SortMode", "Name (A–Z)");
    case SortMode::nameDesc: return QCoreApplication::translate("SortMode", "Name (Z–A)");
    case SortMode::rating: return QCoreApplication::translate("SortMode", "Rating (high first)");
    case SortMode::newest: return QCoreApplication::translate("SortMode", "Recently added");
    case SortMode::oldest: return QCoreApplication::translate("SortMode", "Oldest first");
    }
    return QString();
}

bool descending(SortMode mode)
{
    return mode == SortMode::nameDesc || mode == SortMode::rating || mode == SortMode::newest;
}

SortMode fromName(const QString &text)
{
    for (SortMode mode : all()) {
        if (name(mode) == text)
            return mode;
    }
    return SortMode::defaultOrder;
}

const QList<SortMode> &liveModes()
{
    static const QList<SortMode> modes{SortMode::defaultOrder, SortMode::channelNumber, SortMode::nameAsc,
                                       SortMode::nameDesc};
    return modes;
}

const QList<SortMode> &movieModes()
{
    static const QList<SortMode> modes{SortMode::defaultOrder, SortMode::newest, SortMode::nameAsc,
                                       SortMode::nameDesc, SortMode::rating, SortMode::oldest};
    return modes;
}

} // namespace sortmode

double ratingValue(const QString &rating)
{
    bool ok = false;
    const double v = rating.trimmed().toDouble(&ok);
    // Text such as " 7.5 " gives 7.5, while empty text gives -1 and so lands below a rating of 0
    // when sorted high first.
    return ok ? v : -1.0;
}

namespace {

// Sorts by a precomputed key per element; ties keep input order.
template <typename T, typename Key, typename Less>
QList<T> stableSortBy(const QList<T> &items, Key keyOf, Less less)
{
    using K = decltype(keyOf(items.front()));
    const qsizetype n = items.size();
    // Each key is made once per element, not once per comparison, which matters for names because
    // nameKey() builds a new string.
    std::vector<K> keys;
    keys.reserve(n);
    for (const T &item : items)
        keys.push_back(keyOf(item));
    std::vector<qsizetype> order(n);
    std::iota(order.begin(), order.end(), 0);
    // std::sort alone does not keep ties in order, so equal keys fall back to their position. Keys
    // 5, 2, 5 give the order 1, 0, 2 with std::less and 0, 2, 1 with std::greater, the two fives
    // in input order both times.
    std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        if (less(keys[a], keys[b]))
            return true;
        if (less(keys[b], keys[a]))
            return false;
        return a < b;
    });
    QList<T> out;
    out.reserve(n);
    for (qsizetype i : order)
        out.append(items.at(i));
    return out;
}

// Lower-cased name compared by plain UTF-16 code units.
QString nameKey(const QString &name)
{
    // Without this "Zed" would stand before "alpha", since capital letters have lower code units
    // than small ones.
    return name.toLower();
}

} // namespace

QList<LiveChannel> applySort(const QList<LiveChannel> &channels, SortMode mode)
{
    if (channels.isEmpty())
        return channels;
    switch (mode) {
    case SortMode::channelNumber:
        return stableSortBy(channels, [](const LiveChannel &c) { return c.number; }, std::less<qint64>());
    case SortMode::nameAsc:
        return stableSortBy(channels, [](const LiveChannel &c) { return nameKey(c.name); }, std::less<QString>());
    case SortMode::nameDesc:
        return stableSortBy(channels, [](const LiveChannel &c) { return nameKey(c.name); }, std::greater<QString>());
    // Rating, newest and oldest end up here too, since a channel record holds neither a rating nor
    // a time it was added.
    default:
        return channels;
    }
}

QList<Movie> applySort(const QList<Movie> &movies, SortMode mode)
{
    if (movies.isEmpty())
        return movies;
    switch (mode) {
    case SortMode::nameAsc:
        return stableSortBy(movies, [](const Movie &m) { return nameKey(m.name); }, std::less<QString>());
    case SortMode::nameDesc:
        return stableSortBy(movies, [](const Movie &m) { return nameKey(m.name); }, std::greater<QString>());
    case SortMode::rating:
        return stableSortBy(movies, [](const Movie &m) { return ratingValue(m.rating); }, std::greater<double>());
    case SortMode::newest:
        return stableSortBy(movies, [](const Movie &m) { return m.added; }, std::greater<qint64>());
    case SortMode::oldest:
        return stableSortBy(movies, [](const Movie &m) { return m.added; }, std::less<qint64>());
    // A movie has no channel number, so channelNumber keeps the input order just as defaultOrder
    // does.
    default:
        return movies;
    }
}
