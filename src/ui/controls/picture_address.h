#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// What a picture control may load from an address a service sent: the
// address itself when it is http or https, nothing otherwise (no local file,
// no data: or qrc: address, no other protocol). Reached from QML as the
// singleton `PictureAddress`.
class PictureAddress : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE QUrl web(const QString &address) const;
};
