#include "state/app_state.h"

#include "core/lifetime.h"
#include "domain/parental.h"
#include "core/software_decoding.h"
#include "providers/backend_exception.h"
#include "providers/backend_factory.h"
#include "providers/service_kind.h"

#include <QLoggingCategory>

#include <algorithm>
#include <exception>

Q_LOGGING_CATEGORY(lcAppState, "pelicore.state")

void AppState::Attempt::dispose()
{
    if (disposed || !client)
        return;
    disposed = true;
    client->dispose();
}

AppState::AppState(const QString &dataDir, BackendFactory factory, QObject *parent)
    : QObject(parent), m_storage(dataDir), m_factory(std::move(factory))
{
    if (!m_factory)
        m_factory = [](const ServiceProfile &profile) { return createBackend(profile); };
    m_published = snapshot();
}

AppState::Published AppState::snapshot() const
{
    return {
        .status = m_status,
        .error = errorText(),
        .serviceLabel = serviceLabel(),
        .connectingId = connectingIdText(),
        .playerPref = m_playerPref,
        .hasServices = hasServices(),
        .homePreview = m_homePreview,
        .readableChips = m_readableChips,
        .classicUi = m_classicUi,
        .channelsAsList = m_channelsAsList,
        .previewInWindow = m_previewInWindow,
        .softwareDecode = m_softwareDecode,
        .adultLock = m_adultLock,
        .adultUnlocked = m_adultUnlocked,
        .loginGeneration = m_loginGeneration,
        .favoritesRevision = m_favoritesRevision,
    };
}

void AppState::publish()
{
    const Published before = m_published;
    m_published = snapshot();
    const Published &now = m_published;
#define PELICORE_NOTIFY(field)                                                                                         \
    if (before.field != now.field)                                                                                     \
        emit field##Changed();
    PELICORE_NOTIFY(status)
    PELICORE_NOTIFY(error)
    PELICORE_NOTIFY(serviceLabel)
    PELICORE_NOTIFY(connectingId)
    PELICORE_NOTIFY(hasServices)
    PELICORE_NOTIFY(playerPref)
    PELICORE_NOTIFY(homePreview)
    PELICORE_NOTIFY(readableChips)
    PELICORE_NOTIFY(classicUi)
    PELICORE_NOTIFY(channelsAsList)
    PELICORE_NOTIFY(previewInWindow)
    PELICORE_NOTIFY(softwareDecode)
    PELICORE_NOTIFY(adultLock)
    PELICORE_NOTIFY(adultUnlocked)
    PELICORE_NOTIFY(loginGeneration)
    PELICORE_NOTIFY(favoritesRevision)
#undef PELICORE_NOTIFY
    emit changed();
}

AppState::~AppState()
{
    *m_alive = false;
    // Running logins see the dead token when they resume and leave us alone.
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

std::optional<BackendKind> AppState::backendKind() const
{
    if (!m_profile)
        return std::nullopt;
    return m_profile->kind();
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
    std::shared_ptr<IptvBackend> old = std::move(m_client);
    m_client.reset();
    old->dispose();
}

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
    m_playerPref = m_storage.loadPlayerPref();
    m_homePreview = m_storage.loadHomePreview();
    m_readableChips = m_storage.loadReadableChips();
    m_classicUi = m_storage.loadClassicUi();
    m_channelsAsList = m_storage.loadChannelsAsList();
    m_previewInWindow = m_storage.loadPreviewInWindow();
    m_softwareDecode = m_storage.loadSoftwareDecode();
    m_adultLock = m_storage.loadAdultLock();
    // The PIN stays in the store as a digest; checkPin asks the store.
    setSoftwareDecoding(m_softwareDecode);

    const ServiceProfilePtr stored = m_storage.loadProfile();
    if (stored) {
        const QString id = stored->id();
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
        m_status = AuthStatus::LoggedOut;
        publish();
        co_return;
    }
    co_await login(stored, true);
}

