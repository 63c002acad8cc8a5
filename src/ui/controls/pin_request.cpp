/*
 * Holds the state of one PIN entry: digits are gathered up to four, submit either checks them or
 * hands them over, and finish closes the request for good. Once it is closed the input methods do
 * nothing. A failed check leaves it open with the digits wiped and an error set, which the next
 * key clears.
 */
#include "pin_request.h"

#include <QCoreApplication>

PinRequest::PinRequest(const QString &title, const QString &message, Check check, QObject *parent)
    : QObject(parent), m_title(title), m_message(message), m_check(std::move(check))
{
}

void PinRequest::enterDigit(int digit)
{
    if (!m_open || digit < 0 || digit > 9 || m_entered.size() >= kPinLength)
        return;
    setError(QString());
    setEntered(m_entered + QChar(u'0' + digit));
    if (m_entered.size() == kPinLength)
        emit submitDue();
}

void PinRequest::backspace()
{
    if (!m_open || m_entered.isEmpty())
        return;
    setError(QString());
    setEntered(m_entered.chopped(1));
}

void PinRequest::clear()
{
    if (!m_open)
        return;
    setError(QString());
    setEntered(QString());
}

void PinRequest::submit()
{
    if (!m_open || m_entered.size() != kPinLength)
        return;
    const QString entered = m_entered;
    if (!m_check) {
        finish(true, entered);
        return;
    }
    if (m_check(entered)) {
        // A checked PIN is not kept: pin() stays empty here, unlike when collecting.
        finish(true, QString());
        return;
    }
    setEntered(QString());
    setError(QCoreApplication::translate("PinDialog", "Wrong PIN. Try again."));
}

void PinRequest::cancel()
{
    if (m_open)
        finish(false, QString());
}

void PinRequest::setEntered(const QString &entered)
{
    if (entered == m_entered)
        return;
    m_entered = entered;
    emit lengthChanged();
}

void PinRequest::setError(const QString &error)
{
    if (error == m_error)
        return;
    m_error = error;
    emit errorChanged();
}

void PinRequest::finish(bool accepted, const QString &pin)
{
    // The outcome is stored before the signals go out, so a handler of openChanged or finished
    // reads final values.
    m_open = false;
    m_accepted = accepted;
    m_pin = pin;
    m_entered.clear();
    emit openChanged();
    emit finished(accepted);
}
