/*
 * Runs ImageNetworkFactory's managers against a local HTTP server and checks where pictures are
 * cached, when a stored one is reused, which addresses and redirects yield nothing, and where a
 * download is cut off. The cache tests hand the factory a folder inside a QTemporaryDir, load the
 * same URL twice and then ask the server how many requests it saw. That count is the real
 * evidence, because the body is the same whether it came from disk or from the network. The
 * refusal tests instead look for an error or an empty body where a real picture was on offer.
 */
#include "ui/image_network_factory.h"

#include "support/fake_http_server.h"
#include "support/small_png.h"
#include "ui/endless_picture_server.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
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

struct Fetched
{
    QByteArray body;
    bool fromCache = false;
};

// Blocks until the reply ends or five seconds pass, then returns whatever was read. Neither a
// timeout nor an error is reported, so a caller notices them only through the body.
Fetched fetch(QNetworkAccessManager *manager, const QUrl &url)
{
    QNetworkReply *reply = manager->get(QNetworkRequest(url));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // QSignalSpy::wait() wants a new emission, so waiting on a reply that has already finished
    // would use up the whole five seconds.
    if (!reply->isFinished())
        finished.wait(5000);
    // An attribute that was not set is an invalid QVariant, which toBool() turns into false,
    // meaning "from the network".
    Fetched out{reply->readAll(), reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool()};
    reply->deleteLater();
    return out;
}

// Counts through subfolders because QNetworkDiskCache spreads its files over nested directories. A
// folder that does not exist counts as 0.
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

// The class has no members: each test builds what it needs on the stack, so the tests can run
// alone or in any order. A slot ending in _data supplies the rows for the slot of the same name.
class TestImageNetworkFactory : public QObject
{
    Q_OBJECT
private slots:
    void defaultFolderIsInTheUserCache()
    {
        // Test mode moves the standard locations away from the user's own files. It holds for the
        // whole process, so it is switched off again below, and the expected path must be worked
        // out while it is still on.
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
        // The server's total after both fetches: 1 means the second was answered from disk, 2
        // means the server was asked again. An answer without any cache headers counts as
        // reusable.
        QTest::addColumn<int>("requests");
        QTest::newRow("no cache headers") << Headers{} << 1;
        QTest::newRow("max-age an hour") << Headers{{"Cache-Control", "max-age=3600"}} << 1;
        QTest::newRow("no-store") << Headers{{"Cache-Control", "no-store"}} << 2;
        QTest::newRow("no-cache") << Headers{{"Cache-Control", "no-cache"}} << 2;
        // The date is long past, so the entry is already stale when it is stored.
        QTest::newRow("expired") << Headers{{"Expires", "Thu, 01 Jan 2015 00:00:00 GMT"}} << 2;
    }
    void secondFetchComesFromDisk()
    {
        QFETCH(Headers, headers);
        QFETCH(int, requests);
        QTemporaryDir dir;
        FakeHttpServer server;
        FakeResponse answer = FakeResponse::text(smallPngBytes(), 200, "image/png");
        // Appended rather than assigned, so that headers text() may have set are kept.
        answer.headers += headers;
        server.route("/poster/1.png", answer);

        ImageNetworkFactory factory(dir.filePath(QStringLiteral("images")));
        // Passed as the manager's parent. Declared after the folder, the server and the factory,
        // it is destroyed before them, so the manager goes while they still exist.
        QObject owner;
        QNetworkAccessManager *manager = factory.create(&owner);
        const QUrl url = server.url(QStringLiteral("/poster/1.png"));
        const Fetched first = fetch(manager, url);
        QCOMPARE(first.body, smallPngBytes());
        // Shows that the folder started empty; otherwise the request count below would prove
        // nothing.
        QVERIFY(!first.fromCache);
        const Fetched second = fetch(manager, url);
        QCOMPARE(second.body, smallPngBytes());
        QCOMPARE(server.requestCount("/poster/1.png"), requests);
        // Ties the reply's own flag to the count: with max-age=3600 there is 1 request and the
        // flag must be true, with no-store there are 2 and it must be false.
        QCOMPARE(second.fromCache, requests == 1);
    }

