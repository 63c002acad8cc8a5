/*
 * Checks how downloads are named, described, stored and listed, using real files in temporary
 * folders. The first tests are pure: titles, sizes, runtimes, ids and JSON text go in and exact
 * results are compared, mostly from data tables. The later ones drive DownloadLibrary against a
 * Storage in one folder and video files in another, then look at three things that must agree: the
 * entries in memory, the stored JSON and the files on disk. Library calls that finish later are
 * wrapped in waitFor, so a check runs only after the operation it depends on.
 */
#include "downloads/download_records.h"
#include "downloads/download_library.h"
#include "storage/storage.h"
#include "support/fake_clock.h"
#include "support/wait_for.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Tests read and write the list directly under this key, so it has to match the one
// DownloadLibrary uses. With a different key the stored-text checks would look at an empty value.
const QString kKey = QStringLiteral("pelicore_downloads");

// Creates missing parent folders first, because QFile does not. QVERIFY returns from this helper
// only: a failed open is recorded as a test failure, but the calling test carries on. The default
// content is 4 bytes long, matching the default size in entry().
void touch(const QString &path, const QByteArray &bytes = "data")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

DownloadEntry entry(const QString &id, const QString &path, qint64 bytes = 4)
{
    DownloadEntry e;
    e.id = id;
    e.title = QStringLiteral("Title ") + id;
    e.filePath = path;
    e.bytes = bytes;
    // The 250 milliseconds are there so that a format which cuts times to whole seconds fails the
    // round trip. Every entry made here has the same time, so tests about order cannot be relying
    // on savedAt to tell entries apart.
    e.savedAt = QDateTime::fromString(QStringLiteral("2024-05-01T10:00:00.250Z"), Qt::ISODateWithMs).toLocalTime();
    return e;
}

} // namespace

// Qt Test finds the private slots by name and runs them in declaration order. A slot ending in
// _data fills the table for the slot of the same name, which then runs once per row, while init()
// and cleanup() surround every such run.
class TestDownloadLibrary : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void safeFileNames_data();
    void safeFileNames();
    void longNamesFitTheNameLimit_data();
    void longNamesFitTheNameLimit();
    void formatBytesTable_data();
    void formatBytesTable();
    void formatRuntimeTable_data();
    void formatRuntimeTable();
    void identifiersAndStem();
    void entryFormat_data();
    void entryFormat();
    void entryJsonRoundTrip();
    void entryFromJsonIsTolerant();
    void decodeListRejectsForeignValues_data();
    void decodeListRejectsForeignValues();

    void loadDropsVanishedFilesAndRewrites();
    void loadSweepsPartFilesOnce();
    void sweepRemovesOnlyOwnPartFiles();
    void sameTitleTwiceKeepsOneEntryAndTwoFiles();
    void removeDeletesFileAndStores();
    void writesMergeWithTheStore();
    void uniquePathSkipsPartFiles();
    void folderFromEnvironment();

private:
    // Held by pointer so that init() can swap in a new folder for each run. Replacing or
    // destroying a QTemporaryDir deletes the old folder with its contents.
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<QTemporaryDir> m_videos;
};

void TestDownloadLibrary::init()
{
    // New folders for each run, and for each row of a table, keep stored lists and leftover videos
    // from leaking into the next test.
    m_data = std::make_unique<QTemporaryDir>();
    m_videos = std::make_unique<QTemporaryDir>();
    // Must be set before a library looks up its folder. Otherwise the sweep and the new files
    // would land in the real video folder of whoever runs the tests.
    qputenv("PELICORE_DOWNLOAD_DIR", m_videos->path().toUtf8());
}

void TestDownloadLibrary::cleanup()
{
    // Runs after a failed test too, so the override does not outlive the folder it points to.
    qunsetenv("PELICORE_DOWNLOAD_DIR");
}

