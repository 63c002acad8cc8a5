#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <stdexcept>

// Pure helpers for HLS playlists, AES-128 segments and file naming by content
// type. No I/O here; the download job does the fetching.

// A malformed value inside a playlist (an IV that is not hexadecimal).
class HlsFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct HlsVariant
{
    QUrl uri;           // the variant's media playlist, absolute
    qint64 bandwidth = 0;
    QString resolution; // as written, e.g. 1280x720
};

struct HlsKey
{
    QString method;                // upper case; "NONE" when absent
    std::optional<QUrl> uri;       // absolute
    std::optional<QByteArray> iv;  // decoded IV attribute
};

// Segments after one key line share that key.
using HlsKeyPtr = std::shared_ptr<const HlsKey>;

struct HlsSegment
{
    QUrl uri;
    double duration = 0; // seconds, 0 to one day (absurd values are brought into that range)
    qint64 sequence = 0; // never negative
    HlsKeyPtr key; // null when no key line preceded it
};

// More parts than any real title has (a day in one-second parts is 86,400):
// a playlist that lists more is refused, so its list stays small in memory.
inline constexpr qsizetype kMaxHlsSegments = 100'000;

struct HlsMedia
{
    QList<HlsSegment> segments;   // at most kMaxHlsSegments
    std::optional<QUrl> mapUri; // initialisation section
    bool endList = false;
    bool tooManySegments = false; // segment lines beyond kMaxHlsSegments were left out

    double totalDuration() const;
};

// NAME=value pairs of an attribute list; quoted values keep their commas.
QMap<QString, QString> parseHlsAttributes(const QString &text);
// "0x1A2" → {0x01, 0xA2}. Throws HlsFormatError on a non-hexadecimal pair.
QByteArray hexToBytes(const QString &text);
// Variants of a master playlist in playlist order; empty for a media playlist.
QList<HlsVariant> parseHlsMaster(const QString &text, const QUrl &playlistUrl);
// Variants sorted best first (highest bandwidth; ties keep playlist order).
QList<HlsVariant> sortedBestFirst(QList<HlsVariant> variants);
HlsMedia parseHlsMedia(const QString &text, const QUrl &playlistUrl);
// The key's 16-byte IV, else the media sequence number big-endian in 16 bytes.
QByteArray ivFor(const HlsSegment &segment);
// AES-128-CBC decryption followed by lenient PKCS#7 removal. Throws
// DownloadException when the input is not a multiple of 16 bytes.
QByteArray decryptAes128Cbc(const QByteArray &data, const QByteArray &key, const QByteArray &iv);
// The same, on the bytes themselves (a large part is not held twice).
void decryptAes128CbcInPlace(QByteArray &data, const QByteArray &key, const QByteArray &iv);
// The same on a part kept in blocks, one after the other. Every block but the
// last must be a whole number of 16-byte cipher blocks (std::invalid_argument
// otherwise); the padding is removed from the end of the last ones.
void decryptAes128CbcInPlace(QList<QByteArray> &blocks, const QByteArray &key, const QByteArray &iv);
bool looksLikePlaylist(const QString &url, const QString &contentType);
// Extension (no dot) for a direct file, or nothing when the type is not a video.
std::optional<QString> progressiveExtension(const QString &url, const QString &contentType);
