#pragma once

#include "core/lifetime.h"
#include "domain/records.h"

#include <QList>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <optional>

class AppState;
class LivePreview;

// The one way a screen plays a channel in the full-screen player. Some
// services allow one stream at a time, so the screen's own preview stops and
// the proxy's upstream connections close before the link is asked for; then
// the player opens with the list the screen zaps through. Owned by the
// screen (as a member); waits that outlive it end quietly.
class ChannelLauncher
{
public:
    // `preview` is the owning screen's live preview, or null without one.
    explicit ChannelLauncher(LivePreview *preview = nullptr) : m_preview(preview) {}

    // Plays `channel`, zapping through `zapping` (all channels when empty).
    // Returns the channel that played last once the player has closed; none
    // when the link could not be had (its sentence is shown) or this
    // launcher is gone.
    QCoro::Task<std::optional<LiveChannel>> play(QPointer<AppState> state, LiveChannel channel,
                                                 QList<LiveChannel> zapping);

private:
    LivePreview *m_preview;
    Lifetime m_lifetime;
};
