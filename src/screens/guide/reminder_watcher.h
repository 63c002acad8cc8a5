#pragma once

#include "core/clock_timer.h"
#include "core/lifetime.h"
#include "state/app_state.h"
#include "ui/channel_launcher.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Waits for the next reminder of the service in use and, when its programme
// starts while the program runs, offers to switch to its channel. A reminder
// is used up once offered; one whose start passed more than a few minutes
// ago (the program was not running) is dropped without a notice.
class ReminderWatcher : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppState *appState READ appState WRITE setAppState NOTIFY appStateChanged)
    Q_PROPERTY(bool showing READ showing NOTIFY showingChanged)
    Q_PROPERTY(QString text READ text NOTIFY showingChanged)

public:
    static constexpr qint64 kLateSeconds = 5 * 60;

    explicit ReminderWatcher(QObject *parent = nullptr);
    ~ReminderWatcher() override;

    AppState *appState() const { return m_state; }
    void setAppState(AppState *state);
    bool showing() const { return m_due.has_value(); }
    QString text() const;
    const std::optional<Reminder> &due() const { return m_due; }

    // Plays the reminder's channel, zapping through all channels.
    Q_INVOKABLE void switchToChannel();
    Q_INVOKABLE void dismiss();
    // Looks at the reminders now (their change, the clock; tests).
    void check();

signals:
    void appStateChanged();
    void showingChanged();

private:
    QCoro::Task<void> play(Reminder reminder);
    void arm();

    QPointer<AppState> m_state;
    std::optional<Reminder> m_due;
    bool m_checking = false;
    ClockTimer m_timer;
    ChannelLauncher m_launcher;
    Lifetime m_lifetime;
};