void TestDownloadLibrary::safeFileNames_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("stem");
    // A colon turns into a spaced dash, while the slash and question mark become spaces. Runs of
    // spaces then shrink to one and the ends are trimmed, which is why no gap remains before
    // "Part" or after "1".
    QTest::newRow("colon and slash") << "Mission: Impossible / Part 1?" << "Mission - Impossible Part 1";
    QTest::newRow("reserved characters") << "a<b>c\"d\\e|f*g" << "a b c d e f g";
    QTest::newRow("control characters") << QStringLiteral("tab\there\nnew\x01line") << "tab here new line";
    QTest::newRow("trailing dots") << "The End..." << "The End";
    QTest::newRow("only dots and spaces") << " . . .  " << "Untitled";
    QTest::newRow("empty") << "" << "Untitled";
    // Windows reserves device names such as CON, NUL and LPT9 whatever their case, and an
    // extension does not free them. A suffix makes the name usable and keeps the title's own
    // capitals.
    QTest::newRow("con") << "con" << "con (video)";
    QTest::newRow("Lpt9") << "Lpt9" << "Lpt9 (video)";
    // The dot has to go before the check for reserved names. Checked the other way round, "NUL."
    // would pass as harmless and then be trimmed to the reserved "NUL".
    QTest::newRow("nul after cleaning") << "NUL." << "NUL (video)";
    QTest::newRow("com10 is fine") << "COM10" << "COM10";
    // The title is 119 letters, a space and 10 letters. A cut at 120 characters ends on the space,
    // so trimming must follow the cut, leaving 119.
    QTest::newRow("130 characters")
        << QString(119, QLatin1Char('a')) + QLatin1Char(' ') + QString(10, QLatin1Char('b')) << QString(119, QLatin1Char('a'));
    QTest::newRow("unicode kept") << "Amélie — 2001" << "Amélie — 2001";
    // A right-to-left override would show "Holiday exe.mp4" as "Holiday 4pm.exe".
    QTest::newRow("right-to-left override") << QStringLiteral("Holiday \u202Eexe.mp4") << "Holiday exe.mp4";
    // Invisible direction marks are removed outright, so the letters close up. Control characters
    // and line separators in the rows below become spaces instead, because they stood between
    // words.
    QTest::newRow("bidi marks and isolates")
        << QStringLiteral("\u200EA\u200F\u202AB\u202BC\u202CD\u202DE\u2066F\u2067G\u2068H\u2069") << "ABCDEFGH";
    QTest::newRow("zero-width and byte-order marks") << QStringLiteral("\uFEFFSe\u200Bcret\u2060") << "Secret";
    QTest::newRow("C1 controls and delete") << QStringLiteral("a\u0085b\u009Bc\u007Fd") << "a b c d";
    QTest::newRow("line separators") << QStringLiteral("one\u2028two\u2029three") << "one two three";
    // Half of a surrogate pair is not valid Unicode and has no UTF-8 form, so it cannot be part of
    // a file name.
    QTest::newRow("broken surrogate dropped") << QString(QChar(0xD800)) + QStringLiteral("ok") << "ok";
    QTest::newRow("only format characters") << QStringLiteral("\u202E\u200B") << "Untitled";
}

void TestDownloadLibrary::safeFileNames()
{
    QFETCH(QString, title);
    QFETCH(QString, stem);
    QCOMPARE(safeFileName(title), stem);
    // The cut is made at 120 characters, and the suffix " (video)" can add 8 more afterwards.
    QVERIFY(safeFileName(title).size() <= 120 + 8);
}

