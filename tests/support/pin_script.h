#pragma once

#include "ui/controls/pin_dialog.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

// Answers the PIN dialog's requests in order, as a user would: each entry is
// four digits typed one by one and submitted, or "cancel". Requests beyond
// the script are cancelled. Records the titles it was asked with.
class PinScript : public QObject
{
public:
    explicit PinScript(QStringList entries) : m_entries(std::move(entries))
    {
        connect(&PinDialog::instance(), &PinDialog::requested, this, [this](PinRequest *request) {
            titles << request->title();
            const QString entry = m_entries.isEmpty() ? QStringLiteral("cancel") : m_entries.takeFirst();
            QPointer<PinRequest> target(request);
            // Answered on the next turn of the loop, after the dialog opened.
            QTimer::singleShot(0, this, [target, entry] {
                if (!target)
                    return;
                if (entry == u"cancel") {
                    target->cancel();
                    return;
                }
                for (const QChar digit : entry)
                    target->enterDigit(digit.digitValue());
                target->submit();
                if (target->isOpen()) // a wrong PIN leaves it open: give up
                    target->cancel();
            });
        });
    }

    QStringList titles;

private:
    QStringList m_entries;
};
