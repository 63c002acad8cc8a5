#include "core/desktop_window.h"
#include "pelicore_app.h"
#include "quick_window_host.h"
#include "services/download_library.h"
#include "services/stream_proxy.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <QLoggingCategory>
#include <QQmlEngineExtensionPlugin>
#include <QQuickStyle>
#include <QQuickWindow>

#include <clocale>

Q_IMPORT_QML_PLUGIN(Pelicore_UiPlugin)

// Start-up timings; enable with QT_LOGGING_RULES="pelicore.startup.debug=true".
Q_LOGGING_CATEGORY(lcStartup, "pelicore.startup", QtInfoMsg)

namespace {

QCoro::Task<void> loadDownloads()
{
    try {
        co_await DownloadLibrary::instance().load();
    } catch (const std::exception &e) {
        qWarning("Loading the saved downloads failed: %s", e.what());
    } catch (...) {
    }
}

QString dataDirFromArguments(const QStringList &args)
{
    const int at = args.indexOf(QStringLiteral("--data-dir"));
    if (at >= 0 && at + 1 < args.size())
        return args.at(at + 1);
    return qEnvironmentVariable("PELICORE_DATA_DIR");
}

} // namespace

int main(int argc, char *argv[])
{
    const qint64 startedAt = QDateTime::currentMSecsSinceEpoch();

    // 1. The toolkit: OpenGL for the video item, the Material look.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Pelicore"));
    QGuiApplication::setOrganizationName(QStringLiteral("Pelicore"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    // 2. libmpv reads numbers with the C locale (Qt has set the user's). The
    // library itself is opened by the first video engine, on a worker thread:
    // loading it and its codec libraries here would delay the first frame and
    // hold tens of megabytes while nothing plays.
    std::setlocale(LC_NUMERIC, "C");

    // 3. The system back action: a desktop window has none to take over.

    const QString dataDir = dataDirFromArguments(app.arguments());
    if (!dataDir.isEmpty())
        DownloadLibrary::setSharedDataDir(dataDir);

    auto step = [startedAt](const char *what) {
        qCDebug(lcStartup) << what << (QDateTime::currentMSecsSinceEpoch() - startedAt) << "ms after main";
    };
    step("toolkit ready");

    // 4. The window.
    QQuickWindow *window = initDesktopWindow();
    step("window shown");

    // 5. The stream proxy listens before any screen can open a stream.
    try {
        auto start = StreamProxy::instance().start();
        QCoro::waitFor(start);
    } catch (const std::exception &e) {
        qWarning("The stream proxy could not start: %s", e.what());
    }

    step("proxy listening");

    // 6. The saved downloads load on their own.
    loadDownloads();

    // 7. The application object.
    PelicoreApp pelicore(dataDir);
    QObject::connect(&pelicore, &PelicoreApp::splashShown, [startedAt, &pelicore] {
        const qint64 at = pelicore.firstFrameAt();
        qCDebug(lcStartup) << "first frame at" << at << "ms epoch," << (at - startedAt) << "ms after main";
    });
    if (!pelicore.start(window))
        return 1;
    step("frame created");

    const int code = app.exec();
    pelicore.shutdown();
    StreamProxy::instance().stop();
    delete window;
    return code;
}
