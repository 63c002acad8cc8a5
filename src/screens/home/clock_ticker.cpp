/*
 * Keeps the current time as text by rescheduling itself: tick() formats the time, announces it
 * only when the text differs and sets the timer for the next minute, with the first call made by
 * the constructor.
 */
#include "clock_ticker.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

ClockTicker::ClockTicker(QObject *parent) : QObject(parent)
{
    tick();
}

std::chrono::milliseconds ClockTicker::untilNextMinute(const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    const QTime t = local.time();
    // At 12:34:56.500 this is 12:34:00, so the next minute is 12:35:00 and the wait 3,500 ms.
    const QDateTime minuteStart(local.date(), QTime(t.hour(), t.minute()), local.timeZone());
    return std::chrono::milliseconds(local.msecsTo(minuteStart.addSecs(60)));
}

QString ClockTicker::hoursAndMinutes()
{
    // The user's short time format without seconds (some locales' short
    // format has them).
    QString format = QLocale::system().timeFormat(QLocale::ShortFormat);
    // Takes the separator along with the seconds: "HH:mm:ss" becomes "HH:mm".
    static const QRegularExpression seconds(QStringLiteral("[:.]?s+"));
    format.remove(seconds);
    return format;
}

void ClockTicker::tick()
{
    const QDateTime now = Clock::current().now();
    const QString text = QLocale::system().toString(now.toLocalTime().time(), hoursAndMinutes());
    if (text != m_text) {
        m_text = text;
        emit textChanged();
    }
    m_timer.start(this, untilNextMinute(now), [this] { tick(); });
}
