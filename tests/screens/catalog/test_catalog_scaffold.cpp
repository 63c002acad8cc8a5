/*
 * Exercises the browsing controller against an in-memory service. A test fills one shared Loaders
 * record with categories and items, wraps it in a paged or whole-list source, and hands the config
 * to the controller. The sources log each request in that record before answering, so a test can
 * compare what was asked with what reached the item model, the caption and the signals. Unless
 * answers are held they are ready without suspension, which is why many checks directly follow the
 * call that caused them. The fixture is rebuilt around each test, and leftover held answers are
 * released before the controller is destroyed.
 */
#include "screens/catalog/catalog_scaffold_controller.h"

#include "providers/backend_exception.h"
#include "state/app_state.h"
#include "ui/navigation.h"

#include "support/manual_clock.h"
#include "support/pin_script.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QCoro/QCoroSignal>

#include <memory>

namespace {

// An omitted category leaves categoryId null, which stands for a film the service put in no
// category. The category and the censored flag are what adultItemsAreHidden varies to steer the
// adult filter.
Movie movie(qint64 id, const QString &name, const QString &category = QString(), bool censored = false)
{
    Movie m;
    m.id = id;
    m.name = name;
    m.categoryId = category;
    m.censored = censored;
    return m;
}

// Ids run from first to first + count - 1 and the name carries the id, so a title shows which
// answer a row came from: films(100, 3) gives Film 100, Film 101 and Film 102.
QList<CatalogItem> films(qint64 first, qint64 count, const QString &category = QString())
{
    QList<CatalogItem> items;
    for (qint64 i = first; i < first + count; ++i)
        items.append(CatalogItem::fromMovie(movie(i, QStringLiteral("Film %1").arg(i), category)));
    return items;
}

// The arguments of one page request as the source received them. The optionals stay optional so
// that a test can tell "no search" (nullopt) from a search for an empty text.
struct PageCall
{
    std::optional<QString> category;
    std::optional<QString> search;
    SortMode sort = SortMode::defaultOrder;
    qint64 offset = 0;
    qint64 limit = 0;
};

// Gives a suspended loader something to await. It keeps no state, so a release emitted before the
// loader waits on it would be lost.
class Gate : public QObject
{
    Q_OBJECT
signals:
    void released();
};

// Loaders whose answers the test writes and, when `hold` is set, releases
// one by one in any order.
struct Loaders
{
    // Appended when a request arrives, so the index is the order of asking, whatever the order of
    // the answers.
    QList<PageCall> pageCalls;
    QList<std::optional<QString>> itemCalls;
    QList<QString> searchCalls;
    int categoryCalls = 0;
    // Read when a request arrives. Clearing it later does not free a request that already waits at
    // its gate.
    bool hold = false;
    // One gate per held answer, opened once.
    std::vector<std::unique_ptr<Gate>> gates;
    // Borrowed pointers into gates, valid until releaseAll clears that vector. Indices match
    // pageCalls only if hold was set before the first page request.
    QList<Gate *> pageGates; // by page call
    QList<Category> categories;
    // What the service has in each category ("" for all), paged as asked.
    QHash<QString, QList<CatalogItem>> catalogue;
    // When false, total stays unset and hasMore alone tells the controller whether another page
    // follows.
    bool reportTotal = true;
    // While set, page answers throw this text. It stays in force over several requests until the
    // test resets it.
    std::optional<QString> pageFailure;

