// The search across everything over 100,000 channels, 300,000 movies and
// 50,000 series held in memory: the time from a keystroke (the query set on
// the controller, on the interface thread) to the updated result rows, for
// queries of one to five letters typed as a user types them.
//
// Counters: p50_ms, p99_ms and max_ms over every keystroke of the run.
#include "screens/search/search_controller.h"

#include "providers/xtream/xtream_profile.h"
#include "support/empty_backend.h"
#include "support/wait_for.h"

#include <QCoreApplication>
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
    std::vector<double> ms;
    QElapsedTimer timer;
    for (auto _ : state) {
        for (const char *word : kWords) {
            const QString w = QString::fromLatin1(word);
            // Typed letter by letter, then cleared.
            for (int n = 1; n <= 5; ++n) {
                timer.start();
                search.setQuery(w.left(n));
                ms.push_back(double(timer.nsecsElapsed()) / 1e6);
            }
            search.setQuery(QString());
        }
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms.at(std::min(ms.size() - 1, size_t(q * double(ms.size())))); };
    state.counters["keystrokes"] = double(ms.size());
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.back();
    state.counters["rows"] = double(search.results()->rowCount());
}

} // namespace

BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->Iterations(5);
