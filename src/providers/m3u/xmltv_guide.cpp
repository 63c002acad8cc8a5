#include "providers/m3u/xmltv_guide.h"

#include "providers/m3u/m3u_catalog.h"
#include "providers/m3u/xmltv_scanner.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QLocale>

#include <algorithm>
#include <optional>

namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + qint64(doe) - 719468;
}

std::optional<int> zoneSeconds(QStringView zone)
{
    if (zone.isEmpty())
        return 0;
    if (zone.front() == QLatin1Char('+') || zone.front() == QLatin1Char('-')) {
        QString digits;
        for (const QChar c : zone.sliced(1)) {
            if (c.isDigit())
                digits += c;
            else if (c != QLatin1Char(':'))
                return std::nullopt;
        }
        if (digits.size() != 4 && digits.size() != 2)
            return std::nullopt;
        const int hours = digits.left(2).toInt();
        const int minutes = digits.size() == 4 ? digits.mid(2, 2).toInt() : 0;
        const int seconds = hours * 3600 + minutes * 60;
        return zone.front() == QLatin1Char('-') ? -seconds : seconds;
    }
    struct Named
    {
        const char *name;
        int seconds;
    };
    static constexpr Named names[] = {{"UTC", 0},        {"GMT", 0},       {"Z", 0},          {"BST", 3600},
                                      {"CET", 3600},     {"CEST", 7200},   {"EET", 7200},     {"EEST", 10800},
                                      {"MSK", 10800},    {"EST", -18000},  {"EDT", -14400},   {"CST", -21600},
                                      {"CDT", -18000},   {"MST", -25200},  {"MDT", -21600},   {"PST", -28800},
                                      {"PDT", -25200}};
    for (const Named &n : names) {
        if (zone.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0)
            return n.seconds;
    }
    return std::nullopt;
}

QString withThousands(qint64 n)
{
    return QLocale(QLocale::English).toString(n);
}

} // namespace

std::optional<qint64> parseXmltvTime(QStringView text)
{
    text = text.trimmed();
    int parts[6] = {0, 1, 1, 0, 0, 0};
    const int widths[6] = {4, 2, 2, 2, 2, 2};
    qsizetype pos = 0;
    for (int p = 0; p < 6; ++p) {
        if (pos >= text.size() || !text.at(pos).isDigit())
            break;
        int value = 0;
        for (int k = 0; k < widths[p]; ++k) {
            if (pos >= text.size() || !text.at(pos).isDigit())
                return std::nullopt;
            value = value * 10 + (text.at(pos).unicode() - '0');
            ++pos;
        }
        parts[p] = value;
    }
    if (pos < 4)
        return std::nullopt;
    if (parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31 || parts[3] > 23 || parts[4] > 59 || parts[5] > 60)
        return std::nullopt;
    const std::optional<int> zone = zoneSeconds(text.sliced(pos).trimmed());
    if (!zone)
        return std::nullopt;
    const qint64 days = daysFromCivil(parts[0], unsigned(parts[1]), unsigned(parts[2]));
    return days * 86400 + parts[3] * 3600 + parts[4] * 60 + parts[5] - *zone;
}

