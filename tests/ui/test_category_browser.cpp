#include "ui/browser/category_browser.h"

#include "state/app_state.h"
#include "ui/browser/content_filter.h"
#include "ui/browser/favorites_category.h"
#include "support/live_tv_backend.h"
#include "support/pin_script.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

LiveChannel channel(qint64 id, const QString &name, const QString &category, bool censored = false,
                    QList<qint64> categoryList = {})
{
    LiveChannel c;
    c.id = id;
    c.name = name;
    c.categoryId = category;
    c.categoryIdList = std::move(categoryList);
    c.censored = censored;
    return c;
}

QList<qint64> idsOf(const QList<LiveChannel> &channels)
{
    QList<qint64> ids;
    for (const LiveChannel &c : channels)
        ids << c.id;
    return ids;
}

const Category kAll{QString(), QStringLiteral("All Channels"), false};
const Category kNews{QStringLiteral("10"), QStringLiteral("News"), false};
const Category kNight{QStringLiteral("20"), QStringLiteral("Night"), true};
const Category kSport{QStringLiteral("30"), QStringLiteral("Sport"), false};

} // namespace

// The category browser on its own: the PIN gate, the relock, the adult
// filter with the favourites it leaves visible, and the remembered sort.
class TestCategoryBrowser : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<AppState> state;

    std::unique_ptr<CategoryBrowser> makeBrowser(CategoryBrowser::Options options = {})
    {
        if (options.leading.isEmpty())
            options.leading = {kAll, favorites::category()};
        auto browser = std::make_unique<CategoryBrowser>();
        browser->configure(std::move(options));
        browser->start(state.get());
        browser->setCategories({kNews, kNight, kSport});
        return browser;
    }
    int rowOf(const CategoryBrowser &browser, const QString &id)
    {
        for (int i = 0; i < browser.categories().size(); ++i)
            if (browser.categories().at(i).id == id)
                return i;
        return -1;
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        state = connectedLiveTvState(dir->path(), std::make_shared<FakeBackendScript>(), std::make_shared<LiveTvScript>());
        QVERIFY(state);
        state->parental().setAdultPin(QStringLiteral("1234"));
        state->parental().setAdultLock(true);
    }
    void cleanup()
    {
        state.reset();
        dir.reset();
    }

    void pinGatedOpen_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("answer");
        // What happens to the list while the PIN is asked.
        QTest::addColumn<QString>("reload");
        QTest::addColumn<QString>("openedId"); // "-": nothing opened

        QTest::newRow("open category, no PIN") << "10" << "" << "" << "10";
        QTest::newRow("locked, right PIN") << "20" << "1234" << "" << "20";
        QTest::newRow("locked, wrong PIN") << "20" << "0000" << "" << "-";
        QTest::newRow("locked, cancelled") << "20" << "cancel" << "" << "-";
        QTest::newRow("locked, list reordered meanwhile") << "20" << "1234" << "reorder" << "20";
        QTest::newRow("locked, category gone meanwhile") << "20" << "1234" << "remove" << "-";
    }
    void pinGatedOpen()
    {
        QFETCH(QString, category);
        QFETCH(QString, answer);
        QFETCH(QString, reload);
        QFETCH(QString, openedId);
        auto browser = makeBrowser();
        PinScript pins(answer.isEmpty() ? QStringList() : QStringList{answer});
        QSignalSpy asked(&PinDialog::instance(), &PinDialog::requested);
        QSignalSpy opened(browser.get(), &CategoryBrowser::opened);
        browser->open(rowOf(*browser, category), true);
        QCOMPARE(asked.count(), answer.isEmpty() ? 0 : 1);
        if (reload == u"reorder")
            browser->setCategories({kSport, kNews, kNight});
        else if (reload == u"remove")
            browser->setCategories({kSport, kNews});
        if (openedId == u"-") {
            QCOMPARE(asked.count(), 1);
            // Closed requests are deleted after the answer was handed on.
            QPointer<PinRequest> request = asked.at(0).at(0).value<PinRequest *>();
            QTRY_VERIFY(request.isNull());
            QCoreApplication::processEvents();
            QCOMPARE(opened.count(), 0);
            QCOMPARE(state->parental().adultUnlocked(), answer == u"1234");
            return;
        }
        QTRY_COMPARE(opened.count(), 1);
        // The row as the list is by the time the PIN was answered.
        QCOMPARE(opened.at(0).at(0).toInt(), rowOf(*browser, openedId));
        QCOMPARE(opened.at(0).at(1).toBool(), true);
        if (!answer.isEmpty())
            QCOMPARE(pins.titles.size(), 1);
    }

    // The browser goes while its PIN is asked: the answer reaches nothing,
    // and the lock is closed again behind it.
    void goneWhileThePinIsAsked()
    {
        auto browser = makeBrowser();
        PinScript pins({QStringLiteral("1234")});
        QSignalSpy asked(&PinDialog::instance(), &PinDialog::requested);
        browser->open(rowOf(*browser, QStringLiteral("20")), false);
        QCOMPARE(asked.count(), 1);
        QPointer<PinRequest> request = asked.at(0).at(0).value<PinRequest *>();
        browser.reset();
        QTRY_VERIFY(request.isNull());
        QCoreApplication::processEvents();
        QVERIFY(!state->parental().adultUnlocked());
    }

    // Leaving the adult category closes the lock again, on the next turn of
    // the loop; staying in it, or in another adult one, does not.
    void relock_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("relocked");
        QTest::newRow("to a plain category") << "plain" << true;
        QTest::newRow("to an adult category") << "adult" << false;
        QTest::newRow("undrill") << "undrill" << true;
        QTest::newRow("browser gone") << "gone" << true;
    }
    void relock()
    {
        QFETCH(QString, action);
        QFETCH(bool, relocked);
        auto browser = makeBrowser();
        QVERIFY(state->parental().unlockAdult(QStringLiteral("1234")));
        QVERIFY(!browser->adultHidden());
        if (action == u"plain")
            browser->relockUnlessAdult(kSport);
        else if (action == u"adult")
            browser->relockUnlessAdult(kNight);
        else if (action == u"undrill")
            browser->undrill();
        else
            browser.reset();
        // Queued: the state does not change under the caller.
        QVERIFY(state->parental().adultUnlocked());
        QCoreApplication::processEvents();
        QCOMPARE(state->parental().adultUnlocked(), !relocked);
        if (browser)
            QCOMPARE(browser->adultHidden(), relocked);
    }

    // The lock's filter, and so the favourite channels it leaves visible.
    void favouritesUnderTheLock_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QList<qint64>>("visible");
        // Favourites 5, 1, 2, 3, 4, 6 (7 is not one); 2 is flagged by the
        // service, 3 is in the adult category, 4 has no category and an
        // adult name, 6 lists the adult category among others.
        QTest::newRow("lock on") << true << QList<qint64>{1, 5};
        QTest::newRow("lock open") << false << QList<qint64>{1, 2, 3, 4, 5, 6};
    }
    void favouritesUnderTheLock()
    {
        QFETCH(bool, hidden);
        QFETCH(QList<qint64>, visible);
        const QList<LiveChannel> all{
            channel(1, QStringLiteral("One"), QStringLiteral("10")),
            channel(2, QStringLiteral("Two"), QStringLiteral("10"), true),
            channel(3, QStringLiteral("Three"), QStringLiteral("20")),
            channel(4, QStringLiteral("XXX Four"), QString()),
            channel(5, QStringLiteral("Five"), QStringLiteral("30")),
            channel(6, QStringLiteral("Six"), QStringLiteral("10"), false, {10, 20}),
            channel(7, QStringLiteral("Seven"), QStringLiteral("10")),
        };
        const ContentFilter filter(hidden, QList<Category>{kNews, kNight, kSport});
        // In the order of the channel list, not of the favourites.
        QCOMPARE(idsOf(filter.favoriteChannels(all, {5, 1, 2, 3, 4, 6})), visible);
        // An adult category shows all of its own even under the lock.
        QCOMPARE(idsOf(filter.channelsIn(kNight, {all.at(2)})), QList<qint64>{3});
        // The browser's filter follows the state's lock.
        state->parental().setAdultLock(hidden);
        auto browser = makeBrowser();
        QCOMPARE(idsOf(browser->filter().favoriteChannels(all, {5, 1, 2, 3, 4, 6})), visible);
    }

    // The sort is taken only among the offered modes, remembered under its
    // name, and restored by the next browser with that name.
    void sortPersistence_data()
    {
        QTest::addColumn<QString>("sortName");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("restored");
        QTest::newRow("offered, remembered") << "live" << "nameAsc" << true << "nameAsc";
        QTest::newRow("not offered") << "live" << "rating" << false << "defaultOrder";
        QTest::newRow("offered, not remembered") << "" << "nameDesc" << true << "defaultOrder";
    }
    void sortPersistence()
    {
        QFETCH(QString, sortName);
        QFETCH(QString, chosen);
        QFETCH(bool, taken);
        QFETCH(QString, restored);
        const CategoryBrowser::Options options{{kAll}, sortmode::liveModes(), sortName};
        {
            auto browser = makeBrowser(options);
            QSignalSpy changed(browser.get(), &CategoryBrowser::sortModeChanged);
            QCOMPARE(browser->setSort(chosen), taken);
            QCOMPARE(changed.count(), taken ? 1 : 0);
            QCOMPARE(browser->sortMode(), taken ? chosen : QStringLiteral("defaultOrder"));
            QVERIFY(!browser->setSort(browser->sortMode()));
        }
        auto next = makeBrowser(options);
        QCOMPARE(next->sortMode(), restored);
        // A mode remembered by another catalogue is not offered here.
        state->storage().saveSort(QStringLiteral("live"), SortMode::rating);
        QCOMPARE(makeBrowser({{kAll}, sortmode::liveModes(), QStringLiteral("live")})->sortMode(),
                 QStringLiteral("defaultOrder"));
    }
};

QTEST_MAIN(TestCategoryBrowser)
#include "test_category_browser.moc"
