#pragma once

#include "guide_controller.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// Record on the guide's focused programme: one on air records now, until
// it ends (with a margin) or for a length; one still to come is scheduled
// with a margin before and after; Record again on either stops or drops it.
// OK keeps its own meaning; this is the Record key's.
class GuideRecorder : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(GuideController *controller READ controller WRITE setController NOTIFY controllerChanged)
    // What Record would do on the focused cell, for the header's hint:
    // "record", "stop", "unschedule" or "" (nothing to record there).
    Q_PROPERTY(QString hint READ hint NOTIFY hintChanged)
public:
    static constexpr int kMarginBeforeMinutes = 2;
    static constexpr int kMarginAfterMinutes = 5;

    explicit GuideRecorder(QObject *parent = nullptr);

    GuideController *controller() const { return m_controller; }
    void setController(GuideController *controller);
    // The recordings it works on (the program's unless a test gives its own);
    // set before the controller.
    void setRecordings(Recordings *recordings) { m_recordings = recordings; }
    QString hint() const;

    // What Record offers on the focused cell, each {key, label}; empty when
    // nothing there can be recorded (request() then says why).
    Q_INVOKABLE QVariantList choices() const;
    // The Record key: true when the choice should open, else one sentence is shown.
    Q_INVOKABLE bool request();
    // One of the choices' keys: "end", "0" (until stopped), a length in
    // minutes, "schedule", "unschedule" or "stop".
    Q_INVOKABLE void choose(const QString &key);

    // The id a programme's scheduled recording is kept under.
    static QString scheduleId(const QString &serviceId, const QString &channelName, qint64 start);

signals:
    void controllerChanged();
    void hintChanged();

private:
    enum class Kind { none, onAir, ahead };
    struct Focus
    {
        Kind kind = Kind::none;
        LiveChannel channel;
        const EpgEntry *programme = nullptr;
        qint64 start = 0;
        qint64 stop = 0;
    };
    Focus focus() const;
    QString serviceId() const;
    // The running recording of the focused channel, if any.
    QString runningOn(const LiveChannel &channel) const;
    bool isScheduled(const Focus &f) const;

    QPointer<GuideController> m_controller;
    QPointer<Recordings> m_recordings;
};
