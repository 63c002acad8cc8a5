#pragma once

#include <QString>

// Adult-content tests by name and by the service's own flag.
bool isAdultName(const QString &name);
bool isAdultEntry(const QString &name, bool censored);
