// The download screens under a real X server: an AES-128 HLS stream made by
// ffmpeg and served on 127.0.0.1 is saved to the end on the real download
// screen, then shows as a card on the saved downloads screen. Screenshots are
// left in the build tree.

#include "core/keep_awake.h"
#include "downloads/download_library.h"
#include "screens/downloads/download_controller.h"
#include "screens/downloads/downloads_controller.h"
#include "ui/navigation.h"
#include "ui/screen_requests.h"

#include "support/fake_http_server.h"
#include "support/find_item.h"
#include "support/media_clips.h"
#include "support/shot_path.h"

#include <dlfcn.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "pelicore_qml_plugins.h"

namespace {

// Draws the poster at 214 x 320, the width the wide layout gives it. The painter is ended before
// the image is saved, and the format is named because a QBuffer has no file suffix to tell it
// from.
QByteArray posterPng()
{
    QImage image(214, 320, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 214, 320);
    g.setColorAt(0, QColor("#3D8BFF"));
    g.setColorAt(1, QColor("#9A6BFF"));
    p.fillRect(image.rect(), g);
    p.setPen(Qt::white);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 22, QFont::Bold));
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("TEST\nCARD"));
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Gives a text naming the item when it is not found, so a failed comparison says which one is
// missing and no null pointer is followed.
QString itemText(QQuickItem *screen, const QString &name)
{
    QQuickItem *item = findItem(screen, name);
    return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
}

} // namespace

