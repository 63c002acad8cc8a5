/*
 * Runs the PIN prompts as coroutines over one program-wide object. Each ask goes through run,
 * which announces a request and resumes once it has finished. askPin passes a check that judges
 * the entry, while askNewPin passes none and compares two collected entries itself.
 */
#include "pin_dialog.h"

#include <QCoreApplication>

#include "state/app_state.h"
#include "ui/request_finished.h"

#include <QQmlEngine>

PinDialog &PinDialog::instance()
{
    static PinDialog *dialog = new PinDialog; // lives as long as the program
    return *dialog;
}

PinDialog *PinDialog::create(QQmlEngine *, QJSEngine *)
{
    PinDialog *dialog = &instance();
    // Without this the QML engine could take ownership of the shared object and delete it under
    // the C++ callers.
    QQmlEngine::setObjectOwnership(dialog, QQmlEngine::CppOwnership);
    return dialog;
}

QCoro::Task<PinRequest *> PinDialog::run(const QString &title, const QString &message, PinRequest::Check check)
{
    // Parented to the program-wide dialog, so it outlives every wait on it.
    auto *request = new PinRequest(title, message, std::move(check), this);
    emit requested(request);
    co_await untilFinished(QPointer(request));
    // Deletion waits for the event loop, so the resumed caller can still read the outcome, but
    // must do so before its next wait.
    request->deleteLater();
    co_return request;
}

QCoro::Task<bool> PinDialog::askPin(AppState &state, QString message, QString title, bool verifyOnly)
{
    if (title.isEmpty())
        title = QCoreApplication::translate("PinDialog", "Enter PIN");
    QPointer<AppState> target(&state);
    // The state may be destroyed while the prompt is open; each entry then counts as wrong.
    auto check = [target, verifyOnly](const QString &pin) {
        if (!target)
            return false;
        return verifyOnly ? target->parental().checkPin(pin) : target->parental().unlockAdult(pin);
    };
    PinRequest *request = co_await run(title, message, check);
    co_return request->accepted();
}

QCoro::Task<std::optional<QString>> PinDialog::askNewPin(QPointer<QObject> context)
{
    PinRequest *first = co_await run(QCoreApplication::translate("PinDialog", "New PIN"), QCoreApplication::translate("PinDialog", "Choose a 4-digit PIN."), {});
    if (!first->accepted() || !context)
        co_return std::nullopt;
    // Copied now because the first request may be deleted during the second prompt.
    const QString pin = first->pin();
    PinRequest *second = co_await run(QCoreApplication::translate("PinDialog", "Confirm PIN"), QCoreApplication::translate("PinDialog", "Enter the same PIN again."), {});
    if (!second->accepted())
        co_return std::nullopt;
    // 1234 twice gives "1234"; 1234 then 1235 gives an empty string, which differs from the
    // nullopt of a cancel.
    co_return second->pin() == pin ? pin : QString();
}

void PinDialog::askNewPinThen(QObject *context, const QJSValue &callback)
{
    // Everything is passed as a parameter because parameters are copied into the coroutine frame,
    // whereas captures would die with the temporary lambda at the first suspension.
    [](PinDialog *self, QPointer<QObject> context, QJSValue callback) -> QCoro::Task<void> {
        const std::optional<QString> pin = co_await self->askNewPin(context);
        if (context && callback.isCallable())
            callback.call({pin ? QJSValue(*pin) : QJSValue(QJSValue::NullValue)});
    }(this, context, callback);
}

void PinDialog::askPinThen(AppState *state, const QString &message, const QString &title, bool verifyOnly,
                           const QJSValue &callback)
{
    if (!state)
        return;
    [](PinDialog *self, AppState *state, QString message, QString title, bool verifyOnly,
       QJSValue callback) -> QCoro::Task<void> {
        const bool ok = co_await self->askPin(*state, message, title, verifyOnly);
        if (callback.isCallable())
            callback.call({QJSValue(ok)});
    }(this, state, message, title, verifyOnly, callback);
}
