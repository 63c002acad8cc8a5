/*
 * Plays a live channel after a delay, as long as the preview is active and the setting allows it.
 * schedule() starts the timer, preview() records the channel's id, and play() waits for the
 * address, takes a connection ticket and opens the engine. The ticket and the keep-awake hold
 * carry over from one channel to the next; stop() gives both back, as does an address the engine
 * refuses.
 */
#include "live_preview.h"

#include "core/keep_awake.h"
#include "proxy/stream_proxy.h"
#include "state/app_state.h"

namespace {

const QString kHolder = QStringLiteral("preview");

LivePreview::EngineFactory &engineFactory()
{
    static LivePreview::EngineFactory factory;
    return factory;
}

} // namespace

void LivePreview::setEngineFactory(EngineFactory factory)
{
    // Affects only an engine not made yet: ensureEngine() keeps the one it has.
    engineFactory() = std::move(factory);
}

LivePreview::LivePreview(QObject *parent)
    : QObject(parent)
{
}

LivePreview::~LivePreview()
{
    m_timer.cancel();
    if (m_holding)
        KeepAwake::instance().release(kHolder);
    if (m_engine) {
        // Cut first, so a state change during stop() cannot reach the handler while this object is
        // being destroyed.
        disconnect(m_engine, nullptr, this, nullptr);
        m_engine->stop();
        m_engine->dispose();
        // Deleted with this object, as its child.
    }
}

void LivePreview::setAppState(AppState *state)
{
    if (m_state == state)
        return;
    disconnect(m_settingWatch);
    m_state = state;
    if (state)
        m_settingWatch = connect(&state->settings(), &Settings::homePreviewChanged, this, [this] {
            // Only switching off acts here; switching on starts nothing until the next schedule().
            if (m_state && !m_state->settings().homePreview())
                stop();
        });
}

void LivePreview::schedule(const LiveChannel &channel)
{
    m_timer.start(this, kRestDelay, [this, channel] { preview(channel); });
}

void LivePreview::preview(const LiveChannel &channel)
{
    if (!m_active || !m_state || !m_state->settings().homePreview() || channel.id == m_previewedId)
        return;
    // Set before play(), which compares it after its wait: if 9 is chosen while 7 still waits for
    // its address, 7 finds the id 9 and ends without playing.
    setPreviewedId(channel.id);
    play(channel);
}

QCoro::Task<void> LivePreview::play(LiveChannel channel)
{
    const auto alive = m_lifetime.guard();
    QString url;
    try {
        url = (co_await m_state->api().liveUrl(channel)).url;
    } catch (...) {
        co_return;
    }
    // The guard is tested first, because the members after it are gone if this object was
    // destroyed during the wait.
    if (!alive || !m_active || m_previewedId != channel.id || url.isEmpty())
        co_return;
    // A ticket kept from the previous channel is used again, without asking the budget.
    if (!m_ticket) {
        ConnectionBudget &budget = ConnectionBudget::instance();
        m_ticket = budget.tryAcquire(ConnectionUse::preview);
        if (!m_ticket) {
            if (m_engine)
                m_engine->stop();
            setRefusal(budget.refusal(ConnectionUse::preview));
            co_return;
        }
    }
    setRefusal(QString());
    VideoEngine *engine = ensureEngine();
    engine->open(url);
    if (engine->addressRefused()) {
        m_ticket.reset();
        // Nothing plays (what played before has stopped): the display may sleep.
        if (m_holding) {
            m_holding = false;
            KeepAwake::instance().release(kHolder);
        }
        co_return;
    }
    engine->setVolume(1.0);
    engine->play();
    if (!m_holding) {
        m_holding = true;
        KeepAwake::instance().hold(kHolder);
    }
}

void LivePreview::stop()
{
    m_timer.cancel();
    // A play() still waiting for its address finds -1 here and gives up.
    setPreviewedId(-1);
    if (m_engine)
        m_engine->stop();
    m_ticket.reset();
    setRefusal(QString());
    if (m_holding) {
        m_holding = false;
        KeepAwake::instance().release(kHolder);
    }
}

bool LivePreview::showsPicture() const
{
    return m_engine && m_engine->hasVideo() && m_engine->errorText().isEmpty();
}

void LivePreview::setRefusal(const QString &text)
{
    if (m_refusal == text)
        return;
    m_refusal = text;
    emit refusalChanged();
}

void LivePreview::setPreviewedId(qint64 id)
{
    if (m_previewedId == id)
        return;
    m_previewedId = id;
    emit previewedIdChanged();
}

VideoEngine *LivePreview::ensureEngine()
{
    if (m_engine)
        return m_engine;
    if (engineFactory())
        m_engine = engineFactory()(this);
    else
        m_engine = createVideoEngine(
            false, [](const QString &url) { return StreamProxy::instance().wrap(url); }, this);
    connect(m_engine, &VideoEngine::stateChanged, this, [this] {
        // The engine's state can change while this answer stays the same, so the signal is sent
        // only when the answer differs from the last.
        const bool shows = showsPicture();
        if (shows != m_lastShowsPicture) {
            m_lastShowsPicture = shows;
            emit showsPictureChanged();
        }
    });
    emit engineChanged();
    return m_engine;
}
