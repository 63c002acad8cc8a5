/*
 * Checks the catch-up sheet from a service's raw guide times to a finished download. The label and
 * filter tests call CatchupListModel's static functions with hand-made entries. The later tests
 * drive a CatchupController against a scripted service, in the order it needs: app state, then
 * channel, then load(), which answers later, so they wait for loading() to end. What load() keeps
 * becomes the rows that choose(), entryAt() and download() address by number. The download test
 * carries such a row on through the queue and a local HTTP server until the file can be read back.
 */
#include "providers/stalker/stalker_profile.h"
#include "screens/player/catchup_controller.h"
#include "screens/player/catchup_list_model.h"

#include "providers/xtream/xtream_records.h"

#include "state/app_state.h"

#include "support/fake_backend.h"
#include "support/fake_http_server.h"
#include "core/connection_budget.h"
#include "downloads/download_library.h"
#include "downloads/download_manager.h"
#include "ui/download_sources.h"
#include <QFile>
#include "support/manual_clock.h"
#include "support/wait_for.h"

#include <QAbstractItemModelTester>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

namespace {

// Times are local, as the clients make them.
EpgEntry entry(const QString &title, std::optional<QDateTime> start, std::optional<QDateTime> stop = std::nullopt,
               bool archive = true)
{
    // The times are stored twice, as QDateTime and as seconds, so both forms must agree. Without a
    // start or stop the matching seconds field keeps its default.
    EpgEntry e;
    e.title = title;
    e.start = start;
    e.stop = stop;
    if (start)
        e.startSeconds = start->toSecsSinceEpoch();
    if (stop)
        e.stopSeconds = stop->toSecsSinceEpoch();
    e.hasArchive = archive;
    return e;
}

// The fixed year and local time zone let the expected labels be written as plain text: whatever
// zone the machine is in, 20:05 put in here is 20:05 in the label.
QDateTime local(int month, int day, int hour, int minute)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, minute), Qt::LocalTime);
}

// Comparing titles as one list checks in a single step both which entries were kept and their
// order.
QStringList titles(const QList<EpgEntry> &entries)
{
    QStringList out;
    for (const EpgEntry &e : entries)
        out << e.title;
    return out;
}

} // namespace

class TestCatchupSheet : public QObject
{
    Q_OBJECT
private slots:
    void timeLabels_data()
    {
        QTest::addColumn<EpgEntry>("entry");
        QTest::addColumn<QString>("label");
        QTest::newRow("start and stop") << entry({}, local(3, 7, 20, 5), local(3, 7, 21, 0))
                                        << QStringLiteral("Mar 7 · 20:05–21:00");
        QTest::newRow("no stop") << entry({}, local(12, 25, 8, 0)) << QStringLiteral("Dec 25 · 08:00");
        // The date comes from the start and the stop adds just a time, so a programme ending on
        // Feb 1 still reads "Jan 31 · 23:30–00:15".
        QTest::newRow("past midnight") << entry({}, local(1, 31, 23, 30), local(2, 1, 0, 15))
                                       << QStringLiteral("Jan 31 · 23:30–00:15");
        // Without a start there is nothing to print, and the label is empty rather than a
        // placeholder.
        QTest::newRow("no start") << entry({}, std::nullopt) << QString();
    }
    void timeLabels()
    {
        QFETCH(EpgEntry, entry);
        QFETCH(QString, label);
        QCOMPARE(CatchupListModel::timeLabel(entry), label);
    }

