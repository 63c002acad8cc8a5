#pragma once

#include "service_list_model.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The saved services screen and the service switcher: connect, retry, add,
// edit and forget. Holds the focused card (-1 for the add button or none)
// and the service waiting for the forget confirmation.
class ServicesController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState *appState READ appState WRITE setAppState NOTIFY appStateChanged)
    Q_PROPERTY(ServiceListModel *services READ services CONSTANT)
    Q_PROPERTY(int focusedIndex READ focusedIndex WRITE setFocusedIndex NOTIFY focusedIndexChanged)
    // The error box: shown with the state's error unless a login is running.
    Q_PROPERTY(bool showError READ showError NOTIFY errorChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool canRetry READ canRetry NOTIFY errorChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // Row waiting for "Remove", -1 when no confirmation is asked.
    Q_PROPERTY(int forgetRow READ forgetRow NOTIFY forgetRowChanged)
    Q_PROPERTY(QString forgetText READ forgetText NOTIFY forgetRowChanged)
public:
    explicit ServicesController(QObject *parent = nullptr);

    AppState *appState() const { return m_state; }
    void setAppState(AppState *state);
    ServiceListModel *services() { return &m_services; }
    int focusedIndex() const { return m_focusedIndex; }
    void setFocusedIndex(int index);
    bool showError() const;
    QString error() const;
    bool canRetry() const;
    bool loading() const;
    int forgetRow() const { return m_forgetRow; }
    QString forgetText() const;

    // Interactive login to the service in that row.
    Q_INVOKABLE void connectTo(int row);
    // Switcher: the service in use only closes (closeRequested); another one logs in.
    Q_INVOKABLE void switchTo(int row);
    Q_INVOKABLE void retry();
    Q_INVOKABLE void addService();
    Q_INVOKABLE void edit(int row);
    Q_INVOKABLE void askForget(int row);
    Q_INVOKABLE void confirmForget();
    Q_INVOKABLE void cancelForget();
    // The green and red keys: edit or forget the focused card. Nothing (false)
    // while the add button or nothing has focus.
    Q_INVOKABLE bool editFocused();
    Q_INVOKABLE bool forgetFocused();

signals:
    void appStateChanged();
    void focusedIndexChanged();
    void errorChanged();
    void loadingChanged();
    void forgetRowChanged();
    void closeRequested();

private:
    void login(ServiceProfilePtr profile);

    QPointer<AppState> m_state;
    ServiceListModel m_services;
    int m_focusedIndex = -1;
    int m_forgetRow = -1;
    // Set when forgetting a service could not be saved; shown in the error box.
    QString m_forgetError;
    ServiceProfilePtr m_forgetting;
};
