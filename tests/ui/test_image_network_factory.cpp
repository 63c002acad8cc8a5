/*
 * Tests that pictures fetched through the factory's network managers are kept on disk and reused.
 * A fake server hands out a small PNG and counts requests, so a picture that came from disk shows
 * up as a request that never reached the server. The tests go from the default folder, through
 * single fetches with various cache headers and a second manager on the same folder, to QML Image
 * items whose engine uses the factory. Tests that write to a cache use a temporary folder of their
 * own, so one test's pictures cannot satisfy another's fetch.
 */
#include "ui/image_network_factory.h"

#include "support/fake_http_server.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QNetworkDiskCache>
#include <QStandardPaths>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using Headers = QList<std::pair<QByteArray, QByteArray>>;

// A small PNG, as a picture host would send it.
QByteArray pngBytes()
{
    // The 8 by 6 size matters to the QML test, which asks for exactly half of it.
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// What a test needs from a reply, copied out so that it outlives the reply.
struct Fetched
{
    QByteArray body;
    bool fromCache = false;
};

// Runs one GET to its end. After 5 seconds without an end it returns whatever has arrived, so a
// hung request shows up as a wrong body.
Fetched fetch(QNetworkAccessManager *manager, const QUrl &url)
{
    QNetworkReply *reply = manager->get(QNetworkRequest(url));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // For a reply that has already finished, the signal is past and wait() would sit out the full
    // 5 seconds.
    if (!reply->isFinished())
        finished.wait(5000);
    Fetched out{reply->readAll(), reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool()};
    reply->deleteLater();
    return out;
}

// Looks into subfolders because QNetworkDiskCache spreads its entries over them. Folders
// themselves are not counted, so an empty cache tree gives 0.
qint64 filesUnder(const QString &folder)
{
    qint64 count = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

} // namespace

class TestImageNetworkFactory : public QObject
{
    Q_OBJECT
private slots:
    void defaultFolderIsInTheUserCache()
    {
        // Test mode points the standard locations away from the user's real folders. The expected
        // path is worked out while it is still on, so both sides of the comparison use the same
        // base.
        QStandardPaths::setTestModeEnabled(true);
        const QString folder = ImageNetworkFactory().folder();
        QCOMPARE(folder, QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images"));
        QStandardPaths::setTestModeEnabled(false);
    }

    // The second fetch of a picture comes from the disk cache, unless the
    // server said it must not be reused without asking.
    void secondFetchComesFromDisk_data()
    {
        QTest::addColumn<Headers>("headers");
        // Requests the server has seen after two fetches: 1 means the second was answered from
        // disk, 2 means it went to the server again.
        QTest::addColumn<int>("requests");
        // HTTP leaves reuse open when the server gives no cache headers; here the picture is
        // expected to be reused.
        QTest::newRow("no cache headers") << Headers{} << 1;
        QTest::newRow("max-age an hour") << Headers{{"Cache-Control", "max-age=3600"}} << 1;
        QTest::newRow("no-store") << Headers{{"Cache-Control", "no-store"}} << 2;
        QTest::newRow("no-cache") << Headers{{"Cache-Control", "no-cache"}} << 2;
        QTest::newRow("expired") << Headers{{"Expires", "Thu, 01 Jan 2015 00:00:00 GMT"}} << 2;
    }
    void secondFetchComesFromDisk()
    {
        QFETCH(Headers, headers);
        QFETCH(int, requests);
        QTemporaryDir dir;
        FakeHttpServer server;
        FakeResponse answer = FakeResponse::text(pngBytes(), 200, "image/png");
        // Added to the headers the response already has, so the content type stays.
        answer.headers += headers;
        server.route("/poster/1.png", answer);

        ImageNetworkFactory factory(dir.filePath(QStringLiteral("images")));
        // Declared after the factory and the folder, so the owner is destroyed before both, and
        // the manager parented to it goes too.
        QObject owner;
        QNetworkAccessManager *manager = factory.create(&owner);
        const QUrl url = server.url(QStringLiteral("/poster/1.png"));
        const Fetched first = fetch(manager, url);
        QCOMPARE(first.body, pngBytes());
        QVERIFY(!first.fromCache);
        const Fetched second = fetch(manager, url);
        QCOMPARE(second.body, pngBytes());
        QCOMPARE(server.requestCount("/poster/1.png"), requests);
        // The reply's own flag must agree with the server's count: from the cache exactly when one
        // request was seen.
        QCOMPARE(second.fromCache, requests == 1);
    }

    // A manager made later (the next start of the program) reads the same
    // folder; the size bound is the one given.
    void cacheOutlivesTheManager()
    {
        QTemporaryDir dir;
        FakeHttpServer server;
        server.route("/logo.png", FakeResponse::text(pngBytes(), 200, "image/png"));
        const QString folder = dir.filePath(QStringLiteral("images"));
        const QUrl url = server.url(QStringLiteral("/logo.png"));
        {
            // The inner scope destroys the first factory, owner and manager before the second set
            // is made, so only the files on disk can carry the picture over.
            ImageNetworkFactory factory(folder);
            QObject owner;
            QCOMPARE(fetch(factory.create(&owner), url).body, pngBytes());
        }
        QVERIFY(filesUnder(folder) > 0);
        // 5 * 1024 * 1024 is 5,242,880 bytes, a bound passed explicitly so that the check below
        // cannot be met by a default.
        ImageNetworkFactory factory(folder, 5 * 1024 * 1024);
        QObject owner;
        QNetworkAccessManager *manager = factory.create(&owner);
        const Fetched again = fetch(manager, url);
        QCOMPARE(again.body, pngBytes());
        QVERIFY(again.fromCache);
        // Still the single request made by the first manager.
        QCOMPARE(server.requestCount("/logo.png"), 1);
        auto *cache = qobject_cast<QNetworkDiskCache *>(manager->cache());
        QVERIFY(cache);
        QCOMPARE(cache->maximumCacheSize(), 5 * 1024 * 1024);
        // QNetworkDiskCache adds a trailing slash to the folder it is given.
        QCOMPARE(cache->cacheDirectory(), folder + QLatin1Char('/'));
    }

    // Pictures drawn by QML read through the engine's factory: a second
    // Image of the same URL (not from the in-memory picture cache) costs the
    // server nothing, and the picture is decoded at the size asked for.
    void qmlImagesReadThroughTheDiskCache()
    {
        QTemporaryDir dir;
        FakeHttpServer server;
        server.route("/cover.png", FakeResponse::text(pngBytes(), 200, "image/png"));
        // The engine does not take ownership of its factory. Declared before the engine, the
        // factory outlives it.
        ImageNetworkFactory factory(dir.filePath(QStringLiteral("images")));
        QQmlEngine engine;
        // Has to be set before the engine creates its network manager, since a manager already
        // made would not go through the factory.
        engine.setNetworkAccessManagerFactory(&factory);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\n"
                          "Image { cache: false; asynchronous: true; sourceSize.width: 4; sourceSize.height: 3 }",
                          QUrl());
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        const QUrl url = server.url(QStringLiteral("/cover.png"));
        // The first round fills the disk cache and the second must be served from it. The image is
        // destroyed at the end of each round, so the second one loads from scratch.
        for (int round = 0; round < 2; ++round) {
            std::unique_ptr<QObject> image(component.createWithInitialProperties({{"source", url}}));
            QVERIFY(image);
            // Loading is asynchronous, so the status is polled until the picture is ready.
            QTRY_COMPARE(image->property("status").toInt(), 1 /* Image.Ready */);
            // 8 by 6 decoded at 4 by 3 keeps its proportions, so both sides come out exactly as
            // asked.
            QCOMPARE(image->property("implicitWidth").toReal(), 4.0);
            QCOMPARE(image->property("implicitHeight").toReal(), 3.0);
        }
        QCOMPARE(server.requestCount("/cover.png"), 1);
    }
};

// Image items need a GUI application, so the variant without one would not do here.
QTEST_MAIN(TestImageNetworkFactory)
#include "test_image_network_factory.moc"
