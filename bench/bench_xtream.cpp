// Paging through a 100,000-movie Xtream category as a user does: the first
// moviesPaged (fetch + decode + records), then pages of 42 with the search
// "star wars" sorted by name. The reference run changes the search on every
// call, so each page has to filter and sort the whole category again.
#include "net/json_decode.h"
#include "providers/xtream/xtream_api.h"
#include "providers/xtream/xtream_records.h"
#include "support/fake_http_server.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// Sets the size of the served body and is also the count the load benchmarks check their results
// against.
constexpr int kMovies = 100'000;
// Serves as both the limit of a request and the step of the offset; if the two differed, paging
// would skip or repeat rows.
constexpr int kPage = 42;

// The constant seed gives the same list on every run, so timings can be compared. The names hold
// no quotes or backslashes, which is why they can be joined into the JSON unescaped.
QByteArray syntheticMovies(int count)
{
    static const char *words[] = {"Night", "River", "Empire", "Ghost", "Summer", "Iron", "Silent", "Golden",
                                  "Last", "Wild", "Dark", "Lost", "Broken", "City", "Dream", "Storm"};
    QRandomGenerator rng(7);
    QByteArray out;
    // A row stays under 330 bytes, so the buffer does not have to grow while it is filled.
    out.reserve(qsizetype(count) * 330);
    out += '[';
    for (int i = 0; i < count; ++i) {
        if (i)
            out += ',';
        // The row index at the end keeps every name distinct, so sorting by name meets no ties.
        QByteArray name = QByteArray(words[rng.bounded(16)]) + ' ' + words[rng.bounded(16)] + ' '
            + QByteArray::number(i);
        // About 3 % match "star wars": at the start, inside, and with the words apart.
        switch (rng.bounded(100)) {
        // "Night River 7" becomes "Star Wars Night River 7", "The Night River 7 Star Wars Story"
        // or "Star Night River 7 Wars". Each form takes about one row in a hundred, some 3,000 of
        // the 100,000 together.
        case 0: name = "Star Wars " + name; break;
        case 1: name = "The " + name + " Star Wars Story"; break;
        case 2: name = "Star " + name + " Wars"; break;
        default: break;
        }
        const QByteArray id = QByteArray::number(200000 + i);
        out += "{\"num\":" + QByteArray::number(i + 1) + ",\"name\":\"" + name + "\"";
        out += ",\"stream_type\":\"movie\",\"stream_id\":" + id;
        out += ",\"stream_icon\":\"http:\\/\\/img.example.com\\/posters\\/" + id + ".jpg\"";
        out += ",\"rating\":\"" + QByteArray::number(rng.bounded(100) / 10.0) + "\",\"rating_5based\":3.5";
        out += ",\"added\":\"" + QByteArray::number(1500000000 + rng.bounded(200000000)) + "\"";
        out += ",\"category_id\":\"5\",\"container_extension\":\"mkv\",\"custom_sid\":\"\",\"direct_source\":\"\"}";
    }
    out += ']';
    return out;
}

// The handler answers every request with the whole movie list, whatever was asked. It captures
// `this`, so the object has to stay where it was built.
struct Fixture
{
    FakeHttpServer server;
    QByteArray body = syntheticMovies(kMovies);
    std::shared_ptr<XtreamProfile> profile = std::make_shared<XtreamProfile>();

    Fixture()
    {
        server.setHandler([this](const FakeRequest &) { return FakeResponse::json(body); });
        profile->host = server.baseUrl();
        profile->username = QStringLiteral("bench");
        profile->password = QStringLiteral("bench");
    }
};

// Built on the first call, which comes before the timing loop of the benchmark making it, and then
// shared by the others. As a function static it is created after main has set up the application
// object; a global would come before it.
Fixture &fixture()
{
    static Fixture f;
    return f;
}

PagedResult<Movie> page(XtreamApi &api, qint64 offset, const QString &search, SortMode sort)
{
    // "5" is the category_id every synthetic row carries, so the category holds the full list.
    MoviesQuery q{QStringLiteral("5")};
    q.offset = offset;
    q.limit = kPage;
    q.search = search;
    q.sort = sort;
    return waitFor(api.moviesPaged(q), 120'000);
}

// Takes the samples by value because it sorts them. The percentiles are plain indexes into the
// sorted list: 200 samples give index 100 for the median and 190 for p95.
void report(benchmark::State &state, std::vector<double> ms)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    state.counters["max_ms"] = ms.back();
}

