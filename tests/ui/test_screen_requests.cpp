// The protocol every screen request follows: finished() once, with its
// result; a wait that starts late returns at once; a wait whose owner went
// meanwhile still ends (and touches nothing of it); a screen request goes by
// itself once its waiters were told.

#include "core/lifetime.h"
#include "ui/controls/pin_request.h"
#include "ui/player_request.h"
#include "ui/request_finished.h"
#include "ui/screen_requests.h"

#include "support/wait_for.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

LiveChannel channel(qint64 id)
{
    LiveChannel c;
    c.id = id;
    c.name = QStringLiteral("Channel %1").arg(id);
    return c;
}

// Something that waits for a request, as a screen does: its guard taken
// before the wait, checked after it.
class Waiter : public QObject
{
public:
    template<typename Request>
    QCoro::Task<void> wait(QPointer<Request> request, bool *resumed, int *touched)
    {
        const auto alive = m_lifetime.guard();
        co_await untilFinished(request);
        *resumed = true;
        if (!alive)
            co_return;
        ++*touched;
        ++m_seen;
    }
    int m_seen = 0;

private:
    Lifetime m_lifetime;
};

// One kind of request under test: how it is made, finished, and what it
// finished with, written the same way for every kind.
struct Kind
{
    std::function<QObject *()> make;
    std::function<void(QObject *)> finish;
    std::function<QString(QObject *)> result; // what finished() carries, as text
    std::function<QCoro::Task<QString>(QObject *)> waitLate;
    std::function<QCoro::Task<void>(Waiter &, QObject *, bool *, int *)> waitBy;
    std::function<std::unique_ptr<QSignalSpy>(QObject *)> spyFinished;
    bool goesByItself = true;
};

template<typename Request>
QString text(const Request *request)
{
    if constexpr (std::is_same_v<Request, PlayerRequest>)
        return request->result() ? QString::number(request->result()->id) : QStringLiteral("none");
    else if constexpr (std::is_same_v<Request, SeriesRequest>)
        return QStringLiteral("done");
    else
        return request->result() ? QStringLiteral("true") : QStringLiteral("false");
}

template<typename Request>
Kind kindOf(std::function<Request *()> make, std::function<void(Request *)> finish, bool goesByItself = true)
{
    Kind k;
    k.make = [make] { return make(); };
    k.finish = [finish](QObject *o) { finish(static_cast<Request *>(o)); };
    k.result = [](QObject *o) { return text(static_cast<Request *>(o)); };
    k.waitLate = [](QObject *o) -> QCoro::Task<QString> {
        QPointer<Request> request = static_cast<Request *>(o);
        co_await untilFinished(request);
        co_return request ? text(request.data()) : QStringLiteral("gone");
    };
    k.waitBy = [](Waiter &w, QObject *o, bool *resumed, int *touched) {
        return w.wait(QPointer<Request>(static_cast<Request *>(o)), resumed, touched);
    };
    k.spyFinished = [](QObject *o) {
        return std::make_unique<QSignalSpy>(static_cast<Request *>(o), &Request::finished);
    };
    k.goesByItself = goesByItself;
    return k;
}

Kind kind(const QString &name)
{
    if (name == u"player, zapped")
        return kindOf<PlayerRequest>(
            [] { return PlayerRequest::forChannel({QStringLiteral("http://tv/1.ts"), {}}, channel(1), {}, nullptr); },
            [](PlayerRequest *r) {
                r->notePlayed(channel(7));
                r->finish();
            });
    if (name == u"player, a film")
        return kindOf<PlayerRequest>(
            [] { return PlayerRequest::forMovie({QStringLiteral("http://tv/f.mp4"), {}}, QStringLiteral("F"), nullptr); },
            [](PlayerRequest *r) { r->finish(); });
    if (name == u"series")
        return kindOf<SeriesRequest>([] { return new SeriesRequest(Series{}); }, [](SeriesRequest *r) { r->finish(); });
    if (name == u"download, saved")
        return kindOf<DownloadScreenRequest>([] { return new DownloadScreenRequest(DownloadRequest{}); },
                                             [](DownloadScreenRequest *r) { r->finish(true); });
    // The PIN dialog deletes its own requests once it has read them.
    return kindOf<PinRequest>(
        [] { return new PinRequest(QStringLiteral("PIN"), QString(), {}); },
        [](PinRequest *r) {
            for (int digit : {1, 2, 3, 4})
                r->enterDigit(digit);
            r->submit();
        },
        false);
}

} // namespace

class TestScreenRequests : public QObject
{
    Q_OBJECT
private slots:
    void protocol_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("result");
        QTest::newRow("player, zapped") << u"player, zapped"_qs << u"7"_qs;
        QTest::newRow("player, a film") << u"player, a film"_qs << u"none"_qs;
        QTest::newRow("series") << u"series"_qs << u"done"_qs;
        QTest::newRow("download, saved") << u"download, saved"_qs << u"true"_qs;
        QTest::newRow("pin, accepted") << u"pin"_qs << u"true"_qs;
    }

    // finished() once, however often it is finished; its result kept.
    void protocol()
    {
        QFETCH(QString, name);
        QFETCH(QString, result);
        const Kind k = kind(name);
        QObject *request = k.make();
        QPointer<QObject> watch(request);
        const std::unique_ptr<QSignalSpy> finished = k.spyFinished(request);
        k.finish(request);
        k.finish(request);
        QCOMPARE(finished->count(), 1);
        QCOMPARE(k.result(request), result);

        // A wait that starts after the end returns at once, with the result.
        QCOMPARE(waitFor(k.waitLate(request), 1000), result);
        QCOMPARE(finished->count(), 1);
        if (k.goesByItself)
            QTRY_VERIFY(!watch);
        else
            delete request;
    }

    // The waiting object goes while it waits: the wait still ends when the
    // request finishes, and nothing of the waiter is touched; a waiter that
    // stays is told.
    void waiterGoneMeanwhile_data() { protocol_data(); }
    void waiterGoneMeanwhile()
    {
        QFETCH(QString, name);
        const Kind k = kind(name);
        QObject *request = k.make();
        QPointer<QObject> watch(request);

        auto gone = std::make_unique<Waiter>();
        Waiter stays;
        bool goneResumed = false, staysResumed = false;
        int goneTouched = 0, staysTouched = 0;
        k.waitBy(*gone, request, &goneResumed, &goneTouched);
        k.waitBy(stays, request, &staysResumed, &staysTouched);
        gone.reset();
        QCoreApplication::processEvents();
        QVERIFY(!goneResumed);
        QVERIFY(!staysResumed);

        k.finish(request);
        // Told on a later turn of the loop, not inside finish().
        QVERIFY(!staysResumed);
        QTRY_VERIFY(goneResumed && staysResumed);
        QCOMPARE(goneTouched, 0);
        QCOMPARE(staysTouched, 1);
        QCOMPARE(stays.m_seen, 1);
        if (k.goesByItself)
            QTRY_VERIFY(!watch);
        else
            delete request;
    }
};

QTEST_MAIN(TestScreenRequests)
#include "test_screen_requests.moc"
