#pragma once

#include "catalog_item.h"
#include "catalog_item_list_model.h"
#include "core/lifetime.h"
#include "domain/sort.h"
#include "providers/iptv_backend.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class CategoryBrowser;

// What the item area of a catalogue shows.
struct ShownItems
{
    // In the order of CatalogScaffoldController::ItemsState.
    enum class State { NoCategory, Spinner, Failed, Empty, Grid };
    State state = State::NoCategory;
    QString caption, error, emptyText;
    bool emptyForSearch = false, loadingMore = false, hasMore = false;
    bool operator==(const ShownItems &) const = default;
};

// The screen an item source fills: what it reads there and tells it.
class CatalogItemHost
{
public:
    virtual const CategoryBrowser &browser() const = 0;
    virtual CatalogItemListModel &itemModel() = 0;
    // False once the screen is gone; taken before a wait.
    virtual Lifetime::Guard aliveGuard() const = 0;
    virtual QString itemsTitle() const = 0;
    // Items revealed at a time in a whole list; 0: all at once.
    virtual int revealStep() const = 0;
    // Typed search text should wait for the typing to pause; searchSettled() follows.
    virtual void debounceSearch() = 0;
    // What is shown changed: the host asks shown() and publishes it.
    virtual void itemsChanged() = 0;
    // More items arrived for a key press at the end of the grid: focus goes on.
    virtual void stepIn() = 0;

protected:
    ~CatalogItemHost() = default;
};

// Where a catalogue's categories and items come from, and how the item area
// follows the selected category, the search and the sort. Two kinds:
// a PagedItemSource reads the pages the service cuts (it searches and sorts
// there); a WholeListSource reads a category's whole list, reveals it in
// steps and searches it here unless the service searches. A screen derives
// from one of them and supplies the service calls, whose tasks take what
// they need by value (they may outlive the source).
class CatalogItemSource
{
public:
    virtual ~CatalogItemSource() = default;
    void attach(CatalogItemHost *host) { m_host = host; }

    virtual QCoro::Task<QList<Category>> categories() = 0;
    virtual bool paged() const = 0;

    // Starts over for the selected category.
    virtual void reload() = 0;
    // The search text changed (the browser has it already).
    virtual void searchEdited() = 0;
    // The typing paused.
    virtual void searchSettled() = 0;
    // The search was closed, or cleared once an item opened.
    virtual void searchCleared() = 0;
    // The adult lock opened or closed.
    virtual void filterChanged() = 0;
    // The end of the grid was reached by a key: true when more items come.
    virtual bool requestMore() = 0;
    // The grid was scrolled to its end.
    virtual void showMore() = 0;
    // What the item area shows now; puts the items in the host's model.
    virtual ShownItems shown() = 0;
    // An answer to a search is still awaited.
    virtual bool searchAnswerPending() const { return false; }

protected:
    CatalogItemHost &host() const { return *m_host; }
    // False after a wait once this source is gone (the host's guard says the
    // same of the host; a coroutine of a source checks both).
    Lifetime::Guard ownGuard() const { return m_lifetime.guard(); }
    // The items the adult lock leaves visible.
    QList<CatalogItem> visibleOf(const QList<CatalogItem> &items) const;

private:
    CatalogItemHost *m_host = nullptr;
    Lifetime m_lifetime;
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

    void reload() override;
    void searchEdited() override;
    void searchSettled() override { reload(); }
    void searchCleared() override { reload(); }
    void filterChanged() override;
    bool requestMore() override;
    void showMore() override { loadMore(false); }
    ShownItems shown() override;
    // Rows per page request: 42, or the reveal step when larger.
    qint64 pageLimit() const;

private:
    void loadMore(bool stepIn);
    QCoro::Task<void> runPage(int generation, qint64 offset, bool first, bool stepIn);

    QList<CatalogItem> m_loaded;
    QList<CatalogItem> m_visible;
    bool m_more = false;
    std::optional<qint64> m_total;
    bool m_loading = false;
    QString m_error;
    int m_generation = 0;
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

    void reload() override;
    void searchEdited() override;
    void searchSettled() override;
    void searchCleared() override;
    void filterChanged() override { host().itemsChanged(); }
    bool requestMore() override;
    void showMore() override;
    ShownItems shown() override;
    bool searchAnswerPending() const override
    {
        return m_serverSearchRequested && !m_serverSearch && m_serverSearchError.isEmpty();
    }

private:
    void requestSearch();
    void resetServerSearch();
    // Waits for a whole list (items or server search) and keeps it if still wanted.
    QCoro::Task<void> runList(QCoro::Task<QList<CatalogItem>> task, int token, bool search);

    int m_itemsToken = 0;
    std::optional<QList<CatalogItem>> m_pending;
    QString m_pendingError;
    int m_searchToken = 0;
    bool m_serverSearchRequested = false;
    std::optional<QList<CatalogItem>> m_serverSearch;
    QString m_serverSearchError;
    int m_revealed = 0;
    // Whether the shown list is cut at the reveal count.
    bool m_cut = false;
};
