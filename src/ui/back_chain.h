#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class QQuickWindow;

// The one way Back travels, and who owns the keys and clicks.
//
// Back (Escape, the remote's Back, or an on-screen back button through
// `Navigation.back()`) starts at the focused item and goes up its parents:
// the first item with a `handleBack(): bool` function that returns true has
// used it. When nobody did, `Navigation` emits `backRequested` and the root
// closes the screen on top. So a screen or panel answers Back by declaring
// `handleBack()`, and passes it on by returning false.
//
// A dialog or sheet, while open, is held here (`hold` when it opens,
// `release` when it starts to close; `ModalPopup` does both): Back stops at
// it (a popup closes, one level), keys always reach it (focus that strays
// behind it is brought back), presses outside it close it and reach nothing
// behind, and on release the focus goes back to what had it before.
//
// Focus that is lost (a focused item destroyed or hidden, a popup's fade-out
// handing the focus to the window) is put back before the next key: onto the
// last item that had it, else into `fallback`, the root of the screens.
class BackChain : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // How many dialogs and sheets are open.
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged)
    // Where focus goes when it has nowhere better to go (its `focusFirst()`).
    Q_PROPERTY(QQuickItem *fallback READ fallback WRITE setFallback NOTIFY fallbackChanged)
public:
    static BackChain &instance();
    static BackChain *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // One Back step from `from`, or from the focused item. True when used.
    Q_INVOKABLE bool back(QQuickItem *from = nullptr);
    // `owner` is a Popup or an Item; it takes the keys and clicks until released.
    Q_INVOKABLE void hold(QObject *owner);
    Q_INVOKABLE void release(QObject *owner);
    // Whether `item` may react to a key or a click now: nothing is held, or
    // it is inside the dialog on top.
    Q_INVOKABLE bool reaches(QQuickItem *item) const;
    // Gives the focus to `scope`: the item it remembers, else its
    // `focusFirst()`, else its first control; never a hidden or disabled one.
    Q_INVOKABLE void focusInto(QQuickItem *scope);

    int depth() const { return int(m_holders.size()); }
    // The item of the dialog or sheet on top, or null.
    QQuickItem *topItem() const { return m_holders.isEmpty() ? nullptr : itemOf(m_holders.last().owner); }
    QQuickItem *fallback() const { return m_fallback; }
    void setFallback(QQuickItem *item);

signals:
    void depthChanged();
    void fallbackChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Holder
    {
        QPointer<QObject> owner;
        QPointer<QQuickItem> opener;
        QPointer<QQuickItem> lastInside;
    };
    BackChain();

    void prune();
    static QQuickItem *itemOf(QObject *owner);
    static bool isPopup(const QObject *owner);
    static bool usable(const QQuickItem *item);
    static bool inside(const QQuickItem *scope, const QQuickItem *item);
    static bool callBack(QObject *target);
    bool closeHolder(const Holder &holder);
    bool inLoosePopup(const QQuickItem *item) const;
    void focusOwner(QObject *owner);
    void mendNow(QQuickWindow *window, QQuickItem *leaving);
    void watch(QQuickWindow *window);
    void onFocusChanged(QQuickWindow *window);
    // Puts the focus back where it belongs in `window`; true when it moved.
    bool mend(QQuickWindow *window);
    // The focus on a bare scope moves onto its first control; true when moved.
    bool landOnControl(QQuickWindow *window);
    QQuickItem *lastUsable(QQuickWindow *window, const QQuickItem *leaving = nullptr) const;

    QList<Holder> m_holders;
    QPointer<QQuickItem> m_fallback;
    // The items that had the focus lately, newest last.
    QList<QPointer<QQuickItem>> m_recent;
    QList<QPointer<QQuickWindow>> m_watched;
    bool m_swallowPointer = false;
    bool m_mendQueued = false;
    bool m_walking = false;
};
