// The one way every screen plays a channel, against a scripted service, a
// fake preview engine and a real transfer through the stream proxy.

#include "ui/channel_launcher.h"

#include "core/keep_awake.h"
#include "proxy/stream_proxy.h"
#include "ui/navigation.h"
#include "ui/player_request.h"
#include "ui/video/live_preview.h"

#include "support/fake_backend.h"
#include "support/fake_engine.h"
#include "support/fake_http_server.h"
#include "support/wait_for.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Name and number both derive from the id, so channel(3) is "Channel 3" with number 3, the title
// the player request is checked against later.
LiveChannel channel(qint64 id)
{
    LiveChannel c;
    c.id = id;
    c.name = QStringLiteral("Channel %1").arg(id);
    c.number = id;
    return c;
}

QString urlOf(qint64 id)
{
    return QStringLiteral("http://tv.example.com/live/%1.ts").arg(id);
}

QList<qint64> idsOf(const QList<LiveChannel> &channels)
{
    QList<qint64> ids;
    for (const LiveChannel &c : channels)
        ids << c.id;
    return ids;
}

} // namespace

// QTest passes column values through QVariant, which needs the list type known to the meta-type
// system. The declaration has to stand at global scope and before the first addColumn that uses
// it.
Q_DECLARE_METATYPE(QList<qint64>)

class TestChannelLauncher : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> dir;
    std::shared_ptr<FakeBackendScript> script;
    // One log is shared by every FakeEngine the factory makes, so opens and stops can be counted
    // from outside while the preview owns its engine.
    std::shared_ptr<FakeEngine::Log> log;
    std::unique_ptr<AppState> state;
    std::unique_ptr<FakeHttpServer> upstream;

    QList<LiveChannel> channels(QList<qint64> ids)
    {
        QList<LiveChannel> list;
        for (qint64 id : ids)
            list << channel(id);
        return list;
    }