    // Guide times as a service may send them, read the way the Xtream
    // client reads them. Outside 1970…9999 a time is not shown and the
    // programme is not listed; nothing overflows or reads out of bounds.
    void extremeTimes_data()
    {
        // Start and stop are Unix seconds. "listed" is whether recordedBefore() keeps the entry,
        // "labelled" whether timeLabel() gives any text.
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("stop");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("labelled");
        const qint64 max = std::numeric_limits<qint64>::max();
        const qint64 min = std::numeric_limits<qint64>::min();
        QTest::newRow("start INT64_MAX") << max << max << false << false;
        QTest::newRow("start INT64_MAX - 1") << max - 1 << qint64(1714598100) << false << false;
        QTest::newRow("start INT64_MIN") << min << min << false << false;
        QTest::newRow("start INT64_MIN + 1") << min + 1 << qint64(0) << false << false;
        // max / 1000 is 9223372036854775 s, which times 1000 still fits in 64 bits, while the stop
        // one second later does not. The start therefore passes a pure overflow check and has to
        // be turned away by the year range.
        QTest::newRow("start near the ms limit") << max / 1000 << max / 1000 + 1 << false << false;
        QTest::newRow("start -1") << qint64(-1) << qint64(60) << false << false;
        // 253402300800 is 10000-01-01 00:00:00 UTC, the first second beyond the range.
        QTest::newRow("just after 9999") << qint64(253402300800) << qint64(253402300900) << false << false;
        // The lower bound is inclusive: second 0 counts as a real time, while -1 above does not.
        QTest::newRow("start 0 is 1970") << qint64(0) << qint64(3600) << true << true;
        // A useless stop does not cost the programme its place: with a good start it is still
        // listed and labelled.
        QTest::newRow("stop INT64_MAX") << qint64(1714595400) << max << true << true;
        QTest::newRow("stop INT64_MIN") << qint64(1714595400) << min << true << true;
    }
    void extremeTimes()
    {
        QFETCH(qint64, start);
        QFETCH(qint64, stop);
        QFETCH(bool, listed);
        QFETCH(bool, labelled);
        // The times go in as decimal text, so the exact 64-bit values reach the parser and not a
        // rounded floating-point number.
        const EpgEntry e = xtream::epgEntryOf(QJsonObject{{"title", "x"},
                                                          {"start_timestamp", QString::number(start)},
                                                          {"stop_timestamp", QString::number(stop)},
                                                          {"has_archive", 1}});
        // Later than both good starts in the table, 0 and 1714595400 (May 2024), so no row is
        // dropped merely for lying in the future.
        const qint64 now = QDateTime(QDate(2026, 3, 7), QTime(21, 0), Qt::UTC).toMSecsSinceEpoch();
        QCOMPARE(CatchupListModel::recordedBefore({e}, now).size(), listed ? 1 : 0);
        const QString label = CatchupListModel::timeLabel(e);
        QCOMPARE(!label.isEmpty(), labelled);
        if (labelled) {
            // Just the form is checked, since the printed day and hour depend on the machine's
            // time zone. The last group is optional because a stop out of range may leave the
            // start alone.
            static const QRegularExpression form(QStringLiteral("^[A-Z][a-z]{2} \\d{1,2} · \\d\\d:\\d\\d(–\\d\\d:\\d\\d)?$"));
            QVERIFY2(form.match(label).hasMatch(), qPrintable(label));
        }
        // Extreme "now" values do not overflow either.
        CatchupListModel::recordedBefore({e}, std::numeric_limits<qint64>::max());
        // The results of these two calls are dropped; the test is that they return at all.
        CatchupListModel::recordedBefore({e}, std::numeric_limits<qint64>::min());
    }

    // The input is deliberately out of order and holds one entry for each reason to be left out,
    // so that filter and sorting are both needed to get the expected list.
    void recordedAndStartedNewestFirst()
    {
        const QDateTime now = local(3, 7, 21, 0);
        const QList<EpgEntry> entries{
            entry(QStringLiteral("old"), now.addSecs(-3 * 3600), now.addSecs(-2 * 3600)),
            entry(QStringLiteral("soon"), now.addSecs(60), now.addSecs(3600)),
            entry(QStringLiteral("running"), now.addSecs(-60), now.addSecs(1800)),
            entry(QStringLiteral("not archived"), now.addSecs(-5 * 3600), now.addSecs(-4 * 3600), false),
            entry(QStringLiteral("no start"), std::nullopt),
            entry(QStringLiteral("middle"), now.addSecs(-2 * 3600), now.addSecs(-3600)),
        };
        // "soon" starts 60 s after now, "not archived" has no archive and "no start" has no time,
        // so three remain. "running" stays although its stop is 30 minutes ahead: the start
        // decides. By start they lie 1 minute, 2 hours and 3 hours back.
        const QList<EpgEntry> kept = CatchupListModel::recordedBefore(entries, now.toMSecsSinceEpoch());
        QCOMPARE(titles(kept), (QStringList{"running", "middle", "old"}));
    }

