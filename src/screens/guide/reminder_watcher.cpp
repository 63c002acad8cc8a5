/*
 * Runs a loop around one timer: check() uses up the reminders already due and keeps at most one as
 * the notice on show, then arm() sets the timer for the next, and its firing runs check() again. A
 * change of the reminders leads into check() too, so the timer follows it. Dismissing or switching
 * clears m_due; switching then fetches the channel list and starts the player.
 */
#include "reminder_watcher.h"
#include <QCoreApplication>

#include "core/clock.h"
#include "ui/navigation.h"

#include <algorithm>

namespace {

qint64 nowSeconds()
{
    return Clock::current().now().toSecsSinceEpoch();
}

} // namespace

ReminderWatcher::ReminderWatcher(QObject *parent) : QObject(parent) {}

ReminderWatcher::~ReminderWatcher()
{
    // Ended first, so a play() still waiting for the channel list finds its guard false and leaves
    // the members alone.
    m_lifetime.end();
    m_timer.cancel();
}

void ReminderWatcher::setAppState(AppState *state)
{
    if (state == m_state || !state)
        return;
    m_state = state;
    connect(&state->reminders(), &Reminders::revisionChanged, this, &ReminderWatcher::check);
    emit appStateChanged();
    check();
}

void ReminderWatcher::check()
{
    // Removing a used reminder announces a change, which comes back here.
    if (!m_state || m_checking)
        return;
    m_checking = true;
    Reminders &reminders = m_state->reminders();
    const qint64 now = nowSeconds();
    // Offered or missed reminders are used up.
    for (const Reminder &r : reminders.startingIn(0, now + 1)) {
        // Listeners run during remove() and could delete this watcher; the pointer tells before a
        // member is touched again.
        QPointer<ReminderWatcher> self(this);
        try {
            reminders.remove(r.channelId, r.start);
        } catch (...) {
        }
        if (!self)
            return;
        // The limit is 300 s: a reminder begun 120 s ago is offered, one begun 400 s ago is only
        // removed.
        if (now - r.start <= kLateSeconds && !m_due) {
            m_due = r;
            emit showingChanged();
        }
    }
    m_checking = false;
    arm();
}

void ReminderWatcher::arm()
{
    m_timer.cancel();
    if (!m_state)
        return;
    const std::optional<Reminder> next = m_state->reminders().next(nowSeconds() + 1);
    if (!next)
        return;
    // A start 90 s ahead gives 90,000 ms; one passed in the meantime gives 0, not a negative wait.
    const qint64 wait = std::max<qint64>(0, next->start - nowSeconds()) * 1000;
    m_timer.start(this, std::chrono::milliseconds(wait), [this] { check(); });
}

QString ReminderWatcher::text() const
{
    if (!m_due)
        return QString();
    return QStringLiteral("%1 starts now on %2.").arg(m_due->title, m_due->channelName);
}

void ReminderWatcher::dismiss()
{
    if (!m_due)
        return;
    m_due.reset();
    emit showingChanged();
}

void ReminderWatcher::switchToChannel()
{
    if (!m_due)
        return;
    // Copied because the reset below destroys the reminder held in m_due.
    const Reminder r = *m_due;
    m_due.reset();
    emit showingChanged();
    play(r);
}

QCoro::Task<void> ReminderWatcher::play(Reminder reminder)
{
    const auto alive = m_lifetime.guard();
    QList<LiveChannel> all;
    try {
        if (!m_state)
            throw ApiNotReady();
        all = co_await m_state->api().liveChannels();
    } catch (...) {
        if (alive)
            Navigation::instance().showMessage(failureText(std::current_exception()));
        co_return;
    }
    if (!alive)
        co_return;
    const auto it = std::find_if(all.cbegin(), all.cend(), [&](const LiveChannel &c) { return c.id == reminder.channelId; });
    if (it == all.cend()) {
        Navigation::instance().showMessage(QCoreApplication::translate("Guide", "The channel of this reminder is no longer offered."));
        co_return;
    }
    co_await m_launcher.play(m_state, *it, all);
}
