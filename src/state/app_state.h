#pragma once

#include "core/lifetime.h"
#include "domain/records.h"
#include "domain/profiles.h"
#include "providers/backend_exception.h"
#include "providers/iptv_backend.h"
#include "state/favorites.h"
#include "state/parental_control.h"
#include "state/recent_channels.h"
#include "state/reminders.h"
#include "state/settings.h"
#include "state/watch_progress.h"
#include "storage/storage.h"

#include <QObject>
#include <QString>
#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

// Using the client while none is published is a programming error.
struct ServiceKind;

class ApiNotReady : public BackendException
{
public:
    ApiNotReady() : BackendException(QStringLiteral("API accessed before login.")) {}
};

// What the user is connected to: the session (status, service in use, the
// published client) and, as constant parts, its favourites, parental control
// and settings. Every operation, here or on a part, ends with exactly one
// changed(); screens read the current values when they redraw. The only
// creator, publisher and disposer of service clients.
class AppState : public QObject
{
    Q_OBJECT
    // Read by QML; each value has its own notification besides changed().
    Q_PROPERTY(AuthStatus status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)
    Q_PROPERTY(QString serviceLabel READ serviceLabel NOTIFY serviceLabelChanged)
    Q_PROPERTY(QString connectingId READ connectingIdText NOTIFY connectingIdChanged)
    Q_PROPERTY(bool hasServices READ hasServices NOTIFY hasServicesChanged)
    Q_PROPERTY(int loginGeneration READ loginGeneration NOTIFY loginGenerationChanged)
    Q_PROPERTY(Favorites *favorites READ favoritesObject CONSTANT)
    Q_PROPERTY(ParentalControl *parental READ parentalObject CONSTANT)
    Q_PROPERTY(Settings *settings READ settingsObject CONSTANT)
    Q_PROPERTY(Reminders *reminders READ remindersObject CONSTANT)
    Q_PROPERTY(WatchProgress *watchProgress READ watchProgressObject CONSTANT)
    Q_PROPERTY(RecentChannels *recentChannels READ recentChannelsObject CONSTANT)

public:
    enum class AuthStatus { Unknown, LoggingIn, LoggedIn, LoggedOut };
    Q_ENUM(AuthStatus)

    using BackendFactory = std::function<std::unique_ptr<IptvBackend>(const ServiceProfile &)>;

    // `factory` makes a client for a profile; the default is createBackend().
    explicit AppState(const QString &dataDir = QString(), BackendFactory factory = {}, QObject *parent = nullptr);
    ~AppState() override;

    // --- read-only state
    AuthStatus status() const { return m_status; }
    const std::optional<QString> &error() const { return m_error; }
    QString errorText() const { return m_error.value_or(QString()); }
    // The published client; throws ApiNotReady without one.
    IptvBackend &api() const;
    bool hasApi() const { return bool(m_client); }
    // The descriptor of the service in use; nullptr with none.
    const ServiceKind *activeServiceKind() const;
    std::optional<QString> activeServiceId() const;
    QString serviceLabel() const;
    const ServiceProfilePtr &profile() const { return m_profile; }
    const std::optional<AccountInfo> &account() const { return m_account; }
    const QList<ServiceProfilePtr> &services() const { return m_services; }
    const std::optional<QString> &connectingId() const { return m_connectingId; }
    QString connectingIdText() const { return m_connectingId.value_or(QString()); }
    const ServiceProfilePtr &lastAttempt() const { return m_lastAttempt; }
    int loginGeneration() const { return m_loginGeneration; }
    bool hasServices() const { return !m_services.isEmpty(); }

    // --- the parts
    Favorites &favorites() { return m_favorites; }
    const Favorites &favorites() const { return m_favorites; }
    ParentalControl &parental() { return m_parental; }
    const ParentalControl &parental() const { return m_parental; }
    Settings &settings() { return m_settings; }
    const Settings &settings() const { return m_settings; }
    Reminders &reminders() { return m_reminders; }
    const Reminders &reminders() const { return m_reminders; }
    WatchProgress &watchProgress() { return m_watchProgress; }
    const WatchProgress &watchProgress() const { return m_watchProgress; }
    RecentChannels &recentChannels() { return m_recentChannels; }
    const RecentChannels &recentChannels() const { return m_recentChannels; }

    Storage &storage() { return m_storage; }

    // --- connection
    QCoro::Task<void> tryAutoLogin();
    // True when this attempt was published. Never throws.
    QCoro::Task<bool> login(ServiceProfilePtr profile, bool silent = false);
    void logout();
    void updateService(const ServiceProfile &oldProfile, ServiceProfilePtr newProfile);
    void removeService(const ServiceProfile &profile);

signals:
    // Once at the end of every operation, here or on a part.
    void changed();
    void statusChanged();
    void errorChanged();
    void serviceLabelChanged();
    void connectingIdChanged();
    void hasServicesChanged();
    void loginGenerationChanged();

private:
    Favorites *favoritesObject() { return &m_favorites; }
    ParentalControl *parentalObject() { return &m_parental; }
    Settings *settingsObject() { return &m_settings; }
    Reminders *remindersObject() { return &m_reminders; }
    WatchProgress *watchProgressObject() { return &m_watchProgress; }
    RecentChannels *recentChannelsObject() { return &m_recentChannels; }

    // The session's values QML reads, as last announced.
    struct Published
    {
        AuthStatus status = AuthStatus::Unknown;
        QString error, serviceLabel, connectingId;
        bool hasServices = false;
        int loginGeneration = 0;
    };
    Published snapshot() const;
    // Ends an operation: the notification of each session value that changed, then changed().
    void publish();
    // A client being logged in; disposed exactly once whoever gets there first.
    struct Attempt
    {
        std::shared_ptr<IptvBackend> client;
        bool disposed = false;
        void dispose();
    };
    void disposePublished();
    QList<ServiceProfilePtr> withFront(const ServiceProfilePtr &profile) const;

    Storage m_storage;
    BackendFactory m_factory;
    Favorites m_favorites;
    ParentalControl m_parental;
    Settings m_settings;
    Reminders m_reminders;
    WatchProgress m_watchProgress;
    RecentChannels m_recentChannels;

    AuthStatus m_status = AuthStatus::Unknown;
    std::optional<QString> m_error;
    std::shared_ptr<IptvBackend> m_client;
    ServiceProfilePtr m_profile;
    std::optional<AccountInfo> m_account;
    QList<ServiceProfilePtr> m_services;
    std::optional<QString> m_connectingId;
    ServiceProfilePtr m_lastAttempt;
    int m_loginGeneration = 0;
    Published m_published;
    // Logins still running, so the destructor can close their clients.
    QList<std::shared_ptr<Attempt>> m_pending;
    // Ended first in the destructor; coroutines check it after every await.
    Lifetime m_lifetime;
};
