#pragma once

#include "domain/profiles.h"

// An M3U playlist (web address or local file) with an optional XMLTV guide
// address; an empty guide means the one the playlist names in its header.
class M3uProfile : public ServiceProfile
{
public:
    QString name;
    QString playlist;
    QString guide;

    QString kind() const override { return QStringLiteral("m3u"); }
    QString id() const override;
    QString displayName() const override;
    QString subtitle() const override;
    OrderedJson toJson() const override;
    // The addresses often carry the account's credentials.
    QStringList secretKeys() const override { return {QStringLiteral("playlist"), QStringLiteral("guide")}; }

    static ServiceProfilePtr fromStored(const StoredProfile &stored);
};
