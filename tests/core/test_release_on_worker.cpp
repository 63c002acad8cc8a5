// What is handed to releaseOnWorker is freed on a worker thread, never on
// the calling one, and only once.
#include "core/release_on_worker.h"

#include <vector>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

struct Tracker
{
    std::shared_ptr<std::atomic<QThread *>> freedOn;
    std::shared_ptr<std::atomic<int>> frees;
    Tracker(std::shared_ptr<std::atomic<QThread *>> where, std::shared_ptr<std::atomic<int>> count)
        : freedOn(std::move(where)), frees(std::move(count))
    {
    }
    Tracker(Tracker &&other) noexcept = default;
    ~Tracker()
    {
        if (freedOn) { // not a moved-from shell
            *freedOn = QThread::currentThread();
            ++*frees;
        }
    }
};

} // namespace

class TestReleaseOnWorker : public QObject
{
    Q_OBJECT
private slots:
    void freedOnAWorker()
    {
        auto where = std::make_shared<std::atomic<QThread *>>(nullptr);
        auto frees = std::make_shared<std::atomic<int>>(0);
        {
            std::vector<Tracker> list;
            list.emplace_back(where, frees);
            releaseOnWorker(std::move(list));
        }
        QTRY_COMPARE(frees->load(), 1);
        QVERIFY(where->load() != nullptr);
        QVERIFY(where->load() != QThread::currentThread());
        QTest::qWait(50);
        QCOMPARE(frees->load(), 1);
    }

    // A shared pointer's object goes with its last reference, there too.
    void lastSharedReferenceFreedOnAWorker()
    {
        auto where = std::make_shared<std::atomic<QThread *>>(nullptr);
        auto frees = std::make_shared<std::atomic<int>>(0);
        auto shared = std::make_shared<const Tracker>(where, frees);
        releaseOnWorker(std::exchange(shared, nullptr));
        QVERIFY(!shared);
        QTRY_COMPARE(frees->load(), 1);
        QVERIFY(where->load() != QThread::currentThread());
    }
};

QTEST_GUILESS_MAIN(TestReleaseOnWorker)
#include "test_release_on_worker.moc"
