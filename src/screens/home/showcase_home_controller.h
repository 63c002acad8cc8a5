#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "state/app_state.h"
class QQuickWindow;

// The wide home: which tab is on show, Back between the tabs, the colour
// keys that work anywhere on the home, and shutting the program down. Back
// reaches the home through the focus chain (`BackChain`) after the tab
// screen inside had its turn; the view only lays the tabs out.
class ShowcaseHomeController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState *appState READ appState WRITE setAppState NOTIFY appStateChanged)
    // The item of the home page; keys are taken only while it is on top.
    Q_PROPERTY(QQuickItem *page READ page WRITE setPage NOTIFY pageChanged)
    // -1 the classic landing, 0 Home, 1 Live TV, 2 Movies, 3 Series.
    Q_PROPERTY(int currentTab READ currentTab NOTIFY currentTabChanged)
    Q_PROPERTY(bool classic READ classic NOTIFY classicChanged)
    // The account name the service reported ("" when none).
    Q_PROPERTY(QString accountName READ accountName NOTIFY accountNameChanged)
    // False for a kind of service without a series catalogue.
    Q_PROPERTY(bool hasSeries READ hasSeries NOTIFY hasSeriesChanged)
public:
    enum Tab { Landing = -1, HomeTab = 0, LiveTab = 1, MoviesTab = 2, SeriesTab = 3 };
    Q_ENUM(Tab)

    explicit ShowcaseHomeController(QObject *parent = nullptr);
    ~ShowcaseHomeController() override;

    AppState *appState() const { return m_state; }
    void setAppState(AppState *state);
    QQuickItem *page() const { return m_page; }
    void setPage(QQuickItem *page);
    int currentTab() const { return m_tab; }
    bool classic() const { return m_classic.value_or(false); }
    QString accountName() const { return m_accountName; }
    bool hasSeries() const { return m_hasSeries; }

    // Shows a tab (or the landing) and asks the view to focus its button.
    Q_INVOKABLE void goTo(int tab);
    // One Back step between the tabs (to Home, or to the classic landing);
    // false when there is nowhere further back.
    Q_INVOKABLE bool back();
    // Stops the stream proxy (a failure does not matter) and quits.
    Q_INVOKABLE void shutDown();

    // Whether the home page is the topmost page: on show, and the keyboard
    // focus is inside it (no player, dialog or other page above it).
    bool onTop() const;
    // The colour keys, taken ahead of the focused item; true when used.
    bool handleGlobalKey(int key);

signals:
    void appStateChanged();
    void pageChanged();
    void currentTabChanged();
    void classicChanged();
    void accountNameChanged();
    void hasSeriesChanged();
    // Once laid out, the view focuses the button of `tab`.
    void focusTabRequested(int tab);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void readState();
    void syncLayout();
    void watchWindow(QQuickWindow *window);

    QPointer<AppState> m_state;
    QMetaObject::Connection m_stateWatch;
    QPointer<QQuickItem> m_page;
    QMetaObject::Connection m_windowWatch;
    QPointer<QQuickWindow> m_window;
    int m_tab = HomeTab;
    std::optional<bool> m_classic;
    QString m_accountName;
    bool m_hasSeries = true;
};
