/*
 * Checks an HLS playlist reader and the AES-128-CBC decryption that goes with it, using Qt Test.
 * Playlist text goes through the attribute and hex helpers and the master or media parsers, and
 * the resulting variants, segments, keys and IVs are compared with values written out by hand.
 * Decryption is checked against a separate reference encryptor, so a mistake in the decryptor
 * cannot cancel itself out. Two small URL and MIME type classifiers are covered as well. The tests
 * share just a base URL and a fixture loader, so they do not depend on each other's order;
 * recorded playlists are read from disk and their tests skip when those are absent.
 */
#include "support/aes_reference.h"
#include "downloads/download_exception.h"
#include "downloads/hls.h"

#include <QFile>
#include <QtTest>

#include <openssl/evp.h>

#include <cmath>
#include <limits>

namespace {

// Returns an empty string when the file cannot be opened. Callers use that as the sign to skip, so
// an empty fixture file would also count as unavailable.
QString fixture(const QString &name)
{
    // The directory macro must expand to a string literal, because it is joined to "/hls/" at
    // compile time.
    QFile f(QStringLiteral(PELICORE_FIXTURES_DIR "/hls/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Has a folder path and a query so that resolving can be seen to work: "low/index.m3u8" becomes
// /vod/list/low/index.m3u8, "/abs/v.m3u8" starts at the host root, "../keys/k1" becomes
// /vod/keys/k1, and token=abc is carried into none of them.
const QUrl kBase(QStringLiteral("http://media.example.com/vod/list/index.m3u8?token=abc"));

} // namespace

// Qt Test runs each private slot as a test and pairs it with the slot of the same name ending in
// _data, which fills the rows that QFETCH reads. A new table test therefore needs both names to
// match, and the column names and types must agree with the QFETCH lines.
class TestHls : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void attributes_data();
    void attributes();
    void hex_data();
    void hex();
    void hexRejectsNonHex();
    void master_data();
    void master();
    void bestVariant();
    void mediaSequenceAndIv_data();
    void mediaSequenceAndIv();
    void extremeNumbers_data();
    void extremeNumbers();
    void segmentCountIsCapped();
    void mediaKeysSharedAndReplaced();
    void mediaMapEndListAndDurations();
    void onlyExtinfGivesNoSegments();
    void lineEndings();
    void decryptPadding_data();
    void decryptPadding();
    void decryptRoundTrip();
    void decryptOddLength();
    void decryptInBlocks_data();
    void decryptInBlocks();
    void playlistDetection_data();
    void playlistDetection();
    void extension_data();
    void extension();
    void fixtureEncrypted();
    void fixtureInitAndKeys();
    void fixtureMaster();
};

void TestHls::attributes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected"); // name=value pairs, sorted by name

    QTest::newRow("quoted commas kept") << QStringLiteral("METHOD=AES-128,URI=\"https://k/a,b,c\",IV=0x01")
                                        << QStringList{"IV=0x01", "METHOD=AES-128", "URI=https://k/a,b,c"};
    QTest::newRow("unquoted stops at comma") << QStringLiteral("BANDWIDTH=800000,RESOLUTION=640x360,CODECS=avc1")
                                             << QStringList{"BANDWIDTH=800000", "CODECS=avc1", "RESOLUTION=640x360"};
    QTest::newRow("empty values") << QStringLiteral("A=,B=\"\"") << QStringList{"A=", "B="};
    QTest::newRow("later wins") << QStringLiteral("A=1,A=2") << QStringList{"A=2"};
    // A lower-case name is dropped rather than folded to upper case; otherwise uri=x and URI=y
    // would compete for one entry.
    QTest::newRow("lower-case names ignored") << QStringLiteral("uri=x,URI=y") << QStringList{"URI=y"};
    QTest::newRow("dashed name") << QStringLiteral("GROUP-ID=\"aud\",AVERAGE-BANDWIDTH=5")
                                 << QStringList{"AVERAGE-BANDWIDTH=5", "GROUP-ID=aud"};
}

// Flattens the map to name=value strings in iteration order. Input METHOD, URI, IV has to come out
// as IV, METHOD, URI, so the comparison also relies on the map iterating in name order.
void TestHls::attributes()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    const auto map = parseHlsAttributes(text);
    QStringList got;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        got << it.key() + QLatin1Char('=') + it.value();
    QCOMPARE(got, expected);
}

