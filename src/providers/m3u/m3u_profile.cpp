/*
 * Derives a playlist profile's id, its display texts and its stored form from the name, playlist
 * and guide fields. Texts meant for display go through masking, while toJson() writes the
 * addresses in full so that fromStored() can restore them.
 */
#include "providers/m3u/m3u_profile.h"

#include "domain/redaction.h"

#include <QCryptographicHash>

QString M3uProfile::id() const
{
    // The address may carry credentials, and ids are used as store keys.
    const QByteArray digest = QCryptographicHash::hash(playlist.trimmed().toUtf8(), QCryptographicHash::Sha256);
    // 32 hex digits are the first 16 bytes of the digest. Another address means another id; a new
    // name or guide keeps it.
    return QStringLiteral("m3u|") + QString::fromLatin1(digest.toHex().left(32));
}

QString M3uProfile::displayName() const
{
    if (!name.trimmed().isEmpty())
        return name.trimmed();
    // The address usually carries the credentials: shown masked.
    const QString address = redaction::maskedAddress(playlist);
    // Without a '/' lastIndexOf gives -1, so mid(0) returns the whole text.
    return address.mid(address.lastIndexOf(QLatin1Char('/')) + 1);
}

QString M3uProfile::subtitle() const
{
    return redaction::maskedAddress(playlist);
}

OrderedJson M3uProfile::toJson() const
{
    OrderedJson o;
    o.add(QStringLiteral("type"), QStringLiteral("m3u"))
        .add(QStringLiteral("name"), name)
        .add(QStringLiteral("playlist"), playlist)
        .add(QStringLiteral("guide"), guide);
    return o;
}

// The keys must match those written by toJson().
ServiceProfilePtr M3uProfile::fromStored(const StoredProfile &stored)
{
    auto p = std::make_shared<M3uProfile>();
    p->name = stored.text("name");
    p->playlist = stored.text("playlist");
    p->guide = stored.text("guide");
    return p;
}
