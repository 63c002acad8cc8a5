// The programme grid: its focus rules, what OK does, the lazy fetch of the
// rows in view, reminders in the store, the adult lock, and the merge of two
// XMLTV guides.

#include "screens/guide/guide_controller.h"
#include "screens/guide/guide_grid.h"
#include "screens/guide/reminder_watcher.h"

#include "core/keep_awake.h"
#include "providers/m3u/xmltv_guide.h"
#include "providers/stalker/stalker_guide.h"
#include "providers/stalker/stalker_records.h"
#include "providers/xtream/xtream_records.h"
#include "ui/navigation.h"
#include "ui/player_request.h"

#include "support/fake_engine.h"
#include "support/live_channels.h"
#include "support/live_tv_backend.h"
#include "support/manual_clock.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include "support/find_item.h"
#include "pelicore_qml_plugins.h"
#include <QBuffer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <memory>

namespace {

// 2027-01-02 14:10 UTC.
constexpr qint64 kNow = 1798899000;
// Half an hour in seconds, the step of the grid's slots. Times in these tests are whole seconds
// since the epoch, while the manual clock is advanced in milliseconds.
constexpr qint64 kHalf = 1800;
// kNow lies 600 s into its half hour, so this is 1798899000 - 600 = 1798898400. Keeping "now" off
// the slot boundary lets the tests tell a value rounded to the slot from one taken from the clock
// itself.
const qint64 kSlotNow = kNow - kNow % kHalf; // 14:00

// Nothing is checked here, so a case can pass stop equal to start to stand for a programme without
// a usable end, as timeWindow does.
EpgEntry programme(const QString &title, qint64 start, qint64 stop)
{
    EpgEntry e;
    e.title = title;
    e.setTimes(start, stop);
    return e;
}

// The number is set to the id, and the defaults give a plain channel of category 10 with no
// archive. The tests therefore reckon with row = id - 1 as long as no channel is hidden.
LiveChannel channel(qint64 id, const QString &name, bool archive = false, const QString &category = QStringLiteral("10"),
                    bool censored = false)
{
    LiveChannel c;
    c.id = id;
    c.name = name;
    c.number = id;
    c.categoryId = category;
    c.hasArchive = archive;
    c.censored = censored;
    return c;
}

// What the guide backend answers per channel, and whom it was asked for.
struct GuideScript
{
    // A channel without an entry gets an empty list and no error. Tests must fill this before the
    // row is fetched, since the backend reads it at the moment of the answer.
    QHash<qint64, QList<EpgEntry>> programmes;
    // Ids whose fetch throws after it was recorded in asked, so a failed request still counts as
    // one that was made.
    QSet<qint64> failsFor;
    // In the order of the calls and with repeats kept: lazyFetch checks the priority of rows by
    // position, and farRowsGiveBackTheirProgrammes counts how often one id occurs.
    QList<qint64> asked;
    // The from and to of each call, at the same index as its id in asked.
    QList<std::pair<qint64, qint64>> windows;
};

// Replaces only the guide call of the live TV backend. The script is shared with the test, so a
// test can change answers and read the calls after the backend has gone into AppState, and a
// second connect() works on the same script.
class GuideBackend : public LiveTvBackend
{
public:
    GuideBackend(std::shared_ptr<FakeBackendScript> script, std::shared_ptr<LiveTvScript> live,
                 std::shared_ptr<GuideScript> guide)
        : LiveTvBackend(std::move(script), std::move(live)), m_guide(std::move(guide))
    {
    }
    // A call is recorded before the coroutine first suspends, so a test sees it as soon as it is
    // started. The answer or the exception comes only after the clock has been advanced, which
    // keeps requests in flight for as long as a test wants.
    QCoro::Task<QList<EpgEntry>> guide(const LiveChannel &channel, qint64 from, qint64 to) override
    {
        // The script and the id are copied out before the co_await: channel is a reference and the
        // backend itself may be gone when the coroutine resumes. Code after the wait must use g
        // and id, not m_guide or channel.
        auto g = m_guide;
        const qint64 id = channel.id;
        g->asked.append(id);
        g->windows.append({from, to});
        // Even a sleep of zero waits for the manual clock. Without it the calls would finish at
        // once and lazyFetch could not observe the limit on requests in flight.
        co_await Clock::current().sleep(std::chrono::milliseconds(0));
        if (g->failsFor.contains(id))
            throw BackendException(QStringLiteral("The guide could not be loaded."));
        // The script may hold more than was asked for, so the list goes through guideWindow with
        // the bounds of this request.
        co_return guideWindow(g->programmes.value(id), from, to);
    }

private:
    // Shared with the test fixture, which holds the same object as its guide member.
    std::shared_ptr<GuideScript> m_guide;
};

// A row of half-hour programmes around now: "<id>@HH:MM" from 12:00 to 18:00,
// with one long programme 15:00–17:00 on odd channels.
QList<EpgEntry> dayOf(qint64 id)
{
    QList<EpgEntry> list;
    // Four slots before 14:00 is 12:00, and twelve slots from there end at 18:00.
    const qint64 base = kSlotNow - 4 * kHalf;
    // The step is taken in the body because the length varies. On channel 1 the start goes 14:30,
    // 15:00, 17:00, 17:30, which makes nine programmes, while channel 2 has twelve.
    for (qint64 t = base; t < base + 12 * kHalf;) {
        // Odd channels get 4 * 1800 = 7200 s at 15:00. Having long and short programmes side by
        // side is what makes moves up and down between rows worth testing.
        const qint64 length = (id % 2 == 1 && t == kSlotNow + 2 * kHalf) ? 4 * kHalf : kHalf;
        const QDateTime at = QDateTime::fromSecsSinceEpoch(t, QTimeZone::utc());
        list << programme(QStringLiteral("%1@%2").arg(id).arg(at.toString(QStringLiteral("HH:mm"))), t, t + length);
        t += length;
    }
    return list;
}

// Reads from memory with the window open from 0 to a moment in 2096, so by default no programme of
// these tests falls outside it. Only ids in the set are wanted; descriptions() passes its own end,
// as the rule for keeping descriptions is reckoned from it.
XmltvGuide readGuide(const QByteArray &xml, const QSet<QString> &ids, qint64 to = 4'000'000'000LL)
{
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    XmltvGuide::Wanted wanted;
    wanted.ids = ids;
    return XmltvGuide::read(&buffer, wanted, 0, to);
}

// Each tuple is channel id, start as yyyyMMddHH, and title. The minutes are added here:
// "2027010214" becomes 14:00 to 14:30 UTC. Ids and titles go in unescaped, so they must not hold
// characters such as & or <.
QByteArray xmltv(const QList<std::tuple<QString, QString, QString>> &programmes)
{
    QByteArray out = "<?xml version=\"1.0\"?><tv>";
    for (const auto &[id, start, title] : programmes)
        out += "<programme channel=\"" + id.toUtf8() + "\" start=\"" + start.toUtf8() + "00 +0000\" stop=\""
            + start.toUtf8() + "30 +0000\"><title>" + title.toUtf8() + "</title></programme>";
    // The text before the first programme is exactly 25 characters long, and mergingTwoGuides cuts
    // it off by that number. A change to the opening string must be followed there.
    return out + "</tv>";
}

} // namespace

// Each test function, and each data row of one, runs between its own init() and cleanup(), so it
// starts with a fresh folder, clock, scripts and logged-in state. The grid tests need none of
// these and work on a GuideGrid alone; the screen tests go through makeScreen() and then settle(),
// because fetches stay pending until the clock is advanced.
class TestGuide : public QObject
{
    Q_OBJECT
private:
    // The data folder of AppState. It stays the same between init() calls, so a state made by a
    // second connect() finds what the first one stored.
    std::unique_ptr<QTemporaryDir> dir;
    // Time moves only when a test advances it, which makes "now" exactly kNow in the assertions.
    std::unique_ptr<ManualClock> clock;
    std::shared_ptr<FakeBackendScript> script;
    std::shared_ptr<LiveTvScript> live;
    std::shared_ptr<GuideScript> guide;
    std::shared_ptr<FakeEngine::Log> log;
    // Declared last, so it is destroyed before the clock, the scripts and the folder it works with
    // even if cleanup() has not reset it.
    std::unique_ptr<AppState> state;

