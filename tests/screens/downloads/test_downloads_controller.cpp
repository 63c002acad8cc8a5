/*
 * Checks the controller and the list model behind the saved downloads list, without drawing
 * anything. Entries are written into a temporary data directory by a separate, short-lived
 * DownloadLibrary, so m_library learns of them only by loading. A typical test makes a controller,
 * gives it m_library, calls open() and waits for loaded() before it reads rows or texts. Deleting
 * takes two calls, askDelete() and then answerDelete(), and its result is waited for as well.
 */
#include "downloads/download_library.h"
#include "screens/downloads/download_entry_list_model.h"
#include "screens/downloads/downloads_controller.h"
#include "storage/storage.h"
#include "ui/navigation.h"
#include "ui/player_request.h"

#include "support/fake_clock.h"
#include "support/wait_for.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestDownloadsController : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before each data row too, so the "one" and "three" rows never see each
    // other's entries. Replacing the two QTemporaryDir objects also deletes the directories of the
    // run before.
    void init()
    {
        m_data = std::make_unique<QTemporaryDir>();
        m_videos = std::make_unique<QTemporaryDir>();
        qputenv("PELICORE_DOWNLOAD_DIR", m_videos->path().toUtf8());
        m_library = std::make_unique<DownloadLibrary>(m_data->path());
        m_library->setSweepOnLoad(false);
    }
    void cleanup()
    {
        // The library goes while both directories still exist; they stay until the next init() or
        // the end of the test object.
        m_library.reset();
        qunsetenv("PELICORE_DOWNLOAD_DIR");
    }

    void summaryAndEmptyPanel_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("summary");
        QTest::newRow("none") << 0 << "Nothing saved yet";
        // Sizes are counted in steps of 1024: 1'572'864 / 1024 / 1024 = 1.5, and three of them
        // give 4.5.
        QTest::newRow("one") << 1 << "1 title · 1.5 MB on this PC";
        QTest::newRow("three") << 3 << "3 titles · 4.5 MB on this PC";
    }
    void summaryAndEmptyPanel()
    {
        QFETCH(int, count);
        for (int i = 0; i < count; ++i)
            store(saved(QStringLiteral("m%1").arg(i), 1'572'864));
        DownloadsController controller;
        // Attached while the model is still empty, so it checks the changes that loading makes and
        // fails the test if they are inconsistent.
        QAbstractItemModelTester tester(controller.entries(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        controller.setLibrary(m_library.get());
        QVERIFY(controller.loading()); // the spinner until loaded
        controller.open();
        QTRY_VERIFY(controller.loaded());
        QVERIFY(!controller.loading());
        QTEST(controller.summary(), "summary");
        QCOMPARE(controller.empty(), count == 0);
        QCOMPARE(controller.entries()->rowCount(), count);
        QCOMPARE(controller.folderPath(), QDir::cleanPath(m_videos->path()));
    }

    void savedTexts_data()
    {
        QTest::addColumn<QDateTime>("savedAt");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("text");
        const QDate today(2026, 7, 10);
        // One minute past midnight tells calendar days from spans of 24 hours: the "two days" row
        // lies only 36 hours and 1 minute back, yet counts as 2 days.
        const QDateTime now(today, QTime(0, 1));
        QTest::newRow("today") << QDateTime(today, QTime(0, 0, 30)) << now << "Saved today";
        QTest::newRow("23:59 yesterday at 00:01") << QDateTime(today.addDays(-1), QTime(23, 59)) << now
                                                  << "Saved yesterday";
        QTest::newRow("two days") << QDateTime(today.addDays(-2), QTime(12, 0)) << now << "Saved 2 days ago";
        QTest::newRow("six days") << QDateTime(today.addDays(-6), QTime(0, 0)) << now << "Saved 6 days ago";
        // The first row past the "days ago" texts: 3 July is 7 calendar days before 10 July,
        // though only 6 days and 15 hours have passed. From here on the date is shown, day first
        // and without leading zeros.
        QTest::newRow("a week") << QDateTime(QDate(2026, 7, 3), QTime(9, 0)) << now << "Saved 3/7/2026";
        QTest::newRow("years ago") << QDateTime(QDate(2025, 12, 25), QTime(9, 0)) << now << "Saved 25/12/2025";
    }
    void savedTexts()
    {
        QFETCH(QDateTime, savedAt);
        QFETCH(QDateTime, now);
        QTEST(DownloadEntryListModel::savedText(savedAt, now), "text");
    }

    void cardTexts()
    {
        FakeClock clock;
        clock.setNow(QDateTime::currentDateTimeUtc());
        DownloadEntry hls = saved(QStringLiteral("e1"), 734'003'200, QStringLiteral("ts"));
        hls.subtitle = QStringLiteral("S01E02 · Pilot");
        hls.resolution = QStringLiteral("1280x720");
        hls.duration = 3900;
        hls.serviceName = QStringLiteral("Home server");
        hls.savedAt = clock.now().toLocalTime();
        DownloadEntry direct = saved(QStringLiteral("m1"), 2048, QStringLiteral("mp4"));
        direct.savedAt = clock.now().addDays(-1).toLocalTime();
        store(hls);
        // Stored last, so it must come out as row 0 although its savedAt is a day older than that
        // of the other entry.
        store(direct);
        DownloadsController controller;
        controller.setLibrary(m_library.get());
        controller.open();
        QTRY_VERIFY(controller.loaded());
        const DownloadEntryListModel *model = controller.entries();
        QCOMPARE(model->rowCount(), 2);
        auto text = [model](int row, int role) { return model->data(model->index(row), role).toString(); };
        // Newest first.
        QCOMPARE(text(0, DownloadEntryListModel::TitleRole), QStringLiteral("Title m1"));
        QCOMPARE(text(0, DownloadEntryListModel::DetailRole), QStringLiteral("MP4 · 2.0 KB"));
        QCOMPARE(text(0, DownloadEntryListModel::SavedRole), QStringLiteral("Saved yesterday"));
        // 734'003'200 / 1024 / 1024 = 700, and 3900 s is one hour and 300 s, shown as 05 minutes.
        // The MP4 entry sets neither resolution nor duration, so its text ends after the size.
        QCOMPARE(text(1, DownloadEntryListModel::DetailRole), QStringLiteral("TS · 700 MB · 1280x720 · 1h 05m"));
        QCOMPARE(text(1, DownloadEntryListModel::SavedRole), QStringLiteral("Saved today · Home server"));
        QCOMPARE(text(1, DownloadEntryListModel::SubtitleRole), QStringLiteral("S01E02 · Pilot"));
    }

    void deleteAsksThenRemovesFileAndEntry()
    {
        const DownloadEntry a = saved(QStringLiteral("a"), 1'572'864);
        const DownloadEntry b = saved(QStringLiteral("b"), 100);
        store(a);
        store(b);
        DownloadsController controller;
        QAbstractItemModelTester tester(controller.entries(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        controller.setLibrary(m_library.get());
        controller.open();
        QTRY_VERIFY(controller.loaded());
        QCOMPARE(controller.entries()->entries().at(1).id, QStringLiteral("a"));

        controller.askDelete(1);
        QVERIFY(controller.confirmingDelete());
        QCOMPARE(controller.deleteText(), QStringLiteral("\"Title a\" (1.5 MB) will be removed from this PC."));
        controller.answerDelete(false); // "Keep"
        QVERIFY(!controller.confirmingDelete());
        QCOMPARE(controller.entries()->rowCount(), 2);
        QVERIFY(QFileInfo(a.filePath).isFile());

        // Created after the "Keep" answer, so it counts only the signals of the real deletion.
        QSignalSpy summary(&controller, &DownloadsController::summaryChanged);
        controller.askDelete(1);
        controller.answerDelete(true);
        QTRY_COMPARE(controller.entries()->rowCount(), 1);
        QVERIFY(summary.size() >= 1);
        QCOMPARE(controller.summary(), QStringLiteral("1 title · 100 B on this PC"));
        QVERIFY(!QFileInfo::exists(a.filePath));
        QVERIFY(QFileInfo(b.filePath).isFile());
        // Read back through a new Storage, which shows that the entry is gone from the disk and
        // not just from the model.
        const auto stored = DownloadEntry::decodeList(
            Storage(m_data->path()).readText(QStringLiteral("pelicore_downloads")).value_or(QString()));
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().id, QStringLiteral("b"));
    }

    void vanishedFileStillShowsAndGoesOnDelete()
    {
        const DownloadEntry a = saved(QStringLiteral("a"), 10);
        store(a);
        DownloadsController controller;
        controller.setLibrary(m_library.get());
        controller.open();
        QTRY_VERIFY(controller.loaded());
        QVERIFY(QFile::remove(a.filePath)); // deleted by hand while the program runs
        QCOMPARE(controller.entries()->rowCount(), 1);

        // Playing it hands the path to the player, which reports the failure.
        QSignalSpy opened(&Navigation::instance(), &Navigation::playerRequested);
        controller.play(0);
        QCOMPARE(opened.size(), 1);
        // The spy holds only the pointer, and no player takes the request here, so the test
        // deletes it itself.
        auto *request = opened.first().first().value<PlayerRequest *>();
        QCOMPARE(request->url(), a.filePath);
        QCOMPARE(request->title(), QStringLiteral("Title a"));
        QVERIFY(request->isLocalFile()); // played as the saved file, never as a stream address
        delete request;

        // The file is already gone at this point; the entry must still be removed.
        controller.askDelete(0);
        controller.answerDelete(true);
        QTRY_VERIFY(controller.empty());
        QCOMPARE(controller.summary(), QStringLiteral("Nothing saved yet"));
    }

    void showsTitlesSavedElsewhereWhenOpened()
    {
        // Loaded while the list is still empty, so the title added next can appear only if open()
        // reads the stored list again.
        waitFor(m_library->load());
        // Another process (the command-line tool) records a title meanwhile.
        {
            DownloadLibrary tool(m_data->path());
            tool.setSweepOnLoad(false);
            waitFor(tool.load());
            waitFor(tool.add(saved(QStringLiteral("t"), 10)));
        }
        DownloadsController controller;
        controller.setLibrary(m_library.get());
        controller.open();
        QTRY_VERIFY(controller.loaded());
        QCOMPARE(controller.entries()->rowCount(), 1);
    }

    void backLeaves()
    {
        // No library is set: leaving must work without one.
        DownloadsController controller;
        QSignalSpy back(&Navigation::instance(), &Navigation::backRequested);
        controller.back();
        QCOMPARE(back.size(), 1);
    }

private:
    // The file on disk holds a single byte whatever `bytes` says, so the sizes in the expected
    // texts come from the entry and not from the file.
    DownloadEntry saved(const QString &id, qint64 bytes, const QString &extension = QStringLiteral("mp4"))
    {
        DownloadEntry e;
        e.id = id;
        e.title = QStringLiteral("Title ") + id;
        e.filePath = m_videos->path() + QLatin1Char('/') + id + QLatin1Char('.') + extension;
        QFile f(e.filePath);
        if (f.open(QIODevice::WriteOnly))
            f.write("x");
        e.bytes = bytes;
        e.savedAt = QDateTime::currentDateTime();
        return e;
    }
    // Calls add() without load(); the tests with several titles rely on add() keeping the entries
    // that earlier writers stored.
    void store(const DownloadEntry &e)
    {
        DownloadLibrary writer(m_data->path());
        writer.setSweepOnLoad(false);
        waitFor(writer.add(e));
    }

    // Members are destroyed in reverse order, so the library, declared last, goes before the
    // directories it uses.
    std::unique_ptr<QTemporaryDir> m_data;
    std::unique_ptr<QTemporaryDir> m_videos;
    std::unique_ptr<DownloadLibrary> m_library;
};

QTEST_MAIN(TestDownloadsController)
#include "test_downloads_controller.moc"
