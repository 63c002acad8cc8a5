#include "providers/xtream/xtream_profile.h"

QString xtreamBaseUrl(const QString &host)
{
    QString h = host.trimmed();
    while (h.endsWith(QLatin1Char('/')))
        h.chop(1);
    if (!h.startsWith(QLatin1String("http://")) && !h.startsWith(QLatin1String("https://")))
        h.prepend(QLatin1String("https://"));
    return h;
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

ServiceProfilePtr XtreamProfile::fromStored(const StoredProfile &stored)
{
    auto p = std::make_shared<XtreamProfile>();
    p->host = stored.text("host");
    p->username = stored.text("username");
    p->password = stored.text("password");
    return p;
}

bool XtreamProfile::claimsUntyped(const QJsonObject &json)
{
    return json.contains(QLatin1String("username"));
}
