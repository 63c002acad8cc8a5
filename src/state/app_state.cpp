/*
 * Runs the session: loads what was saved, logs in to a service, publishes its client and keeps the
 * store in step. login() builds a client as a pending attempt and makes it the published one only
 * if no later login or logout has raised m_loginGeneration meanwhile. Operations change the
 * members first and finish through publish(), which compares the session with what was last
 * announced. Changes on the parts are passed on as changed() directly.
 */
#include "state/app_state.h"

#include "core/clock.h"
#include "core/software_decoding.h"
#include "state/save_then_announce.h"
#include "providers/backend_exception.h"
#include "providers/backend_factory.h"
#include "providers/service_kind.h"

#include <QLoggingCategory>

#include <algorithm>
#include <exception>
#include <utility>

Q_LOGGING_CATEGORY(lcAppState, "pelicore.state")

void AppState::Attempt::dispose()
{
    // An attempt whose factory threw has no client. The flag lets the destructor and the login
    // coroutine both call this while the client is closed once.
    if (disposed || !client)
        return;
    disposed = true;
    client->dispose();
}

// The comma in m_storage's initialiser runs the registration before the Storage is built.
// m_storage is also declared before the parts, which all take a reference to it.
AppState::AppState(const QString &dataDir, BackendFactory factory, QObject *parent)
    // The store reads saved services through the kinds' readers: registered first.
    : QObject(parent), m_storage((registerServiceKinds(), dataDir)), m_factory(std::move(factory)), m_favorites(m_storage, this),
      m_parental(m_storage, this), m_settings(m_storage, this),
      m_reminders(m_storage, this), m_watchProgress(m_storage, this), m_recentChannels(m_storage, this)
{
    if (!m_factory)
        m_factory = [](const ServiceProfile &profile) { return createBackend(profile); };
    // An operation on a part is an operation on the state.
    connect(&m_favorites, &Favorites::changed, this, &AppState::changed);
    connect(&m_parental, &ParentalControl::changed, this, &AppState::changed);
    connect(&m_reminders, &Reminders::changed, this, &AppState::changed);
    connect(&m_watchProgress, &WatchProgress::changed, this, &AppState::changed);
    connect(&m_recentChannels, &RecentChannels::changed, this, &AppState::changed);
    connect(&m_settings, &Settings::changed, this, &AppState::changed);
    // The engines read the switch at their next open.
    connect(&m_settings, &Settings::softwareDecodeChanged, this,
            [this] { setSoftwareDecoding(m_settings.softwareDecode()); });
    // The starting point for the first publish(), which then announces only what differs from a
    // fresh state.
    m_published = snapshot();
}

AppState::Published AppState::snapshot() const
{
    return {
        .status = m_status,
        .error = errorText(),
        .serviceLabel = serviceLabel(),
        .connectingId = connectingIdText(),
        .hasServices = hasServices(),
        .loginGeneration = m_loginGeneration,
    };
}

void AppState::publish()
{
    // The new values are stored before any signal goes out, so an operation started by a signal
    // handler compares against them and not against the old ones.
    const Published before = std::exchange(m_published, snapshot());
    const Published &now = m_published;
    if (before.status != now.status)
        emit statusChanged();
    if (before.error != now.error)
        emit errorChanged();
    if (before.serviceLabel != now.serviceLabel)
        emit serviceLabelChanged();
    if (before.connectingId != now.connectingId)
        emit connectingIdChanged();
    if (before.hasServices != now.hasServices)
        emit hasServicesChanged();
    if (before.loginGeneration != now.loginGeneration)
        emit loginGenerationChanged();
    emit changed();
}

AppState::~AppState()
{
    // Must come before the clients are disposed: a login that resumes because of that has to find
    // the lifetime ended and touch no member.
    m_lifetime.end();
    // Running logins see the ended lifetime when they resume and leave us alone.
    const auto pending = m_pending;
    for (const auto &attempt : pending)
        attempt->dispose();
    disposePublished();
}

IptvBackend &AppState::api() const
{
    if (!m_client)
        throw ApiNotReady();
    return *m_client;
}