void TestDownloadLibrary::longNamesFitTheNameLimit_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("stem");
    const QString cjk = QString(100, QChar(0x6F22)); // 100 × 漢, 3 bytes each in UTF-8
    // 66 characters take 198 bytes and a 67th would make 201. Together with the emoji row, which
    // keeps exactly 200 bytes, this pins the limit at 200 bytes of UTF-8.
    QTest::newRow("100 CJK characters") << cjk << QString(66, QChar(0x6F22));
    // QString can repeat only a single UTF-16 unit, so a placeholder is repeated and then replaced
    // by the longer sequence. An emoji is 2 units and 4 bytes: 60 of them just fit 120 units but
    // take 240 bytes, so the byte limit cuts them to 50.
    QTest::newRow("emoji are not split") << QString(60, QChar(0x2764)).replace(QChar(0x2764), QStringLiteral("\U0001F600"))
                                         << QString(50, QChar(0x2764)).replace(QChar(0x2764), QStringLiteral("\U0001F600"));
    // e + combining acute: each character is 2 code points and 3 bytes.
    QTest::newRow("combining marks stay with their letter")
        << QString(80, QChar(0x2764)).replace(QChar(0x2764), QStringLiteral("e\u0301"))
        << QString(60, QChar(0x2764)).replace(QChar(0x2764), QStringLiteral("e\u0301"));
    // 65 characters are 195 bytes, and the two dots and the space bring that to 198. The next
    // character would reach 201, so the cut falls right after the space, and the dots and space
    // must then be trimmed as well.
    QTest::newRow("no trailing dot after the cut")
        << QString(65, QChar(0x6F22)) + QStringLiteral(".. ") + QString(10, QChar(0x6F22)) << QString(65, QChar(0x6F22));
}

void TestDownloadLibrary::longNamesFitTheNameLimit()
{
    QFETCH(QString, title);
    QFETCH(QString, stem);
    const QString got = safeFileName(title);
    QCOMPARE(got, stem);
    QVERIFY(got.toUtf8().size() <= kMaxStemBytes);
    // The longest name the program gives a file still fits in 255 bytes.
    const QString longest = partPathFor(got + QStringLiteral(" (999).mpeg"));
    QVERIFY2(longest.toUtf8().size() <= 255, qPrintable(QString::number(longest.toUtf8().size())));
    // A tighter case than the numbered name: this ending takes 19 bytes, so a 200-byte stem gives
    // 219 and leaves 36 for whatever partPathFor adds.
    const QString fallback = partPathFor(got + QStringLiteral(" 1767225600000.mpeg"));
    QVERIFY(fallback.toUtf8().size() <= 255);
}

void TestDownloadLibrary::formatBytesTable_data()
{
    QTest::addColumn<double>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0.0 << "0 B";
    QTest::newRow("1023") << 1023.0 << "1023 B";
    QTest::newRow("1024") << 1024.0 << "1.0 KB";
    // 10199 / 1024 is about 9.96, which is below 10 and so keeps one decimal, and that rounds up
    // to 10.0. The next row is exactly 10 and loses the decimal: the format is chosen from the
    // value before rounding.
    QTest::newRow("9.96 KB") << 10199.0 << "10.0 KB";
    QTest::newRow("10240") << 10240.0 << "10 KB";
    QTest::newRow("1.5 MB") << 1572864.0 << "1.5 MB";
    QTest::newRow("500 MB") << 524288000.0 << "500 MB";
    // Gigabytes carry one decimal more than the smaller units: two below 10, and one in the 10.5
    // row.
    QTest::newRow("2 GB") << 2147483648.0 << "2.00 GB";
    QTest::newRow("10.5 GB") << 11274289152.0 << "10.5 GB";
}

void TestDownloadLibrary::formatBytesTable()
{
    QFETCH(double, count);
    QFETCH(QString, text);
    QCOMPARE(formatBytes(count), text);
}

