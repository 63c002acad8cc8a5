/*
 * Turns a press of the button into a clipboard write and a raised flag, which a coroutine lowers
 * again after sleeping on the current clock.
 */
#include "copy_mac_controller.h"

#include "core/clock.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

CopyMacController::CopyMacController(QObject *parent) : QObject(parent) {}

void CopyMacController::setMac(const QString &mac)
{
    if (mac == m_mac)
        return;
    m_mac = mac;
    emit macChanged();
}

bool CopyMacController::shown() const
{
    const QString mac = m_mac.trimmed();
    return !mac.isEmpty() && mac != u"—";
}

void CopyMacController::copy()
{
    if (!shown())
        return;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_mac.trimmed());
    showCopied();
}

QCoro::Task<void> CopyMacController::showCopied()
{
    const auto alive = m_lifetime.guard();
    // A repeated copy takes a new number, so only the latest timer lowers the flag: copying at 0
    // and 1.5 seconds keeps it up until 3.5.
    const int generation = ++m_generation;
    if (!m_copied) {
        m_copied = true;
        emit copiedChanged();
    }
    co_await Clock::current().sleep(kCopiedTime);
    if (!alive || generation != m_generation)
        co_return;
    m_copied = false;
    emit copiedChanged();
}
