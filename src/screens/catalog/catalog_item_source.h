#pragma once

#include "catalog_item.h"
#include "domain/sort.h"
#include "providers/iptv_backend.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// Where the catalogue scaffold's categories and items come from. A paged
// source hands out the pages the service cuts (it searches and sorts there);
// a whole-list source hands out a category's whole list, which the scaffold
// reveals in steps and searches itself unless the source searches the
// service. Tasks may fail with a sentence, and may outlive the source: they
// take what they need by value.
class CatalogItemSource
{
public:
    virtual ~CatalogItemSource() = default;
    virtual QCoro::Task<QList<Category>> categories() = 0;
    virtual bool paged() const = 0;
};

class PagedItemSource : public CatalogItemSource
{
public:
    struct Query
    {
        std::optional<QString> categoryId; // none: all
        std::optional<QString> search;     // none: no search
        SortMode sort = SortMode::defaultOrder;
        qint64 offset = 0;
        qint64 limit = 0;
    };

    bool paged() const final { return true; }
    virtual QCoro::Task<PagedResult<CatalogItem>> page(Query query) = 0;
};

class WholeListSource : public CatalogItemSource
{
public:
    bool paged() const final { return false; }
    // (category id or none: all)
    virtual QCoro::Task<QList<CatalogItem>> items(std::optional<QString> categoryId, SortMode sort) = 0;
    // Whether a search asks the service rather than filtering the list here.
    virtual bool searchesService() const { return false; }
    // Asked only when searchesService().
    virtual QCoro::Task<QList<CatalogItem>> search(QString text, std::optional<QString> categoryId, SortMode sort);
};
