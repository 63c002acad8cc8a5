#include "catalog_item_source.h"

QCoro::Task<QList<CatalogItem>> WholeListSource::search(QString, std::optional<QString>, SortMode)
{
    co_return {};
}