const ServiceKind *AppState::activeServiceKind() const
{
    return m_profile ? serviceKindByKey(m_profile->kind()) : nullptr;
}

std::optional<QString> AppState::activeServiceId() const
{
    if (!m_profile)
        return std::nullopt;
    return m_profile->id();
}

QString AppState::serviceLabel() const
{
    if (!m_profile)
        return QString();
    const QString subtitle = m_profile->subtitle();
    if (subtitle.isEmpty())
        return m_profile->displayName();
    return m_profile->displayName() + QStringLiteral(" · ") + subtitle;
}

void AppState::disposePublished()
{
    if (!m_client)
        return;
    // Taken out of the member before dispose(), so anything that runs during the call already sees
    // hasApi() as false.
    std::shared_ptr<IptvBackend> old = std::move(m_client);
    m_client.reset();
    old->dispose();
}

// Puts the profile first and drops the older entry with the same id: [A, B, C] with B gives [B, A,
// C]. A new service is simply added in front.
QList<ServiceProfilePtr> AppState::withFront(const ServiceProfilePtr &profile) const
{
    QList<ServiceProfilePtr> out{profile};
    const QString id = profile->id();
    for (const ServiceProfilePtr &service : m_services) {
        if (service->id() != id)
            out.append(service);
    }
    return out;
}

QCoro::Task<void> AppState::tryAutoLogin()
{
    m_services = m_storage.loadServices();
    m_settings.load();
    m_parental.load();
    // The PIN stays in the store as a digest; checkPin asks the store.
    setSoftwareDecoding(m_settings.softwareDecode());

    const ServiceProfilePtr stored = m_storage.loadProfile();
    if (stored) {
        const QString id = stored->id();
        // The last used profile is stored apart from the list, so it can be missing there; it is
        // then added at the end.
        const bool known = std::any_of(m_services.cbegin(), m_services.cend(),
                                       [&id](const ServiceProfilePtr &s) { return s->id() == id; });
        if (!known) {
            QList<ServiceProfilePtr> services = m_services;
            services.append(stored);
            m_services = services;
            try {
                m_storage.saveServices(m_services);
            } catch (const std::exception &e) {
                // Start-up goes on; the list is written again at the next change.
                qCWarning(lcAppState) << "could not save the services list:" << e.what();
            }
        }
    }
    if (!stored) {
        // Leaves Unknown, so screens learn that the start-up check is over even when there is
        // nothing to connect to.
        m_status = AuthStatus::LoggedOut;
        publish();
        co_return;
    }
    co_await login(stored, true);
}

QCoro::Task<bool> AppState::login(ServiceProfilePtr profile, bool silent)
{
    const auto alive = m_lifetime.guard();
    // Each login and logout takes a new number. If login A holds 1 and login B then takes 2, A
    // finds 2 when it resumes, disposes its own client and returns false, leaving B's status
    // alone.
    const int attempt = ++m_loginGeneration;
    m_parental.relockQuietly();
    m_lastAttempt = profile;
    // A silent attempt announces nothing here, so at start-up the status stays Unknown until the
    // attempt ends.
    if (!silent) {
        m_status = AuthStatus::LoggingIn;
        m_connectingId = profile->id();
        m_error.reset();
        publish();
    }

    auto pending = std::make_shared<Attempt>();
    std::exception_ptr failure;
    try {
        // Inside the try, so a factory that throws is handled like a failed login.
        pending->client = std::shared_ptr<IptvBackend>(m_factory(*profile));
        m_pending.append(pending);
        const AccountInfo account = co_await pending->client->login();
        // The state may have been destroyed during the wait. This test comes before any member is
        // used; only the coroutine's own locals are touched.
        if (!alive) {
            pending->dispose();
            co_return false;
        }
        m_pending.removeOne(pending);
        if (m_loginGeneration != attempt) {
            pending->dispose();
            co_return false;
        }

        const QString id = profile->id();
        // All loading and saving is done before the old client is disposed. If any of it throws,
        // the catch below disposes the new client and the published one has not been replaced.
        const ChannelIdSet channels = m_storage.loadFavorites(id);
        const QList<Movie> movies = m_storage.loadMovieFavorites(id);
        const QList<Series> series = m_storage.loadSeriesFavorites(id);
        if (const auto &learn = serviceKind(profile->kind()).learnFavoriteSeries)
            learn(*pending->client, series);

        m_storage.markConnected(id);
        m_storage.saveProfile(*profile);
        const QList<ServiceProfilePtr> services = withFront(profile);
        m_storage.saveServices(services);
        // Taken over only once the list has been written.
        m_services = services;

        // Asked again after the calls into the store and the service kind, directly before the old
        // client is given up.
        if (m_loginGeneration != attempt) {
            pending->dispose();
            co_return false;
        }

        disposePublished();
        m_account = account;
        m_client = pending->client;
        m_profile = profile;
        m_status = AuthStatus::LoggedIn;
        m_connectingId.reset();
        m_error.reset();
        qCInfo(lcAppState) << "connected to" << serviceLabel();
        // The parts move to the new service before publish(), so a screen redrawing on that signal
        // does not find the previous service's favourites.
        m_favorites.adopt(id, channels, movies, series);
        m_reminders.adopt(id, Clock::current().now().toSecsSinceEpoch());
        m_watchProgress.setActiveService(id);
        publish();
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }

    // Needs only the local attempt, so it can run before the lifetime is checked.
    pending->dispose();
    if (!alive)
        co_return false;
    m_pending.removeOne(pending);
    // A failure that has been overtaken stays silent; its error would otherwise replace the state
    // of the newer attempt.
    if (m_loginGeneration != attempt)
        co_return false;
    m_error = failureText(failure);
    m_status = AuthStatus::LoggedOut;
    m_connectingId.reset();
    publish();
    co_return false;
}

