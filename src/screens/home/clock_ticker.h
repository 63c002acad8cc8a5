#pragma once

#include "core/clock_timer.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The time of day for the top bar, in the user's short time format, renewed
// at the start of every minute.
class ClockTicker : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
public:
    explicit ClockTicker(QObject *parent = nullptr);

    QString text() const { return m_text; }

    // The wait from `now` to the start of the next minute.
    static std::chrono::milliseconds untilNextMinute(const QDateTime &now);
    // The time format shown: the user's short format, hours and minutes only.
    static QString hoursAndMinutes();

signals:
    void textChanged();

private:
    void tick();

    QString m_text;
    ClockTimer m_timer;
};
