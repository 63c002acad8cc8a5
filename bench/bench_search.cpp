// The search across everything over 100,000 channels, 300,000 movies and
// 50,000 series held in memory: the time from a keystroke (the query set on
// the controller, on the interface thread) to the updated result rows, for
// queries of one to five letters typed as a user types them.
//
// Every channel has a held guide of today, so the search also matches what
// is on now and next and the programmes later today.
//
// Counters: p50_ms, p99_ms and max_ms from keystroke to updated rows over
// every keystroke of the run; block_p99_ms and block_max_ms, the longest the
// interface thread was held at once per keystroke.
#include "screens/search/search_controller.h"

#include "providers/xtream/xtream_profile.h"
#include "support/empty_backend.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

const char *const kWords[] = {"lantern", "harbour", "signal", "meadow", "compass", "orchard", "furnace", "ledger",
                              "silver", "night", "river", "storm", "garden", "north", "echo", "amber"};

QString nameOf(int i, const char *kind)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(QString::fromLatin1(kWords[i % 16]), QString::fromLatin1(kWords[(i / 16) % 16]), QString::fromLatin1(kind))
        .arg(i);
}

class BigBackend : public EmptyBackend
{
public:
    QCoro::Task<QList<LiveChannel>> liveChannels(const QString &) override
    {
        QList<LiveChannel> out;
        out.reserve(100'000);
        for (int i = 0; i < 100'000; ++i) {
            LiveChannel c;
            c.id = i + 1;
            c.number = i + 1;
            c.name = nameOf(i, "TV");
            c.categoryId = QString::number(i % 50);
            out.append(c);
        }
        co_return out;
    }
    // A held guide for every channel: a programme every 90 minutes today,
    // so titles on now and next and later today are searched as well.
    QList<EpgEntry> heldGuide(const LiveChannel &channel, qint64 from, qint64 to) const override
    {
        const qint64 midnight = QDateTime(QDate::currentDate(), QTime(0, 0)).toSecsSinceEpoch();
        QList<EpgEntry> out;
        for (int k = 0; k < 16; ++k) {
            EpgEntry e;
            e.title = nameOf(int(channel.id) * 3 + k, "Show");
            e.setTimes(midnight + k * 5400, midnight + (k + 1) * 5400);
            out.append(e);
        }
        return guideWindow(std::move(out), from, to);
    }
    QCoro::Task<PagedResult<Movie>> moviesPaged(const MoviesQuery &) override
    {
        PagedResult<Movie> page;
        page.items.reserve(300'000);
        for (int i = 0; i < 300'000; ++i) {
            Movie m;
            m.id = i + 1;
            m.name = nameOf(i * 7, "Film");
            m.categoryId = QString::number(i % 80);
            page.items.append(m);
        }
        co_return page;
    }
    QCoro::Task<QList<Series>> series(const QString &, const QString &) override
    {
        QList<Series> out;
        out.reserve(50'000);
        for (int i = 0; i < 50'000; ++i) {
            Series s;
            s.id = i + 1;
            s.name = nameOf(i * 13, "Show");
            s.categoryId = QString::number(i % 30);
            out.append(s);
        }
        co_return out;
    }
};

void BM_SearchKeystroke(benchmark::State &state)
{
    QTemporaryDir dir;
    AppState appState(dir.path(), [](const ServiceProfile &) { return std::unique_ptr<IptvBackend>(new BigBackend); });
    auto xtream = std::make_shared<XtreamProfile>();
    xtream->host = QStringLiteral("tv.example.com");
    xtream->username = QStringLiteral("user");
    xtream->password = QStringLiteral("pw");
    if (!waitFor(appState.login(xtream), 60'000)) {
        state.SkipWithError("no login");
        return;
    }
    SearchController search;
    search.setAppState(&appState);
    while (search.loading())
        QCoreApplication::processEvents();
    // Latency: keystroke to the rows of that query. Block: the longest the
    // interface thread is held at once (the keystroke itself, or one pass
    // of the event loop that puts the rows up).
    std::vector<double> ms, blocks;
    QElapsedTimer timer, block;
    bool answered = false;
    QObject::connect(&search, &SearchController::resultsChanged, [&] { answered = true; });
    auto type = [&](const QString &text) {
        answered = false;
        timer.start();
        block.start();
        search.setQuery(text);
        double longest = double(block.nsecsElapsed()) / 1e6;
        while (!answered) {
            block.start();
            QCoreApplication::processEvents();
            longest = std::max(longest, double(block.nsecsElapsed()) / 1e6);
        }
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        blocks.push_back(longest);
    };
    for (auto _ : state) {
        for (const char *word : kWords) {
            const QString w = QString::fromLatin1(word);
            // Typed letter by letter, then cleared.
            for (int n = 1; n <= std::min<int>(5, w.size()); ++n)
                type(w.left(n));
            search.setQuery(QString());
        }
    }
    std::sort(ms.begin(), ms.end());
    std::sort(blocks.begin(), blocks.end());
    auto at = [](const std::vector<double> &v, double q) { return v.at(std::min(v.size() - 1, size_t(q * double(v.size())))); };
    state.counters["keystrokes"] = double(ms.size());
    state.counters["p50_ms"] = at(ms, 0.50);
    state.counters["p99_ms"] = at(ms, 0.99);
    state.counters["max_ms"] = ms.back();
    state.counters["block_p99_ms"] = at(blocks, 0.99);
    state.counters["block_max_ms"] = blocks.back();
    state.counters["rows"] = double(search.results()->rowCount());
}

} // namespace

BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(5);