void TestHls::hex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("plain") << QStringLiteral("0a1B") << QByteArray("\x0a\x1b", 2);
    // The explicit length is needed because of the zero byte: built from the bare literal, the
    // array would stop after 0xff and hold one byte.
    QTest::newRow("0x prefix") << QStringLiteral("0xFF00") << QByteArray("\xff\x00", 2);
    QTest::newRow("0X prefix trimmed") << QStringLiteral("  0X10  ") << QByteArray("\x10", 1);
    // An odd digit count is filled with a zero on the left, so 123 is read as 0123 and gives 01
    // 23, not 12 30.
    QTest::newRow("odd length") << QStringLiteral("0x123") << QByteArray("\x01\x23", 2);
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("32 digits") << QStringLiteral("0x000102030405060708090a0b0c0d0e0f")
                               << QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
}

void TestHls::hex()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(hexToBytes(text), expected);
}

// Bad digits raise HlsFormatError instead of giving partial bytes. "+1" is included because
// general number parsers accept a sign, which is not a hex digit.
void TestHls::hexRejectsNonHex()
{
    QVERIFY_THROWS_EXCEPTION(HlsFormatError, hexToBytes(QStringLiteral("0xZZ")));
    QVERIFY_THROWS_EXCEPTION(HlsFormatError, hexToBytes(QStringLiteral("+1")));
    // A key line with such an IV fails the whole parse.
    QVERIFY_THROWS_EXCEPTION(HlsFormatError,
                             parseHlsMedia(QStringLiteral("#EXT-X-KEY:METHOD=AES-128,URI=\"k\",IV=0xG1\na.ts\n"), kBase));
}

void TestHls::master_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected"); // uri|bandwidth|resolution

    QTest::newRow("two variants, relative and absolute")
        << QStringLiteral("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=800000,RESOLUTION=640x360\nlow/index.m3u8\n"
                          "#EXT-X-STREAM-INF:BANDWIDTH=5000000,RESOLUTION=1920x1080\nhttp://cdn.example.org/hi.m3u8\n")
        << QStringList{"http://media.example.com/vod/list/low/index.m3u8|800000|640x360",
                       "http://cdn.example.org/hi.m3u8|5000000|1920x1080"};
    // The pending STREAM-INF tag survives blank lines, comments and unknown tags until the first
    // line that is a URI. The field after the last bar is empty because the tag has no RESOLUTION.
    QTest::newRow("comment and blank line between tag and uri")
        << QStringLiteral("#EXTM3U\r\n#EXT-X-STREAM-INF:BANDWIDTH=1\r\n\r\n# a comment\r\n#EXT-X-OTHER\r\n/abs/v.m3u8\r\n")
        << QStringList{"http://media.example.com/abs/v.m3u8|1|"};
    QTest::newRow("bad bandwidth is 0")
        << QStringLiteral("#EXT-X-STREAM-INF:BANDWIDTH=fast\nv.m3u8\n")
        << QStringList{"http://media.example.com/vod/list/v.m3u8|0|"};
    // A variant is produced when its URI arrives, not when the tag is read, so the tag with
    // bandwidth 3 leaves nothing behind.
    QTest::newRow("last tag without uri ends the list")
        << QStringLiteral("#EXT-X-STREAM-INF:BANDWIDTH=2\na.m3u8\n#EXT-X-STREAM-INF:BANDWIDTH=3\n# nothing\n")
        << QStringList{"http://media.example.com/vod/list/a.m3u8|2|"};
    // The bandwidth here is the smallest 64-bit integer, which parses correctly and must still be
    // raised to 0. The resolution is 5000 nines, put in through %1, and is expected back as an
    // empty string.
    QTest::newRow("negative bandwidth is 0, absurd resolution dropped")
        << QStringLiteral("#EXT-X-STREAM-INF:BANDWIDTH=-9223372036854775808,RESOLUTION=%1\nv.m3u8\n")
               .arg(QString(5000, QLatin1Char('9')))
        << QStringList{"http://media.example.com/vod/list/v.m3u8|0|"};
    // URIs count as variants when a STREAM-INF tag precedes them. A media playlist therefore gives
    // an empty list, not an error.
    QTest::newRow("media playlist is not a master")
        << QStringLiteral("#EXTM3U\n#EXTINF:4,\nseg0.ts\n#EXT-X-ENDLIST\n") << QStringList{};
}

void TestHls::master()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QStringList got;
    for (const HlsVariant &v : parseHlsMaster(text, kBase))
        got << QStringLiteral("%1|%2|%3").arg(v.uri.toString()).arg(v.bandwidth).arg(v.resolution);
    QCOMPARE(got, expected);
}

