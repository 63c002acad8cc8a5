#include "catalog_scaffold_controller.h"

#include "core/lifetime.h"
#include "core/clock.h"
#include "ui/navigation.h"

#include <QMetaObject>
#include <QTimer>

#include <exception>

using namespace std::chrono_literals;

namespace {

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

CatalogScaffoldController::CatalogScaffoldController(QObject *parent) : QObject(parent)
{
    auto *b = &m_browser;
    connect(b, &CategoryBrowser::selectedRowChanged, this, &CatalogScaffoldController::selectedRowChanged);
    connect(b, &CategoryBrowser::drilledInChanged, this, &CatalogScaffoldController::drilledInChanged);
    connect(b, &CategoryBrowser::categoryOffsetChanged, this, &CatalogScaffoldController::categoryOffsetChanged);
    connect(b, &CategoryBrowser::savedCategoryOffsetChanged, this,
            &CatalogScaffoldController::savedCategoryOffsetChanged);
    connect(b, &CategoryBrowser::searchTextChanged, this, &CatalogScaffoldController::searchTextChanged);
    connect(b, &CategoryBrowser::sortModeChanged, this, &CatalogScaffoldController::sortModeChanged);
    connect(b, &CategoryBrowser::undrilled, this, &CatalogScaffoldController::undrilled);
    connect(b, &CategoryBrowser::stateChanged, this, &CatalogScaffoldController::onStateChanged);
    connect(b, &CategoryBrowser::opened, this, [this](int row, bool drill) {
        select(row);
        if (drill)
            m_browser.drillIn();
    });
}

CatalogScaffoldController::~CatalogScaffoldController()
{
    m_lifetime.end();
    cancelDebounce();
}

void CatalogScaffoldController::setAppState(AppState *state)
{
    if (state == m_state || m_started || !state)
        return;
    m_state = state;
    m_started = true;
    m_config = makeConfig();
    m_itemModel.setMarks(m_config.isFavoriteItem, m_config.isDownloadedItem);
    emit appStateChanged();
    emit configChanged();
    // Restores the remembered sort mode, when this catalogue remembers one.
    m_browser.start(state, {m_config.leadingCategories, m_config.sortModes, m_config.sortName});
    loadCategories();
}

void CatalogScaffoldController::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
    if (active)
        emit focusContentRequested();
    else
        m_browser.relock();
}

QStringList CatalogScaffoldController::sortModes() const
{
    QStringList names;
    for (SortMode mode : m_config.sortModes)
        names << sortmode::name(mode);
    return names;
}

// ---- categories

void CatalogScaffoldController::loadCategories()
{
    if (!m_state || !m_config.source)
        return;
    runCategories();
}

QCoro::Task<void> CatalogScaffoldController::runCategories()
{
    const auto alive = m_lifetime.guard();
    const int token = ++m_categoriesToken;
    if (!m_categoriesLoading) {
        m_categoriesLoading = true;
        emit categoriesLoadingChanged();
        emit loadingChanged();
    }
    if (!m_categoriesError.isEmpty()) {
        m_categoriesError.clear();
        emit categoriesErrorChanged();
        emit errorChanged();
    }
    QList<Category> loaded;
    std::exception_ptr failure;
    try {
        loaded = co_await m_config.source->categories();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive || token != m_categoriesToken)
        co_return;
    m_categoriesLoading = false;
    if (failure) {
        m_categoriesError = failureText(failure);
        emit categoriesLoadingChanged();
        emit categoriesErrorChanged();
        emit loadingChanged();
        emit errorChanged();
        co_return;
    }
    m_browser.setCategories(loaded);
    emit categoriesLoadingChanged();
    emit loadingChanged();
    if (m_browser.categories().isEmpty()) {
        emit selectedRowChanged();
        refresh();
        co_return;
    }
    select(m_browser.firstUnlockedRow());
}

void CatalogScaffoldController::openCategory(int row, bool drill)
{
    m_browser.open(row, drill);
}

