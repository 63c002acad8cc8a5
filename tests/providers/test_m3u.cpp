#include "providers/m3u/inflating_device.h"
#include "providers/m3u/m3u_api.h"
#include "providers/m3u/m3u_catchup.h"
#include "providers/m3u/m3u_parser.h"
#include "providers/m3u/xmltv_guide.h"
#include "state/app_state.h"

#include "support/fake_clock.h"
#include "support/fake_http_server.h"
#include "support/wait_for.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

#include <limits>

#include <sys/stat.h>
#include <zlib.h>

namespace {

template <typename T>
T run(QCoro::Task<T> task, int timeoutMs = 15'000)
{
    return waitFor(std::move(task), timeoutMs);
}

// The caps' playlists hold millions of entries: read slowly in checked builds.
constexpr int kCapTimeoutMs = 300'000;

template <typename T>
QString failureOf(QCoro::Task<T> task, int timeoutMs = 15'000)
{
    try {
        run(std::move(task), timeoutMs);
    } catch (const BackendException &e) {
        return e.message();
    }
    return QStringLiteral("<no failure>");
}

QByteArray gzip(const QByteArray &data)
{
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own
    // zlib wrapper.
    deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case size for this input, so the single deflate call with
    // Z_FINISH has room to write the whole stream. A smaller buffer would need a loop.
    QByteArray out(int(deflateBound(&z, uLong(data.size()))) + 64, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    // The buffer was allocated uninitialised and larger than needed, so it is cut to the bytes
    // really written; otherwise garbage would follow the gzip trailer.
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

QString fixtures()
{
    return QStringLiteral(PELICORE_FIXTURES_DIR "/m3u");
}

// 2023-11-14 22:13:20 UTC, the fake clock's start.
constexpr qint64 kNow = 1'700'000'000;

// Writes the UTC clock digits of the given seconds and appends the zone as text, without moving
// the digits to that zone. With "+0100" the result therefore names an instant one hour earlier:
// kNow + 3600 is written as 20231114231320 +0100, which is kNow again.
QByteArray xmltvTime(qint64 seconds, const char *zone = "+0000")
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + ' '
        + zone;
}

// A big, varied playlist: every kind of entry, group, name and header.
QByteArray bigPlaylist(int entries)
{
    static const char *const groups[] = {"News", "Sports | Europe;Football", " Kids ", "MOVIES | Action",
                                         "Сериалы", "Фильмы HD", "Кино;News", "", "TV Shows", "Series | Drama",
                                         "Music; ;Dance", "VOD Cinema", "Documentary"};
    static const char *const names[] = {"BBC One HD", "Ürün FHD", "ТВ Канал 4K", "Show S01E02", "Show 1x03",
                                        "Film (2019)", "Sport.Extra-HEVC", "", "News 24/7 sd", "Ära S2 E10"};
    QByteArray text = "\xEF\xBB\xBF#EXTM3U url-tvg=\"http://g.example/a.xml, http://g.example/b.xml\" "
                      "catchup=\" Default \" catchup-days=\"3\" tvg-shift=\"+2\"\r\n";
    quint32 seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFF;
    };
    for (int i = 0; i < entries; ++i) {
        const QByteArray n = QByteArray::number(i);
        QByteArray name = QByteArray(names[next() % 10]) + (next() % 3 ? " " + n : QByteArray());
        if (next() % 8 == 0)
            name = "Tale " + QByteArray::number(next() % 400) + " S0" + QByteArray::number(next() % 4) + "E"
                + QByteArray::number(next() % 30);
        text += "#EXTINF:-1";
        if (next() % 4)
            text += " tvg-id=\"" + (next() % 5 ? "id" + QByteArray::number(next() % 3000) : QByteArray(" ")) + "\"";
        const int nameKind = next() % 4;
        if (nameKind == 1)
            text += " tvg-name=\"" + name + "\"";
        else if (nameKind == 2)
            text += " tvg-name=\"" + QByteArray(names[next() % 10]) + " HD\"";
        if (next() % 6)
            text += " group-title=\"" + QByteArray(groups[next() % 13]) + "\"";
        if (next() % 3)
            text += " tvg-chno=\"" + QByteArray(next() % 5 ? "" : " ") + QByteArray::number(int(next() % 900) - 50) + "\"";
        switch (next() % 6) {
        case 0: text += " catchup=\"append\" catchup-days=\"" + QByteArray::number(next() % 9) + "\""; break;
        case 1: text += " timeshift=\"2\""; break;
        case 2: text += " catchup=\"FLUSSONIC\" catchup-source=\"http://a.example/{utc}\""; break;
        case 3: text += " tvg-shift=\"-4.5\" tvg-logo=\"http://l.example/" + n + ".png\""; break;
        default: break;
        }
        if (next() % 20 == 0)
            text += " user-agent=\"Agent " + QByteArray::number(next() % 4) + "\"";
        text += "," + name + "\r\n";
        if (next() % 15 == 0)
            text += "#EXTGRP:Extra;Кино\n";
        if (next() % 25 == 0)
            text += "#EXTVLCOPT:http-referrer=http://r.example/" + QByteArray::number(next() % 3) + "\n";
        const QByteArray ext[] = {".m3u8", ".ts", ".mp4", ".MKV", "", ".avi?x=1"};
        QByteArray url = "http://s.example/" + QByteArray::number(next() % 8) + "/" + n + ext[next() % 6];
        if (next() % 30 == 0)
            url += "|User-Agent=Box%201&Referer=http://q.example/";
        if (next() % 200 == 0)
            url = "av://lavfi:color";
        if (next() % 300 == 0)
            text += "#EXTINF:-1,lost entry\n";
        text += url + "\n";
    }
    return text;
}

// Every record of the catalogue, as one digest.
QByteArray recordsDigest(const M3uCatalog &c)
{
    QByteArray all;
    auto put = [&all](const auto &...values) {
        auto one = [&all](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, QString>)
                all += v.toUtf8();
            else if constexpr (std::is_same_v<T, std::optional<QString>>)
                all += v ? "+" + v->toUtf8() : QByteArray("-");
            else if constexpr (std::is_same_v<T, QList<qint64>>) {
                for (qint64 x : v)
                    all += QByteArray::number(x) + ",";
            } else
                all += QByteArray::number(v);
            all += '\x1f';
        };
        (one(values), ...);
        all += '\x1e';
    };
    for (const QList<Category> *list : {&c.liveCategories, &c.vodCategories, &c.seriesCategories})
        for (const Category &x : *list)
            put(x.id, x.name, int(x.censored));
    for (const LiveChannel &x : c.channels)
        put(x.id, x.name, x.logoUrl, x.categoryId, x.categoryIdList, x.number, int(x.hasArchive), x.locator);
    for (const M3uChannelInfo &x : c.channelInfo)
        put(x.url, x.guideId, x.nameKey, x.nameKey2, x.shiftHours, x.catchup.mode, x.catchup.source, x.catchup.days);
    for (const Movie &x : c.movies)
        put(x.id, x.name, x.posterUrl, x.categoryId, x.extension, x.locator);
    for (const Series &x : c.series)
        put(x.id, x.name, x.coverUrl, x.categoryId, x.seasons);
    for (const SeasonList &seasons : c.seasons)
        for (const auto &season : seasons)
            for (const Episode &x : season.second)
                put(season.first, x.id, x.title, x.season, x.episodeNumber, x.extension, x.imageUrl, x.locator,
                    x.seriesId, x.seasonId, x.episodeId);
    QStringList urls = c.headersByUrl.keys();
    urls.sort();
    for (const QString &url : urls) {
        const QMap<QString, QString> headers = c.headersByUrl.value(url);
        for (auto it = headers.begin(); it != headers.end(); ++it)
            put(url, it.key(), it.value());
    }
    put(c.guideUrls.join(QLatin1Char(' ')), c.withoutAddress, c.refusedLocal);
    return QCryptographicHash::hash(all, QCryptographicHash::Sha256).toHex();
}

} // namespace

class TestM3u : public QObject
{
    Q_OBJECT

private:
    // One folder serves all tests of this object and is deleted with it. Files and caches stay
    // there from one test to the next, so tests need distinct names wherever leftovers would
    // matter.
    QTemporaryDir m_dir;

    QString write(const QString &name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the test file");
        file.write(content);
        return path;
    }

    // Without a cache argument the API uses a "cache" folder shared by the tests. Tests that count
    // requests or look for leftover files pass a folder of their own. An empty guide leaves the
    // choice of guide to the playlist header.
    std::unique_ptr<M3uApi> apiFor(const QString &playlist, const QString &guide = QString(),
                                   const QString &cache = QString())
    {
        auto profile = std::make_shared<M3uProfile>();
        profile->name = QStringLiteral("Test");
        profile->playlist = playlist;
        profile->guide = guide;
        return std::make_unique<M3uApi>(profile, cache.isEmpty() ? m_dir.filePath(QStringLiteral("cache")) : cache);
    }

private slots:
    void attributes_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("tvgId");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("userAgent");
        QTest::addColumn<QString>("url");