// Sorting is by bandwidth, highest first, and must be stable. The two 5000000 entries keep their
// playlist order even though the second has the larger resolution, so resolution does not break
// ties.
void TestHls::bestVariant()
{
    const QString text = QStringLiteral("#EXT-X-STREAM-INF:RESOLUTION=1x1\nnone.m3u8\n"
                                        "#EXT-X-STREAM-INF:BANDWIDTH=5000000,RESOLUTION=1280x720\nfirst.m3u8\n"
                                        "#EXT-X-STREAM-INF:BANDWIDTH=800000\nlow.m3u8\n"
                                        "#EXT-X-STREAM-INF:BANDWIDTH=5000000,RESOLUTION=1920x1080\nsecond.m3u8\n");
    const QList<HlsVariant> sorted = sortedBestFirst(parseHlsMaster(text, kBase));
    QCOMPARE(sorted.size(), 4);
    QCOMPARE(sorted.at(0).uri.fileName(), QStringLiteral("first.m3u8")); // tie: listed first wins
    QCOMPARE(sorted.at(1).uri.fileName(), QStringLiteral("second.m3u8"));
    QCOMPARE(sorted.at(2).uri.fileName(), QStringLiteral("low.m3u8"));
    QCOMPARE(sorted.at(3).uri.fileName(), QStringLiteral("none.m3u8")); // no bandwidth sorts last
}

// Segments are numbered upwards from the MEDIA-SEQUENCE value, or from 0 if it is absent or
// unreadable. Without a usable explicit IV, the number itself becomes the IV as a 16-byte
// big-endian integer: 1000 is 0x3e8, so the last two bytes are 03 e8.
void TestHls::mediaSequenceAndIv_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qint64>>("sequences");
    QTest::addColumn<QByteArray>("firstIv");

    QTest::newRow("no sequence tag counts from 0")
        << QStringLiteral("#EXTINF:1,\na.ts\n#EXTINF:1,\nb.ts\n#EXTINF:1,\nc.ts\n") << QList<qint64>{0, 1, 2}
        << QByteArray(16, '\0');
    QTest::newRow("sequence 1000")
        << QStringLiteral("#EXT-X-MEDIA-SEQUENCE:1000\n#EXT-X-KEY:METHOD=AES-128,URI=\"k\"\na.ts\nb.ts\n")
        << QList<qint64>{1000, 1001} << QByteArray::fromHex("000000000000000000000000000003e8");
    QTest::newRow("bad sequence is 0")
        << QStringLiteral("#EXT-X-MEDIA-SEQUENCE:abc\na.ts\n") << QList<qint64>{0} << QByteArray(16, '\0');
    QTest::newRow("explicit 16-byte IV")
        << QStringLiteral("#EXT-X-MEDIA-SEQUENCE:5\n#EXT-X-KEY:METHOD=AES-128,URI=\"k\",IV=0x0f0e0d0c0b0a09080706050403020100\na.ts\nb.ts\n")
        << QList<qint64>{5, 6} << QByteArray::fromHex("0f0e0d0c0b0a09080706050403020100");
    // An IV of the wrong length is valid hex and so does not fail the parse; the sequence IV takes
    // over. 258 is 0x0102, whose two different bytes would reveal a swapped byte order.
    QTest::newRow("15-byte IV ignored for the sequence IV")
        << QStringLiteral("#EXT-X-MEDIA-SEQUENCE:258\n#EXT-X-KEY:METHOD=AES-128,URI=\"k\",IV=0x0102030405060708090a0b0c0d0e0f\na.ts\n")
        << QList<qint64>{258} << QByteArray::fromHex("00000000000000000000000000000102");
}

void TestHls::mediaSequenceAndIv()
{
    QFETCH(QString, text);
    QFETCH(QList<qint64>, sequences);
    QFETCH(QByteArray, firstIv);
    const HlsMedia media = parseHlsMedia(text, kBase);
    QList<qint64> got;
    for (const HlsSegment &s : media.segments)
        got << s.sequence;
    QCOMPARE(got, sequences);
    // The IV is worked out from the segment alone, which carries both its sequence number and its
    // key. Every row must yield at least one segment, since first() needs a non-empty list.
    QCOMPARE(ivFor(media.segments.first()), firstIv);
    // An explicit IV is used for every following segment.
    if (media.segments.size() > 1 && media.segments.first().key && media.segments.first().key->iv
        && media.segments.first().key->iv->size() == 16)
        QCOMPARE(ivFor(media.segments.at(1)), firstIv);
}