void TestDownloadLibrary::formatRuntimeTable_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    // The casts matter because Qt Test requires a value to have exactly the column's type, and a
    // plain 0 is an int. Zero and negative runtimes count as unknown and give empty text.
    QTest::newRow("0") << qint64(0) << "";
    QTest::newRow("negative") << qint64(-3) << "";
    QTest::newRow("7") << qint64(7) << "0:07";
    QTest::newRow("59") << qint64(59) << "0:59";
    // From one minute on, seconds are no longer shown. With hours present the minutes are padded
    // to two digits, so 3900 seconds, or 65 minutes, reads "1h 05m".
    QTest::newRow("60") << qint64(60) << "1m";
    QTest::newRow("2520") << qint64(2520) << "42m";
    QTest::newRow("3900") << qint64(3900) << "1h 05m";
    QTest::newRow("36000") << qint64(36000) << "10h 00m";
}

void TestDownloadLibrary::formatRuntimeTable()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(formatRuntime(seconds), text);
}

void TestDownloadLibrary::identifiersAndStem()
{
    QCOMPARE(movieDownloadId(QStringLiteral("svc1"), QStringLiteral("42")), QStringLiteral("svc1:movie:42"));
    QCOMPARE(movieDownloadId(QString(), QStringLiteral("42")), QStringLiteral(":movie:42"));
    QCOMPARE(episodeDownloadId(QStringLiteral("svc1"), QStringLiteral("7"), QStringLiteral("99")),
             QStringLiteral("svc1:episode:7:99"));

    // An episode's stem joins title and subtitle with a dash and cleans the result like any other
    // file name. An empty subtitle must not leave a dangling dash, and a movie's subtitle, here a
    // rating, stays out of the name.
    DownloadRequest request;
    request.kind = DownloadKind::episode;
    request.title = QStringLiteral("Show: The Return");
    request.subtitle = QStringLiteral("S01E02 · Pilot?");
    QCOMPARE(request.fileStem(), QStringLiteral("Show - The Return - S01E02 · Pilot"));
    request.subtitle.clear();
    QCOMPARE(request.fileStem(), QStringLiteral("Show - The Return"));
    request.kind = DownloadKind::movie;
    request.subtitle = QStringLiteral("★ 7.5");
    QCOMPARE(request.fileStem(), QStringLiteral("Show - The Return"));
}

void TestDownloadLibrary::entryFormat_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("format");
    QTest::newRow("mp4") << "/v/Pelicore/A.mp4" << "MP4";
    // Both kinds of slash count as separators on every platform. That is what keeps the dot in
    // "C:\v.1\A" from being taken for the start of an extension.
    QTest::newRow("ts") << "C:\\Videos\\Pelicore\\B (2).ts" << "TS";
    QTest::newRow("no dot") << "/v/Pelicore/A" << "";
    QTest::newRow("ends with dot") << "/v/A." << "";
    QTest::newRow("dot in folder") << "/v.1/A" << "";
    QTest::newRow("dot in windows folder") << "C:\\v.1\\A" << "";
}

void TestDownloadLibrary::entryFormat()
{
    QFETCH(QString, path);
    QFETCH(QString, format);
    DownloadEntry e;
    e.filePath = path;
    QCOMPARE(e.format(), format);
}

