#pragma once

#include "account_row_list_model.h"
#include "core/lifetime.h"
#include "setting_row_list_model.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroTask>

#include <chrono>

// The settings dialog and the phone shell's settings screen: flips and picks
// settings through the state, the PIN flows of the parental lock, the
// account panel and signing out. Brief notices disappear after 4 seconds.
class SettingsController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState *appState READ appState WRITE setAppState NOTIFY appStateChanged)
    Q_PROPERTY(SettingRowListModel *rows READ rows CONSTANT)
    Q_PROPERTY(AccountRowListModel *accountRows READ accountRows CONSTANT)
    Q_PROPERTY(int initialFocusRow READ initialFocusRow NOTIFY appStateChanged)
    Q_PROPERTY(bool hasAccount READ hasAccount NOTIFY accountChanged)
    Q_PROPERTY(bool accountActive READ accountActive NOTIFY accountChanged)
    Q_PROPERTY(QString accountHeading READ accountHeading NOTIFY accountChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
public:
    static constexpr std::chrono::milliseconds kNoticeTime{4000};

    explicit SettingsController(QObject *parent = nullptr);

    AppState *appState() const { return m_state; }
    void setAppState(AppState *state);
    SettingRowListModel *rows() { return &m_rows; }
    AccountRowListModel *accountRows() { return &m_accountRows; }
    int initialFocusRow() const { return m_rows.currentChoiceRow(); }
    bool hasAccount() const;
    bool accountActive() const;
    QString accountHeading() const;
    QString notice() const { return m_notice; }
    // A PIN flow is running.
    bool loading() const { return m_busy; }
    QString error() const { return m_error; }

    // Flips or picks the setting of that row; the lock and Change PIN ask for the PIN first.
    Q_INVOKABLE void activate(int row);
    Q_INVOKABLE void signOut();

signals:
    void appStateChanged();
    void accountChanged();
    void noticeChanged();
    void loadingChanged();
    void errorChanged();

private:
    void onStateChanged();
    void apply(const std::function<void()> &set);
    QCoro::Task<void> turnLockOff();
    QCoro::Task<void> changePin();
    QCoro::Task<void> showNotice(QString text);
    void setBusy(bool busy);

    QPointer<AppState> m_state;
    SettingRowListModel m_rows;
    AccountRowListModel m_accountRows;
    QString m_notice;
    int m_noticeGeneration = 0;
    bool m_busy = false;
    QString m_error;
    Lifetime m_lifetime;
};
