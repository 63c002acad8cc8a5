#pragma once

#include "domain/records.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

// The favourites pseudo-category every catalogue lists after its "All" row:
// one id and one label for all of them.
namespace favorites {

inline QString categoryId()
{
    return QStringLiteral("fav");
}

inline QString categoryLabel()
{
    return QCoreApplication::translate("Favorites", "★ Favorites");
}

inline Category category()
{
    return {categoryId(), categoryLabel(), false};
}

inline bool isCategory(const std::optional<QString> &id)
{
    return id && *id == categoryId();
}

} // namespace favorites
