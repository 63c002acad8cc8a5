#include "state/recent_channels.h"
#include "state/watch_progress.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

WatchItem film(const QString &service, qint64 id)
{
    WatchItem item;
    item.serviceId = service;
    item.key = WatchProgress::movieKey(id);
    item.title = QStringLiteral("Film %1").arg(id);
    return item;
}

constexpr qint64 kMinute = 60'000;

} // namespace

// Where films were stopped and which channels played last, as the store keeps them.
class TestWatchState : public QObject
{
    Q_OBJECT

private slots:
    void threshold_data()
    {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<int>("outcome");
        const int nothing = int(WatchProgress::Outcome::Nothing);
        const int resume = int(WatchProgress::Outcome::Resume);
        const int watched = int(WatchProgress::Outcome::Watched);
        // A 90-minute film: the last 5 % (4:30) is the larger end.
        QTest::newRow("just begun") << qint64(4'000) << 90 * kMinute << nothing;
        QTest::newRow("ten seconds in") << qint64(10'000) << 90 * kMinute << resume;
        QTest::newRow("half way") << 45 * kMinute << 90 * kMinute << resume;
        QTest::newRow("4:31 before the end") << 85 * kMinute + 29'000 << 90 * kMinute << resume;
        QTest::newRow("4:30 before the end") << 85 * kMinute + 30'000 << 90 * kMinute << watched;
        QTest::newRow("at the end") << 90 * kMinute << 90 * kMinute << watched;
        QTest::newRow("past the end") << 91 * kMinute << 90 * kMinute << watched;
        // A 30-minute episode: the last two minutes are the larger end.
        QTest::newRow("episode, 2:01 before the end") << 28 * kMinute - 1'000 << 30 * kMinute << resume;
        QTest::newRow("episode, 2:00 before the end") << 28 * kMinute << 30 * kMinute << watched;
        // A 3-hour film: the last 5 % (9 minutes) is the larger end.
        QTest::newRow("5 % and a second before the end") << 171 * kMinute - 1'000 << 180 * kMinute << resume;
        QTest::newRow("5 % before the end") << 171 * kMinute << 180 * kMinute << watched;
        // A 3-minute clip: from one minute on it is in its last two minutes.
        QTest::newRow("short clip, 30 s") << qint64(30'000) << 3 * kMinute << resume;
        QTest::newRow("short clip, 61 s") << qint64(61'000) << 3 * kMinute << watched;
        QTest::newRow("no length known") << 20 * kMinute << qint64(0) << nothing;
        QTest::newRow("negative position") << qint64(-5) << 90 * kMinute << nothing;
    }
    void threshold()
    {
        QFETCH(qint64, position);
        QFETCH(qint64, duration);
        QFETCH(int, outcome);
        QCOMPARE(int(WatchProgress::judge(position, duration)), outcome);

        // And as recorded: resumable only when judged so.
        QTemporaryDir dir;
        WatchProgress progress{Storage(dir.path())};
        progress.record(film(QStringLiteral("s"), 1), position, duration, 100);
        const std::optional<qint64> at = progress.resumePosition(QStringLiteral("s"), WatchProgress::movieKey(1));
        QCOMPARE(at.has_value(), outcome == int(WatchProgress::Outcome::Resume));
        if (at)
            QCOMPARE(*at, position);
        const std::optional<WatchEntry> entry = progress.find(QStringLiteral("s"), WatchProgress::movieKey(1));
        QCOMPARE(entry.has_value() && entry->watched, outcome == int(WatchProgress::Outcome::Watched));
    }

    // Most recently stopped first; watched ones leave the rail; removal is per
    // item and per service; all of it survives a new store object.
    void continueWatchingOrderRemovalAndRestart()
    {
        QTemporaryDir dir;
        const QString a = QStringLiteral("service-a"), b = QStringLiteral("service-b");
        {
            WatchProgress progress{Storage(dir.path())};
            QSignalSpy changed(&progress, &WatchProgress::changed);
            progress.record(film(a, 1), 20 * kMinute, 90 * kMinute, 100);
            progress.record(film(a, 2), 30 * kMinute, 90 * kMinute, 200);
            progress.record(film(a, 3), 40 * kMinute, 90 * kMinute, 300);
            progress.record(film(b, 1), 50 * kMinute, 90 * kMinute, 400);
            // Film 1 again, later: it moves to the front with its new place.
            progress.record(film(a, 1), 25 * kMinute, 90 * kMinute, 500);
            // Film 2 to the end: watched, off the rail.
            progress.record(film(a, 2), 89 * kMinute, 90 * kMinute, 600);
            QCOMPARE(changed.count(), 6);

            QList<QString> keys;
            for (const WatchEntry &e : progress.continueWatching(a))
                keys.append(e.item.key);
            QCOMPARE(keys, (QList<QString>{WatchProgress::movieKey(1), WatchProgress::movieKey(3)}));
            QCOMPARE(progress.resumePosition(a, WatchProgress::movieKey(1)), std::optional<qint64>(25 * kMinute));

            progress.remove(a, WatchProgress::movieKey(3));
            QCOMPARE(progress.continueWatching(a).size(), 1);
            // The other service keeps its own.
            QCOMPARE(progress.continueWatching(b).size(), 1);
            QCOMPARE(progress.resumePosition(b, WatchProgress::movieKey(1)), std::optional<qint64>(50 * kMinute));
            // Removing what is not there announces nothing.
            progress.remove(a, WatchProgress::movieKey(99));
            QCOMPARE(changed.count(), 7);
        }
        // A restart: a new store object on the same folder.
        WatchProgress again{Storage(dir.path())};
        const QList<WatchEntry> rail = again.continueWatching(a);
        QCOMPARE(rail.size(), 1);
        QCOMPARE(rail.first().item.key, WatchProgress::movieKey(1));
        QCOMPARE(rail.first().item.title, QStringLiteral("Film 1"));
        QCOMPARE(rail.first().positionMs, 25 * kMinute);
        QVERIFY(again.find(a, WatchProgress::movieKey(2))->watched);
        QVERIFY(!again.find(a, WatchProgress::movieKey(3)));
        QCOMPARE(again.continueWatching(b).size(), 1);

        // Seen again from the start for a few seconds: nothing changes; a
        // watched title begun again is on the rail once more.
        again.record(film(a, 2), 3'000, 90 * kMinute, 700);
        QVERIFY(again.find(a, WatchProgress::movieKey(2))->watched);
        again.record(film(a, 1), 3'000, 90 * kMinute, 800);
        QCOMPARE(again.resumePosition(a, WatchProgress::movieKey(1)), std::optional<qint64>(25 * kMinute));
        again.record(film(a, 2), 30 * kMinute, 90 * kMinute, 900);
        QCOMPARE(again.continueWatching(a).first().item.key, WatchProgress::movieKey(2));
        again.record(film(a, 2), 90 * kMinute, 90 * kMinute, 901);
        again.record(film(a, 1), 90 * kMinute, 90 * kMinute, 902);
        QVERIFY(again.continueWatching(a).isEmpty());

        // The values QML reads are those of the service in use.
        again.setActiveService(b);
        QCOMPARE(again.progressOf(WatchProgress::movieKey(1)), 50.0 / 90.0);
        again.setActiveService(a);
        QCOMPARE(again.progressOf(WatchProgress::movieKey(2)), 1.0);
        QVERIFY(again.watchedOf(WatchProgress::movieKey(2)));
        QCOMPARE(again.progressOf(WatchProgress::movieKey(3)), 0.0);
        QVERIFY(!again.watchedOf(WatchProgress::movieKey(3)));
        again.setActiveService(std::nullopt);
        QCOMPARE(again.progressOf(WatchProgress::movieKey(2)), 0.0);
    }

    void capPerService()
    {
        QTemporaryDir dir;
        WatchProgress progress{Storage(dir.path())};
        const qsizetype n = WatchProgress::kMaxPerService + 5;
        for (qsizetype i = 0; i < n; ++i)
            progress.record(film(QStringLiteral("s"), i), 20 * kMinute, 90 * kMinute, 1000 + i);
        QCOMPARE(progress.entries(QStringLiteral("s")).size(), WatchProgress::kMaxPerService);
        // The oldest gave way; the newest is first.
        QVERIFY(!progress.find(QStringLiteral("s"), WatchProgress::movieKey(0)));
        QVERIFY(!progress.find(QStringLiteral("s"), WatchProgress::movieKey(4)));
        QVERIFY(progress.find(QStringLiteral("s"), WatchProgress::movieKey(5)));
        QCOMPARE(progress.entries(QStringLiteral("s")).first().item.key, WatchProgress::movieKey(n - 1));
        WatchProgress again{Storage(dir.path())};
        QCOMPARE(again.entries(QStringLiteral("s")).size(), WatchProgress::kMaxPerService);
    }

    // A damaged or hostile stored list: what is usable is kept, capped.
    void damagedStoreIsRead()
    {
        QTemporaryDir dir;
        Storage storage(dir.path());
        const QString huge(5000, QLatin1Char('x'));
        storage.writeText(QStringLiteral("watch/s"),
                          QStringLiteral("[{\"key\":\"movie:1\",\"title\":\"%1\",\"position\":-9,\"duration\":60000},"
                                         "{\"key\":\"movie:1\",\"position\":20000,\"duration\":600000},"
                                         "{\"title\":\"no key\"}, 7, \"x\"]")
                              .arg(huge));
        WatchProgress progress(storage);
        const QList<WatchEntry> all = progress.entries(QStringLiteral("s"));
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.first().item.title.size(), WatchProgress::kMaxText);
        QCOMPARE(all.first().positionMs, 0);
        storage.writeText(QStringLiteral("watch/t"), QStringLiteral("{not json"));
        QVERIFY(progress.entries(QStringLiteral("t")).isEmpty());
    }

    // Newest first, each channel once, at most 20, per service, kept.
    void recentChannelsOrderCapDedupe()
    {
        QTemporaryDir dir;
        {
            RecentChannels recent{Storage(dir.path())};
            QSignalSpy changed(&recent, &RecentChannels::changed);
            recent.note(QStringLiteral("a"), 1);
            recent.note(QStringLiteral("a"), 2);
            recent.note(QStringLiteral("a"), 3);
            recent.note(QStringLiteral("a"), 1);
            // The one in front again: nothing changes.
            recent.note(QStringLiteral("a"), 1);
            recent.note(QStringLiteral("b"), 9);
            QCOMPARE(changed.count(), 5);
            QCOMPARE(recent.ids(QStringLiteral("a")), (QList<qint64>{1, 3, 2}));
            QCOMPARE(recent.ids(QStringLiteral("b")), (QList<qint64>{9}));
            for (qint64 id = 100; id < 130; ++id)
                recent.note(QStringLiteral("a"), id);
            const QList<qint64> ids = recent.ids(QStringLiteral("a"));
            QCOMPARE(ids.size(), RecentChannels::kMax);
            QCOMPARE(ids.first(), 129);
            QCOMPARE(ids.last(), 110);
            recent.remove(QStringLiteral("a"), 120);
            QVERIFY(!recent.ids(QStringLiteral("a")).contains(120));
        }
        RecentChannels again{Storage(dir.path())};
        QCOMPARE(again.ids(QStringLiteral("a")).size(), RecentChannels::kMax - 1);
        QCOMPARE(again.ids(QStringLiteral("a")).first(), 129);
        QCOMPARE(again.ids(QStringLiteral("b")), (QList<qint64>{9}));
    }
};

QTEST_GUILESS_MAIN(TestWatchState)
#include "test_watch_state.moc"