// Numbers from a playlist are brought into sane ranges: durations to 0 … one
// day, sequence numbers never negative and never past the largest integer.
void TestHls::extremeNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<double>>("durations");
    QTest::addColumn<QList<qint64>>("sequences");
    constexpr double day = 24 * 60 * 60;
    constexpr qint64 top = std::numeric_limits<qint64>::max();
    // 1e30 seconds is finite but far too large, so it is cut to one day, 86400 seconds.
    QTest::newRow("1e30") << QStringLiteral("#EXTINF:1e30,\na.ts\n") << QList<double>{day} << QList<qint64>{0};
    // Infinity becomes 0, not the one-day limit, so non-finite values have to be sorted out before
    // the upper bound is applied.
    QTest::newRow("inf and nan") << QStringLiteral("#EXTINF:inf,\na.ts\n#EXTINF:nan,\nb.ts\n#EXTINF:-inf,\nc.ts\n")
                                 << QList<double>{0, 0, 0} << QList<qint64>{0, 1, 2};
    QTest::newRow("negative") << QStringLiteral("#EXTINF:-4.5,\na.ts\n") << QList<double>{0} << QList<qint64>{0};
    QTest::newRow("near zero kept") << QStringLiteral("#EXTINF:1e-300,\na.ts\n") << QList<double>{1e-300}
                                    << QList<qint64>{0};
    QTest::newRow("largest sequence saturates")
        << QStringLiteral("#EXT-X-MEDIA-SEQUENCE:9223372036854775807\na.ts\nb.ts\n") << QList<double>{0, 0}
        << QList<qint64>{top, top};
    // Counting stops at the largest value: top - 1, then top, then top again. A plain increment
    // there would be signed overflow, which is undefined in C++.
    QTest::newRow("sequence just below the largest")
        << QStringLiteral("#EXT-X-MEDIA-SEQUENCE:9223372036854775806\na.ts\nb.ts\nc.ts\n") << QList<double>{0, 0, 0}
        << QList<qint64>{top - 1, top, top};
    QTest::newRow("negative sequence") << QStringLiteral("#EXT-X-MEDIA-SEQUENCE:-7\na.ts\n") << QList<double>{0}
                                       << QList<qint64>{0};
    // A number that does not fit in 64 bits is treated like unreadable text and gives 0. It does
    // not saturate, unlike counting past the largest value.
    QTest::newRow("sequence past 64 bits") << QStringLiteral("#EXT-X-MEDIA-SEQUENCE:99999999999999999999\na.ts\n")
                                           << QList<double>{0} << QList<qint64>{0};
}

void TestHls::extremeNumbers()
{
    QFETCH(QString, text);
    QFETCH(QList<double>, durations);
    QFETCH(QList<qint64>, sequences);
    const HlsMedia media = parseHlsMedia(text, kBase);
    QList<double> gotDurations;
    QList<qint64> gotSequences;
    for (const HlsSegment &s : media.segments) {
        gotDurations << s.duration;
        gotSequences << s.sequence;
        // Saturated or reset sequence numbers must still give a full 16-byte IV, so this is
        // checked for every segment.
        QCOMPARE(ivFor(s).size(), 16);
    }
    QCOMPARE(gotDurations, durations);
    QCOMPARE(gotSequences, sequences);
    QVERIFY(std::isfinite(media.totalDuration()));
}

// Reaching the cap exactly is not an overflow: the flag is set by the first segment beyond
// kMaxHlsSegments, and the extra segments are dropped without an exception.
void TestHls::segmentCountIsCapped()
{
    const QString atCap = QStringLiteral("#EXTM3U\n") + QStringLiteral("s.ts\n").repeated(kMaxHlsSegments)
                          + QStringLiteral("#EXT-X-ENDLIST\n");
    const HlsMedia full = parseHlsMedia(atCap, kBase);
    QCOMPARE(full.segments.size(), kMaxHlsSegments);
    QVERIFY(!full.tooManySegments);
    QVERIFY(full.endList);

    // One more URI line in front makes the count kMaxHlsSegments + 1.
    const HlsMedia over = parseHlsMedia(QStringLiteral("s.ts\n") + atCap, kBase);
    QCOMPARE(over.segments.size(), kMaxHlsSegments);
    QVERIFY(over.tooManySegments);
    QVERIFY(over.endList); // the rest of the playlist is still read
}

