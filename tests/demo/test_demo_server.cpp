// The demo service, driven by the real pelicore-cli in both service kinds,
// with ffprobe reading what it streams. The server runs in this process on a
// fake clock; its media are made once into the build folder and reused.

#include "demo/demo_catalogue.h"
#include "demo/demo_media.h"
#include "demo/demo_server.h"
#include "providers/service_kind.h"
#include "providers/stalker/stalker_profile.h"
#include "providers/xtream/xtream_profile.h"
#include "storage/storage.h"
#include "support/cli_runner.h"
#include "support/fake_clock.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QTest>
#include <QUrlQuery>
#include <QTimeZone>

namespace {

// One HTTP answer cut down to what the tests compare. The status stays 0 when no reply finished in
// time, so a timeout fails a status check instead of passing for an answer.
struct Fetched
{
    int status = 0;
    QByteArray body;
    QByteArray contentRange;
};

// A process run that keeps the event loop (and so the server) going.
QByteArray runTool(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess process;
    // The spy is connected before the start so that a program that exits quickly is not missed.
    // Its wait spins the event loop; a blocking waitForFinished would leave ffprobe waiting for
    // the server and this thread waiting for ffprobe.
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(program, args);
    // A program that cannot start emits no finished signal, so that case also runs into the 60 s
    // limit. The result is then empty and exitCode is left untouched, which is why a caller should
    // set it to a failing value first.
    if (!finished.wait(60'000)) {
        process.kill();
        process.waitForFinished();
        return QByteArray();
    }
    if (exitCode)
        *exitCode = process.exitCode();
    return process.readAllStandardOutput();
}

// Gives the container's duration in seconds for a file or an address. The output options strip
// section wrappers and key names, so a bare number is left to parse. Anything else, such as empty
// output, gives -1, which falls outside the tolerance the download test applies.
double ffprobeDuration(const QString &target)
{
    const QByteArray out = runTool(QStringLiteral("ffprobe"),
                                   {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                    QStringLiteral("format=duration"), QStringLiteral("-of"),
                                    QStringLiteral("default=nw=1:nk=1"), target});
    bool ok = false;
    const double seconds = out.trimmed().toDouble(&ok);
    return ok ? seconds : -1;
}

// Reads the number of the first segment a playlist lists, or -1 without the tag. If two playlists
// both lacked it, the live test would compare -1 with 1 and still fail.
int mediaSequence(const QByteArray &playlist)
{
    static const QRegularExpression re(QStringLiteral("#EXT-X-MEDIA-SEQUENCE:(\\d+)"));
    const auto m = re.match(QString::fromUtf8(playlist));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace

// Qt Test runs the slots in declaration order against one server, one clock and one data folder
// set up in initTestCase. Several tests move the clock forward and leave it there, so expectations
// are worked out from m_clock->now() or from relative steps, not from the starting time. A test
// that stops streams or changes the environment has to undo that before it ends, or the later ones
// see it.
class TestDemoServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void login_data();
    void login();
    void catalogues_data();
    void catalogues();
    void shortEpgTitlesDecoded_data();
    void shortEpgTitlesDecoded();
    void moviesPagedSearchedSorted_data();
    void moviesPagedSearchedSorted();
    void seriesEpisodes_data();
    void seriesEpisodes();
    void liveUrlIsMovingLiveHls_data();
    void liveUrlIsMovingLiveHls();
    void movieDownloads_data();
    void movieDownloads();
    void refusals_data();
    void refusals();

    void mediaPathsOutsideAreNotFound_data();
    void mediaPathsOutsideAreNotFound();
    void rangeRequests_data();
    void rangeRequests();
    void portalChecksTokenOnEveryCall();
    void newerHandshakeEndsOlderSession();
    void temporaryLinksExpire();
    void stoppedStreamsAnswerNothing();
    void recordingsComeInTwoParts();
    void catchupUrlForEveryKind_data();
    void catchupUrlForEveryKind();
    void concurrentFirstRequestsMakeMediaOnce();

    void seedSavesBothServicesThroughTheStore();
    void commandFailuresAreOneSentence_data();
    void commandFailuresAreOneSentence();

private:
    QStringList service(const QString &kind) const;
    CliRun cli(const QString &kind, const QStringList &command) const;
    // Undefined stands for a failed command. Its toArray() and toObject() are empty, so a caller
    // needs no extra check: the next size or value comparison fails, and the warning in the log
    // carries the command's own error text.
    QJsonValue cliJson(const QString &kind, const QStringList &command) const;
    Fetched fetch(const QString &pathOrUrl, const QList<std::pair<QByteArray, QByteArray>> &headers = {});

    std::unique_ptr<FakeClock> m_clock;
    // The server is given a raw pointer to this object, so it has to live longer than m_server.
    std::unique_ptr<DemoMedia> m_media;
    std::unique_ptr<DemoServer> m_server;
    QNetworkAccessManager m_http;
    // Shared by the command runs made through cli(), so whatever one run stores there is present
    // for the next.
    QTemporaryDir m_dataDir;
    QTemporaryDir m_downloads;
    // Source of the expected values. It is not handed to the server, so the comparisons hold only
    // while every DemoCatalogue object has the same content.
    DemoCatalogue m_catalogue;
};

void TestDemoServer::initTestCase()
{
    // The store here reads saved services through the kinds' readers.
    registerServiceKinds();
    if (!DemoMedia::haveFfmpeg() || QStandardPaths::findExecutable(QStringLiteral("ffprobe")).isEmpty())
        QSKIP("ffmpeg and ffprobe are needed to make and read the demo media");
    // The clock is set before the media and the server exist, so neither starts on the real time.
    // A fixed date also makes the programme schedule the same on every run.
    m_clock = std::make_unique<FakeClock>();
    m_clock->setNow(QDateTime(QDate(2026, 12, 15), QTime(13, 10, 7), QTimeZone::utc()));
    m_media = std::make_unique<DemoMedia>(QStringLiteral(PELICORE_DEMO_MEDIA_DIR), m_catalogue.channelLabels());
    // The password holds a plus sign and a space, two characters that URL encoding treats
    // specially: in a form-encoded query a plus reads as a space. Logins and stream paths work
    // only if both sides escape them alike.
    m_server = std::make_unique<DemoServer>(m_media.get(), QStringLiteral("pass+word 7"));
    QString error;
    // Port 0 lets the system pick a free port. The real one is known only after this call, so
    // addresses are taken from baseUrl(), portalUrl() and port().
    QVERIFY2(m_server->listen(0, &error), qPrintable(error));
    // Set in this process's environment, which the commands inherit, so downloads land in a folder
    // that is removed with the test object.
    qputenv("PELICORE_DOWNLOAD_DIR", m_downloads.path().toUtf8());
}

void TestDemoServer::cleanupTestCase()
{
    // The server goes first because it points to the media. Resetting an empty pointer does
    // nothing, so this also works when setup was skipped before anything was made.
    m_server.reset();
    m_media.reset();
    m_clock.reset();
}

QStringList TestDemoServer::service(const QString &kind) const
{
    // Every kind other than "xtream" falls through to the Stalker arguments, so a misspelt row
    // value would silently test the portal.
    if (kind == QLatin1String("xtream"))
        return {QStringLiteral("--xtream"), m_server->baseUrl(), DemoServer::username(), m_server->password()};
    return {QStringLiteral("--stalker"), m_server->portalUrl(), DemoServer::demoMac()};
}

CliRun TestDemoServer::cli(const QString &kind, const QStringList &command) const
{
    // Options come first, then the service, then the command. The service is named on the command
    // line each time, so no test depends on an earlier one having saved it.
    return runCliProcess(QStringList{QStringLiteral("--data-dir"), m_dataDir.path()} + service(kind) + command);
}

QJsonValue TestDemoServer::cliJson(const QString &kind, const QStringList &command) const
{
    const CliRun run = cli(kind, command);
    if (run.exitCode != 0) {
        qWarning("pelicore-cli %s failed: %s", qPrintable(command.join(QLatin1Char(' '))), run.err.constData());
        return QJsonValue::Undefined;
    }
    // Output that is not valid JSON gives a null document, whose object is empty, so it too fails
    // in the caller's comparison.
    const QJsonDocument doc = QJsonDocument::fromJson(run.out);
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

Fetched TestDemoServer::fetch(const QString &pathOrUrl, const QList<std::pair<QByteArray, QByteArray>> &headers)
{
    // A path is joined to the base address as bytes and parsed as already encoded, so an escape
    // such as ..%2F stays an escape instead of having its percent sign encoded again. The default
    // tolerant parsing also accepts the raw space of the password in either branch.
    const QUrl url = pathOrUrl.startsWith(QLatin1String("http"))
        ? QUrl(pathOrUrl)
        : QUrl::fromEncoded(m_server->baseUrl().toUtf8() + pathOrUrl.toUtf8());
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply *reply = m_http.get(request);
    QSignalSpy done(reply, &QNetworkReply::finished);
    Fetched out;
    if (!done.wait(60'000))
        return out;
    // HTTP errors such as 404 or 503 finish like any other reply, so the refusal tests get their
    // status and body here without separate error handling.
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.body = reply->readAll();
    out.contentRange = reply->rawHeader("Content-Range");
    reply->deleteLater();
    return out;
}

// Data for tests that must hold for both service kinds. Each such test runs twice and picks the
// row with QFETCH(QString, kind); the value is passed on to service().
static void bothKinds()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("xtream") << QStringLiteral("xtream");
    QTest::newRow("stalker") << QStringLiteral("stalker");
}

void TestDemoServer::login_data() { bothKinds(); }

void TestDemoServer::login()
{
    QFETCH(QString, kind);
    const QJsonObject account = cliJson(kind, {QStringLiteral("login")}).toObject();
    QCOMPARE(account.value(QLatin1String("status")).toString(), QStringLiteral("Active"));
    // Only the presence of an end date is checked, not its value.
    QVERIFY(!account.value(QLatin1String("expiresAt")).toString().isEmpty());
}

void TestDemoServer::catalogues_data() { bothKinds(); }

void TestDemoServer::catalogues()
{
    QFETCH(QString, kind);
    const QJsonArray live = cliJson(kind, {QStringLiteral("live-categories")}).toArray();
    // For Stalker this also shows that the command drops an entry: the portal's raw genre list is
    // one longer than the catalogue's, as portalChecksTokenOnEveryCall checks.
    QCOMPARE(live.size(), m_catalogue.liveCategories().size());
    const QJsonObject adult = live.last().toObject();
    QCOMPARE(adult.value(QLatin1String("name")).toString(), QStringLiteral("Adult 18+"));
    QCOMPARE(cliJson(kind, {QStringLiteral("vod-categories")}).toArray().size(), 8);
    QCOMPARE(cliJson(kind, {QStringLiteral("series-categories")}).toArray().size(), 4);

    const QJsonArray all = cliJson(kind, {QStringLiteral("live-channels")}).toArray();
    QCOMPARE(all.size(), m_catalogue.channels().size());
    // Comparing one entry by position checks that the channel order is kept as well as the count.
    QCOMPARE(all.at(6).toObject().value(QLatin1String("name")).toString(), m_catalogue.channels().at(6).name);
    const QJsonArray sports = cliJson(kind, {QStringLiteral("live-channels"), QStringLiteral("--category"),
                                             QStringLiteral("2")}).toArray();
    QCOMPARE(sports.size(), 6);
    // Logos are generated pictures the server itself serves.
    const QString logo = all.at(0).toObject().value(QLatin1String("logoUrl")).toString();
    // Fetched with no cookie or token, so a logo has to load without a portal session.
    const Fetched picture = fetch(logo);
    QCOMPARE(picture.status, 200);
    // The hex escape ends at P, which is not a hex digit, so the literal is the byte 0x89 followed
    // by PNG, the first four bytes of every PNG file.
    QVERIFY(picture.body.startsWith("\x89PNG"));
}

void TestDemoServer::shortEpgTitlesDecoded_data() { bothKinds(); }

void TestDemoServer::shortEpgTitlesDecoded()
{
    QFETCH(QString, kind);
    // Picked by position, but the command is given the channel's id; the two need not be the same
    // number.
    const DemoCatalogue::Channel &channel = m_catalogue.channels().at(4);
    const QJsonArray epg = cliJson(kind, {QStringLiteral("short-epg"), QString::number(channel.id),
                                          QStringLiteral("--limit"), QStringLiteral("3")}).toArray();
    // The fake clock stands still while the command runs, so the schedule worked out here starts
    // from the same moment as the server's, however slow the run is.
    const QList<DemoCatalogue::Programme> expected = m_catalogue.schedule(channel, m_clock->now(), 3);
    QCOMPARE(epg.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QJsonObject entry = epg.at(i).toObject();
        QCOMPARE(entry.value(QLatin1String("title")).toString(), expected.at(i).title);
        // Both sides are compared in UTC, so the command may print the start with whatever offset
        // it likes as long as the instant is the same.
        QCOMPARE(QDateTime::fromString(entry.value(QLatin1String("start")).toString(), Qt::ISODate).toUTC(),
                 expected.at(i).start);
    }
    // The programme on now comes first.
    QVERIFY(expected.first().start <= m_clock->now() && m_clock->now() < expected.first().stop);
}

void TestDemoServer::moviesPagedSearchedSorted_data() { bothKinds(); }

void TestDemoServer::moviesPagedSearchedSorted()
{
    QFETCH(QString, kind);
    // A category in pages: 25 titles, the second page of 14 holds the last 11.
    const QJsonObject second = cliJson(kind, {QStringLiteral("movies"), QStringLiteral("--category"),
                                              QStringLiteral("12"), QStringLiteral("--offset"), QStringLiteral("14"),
                                              QStringLiteral("--limit"), QStringLiteral("14"), QStringLiteral("--sort"),
                                              QStringLiteral("nameAsc")}).toObject();
    QCOMPARE(second.value(QLatin1String("items")).toArray().size(), 11);
    // Offset 14 plus a limit of 14 reaches 28, past the 25 titles, so nothing can follow. The
    // total still counts the whole category, not this page.
    QCOMPARE(second.value(QLatin1String("hasMore")).toBool(), false);
    QCOMPARE(second.value(QLatin1String("total")).toInt(), 25);

    // A search in name order, both ways.
    QStringList expected;
    for (const auto &m : m_catalogue.movies()) {
        if (m.name.contains(QLatin1String("lantern"), Qt::CaseInsensitive))
            expected.append(m.name);
    }
    std::sort(expected.begin(), expected.end(),
              [](const QString &a, const QString &b) { return a.toLower() < b.toLower(); });
    // Pinning the count keeps the comparisons below from passing on two empty lists. It is also
    // under the limit of 42 used there, so a single page holds every match.
    QCOMPARE(expected.size(), 10);
    for (const QString &sort : {QStringLiteral("nameAsc"), QStringLiteral("nameDesc")}) {
        const QJsonObject page = cliJson(kind, {QStringLiteral("movies"), QStringLiteral("--search"),
                                                QStringLiteral("lantern"), QStringLiteral("--sort"), sort,
                                                QStringLiteral("--limit"), QStringLiteral("42")}).toObject();
        QStringList names;
        for (const QJsonValue &item : page.value(QLatin1String("items")).toArray())
            names.append(item.toObject().value(QLatin1String("name")).toString());
        QStringList want = expected;
        // Reversing gives the right descending order only while no two matching names differ
        // merely in case, since such names would tie in the sort.
        if (sort == QLatin1String("nameDesc"))
            std::reverse(want.begin(), want.end());
        QCOMPARE(names, want);
    }

    // Newest first: the catalogue's first titles were added last.
    const QJsonObject newest = cliJson(kind, {QStringLiteral("movies"), QStringLiteral("--sort"),
                                              QStringLiteral("newest"), QStringLiteral("--limit"),
                                              QStringLiteral("3")}).toObject();
    const QJsonArray items = newest.value(QLatin1String("items")).toArray();
    QCOMPARE(items.size(), 3);
    // The first and third entries together check the direction and the order. With no category
    // given, the total of 200 covers the whole film list.
    QCOMPARE(items.at(0).toObject().value(QLatin1String("name")).toString(), m_catalogue.movies().at(0).name);
    QCOMPARE(items.at(2).toObject().value(QLatin1String("name")).toString(), m_catalogue.movies().at(2).name);
    QCOMPARE(newest.value(QLatin1String("total")).toInt(), 200);
}

void TestDemoServer::seriesEpisodes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("id");
    // Series 5004 has four seasons; film 1010 is really a series (Stalker only).
    QTest::newRow("xtream series") << QStringLiteral("xtream") << 5004;
    QTest::newRow("stalker series") << QStringLiteral("stalker") << 5004;
    QTest::newRow("stalker film with seasons") << QStringLiteral("stalker") << 1010;
}

void TestDemoServer::seriesEpisodes()
{
    QFETCH(QString, kind);
    QFETCH(int, id);
    // The id decides which list is asked: above 5000 is a series, anything else a film. The result
    // is dereferenced at once, so every id in the data rows has to exist in the catalogue.
    const int seasons = id > 5000 ? m_catalogue.seriesById(id)->seasons : m_catalogue.movie(id)->seasons;
    // For film 1010 this confirms that it has seasons at all. With zero the loop below would check
    // nothing and the link would be asked for season 0.
    QVERIFY(seasons >= 1);
    const QJsonObject bySeason = cliJson(kind, {QStringLiteral("episodes"), QString::number(id)}).toObject();
    // The object is keyed by season number as text, "1" up to the last. The right number of keys,
    // with each of them filled as the loop checks, leaves no room for a stray season.
    QCOMPARE(bySeason.size(), seasons);
    for (int s = 1; s <= seasons; ++s) {
        const QJsonArray episodes = bySeason.value(QString::number(s)).toArray();
        QCOMPARE(episodes.size(), DemoCatalogue::episodesIn(id, s));
        // The last number equals the count only if numbering starts at 1 without gaps and the list
        // ends with the highest episode.
        QCOMPARE(episodes.last().toObject().value(QLatin1String("episodeNumber")).toInt(), episodes.size());
    }
    // The last episode plays: its link answers with the film clip.
    const CliRun link = cli(kind, {QStringLiteral("episode-url"), QString::number(id), QString::number(seasons),
                                   QString::number(DemoCatalogue::episodesIn(id, seasons))});
    QCOMPARE(link.exitCode, 0);
    QString url = QJsonDocument::fromJson(link.out).object().value(QLatin1String("url")).toString();
    // The command prints user name and password masked as stars, so the real ones are put back
    // before the link is fetched. A link without that masked pair is left as it is. The same step
    // recurs in the tests below that play a printed link.
    url.replace(QStringLiteral("/***/***/"),
                QLatin1Char('/') + DemoServer::username() + QLatin1Char('/') + m_server->password() + QLatin1Char('/'));
    QVERIFY2(url.endsWith(QLatin1String(".mp4")), qPrintable(url));
    const Fetched clip = fetch(url);
    QCOMPARE(clip.status, 200);
    // The size tells a real clip from a short error text sent with status 200.
    QVERIFY(clip.body.size() > 10'000);
}

void TestDemoServer::liveUrlIsMovingLiveHls_data() { bothKinds(); }

void TestDemoServer::liveUrlIsMovingLiveHls()
{
    QFETCH(QString, kind);
    const CliRun run = cli(kind, {QStringLiteral("live-url"), QStringLiteral("7")});
    QCOMPARE(run.exitCode, 0);
    QString url = QJsonDocument::fromJson(run.out).object().value(QLatin1String("url")).toString();
    url.replace(QStringLiteral("/***/***/"),
                QLatin1Char('/') + DemoServer::username() + QLatin1Char('/') + m_server->password() + QLatin1Char('/'));
    QVERIFY2(url.endsWith(QLatin1String(".m3u8")), qPrintable(url));

    const Fetched first = fetch(url);
    QCOMPARE(first.status, 200);
    QVERIFY(first.body.startsWith("#EXTM3U"));
    // A playlist with an end tag is complete and players stop reloading it; a live one must not
    // carry it.
    QVERIFY(!first.body.contains("#EXT-X-ENDLIST"));
    m_clock->advance(4000);
    const Fetched later = fetch(url);
    // 4000 ms is exactly two 2 s segments, so the first number rises by 2 wherever in a segment
    // the clock stood, for example from 100 to 102.
    QCOMPARE(mediaSequence(later.body), mediaSequence(first.body) + 2);

    // A segment played one loop later continues the timeline: its times are
    // one loop (four 2 s segments) further on, not the same again.
    static const QRegularExpression segmentRe(QStringLiteral("^(/play/segment/7/)(\\d+)\\.ts$"),
                                              QRegularExpression::MultilineOption);
    // The first match is the first segment listed. The path up to the channel and the segment
    // number are captured apart, so that another segment's address can be built from them.
    const auto seg = segmentRe.match(QString::fromUtf8(later.body));
    QVERIFY2(seg.hasMatch(), later.body.constData());
    // Gives the timestamp of the first video packet in a segment, or -1 if none could be read.
    // ffprobe prints one number per packet, and split() returns at least one element, so first()
    // is valid even on empty output.
    const auto firstVideoPts = [this](const QString &path) {
        const QByteArray out = runTool(QStringLiteral("ffprobe"),
                                       {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                                        QStringLiteral("v:0"), QStringLiteral("-show_entries"), QStringLiteral("packet=pts"),
                                        QStringLiteral("-of"), QStringLiteral("default=nw=1:nk=1"), m_server->baseUrl() + path});
        bool ok = false;
        const qint64 pts = out.split('\n').first().trimmed().toLongLong(&ok);
        return ok ? pts : qint64(-1);
    };
    const qint64 j = seg.captured(2).toLongLong();
    const qint64 now = firstVideoPts(seg.captured(1) + QString::number(j) + QStringLiteral(".ts"));
    // Four segments later the same part of the clip is due again, so only the timeline may differ.
    // The segment is asked for by its number instead of being read from a playlist.
    const qint64 loopLater = firstVideoPts(seg.captured(1) + QString::number(j + 4) + QStringLiteral(".ts"));
    QVERIFY(now >= 0 && loopLater >= 0);
    // MPEG-TS timestamps are 33 bits wide and tick at 90 kHz, so 8 s are 720000 ticks. Adding 2^33
    // before the modulo keeps the result positive across a wrap: from 2^33 - 100000 to 620000 the
    // difference still comes out as 720000.
    QCOMPARE((loopLater - now + (qint64(1) << 33)) % (qint64(1) << 33), qint64(8 * 90'000));

    // Starts at -1 because runTool leaves it alone on a timeout; the comparison with 0 then fails.
    int exitCode = -1;
    const QByteArray probe = runTool(QStringLiteral("ffprobe"),
                                     {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                      QStringLiteral("format=format_name:stream=codec_type"), QStringLiteral("-of"),
                                      QStringLiteral("json"), url},
                                     &exitCode);
    QCOMPARE(exitCode, 0);
    const QJsonObject probed = QJsonDocument::fromJson(probe).object();
    QCOMPARE(probed.value(QLatin1String("format")).toObject().value(QLatin1String("format_name")).toString(),
             QStringLiteral("hls"));
    QStringList types;
    for (const QJsonValue &s : probed.value(QLatin1String("streams")).toArray())
        types.append(s.toObject().value(QLatin1String("codec_type")).toString());
    QVERIFY(types.contains(QStringLiteral("video")));
    QVERIFY(types.contains(QStringLiteral("audio")));
}

void TestDemoServer::movieDownloads_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("movieId");
    QTest::addColumn<QString>("sourceKind");
    // 1001 is a progressive MP4, 1005 AES-128 HLS.
    QTest::newRow("xtream mp4") << QStringLiteral("xtream") << 1001 << QStringLiteral("Direct file");
    QTest::newRow("xtream aes hls") << QStringLiteral("xtream") << 1005 << QStringLiteral("HLS playlist");
    QTest::newRow("stalker mp4") << QStringLiteral("stalker") << 1002 << QStringLiteral("Direct file");
    QTest::newRow("stalker aes hls") << QStringLiteral("stalker") << 1015 << QStringLiteral("HLS playlist");
}

void TestDemoServer::movieDownloads()
{
    QFETCH(QString, kind);
    QFETCH(int, movieId);
    QFETCH(QString, sourceKind);
    const CliRun link = cli(kind, {QStringLiteral("movie-url"), QString::number(movieId)});
    QCOMPARE(link.exitCode, 0);
    QString url = QJsonDocument::fromJson(link.out).object().value(QLatin1String("url")).toString();
    url.replace(QStringLiteral("/***/***/"),
                QLatin1Char('/') + DemoServer::username() + QLatin1Char('/') + m_server->password() + QLatin1Char('/'));
    if (url.endsWith(QLatin1String(".m3u8"))) {
        const Fetched playlist = fetch(url);
        // Confirms that the film really is encrypted. Otherwise the rows named aes would pass
        // without the download having to decrypt anything.
        QVERIFY(playlist.body.contains("#EXT-X-KEY:METHOD=AES-128"));
    }
    // No service arguments are given here, so the link has to work by itself, including the
    // temporary one a portal hands out.
    const CliRun saved = runCliProcess({QStringLiteral("--data-dir"), m_dataDir.path(), QStringLiteral("download"), url,
                                        QStringLiteral("--title"), QStringLiteral("Demo %1 %2").arg(kind).arg(movieId)});
    QVERIFY2(saved.exitCode == 0, saved.err.constData());
    const QJsonObject result = QJsonDocument::fromJson(saved.out).object();
    QCOMPARE(result.value(QLatin1String("sourceKind")).toString(), sourceKind);
    const QString path = result.value(QLatin1String("finalPath")).toString();
    QVERIFY(QFile::exists(path));
    const double seconds = ffprobeDuration(path);
    // The film lasts 8 s. Half a second of slack allows for container rounding, while a file one
    // second short fails. An unreadable file gives -1 and fails too.
    QVERIFY2(qAbs(seconds - 8.0) < 0.5, qPrintable(QString::number(seconds)));
}

void TestDemoServer::refusals_data()
{
    QTest::addColumn<QStringList>("serviceArgs");
    QTest::addColumn<QString>("sentence");
    // The empty entries in these rows are filled in by refusals(): position 1 gets the server's
    // address, and an empty position 3 gets the right password, so that only the user name is
    // wrong in that row.
    QTest::newRow("wrong password") << QStringList{QStringLiteral("--xtream"), QString(), DemoServer::username(),
                                                   QStringLiteral("wrong")}
                                    << QStringLiteral("Invalid username or password.");
    QTest::newRow("wrong user") << QStringList{QStringLiteral("--xtream"), QString(), QStringLiteral("guest"),
                                               QString()}
                                << QStringLiteral("Invalid username or password.");
    QTest::newRow("wrong MAC") << QStringList{QStringLiteral("--stalker"), QString(), QStringLiteral("00:1B:00:00:00:01")}
                               << QStringLiteral("This MAC is not activated on the portal.");
}

void TestDemoServer::refusals()
{
    QFETCH(QStringList, serviceArgs);
    QFETCH(QString, sentence);
    serviceArgs[1] = serviceArgs.first() == QLatin1String("--xtream") ? m_server->baseUrl() : m_server->portalUrl();
    // The Stalker row has just three entries, so the size is checked before position 3 is read.
    if (serviceArgs.size() > 3 && serviceArgs[3].isEmpty())
        serviceArgs[3] = m_server->password();
    const CliRun run = runCliProcess(QStringList{QStringLiteral("--data-dir"), m_dataDir.path()} + serviceArgs
                                     + QStringList{QStringLiteral("login")});
    QCOMPARE(run.exitCode, 1);
    // Only the beginning is compared, so more text may follow the sentence on the error stream.
    // Standard output has to stay empty, so a caller that parses it does not take a refusal for an
    // account.
    QVERIFY2(run.err.startsWith(sentence.toUtf8()), run.err.constData());
    QVERIFY(run.out.isEmpty());
}

void TestDemoServer::mediaPathsOutsideAreNotFound_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("parent folder") << QStringLiteral("/media/clip/..%2F..%2Fclip.mp4");
    QTest::newRow("dot segments") << QStringLiteral("/media/../clip/clip.mp4");
    QTest::newRow("manifest") << QStringLiteral("/media/clip/.manifest");
    QTest::newRow("label the server wrote for ffmpeg") << QStringLiteral("/media/clip/label.txt");
    QTest::newRow("unknown asset") << QStringLiteral("/media/secrets/clip.mp4");
    QTest::newRow("channel that does not exist") << QStringLiteral("/media/live-99/seg0.ts");
    QTest::newRow("absolute path") << QStringLiteral("/media//etc/passwd");
    QTest::newRow("system file") << QStringLiteral("/etc/passwd");
    QTest::newRow("stream with wrong password") << QStringLiteral("/movie/demo/wrong/1001.mp4");
    // Film 1001 is a progressive MP4, so asking for it as a playlist has to fail even though the
    // film exists.
    QTest::newRow("film in the wrong container") << QStringLiteral("/play/file/1001.m3u8");
}

void TestDemoServer::mediaPathsOutsideAreNotFound()
{
    QFETCH(QString, path);
    const Fetched reply = fetch(path);
    // Either refusal is accepted in every row, since a wrong stream password may be answered with
    // 401 and an unknown path with 404. A timeout leaves status 0 and fails.
    QVERIFY2(reply.status == 404 || reply.status == 401, qPrintable(QString::number(reply.status)));
}

void TestDemoServer::rangeRequests_data()
{
    QTest::addColumn<QByteArray>("range");
    QTest::addColumn<int>("status");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("length"); // -1: to the end
    QTest::newRow("start") << QByteArray("bytes=0-99") << 206 << qint64(0) << qint64(100);
    QTest::newRow("open end") << QByteArray("bytes=1000-") << 206 << qint64(1000) << qint64(-1);
    // A negative first counts from the end and is turned into a real offset once the size is
    // known.
    QTest::newRow("suffix") << QByteArray("bytes=-10") << 206 << qint64(-10) << qint64(10);
    // This start lies past the end as long as the clip is smaller than about 100 MB.
    QTest::newRow("past the end") << QByteArray("bytes=99999999-") << 416 << qint64(0) << qint64(0);
    QTest::newRow("none") << QByteArray() << 200 << qint64(0) << qint64(-1);
}

void TestDemoServer::rangeRequests()
{
    QFETCH(QByteArray, range);
    QFETCH(int, status);
    QFETCH(qint64, first);
    QFETCH(qint64, length);
    const QString path = QStringLiteral("/movie/demo/%1/1001.mp4").arg(m_server->password());
    // The whole film, fetched without a Range header, is the reference that each part is cut from
    // and gives the size the headers must name.
    const Fetched whole = fetch(path);
    QCOMPARE(whole.status, 200);
    const qint64 size = whole.body.size();
    QList<std::pair<QByteArray, QByteArray>> headers;
    if (!range.isEmpty())
        headers.append({"Range", range});
    const Fetched part = fetch(path, headers);
    QCOMPARE(part.status, status);
    if (status == 416) {
        // A range that cannot be met is answered with the full size and a star in place of the
        // positions, so a client can correct its request.
        QCOMPARE(part.contentRange, "bytes */" + QByteArray::number(size));
        return;
    }
    // With a size of 5000, a first of -10 becomes 4990, and the ten bytes give "bytes
    // 4990-4999/5000". A length of -1 makes mid() run to the end, which covers the open range and
    // the plain request alike.
    const qint64 from = first < 0 ? size + first : first;
    QCOMPARE(part.body, whole.body.mid(from, length));
    if (status == 206) {
        QCOMPARE(part.contentRange, "bytes " + QByteArray::number(from) + '-'
                                        + QByteArray::number(from + part.body.size() - 1) + '/' + QByteArray::number(size));
    }
}

void TestDemoServer::portalChecksTokenOnEveryCall()
{
    const QByteArray load = "/stalker_portal/server/load.php?type=itv&action=get_genres&JsHttpRequest=1-xml";
    // The portal is spoken to directly here, without the command, so the cookie is written as it
    // goes over the wire, with the colons of the MAC escaped as %3A.
    const QByteArray cookie = "mac=00%3A1A%3A79%3A00%3A00%3A01; stb_lang=en";
    const Fetched handshake = fetch(QStringLiteral("/stalker_portal/server/load.php?type=stb&action=handshake&token="),
                                    {{"Cookie", cookie}});
    const QString token = QJsonDocument::fromJson(handshake.body)
                              .object().value(QLatin1String("js")).toObject().value(QLatin1String("token")).toString();
    QVERIFY(!token.isEmpty());
    // A refusal is recognised by its body, which is plain text instead of JSON; the status is not
    // looked at.
    QCOMPARE(fetch(QString::fromLatin1(load), {{"Cookie", cookie}}).body, QByteArray("Authorization failed."));
    QCOMPARE(fetch(QString::fromLatin1(load), {{"Cookie", cookie}, {"Authorization", "Bearer WRONG"}}).body,
             QByteArray("Authorization failed."));
    // The token belongs to the MAC it was given to.
    QCOMPARE(fetch(QString::fromLatin1(load),
                   {{"Cookie", "mac=00%3A1A%3A79%3A00%3A00%3A02"}, {"Authorization", "Bearer " + token.toLatin1()}})
                 .body,
             QByteArray("Authorization failed."));
    const Fetched genres = fetch(QString::fromLatin1(load), {{"Cookie", cookie}, {"Authorization", "Bearer " + token.toLatin1()}});
    // The portal's list has one entry more than the catalogue has categories.
    QCOMPARE(QJsonDocument::fromJson(genres.body).object().value(QLatin1String("js")).toArray().size(),
             m_catalogue.liveCategories().size() + 1);
}

namespace {
// Shared by the session, link and recording tests below. A token is good only together with the
// MAC it was issued for, so the handshake and the calls after it have to send the same cookie.
const QByteArray kDemoCookie = "mac=00%3A1A%3A79%3A00%3A00%3A01; stb_lang=en";
} // namespace

void TestDemoServer::newerHandshakeEndsOlderSession()
{
    const QString handshake = QStringLiteral("/stalker_portal/server/load.php?type=stb&action=handshake&token=");
    const QByteArray load = "/stalker_portal/server/load.php?type=itv&action=get_genres&JsHttpRequest=1-xml";
    const auto tokenOf = [](const Fetched &f) {
        return QJsonDocument::fromJson(f.body).object().value(QLatin1String("js")).toObject().value(QLatin1String("token")).toString().toLatin1();
    };
    const QByteArray older = tokenOf(fetch(handshake, {{"Cookie", kDemoCookie}}));
    // Proves that the first token worked before the second handshake; without this, its refusal
    // below would say nothing. A brace at the start means a JSON answer, as refusals are plain
    // text.
    QVERIFY(fetch(QString::fromLatin1(load), {{"Cookie", kDemoCookie}, {"Authorization", "Bearer " + older}}).body.startsWith("{"));
    // Another box logs in with the same MAC.
    const QByteArray newer = tokenOf(fetch(handshake, {{"Cookie", kDemoCookie}}));
    QVERIFY(!newer.isEmpty() && newer != older);
    QCOMPARE(fetch(QString::fromLatin1(load), {{"Cookie", kDemoCookie}, {"Authorization", "Bearer " + older}}).body,
             QByteArray("Authorization failed."));
    QVERIFY(fetch(QString::fromLatin1(load), {{"Cookie", kDemoCookie}, {"Authorization", "Bearer " + newer}}).body.startsWith("{"));
    // Another MAC's handshake leaves this session alone.
    fetch(handshake, {{"Cookie", "mac=00%3A1A%3A79%3A00%3A00%3A02"}});
    // The answer to the other box's handshake is ignored; all that matters is that this session
    // still gets JSON afterwards.
    QVERIFY(fetch(QString::fromLatin1(load), {{"Cookie", kDemoCookie}, {"Authorization", "Bearer " + newer}}).body.startsWith("{"));
}

void TestDemoServer::temporaryLinksExpire()
{
    const QString handshake = QStringLiteral("/stalker_portal/server/load.php?type=stb&action=handshake&token=");
    const QByteArray token = QJsonDocument::fromJson(fetch(handshake, {{"Cookie", kDemoCookie}}).body)
                                 .object().value(QLatin1String("js")).toObject().value(QLatin1String("token")).toString().toLatin1();
    // Asks the portal for a fresh link to channel 4. The answer's cmd may carry a player word in
    // front of the address, so everything before "http" is cut off.
    const auto makeLink = [&]() {
        const Fetched answer = fetch(QStringLiteral("/stalker_portal/server/load.php?type=itv&action=create_link&cmd=ffrt+%1/ch/4"
                                                    "&JsHttpRequest=1-xml").arg(m_server->baseUrl()),
                                     {{"Cookie", kDemoCookie}, {"Authorization", "Bearer " + token}});
        QString cmd = QJsonDocument::fromJson(answer.body).object().value(QLatin1String("js")).toObject().value(QLatin1String("cmd")).toString();
        return cmd.mid(cmd.indexOf(QLatin1String("http")));
    };
    const QString used = makeLink();
    QVERIFY2(used.contains(QLatin1String("/tmp/")), qPrintable(used));
    // This fetch counts as the link's first use. The second link is made but deliberately not
    // fetched, which is the only difference between the two when the clock moves.
    QCOMPARE(fetch(used).status, 200);
    const QString unused = makeLink();
    QVERIFY(unused != used);
    // A few seconds later an unused link no longer plays; one being reloaded does.
    m_clock->advance(DemoServer::kLinkFirstUseMs + 1000);
    QCOMPARE(fetch(unused).status, 404);
    // At this point the used link has been idle for kLinkFirstUseMs + 1000, so this check holds
    // only while the idle limit is longer than that.
    QCOMPARE(fetch(used).status, 200);
    // Left alone longer than a player's reloads, it ends too.
    m_clock->advance(DemoServer::kLinkIdleMs + 1000);
    QCOMPARE(fetch(used).status, 404);
    // The session itself outlives its links: the same token still gets a new one that plays.
    QCOMPARE(fetch(makeLink()).status, 200);
}

void TestDemoServer::recordingsComeInTwoParts()
{
    const QString handshake = QStringLiteral("/stalker_portal/server/load.php?type=stb&action=handshake&token=");
    const QByteArray token = QJsonDocument::fromJson(fetch(handshake, {{"Cookie", kDemoCookie}}).body)
                                 .object().value(QLatin1String("js")).toObject().value(QLatin1String("token")).toString().toLatin1();
    // Sends one portal query within this session and returns the bare js value, because its type
    // differs between calls: an object, a string or false.
    const auto call = [&](const QString &query) {
        const Fetched answer = fetch(QStringLiteral("/stalker_portal/server/load.php?") + query + QStringLiteral("&JsHttpRequest=1-xml"),
                                     {{"Cookie", kDemoCookie}, {"Authorization", "Bearer " + token}});
        return QJsonDocument::fromJson(answer.body).object().value(QLatin1String("js"));
    };
    const auto address = [](const QString &cmd) { return cmd.mid(cmd.indexOf(QLatin1String("http"))); };
    const auto realIdOf = [](const QString &url) { return QUrlQuery(QUrl(url)).queryItemValue(QStringLiteral("real_id")); };
    // A programme of the archived channel that ended an hour or more ago.
    const QDateTime now = m_clock->now();
    std::optional<DemoCatalogue::Programme> recorded;
    // Looks at up to 20 programmes from six hours back. Each match replaces the one before, so
    // with a schedule in time order the latest programme that ended at least an hour ago is kept.
    for (const auto &p : m_catalogue.schedule(*m_catalogue.channel(1), now.addSecs(-6 * 3600), 20)) {
        if (p.stop <= now.addSecs(-3600))
            recorded = p;
    }
    QVERIFY(recorded);
    // The recording's id is a fixed base plus the start in whole minutes since 1970. A start at
    // 1797336000 s is minute 29955600 and gives 129955600. The real_id below holds full seconds,
    // so the two agree only for programmes that start on a whole minute.
    const qint64 id = 100'000'000 + recorded->start.toSecsSinceEpoch() / 60;
    const QString first = address(call(QStringLiteral("type=tv_archive&action=create_link&cmd=auto%20/media/%1.mpg").arg(id))
                                      .toObject().value(QLatin1String("cmd")).toString());
    QCOMPARE(realIdOf(first), QStringLiteral("1_%1").arg(recorded->start.toSecsSinceEpoch()));
    const QJsonValue next = call(QStringLiteral("type=tv_archive&action=get_next_part_url&id=") + realIdOf(first));
    // Unlike create_link, which wraps the address in an object, this action answers with a plain
    // string. The type is checked because false is the answer for no further part.
    QVERIFY2(next.isString(), qPrintable(QString::number(int(next.type()))));
    const QString second = address(next.toString());
    // The suffix marks the second part. Sending this longer id back is how the portal is asked for
    // what follows it.
    QCOMPARE(realIdOf(second), realIdOf(first) + QStringLiteral("_2"));
    const Fetched played = fetch(second);
    QCOMPARE(played.status, 200);
    QVERIFY(played.body.startsWith("#EXTM3U"));
    // The second part is the last.
    QCOMPARE(call(QStringLiteral("type=tv_archive&action=get_next_part_url&id=") + realIdOf(second)), QJsonValue(false));
}

void TestDemoServer::stoppedStreamsAnswerNothing()
{
    const QString live = QStringLiteral("/live/demo/%1/4.m3u8").arg(m_server->password());
    QCOMPARE(fetch(live).status, 200);
    // The outage runs on the fake clock and covers segments as well as playlists, so a player
    // cannot go on with a playlist it already holds. The step of 11 s below takes the server past
    // the 10 s, which also leaves it working for the tests that follow.
    QCOMPARE(fetch(QStringLiteral("/demo/outage?seconds=10")).status, 200);
    QCOMPARE(fetch(live).status, 503);
    QCOMPARE(fetch(QStringLiteral("/play/segment/4/1.ts")).status, 503);
    m_clock->advance(11'000);
    QCOMPARE(fetch(live).status, 200);
}

void TestDemoServer::catchupUrlForEveryKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("xtream") << QStringLiteral("xtream");
    QTest::newRow("stalker") << QStringLiteral("stalker");
}

void TestDemoServer::catchupUrlForEveryKind()
{
    QFETCH(QString, kind);
    // The command runs in its own process on the real time: so does the server here.
    const QDateTime fixed = m_clock->now();
    m_clock->setNow(QDateTime::currentDateTimeUtc());
    // A guard is used because a failed check returns from the test at once; the fixed time has to
    // come back in that case too, or later tests would run on the real date.
    const auto restore = qScopeGuard([this, fixed] { m_clock->setNow(fixed); });
    const QJsonArray archive = cliJson(kind, {QStringLiteral("archive-epg"), QStringLiteral("1")}).toArray();
    QJsonObject last;
    // The last entry with a recording wins, which is the most recent one when the list is in time
    // order.
    for (const QJsonValue &e : archive) {
        if (e.toObject().value(QLatin1String("hasArchive")).toBool())
            last = e.toObject();
    }
    QVERIFY2(!last.isEmpty(), qPrintable(QString::number(archive.size())));
    // START as archive-epg prints it, both forms.
    for (const QString &start : {QString::number(qint64(last.value(QLatin1String("startSeconds")).toDouble())),
                                 last.value(QLatin1String("start")).toString()}) {
        // Both forms of the start have to find the same programme. The seconds arrive as a JSON
        // double and are cast to an integer first, since printing the double directly would give
        // something like 1.79734e+09.
        const QJsonObject link = cliJson(kind, {QStringLiteral("catchup-url"), QStringLiteral("1"), start}).toObject();
        QString url = link.value(QLatin1String("url")).toString();
        url.replace(QStringLiteral("/***/***/"),
                    QLatin1Char('/') + DemoServer::username() + QLatin1Char('/') + m_server->password() + QLatin1Char('/'));
        QVERIFY2(!url.isEmpty(), qPrintable(start));
        // The headers have to be an object even when there are none to send, so a reader need not
        // handle a missing value.
        QVERIFY(link.value(QLatin1String("headers")).isObject());
        const Fetched played = fetch(url);
        QCOMPARE(played.status, 200);
        QVERIFY(played.body.startsWith("#EXTM3U"));
    }
    // No recorded programme at that start: one sentence.
    const CliRun none = cli(kind, {QStringLiteral("catchup-url"), QStringLiteral("1"), QStringLiteral("12345")});
    // 12345 is read as seconds since 1970, a time for which no recording exists.
    QVERIFY(none.exitCode != 0);
    QVERIFY2(none.err.contains("No recorded programme"), none.err.constData());
}

void TestDemoServer::concurrentFirstRequestsMakeMediaOnce()
{
    // A folder of its own, so the media are really made here.
    QTemporaryDir folder;
    DemoMedia media(folder.path(), m_catalogue.channelLabels());
    // Declared after the media it points to, so it is destroyed before them.
    DemoServer server(&media);
    QString error;
    QVERIFY2(server.listen(0, &error), qPrintable(error));
    // The password replaces the lowest marker, %1, and %2 stays in the text for the channel number
    // filled in by the loop.
    const QString live = server.baseUrl() + QStringLiteral("/live/demo/%1/%2.m3u8").arg(server.password());
    QList<QNetworkReply *> replies;
    // All six requests are sent before the event loop runs again, so they are waiting together
    // while the folder is still empty: three for channel 3, two for channel 4 and one for a
    // segment of channel 3.
    for (int channel : {3, 3, 3, 4, 4})
        replies.append(m_http.get(QNetworkRequest(QUrl(live.arg(channel)))));
    replies.append(m_http.get(QNetworkRequest(QUrl(server.baseUrl() + QStringLiteral("/media/live-3/seg0.ts")))));
    for (QNetworkReply *reply : std::as_const(replies)) {
        // A reply may have finished while an earlier one was waited for. Its signal has then
        // already gone by, and a new spy would wait the full minute and fail.
        if (!reply->isFinished())
            QVERIFY(QSignalSpy(reply, &QNetworkReply::finished).wait(60'000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        reply->deleteLater();
    }
    // Six requests over two channels have to end in two generations, one for each channel.
    QCOMPARE(media.generationCount(), 2);
    // What it left: two finished folders and no work folder.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             (QStringList{QStringLiteral("live-3"), QStringLiteral("live-4")}));
}

void TestDemoServer::commandFailuresAreOneSentence_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("sentence");
    // The marker stands for the port, which the system picks at run time; the test fills it in.
    QTest::newRow("port in use") << QStringLiteral("port") << QStringLiteral("Port %1 is already in use; choose another with --port.\n");
    QTest::newRow("no ffmpeg") << QStringLiteral("ffmpeg")
                               << QStringLiteral("The demo server needs ffmpeg, which was not found; install it (apt install ffmpeg).\n");
}

void TestDemoServer::commandFailuresAreOneSentence()
{
    QFETCH(QString, situation);
    QFETCH(QString, sentence);
    QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    // An empty folder as the whole PATH means that the command's search for ffmpeg finds nothing.
    if (situation == QLatin1String("ffmpeg"))
        qputenv("PATH", empty.path().toUtf8()); // the command inherits it
    // The port given is the one this test's server holds. That is so in the ffmpeg row as well, so
    // the command has to report ffmpeg before it tries the port.
    const CliRun run = runCliProcess({QStringLiteral("demo-server"), QStringLiteral("--port"),
                                      QString::number(m_server->port()), QStringLiteral("--media-dir"), empty.path()});
    // Restored before the first comparison, because a failed one returns at once and would leave
    // the following tests without ffprobe.
    qputenv("PATH", path);
    QCOMPARE(run.exitCode, 1);
    // The whole error output is compared, line end included, so a second message or a stray
    // warning also fails.
    QCOMPARE(QString::fromUtf8(run.err), sentence.contains(QLatin1String("%1")) ? sentence.arg(m_server->port()) : sentence);
}

void TestDemoServer::seedSavesBothServicesThroughTheStore()
{
    QTemporaryDir data;
    auto own = std::make_shared<XtreamProfile>();
    own->host = QStringLiteral("http://tv.example.net:8080");
    own->username = QStringLiteral("viewer");
    own->password = QStringLiteral("secret");
    // A demo service left from an earlier run: same user name, but another address and an old
    // password. Seeding has to replace it, not add a second one beside it.
    auto earlierDemo = std::make_shared<XtreamProfile>();
    earlierDemo->host = QStringLiteral("http://127.0.0.1:1");
    earlierDemo->username = DemoServer::username();
    earlierDemo->password = QStringLiteral("old");
    Storage(data.path()).saveServices({own, earlierDemo});

    // Started directly and not through runCliProcess, because this command keeps running until it
    // is told to stop.
    QProcess server;
    server.start(QStringLiteral(PELICORE_CLI_PATH),
                 {QStringLiteral("--data-dir"), data.path(), QStringLiteral("demo-server"), QStringLiteral("--seed"),
                  QStringLiteral("--media-dir"), QStringLiteral(PELICORE_DEMO_MEDIA_DIR)});
    QByteArray printed;
    // The condition is evaluated again on each try, and every read takes the output away from the
    // process, so the pieces are added up. The text may arrive split over several reads.
    QTRY_VERIFY_WITH_TIMEOUT((printed += server.readAllStandardOutput()).contains("Stop with"), 30'000);
    server.terminate();
    // The store is read only after the process has ended, so nothing can still be writing to it.
    // Blocking is fine here because the server being used runs in the other process.
    server.waitForFinished();

    // The patterns follow the printed spacing exactly, and each captured value ends at the first
    // blank. They are compared below with what was stored, so the user sees the same details that
    // the program will use.
    static const QRegularExpression xtreamLine(QStringLiteral("Xtream:  server (\\S+)  username demo  password (\\S+)"));
    static const QRegularExpression stalkerLine(QStringLiteral("Stalker: portal (\\S+)  MAC (\\S+)"));
    const auto x = xtreamLine.match(QString::fromUtf8(printed));
    const auto st = stalkerLine.match(QString::fromUtf8(printed));
    QVERIFY2(x.hasMatch() && st.hasMatch(), printed.constData());

    const Storage storage(data.path());
    const QList<ServiceProfilePtr> services = storage.loadServices();
    // Two saved services plus two seeded ones, less the old demo entry that was replaced, make
    // three. The viewer's own service keeps its place at the front.
    QCOMPARE(services.size(), 3);
    QCOMPARE(services.at(0)->id(), own->id());
    // The casts check the order as well: each gives null if the service at that position is of
    // another kind.
    const auto *xtream = dynamic_cast<const XtreamProfile *>(services.at(1).get());
    const auto *stalker = dynamic_cast<const StalkerProfile *>(services.at(2).get());
    QVERIFY(xtream && stalker);
    QCOMPARE(xtream->host, x.captured(1));
    QCOMPARE(xtream->password, x.captured(2));
    QCOMPARE(stalker->portal, st.captured(1));
    QCOMPARE(stalker->normalisedMac(), st.captured(2));
    // The program reconnects the Xtream demo, the last one connected.
    const ServiceProfilePtr active = storage.loadProfile();
    QVERIFY(active);
    QCOMPARE(active->id(), xtream->id());
    const QMap<QString, QDateTime> connected = storage.loadLastConnected();
    // Equal times are accepted, as both services may be saved within the clock's resolution. An id
    // that is not in the map gives an invalid time, and two of those would compare as equal, so
    // the next check asks for a valid one.
    QVERIFY(connected.value(xtream->id()) >= connected.value(stalker->id()));
    QVERIFY(connected.value(stalker->id()).isValid());
}

// Runs with a core application only, so the test needs no display.
QTEST_GUILESS_MAIN(TestDemoServer)
#include "test_demo_server.moc"