void TestDownloadLibrary::entryJsonRoundTrip()
{
    // The size is beyond 32 bits, so a narrower integer on the way would show. The text must also
    // hold it as plain digits, not in exponent form.
    DownloadEntry e = entry(QStringLiteral("s:episode:1:2"), QStringLiteral("/v/Show - S01E02.ts"), 123456789012);
    e.kind = DownloadKind::episode;
    e.subtitle = QStringLiteral("S01E02");
    e.poster = QStringLiteral("http://img/p.jpg");
    e.serviceId = QStringLiteral("s");
    e.serviceName = QStringLiteral("My line");
    e.duration = 2700;
    e.resolution = QStringLiteral("1920x1080");
    e.sourceHost = QStringLiteral("cdn.example.com");

    const QString text = DownloadEntry::encodeList({e});
    // Fixes the order of the keys. QJsonObject sorts its keys by name, which would put "bytes"
    // ahead of "id", so the order seen here has to come from the encoder.
    QVERIFY(text.startsWith(QLatin1String("[{\"id\":\"s:episode:1:2\",\"kind\":\"episode\",\"title\":")));
    QVERIFY(text.contains(QLatin1String("\"saved_at\":\"2024-05-01T10:00:00.250Z\"")));
    QVERIFY(text.contains(QLatin1String("\"bytes\":123456789012")));
    const QList<DownloadEntry> back = DownloadEntry::decodeList(text);
    QCOMPARE(back.size(), 1);
    const DownloadEntry &b = back.first();
    QCOMPARE(b.id, e.id);
    QCOMPARE(b.kind, DownloadKind::episode);
    QCOMPARE(b.title, e.title);
    QCOMPARE(b.subtitle, e.subtitle);
    QCOMPARE(b.poster, e.poster);
    QCOMPARE(b.serviceId, e.serviceId);
    QCOMPARE(b.serviceName, e.serviceName);
    QCOMPARE(b.filePath, e.filePath);
    QCOMPARE(b.bytes, e.bytes);
    QCOMPARE(b.duration, e.duration);
    QCOMPARE(b.resolution, e.resolution);
    QCOMPARE(b.sourceHost, e.sourceHost);
    QCOMPARE(b.savedAt, e.savedAt);
    // Times are stored in UTC but handed back as local time. QDateTime compares equal for the same
    // instant in different zones, so the comparison above would not notice the difference.
    QCOMPARE(b.savedAt.timeSpec(), Qt::LocalTime);
    QCOMPARE(DownloadEntry::encodeList(back), text);
}

void TestDownloadLibrary::entryFromJsonIsTolerant()
{
    // Set up before parsing, so that the time filled in for a missing saved_at can be compared
    // exactly.
    FakeClock clock;
    const QJsonObject json = QJsonDocument::fromJson(
        "{\"id\": 17, \"kind\": \"EPISODE\", \"title\": null, \"poster\": \"\", \"bytes\": \"12345\", \"duration\": 61.9,             \"resolution\": false, \"service_name\": [\"a\"]}").object();
    const DownloadEntry e = DownloadEntry::fromJson(json);
    QCOMPARE(e.id, QStringLiteral("17"));
    QCOMPARE(e.kind, DownloadKind::movie); // only "episode" exactly
    QCOMPARE(e.title, QStringLiteral("Untitled"));
    QVERIFY(!e.poster);
    // A number given as text is accepted, and the fractional duration below is cut, not rounded:
    // 61.9 becomes 61.
    QCOMPARE(e.bytes, 12345);
    QCOMPARE(e.duration, 61);
    QCOMPARE(e.resolution, QStringLiteral("false"));
    QCOMPARE(e.serviceName, QStringLiteral("[\"a\"]"));
    QCOMPARE(e.subtitle, QString());
    QCOMPARE(e.savedAt, clock.now()); // no saved_at: the moment of loading

    // Text must be a number as a whole: "12x" gives 0, not 12. A value of the wrong kind or an
    // unreadable date falls back in the same way as a missing one.
    const DownloadEntry bad = DownloadEntry::fromJson(
        QJsonDocument::fromJson("{\"bytes\": \"12x\", \"duration\": {}, \"saved_at\": \"yesterday\"}").object());
    QCOMPARE(bad.bytes, 0);
    QCOMPARE(bad.duration, 0);
    QCOMPARE(bad.savedAt, clock.now());
}

void TestDownloadLibrary::decodeListRejectsForeignValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("not json") << "{{nope" << 0;
    QTest::newRow("object") << "{\"id\":\"x\"}" << 0;
    // Only objects become entries. The number, the string and the null are skipped without
    // spoiling the rest, so 2 of the 5 elements remain.
    QTest::newRow("mixed array") << "[1, \"a\", {\"id\":\"x\"}, null, {\"id\":\"y\"}]" << 2;
}