        QTest::newRow("plain") << QByteArray("#EXTM3U\n#EXTINF:-1 tvg-id=\"a.b\" group-title=\"News\",BBC One\nhttp://h/1\n")
                               << "BBC One" << "a.b" << "News" << "" << "http://h/1";
        QTest::newRow("no attributes") << QByteArray("#EXTM3U\n#EXTINF:-1,Just A Name\nhttp://h/2\n")
                                       << "Just A Name" << "" << "" << "" << "http://h/2";
        QTest::newRow("comma, = and spaces in quotes")
            << QByteArray("#EXTM3U\n#EXTINF:-1 group-title=\"Films, 2019 = best\" "
                          "user-agent=\"Mozilla/5.0 (KHTML, like Gecko)\",Title, with comma\nhttp://h/3\n")
            << "Title, with comma" << "" << "Films, 2019 = best" << "Mozilla/5.0 (KHTML, like Gecko)" << "http://h/3";
        // The three bytes before #EXTM3U are the UTF-8 byte order mark. They must not hide the
        // header line, and the carriage returns must not end up in the name or the address.
        QTest::newRow("BOM and CRLF") << QByteArray("\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:-1 tvg-id=\"x\",Name\r\nhttp://h/4\r\n")
                                      << "Name" << "x" << "" << "" << "http://h/4";
        QTest::newRow("unquoted and single quotes")
            << QByteArray("#EXTM3U\n#EXTINF:0 tvg-id=abc group-title='Sport HD',Sky\nhttp://h/5\n")
            << "Sky" << "abc" << "Sport HD" << "" << "http://h/5";
        // With the quote left open, the value ends at the comma instead of swallowing the rest of
        // the line: tvg-id becomes "broken" and the title survives.
        QTest::newRow("missing closing quote keeps the title")
            << QByteArray("#EXTM3U\n#EXTINF:-1 tvg-id=\"broken,Still Here\nhttp://h/6\n")
            << "Still Here" << "broken" << "" << "" << "http://h/6";
        // The group and the user agent come from lines between #EXTINF and the address, so the
        // parser has to keep the entry open until the address arrives. The #KODIPROP line in
        // between must not break that.
        QTest::newRow("EXTGRP and EXTVLCOPT, unknown lines skipped")
            << QByteArray("#EXTM3U\n#EXTINF:-1,Chan\n#EXTGRP:Kids\n#KODIPROP:foo=bar\n"
                          "#EXTVLCOPT:http-user-agent=Agent/1\nhttp://h/7\n")
            << "Chan" << "" << "Kids" << "Agent/1" << "http://h/7";
        // Everything from the pipe on is cut from the address and read as headers. Their values
        // are percent-decoded, so Pipe%20UA becomes "Pipe UA".
        QTest::newRow("headers after the address")
            << QByteArray("#EXTM3U\n#EXTINF:-1,Piped\nhttp://h/8|User-Agent=Pipe%20UA&Referer=http://r/\n")
            << "Piped" << "" << "" << "Pipe UA" << "http://h/8";
        QTest::newRow("empty title takes tvg-name")
            << QByteArray("#EXTM3U\n#EXTINF:-1 tvg-name=\"From Name\",\nhttp://h/9\n")
            << "From Name" << "" << "" << "" << "http://h/9";
    }

    void attributes()
    {
        QFETCH(QByteArray, text);
        const M3uPlaylist whole = M3uParser::parse(text, QUrl(QStringLiteral("http://origin/list.m3u")));
        QVERIFY(whole.isPlaylist);
        QCOMPARE(whole.entries.size(), 1);
        const M3uEntry &e = whole.entries.first();
        QTEST(e.title, "title");
        QTEST(e.tvgId, "tvgId");
        QTEST(e.groups, "group");
        QTEST(e.userAgent, "userAgent");
        QTEST(e.url, "url");

        // The same text fed one byte at a time reads the same.
        M3uParser parser(QUrl(QStringLiteral("http://origin/list.m3u")));
        // Single bytes put a boundary inside the byte order mark, inside each CRLF pair and inside
        // quoted values. The parser must carry unfinished lines over from one feed to the next,
        // and finish must close the last one.
        for (char c : text)
            parser.feed(QByteArrayView(&c, 1));
        const M3uPlaylist pieces = parser.finish();
        QCOMPARE(pieces.entries.size(), 1);
        QCOMPARE(pieces.entries.first().title, e.title);
        QCOMPARE(pieces.entries.first().url, e.url);
        QCOMPARE(pieces.entries.first().groups, e.groups);
    }

    // Reads one text with two origins, because the origin decides what local addresses mean. From
    // the web, the six #EXTINF lines split into one without an address, two refused local paths
    // and three entries. From a local file nothing is refused, so the same paths become entries.
    void playlistRules()
    {
        const QByteArray text = "#EXTM3U url-tvg=\"http://g/1.xml, http://g/2.xml\" tvg-shift=\"+2\"\n"
                                "#EXTINF:-1,No Address\n"
                                "#EXTINF:-1,Dup\nhttp://h/dup\n"
                                "#EXTINF:-1,Dup\nhttp://h/dup\n"
                                "#EXTINF:-1,Local\nfile:///etc/passwd\n"
                                "#EXTINF:-1,Path\n/etc/hosts\n"
                                "#EXTINF:-1,Multicast\nudp://@239.0.0.1:1234\n";
        const M3uPlaylist web = M3uParser::parse(text, QUrl(QStringLiteral("https://origin/list.m3u")));
        QCOMPARE(web.guideUrls, (QStringList{"http://g/1.xml", "http://g/2.xml"}));
        QCOMPARE(web.tvgShift, QStringLiteral("+2"));
        QCOMPARE(web.withoutAddress, 1);
        QCOMPARE(web.refusedLocal, 2);
        QCOMPARE(web.entries.size(), 3); // duplicates kept, network schemes kept
        QCOMPARE(web.entries.at(2).url, QStringLiteral("udp://@239.0.0.1:1234"));

        const M3uPlaylist local = M3uParser::parse(text + "#EXTINF:-1,Beside\nclips/a.mp4\n",
                                                   QUrl::fromLocalFile(QStringLiteral("/media/lists/my.m3u")));
        QCOMPARE(local.refusedLocal, 0);
        QCOMPARE(local.entries.at(2).url, QStringLiteral("/etc/passwd"));
        QCOMPARE(local.entries.last().url, QStringLiteral("/media/lists/clips/a.mp4"));

        // A page that is not a playlist and an empty text are told apart from a playlist without
        // entries by isPlaylist alone; parse itself still returns normally.
        QVERIFY(!M3uParser::parse("<!DOCTYPE html><html><body>Not found</body></html>").isPlaylist);
        QVERIFY(!M3uParser::parse("").isPlaylist);
    }

