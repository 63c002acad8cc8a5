#pragma once

#include "catalog_item.h"
#include "catalog_item_source.h"
#include "domain/sort.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

// How a screen sets up the catalogue browser: what it shows, where the items
// come from and what the actions do. Absent actions turn the matching
// control off.
struct CatalogConfig
{
    using Action = std::function<void(const CatalogItem &)>;
    using Test = std::function<bool(const CatalogItem &)>;

    QString title;
    QString icon;
    // A PagedItemSource (paged mode) or a WholeListSource (whole-list mode).
    std::shared_ptr<CatalogItemSource> source;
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
    // How far a title was watched, 0..1; absent: no progress bars.
    std::function<double(const CatalogItem &)> progressOf;
    QString backgroundAsset;
};
