/*
 * Holds the selection, lock, drill-in, search and sort state of a category list and reports
 * changes through signals. configure() comes before start(), and open() does nothing until start()
 * has supplied a state. A chosen row goes through open() to runOpen(), which may wait for a PIN
 * and then emits opened(); selecting the row is left to the receiver of that signal. The selected
 * row is kept both here and in the model, so setCategories() and setSelectedRow() must update the
 * two together.
 */
#include "category_browser.h"

#include <QCoreApplication>

#include "domain/parental.h"
#include "state/app_state.h"
#include "ui/controls/pin_dialog.h"
#include "favorites_category.h"

#include <QMetaObject>

CategoryBrowser::CategoryBrowser(QObject *parent) : QObject(parent) {}

CategoryBrowser::~CategoryBrowser()
{
    // Ends the lifetime first, so a runOpen() still waiting for its PIN finds its guard dead and
    // touches no member. The relock is queued on the parental control, not on this object, so it
    // can still run after the browser is gone.
    m_lifetime.end();
    relock();
}

void CategoryBrowser::start(AppState *state)
{
    m_state = state;
    m_model.setAppState(state);
    if (!state)
        return;
    // The adult flag and the favourites revision are taken before connecting, so the first change
    // is compared with the state as it was at the start.
    m_lastAdultHidden = adultHidden();
    m_favoritesRevision = state->favorites().favoritesRevision();
    connect(state, &AppState::changed, this, &CategoryBrowser::onStateChanged);
    if (!m_options.sortName.isEmpty() && !m_options.sortModes.isEmpty()) {
        const SortMode stored = state->storage().loadSort(m_options.sortName);
        if (stored != m_sort && m_options.sortModes.contains(stored)) {
            m_sort = stored;
            emit sortModeChanged();
        }
    }
}

bool CategoryBrowser::classic() const
{
    return m_state && m_state->settings().classicUi();
}

// ---- categories

void CategoryBrowser::setCategories(const QList<Category> &loaded)
{
    const QList<Category> all = m_options.leading + loaded;
    // Cleared without selectedRowChanged. After a reload, setSelectedRow(0) therefore signals even
    // if row 0 was selected before.
    m_selected = -1;
    m_model.setCategories(all);
    m_adultIds = adultCategoryIds(all);
}

void CategoryBrowser::setSelectedRow(int row)
{
    // The model goes first, so its selected mark is already right when selectedRowChanged is
    // handled.
    m_model.setSelected(row);
    if (row == m_selected)
        return;
    m_selected = row;
    emit selectedRowChanged();
}

const Category *CategoryBrowser::selected() const
{
    // The pointer leads into the model's list, so it must not be kept across setCategories(). A
    // row outside the list gives null.
    const auto &list = categories();
    return m_selected >= 0 && m_selected < list.size() ? &list.at(m_selected) : nullptr;
}

std::optional<QString> CategoryBrowser::selectedId() const
{
    const Category *c = selected();
    if (!c || c->id.isEmpty())
        return std::nullopt;
    return c->id;
}

bool CategoryBrowser::favoritesSelected() const
{
    const Category *c = selected();
    return c && c->id == favorites::categoryId();
}

bool CategoryBrowser::isSelected(int row) const
{
    // Compares id and name instead of row numbers, so two rows that share an id but differ in name
    // are told apart.
    const Category *current = selected();
    const auto &list = categories();
    return current && row >= 0 && row < list.size() && current->id == list.at(row).id
        && current->name == list.at(row).name;
}

int CategoryBrowser::firstUnlockedRow() const
{
    const auto &list = categories();
    for (int i = 0; i < list.size(); ++i)
        if (!m_state || !m_state->parental().isLocked(list.at(i)))
            return i;
    return 0;
}

int CategoryBrowser::favoritesRow() const
{
    const auto &list = categories();
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).id == favorites::categoryId())
            return i;
    return -1;
}

int CategoryBrowser::allRow() const
{
    const auto &list = categories();
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).id.isEmpty())
            return i;
    return 0;
}

void CategoryBrowser::open(int row, bool drill)
{
    const auto &list = categories();
    if (!m_state || row < 0 || row >= list.size())
        return;
    runOpen(list.at(row), drill);
}

QCoro::Task<void> CategoryBrowser::runOpen(Category category, bool drill)
{
    // The category is taken by value because the list can be replaced while the PIN dialog is
    // open. The guard has to be tested before any member once the wait is over.
    const auto alive = m_lifetime.guard();
    if (m_state->parental().isLocked(category)) {
        const bool unlocked = co_await PinDialog::instance().askPin(
            *m_state, QCoreApplication::translate("PinDialog", "\"%1\" is locked by parental control.").arg(category.name));
        if (!alive || !unlocked || !m_state)
            co_return;
    }
    // The list may have been reloaded while the PIN was asked.
    const auto &list = categories();
    // Looks the category up again by id and name: if it was at row 3 and a reload moved it to row
    // 5, opened(5, drill) is emitted. If it is gone, nothing is.
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).id == category.id && list.at(i).name == category.name) {
            emit opened(i, drill);
            co_return;
        }
    }
}

