// The programme grid scrolled with Page Down held, in one run:
//
//  - the guide screen (GuideScreen.qml, 1600x900 window) over 10,000
//    channels whose programmes (one every 100 minutes over the nine days the
//    grid keeps, as in the XMLTV benchmark) a client in this process answers
//    at once, row by row as the grid asks for them
//  - idle: the window redraws every frame (update() after each swap) with
//    nothing moving, for a fixed number of frames
//  - scroll: the same forced redraw while Page Down is held: one key-down,
//    then auto-repeated key-downs every 33 ms, until the last channel is
//    focused or the time limit passes; the rows reached are counted
//
// Frame time: the gap between consecutive QQuickWindow::frameSwapped.
// Goals: scroll p99 <= 2 x the idle frame of the same run, resident growth
// after 10,000 rows <= 100 MB. Needs an X server (run under xvfb-run).
#include "providers/xtream/xtream_profile.h"
#include "screens/guide/guide_controller.h"
#include "state/app_state.h"

#include "support/empty_backend.h"
#include "support/wait_for.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <mutex>
#include <vector>

#include "pelicore_qml_plugins.h"
#include "frame_measure.h"

namespace {

using namespace frame_measure;

// Both the length of the channel list and the end of the run: rows count from 0, so the hold ends
// when the focus reaches row 9,999.
constexpr int kChannels = 10'000;
// In seconds, like the times passed to guide(): 100 * 60 = 6,000.
constexpr qint64 kLength = 100 * 60;
constexpr int kIdleFrames = 600;
constexpr int kRepeatMs = 33;
constexpr qint64 kHoldLimitMs = 240'000;

// None of these coroutines awaits anything, so each answer is complete when the call returns and
// the frame times hold no network or disk wait. Calls not overridden here fall to EmptyBackend.
class GuideBackend : public EmptyBackend
{
public:
    // The id "1" has to match the categoryId that liveChannels() gives its channels.
    QCoro::Task<QList<Category>> liveCategories() override
    {
        co_return QList<Category>{{QStringLiteral("1"), QStringLiteral("All of them"), false}};
    }
    // The category argument is ignored, since there is just one. Ids run from 1 to 10,000 and
    // equal the channel numbers; guide() derives its offsets from them.
    QCoro::Task<QList<LiveChannel>> liveChannels(const QString &) override
    {
        QList<LiveChannel> out;
        out.reserve(kChannels);
        for (int i = 1; i <= kChannels; ++i) {
            LiveChannel c;
            c.id = i;
            c.number = i;
            c.name = QStringLiteral("Channel %1").arg(i);
            c.categoryId = QStringLiteral("1");
            c.hasArchive = i % 3 == 0;
            out.append(c);
        }
        co_return out;
    }
    // Answers with the programmes that overlap the range from..to. The first and last may reach
    // beyond it, since a block is never cut.
    QCoro::Task<QList<EpgEntry>> guide(const LiveChannel &channel, qint64 from, qint64 to) override
    {
        QList<EpgEntry> out;
        // Each channel's programmes start at its own offset, so the blocks differ row to row.
        const qint64 offset = (channel.id * 7 % 100) * 60;
        // Starts one length early, so that a programme already running at `from` is found. With
        // from = 12,000, channel 1 has offset 420 and starts at t = 6,420; that block ends at
        // 12,420 and is kept. Channel 100 has offset 0 and starts at 6,000; its block ends exactly
        // at 12,000 and is skipped below.
        for (qint64 t = (from / kLength) * kLength + offset - kLength; t < to; t += kLength) {
            if (t + kLength <= from)
                continue;
            EpgEntry e;
            e.title = QStringLiteral("Programme %1 on %2").arg(t / kLength).arg(channel.id);
            e.setTimes(t, t + kLength);
            out.append(std::move(e));
        }
        co_return out;
    }
};

} // namespace

