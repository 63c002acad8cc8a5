/*
 * Drives AppState through logins, logouts, service edits, favourites, parental locks and settings,
 * mostly with fake clients whose logins finish when the test decides. The factory in makeState()
 * finds a FakeControl by profile id, and the test uses the same control to hold, fail or release a
 * login and to read its counters. To look at the middle of a login, a test sets ready to false,
 * starts the login, checks the state, calls open() and then waits for the task. Outcomes are
 * checked through the state's getters, the number of changed() signals and a separate Storage on
 * the same temporary directory.
 */
#include "state/app_state.h"

#include "core/software_decoding.h"
#include "providers/backend_exception.h"
#include "providers/service_kind.h"
#include "providers/stalker/stalker_profile.h"
#include "providers/xtream/xtream_profile.h"
#include "support/empty_backend.h"
#include "support/wait_for.h"

#include <QMetaProperty>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QCoro/QCoroSignal>

#include <map>

namespace {

// Lets a test decide when a fake login completes and how.
class Gate : public QObject
{
    Q_OBJECT
signals:
    // A login that found ready false is suspended on this signal and goes on once it is emitted.
    void opened();
};

// Held by shared_ptr from both the test and the client, so the counters can still be read after
// AppState has destroyed the client.
struct FakeControl
{
    // Read once, at the start of login(). Set it to false before calling AppState::login(), or the
    // login does not wait.
    bool ready = true;                // login completes at once
    // Read after any wait, so it can be chosen while the login is already running.
    std::optional<QString> failure;   // login fails with this sentence
    QString accountStatus = QStringLiteral("Active");
    // Counts started logins, including those that still wait or later fail.
    int logins = 0;
    // Tests compare this with exactly 0 or 1, so both a client that is never closed and one that
    // is closed twice show up.
    int disposed = 0;
    bool primedBeforePublish = false;
    Gate gate;

    // Ends a waiting login: with no argument it succeeds, with a sentence it fails. The argument
    // replaces any earlier failure, so a plain open() also clears one set before.
    void open(std::optional<QString> fail = std::nullopt)
    {
        // Both fields must be set before the signal goes out, because the resumed login reads
        // failure to choose its outcome.
        failure = std::move(fail);
        ready = true;
        emit gate.opened();
    }
};

// Overrides just the login and the closing; everything else comes from EmptyBackend.
class FakeBackend : public EmptyBackend
{
public:
    explicit FakeBackend(std::shared_ptr<FakeControl> control) : m_control(std::move(control)) {}

    // Succeeds, waits or throws as the control says. BackendException carries the sentence that
    // the tests later expect from AppState::error().
    QCoro::Task<AccountInfo> login() override
    {
        // The copy lives in the coroutine frame and keeps the control and its gate alive if the
        // client is destroyed during the wait. After the co_await only this local is used, not the
        // members.
        auto control = m_control;
        ++control->logins;
        if (!control->ready)
            co_await qCoro(&control->gate, &Gate::opened);
        // Checked after the wait and not before it, so that open() can still turn a running login
        // into a failure.
        if (control->failure)
            throw BackendException(*control->failure);
        AccountInfo account;
        account.username = QStringLiteral("user");
        account.status = control->accountStatus;
        co_return account;
    }
    void dispose() override
    {
        // Counted on each call, whether or not a login is waiting. Since open() sets ready to
        // true, a second dispose() would raise the count but not signal again.
        ++m_control->disposed;
        // Like a real client: closing ends a login still waiting.
        if (!m_control->ready)
            m_control->open(QStringLiteral("Network error: Operation canceled"));
    }