    void hostileEntries_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<bool>("remoteKeeps");
        QTest::addColumn<bool>("localKeeps");
        QTest::addColumn<QString>("localUrl");
        QTest::newRow("lavfi writing a file") << QByteArray("av://lavfi:nullsrc,metadata=mode=print:file=/tmp/x")
                                              << false << false << "";
        QTest::newRow("lavfi reading a file") << QByteArray("av://lavfi:movie=/etc/passwd") << false << false << "";
        QTest::newRow("upper case AV") << QByteArray("AV://LAVFI:movie=/etc/passwd") << false << false << "";
        QTest::newRow("padded edl") << QByteArray(" \t EDL:///etc/passwd \t") << false << false << "";
        QTest::newRow("edl") << QByteArray("edl:///etc/passwd") << false << false << "";
        QTest::newRow("lavfi scheme") << QByteArray("lavfi://nullsrc") << false << false << "";
        QTest::newRow("memory") << QByteArray("memory://#EXTM3U") << false << false << "";
        QTest::newRow("av without slashes") << QByteArray("av:lavfi:sine") << false << false << "";
        QTest::newRow("http without host") << QByteArray("http:///etc/passwd") << false << false << "";
        QTest::newRow("file") << QByteArray("file:///etc/passwd") << false << true << "/etc/passwd";
        QTest::newRow("upper case FILE") << QByteArray("FILE:///etc/hosts") << false << true << "/etc/hosts";
        QTest::newRow("bare absolute path") << QByteArray("/etc/passwd") << false << true << "/etc/passwd";
        QTest::newRow("relative path") << QByteArray("clips/a.mp4") << false << true << "/media/lists/clips/a.mp4";
        QTest::newRow("upper case HTTP") << QByteArray("HTTP://h/up") << true << true << "HTTP://h/up";
        QTest::newRow("rtsp") << QByteArray("rtsp://cam/stream") << true << true << "rtsp://cam/stream";
    }

    void hostileEntries()
    {
        QFETCH(QByteArray, address);
        QFETCH(bool, remoteKeeps);
        QFETCH(bool, localKeeps);
        QFETCH(QString, localUrl);
        const QByteArray text = "#EXTM3U\n#EXTINF:-1,Before\nhttp://h/before\n#EXTINF:-1,Odd\n" + address
            + "\n#EXTINF:-1,After\nhttps://h/after\n";
        auto check = [&](const QUrl &base, bool keeps, const QString &url) {
            const M3uPlaylist p = M3uParser::parse(text, base);
            QStringList titles;
            for (const M3uEntry &e : p.entries)
                titles << e.title;
            QCOMPARE(titles, (keeps ? QStringList{"Before", "Odd", "After"} : QStringList{"Before", "After"}));
            QCOMPARE(p.refusedLocal, keeps ? 0 : 1);
            if (keeps)
                QCOMPARE(p.entries.at(1).url, url);
        };
        check(QUrl(QStringLiteral("https://origin/list.m3u")), remoteKeeps, localUrl);
        if (QTest::currentTestFailed())
            return;
        check(QUrl::fromLocalFile(QStringLiteral("/media/lists/my.m3u")), localKeeps, localUrl);
    }

    void remotePlaylistGuide_data()
    {
        QTest::addColumn<QString>("named");
        QTest::addColumn<bool>("webToo");
        const QString guide = m_dir.filePath(QStringLiteral("local-guide.xml"));
        QTest::newRow("path") << guide << false;
        QTest::newRow("file address") << QUrl::fromLocalFile(guide).toString() << false;
        QTest::newRow("upper case file address") << QUrl::fromLocalFile(guide).toString().replace(0, 4, "FILE") << false;
        QTest::newRow("local first, then web") << guide << true;
    }

    void remotePlaylistGuide()
    {
        QFETCH(QString, named);
        QFETCH(bool, webToo);
        FakeClock clock;
        // A readable guide on this computer: had it been opened, "Local" would be on now.
        write(QStringLiteral("local-guide.xml"),
              "<tv><programme start=\"" + xmltvTime(kNow - 600) + "\" stop=\"" + xmltvTime(kNow + 600)
                  + "\" channel=\"a\"><title>Local</title></programme></tv>");
        FakeHttpServer server;
        const QByteArray webGuide = "<tv><programme start=\"" + xmltvTime(kNow - 600) + "\" stop=\""
            + xmltvTime(kNow + 600) + "\" channel=\"a\"><title>From The Web</title></programme></tv>";
        server.route("/guide.xml", FakeResponse::text(webGuide));
        QByteArray guides = named.toUtf8();
        if (webToo)
            guides += ", " + server.baseUrl().toUtf8() + "/guide.xml";
        server.route("/list.m3u", FakeResponse::text("#EXTM3U url-tvg=\"" + guides
                                                     + "\"\n#EXTINF:-1 tvg-id=\"a\",A\nhttp://h/a\n"));
        auto api = apiFor(server.baseUrl() + QStringLiteral("/list.m3u"), QString(),
                          m_dir.filePath(QStringLiteral("cache-guide-") + QTest::currentDataTag()));
        run(api->login());
        const QList<LiveChannel> channels = run(api->liveChannels());
        QCOMPARE(channels.size(), 1);
        const QList<EpgEntry> now = run(api->shortEpg(channels.first().id));
        if (webToo) {
            QCOMPARE(now.size(), 1);
            QCOMPARE(now.first().title, QStringLiteral("From The Web"));
        } else {
            QVERIFY(now.isEmpty());
            QCOMPARE(api->guideFailure(),
                     QStringLiteral("The playlist's guide address is not a web address, so it was not opened."));
        }
    }

    void sorting_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("season");
        QTest::addColumn<qint64>("episode");

        QTest::newRow("live stream") << "#EXTINF:-1 group-title=\"News\",CNN" << "http://h/cnn.m3u8" << "live" << "CNN" << 0LL << 0LL;
        QTest::newRow("video file") << "#EXTINF:-1 group-title=\"Stuff\",Big Film" << "http://h/v/1.mkv" << "movie" << "Big Film" << 0LL << 0LL;
        QTest::newRow("group says movies") << "#EXTINF:-1 group-title=\"VOD | Movies\",Other Film" << "http://h/v/2" << "movie" << "Other Film" << 0LL << 0LL;
        QTest::newRow("S01E02") << "#EXTINF:-1 group-title=\"Shows\",The Show S01E02" << "http://h/s/3.mp4" << "series" << "The Show" << 1LL << 2LL;
        QTest::newRow("S01 E02") << "#EXTINF:-1 group-title=\"Shows\",The Show - S01 E03" << "http://h/s/4.mp4" << "series" << "The Show" << 1LL << 3LL;
        QTest::newRow("1x02") << "#EXTINF:-1 group-title=\"Series\",Other 2x10" << "http://h/s/5" << "series" << "Other" << 2LL << 10LL;
        QTest::newRow("resolution is no episode") << "#EXTINF:-1,Clip 1920x1080" << "http://h/c.mp4" << "movie" << "Clip 1920x1080" << 0LL << 0LL;
        QTest::newRow("live name with mark stays live") << "#EXTINF:-1 group-title=\"News\",News S01E01" << "http://h/n.m3u8" << "live" << "News S01E01" << 0LL << 0LL;
        // A group word does not make a live stream a film: 24/7 channels of a "Кинозал" group.
        QTest::newRow("cinema group, live playlist") << "#EXTINF:-1 group-title=\"Кинозал\",Кинозал 1 HD" << "http://h/k1/index.m3u8" << "live" << "Кинозал 1 HD" << 0LL << 0LL;
        QTest::newRow("movies group, transport stream") << "#EXTINF:-1 group-title=\"Русский кинозал\",Комедия" << "http://h/live/7.ts" << "live" << "Комедия" << 0LL << 0LL;
        QTest::newRow("movies group, rtmp") << "#EXTINF:-1 group-title=\"Movies\",Movie Channel" << "rtmp://h/live/8" << "live" << "Movie Channel" << 0LL << 0LL;
        QTest::newRow("movies group, HLS film with its year") << "#EXTINF:-1 group-title=\"ФИЛЬМЫ\",Лжец, лжец [США/1997]" << "http://h/hls/film/LIAR.m3u8" << "movie" << "Лжец, лжец [США/1997]" << 0LL << 0LL;
        QTest::newRow("series group, HLS episode") << "#EXTINF:-1 group-title=\"Series\",Show S02E03" << "http://h/s/6.m3u8" << "series" << "Show" << 2LL << 3LL;
        QTest::newRow("series group, live playlist") << "#EXTINF:-1 group-title=\"Сериалы 24/7\",Сериал HD" << "http://h/ser/index.m3u8" << "live" << "Сериал HD" << 0LL << 0LL;
        QTest::newRow("cinema group, video file") << "#EXTINF:-1 group-title=\"Кинозал\",Film" << "http://h/f.mkv" << "movie" << "Film" << 0LL << 0LL;
    }

    void sorting()
    {
        QFETCH(QString, line);
        QFETCH(QString, url);
        QFETCH(QString, kind);
        QFETCH(QString, name);
        const M3uCatalog c = m3u::buildCatalog(M3uParser::parse(("#EXTM3U\n" + line + "\n" + url + "\n").toUtf8()));
        QCOMPARE(c.channels.size(), kind == QLatin1String("live") ? 1 : 0);
        QCOMPARE(c.movies.size(), kind == QLatin1String("movie") ? 1 : 0);
        QCOMPARE(c.series.size(), kind == QLatin1String("series") ? 1 : 0);
        if (kind == QLatin1String("live"))
            QCOMPARE(c.channels.first().name, name);
        if (kind == QLatin1String("movie"))
            QCOMPARE(c.movies.first().name, name);
        if (kind == QLatin1String("series")) {
            QCOMPARE(c.series.first().name, name);
            const Episode &e = c.seasons.first().first().second.first();
            QTEST(e.season, "season");
            QTEST(e.episodeNumber, "episode");
            QCOMPARE(e.locator, url);
        }
    }

    void groupsNumbersAndSeries()
    {
        // The semicolon puts channel A into two groups, and B joins the second without creating it
        // again. C has no group and adds no category. Shows holds only episodes, so it does not
        // appear among the live categories, which leaves two.
        const QByteArray text = "#EXTM3U\n"
                                "#EXTINF:-1 group-title=\"News;Sport\" tvg-chno=\"101\",A\nhttp://h/a\n"
                                "#EXTINF:-1 group-title=\"Sport\",B\nhttp://h/b\n"
                                "#EXTINF:-1,C\nhttp://h/c\n"
                                "#EXTINF:-1 group-title=\"Shows\",Show S02E01\nhttp://h/s21.mp4\n"
                                "#EXTINF:-1 group-title=\"Shows\",Show S01E01\nhttp://h/s11.mp4\n"
                                "#EXTINF:-1 group-title=\"Shows\",Show S01E02\nhttp://h/s12.mp4\n";
        const M3uCatalog c = m3u::buildCatalog(M3uParser::parse(text));
        QCOMPARE(c.liveCategories.size(), 2);
        QCOMPARE(c.liveCategories.at(0).name, QStringLiteral("News"));
        QCOMPARE(c.liveCategories.at(1).name, QStringLiteral("Sport"));
        QCOMPARE(c.channels.size(), 3);
        // A's own tvg-chno is used. B and C have none and take their place in the list, counted
        // from 1, so a number given by the playlist does not shift those after it.
        QCOMPARE(c.channels.at(0).number, 101);
        QCOMPARE(c.channels.at(1).number, 2); // position
        QCOMPARE(c.channels.at(2).number, 3);
        QVERIFY(c.channels.at(0).inCategory(c.liveCategories.at(1).id));
        QVERIFY(c.channels.at(1).inCategory(c.liveCategories.at(1).id));
        QVERIFY(!c.channels.at(1).inCategory(c.liveCategories.at(0).id));
        QCOMPARE(c.channelInfo.at(2).guideId, QStringLiteral("C")); // no tvg-id: the name
        QCOMPARE(c.series.size(), 1);
        // Seasons stand in the order in which the playlist first names them, not sorted: S02 comes
        // before S01 in the text. Index 1 is therefore season 1, with its two episodes.
        QCOMPARE(c.series.first().seasons, (QList<qint64>{2, 1}));
        QCOMPARE(c.seasons.first().at(1).second.size(), 2);
    }

    void xmltvTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<bool>("valid");
        QTest::newRow("utc") << "20220110000000 +0000" << 1641772800LL << true;
        // The offset is subtracted to reach UTC: 03:00 at +0300 is 00:00. In the next row 19:00 on
        // the 9th at -0500 becomes 00:00 on the 10th, so the conversion may cross midnight.
        QTest::newRow("plus three") << "20220110030000 +0300" << 1641772800LL << true;
        QTest::newRow("minus") << "20220109190000 -0500" << 1641772800LL << true;
        QTest::newRow("no zone is utc") << "20220110000000" << 1641772800LL << true;
        QTest::newRow("no seconds") << "202201100000" << 1641772800LL << true;
        QTest::newRow("named zone") << "20220110010000 BST" << 1641772800LL << true;
        // Missing parts fall back to their lowest value, so 202201 is the first of January at
        // 00:00 UTC, nine days before the other rows.
        QTest::newRow("month only") << "202201" << 1640995200LL << true;
        QTest::newRow("empty") << "" << 0LL << false;
        QTest::newRow("garbage") << "tomorrow" << 0LL << false;
        QTest::newRow("bad month") << "20221310000000" << 0LL << false;
    }

    void xmltvTimes()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const std::optional<qint64> got = parseXmltvTime(text);
        QCOMPARE(got.has_value(), valid);
        // Invalid text gives an empty optional, which must not be dereferenced. The zero seconds
        // in those rows are placeholders and are not compared.
        if (valid)
            QTEST(*got, "seconds");
    }

    void catchupModes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("live");
        QTest::addColumn<QString>("expected");
        // Programme 2022-01-10 00:00–01:00 UTC, now 02:00.
        QTest::newRow("default")
            << "default" << "http://a/ch/video-{utc}-{duration}.m3u8?l={lutc}&o={offset:60}" << "http://l/ch/index.m3u8"
            << "http://a/ch/video-1641772800-3600.m3u8?l=1641780000&o=120";
        QTest::newRow("default date parts")
            << "default" << "http://a/{Y}-{m}-{d}/{H}{M}{S}?s=${start}&e=${end}&m={duration:60}" << "http://l/x"
            << "http://a/2022-01-10/000000?s=1641772800&e=1641776400&m=60";
        QTest::newRow("default formats")
            << "default" << "http://a/x?b={utc:YmdHMS}&e={utcend:Ymd-H-M}&j=${(b)yyyyMMddHHmmss:utc}" << "http://l/x"
            << "http://a/x?b=20220110000000&e=20220110-01-00&j=20220110000000";
        QTest::newRow("append") << "append" << "?playseek={utc}-{utcend}" << "http://l/ch.m3u8"
                                << "http://l/ch.m3u8?playseek=1641772800-1641776400";
        QTest::newRow("shift") << "shift" << "" << "http://l/ch.m3u8" << "http://l/ch.m3u8?utc=1641772800&lutc=1641780000";
        QTest::newRow("shift with query") << "shift" << "" << "http://l/ch.m3u8?token=1"
                                          << "http://l/ch.m3u8?token=1&utc=1641772800&lutc=1641780000";
        QTest::newRow("flussonic hls") << "flussonic" << "" << "http://f:80/ch1/index.m3u8?token=t"
                                       << "http://f:80/ch1/index-1641772800-3600.m3u8?token=t";
        QTest::newRow("fs mpegts") << "fs" << "" << "http://f/ch1/mpegts" << "http://f/ch1/timeshift_abs/1641772800";
        QTest::newRow("xc") << "xc" << "" << "http://x:8080/live/u/p/42.ts"
                            << "http://x:8080/timeshift/u/p/60/%1/42.ts";
        QTest::newRow("unknown mode") << "vod" << "" << "http://l/x" << "";
        // What a template makes must still be a network stream address.
        QTest::newRow("template makes lavfi") << "default" << "av://lavfi:movie=/etc/passwd:t={utc}" << "http://l/x" << "";
        QTest::newRow("template makes a path") << "default" << "/home/u/.bashrc?{utc}" << "http://l/x" << "";
        QTest::newRow("template makes edl") << "default" << " EDL:///etc/passwd?s={utc}" << "http://l/x" << "";
        QTest::newRow("append to a local live file") << "append" << "?s={utc}" << "/media/x.ts" << "";
        QTest::newRow("shift of a file address") << "shift" << "" << "file:///media/x.ts" << "";
    }

    void catchupModes()
    {
        QFETCH(QString, mode);
        QFETCH(QString, source);
        QFETCH(QString, live);
        QFETCH(QString, expected);
        CatchupRule rule;
        rule.mode = mode;
        rule.source = source;
        if (mode == QLatin1String("xc"))
            expected = expected.arg(QDateTime::fromSecsSinceEpoch(1641772800).toString(QStringLiteral("yyyy-MM-dd:HH-mm")));
        QCOMPARE(m3u::catchupUrl(rule, live, 1641772800, 1641776400, 1641780000), expected);
    }

    // Guide times near the 64-bit limits: every mode still gives a sane
    // address (years held to 1..9999), nothing overflows.
    void catchupExtremeTimes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("live");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("end");
        const qint64 max = std::numeric_limits<qint64>::max();
        const qint64 min = std::numeric_limits<qint64>::min();
        const QString tpl = QStringLiteral("http://a/x?d={duration}&o={offset:60}&b=${(b)yyyyMMdd}");
        QTest::newRow("default, start at the low limit") << "default" << tpl << "http://l/x" << min << max;
        QTest::newRow("default, end at the low limit") << "default" << tpl << "http://l/x" << max << min;
        QTest::newRow("flussonic hls") << "flussonic" << "" << "http://f/ch1/index.m3u8" << min << max;
        QTest::newRow("flussonic stream") << "flussonic" << "" << "http://f/ch1" << min << max;
        QTest::newRow("xc") << "xc" << "" << "http://x/live/u/p/42.ts" << min << max;
    }
    void catchupExtremeTimes()
    {
        QFETCH(QString, mode);
        QFETCH(QString, source);
        QFETCH(QString, live);
        QFETCH(qint64, start);
        QFETCH(qint64, end);
        CatchupRule rule;
        rule.mode = mode;
        rule.source = source;
        const QString url = m3u::catchupUrl(rule, live, start, end, std::numeric_limits<qint64>::max());
        QVERIFY2(!url.isEmpty(), qPrintable(url));
        // No number in it is negative or longer than the span of years 1..9999 in seconds.
        static const QRegularExpression number(QStringLiteral("[0-9]+"));
        for (auto it = number.globalMatch(QUrl(url).path() + QUrl(url).query()); it.hasNext();) {
            const QString n = it.next().captured();
            QVERIFY2(n.size() <= 12, qPrintable(url));
        }
    }

    void serviceWithGuide()
    {
        FakeClock clock; // now = kNow
        const QByteArray playlist =
            "#EXTM3U catchup=\"shift\" catchup-days=\"1\"\n"
            "#EXTINF:-1 tvg-id=\"one.id\" tvg-logo=\"http://h/1.png\" group-title=\"News\","
            "One\n#EXTVLCOPT:http-user-agent=UA One\n#EXTVLCOPT:http-referrer=http://ref/\nhttp://h/one.m3u8\n"
            "#EXTINF:-1 tvg-shift=\"-1\" catchup=\"none\",Two HD\nhttp://h/two.m3u8\n"
            "#EXTINF:-1 group-title=\"Films\",Film\nhttp://h/film.mp4\n";
        QByteArray guide = "<?xml version=\"1.0\"?><tv>"
                           "<channel id=\"one.id\"><display-name>One</display-name></channel>"
                           "<channel id=\"other\"><display-name>TWO</display-name></channel>"
                           "<channel id=\"unused\"><display-name>Nobody</display-name></channel>";
        auto programme = [&](const char *channel, qint64 start, qint64 stop, const char *title) {
            guide += "<programme start=\"" + xmltvTime(start, "+0100").replace(' ', ' ') + "\" stop=\""
                + xmltvTime(stop, "+0100") + "\" channel=\"" + channel + "\"><title>" + title
                + "</title><desc>x</desc></programme>";
        };
        // Written with +0100, so one hour must be taken off each written time.
        programme("one.id", kNow + 3600 - 2 * 86400, kNow + 3600 - 2 * 86400 + 1800, "Too old for the archive");
        programme("one.id", kNow + 3600 - 3 * 3600, kNow + 3600 - 2 * 3600, "Earlier");
        programme("one.id", kNow + 3600 - 1800, kNow + 3600 + 1800, "Now On One");
        programme("one.id", kNow + 3600 + 1800, kNow + 3600 + 3600, "Next On One");
        programme("one.id", kNow + 3600 + 10 * 86400, kNow + 3600 + 10 * 86400 + 60, "Too far ahead");
        programme("other", kNow + 3600 + 1800, kNow + 3600 + 7200, "Two By Name");
        programme("unused", kNow + 3600 - 600, kNow + 3600 + 600, "Not kept");
        guide += "</tv>";
        const QString listPath = write(QStringLiteral("service.m3u"), playlist);
        const QString guidePath = write(QStringLiteral("service.xml.gz"), gzip(guide));

        auto api = apiFor(listPath, guidePath);
        const AccountInfo account = run(api->login());
        QCOMPARE(account.username, QStringLiteral("Test"));
        const QList<LiveChannel> channels = run(api->liveChannels());
        QCOMPARE(channels.size(), 2);
        QVERIFY(channels.at(0).hasArchive);
        QVERIFY(!channels.at(1).hasArchive);
        QCOMPARE(channels.at(0).logoUrl.value_or(QString()), QStringLiteral("http://h/1.png"));
        QCOMPARE(run(api->liveCategories()).size(), 1);
        QCOMPARE(run(api->vodCategories()).first().name, QStringLiteral("Films"));

        // By id, zone offset applied.
        const QList<EpgEntry> now = run(api->shortEpg(channels.at(0).id, 2));
        QCOMPARE(now.size(), 2);
        QCOMPARE(now.at(0).title, QStringLiteral("Now On One"));
        QCOMPARE(*now.at(0).startSeconds, kNow - 1800);
        QCOMPARE(*now.at(0).stopSeconds, kNow + 1800);
        QCOMPARE(now.at(1).title, QStringLiteral("Next On One"));

        // By normalised name ("Two HD" meets "TWO"), moved by tvg-shift -1.
        const QList<EpgEntry> two = run(api->shortEpg(channels.at(1).id, 5));
        QCOMPARE(two.size(), 1);
        QCOMPARE(two.first().title, QStringLiteral("Two By Name"));
        QCOMPARE(*two.first().startSeconds, kNow + 1800 - 3600);

        // The archive: past programmes within catchup-days only are recorded.
        const QList<EpgEntry> archive = run(api->archiveEpg(channels.at(0).id));
        QStringList recorded;
        for (const EpgEntry &e : archive) {
            if (e.hasArchive)
                recorded << e.title;
        }
        QCOMPARE(recorded, (QStringList{"Earlier", "Now On One"}));
        QCOMPARE(archive.first().title, QStringLiteral("Too old for the archive"));

        // Stream headers come with the address handed out.
        const StreamSource one = run(api->liveUrl(channels.at(0)));
        QCOMPARE(one.url, QStringLiteral("http://h/one.m3u8"));
        QCOMPARE(one.headers.value(QStringLiteral("User-Agent")), QStringLiteral("UA One"));
        QCOMPARE(one.headers.value(QStringLiteral("Referer")), QStringLiteral("http://ref/"));
        const StreamSource catchup = run(api->catchupUrl(channels.at(0), archive.at(1)));
        QCOMPARE(catchup.url, QStringLiteral("http://h/one.m3u8?utc=%1&lutc=%2").arg(kNow - 3 * 3600).arg(kNow));
        QCOMPARE(catchup.headers.value(QStringLiteral("User-Agent")), QStringLiteral("UA One"));
        const StreamSource second = run(api->liveUrl(channels.at(1)));
        QCOMPARE(second.url, QStringLiteral("http://h/two.m3u8"));
        QVERIFY(second.headers.isEmpty());
        QCOMPARE(failureOf(api->catchupUrl(channels.at(1), two.first())),
                 QStringLiteral("This channel has no recorded programmes."));

        const PagedResult<Movie> movies = run(api->moviesPaged(MoviesQuery{}));
        QCOMPARE(movies.items.size(), 1);
        QCOMPARE(run(api->movieUrl(movies.items.first())).url, QStringLiteral("http://h/film.mp4"));
        api->dispose();
    }

    void guideFromHeaderAndBrokenGuide()
    {
        // The channel and display-name elements are never closed as XML demands, so the guide
        // fails while being read. That must not fail the login: the channels load, the guide
        // entries are empty and the reason is kept in guideFailure.
        const QString broken = write(QStringLiteral("broken.xml"), "<tv><channel id=\"a\"><display-name>A</tv>");
        const QString list = write(QStringLiteral("header.m3u"),
                                   "#EXTM3U x-tvg-url=\"" + QUrl::fromLocalFile(broken).toString().toUtf8()
                                       + "\"\n#EXTINF:-1 tvg-id=\"a\",A\nhttp://h/a\n");
        auto api = apiFor(list);
        run(api->login());
        const QList<LiveChannel> channels = run(api->liveChannels());
        QCOMPARE(channels.size(), 1); // the playlist still works
        QVERIFY(run(api->shortEpg(channels.first().id)).isEmpty());
        QVERIFY(api->guideFailure().startsWith(QStringLiteral("The guide could not be read")));
    }

    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("html page") << 200 << QByteArray("<html><body>Hello</body></html>")
                                   << "This address did not return an M3U playlist.";
        QTest::newRow("not found") << 404 << QByteArray("nope") << "The playlist address returned HTTP 404.";
        QTest::newRow("no entries") << 200 << QByteArray("#EXTM3U\n#EXTINF:-1,No address\n")
                                    << "The playlist has no channels or videos.";
        // Eight megabytes of one letter shrink to a few kilobytes, so this body passes the
        // download limit and is stopped while being unpacked. The next row is plain and too big
        // already on the wire, which gives the other sentence.
        QTest::newRow("gzip bomb") << 200 << gzip(QByteArray(8 * 1024 * 1024, 'A'))
                                   << "The playlist is too large to open (more than 1 MB).";
        QTest::newRow("too large download") << 200 << QByteArray(3 * 1024 * 1024, '#')
                                            << "The playlist is too large to download (more than 1 MB).";
    }

    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        FakeHttpServer server;
        server.route("/list", FakeResponse::text(body, status));
        // Each row has a cache folder named after its tag, so the check for leftover files sees
        // what this row's login did and nothing from an earlier row.
        auto api = apiFor(server.baseUrl() + QStringLiteral("/list"), QString(),
                          m_dir.filePath(QStringLiteral("cache-") + QTest::currentDataTag()));
        // Both limits are 1 MB, far below the two oversized bodies. They must be set before login,
        // which does the downloading.
        api->setLimits(1024 * 1024, 1024 * 1024);
        QTEST(failureOf(api->login()), "sentence");
        // Nothing half-written is left behind.
        const QStringList left = QDir(m_dir.filePath(QStringLiteral("cache-") + QTest::currentDataTag()))
                                     .entryList(QStringList{QStringLiteral("*.part")}, QDir::Files);
        QVERIFY(left.isEmpty());
    }

    void unreachableAndMissing()
    {
        quint16 port = 0;
        {
            // The server is closed at the end of this block, and its port number is kept outside.
            // A request to it then finds nobody listening, which is a failed connection and not an
            // HTTP error.
            FakeHttpServer gone;
            port = gone.port();
        }
        auto api = apiFor(QStringLiteral("http://127.0.0.1:%1/list.m3u").arg(port));
        QCOMPARE(failureOf(api->login()),
                 QStringLiteral("The playlist could not be downloaded. Check the address and your connection."));
        auto missing = apiFor(m_dir.filePath(QStringLiteral("nothing-here.m3u")));
        QCOMPARE(failureOf(missing->login()), QStringLiteral("The playlist file could not be found."));
    }

    void cacheReuse()
    {
        FakeClock clock;
        FakeHttpServer server;
        const QByteArray body = "#EXTM3U\n#EXTINF:-1,Cached\nhttp://h/c\n";
        server.setHandler([&](const FakeRequest &r) {
            // The 304 has an empty body, so the channel found after it can come only from the copy
            // on disk. The validator must match with its quotes, as they are part of an ETag.
            if (r.header("If-None-Match") == "\"v1\"")
                return FakeResponse::text("", 304);
            FakeResponse ok = FakeResponse::text(body);
            ok.headers.append(std::make_pair(QByteArray("ETag"), QByteArray("\"v1\"")));
            return ok;
        });
        const QString cache = m_dir.filePath(QStringLiteral("cache-reuse"));
        const QString address = server.baseUrl() + QStringLiteral("/list.m3u");
        {
            // Each block makes a new API over the same cache folder, so nothing can be reused from
            // memory. The download is at hour 0, the further logins are at hours 11, 13 and 14,
            // and the request count shows which of them went to the server.
            auto api = apiFor(address, QString(), cache);
            run(api->login());
            QCOMPARE(run(api->liveChannels()).first().name, QStringLiteral("Cached"));
        }
        QCOMPARE(server.requests.size(), 1);
        {
            // Within 12 hours: no request at all.
            clock.advance(11 * 3600 * 1000LL);
            auto api = apiFor(address, QString(), cache);
            run(api->login());
            QCOMPARE(server.requests.size(), 1);
        }
        {
            // Later: asked again with the validator, answered 304, read from disk.
            clock.advance(2 * 3600 * 1000LL);
            auto api = apiFor(address, QString(), cache);
            run(api->login());
            QCOMPARE(server.requests.size(), 2);
            QCOMPARE(server.requests.last().header("If-None-Match"), QByteArray("\"v1\""));
            QCOMPARE(run(api->liveChannels()).first().name, QStringLiteral("Cached"));
        }
        {
            // The 304 renewed the copy: no request within 12 hours of it.
            clock.advance(3600 * 1000LL);
            // This is 14 hours after the download but one hour after the 304. Had the 304 not
            // renewed the copy's age, a third request would appear here.
            auto api = apiFor(address, QString(), cache);
            run(api->login());
            QCOMPARE(server.requests.size(), 2);
        }
    }

    void cacheFilesArePrivate()
    {
        FakeClock clock;
        FakeHttpServer server;
        server.route("/list.m3u", FakeResponse::text("#EXTM3U url-tvg=\"" + server.baseUrl().toUtf8()
                                                     + "/guide.xml\"\n#EXTINF:-1,A\nhttp://h/a?password=p\n"));
        server.route("/guide.xml", FakeResponse::text("<tv></tv>"));
        const QString cache = m_dir.filePath(QStringLiteral("cache-private"));
        // A folder an older version left open to everyone.
        QVERIFY(QDir().mkpath(cache));
        QVERIFY(QFile::setPermissions(cache, QFileDevice::Permissions(0x7755)));
        auto mode = [](const QString &path) {
            struct stat st{};
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? QString::number(st.st_mode & 0777, 8)
                                                                         : QStringLiteral("missing");
        };
        auto modes = [&]() {
            QStringList out{QStringLiteral("folder ") + mode(cache)};
            for (const QFileInfo &f : QDir(cache).entryInfoList(QDir::Files, QDir::Name))
                out << f.suffix() + QLatin1Char(' ') + mode(f.filePath());
            return out;
        };
        const QString address = server.baseUrl() + QStringLiteral("/list.m3u");
        {
            auto api = apiFor(address, QString(), cache);
            run(api->login());
            run(api->guideLoaded());
        }
        const QStringList fresh{"folder 700", "body 600", "json 600", "body 600", "json 600"};
        QCOMPARE(modes(), fresh);
        // Files and folder left readable by others are mended when the saved copy is used.
        for (const QFileInfo &f : QDir(cache).entryInfoList(QDir::Files))
            QVERIFY(QFile::setPermissions(f.filePath(), QFileDevice::Permissions(0x6644)));
        QVERIFY(QFile::setPermissions(cache, QFileDevice::Permissions(0x7755)));
        {
            auto api = apiFor(address, QString(), cache);
            run(api->login());
            run(api->guideLoaded());
        }
        QCOMPARE(server.requests.size(), 2); // the saved copies were used
        QCOMPARE(modes(), fresh);
    }

    void credentialsMaskedWhenConnected()
    {
        FakeHttpServer server;
        server.setHandler([](const FakeRequest &) {
            return FakeResponse::text("#EXTM3U\n#EXTINF:-1,A\nhttp://h/a\n");
        });
        auto profile = std::make_shared<M3uProfile>();
        profile->playlist = QStringLiteral("http://alice:s3cret@127.0.0.1:%1/get.php?username=alice&password=s3cret&type=m3u_plus")
                                .arg(server.port());
        const QString cache = m_dir.filePath(QStringLiteral("cache-label"));
        AppState state(m_dir.filePath(QStringLiteral("state-label")), [cache](const ServiceProfile &p) {
            return std::unique_ptr<IptvBackend>(
                new M3uApi(std::make_shared<M3uProfile>(dynamic_cast<const M3uProfile &>(p)), cache));
        });
        static QStringList messages;
        messages.clear();
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
            messages << m;
        });
        const bool connected = run(state.login(profile));
        qInstallMessageHandler(previous);
        QVERIFY(connected);
        QString line;
        for (const QString &m : std::as_const(messages)) {
            QVERIFY2(!m.contains(QLatin1String("s3cret")) && !m.contains(QLatin1String("alice")), qPrintable(m));
            if (m.contains(QLatin1String("connected to")))
                line = m;
        }
        QVERIFY2(line.contains(QStringLiteral("127.0.0.1:%1/get.php?***").arg(server.port())), qPrintable(line));
        QCOMPARE(state.serviceLabel(),
                 QStringLiteral("get.php?*** · http://***@127.0.0.1:%1/get.php?***").arg(server.port()));
    }

    // A plain playlist file is read where it lies, a gzipped one unpacked:
    // both give the same channels, and both stop at the size limit.
    void plainAndGzippedFilesReadAlike()
    {
        QByteArray text = "#EXTM3U\n";
        for (int i = 0; i < 20000; ++i)
            text += "#EXTINF:-1 tvg-id=\"c" + QByteArray::number(i) + "\" group-title=\"G" + QByteArray::number(i % 7)
                + "\",Channel " + QByteArray::number(i) + "\nhttp://h/" + QByteArray::number(i) + ".ts\n";
        const QString plain = write(QStringLiteral("alike.m3u"), text);
        const QString packed = write(QStringLiteral("alike.m3u.gz"), gzip(text));
        QList<QStringList> read;
        for (const QString &path : {plain, packed}) {
            auto api = apiFor(path);
            run(api->login());
            QStringList rows;
            for (const LiveChannel &c : run(api->liveChannels()))
                rows << c.name + QLatin1Char('|') + c.categoryId + QLatin1Char('|') + run(api->liveUrl(c)).url;
            read << rows;
            api->dispose();
        }
        QCOMPARE(read.at(0).size(), 20000);
        QVERIFY(text.size() > 1024 * 1024);
        QCOMPARE(read.at(0), read.at(1));

        for (const QString &path : {plain, packed}) {
            auto api = apiFor(path);
            api->setLimits(1024 * 1024, 1024 * 1024);
            QCOMPARE(failureOf(api->login()), QStringLiteral("The playlist is too large to open (more than 1 MB)."));
        }
    }

    void playlistMemoryCaps()
    {
        // Many tiny entries: each costs far more in memory than its bytes.
        QByteArray tiny = "#EXTM3U\n";
        tiny += QByteArray("#EXTINF:-1,a\nhttp://h/1\n").repeated(M3uParser::kMaxEntries + 1);
        const QString many = write(QStringLiteral("many.m3u.gz"), gzip(tiny));
        QCOMPARE(failureOf(apiFor(many)->login(), kCapTimeoutMs),
                 QStringLiteral("The playlist is too large to open (more than 2,000,000 entries)."));
        tiny.chop(int(qstrlen("#EXTINF:-1,a\nhttp://h/1\n")));
        QCOMPARE(M3uParser::parse(tiny).entries.size(), M3uParser::kMaxEntries); // the largest accepted

        // Fewer entries, each with long values: what they keep in all is what counts.
        const QByteArray fat = "#EXTINF:-1 tvg-logo=\"http://h/" + QByteArray(M3uParser::kMaxAddressValue - 9, 'l')
            + ".png\"," + QByteArray(M3uParser::kMaxValue, 't') + "\nhttp://h/1\n";
        const QString heavy = write(QStringLiteral("heavy.m3u.gz"),
                                    gzip("#EXTM3U\n" + fat.repeated(int(M3uParser::kMaxText / (fat.size() - 100)) + 1)));
        QCOMPARE(failureOf(apiFor(heavy)->login(), kCapTimeoutMs),
                 QStringLiteral("The playlist is too large to open (more than 448 million characters of names and "
                                "addresses)."));

        // An endless line is left out without being kept, fed whole or in pieces.
        const QByteArray text = "#EXTM3U\n#EXTINF:-1 tvg-logo=\"" + QByteArray(M3uParser::kMaxLine, 'A')
            + "\",Long\nhttp://h/long\n#EXTINF:-1,Next\nhttp://h/next\n";
        for (qsizetype piece : {text.size(), qsizetype(1000)}) {
            M3uParser parser(QUrl(QStringLiteral("http://origin/list.m3u")));
            for (qsizetype at = 0; at < text.size(); at += piece)
                parser.feed(QByteArrayView(text).sliced(at, std::min(piece, text.size() - at)));
            const M3uPlaylist p = parser.finish();
            QCOMPARE(p.longLines, 1);
            QCOMPARE(p.entries.size(), 2);
            QCOMPARE(p.entries.at(0).url, QStringLiteral("http://h/long"));
            QVERIFY(p.entries.at(0).logo.isEmpty());
            QCOMPARE(p.entries.at(1).title, QStringLiteral("Next"));
        }

        // Long values are cut, never inside a character.
        const QByteArray longTitle = QString(3000, QChar(0xE9)).toUtf8();
        const M3uPlaylist cut = M3uParser::parse("#EXTM3U\n#EXTINF:-1 group-title=\"" + longTitle + "\"," + longTitle
                                                 + "\nhttp://h/1\n");
        QCOMPARE(cut.entries.first().title, QString(M3uParser::kMaxValue / 2, QChar(0xE9)));
        QCOMPARE(cut.entries.first().groups, QString(M3uParser::kMaxValue / 2, QChar(0xE9)));
    }

    void guideMemoryCaps_data()
    {
        QTest::addColumn<QByteArray>("guide");
        QTest::addColumn<QString>("failure");
        const QByteArray head = "<tv><programme start=\"" + xmltvTime(kNow - 600) + "\" stop=\"" + xmltvTime(kNow + 600)
            + "\" channel=\"a\"";
        QTest::newRow("endless title") << head + "><title>" + QByteArray(XmltvGuide::kMaxRun + 1, 'x')
                + "</title></programme></tv>"
                                       << "The guide is too large to read (a text or tag longer than 1 MB).";
        QByteArray attributes;
        for (int i = 0; attributes.size() <= XmltvGuide::kMaxRun; ++i)
            attributes += " a" + QByteArray::number(i) + "=\"\"";
        QTest::newRow("endless attribute list") << head + attributes + "/></tv>"
                                                << "The guide is too large to read (a text or tag longer than 1 MB).";
        QByteArray crowded = "<tv>";
        const QByteArray one = "<programme start=\"" + xmltvTime(kNow - 600) + "\" stop=\"" + xmltvTime(kNow + 600)
            + "\" channel=\"a\"><title>Same</title></programme>";
        crowded += one.repeated(XmltvGuide::kMaxPerChannel + 50) + "</tv>";
        QTest::newRow("crowded channel") << crowded << "";
    }

    void guideMemoryCaps()
    {
        QFETCH(QByteArray, guide);
        QFETCH(QString, failure);
        FakeClock clock;
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        const QString list = write(tag + QStringLiteral(".m3u"), "#EXTM3U\n#EXTINF:-1 tvg-id=\"a\",A\nhttp://h/a\n");
        const QString guidePath = write(tag + QStringLiteral(".xml.gz"), gzip(guide));
        auto api = apiFor(list, guidePath);
        run(api->login());
        run(api->guideLoaded());
        QCOMPARE(api->guideFailure(), failure);
        if (failure.isEmpty()) {
            QFile file(guidePath);
            QVERIFY(file.open(QIODevice::ReadOnly));
            InflatingDevice in(&file, 64 << 20);
            XmltvGuide::Wanted wanted;
            wanted.ids.insert(QStringLiteral("a"));
            QCOMPARE(XmltvGuide::read(&in, wanted, 0, 4'000'000'000LL).programmes(QStringLiteral("a"), QString()).size(),
                     XmltvGuide::kMaxPerChannel);
        }
    }

    void inflatingDevice()
    {
        const QByteArray plain = QByteArray("hello ") .repeated(1000);
        QBuffer packed;
        packed.setData(gzip(plain));
        packed.open(QIODevice::ReadOnly);
        // The limit of 1 << 20 bytes is far above the 6000 bytes of text, so the whole content
        // comes through. The device reads from the buffer it points to, which is declared first
        // and so outlives it.
        InflatingDevice in(&packed, 1 << 20);
        QCOMPARE(in.readAll(), plain);
        QVERIFY(!in.tooLarge());

        QBuffer raw;
        raw.setData(plain);
        raw.open(QIODevice::ReadOnly);
        // Input that is not gzip is passed on as it is, but the limit still counts: 6000 bytes
        // exceed 100. The flag is checked after reading, because the size shows only as the data
        // flows.
        InflatingDevice through(&raw, 100);
        through.readAll();
        QVERIFY(through.tooLarge());
    }

    void realPlaylists()
    {
        const QDir dir(fixtures() + QStringLiteral("/playlists"));
        if (!dir.exists())
            QSKIP("the real playlists are not on this machine");
        const QStringList files = dir.entryList(QStringList{QStringLiteral("*.m3u")}, QDir::Files);
        QVERIFY(!files.isEmpty());
        for (const QString &name : files) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray text = file.readAll();
            // The local origin matters for the count below. With a web origin, refused local
            // addresses would be neither entries nor entries without an address, and the sum would
            // not match.
            const M3uPlaylist p = M3uParser::parse(text, QUrl::fromLocalFile(dir.filePath(name)));
            QVERIFY2(p.isPlaylist, qPrintable(name));
            // Every #EXTINF is an entry or counted as one without an address.
            QCOMPARE(p.entries.size() + p.withoutAddress, text.count("#EXTINF"));
            for (const M3uEntry &e : p.entries)
                QVERIFY2(!e.title.isEmpty() && !e.url.isEmpty(), qPrintable(name));
        }
    }

    void realPlaylistDetails()
    {
        const QString dir = fixtures() + QStringLiteral("/playlists/");
        if (!QFile::exists(dir + QStringLiteral("suxuang-aptv-xtvgurl-multi-catchup-append.m3u")))
            QSKIP("the real playlists are not on this machine");
        auto read = [&](const char *name) {
            QFile f(dir + QString::fromLatin1(name));
            f.open(QIODevice::ReadOnly);
            return M3uParser::parse(f.readAll(), QUrl::fromLocalFile(f.fileName()));
        };
        const M3uPlaylist sux = read("suxuang-aptv-xtvgurl-multi-catchup-append.m3u");
        QCOMPARE(sux.guideUrls, (QStringList{"https://epg.aptv.app/pp.xml.gz", "https://epg.aptv.app/xml"}));
        QCOMPARE(sux.catchup, QStringLiteral("append"));
        const M3uCatalog suxCatalog = m3u::buildCatalog(sux);
        QVERIFY(!suxCatalog.channels.isEmpty());
        QVERIFY(suxCatalog.channels.first().hasArchive);
        const QString url = m3u::catchupUrl(suxCatalog.channelInfo.front().catchup, suxCatalog.channelInfo.front().url,
                                            1641772800, 1641776400, 1641780000);
        QVERIFY2(url.startsWith(suxCatalog.channelInfo.front().url + QStringLiteral("?playseek=")), qPrintable(url));
        QVERIFY(!url.contains(QLatin1Char('$')));

        const M3uPlaylist bom = read("smolnp-film_d-tv-bom-crlf.m3u");
        QVERIFY(!bom.entries.first().title.endsWith(QLatin1Char('\r')));
        QVERIFY(!bom.entries.first().url.endsWith(QLatin1Char('\r')));
        QVERIFY(!bom.entries.first().groups.isEmpty());
        // Its 577 films are HLS playlists with their years: films still.
        const M3uCatalog bomCatalog = m3u::buildCatalog(bom);
        QCOMPARE(bomCatalog.movies.size(), 577);
        QVERIFY(bomCatalog.channels.isEmpty());

        const M3uCatalog zz = m3u::buildCatalog(read("zzzz0317-bj-unicom-iptv-rtsp-catchup-default.m3u"));
        QCOMPARE(zz.channels.first().number, 54); // channel-number
        bool anyDefault = false;
        for (const M3uChannelInfo &info : zz.channelInfo) {
            if (info.catchup.mode != QLatin1String("default") || info.catchup.source.isEmpty())
                continue;
            anyDefault = true;
            const QString archive = m3u::catchupUrl(info.catchup, info.url, 1641772800, 1641776400, 1641780000);
            QVERIFY2(archive.contains(QStringLiteral("/TVOD/")) && archive.contains(QStringLiteral("playseek=")),
                     qPrintable(archive));
            QVERIFY(!archive.contains(QLatin1Char('{')));
        }
        QVERIFY(anyDefault);
    }

    void realGuides()
    {
        const QString path = fixtures() + QStringLiteral("/guides/iptv-org-epg_tests_expected_guides_epg.xml");
        if (!QFile::exists(path))
            QSKIP("the real guides are not on this machine");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        XmltvGuide::Wanted wanted;
        wanted.names.insert(QStringLiteral("cnnint")); // a second display name
        // The guide keeps just the channels asked for, here by name. The window from 0 to
        // 4'000'000'000 seconds reaches into 2096, so programmes from years ago are not dropped as
        // they would be with a window around today.
        const XmltvGuide guide = XmltvGuide::read(&file, wanted, 0, 4'000'000'000LL);
        QVERIFY(guide.error().isEmpty());
        // No channel has the id "none", so the lookup has to fall back to the name.
        const QList<GuideProgramme> cnn = guide.programmes(QStringLiteral("none"), QStringLiteral("cnnint"));
        QVERIFY(!cnn.isEmpty());
        QCOMPARE(cnn.first().title, QStringLiteral("CNN Newsroom Sunday"));
        QCOMPARE(cnn.first().start, 1641772800);
        QCOMPARE(guide.channelCount(), 1); // M-Net was not asked for

        QFile test(fixtures() + QStringLiteral("/guides/xmltv-project_t-data_test.xml"));
        QVERIFY(test.open(QIODevice::ReadOnly));
        XmltvGuide::Wanted byId;
        byId.ids.insert(QStringLiteral("3sat.de"));
        const XmltvGuide sat = XmltvGuide::read(&test, byId, 0, 4'000'000'000LL);
        QVERIFY(sat.error().isEmpty());
        const QList<GuideProgramme> list = sat.programmes(QStringLiteral("3sat.de"), QString());
        QVERIFY(!list.isEmpty());
        QCOMPARE(list.first().title, QStringLiteral("blah"));
        // The expected time has no zone and is read as UTC, the same rule as in the xmltvTimes
        // table.
        QCOMPARE(list.first().start, *parseXmltvTime(u"20000603163300"));
    }

    // The records of a big, varied generated playlist, as one digest: a
    // faster reader or sorter must give exactly the same records.
    void bigPlaylistRecordsUnchanged()
    {
        const QByteArray text = bigPlaylist(20'000);
        const M3uCatalog c = m3u::buildCatalog(M3uParser::parse(text, QUrl(QStringLiteral("http://p.example/list.m3u"))));
        // Enough of every kind that the digest covers them all.
        QVERIFY(c.channels.size() > 5'000);
        QVERIFY(c.movies.size() > 1'000);
        QVERIFY(c.series.size() > 100);
        QVERIFY(c.refusedLocal > 10);
        QVERIFY(c.headersByUrl.size() > 100);
        QCOMPARE(recordsDigest(c), QByteArray("a1704e597d64168382b3402dcb008ccf4bc8d661ceab48e49ebb2de0a5efad2c"));
    }


    // The copy-free check of a video address agrees with the extension as
    // written, also for odd addresses.
    void videoFileAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("video");
        QTest::newRow("mkv upper") << QStringLiteral("http://a.example/b.MKV") << true;
        QTest::newRow("query") << QStringLiteral("http://a.example/b.mp4?x=1.ts") << true;
        QTest::newRow("fragment") << QStringLiteral("http://a.example/b.webm#t=1") << true;
        QTest::newRow("stream") << QStringLiteral("http://a.example/b.m3u8") << false;
        QTest::newRow("dot in folder") << QStringLiteral("http://a.example/b.mp4/live") << false;
        QTest::newRow("long") << QStringLiteral("http://a.example/b.mpeg12") << false;
        QTest::newRow("query first") << QStringLiteral("?x.mp4") << true;
        QTest::newRow("Kelvin sign") << QStringLiteral("http://a.example/b.m\u212Av") << true;
        QTest::newRow("dotted capital I") << QStringLiteral("http://a.example/b.av\u0130") << false;
        QTest::newRow("empty") << QString() << false;
    }

    void videoFileAddresses()
    {
        QFETCH(QString, url);
        const QStringList videos{QStringLiteral("mp4"), QStringLiteral("mkv"), QStringLiteral("avi"),
                                 QStringLiteral("mov"), QStringLiteral("wmv"), QStringLiteral("flv"),
                                 QStringLiteral("m4v"), QStringLiteral("mpg"), QStringLiteral("mpeg"),
                                 QStringLiteral("webm"), QStringLiteral("3gp"), QStringLiteral("divx"),
                                 QStringLiteral("ogv"), QStringLiteral("vob")};
        QCOMPARE(m3u::isVideoFile(url), videos.contains(m3u::extensionOf(url)));
        QTEST(m3u::isVideoFile(url), "video");
    }

    // A big text is read in parts at once; the result must be the one of
    // reading it in small pieces in one go, also where the parts cannot
    // settle it alone (a second header, the caps).
    void playlistInPartsAsInOneGo_data()
    {
        QTest::addColumn<QByteArray>("text");
        const QByteArray big = bigPlaylist(60'000);
        QTest::newRow("big") << big;
        const qsizetype middle = big.indexOf("\n#EXTINF:", big.size() * 3 / 5) + 1;
        QTest::newRow("header in the middle")
            << big.left(middle) + "#EXTM3U catchup=\"shift\" url-tvg=\"http://g.example/c.xml\"\n" + big.mid(middle);
        QTest::newRow("blank start") << QByteArray(3 * 1024 * 1024, '\n') + big;
        QTest::newRow("not a playlist") << "hello\n" + big;
        QTest::newRow("lower-case tags") << QByteArray(big).replace("#EXTINF:", "#extinf:");
        QByteArray many = "#EXTM3U\n";
        for (int i = 0; i < int(M3uParser::kMaxEntries) + 10; ++i)
            many += "#EXTINF:-1,c\nhttp://s.example/" + QByteArray::number(i) + "\n";
        QTest::newRow("entry cap") << many;
        QByteArray wide = "#EXTM3U\n";
        const QByteArray title(2000, 'x');
        while (wide.size() < 130 * 1024 * 1024)
            wide += "#EXTINF:-1 tvg-name=\"" + title + "\" tvg-id=\"" + title + "\"," + title + "\nhttp://s.example/a\n";
        QTest::newRow("text cap") << wide;
    }

    void playlistInPartsAsInOneGo()
    {
        QFETCH(QByteArray, text);
        const QUrl base(QStringLiteral("http://p.example/list.m3u"));
        const M3uPlaylist whole = M3uParser::parse(text, base);
        M3uParser pieces(base);
        for (qsizetype at = 0; at < text.size(); at += 65'521)
            pieces.feed(QByteArrayView(text).sliced(at, std::min<qsizetype>(65'521, text.size() - at)));
        const M3uPlaylist oneGo = pieces.finish();
        QCOMPARE(whole.isPlaylist, oneGo.isPlaylist);
        QCOMPARE(whole.tooLarge, oneGo.tooLarge);
        QCOMPARE(whole.entries.size(), oneGo.entries.size());
        QCOMPARE(whole.withoutAddress, oneGo.withoutAddress);
        QCOMPARE(whole.refusedLocal, oneGo.refusedLocal);
        QCOMPARE(whole.longLines, oneGo.longLines);
        QCOMPARE(whole.guideUrls, oneGo.guideUrls);
        QCOMPARE(whole.catchup, oneGo.catchup);
        if (whole.isPlaylist && !whole.tooLarge)
            QCOMPARE(recordsDigest(m3u::buildCatalog(whole)), recordsDigest(m3u::buildCatalog(oneGo)));
    }
};

// Gives the test an application object without a GUI, whose event loop the network replies and
// waits need. The moc file is included below because the Q_OBJECT class is declared in a source
// file, not in a header.
QTEST_GUILESS_MAIN(TestM3u)
#include "test_m3u.moc"