void AppState::logout()
{
    // Makes a login still running give up when it resumes, so it cannot connect the user again
    // after logging out.
    ++m_loginGeneration;
    disposePublished();
    m_profile.reset();
    m_account.reset();
    m_status = AuthStatus::LoggedOut;
    // A login abandoned here no longer shows its spinner.
    m_connectingId.reset();
    m_parental.relockQuietly();
    m_favorites.adopt(std::nullopt, {}, {}, {});
    m_reminders.adopt(std::nullopt, 0);
    m_watchProgress.setActiveService(std::nullopt);
    saveThenAnnounce([this] { m_storage.clearProfile(); }, [this] { publish(); });
}

void AppState::updateService(const ServiceProfile &oldProfile, ServiceProfilePtr newProfile)
{
    // Copied first: oldProfile may refer to an object that lives only through m_services or
    // m_profile, both replaced below.
    const QString oldId = oldProfile.id();
    QList<ServiceProfilePtr> services;
    bool replaced = false;
    for (const ServiceProfilePtr &service : std::as_const(m_services)) {
        // Only the first match is replaced, in its place in the list; with no match the new
        // profile goes to the front.
        if (!replaced && service->id() == oldId) {
            services.append(newProfile);
            replaced = true;
        } else {
            services.append(service);
        }
    }
    if (!replaced)
        services.prepend(newProfile);
    m_services = services;
    // Worked out before m_profile changes, since the new profile may have another id. The
    // published client stays as it is.
    const bool inUse = m_profile && m_profile->id() == oldId;
    if (inUse) {
        m_profile = newProfile;
        m_favorites.follow(newProfile->id());
        m_watchProgress.setActiveService(newProfile->id());
    }
    saveThenAnnounce(
        [&] {
            m_storage.saveServices(m_services);
            if (inUse)
                m_storage.saveProfile(*newProfile);
        },
        [this] { publish(); });
}

void AppState::removeService(const ServiceProfile &profile)
{
    const QString id = profile.id();
    QList<ServiceProfilePtr> services;
    for (const ServiceProfilePtr &service : std::as_const(m_services)) {
        if (service->id() != id)
            services.append(service);
    }
    m_services = services;
    saveThenAnnounce(
        [&] {
            m_storage.saveServices(m_services);
            // Without this, the next tryAutoLogin() would find the stored profile, add it to the
            // list again and log in. The running session is not ended here.
            if (m_profile && m_profile->id() == id)
                m_storage.clearProfile();
        },
        [this] { publish(); });
}
