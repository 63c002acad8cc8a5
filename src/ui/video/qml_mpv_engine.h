#pragma once

#include "player/mpv_engine.h"
#include "proxy/stream_proxy.h"

#include <QtQml/qqmlregistration.h>

// An engine made in QML (previews, test scenes). Network streams without
// headers of their own are read through the program's stream proxy.
class QmlMpvEngine : public MpvEngine
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MpvEngine)
public:
    explicit QmlMpvEngine(QObject *parent = nullptr)
        : MpvEngine(parent)
    {
        setUrlWrapper([](const QString &url) { return StreamProxy::instance().wrap(url); });
    }
};
