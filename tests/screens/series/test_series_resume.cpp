// Where a series page opens and what its episode rows show of watching: the
// next episode to watch, the progress of one begun, the watched mark.

#include "screens/series/episode_list_model.h"
#include "screens/series/next_episode.h"
#include "screens/series/series_detail_controller.h"

#include "downloads/download_library.h"
#include "state/app_state.h"
#include "ui/watch_items.h"

#include "support/series_backend.h"
#include "support/wait_for.h"

#include <QAbstractItemModelTester>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr qint64 kEpisodeMs = 40 * 60'000;

// Per episode id: how far it got (-1: watched) and when.
using Watched = QList<std::tuple<QString, qint64, qint64>>;
using Place = std::optional<std::pair<qint64, int>>;

QMap<qint64, QList<Episode>> threeSeasons()
{
    QMap<qint64, QList<Episode>> seasons;
    for (qint64 s = 1; s <= 3; ++s)
        for (qint64 n = 1; n <= 3; ++n)
            seasons[s] << seriesEpisode(s, n);
    return seasons;
}

WatchEntry entryOf(qint64 positionMs, qint64 updated)
{
    WatchEntry e;
    e.watched = positionMs < 0;
    e.positionMs = std::max<qint64>(0, positionMs);
    e.durationMs = kEpisodeMs;
    e.updated = updated;
    return e;
}

} // namespace

class TestSeriesResume : public QObject
{
    Q_OBJECT
    QTemporaryDir m_libraryDir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_libraryDir.isValid());
        DownloadLibrary::setSharedDataDir(m_libraryDir.path());
        waitFor(DownloadLibrary::instance().load(), 5000);
    }

    void nextEpisode_data()
    {
        QTest::addColumn<Watched>("watched");
        QTest::addColumn<Place>("place");
        QTest::newRow("nothing watched") << Watched{} << Place{};
        QTest::newRow("one begun") << Watched{{"2-2", 600'000, 10}} << Place{{2, 1}};
        QTest::newRow("one watched: the next") << Watched{{"1-2", -1, 10}} << Place{{1, 2}};
        QTest::newRow("last of a season watched: the next season") << Watched{{"1-3", -1, 10}} << Place{{2, 0}};
        QTest::newRow("the latest counts, not the furthest")
            << Watched{{"3-1", -1, 10}, {"1-1", 600'000, 20}} << Place{{1, 0}};
        QTest::newRow("watched after one begun") << Watched{{"1-1", 600'000, 10}, {"2-3", -1, 20}} << Place{{3, 0}};
        QTest::newRow("the very last watched: from the start") << Watched{{"3-3", -1, 10}} << Place{};
    }
    void nextEpisode()
    {
        QFETCH(Watched, watched);
        QFETCH(Place, place);
        QHash<QString, WatchEntry> byId;
        for (const auto &[id, position, updated] : watched)
            byId.insert(id, entryOf(position, updated));
        const std::optional<EpisodePlace> got = nextEpisodeToWatch(threeSeasons(), [&](const Episode &e) {
            return byId.contains(e.id) ? std::optional(byId.value(e.id)) : std::nullopt;
        });
        QCOMPARE(got.has_value(), place.has_value());
        if (got) {
            QCOMPARE(got->season, place->first);
            QCOMPARE(got->row, place->second);
        }
    }

    // The page opens on the season and row of the next episode; the rows
    // show progress and the watched mark, and follow a change at once.
    void detailOpensOnTheNextEpisode()
    {
        QTemporaryDir dir;
        auto script = std::make_shared<SeriesScript>();
        for (qint64 s = 1; s <= 2; ++s)
            script->seasons.append({s, {seriesEpisode(s, 1), seriesEpisode(s, 2), seriesEpisode(s, 3)}});
        auto state = connectedToSeries(dir.path(), script);
        QVERIFY(state);
        Series series;
        series.id = 42;
        series.name = QStringLiteral("Harbour Lights");

        auto detail = std::make_unique<SeriesDetailController>();
        QAbstractItemModelTester tester(detail->episodes(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        detail->setAppState(state.get());
        // Season 2, episode 1 watched, episode 2 begun later (as the player keeps them).
        const QString service = state->activeServiceId().value_or(QString());
        const auto item = [&](const Episode &e) {
            return watch_items::forEpisode(service, QStringLiteral("42"), series.name, QString(), e);
        };
        state->watchProgress().record(item(seriesEpisode(2, 1)), kEpisodeMs, kEpisodeMs, 10);
        state->watchProgress().record(item(seriesEpisode(2, 2)), 600'000, kEpisodeMs, 20);
        detail->setRequest(new SeriesRequest(series));
        QVERIFY(QTest::qWaitFor([&] { return !detail->loading(); }, 5000));

        QCOMPARE(detail->selectedSeason(), std::optional<qint64>(2));
        QCOMPARE(detail->startRow(), 1);
        EpisodeListModel *rows = detail->episodes();
        QVERIFY(rows->index(0).data(EpisodeListModel::WatchedRole).toBool());
        QVERIFY(!rows->index(1).data(EpisodeListModel::WatchedRole).toBool());
        QCOMPARE(rows->index(1).data(EpisodeListModel::ProgressRole).toDouble(), 600'000.0 / kEpisodeMs);
        QCOMPARE(rows->index(2).data(EpisodeListModel::ProgressRole).toDouble(), 0.0);

        // The page makes the same item the player is opened with.
        QCOMPARE(detail->watchItemFor(seriesEpisode(2, 2)).key, item(seriesEpisode(2, 2)).key);
        // Watched to its end while the page is open: its row says so.
        state->watchProgress().record(item(seriesEpisode(2, 2)), kEpisodeMs, kEpisodeMs, 30);
        QVERIFY(rows->index(1).data(EpisodeListModel::WatchedRole).toBool());

        // Another season chosen by hand starts at its first row.
        detail->selectSeason(0);
        QCOMPARE(detail->startRow(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSeriesResume)
#include "test_series_resume.moc"
