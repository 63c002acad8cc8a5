#include "providers/m3u/xmltv_guide.h"

#include "providers/m3u/m3u_catalog.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QLocale>
#include <QXmlStreamReader>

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

// Passes another device through, failing once a run of bytes without '<' or
// '>' grows longer than `limit`: the XML reader keeps a whole text or tag in
// memory, so one endless text or attribute list would otherwise take it all.
class RunGuard : public QIODevice
{
public:
    RunGuard(QIODevice *source, qint64 limit) : m_source(source), m_limit(limit) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    bool tripped() const { return m_tripped; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_tripped)
            return -1;
        const qint64 got = m_source->read(data, maxSize);
        if (got <= 0)
            return got == 0 && m_source->atEnd() ? -1 : got;
        for (qint64 i = 0; i < got; ++i) {
            if (data[i] == '<' || data[i] == '>')
                m_run = 0;
            else if (++m_run > m_limit) {
                m_tripped = true;
                return -1;
            }
        }
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice *m_source;
    qint64 m_limit;
    qint64 m_run = 0;
    bool m_tripped = false;
};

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

XmltvGuide XmltvGuide::read(QIODevice *device, const Wanted &wanted, qint64 from, qint64 to,
                            const std::atomic<bool> *stop)
{
    XmltvGuide guide;
    RunGuard guarded(device, kMaxRun);
    QXmlStreamReader xml(&guarded);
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

    while (!xml.atEnd()) {
        if (stop && *stop) {
            XmltvGuide stopped;
            stopped.m_error = QStringLiteral("stopped");
            return stopped;
        }
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView element = xml.name();
        if (element == QLatin1String("channel")) {
            const QString id = xml.attributes().value(QLatin1String("id")).toString();
            bool yes = wanted.ids.contains(id);
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("display-name")) {
                    const QString name = m3u::normalisedName(xml.readElementText(QXmlStreamReader::SkipChildElements));
                    if (!name.isEmpty() && wanted.names.contains(name)) {
                        if (!guide.m_idByName.contains(name))
                            guide.m_idByName.insert(name, id);
                        yes = true;
                    }
                } else {
                    xml.skipCurrentElement();
                }
            }
            if (yes || keep.size() < kMaxRememberedIds)
                keep.insert(id, yes || keep.value(id));
        } else if (element == QLatin1String("programme")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            const QString channel = attributes.value(QLatin1String("channel")).toString();
            if (!wantedId(channel)) {
                xml.skipCurrentElement();
                continue;
            }
            const std::optional<qint64> start = parseXmltvTime(attributes.value(QLatin1String("start")));
            const std::optional<qint64> stop = parseXmltvTime(attributes.value(QLatin1String("stop")));
            if (!start || *start > to || (stop && *stop < from) || (!stop && *start < from)) {
                xml.skipCurrentElement();
                continue;
            }
            QList<GuideProgramme> &list = guide.m_byChannel[channel];
            if (list.size() >= kMaxPerChannel) {
                xml.skipCurrentElement();
                continue;
            }
            if (kept >= kMaxProgrammes) {
                XmltvGuide failed;
                failed.m_tooLarge = QCoreApplication::translate("Service", "more than %1 programmes").arg(withThousands(kMaxProgrammes));
                failed.m_error = failed.m_tooLarge;
                return failed;
            }
            ++kept;
            GuideProgramme programme;
            programme.start = *start;
            programme.stop = stop.value_or(0);
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("title") && programme.title.isEmpty())
                    programme.title =
                        xml.readElementText(QXmlStreamReader::SkipChildElements).simplified().left(kMaxTitle);
                else if (xml.name() == QLatin1String("desc") && programme.description.isEmpty() &&
                         *start >= to - kDescriptionDays * 86400 && descriptionBytes < kMaxDescriptionBytes) {
                    programme.description =
                        xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed().left(kMaxDescription).toUtf8();
                    // toUtf8 leaves room for three bytes a character.
                    programme.description.squeeze();
                    descriptionBytes += programme.description.size();
                } else
                    xml.skipCurrentElement();
            }
            list.append(std::move(programme));
        }
    }
    if (guarded.tripped()) {
        XmltvGuide failed;
        failed.m_tooLarge = QCoreApplication::translate("Service", "a text or tag longer than %1 MB").arg(kMaxRun / (1024 * 1024));
        failed.m_error = failed.m_tooLarge;
        return failed;
    }
    if (xml.hasError()) {
        XmltvGuide failed;
        failed.m_error = QStringLiteral("%1 (line %2)").arg(xml.errorString()).arg(xml.lineNumber());
        return failed;
    }
    for (auto it = guide.m_byChannel.begin(); it != guide.m_byChannel.end(); ++it) {
        QList<GuideProgramme> &list = it.value();
        std::stable_sort(list.begin(), list.end(),
                         [](const GuideProgramme &a, const GuideProgramme &b) { return a.start < b.start; });
        // A programme without an end runs until the next one starts.
        for (qsizetype i = 0; i + 1 < list.size(); ++i) {
            if (list[i].stop <= list[i].start)
                list[i].stop = list[i + 1].start;
        }
    }
    return guide;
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