int main(int argc, char **argv)
{
    // Taken from argv[0] because the application object, which could tell the folder, does not
    // exist yet, and the variables below have to be set before it does.
    const QString binDir = QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath();
    QTemporaryDir home(binDir + QStringLiteral("/bench_guide_scroll_XXXXXX"));
    // Cache, data and configuration go to a temporary folder, so a run neither reads nor changes
    // the user's own files.
    qputenv("XDG_CACHE_HOME", QDir(home.path()).filePath(QStringLiteral("cache")).toUtf8());
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral("config")).toUtf8());
    // Qt Quick takes the graphics API only before the first window is made.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pelicore-bench"));

    // Declared before the state that uses the folder, so it is removed after the state is gone.
    QTemporaryDir data;
    // The factory ignores the profile and hands over a new GuideBackend, so the login details
    // below never reach the backend.
    auto state = std::make_unique<AppState>(
        data.path(), [](const ServiceProfile &) { return std::unique_ptr<IptvBackend>(new GuideBackend); });
    auto xtream = std::make_shared<XtreamProfile>();
    xtream->host = QStringLiteral("tv.example.com");
    xtream->username = QStringLiteral("user");
    xtream->password = QStringLiteral("pw");
    if (!waitFor(state->login(xtream), 10'000)) {
        std::fprintf(stderr, "login failed\n");
        return 1;
    }
    // No live picture: the figure is the grid's own.
    state->settings().setHomePreview(false);

    QQmlEngine qml;
    qml.addImportPath(QStringLiteral("qrc:/"));
    QQuickWindow window;
    window.resize(1600, 900);
    FrameLog frames;
    frames.clock.start();
    // With the threaded render loop this signal comes from the render thread. The direct
    // connection logs the swap there and then, so a busy GUI thread cannot delay the time stamp.
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&frames] { frames.swapped(); },
                     Qt::DirectConnection);
    // update() belongs on the GUI thread, hence the queued connection. Each swap asks for the next
    // frame, which keeps the window redrawing once a first update() has started it.
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&window] { window.update(); },
                     Qt::QueuedConnection);

    QQmlComponent component(&qml, QUrl(QStringLiteral("qrc:/Pelicore/Screens/Guide/GuideScreen.qml")));
    // The state is set as an initial property, so the screen's bindings have it from their first
    // evaluation. If the component fails to load, the result is null and the cast below reports
    // it.
    std::unique_ptr<QObject> screen(
        component.createWithInitialProperties({{QStringLiteral("appState"), QVariant::fromValue(state.get())}}));
    auto *item = qobject_cast<QQuickItem *>(screen.get());
    if (!item) {
        std::fprintf(stderr, "the guide screen did not load: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    // This sets the visual parent only; the unique_ptr still owns the screen.
    item->setParentItem(window.contentItem());
    item->setSize(QSizeF(1600, 900));
    window.show();
    window.requestActivate();
    item->forceActiveFocus();

    auto *controller = qvariant_cast<GuideController *>(item->property("controller"));
    auto focusName = [&] { return window.activeFocusItem() ? window.activeFocusItem()->objectName() : QString(); };
    // The null test comes first because the wait reads the controller. All rows must be there and
    // the grid must hold the focus, or the key presses would go to another item.
    if (!controller
        || !spinUntil([&] { return !controller->loading() && controller->rows()->rowCount() >= kChannels
                                   && focusName() == QLatin1String("guideGrid"); })) {
        std::fprintf(stderr, "the guide did not fill or take the focus (rows %d, focus on %s)\n",
                     controller ? controller->rows()->rowCount() : -1, qPrintable(focusName()));
        return 1;
    }
    // The condition never holds, so this just runs the event loop for three seconds and lets the
    // screen settle before the idle frames are taken.
    spinUntil([] { return false; }, 3000);

    const QString loadBefore = load();
    // The log starts before the update() that sets the redraw chain going. At 60 frames a second
    // the 600 idle frames take about 10 s.
    frames.start();
    window.update();
    if (!spinUntil([&] { return frames.count() > size_t(kIdleFrames); }, 120'000)) {
        std::fprintf(stderr, "the window did not redraw (%zu frames in 120 s)\n", frames.count());
        screen.reset();
        return 1;
    }
    const std::vector<double> idle = frames.stop();
    // Read after the idle phase, so the growth covers the scroll and not the loading of the
    // screen.
    const double rssBefore = residentMb();

    QElapsedTimer held;
    held.start();
    int presses = 0;
    frames.start();
    window.update();
    {
        // The first press is not marked as a repeat; those sent by the timer are, as with a key
        // held on a real keyboard. sendEvent() delivers at once and takes no ownership, so the
        // event can live on the stack.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier, QString(), false);
        QGuiApplication::sendEvent(&window, &down);
        ++presses;
    }
    QTimer repeat;
    // A coarse timer may be off by several percent, which would change the rate of the presses.
    repeat.setTimerType(Qt::PreciseTimer);
    repeat.setInterval(kRepeatMs);
    bool reachedEnd = false;
    int pageStep = 0;
    QObject::connect(&repeat, &QTimer::timeout, [&] {
        const int at = controller->focusRow();
        // On the first tick the focus has moved by one press from the top row, so its row number
        // is the page step: row 12 means 12 rows a page. While it is still 0 the next tick tries
        // again, and a negative row counts as 0.
        if (pageStep == 0)
            pageStep = std::max(0, at);
        // The focus is checked before a press is sent, so no press follows once the last row has
        // it.
        if (at >= kChannels - 1) {
            reachedEnd = true;
            return;
        }
        QKeyEvent again(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier, QString(), true);
        QGuiApplication::sendEvent(&window, &again);
        ++presses;
    });
    repeat.start();
    const qint64 holdLimitMs = qEnvironmentVariableIsSet("PELICORE_BENCH_HOLD_S")
                                   ? qEnvironmentVariableIntValue("PELICORE_BENCH_HOLD_S") * 1000LL
                                   : kHoldLimitMs;
    // Ends at the last row or at the time limit; reachedEnd tells the report which it was.
    spinUntil([&] { return reachedEnd; }, holdLimitMs);
    repeat.stop();
    {
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier, QString(), false);
        QGuiApplication::sendEvent(&window, &up);
    }
    // Time and frames are taken before the settling below, so its quiet frames do not thin out the
    // scroll's percentiles.
    const qint64 heldMs = held.elapsed();
    const std::vector<double> scroll = frames.stop();
    const int position = controller->focusRow();
    const double rssAfter = residentMb();
    // Rows still being filled, then the memory once they are in.
    spinUntil([] { return false; }, 3000);
    const double rssSettled = residentMb();
    const QString loadAfter = load();

    const double idleMedian = percentile(idle, 0.5);
    const double idleP99 = percentile(idle, 0.99);
    const double scrollP99 = percentile(scroll, 0.99);
    std::printf("bench_guide_scroll: guide screen, 1600x900, %d channels, Page Down held (auto-repeat every %d ms)\n",
                kChannels, kRepeatMs);
    std::printf("idle   frames %zu  median %.2f ms  p99 %.2f ms  max %.2f ms\n", idle.size(), idleMedian, idleP99,
                maxOf(idle));
    std::printf("scroll frames %zu  median %.2f ms  p99 %.2f ms  max %.2f ms\n", scroll.size(),
                percentile(scroll, 0.5), scrollP99, maxOf(scroll));
    // The goal is set against the idle median: 16.7 ms idle and a scroll p99 of 25 ms give 1.50.
    // The second ratio is for comparison only.
    std::printf("p99 scroll / median idle: %.2f (goal <= 2)   p99 scroll / p99 idle: %.2f\n", scrollP99 / idleMedian,
                scrollP99 / idleP99);
    std::printf("held %.1f s, %d key presses; focused row %d of %d (page step %d rows); end reached: %s\n",
                heldMs / 1000.0, presses, position + 1, kChannels, pageStep, reachedEnd ? "yes" : "no");
    std::printf("resident before %.1f MB, after %.1f MB (growth %.1f MB, goal <= 100), 3 s later %.1f MB "
                "(growth %.1f MB)\n",
                rssBefore, rssAfter, rssAfter - rssBefore, rssSettled, rssSettled - rssBefore);
    std::printf("load before: %s\nload after:  %s\n", qPrintable(loadBefore), qPrintable(loadAfter));
    std::fflush(stdout);
    // The figures file is written only if this variable names a folder. Its memory growth takes
    // the larger of the two readings after the scroll.
    const QByteArray results = qgetenv("PELICORE_BENCH_RESULTS");
    if (!results.isEmpty()) {
        QFile out(QString::fromLocal8Bit(results) + QStringLiteral("/bench_guide_scroll.figures.json"));
        if (out.open(QIODevice::WriteOnly))
            out.write(QStringLiteral("{\"idle_median_ms\": %1, \"scroll_p99_ms\": %2, \"rss_growth_mb\": %3, "
                                     "\"held_s\": %4, \"rows_reached\": %5}\n")
                          .arg(idleMedian)
                          .arg(scrollP99)
                          .arg(std::max(rssAfter, rssSettled) - rssBefore)
                          .arg(heldMs / 1000.0)
                          .arg(position + 1)
                          .toUtf8());
    }
    // The screen goes first, while the window, engine and state it uses still exist.
    screen.reset();
    return 0;
}
