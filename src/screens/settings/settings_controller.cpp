/*
 * Connects the settings dialog to the application state. A row activated by the user is changed at
 * once through apply(), or starts a coroutine that asks for a PIN and applies the change
 * afterwards. While such a flow runs, m_busy makes activate() ignore further input. State changes
 * refill the account rows and notify the account properties; the setting rows listen to the state
 * themselves.
 */
#include "settings_controller.h"

#include "core/clock.h"
#include "ui/controls/pin_dialog.h"

SettingsController::SettingsController(QObject *parent) : QObject(parent) {}

void SettingsController::setAppState(AppState *state)
{
    if (state == m_state)
        return;
    if (m_state)
        disconnect(m_state, nullptr, this, nullptr);
    m_state = state;
    if (m_state)
        connect(m_state, &AppState::changed, this, &SettingsController::onStateChanged);
    // The rows must have the new state before appStateChanged goes out, because that signal makes
    // QML read initialFocusRow again, which is worked out from them.
    m_rows.setAppState(state);
    onStateChanged();
    emit appStateChanged();
}

void SettingsController::onStateChanged()
{
    m_accountRows.setAccount(m_state ? m_state->account() : std::nullopt);
    emit accountChanged();
}

bool SettingsController::hasAccount() const
{
    return m_state && m_state->account().has_value();
}

bool SettingsController::accountActive() const
{
    return hasAccount() && m_state->account()->isActive();
}

QString SettingsController::accountHeading() const
{
    return hasAccount() ? tr("ACCOUNT · %1").arg(m_state->account()->status.toUpper()) : QString();
}

void SettingsController::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit loadingChanged();
}

// Runs one change and turns any exception into the error text. Success clears an earlier error, so
// an empty m_error afterwards means this change went through; changePin() relies on that.
void SettingsController::apply(const std::function<void()> &set)
{
    QString error;
    try {
        set();
    } catch (...) {
        error = tr("The setting could not be saved. Check that the disk is writable and try again.");
    }
    if (error != m_error) {
        m_error = error;
        emit errorChanged();
    }
}

void SettingsController::activate(int index)
{
    using T = SettingRowListModel::Target;
    const SettingRowListModel::Row *row = m_rows.rowAt(index);
    if (!row || !m_state || m_busy)
        return;
    switch (row->target) {
    case T::Setting: apply([&] { m_rows.change(*row); }); break;
    case T::AdultLock:
        // Turning the lock on needs no PIN; turning it off does.
        if (m_rows.isOn(*row))
            turnLockOff();
        else
            apply([this] { m_state->parental().setAdultLock(true); });
        break;
    case T::ChangePin: changePin(); break;
    }
}

QCoro::Task<void> SettingsController::turnLockOff()
{
    // The dialog can outlast this controller. The guard lives in the coroutine's frame, so it can
    // be tested after each wait before any member is touched. m_state is tested again too, as it
    // may have gone meanwhile.
    const auto alive = m_lifetime.guard();
    setBusy(true);
    const bool ok = co_await PinDialog::instance().askPin(*m_state, tr("Enter the PIN to turn the lock off."),
                                                          tr("Enter PIN"), true);
    if (!alive)
        co_return;
    setBusy(false);
    if (ok && m_state)
        apply([this] { m_state->parental().setAdultLock(false); });
}

QCoro::Task<void> SettingsController::changePin()
{
    const auto alive = m_lifetime.guard();
    setBusy(true);
    const bool ok = co_await PinDialog::instance().askPin(*m_state, tr("Enter the PIN you use now."),
                                                          tr("Current PIN"), true);
    if (!alive)
        co_return;
    if (!ok || !m_state) {
        setBusy(false);
        co_return;
    }
    const std::optional<QString> pin = co_await PinDialog::instance().askNewPin(this);
    if (!alive)
        co_return;
    setBusy(false);
    if (!pin || !m_state)
        co_return;
    // No value ends the flow quietly, while an empty PIN stands for two entries that differed.
    if (pin->isEmpty()) {
        showNotice(tr("The two PINs didn't match."));
        co_return;
    }
    apply([this, &pin] { m_state->parental().setAdultPin(*pin); });
    if (m_error.isEmpty())
        showNotice(tr("PIN changed."));
}

QCoro::Task<void> SettingsController::showNotice(QString text)
{
    const auto alive = m_lifetime.guard();
    // Each notice takes a new number, and a wait clears the text only if its number is still the
    // latest. If a second notice comes 2 s after the first, the first wakes at 4 s, sees 1 against
    // 2 and leaves; the second clears the text at 6 s.
    const int generation = ++m_noticeGeneration;
    m_notice = text;
    emit noticeChanged();
    co_await Clock::current().sleep(kNoticeTime);
    if (!alive || generation != m_noticeGeneration)
        co_return;
    m_notice.clear();
    emit noticeChanged();
}

void SettingsController::signOut()
{
    if (m_state)
        m_state->logout();
}