// The two tests build on each other. Qt Test runs them in the order they are declared: the first
// downloads a stream into the shared library, and the second shows that entry in the grid beside
// one it adds itself. For this reason the directories belong to the class and are not renewed
// between tests.
class XvfbDownloadScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Keep Mesa's software driver mapped so its allocations at exit are
        // attributed to it in the leak report (as in the player test).
        for (const char *lib : {"libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(lib, RTLD_NOW | RTLD_NODELETE);
        QVERIFY(m_data.isValid() && m_videos.isValid());
        qputenv("PELICORE_DOWNLOAD_DIR", m_videos.path().toUtf8());
        DownloadLibrary::setSharedDataDir(m_data.path());
        DownloadLibrary::instance().setSweepOnLoad(false);
    }

    void encryptedHlsRunsToTheEnd()
    {
        if (!media_clips::haveFfmpeg())
            QSKIP("ffmpeg is not installed");
        // Declared before the server, so the directory outlives the handler that reads files from
        // it.
        QTemporaryDir hls;
        FakeHttpServer server;
        // The server has to exist first, because the address of the key, which includes the
        // server's base address, is handed over when the stream is made.
        QVERIFY(media_clips::makeEncryptedHls(hls.path(), server.baseUrl() + QStringLiteral("/keys/enc.key"), 8));
        const QByteArray poster = posterPng();
        const QString folder = hls.path();
        // Captures copies of the folder and the poster, so the handler does not depend on the
        // local variables.
        server.setHandler([folder, poster](const FakeRequest &request) {
            const QString path = QString::fromUtf8(request.path());
            if (path == QLatin1String("/poster.png"))
                return FakeResponse::text(poster, 200, "image/png");
            // Only the last part of the path counts: "/vod/index.m3u8" gives index.m3u8 and
            // "/keys/enc.key" gives enc.key, both read from the one folder.
            const QString name = path.section(QLatin1Char('/'), -1);
            QFile file(QDir(folder).filePath(name));
            // A path ending in a slash gives an empty name, which would stand for the folder
            // itself, so it is answered with 404 like a file that does not exist.
            if (name.isEmpty() || !file.open(QIODevice::ReadOnly))
                return FakeResponse::text("missing", 404);
            FakeResponse r = FakeResponse::text(file.readAll(), 200,
                                                name.endsWith(QLatin1String(".m3u8")) ? "application/vnd.apple.mpegurl"
                                                : name.endsWith(QLatin1String(".key")) ? "application/octet-stream"
                                                                                        : "video/mp2t");
            // Slow parts, so the screen can be seen while it works.
            if (name.endsWith(QLatin1String(".ts")))
                r.delayMs = 700;
            return r;
        });

        DownloadRequest r;
        r.id = movieDownloadId(QStringLiteral("svc"), QStringLiteral("7"));
        r.title = QStringLiteral("The Test Card");
        r.subtitle = QStringLiteral("★ 8.1");
        r.poster = server.baseUrl() + QStringLiteral("/poster.png");
        r.serviceId = QStringLiteral("svc");
        r.serviceName = QStringLiteral("Loopback TV");
        const QString url = server.baseUrl() + QStringLiteral("/vod/index.m3u8");
        // The address comes from a coroutine that has nothing to await, so it is handed over as
        // soon as the provider runs.
        r.linkProvider = [url]() -> QCoro::Task<StreamSource> { co_return StreamSource{url, {}}; };
        auto *request = new DownloadScreenRequest(r);
        // Watches for the request being finished, which must have happened exactly once when the
        // screen has been destroyed at the end of the test.
        QSignalSpy closed(request, &DownloadScreenRequest::finished);

        QQmlEngine qml;
        QQuickWindow window;
        window.resize(1280, 860);
        qml.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&qml, QUrl(QStringLiteral("qrc:/Pelicore/Screens/Downloads/DownloadScreen.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        // The request is passed as an initial property, so it is already set when the screen's
        // completion handlers run.
        std::unique_ptr<QObject> object(
            component.createWithInitialProperties({{QStringLiteral("request"), QVariant::fromValue(request)}}));
        auto *screen = qobject_cast<QQuickItem *>(object.get());
        QVERIFY2(screen, qPrintable(component.errorString()));
        screen->setParentItem(window.contentItem());
        screen->setSize(QSizeF(1280, 860));
        window.show();
        window.requestActivate();
        // Waits for the window to be active and not merely exposed, as the checks of
        // hasActiveFocus() below depend on it.
        QVERIFY(QTest::qWaitForWindowActive(&window));

        auto *controller = screen->property("controller").value<DownloadController *>();
        QVERIFY(controller);
        // Waits for the moment when three parts are done and leaves the total open. The delay on
        // each .ts answer keeps the download running long enough for the checks that follow.
        QTRY_VERIFY_WITH_TIMEOUT(controller->statistics()->value(QStringLiteral("Parts")).startsWith(QLatin1String("3 of ")),
                                 20'000);
        QCOMPARE(itemText(screen, QStringLiteral("downloadState")), QStringLiteral("DOWNLOADING"));
        QVERIFY(findItem(screen, QStringLiteral("downloadHint"))->isVisible());
        QVERIFY(itemText(screen, QStringLiteral("downloadPercent")).endsWith(QLatin1Char('%')));
        QQuickItem *stop = findItem(screen, QStringLiteral("downloadButton_stop"));
        QVERIFY(stop && stop->hasActiveFocus());
        QTest::qWait(400); // the bar eases to its value
        QVERIFY(window.grabWindow().save(shotPath(QStringLiteral("download_during.png"))));

        // Escape while it runs asks first; "Keep downloading" goes on.
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(controller->confirmingStop());
        // Popups are drawn in the window's overlay and not below the screen item, so the search
        // starts at the window's content item. It is repeated on each try because the dialog's
        // items may not exist yet.
        QQuickItem *dialogTitle = nullptr;
        QTRY_VERIFY((dialogTitle = findItem(window.contentItem(), QStringLiteral("confirmTitle")))
                    && dialogTitle->isVisible());
        QCOMPARE(dialogTitle->property("text").toString(), QStringLiteral("Stop this download?"));
        QTest::qWait(300);
        QVERIFY(window.grabWindow().save(shotPath(QStringLiteral("download_stop_question.png"))));
        // "Keep downloading" takes the focus once the dialog has finished opening.
        QQuickItem *keep = nullptr;
        QTRY_VERIFY((keep = findItem(window.contentItem(), QStringLiteral("confirmNo"))) && keep->hasActiveFocus());
        // Return presses "Keep downloading", which has the focus, so the question closes and the
        // download goes on.
        QTest::keyClick(&window, Qt::Key_Return);
        QVERIFY(!controller->confirmingStop());

        QTRY_COMPARE_WITH_TIMEOUT(controller->phase(), QStringLiteral("done"), 60'000);
        // The end of the download and its entry in the library are separate steps; the entries
        // read below need the second one.
        QTRY_VERIFY(controller->recorded());
        QTRY_COMPARE(itemText(screen, QStringLiteral("downloadPercent")), QStringLiteral("100%"));
        QCOMPARE(itemText(screen, QStringLiteral("downloadState")), QStringLiteral("SAVED — READY TO WATCH"));
        QVERIFY(!findItem(screen, QStringLiteral("downloadHint"))->isVisible());
        QQuickItem *play = nullptr;
        // The focus has to move from the stop button to the play button, so that Return would play
        // the title straight away.
        QTRY_VERIFY((play = findItem(screen, QStringLiteral("downloadButton_play"))) && play->hasActiveFocus());
        QCOMPARE(play->opacity(), 1.0);
        QCOMPARE(controller->statistics()->value(QStringLiteral("Time left")), QStringLiteral("Done"));
        QVERIFY(controller->statistics()->value(QStringLiteral("Speed")).endsWith(QLatin1String("/s avg")));

        // The saved file is the decrypted stream: MPEG-TS packets from the first byte.
        const QList<DownloadEntry> entries = DownloadLibrary::instance().entries();
        QCOMPARE(entries.size(), 1);
        QFile saved(entries.first().filePath);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        QVERIFY(bytes.size() > 10'000);
        // An MPEG-TS packet is 188 bytes long and starts with 0x47. A part with its AES padding
        // left in would be 1 to 16 bytes too long and would shift every packet after it.
        QVERIFY(bytes.size() % 188 == 0);
        // Looks at every 97th packet: 188 * 97 = 18'236 bytes is a whole number of packets, so
        // each step lands on a packet start again.
        for (qsizetype i = 0; i < bytes.size(); i += 188 * 97)
            QCOMPARE(quint8(bytes.at(i)), quint8(0x47));
        QCOMPARE(entries.first().bytes, bytes.size());
        QCOMPARE(entries.first().title, QStringLiteral("The Test Card"));
        // No partial file may be left beside the finished one.
        QVERIFY(QDir(m_videos.path()).entryList({QStringLiteral("*.part")}, QDir::Files).isEmpty());
        QTest::qWait(500); // the bar's easing and the poster
        QVERIFY(window.grabWindow().save(shotPath(QStringLiteral("download_done.png"))));

        // Poster beside the details from 900 pixels, above them below that.
        QQuickItem *posterItem = findItem(screen, QStringLiteral("downloadPoster"));
        QVERIFY(posterItem);
        QCOMPARE(posterItem->x(), 0.0);
        QCOMPARE(posterItem->width(), 214.0);
        // 899 is the last width with the narrow layout: the poster shrinks to 150 and no longer
        // sits at the left edge.
        window.resize(899, 860);
        screen->setSize(QSizeF(899, 860));
        QTRY_COMPARE(posterItem->width(), 150.0);
        QVERIFY(posterItem->x() > 0);
        QTest::qWait(200);
        QVERIFY(window.grabWindow().save(shotPath(QStringLiteral("download_done_narrow.png"))));
        // Only the screen is widened while the window stays at 899, so the layout must follow the
        // width of the screen item. At exactly 900 the wide layout is back.
        screen->setSize(QSizeF(900, 860));
        QTRY_COMPARE(posterItem->width(), 214.0);

        // Ended: Escape closes at once (the root pops the screen on back()).
        QSignalSpy back(&Navigation::instance(), &Navigation::backRequested);
        QTest::keyClick(&window, Qt::Key_Escape);
        QCOMPARE(back.size(), 1);
        QVERIFY(!controller->confirmingStop());
        // Nothing pops the screen in this test, so it is destroyed by hand; after that the request
        // must have been finished.
        object.reset();
        QCOMPARE(closed.size(), 1);
    }

    void savedDownloadsGrid()
    {
        // Without ffmpeg the first test is skipped and leaves no entry, so this one is skipped as
        // well.
        if (DownloadLibrary::instance().entries().isEmpty())
            QSKIP("needs the download of the previous test");
        // A second, progressive title beside the saved stream.
        const QString other = m_videos.path() + QStringLiteral("/Night Train.mp4");
        QFile f(other);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3'500'000, 'v'));
        // Closing writes out what is still buffered, so the file has its full size before its
        // entry is added.
        f.close();
        DownloadEntry e;
        // The same service with another number gives a different id, so this entry stands beside
        // the first one and does not replace it.
        e.id = movieDownloadId(QStringLiteral("svc"), QStringLiteral("8"));
        e.title = QStringLiteral("Night Train to Lisbon");
        e.subtitle = QStringLiteral("★ 6.8");
        e.serviceName = QStringLiteral("Loopback TV");
        e.filePath = other;
        e.bytes = 3'500'000;
        e.savedAt = QDateTime::currentDateTime().addDays(-3);
        bool added = false;
        // The lambda captures nothing and takes parameters instead: they are copied into the
        // coroutine, while captures would be gone with the temporary lambda. A QCoro task keeps
        // running when its Task object is dropped, and `added`, passed by reference, tells when it
        // has ended.
        [](DownloadEntry e, bool &added) -> QCoro::Task<void> {
            co_await DownloadLibrary::instance().add(e);
            added = true;
        }(e, added);
        QTRY_VERIFY(added);

        QQmlEngine qml;
        QQuickWindow window;
        window.resize(1280, 720);
        qml.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&qml, QUrl(QStringLiteral("qrc:/Pelicore/Screens/Downloads/DownloadsScreen.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> object(component.create());
        auto *screen = qobject_cast<QQuickItem *>(object.get());
        QVERIFY2(screen, qPrintable(component.errorString()));
        screen->setParentItem(window.contentItem());
        screen->setSize(QSizeF(1280, 720));
        window.show();
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto *controller = screen->property("controller").value<DownloadsController *>();
        QVERIFY(controller);
        QTRY_VERIFY(controller->loaded());
        // The size of the encoded stream is not fixed, so the expected text is worked out from the
        // library's own total.
        QCOMPARE(itemText(screen, QStringLiteral("downloadsSummary")),
                 QStringLiteral("2 titles · %1 on this PC").arg(formatBytes(double(DownloadLibrary::instance().totalBytes()))));
        QQuickItem *grid = findItem(screen, QStringLiteral("downloadsGrid"));
        QVERIFY(grid && grid->isVisible());
        QCOMPARE(grid->property("count").toInt(), 2);
        QCOMPARE(grid->property("columns").toInt(), 4); // 1236 px: four cards of at most 320
        // 1236 / 4 = 309 before any gaps, which is within the limit; three columns would give 412.
        QVERIFY(grid->property("cardWidth").toReal() <= 320.0);
        QTest::qWait(500);
        QVERIFY(window.grabWindow().save(shotPath(QStringLiteral("downloads_grid.png"))));

        // Delete asks first; "Delete" removes the card and the file.
        QTest::keyClick(&window, Qt::Key_Tab);
        // Row 0 is the title added last, although its savedAt lies three days back.
        controller->askDelete(0);
        QQuickItem *text = nullptr;
        // 3'500'000 / 1024 / 1024 is about 3.34, which the question shows as 3.3 MB.
        QTRY_VERIFY((text = findItem(window.contentItem(), QStringLiteral("confirmText"))) && text->isVisible());
        QCOMPARE(text->property("text").toString(),
                 QStringLiteral("\"Night Train to Lisbon\" (3.3 MB) will be removed from this PC."));
        QTest::qWait(300);
        QVERIFY(window.grabWindow().save(shotPath(QStringLiteral("downloads_delete_question.png"))));
        controller->answerDelete(true);
        QTRY_COMPARE(grid->property("count").toInt(), 1);
        QVERIFY(!QFileInfo::exists(other));
    }

    // The screen lets the display sleep again after a short delay; wait for
    // it so that no pending wait is left when the program ends.
    void cleanupTestCase() { QTRY_VERIFY_WITH_TIMEOUT(!KeepAwake::instance().releasePending(), 10000); }

private:
    // Both directories live as long as the test object, so the file saved by the first test is
    // still there for the second.
    QTemporaryDir m_data;
    QTemporaryDir m_videos;
};

QTEST_MAIN(XvfbDownloadScreen)
#include "xvfb_download_screen.moc"