// A key line applies to all segments after it until the next key line. Segments 0 and 1 hold the
// same key object, which the pointer comparison shows, where comparing contents would also accept
// copies.
void TestHls::mediaKeysSharedAndReplaced()
{
    const QString text = QStringLiteral(
        "#EXTM3U\n#EXT-X-KEY:METHOD=aes-128,URI=\"../keys/k1?a=1,b=2\"\n#EXTINF:4,\ns0.ts\n#EXTINF:4,\ns1.ts\n"
        "#EXT-X-KEY:METHOD=NONE\n#EXTINF:4,\ns2.ts\n#EXT-X-KEY:URI=\"\"\ns3.ts\n#EXT-X-ENDLIST\n");
    const HlsMedia media = parseHlsMedia(text, kBase);
    QCOMPARE(media.segments.size(), 4);
    const HlsKeyPtr first = media.segments.at(0).key;
    QVERIFY(first);
    QCOMPARE(first.get(), media.segments.at(1).key.get()); // shared by reference
    QCOMPARE(first->method, QStringLiteral("AES-128"));   // upper-cased
    QCOMPARE(first->uri->toString(), QStringLiteral("http://media.example.com/vod/keys/k1?a=1,b=2"));
    // An unset IV is what makes ivFor fall back to the sequence number.
    QVERIFY(!first->iv);
    // METHOD=NONE gives a key object with that method, not a null pointer. Null means that no key
    // line came before the segment, so code looking for encryption has to handle both cases.
    QCOMPARE(media.segments.at(2).key->method, QStringLiteral("NONE"));
    QVERIFY(!media.segments.at(2).key->uri);
    QCOMPARE(media.segments.at(3).key->method, QStringLiteral("NONE")); // METHOD absent
    QVERIFY(!media.segments.at(3).key->uri);                           // empty URI is none
    QVERIFY(media.endList);
}

// Covers the remaining media tags. The later MAP line replaces the earlier one, its BYTERANGE does
// not show in mapUri, and a duration ends at the first comma, so a title containing commas does no
// harm.
void TestHls::mediaMapEndListAndDurations()
{
    const QString text = QStringLiteral(
        "#EXTM3U\n#EXT-X-MAP:URI=\"init0.mp4\"\n#EXT-X-MAP:URI=\"init.mp4\",BYTERANGE=\"720@0\"\n"
        "#EXTINF:6.006,title, with comma\nseg1.m4s\n#EXTINF:bogus,\nseg2.m4s\nseg3.m4s\n"
        "#EXTINF:2.5\nhttps://other.example.net/seg4.m4s\n#EXT-X-ENDLIST\n");
    const HlsMedia media = parseHlsMedia(text, kBase);
    QCOMPARE(media.mapUri->toString(), QStringLiteral("http://media.example.com/vod/list/init.mp4"));
    QVERIFY(media.endList);
    QCOMPARE(media.segments.size(), 4);
    QCOMPARE(media.segments.at(0).duration, 6.006);
    QCOMPARE(media.segments.at(1).duration, 0.0);
    QCOMPARE(media.segments.at(2).duration, 0.0); // no EXTINF before it
    QCOMPARE(media.segments.at(3).duration, 2.5);
    QCOMPARE(media.segments.at(3).uri.toString(), QStringLiteral("https://other.example.net/seg4.m4s"));
    QVERIFY(!media.segments.at(0).key);
    // 6.006 + 0 + 0 + 2.5 = 8.506. QCOMPARE allows a small relative difference between doubles, so
    // rounding in the sum does not matter.
    QCOMPARE(media.totalDuration(), 8.506);
    QCOMPARE(HlsMedia().totalDuration(), 0.0);
    QVERIFY(!parseHlsMedia(QStringLiteral("#EXTM3U\na.ts\n"), kBase).endList);
}

void TestHls::onlyExtinfGivesNoSegments()
{
    const HlsMedia media = parseHlsMedia(QStringLiteral("#EXTM3U\n#EXTINF:4,\n#EXTINF:4,\n#EXT-X-ENDLIST\n"), kBase);
    QVERIFY(media.segments.isEmpty());
}

// Mixes a lone CR, CRLF and LF in one text. Each must end a line, the spaces around a.ts must be
// trimmed, and the final tag must count although no line break follows it.
void TestHls::lineEndings()
{
    const HlsMedia media = parseHlsMedia(QStringLiteral("#EXTINF:1,\r a.ts \r\n#EXTINF:2,\nb.ts\r#EXT-X-ENDLIST"), kBase);
    QCOMPARE(media.segments.size(), 2);
    QCOMPARE(media.segments.at(0).uri.fileName(), QStringLiteral("a.ts"));
    QCOMPARE(media.segments.at(1).duration, 2.0);
    QVERIFY(media.endList);
}

