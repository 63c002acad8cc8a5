/*
 * Asks whether to resume a title and saves where it stopped. begin() keeps the state and the title
 * even when there is nothing to ask, because stopped() needs them later. When it does ask, the
 * callbacks wait in members until resume(), startOver() or cancel() ends in answer(). Failures to
 * save are logged and do not reach the caller.
 */
#include "screens/player/watch_session.h"

#include "core/clock.h"
#include "state/app_state.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWatch, "pelicore.watch")

bool WatchSession::begin(AppState *state, const std::optional<WatchItem> &item, Open open,
                         std::function<void()> cancel, const std::function<QString(qint64)> &format)
{
    m_state = state;
    m_item = item;
    if (!state || !item)
        return false;
    const std::optional<qint64> at = state->watchProgress().resumePosition(item->serviceId, item->key);
    if (!at)
        return false;
    m_offeredMs = at;
    m_open = std::move(open);
    m_cancel = std::move(cancel);
    m_resumeText = tr("Resume from %1").arg(format(*at));
    m_asked = true;
    emit askedChanged();
    return true;
}

void WatchSession::answer(std::optional<qint64> at, bool open)
{
    if (!m_asked)
        return;
    // Cleared before anything is called, so a second answer is ignored.
    m_asked = false;
    emit askedChanged();
    // Called last: either may end the player.
    if (open) {
        // The callback is moved out of its member first, so it may begin a new question without
        // losing the new callbacks.
        if (const Open run = std::exchange(m_open, {}))
            run(at);
    } else if (const auto run = std::exchange(m_cancel, {})) {
        run();
    }
}

void WatchSession::resume()
{
    answer(m_offeredMs, true);
}

void WatchSession::startOver()
{
    answer(std::nullopt, true);
}

void WatchSession::cancel()
{
    answer(std::nullopt, false);
}

void WatchSession::stopped(qint64 positionMs, qint64 durationMs)
{
    // While the question is open the title has not started, and recording now would overwrite the
    // place being offered.
    if (!m_state || !m_item || m_asked)
        return;
    try {
        m_state->watchProgress().record(*m_item, positionMs, durationMs, Clock::current().now().toSecsSinceEpoch());
    } catch (const std::exception &e) {
        // Not worth a message over the picture; the place is kept in memory.
        qCWarning(lcWatch) << "could not save where the title stopped:" << e.what();
    }
}

void WatchSession::channelPlayed(const LiveChannel &channel)
{
    if (!m_state || !m_state->activeServiceId())
        return;
    try {
        m_state->recentChannels().note(*m_state->activeServiceId(), channel.id);
    } catch (const std::exception &e) {
        qCWarning(lcWatch) << "could not save the channels watched last:" << e.what();
    }
}
