#pragma once

#include <QString>

// A text that shows a count, with the plural forms of the user's language.
// `source` is marked with QT_TRANSLATE_N_NOOP in `context` ("%n episode(s)");
// English has no translation file, so its two forms come with the call.
QString countText(const char *context, const char *source, int count, const char *englishOne,
                  const char *englishOther);
