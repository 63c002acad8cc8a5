/*
 * Decides who answers Back, and keeps the keyboard focus on a control the user can see. An event
 * filter on the application repairs the focus at a key press; for Back, back() then asks the
 * focused item and its parents for handleBack(), up to the top dialog or, with none open, until
 * Navigation is told to close the screen. Dialogs enter the stack m_holders with hold() and leave
 * it with release(); its last entry has the first claim on Back, focus and presses outside it.
 */
#include "ui/back_chain.h"

#include "ui/navigation.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPointerEvent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScopedValueRollback>
#include <QTimer>

namespace {

bool isBackKey(int key)
{
    return key == Qt::Key_Escape || key == Qt::Key_Back;
}

// Calls `signature` (a function declared in QML or C++) on `target`; true
// when it exists and returned true (or returns nothing).
bool callIfDeclared(QObject *target, const char *signature, bool *found = nullptr)
{
    if (found)
        *found = false;
    if (!target)
        return false;
    const QMetaObject *meta = target->metaObject();
    const int index = meta->indexOfMethod(signature);
    if (index < 0)
        return false;
    if (found)
        *found = true;
    const QMetaMethod method = meta->method(index);
    if (method.returnMetaType() == QMetaType::fromType<bool>()) {
        bool used = false;
        method.invoke(target, Qt::DirectConnection, Q_RETURN_ARG(bool, used));
        return used;
    }
    // QML functions without a declared return type come back as QVariant: such a handler must
    // return a true value to count as having used Back.
    if (method.returnMetaType() == QMetaType::fromType<QVariant>()) {
        QVariant used;
        method.invoke(target, Qt::DirectConnection, Q_RETURN_ARG(QVariant, used));
        return used.toBool();
    }
    method.invoke(target, Qt::DirectConnection);
    return true;
}

void installBackChain()
{
    BackChain::instance();
}

} // namespace

// Made with the application, so Back works in every window from the first key.
Q_COREAPP_STARTUP_FUNCTION(installBackChain)

BackChain &BackChain::instance()
{
    static BackChain *chain = new BackChain; // lives as long as the program
    return *chain;
}

BackChain *BackChain::create(QQmlEngine *, QJSEngine *)
{
    BackChain *chain = &instance();
    // Without this the engine would own the singleton and delete it on its way out, while the
    // event filter and C++ callers still use it.
    QQmlEngine::setObjectOwnership(chain, QQmlEngine::CppOwnership);
    return chain;
}

BackChain::BackChain()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

void BackChain::setFallback(QQuickItem *item)
{
    if (m_fallback == item)
        return;
    m_fallback = item;
    emit fallbackChanged();
}

bool BackChain::isPopup(const QObject *owner)
{
    return owner && owner->inherits("QQuickPopup");
}

QQuickItem *BackChain::itemOf(QObject *owner)
{
    if (!owner)
        return nullptr;
    if (isPopup(owner)) {
        // The popup's own item holds its background and content.
        auto *content = owner->property("contentItem").value<QQuickItem *>();
        // Null while the content has no parent item; prune() drops a holder whose item is null.
        return content ? content->parentItem() : nullptr;
    }
    return qobject_cast<QQuickItem *>(owner);
}

bool BackChain::usable(const QQuickItem *item)
{
    // A window's contentItem is excluded, as that is where focus falls when no control has it.
    // isVisible() and isEnabled() take the parents into account, so a control on a hidden screen
    // is not usable.
    return item && item->window() && item != item->window()->contentItem() && item->isVisible() && item->isEnabled();
}

bool BackChain::inside(const QQuickItem *scope, const QQuickItem *item)
{
    // An item is inside itself, and null on either side gives false, so lastUsable() without a
    // `leaving` item rules out nothing.
    return scope && item && (scope == item || scope->isAncestorOf(item));
}

bool BackChain::callBack(QObject *target)
{
    return callIfDeclared(target, "handleBack()");
}

void BackChain::prune()
{
    // An owner can vanish without calling release(), so the methods that act on the stack call
    // this first.
    const auto before = m_holders.size();
    m_holders.removeIf([](const Holder &h) { return !h.owner || !itemOf(h.owner); });
    if (m_holders.size() != before)
        emit depthChanged();
}

