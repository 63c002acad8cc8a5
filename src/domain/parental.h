#pragma once

#include <QList>
#include <QSet>
#include <QString>

// Adult-content tests by name and by the service's own flag.
bool isAdultName(const QString &name);
bool isAdultEntry(const QString &name, bool censored);

struct Category;
struct LiveChannel;

// The non-empty ids of the adult categories among `categories`.
QSet<QString> adultCategoryIds(const QList<Category> &categories);
// A channel hidden by the adult lock: flagged by the service, in one of the
// adult categories, or without any category and with an adult name.
bool isAdultChannel(const LiveChannel &channel, const QSet<QString> &adultCategoryIds);
