#pragma once

#include "domain/records.h"

#include <QList>
#include <QString>

// Shared by the tests of the live preview and the screens that show it.

// The address the scripted service hands out for a channel.
inline QString urlOf(qint64 id)
{
    return QStringLiteral("http://tv.example.com/live/%1.ts").arg(id);
}

// The channels' ids, in their order.
inline QList<qint64> idsOf(const QList<LiveChannel> &channels)
{
    QList<qint64> ids;
    for (const LiveChannel &c : channels)
        ids << c.id;
    return ids;
}