    // Cuts one page out of the category's full list; an unknown category gives an empty page. The
    // search and sort are not applied, so tests check those in pageCalls rather than in the rows.
    PagedResult<CatalogItem> answer(const PageCall &call) const
    {
        // Thrown while heldPage runs, so the exception travels in the task and surfaces where the
        // task is awaited, not at the call to page().
        if (pageFailure)
            throw BackendException(*pageFailure);
        const QList<CatalogItem> all = catalogue.value(call.category.value_or(QString()));
        PagedResult<CatalogItem> page;
        page.items = all.mid(call.offset, call.limit);
        // With 100 films and a limit of 42, offset 42 gives 84 < 100, so more follows. Offset 84
        // gives 126, so the page is the last one, and mid() has cut it to 16 films.
        page.hasMore = call.offset + call.limit < all.size();
        if (reportTotal)
            page.total = all.size();
        return page;
    }
    // The held call resumes on the next turn of the event loop.
    void release(int call)
    {
        // The index counts held page requests. Item requests wait at gates too but are not listed
        // here, so only releaseAll opens those.
        emit pageGates.at(call)->released();
        // Without this turn, a check placed right after release() would run before the controller
        // had seen the answer.
        QCoreApplication::processEvents();
    }
    // The vector owns the gate. Since it holds pointers, the gates keep their addresses while it
    // grows, and the returned pointer stays good until the vector is cleared.
    Gate *newGate()
    {
        gates.push_back(std::make_unique<Gate>());
        return gates.back().get();
    }
    void releaseAll()
    {
        // Switched off first, so that a request made by a resuming loader is answered at once
        // instead of waiting at a gate nobody will open.
        hold = false;
        // Gates opened earlier are signalled again here; their loaders have moved on, so nothing
        // reacts.
        for (auto &g : gates)
            emit g->released();
        QCoreApplication::processEvents();
        // Comes after the events have run, so that waiting loaders resume while the gates they
        // wait on still exist.
        gates.clear();
    }
};

// A free coroutine that takes everything by value: the copies live in its frame, so a suspended
// request keeps the Loaders alive and stays valid even after the source that started it is gone.
QCoro::Task<PagedResult<CatalogItem>> heldPage(std::shared_ptr<Loaders> l, std::optional<QString> category,
                                               std::optional<QString> search, SortMode sort, qint64 offset, qint64 limit)
{
    const PageCall call{category, search, sort, offset, limit};
    // Logged before any suspension, so a test can inspect a request whose answer is still held.
    l->pageCalls.append(call);
    if (l->hold) {
        l->pageGates.append(l->newGate());
        // The gate is chosen before suspending, so later page calls that append their own gates do
        // not change what this one waits for.
        co_await qCoro(l->pageGates.last(), &Gate::released);
    }
    // Worked out after the gate opens: the answer reflects the catalogue and pageFailure at the
    // time of release, not at the time of asking.
    co_return l->answer(call);
}

// The whole-list counterpart of heldPage: it returns the category's full list in one answer and
// pays no heed to pageFailure.
QCoro::Task<QList<CatalogItem>> heldItems(std::shared_ptr<Loaders> l, std::optional<QString> category)
{
    l->itemCalls.append(category);
    if (l->hold)
        co_await qCoro(l->newGate(), &Gate::released);
    co_return l->catalogue.value(category.value_or(QString()));
}

// Ignores hold on purpose of order: the category rows are there while a page is still pending, so
// rowOf can find a row to switch to.
QCoro::Task<QList<Category>> heldCategories(std::shared_ptr<Loaders> l)
{
    ++l->categoryCalls;
    co_return l->categories;
}

// Passes each request on to the free coroutines above. Because page() is no coroutine itself, its
// query may end with the call; the fields it needs have been copied by then.
class HeldPagedSource : public PagedItemSource
{
public:
    explicit HeldPagedSource(std::shared_ptr<Loaders> l) : l(std::move(l)) {}
    QCoro::Task<QList<Category>> categories() override { return heldCategories(l); }
    QCoro::Task<PagedResult<CatalogItem>> page(Query q) override
    {
        return heldPage(l, q.categoryId, q.search, q.sort, q.offset, q.limit);
    }
    std::shared_ptr<Loaders> l;
};

// The item request carries a category but no search text, and the sort is dropped here. Searching
// such a list is therefore left to the controller, as wholeListRevealsInSteps shows.
class HeldWholeSource : public WholeListSource
{
public:
    explicit HeldWholeSource(std::shared_ptr<Loaders> l) : l(std::move(l)) {}
    QCoro::Task<QList<Category>> categories() override { return heldCategories(l); }
    QCoro::Task<QList<CatalogItem>> items(std::optional<QString> cat, SortMode) override { return heldItems(l, cat); }
    std::shared_ptr<Loaders> l;
};

// A browser that loads page by page. The page size is not set here; pagedCaption checks that
// requests arrive with a limit of 42.
CatalogConfig pagedConfig(std::shared_ptr<Loaders> l)
{
    CatalogConfig c;
    c.title = QStringLiteral("Movies");
    c.source = std::make_shared<HeldPagedSource>(l);
    // The empty id marks the row for everything, which rowOf(QString()) finds. The "fav" row shows
    // whatever the catalogue holds under that id, which is nothing unless a test supplies it.
    c.leadingCategories = {{QString(), QStringLiteral("All Movies"), false},
                           {QStringLiteral("fav"), QStringLiteral("★ Favorites"), false}};
    c.sortModes = sortmode::movieModes();
    // The key the chosen sort is stored under. Tests that read or write the saved sort must use
    // the same text.
    c.sortName = QStringLiteral("movies");
    c.revealStep = 20;
    return c;
}

// A browser that gets its list in one piece. It sets no sort modes, no sort name and no favourites
// row.
CatalogConfig wholeConfig(std::shared_ptr<Loaders> l)
{
    CatalogConfig c;
    c.title = QStringLiteral("Series");
    c.source = std::make_shared<HeldWholeSource>(l);
    c.leadingCategories = {{QString(), QStringLiteral("All Series"), false}};
    // Rows shown per step: a list of 45 appears as 20, then 40, then 45.
    c.revealStep = 20;
    return c;
}

// Reads the rows the model exposes, after hiding and filtering, so comparisons cover both the
// selection and the order.
QStringList titles(const CatalogItemListModel &model)
{
    QStringList out;
    for (const CatalogItem &item : model.items())
        out << item.title;
    return out;
}

} // namespace

