/*
 * Connects the category browser, the item source and the item model of one catalogue screen.
 * setAppState() builds the configuration and loads the categories; their arrival selects a row,
 * and select() makes the source reload. The source reports changes back, refresh() asks it for the
 * state to show, and publish() turns the differences into signals. Search edits reach the source
 * at once, and a second time when the typing has paused. Waiting coroutines check the lifetime
 * guard and a token before they touch anything.
 */
#include "catalog_scaffold_controller.h"

#include <QCoreApplication>

#include "core/lifetime.h"
#include "core/clock.h"
#include "ui/navigation.h"

#include <QMetaObject>

#include <exception>

using namespace std::chrono_literals;

// Both enums must number their states alike. Checking the first and the last catches a state added
// to one side only, but not two middle ones swapped.
static_assert(int(CatalogScaffoldController::ItemsState::Grid) == int(ShownItems::State::Grid)
              && int(CatalogScaffoldController::ItemsState::NoCategory) == int(ShownItems::State::NoCategory));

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
    // The row is selected first, so that the drilled-in view already belongs to the new category.
    connect(b, &CategoryBrowser::opened, this, [this](int row, bool drill) {
        select(row);
        if (drill)
            m_browser.drillIn();
    });
}

CatalogScaffoldController::~CatalogScaffoldController()
{
    // Ended before anything else goes, because runCategories() and debounce() test this guard when
    // they resume and must not touch a half-destroyed controller.
    m_lifetime.end();
    cancelDebounce();
}

void CatalogScaffoldController::setAppState(AppState *state)
{
    // Works once: a null state is ignored, and after the first real one the configuration is
    // fixed.
    if (state == m_state || m_started || !state)
        return;
    m_state = state;
    m_started = true;
    m_config = makeConfig();
    // Attached before anything can call the source, whose host() dereferences this pointer
    // unchecked.
    if (m_config.source)
        m_config.source->attach(this);
    m_itemModel.setMarks(m_config.isFavoriteItem, m_config.isDownloadedItem);
    m_itemModel.setProgress(m_config.progressOf);
    if (m_config.progressOf)
        connect(&state->watchProgress(), &WatchProgress::revisionChanged, this, [this] { m_itemModel.refreshProgress(); });
    emit appStateChanged();
    emit configChanged();
    // Restores the remembered sort mode, when this catalogue remembers one.
    m_browser.configure({m_config.leadingCategories, m_config.sortModes, m_config.sortName});
    m_browser.start(state);
    // Comes last, since the answer selects a row and so needs the browser configured and started.
    loadCategories();
}

// Leaving the screen locks the browser again; coming back asks for the focus and reloads nothing
// here.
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
    // A newer call makes this one outdated. The loading signals below are sent only if no earlier
    // call has already raised the flag.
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
    // An outdated run leaves the loading flag set, because the newer run is still waiting and will
    // clear it.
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
    // The categories are in place before loading is reported as over, so listeners find them
    // there.
    m_browser.setCategories(loaded);
    emit categoriesLoadingChanged();
    emit loadingChanged();
    // Without categories there is no row to select and so no reload that would update the item
    // area; it is refreshed by hand.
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

// The row must be a valid index of the browser's categories and a source must be set. The source
// reloads even when the row was selected before, which reselect() relies on.
void CatalogScaffoldController::select(int row)
{
    // Done before the reload, because the source reads the browser's filter to decide which items
    // stay visible.
    m_browser.relockUnlessAdult(m_browser.categories().at(row));
    m_browser.setSelectedRow(row);
    m_config.source->reload();
}

void CatalogScaffoldController::reselect()
{
    if (m_browser.selectedRow() >= 0)
        select(m_browser.selectedRow());
}

void CatalogScaffoldController::onStateChanged(bool adultHiddenChanged, bool favoritesChanged)
{
    // The source filters what it already holds; the category is not loaded again.
    if (adultHiddenChanged && m_config.source)
        m_config.source->filterChanged();
    if (favoritesChanged)
        refreshMarks();
}

// ---- search and sort

void CatalogScaffoldController::setSearchText(const QString &text)
{
    if (!m_browser.setSearchText(text))
        return;
    // A pause counted for the former text must not set off a search now.
    cancelDebounce();
    if (const std::optional<int> row = m_browser.searchDrillRow()) {
        m_browser.keepOffset();
        // Selecting reloads the items, so a row that is already selected is left alone.
        if (!m_browser.isSelected(*row))
            select(*row);
        m_browser.setDrilledIn(true);
        emit editSearchRequested();
    }
    // Told after any change of category, so that the source works with the new selection.
    if (m_config.source)
        m_config.source->searchEdited();
}

QCoro::Task<void> CatalogScaffoldController::debounce(int token)
{
    const auto alive = m_lifetime.guard();
    m_sleepingDebounce = token;
    co_await Clock::current().sleep(450ms);
    // Only the sleep whose token is still current goes on. With token 1 started at 0 ms and token
    // 2 at 200 ms, the first ends without effect and the second settles the search at 650 ms.
    if (!alive || token != m_debounce)
        co_return;
    // -1 stands for no sleep in progress.
    m_sleepingDebounce = -1;
    m_config.source->searchSettled();
}

