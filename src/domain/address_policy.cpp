#include "domain/address_policy.h"

#include <array>

namespace address_policy {
namespace {

// Addresses longer than this are not real stream addresses.
constexpr qsizetype kMaxAddressLength = 8 * 1024;

bool hasControlCharacters(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

// The address parsed, or an invalid URL.
QUrl parsed(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > kMaxAddressLength || hasControlCharacters(trimmed))
        return {};
    // Tolerant: real playlists carry stray % and spaces; the scheme is read
    // the same way either way.
    QUrl url(trimmed, QUrl::TolerantMode);
    if (!url.isValid() || url.isRelative())
        return {};
    return url;
}

bool isHttp(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

std::optional<QString> streamAddress(const QString &address)
{
    static constexpr std::array<QLatin1StringView, 5> kOtherSchemes{
        QLatin1StringView("rtsp"), QLatin1StringView("rtmp"), QLatin1StringView("rtmps"),
        QLatin1StringView("rtp"), QLatin1StringView("udp")};
    const QUrl url = parsed(address);
    if (!url.isValid())
        return std::nullopt;
    // The player reads the text as it stands: a space inside it is no part of
    // a working address, but may join a second one ("http://a/x av://…").
    for (const QChar c : address.trimmed()) {
        if (c.isSpace())
            return std::nullopt;
    }
    // QUrl gives the scheme in lower case.
    const QString scheme = url.scheme();
    if (isHttp(scheme)) {
        if (url.host().isEmpty())
            return std::nullopt;
        return address.trimmed();
    }
    for (const auto other : kOtherSchemes) {
        if (scheme == other)
            return address.trimmed();
    }
    return std::nullopt;
}

bool isWebUrl(const QUrl &url)
{
    return url.isValid() && !url.isRelative() && isHttp(url.scheme()) && !url.host().isEmpty();
}

std::optional<QUrl> webAddress(const QString &address)
{
    const QUrl url = parsed(address);
    if (!isWebUrl(url))
        return std::nullopt;
    return url;
}

QString refusedStreamSentence()
{
    return QStringLiteral("This stream's address is not a network address, so it was not opened.");
}

} // namespace address_policy