    // Logs in through the real AppState with the scripted backend behind it. The scripts must be
    // set before the call, since the lambda hands them to the backend it creates. Returns null
    // when the login fails or takes longer than ten seconds, so callers check the result. The name
    // hides QObject::connect inside this class.
    std::unique_ptr<AppState> connect()
    {
        auto made = std::make_unique<AppState>(dir->path(), [this](const ServiceProfile &) {
            return std::unique_ptr<IptvBackend>(new GuideBackend(script, live, guide));
        });
        auto xtream = std::make_shared<XtreamProfile>();
        xtream->host = QStringLiteral("tv.example.com");
        xtream->username = QStringLiteral("user");
        xtream->password = QStringLiteral("pw");
        if (!waitFor(made->login(xtream), 10'000))
            return nullptr;
        return made;
    }
    // Waits for the channel list only, not for the guide: on return the first fetches have been
    // started but not answered. Returns null after five seconds without a list, so callers check
    // it. The state must outlive the screen.
    std::unique_ptr<GuideController> makeScreen()
    {
        auto screen = std::make_unique<GuideController>();
        screen->setAppState(state.get());
        if (!QTest::qWaitFor([&] { return !screen->loading(); }, 5000))
            return nullptr;
        return screen;
    }
    // Lets the fetches that were started complete.
    void settle()
    {
        // One round is not enough, because finished fetches make room for the next ones. Fifteen
        // rows at four at a time need at least four rounds; twenty leaves room for queued events
        // in between. Advancing by 0 wakes the waiting calls without moving "now".
        for (int i = 0; i < 20; ++i) {
            clock->advance(0);
            QCoreApplication::processEvents();
        }
    }
    // Asks the grid rather than the controller's focusedTitle, so a gap gives the fixed word "gap"
    // and not a text meant for the viewer.
    static QString focusedText(const GuideController &screen)
    {
        const EpgEntry *e = screen.grid().focusedProgramme();
        return e ? e->title : QStringLiteral("gap");
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        clock = std::make_unique<ManualClock>();
        // Set before connect(), so that the login and whatever it loads already see kNow.
        // Reminders, for example, are dropped or kept by this time.
        clock->setNow(QDateTime::fromSecsSinceEpoch(kNow, QTimeZone::utc()));
        script = std::make_shared<FakeBackendScript>();
        live = std::make_shared<LiveTvScript>();
        guide = std::make_shared<GuideScript>();
        // The third field marks category 20. adultLock counts on it: its channel 3 is hidden there
        // although the channel's own censored flag is false.
        live->categories = {{QStringLiteral("10"), QStringLiteral("News"), false},
                            {QStringLiteral("20"), QStringLiteral("Night"), true}};
        for (qint64 id = 1; id <= 30; ++id) {
            // Only channel 2 keeps an archive. okPlaysCatchupOrReminds depends on this, playing a
            // recording from row 1 and being refused on row 2.
            script->channels << channel(id, QStringLiteral("Channel %1").arg(id), id == 2);
            script->liveUrls.insert(id, urlOf(id));
            guide->programmes.insert(id, dayOf(id));
        }
        script->catchupUrl = QStringLiteral("http://tv.example.com/timeshift/2.ts");
        log = std::make_shared<FakeEngine::Log>();
        // The factory is static and the lambda captures this fixture, so cleanup() has to take it
        // out again before the next test builds its own log.
        LivePreview::setEngineFactory([this](QObject *parent) { return new FakeEngine(log, parent); });
        KeepAwake::instance().resetForTesting();
        // A switch that does nothing keeps playback in the tests from touching the machine's real
        // sleep setting.
        KeepAwake::instance().setSwitchForTesting([](bool) {});
        state = connect();
        QVERIFY(state);
        // With the lock off no row is hidden, so the tests can count on 30 rows. adultLock sets
        // its own value afterwards.
        state->parental().setAdultLock(false);
    }
    void cleanup()
    {
        // The state goes first, while the clock that its pending calls wait on still exists; the
        // clock is released last. The statics in between are cleared because they would otherwise
        // carry over into the next test.
        state.reset();
        LivePreview::setEngineFactory({});
        KeepAwake::instance().setSwitchForTesting({});
        KeepAwake::instance().resetForTesting();
        clock.reset();
    }

    // ---- the grid alone

    // Each line: the keys pressed from the programme on air on channel 1,
    // then the programme focused (or "gap") and the row.
    void focusMovement_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("row");
        // kNow is 14:10, so the programme on air is the one from 14:00 and not one that starts at
        // "now".
        QTest::newRow("start") << "" << "1@14:00" << 0;
        QTest::newRow("right") << "R" << "1@14:30" << 0;
        QTest::newRow("right into the long one") << "RR" << "1@15:00" << 0;
        QTest::newRow("past the long one") << "RRR" << "1@17:00" << 0;
        // Left goes to the programme before in the row, not back by half an hour: from 17:00 it
        // lands on the one that began two hours earlier.
        QTest::newRow("left out of the long one") << "RRRL" << "1@15:00" << 0;
        QTest::newRow("left") << "L" << "1@13:30" << 0;
        // Down keeps the moment: 15:00 on channel 2 (half hours) ...
        QTest::newRow("down from the long one") << "RRD" << "2@15:00" << 1;
        // ... and the moment stays 15:00 going on down through channel 3's long one.
        QTest::newRow("down, down") << "RRDD" << "3@15:00" << 2;
        // Right on channel 2 moves the moment to 15:30. Channel 1 has no programme starting then,
        // so Up picks the one that covers it, 15:00 to 17:00.
        QTest::newRow("down, right, up lands in the long one") << "RRDRU" << "1@15:00" << 0;
        QTest::newRow("up at the top stays") << "U" << "1@14:00" << 0;
        // The steps are 14:30, 15:00, 17:00, 17:30 and then 18:00, where the day's programmes have
        // ended.
        QTest::newRow("beyond the programmes: a half-hour gap") << "RRRRR" << "gap" << 0;
    }
    void focusMovement()
    {
        QFETCH(QString, keys);
        QFETCH(QString, title);
        QFETCH(int, row);
        GuideGrid grid;
        // The grid takes "now" from here and not from the clock. The channels come next and the
        // programmes last, as setProgrammes addresses a row by its index.
        grid.reset(kNow);
        grid.setChannels({channel(1, "1"), channel(2, "2"), channel(3, "3")});
        for (int i = 0; i < 3; ++i)
            grid.setProgrammes(i, dayOf(i + 1));
        for (const QChar k : keys) {
            if (k == u'R')
                grid.moveRight();
            else if (k == u'L')
                grid.moveLeft();
            else if (k == u'U')
                grid.moveUp();
            else if (k == u'D')
                grid.moveDown();
        }
        // The cell exists for gaps too, while focusedProgramme() is null for them, so the row is
        // checked on the cell.
        const GuideGrid::Cell cell = grid.focusedCell();
        QCOMPARE(cell.row, row);
        const EpgEntry *e = grid.focusedProgramme();
        QCOMPARE(e ? e->title : QStringLiteral("gap"), title);
        if (!e) {
            // A gap is one half hour after the last programme (18:00–18:30).
            QCOMPARE(cell.start, kSlotNow + 8 * kHalf);
            QCOMPARE(cell.stop, kSlotNow + 9 * kHalf);
        }
    }

    // The window: never before 7 days back or after 2 days ahead; a gap
    // next to a programme stops at it.
    void timeWindow()
    {
        GuideGrid grid;
        grid.reset(kNow);
        grid.setChannels({channel(1, "1")});
        // Only two of these may stay. "overlapping" begins 300 s into "old", which lasts 600 s,
        // and is dropped whole rather than trimmed; "no stop" has no length; "too old" and "too
        // late" lie a day outside the window on either side.
        QList<EpgEntry> list{programme("too old", kNow - 8 * 86400, kNow - 8 * 86400 + kHalf),
                             programme("old", kNow - 6 * 86400, kNow - 6 * 86400 + 600),
                             programme("overlapping", kNow - 6 * 86400 + 300, kNow - 6 * 86400 + 900),
                             programme("later", kNow + 86400, kNow + 86400 + 600),
                             programme("too late", kNow + 3 * 86400, kNow + 3 * 86400 + 600),
                             programme("no stop", kNow, kNow)};
        grid.setProgrammes(0, list);
        QStringList titles;
        for (const EpgEntry &e : grid.rows().at(0).programmes)
            titles << e.title;
        QCOMPARE(titles, (QStringList{"old", "later"}));
        // A moment far outside is pulled to the nearest bound, not refused. The lower bound counts
        // from the slot, 14:00, and not from 14:10, so the first cell begins on a half hour.
        grid.focus(0, kNow - 30 * 86400);
        QCOMPARE(grid.focusTime(), grid.lowerBound());
        QCOMPARE(grid.lowerBound(), kSlotNow - 7 * 86400);
        QVERIFY(!grid.moveLeft());
        grid.focus(0, kNow + 30 * 86400);
        // The upper bound is exclusive, so the last moment that can be focused is one second
        // before it.
        QCOMPARE(grid.focusTime(), grid.upperBound() - 1);
        QVERIFY(!grid.moveRight());
        // The gap before "later" ends where it starts.
        grid.focus(0, kNow + 86400 - 60);
        QCOMPARE(grid.focusedCell().stop, kNow + 86400);
        QVERIFY(grid.moveRight());
        QCOMPARE(grid.focusedProgramme()->title, QStringLiteral("later"));
    }

    // Both times are given relative to kNow, because the action follows from how the programme
    // lies to "now" and from the channel's archive. The action travels as an int, which the data
    // table can hold without registering the enum.
    void actionOnOk_data()
    {
        QTest::addColumn<bool>("archive");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("stop");
        QTest::addColumn<int>("action");
        using A = GuideGrid::Action;
        QTest::newRow("on air") << false << kNow - 60 << kNow + 60 << int(A::Live);
        QTest::newRow("on air, archived") << true << kNow - 60 << kNow + 60 << int(A::Live);
        QTest::newRow("past, archived") << true << kNow - 3600 << kNow - 1800 << int(A::Catchup);
        // The stop is exclusive: a programme that ends at this very second is past and no longer
        // on air.
        QTest::newRow("ended just now, archived") << true << kNow - 600 << kNow << int(A::Catchup);
        QTest::newRow("past, no archive") << false << kNow - 3600 << kNow - 1800 << int(A::NoArchive);
        // It starts on the grid's lower bound and can therefore be focused, but that is 14:00
        // seven days ago, ten minutes further back than seven days before kNow. The archive flag
        // does not help it.
        QTest::newRow("past the archive window") << true << kSlotNow - 7 * 86400 << kSlotNow - 7 * 86400 + 600
                                                 << int(A::Expired);
        QTest::newRow("six days back") << true << kNow - 6 * 86400 << kNow - 6 * 86400 + 600 << int(A::Catchup);
        QTest::newRow("ahead") << false << kNow + 60 << kNow + 600 << int(A::Reminder);
        // A programme that has not begun gives a reminder whether or not the channel has an
        // archive.
        QTest::newRow("ahead, archived") << true << kNow + 60 << kNow + 600 << int(A::Reminder);
    }
    void actionOnOk()
    {
        QFETCH(bool, archive);
        QFETCH(qint64, start);
        QFETCH(qint64, stop);
        QFETCH(int, action);
        GuideGrid grid;
        grid.reset(kNow);
        grid.setChannels({channel(1, "1", archive)});
        grid.setProgrammes(0, {programme("p", start, stop)});
        grid.focus(0, start);
        // Guards the next check: were the programme filtered out by the grid, the action would be
        // that of a gap.
        QCOMPARE(grid.focusedProgramme() != nullptr, true);
        QCOMPARE(int(grid.actionFor(grid.focusedCell())), action);
    }

    // Two guides with a channel in both: the first one's programmes win,
    // the second adds what the first lacks, also its names.
    void mergingTwoGuides()
    {
        XmltvGuide first = readGuide(xmltv({{"a", "2027010214", "A from one"}, {"b", "2027010214", "B from one"}}),
                                     {"a", "b", "c"});
        // The channel element has to stand inside the root, so a new opening is written and
        // mid(25) removes the one that xmltv() produced. Here "b" has a programme at 15:00, where
        // the first guide has one at 14:00.
        XmltvGuide second = readGuide(
            "<tv><channel id=\"c\"><display-name>Channel C</display-name></channel>"
            + xmltv({{"b", "2027010215", "B from two"}, {"c", "2027010214", "C from two"}}).mid(25),
            {"a", "b", "c"});
        // Three ids were wanted, but a channel the document does not mention is not counted.
        QCOMPARE(first.channelCount(), 2);
        QCOMPARE(second.channelCount(), 2);
        first.merge(std::move(second));
        QCOMPARE(first.channelCount(), 3);
        // The two programmes of "b" do not overlap, and still only the first guide's is kept: the
        // choice is made per channel and not per time slot.
        QCOMPARE(first.programmes("b", {}).size(), 1);
        QCOMPARE(first.programmes("b", {}).first().title, QStringLiteral("B from one"));
        QCOMPARE(first.programmes("c", {}).first().title, QStringLiteral("C from two"));
        // One each for a, b and c; the second guide's programme for b is not counted.
        QCOMPARE(first.programmeCount(), 3);
    }

    // The recorded answer of a portal's guide of every channel: programmes
    // by channel, with their times; a broken answer gives nothing.
    void stalkerGuideAhead()
    {
        QFile file(QStringLiteral(PELICORE_FIXTURES_DIR "/stalker/middleware-4.9.35_archive_guide.jsonl"));
        // The recording is optional, so its absence skips the test instead of failing it.
        if (!file.open(QIODevice::ReadOnly))
            QSKIP("The recorded portal answers are not here.");
        QJsonValue answer;
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QJsonObject record = QJsonDocument::fromJson(line).object();
            if (record.value("name").toString() == u"itv.get_epg_info") {
                // Each line is a JSON record whose body is again JSON, held as a string, so it is
                // parsed twice; the guide sits under "js". Only the first record of this name is
                // used.
                answer = QJsonDocument::fromJson(record.value("body").toString().toUtf8()).object().value("js");
                break;
            }
        }
        QVERIFY(answer.isObject());
        const QHash<QString, QList<EpgEntry>> guide = stalker::guideAheadOf(answer);
        // A lower limit only, so the check is about having read many channels and not about the
        // recording's exact size.
        QVERIFY(guide.size() >= 5);
        const QList<EpgEntry> first = guide.value(QStringLiteral("1"));
        QVERIFY(!first.isEmpty());
        QCOMPARE(first.first().title, QStringLiteral("Business Hour"));
        // 14:31:10 UTC, off any half hour, and the stop is 3600 s later: times are taken as sent
        // and not rounded to the grid's slots.
        QCOMPARE(*first.first().startSeconds, 1798900270);
        QCOMPARE(*first.first().stopSeconds, 1798903870);
        for (const EpgEntry &e : first)
            QVERIFY(*e.stopSeconds > *e.startSeconds);
        QVERIFY(stalker::guideAheadOf(QJsonValue(QStringLiteral("nonsense"))).isEmpty());
        // Here "data" is an array where an object keyed by channel is expected, so the shape one
        // level down has to be checked too.
        QVERIFY(stalker::guideAheadOf(QJsonObject{{"data", QJsonArray{1, 2}}}).isEmpty());
    }