    std::shared_ptr<FakeControl> m_control;
};

// Profiles for different users have different ids, which is what keeps their controls, favourites
// and list entries apart. The password contains the user name, so a test can search a message for
// it: user "bob" gives "pw-bob".
ServiceProfilePtr xtream(const QString &user, const QString &host = QStringLiteral("tv.example.com"))
{
    auto p = std::make_shared<XtreamProfile>();
    p->host = host;
    p->username = user;
    p->password = QStringLiteral("pw-") + user;
    return p;
}

Movie movie(qint64 id)
{
    Movie m;
    m.id = id;
    m.name = QStringLiteral("Movie %1").arg(id);
    return m;
}

// Blocks the test until the task has finished and returns its result. A QCoro task can be moved
// but not copied, so callers that kept one in a variable must pass it with std::move.
template <typename T>
T run(QCoro::Task<T> task)
{
    return waitFor(std::move(task), 10'000);
}

// Keeps the list order, because the favourites tests check positions as well as contents.
QList<qint64> movieIds(const QList<Movie> &movies)
{
    QList<qint64> out;
    for (const Movie &m : movies)
        out.append(m.id);
    return out;
}

// Keeps the list order; the position of a service in the list is part of what the tests check.
QStringList ids(const QList<ServiceProfilePtr> &profiles)
{
    QStringList out;
    for (const auto &p : profiles)
        out.append(p->id());
    return out;
}

} // namespace

class TestAppState : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void apiBeforeLogin();
    void interactiveLoginPublishes();
    void backToBackLogins_data();
    void backToBackLogins();
    void logoutDuringLogin();
    void failedSwitchKeepsOldClient();
    void silentLoginStaysUnknownWhileRunning();
    void autoLoginWithoutStoredProfile();
    void autoLoginAddsMissingProfile();
    void autoLoginLoadsSettings();
    void destroyedDuringLogin();
    void favoritesToggledTwice();
    void favoritesNeedAService();
    void updateAndRemoveService();
    void lockAndPin();
    void notificationsPerOperation_data();
    void notificationsPerOperation();
    void serviceLabel();
    void realClientFailureText();
    void partsReachableFromQml_data();
    void partsReachableFromQml();

private:
    // States made within one test share the directory and the controls, so a second call acts as a
    // restart of the program.
    std::unique_ptr<AppState> makeState();
    std::shared_ptr<FakeControl> control(const ServiceProfilePtr &profile);

    std::unique_ptr<QTemporaryDir> m_dir;
    // Keyed by profile id. An entry appears when a test asks for a control or when AppState
    // creates a client, so an empty map proves that neither has happened.
    std::map<QString, std::shared_ptr<FakeControl>> m_controls;
};

// Qt Test calls this before each test function and before each data row, so rows cannot see each
// other's files or controls.
void TestAppState::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_controls.clear();
    // The decoding switch lives outside AppState and would otherwise carry over from a test that
    // turned it on.
    setSoftwareDecoding(false);
}

void TestAppState::cleanup()
{
    // Destroying the QTemporaryDir deletes the directory. The states are locals of the test
    // functions and are gone by now.
    m_dir.reset();
}

// Creates the control on first use, so a test can prepare it before the client exists. The factory
// in makeState() then finds the same object.
std::shared_ptr<FakeControl> TestAppState::control(const ServiceProfilePtr &profile)
{
    // operator[] inserts a null pointer for a new id; the reference lets the next lines fill that
    // entry in place.
    auto &c = m_controls[profile->id()];
    if (!c)
        c = std::make_shared<FakeControl>();
    return c;
}

std::unique_ptr<AppState> TestAppState::makeState()
{
    // The factory captures this and uses m_controls, so a state must not outlive the test object.
    // Two clients made for the same profile share one control, and their counts add up.
    return std::make_unique<AppState>(m_dir->path(), [this](const ServiceProfile &p) {
        auto &c = m_controls[p.id()];
        if (!c)
            c = std::make_shared<FakeControl>();
        return std::unique_ptr<IptvBackend>(new FakeBackend(c));
    });
}

void TestAppState::apiBeforeLogin()
{
    auto state = makeState();
    QVERIFY(!state->hasApi());
    try {
        state->api();
        // QFAIL records the failure and returns from the function, so the status check at the end
        // runs only when the expected exception was caught.
        QFAIL("api() returned without a client");
    } catch (const ApiNotReady &e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("API accessed before login."));
    }
    QCOMPARE(state->status(), AppState::AuthStatus::Unknown);
}