// The catalogue browser's decisions, driven without drawing, with loaders
// the test answers in any order and the debounce on a clock the test moves.
class TestCatalogScaffold : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> dir;
    // Moves only when a test advances it, so 449 ms and 450 ms can be told apart without real
    // waiting. It also lists the sleeps asked of it.
    std::unique_ptr<ManualClock> clock;
    std::unique_ptr<AppState> state;
    // Shared with the sources inside the config and with suspended loaders, which may outlast a
    // single call.
    std::shared_ptr<Loaders> loaders;
    std::unique_ptr<CatalogScaffoldController> scaffold;

    // Replaces any earlier controller, so a test can call it twice to imitate a restart on the
    // same state. With both config and state set, the first page request has been logged by the
    // time it returns.
    void start(CatalogConfig config)
    {
        scaffold = std::make_unique<CatalogScaffoldController>();
        scaffold->setConfig(std::move(config));
        scaffold->setAppState(state.get());
    }
    // Searches the rows the controller shows rather than the loaders' list, since the leading
    // categories shift the positions. Gives -1 when the id is not there.
    int rowOf(const QString &id) const
    {
        const auto &list = scaffold->categories()->categories();
        for (int i = 0; i < list.size(); ++i)
            if (list.at(i).id == id)
                return i;
        return -1;
    }
    // Runs the queued relock and anything else posted.
    static void settle() { QCoreApplication::processEvents(); QCoreApplication::processEvents(); }

