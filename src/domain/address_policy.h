#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// Which addresses that come from a service (a playlist, a portal, a guide, a
// redirect) may be opened at all. Services are not trusted: their addresses
// may only name network resources, never a local file or one of the player's
// own pseudo-protocols (lavfi, edl, av, file, memory …) that can read or
// write files. Schemes are compared on the parsed address, never by prefix.
namespace address_policy {

// The address to hand to the player for a stream named by a service: http,
// https, rtsp, rtmp, rtmps, rtp or udp, trimmed of surrounding white space;
// nothing when the address may not be opened.
std::optional<QString> streamAddress(const QString &address);
inline bool isStreamAddress(const QString &address) { return streamAddress(address).has_value(); }

// The address to fetch for a picture, a guide or a proxied stream: http or
// https with a host; nothing otherwise.
std::optional<QUrl> webAddress(const QString &address);
inline bool isWebAddress(const QString &address) { return webAddress(address).has_value(); }
bool isWebUrl(const QUrl &url);

// What the user is told when a stream's address was refused.
QString refusedStreamSentence();

} // namespace address_policy