bool BackChain::reaches(QQuickItem *item) const
{
    // Only the topmost live holder decides: with a sheet over a dialog, a control in the dialog is
    // out of reach. With no holder everything is within reach.
    for (auto it = m_holders.crbegin(); it != m_holders.crend(); ++it) {
        if (it->owner)
            return inside(itemOf(it->owner), item);
    }
    return true;
}

// Asks the owner to close but leaves it on the stack until release() or prune(). A popup's own
// handleBack() replaces close(), whatever it returns. The answer is true even if the owner stays
// open, so Back does not go on to what lies behind.
bool BackChain::closeHolder(const Holder &holder)
{
    QObject *owner = holder.owner;
    if (!owner)
        return false;
    if (isPopup(owner)) {
        bool declared = false;
        callIfDeclared(owner, "handleBack()", &declared);
        if (!declared)
            QMetaObject::invokeMethod(owner, "close");
        return true;
    }
    callBack(owner);
    return true;
}

bool BackChain::back(QQuickItem *from)
{
    prune();
    // Asked again while answering Back (a screen's handler closing it
    // through a controller): passed on, so the screen on top closes.
    if (m_walking) {
        emit Navigation::instance().backRequested();
        return true;
    }
    QScopedValueRollback walking(m_walking, true);
    QQuickWindow *window = from ? from->window() : qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow());
    // A scope given as `from` is followed down to the item that holds its focus, 64 levels at
    // most, so that handlers between the two are asked as well.
    QQuickItem *start = from ? from : (window ? window->activeFocusItem() : nullptr);
    // From a scope: from where the focus was inside it.
    for (int guard = 0; from && start && start->isFocusScope() && start->scopedFocusItem() && guard < 64; ++guard)
        start = start->scopedFocusItem();
    if (!m_holders.isEmpty()) {
        // An open dialog or sheet answers Back; nothing behind it does.
        const Holder top = m_holders.last();
        // `top` is a copy because a handler may call release() and change the list. With focus in
        // a field within a list, the field, the list and then the owner are asked. Focus outside
        // the dialog starts at its edge, so only the owner is.
        QQuickItem *edge = itemOf(top.owner);
        if (!inside(edge, start))
            start = edge;
        for (QQuickItem *item = start; item && item != edge; item = item->parentItem()) {
            if (callBack(item))
                return true;
        }
        return closeHolder(top);
    }
    for (QQuickItem *item = start; item; item = item->parentItem()) {
        if (callBack(item))
            return true;
    }
    // Nobody inside used it: the screen on top closes.
    emit Navigation::instance().backRequested();
    return true;
}

void BackChain::hold(QObject *owner)
{
    prune();
    if (!owner)
        return;
    // A second hold() by the same owner keeps its place and its opener.
    for (const Holder &h : std::as_const(m_holders)) {
        if (h.owner == owner)
            return;
    }
    Holder holder;
    holder.owner = owner;
    QQuickItem *item = itemOf(owner);
    QQuickWindow *window = item && item->window() ? item->window()
                                                  : qobject_cast<QQuickWindow *>(QGuiApplication::focusWindow());
    QQuickItem *focused = window ? window->activeFocusItem() : nullptr;
    // The opener is where release() returns the focus: the focused control, or, if focus is
    // already in the new dialog or lost, the last control used in the dialog below, or with none
    // below the most recent usable one.
    if (!inside(item, focused) && usable(focused))
        holder.opener = focused;
    else if (!m_holders.isEmpty())
        holder.opener = m_holders.last().lastInside;
    else
        holder.opener = lastUsable(window, item);
    m_holders.append(holder);
    emit depthChanged();
    watch(window);
    // After the dialog's own opening steps have placed its first focus.
    QTimer::singleShot(0, this, [this, window = QPointer<QQuickWindow>(window)] {
        if (window)
            mend(window);
    });
}

void BackChain::release(QObject *owner)
{
    prune();
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_holders.size(); ++i) {
        if (m_holders.at(i).owner == owner)
            index = i;
    }
    if (index < 0)
        return;
    // Taken off before any focus moves: reaches() and mendNow() must judge the stack without the
    // dialog that is leaving.
    const Holder holder = m_holders.takeAt(index);
    emit depthChanged();
    QQuickItem *item = itemOf(owner);
    QQuickWindow *window = item ? item->window() : nullptr;
    if (!window)
        return;
    QQuickItem *focused = window->activeFocusItem();
    // The focus goes back at once, not after the fade-out: a key pressed
    // while the dialog closes reaches what is under it.
    if (usable(focused) && !inside(item, focused) && reaches(focused))
        return;
    if (usable(holder.opener) && reaches(holder.opener)) {
        holder.opener->forceActiveFocus();
        return;
    }
    mendNow(window, item);
}

