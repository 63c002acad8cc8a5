#include "domain/profiles.h"

#include "domain/redaction.h"

#include <QCryptographicHash>
#include <QJsonValue>
#include <QStringList>

#include <stdexcept>

QString normalisedMac(const QString &mac)
{
    QString m = mac.trimmed().toUpper();
    m.replace(QLatin1Char('-'), QLatin1Char(':'));
    if (m.contains(QLatin1Char(':')) || m.size() != 12)
        return m;
    QStringList pairs;
    for (int i = 0; i < 12; i += 2)
        pairs.append(m.mid(i, 2));
    return pairs.join(QLatin1Char(':'));
}

QString xtreamBaseUrl(const QString &host)
{
    QString h = host.trimmed();
    while (h.endsWith(QLatin1Char('/')))
        h.chop(1);
    if (!h.startsWith(QLatin1String("http://")) && !h.startsWith(QLatin1String("https://")))
        h.prepend(QLatin1String("https://"));
    return h;
}

QString StalkerProfile::normalisedMac() const
{
    return ::normalisedMac(mac);
}

QString StalkerProfile::id() const
{
    return QStringLiteral("stalker|") + portal + QLatin1Char('|') + normalisedMac();
}

QString StalkerProfile::displayName() const
{
    return normalisedMac();
}

QString StalkerProfile::subtitle() const
{
    return portal.trimmed();
}

OrderedJson StalkerProfile::toJson() const
{
    OrderedJson o;
    o.add(QStringLiteral("type"), QStringLiteral("stalker"))
        .add(QStringLiteral("portal"), portal)
        .add(QStringLiteral("mac"), mac)
        .add(QStringLiteral("serial"), serial)
        .add(QStringLiteral("device_id"), deviceId)
        .add(QStringLiteral("device_id2"), deviceId2)
        .add(QStringLiteral("signature"), signature);
    return o;
}

QString XtreamProfile::baseUrl() const
{
    return xtreamBaseUrl(host);
}

QString XtreamProfile::id() const
{
    return QStringLiteral("xtream|") + baseUrl() + QLatin1Char('|') + username;
}

QString XtreamProfile::displayName() const
{
    return username;
}

QString XtreamProfile::subtitle() const
{
    return host.trimmed();
}

OrderedJson XtreamProfile::toJson() const
{
    OrderedJson o;
    o.add(QStringLiteral("type"), QStringLiteral("xtream"))
        .add(QStringLiteral("host"), host)
        .add(QStringLiteral("username"), username)
        .add(QStringLiteral("password"), password);
    return o;
}

QString M3uProfile::id() const
{
    // The address may carry credentials, and ids are used as store keys.
    const QByteArray digest = QCryptographicHash::hash(playlist.trimmed().toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("m3u|") + QString::fromLatin1(digest.toHex().left(32));
}

QString M3uProfile::displayName() const
{
    if (!name.trimmed().isEmpty())
        return name.trimmed();
    // The address usually carries the credentials: shown masked.
    const QString address = redaction::maskedAddress(playlist);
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

ServiceProfilePtr serviceProfileFromJson(const QJsonObject &json)
{
    // Each field is the key's string value, "" when absent or null; a field
    // of another type makes the stored object unreadable.
    auto text = [&json](const char *key) {
        const QJsonValue v = json.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return QString();
        if (!v.isString())
            throw std::invalid_argument("profile field of the wrong type");
        return v.toString();
    };
    const QString type = json.value(QLatin1String("type")).toString();
    if (type == QLatin1String("stalker")) {
        auto p = std::make_shared<StalkerProfile>();
        p->portal = text("portal");
        p->mac = text("mac");
        p->serial = text("serial");
        p->deviceId = text("device_id");
        p->deviceId2 = text("device_id2");
        p->signature = text("signature");
        return p;
    }
    if (type == QLatin1String("m3u")) {
        auto p = std::make_shared<M3uProfile>();
        p->name = text("name");
        p->playlist = text("playlist");
        p->guide = text("guide");
        return p;
    }
    if (type == QLatin1String("xtream") || json.contains(QLatin1String("username"))) {
        auto p = std::make_shared<XtreamProfile>();
        p->host = text("host");
        p->username = text("username");
        p->password = text("password");
        return p;
    }
    return nullptr;
}