    // A manager made later (the next start of the program) reads the same
    // folder; the size bound is the one given.
    void cacheOutlivesTheManager()
    {
        QTemporaryDir dir;
        FakeHttpServer server;
        server.route("/logo.png", FakeResponse::text(smallPngBytes(), 200, "image/png"));
        const QString folder = dir.filePath(QStringLiteral("images"));
        const QUrl url = server.url(QStringLiteral("/logo.png"));
        {
            // The inner scope ends this factory and its manager before the second pair is made, so
            // the second can know the picture only from the files.
            ImageNetworkFactory factory(folder);
            QObject owner;
            QCOMPARE(fetch(factory.create(&owner), url).body, smallPngBytes());
        }
        // Separates a picture that was never written from one that was written but not read back.
        QVERIFY(filesUnder(folder) > 0);
        ImageNetworkFactory factory(folder, 5 * 1024 * 1024);
        QObject owner;
        QNetworkAccessManager *manager = factory.create(&owner);
        const Fetched again = fetch(manager, url);
        QCOMPARE(again.body, smallPngBytes());
        QVERIFY(again.fromCache);
        QCOMPARE(server.requestCount("/logo.png"), 1);
        auto *cache = qobject_cast<QNetworkDiskCache *>(manager->cache());
        QVERIFY(cache);
        QCOMPARE(cache->maximumCacheSize(), 5 * 1024 * 1024);
        // QNetworkDiskCache ends its directory with a slash, although the folder was given without
        // one.
        QCOMPARE(cache->cacheDirectory(), folder + QLatin1Char('/'));
    }

    // Pictures drawn by QML read through the engine's factory: a second
    // Image of the same URL (not from the in-memory picture cache) costs the
    // server nothing, and the picture is decoded at the size asked for.
    void qmlImagesReadThroughTheDiskCache()
    {
        QTemporaryDir dir;
        FakeHttpServer server;
        server.route("/cover.png", FakeResponse::text(smallPngBytes(), 200, "image/png"));
        ImageNetworkFactory factory(dir.filePath(QStringLiteral("images")));
        QQmlEngine engine;
        // The engine does not own the factory, which must outlive it; hence the factory is
        // declared first.
        engine.setNetworkAccessManagerFactory(&factory);
        QQmlComponent component(&engine);
        // With the default cache: true the second Image could be served from memory, and the
        // request count would say nothing about the disk.
        component.setData("import QtQuick\n"
                          "Image { cache: false; asynchronous: true; sourceSize.width: 4; sourceSize.height: 3 }",
                          QUrl());
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        const QUrl url = server.url(QStringLiteral("/cover.png"));
        for (int round = 0; round < 2; ++round) {
            // Each round destroys its Image before the next begins, so round 1 has to load the
            // picture anew.
            std::unique_ptr<QObject> image(component.createWithInitialProperties({{"source", url}}));
            QVERIFY(image);
            QTRY_COMPARE(image->property("status").toInt(), 1 /* Image.Ready */);
            QCOMPARE(image->property("implicitWidth").toReal(), 4.0);
            QCOMPARE(image->property("implicitHeight").toReal(), 3.0);
        }
        QCOMPARE(server.requestCount("/cover.png"), 1);
    }

    // Only web addresses are fetched: a local file, a data: or qrc: address
    // or another protocol gives an error and no bytes.
    void refusesAddressesOffTheWeb_data()
    {
        QTest::addColumn<QString>("address");
        // LOCAL is a placeholder, since the temporary path is known only once the test body runs.
        QTest::newRow("local file") << QStringLiteral("file:LOCAL");
        QTest::newRow("local file, upper case") << QStringLiteral("FILE:LOCAL");
        // A complete, valid picture, so an empty result can only come from refusing the address.
        QTest::newRow("data") << QStringLiteral("data:image/png;base64,") + QString::fromLatin1(smallPngBytes().toBase64());
        QTest::newRow("resource") << QStringLiteral("qrc:/img/home-bg.jpg");
        QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1:1/poster.png");
    }
    void refusesAddressesOffTheWeb()
    {
        QFETCH(QString, address);
        QTemporaryDir dir;
        const QString local = dir.filePath(QStringLiteral("poster.png"));
        QFile file(local);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(smallPngBytes());
        file.close();
        // path() begins with a slash: /tmp/x/poster.png turns file:LOCAL into
        // file:/tmp/x/poster.png, which names the real file written above.
        address.replace(QStringLiteral("LOCAL"), QUrl::fromLocalFile(local).path());
        ImageNetworkFactory factory(dir.filePath(QStringLiteral("images")));
        QObject owner;
        QNetworkAccessManager *manager = factory.create(&owner);
        std::unique_ptr<QNetworkReply> reply(manager->get(QNetworkRequest(QUrl(address))));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        // A refusal may already be finished when get() returns or may finish later; both are
        // accepted, and the first skips the wait.
        QVERIFY(reply->isFinished() || finished.wait(5000));
        QVERIFY(reply->error() != QNetworkReply::NoError);
        QCOMPARE(reply->readAll(), QByteArray());
    }