void BackChain::mendNow(QQuickWindow *window, QQuickItem *leaving)
{
    if (!m_holders.isEmpty()) {
        mend(window);
        return;
    }
    // mend() would not do here: the leaving dialog may still be visible, so focus inside it would
    // pass as usable. Controls inside `leaving` are ruled out instead.
    if (QQuickItem *last = lastUsable(window, leaving)) {
        last->forceActiveFocus();
        return;
    }
    if (m_fallback && m_fallback->window() == window)
        focusInto(m_fallback);
}

void BackChain::focusOwner(QObject *owner)
{
    bool declared = false;
    if (isPopup(owner)) {
        callIfDeclared(owner, "focusFirst()", &declared);
        if (!declared)
            focusInto(owner->property("contentItem").value<QQuickItem *>());
        return;
    }
    focusInto(qobject_cast<QQuickItem *>(owner));
}

void BackChain::focusInto(QQuickItem *scope)
{
    if (!scope || !scope->window())
        return;
    QQuickWindow *window = scope->window();
    // The item the scope remembers first (where the user was), then its
    // declared first focus, then its first control.
    scope->forceActiveFocus();
    // The scope itself does not count as a result, so if the focus stays on it the search goes on.
    QQuickItem *now = window->activeFocusItem();
    if (now != scope && usable(now) && inside(scope, now))
        return;
    bool declared = false;
    callIfDeclared(scope, "focusFirst()", &declared);
    now = window->activeFocusItem();
    if (declared && now != scope && usable(now) && inside(scope, now))
        return;
    // Follows the Tab order, passing over items outside the scope, until it comes back round; the
    // limit ends the loop in a chain that does not return to the scope.
    QQuickItem *next = scope;
    for (int guard = 0; guard < 500; ++guard) {
        next = next->nextItemInFocusChain(true);
        if (!next || next == scope)
            break;
        if (inside(scope, next) && usable(next) && next->activeFocusOnTab()) {
            next->forceActiveFocus(Qt::TabFocusReason);
            return;
        }
    }
}

QQuickItem *BackChain::lastUsable(QQuickWindow *window, const QQuickItem *leaving) const
{
    for (auto it = m_recent.crbegin(); it != m_recent.crend(); ++it) {
        QQuickItem *item = *it;
        if (usable(item) && item->window() == window && !inside(leaving, item))
            return item;
    }
    return nullptr;
}

