#include "app/command_line.h"
#include "app/single_instance.h"
#include "core/desktop_window.h"
#include "core/secret_keyring.h"
#include "storage/storage.h"
#include "shell/graphics_driver_loader.h"
#include "shell/pelicore_app.h"
#include "shell/translations.h"
#include "ui/window/quick_window_host.h"
#include "downloads/download_library.h"
#include "proxy/stream_proxy.h"
#include "ui/image_network_factory.h"
#include "ui/navigation.h"
#include "ui/player_request.h"
#include "ui/request_finished.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QGuiApplication>
#include <QIcon>
#include <QLocale>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQuickWindow>

#include <clocale>
#include <cstdio>

#ifdef PELICORE_WITH_TEST_PROBE
#include "shell/test_probe.h"
#endif
#ifdef PELICORE_WITH_MPRIS
#include "shell/mpris/mpris_service.h"
#endif

#include "downloads/download_manager.h"
#include "downloads/recordings.h"
#include "ui/download_sources.h"

#include "pelicore_qml_plugins.h"
#include "pelicore_version.h"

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

// `--play URL-OR-FILE` and `--play-channel ID` open the player directly, for trying
// streams by hand; when the program was started for it (`endWithPlayer`),
// closing that player ends the program.
QCoro::Task<void> playFromArguments(QPointer<AppState> state, QString url, QString channelId, bool endWithPlayer)
{
    if (url.isEmpty() && channelId.isEmpty())
        co_return;
    try {
        // The root replaces every screen when the connection settles, so wait for that.
        while (state && (state->status() == AppState::AuthStatus::Unknown
                         || state->status() == AppState::AuthStatus::LoggingIn))
            co_await qCoro(state.data(), &AppState::statusChanged);
        if (!state)
            co_return;
        Navigation &nav = Navigation::instance();
        QPointer<PlayerRequest> request;
        if (!url.isEmpty()) {
            // A network address plays as a stream; anything else is a file
            // the user named.
            request = PlayerRequest::forCommandLine(url, &nav);
        } else {
            if (!state->hasApi()) {
                qWarning("--play-channel needs a connected service; none is connected.");
                co_return;
            }
            const QList<LiveChannel> channels = co_await state->api().liveChannels();
            if (!state)
                co_return;
            std::optional<LiveChannel> found;
            for (const LiveChannel &c : channels)
                if (QString::number(c.id) == channelId)
                    found = c;
            if (!found) {
                qWarning("No channel with the id %s.", qPrintable(channelId));
                co_return;
            }
            StreamSource source = co_await state->api().liveUrl(*found);
            request = PlayerRequest::forChannel(std::move(source), *found, channels, &nav);
        }
        // After the root has answered the settled status.
        QMetaObject::invokeMethod(
            &nav, [request] { if (request) Navigation::instance().openPlayer(request); }, Qt::QueuedConnection);
        // The player closing ends the program.
        if (!endWithPlayer)
            co_return;
        co_await untilFinished(request);
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    } catch (const std::exception &e) {
        qWarning("The channel could not be opened: %s", e.what());
    }
}

// A later start asked for the window: it comes to the front, out of a minimised state.
void bringToFront(QQuickWindow *window)
{
    if (!window)
        return;
    if (window->visibility() == QWindow::Minimized || !window->isVisible())
        window->showNormal();
    window->raise();
    window->requestActivate();
}

} // namespace

