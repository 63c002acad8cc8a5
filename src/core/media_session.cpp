/*
 * Tracks one current player without owning it, and signals when it is replaced or destroyed.
 */
#include "core/media_session.h"

MediaSession &MediaSession::instance()
{
    static MediaSession session;
    return session;
}

void MediaSession::setCurrent(QObject *player)
{
    if (m_current == player)
        return;
    // Drops the old player's handler, so its later destruction does not signal a change.
    if (m_current)
        disconnect(m_current, &QObject::destroyed, this, nullptr);
    m_current = player;
    if (player)
        connect(player, &QObject::destroyed, this, [this, player] {
            // A QPointer is already null when destroyed() is emitted, so null here also means that
            // this player was the current one.
            if (m_current == player || !m_current) {
                m_current = nullptr;
                emit changed();
            }
        });
    emit changed();
}
