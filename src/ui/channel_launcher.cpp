/*
 * Runs one full-screen playback as a coroutine: free the stream, ask the backend for the link,
 * open the player, wait for it to finish. After each wait the lifetime guard is tested before
 * going on, since the launcher may have been destroyed meanwhile.
 */
#include "ui/channel_launcher.h"

#include "proxy/stream_proxy.h"
#include "state/app_state.h"
#include "ui/navigation.h"
#include "ui/player_request.h"
#include "ui/request_finished.h"
#include "ui/video/live_preview.h"

QCoro::Task<std::optional<LiveChannel>> ChannelLauncher::play(QPointer<AppState> state, LiveChannel channel,
                                                              QList<LiveChannel> zapping)
{
    const auto alive = m_lifetime.guard();
    if (m_preview)
        m_preview->stop();
    StreamProxy::instance().dropConnections();
    Navigation &nav = Navigation::instance();
    StreamSource source;
    try {
        // Thrown inside the try so that a missing state ends in the same message as a failed link
        // request.
        if (!state)
            throw ApiNotReady();
        IptvBackend &api = state->api();
        source = co_await api.liveUrl(channel);
    } catch (...) {
        const QString text = failureText(std::current_exception());
        if (alive)
            nav.showMessage(text);
        co_return std::nullopt;
    }
    if (!alive)
        co_return std::nullopt;
    QPointer request = PlayerRequest::forChannel(std::move(source), channel, zapping, &nav);
    nav.openPlayer(request);
    // Resumes even when the screen went meanwhile; nothing of it is touched.
    const std::optional<LiveChannel> last = co_await untilFinished(request);
    if (!alive)
        co_return std::nullopt;
    co_return last;
}