void TestDownloadLibrary::decodeListRejectsForeignValues()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QCOMPARE(DownloadEntry::decodeList(text).size(), count);
}

void TestDownloadLibrary::loadDropsVanishedFilesAndRewrites()
{
    const QString kept = m_videos->path() + QStringLiteral("/Kept.mp4");
    touch(kept);
    Storage storage(m_data->path());
    // Three cases in one list: a file that exists, a path whose file is gone and an entry with no
    // path. Only the first survives the load, and the shortened list is written back.
    storage.writeText(kKey, DownloadEntry::encodeList({entry("a", kept), entry("b", m_videos->path() + "/Gone.mp4"),
                                                       entry("c", QString())}));
    DownloadLibrary library(m_data->path());
    QSignalSpy changed(&library, &DownloadLibrary::changed);
    QVERIFY(!library.contains(QStringLiteral("a"))); // nothing before the load
    waitFor(library.load());
    QVERIFY(library.isLoaded());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(library.entries().size(), 1);
    QVERIFY(library.contains(QStringLiteral("a")));
    QVERIFY(!library.contains(QStringLiteral("b")));
    QCOMPARE(DownloadEntry::decodeList(storage.readText(kKey).value_or(QString())).size(), 1);

    waitFor(library.load()); // once per process
    QCOMPARE(changed.count(), 1);

    // Nothing dropped: the stored text is left alone.
    storage.writeText(kKey, QStringLiteral("not json"));
    DownloadLibrary second(m_data->path());
    waitFor(second.load());
    QVERIFY(second.entries().isEmpty());
    QCOMPARE(storage.readText(kKey).value_or(QString()), QStringLiteral("not json"));
}

void TestDownloadLibrary::loadSweepsPartFilesOnce()
{
    const QString folder = m_videos->path();
    const QString broken = partPathFor(folder + "/Broken.ts");
    const QString later = partPathFor(folder + "/Later.mp4");
    touch(broken);
    touch(folder + "/Film.mp4");
    touch(partPathFor(folder + "/sub/deep.mp4"));
    DownloadLibrary library(m_data->path());
    waitFor(library.load());
    // Polls, because the sweep may still be running when load() reports that it is done.
    QTRY_VERIFY(!QFileInfo::exists(broken));
    QVERIFY(QFileInfo::exists(folder + "/Film.mp4"));
    QVERIFY(QFileInfo::exists(partPathFor(folder + "/sub/deep.mp4"))); // not recursive

    touch(later); // a download in progress after start-up
    waitFor(library.load());
    // Proving that nothing happens needs a pause: a sweep wrongly started by the second load gets
    // time to delete the file before the check.
    QTest::qWait(20);
    QVERIFY(QFileInfo::exists(later));

    // A tool running beside the program leaves part files alone.
    DownloadLibrary tool(m_data->path());
    // Has to come before load(), which is what starts the sweep. A new library is needed because
    // the first one has already loaded.
    tool.setSweepOnLoad(false);
    waitFor(tool.load());
    QTest::qWait(20);
    QVERIFY(QFileInfo::exists(later));
}

// The folder may be shared with other programs: their partial files are theirs.
void TestDownloadLibrary::sweepRemovesOnlyOwnPartFiles()
{
    const QString folder = m_videos->path();
    // Near misses: the common .part ending on a document and on a video, a bare ".part", and a
    // name that holds the program's marker but ends in something else.
    const QStringList foreign{"/report.pdf.part", "/Film.mp4.part", "/.part", "/notes.pelicore.part.txt"};
    for (const QString &name : foreign)
        touch(folder + name);
    const QString ours = partPathFor(folder + "/Broken (2).ts");
    touch(ours);
    DownloadLibrary library(m_data->path());
    waitFor(library.load());
    // Waiting for the program's own file to vanish shows that the sweep has been at work. Without
    // this the foreign files might pass merely because it had not begun.
    QTRY_VERIFY(!QFileInfo::exists(ours));
    for (const QString &name : foreign)
        QVERIFY2(QFileInfo::exists(folder + name), qPrintable(name));
    QVERIFY(isOwnPartFile(QFileInfo(ours).fileName()));
    QVERIFY(!isOwnPartFile(QStringLiteral("report.pdf.part")));
}

