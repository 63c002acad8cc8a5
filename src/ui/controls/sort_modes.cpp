/*
 * Translates between the SortMode values of the domain code and the names QML works with. Lists go
 * out as names, and a name coming in is turned back with fromName() before it is used.
 */
#include "ui/controls/sort_modes.h"

#include "domain/sort.h"

namespace {
QStringList names(const QList<SortMode> &modes)
{
    QStringList result;
    for (SortMode mode : modes)
        result << sortmode::name(mode);
    return result;
}
} // namespace

QStringList SortModes::all() const
{
    return names(sortmode::all());
}

QStringList SortModes::liveModes() const
{
    return names(sortmode::liveModes());
}

QStringList SortModes::movieModes() const
{
    return names(sortmode::movieModes());
}

QString SortModes::label(const QString &name) const
{
    return sortmode::label(sortmode::fromName(name));
}

bool SortModes::isDefault(const QString &name) const
{
    return sortmode::fromName(name) == SortMode::defaultOrder;
}