void CatalogScaffoldController::select(int row)
{
    m_browser.relockUnlessAdult(m_browser.categories().at(row));
    m_browser.setSelectedRow(row);
    if (paged()) {
        loadFirstPage();
        return;
    }
    requestItems();
    m_revealed = m_config.revealStep;
    if (serverSearch() && !trimmedSearch().isEmpty())
        requestSearch();
    refresh();
}

void CatalogScaffoldController::reselect()
{
    if (m_browser.selectedRow() >= 0)
        select(m_browser.selectedRow());
}

QList<CatalogItem> CatalogScaffoldController::visibleOf(const QList<CatalogItem> &items) const
{
    const ContentFilter filter = m_browser.filter();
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

void CatalogScaffoldController::onStateChanged(bool adultHiddenChanged, bool favoritesChanged)
{
    if (adultHiddenChanged) {
        if (paged()) {
            m_visible = visibleOf(m_loaded);
            m_itemModel.show(m_visible);
        }
        refresh();
    }
    if (favoritesChanged)
        refreshMarks();
}

// ---- search and sort

void CatalogScaffoldController::setSearchText(const QString &text)
{
    if (!m_browser.setSearchText(text))
        return;
    m_revealed = m_config.revealStep;
    cancelDebounce();
    if (const std::optional<int> row = m_browser.searchDrillRow()) {
        m_browser.keepOffset();
        if (!m_browser.isSelected(*row))
            select(*row);
        m_browser.setDrilledIn(true);
        emit editSearchRequested();
    }
    if (paged()) {
        debounce(++m_debounce);
        return;
    }
    if (serverSearch()) {
        if (!trimmedSearch().isEmpty()) {
            debounce(++m_debounce);
        } else {
            ++m_searchToken;
            m_serverSearchRequested = false;
            m_serverSearch.reset();
            m_serverSearchError.clear();
        }
    }
    refresh();
}

QCoro::Task<void> CatalogScaffoldController::debounce(int token)
{
    const auto alive = m_lifetime.guard();
    m_sleepingDebounce = token;
    co_await Clock::current().sleep(450ms);
    if (!alive || token != m_debounce)
        co_return;
    m_sleepingDebounce = -1;
    if (paged()) {
        loadFirstPage();
    } else if (serverSearch() && !trimmedSearch().isEmpty()) {
        requestSearch();
        refresh();
    }
}

void CatalogScaffoldController::clearSearch()
{
    ++m_searchToken;
    m_serverSearchRequested = false;
    m_serverSearch.reset();
    m_serverSearchError.clear();
    m_revealed = m_config.revealStep;
    m_browser.clearSearch();
}

void CatalogScaffoldController::setNarrowSearchOpen(bool open)
{
    if (open == m_narrowSearchOpen)
        return;
    m_narrowSearchOpen = open;
    emit narrowSearchOpenChanged();
    if (open) {
        emit editSearchRequested();
        return;
    }
    cancelDebounce();
    clearSearch();
    if (paged())
        loadFirstPage();
    else
        refresh();
}

void CatalogScaffoldController::setSort(const QString &name)
{
    if (m_browser.setSort(name))
        reselect();
}

// ---- paged mode

void CatalogScaffoldController::loadFirstPage()
{
    if (!paged() || m_browser.selectedRow() < 0)
        return;
    const int generation = ++m_generation;
    m_loaded.clear();
    m_visible.clear();
    m_itemModel.show({});
    m_more = false;
    m_total.reset();
    m_pageError.clear();
    m_pageLoading = true;
    refresh();
    runPage(generation, 0, true, false);
}

void CatalogScaffoldController::loadMorePage(bool stepIn)
{
    if (!paged() || m_pageLoading || !m_more)
        return;
    m_pageLoading = true;
    refresh();
    runPage(m_generation, m_loaded.size(), false, stepIn);
}

QCoro::Task<void> CatalogScaffoldController::runPage(int generation, qint64 offset, bool first, bool stepIn)
{
    const auto alive = m_lifetime.guard();
    // Arguments are made before the wait: g++ 12 destroys temporaries of a
    // conditional inside a co_await expression twice.
    const QString trimmed = trimmedSearch();
    std::optional<QString> search;
    if (!trimmed.isEmpty())
        search = trimmed;
    const PagedItemSource::Query query{selectedId(), search, sort(), offset, pageLimit()};
    PagedResult<CatalogItem> page;
    std::exception_ptr failure;
    try {
        auto task = static_cast<PagedItemSource &>(*m_config.source).page(query);
        page = co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive || generation != m_generation)
        co_return;
    m_pageLoading = false;
    if (failure) {
        m_pageError = failureText(failure);
        refresh();
        co_return;
    }
    m_pageError.clear();
    m_loaded.append(page.items);
    const QList<CatalogItem> shown = visibleOf(page.items);
    m_visible.append(shown);
    m_itemModel.append(shown);
    m_more = page.hasMore;
    if (first || page.total)
        m_total = page.total;
    refresh();
    if (first)
        co_return;
    if (page.items.isEmpty() && m_more)
        loadMorePage(stepIn);
    else if (stepIn && !shown.isEmpty())
        emit stepInRequested();
}

// ---- whole-list mode

void CatalogScaffoldController::requestItems()
{
    if (!m_config.source || paged())
        return;
    const int token = ++m_itemsToken;
    m_pending.reset();
    m_pendingError.clear();
    runList(wholeSource().items(selectedId(), sort()), token, false);
}

QCoro::Task<void> CatalogScaffoldController::runList(QCoro::Task<QList<CatalogItem>> task, int token, bool search)
{
    const auto alive = m_lifetime.guard();
    QList<CatalogItem> items;
    std::exception_ptr failure;
    try {
        items = co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    // The newest request wins.
    if (!alive || token != (search ? m_searchToken : m_itemsToken))
        co_return;
    QString &error = search ? m_serverSearchError : m_pendingError;
    std::optional<QList<CatalogItem>> &list = search ? m_serverSearch : m_pending;
    if (failure)
        error = failureText(failure);
    else
        list = items;
    refresh();
}

void CatalogScaffoldController::requestSearch()
{
    const int token = ++m_searchToken;
    m_serverSearchRequested = true;
    m_serverSearch.reset();
    m_serverSearchError.clear();
    runList(wholeSource().search(trimmedSearch(), selectedId(), sort()), token, true);
}

// ---- what is shown

void CatalogScaffoldController::refresh()
{
    if (paged())
        refreshPaged();
    else
        refreshWhole();
}

void CatalogScaffoldController::refreshPaged()
{
    Shown s;
    if (m_browser.selectedRow() < 0) {
        publish(s);
        return;
    }
    const QString search = trimmedSearch();
    s.hasMore = m_more;
    s.loadingMore = m_pageLoading;
    if (m_visible.isEmpty()) {
        if (m_pageLoading) {
            s.state = ItemsState::Spinner;
        } else if (!m_pageError.isEmpty()) {
            s.state = ItemsState::Failed;
            s.error = m_pageError;
        } else if (m_more) {
            // Every item so far is hidden: go on to the next page by itself.
            s.state = ItemsState::Spinner;
            QTimer::singleShot(0, this, [this, generation = m_generation] {
                if (generation == m_generation && m_visible.isEmpty())
                    loadMorePage(false);
            });
        } else {
            s.state = ItemsState::Empty;
            s.emptyForSearch = !searchText().isEmpty();
            s.emptyText = s.emptyForSearch ? QStringLiteral("Nothing matches ") + quoted(search)
                                           : QStringLiteral("Nothing in this category");
        }
        publish(s);
        return;
    }
    s.state = ItemsState::Grid;
    const qint64 count = m_visible.size();
    QStringList parts;
    if (!m_total || *m_total < count)
        parts << QString::number(count) + QLatin1Char(' ') + m_config.title + (m_more ? QStringLiteral(" so far") : QString());
    else
        parts << QString::number(count) + QStringLiteral(" of ") + QString::number(*m_total) + QLatin1Char(' ')
                     + m_config.title;
    if (sort() != SortMode::defaultOrder)
        parts << QStringLiteral("sorted by ") + sortmode::label(sort()).toLower();
    if (!search.isEmpty())
        parts << QStringLiteral("matching ") + quoted(search);
    if (m_pageLoading)
        parts << QStringLiteral("loading more…");
    else if (m_more)
        parts << QStringLiteral("keep going for more");
    s.caption = parts.join(QStringLiteral(" · "));
    publish(s);
}

void CatalogScaffoldController::refreshWhole()
{
    Shown s;
    m_cut = false;
    if (m_browser.selectedRow() < 0) {
        m_itemModel.show({});
        publish(s);
        return;
    }
    const QString searchLower = m_browser.searchLower();
    const bool serverShown = serverSearch() && !searchLower.isEmpty() && m_serverSearchRequested;
    const QString &failure = serverShown ? m_serverSearchError : m_pendingError;
    const std::optional<QList<CatalogItem>> &source = serverShown ? m_serverSearch : m_pending;
    if (!failure.isEmpty() || !source) {
        m_itemModel.show({});
        s.state = failure.isEmpty() ? ItemsState::Spinner : ItemsState::Failed;
        s.error = failure;
        publish(s);
        return;
    }
    QList<CatalogItem> list = visibleOf(*source);
    if (!searchLower.isEmpty() && !serverShown) {
        QList<CatalogItem> matching;
        for (const CatalogItem &item : std::as_const(list))
            if (item.title.toLower().contains(searchLower))
                matching.append(item);
        list = matching;
    }
    if (list.isEmpty()) {
        m_itemModel.show({});
        s.state = ItemsState::Empty;
        s.emptyForSearch = !searchText().isEmpty();
        s.emptyText = s.emptyForSearch ? QStringLiteral("Nothing matches ") + quoted(searchLower)
                                       : QStringLiteral("Nothing in this category");
        publish(s);
        return;
    }
    const qsizetype total = list.size();
    qsizetype shown = total;
    const int step = m_config.revealStep;
    if (step > 0)
        shown = std::min<qsizetype>(total, std::max(m_revealed, step));
    m_cut = searchText().isEmpty() && step > 0 && shown < total;
    s.state = ItemsState::Grid;
    s.hasMore = m_cut;
    if (!searchLower.isEmpty())
        s.caption = QString::number(total) + QStringLiteral(" match") + (total == 1 ? QString() : QStringLiteral("es"));
    else if (m_cut)
        s.caption = QString::number(shown) + QStringLiteral(" of ") + QString::number(total) + QLatin1Char(' ')
                    + m_config.title + QStringLiteral(" · keep going for more, or search");
    else
        s.caption = QString::number(total) + QLatin1Char(' ') + m_config.title;
    m_itemModel.show(m_cut ? list.mid(0, shown) : list);
    publish(s);
}

void CatalogScaffoldController::publish(const Shown &s)
{
    const Shown old = m_shown;
    const bool oldLoading = loading();
    const QString oldError = error();
    m_shown = s;
    if (old.state != s.state)
        emit itemsStateChanged();
    if (old.caption != s.caption)
        emit captionChanged();
    if (old.loadingMore != s.loadingMore)
        emit loadingMoreChanged();
    if (old.error != s.error)
        emit itemsErrorChanged();
    if (old.emptyText != s.emptyText || old.emptyForSearch != s.emptyForSearch)
        emit emptyTextChanged();
    if (old.hasMore != s.hasMore)
        emit hasMoreChanged();
    if (oldLoading != loading())
        emit loadingChanged();
    if (oldError != error())
        emit errorChanged();
}

void CatalogScaffoldController::retryItems()
{
    if (paged())
        loadFirstPage();
    else
        reselect();
}

// ---- items

void CatalogScaffoldController::showMore()
{
    // Asked while the view scrolls: the model changes afterwards.
    QMetaObject::invokeMethod(this, [this] {
        if (paged()) {
            loadMorePage(false);
        } else if (m_cut) {
            m_revealed = int(m_itemModel.rowCount()) + m_config.revealStep;
            refresh();
        }
    }, Qt::QueuedConnection);
}

bool CatalogScaffoldController::requestMore()
{
    if (paged()) {
        if (!m_more)
            return false;
        loadMorePage(true);
        return true;
    }
    if (!m_cut)
        return false;
    m_revealed = int(m_itemModel.rowCount()) + m_config.revealStep;
    refresh();
    emit stepInRequested();
    return true;
}

void CatalogScaffoldController::toggleFavQuiet(int row)
{
    const CatalogItem *found = m_itemModel.at(row);
    if (!found || !m_config.toggleFavoriteItem)
        return;
    const CatalogItem item = *found;
    m_config.toggleFavoriteItem(item);
    if (m_browser.favoritesSelected())
        reselect();
    else
        refreshMarks();
}

void CatalogScaffoldController::toggleFav(int row)
{
    const CatalogItem *found = m_itemModel.at(row);
    if (!found || !m_config.toggleFavoriteItem)
        return;
    const CatalogItem item = *found;
    const bool was = m_config.isFavoriteItem ? m_config.isFavoriteItem(item) : false;
    toggleFavQuiet(row);
    const QString text = was ? QStringLiteral("Removed “") + item.title + QStringLiteral("” from Favorites")
                             : QStringLiteral("★  Added “") + item.title + QStringLiteral("” to Favorites");
    Navigation::instance().hideMessage();
    Navigation::instance().showMessage(text, 1300, true);
}

void CatalogScaffoldController::openItem(int row)
{
    const CatalogItem *found = m_itemModel.at(row);
    if (!found)
        return;
    const CatalogItem item = *found;
    const auto alive = m_lifetime.guard();
    if (m_config.onOpen)
        m_config.onOpen(item);
    if (!alive || searchText().isEmpty())
        return;
    // After playback the unfiltered category is shown.
    cancelDebounce();
    clearSearch();
    if (paged())
        loadFirstPage();
    else
        refresh();
}

void CatalogScaffoldController::downloadAt(int row)
{
    const CatalogItem *found = m_itemModel.at(row);
    if (found && m_config.downloadItem)
        m_config.downloadItem(CatalogItem(*found));
}

QVariantList CatalogScaffoldController::menuEntries(int row) const
{
    const CatalogItem *item = m_itemModel.at(row);
    if (!item)
        return {};
    auto entry = [](const QString &text, const QString &value) {
        return QVariantMap{{QStringLiteral("text"), text}, {QStringLiteral("value"), value}};
    };
    QVariantList entries{entry(QStringLiteral("Play"), QStringLiteral("play"))};
    if (m_config.downloadItem) {
        const bool saved = m_config.isDownloadedItem && m_config.isDownloadedItem(*item);
        entries << entry(saved ? QStringLiteral("Download again") : QStringLiteral("Download"), QStringLiteral("download"));
    }
    if (m_config.toggleFavoriteItem) {
        const bool favorite = m_config.isFavoriteItem && m_config.isFavoriteItem(*item);
        entries << entry(favorite ? QStringLiteral("Remove from Favorites") : QStringLiteral("Add to Favorites"),
                         QStringLiteral("fav"));
    }
    return entries;
}

void CatalogScaffoldController::chooseMenuEntry(int row, const QString &value)
{
    if (value == u"play")
        openItem(row);
    else if (value == u"download")
        downloadAt(row);
    else if (value == u"fav")
        toggleFavQuiet(row);
}

bool CatalogScaffoldController::handleBack(bool categoryListHasFocus)
{
    switch (m_browser.back(categoryListHasFocus)) {
    case CategoryBrowser::Back::NotUsed:
        return false;
    case CategoryBrowser::Back::FocusCategories:
        emit focusCategoryRowRequested();
        return true;
    case CategoryBrowser::Back::Undrill:
        undrill();
        return true;
    }
    return false;
}

void CatalogScaffoldController::undrill()
{
    m_browser.undrill();
}

void CatalogScaffoldController::selectFavorites()
{
    const int row = m_browser.favoritesRow();
    if (row < 0)
        return;
    select(row);
    emit focusFirstTileRequested();
}