// Follows one successful login from start to finish: first the intermediate state, then everything
// that becomes visible together at the end.
void TestAppState::interactiveLoginPublishes()
{
    auto state = makeState();
    const auto a = xtream(QStringLiteral("a"));
    // A second Storage on the same directory. It plants favourites before the login and afterwards
    // reads back what the state has written.
    Storage store(m_dir->path());
    Series fav;
    fav.id = 9;
    store.saveSeriesFavorites(a->id(), {fav});
    store.saveFavorites(a->id(), {5, 6});
    control(a)->ready = false;

    QSignalSpy spy(state.get(), &AppState::changed);
    // A QCoro task starts running when it is called, not when it is awaited. The state has
    // therefore already moved to LoggingIn on the next line.
    auto task = state->login(a);
    QCOMPARE(state->status(), AppState::AuthStatus::LoggingIn);
    QCOMPARE(state->connectingId(), std::optional<QString>(a->id()));
    QCOMPARE(spy.size(), 1);
    control(a)->open();
    QVERIFY(run(std::move(task)));
    // One signal for the start and one for the result: status, account, favourites and active
    // service arrive under a single changed().
    QCOMPARE(spy.size(), 2);
    QCOMPARE(state->status(), AppState::AuthStatus::LoggedIn);
    QVERIFY(!state->connectingId());
    QCOMPARE(state->activeServiceId(), std::optional<QString>(a->id()));
    QCOMPARE(state->activeServiceKind(), serviceKindByKey(QStringLiteral("xtream")));
    QCOMPARE(state->account()->username, QStringLiteral("user"));
    // These are the ids planted in the store above, so the login has loaded the favourites of this
    // service.
    QCOMPARE(state->favorites().favoriteChannelIds(), (ChannelIdSet{5, 6}));
    QCOMPARE(ids(store.loadServices()), QStringList{a->id()});
    QCOMPARE(store.loadProfile()->id(), a->id());
    QVERIFY(store.loadLastConnected().contains(a->id()));
    // The published client stays open.
    QCOMPARE(control(a)->disposed, 0);
}

// The rows vary which answer arrives first and whether the older login ends in an error. The older
// one must lose in all three.
void TestAppState::backToBackLogins_data()
{
    QTest::addColumn<bool>("firstAnswersFirst");
    QTest::addColumn<bool>("firstFails");
    QTest::newRow("first answers first") << true << false;
    QTest::newRow("second answers first") << false << false;
    QTest::newRow("first fails late") << false << true;
}

// The login started last wins, whatever the order of the answers. The older one returns false and
// leaves no trace in the status, the error or the service list.
void TestAppState::backToBackLogins()
{
    QFETCH(bool, firstAnswersFirst);
    QFETCH(bool, firstFails);
    auto state = makeState();
    const auto a = xtream(QStringLiteral("a"));
    const auto b = xtream(QStringLiteral("b"));
    control(a)->ready = false;
    control(b)->ready = false;

    auto first = state->login(a);
    // The first login is not awaited yet and is still held at its gate, so both run at the same
    // time from here on.
    auto second = state->login(b);
    // Two login() calls on a fresh state bring the generation to 2.
    QCOMPARE(state->loginGeneration(), 2);
    const std::optional<QString> failure =
        firstFails ? std::optional<QString>(QStringLiteral("Invalid username or password.")) : std::nullopt;
    if (firstAnswersFirst) {
        control(a)->open(failure);
        QVERIFY(!run(std::move(first)));
        // The first server accepted the login, but the second is still pending, so the state must
        // neither publish the first nor leave LoggingIn.
        QCOMPARE(state->status(), AppState::AuthStatus::LoggingIn);
        control(b)->open();
        QVERIFY(run(std::move(second)));
    } else {
        control(b)->open();
        QVERIFY(run(std::move(second)));
        control(a)->open(failure);
        // By now b is published. A late success or a late error from a must both end as false.
        QVERIFY(!run(std::move(first)));
    }
    QCOMPARE(state->status(), AppState::AuthStatus::LoggedIn);
    QCOMPARE(state->activeServiceId(), std::optional<QString>(b->id()));
    QVERIFY(!state->error());
    // The outdated client is closed exactly once, on the failure path as well as on the success
    // path.
    QCOMPARE(control(a)->disposed, 1);
    QCOMPARE(control(b)->disposed, 0);
    // A service is added to the list only when its login is published, so a does not appear.
    QCOMPARE(ids(state->services()), QStringList{b->id()});
}

// Logging out cancels a running login in effect: its later success is thrown away.
void TestAppState::logoutDuringLogin()
{
    auto state = makeState();
    const auto a = xtream(QStringLiteral("a"));
    control(a)->ready = false;
    auto task = state->login(a);
    state->logout();
    QCOMPARE(state->status(), AppState::AuthStatus::LoggedOut);
    // logout() does not close the waiting client itself; that happens once the login has answered.
    QCOMPARE(control(a)->disposed, 0);
    control(a)->open();
    QVERIFY(!run(std::move(task)));
    QCOMPARE(control(a)->disposed, 1);
    QCOMPARE(state->status(), AppState::AuthStatus::LoggedOut);
    QVERIFY(!state->hasApi());
    // The late success must not store an active profile, or the next start would log in again.
    QVERIFY(!Storage(m_dir->path()).loadProfile());
}