QCoro::Task<bool> AppState::login(ServiceProfilePtr profile, bool silent)
{
    const auto alive = m_alive;
    const int attempt = ++m_loginGeneration;
    m_adultUnlocked = false;
    m_lastAttempt = profile;
    if (!silent) {
        m_status = AuthStatus::LoggingIn;
        m_connectingId = profile->id();
        m_error.reset();
        publish();
    }

    auto pending = std::make_shared<Attempt>();
    std::exception_ptr failure;
    try {
        pending->client = std::shared_ptr<IptvBackend>(m_factory(*profile));
        m_pending.append(pending);
        const AccountInfo account = co_await pending->client->login();
        if (!*alive) {
            pending->dispose();
            co_return false;
        }
        m_pending.removeOne(pending);
        if (m_loginGeneration != attempt) {
            pending->dispose();
            co_return false;
        }

        const QString id = profile->id();
        const ChannelIdSet channels = m_storage.loadFavorites(id);
        const QList<Movie> movies = m_storage.loadMovieFavorites(id);
        const QList<Series> series = m_storage.loadSeriesFavorites(id);
        if (const auto &learn = serviceKind(profile->kind()).learnFavoriteSeries)
            learn(*pending->client, series);

        m_storage.markConnected(id);
        m_storage.saveProfile(*profile);
        const QList<ServiceProfilePtr> services = withFront(profile);
        m_storage.saveServices(services);
        m_services = services;

        if (m_loginGeneration != attempt) {
            pending->dispose();
            co_return false;
        }

        disposePublished();
        m_account = account;
        m_client = pending->client;
        m_profile = profile;
        m_favoriteChannelIds = channels;
        m_favoriteMovies = movies;
        m_favoriteSeries = series;
        ++m_favoritesRevision;
        m_status = AuthStatus::LoggedIn;
        m_connectingId.reset();
        m_error.reset();
        qCInfo(lcAppState) << "connected to" << serviceLabel();
        publish();
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }

    pending->dispose();
    if (!*alive)
        co_return false;
    m_pending.removeOne(pending);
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
    ++m_loginGeneration;
    disposePublished();
    m_profile.reset();
    m_account.reset();
    m_adultUnlocked = false;
    m_favoriteChannelIds = {};
    m_favoriteMovies = {};
    m_favoriteSeries = {};
    ++m_favoritesRevision;
    m_status = AuthStatus::LoggedOut;
    // A login abandoned here no longer shows its spinner.
    m_connectingId.reset();
    try {
        m_storage.clearProfile();
    } catch (...) {
        publish();
        throw;
    }
    publish();
}

