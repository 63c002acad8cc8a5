#pragma once

#include "core/lifetime.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroTask>

#include <chrono>

// The copy-MAC button: hidden for a blank MAC or "—"; copying puts the
// trimmed MAC on the clipboard and shows "COPIED" for 2 seconds.
class CopyMacController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString mac READ mac WRITE setMac NOTIFY macChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY macChanged)
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)
public:
    static constexpr std::chrono::milliseconds kCopiedTime{2000};

    explicit CopyMacController(QObject *parent = nullptr);

    QString mac() const { return m_mac; }
    void setMac(const QString &mac);
    bool shown() const;
    bool copied() const { return m_copied; }

    Q_INVOKABLE void copy();

signals:
    void macChanged();
    void copiedChanged();

private:
    QCoro::Task<void> showCopied();

    QString m_mac;
    bool m_copied = false;
    int m_generation = 0;
    Lifetime m_lifetime;
};