std::optional<qint64> parseXmltvTimeBytes(QByteArrayView text)
{
    // Plain ASCII with a numeric zone or none, the usual form, without a
    // copy; anything else as text.
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    auto slow = [&]() { return parseXmltvTime(QString::fromUtf8(text.data(), text.size())); };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (uchar(text[i]) >= 0x80 || (uchar(text[i]) < 0x20 && !space(text[i])))
            return slow();
    }
    qsizetype b = 0, e = text.size();
    while (b < e && space(text[b]))
        ++b;
    while (e > b && space(text[e - 1]))
        --e;
    auto digit = [&](qsizetype i) { return i < e && text[i] >= '0' && text[i] <= '9'; };
    int parts[6] = {0, 1, 1, 0, 0, 0};
    const int widths[6] = {4, 2, 2, 2, 2, 2};
    qsizetype pos = b;
    for (int p = 0; p < 6; ++p) {
        if (!digit(pos))
            break;
        int v = 0;
        for (int k = 0; k < widths[p]; ++k) {
            if (!digit(pos))
                return std::nullopt;
            v = v * 10 + (text[pos] - '0');
            ++pos;
        }
        parts[p] = v;
    }
    if (pos - b < 4)
        return std::nullopt;
    if (parts[1] < 1 || parts[1] > 12 || parts[2] < 1 || parts[2] > 31 || parts[3] > 23 || parts[4] > 59 || parts[5] > 60)
        return std::nullopt;
    qsizetype z = pos;
    while (z < e && space(text[z]))
        ++z;
    int zone = 0;
    if (z < e) {
        if (text[z] != '+' && text[z] != '-')
            return slow();
        int digits = 0;
        int value[4] = {0, 0, 0, 0};
        for (qsizetype i = z + 1; i < e; ++i) {
            if (text[i] >= '0' && text[i] <= '9') {
                if (digits < 4)
                    value[digits] = text[i] - '0';
                ++digits;
            } else if (text[i] != ':') {
                return std::nullopt;
            }
        }
        if (digits != 4 && digits != 2)
            return std::nullopt;
        const int hours = value[0] * 10 + value[1];
        const int minutes = digits == 4 ? value[2] * 10 + value[3] : 0;
        zone = (hours * 3600 + minutes * 60) * (text[z] == '-' ? -1 : 1);
    }
    const qint64 days = daysFromCivil(parts[0], unsigned(parts[1]), unsigned(parts[2]));
    return days * 86400 + parts[3] * 3600 + parts[4] * 60 + parts[5] - zone;
}

XmltvGuide XmltvGuide::read(QIODevice *device, const Wanted &wanted, qint64 from, qint64 to,
                            const std::atomic<bool> *stop)
{
    XmltvGuide guide;
    XmltvScanner xml(device, kMaxRun);
    qsizetype kept = 0;
    qint64 descriptionBytes = 0;
    // Whether a guide channel id belongs to the playlist, decided once per id.
    QHash<QString, bool> keep;
    auto wantedId = [&](const QString &id) {
        auto it = keep.constFind(id);
        if (it != keep.constEnd())
            return *it;
        bool yes = wanted.ids.contains(id);
        const QString byName = m3u::normalisedName(id);
        if (!byName.isEmpty() && wanted.names.contains(byName)) {
            guide.m_idByName.insert(byName, id);
            yes = true;
        }
        if (yes || keep.size() < kMaxRememberedIds)
            keep.insert(id, yes);
        return yes;
    };
    auto failedWith = [](const QString &why, bool tooLarge) {
        XmltvGuide failed;
        failed.m_error = why;
        if (tooLarge)
            failed.m_tooLarge = why;
        return failed;
    };

    QByteArray value;
    QByteArray text;
    // Guides list one channel's programmes together: what was decided for
    // the last channel id is reused while it repeats.
    QByteArray lastChannelRaw;
    QString lastChannel;
    bool lastWanted = false;
    bool haveLast = false;
    QList<GuideProgramme> *lastList = nullptr;

    while (true) {
        if (stop && *stop)
            return failedWith(QStringLiteral("stopped"), false);
        const XmltvScanner::Token token = xml.next();
        if (token == XmltvScanner::Token::done || token == XmltvScanner::Token::error)
            break;
        if (token != XmltvScanner::Token::start)
            continue;
        if (xml.nameIs("channel")) {
            haveLast = false;
            lastList = nullptr;
            if (!xml.attribute("id", value))
                break;
            const QString id = QString::fromUtf8(value);
            bool yes = wanted.ids.contains(id);
            while (xml.nextChildStart()) {
                if (xml.nameIs("display-name")) {
                    text.clear();
                    if (!xml.readElementText(text))
                        break;
                    const QString name = m3u::normalisedName(QString::fromUtf8(text));
                    if (!name.isEmpty() && wanted.names.contains(name)) {
                        if (!guide.m_idByName.contains(name))
                            guide.m_idByName.insert(name, id);
                        yes = true;
                    }
                } else if (!xml.skipElement()) {
                    break;
                }
            }
            if (xml.failed())
                break;
            if (yes || keep.size() < kMaxRememberedIds)
                keep.insert(id, yes || keep.value(id));
        } else if (xml.nameIs("programme")) {
            if (!xml.attribute("channel", value))
                break;
            if (!haveLast || value != lastChannelRaw) {
                lastChannelRaw = value;
                lastChannel = QString::fromUtf8(value);
                lastWanted = wantedId(lastChannel);
                haveLast = true;
                lastList = nullptr;
            }
            if (!lastWanted) {
                if (!xml.skipElement())
                    break;
                continue;
            }
            if (!xml.attribute("start", value))
                break;
            const std::optional<qint64> start = parseXmltvTimeBytes(value);
            if (!xml.attribute("stop", value))
                break;
            const std::optional<qint64> stopAt = parseXmltvTimeBytes(value);
            if (!start || *start > to || (stopAt && *stopAt < from) || (!stopAt && *start < from)) {
                if (!xml.skipElement())
                    break;
                continue;
            }
            if (!lastList)
                lastList = &guide.m_byChannel[lastChannel];
            QList<GuideProgramme> &list = *lastList;
            if (list.size() >= kMaxPerChannel) {
                if (!xml.skipElement())
                    break;
                continue;
            }
            if (kept >= kMaxProgrammes)
                return failedWith(
                    QCoreApplication::translate("Service", "more than %1 programmes").arg(withThousands(kMaxProgrammes)), true);
            ++kept;
            GuideProgramme programme;
            programme.start = *start;
            programme.stop = stopAt.value_or(0);
            while (xml.nextChildStart()) {
                if (xml.nameIs("title") && programme.title.isEmpty()) {
                    text.clear();
                    if (!xml.readElementText(text))
                        break;
                    programme.title = QString::fromUtf8(text).simplified().left(kMaxTitle);
                } else if (xml.nameIs("desc") && programme.description.isEmpty()
                           && *start >= to - kDescriptionDays * 86400 && descriptionBytes < kMaxDescriptionBytes) {
                    text.clear();
                    if (!xml.readElementText(text))
                        break;
                    programme.description = QString::fromUtf8(text).trimmed().left(kMaxDescription).toUtf8();
                    // toUtf8 leaves room for three bytes a character.
                    programme.description.squeeze();
                    descriptionBytes += programme.description.size();
                } else if (!xml.skipElement()) {
                    break;
                }
            }
            if (xml.failed())
                break;
            list.append(std::move(programme));
        }
    }
    if (xml.tooLong())
        return failedWith(
            QCoreApplication::translate("Service", "a text or tag longer than %1 MB").arg(kMaxRun / (1024 * 1024)), true);
    if (xml.failed())
        return failedWith(xml.error(), false);
    guide.finish();
    return guide;
}