    // ---- the screen as drawn

    // The grid's keys on the real view: arrows move the focused programme,
    // Page Down a screen of rows, Home back to now, Left at the window's
    // start goes to the categories and Right comes back; OK sets a reminder.
    void gridKeys()
    {
        state->settings().setHomePreview(false);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Pelicore/Screens/Guide/GuideScreen.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        QQuickWindow window;
        window.resize(1600, 900);
        // Declared after the engine and the window, so it is destroyed before them even when a
        // failed check returns early.
        std::unique_ptr<QObject> object(
            component.createWithInitialProperties({{"appState", QVariant::fromValue(state.get())}}));
        auto *screen = qobject_cast<QQuickItem *>(object.get());
        QVERIFY2(screen, qPrintable(component.errorString()));
        // This gives the item its place in the scene only; the unique_ptr above still owns it.
        screen->setParentItem(window.contentItem());
        screen->setSize(QSizeF(1600, 900));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *c = qvariant_cast<GuideController *>(screen->property("controller"));
        QVERIFY(c);
        QTRY_VERIFY(!c->loading());
        settle();
        // Focus may arrive some event loop turns after the window is shown. Keys sent before the
        // grid has it would go elsewhere, so the test waits here first.
        QTRY_COMPARE(window.activeFocusItem() ? window.activeFocusItem()->objectName() : QString(), QStringLiteral("guideGrid"));
        QQuickItem *title = findItem(window.contentItem(), QStringLiteral("focusedTitle"));
        QVERIFY(title);
        // The keys go to the window, as from a remote, so they also test that the focused item is
        // the one that handles them.
        auto key = [&](Qt::Key k) { QTest::keyClick(&window, k); };
        QCOMPARE(title->property("text").toString(), QStringLiteral("1@14:00"));
        key(Qt::Key_Right);
        QCOMPARE(title->property("text").toString(), QStringLiteral("1@14:30"));
        key(Qt::Key_Down);
        QCOMPARE(title->property("text").toString(), QStringLiteral("2@14:30"));
        key(Qt::Key_Up);
        key(Qt::Key_Left);
        QCOMPARE(title->property("text").toString(), QStringLiteral("1@14:00"));
        // Page Down: as many rows as the view shows.
        const int page = int(std::floor(findItem(window.contentItem(), QStringLiteral("guideRows"))->height() / 58));
        QVERIFY(page > 3);
        key(Qt::Key_PageDown);
        QCOMPARE(c->focusRow(), page);
        key(Qt::Key_PageUp);
        QCOMPARE(c->focusRow(), 0);
        // Far to the left, then Home: back at now.
        for (int i = 0; i < 5; ++i)
            key(Qt::Key_Left);
        QVERIFY(c->viewStart() < kSlotNow - kHalf);
        key(Qt::Key_Home);
        QCOMPARE(title->property("text").toString(), QStringLiteral("1@14:00"));
        QCOMPARE(c->viewStart(), double(kSlotNow - kHalf));
        // OK ahead: the reminder, shown on the programme's block.
        key(Qt::Key_Right);
        key(Qt::Key_Return);
        // A reminder is found by channel id and start time. The focus is on the programme of
        // 14:30, one slot after 14:00.
        QVERIFY(state->reminders().has(1, kSlotNow + kHalf));
        QCOMPARE(findItem(window.contentItem(), QStringLiteral("focusedHint"))->property("text").toString(),
                 QStringLiteral("OK: remove the reminder"));
        // Green: the category list; Right from a category comes back to the grid.
        key(Qt::Key_F2);
        // The focus moves through the QML bindings, so it is awaited rather than compared at once.
        QTRY_COMPARE(window.activeFocusItem()->objectName(), QStringLiteral("guideCategory_0"));
        key(Qt::Key_Right);
        QTRY_COMPARE(window.activeFocusItem()->objectName(), QStringLiteral("guideGrid"));
        // The screen is destroyed while the state, the engine and the window are all still in
        // place.
        object.reset();
    }