    // A redirect is followed only to another web address, and never from
    // https down to http.
    void redirectsStayOnTheWeb_data()
    {
        QTest::addColumn<QByteArray>("location");
        QTest::addColumn<bool>("followed");
        QTest::newRow("to a local file") << QByteArray("file:LOCAL") << false;
        QTest::newRow("to data") << QByteArray("data:image/png;base64,") + smallPngBytes().toBase64() << false;
        // A relative location, resolved against /moved.png on the same server, so it leads to the
        // /real.png route.
        QTest::newRow("to another web picture") << QByteArray("/real.png") << true;
    }
    void redirectsStayOnTheWeb()
    {
        QFETCH(QByteArray, location);
        QFETCH(bool, followed);
        QTemporaryDir dir;
        const QString local = dir.filePath(QStringLiteral("poster.png"));
        QFile file(local);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(smallPngBytes());
        file.close();
        location.replace("LOCAL", QUrl::fromLocalFile(local).path().toUtf8());
        FakeHttpServer server;
        server.route("/moved.png", FakeResponse::redirect(location));
        server.route("/real.png", FakeResponse::text(smallPngBytes(), 200, "image/png"));
        ImageNetworkFactory factory(dir.filePath(QStringLiteral("images")));
        QObject owner;
        const Fetched got = fetch(factory.create(&owner), server.url(QStringLiteral("/moved.png")));
        QCOMPARE(got.body, followed ? smallPngBytes() : QByteArray());
    }

    // A picture larger than the cap is given up, whether its head says so
    // or the body just keeps coming; what was read stays near the cap. One
    // just under the cap arrives whole.
    void oversizePicturesAreGivenUp_data()
    {
        QTest::addColumn<int>("framing");
        QTest::addColumn<qint64>("announced");
        QTest::newRow("endless, no length") << int(EndlessPictureServer::Framing::NoLength) << qint64(0);
        QTest::newRow("endless, chunked") << int(EndlessPictureServer::Framing::Chunked) << qint64(0);
        // 1 << 30 is 1,073,741,824 bytes, 512 times the cap used in the test. The endless rows
        // pass 0 because they announce no length.
        QTest::newRow("announces 1 GB") << int(EndlessPictureServer::Framing::AnnouncedLength) << (qint64(1) << 30);
    }
    void oversizePicturesAreGivenUp()
    {
        QFETCH(int, framing);
        QFETCH(qint64, announced);
        constexpr qint64 cap = 2 * 1024 * 1024;
        QTemporaryDir dir;
        EndlessPictureServer server(EndlessPictureServer::Framing(framing), announced);
        // The cap is the third argument, so the disk bound before it has to be spelled out. A
        // small cap keeps the amount of data low.
        ImageNetworkFactory factory(dir.filePath(QStringLiteral("images")), ImageNetworkFactory::kDefaultMaxBytes, cap);
        QObject owner;
        QNetworkAccessManager *manager = factory.create(&owner);
        std::unique_ptr<QNetworkReply> reply(manager->get(QNetworkRequest(server.url())));
        qint64 received = 0;
        connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(), [&](qint64 n, qint64) { received = n; });
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        QVERIFY(finished.wait(20000));
        QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
        // Never more than the reply reads ahead (twice the cap), and a piece.
        constexpr qint64 bound = 2 * cap + 256 * 1024;
        // With a cap of 2,097,152 bytes the bound comes to 4,456,448.
        QVERIFY2(received <= bound, qPrintable(QString::number(received)));
        QVERIFY(!reply->isOpen() || reply->bytesAvailable() <= bound);
        // The error alone shows only the client's side. The server must also see the connection
        // dropped, which can take further turns of the event loop.
        QTRY_VERIFY(server.clientGone());
    }
    void pictureUnderTheCapArrivesWhole()
    {
        constexpr qint64 cap = 2 * 1024 * 1024;
        QTemporaryDir dir;
        FakeHttpServer server;
        // The padding brings the body to cap - 1, that is 2,097,151 bytes. The zeros after the
        // picture do no harm, as nothing here decodes it.
        const QByteArray body = smallPngBytes() + QByteArray(cap - smallPngBytes().size() - 1, '\0');
        server.route("/big.png", FakeResponse::text(body, 200, "image/png"));
        ImageNetworkFactory factory(dir.filePath(QStringLiteral("images")), ImageNetworkFactory::kDefaultMaxBytes, cap);
        QObject owner;
        QCOMPARE(fetch(factory.create(&owner), server.url(QStringLiteral("/big.png"))).body, body);
    }
};

QTEST_MAIN(TestImageNetworkFactory)
#include "test_image_network_factory.moc"