// ---- drill-in and Back

void CategoryBrowser::setDrilledIn(bool on)
{
    if (on == m_drilledIn)
        return;
    m_drilledIn = on;
    emit drilledInChanged();
}

void CategoryBrowser::setCategoryOffset(qreal offset)
{
    // qFuzzyCompare is relative and fails against zero, hence the 1 added to both sides: 0 and
    // 1e-13 count as equal here, but would not without it.
    if (qFuzzyCompare(offset + 1, m_categoryOffset + 1))
        return;
    m_categoryOffset = offset;
    emit categoryOffsetChanged();
}

void CategoryBrowser::keepOffset()
{
    m_savedCategoryOffset = m_categoryOffset;
    emit savedCategoryOffsetChanged();
}

void CategoryBrowser::drillIn()
{
    if (!classic())
        return;
    keepOffset();
    setDrilledIn(true);
}

CategoryBrowser::Back CategoryBrowser::back(bool categoryListHasFocus) const
{
    // Only names the step; the caller carries it out. Outside the classic layout, Back first moves
    // the focus to the categories, and is unused once it is there or when no category is selected.
    if (!m_state)
        return Back::NotUsed;
    if (!m_state->settings().classicUi())
        return categoryListHasFocus || !selected() ? Back::NotUsed : Back::FocusCategories;
    return m_drilledIn ? Back::Undrill : Back::NotUsed;
}

void CategoryBrowser::undrill()
{
    relock();
    setDrilledIn(false);
    emit undrilled();
}

// ---- the adult lock

void CategoryBrowser::relock()
{
    if (m_state)
        QMetaObject::invokeMethod(&m_state->parental(), &ParentalControl::relockAdult, Qt::QueuedConnection);
}

void CategoryBrowser::relockUnlessAdult(const Category &category)
{
    if (!isAdultEntry(category.name, category.censored))
        relock();
}

bool CategoryBrowser::adultHidden() const
{
    return ContentFilter::adultHiddenIn(m_state);
}

ContentFilter CategoryBrowser::filter() const
{
    return ContentFilter(adultHidden(), m_adultIds);
}

void CategoryBrowser::onStateChanged()
{
    if (!m_state)
        return;
    // Both remembered values are updated before anything is emitted, so a change raised from
    // within a handler is not reported twice. Changes that touch neither value end here without a
    // signal.
    const bool hidden = adultHidden();
    const bool hiddenChanged = hidden != m_lastAdultHidden;
    m_lastAdultHidden = hidden;
    const int revision = m_state->favorites().favoritesRevision();
    const bool favoritesChanged = revision != m_favoritesRevision;
    m_favoritesRevision = revision;
    if (hiddenChanged)
        m_model.refreshLocks();
    if (hiddenChanged || favoritesChanged)
        emit stateChanged(hiddenChanged, favoritesChanged);
}

// ---- search and sort

bool CategoryBrowser::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return false;
    m_searchText = text;
    m_searchLower = text.toLower();
    emit searchTextChanged();
    return true;
}

void CategoryBrowser::clearSearch()
{
    m_searchText.clear();
    m_searchLower.clear();
    emit searchTextChanged();
}

std::optional<int> CategoryBrowser::searchDrillRow() const
{
    // Text of spaces alone does not count as a search, so it never causes a drill-in.
    if (trimmedSearch().isEmpty() || m_drilledIn || !classic() || categories().isEmpty())
        return std::nullopt;
    return allRow();
}

QStringList CategoryBrowser::sortModes() const
{
    QStringList names;
    for (SortMode mode : m_options.sortModes)
        names << sortmode::name(mode);
    return names;
}

bool CategoryBrowser::setSort(const QString &name)
{
    const SortMode mode = sortmode::fromName(name);
    if (mode == m_sort || (!m_options.sortModes.isEmpty() && !m_options.sortModes.contains(mode)))
        return false;
    // The new mode is set and signalled before it is saved, so a failing store cannot hold up the
    // sorting.
    m_sort = mode;
    emit sortModeChanged();
    if (!m_options.sortName.isEmpty() && m_state) {
        try {
            m_state->storage().saveSort(m_options.sortName, mode);
        } catch (...) {
            // Not remembered; the list is still sorted as asked.
        }
    }
    return true;
}

// ---- favourite channels

bool CategoryBrowser::isFavoriteChannel(qint64 id) const
{
    return m_state && m_state->favorites().isFavorite(id);
}

bool CategoryBrowser::toggleFavoriteChannel(qint64 id)
{
    if (!m_state)
        return false;
    m_state->favorites().toggleFavorite(id);
    return m_state && m_state->favorites().isFavorite(id);
}

const QList<qint64> &CategoryBrowser::favoriteChannelIds() const
{
    // The function returns a reference, so the empty list must outlive the call when there is no
    // state.
    static const QList<qint64> none;
    return m_state ? m_state->favorites().favoriteChannelIds() : none;
}
