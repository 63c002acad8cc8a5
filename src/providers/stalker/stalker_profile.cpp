#include "providers/stalker/stalker_profile.h"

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

ServiceProfilePtr StalkerProfile::fromStored(const StoredProfile &stored)
{
    auto p = std::make_shared<StalkerProfile>();
    p->portal = stored.text("portal");
    p->mac = stored.text("mac");
    p->serial = stored.text("serial");
    p->deviceId = stored.text("device_id");
    p->deviceId2 = stored.text("device_id2");
    p->signature = stored.text("signature");
    return p;
}