private slots:
    // The proxy is a single instance used by the whole run, so it is started once here rather than
    // in init(). waitFor throws if it is not up within 10 seconds.
    void initTestCase() { waitFor(StreamProxy::instance().start(), 10'000); }

    // Runs before every test function and again for each data row, so call counts, links and the
    // data directory start fresh each time.
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        script = std::make_shared<FakeBackendScript>();
        // Channels 1 to 6 all have a link. Tests that need a failing link remove one entry: 4 in
        // the link failure test, 2 in the test of the vanished screen.
        for (qint64 id = 1; id <= 6; ++id) {
            script->channels << channel(id);
            script->liveUrls.insert(id, urlOf(id));
        }
        script->headers.insert(QStringLiteral("User-Agent"), QStringLiteral("Box/1"));
        log = std::make_shared<FakeEngine::Log>();
        LivePreview::setEngineFactory([this](QObject *parent) { return new FakeEngine(log, parent); });
        // KeepAwake is one instance for the process, so holders left by an earlier test would
        // spoil the check on the "preview" holder. The switch is replaced by one that does
        // nothing.
        KeepAwake::instance().resetForTesting();
        KeepAwake::instance().setSwitchForTesting([](bool) {});
        state = connectedState(dir->path(), script);
        QVERIFY(state);
        state->settings().setHomePreview(true);
        upstream = std::make_unique<FakeHttpServer>();
        // The body is 1 MiB but stalls after 1000 bytes, so this transfer cannot complete by
        // itself. When a test sees it finish, something has cut it.
        FakeResponse stalled = FakeResponse::text(QByteArray(1 << 20, 'v'), 200, "video/mp2t");
        stalled.stall = true;
        stalled.stallAfterBytes = 1000;
        upstream->route("/other.ts", stalled);
    }
    void cleanup()
    {
        state.reset();
        upstream.reset();
        // The factory and the switch sit in objects that outlive a single test, so they are taken
        // out here. The factory also captures this test object.
        LivePreview::setEngineFactory({});
        KeepAwake::instance().setSwitchForTesting({});
        KeepAwake::instance().resetForTesting();
    }

    // Every screen's case: the preview (when it has one) stops and the proxy
    // drops the stream it carries before the link is asked for; the player
    // gets the link with the service's headers and the screen's zapping
    // list; the channel that played last comes back when the player closes.
    void playsUnderTheOneStreamRule_data()
    {
        // "switches" lists the channels the player reports while it is open, and "last" is what
        // play() must return: the final switch, or channel 3 itself when there was none. Switches
        // 4 then 2 give 2; an empty list gives 3.
        QTest::addColumn<bool>("withPreview");
        QTest::addColumn<QList<qint64>>("zapping");
        QTest::addColumn<QList<qint64>>("switches");
        QTest::addColumn<qint64>("last");
        QTest::newRow("wide Live TV: preview, its list, zapped twice")
            << true << QList<qint64>{2, 3, 4} << QList<qint64>{4, 2} << qint64(2);
        QTest::newRow("home feed: preview, favourites, no zapping")
            << true << QList<qint64>{3, 5} << QList<qint64>{} << qint64(3);
        QTest::newRow("live catalogue: no preview, every channel")
            << false << QList<qint64>{} << QList<qint64>{6} << qint64(6);
    }
    void playsUnderTheOneStreamRule()
    {
        QFETCH(bool, withPreview);
        QFETCH(QList<qint64>, zapping);
        QFETCH(QList<qint64>, switches);
        QFETCH(qint64, last);

        LivePreview preview;
        preview.setAppState(state.get());
        preview.setActive(true);
        // Both waits matter: the engine must really have opened before the launch, or the later
        // count of exactly one stop would prove nothing.
        if (withPreview) {
            preview.preview(channel(1));
            QTRY_COMPARE(preview.previewedId(), 1);
            QTRY_COMPARE(log->opens.size(), 1);
        }
        // Another stream runs through the proxy (what the preview plays).
        QNetworkAccessManager nam;
        std::unique_ptr<QNetworkReply> other(
            nam.get(QNetworkRequest(QUrl(StreamProxy::instance().wrap(upstream->baseUrl() + "/other.ts")))));
        QTRY_COMPARE(StreamProxy::instance().upstreamTransferCount(), 1);

        ChannelLauncher launcher(withPreview ? &preview : nullptr);
        QSignalSpy players(&Navigation::instance(), &Navigation::playerRequested);
        // Holding the link keeps play() suspended between asking and being answered, which is the
        // moment the following checks look at.
        script->holdLiveUrl = true;
        const int linksBefore = script->liveUrlCalls;
        // The outer optional stays empty until play() returns; the inner one is its answer, empty
        // when no channel was played. One level could not tell "still waiting" from "returned
        // nothing".
        std::optional<std::optional<LiveChannel>> result;
        // The lambda captures nothing and takes all it needs as parameters, because those are kept
        // in the coroutine frame. Captures would live in the temporary lambda, which is gone after
        // this statement while the coroutine is still suspended.
        [](ChannelLauncher &launcher, QPointer<AppState> state, QList<LiveChannel> list, auto *out)
            -> QCoro::Task<void> { out->emplace(co_await launcher.play(state, channel(3), list)); }(
            launcher, state.get(), channels(zapping), &result);

        // Before the link is even answered, the line is free.
        QCOMPARE(script->liveUrlCalls, linksBefore + 1);
        // Plain comparisons, not QTRY ones: the event loop has not run since play() was called, so
        // the preview must have been stopped before play() first suspended.
        QCOMPARE(preview.previewedId(), -1);
        QCOMPARE(log->stops, withPreview ? 1 : 0);
        QVERIFY(!KeepAwake::instance().holders().contains(QStringLiteral("preview")));
        // The end of the proxied transfer reaches this client over the network, so it needs turns
        // of the event loop. The error shows that it was cut off, not completed.
        QTRY_VERIFY(other->isFinished());
        QVERIFY(other->error() != QNetworkReply::NoError);
        QCOMPARE(players.count(), 0);

        script->holdLiveUrl = false;
        // The flag is cleared before the signal, so the call already waiting is released and later
        // ones are not held.
        emit script->gate.opened();
        QTRY_COMPARE(players.count(), 1);
        // A QPointer, because the request deletes itself after finish(), and the last check of
        // this test watches for that.
        QPointer<PlayerRequest> request = players.at(0).at(0).value<PlayerRequest *>();
        QCOMPARE(request->url(), urlOf(3));
        QCOMPARE(request->source().headers, script->headers);
        QCOMPARE(request->title(), QStringLiteral("Channel 3"));
        QCOMPARE(request->channel()->id, 3);
        QCOMPARE(idsOf(request->channels()), zapping);
        QVERIFY(!request->isLocalFile());

        for (qint64 id : switches)
            request->notePlayed(channel(id));
        // Zapping only records the channel; play() must go on waiting until the player finishes.
        QVERIFY(!result);
        request->finish();
        QTRY_VERIFY(result);
        QVERIFY(result->has_value());
        QCOMPARE((*result)->id, last);
        QTRY_VERIFY(!request); // it goes by itself once finished
    }

    // A link that cannot be had: its sentence is shown, no player opens,
    // nothing is reported; the line was freed all the same.
    void linkFailureShowsItsSentence()
    {
        script->liveUrls.remove(4);
        LivePreview preview;
        preview.setAppState(state.get());
        preview.setActive(true);
        preview.preview(channel(1));
        QTRY_COMPARE(preview.previewedId(), 1);
        ChannelLauncher launcher(&preview);
        QSignalSpy messages(&Navigation::instance(), &Navigation::messageRequested);
        QSignalSpy players(&Navigation::instance(), &Navigation::playerRequested);
        // The failure has to come back as an empty optional. If play() let the exception out,
        // waitFor would rethrow it here and the test would fail.
        const std::optional<LiveChannel> last = waitFor(launcher.play(state.get(), channel(4), {}), 5000);
        QVERIFY(!last);
        QCOMPARE(preview.previewedId(), -1);
        QCOMPARE(players.count(), 0);
        QCOMPARE(messages.count(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("The channel link could not be loaded."));
    }

    // The screen (and its launcher) may go while the player is open, or
    // while the link is asked for: the wait ends quietly, nothing is shown.
    void screenGoneMeanwhile_data()
    {
        QTest::addColumn<bool>("duringLink");
        QTest::newRow("while the link is asked for") << true;
        QTest::newRow("while the player is open") << false;
    }
    // Destroys the launcher while its play() coroutine is suspended, either on the link or on the
    // open player, then lets the awaited event happen. The coroutine must still run to its end
    // without showing anything.
    void screenGoneMeanwhile()
    {
        QFETCH(bool, duringLink);
        auto launcher = std::make_unique<ChannelLauncher>();
        QSignalSpy messages(&Navigation::instance(), &Navigation::messageRequested);
        QSignalSpy players(&Navigation::instance(), &Navigation::playerRequested);
        script->holdLiveUrl = duringLink;
        if (duringLink)
            script->liveUrls.remove(2); // would show a sentence, were the screen still there
        bool done = false;
        // Starts as a channel that play() would never return here, so the final empty value proves
        // that the result was written and not merely left at its default.
        std::optional<LiveChannel> last = channel(99);
        [](ChannelLauncher &launcher, QPointer<AppState> state, bool *done, std::optional<LiveChannel> *last)
            -> QCoro::Task<void> {
            *last = co_await launcher.play(state, channel(2), {});
            *done = true;
        }(*launcher, state.get(), &done, &last);
        // The player must be open before the launcher goes, or this row would also test the wait
        // for the link.
        if (!duringLink)
            QTRY_COMPARE(players.count(), 1);
        launcher.reset();
        if (duringLink) {
            emit script->gate.opened();
        } else {
            players.at(0).at(0).value<PlayerRequest *>()->finish();
        }
        // Without this the test could pass with a coroutine that never resumed, since no message
        // and no player would be seen then either.
        QTRY_VERIFY(done);
        QVERIFY(!last);
        QCOMPARE(messages.count(), 0);
        QCOMPARE(players.count(), duringLink ? 0 : 1);
    }
};

QTEST_MAIN(TestChannelLauncher)
#include "test_channel_launcher.moc"
