/*
 * Decides which home tab is on show from three inputs: the layout flag in the app state, Back, and
 * colour keys caught by an event filter on the page's window. All of them end in goTo(), the one
 * place that changes the tab and asks the view to move the focus. The filter has to follow the
 * page, so setPage() and the page's windowChanged signal both go through watchWindow(), which
 * keeps it on one window at a time.
 */
#include "showcase_home_controller.h"

#include "core/desktop_window.h"
#include "providers/service_kind.h"
#include "proxy/stream_proxy.h"
#include "state/app_state.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace {

// The colour keys (F1–F4 stand in for them) and the tab each opens on Home.
int colourTab(int key)
{
    switch (key) {
    case Qt::Key_Red:
    case Qt::Key_F1:
        return ShowcaseHomeController::HomeTab;
    case Qt::Key_Green:
    case Qt::Key_F2:
        return ShowcaseHomeController::LiveTab;
    case Qt::Key_Yellow:
    case Qt::Key_F3:
        return ShowcaseHomeController::MoviesTab;
    case Qt::Key_Blue:
    case Qt::Key_F4:
        return ShowcaseHomeController::SeriesTab;
    default:
        // Lies below Landing (-1), so it can't be mistaken for a tab; handleGlobalKey() turns down
        // anything under HomeTab.
        return -2;
    }
}

} // namespace

ShowcaseHomeController::ShowcaseHomeController(QObject *parent) : QObject(parent) {}

ShowcaseHomeController::~ShowcaseHomeController()
{
    watchWindow(nullptr);
}

void ShowcaseHomeController::setAppState(AppState *state)
{
    if (m_state == state)
        return;
    // Dropped by its handle, so changes of the former state no longer reach this object.
    if (m_stateWatch)
        disconnect(m_stateWatch);
    m_state = state;
    if (state)
        m_stateWatch = connect(state, &AppState::changed, this, [this] {
            readState();
            syncLayout();
        });
    readState();
    syncLayout();
    emit appStateChanged();
}

void ShowcaseHomeController::readState()
{
    QString name;
    // Without a state or a known kind of service, series count as available.
    bool series = true;
    if (m_state) {
        if (m_state->account())
            name = m_state->account()->username;
        if (const ServiceKind *kind = m_state->activeServiceKind())
            series = kind->hasSeries;
    }
    if (name != m_accountName) {
        m_accountName = name;
        emit accountNameChanged();
    }
    if (series != m_hasSeries) {
        m_hasSeries = series;
        emit hasSeriesChanged();
    }
}

// A changed layout flag (and the first one seen) starts over on the landing
// or the Home tab.
void ShowcaseHomeController::syncLayout()
{
    if (!m_state)
        return;
    const bool classic = m_state->settings().classicUi();
    // m_classic is empty until the first state is read, and an empty optional equals neither true
    // nor false, so the first pass always goes on to goTo(). Later changes of the state with the
    // same flag stop here and leave the user's tab alone.
    if (m_classic == classic)
        return;
    m_classic = classic;
    emit classicChanged();
    goTo(classic ? Landing : HomeTab);
}

void ShowcaseHomeController::setPage(QQuickItem *page)
{
    if (m_page == page)
        return;
    if (m_page)
        disconnect(m_page, &QQuickItem::windowChanged, this, nullptr);
    m_page = page;
    watchWindow(page ? page->window() : nullptr);
    // The page may get its window only later or move to another; the filter then moves along.
    if (page)
        connect(page, &QQuickItem::windowChanged, this, &ShowcaseHomeController::watchWindow);
    emit pageChanged();
}

void ShowcaseHomeController::watchWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (window)
        window->installEventFilter(this);
}

void ShowcaseHomeController::goTo(int tab)
{
    if (tab < Landing || tab > SeriesTab)
        return;
    // Asking for the current tab skips the change signal but still requests focus: Red on Home
    // emits only focusTabRequested(0). The landing requests no focus.
    if (tab != m_tab) {
        m_tab = tab;
        emit currentTabChanged();
    }
    if (tab != Landing)
        emit focusTabRequested(tab);
}

bool ShowcaseHomeController::back()
{
    const bool isClassic = classic();
    // With the classic layout Series goes to the landing, and only there is Back refused;
    // otherwise Series goes to Home, and Home refuses it.
    if (m_tab == Landing || (m_tab == HomeTab && !isClassic))
        return false;
    goTo(isClassic ? Landing : HomeTab);
    return true;
}

void ShowcaseHomeController::shutDown()
{
    try {
        StreamProxy::instance().stop();
    } catch (...) {
        // Quitting matters more than a clean stop.
    }
    DesktopWindow::instance().quitApp();
}

bool ShowcaseHomeController::onTop() const
{
    if (!m_page || !m_page->isVisible() || !m_page->window())
        return false;
    // A visible page isn't enough: with the focus in an item outside it, or nowhere, the keys are
    // left to others.
    const QQuickItem *focused = m_page->window()->activeFocusItem();
    return focused && (focused == m_page || m_page->isAncestorOf(focused));
}

bool ShowcaseHomeController::handleGlobalKey(int key)
{
    if (!onTop())
        return false;
    // From the other tabs the colour keys pass on to the focused item.
    if (m_tab != HomeTab)
        return false;
    const int tab = colourTab(key);
    if (tab < HomeTab)
        return false;
    goTo(tab);
    return true;
}

bool ShowcaseHomeController::eventFilter(QObject *watched, QEvent *event)
{
    // The window's filter sees the key before the focused item does; returning true ends its
    // delivery, so a key that was used isn't handled twice.
    if (watched == m_window && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (handleGlobalKey(key->key())) {
            key->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