void CatalogScaffoldController::clearSearch()
{
    m_browser.clearSearch();
    if (m_config.source)
        m_config.source->searchCleared();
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
    // Closing the field also ends the search: a pending pause is dropped first, then the source
    // returns to the plain category.
    cancelDebounce();
    clearSearch();
}

void CatalogScaffoldController::setSort(const QString &name)
{
    // The sort is part of what the sources ask for, so a new one means loading the category again.
    if (m_browser.setSort(name))
        reselect();
}

// ---- what is shown

void CatalogScaffoldController::refresh()
{
    if (m_config.source) {
        publish(m_config.source->shown());
        return;
    }
    // Without a source nothing else would empty the model; a default ShownItems stands for no
    // category.
    m_itemModel.show({});
    publish({});
}

void CatalogScaffoldController::publish(const ShownItems &s)
{
    const ShownItems old = m_shown;
    // Both are worked out from current members, so they are read before m_shown is replaced and
    // compared afterwards.
    const bool oldLoading = loading();
    const QString oldError = error();
    // Stored before the first signal, so that a listener reading several properties never sees old
    // and new values mixed.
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
    // A paged source starts again from its first page directly; a whole list goes through select()
    // with the same row.
    if (paged())
        m_config.source->reload();
    else
        reselect();
}

// ---- items

void CatalogScaffoldController::showMore()
{
    // Asked while the view scrolls: the model changes afterwards.
    QMetaObject::invokeMethod(this, [this] {
        if (m_config.source)
            m_config.source->showMore();
    }, Qt::QueuedConnection);
}

bool CatalogScaffoldController::requestMore()
{
    // Called directly, unlike showMore(), because the key handler needs the answer.
    return m_config.source && m_config.source->requestMore();
}

void CatalogScaffoldController::toggleFavQuiet(int row)
{
    const CatalogItem *found = m_itemModel.at(row);
    if (!found || !m_config.toggleFavoriteItem)
        return;
    // A copy, because the pointer leads into the model's list and the action may cause that list
    // to be replaced.
    const CatalogItem item = *found;
    m_config.toggleFavoriteItem(item);
    // In the favourites category the toggle changes which items belong to the list, so it is
    // loaded again; elsewhere only the marks change.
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
    // Read before the toggle, which reverses it; the message depends on the former value. Without
    // a test the title counts as newly added.
    const bool was = m_config.isFavoriteItem ? m_config.isFavoriteItem(item) : false;
    toggleFavQuiet(row);
    const QString text = was ? QCoreApplication::translate("Catalog", "Removed “%1” from Favorites").arg(item.title)
                             : QCoreApplication::translate("Catalog", "★  Added “%1” to Favorites").arg(item.title);
    Navigation::instance().hideMessage();
    Navigation::instance().showMessage(text, 1300, true);
}

void CatalogScaffoldController::openItem(int row)
{
    const CatalogItem *found = m_itemModel.at(row);
    if (!found)
        return;
    const CatalogItem item = *found;
    // Opening may lead to this screen being destroyed. The guard is taken before the action and
    // tested before any member is read.
    const auto alive = m_lifetime.guard();
    if (m_config.onOpen)
        m_config.onOpen(item);
    if (!alive || searchText().isEmpty())
        return;
    // After playback the unfiltered category is shown.
    cancelDebounce();
    clearSearch();
}

void CatalogScaffoldController::downloadAt(int row)
{
    const CatalogItem *found = m_itemModel.at(row);
    if (found && m_config.downloadItem)
        m_config.downloadItem(CatalogItem(*found));
}

// Offers only actions the configuration has. The texts are translated, while the values are fixed
// keys that chooseMenuEntry() compares, so both places must change together.
QVariantList CatalogScaffoldController::menuEntries(int row) const
{
    const CatalogItem *item = m_itemModel.at(row);
    if (!item)
        return {};
    auto entry = [](const QString &text, const QString &value) {
        return QVariantMap{{QStringLiteral("text"), text}, {QStringLiteral("value"), value}};
    };
    QVariantList entries{entry(QCoreApplication::translate("Catalog", "Play"), QStringLiteral("play"))};
    if (m_config.downloadItem) {
        const bool saved = m_config.isDownloadedItem && m_config.isDownloadedItem(*item);
        entries << entry(saved ? QCoreApplication::translate("Catalog", "Download again") : QCoreApplication::translate("Catalog", "Download"), QStringLiteral("download"));
    }
    if (m_config.toggleFavoriteItem) {
        const bool favorite = m_config.isFavoriteItem && m_config.isFavoriteItem(*item);
        entries << entry(favorite ? QCoreApplication::translate("Catalog", "Remove from Favorites") : QCoreApplication::translate("Catalog", "Add to Favorites"),
                         QStringLiteral("fav"));
    }
    return entries;
}

void CatalogScaffoldController::chooseMenuEntry(int row, const QString &value)
{
    // The menu toggles a favourite without the message that toggleFav() shows; an unknown value
    // does nothing.
    if (value == u"play")
        openItem(row);
    else if (value == u"download")
        downloadAt(row);
    else if (value == u"fav")
        toggleFavQuiet(row);
}

// Returns true when the press was used up here, and false when the caller should handle it.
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
    // A negative row means there is no favourites category, and select() must not be given one.
    if (row < 0)
        return;
    select(row);
    // The items may still be loading when this is sent, as select() does not wait for them.
    emit focusFirstTileRequested();
}
