#pragma once

#include "pin_request.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <QCoro/QCoroTask>

#include <optional>

class AppState;
class QJSEngine;
class QQmlEngine;

// The parental PIN prompts. Each ask opens a PinRequest and announces it with
// requested(); the dialog host in the window shows it, and the ask completes
// when the request closes. Reached from QML as the singleton `PinDialog`.
class PinDialog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static PinDialog &instance();
    static PinDialog *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // True when a correct PIN was entered, false when cancelled; an empty title is "Enter PIN". verifyOnly
    // only checks the PIN; otherwise a match also unlocks the adult categories.
    QCoro::Task<bool> askPin(AppState &state, QString message, QString title = {},
                             bool verifyOnly = false);
    // The new PIN entered twice; "" when the two entries differ; nullopt when
    // cancelled or when `context` went away between the two.
    QCoro::Task<std::optional<QString>> askNewPin(QPointer<QObject> context);

    // askPin for QML: calls `callback` with true or false.
    Q_INVOKABLE void askPinThen(AppState *state, const QString &message, const QString &title, bool verifyOnly,
                                const QJSValue &callback);

    // askNewPin for QML: calls `callback` with the PIN, "" or null.
    Q_INVOKABLE void askNewPinThen(QObject *context, const QJSValue &callback);

signals:
    void requested(PinRequest *request);

private:
    PinDialog() = default;
    // Opens a request and waits for it to close; the request is deleted later.
    QCoro::Task<PinRequest *> run(const QString &title, const QString &message, PinRequest::Check check);
};