void AppState::updateService(const ServiceProfile &oldProfile, ServiceProfilePtr newProfile)
{
    const QString oldId = oldProfile.id();
    QList<ServiceProfilePtr> services;
    bool replaced = false;
    for (const ServiceProfilePtr &service : std::as_const(m_services)) {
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
    const bool inUse = m_profile && m_profile->id() == oldId;
    if (inUse)
        m_profile = newProfile;
    try {
        m_storage.saveServices(m_services);
        if (inUse)
            m_storage.saveProfile(*newProfile);
    } catch (...) {
        publish();
        throw;
    }
    publish();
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
    try {
        m_storage.saveServices(m_services);
        if (m_profile && m_profile->id() == id)
            m_storage.clearProfile();
    } catch (...) {
        publish();
        throw;
    }
    publish();
}

bool AppState::isFavorite(qint64 channelId) const
{
    return m_favoriteChannelIds.contains(channelId);
}

void AppState::toggleFavorite(qint64 channelId)
{
    if (!m_profile)
        return;
    ChannelIdSet ids = m_favoriteChannelIds;
    if (!ids.removeAll(channelId))
        ids.append(channelId);
    const QString id = m_profile->id();
    ++m_favoritesRevision;
    setAndSave(m_favoriteChannelIds, ids, [&] { m_storage.saveFavorites(id, m_favoriteChannelIds); });
}

bool AppState::isMovieFavorite(qint64 movieId) const
{
    return std::any_of(m_favoriteMovies.cbegin(), m_favoriteMovies.cend(),
                       [movieId](const Movie &m) { return m.id == movieId; });
}

void AppState::toggleMovieFavorite(const Movie &movie)
{
    if (!m_profile)
        return;
    QList<Movie> movies;
    for (const Movie &m : std::as_const(m_favoriteMovies)) {
        if (m.id != movie.id)
            movies.append(m);
    }
    if (movies.size() == m_favoriteMovies.size())
        movies.prepend(movie);
    const QString id = m_profile->id();
    ++m_favoritesRevision;
    setAndSave(m_favoriteMovies, movies, [&] { m_storage.saveMovieFavorites(id, m_favoriteMovies); });
}

bool AppState::isSeriesFavorite(qint64 seriesId) const
{
    return std::any_of(m_favoriteSeries.cbegin(), m_favoriteSeries.cend(),
                       [seriesId](const Series &s) { return s.id == seriesId; });
}

void AppState::toggleSeriesFavorite(const Series &entry)
{
    if (!m_profile)
        return;
    QList<Series> series;
    for (const Series &s : std::as_const(m_favoriteSeries)) {
        if (s.id != entry.id)
            series.append(s);
    }
    if (series.size() == m_favoriteSeries.size())
        series.prepend(entry);
    const QString id = m_profile->id();
    ++m_favoritesRevision;
    setAndSave(m_favoriteSeries, series, [&] { m_storage.saveSeriesFavorites(id, m_favoriteSeries); });
}

bool AppState::isLocked(const Category &category) const
{
    return m_adultLock && !m_adultUnlocked && isAdultEntry(category.name, category.censored);
}

bool AppState::unlockAdult(const QString &pin)
{
    if (!m_storage.checkAdultPin(pin))
        return false;
    m_adultUnlocked = true;
    publish();
    return true;
}

bool AppState::checkPin(const QString &pin) const
{
    return m_storage.checkAdultPin(pin);
}

void AppState::relockAdult()
{
    if (!m_adultUnlocked)
        return;
    m_adultUnlocked = false;
    publish();
}

template <typename T, typename Save>
void AppState::setAndSave(T &field, const T &value, Save save)
{
    field = value;
    try {
        save();
    } catch (...) {
        publish();
        throw;
    }
    publish();
}

void AppState::setPlayerPref(const QString &pref)
{
    setAndSave(m_playerPref, pref, [&] { m_storage.savePlayerPref(pref); });
}

void AppState::setHomePreview(bool on)
{
    setAndSave(m_homePreview, on, [&] { m_storage.saveHomePreview(on); });
}

void AppState::setReadableChips(bool on)
{
    setAndSave(m_readableChips, on, [&] { m_storage.saveReadableChips(on); });
}

void AppState::setClassicUi(bool on)
{
    setAndSave(m_classicUi, on, [&] { m_storage.saveClassicUi(on); });
}

void AppState::setChannelsAsList(bool on)
{
    setAndSave(m_channelsAsList, on, [&] { m_storage.saveChannelsAsList(on); });
}

void AppState::setPreviewInWindow(bool on)
{
    setAndSave(m_previewInWindow, on, [&] { m_storage.savePreviewInWindow(on); });
}

void AppState::setSoftwareDecode(bool on)
{
    // The engines read the switch at their next open, whatever the store says.
    setSoftwareDecoding(on);
    setAndSave(m_softwareDecode, on, [&] { m_storage.saveSoftwareDecode(on); });
}

void AppState::setAdultLock(bool on)
{
    if (on)
        m_adultUnlocked = false;
    setAndSave(m_adultLock, on, [&] { m_storage.saveAdultLock(on); });
}

void AppState::setAdultPin(const QString &pin)
{
    m_storage.saveAdultPin(pin);
    publish();
}
