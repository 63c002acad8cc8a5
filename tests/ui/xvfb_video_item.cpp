// The video item under a real X server (Xvfb, Mesa software OpenGL): a test
// clip plays in it with a QML overlay on top, and the grabbed picture shows
// video pixels under the overlay.

#include "support/media_clips.h"
#include "ui/video/mpv_video_item.h"

#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQmlEngineExtensionPlugin>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>

#include "pelicore_qml_plugins.h"

namespace {

const char *kScene = R"(
import QtQuick
import Pelicore.Ui
Rectangle {
    width: 640; height: 360
    color: "black"
    property alias view: view
    VideoView { id: view; anchors.fill: parent }
    Rectangle {
        objectName: "overlay"
        x: 20; y: 120; width: 240; height: 80
        color: Qt.rgba(0.1, 0.9, 1.0, 0.35)
        border.color: "#29E7FF"; border.width: 2
        Text { anchors.centerIn: parent; text: "OVERLAY"; color: "white"; font.pixelSize: 22 }
    }
}
)";

// Share of pixels in `rect` that are clearly not black.
double nonBlackShare(const QImage &image, const QRect &rect)
{
    int lit = 0;
    int total = 0;
    for (int y = rect.top(); y <= rect.bottom(); y += 2) {
        for (int x = rect.left(); x <= rect.right(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() + c.green() + c.blue() > 60)
                ++lit;
            ++total;
        }
    }
    return total ? double(lit) / total : 0.0;
}

// Number of distinct (coarse) colours in `rect`: a flat fill has one or two.
int colourVariety(const QImage &image, const QRect &rect)
{
    QSet<int> seen;
    for (int y = rect.top(); y <= rect.bottom(); y += 3)
        for (int x = rect.left(); x <= rect.right(); x += 3) {
            const QColor c = image.pixelColor(x, y);
            seen.insert((c.red() / 32) << 6 | (c.green() / 32) << 3 | (c.blue() / 32));
        }
    return int(seen.size());
}

double meanRed(const QImage &image, const QRect &rect)
{
    double sum = 0;
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x, ++n)
            sum += image.pixelColor(x, y).red();
    return n ? sum / n : 0;
}

// VmRSS and VmHWM of this process.
QString residentMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    QStringList parts;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS") || line.startsWith("VmHWM"))
            parts << QString::fromLatin1(line.simplified());
    return parts.join(QStringLiteral(", "));
}

} // namespace

class XvfbVideoItem : public QObject
{
    Q_OBJECT
private slots:
    void playsUnderOverlay()
    {
        if (!media_clips::haveFfmpeg())
            QSKIP("ffmpeg is not installed");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // PELICORE_VIDEO_TEST_SIZE=1920x1080 plays a bigger clip (for measuring).
        QSize clipSize(640, 360);
        const QStringList wanted = qEnvironmentVariable("PELICORE_VIDEO_TEST_SIZE").split(QLatin1Char('x'));
        if (wanted.size() == 2 && wanted[0].toInt() > 0 && wanted[1].toInt() > 0)
            clipSize = QSize(wanted[0].toInt(), wanted[1].toInt());
        const QString clip = media_clips::makeClip(dir.path(), QStringLiteral("clip.mp4"), 6, clipSize.width(),
                                                   clipSize.height());
        QVERIFY(!clip.isEmpty());

        QQuickView view;
        view.engine()->addImportPath(QStringLiteral("qrc:/"));
        QFile sceneFile(QDir(dir.path()).filePath(QStringLiteral("scene.qml")));
        QVERIFY(sceneFile.open(QIODevice::WriteOnly));
        sceneFile.write(kScene);
        sceneFile.close();
        view.setSource(QUrl::fromLocalFile(sceneFile.fileName()));
        QVERIFY2(view.status() == QQuickView::Ready, qPrintable(view.errors().isEmpty() ? QString() : view.errors().first().toString()));
        QObject *root = view.rootObject();
        QVERIFY(root);
        view.resize(640, 360);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        auto *item = root->property("view").value<MpvVideoItem *>();
        QVERIFY(item);
        MpvEngine::Options options;
        options.audioOutput = "null"; // no sound device under Xvfb
        auto *engine = new MpvEngine(options, root);
        item->setEngine(engine);
        // Opened at once, as screens do: the open waits for the render context.
        engine->openLocalFile(clip);
        QTRY_VERIFY_WITH_TIMEOUT(item->ready(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(engine->state().playing && engine->state().hasVideo, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(engine->state().position > std::chrono::milliseconds(800), 30000);
        QTest::qWait(200);
        qInfo("playing a %dx%d clip: %s", clipSize.width(), clipSize.height(), qPrintable(residentMemory()));

        const QImage shot = view.grabWindow();
        QVERIFY(!shot.isNull());
        const QString out = QDir::current().filePath(QStringLiteral("video_item_under_overlay.png"));
        shot.save(out);
        qInfo("saved %s (%dx%d)", qPrintable(out), shot.width(), shot.height());

        const QRect overlay(24, 124, 232, 72);
        const QRect elsewhere(300, 150, 300, 180);
        const double underOverlay = nonBlackShare(shot, overlay);
        const double videoArea = nonBlackShare(shot, elsewhere);
        qInfo("non-black share: under the overlay %.2f, elsewhere %.2f; colours under the overlay %d", underOverlay,
              videoArea, colourVariety(shot, overlay));
        QVERIFY(videoArea > 0.5);
        QVERIFY(underOverlay > 0.5);
        // The test pattern shows through the translucent overlay: many colours,
        // not the overlay's flat tint over black.
        QVERIFY(colourVariety(shot, overlay) >= 6);
        // Upright: the test pattern's dark time-code box is at the top left,
        // the red bar at the bottom left (box measured for the default size).
        if (clipSize != QSize(640, 360))
            return;
        const double topLeftRed = meanRed(shot, QRect(6, 6, 80, 24));
        const double bottomLeftRed = meanRed(shot, QRect(6, 330, 80, 24));
        qInfo("mean red: top left %.0f, bottom left %.0f", topLeftRed, bottomLeftRed);
        QVERIFY(topLeftRed < 150);
        QVERIFY(bottomLeftRed > 200);
        engine->dispose();
    }
};

int main(int argc, char *argv[])
{
    // Mesa unloads its software driver when the display closes; what the
    // driver still holds then looks leaked to LeakSanitizer. Keeping it (and
    // libsensors, which it loads) mapped keeps those blocks reachable.
    for (const char *lib : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "libsensors.so.5"})
        dlopen(lib, RTLD_LAZY | RTLD_NODELETE);

    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    XvfbVideoItem test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "xvfb_video_item.moc"
