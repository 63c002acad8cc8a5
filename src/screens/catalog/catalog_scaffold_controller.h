#pragma once

#include "catalog_config.h"
#include "catalog_item_list_model.h"
#include "state/app_state.h"
#include "core/lifetime.h"
#include "ui/browser/category_browser.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The catalogue screen shared by the movie, series and live catalogues: the
// categories (a CategoryBrowser: selection, PIN, drill-in, search text, sort,
// the adult filter), the selected one's items (from the configuration's item
// source, paged or a whole list revealed in steps), what the item area says
// and the actions on the items. A screen's controller derives from it and
// supplies the configuration.
class CatalogScaffoldController : public QObject, private CatalogItemHost
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each catalogue screen has its own controller.")
    Q_PROPERTY(AppState *appState READ appState WRITE setAppState NOTIFY appStateChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(CategoryListModel *categories READ categories CONSTANT)
    Q_PROPERTY(CatalogItemListModel *items READ items CONSTANT)
    // From the configuration.
    Q_PROPERTY(QString title READ title NOTIFY configChanged)
    Q_PROPERTY(QString icon READ icon NOTIFY configChanged)
    Q_PROPERTY(QString searchHint READ searchHint NOTIFY configChanged)
    Q_PROPERTY(bool paged READ paged NOTIFY configChanged)
    Q_PROPERTY(bool posterGrid READ posterGrid NOTIFY configChanged)
    Q_PROPERTY(bool colourKeys READ colourKeys NOTIFY configChanged)
    Q_PROPERTY(QStringList sortModes READ sortModes NOTIFY configChanged)
    Q_PROPERTY(bool hasFavoriteControl READ hasFavoriteControl NOTIFY configChanged)
    Q_PROPERTY(bool hasDownloadControl READ hasDownloadControl NOTIFY configChanged)
    Q_PROPERTY(QString backgroundAsset READ backgroundAsset NOTIFY configChanged)
    // Categories.
    Q_PROPERTY(bool categoriesLoading READ categoriesLoading NOTIFY categoriesLoadingChanged)
    Q_PROPERTY(QString categoriesError READ categoriesError NOTIFY categoriesErrorChanged)
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectedRowChanged)
    Q_PROPERTY(bool drilledIn READ drilledIn NOTIFY drilledInChanged)
    // Written by the view while the category list scrolls; kept on drilling in.
    Q_PROPERTY(qreal categoryOffset READ categoryOffset WRITE setCategoryOffset NOTIFY categoryOffsetChanged)
    Q_PROPERTY(qreal savedCategoryOffset READ savedCategoryOffset NOTIFY savedCategoryOffsetChanged)
    // Search and sort.
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(QString sortMode READ sortMode NOTIFY sortModeChanged)
    Q_PROPERTY(bool narrowSearchOpen READ narrowSearchOpen WRITE setNarrowSearchOpen NOTIFY narrowSearchOpenChanged)
    // What the item area shows.
    Q_PROPERTY(ItemsState itemsState READ itemsState NOTIFY itemsStateChanged)
    Q_PROPERTY(QString caption READ caption NOTIFY captionChanged)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY loadingMoreChanged)
    Q_PROPERTY(QString itemsError READ itemsError NOTIFY itemsErrorChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY emptyTextChanged)
    Q_PROPERTY(bool emptyForSearch READ emptyForSearch NOTIFY emptyTextChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY hasMoreChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // Typed text not yet searched for, or its server search not yet answered:
    // what is on show will still change. Read on demand (tools, tests).
    Q_PROPERTY(bool searchPending READ searchPending)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    enum class ItemsState { NoCategory, Spinner, Failed, Empty, Grid };
    Q_ENUM(ItemsState)

    explicit CatalogScaffoldController(QObject *parent = nullptr);
    ~CatalogScaffoldController() override;

    // Sets the configuration used when the state arrives (tests and screens).
    void setConfig(CatalogConfig config) { m_config = std::move(config); }
    AppState *appState() const { return m_state; }
    // Starts the browser: restores the sort and loads the categories.
    void setAppState(AppState *state);
    bool active() const { return m_active; }
    void setActive(bool active);
    CategoryListModel *categories() { return m_browser.model(); }
    CatalogItemListModel *items() { return &m_itemModel; }

    QString title() const { return m_config.title; }
    QString icon() const { return m_config.icon; }
    QString searchHint() const { return QCoreApplication::translate("Catalog", "Search %1…").arg(m_config.title); }
    bool paged() const { return m_config.source && m_config.source->paged(); }
    bool posterGrid() const { return m_config.posterGrid; }
    bool colourKeys() const { return m_config.colourKeys; }
    QStringList sortModes() const;
    bool hasFavoriteControl() const { return bool(m_config.toggleFavoriteItem); }
    bool hasDownloadControl() const { return bool(m_config.downloadItem); }
    QString backgroundAsset() const { return m_config.backgroundAsset; }

    bool categoriesLoading() const { return m_categoriesLoading; }
    QString categoriesError() const { return m_categoriesError; }
    int selectedRow() const { return m_browser.selectedRow(); }
    bool drilledIn() const { return m_browser.drilledIn(); }
    qreal categoryOffset() const { return m_browser.categoryOffset(); }
    void setCategoryOffset(qreal offset) { m_browser.setCategoryOffset(offset); }
    qreal savedCategoryOffset() const { return m_browser.savedCategoryOffset(); }
    QString searchText() const { return m_browser.searchText(); }
    void setSearchText(const QString &text);
    QString sortMode() const { return m_browser.sortMode(); }
    SortMode sort() const { return m_browser.sort(); }
    bool narrowSearchOpen() const { return m_narrowSearchOpen; }
    void setNarrowSearchOpen(bool open);

    ItemsState itemsState() const { return ItemsState(m_shown.state); }
    QString caption() const { return m_shown.caption; }
    bool loadingMore() const { return m_shown.loadingMore; }
    QString itemsError() const { return m_shown.error; }
    QString emptyText() const { return m_shown.emptyText; }
    bool emptyForSearch() const { return m_shown.emptyForSearch; }
    bool hasMore() const { return m_shown.hasMore; }
    bool loading() const { return m_categoriesLoading || m_shown.state == ShownItems::State::Spinner; }
    bool searchPending() const
    {
        return m_sleepingDebounce == m_debounce || (m_config.source && m_config.source->searchAnswerPending());
    }
    QString error() const { return m_categoriesError.isEmpty() ? m_shown.error : m_categoriesError; }

    const Category *selectedCategory() const { return m_browser.selected(); }

    Q_INVOKABLE void loadCategories();
    // A row of the list or a chip; `drill` (wide list rows) opens the grid
    // alone in the classic layout. A locked category asks for the PIN first.
    Q_INVOKABLE void openCategory(int row, bool drill);
    // "Retry" of the item area.
    Q_INVOKABLE void retryItems();
    Q_INVOKABLE void setSort(const QString &name);
    // The Red key: toggles and says so in a message.
    Q_INVOKABLE void toggleFav(int row);
    // The star on a tile and the item menu: toggles quietly.
    Q_INVOKABLE void toggleFavQuiet(int row);
    Q_INVOKABLE void openItem(int row);
    Q_INVOKABLE void downloadAt(int row);
    // The item menu of a tile: [{ text, value }] in order.
    Q_INVOKABLE QVariantList menuEntries(int row) const;
    Q_INVOKABLE void chooseMenuEntry(int row, const QString &value);
    // The end of the grid was reached by a key: true when more items come
    // (the next page or reveal step), false when the grid should wrap.
    Q_INVOKABLE bool requestMore();
    // The grid was scrolled to its end (mouse wheel or drag): the next page
    // or reveal step, without moving the focus.
    Q_INVOKABLE void showMore();
    // Back inside the browser; true when it was used here.
    Q_INVOKABLE bool handleBack(bool categoryListHasFocus);
    Q_INVOKABLE void undrill();
    // The Yellow key.
    Q_INVOKABLE void selectFavorites();

signals:
    void appStateChanged();
    void activeChanged();
    void configChanged();
    void categoriesLoadingChanged();
    void categoriesErrorChanged();
    void selectedRowChanged();
    void drilledInChanged();
    void categoryOffsetChanged();
    void savedCategoryOffsetChanged();
    void searchTextChanged();
    void sortModeChanged();
    void narrowSearchOpenChanged();
    void itemsStateChanged();
    void captionChanged();
    void loadingMoreChanged();
    void itemsErrorChanged();
    void emptyTextChanged();
    void hasMoreChanged();
    void loadingChanged();
    void errorChanged();
    // Requests to the view, each to be carried out once laid out.
    void focusCategoryRowRequested();
    void focusFirstTileRequested();
    void focusContentRequested();
    void stepInRequested();
    void editSearchRequested();
    // Scroll the category list back to savedCategoryOffset, then focus the selected row.
    void undrilled();

protected:
    // The configuration to browse with; the default is the one given to setConfig.
    virtual CatalogConfig makeConfig() { return m_config; }
    const CatalogConfig &config() const { return m_config; }
    void refreshMarks() { m_itemModel.refreshMarks(); }
    // For the screens' own coroutines: false once this controller is gone.
    Lifetime::Guard aliveGuard() const override { return m_lifetime.guard(); }

private:
    QCoro::Task<void> runCategories();
    void select(int row);
    void reselect();
    std::optional<QString> selectedId() const { return m_browser.selectedId(); }
    QString trimmedSearch() const { return m_browser.trimmedSearch(); }
    void clearSearch();
    void cancelDebounce() { ++m_debounce; }
    QCoro::Task<void> debounce(int token);
    void onStateChanged(bool adultHiddenChanged, bool favoritesChanged);

    // What the item sources read and tell.
    const CategoryBrowser &browser() const override { return m_browser; }
    CatalogItemListModel &itemModel() override { return m_itemModel; }
    QString itemsTitle() const override { return m_config.title; }
    int revealStep() const override { return m_config.revealStep; }
    void debounceSearch() override { debounce(++m_debounce); }
    void itemsChanged() override { refresh(); }
    void stepIn() override { emit stepInRequested(); }

    // Recomputes what the item area shows and publishes it.
    void refresh();
    void publish(const ShownItems &shown);

    CatalogConfig m_config;
    QPointer<AppState> m_state;
    CategoryBrowser m_browser;
    CatalogItemListModel m_itemModel;
    bool m_active = true;
    bool m_started = false;

    bool m_categoriesLoading = true;
    QString m_categoriesError;
    int m_categoriesToken = 0;
    bool m_narrowSearchOpen = false;
    int m_debounce = 0;
    // The token of the debounce wait now running (-1: none).
    int m_sleepingDebounce = -1;

    ShownItems m_shown;
    Lifetime m_lifetime;
};
