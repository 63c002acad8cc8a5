#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

// The program's texts in the user's language: the translation that fits the
// system locale's languages best (English, the texts as written, when none
// does). PELICORE_LANGUAGE names one instead ("de", "ru", or "pseudo", every
// text made 40 % longer, to see what a longer language does to the screens).
// Returns the language loaded, empty for English.
QString installTranslations(QCoreApplication *app);
// The same for `locale`'s languages; `pseudo` loads the pseudo-translation.
QString installTranslations(QCoreApplication *app, const QLocale &locale, bool pseudo = false);
