#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <atomic>
#include <optional>

class QIODevice;

struct GuideProgramme
{
    qint64 start = 0; // Unix seconds, as written in the guide
    qint64 stop = 0;  // 0: not given
    QString title;
    QByteArray description; // UTF-8: a large guide holds many
};

// The programmes of the playlist's channels in a time window, read from an
// XMLTV document as a stream by a tokenizer of its own (the few elements a
// guide has, far faster than a general XML reader): what is not wanted is
// never kept.
class XmltvGuide
{
public:
    // What one guide may cost in memory: programmes kept for one channel
    // (more are left out), in all (more make the guide too large), the
    // length of a title (cut), the longest run of the document without a
    // tag mark, which is what the XML reader holds at once (longer makes the
    // guide too large), and the guide channel ids remembered as unwanted.
    static constexpr qsizetype kMaxPerChannel = 4'000;
    static constexpr qsizetype kMaxProgrammes = 2'000'000; // 10,000 channels over nine days are about 1.3 million
    static constexpr qsizetype kMaxTitle = 1'000;
    // Descriptions: each cut to this many characters, kept only for the
    // last three days of the window (the day before now and the two ahead,
    // where they are read) and up to a total in all.
    static constexpr qsizetype kMaxDescription = 2'000;
    static constexpr qint64 kDescriptionDays = 3;
    static constexpr qint64 kMaxDescriptionBytes = 16 * 1024 * 1024;
    static constexpr qint64 kMaxRun = 1024 * 1024;
    static constexpr qsizetype kMaxRememberedIds = 200'000;

    struct Wanted
    {
        QSet<QString> ids;   // guide ids of the channels
        QSet<QString> names; // their normalised names
    };

    // Reads the whole device. On a parse error the guide is empty and
    // `error()` says where it failed.
    // `stop`, when set, ends the reading early (the guide is then empty).
    static XmltvGuide read(QIODevice *device, const Wanted &wanted, qint64 from, qint64 to,
                           const std::atomic<bool> *stop = nullptr);

    // A channel's programmes, oldest first: by guide id, else by name.
    QList<GuideProgramme> programmes(const QString &guideId, const QString &nameKey,
                                     const QString &nameKey2 = QString()) const;

    // Adds the channels of `other` this guide does not hold yet, by guide id
    // and by name: for a channel in both, the guide read first wins. Stops
    // adding once the programmes in all would pass kMaxProgrammes.
    void merge(XmltvGuide &&other);
    qsizetype programmeCount() const;

    const QString &error() const { return m_error; }
    // Why the guide was too large to read ("more than …"); empty when it was not.
    const QString &tooLarge() const { return m_tooLarge; }
    qsizetype channelCount() const { return m_byChannel.size(); }
    // Everything held, for comparing two readings.
    const QHash<QString, QList<GuideProgramme>> &byChannel() const { return m_byChannel; }
    const QHash<QString, QString> &idsByName() const { return m_idByName; }

private:
    void finish();

    QHash<QString, QList<GuideProgramme>> m_byChannel; // by XMLTV channel id
    QHash<QString, QString> m_idByName;               // normalised display name to channel id
    QString m_error;
    QString m_tooLarge;
};

// An XMLTV time (YYYYMMDDhhmmss or any leading part, then an optional zone
// such as +0300 or BST; UTC when none) as Unix seconds.
std::optional<qint64> parseXmltvTime(QStringView text);
// The same from the bytes of an attribute (UTF-8).
std::optional<qint64> parseXmltvTimeBytes(QByteArrayView text);