private slots:
    void init()
    {
        // A new directory for each test, so that a saved sort, PIN or setting cannot leak into the
        // next one.
        dir = std::make_unique<QTemporaryDir>();
        clock = std::make_unique<ManualClock>();
        state = std::make_unique<AppState>(dir->path());
        loaders = std::make_shared<Loaders>();
        // Two plain categories. Tests about the adult lock append a category "9" before calling
        // start.
        loaders->categories = {{QStringLiteral("1"), QStringLiteral("Action"), false},
                               {QStringLiteral("2"), QStringLiteral("Drama"), false}};
    }
    void cleanup()
    {
        // Nothing stays suspended: every held answer is given.
        if (loaders)
            loaders->releaseAll();
        // The controller goes first because it was given a bare pointer to the state.
        scaffold.reset();
        // Lets work that is still queued run while the state, the clock and the loaders exist.
        settle();
        state.reset();
        clock.reset();
        loaders.reset();
    }

    // Two first-page requests overlap: call 0 for everything (5 films) and call 1 for category "1"
    // (3 films). The selected category must win however late the other answer comes.
    void staleFirstPageIsDropped()
    {
        loaders->hold = true;
        loaders->catalogue.insert(QString(), films(1, 5));
        loaders->catalogue.insert(QStringLiteral("1"), films(100, 3, QStringLiteral("1")));
        start(pagedConfig(loaders));
        QCOMPARE(loaders->pageCalls.size(), 1); // All Movies
        scaffold->openCategory(rowOf(QStringLiteral("1")), false);
        QCOMPARE(loaders->pageCalls.size(), 2);
        QCOMPARE(loaders->pageCalls.at(1).category, std::optional<QString>(QStringLiteral("1")));

        // The newer answer first, then the older one: the older is dropped.
        loaders->release(1);
        QCOMPARE(titles(*scaffold->items()), (QStringList{"Film 100", "Film 101", "Film 102"}));
        loaders->release(0);
        QCOMPARE(titles(*scaffold->items()), (QStringList{"Film 100", "Film 101", "Film 102"}));
        // The caption must ignore the late answer as well; taking it over would make this count 5.
        QCOMPARE(scaffold->caption(), QStringLiteral("3 of 3 Movies"));
    }

    // Without a total the caption can only say how many films came so far, and it drops that
    // wording once the last page is in.
    void pagedCaption_data()
    {
        QTest::addColumn<bool>("total");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("service with a total") << true << "42 of 100 Movies · keep going for more" << "100 of 100 Movies";
        QTest::newRow("service without a total") << false << "42 Movies so far · keep going for more" << "100 Movies";
    }
    // 100 films in pages of 42 take three requests, at offsets 0, 42 and 84, bringing 42, 42 and
    // 16 films.
    void pagedCaption()
    {
        QFETCH(bool, total);
        QFETCH(QString, first);
        QFETCH(QString, last);
        loaders->reportTotal = total;
        loaders->catalogue.insert(QString(), films(1, 100));
        start(pagedConfig(loaders));
        QCOMPARE(loaders->pageCalls.at(0).limit, 42);
        QCOMPARE(scaffold->caption(), first);
        QVERIFY(scaffold->hasMore());

        QSignalSpy stepIn(scaffold.get(), &CatalogScaffoldController::stepInRequested);
        QVERIFY(scaffold->requestMore()); // Down on the last row: the next page, and one step in
        QCOMPARE(loaders->pageCalls.at(1).offset, 42);
        QCOMPARE(stepIn.size(), 1);
        QVERIFY(scaffold->requestMore());
        QCOMPARE(scaffold->items()->rowCount(), 100);
        QCOMPARE(scaffold->caption(), last);
        // Everything is there: Down on the last row wraps instead.
        QVERIFY(!scaffold->requestMore());
        // The refused call above must not have sent a fourth request.
        QCOMPARE(loaders->pageCalls.size(), 3);
    }

    // Each change asks for a fresh first page, so the held calls are 0 for the start, 1 for the
    // sort and 2 for the search, and they are released in that order.
    void captionNamesSortSearchAndLoading()
    {
        loaders->hold = true;
        loaders->catalogue.insert(QString(), films(1, 50));
        start(pagedConfig(loaders));
        loaders->release(0);
        scaffold->setSort(QStringLiteral("nameAsc"));
        loaders->release(1);
        // The surrounding spaces must be gone both in the request and in the caption's quotation.
        scaffold->setSearchText(QStringLiteral(" film "));
        // The search request is not made until the debounce has run out. Releasing call 2 before
        // this would find no gate.
        clock->advance(450);
        loaders->release(2);
        QCOMPARE(loaders->pageCalls.at(2).search, std::optional<QString>(QStringLiteral("film")));
        // The count stays at 50 because the loaders do not apply the search; the wording is what
        // matters here.
        QCOMPARE(scaffold->caption(),
                 QStringLiteral("42 of 50 Movies · sorted by name (a–z) · matching \"film\" · keep going for more"));
        // This fourth request stays held, which keeps the controller in its loading state for the
        // next checks. The cleanup releases it.
        QVERIFY(scaffold->requestMore());
        QVERIFY(scaffold->caption().endsWith(QStringLiteral(" · loading more…")));
        QVERIFY(scaffold->loadingMore());
        // The sort is remembered under the catalogue's name.
        QCOMPARE(state->storage().loadSort(QStringLiteral("movies")), SortMode::nameAsc);
    }

    // "abc" arrives 200 ms after "ab" and restarts the 450 ms wait. After 449 ms nothing has been
    // sent; one more millisecond sends a single request, 650 ms after the first text.
    void quickTypingMakesOneRequest()
    {
        state->settings().setClassicUi(false);
        loaders->catalogue.insert(QString(), films(1, 10));
        start(pagedConfig(loaders));
        QCOMPARE(loaders->pageCalls.size(), 1);
        scaffold->setSearchText(QStringLiteral("ab"));
        clock->advance(200);
        scaffold->setSearchText(QStringLiteral("abc"));
        clock->advance(449);
        QCOMPARE(loaders->pageCalls.size(), 1);
        QVERIFY(scaffold->searchPending());
        clock->advance(1);
        QCOMPARE(loaders->pageCalls.size(), 2);
        QVERIFY(!scaffold->searchPending());
        QCOMPARE(loaders->pageCalls.at(1).search, std::optional<QString>(QStringLiteral("abc")));
        QCOMPARE(loaders->pageCalls.at(1).offset, 0);

        scaffold->setSearchText(QString());
        clock->advance(450);
        QCOMPARE(loaders->pageCalls.size(), 3);
        // A cleared search is sent as no search at all, not as an empty text.
        QCOMPARE(loaders->pageCalls.at(2).search, std::nullopt);
        // One sleep for each of the three text changes, including the one that was cut short: a
        // new text starts a full wait rather than extending the old one.
        QCOMPARE(clock->sleeps, (QList<qint64>{450, 450, 450}));
    }

    // Leaves the UI setting at its default, unlike the tests that call setClassicUi(false). Typing
    // on the category page here switches to the full list and opens the item page.
    void classicSearchDrillsInAndBackRestoresTheList()
    {
        loaders->catalogue.insert(QString(), films(1, 10));
        loaders->catalogue.insert(QStringLiteral("2"), films(20, 2, QStringLiteral("2")));
        start(pagedConfig(loaders));
        scaffold->openCategory(rowOf(QStringLiteral("2")), false); // a chip: no drill-in
        QVERIFY(!scaffold->drilledIn());
        // This offset must be captured when the search drills in, because the view will soon
        // report another one.
        scaffold->setCategoryOffset(120); // the user scrolled the category page

        QSignalSpy edit(scaffold.get(), &CatalogScaffoldController::editSearchRequested);
        scaffold->setSearchText(QStringLiteral("fi"));
        QVERIFY(scaffold->drilledIn());
        QCOMPARE(scaffold->selectedRow(), rowOf(QString())); // the All category
        QCOMPARE(edit.size(), 1);
        QCOMPARE(scaffold->savedCategoryOffset(), 120.0);

        // Imitates the view reporting 0 once its list is gone. The saved offset has to stay at
        // 120, or Back would return to the top of the list.
        scaffold->setCategoryOffset(0); // the list is gone while drilled in
        QSignalSpy undrilled(scaffold.get(), &CatalogScaffoldController::undrilled);
        // The return value tells whether Back was used. Here it leaves the item page and emits
        // undrilled, with the saved offset still available for restoring.
        QVERIFY(scaffold->handleBack(false));
        QVERIFY(!scaffold->drilledIn());
        QCOMPARE(undrilled.size(), 1);
        QCOMPARE(scaffold->savedCategoryOffset(), 120.0);
        // On the category page Back is not used here.
        QVERIFY(!scaffold->handleBack(true));
    }

    // The first Back asks for focus on the category row and counts as used. With the argument true
    // it is passed on, and no second focus request is emitted.
    void backInGoldFocusesTheCategoryRow()
    {
        state->settings().setClassicUi(false);
        start(pagedConfig(loaders));
        QSignalSpy focusRow(scaffold.get(), &CatalogScaffoldController::focusCategoryRowRequested);
        QVERIFY(scaffold->handleBack(false));
        QCOMPARE(focusRow.size(), 1);
        QVERIFY(!scaffold->handleBack(true));
        QCOMPARE(focusRow.size(), 1);
    }

    // Follows the lock through three steps: a cancelled PIN changes nothing, the right PIN opens
    // the category, and leaving it for a plain one locks it again.
    void lockedCategoryAsksForThePin()
    {
        state->parental().setAdultPin(QStringLiteral("1234"));
        loaders->categories.append({QStringLiteral("9"), QStringLiteral("XXX Adult"), false});
        // The full list contains the two films of category "9" as well, so its 5 films must shrink
        // to 3 rows while the lock is on.
        loaders->catalogue.insert(QString(), films(1, 3) + films(50, 2, QStringLiteral("9")));
        loaders->catalogue.insert(QStringLiteral("9"), films(50, 2, QStringLiteral("9")));
        start(pagedConfig(loaders));
        QCOMPARE(scaffold->items()->rowCount(), 3); // the adult films are hidden in All
        const int adult = rowOf(QStringLiteral("9"));
        QVERIFY(scaffold->categories()->data(scaffold->categories()->index(adult), CategoryListModel::LockedRole).toBool());

        {
            // The scripted answer is limited to this block, so the next one can supply a different
            // PIN.
            PinScript pins({QStringLiteral("cancel")});
            scaffold->openCategory(adult, true);
            // The question is asked through the event loop, so the test has to wait for it before
            // it can check the outcome.
            QTRY_COMPARE(pins.titles.size(), 1);
            settle();
            QCOMPARE(scaffold->selectedRow(), rowOf(QString()));
            // Still the single request from the start: a cancelled PIN must not even ask for the
            // locked films.
            QCOMPARE(loaders->pageCalls.size(), 1);
        }
        {
            PinScript pins({QStringLiteral("1234")});
            scaffold->openCategory(adult, true);
            QTRY_COMPARE(scaffold->selectedRow(), adult);
            QCOMPARE(titles(*scaffold->items()), (QStringList{"Film 50", "Film 51"}));
            QVERIFY(state->parental().adultUnlocked());
        }
        // All is not adult: the lock comes back after this event and hides them again.
        scaffold->openCategory(rowOf(QString()), true);
        QVERIFY(state->parental().adultUnlocked());
        // The relock is queued, which is why the check just before still sees the lock open. After
        // this turn the 5 loaded films are filtered to 3 again.
        settle();
        QVERIFY(!state->parental().adultUnlocked());
        QCOMPARE(titles(*scaffold->items()), (QStringList{"Film 1", "Film 2", "Film 3"}));
    }

    // The rows fix the precedence: the service's censored flag or an adult category hides a film,
    // while the title counts only when there is no category. "XXX Night" is hidden without a
    // category but shown in category "1".
    void adultItemsAreHidden_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("censored");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("harmless title in an adult category") << "9" << false << "Garden Walk" << true;
        QTest::newRow("censored by the service") << "1" << true << "Garden Walk" << true;
        QTest::newRow("no category, adult title") << "" << false << "XXX Night" << true;
        QTest::newRow("adult title in a plain category") << "1" << false << "XXX Night" << false;
        QTest::newRow("plain") << "" << false << "Garden Walk" << false;
    }
    void adultItemsAreHidden()
    {
        QFETCH(QString, category);
        QFETCH(bool, censored);
        QFETCH(QString, title);
        QFETCH(bool, hidden);
        loaders->categories.append({QStringLiteral("9"), QStringLiteral("Adult"), true});
        // The second film is visible in each case, so the caption reads 1 of 2 or 2 of 2. The
        // total stays at what the service reports and does not drop for hidden films.
        loaders->catalogue.insert(QString(), {CatalogItem::fromMovie(movie(1, title, category, censored)),
                                              CatalogItem::fromMovie(movie(2, QStringLiteral("Plain"), QStringLiteral("1")))});
        start(pagedConfig(loaders));
        QCOMPARE(titles(*scaffold->items()).contains(title), !hidden);
        QCOMPARE(scaffold->caption(), hidden ? QStringLiteral("1 of 2 Movies") : QStringLiteral("2 of 2 Movies"));

        // With the lock off nothing is hidden.
        state->parental().setAdultLock(false);
        QVERIFY(titles(*scaffold->items()).contains(title));
    }

    // 84 adult films fill exactly two pages of 42, so the controller has to go on by itself to
    // offset 84, where the 5 visible films are.
    void pagesEmptiedByTheAdultFilterAreSkipped()
    {
        loaders->categories.append({QStringLiteral("9"), QStringLiteral("Adult"), true});
        loaders->catalogue.insert(QString(), films(1, 84, QStringLiteral("9")) + films(200, 5));
        start(pagedConfig(loaders));
        // While empty pages are being skipped the state must be the spinner; an "empty" message
        // here would be wrong, as films are still to come.
        QCOMPARE(scaffold->itemsState(), CatalogScaffoldController::ItemsState::Spinner);
        QTRY_COMPARE(scaffold->itemsState(), CatalogScaffoldController::ItemsState::Grid);
        QCOMPARE(loaders->pageCalls.size(), 3);
        QCOMPARE(loaders->pageCalls.at(2).offset, 84);
        QCOMPARE(titles(*scaffold->items()).first(), QStringLiteral("Film 200"));
    }

    // 60 films make a page of 42 and one of 18. A failure on the second must leave both the rows
    // and the offer of more, so that the same step can be repeated.
    void failedFurtherPageKeepsTheItems()
    {
        loaders->catalogue.insert(QString(), films(1, 60));
        start(pagedConfig(loaders));
        loaders->pageFailure = QStringLiteral("The server did not answer.");
        // True although the page fails: the key press was used to ask for more.
        QVERIFY(scaffold->requestMore());
        QCOMPARE(scaffold->items()->rowCount(), 42);
        QCOMPARE(scaffold->caption(), QStringLiteral("42 of 60 Movies · keep going for more"));
        loaders->pageFailure.reset();
        QVERIFY(scaffold->requestMore());
        QCOMPARE(scaffold->items()->rowCount(), 60);

        // A failed first page shows the message, and Retry asks again.
        loaders->pageFailure = QStringLiteral("The server did not answer.");
        // Starts again from the first page. With no page to fall back on, the error text takes the
        // place of the grid.
        scaffold->retryItems();
        QCOMPARE(scaffold->itemsState(), CatalogScaffoldController::ItemsState::Failed);
        QCOMPARE(scaffold->itemsError(), QStringLiteral("The server did not answer."));
    }

    void emptyStates_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("text");
        QTest::newRow("no search") << "" << "Nothing in this category";
        QTest::newRow("search") << "  Zorro " << "Nothing matches \"Zorro\"";
    }
    // The "fav" category has no entry in the catalogue, so the service answers with an empty page.
    // The text then depends on whether a search is active, quoted without its surrounding spaces.
    void emptyStates()
    {
        QFETCH(QString, search);
        QFETCH(QString, text);
        state->settings().setClassicUi(false);
        start(pagedConfig(loaders));
        scaffold->openCategory(rowOf(QStringLiteral("fav")), false);
        scaffold->setSearchText(search);
        clock->advance(450);
        QCOMPARE(scaffold->itemsState(), CatalogScaffoldController::ItemsState::Empty);
        QCOMPARE(scaffold->emptyText(), text);
    }

    // The list is complete after one answer, so requestMore only uncovers rows: 20, 40, then 45,
    // and then it refuses.
    void wholeListRevealsInSteps()
    {
        loaders->catalogue.insert(QString(), films(1, 45));
        CatalogConfig config = wholeConfig(loaders);
        start(config);
        QCOMPARE(scaffold->items()->rowCount(), 20);
        QCOMPARE(scaffold->caption(), QStringLiteral("20 of 45 Series · keep going for more, or search"));
        QSignalSpy stepIn(scaffold.get(), &CatalogScaffoldController::stepInRequested);
        QVERIFY(scaffold->requestMore());
        QCOMPARE(scaffold->items()->rowCount(), 40);
        QCOMPARE(stepIn.size(), 1);
        QVERIFY(scaffold->requestMore());
        QCOMPARE(scaffold->items()->rowCount(), 45);
        QCOMPARE(scaffold->caption(), QStringLiteral("45 Series"));
        QVERIFY(!scaffold->requestMore());

        // The local filter counts matches and shows them all.
        scaffold->setSearchText(QStringLiteral("FILM 1"));
        // Case is ignored, and the matches are Film 1 and Film 10 to Film 19: 1 + 10 = 11. The
        // clock is not advanced, so the local filter must act without the debounce.
        QCOMPARE(scaffold->caption(), QStringLiteral("11 matches"));
        scaffold->setSearchText(QStringLiteral("film 45"));
        QCOMPARE(scaffold->caption(), QStringLiteral("1 match"));
    }

    void openingAnItemClearsTheSearch()
    {
        state->settings().setClassicUi(false);
        loaders->catalogue.insert(QString(), films(1, 10));
        CatalogConfig config = pagedConfig(loaders);
        QStringList opened;
        config.onOpen = [&opened](const CatalogItem &item) { opened << item.title; };
        start(config);
        scaffold->setSearchText(QStringLiteral("film"));
        clock->advance(450);
        // Two by now: the start and the search. Opening an item adds a third, which reloads the
        // list without the search.
        const int before = int(loaders->pageCalls.size());
        scaffold->openItem(1);
        QCOMPARE(opened, QStringList{QStringLiteral("Film 2")});
        QCOMPARE(scaffold->searchText(), QString());
        QCOMPARE(loaders->pageCalls.size(), before + 1);
        QCOMPARE(loaders->pageCalls.last().search, std::nullopt);
        // Well beyond the 450 ms debounce, so a timer left over from clearing the text would have
        // fired.
        clock->advance(1000);
        QCOMPARE(loaders->pageCalls.size(), before + 1); // the pending debounce was dropped
    }

    // Row 0 is a favourite that is not downloaded and row 1 the reverse, so both wordings of both
    // entries are covered. The toggle and download callbacks do nothing, as only the texts are
    // checked.
    void itemMenuEntries()
    {
        loaders->catalogue.insert(QString(), films(1, 2));
        CatalogConfig config = pagedConfig(loaders);
        QSet<qint64> favourites{1};
        config.isFavoriteItem = [&](const CatalogItem &i) { return favourites.contains(i.movie()->id); };
        config.toggleFavoriteItem = [&](const CatalogItem &) {};
        config.downloadItem = [](const CatalogItem &) {};
        config.isDownloadedItem = [](const CatalogItem &i) { return i.movie()->id == 2; };
        start(config);
        auto texts = [&](int row) {
            QStringList out;
            for (const QVariant &v : scaffold->menuEntries(row))
                out << v.toMap().value(QStringLiteral("text")).toString();
            return out;
        };
        QCOMPARE(texts(0), (QStringList{"Play", "Download", "Remove from Favorites"}));
        QCOMPARE(texts(1), (QStringList{"Play", "Download again", "Add to Favorites"}));
    }

    // Adds Film 2 from the full list, then removes it from within the favourites. The second
    // toggle acts on row 0, as Film 2 is the sole row there, and the list must be empty
    // afterwards.
    void redTwiceInFavourites()
    {
        state->settings().setClassicUi(false);
        QList<CatalogItem> favourites;
        loaders->catalogue.insert(QString(), films(1, 3));
        CatalogConfig config = pagedConfig(loaders);
        struct FavouritesSource : HeldPagedSource
        {
            FavouritesSource(std::shared_ptr<Loaders> l, QList<CatalogItem> &favourites)
                : HeldPagedSource(std::move(l)), favourites(favourites)
            {
            }
            QCoro::Task<PagedResult<CatalogItem>> page(Query q) override
            {
                // Copies the current favourites into the catalogue at each request, so a reload
                // after a removal no longer brings the removed film.
                if (q.categoryId == u"fav")
                    l->catalogue.insert(QStringLiteral("fav"), favourites);
                return HeldPagedSource::page(std::move(q));
            }
            // Refers to the test's own list, so no page may be asked for after that list is gone.
            QList<CatalogItem> &favourites;
        };
        config.source = std::make_shared<FavouritesSource>(loaders, favourites);
        config.isFavoriteItem = [&](const CatalogItem &i) {
            return std::any_of(favourites.begin(), favourites.end(), [&](const CatalogItem &f) { return f.sameRecord(i); });
        };
        config.toggleFavoriteItem = [&](const CatalogItem &i) {
            // Removes the matching record and returns at once; falling through would put it
            // straight back. If nothing matches, the item is added at the front, newest first.
            for (qsizetype k = 0; k < favourites.size(); ++k) {
                if (favourites.at(k).sameRecord(i)) {
                    favourites.removeAt(k);
                    return;
                }
            }
            favourites.prepend(i);
        };
        start(config);
        // Navigation is shared by the whole process; the spy counts from here, so it must exist
        // before the first toggle.
        QSignalSpy messages(&Navigation::instance(), &Navigation::messageRequested);
        scaffold->toggleFav(1);
        scaffold->selectFavorites();
        QCOMPARE(titles(*scaffold->items()), QStringList{QStringLiteral("Film 2")});
        scaffold->toggleFav(0);
        QCOMPARE(scaffold->items()->rowCount(), 0);
        QCOMPARE(scaffold->emptyText(), QStringLiteral("Nothing in this category"));
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("★  Added “Film 2” to Favorites"));
        QCOMPARE(messages.at(1).at(0).toString(), QStringLiteral("Removed “Film 2” from Favorites"));
        QCOMPARE(messages.at(1).at(1).toInt(), 1300);
        QCOMPARE(messages.at(1).at(2).toBool(), true);
    }

    // The sort has to be stored before start, because even the first request must carry it;
    // loading in the default order and reloading later would fail the check on call 0.
    void sortIsRestored()
    {
        state->storage().saveSort(QStringLiteral("movies"), SortMode::rating);
        loaders->catalogue.insert(QString(), films(1, 3));
        start(pagedConfig(loaders));
        QCOMPARE(scaffold->sortMode(), QStringLiteral("rating"));
        QCOMPARE(loaders->pageCalls.at(0).sort, SortMode::rating);
        // A mode this catalogue does not offer is not taken over.
        state->storage().saveSort(QStringLiteral("movies"), SortMode::channelNumber);
        start(pagedConfig(loaders));
        QCOMPARE(scaffold->sortMode(), QStringLiteral("defaultOrder"));
    }

    // The same titles shown again update the rows in place (a focused tile
    // keeps its focus); longer lists add rows; others replace the list.
    void itemModelKeepsRowsOfTheSameTitles()
    {
        CatalogItemListModel model;
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        const auto items = [](std::initializer_list<std::pair<qint64, const char *>> rows) {
            QList<CatalogItem> list;
            for (const auto &[id, name] : rows)
                list << CatalogItem::fromMovie(movie(id, QString::fromLatin1(name)));
            return list;
        };
        model.show(items({{1, "A"}, {2, "B"}}));
        QCOMPARE(resets.size(), 1);
        // The ids are unchanged and only a name differs, so the row reports a data change instead
        // of a reset: identity goes by record, not by text.
        model.show(items({{1, "A"}, {2, "B renamed"}}));
        QCOMPARE(resets.size(), 1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(model.at(1)->title, QStringLiteral("B renamed"));
        model.show(items({{1, "A"}, {2, "B"}, {3, "C"}}));
        QCOMPARE(resets.size(), 1);
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(model.rowCount(), 3);
        // Film 3 now stands where film 1 was, so the old rows are no beginning of the new list and
        // the model resets.
        model.show(items({{3, "C"}}));
        QCOMPARE(resets.size(), 2);
        QCOMPARE(model.rowCount(), 1);
        model.show({});
        QCOMPARE(resets.size(), 3);
        QCOMPARE(model.rowCount(), 0);
    }

    // Does not use start(), because the model testers must be attached before the config and state
    // fill the models; that way they also watch the first load.
    void modelsStayConsistent()
    {
        loaders->catalogue.insert(QString(), films(1, 100));
        loaders->catalogue.insert(QStringLiteral("1"), films(300, 5, QStringLiteral("1")));
        scaffold = std::make_unique<CatalogScaffoldController>();
        QAbstractItemModelTester itemsTester(scaffold->items(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester categoriesTester(scaffold->categories(),
                                                  QAbstractItemModelTester::FailureReportingMode::QtTest);
        scaffold->setConfig(pagedConfig(loaders));
        scaffold->setAppState(state.get());
        QVERIFY(scaffold->items()->rowCount() >= 42);
        // Ends because answers are not held: the rows grow from 42 to 84 to 100, and then
        // requestMore returns false.
        while (scaffold->requestMore()) {}
        QCOMPARE(scaffold->items()->rowCount(), 100);
        scaffold->openCategory(rowOf(QStringLiteral("1")), false);
        QCOMPARE(scaffold->items()->rowCount(), 5);
        QCOMPARE(scaffold->items()->data(scaffold->items()->index(0), CatalogItemListModel::TitleRole).toString(),
                 QStringLiteral("Film 300"));
    }
};

// Supplies main(). The moc include below is needed because classes with Q_OBJECT are defined in
// this source file itself.
QTEST_MAIN(TestCatalogScaffold)
#include "test_catalog_scaffold.moc"
