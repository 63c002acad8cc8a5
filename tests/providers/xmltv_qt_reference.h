/*
 * Reads an XMLTV guide from a device and keeps the programmes of wanted channels that touch a time
 * window. Bytes pass from the device through RunGuard into QXmlStreamReader, and readWithQt sorts
 * the elements into a Reference, matching channels by id or by normalised name. Channel elements
 * teach it which ids are wanted, so they have to come before programmes that match only by display
 * name. After the last element the lists are sorted and missing ends filled in; a failure returns
 * an otherwise empty Reference with its error.
 */
#pragma once

// The guide reader as it was built on QXmlStreamReader, kept for the tests
// alone: the hand-written scanner must read every document to the same
// records (or fail on the same ones).
#include "providers/m3u/m3u_catalog.h"
#include "providers/m3u/xmltv_guide.h"

#include <QCoreApplication>
#include <QHash>
#include <QIODevice>
#include <QXmlStreamReader>

#include <algorithm>

namespace xmltvref {

// Holds either records or an error. When a limit is hit, m_tooLarge and m_error carry the same
// text; malformed XML sets m_error alone.
struct Reference
{
    QHash<QString, QList<GuideProgramme>> m_byChannel;
    // Maps a normalised playlist name to the guide's channel id, which is the key into
    // m_byChannel.
    QHash<QString, QString> m_idByName;
    QString m_error;
    QString m_tooLarge;
};

// Passes another device through, failing once a run of bytes without '<' or
// '>' grows longer than `limit`: the XML reader keeps a whole text or tag in
// memory, so one endless text or attribute list would otherwise take it all.
class RunGuard : public QIODevice
{
public:
    // The source is borrowed: it must be open already and outlive the guard. The guard opens
    // itself because QXmlStreamReader reads from an open device.
    RunGuard(QIODevice *source, qint64 limit) : m_source(source), m_limit(limit) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    bool tripped() const { return m_tripped; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_tripped)
            return -1;
        const qint64 got = m_source->read(data, maxSize);
        // Nothing read counts as the end only if the source says so; otherwise 0 is passed on,
        // meaning no data yet.
        if (got <= 0)
            return got == 0 && m_source->atEnd() ? -1 : got;
        // m_run carries over between calls, so a run split across several reads is still counted
        // whole. With a limit of 10, ten plain bytes pass and the eleventh trips the guard.
        for (qint64 i = 0; i < got; ++i) {
            if (data[i] == '<' || data[i] == '>')
                m_run = 0;
            else if (++m_run > m_limit) {
                // The whole block is withheld, and the flag makes later reads fail too.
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


// Times are in seconds since 1970, and both ends of the window count as inside.
inline Reference readWithQt(QIODevice *device, const XmltvGuide::Wanted &wanted, qint64 from, qint64 to)
{
    using G = XmltvGuide;
    Reference guide;
    RunGuard guarded(device, G::kMaxRun);
    QXmlStreamReader xml(&guarded);
    qsizetype kept = 0;
    qint64 descriptionBytes = 0;
    // Whether a guide channel id belongs to the playlist, decided once per id.
    QHash<QString, bool> keep;
    // Decides by id first, then by the id read as a name. The second match also records the id in
    // m_idByName, replacing an id stored there before.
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
        // Past the cap only wanted ids are still remembered. Others are worked out afresh each
        // time, which costs time but not memory and gives the same answer.
        if (yes || keep.size() < G::kMaxRememberedIds)
            keep.insert(id, yes);
        return yes;
    };

    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView element = xml.name();
        if (element == QLatin1String("channel")) {
            // Copied to a QString because the attribute list is a temporary.
            const QString id = xml.attributes().value(QLatin1String("id")).toString();
            bool yes = wanted.ids.contains(id);
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("display-name")) {
                    const QString name = m3u::normalisedName(xml.readElementText(QXmlStreamReader::SkipChildElements));
                    if (!name.isEmpty() && wanted.names.contains(name)) {
                        // The first channel to claim a display name keeps it; later ones are still
                        // wanted, but do not replace its id.
                        if (!guide.m_idByName.contains(name))
                            guide.m_idByName.insert(name, id);
                        yes = true;
                    }
                } else {
                    xml.skipCurrentElement();
                }
            }
            // An id once found wanted stays wanted, even if a later channel element with the same
            // id matches nothing.
            if (yes || keep.size() < G::kMaxRememberedIds)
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
            // With a window of 1000 to 2000, a start of 2001 is out, 900 to 999 is out and 900 to
            // 1000 is in. Without a stop the start itself must be at least 1000.
            if (!start || *start > to || (stop && *stop < from) || (!stop && *start < from)) {
                xml.skipCurrentElement();
                continue;
            }
            QList<GuideProgramme> &list = guide.m_byChannel[channel];
            // A full channel just loses its further programmes, while too many in total fails the
            // whole read. This check comes first, so programmes skipped here do not count towards
            // the total.
            if (list.size() >= G::kMaxPerChannel) {
                xml.skipCurrentElement();
                continue;
            }
            if (kept >= G::kMaxProgrammes) {
                Reference failed;
                failed.m_tooLarge = QCoreApplication::translate("Service", "more than %1 programmes").arg(QString::number(G::kMaxProgrammes));
                failed.m_error = failed.m_tooLarge;
                return failed;
            }
            ++kept;
            GuideProgramme programme;
            programme.start = *start;
            // 0 stands for no end until the lists are sorted.
            programme.stop = stop.value_or(0);
            while (xml.readNextStartElement()) {
                // The first title with text wins; an empty one lets the next try.
                if (xml.name() == QLatin1String("title") && programme.title.isEmpty())
                    programme.title =
                        xml.readElementText(QXmlStreamReader::SkipChildElements).simplified().left(G::kMaxTitle);
                else if (xml.name() == QLatin1String("desc") && programme.description.isEmpty() &&
                         *start >= to - G::kDescriptionDays * 86400 && descriptionBytes < G::kMaxDescriptionBytes) {
                    // Descriptions are kept only for starts within the last kDescriptionDays
                    // before the window's end. The byte budget is checked beforehand, so the last
                    // one taken may overrun it.
                    programme.description =
                        xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed().left(G::kMaxDescription).toUtf8();
                    // toUtf8 leaves room for three bytes a character.
                    programme.description.squeeze();
                    descriptionBytes += programme.description.size();
                } else
                    xml.skipCurrentElement();
            }
            list.append(std::move(programme));
        }
    }
    // Must come before the XML error: a tripped guard also cuts the document short, which the
    // reader would report as malformed.
    if (guarded.tripped()) {
        Reference failed;
        failed.m_tooLarge = QCoreApplication::translate("Service", "a text or tag longer than %1 MB").arg(G::kMaxRun / (1024 * 1024));
        failed.m_error = failed.m_tooLarge;
        return failed;
    }
    if (xml.hasError()) {
        Reference failed;
        failed.m_error = QStringLiteral("%1 (line %2)").arg(xml.errorString()).arg(xml.lineNumber());
        return failed;
    }
    for (auto it = guide.m_byChannel.begin(); it != guide.m_byChannel.end(); ++it) {
        QList<GuideProgramme> &list = it.value();
        // Stable, so programmes with the same start keep their document order.
        std::stable_sort(list.begin(), list.end(),
                         [](const GuideProgramme &a, const GuideProgramme &b) { return a.start < b.start; });
        // A programme without an end runs until the next one starts.
        for (qsizetype i = 0; i + 1 < list.size(); ++i) {
            // Covers both the 0 of a missing end and an end before the start: 100 to 0 followed by
            // a start of 200 becomes 100 to 200. The last programme has no successor and keeps its
            // stop.
            if (list[i].stop <= list[i].start)
                list[i].stop = list[i + 1].start;
        }
    }
    return guide;
}

} // namespace xmltvref
