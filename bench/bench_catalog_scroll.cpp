// The movie catalogue scrolled with Page Down held, in one run:
//
//  - the Movies screen (MoviesScreen.qml, wide Gold layout, 1600x900 window) over
//    100,000 films answered at once by a client in this process, paged as
//    the real service is (more pages as the scroll reaches the end)
//  - every film has its own poster address on a small HTTP server on
//    127.0.0.1 in this process (its own thread), answering a 300x450 JPEG;
//    pictures load through ImageNetworkFactory with its disk cache in a
//    temporary folder
//  - idle: the window redraws every frame (update() after each swap) with
//    nothing moving, for a fixed number of frames
//  - scroll: the same forced redraw while Page Down is held: one key-down,
//    then auto-repeated key-downs (QKeyEvent autorepeat=true) every 33 ms
//    sent to the window, until the last film is reached or the time limit
//    passes; the films reached are counted, never assumed
//
// Frame time: the gap between consecutive QQuickWindow::frameSwapped. The
// report gives the idle median and p99, the scroll p99 and max, their
// ratio, the resident memory before and after the scroll, and the load.
// Goals: scroll p99 <= 2 x idle frame, no frame over 100 ms, resident
// growth under 150 MB. Needs an X server (run under xvfb-run).
#include "providers/xtream/xtream_profile.h"
#include "screens/catalog/catalog_scaffold_controller.h"
#include "state/app_state.h"
#include "ui/image_network_factory.h"

#include "support/empty_backend.h"
#include "support/wait_for.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "pelicore_qml_plugins.h"
#include "frame_measure.h"

namespace {

using namespace frame_measure;

constexpr int kFilms = 100'000;
constexpr int kIdleFrames = 600;
constexpr int kRepeatMs = 33;          // ~30 auto-repeated key presses a second
constexpr qint64 kHoldLimitMs = 240'000; // the longest the key is held

// ---- the poster server: a blocking HTTP/1.1 server on its own thread, so
// answering pictures costs the interface thread nothing.
class PosterServer
{
public:
    explicit PosterServer(std::vector<QByteArray> bodies) : m_bodies(std::move(bodies))
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (::bind(m_listen, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(m_listen, 64) != 0)
            return;
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_acceptor = std::thread([this] { acceptLoop(); });
    }
    ~PosterServer()
    {
        m_stop = true;
        ::shutdown(m_listen, SHUT_RDWR);
        ::close(m_listen);
        if (m_acceptor.joinable())
            m_acceptor.join();
        std::lock_guard lock(m_mutex);
        for (int fd : m_clients)
            ::shutdown(fd, SHUT_RDWR);
        for (std::thread &t : m_threads)
            t.join();
    }
    quint16 port() const { return m_port; }
    int served() const { return m_served; }

private:
    void acceptLoop()
    {
        while (!m_stop) {
            const int fd = ::accept(m_listen, nullptr, nullptr);
            if (fd < 0)
                return;
            std::lock_guard lock(m_mutex);
            m_clients.push_back(fd);
            m_threads.emplace_back([this, fd] { serve(fd); });
        }
    }
    void serve(int fd)
    {
        QByteArray buffer;
        char chunk[4096];
        while (!m_stop) {
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end < 0) {
                const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
                if (n <= 0)
                    break;
                buffer.append(chunk, n);
                continue;
            }
            const QByteArray head = buffer.left(end);
            buffer.remove(0, end + 4);
            // "GET /poster/<n>.jpg HTTP/1.1"
            const QByteArray target = head.split(' ').value(1);
            const int number = target.mid(target.lastIndexOf('/') + 1).split('.').value(0).toInt();
            const QByteArray &body = m_bodies[size_t(number) % m_bodies.size()];
            QByteArray response = "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: "
                                  + QByteArray::number(body.size()) + "\r\n\r\n";
            response += body;
            qsizetype sent = 0;
            while (sent < response.size()) {
                const ssize_t n = ::send(fd, response.constData() + sent, size_t(response.size() - sent), MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += n;
            }
            ++m_served;
        }
        ::close(fd);
        std::lock_guard lock(m_mutex);
        m_clients.erase(std::remove(m_clients.begin(), m_clients.end(), fd), m_clients.end());
    }

    std::vector<QByteArray> m_bodies;
    int m_listen = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_served{0};
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<int> m_clients;
    std::vector<std::thread> m_threads;
};

// 300x450 JPEGs with detail (noise and gradients), a few different ones.
std::vector<QByteArray> makePosters(int count)
{
    std::vector<QByteArray> out;
    QRandomGenerator rng(17);
    for (int i = 0; i < count; ++i) {
        QImage image(300, 450, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int n = int(rng.bounded(48));
                line[x] = qRgb((x + i * 37) % 200 + n, (y / 2 + i * 53) % 200 + n, (x + y + i * 11) % 200 + n);
            }
        }
        QPainter p(&image);
        p.setPen(Qt::white);
        QFont font = p.font();
        font.setPixelSize(40);
        p.setFont(font);
        p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Poster %1").arg(i));
        p.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", 80);
        out.push_back(bytes);
    }
    return out;
}

