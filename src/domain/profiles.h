#pragma once

#include "domain/ordered_json.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>

enum class BackendKind { stalker, xtream, m3u };

// A saved service. Profiles are immutable once made; share them by pointer.
class ServiceProfile
{
public:
    virtual ~ServiceProfile() = default;

    virtual BackendKind kind() const = 0;
    virtual QString id() const = 0;
    virtual QString displayName() const = 0;
    virtual QString subtitle() const = 0;
    // The stored form, keys in their fixed order, secrets as given.
    virtual OrderedJson toJson() const = 0;
    // The keys of the stored form that are kept only in protected form.
    virtual QStringList secretKeys() const = 0;
};

using ServiceProfilePtr = std::shared_ptr<const ServiceProfile>;

class StalkerProfile : public ServiceProfile
{
public:
    QString portal;
    QString mac;
    QString serial;
    QString deviceId;
    QString deviceId2;
    QString signature;

    BackendKind kind() const override { return BackendKind::stalker; }
    QString id() const override;
    QString displayName() const override;
    QString subtitle() const override;
    OrderedJson toJson() const override;
    QStringList secretKeys() const override { return {}; }
    QString normalisedMac() const;
};

class XtreamProfile : public ServiceProfile
{
public:
    QString host;
    QString username;
    QString password;

    BackendKind kind() const override { return BackendKind::xtream; }
    QString id() const override;
    QString displayName() const override;
    QString subtitle() const override;
    OrderedJson toJson() const override;
    QStringList secretKeys() const override { return {QStringLiteral("password")}; }
    QString baseUrl() const;
};

// An M3U playlist (web address or local file) with an optional XMLTV guide
// address; an empty guide means the one the playlist names in its header.
class M3uProfile : public ServiceProfile
{
public:
    QString name;
    QString playlist;
    QString guide;

    BackendKind kind() const override { return BackendKind::m3u; }
    QString id() const override;
    QString displayName() const override;
    QString subtitle() const override;
    OrderedJson toJson() const override;
    // The addresses often carry the account's credentials.
    QStringList secretKeys() const override { return {QStringLiteral("playlist"), QStringLiteral("guide")}; }
};

// Reads a stored profile; nullptr when the object describes none.
// Throws std::invalid_argument when a field has the wrong type.
ServiceProfilePtr serviceProfileFromJson(const QJsonObject &json);

QString normalisedMac(const QString &mac);
QString xtreamBaseUrl(const QString &host);
