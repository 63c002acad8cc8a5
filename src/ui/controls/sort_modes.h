/*
 * Lets QML handle sort modes as plain strings, without knowing the enum. A name taken from one of
 * the lists can be passed back to get its label or test for the default.
 */
#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// Sort modes for QML, by name ("nameAsc" …).
class SortModes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList all READ all CONSTANT)
    Q_PROPERTY(QStringList liveModes READ liveModes CONSTANT)
    Q_PROPERTY(QStringList movieModes READ movieModes CONSTANT)
public:
    using QObject::QObject;

    QStringList all() const;
    QStringList liveModes() const;
    QStringList movieModes() const;
    Q_INVOKABLE QString label(const QString &name) const;
    Q_INVOKABLE bool isDefault(const QString &name) const;
};