    void sheetLoadsFiltersAndChooses()
    {
        // The controller takes its "now" from this clock, so the clock is set before anything is
        // loaded, and the entries are placed relative to it.
        ManualClock clock;
        clock.setNow(local(3, 7, 21, 0).toUTC());
        const QDateTime now = clock.now();
        auto script = std::make_shared<FakeBackendScript>();
        // Of these, "Later" starts 120 s ahead and must be dropped. The untitled one began 7200 s
        // ago and "Latest" 3000 s ago, so the rows come out in the opposite order to the script.
        script->archive = {entry(QString(), now.addSecs(-7200), now.addSecs(-3600)),
                           entry(QStringLiteral("Later"), now.addSecs(120)),
                           entry(QStringLiteral("Latest"), now.addSecs(-3000), now.addSecs(-600))};
        // Holds the answer back until the gate opens; otherwise loading() might be over before it
        // can be seen.
        script->holdArchive = true;
        QTemporaryDir dir;
        auto state = connectedState(dir.path(), script);
        QVERIFY(state);

        CatchupController sheet;
        // Attached before load(), so that the tester watches the model while it is being filled
        // and reports broken row signals as test failures.
        QAbstractItemModelTester tester(sheet.programmes(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        LiveChannel ch;
        ch.id = 7;
        ch.name = QStringLiteral("Seven");
        sheet.setAppState(state.get());
        sheet.setChannel(ch);
        QCOMPARE(sheet.heading(), QStringLiteral("CATCH-UP · Seven"));
        sheet.load();
        QVERIFY(sheet.loading());
        emit script->gate.opened();
        QTRY_VERIFY(!sheet.loading());
        QVERIFY(!sheet.empty());
        auto *model = sheet.programmes();
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->index(0).data(CatchupListModel::TitleRole).toString(), QStringLiteral("Latest"));
        QCOMPARE(model->index(1).data(CatchupListModel::TitleRole).toString(), QStringLiteral("Programme"));
        QCOMPARE(model->index(0).data(CatchupListModel::TimeLabelRole).toString(),
                 CatchupListModel::timeLabel(script->archive[2]));

        QSignalSpy chosen(&sheet, &CatchupController::chosen);
        // Row 1 exists and is announced. Row 5 is past the two rows and is ignored, which leaves a
        // single signal.
        sheet.choose(1);
        sheet.choose(5);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().first().toInt(), 1);
        // Rows count in the filtered and sorted list: row 1 is the first entry of the script, not
        // the second.
        QCOMPARE(sheet.entryAt(1)->startSeconds, script->archive[0].startSeconds);
    }