// ---- the service: 100,000 films, every page answered at once.
class CatalogBackend : public EmptyBackend
{
public:
    explicit CatalogBackend(QString posterBase) : m_posterBase(std::move(posterBase)) {}

    QCoro::Task<QList<Category>> vodCategories() override
    {
        QList<Category> list;
        for (int i = 1; i <= 5; ++i)
            list.append({QString::number(i), QStringLiteral("Category %1").arg(i), false});
        co_return list;
    }
    QCoro::Task<PagedResult<Movie>> moviesPaged(const MoviesQuery &query) override
    {
        PagedResult<Movie> page;
        const qint64 end = std::min<qint64>(kFilms, query.offset + query.limit);
        for (qint64 i = query.offset; i < end; ++i) {
            Movie m;
            m.id = i + 1;
            m.name = QStringLiteral("Film %1").arg(i + 1);
            m.posterUrl = m_posterBase + QStringLiteral("/poster/%1.jpg").arg(i + 1);
            m.categoryId = QString::number(i % 5 + 1);
            m.rating = QString::number(5 + (i % 50) / 10.0, 'f', 1);
            page.items.append(m);
        }
        page.hasMore = end < kFilms;
        page.total = kFilms;
        co_return page;
    }

private:
    QString m_posterBase;
};

void spinFor(qint64 ms)
{
    spinUntil([] { return false; }, ms);
}

qint64 folderBytes(const QString &path)
{
    qint64 total = 0;
    QDir dir(path);
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        total += info.isDir() ? folderBytes(info.filePath()) : info.size();
    }
    return total;
}

int countOver(const std::vector<double> &v, double ms)
{
    return int(std::count_if(v.begin(), v.end(), [ms](double x) { return x > ms; }));
}

} // namespace

