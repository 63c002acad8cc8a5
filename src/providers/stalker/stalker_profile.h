#pragma once

#include "domain/profiles.h"

class StalkerProfile : public ServiceProfile
{
public:
    QString portal;
    QString mac;
    QString serial;
    QString deviceId;
    QString deviceId2;
    QString signature;

    QString kind() const override { return QStringLiteral("stalker"); }
    QString id() const override;
    QString displayName() const override;
    QString subtitle() const override;
    OrderedJson toJson() const override;
    QStringList secretKeys() const override { return {}; }
    QString normalisedMac() const;

    static ServiceProfilePtr fromStored(const StoredProfile &stored);
};

// A MAC address in upper case with colons; bare twelve digits get them.
QString normalisedMac(const QString &mac);
