// The reference of the start-up figure: a bare Qt Quick window (one
// rectangle and one line of text) that logs the moment its first frame was
// swapped, in the same form as the program's start-up log.
#include <QDateTime>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>

int main(int argc, char **argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(QByteArrayLiteral("import QtQuick\n"
                                      "Window { width: 1600; height: 900; visible: true; color: \"#101418\"\n"
                                      "  Text { anchors.centerIn: parent; text: \"Pelicore\"; color: \"white\"; font.pixelSize: 48 }\n"
                                      "}\n"));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 1;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
        static bool once = false;
        if (once)
            return;
        once = true;
        std::fprintf(stderr, "pelicore.startup: first frame at %lld ms epoch\n",
                     static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
        std::fflush(stderr);
    }, Qt::DirectConnection);
    return app.exec();
}
