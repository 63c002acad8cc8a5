/*
 * Runs the command-line program on M3U playlists, from a local file and from an HTTP address, and
 * checks the JSON or the error it prints. Each test builds its own playlist in a temporary folder
 * or behind a fake server, and passes the same service options to every command, so the commands
 * all see one source. The tests cover reading channels with a guide, hiding user names and
 * passwords in printed addresses, and refusing a file that is no playlist.
 */
#include "support/cli_runner.h"
#include "support/fake_http_server.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

class TestCliM3u : public QObject
{
    Q_OBJECT

private slots:
    void playlistWithGuide()
    {
        QTemporaryDir dir;
        // The programme below runs from ten minutes before this moment to twenty minutes after it,
        // so it is still on when the child process asks.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        auto at = [](qint64 s) {
            return QDateTime::fromSecsSinceEpoch(s, Qt::UTC).toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + " +0000";
        };
        QFile list(dir.filePath(QStringLiteral("list.m3u")));
        QVERIFY(list.open(QIODevice::WriteOnly));
        // The user-agent attribute belongs to this one channel and has to come back as a request
        // header from live-url. The second item is a film, there to show that live-channels leaves
        // it out.
        list.write("#EXTM3U\n#EXTINF:-1 tvg-id=\"one\" group-title=\"News\" user-agent=\"Box/1\",One\nhttp://h/one.m3u8\n"
                   "#EXTINF:-1 group-title=\"Films\",A Film\nhttp://h/film.mkv\n");
        // Closing writes out what is still buffered; the child process would otherwise read an
        // incomplete file.
        list.close();
        QFile guide(dir.filePath(QStringLiteral("guide.xml")));
        QVERIFY(guide.open(QIODevice::WriteOnly));
        guide.write("<tv><channel id=\"one\"><display-name>One</display-name></channel><programme start=\"" + at(now - 600)
                    + "\" stop=\"" + at(now + 1200) + "\" channel=\"one\"><title>On Now</title></programme></tv>");
        guide.close();
        // The playlist names no guide itself, so the guide is given with --epg.
        const QStringList service{QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--m3u"), list.fileName(),
                                  QStringLiteral("--epg"), guide.fileName()};

        const CliRun channels = runCliProcess(service + QStringList{QStringLiteral("live-channels")});
        QCOMPARE(channels.exitCode, 0);
        const QJsonArray array = QJsonDocument::fromJson(channels.out).array();
        QCOMPARE(array.size(), 1);
        QCOMPARE(array.first().toObject().value(QLatin1String("name")).toString(), QStringLiteral("One"));

        // Channels are addressed by number here, and 1 is the first one in the playlist.
        const CliRun epg = runCliProcess(service + QStringList{QStringLiteral("short-epg"), QStringLiteral("1")});
        QCOMPARE(epg.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(epg.out).array().first().toObject().value(QLatin1String("title")).toString(),
                 QStringLiteral("On Now"));

        const CliRun url = runCliProcess(service + QStringList{QStringLiteral("live-url"), QStringLiteral("1")});
        QCOMPARE(url.exitCode, 0);
        const QJsonObject stream = QJsonDocument::fromJson(url.out).object();
        QCOMPARE(stream.value(QLatin1String("url")).toString(), QStringLiteral("http://h/one.m3u8"));
        // The attribute's value is returned under the header name a player has to send.
        QCOMPARE(stream.value(QLatin1String("headers")).toObject().value(QLatin1String("User-Agent")).toString(),
                 QStringLiteral("Box/1"));
    }

    // Credentials can sit in a stream address as path segments or as user info before the host.
    // Both forms must be masked in what the commands print, for live channels and for films.
    void streamAddressesMasked()
    {
        QTemporaryDir dir;
        // The downloaded playlist is saved in the cache folder: keep it in the test's own.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("cache"))));
        FakeHttpServer server;
        // Answers every request with the same playlist, whatever path or query is asked for.
        server.setHandler([](const FakeRequest &) {
            return FakeResponse::text("#EXTM3U\n"
                                      "#EXTINF:-1,Path\nhttp://h:8080/live/alice/s3cret/1.ts\n"
                                      "#EXTINF:-1,User Info\nhttp://alice:s3cret@h/2.m3u8\n"
                                      "#EXTINF:-1 group-title=\"Films\",Film\nhttp://h:8080/movie/alice/s3cret/3.mkv\n");
        });
        // The playlist's own address carries the same name and password, so printing that address
        // would be caught too.
        const QStringList service{
            QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--m3u"),
            server.baseUrl() + QStringLiteral("/get.php?username=alice&password=s3cret&type=m3u_plus")};
        // Standard output may hold neither the name nor the password; standard error is checked
        // for the password only.
        auto noSecret = [](const CliRun &run) {
            return !run.out.contains("s3cret") && !run.out.contains("alice") && !run.err.contains("s3cret");
        };

        const CliRun first = runCliProcess(service + QStringList{QStringLiteral("live-url"), QStringLiteral("1")});
        QCOMPARE(first.exitCode, 0);
        QVERIFY2(noSecret(first), first.out.constData());
        // Only the two credential segments are replaced. Host, port, the leading "live" and the
        // file name stay, so the address can still be recognised.
        QCOMPARE(QJsonDocument::fromJson(first.out).object().value(QLatin1String("url")).toString(),
                 QStringLiteral("http://h:8080/live/***/***/1.ts"));
        const CliRun second = runCliProcess(service + QStringList{QStringLiteral("live-url"), QStringLiteral("2")});
        QCOMPARE(second.exitCode, 0);
        // Name and password before the @ become a single mask, so not even the colon between them
        // remains.
        QCOMPARE(QJsonDocument::fromJson(second.out).object().value(QLatin1String("url")).toString(),
                 QStringLiteral("http://***@h/2.m3u8"));

        // The lists carry the same addresses.
        const CliRun channels = runCliProcess(service + QStringList{QStringLiteral("live-channels")});
        QCOMPARE(channels.exitCode, 0);
        QVERIFY2(noSecret(channels), channels.out.constData());
        QCOMPARE(QJsonDocument::fromJson(channels.out).array().first().toObject().value(QLatin1String("cmd")).toString(),
                 QStringLiteral("http://h:8080/live/***/***/1.ts"));
        const CliRun movies = runCliProcess(service + QStringList{QStringLiteral("movies")});
        QCOMPARE(movies.exitCode, 0);
        QVERIFY2(noSecret(movies), movies.out.constData());
        // Films are nested under "items", unlike the plain array of channels, and their addresses
        // are masked in the same way.
        QCOMPARE(QJsonDocument::fromJson(movies.out).object().value(QLatin1String("items")).toArray().first().toObject()
                     .value(QLatin1String("cmd")).toString(),
                 QStringLiteral("http://h:8080/movie/***/***/3.mkv"));
    }

    // A web page saved under an .m3u name: the content decides, not the file extension.
    void notAPlaylist()
    {
        QTemporaryDir dir;
        QFile page(dir.filePath(QStringLiteral("page.m3u")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body>Sorry</body></html>");
        page.close();
        const CliRun run = runCliProcess({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--m3u"),
                                          page.fileName(), QStringLiteral("login")});
        QCOMPARE(run.exitCode, 1);
        // Compares only the end of the message, so text in front of the sentence is allowed.
        QVERIFY2(run.err.trimmed().endsWith("This address did not return an M3U playlist."), run.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestCliM3u)
#include "test_cli_m3u.moc"