    // ---- the controller

    // The rows in view (and three beyond) are fetched, at most four at a
    // time, each once; scrolling fetches the next ones.
    void lazyFetch()
    {
        auto screen = makeScreen();
        QVERIFY(screen);
        QAbstractItemModelTester rowsTester(screen->rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(screen->rows()->rowCount(), 30);
        // Checked before settle(): the calls made so far are still waiting on the clock, so this
        // is the limit itself and not a count of finished fetches.
        QCOMPARE(guide->asked.size(), GuideController::kMaxInFlight);
        settle();
        // 12 rows in view at first, plus three below.
        QCOMPARE(guide->asked, (QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
        // A fetch asks for the grid's whole window, seven days back and two ahead of 14:00, not
        // just the hours in view, so moving in time needs no further request.
        QCOMPARE(guide->windows.first(), std::make_pair(kSlotNow - 7 * 86400, kSlotNow + 2 * 86400));
        // With three rows around it this covers 20 - 3 = 17 to 25 + 3 = 28, twelve rows, none of
        // which was fetched before.
        screen->setVisibleRows(20, 25);
        settle();
        // Rows 17..28 are channels 18..29; nothing is asked twice.
        QCOMPARE(guide->asked.size(), 15 + 12);
        QVERIFY(!guide->asked.contains(16) && !guide->asked.contains(17));
        // Index 15 is the first request after the scroll. Channel 21 is row 20, the top row in
        // view, ahead of rows 17 to 19, which are only fetched as a margin.
        QVERIFY(guide->asked.contains(18) && guide->asked.contains(29) && !guide->asked.contains(30));
        // The rows in view come first.
        QCOMPARE(guide->asked.at(15), 21);
        // A row's blocks come from its programmes, clipped to the view.
        const QVariantList blocks = screen->rows()->data(screen->rows()->index(0), GuideRowListModel::BlocksRole).toList();
        QVERIFY(!blocks.isEmpty());
        QCOMPARE(blocks.first().toMap().value("title").toString(), QStringLiteral("1@13:30"));
        QCOMPARE(blocks.first().toMap().value("position").toReal(), 0.0);
        QCOMPARE(blocks.at(1).toMap().value("kind").toString(), QStringLiteral("live"));
        QVERIFY(blocks.at(1).toMap().value("focused").toBool());
        QCOMPARE(screen->rows()->data(screen->rows()->index(0), GuideRowListModel::NowTitleRole).toString(),
                 QStringLiteral("1@14:00"));
        QCOMPARE(screen->rows()->data(screen->rows()->index(0), GuideRowListModel::NextTitleRole).toString(),
                 QStringLiteral("1@14:30"));
    }

    // Rows far from the view give their programmes back and fetch them
    // again when they return: a long scroll keeps only the rows around it.
    void farRowsGiveBackTheirProgrammes()
    {
        // The extra channels must be in the script before makeScreen(), which loads the list. Four
        // hundred rows leave enough distance for row 0 to fall out of reach.
        for (qint64 id = 31; id <= 400; ++id) {
            script->channels << channel(id, QStringLiteral("Channel %1").arg(id));
            guide->programmes.insert(id, dayOf(id));
        }
        auto screen = makeScreen();
        QVERIFY(screen);
        QAbstractItemModelTester rowsTester(screen->rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        settle();
        QVERIFY(screen->grid().rows().at(0).loaded);
        QVERIFY(!screen->grid().rows().at(0).programmes.isEmpty());
        const int near = GuideController::kKeepAround;
        screen->setVisibleRows(380, 391);
        settle();
        QVERIFY(screen->grid().rows().at(385).loaded);
        // Row 0 is far behind: nothing kept; a row just within reach keeps its own.
        QVERIFY(!screen->grid().rows().at(0).loaded);
        QVERIFY(screen->grid().rows().at(0).programmes.isEmpty());
        // Shifts the view up by five rows less than the reach. Its first row then stays within
        // kKeepAround when the view returns to 380, and must still be loaded.
        screen->setVisibleRows(380 - near + 5, 391 - near + 5);
        settle();
        screen->setVisibleRows(380, 391);
        settle();
        QVERIFY(screen->grid().rows().at(380 - near + 5).loaded);
        // Row 0 stayed out of reach through both moves, so it has not been fetched a second time
        // yet.
        QCOMPARE(guide->asked.count(1), 1);
        // Back at the top: asked again, shown again.
        screen->setVisibleRows(0, 11);
        settle();
        QCOMPARE(guide->asked.count(1), 2);
        QVERIFY(screen->grid().rows().at(0).loaded);
        // Giving the programmes back does not move the focus: it is still at row 0 and 14:00, and
        // finds its programme again after the new fetch.
        QCOMPARE(focusedText(*screen), QStringLiteral("1@14:00"));
    }

    // The header shows the focused programme's description where the guide
    // carries one: read from XMLTV desc (for the last three days of the
    // window), Xtream's (Base64) and Stalker's rows.
    void descriptions()
    {
        // The guide's window ends at midnight at the start of 4 January, so descriptions are kept
        // from 1 January 00:00 on. "Old" starts an hour before that and loses its text but not its
        // entry.
        const qint64 to = QDateTime(QDate(2027, 1, 4), QTime(0, 0), QTimeZone::utc()).toSecsSinceEpoch();
        // The first desc counts and the second is ignored; white space around it goes, the line
        // break inside stays. "U" has neither stop nor desc and is kept all the same.
        XmltvGuide read = readGuide("<tv><programme channel=\"a\" start=\"20270102140000\" stop=\"20270102143000\">"
                                    "<title>T</title><desc lang=\"en\">  Two old friends\n meet. </desc>"
                                    "<desc>second</desc></programme>"
                                    "<programme channel=\"a\" start=\"20270102143000\"><title>U</title></programme>"
                                    "<programme channel=\"a\" start=\"20261231230000\" stop=\"20261231233000\">"
                                    "<title>Old</title><desc>Too early for one</desc></programme></tv>",
                                    {"a"}, to);
        const QList<GuideProgramme> kept = read.programmes("a", {});
        QCOMPARE(kept.size(), 3);
        // "Old" stands last in the document but comes first here, because the programmes are
        // ordered by start.
        QCOMPARE(kept.at(0).title, QStringLiteral("Old"));
        QCOMPARE(kept.at(0).description, QByteArray());
        QCOMPARE(QString::fromUtf8(kept.at(1).description), QStringLiteral("Two old friends\n meet."));
        QCOMPARE(kept.at(2).description, QByteArray());
        // Title and description both arrive as Base64, and the times as strings of digits rather
        // than numbers.
        const QJsonObject xtreamRow{{"title", QString::fromLatin1(QByteArray("News").toBase64())},
                                    {"description", QString::fromLatin1(QByteArray("The day's news.").toBase64())},
                                    {"start_timestamp", "1798900270"},
                                    {"stop_timestamp", "1798903870"}};
        QCOMPARE(xtream::epgEntryOf(xtreamRow).description, QStringLiteral("The day's news."));
        QCOMPARE(stalker::epgEntryOf(QJsonObject{{"name", "Business Hour"}, {"descr", "next show"}}).description,
                 QStringLiteral("next show"));

        QList<EpgEntry> day = dayOf(1);
        for (EpgEntry &e : day)
            e.description = QStringLiteral("About ") + e.title;
        // Replaces the list from init() for channel 1 only, before the screen fetches it. The
        // other channels stay without descriptions, which the step down below relies on.
        guide->programmes.insert(1, day);
        auto screen = makeScreen();
        QVERIFY(screen);
        settle();
        QCOMPARE(screen->focusedTitle(), QStringLiteral("1@14:00"));
        QCOMPARE(screen->focusedDescription(), QStringLiteral("About 1@14:00"));
        QSignalSpy focus(screen.get(), &GuideController::focusChanged);
        // Channel 2 has no description, so the old text has to be cleared and the change
        // announced, or the header would go on showing that of channel 1.
        screen->moveDown();
        QVERIFY(focus.count() > 0);
        QCOMPARE(screen->focusedDescription(), QString());
    }

    // A row whose guide fails says so; the others are shown.
    void failedRow()
    {
        // Has to be set before makeScreen(), as the first rows are requested while the list is
        // loading.
        guide->failsFor = {1};
        auto screen = makeScreen();
        QVERIFY(screen);
        settle();
        QVERIFY(screen->grid().rows().at(0).failed);
        // The focus starts on the failed row, so the header shows the sentence in place of a
        // programme title.
        QCOMPARE(screen->focusedTitle(), QStringLiteral("Guide not available"));
        QVERIFY(screen->grid().rows().at(1).loaded);
    }

    // The axis: half-hour marks from half an hour before now; "now" inside;
    // moving past the right edge moves the view by half hours.
    void timeAxis()
    {
        auto screen = makeScreen();
        QVERIFY(screen);
        settle();
        screen->setViewSpan(2 * 3600);
        QCOMPARE(screen->viewStart(), kSlotNow - kHalf);
        const QVariantList marks = screen->timeMarks();
        // The view runs from 13:30 to 15:30: marks at 13:30, 14:00, 14:30 and 15:00, with none on
        // the right edge. The second one is at 1800 / 7200 = 0.25.
        QCOMPARE(marks.size(), 4);
        QCOMPARE(marks.at(1).toMap().value("position").toReal(), 0.25);
        // Uses the real 14:10 and not the slot: 2400 / 7200, a third of the width.
        QCOMPARE(screen->nowPosition(), qreal(kNow - (kSlotNow - kHalf)) / 7200.0);
        QSignalSpy view(screen.get(), &GuideController::viewChanged);
        screen->moveRight(); // 14:30
        screen->moveRight(); // 15:00 long
        // The long programme ends at 17:00, beyond the edge at 15:30, but it starts inside the
        // view, and that is enough to leave the view where it is.
        QCOMPARE(view.count(), 0);
        screen->moveRight(); // 17:00: beyond 15:30 + 2 h? the view follows
        QCOMPARE(focusedText(*screen), QStringLiteral("1@17:00"));
        // 14:00 + 3 h - 2 h + 30 min = 15:30. The view then ends at 17:30, so the first half hour
        // of the focused programme fits at its right edge.
        QCOMPARE(screen->viewStart(), kSlotNow + 6 * kHalf - 7200 + kHalf);
        QVERIFY(view.count() > 0);
        screen->focusNow();
        QCOMPARE(screen->viewStart(), kSlotNow - kHalf);
        QCOMPARE(focusedText(*screen), QStringLiteral("1@14:00"));
        QCOMPARE(screen->focusedAction(), QStringLiteral("live"));
    }

    // OK on air plays the channel with the rows as the zapping list; on a
    // past programme of an archived channel the recording; ahead a reminder.
    void okPlaysCatchupOrReminds()
    {
        state->settings().setHomePreview(false);
        auto screen = makeScreen();
        QVERIFY(screen);
        settle();
        // Both spies are on the shared Navigation object and are set up after the screen has
        // loaded, so the counts start from zero here.
        QSignalSpy player(&Navigation::instance(), &Navigation::playerRequested);
        QSignalSpy messages(&Navigation::instance(), &Navigation::messageRequested);

        screen->activate();
        // The player is requested only after the channel's address has been fetched, so the signal
        // is awaited.
        QTRY_COMPARE(player.count(), 1);
        auto *live = player.at(0).at(0).value<PlayerRequest *>();
        QCOMPARE(live->url(), urlOf(1));
        QCOMPARE(live->channels().size(), 30);
        // The request is ended before the next OK, as the player would do on closing.
        live->finish();
        settle();

        // Channel 2 keeps an archive: the programme before now plays from it.
        screen->moveDown();
        screen->moveLeft();
        QCOMPARE(focusedText(*screen), QStringLiteral("2@13:30"));
        QCOMPARE(screen->focusedAction(), QStringLiteral("catchup"));
        screen->activate();
        QTRY_COMPARE(player.count(), 2);
        auto *catchup = player.at(1).at(0).value<PlayerRequest *>();
        QCOMPARE(catchup->url(), QStringLiteral("http://tv.example.com/timeshift/2.ts"));
        // A recording has no channels to zap through, unlike the live request above with its 30.
        QVERIFY(catchup->channels().isEmpty());
        catchup->finish();
        settle();

        // Channel 3 keeps none: a sentence, nothing plays.
        screen->moveDown();
        QCOMPARE(focusedText(*screen), QStringLiteral("3@13:30"));
        screen->activate();
        // The refusal needs no answer from the backend, so the message is there as soon as
        // activate() returns.
        QCOMPARE(messages.last().at(0).toString(), QStringLiteral("This channel keeps no recordings."));

        // Ahead: a reminder, kept in the store, and cleared by a second OK.
        screen->focusNow();
        screen->moveRight();
        QCOMPARE(screen->focusedAction(), QStringLiteral("reminder"));
        QVERIFY(!screen->focusedReminder());
        screen->activate();
        QVERIFY(screen->focusedReminder());
        QCOMPARE(state->reminders().list().size(), 1);
        QCOMPARE(state->reminders().list().first().title, QStringLiteral("3@14:30"));
        // Still the two requests from before: neither the refusal nor the reminder opened a
        // player.
        QCOMPARE(player.count(), 2);
        screen->activate();
        QVERIFY(!screen->focusedReminder());
        QVERIFY(state->reminders().list().isEmpty());
        screen->activate();
    }

    // A reminder is there again after a restart, for its service only; one
    // long over is dropped.
    void remindersSurviveRestart()
    {
        // The fields are channel id, channel name, title, start and stop. The second reminder
        // ended an hour ago; it is still accepted here, so that the check after the restart shows
        // where it is dropped.
        state->reminders().toggle({5, QStringLiteral("Channel 5"), QStringLiteral("Late Film"), kNow + 3600, kNow + 7200});
        state->reminders().toggle({6, QStringLiteral("Channel 6"), QStringLiteral("Old"), kNow - 2 * 3600, kNow - 3600});
        QCOMPARE(state->reminders().list().size(), 2);
        // The old state is destroyed before the new one is made. Assigning directly would have
        // both of them alive on the same folder.
        state.reset();
        state = connect();
        QVERIFY(state);
        QCOMPARE(state->reminders().list().size(), 1);
        const Reminder r = state->reminders().list().first();
        QCOMPARE(r.title, QStringLiteral("Late Film"));
        QCOMPARE(r.channelId, 5);
        QCOMPARE(r.start, kNow + 3600);
        // Asks for the next one from kNow on, which is the film that starts an hour later.
        QVERIFY(state->reminders().next(kNow).has_value());
        // Reminders belong to the service that is logged in, so the list is empty without one.
        state->logout();
        QVERIFY(state->reminders().list().isEmpty());
    }

    // At its start the reminder is offered once; switching plays its
    // channel. One missed while the program was not running is dropped.
    void reminderNoticeAtStart()
    {
        state->reminders().toggle({7, QStringLiteral("Channel 7"), QStringLiteral("Late Film"), kNow + 600, kNow + 2400});
        // This one began 15 minutes ago and runs for 15 more. It is dropped even so: what counts
        // is that its start has passed, not whether the programme is over.
        state->reminders().toggle({8, QStringLiteral("Channel 8"), QStringLiteral("Missed"), kNow - 900, kNow + 900});
        ReminderWatcher watcher;
        QSignalSpy showing(&watcher, &ReminderWatcher::showingChanged);
        watcher.setAppState(state.get());
        QVERIFY(!watcher.showing());
        QCOMPARE(state->reminders().list().size(), 1); // the missed one is gone
        // 599 s of the 600 until the start. The second step is the one remaining second, so the
        // notice may come neither early nor late.
        clock->advance(599'000);
        QVERIFY(!watcher.showing());
        clock->advance(1000);
        QTRY_VERIFY(watcher.showing());
        QCOMPARE(watcher.text(), QStringLiteral("Late Film starts now on Channel 7."));
        // The reminder leaves the store when it is offered and not when it is answered, so it
        // cannot be offered again.
        QVERIFY(state->reminders().list().isEmpty());
        QSignalSpy player(&Navigation::instance(), &Navigation::playerRequested);
        watcher.switchToChannel();
        QVERIFY(!watcher.showing());
        QTRY_COMPARE(player.count(), 1);
        auto *request = player.at(0).at(0).value<PlayerRequest *>();
        QCOMPARE(request->url(), urlOf(7));
        QCOMPARE(request->channels().size(), 30);
        request->finish();
        // One change when the notice appeared and one when switching closed it.
        QCOMPARE(showing.count(), 2);
    }

    // The adult lock hides the adult channels' rows exactly as Live TV does.
    void adultLock_data()
    {
        QTest::addColumn<bool>("lock");
        QTest::addColumn<QList<qint64>>("rows");
        QTest::newRow("lock off") << false << QList<qint64>{1, 2, 3, 4};
        QTest::newRow("locked") << true << QList<qint64>{1, 4};
    }
    void adultLock()
    {
        QFETCH(bool, lock);
        QFETCH(QList<qint64>, rows);
        // Replaces the 30 channels after the login but before the screen loads them. Channel 3
        // goes through its category, 20. Channel 2 is neither in that category nor flagged as
        // censored, and has to be hidden as well.
        script->channels = {channel(1, "Morning News"), channel(2, "XXX Nights", false, QString()),
                            channel(3, "Late", false, QStringLiteral("20")), channel(4, "Weather")};
        state->parental().setAdultLock(lock);
        auto screen = makeScreen();
        QVERIFY(screen);
        QList<qint64> ids;
        for (const GuideGrid::Row &r : screen->grid().rows())
            ids << r.channel.id;
        // The order is checked with the ids: the remaining rows close up and keep the order of the
        // list.
        QCOMPARE(ids, rows);
        settle();
        // Only says something with the lock on: a hidden channel must not be asked for its guide
        // either. With the lock off it is true whatever was fetched.
        QVERIFY(!guide->asked.contains(3) || !lock);
    }
};

// Runs the slots under an application object, which the window in gridKeys needs. The class with
// Q_OBJECT is defined in this .cpp file, so the moc output has to be included after it.
QTEST_MAIN(TestGuide)
#include "test_guide.moc"
