/*
 * Feeds the item area of a catalogue in two ways. A paged source gathers pages from the service
 * and appends them to the host's model as they arrive; a whole-list source keeps complete lists
 * and picks, filters and cuts them anew in shown(). Both start a coroutine per request, store the
 * answer and call itemsChanged(), upon which the host asks shown(). A counter raised with each new
 * start tells late answers from wanted ones. The host must be attached before any of this runs.
 */
#include "catalog_item_source.h"

#include "core/count_text.h"

#include <QCoreApplication>

#include "ui/browser/category_browser.h"

#include <QTimer>

#include <exception>

namespace {

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

QList<CatalogItem> CatalogItemSource::visibleOf(const QList<CatalogItem> &items) const
{
    // Channels are judged as whole records, movies and series by flag, category and title. The
    // order of the items is kept.
    const ContentFilter filter = host().browser().filter();
    if (!filter.adultHidden())
        return items;
    QList<CatalogItem> kept;
    kept.reserve(items.size());
    for (const CatalogItem &item : items) {
        const LiveChannel *channel = item.channel();
        if (channel ? !filter.hidesChannel(*channel) : !filter.hidesEntry(item.censored(), item.categoryId(), item.title))
            kept.append(item);
    }
    return kept;
}

// ---- paged

qint64 PagedItemSource::pageLimit() const
{
    return std::max<qint64>(42, host().revealStep());
}

void PagedItemSource::reload()
{
    if (host().browser().selectedRow() < 0)
        return;
    // Pages still on their way for the former category, search or sort carry the old number and
    // are dropped in runPage().
    const int generation = ++m_generation;
    m_loaded.clear();
    m_visible.clear();
    // Emptied here because runPage() only appends to the model.
    host().itemModel().show({});
    m_more = false;
    m_total.reset();
    m_error.clear();
    // Set before the host is told, or shown() would report an empty category instead of the
    // spinner.
    m_loading = true;
    host().itemsChanged();
    runPage(generation, 0, true, false);
}

void PagedItemSource::searchEdited()
{
    // The service searches: the typing should pause first.
    host().debounceSearch();
}

void PagedItemSource::filterChanged()
{
    // m_loaded also keeps the hidden items, so opening the lock brings them back without asking
    // the service again.
    m_visible = visibleOf(m_loaded);
    host().itemModel().show(m_visible);
    host().itemsChanged();
}

void PagedItemSource::loadMore(bool stepIn)
{
    // One page at a time: a second request now would use the same offset and add the same items
    // twice.
    if (m_loading || !m_more)
        return;
    m_loading = true;
    host().itemsChanged();
    // The offset counts hidden items too: with 42 loaded and 2 of them hidden, the next page
    // starts at 42, not at 40.
    runPage(m_generation, m_loaded.size(), false, stepIn);
}

bool PagedItemSource::requestMore()
{
    // While a page is already loading the answer is still true, but loadMore() starts no second
    // request.
    if (!m_more)
        return false;
    loadMore(true);
    return true;
}

QCoro::Task<void> PagedItemSource::runPage(int generation, qint64 offset, bool first, bool stepIn)
{
    const auto alive = host().aliveGuard();
    const auto mine = ownGuard();
    const CategoryBrowser &browser = host().browser();
    // Arguments are made before the wait: g++ 12 destroys temporaries of a
    // conditional inside a co_await expression twice.
    const QString trimmed = browser.trimmedSearch();
    std::optional<QString> search;
    if (!trimmed.isEmpty())
        search = trimmed;
    const Query query{browser.selectedId(), search, browser.sort(), offset, pageLimit()};
    PagedResult<CatalogItem> result;
    std::exception_ptr failure;
    try {
        auto task = page(query);
        result = co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    // The guards are tested before m_generation, which may be read only while this source exists.
    // A superseded run leaves m_loading alone, as the flag now belongs to the newer run.
    if (!alive || !mine || generation != m_generation)
        co_return;
    m_loading = false;
    // The loaded items and m_more stay as they were, so a later loadMore() asks for the same
    // offset again. After a failed first page m_more is false and a reload() is needed.
    if (failure) {
        m_error = failureText(failure);
        host().itemsChanged();
        co_return;
    }
    m_error.clear();
    m_loaded.append(result.items);
    const QList<CatalogItem> shownNow = visibleOf(result.items);
    m_visible.append(shownNow);
    host().itemModel().append(shownNow);
    m_more = result.hasMore;
    // The first page settles the total even when it brings none; a later page without one keeps
    // the known number.
    if (first || result.total)
        m_total = result.total;
    host().itemsChanged();
    // The first page follows a reload, not a key press at the end of the grid, so the focus is not
    // moved.
    if (first)
        co_return;
    if (result.items.isEmpty() && m_more)
        loadMore(stepIn);
    else if (stepIn && !shownNow.isEmpty())
        host().stepIn();
}

ShownItems PagedItemSource::shown()
{
    using State = ShownItems::State;
    const CategoryBrowser &browser = host().browser();
    ShownItems s;
    if (browser.selectedRow() < 0)
        return s;
    const QString search = browser.trimmedSearch();
    s.hasMore = m_more;
    s.loadingMore = m_loading;
    // The order of the cases matters: loading wins over an old error, and an error wins over
    // m_more, so a failed page is not asked for again by itself. Once there are visible items, the
    // grid stays up whatever happens to later pages.
    if (m_visible.isEmpty()) {
        if (m_loading) {
            s.state = State::Spinner;
        } else if (!m_error.isEmpty()) {
            s.state = State::Failed;
            s.error = m_error;
        } else if (m_more) {
            // Every item so far is hidden: go on to the next page by itself.
            s.state = State::Spinner;
            const auto alive = host().aliveGuard();
            // Put off to the event loop because loadMore() calls itemsChanged(), which leads back
            // here. By then a reload or an opened lock may have changed things, so both are
            // checked again; of several queued calls, loadMore() lets one through.
            QTimer::singleShot(0, [this, alive, generation = m_generation] {
                if (alive && generation == m_generation && m_visible.isEmpty())
                    loadMore(false);
            });
        } else {
            s.state = State::Empty;
            s.emptyForSearch = !browser.searchText().isEmpty();
            s.emptyText = s.emptyForSearch ? QCoreApplication::translate("Catalog", "Nothing matches %1").arg(quoted(search))
                                           : QCoreApplication::translate("Catalog", "Nothing in this category");
        }
        return s;
    }
    s.state = State::Grid;
    const qint64 count = m_visible.size();
    const QString title = host().itemsTitle();
    QStringList parts;
    // A total smaller than what is on show is not believed. With 42 visible items, a total of 500
    // gives "42 of 500", while no total gives "42 … so far" as long as more pages follow.
    if (!m_total || *m_total < count)
        parts << (m_more ? QCoreApplication::translate("Catalog", "%1 %2 so far") : QCoreApplication::translate("Catalog", "%1 %2")).arg(count).arg(title);
    else
        parts << QCoreApplication::translate("Catalog", "%1 of %2 %3").arg(count).arg(*m_total).arg(title);
    if (browser.sort() != SortMode::defaultOrder)
        parts << QCoreApplication::translate("Catalog", "sorted by %1").arg(sortmode::label(browser.sort()).toLower());
    if (!search.isEmpty())
        parts << QCoreApplication::translate("Catalog", "matching %1").arg(quoted(search));
    if (m_loading)
        parts << QCoreApplication::translate("Catalog", "loading more…");
    else if (m_more)
        parts << QCoreApplication::translate("Catalog", "keep going for more");
    s.caption = parts.join(QStringLiteral(" · "));
    return s;
}

// ---- whole list

QCoro::Task<QList<CatalogItem>> WholeListSource::search(QString, std::optional<QString>, SortMode)
{
    // Not called while searchesService() is false. A source that turns it on must override this,
    // or its searches all end without a match.
    co_return {};
}

void WholeListSource::reload()
{
    const CategoryBrowser &browser = host().browser();
    // An answer for the category or sort chosen before no longer matches this number and is thrown
    // away.
    const int token = ++m_itemsToken;
    m_pending.reset();
    m_pendingError.clear();
    runList(items(browser.selectedId(), browser.sort()), token, false);
    m_revealed = host().revealStep();
    // A search still in the field is asked again at once for the new category and sort, without
    // waiting for a typing pause.
    if (searchesService() && !browser.trimmedSearch().isEmpty())
        requestSearch();
    host().itemsChanged();
}

void WholeListSource::resetServerSearch()
{
    // Raising the number drops an answer still on its way; otherwise it would be stored after the
    // reset.
    ++m_searchToken;
    m_serverSearchRequested = false;
    m_serverSearch.reset();
    m_serverSearchError.clear();
}

void WholeListSource::searchEdited()
{
    // A changed search starts again from the first step, however far the list was revealed.
    m_revealed = host().revealStep();
    if (searchesService()) {
        if (!host().browser().trimmedSearch().isEmpty())
            host().debounceSearch();
        else
            resetServerSearch();
    }
    // Until the typing pauses, shown() filters the loaded list by title or, after an earlier
    // service search, keeps showing that answer.
    host().itemsChanged();
}

void WholeListSource::searchSettled()
{
    if (!searchesService() || host().browser().trimmedSearch().isEmpty())
        return;
    requestSearch();
    host().itemsChanged();
}

void WholeListSource::searchCleared()
{
    resetServerSearch();
    m_revealed = host().revealStep();
    host().itemsChanged();
}

void WholeListSource::requestSearch()
{
    const CategoryBrowser &browser = host().browser();
    // If "ma" is asked as 1 and "mat" as 2, the answer to 1 is ignored even when it comes last.
    const int token = ++m_searchToken;
    // With the flag set and neither answer nor error stored, shown() gives the spinner and
    // searchAnswerPending() is true.
    m_serverSearchRequested = true;
    m_serverSearch.reset();
    m_serverSearchError.clear();
    runList(search(browser.trimmedSearch(), browser.selectedId(), browser.sort()), token, true);
}

QCoro::Task<void> WholeListSource::runList(QCoro::Task<QList<CatalogItem>> task, int token, bool search)
{
    const auto alive = host().aliveGuard();
    const auto mine = ownGuard();
    QList<CatalogItem> list;
    std::exception_ptr failure;
    try {
        list = co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    // The newest request wins.
    if (!alive || !mine || token != (search ? m_searchToken : m_itemsToken))
        co_return;
    // Items and search have separate slots and counters, so neither answer can displace the other.
    QString &error = search ? m_serverSearchError : m_pendingError;
    std::optional<QList<CatalogItem>> &kept = search ? m_serverSearch : m_pending;
    if (failure)
        error = failureText(failure);
    else
        kept = list;
    host().itemsChanged();
}

bool WholeListSource::requestMore()
{
    if (!m_cut)
        return false;
    // Counted from the rows on show. With a step of 50 and 120 items the grid goes from 50 to 100
    // to 120, and then m_cut is false and the end is reached.
    m_revealed = int(host().itemModel().rowCount()) + host().revealStep();
    host().itemsChanged();
    // The longer list is announced first, as the focus needs a new tile to go to.
    host().stepIn();
    return true;
}

void WholeListSource::showMore()
{
    if (!m_cut)
        return;
    m_revealed = int(host().itemModel().rowCount()) + host().revealStep();
    host().itemsChanged();
}

ShownItems WholeListSource::shown()
{
    using State = ShownItems::State;
    const CategoryBrowser &browser = host().browser();
    CatalogItemListModel &model = host().itemModel();
    ShownItems s;
    // Cleared first, so that after an early return below neither requestMore() nor showMore() does
    // anything.
    m_cut = false;
    if (browser.selectedRow() < 0) {
        model.show({});
        return s;
    }
    const QString searchLower = browser.searchLower();
    const bool serverShown = searchesService() && !searchLower.isEmpty() && m_serverSearchRequested;
    const QString &failure = serverShown ? m_serverSearchError : m_pendingError;
    const std::optional<QList<CatalogItem>> &source = serverShown ? m_serverSearch : m_pending;
    // No error and no list means the answer is still awaited; an empty list is an answer and is
    // handled further down.
    if (!failure.isEmpty() || !source) {
        model.show({});
        s.state = failure.isEmpty() ? State::Spinner : State::Failed;
        s.error = failure;
        return s;
    }
    QList<CatalogItem> list = visibleOf(*source);
    // The service has already matched its own answer, perhaps by more than the title, so it is not
    // filtered again.
    if (!searchLower.isEmpty() && !serverShown) {
        QList<CatalogItem> matching;
        for (const CatalogItem &item : std::as_const(list))
            if (item.title.toLower().contains(searchLower))
                matching.append(item);
        list = matching;
    }
    if (list.isEmpty()) {
        model.show({});
        s.state = State::Empty;
        s.emptyForSearch = !browser.searchText().isEmpty();
        s.emptyText = s.emptyForSearch ? QCoreApplication::translate("Catalog", "Nothing matches %1").arg(quoted(searchLower))
                                       : QCoreApplication::translate("Catalog", "Nothing in this category");
        return s;
    }
    const qsizetype total = list.size();
    qsizetype count = total;
    const int step = host().revealStep();
    if (step > 0)
        count = std::min<qsizetype>(total, std::max(m_revealed, step));
    // Lists are cut only without search text: a search shows all its matches at once.
    m_cut = browser.searchText().isEmpty() && step > 0 && count < total;
    s.state = State::Grid;
    s.hasMore = m_cut;
    const QString title = host().itemsTitle();
    if (!searchLower.isEmpty())
        s.caption = countText("Catalog", QT_TRANSLATE_N_NOOP("Catalog", "%n match(es)"), int(total), "%n match", "%n matches");
    else if (m_cut)
        s.caption = QCoreApplication::translate("Catalog", "%1 of %2 %3 · keep going for more, or search").arg(count).arg(total).arg(title);
    else
        s.caption = QCoreApplication::translate("Catalog", "%1 %2").arg(total).arg(title);
    model.show(m_cut ? list.mid(0, count) : list);
    return s;
}