void XmltvGuide::finish()
{
    for (auto it = m_byChannel.begin(); it != m_byChannel.end(); ++it) {
        QList<GuideProgramme> &list = it.value();
        std::stable_sort(list.begin(), list.end(),
                         [](const GuideProgramme &a, const GuideProgramme &b) { return a.start < b.start; });
        // A programme without an end runs until the next one starts.
        for (qsizetype i = 0; i + 1 < list.size(); ++i) {
            if (list[i].stop <= list[i].start)
                list[i].stop = list[i + 1].start;
        }
    }
}

QList<GuideProgramme> XmltvGuide::programmes(const QString &guideId, const QString &nameKey, const QString &nameKey2) const
{
    auto found = m_byChannel.constFind(guideId);
    if (found != m_byChannel.constEnd())
        return *found;
    for (const QString &key : {nameKey, nameKey2}) {
        if (key.isEmpty())
            continue;
        const auto id = m_idByName.constFind(key);
        if (id != m_idByName.constEnd())
            return m_byChannel.value(*id);
    }
    return {};
}

qsizetype XmltvGuide::programmeCount() const
{
    qsizetype total = 0;
    for (const auto &list : m_byChannel)
        total += list.size();
    return total;
}

void XmltvGuide::merge(XmltvGuide &&other)
{
    qsizetype total = programmeCount();
    for (auto it = other.m_byChannel.begin(); it != other.m_byChannel.end(); ++it) {
        if (m_byChannel.contains(it.key()) || total + it->size() > kMaxProgrammes)
            continue;
        total += it->size();
        m_byChannel.insert(it.key(), std::move(*it));
    }
    for (auto it = other.m_idByName.cbegin(); it != other.m_idByName.cend(); ++it) {
        // A name already known keeps its first channel.
        if (!m_idByName.contains(it.key()) && m_byChannel.contains(*it))
            m_idByName.insert(it.key(), *it);
    }
}
