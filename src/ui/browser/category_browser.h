#pragma once

#include "category_list_model.h"
#include "content_filter.h"
#include "core/lifetime.h"
#include "domain/sort.h"
#include "state/app_state.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QCoro/QCoroTask>

#include <optional>


// The category side of a catalogue-like screen, composed by its controller:
// the category list and the selected row, the PIN-gated open and the relock
// of the adult lock, the classic layout's drill-in, the search text, the
// remembered sort, and what the adult lock hides. The controller owns what is
// shown for the selected category; it is told of changes through signals.
class CategoryBrowser : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        // Pseudo categories listed before the service's own.
        QList<Category> leading;
        // The sort modes offered; empty: any mode is taken.
        QList<SortMode> sortModes;
        // The store key of the remembered sort; empty: not remembered.
        QString sortName;
    };

    // What Back does inside the browser.
    enum class Back { NotUsed, FocusCategories, Undrill };

    explicit CategoryBrowser(QObject *parent = nullptr);
    ~CategoryBrowser() override;

    // What to browse with; set before start().
    void configure(Options options) { m_options = std::move(options); }
    // Starts browsing: restores the remembered sort and watches the state.
    void start(AppState *state);
    AppState *state() const { return m_state; }
    bool classic() const;

    // Categories.
    CategoryListModel *model() { return &m_model; }
    const QList<Category> &categories() const { return m_model.categories(); }
    // Shows the leading pseudo categories and then `loaded`; none selected.
    void setCategories(const QList<Category> &loaded);
    int selectedRow() const { return m_selected; }
    void setSelectedRow(int row);
    const Category *selected() const;
    // The selected category's id; none for "All" and for no selection.
    std::optional<QString> selectedId() const;
    bool favoritesSelected() const;
    // Whether `row` is the selected category (same id and name).
    bool isSelected(int row) const;
    // The first row the lock leaves open (0 when all are locked).
    int firstUnlockedRow() const;
    int favoritesRow() const;
    // The first row without an id ("All"), else 0.
    int allRow() const;

    // A category row's select key or click: a locked category asks for the
    // PIN first; then opened(row, drill) is emitted with its row in the list
    // as it is by then.
    void open(int row, bool drill);

    // The classic layout's drill-in.
    bool drilledIn() const { return m_drilledIn; }
    void setDrilledIn(bool on);
    qreal categoryOffset() const { return m_categoryOffset; }
    void setCategoryOffset(qreal offset);
    qreal savedCategoryOffset() const { return m_savedCategoryOffset; }
    // Keeps the category list's scroll position for the way back.
    void keepOffset();
    // In the classic layout: keeps the offset and shows the items alone.
    void drillIn();
    Back back(bool categoryListHasFocus) const;
    // Back to the category list; the adult lock closes again.
    void undrill();

    // The adult lock.
    // Closes the lock again, queued so the state never notifies while a
    // screen is being built or handles an event.
    void relock();
    // Relocks unless `category` is itself an adult one.
    void relockUnlessAdult(const Category &category);
    bool adultHidden() const;
    ContentFilter filter() const;

    // Search text.
    QString searchText() const { return m_searchText; }
    QString searchLower() const { return m_searchLower; }
    QString trimmedSearch() const { return m_searchText.trimmed(); }
    // False when unchanged.
    bool setSearchText(const QString &text);
    void clearSearch();
    // The row a classic layout drills into when typing starts in the category
    // list ("All"), or none when the search stays where it is.
    std::optional<int> searchDrillRow() const;

    // Sort.
    SortMode sort() const { return m_sort; }
    QString sortMode() const { return sortmode::name(m_sort); }
    QStringList sortModes() const;
    // Takes and remembers an offered mode; false when nothing changed.
    bool setSort(const QString &name);

    // Favourite channels.
    bool isFavoriteChannel(qint64 id) const;
    // Toggles, and returns whether the channel is a favourite now.
    bool toggleFavoriteChannel(qint64 id);
    const QList<qint64> &favoriteChannelIds() const;

signals:
    void selectedRowChanged();
    void drilledInChanged();
    void categoryOffsetChanged();
    void savedCategoryOffsetChanged();
    void searchTextChanged();
    void sortModeChanged();
    // Scroll the category list back to savedCategoryOffset, then focus the selected row.
    void undrilled();
    // A category passed the PIN gate.
    void opened(int row, bool drill);
    // The state changed what the browser shows: the adult lock opened or
    // closed (the lock marks are already refreshed), or the favourites.
    void stateChanged(bool adultHiddenChanged, bool favoritesChanged);

private:
    QCoro::Task<void> runOpen(Category category, bool drill);
    void onStateChanged();

    QPointer<AppState> m_state;
    Options m_options;
    CategoryListModel m_model;
    QSet<QString> m_adultIds;
    int m_selected = -1;
    bool m_drilledIn = false;
    qreal m_categoryOffset = 0;
    qreal m_savedCategoryOffset = 0;
    QString m_searchText;
    QString m_searchLower;
    SortMode m_sort = SortMode::defaultOrder;
    bool m_lastAdultHidden = true;
    int m_favoritesRevision = 0;
    Lifetime m_lifetime;
};
