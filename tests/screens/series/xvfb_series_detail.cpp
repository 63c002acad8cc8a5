// The series detail screen in a real window: several seasons, a saved
// episode, the cover from a loopback picture host through the disk cache.
// The pictures are saved beside the test.
#include "screens/series/series_detail_controller.h"

#include "downloads/download_library.h"
#include "ui/image_network_factory.h"

#include "support/fake_http_server.h"
#include "support/find_item.h"
#include "support/series_backend.h"
#include "support/shot_path.h"

#include <dlfcn.h>

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include "pelicore_qml_plugins.h"

namespace {

// A poster as a picture host would send it: a JPEG, larger than drawn.
QByteArray coverJpeg()
{
    QImage image(300, 440, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, 440);
    g.setColorAt(0, QColor("#1d3b6e"));
    g.setColorAt(1, QColor("#e0873a"));
    p.fillRect(image.rect(), g);
    p.setBrush(QColor("#f6f1d1"));
    p.setPen(Qt::NoPen);
    p.drawRect(135, 170, 30, 160);
    p.drawEllipse(QPoint(150, 160), 26, 26);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(34);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 360, 300, 60), Qt::AlignCenter, QStringLiteral("HARBOUR"));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

} // namespace

class XvfbSeriesDetail : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // As in the player's window test: keep Mesa's software driver mapped
        // at exit, so what it still holds is not reported as leaked.
        for (const char *lib : {"libGLX_mesa.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(lib, RTLD_NOW | RTLD_NODELETE);
    }

    void seriesWithSeveralSeasons()
    {
        QTemporaryDir dir;
        DownloadLibrary::setSharedDataDir(dir.filePath(QStringLiteral("library")));
        FakeHttpServer pictures;
        pictures.route("/covers/harbour.jpg", FakeResponse::text(coverJpeg(), 200, "image/jpeg"));

        auto script = std::make_shared<SeriesScript>();
        const QStringList titles{"Pilot", "The Keeper", "Episode 3", "Fog Bank", "Low Tide",
                                 "A Light in the Window of the Old Harbour Master's House at Midnight", "Salt",
                                 "Episode 8"};
        QList<Episode> first;
        for (int n = 1; n <= titles.size(); ++n)
            first << seriesEpisode(1, n, titles.at(n - 1));
        script->seasons = {{3, {}}, {1, first}, {2, {seriesEpisode(2, 1, "Return"), seriesEpisode(2, 2, "Drift")}},
                           {4, {seriesEpisode(4, 1, "Beacon")}}};
        auto state = connectedToSeries(dir.path(), script);
        QVERIFY(state);

        Series series;
        series.id = 42;
        series.name = QStringLiteral("Harbour Lights");
        series.coverUrl = pictures.url(QStringLiteral("/covers/harbour.jpg")).toString();
        series.rating = QStringLiteral("7.9");
        series.plot = QStringLiteral("A lighthouse keeper returns to the town she left twenty years ago and finds "
                                     "that the harbour still keeps its secrets, and so do the people around it.");

        // Episode 2 is already saved.
        DownloadEntry saved;
        saved.id = episodeDownloadId(state->activeServiceId().value_or(QString()), QStringLiteral("42"),
                                     QStringLiteral("1-2"));
        saved.kind = DownloadKind::episode;
        saved.title = series.name;
        saved.filePath = dir.filePath(QStringLiteral("Harbour Lights.mp4"));
        waitFor(DownloadLibrary::instance().add(saved), 5000);

        ImageNetworkFactory images(dir.filePath(QStringLiteral("images")));
        QQmlEngine engine;
        engine.setNetworkAccessManagerFactory(&images);
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Pelicore/Screens/Series/SeriesDetailScreen.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        QQuickWindow window;
        window.resize(1280, 800);
        std::unique_ptr<QObject> object(component.createWithInitialProperties(
            {{"appState", QVariant::fromValue(state.get())},
             {"request", QVariant::fromValue(new SeriesRequest(series))}}));
        auto *screen = qobject_cast<QQuickItem *>(object.get());
        QVERIFY(screen);
        screen->setParentItem(window.contentItem());
        screen->setSize(QSizeF(1280, 800));
        window.show();
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        screen->forceActiveFocus();

        auto *cover = findItem(screen, QStringLiteral("seriesCover"));
        QVERIFY(cover);
        QTRY_COMPARE(cover->property("status").toInt(), 1 /* Image.Ready */);
        // Decoded at the drawn size, not the host's 300 × 440.
        QCOMPARE(cover->property("implicitWidth").toReal(), 150.0);
        QTRY_COMPARE(window.activeFocusItem()->objectName(), QStringLiteral("episodeRow_0"));
        QVERIFY(findItem(screen, QStringLiteral("savedMark")));
        QTest::qWait(300);

        const QImage shot = window.grabWindow();
        QVERIFY(shot.save(shotPath(QStringLiteral("series_detail.png"))));
        // The cover is drawn where it belongs: the top of the poster is the dark blue of the picture.
        const QPoint inCover = cover->mapToScene(QPointF(75, 10)).toPoint() * shot.devicePixelRatio();
        const QColor top = shot.pixelColor(inCover);
        QVERIFY2(top.blue() > top.red() + 20, qPrintable(top.name()));

        // The empty season's tab.
        auto *emptyTab = findItem(screen, QStringLiteral("seasonTab_2"));
        QVERIFY(emptyTab);
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier,
                          emptyTab->mapToScene(QPointF(emptyTab->width() / 2, emptyTab->height() / 2)).toPoint());
        auto *notice = findItem(screen, QStringLiteral("emptySeasonNotice"));
        QVERIFY(notice);
        QTRY_VERIFY(notice->isVisible());
        // The rows under the focus went; the keys stay on the season's tab.
        QTRY_COMPARE(window.activeFocusItem(), emptyTab);
        QTest::qWait(200);
        QVERIFY(window.grabWindow().save(shotPath(QStringLiteral("series_detail_empty_season.png"))));

        // The picture host was asked once.
        QCOMPARE(pictures.requestCount("/covers/harbour.jpg"), 1);
    }
};

QTEST_MAIN(XvfbSeriesDetail)
#include "xvfb_series_detail.moc"