// Fetch + decode + building 100,000 records, on a fresh client each time.
void BM_FirstLoad(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        // A client kept across iterations could answer from the list it already holds, so each
        // round builds its own.
        XtreamApi api(f.profile);
        const PagedResult<Movie> first = page(api, 0, QString(), SortMode::defaultOrder);
        // The total counts the whole category, not the 42 rows of the page, so a short load is
        // reported as an error instead of a fast time.
        if (first.total != kMovies)
            state.SkipWithError("wrong number of movies");
        benchmark::DoNotOptimize(first.items.constData());
    }
    state.counters["body_MB"] = double(f.body.size()) / 1e6;
}
BENCHMARK(BM_FirstLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

// The decode + record part of the first load alone, without the transfer.
void BM_DecodeAndBuildOnly(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        // Uses the same bytes the server sends, so the gap to BM_FirstLoad shows roughly what the
        // transfer and the client's own work add.
        const QList<Movie> movies = waitFor(
            decodeAndMapOffUi<QList<Movie>>(f.body,
                                            [](const QJsonValue &v) {
                                                QList<Movie> out;
                                                // Being const, the array is not detached by the
                                                // range-for below.
                                                const QJsonArray array = v.toArray();
                                                out.reserve(array.size());
                                                for (const QJsonValue &e : array)
                                                    out.append(xtream::movieOf(e.toObject()));
                                                return out;
                                            }),
            120'000);
        if (movies.size() != kMovies)
            state.SkipWithError("wrong number of movies");
    }
}
BENCHMARK(BM_DecodeAndBuildOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

// Paging down with the same search and sort: every call after the first
// reuses the filtered and sorted list.
void BM_PageDownSameSearch(benchmark::State &state)
{
    Fixture &f = fixture();
    XtreamApi api(f.profile);
    // Runs before the loop, so the load counts in neither the samples nor the first search page.
    page(api, 0, QString(), SortMode::defaultOrder); // the category is loaded
    std::vector<double> ms;
    qint64 offset = 0;
    double firstPage = -1;
    for (auto _ : state) {
        // Each call is timed by hand because the library reports only an average, while report
        // needs the single samples.
        QElapsedTimer t;
        t.start();
        const PagedResult<Movie> p = page(api, offset, QStringLiteral("star wars"), SortMode::nameAsc);
        const double elapsed = double(t.nsecsElapsed()) / 1e6;
        // The first search page has to filter and sort, so it is also reported by itself; -1 marks
        // that it has not been taken yet.
        if (firstPage < 0)
            firstPage = elapsed;
        ms.push_back(elapsed);
        // After the last page it starts again at the top. About 3,000 matches make some 72 pages,
        // so 200 iterations pass through the list more than twice.
        offset = p.hasMore ? offset + kPage : 0;
        benchmark::DoNotOptimize(p.items.constData());
    }
    report(state, ms);
    state.counters["first_search_page_ms"] = firstPage;
}
BENCHMARK(BM_PageDownSameSearch)->Unit(benchmark::kMillisecond)->Iterations(200);

// Reference: the search text changes on every call, so nothing can be reused.
void BM_PageDownChangingSearch(benchmark::State &state)
{
    Fixture &f = fixture();
    XtreamApi api(f.profile);
    page(api, 0, QString(), SortMode::defaultOrder);
    std::vector<double> ms;
    qint64 offset = 0;
    bool flip = false;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        // "star war" is contained in "star wars", so both texts find nearly the same rows and each
        // call has a similar amount to filter and sort.
        flip = !flip;
        const PagedResult<Movie> p =
            page(api, offset, flip ? QStringLiteral("star wars") : QStringLiteral("star war"), SortMode::nameAsc);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        offset = p.hasMore ? offset + kPage : 0;
        benchmark::DoNotOptimize(p.items.constData());
    }
    report(state, ms);
}
// With 40 samples p95 is index 38, the second slowest call.
BENCHMARK(BM_PageDownChangingSearch)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace
