/*
 * Turns a captured exception into text for the user; a null pointer, a blank message or a type
 * outside std::exception gives the translated fallback.
 */
#include "core/lifetime.h"

#include <QCoreApplication>

QString failureText(std::exception_ptr failure)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        const QString text = QString::fromUtf8(e.what());
        if (!text.trimmed().isEmpty())
            return text;
    } catch (...) {
    }
    return QCoreApplication::translate("Failure", "Something went wrong. Try again.");
}