    // A past programme saved like a film: it goes to the background queue,
    // which asks the service for its link (and again from the stored
    // source after a restart).
    void pastProgrammeIsSaved()
    {
        QTemporaryDir dir;
        QTemporaryDir videos;
        // Has to be set before the library and manager are built, so that the video lands in a
        // temporary folder.
        qputenv("PELICORE_DOWNLOAD_DIR", videos.path().toUtf8());
        const QByteArray body(300 * 1024, 'c');
        FakeHttpServer server;
        server.route("/archive.mp4", FakeResponse::text(body, 200, "video/mp4"));
        // There is no manual clock in this test, so the programme is placed two hours before the
        // real time to count as past.
        const QDateTime now = QDateTime::currentDateTime();
        auto script = std::make_shared<FakeBackendScript>();
        script->archive = {entry(QStringLiteral("Evening News"), now.addSecs(-7200), now.addSecs(-3600))};
        script->catchupUrl = server.baseUrl() + QStringLiteral("/archive.mp4");
        auto state = connectedState(dir.path(), script);
        QVERIFY(state);
        CatchupController sheet;
        LiveChannel ch;
        ch.id = 7;
        ch.name = QStringLiteral("Seven");
        sheet.setAppState(state.get());
        sheet.setChannel(ch);
        sheet.load();
        QTRY_VERIFY(!sheet.loading());
        QCOMPARE(sheet.programmes()->rowCount(), 1);

        // Declared before the manager, which keeps a pointer to it, so that it is destroyed after
        // the manager.
        DownloadLibrary library(dir.path());
        library.setSweepOnLoad(false);
        ConnectionBudget budget;
        DownloadManager manager(dir.path(), &library);
        manager.setBudget(&budget);
        manager.setMaxRunning(1);
        QSignalSpy saved(&manager, &DownloadManager::saved);
        sheet.setDownloadManager(&manager);
        sheet.download(0);
        sheet.download(0); // once only
        QCOMPARE(manager.count(), 1);
        // The stored item has to carry all that a later run needs: the source type, and the title
        // and subtitle for display.
        const QueuedDownload queued = manager.items().first();
        QCOMPARE(queued.source.value("type").toString(), QStringLiteral("catchup"));
        QCOMPARE(queued.request.title, QStringLiteral("Evening News"));
        QVERIFY2(queued.request.subtitle.startsWith(QStringLiteral("Seven · ")), qPrintable(queued.request.subtitle));

        // The stored source alone gives the same link.
        const LinkProvider again = download_sources::resolve(state.get(), queued);
        // The link is worked out from the app state and the queued item; the sheet takes no part,
        // just as after a restart.
        QVERIFY(again);
        QCOMPARE(waitFor(again(), 10'000).url, *script->catchupUrl);

        manager.load();
        QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 20'000);
        QFile file(saved.first().first().value<DownloadEntry>().filePath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Comparing all 300 KiB shows that the saved file is complete, not merely present.
        QCOMPARE(file.readAll(), body);
        qunsetenv("PELICORE_DOWNLOAD_DIR");
    }

    void emptyAndFailingLists()
    {
        auto script = std::make_shared<FakeBackendScript>();
        QTemporaryDir dir;
        auto p = std::make_shared<StalkerProfile>();
        // A name under .invalid never resolves, so an answer can come from nowhere but the script.
        p->portal = QStringLiteral("http://portal.invalid/c/");
        p->mac = QStringLiteral("00:1A:79:00:00:01");
        auto state = connectedState(dir.path(), script, p);
        QVERIFY(state);
        LiveChannel ch;
        ch.id = 3;
        CatchupController sheet;
        sheet.setAppState(state.get());
        sheet.setChannel(ch);

        // A portal's archive list is empty.
        sheet.load();
        QTRY_VERIFY(sheet.empty());
        QVERIFY(!sheet.hasError());

        // The service's sentence has to reach errorText() unchanged; the sheet adds nothing of its
        // own.
        script->archiveFailure = QStringLiteral("The service did not answer. Check the connection and try again.");
        sheet.load();
        QTRY_VERIFY(sheet.hasError());
        QCOMPARE(sheet.errorText(), *script->archiveFailure);
        QVERIFY(sheet.empty()); // the list stays as it was

        // With the failure gone, the next load() must also clear the old error.
        script->archiveFailure.reset();
        sheet.load(); // Retry
        QTRY_VERIFY(!sheet.hasError());
        // One request for each load(): the empty one, the failed one and the retry. A failure does
        // not make the sheet ask again by itself.
        QCOMPARE(script->archiveCalls, 3);
    }
};

QTEST_MAIN(TestCatchupSheet)
#include "test_catchup_sheet.moc"