// The last plain byte tells how many bytes to remove, and values outside 1 to 16 remove nothing.
// Such data is returned whole instead of being reported as an error.
void TestHls::decryptPadding_data()
{
    QTest::addColumn<int>("lastByte");
    QTest::addColumn<int>("expectedLength");
    // 32 bytes of plain text whose last byte is set; nothing else is checked.
    QTest::newRow("16 drops a block") << 16 << 16;
    QTest::newRow("0 keeps all") << 0 << 32;
    QTest::newRow("17 keeps all") << 17 << 32;
    QTest::newRow("1 drops one") << 1 << 31;
    QTest::newRow("255 keeps all") << 255 << 32;
}

void TestHls::decryptPadding()
{
    QFETCH(int, lastByte);
    QFETCH(int, expectedLength);
    const QByteArray key = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    const QByteArray iv = QByteArray::fromHex("f0e0d0c0b0a090807060504030201000");
    QByteArray plain(32, 'x');
    // 255 is stored as byte 0xff, which is negative where char is signed. The decryptor has to
    // read it as unsigned to see a value above 16.
    plain[31] = char(lastByte);
    // The reference encrypts without adding padding, so the byte set above stays the last one. For
    // 16, the other fifteen bytes are still 'x' and the block is dropped all the same, so the
    // padding bytes are not compared with each other.
    const QByteArray out = decryptAes128Cbc(referenceAes128CbcEncrypt(plain, key, iv, false), key, iv);
    QCOMPARE(out.size(), expectedLength);
    QCOMPARE(out, plain.left(expectedLength));
}

void TestHls::decryptRoundTrip()
{
    const QByteArray key = QByteArray::fromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const QByteArray iv(16, '\x07');
    QByteArray plain;
    // 18805 bytes is 1175 cipher blocks and 5 bytes, so padding adds 11 to reach 18816.
    // Multiplying by 31 makes the low byte run through all 256 values before it repeats.
    for (int i = 0; i < 188 * 100 + 5; ++i)
        plain.append(char(i * 31));
    QCOMPARE(decryptAes128Cbc(referenceAes128CbcEncrypt(plain, key, iv, true), key, iv), plain);
    // Empty input gives empty output; there is no last byte to read as padding.
    QCOMPARE(decryptAes128Cbc(QByteArray(), key, iv), QByteArray());
    QByteArray inPlace = referenceAes128CbcEncrypt(plain, key, iv, true);
    decryptAes128CbcInPlace(inPlace, key, iv);
    QCOMPARE(inPlace, plain);
}

void TestHls::decryptOddLength()
{
    const QByteArray key(16, 'k');
    try {
        // 17 bytes is one whole 16-byte cipher block and one byte over.
        decryptAes128Cbc(QByteArray(17, 'x'), key, QByteArray(16, '\0'));
        // QFAIL is reached when nothing was thrown. The exception is caught by hand because its
        // message is compared too.
        QFAIL("no exception");
    } catch (const DownloadException &e) {
        QCOMPARE(e.message(), QStringLiteral("An encrypted part had an odd length."));
    }
}

// A large part is kept in blocks; decrypting them one after the other gives
// what decrypting the joined bytes gives.
void TestHls::decryptInBlocks_data()
{
    QTest::addColumn<QList<int>>("sizes"); // block sizes, in order
    QTest::addColumn<int>("plainLength");
    QTest::newRow("one block") << QList<int>{4096} << 4090;
    // The sizes in each row add up to 4096, the padded length. Here the first three blocks hold
    // 4080 bytes, so the last one has 10 bytes of data and 6 of padding.
    QTest::newRow("several, last short") << QList<int>{1024, 2048, 1008, 16} << 4090;
    // The list ends with an empty block, so the single padding byte has to be found in the block
    // before it.
    QTest::newRow("empty blocks between") << QList<int>{0, 2048, 0, 2048, 0} << 4095;
    // 4080 is a multiple of 16, so a full 16 bytes of padding are added and the last block must
    // come out empty.
    QTest::newRow("whole padding block last") << QList<int>{4080, 16} << 4080;
    // Parentheses matter: this is 256 blocks of 16 bytes, while braces would make a list of the
    // two numbers 256 and 16.
    QTest::newRow("cipher-block sized") << QList<int>(256, 16) << 4090;
}

