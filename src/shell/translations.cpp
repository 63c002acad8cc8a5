/*
 * Swaps the program's single translator. The one-argument call turns the environment into a locale
 * or the pseudo language and passes it to the other, which drops the old translator before loading
 * the new.
 */
#include "shell/translations.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTranslator>

Q_LOGGING_CATEGORY(lcTranslations, "pelicore.translations", QtInfoMsg)

namespace {

// The .qm files are built into the program (qt_add_translations).
const QString kFolder = QStringLiteral(":/i18n");

// Returns a reference, so callers replace the stored pointer by assigning to the call.
QTranslator *&current()
{
    static QTranslator *translator = nullptr;
    return translator;
}

} // namespace

QString installTranslations(QCoreApplication *app, const QLocale &locale, bool pseudo)
{
    if (QTranslator *old = current()) {
        app->removeTranslator(old);
        delete old;
        current() = nullptr;
    }
    auto *translator = new QTranslator(app);
    // A locale is tried from specific to general: for de_DE, pelicore_de_DE comes before
    // pelicore_de.
    const bool loaded = pseudo ? translator->load(QStringLiteral("pelicore_pseudo"), kFolder)
                               : translator->load(locale, QStringLiteral("pelicore"), QStringLiteral("_"), kFolder);
    // The old translator is already gone, so a failed load leaves the texts as written.
    if (!loaded) {
        delete translator;
        return {};
    }
    app->installTranslator(translator);
    current() = translator;
    const QString language = pseudo ? QStringLiteral("pseudo") : translator->language();
    qCDebug(lcTranslations) << "texts in" << language;
    return language;
}

QString installTranslations(QCoreApplication *app)
{
    const QString chosen = qEnvironmentVariable("PELICORE_LANGUAGE");
    if (chosen == QLatin1String("pseudo"))
        return installTranslations(app, QLocale::system(), true);
    return installTranslations(app, chosen.isEmpty() ? QLocale::system() : QLocale(chosen));
}