bool BackChain::landOnControl(QQuickWindow *window)
{
    QQuickItem *focused = window->activeFocusItem();
    // Applies to a focus scope that is no Tab stop itself. Unlike focusInto(), the search gives up
    // as soon as the chain leaves the scope. True means a control was given the focus, so
    // eventFilter() withholds an arrow key.
    if (!usable(focused) || !focused->isFocusScope() || focused->activeFocusOnTab())
        return false;
    QQuickItem *next = focused;
    for (int guard = 0; guard < 500; ++guard) {
        next = next->nextItemInFocusChain(true);
        if (!next || next == focused || !inside(focused, next))
            return false;
        if (usable(next) && next->activeFocusOnTab()) {
            next->forceActiveFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

// True when it acted on the focus, false when the focus was fine or there was nowhere to put it. A
// held dialog gets its last inner control back, else its first focus; with none held, the latest
// usable control is tried, then the fallback.
bool BackChain::mend(QQuickWindow *window)
{
    m_mendQueued = false;
    prune();
    if (!window)
        return false;
    QQuickItem *focused = window->activeFocusItem();
    if (!m_holders.isEmpty()) {
        Holder &top = m_holders.last();
        QQuickItem *edge = itemOf(top.owner);
        if (!edge || edge->window() != window)
            return false;
        if (usable(focused) && inside(edge, focused))
            return false;
        if (usable(top.lastInside) && inside(edge, top.lastInside))
            top.lastInside->forceActiveFocus();
        else
            focusOwner(top.owner);
        return true;
    }
    if (usable(focused))
        return false;
    if (QQuickItem *last = lastUsable(window)) {
        last->forceActiveFocus();
        return true;
    }
    if (m_fallback && m_fallback->window() == window) {
        focusInto(m_fallback);
        return true;
    }
    return false;
}

void BackChain::watch(QQuickWindow *window)
{
    if (!window)
        return;
    m_watched.removeIf([](const QPointer<QQuickWindow> &w) { return !w; });
    if (m_watched.contains(window))
        return;
    m_watched.append(window);
    connect(window, &QQuickWindow::activeFocusItemChanged, this, [this, window] { onFocusChanged(window); });
}

void BackChain::onFocusChanged(QQuickWindow *window)
{
    prune();
    QQuickItem *focused = window->activeFocusItem();
    bool fine = usable(focused);
    // A control still fading in is not yet visible: judged at the next key.
    const bool lost = !focused || focused == window->contentItem();
    // Focus inside the top dialog is accepted even while the dialog fades in, but only a usable
    // item is remembered in lastInside. Focus anywhere else queues a mend() to bring it back.
    if (!m_holders.isEmpty()) {
        Holder &top = m_holders.last();
        if (inside(itemOf(top.owner), focused)) {
            if (fine)
                top.lastInside = focused;
            fine = true;
        } else {
            fine = false;
        }
    } else if (!lost) {
        fine = true;
        if (!usable(focused))
            return;
        // Moves the item to the end, so each appears once: a, b, c with focus on a becomes b, c,
        // a. A ninth entry pushes out the oldest.
        m_recent.removeIf([focused](const QPointer<QQuickItem> &p) { return !p || p == focused; });
        m_recent.append(focused);
        if (m_recent.size() > 8)
            m_recent.removeFirst();
    }
    if (fine || m_mendQueued)
        return;
    // Not while Qt is still moving the focus: once the current step is done.
    m_mendQueued = true;
    // Several changes in one step share a single mend(). The flag is cleared even if the window is
    // gone by then, or no later change could queue one.
    QTimer::singleShot(0, this, [this, window = QPointer<QQuickWindow>(window)] {
        m_mendQueued = false;
        if (window)
            mend(window);
    });
}

bool BackChain::inLoosePopup(const QQuickItem *item) const
{
    // A popup of Qt's own (a file chooser) that nobody holds closes itself.
    for (const QQuickItem *up = item; up; up = up->parentItem()) {
        // This is the item Qt Quick Controls puts a popup in. The nearest one above the focus
        // decides, and Back inside a loose one is left to Qt.
        if (up->inherits("QQuickPopupItem")) {
            for (const Holder &h : m_holders) {
                if (itemOf(h.owner) == up)
                    return false;
            }
            return true;
        }
    }
    return false;
}

bool BackChain::eventFilter(QObject *watched, QEvent *event)
{
    // A filter on the application gets the events of its other objects too; only those sent to a
    // window matter, caught before the window hands them to its items.
    auto *window = qobject_cast<QQuickWindow *>(watched);
    if (!window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        watch(window);
        // A key never goes to a lost or hidden focus, nor behind a dialog,
        // nor to a bare scope that shows no focus: the focus is put on a
        // control first, and an arrow that did so moves it no further.
        auto *key = static_cast<QKeyEvent *>(event);
        // landOnControl() runs only if mend() did nothing. Doing this before the Back test lets
        // back() start from the repaired focus.
        const bool moved = mend(window) || landOnControl(window);
        const bool arrow = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_Left
            || key->key() == Qt::Key_Right;
        if (moved && arrow)
            return true;
        if (isBackKey(key->key()) && !inLoosePopup(window->activeFocusItem())) {
            // Holding Back closes one level, not every level.
            if (!key->isAutoRepeat())
                back(window->activeFocusItem() ? window->activeFocusItem() : nullptr);
            key->accept();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin: {
        watch(window);
        prune();
        if (m_holders.isEmpty())
            break;
        auto *pointer = static_cast<QSinglePointEvent *>(event);
        const Holder top = m_holders.last();
        QQuickItem *edge = itemOf(top.owner);
        if (!edge || edge->window() != window)
            break;
        const QPointF at = edge->mapFromScene(pointer->scenePosition());
        if (edge->contains(at))
            break;
        // A press outside the dialog closes it and reaches nothing behind.
        m_swallowPointer = true;
        closeHolder(top);
        return true;
    }
    // The rest of a press that closed a dialog is dropped too, so items behind it do not get a
    // move or release without its press.
    case QEvent::MouseMove:
    case QEvent::TouchUpdate:
        if (m_swallowPointer)
            return true;
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        if (m_swallowPointer) {
            m_swallowPointer = false;
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