// The new client replaces the old one only after its login has succeeded, so a failed switch costs
// the user nothing.
void TestAppState::failedSwitchKeepsOldClient()
{
    auto state = makeState();
    const auto a = xtream(QStringLiteral("a"));
    const auto b = xtream(QStringLiteral("b"));
    QVERIFY(run(state->login(a)));
    // The address is kept to prove later that it is the same client object and not a new one for
    // the same service.
    IptvBackend *clientA = &state->api();

    control(b)->failure = QStringLiteral("Account is Expired.");
    QSignalSpy spy(state.get(), &AppState::changed);
    QVERIFY(!run(state->login(b)));
    QCOMPARE(spy.size(), 2);
    // The status describes the last attempt, not the connection: it is LoggedOut here although
    // api() still returns the client for a.
    QCOMPARE(state->status(), AppState::AuthStatus::LoggedOut);
    QCOMPARE(state->error(), std::optional<QString>(QStringLiteral("Account is Expired.")));
    QCOMPARE(state->lastAttempt()->id(), b->id());
    // The rejected client is closed, even though it was never published.
    QCOMPARE(control(b)->disposed, 1);
    // The working client is left as it was.
    QCOMPARE(&state->api(), clientA);
    QCOMPARE(state->activeServiceId(), std::optional<QString>(a->id()));
    QCOMPARE(control(a)->disposed, 0);

    // Retry uses the last attempt and clears the error while it runs.
    control(b)->failure.reset();
    // Holds the retry at its gate, so that the cleared error can be seen before the result
    // arrives.
    control(b)->ready = false;
    auto retry = state->login(state->lastAttempt());
    QVERIFY(!state->error());
    control(b)->open();
    QVERIFY(run(std::move(retry)));
    // One failed attempt and one retry; both clients for b count on the same control.
    QCOMPARE(control(b)->logins, 2);
    // The old client is closed only now that its replacement works.
    QCOMPARE(control(a)->disposed, 1);
    QCOMPARE(state->activeServiceId(), std::optional<QString>(b->id()));
}

// The second argument of login() makes it silent: nothing shows while it runs, and only the
// outcome is announced.
void TestAppState::silentLoginStaysUnknownWhileRunning()
{
    auto state = makeState();
    const auto a = xtream(QStringLiteral("a"));
    control(a)->ready = false;
    QSignalSpy spy(state.get(), &AppState::changed);
    auto task = state->login(a, true);
    QCOMPARE(state->status(), AppState::AuthStatus::Unknown);
    QVERIFY(!state->connectingId());
    // An interactive login would already have sent one changed() here.
    QCOMPARE(spy.size(), 0);
    control(a)->open(QStringLiteral("Server did not respond. Check your connection."));
    QVERIFY(!run(std::move(task)));
    // The failure itself is still reported, with status and error text under one signal.
    QCOMPARE(spy.size(), 1);
    QCOMPARE(state->status(), AppState::AuthStatus::LoggedOut);
    QCOMPARE(state->errorText(), QStringLiteral("Server did not respond. Check your connection."));
}

// A list of services alone does not trigger a login at start-up; a stored active profile is needed
// as well.
void TestAppState::autoLoginWithoutStoredProfile()
{
    Storage(m_dir->path()).saveServices({xtream(QStringLiteral("a"))});
    auto state = makeState();
    QSignalSpy spy(state.get(), &AppState::changed);
    run(state->tryAutoLogin());
    QCOMPARE(state->status(), AppState::AuthStatus::LoggedOut);
    QCOMPARE(spy.size(), 1);
    // The list has still been loaded, so the user can pick a service from it.
    QCOMPARE(state->services().size(), 1);
    QVERIFY(m_controls.empty()); // no client was made
}

// The stored active profile a is missing from the stored list, which holds only b. The list is
// completed first, and the login then reorders it.
void TestAppState::autoLoginAddsMissingProfile()
{
    const auto a = xtream(QStringLiteral("a"));
    const auto b = xtream(QStringLiteral("b"));
    Storage store(m_dir->path());
    store.saveServices({b});
    store.saveProfile(*a);
    // Keeps the silent login waiting, so the order before its success can be checked.
    control(a)->ready = false;

    auto state = makeState();
    auto task = state->tryAutoLogin();
    // Appended at the end and saved before the silent login runs.
    QCOMPARE(ids(state->services()), (QStringList{b->id(), a->id()}));
    QCOMPARE(ids(store.loadServices()), (QStringList{b->id(), a->id()}));
    QCOMPARE(state->status(), AppState::AuthStatus::Unknown);
    control(a)->open();
    run(std::move(task));
    QCOMPARE(state->status(), AppState::AuthStatus::LoggedIn);
    // A successful login moves its service to the front: b, a becomes a, b.
    QCOMPARE(ids(state->services()), (QStringList{a->id(), b->id()}));
    QCOMPARE(ids(store.loadServices()), (QStringList{a->id(), b->id()}));
}

