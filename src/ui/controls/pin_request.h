#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

// One opening of the PIN dialog: the digits typed so far, the error line and
// the outcome. The dialog view only draws it and forwards keys; tests drive it
// directly. The digits themselves are never exposed, only how many there are.
class PinRequest : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by PinDialog.")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(bool collectOnly READ collectOnly CONSTANT)
    Q_PROPERTY(int length READ length NOTIFY lengthChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
public:
    static constexpr int kPinLength = 4;
    // What finished() carries: whether a PIN was accepted.
    using Result = bool;
    using Check = std::function<bool(const QString &)>;

    // Without a check the request collects the PIN instead of checking it.
    PinRequest(const QString &title, const QString &message, Check check, QObject *parent = nullptr);

    QString title() const { return m_title; }
    QString message() const { return m_message; }
    bool collectOnly() const { return !m_check; }
    int length() const { return int(m_entered.size()); }
    QString error() const { return m_error; }
    bool isOpen() const { return m_open; }

    // After finished(): whether a PIN was accepted (checked, or collected),
    // and the collected PIN.
    bool accepted() const { return m_accepted; }
    bool isFinished() const { return !m_open; }
    bool result() const { return m_accepted; }
    QString pin() const { return m_pin; }

    Q_INVOKABLE void enterDigit(int digit);
    Q_INVOKABLE void backspace();
    Q_INVOKABLE void clear();
    // Only with exactly four digits while open.
    Q_INVOKABLE void submit();
    Q_INVOKABLE void cancel();

signals:
    void lengthChanged();
    void errorChanged();
    void openChanged();
    // The fourth digit is in: the view submits once it has drawn it.
    void submitDue();
    // Once, when the request closes (see untilFinished).
    void finished(bool accepted);

private:
    void setEntered(const QString &entered);
    void setError(const QString &error);
    void finish(bool accepted, const QString &pin);

    QString m_title;
    QString m_message;
    Check m_check;
    QString m_entered;
    QString m_error;
    QString m_pin;
    bool m_open = true;
    bool m_accepted = false;
};