int main(int argc, char **argv)
{
    // Cache, data and settings of this run stay in a temporary folder beside
    // the executable (the poster cache can grow past a gigabyte).
    const QString binDir = QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath();
    QTemporaryDir home(binDir + QStringLiteral("/bench_catalog_scroll_XXXXXX"));
    qputenv("XDG_CACHE_HOME", QDir(home.path()).filePath(QStringLiteral("cache")).toUtf8());
    qputenv("XDG_DATA_HOME", QDir(home.path()).filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral("config")).toUtf8());
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pelicore-bench"));

    PosterServer server(makePosters(16));
    if (!server.port()) {
        std::fprintf(stderr, "the poster server did not start\n");
        return 1;
    }
    const QString posterBase = QStringLiteral("http://127.0.0.1:%1").arg(server.port());

    const QString imageFolder = ImageNetworkFactory::defaultFolder();
    ImageNetworkFactory images; // its default folder, under XDG_CACHE_HOME above
    QTemporaryDir data;
    auto state = std::make_unique<AppState>(data.path(), [posterBase](const ServiceProfile &) {
        return std::unique_ptr<IptvBackend>(new CatalogBackend(posterBase));
    });
    auto xtream = std::make_shared<XtreamProfile>();
    xtream->host = QStringLiteral("tv.example.com");
    xtream->username = QStringLiteral("user");
    xtream->password = QStringLiteral("pw");
    if (!waitFor(state->login(xtream), 10'000)) {
        std::fprintf(stderr, "login failed\n");
        return 1;
    }

    // The wide Gold layout: the category list beside a visible grid. (The
    // classic layout shows the category page until a category is opened.)
    state->settings().setClassicUi(false);

    QQmlEngine qml;
    qml.setNetworkAccessManagerFactory(&images);
    qml.addImportPath(QStringLiteral("qrc:/"));
    QQuickWindow window;
    window.resize(1600, 900);
    FrameLog frames;
    frames.clock.start();
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&frames] { frames.swapped(); },
                     Qt::DirectConnection);
    // Forced redraw: every swap asks for the next frame.
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&window] { window.update(); },
                     Qt::QueuedConnection);

    QQmlComponent component(&qml, QUrl(QStringLiteral("qrc:/Pelicore/Screens/Catalog/MoviesScreen.qml")));
    std::unique_ptr<QObject> screen(
        component.createWithInitialProperties({{QStringLiteral("appState"), QVariant::fromValue(state.get())}}));
    auto *item = qobject_cast<QQuickItem *>(screen.get());
    if (!item) {
        std::fprintf(stderr, "the movies screen did not load: %s\n", qPrintable(component.errorString()));
        return 1;
    }
    item->setParentItem(window.contentItem());
    item->setSize(QSizeF(1600, 900));
    window.show();
    window.requestActivate();
    item->forceActiveFocus(); // as the shell gives the shown screen the focus

    auto *controller = item->property("controller").value<CatalogScaffoldController *>();
    auto *grid = item->findChild<QQuickItem *>(QStringLiteral("catalogGrid"));
    auto focusedIndex = [&]() -> int {
        // The tile holding the focus, as the screen sees it.
        QQuickItem *focused = window.activeFocusItem();
        for (QQuickItem *up = focused; up; up = up->parentItem())
            if (grid && up->parentItem() == grid->property("contentItem").value<QQuickItem *>())
                return grid->property("currentIndex").toInt();
        return -1;
    };
    if (controller && grid && spinUntil([&] { return grid->property("count").toInt() > 0; })
        && !spinUntil([&] { return focusedIndex() == 0; }, 3000)) {
        // The focus stayed in the category list (the grid filled after the
        // list took it): move it to the first tile as the grid test does.
        auto *scaffold = item->findChild<QQuickItem *>(QStringLiteral("catalogScaffold"));
        bool invoked = scaffold && QMetaObject::invokeMethod(scaffold, "focusTile", Q_ARG(QVariant, QVariant(0)));
        if (!invoked && scaffold)
            invoked = QMetaObject::invokeMethod(scaffold, "focusTile", Q_ARG(int, 0));
        std::fprintf(stderr, "note: the focus started in the category list; focusTile(0) called on the scaffold: %s\n",
                     invoked ? "yes" : "no");
    }
    if (!controller || !grid
        || !spinUntil([&] { return grid->property("count").toInt() > 0 && focusedIndex() == 0; })) {
        QQuickItem *focused = window.activeFocusItem();
        std::fprintf(stderr, "the grid did not fill or take the focus (count %d, focus on %s, window active %d)\n",
                     grid ? grid->property("count").toInt() : -1,
                     focused ? focused->metaObject()->className() : "nothing", int(window.isActive()));
        return 1;
    }
    const int columns = grid->property("columns").toInt();
    // Let the first screen of posters arrive, then settle.
    spinFor(3000);

    const QString loadBefore = load();
    // Idle: nothing moves, the window redraws every frame.
    frames.start();
    window.update();
    // A busy machine draws slowly: up to two minutes for the idle frames.
    if (!spinUntil([&] { return frames.count() > size_t(kIdleFrames); }, 120'000)) {
        std::fprintf(stderr, "the window did not redraw (%zu frames in 120 s)\n", frames.count());
        screen.reset(); // before the engine and the window, as at the normal end
        return 1;
    }
    const std::vector<double> idle = frames.stop();
    const double rssBefore = residentMb();
    const int servedBefore = server.served();

    // Scroll: Page Down held at key-repeat speed.
    QElapsedTimer held;
    held.start();
    int presses = 0;
    frames.start();
    window.update();
    {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier, QString(), false);
        QGuiApplication::sendEvent(&window, &down);
        ++presses;
    }
    // Moves shown: frames about to be drawn with the focus on another film
    // than the frame before (two presses between two frames count once).
    int shownMoves = 0;
    int shownAt = focusedIndex();
    const QMetaObject::Connection shownWatch = QObject::connect(&window, &QQuickWindow::afterAnimating, &window, [&] {
        const int at = focusedIndex();
        if (at != shownAt) {
            ++shownMoves;
            shownAt = at;
        }
    });
    QTimer repeat;
    repeat.setTimerType(Qt::PreciseTimer);
    repeat.setInterval(kRepeatMs);
    bool reachedEnd = false;
    int pageStep = 0; // films one Page Down moves, seen before the second press
    qint64 nextProgress = 10'000;
    QObject::connect(&repeat, &QTimer::timeout, [&] {
        const int count = grid->property("count").toInt();
        const int at = focusedIndex();
        if (pageStep == 0)
            pageStep = std::max(0, at);
        if (count >= kFilms && at >= kFilms - columns) {
            reachedEnd = true;
            return;
        }
        if (held.elapsed() >= nextProgress) {
            std::fprintf(stderr, "  Page Down held %lld s: film %d of %d\n", held.elapsed() / 1000, at + 1, kFilms);
            nextProgress += 10'000;
        }
        QKeyEvent again(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier, QString(), true);
        QGuiApplication::sendEvent(&window, &again);
        ++presses;
    });
    repeat.start();
    // PELICORE_BENCH_HOLD_S shortens the hold (for a quick look, e.g. with QSG_RENDER_TIMING).
    const qint64 holdLimitMs = qEnvironmentVariableIsSet("PELICORE_BENCH_HOLD_S")
                                   ? qEnvironmentVariableIntValue("PELICORE_BENCH_HOLD_S") * 1000LL
                                   : kHoldLimitMs;
    spinUntil([&] { return reachedEnd; }, holdLimitMs);
    repeat.stop();
    {
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier, QString(), false);
        QGuiApplication::sendEvent(&window, &up);
    }
    const qint64 heldMs = held.elapsed();
    QObject::disconnect(shownWatch);
    const std::vector<double> scroll = frames.stop();
    const int position = focusedIndex();
    const int loaded = grid->property("count").toInt();
    const double rssAfter = residentMb();
    const int servedDuring = server.served() - servedBefore;
    // Pictures still on their way, then the memory once they are in.
    spinFor(3000);
    const double rssSettled = residentMb();
    const QString loadAfter = load();

    const double idleMedian = percentile(idle, 0.5);
    const double idleP99 = percentile(idle, 0.99);
    const double scrollMedian = percentile(scroll, 0.5);
    const double scrollP99 = percentile(scroll, 0.99);
    const double scrollMax = maxOf(scroll);
    std::printf("bench_catalog_scroll: Movies screen, 1600x900, %d columns, %d films, Page Down held "
                "(auto-repeat every %d ms)\n",
                columns, kFilms, kRepeatMs);
    std::printf("grid %.0fx%.0f px (visible: %s), cells %.0fx%.0f px, screen item %.0fx%.0f px\n", grid->width(),
                grid->height(), grid->isVisible() ? "yes" : "no",
                grid->property("cellWidth").toDouble(), grid->property("cellHeight").toDouble(), item->width(),
                item->height());
    std::printf("idle   frames %zu  median %.2f ms  p99 %.2f ms  max %.2f ms\n", idle.size(), idleMedian, idleP99,
                maxOf(idle));
    std::printf("scroll frames %zu  median %.2f ms  p99 %.2f ms  max %.2f ms  over 100 ms: %d  over 50 ms: %d\n",
                scroll.size(), scrollMedian, scrollP99, scrollMax, countOver(scroll, 100), countOver(scroll, 50));
    std::printf("p99 scroll / median idle: %.2f (goal <= 2)   p99 scroll / p99 idle: %.2f   max <= 100 ms: %s\n",
                scrollP99 / idleMedian, scrollP99 / idleP99, scrollMax <= 100 ? "yes" : "no");
    std::printf("held %.1f s, %d key presses (%.1f a second); focused film %d (%d of %d reached, %.1f%%), "
                "%d films loaded in the grid; end reached: %s\n",
                heldMs / 1000.0, presses, presses * 1000.0 / heldMs, position + 1, position + 1, kFilms,
                100.0 * (position + 1) / kFilms, loaded, reachedEnd ? "yes" : "no");
    std::printf("posters served during the scroll: %d; disk cache %s: %.1f MB\n", servedDuring,
                qPrintable(imageFolder), folderBytes(imageFolder) / 1048576.0);
    std::printf("resident before %.1f MB, after %.1f MB (growth %.1f MB, goal < 150), 3 s later %.1f MB "
                "(growth %.1f MB)\n",
                rssBefore, rssAfter, rssAfter - rssBefore, rssSettled, rssSettled - rssBefore);
    // Moves achieved: the pages the focus crossed, a second of holding.
    const double moves = pageStep > 0 ? double(position) / pageStep : 0;
    const double movesPerSecond = heldMs > 0 ? moves * 1000.0 / heldMs : 0;
    const double shownPerSecond = heldMs > 0 ? shownMoves * 1000.0 / heldMs : 0;
    std::printf("page step %d films; %.0f moves, %.1f a second; moves shown in a frame %d, %.1f a second "
                "(goal >= 28)\n",
                pageStep, moves, movesPerSecond, shownMoves, shownPerSecond);
    std::printf("load before: %s\nload after:  %s\n", qPrintable(loadBefore), qPrintable(loadAfter));
    std::fflush(stdout);
    // The figures for the summary table of bench/run.sh.
    const QByteArray results = qgetenv("PELICORE_BENCH_RESULTS");
    if (!results.isEmpty()) {
        QFile out(QString::fromLocal8Bit(results) + QStringLiteral("/bench_catalog_scroll.figures.json"));
        if (out.open(QIODevice::WriteOnly))
            out.write(QStringLiteral("{\"idle_median_ms\": %1, \"scroll_p99_ms\": %2, \"moves_per_s\": %3, "
                                     "\"rss_growth_mb\": %4, \"held_s\": %5, \"films_reached\": %6}\n")
                          .arg(idleMedian)
                          .arg(scrollP99)
                          .arg(std::min(movesPerSecond, shownPerSecond))
                          .arg(std::max(rssAfter, rssSettled) - rssBefore)
                          .arg(heldMs / 1000.0)
                          .arg(position + 1)
                          .toUtf8());
    }

    screen.reset();
    return 0;
}