// No profile is stored here, so this also shows that settings are loaded when there is nothing to
// log in to.
void TestAppState::autoLoginLoadsSettings()
{
    Storage store(m_dir->path());
    store.savePlayerPref(QStringLiteral("libmpv"));
    store.saveSoftwareDecode(true);
    store.saveClassicUi(false);
    store.saveAdultLock(false);
    store.savePreviewInWindow(true);
    auto state = makeState();
    // The constructor does not read the stored settings; the default stays until tryAutoLogin()
    // runs.
    QCOMPARE(state->settings().playerPref(), QStringLiteral("auto"));
    run(state->tryAutoLogin());
    QCOMPARE(state->settings().playerPref(), QStringLiteral("libmpv"));
    QVERIFY(state->settings().softwareDecode());
    // Loading also sets the switch outside the state, which init() had turned off.
    QVERIFY(softwareDecoding());
    QVERIFY(!state->settings().classicUi());
    QVERIFY(!state->parental().adultLock());
    QVERIFY(state->settings().previewInWindow());
    // This setting and the two below were not stored, so they keep their default of true.
    QVERIFY(state->settings().homePreview());
    QVERIFY(state->settings().channelsAsList());
    QVERIFY(state->settings().readableChips());
}

// The task outlives the state it belongs to. It must end with false without touching the destroyed
// object.
void TestAppState::destroyedDuringLogin()
{
    const auto a = xtream(QStringLiteral("a"));
    const auto b = xtream(QStringLiteral("b"));
    auto state = makeState();
    QVERIFY(run(state->login(b)));
    control(a)->ready = false;
    auto task = state->login(a);
    // Destruction closes both the published client b and the waiting client a. Closing a opens its
    // gate with an error, and nothing else in this test would let the task finish.
    state.reset();
    QVERIFY(!run(std::move(task)));
    QCOMPARE(control(a)->disposed, 1);
    QCOMPARE(control(b)->disposed, 1);
}

void TestAppState::favoritesToggledTwice()
{
    auto state = makeState();
    const auto a = xtream(QStringLiteral("a"));
    QVERIFY(run(state->login(a)));
    Storage store(m_dir->path());

    state->favorites().toggleMovieFavorite(movie(1));
    state->favorites().toggleMovieFavorite(movie(2));
    // New favourites go to the front, so adding 1 and then 2 gives 2, 1.
    QCOMPARE(movieIds(state->favorites().favoriteMovies()), (QList<qint64>{2, 1}));
    // Not a favourite: twice leaves the list as it was.
    state->favorites().toggleMovieFavorite(movie(3));
    state->favorites().toggleMovieFavorite(movie(3));
    QCOMPARE(movieIds(state->favorites().favoriteMovies()), (QList<qint64>{2, 1}));
    // A favourite: twice moves it to the front.
    state->favorites().toggleMovieFavorite(movie(1));
    // The list is just 2 at this point; adding 1 again puts it in front, which gives 1, 2.
    QVERIFY(!state->favorites().isMovieFavorite(1));
    state->favorites().toggleMovieFavorite(movie(1));
    QCOMPARE(movieIds(state->favorites().favoriteMovies()), (QList<qint64>{1, 2}));
    // Toggles are written at once, under the id of the active service.
    QCOMPARE(movieIds(store.loadMovieFavorites(a->id())), (QList<qint64>{1, 2}));

    Series s;
    s.id = 4;
    state->favorites().toggleSeriesFavorite(s);
    QVERIFY(state->favorites().isSeriesFavorite(4));
    QCOMPARE(store.loadSeriesFavorites(a->id()).size(), 1);
    state->favorites().toggleSeriesFavorite(s);
    QVERIFY(!state->favorites().isSeriesFavorite(4));

    // Taken while the set is empty and compared again after two toggles.
    const ChannelIdSet before = state->favorites().favoriteChannelIds();
    state->favorites().toggleFavorite(11);
    state->favorites().toggleFavorite(12);
    QCOMPARE(state->favorites().favoriteChannelIds(), (ChannelIdSet{11, 12}));
    QCOMPARE(before, ChannelIdSet{}); // an old copy is never changed in place
    state->favorites().toggleFavorite(11);
    QVERIFY(!state->favorites().isFavorite(11));
    QCOMPARE(store.loadFavorites(a->id()), ChannelIdSet{12});
}