// In CBC, each cipher block is combined with the one before it, so that state has to carry over
// from one list entry to the next. Restarting from the IV at each entry would corrupt its first 16
// bytes.
void TestHls::decryptInBlocks()
{
    QFETCH(QList<int>, sizes);
    QFETCH(int, plainLength);
    const QByteArray key = QByteArray::fromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const QByteArray iv = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    QByteArray plain;
    for (int i = 0; i < plainLength; ++i)
        plain.append(char(i * 7 + 3));
    const QByteArray cipher = referenceAes128CbcEncrypt(plain, key, iv, true);
    QList<QByteArray> blocks;
    qsizetype at = 0;
    for (const int size : sizes) {
        blocks.append(cipher.mid(at, size));
        at += size;
    }
    // Guards the table itself: sizes that do not cover the whole cipher text would make the later
    // comparisons meaningless.
    QCOMPARE(at, cipher.size());
    decryptAes128CbcInPlace(blocks, key, iv);
    QCOMPARE(blocks.join(), plain);
    QCOMPARE(decryptAes128Cbc(cipher, key, iv), plain);

    // Only the last block may end inside a cipher block; an odd total is the odd-length sentence.
    QList<QByteArray> uneven{cipher.left(20), cipher.mid(20)};
    // The total is still 4096, so the split at byte 20 alone is at fault. That is a caller's
    // mistake and gets std::invalid_argument, not the download error used for bad data.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, decryptAes128CbcInPlace(uneven, key, iv));
    // The split falls on a cipher block boundary, but the total of 37 bytes does not.
    QList<QByteArray> odd{cipher.left(32), QByteArray(5, 'x')};
    QVERIFY_THROWS_EXCEPTION(DownloadException, decryptAes128CbcInPlace(odd, key, iv));
}

// Either the extension of the URL path or the MIME type is enough, and case is ignored in both. An
// m3u8 name in the query does not count, since it is an argument and not the file being fetched.
void TestHls::playlistDetection_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("expected");
    QTest::newRow("m3u8 path, any type") << "http://h/a/index.m3u8?x=1" << "application/octet-stream" << true;
    QTest::newRow("upper-case M3U") << "http://h/LIST.M3U" << "" << true;
    QTest::newRow("mpegurl type, any url") << "http://h/play?id=5" << "application/vnd.apple.MPEGURL" << true;
    QTest::newRow("audio/x-mpegurl") << "http://h/x" << "audio/x-mpegurl" << true;
    QTest::newRow("video file") << "http://h/movie.mp4" << "video/mp4" << false;
    QTest::newRow("m3u8 only in query") << "http://h/get?f=a.m3u8" << "" << false;
}

void TestHls::playlistDetection()
{
    QFETCH(QString, url);
    QFETCH(QString, type);
    QFETCH(bool, expected);
    QCOMPARE(looksLikePlaylist(url, type), expected);
}

// A known extension in the URL path wins, then the MIME type decides. Unrecognised video types,
// application/octet-stream and a missing type fall back to mp4, while JSON and HTML give no
// extension, as they are not media.
void TestHls::extension_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("expected"); // "-" for none
    QTest::newRow("upper MKV with query") << "http://h/movie/Film.MKV?token=a.b" << "" << "mkv";
    // The path extension outranks the type: application/json alone would give none.
    QTest::newRow("ts") << "http://h/1/2.ts" << "application/json" << "ts";
    QTest::newRow("unknown extension falls to type") << "http://h/a.php" << "video/x-matroska" << "mkv";
    QTest::newRow("matroska type") << "http://h/stream" << "video/x-matroska" << "mkv";
    QTest::newRow("mp2t") << "http://h/stream" << "video/MP2T" << "ts";
    QTest::newRow("mp4 type") << "http://h/stream" << "video/mp4" << "mp4";
    QTest::newRow("avi") << "http://h/stream" << "video/avi" << "avi";
    QTest::newRow("msvideo") << "http://h/stream" << "video/x-msvideo" << "avi";
    QTest::newRow("webm") << "http://h/stream" << "video/webm" << "webm";
    QTest::newRow("quicktime") << "http://h/stream" << "video/quicktime" << "mov";
    QTest::newRow("other video") << "http://h/stream" << "video/x-flv" << "mp4";
    QTest::newRow("octet-stream") << "http://h/stream" << "application/octet-stream" << "mp4";
    QTest::newRow("no type") << "http://h/stream" << "" << "mp4";
    QTest::newRow("json is none") << "http://h/stream" << "application/json" << "-";
    QTest::newRow("trailing dot") << "http://h/stream." << "text/html" << "-";
    // Dots are looked for in the last path segment, so "2/stream" is not taken as an extension.
    QTest::newRow("dot in folder only") << "http://h/v1.2/stream" << "video/mp4" << "mp4";
}

