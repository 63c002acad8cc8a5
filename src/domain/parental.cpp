/*
 * Decides what counts as adult content, from the service's flag or from patterns in the name.
 * Category ids are collected first with adultCategoryIds, and that set is then passed to
 * isAdultChannel for each channel.
 */
#include "domain/parental.h"

#include "domain/records.h"

#include <QRegularExpression>

namespace {
const QRegularExpression &wordPattern()
{
    // The marker must not touch other letters in front, so "Essex" does not match "sex", while
    // digits and punctuation count as borders.
    static const QRegularExpression re(
        QStringLiteral("(^|[^a-z])(xxx+|adult\\w*|porn\\w*|erotic\\w*|erotik\\w*|sexy?|nsfw|hardcore|playboy|brazzers)([^a-z]|$)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &agePattern()
{
    // Digits on either side rule a match out: "18+" and "+ 18" match, "118+" and "+180" do not.
    static const QRegularExpression re(QStringLiteral("(^|\\D)(18\\s*\\+|\\+\\s*18)(\\D|$)"));
    return re;
}
} // namespace

bool isAdultName(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QString lower = trimmed.toLower();
    if (lower.contains(QLatin1String("adult swim")) || lower.contains(QLatin1String("adultswim")))
        return false;
    return wordPattern().match(trimmed).hasMatch() || agePattern().match(trimmed).hasMatch();
}

bool isAdultEntry(const QString &name, bool censored)
{
    return censored || isAdultName(name);
}

QSet<QString> adultCategoryIds(const QList<Category> &categories)
{
    QSet<QString> ids;
    // An empty id must stay out, because inCategory("") is true for a channel without a category.
    for (const Category &c : categories)
        if (!c.id.isEmpty() && isAdultEntry(c.name, c.censored))
            ids.insert(c.id);
    return ids;
}

bool isAdultChannel(const LiveChannel &channel, const QSet<QString> &adultCategoryIds)
{
    if (channel.censored)
        return true;
    // The name counts only when the channel has no category at all; otherwise its categories
    // decide.
    if (channel.categoryId.isEmpty() && channel.categoryIdList.isEmpty() && isAdultName(channel.name))
        return true;
    for (const QString &id : adultCategoryIds)
        if (channel.inCategory(id))
            return true;
    return false;
}