// Favourites are stored per service, so without one a toggle changes nothing and sends no signal.
void TestAppState::favoritesNeedAService()
{
    auto state = makeState();
    QSignalSpy spy(state.get(), &AppState::changed);
    state->favorites().toggleFavorite(1);
    state->favorites().toggleMovieFavorite(movie(1));
    Series s;
    state->favorites().toggleSeriesFavorite(s);
    QCOMPARE(spy.size(), 0);
    QVERIFY(state->favorites().favoriteChannelIds().isEmpty());
    QVERIFY(state->favorites().favoriteMovies().isEmpty());
}

void TestAppState::updateAndRemoveService()
{
    auto state = makeState();
    const auto a = xtream(QStringLiteral("a"));
    const auto b = xtream(QStringLiteral("b"));
    QVERIFY(run(state->login(b)));
    // The later login goes to the front, so the list starts as a, b.
    QVERIFY(run(state->login(a)));
    Storage store(m_dir->path());
    QCOMPARE(ids(state->services()), (QStringList{a->id(), b->id()}));

    // Editing the service in use: the profile and the stored active profile follow.
    const auto a2 = xtream(QStringLiteral("a2"));
    // The edited profile has a new id but keeps the position of the old one, so a, b becomes a2,
    // b.
    state->updateService(*a, a2);
    QCOMPARE(ids(state->services()), (QStringList{a2->id(), b->id()}));
    QCOMPARE(state->activeServiceId(), std::optional<QString>(a2->id()));
    QCOMPARE(store.loadProfile()->id(), a2->id());
    // An unknown old service: the new one goes to the front.
    const auto c = xtream(QStringLiteral("c"));
    state->updateService(*xtream(QStringLiteral("nobody")), c);
    QCOMPARE(ids(store.loadServices()), (QStringList{c->id(), a2->id(), b->id()}));

    // Removing the service in use keeps the connection; the next start begins logged out.
    state->removeService(*a2);
    QCOMPARE(ids(store.loadServices()), (QStringList{c->id(), b->id()}));
    QVERIFY(state->hasApi());
    QCOMPARE(state->status(), AppState::AuthStatus::LoggedIn);
    // The stored active profile is cleared although the session goes on.
    QVERIFY(!store.loadProfile());
    auto next = makeState();
    run(next->tryAutoLogin());
    // c and b are still listed, but with no active profile stored the new state does not connect.
    QCOMPARE(next->status(), AppState::AuthStatus::LoggedOut);
}

// The signal counts below add up over the whole test, so a new step that notifies shifts the
// numbers after it.
void TestAppState::lockAndPin()
{
    auto state = makeState();
    // Locked because of its name, as its flag is false. The next category is the reverse: a
    // harmless name with the flag set.
    Category adult{QStringLiteral("3"), QStringLiteral("XXX Gold"), false};
    Category flagged{QStringLiteral("4"), QStringLiteral("Kids"), true};
    Category plain{QStringLiteral("5"), QStringLiteral("News"), false};
    QVERIFY(state->parental().isLocked(adult));
    QVERIFY(state->parental().isLocked(flagged));
    QVERIFY(!state->parental().isLocked(plain));

    QSignalSpy spy(state.get(), &AppState::changed);
    QVERIFY(!state->parental().unlockAdult(QStringLiteral("0000")));
    QCOMPARE(spy.size(), 0);
    QVERIFY(state->parental().isLocked(adult));
    // checkPin() only compares: it neither unlocks nor notifies, unlike unlockAdult().
    QVERIFY(state->parental().checkPin(Storage::defaultAdultPin()));
    QCOMPARE(spy.size(), 0);
    QVERIFY(state->parental().unlockAdult(Storage::defaultAdultPin()));
    QCOMPARE(spy.size(), 1);
    QVERIFY(!state->parental().isLocked(adult));

    state->parental().setAdultLock(true); // relocks at once
    QVERIFY(!state->parental().adultUnlocked());
    QVERIFY(state->parental().isLocked(adult));

    state->parental().relockAdult(); // nothing to do, no notification
    // The two signals are the unlock and setAdultLock(true); relocking what is already locked adds
    // none.
    QCOMPARE(spy.size(), 2);
    QVERIFY(state->parental().unlockAdult(Storage::defaultAdultPin()));
    state->parental().relockAdult();
    // Two more: one for the unlock and one for the relock that really changed something.
    QCOMPARE(spy.size(), 4);

    state->parental().setAdultPin(QStringLiteral("1234"));
    QVERIFY(state->parental().checkPin(QStringLiteral("1234")));
    QVERIFY(!state->parental().checkPin(Storage::defaultAdultPin()));
    QVERIFY(Storage(m_dir->path()).checkAdultPin(QStringLiteral("1234")));

    state->parental().setAdultLock(false);
    // With the lock switched off, the category is open without any PIN.
    QVERIFY(!state->parental().isLocked(adult));

    // Every login relocks.
    state->parental().setAdultLock(true);
    // The unlock must succeed first, or the check after the login would pass without proving
    // anything.
    QVERIFY(state->parental().unlockAdult(QStringLiteral("1234")));
    QVERIFY(run(state->login(xtream(QStringLiteral("a")))));
    QVERIFY(!state->parental().adultUnlocked());
}

