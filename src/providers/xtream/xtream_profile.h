#pragma once

#include "domain/profiles.h"

class XtreamProfile : public ServiceProfile
{
public:
    QString host;
    QString username;
    QString password;

    QString kind() const override { return QStringLiteral("xtream"); }
    QString id() const override;
    QString displayName() const override;
    QString subtitle() const override;
    OrderedJson toJson() const override;
    QStringList secretKeys() const override { return {QStringLiteral("password")}; }
    QString baseUrl() const;

    static ServiceProfilePtr fromStored(const StoredProfile &stored);
    // The oldest stored form names no type: any object with a username.
    static bool claimsUntyped(const QJsonObject &json);
};

// The server address as the client calls it: trimmed, no trailing slash,
// https:// unless a scheme is given.
QString xtreamBaseUrl(const QString &host);
