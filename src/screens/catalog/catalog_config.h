#pragma once

#include "catalog_item.h"
#include "domain/sort.h"
#include "providers/iptv_backend.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// How a screen sets up the catalogue browser: what it shows, where the items
// come from and what the actions do. Loaders may throw; the message of the
// failure is shown. Absent functions turn the matching control off.
struct CatalogConfig
{
    using CategoriesLoader = std::function<QCoro::Task<QList<Category>>()>;
    // (category id or none, sort)
    using ItemsLoader = std::function<QCoro::Task<QList<CatalogItem>>(std::optional<QString>, SortMode)>;
    // (category id or none, search or none, sort, offset, limit)
    using PageLoader = std::function<QCoro::Task<PagedResult<CatalogItem>>(
        std::optional<QString>, std::optional<QString>, SortMode, qint64, qint64)>;
    // (search, category id or none, sort)
    using SearchLoader = std::function<QCoro::Task<QList<CatalogItem>>(QString, std::optional<QString>, SortMode)>;
    using Action = std::function<void(const CatalogItem &)>;
    using Test = std::function<bool(const CatalogItem &)>;

    QString title;
    QString icon;
    CategoriesLoader categoriesLoader;
    ItemsLoader itemsLoader;
    PageLoader pageLoader;      // set: paged mode, itemsLoader unused
    SearchLoader searchLoader;  // whole-list mode only
    Action onOpen;
    QList<SortMode> sortModes;  // empty: no sort control
    QString sortName;           // empty: the chosen mode is not remembered
    QList<Category> leadingCategories;
    bool posterGrid = true;
    int revealStep = 0;         // 0: none
    bool colourKeys = false;
    Test isFavoriteItem;
    Action toggleFavoriteItem;
    Action downloadItem;
    Test isDownloadedItem;
    QString backgroundAsset;
};