void TestDownloadLibrary::sameTitleTwiceKeepsOneEntryAndTwoFiles()
{
    const QString folder = DownloadLibrary::ensureFolder();
    DownloadLibrary library(m_data->path());
    const QString first = waitFor(uniquePath(folder, safeFileName(QStringLiteral("Heat")), QStringLiteral("mp4")));
    QCOMPARE(first, folder + QStringLiteral("/Heat.mp4"));
    touch(first, "first");
    // Works without a load() beforehand. The next add also shows that the file need not exist yet,
    // as Other.mp4 is created only afterwards.
    waitFor(library.add(entry(QStringLiteral("svc:movie:9"), first, 5)));
    waitFor(library.add(entry(QStringLiteral("svc:movie:10"), folder + "/Other.mp4", 7)));
    touch(folder + "/Other.mp4");

    const QString second = waitFor(uniquePath(folder, QStringLiteral("Heat"), QStringLiteral("mp4")));
    QCOMPARE(second, folder + QStringLiteral("/Heat (2).mp4"));
    touch(second, "second!");
    // Same id as the first entry but another file. The new entry replaces the old one and moves to
    // the front, so the total is 7 + 7 = 14 and not 19, while the first video stays on disk.
    DownloadEntry newer = entry(QStringLiteral("svc:movie:9"), second, 7);
    QSignalSpy changed(&library, &DownloadLibrary::changed);
    waitFor(library.add(newer));
    QCOMPARE(changed.count(), 1);

    const QList<DownloadEntry> entries = library.entries();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.first().filePath, second); // newest first
    QCOMPARE(entries.at(1).id, QStringLiteral("svc:movie:10"));
    QCOMPARE(library.totalBytes(), 14);
    QVERIFY(QFileInfo::exists(first));
    QVERIFY(QFileInfo::exists(second));

    // Stored in the same order.
    const auto stored = DownloadEntry::decodeList(Storage(m_data->path()).readText(kKey).value_or(QString()));
    QCOMPARE(stored.size(), 2);
    QCOMPARE(stored.first().filePath, second);
}

void TestDownloadLibrary::removeDeletesFileAndStores()
{
    const QString path = m_videos->path() + QStringLiteral("/Gone Girl.mkv");
    touch(path);
    DownloadLibrary library(m_data->path());
    waitFor(library.add(entry(QStringLiteral("x"), path)));
    QVERIFY(library.contains(QStringLiteral("x")));
    waitFor(library.remove(entry(QStringLiteral("x"), path)));
    QVERIFY(!library.contains(QStringLiteral("x")));
    QVERIFY(!QFileInfo::exists(path));
    // Removing the last entry stores an empty array, not empty text.
    QCOMPARE(Storage(m_data->path()).readText(kKey).value_or(QString()), QStringLiteral("[]"));
    // Removing again (file already gone) is harmless.
    waitFor(library.remove(entry(QStringLiteral("x"), path)));
    QVERIFY(library.entries().isEmpty());
}