int main(int argc, char *argv[])
{
    const qint64 startedAt = QDateTime::currentMSecsSinceEpoch();

    // 0. The command line, before any window: --help and --version need no display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine commandLine = parseCommandLine(arguments);
    if (commandLine.action != CommandLine::Action::Run) {
        std::FILE *out = commandLine.action == CommandLine::Action::Print ? stdout : stderr;
        std::fputs(qPrintable(commandLine.output), out);
        if (!commandLine.output.endsWith(QLatin1Char('\n')))
            std::fputc('\n', out);
        return commandLine.exitCode();
    }
    const QString dataDir = !commandLine.dataDir.isEmpty() ? commandLine.dataDir
                                                           : qEnvironmentVariable("PELICORE_DATA_DIR");
    // One program per user and data folder: a later start hands over what it
    // was asked to play and ends.
    SingleInstance instance(SingleInstance::socketPathFor(dataDir));
    if (instance.handOver(commandLine.handOverArguments()))
        return 0;

    // 1. The toolkit: OpenGL for the video item. The controls' Material look
    // is set in qtquickcontrols2.conf.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Pelicore"));
    QGuiApplication::setOrganizationName(QStringLiteral("Pelicore"));
    QGuiApplication::setApplicationVersion(QStringLiteral(PELICORE_VERSION));
    // The installed desktop entry and icon, so the desktop matches the window to them.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.pelicore.Pelicore"));
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.pelicore.Pelicore")));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The texts follow the user's languages (the system locale); numbers and
    // dates keep the default above.
    installTranslations(&app);
    // The store's driver first: loading a library waits while another thread
    // loads one, and the graphics driver's take tens of milliseconds.
    Storage::loadDriver();
    // The graphics driver loads on a worker while the first screen is built.
    GraphicsDriverLoader graphicsDriver;
    graphicsDriver.start();

    // 2. libmpv reads numbers with the C locale (Qt has set the user's). The
    // library itself is opened by the first video engine, on a worker thread:
    // loading it and its codec libraries here would delay the first frame and
    // hold tens of megabytes while nothing plays.
    std::setlocale(LC_NUMERIC, "C");

    if (!instance.listen() && instance.handOver(commandLine.handOverArguments()))
        return 0; // another start won the race
    if (!dataDir.isEmpty()) {
        DownloadLibrary::setSharedDataDir(dataDir);
        DownloadManager::setSharedDataDir(dataDir);
        Recordings::setSharedDataDir(dataDir);
    }

    // The key of stored secrets: from the keyring when one answers, before
    // anything reads a saved service.
    {
        auto prepare = platform::prepareSecretKey(dataDir.isEmpty() ? Storage::defaultDataDir() : dataDir, true, 3000);
        QCoro::waitFor(prepare);
    }

    auto step = [startedAt](const char *what) {
        qCDebug(lcStartup) << what << (QDateTime::currentMSecsSinceEpoch() - startedAt) << "ms after main";
    };
    step("toolkit ready");

    // Made first: it must outlive the application object's engine.
    ImageNetworkFactory imageNetwork;
    // The application object builds its frame and splash now, hidden, so that
    // this thread has work while the driver loads. Nothing of it is shown,
    // and no key handler or reconnection runs, before step 6.
    PelicoreApp pelicore(dataDir);
    const bool framePrepared = pelicore.prepareFrame();
    step("frame prepared");
    // Pictures from the network go through a disk cache. The frame and the
    // splash load none, so the engine made no network manager yet.
    if (QQmlEngine *engine = pelicore.qmlEngine())
        engine->setNetworkAccessManagerFactory(&imageNetwork);

    // 3. The window.
    graphicsDriver.wait();
    if (!framePrepared)
        return 1;
    QQuickWindow *window = initDesktopWindow();
    step("window shown");

    // 4. The stream proxy listens before any screen can open a stream.
    try {
        auto start = StreamProxy::instance().start();
        QCoro::waitFor(start);
    } catch (const std::exception &e) {
        qWarning("The stream proxy could not start: %s", e.what());
    }

    step("proxy listening");

    // 5. The saved downloads load on their own; the download queue runs once
    // a service is connected.
    loadDownloads();
    download_sources::install(pelicore.state());

    // 6. The application object.
    QObject::connect(&pelicore, &PelicoreApp::splashShown, [startedAt, &pelicore] {
        const qint64 at = pelicore.firstFrameAt();
        qCDebug(lcStartup) << "first frame at" << at << "ms epoch," << (at - startedAt) << "ms after main";
    });
    if (!pelicore.start(window))
        return 1;
    step("frame shown");
#ifdef PELICORE_WITH_TEST_PROBE
    // Only in builds for the end-to-end tests; nothing unless the
    // PELICORE_TEST_PROBE variable is set.
    TestProbe::startFromEnvironment(window, &app);
#endif
    if (commandLine.fullScreen)
        DesktopWindow::instance().setFullscreen(true);
    playFromArguments(pelicore.stateObject(), commandLine.play, commandLine.playChannel, true);
#ifdef PELICORE_WITH_MPRIS
    // Media keys and the desktop's media controls; nothing without a session bus.
    MprisService mpris;
    mpris.setRaise([window] { bringToFront(window); });
    mpris.registerOnSessionBus();
#endif
    QObject::connect(&instance, &SingleInstance::activated, &app, [window, &pelicore](const QStringList &handed) {
        bringToFront(window);
        const CommandLine later = parseCommandLine(QStringList{QStringLiteral("pelicore")} + handed);
        if (later.action != CommandLine::Action::Run)
            return;
        if (later.fullScreen)
            DesktopWindow::instance().setFullscreen(true);
        playFromArguments(pelicore.stateObject(), later.play, later.playChannel, false);
    });

    const int code = app.exec();
    pelicore.shutdown();
    StreamProxy::instance().stop();
    delete window;
    return code;
}
