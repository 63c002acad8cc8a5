#pragma once

#include <QMap>
#include <QString>

// What plays a stream: its address and the request headers it must be
// opened with (some services want their own User-Agent or Referer).
struct StreamSource
{
    QString url;
    QMap<QString, QString> headers;
};
