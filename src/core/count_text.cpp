/*
 * Translates a text with a count, and falls back to the caller's English forms when the result
 * equals the source with its number filled in: "%n episode(s)" with 1 gives "1 episode(s)", so
 * englishOne is used.
 */
#include "core/count_text.h"

#include <QCoreApplication>

QString countText(const char *context, const char *source, int count, const char *englishOne,
                  const char *englishOther)
{
    const QString number = QString::number(count);
    const QString translated = QCoreApplication::translate(context, source, nullptr, count);
    // Untranslated, translate() gives the source back with only %n filled in.
    if (translated != QString::fromUtf8(source).replace(QLatin1String("%n"), number))
        return translated;
    return QString::fromUtf8(count == 1 ? englishOne : englishOther).replace(QLatin1String("%n"), number);
}
