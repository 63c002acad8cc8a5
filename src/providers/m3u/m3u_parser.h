#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

// One playlist entry as written, before it is sorted into live, movie or series.
struct M3uEntry
{
    QString title;
    QString url;
    QString tvgId;
    QString tvgName;
    QString logo;
    QString number;
    QString groups; // group-title or #EXTGRP, possibly several separated by ';'
    QString userAgent;
    QString referrer;
    QString catchup;
    QString catchupSource;
    QString catchupDays;
    QString tvgShift;
    // The normalised title and guide name (see m3u::normalisedName), worked
    // out while the parts are read at once.
    QString nameKey;
    QString tvgNameKey;
};
Q_DECLARE_TYPEINFO(M3uEntry, Q_RELOCATABLE_TYPE);

struct M3uPlaylist
{
    // False when the text does not start like a playlist.
    bool isPlaylist = false;
    // Guide addresses named by the header (url-tvg / x-tvg-url).
    QStringList guideUrls;
    // Header defaults for the entries that do not say otherwise.
    QString catchup;
    QString catchupSource;
    QString catchupDays;
    QString tvgShift;
    QList<M3uEntry> entries;
    qint64 withoutAddress = 0;
    // Entries left out because their address may not be opened: a local file
    // in a playlist that came from the network, or anything that is not a
    // network stream (av:, edl:, lavfi, memory: …) in any playlist.
    qint64 refusedLocal = 0;
    // Lines longer than M3uParser::kMaxLine, left out.
    qint64 longLines = 0;
    // More than M3uParser::kMaxEntries entries, or more than kMaxText
    // characters in them: the rest was not read.
    bool tooLarge = false;
};

// Reads a playlist fed in chunks of any size (lines may be split across
// chunks). Tolerant: BOM, CRLF, unknown lines, entries without attributes.
class M3uParser
{
public:
    // What one playlist may cost in memory: entries kept, characters kept in
    // all of them (the catalogue built from them takes about 8 bytes of
    // memory for each), the length of a line, and of each value kept from it
    // (longer values are cut).
    static constexpr qsizetype kMaxEntries = 2'000'000;
    static constexpr qint64 kMaxText = 448LL * 1024 * 1024;
    static constexpr qsizetype kMaxLine = 64 * 1024;
    static constexpr qsizetype kMaxValue = 2 * 1024;
    static constexpr qsizetype kMaxAddressValue = 8 * 1024;

    // `base` is where the playlist came from. Only a local playlist may name
    // local files, and only as plain paths (relative ones are resolved
    // against it) or file: addresses.
    explicit M3uParser(const QUrl &base = QUrl());

    void feed(QByteArrayView chunk);
    M3uPlaylist finish();

    // A big text is read in parts at once, cut before "#EXTINF:" lines;
    // whatever the parts cannot settle alone (a second header, a cap reached,
    // a start with no line) is read again whole, so the result is always the
    // one of reading it in one go.
    static M3uPlaylist parse(QByteArrayView text, const QUrl &base = QUrl());

    // Calls `attribute(key, value)` for every key="value" pair of an #EXTINF
    // or #EXTM3U line (the part after the tag) and returns the title: the
    // text after the first comma outside quotes.
    template <typename F>
    static QByteArrayView scanAttributes(QByteArrayView rest, bool withDuration, F &&attribute);

private:
    void line(QByteArrayView line);
    void takeUrl(QByteArrayView url);
    // The value as text; a short value met before gives the same shared text.
    QString shared(QByteArrayView value);

    static M3uPlaylist parseInParts(QByteArrayView text, const QUrl &base);

    QUrl m_base;
    bool m_localBase = false;
    bool m_sawHeader = false;
    bool m_first = true;
    bool m_pending = false;
    bool m_skipLine = false;
    qint64 m_text = 0;
    QByteArray m_carry;
    QHash<QByteArray, QString> m_shared;
    M3uEntry m_entry;
    M3uPlaylist m_out;
};

template <typename F>
QByteArrayView M3uParser::scanAttributes(QByteArrayView rest, bool withDuration, F &&attribute)
{
    const qsizetype n = rest.size();
    qsizetype pos = 0;
    auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    if (withDuration) {
        while (pos < n && isSpace(rest[pos]))
            ++pos;
        if (pos < n && (rest[pos] == '-' || (rest[pos] >= '0' && rest[pos] <= '9'))) {
            while (pos < n && !isSpace(rest[pos]) && rest[pos] != ',')
                ++pos;
        }
    }
    while (true) {
        while (pos < n && isSpace(rest[pos]))
            ++pos;
        if (pos >= n)
            return {};
        if (rest[pos] == ',')
            return rest.sliced(pos + 1);
        const qsizetype keyStart = pos;
        while (pos < n && rest[pos] != '=' && !isSpace(rest[pos]) && rest[pos] != ',')
            ++pos;
        const QByteArrayView key = rest.sliced(keyStart, pos - keyStart);
        if (pos >= n || rest[pos] != '=')
            continue; // a bare word: not an attribute
        ++pos;
        QByteArrayView value;
        if (pos < n && (rest[pos] == '"' || rest[pos] == '\'')) {
            const char quote = rest[pos++];
            qsizetype close = pos;
            while (close < n && rest[close] != quote)
                ++close;
            if (close < n) {
                value = rest.sliced(pos, close - pos);
                pos = close + 1;
            } else {
                // No closing quote: the value stops at the next comma so the title survives.
                qsizetype comma = pos;
                while (comma < n && rest[comma] != ',')
                    ++comma;
                value = rest.sliced(pos, comma - pos);
                pos = comma;
            }
        } else {
            const qsizetype valueStart = pos;
            while (pos < n && !isSpace(rest[pos]) && rest[pos] != ',')
                ++pos;
            value = rest.sliced(valueStart, pos - valueStart);
        }
        attribute(key, value);
    }
}