void TestAppState::notificationsPerOperation_data()
{
    QTest::addColumn<QString>("operation");
    // Each name must also be a key of the ops map in the test function, where at() throws for an
    // unknown one.
    for (const char *op : {"setPlayerPref", "setHomePreview", "setReadableChips", "setClassicUi", "setChannelsAsList",
                           "setPreviewInWindow", "setSoftwareDecode", "setAdultLock", "setAdultPin", "logout",
                           "updateService", "removeService", "toggleFavorite", "toggleMovieFavorite",
                           "toggleSeriesFavorite", "unlockAdult"})
        QTest::newRow(op) << QString::fromLatin1(op);
}

// Every operation sends exactly one changed(), so listeners see one finished change and no
// half-done steps.
void TestAppState::notificationsPerOperation()
{
    QFETCH(QString, operation);
    auto state = makeState();
    const auto a = xtream(QStringLiteral("a"));
    QVERIFY(run(state->login(a)));
    Storage store(m_dir->path());

    // Created after the login, so that the login's own signals are not counted.
    QSignalSpy spy(state.get(), &AppState::changed);
    // Setters get values that differ from the defaults, so a value read back later cannot be a
    // default by chance.
    const std::map<QString, std::function<void()>> ops{
        {"setPlayerPref", [&] { state->settings().setPlayerPref(QStringLiteral("native")); }},
        {"setHomePreview", [&] { state->settings().setHomePreview(false); }},
        {"setReadableChips", [&] { state->settings().setReadableChips(false); }},
        {"setClassicUi", [&] { state->settings().setClassicUi(false); }},
        {"setChannelsAsList", [&] { state->settings().setChannelsAsList(false); }},
        {"setPreviewInWindow", [&] { state->settings().setPreviewInWindow(true); }},
        {"setSoftwareDecode", [&] { state->settings().setSoftwareDecode(true); }},
        {"setAdultLock", [&] { state->parental().setAdultLock(false); }},
        {"setAdultPin", [&] { state->parental().setAdultPin(QStringLiteral("4321")); }},
        {"logout", [&] { state->logout(); }},
        {"updateService", [&] { state->updateService(*a, xtream(QStringLiteral("z"))); }},
        {"removeService", [&] { state->removeService(*a); }},
        {"toggleFavorite", [&] { state->favorites().toggleFavorite(3); }},
        {"toggleMovieFavorite", [&] { state->favorites().toggleMovieFavorite(movie(3)); }},
        {"toggleSeriesFavorite", [&] { state->favorites().toggleSeriesFavorite(Series{}); }},
        {"unlockAdult", [&] { state->parental().unlockAdult(Storage::defaultAdultPin()); }},
    };
    ops.at(operation)();
    QCOMPARE(spy.size(), 1);

    // The change is in the store as well (read back by a fresh state).
    auto reread = makeState();
    // The stored profile logs in again through the fake client, which loads the favourites too.
    // After logout or removeService there is no profile, and the state ends logged out.
    run(reread->tryAutoLogin());
    if (operation == "setPlayerPref")
        QCOMPARE(reread->settings().playerPref(), QStringLiteral("native"));
    else if (operation == "setHomePreview")
        QVERIFY(!reread->settings().homePreview());
    else if (operation == "setReadableChips")
        QVERIFY(!reread->settings().readableChips());
    else if (operation == "setClassicUi")
        QVERIFY(!reread->settings().classicUi());
    else if (operation == "setChannelsAsList")
        QVERIFY(!reread->settings().channelsAsList());
    else if (operation == "setPreviewInWindow")
        QVERIFY(reread->settings().previewInWindow());
    else if (operation == "setSoftwareDecode")
        QVERIFY(reread->settings().softwareDecode() && softwareDecoding());
    else if (operation == "setAdultLock")
        QVERIFY(!reread->parental().adultLock());
    else if (operation == "setAdultPin")
        QVERIFY(reread->parental().checkPin(QStringLiteral("4321")));
    else if (operation == "logout" || operation == "removeService")
        QCOMPARE(reread->status(), AppState::AuthStatus::LoggedOut);
    else if (operation == "toggleFavorite")
        QCOMPARE(reread->favorites().favoriteChannelIds(), ChannelIdSet{3});
    else if (operation == "toggleMovieFavorite")
        QCOMPARE(movieIds(reread->favorites().favoriteMovies()), QList<qint64>{3});
}

