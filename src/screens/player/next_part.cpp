/*
 * Asks the service for the part after an ended one and hands it to a callback. ask filters and
 * records the link, then fetch awaits the answer and drops it if this object is gone or the link
 * was already used.
 */
#include "screens/player/next_part.h"

#include "providers/iptv_backend.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcNextPart, "pelicore.player.parts", QtInfoMsg)

void NextPart::ask(IptvBackend *client, const StreamSource &ended, std::function<void(StreamSource)> onNext)
{
    if (!client || ended.url.isEmpty() || m_asked.contains(ended.url) || m_asked.size() >= kMaxParts)
        return;
    // Recorded before the request starts, so a repeated end signal cannot ask twice, even while
    // the first answer is pending or after it failed.
    m_asked.append(ended.url);
    fetch(client, ended, std::move(onNext));
}

QCoro::Task<void> NextPart::fetch(IptvBackend *client, StreamSource ended, std::function<void(StreamSource)> onNext)
{
    const auto alive = m_lifetime.guard();
    std::optional<StreamSource> next;
    try {
        next = co_await client->nextPart(ended);
    } catch (const std::exception &e) {
        qCInfo(lcNextPart) << "Next part failed:" << e.what();
    } catch (...) {
    }
    if (!alive)
        co_return;
    // The same link again would only play the same file again.
    if (!next || next->url.isEmpty() || next->url == ended.url || m_asked.contains(next->url))
        co_return;
    // The first part is not in m_parts, so the first success logs part 2.
    qCInfo(lcNextPart) << "Recording goes on in part" << m_parts.size() + 2;
    m_parts.append(next->url);
    onNext(*next);
}