// Two libraries on one store stand for the program and the command-line
// tool running at once: each write starts from what the store holds now.
void TestDownloadLibrary::writesMergeWithTheStore()
{
    const QString folder = m_videos->path();
    for (const char *name : {"/a.mp4", "/b.mp4", "/c.mp4"})
        touch(folder + QLatin1String(name));
    DownloadLibrary program(m_data->path());
    DownloadLibrary tool(m_data->path());
    waitFor(program.load());
    waitFor(tool.load());

    // The tool loaded while the store was empty and knows nothing of "a". Had its add() written
    // only its own memory, the store would hold just "b".
    waitFor(program.add(entry(QStringLiteral("a"), folder + "/a.mp4")));
    waitFor(tool.add(entry(QStringLiteral("b"), folder + "/b.mp4")));
    auto ids = [](const QList<DownloadEntry> &list) {
        QStringList out;
        for (const DownloadEntry &e : list)
            out << e.id;
        return out;
    };
    auto stored = [&] {
        return ids(DownloadEntry::decodeList(Storage(m_data->path()).readText(kKey).value_or(QString())));
    };
    QCOMPARE(stored(), (QStringList{"b", "a"}));
    QCOMPARE(ids(tool.entries()), (QStringList{"b", "a"}));
    // The program has not written since: it sees the tool's entry on refresh.
    QCOMPARE(ids(program.entries()), (QStringList{"a"}));
    QSignalSpy changed(&program, &DownloadLibrary::changed);
    program.refresh();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(ids(program.entries()), (QStringList{"b", "a"}));
    program.refresh();
    QCOMPARE(changed.size(), 1); // nothing new, no redraw

    // A removal in one is not undone by the other's next write.
    waitFor(tool.remove(entry(QStringLiteral("a"), folder + "/a.mp4")));
    waitFor(program.add(entry(QStringLiteral("c"), folder + "/c.mp4")));
    QCOMPARE(stored(), (QStringList{"c", "b"}));
    QCOMPARE(ids(program.entries()), (QStringList{"c", "b"}));
    QVERIFY(!QFileInfo::exists(folder + "/a.mp4"));
}

void TestDownloadLibrary::uniquePathSkipsPartFiles()
{
    const QString folder = m_videos->path();
    // A name is taken if the video or either kind of part file exists for it, which rules out the
    // plain name, 2 and 3. "A (4).mp4" has another extension and does not block "A (4).ts".
    touch(folder + "/A.ts");
    touch(folder + "/A (2).ts.part");
    touch(partPathFor(folder + "/A (3).ts"));
    touch(folder + "/A (4).mp4");
    QCOMPARE(waitFor(uniquePath(folder, QStringLiteral("A"), QStringLiteral("ts"))), folder + "/A (4).ts");
}

void TestDownloadLibrary::folderFromEnvironment()
{
    QCOMPARE(DownloadLibrary::folderPath(), QDir::cleanPath(m_videos->path()));
    const QString nested = m_videos->path() + QStringLiteral("/x/y/Pelicore");
    qputenv("PELICORE_DOWNLOAD_DIR", nested.toUtf8());
    QVERIFY(!QFileInfo::exists(nested));
    // Creates the whole chain x/y/Pelicore, not just the last folder.
    QCOMPARE(DownloadLibrary::ensureFolder(), nested);
    QVERIFY(QFileInfo(nested).isDir());

    qunsetenv("PELICORE_DOWNLOAD_DIR");
    const QByteArray home = qgetenv("HOME");
    const QByteArray profile = qgetenv("USERPROFILE");
    // Cleared so that it cannot compete with the HOME value set below when the default folder is
    // worked out.
    qunsetenv("USERPROFILE");
    qputenv("HOME", m_videos->path().toUtf8());
    // The result is kept and compared only after the environment is restored. A failing QCOMPARE
    // returns at once and would leave HOME changed for the rest of the run.
    const QString folder = DownloadLibrary::folderPath();
    qputenv("HOME", home);
    if (!profile.isEmpty())
        qputenv("USERPROFILE", profile);
    QCOMPARE(folder, m_videos->path() + QStringLiteral("/Videos/Pelicore"));
}

// Runs the tests with a QCoreApplication and no window system. The .moc include is needed because
// the Q_OBJECT class is declared in a .cpp file, not in a header.
QTEST_GUILESS_MAIN(TestDownloadLibrary)
#include "test_download_library.moc"