// The label joins the account and the server with a dot, after tidying both parts.
void TestAppState::serviceLabel()
{
    auto state = makeState();
    QCOMPARE(state->serviceLabel(), QString());
    // The spaces around the host must not reach the label.
    QVERIFY(run(state->login(xtream(QStringLiteral("alice"), QStringLiteral(" tv.example.com ")))));
    QCOMPARE(state->serviceLabel(), QStringLiteral("alice · tv.example.com"));

    auto stalker = std::make_shared<StalkerProfile>();
    stalker->portal = QStringLiteral("http://portal.example/c/ ");
    stalker->mac = QStringLiteral("00-1a-79-aa-bb-cc");
    QVERIFY(run(state->login(stalker)));
    // The MAC address is shown in upper case with colons, and the space after the portal address
    // is gone.
    QCOMPARE(state->serviceLabel(), QStringLiteral("00:1A:79:AA:BB:CC · http://portal.example/c/"));
    QCOMPARE(state->activeServiceKind(), serviceKindByKey(QStringLiteral("stalker")));

    auto noSubtitle = std::make_shared<XtreamProfile>();
    noSubtitle->username = QStringLiteral("solo");
    // Without a host there is no second part, so the separator must be left out too.
    QVERIFY(run(state->login(noSubtitle)));
    QCOMPARE(state->serviceLabel(), QStringLiteral("solo"));
    state->logout();
    QCOMPARE(state->serviceLabel(), QString());
}

void TestAppState::realClientFailureText()
{
    // With the real factory, an Xtream login against a closed port fails with
    // the client's own sentence and leaves the state logged out.
    quint16 port = 0;
    {
        // Listening without a port number lets the system pick a free one. The server closes at
        // the end of this block, so the port is known but nobody answers on it.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    // No factory is passed, so AppState creates its own client here instead of a FakeBackend.
    AppState state(m_dir->path());
    const ServiceProfilePtr p = xtream(QStringLiteral("bob"), QStringLiteral("http://127.0.0.1:%1").arg(port));
    QVERIFY(!run(state.login(p)));
    QCOMPARE(state.status(), AppState::AuthStatus::LoggedOut);
    QVERIFY2(state.errorText().startsWith(QLatin1String("Network error: ")), qPrintable(state.errorText()));
    // The error text is meant for display and must not contain the password.
    QVERIFY(!state.errorText().contains(QLatin1String("pw-bob")));
}

void TestAppState::partsReachableFromQml_data()
{
    QTest::addColumn<QByteArray>("name");
    for (const char *name : {"favorites", "parental", "settings"})
        QTest::newRow(name) << QByteArray(name);
}

// Looks the parts up by name through the meta-object, the way QML does, and compares them with the
// C++ accessors.
void TestAppState::partsReachableFromQml()
{
    QFETCH(QByteArray, name);
    auto state = makeState();
    // An unknown name gives index -1 and an invalid property, which the next check catches.
    const QMetaProperty property = state->metaObject()->property(state->metaObject()->indexOfProperty(name));
    QVERIFY(property.isValid());
    // A constant property needs no notify signal: the part object stays the same for the life of
    // the state, and only its contents change.
    QVERIFY(property.isConstant());
    QObject *part = property.read(state.get()).value<QObject *>();
    const std::map<QByteArray, QObject *> parts{
        {"favorites", &state->favorites()}, {"parental", &state->parental()}, {"settings", &state->settings()}};
    QCOMPARE(part, parts.at(name));
    // Owned by the state, so QML never takes it.
    QCOMPARE(part->parent(), state.get());
}

// Runs the tests with a QCoreApplication, which provides the event loop for the coroutines without
// needing a display.
QTEST_GUILESS_MAIN(TestAppState)
#include "test_app_state.moc"