void TestHls::extension()
{
    QFETCH(QString, url);
    QFETCH(QString, type);
    QFETCH(QString, expected);
    QCOMPARE(progressiveExtension(url, type).value_or(QStringLiteral("-")), expected);
}

void TestHls::fixtureEncrypted()
{
    const QString text = fixture(QStringLiteral("encrypted.m3u8"));
    if (text.isEmpty())
        QSKIP("recorded HLS fixtures are not available");
    const HlsMedia media = parseHlsMedia(text, QUrl(QStringLiteral("http://media.example.com/list.m3u8")));
    QCOMPARE(media.segments.size(), 6);
    // No ENDLIST tag was read, so the playlist is not marked as complete.
    QVERIFY(!media.endList);
    QCOMPARE(media.segments.at(0).sequence, 7794);
    QCOMPARE(media.segments.at(0).duration, 2.833);
    QCOMPARE(media.segments.at(0).key->uri->toString(), QStringLiteral("https://priv.example.com/key.php?r=52"));
    // Segments 0 to 2 share one key object, and the next key line takes effect from segment 3.
    QCOMPARE(media.segments.at(0).key.get(), media.segments.at(2).key.get());
    QCOMPARE(media.segments.at(3).key->uri->toString(), QStringLiteral("https://priv.example.com/key.php?r=53"));
    // IV words 0, 0, 331, 3063767524 big-endian.
    QCOMPARE(ivFor(media.segments.at(4)), QByteArray::fromHex("00000000000000000000014bb69d61e4"));
    // Without an IV: the sequence number 7794 + 1 = 0x1E73.
    QCOMPARE(ivFor(media.segments.at(1)), QByteArray::fromHex("00000000000000000000000000001e73"));
    QCOMPARE(media.segments.at(5).key->method, QStringLiteral("NONE"));
    QCOMPARE(media.totalDuration(), 2.833 + 15 + 13.333 + 15 + 14 + 15);
}

void TestHls::fixtureInitAndKeys()
{
    const QString text = fixture(QStringLiteral("diff-init-key.m3u8"));
    if (text.isEmpty())
        QSKIP("recorded HLS fixtures are not available");
    const HlsMedia media = parseHlsMedia(text, QUrl(QStringLiteral("http://media.example.com/list.m3u8")));
    QCOMPARE(media.segments.size(), 11);
    // The last MAP line wins.
    QCOMPARE(media.mapUri->toString(), QStringLiteral("http://media.example.com/init54-E.mp4"));
    QCOMPARE(media.segments.at(5).key->uri->toString(), QStringLiteral("https://priv.example.com/key.php?r=54"));
    // Two key lines in a row: the second one holds.
    QCOMPARE(media.segments.at(9).key->uri->toString(), QStringLiteral("https://priv.example.com/key.php?r=54-b"));
    QCOMPARE(media.segments.at(10).key->method, QStringLiteral("NONE"));

    const QString fmp4 = fixture(QStringLiteral("fmp4.m3u8"));
    // The base lies in /v/ so that the map URI below shows it was resolved against the playlist's
    // folder.
    const HlsMedia byteRange = parseHlsMedia(fmp4, QUrl(QStringLiteral("http://media.example.com/v/list.m3u8")));
    QCOMPARE(byteRange.segments.size(), 2);
    QCOMPARE(byteRange.segments.at(0).sequence, 1);
    QCOMPARE(byteRange.segments.at(0).duration, 6.006);
    QCOMPARE(byteRange.mapUri->toString(), QStringLiteral("http://media.example.com/v/main.mp4"));
    QVERIFY(byteRange.endList);
}

void TestHls::fixtureMaster()
{
    const QString text = fixture(QStringLiteral("master-fmp4.m3u8"));
    if (text.isEmpty())
        QSKIP("recorded HLS fixtures are not available");
    const QUrl base(QStringLiteral("https://example.com/master.m3u8"));
    const QList<HlsVariant> variants = parseHlsMaster(text, base);
    QCOMPARE(variants.size(), 24); // I-frame lines are not variants
    QCOMPARE(variants.first().uri.toString(), QStringLiteral("https://example.com/v4/prog_index.m3u8"));
    // Copies the variant out, because the sorted list is a temporary that is gone after this
    // statement; a pointer or iterator into it would dangle.
    const HlsVariant best = sortedBestFirst(variants).first();
    QCOMPARE(best.uri.toString(), QStringLiteral("https://example.com/v8/prog_index.m3u8"));
    QCOMPARE(best.bandwidth, 8201540);
    QCOMPARE(best.resolution, QStringLiteral("1920x1080"));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because a Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestHls)
#include "test_hls.moc"
