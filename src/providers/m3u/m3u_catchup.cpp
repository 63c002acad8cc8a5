/*
 * Builds the address that plays a past programme from a channel's live address, its catch-up rule
 * and the programme's times in Unix seconds. catchupUrl brings the times into range,
 * archiveAddress picks the form by the rule's mode, and the result passes through the address
 * policy before it is returned. Templates go through expandTemplate, which asks valueOf for each
 * placeholder. Nothing is kept between calls, and the current time is passed in, so the time zone
 * is the only outside influence on the result.
 */
#include "providers/m3u/m3u_catchup.h"

#include "domain/address_policy.h"
#include "domain/coerce.h"

#include <QDateTime>
#include <QStringList>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>
#include <iterator>

namespace m3u {

namespace {

QDateTime utcOf(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// "YmdHMS"-style: each letter is one date part, everything else is kept.
QString shortFormat(const QString &format, qint64 seconds)
{
    // Always UTC. The letters differ from Qt's, where MM is the month and mm the minutes, so each
    // one is translated: "Y-m-d" for 1700000000 gives "2023-11-14".
    const QDateTime t = utcOf(seconds);
    QString out;
    for (const QChar c : format) {
        switch (c.unicode()) {
        case 'Y': out += t.toString(QStringLiteral("yyyy")); break;
        case 'm': out += t.toString(QStringLiteral("MM")); break;
        case 'd': out += t.toString(QStringLiteral("dd")); break;
        case 'H': out += t.toString(QStringLiteral("HH")); break;
        case 'M': out += t.toString(QStringLiteral("mm")); break;
        case 'S': out += t.toString(QStringLiteral("ss")); break;
        default: out += c;
        }
    }
    return out;
}

// One placeholder's text, or a null string when it is not one we know.
QString valueOf(const QString &name, qint64 start, qint64 end, qint64 now)
{
    // ${(b)yyyyMMddHHmmss} and ${(e)…}: a Java-style pattern, local time unless ":utc" follows.
    if (name.startsWith(QLatin1String("(b)")) || name.startsWith(QLatin1String("(e)"))) {
        // The letter inside the brackets picks the programme's beginning or end.
        const qint64 at = name.at(1) == QLatin1Char('b') ? start : end;
        QString pattern = name.mid(3);
        if (pattern == QLatin1String("timestamp"))
            return QString::number(at);
        bool utc = false;
        if (pattern.endsWith(QLatin1String(":utc"))) {
            utc = true;
            pattern.chop(4);
        }
        const QDateTime t = utc ? utcOf(at) : QDateTime::fromSecsSinceEpoch(at);
        return t.toString(pattern);
    }
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    const QString base = colon < 0 ? name : name.left(colon);
    const QString arg = colon < 0 ? QString() : name.mid(colon + 1);
    // Kept at zero when the end lies before the start, so no negative length reaches an address.
    const qint64 duration = std::max<qint64>(0, end - start);

    std::optional<qint64> time;
    if (base == QLatin1String("utc") || base == QLatin1String("start"))
        time = start;
    else if (base == QLatin1String("utcend") || base == QLatin1String("end"))
        time = end;
    else if (base == QLatin1String("lutc") || base == QLatin1String("now") || base == QLatin1String("timestamp"))
        time = now;
    // Without an argument the time is written as Unix seconds, with one it is formatted: {utc}
    // gives "1700000000" and {utc:Y} gives "2023".
    if (time)
        return arg.isEmpty() ? QString::number(*time) : shortFormat(arg, *time);

    if (base == QLatin1String("duration") || base == QLatin1String("offset")) {
        // The offset is how long ago the programme started, and 0 for one still to come.
        const qint64 value = base == QLatin1String("duration") ? duration : std::max<qint64>(0, now - start);
        if (arg.isEmpty())
            return QString::number(value);
        bool ok = false;
        // The argument is a divider for other units: {duration:60} turns 5400 seconds into 90,
        // dropping any remainder. A divider that is zero, negative or unreadable leaves the
        // placeholder as written.
        const qint64 divider = arg.toLongLong(&ok);
        if (!ok || divider <= 0)
            return {};
        return QString::number(value / divider);
    }
    // A single letter stands for that part of the start time, so {Y}{m}{d} spells out a date.
    if (name.size() == 1 && QStringLiteral("YmdHMS").contains(name.at(0)))
        return shortFormat(name, start);
    // Empty but not null: expandTemplate removes the placeholder, whereas a null string would
    // leave it in the address.
    if (name == QLatin1String("catchup-id"))
        return QLatin1String("");
    return {};
}

QString withQuery(const QString &url, const QString &query)
{
    return url + (url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + query;
}

// Rewrites only the path, so a query on the live address is kept. From 1000 to 4600,
// "/ch/index.m3u8" becomes "/ch/index-1000-3600.m3u8" and "/ch/mpegts" becomes
// "/ch/timeshift_abs/1000", which carries no length.
QString flussonicUrl(const QString &liveUrl, qint64 start, qint64 end)
{
    const QUrl url(liveUrl);
    QString path = url.path();
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {};
    const QString file = path.mid(slash + 1);
    const QString stream = path.left(slash);
    QString archive;
    if (file.endsWith(QLatin1String(".m3u8"))) {
        const QString kind = file.startsWith(QLatin1String("index")) ? QStringLiteral("index")
            : file.startsWith(QLatin1String("video"))                 ? QStringLiteral("video")
                                                                      : QStringLiteral("archive");
        archive = stream + QLatin1Char('/') + kind + QLatin1Char('-') + QString::number(start) + QLatin1Char('-')
            + QString::number(std::max<qint64>(0, end - start)) + QStringLiteral(".m3u8");
    } else if (file == QLatin1String("mpegts") || file.endsWith(QLatin1String(".ts"))) {
        archive = stream + QStringLiteral("/timeshift_abs/") + QString::number(start);
    } else {
        // The address is the stream itself: http://host/stream
        archive = path + QStringLiteral("/archive-") + QString::number(start) + QLatin1Char('-')
            + QString::number(std::max<qint64>(0, end - start)) + QStringLiteral(".m3u8");
    }
    QUrl out = url;
    out.setPath(archive);
    return out.toString();
}

// Xtream's timeshift form from a live address …/[live/]user/pass/id[.ext].
QString xtreamUrl(const QString &liveUrl, qint64 start, qint64 end)
{
    const QUrl url(liveUrl);
    QStringList parts = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!parts.isEmpty() && parts.first() == QLatin1String("live"))
        parts.removeFirst();
    // Exactly user, password and id must remain. For any other path the empty result makes
    // archiveAddress use the shift query.
    if (parts.size() != 3)
        return {};
    QString id = parts.at(2);
    QString ext = QStringLiteral("ts");
    const qsizetype dot = id.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) {
        ext = id.mid(dot + 1);
        id.truncate(dot);
    }
    // The length goes out in whole minutes, rounded: 5430 seconds are 90.5 minutes and give 91.
    const qint64 minutes = std::max<qint64>(0, qRound64(double(end - start) / 60.0));
    // Written in the local time of this machine, unlike the UTC times of the short format.
    const QString when = QDateTime::fromSecsSinceEpoch(start).toString(QStringLiteral("yyyy-MM-dd:HH-mm"));
    QUrl out = url;
    // The live address's query is dropped here, as the new path holds all the parts.
    out.setQuery(QString());
    out.setPath(QStringLiteral("/timeshift/") + parts.at(0) + QLatin1Char('/') + parts.at(1) + QLatin1Char('/')
                + QString::number(minutes) + QLatin1Char('/') + when + QLatin1Char('/') + id + QLatin1Char('.') + ext);
    return out.toString();
}

} // namespace

// Expects the mode trimmed and in lower case, as buildCatalog stores it. Each name listed here
// needs its branch in archiveAddress, or a channel would offer an archive that has no address.
bool knownCatchupMode(const QString &mode)
{
    static constexpr const char *modes[] = {"default", "append", "shift", "flussonic", "fs", "xc"};
    return std::any_of(std::begin(modes), std::end(modes), [&](const char *m) { return mode == QLatin1String(m); });
}

// Replaces {name} and ${name} and copies all other text. With start 1000 and end 4600,
// "?from={utc}&len=${duration}" becomes "?from=1000&len=3600".
QString expandTemplate(const QString &text, qint64 start, qint64 end, qint64 now)
{
    // Guide times are hostile too: within years 1…9999 no difference overflows.
    start = coerce::clampedUnixSeconds(start);
    end = coerce::clampedUnixSeconds(end);
    now = coerce::clampedUnixSeconds(now);
    QString out;
    out.reserve(text.size() + 32);
    qsizetype i = 0;
    while (i < text.size()) {
        const bool dollar = text.at(i) == QLatin1Char('$') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('{');
        if (!dollar && text.at(i) != QLatin1Char('{')) {
            out += text.at(i++);
            continue;
        }
        const qsizetype open = dollar ? i + 1 : i;
        const qsizetype close = text.indexOf(QLatin1Char('}'), open);
        // An opening brace that is never closed is plain text, and so is everything after it.
        if (close < 0) {
            out += text.mid(i);
            break;
        }
        const QString value = valueOf(text.mid(open + 1, close - open - 1), start, end, now);
        // Unknown placeholders stay as they were, braces and dollar sign included.
        if (value.isNull())
            out += text.mid(i, close + 1 - i);
        else
            out += value;
        // Continues behind the brace, so inserted text is not searched for placeholders again.
        i = close + 1;
    }
    return out;
}

namespace {

QString archiveAddress(const CatchupRule &rule, const QString &liveUrl, qint64 start, qint64 end, qint64 now)
{
    const QString mode = rule.mode;
    // The times are filled in before the address is joined on, so a percent escape such as %20 in
    // the live address cannot be mistaken for a marker of arg.
    const QString shift = withQuery(liveUrl, QStringLiteral("utc=%1&lutc=%2").arg(start).arg(now));
    if (mode == QLatin1String("default")) {
        // Without a template the live address takes the shift query.
        if (rule.source.trimmed().isEmpty())
            return shift;
        return expandTemplate(rule.source.trimmed(), start, end, now);
    }
    if (mode == QLatin1String("append")) {
        if (rule.source.trimmed().isEmpty())
            return shift;
        // Here the template is only the tail added to the live address, whereas in "default" mode
        // it is the whole address.
        return liveUrl + expandTemplate(rule.source.trimmed(), start, end, now);
    }
    if (mode == QLatin1String("shift"))
        return shift;
    if (mode == QLatin1String("flussonic") || mode == QLatin1String("fs"))
        return flussonicUrl(liveUrl, start, end);
    if (mode == QLatin1String("xc")) {
        const QString url = xtreamUrl(liveUrl, start, end);
        return url.isEmpty() ? shift : url;
    }
    return {};
}

} // namespace

QString catchupUrl(const CatchupRule &rule, const QString &liveUrl, qint64 start, qint64 end, qint64 now)
{
    // The template comes from the playlist, so what it makes is checked like
    // any stream address a service names.
    start = coerce::clampedUnixSeconds(start);
    end = coerce::clampedUnixSeconds(end);
    now = coerce::clampedUnixSeconds(now);
    // An address the policy does not return becomes an empty string, which callers have to take as
    // no archive.
    return address_policy::streamAddress(archiveAddress(rule, liveUrl, start, end, now)).value_or(QString());
}

} // namespace m3u
