#pragma once

#include "domain/records.h"
#include "domain/profiles.h"
#include "providers/backend_exception.h"
#include "providers/iptv_backend.h"
#include "storage/storage.h"

#include <QObject>
#include <QString>
#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

// Using the client while none is published is a programming error.
class ApiNotReady : public BackendException
{
public:
    ApiNotReady() : BackendException(QStringLiteral("API accessed before login.")) {}
};

// What the user is connected to and how the program is set up. Every
// operation ends with exactly one changed() notification; screens read the
// current values when they redraw. The only creator, publisher and disposer
// of service clients.
class AppState : public QObject
{
    Q_OBJECT
    // Read by QML; each value has its own notification besides changed().
    // Settings are changed through the setters below, from C++ (the screens'
    // controllers), which report a failed save.
    Q_PROPERTY(AuthStatus status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)
    Q_PROPERTY(QString serviceLabel READ serviceLabel NOTIFY serviceLabelChanged)
    Q_PROPERTY(QString connectingId READ connectingIdText NOTIFY connectingIdChanged)
    Q_PROPERTY(bool hasServices READ hasServices NOTIFY hasServicesChanged)
    Q_PROPERTY(QString playerPref READ playerPref NOTIFY playerPrefChanged)
    Q_PROPERTY(bool homePreview READ homePreview NOTIFY homePreviewChanged)
    Q_PROPERTY(bool readableChips READ readableChips NOTIFY readableChipsChanged)
    Q_PROPERTY(bool classicUi READ classicUi NOTIFY classicUiChanged)
    Q_PROPERTY(bool channelsAsList READ channelsAsList NOTIFY channelsAsListChanged)
    Q_PROPERTY(bool previewInWindow READ previewInWindow NOTIFY previewInWindowChanged)
    Q_PROPERTY(bool softwareDecode READ softwareDecode NOTIFY softwareDecodeChanged)
    Q_PROPERTY(bool adultLock READ adultLock NOTIFY adultLockChanged)
    Q_PROPERTY(bool adultUnlocked READ adultUnlocked NOTIFY adultUnlockedChanged)
    Q_PROPERTY(int loginGeneration READ loginGeneration NOTIFY loginGenerationChanged)
    Q_PROPERTY(int favoritesRevision READ favoritesRevision NOTIFY favoritesRevisionChanged)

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
    std::optional<BackendKind> backendKind() const;
    std::optional<QString> activeServiceId() const;
    QString serviceLabel() const;
    const ServiceProfilePtr &profile() const { return m_profile; }
    const std::optional<AccountInfo> &account() const { return m_account; }
    const ChannelIdSet &favoriteChannelIds() const { return m_favoriteChannelIds; }
    const QList<Movie> &favoriteMovies() const { return m_favoriteMovies; }
    const QList<Series> &favoriteSeries() const { return m_favoriteSeries; }
    const QList<ServiceProfilePtr> &services() const { return m_services; }
    const std::optional<QString> &connectingId() const { return m_connectingId; }
    QString connectingIdText() const { return m_connectingId.value_or(QString()); }
    const ServiceProfilePtr &lastAttempt() const { return m_lastAttempt; }
    int loginGeneration() const { return m_loginGeneration; }
    bool hasServices() const { return !m_services.isEmpty(); }
    // Goes up whenever a favourite of any kind is added or removed.
    int favoritesRevision() const { return m_favoritesRevision; }

    QString playerPref() const { return m_playerPref; }
    bool homePreview() const { return m_homePreview; }
    bool readableChips() const { return m_readableChips; }
    bool classicUi() const { return m_classicUi; }
    bool channelsAsList() const { return m_channelsAsList; }
    bool previewInWindow() const { return m_previewInWindow; }
    bool softwareDecode() const { return m_softwareDecode; }
    bool adultLock() const { return m_adultLock; }
    bool adultUnlocked() const { return m_adultUnlocked; }

    Storage &storage() { return m_storage; }

    // --- connection
    QCoro::Task<void> tryAutoLogin();
    // True when this attempt was published. Never throws.
    QCoro::Task<bool> login(ServiceProfilePtr profile, bool silent = false);
    void logout();
    void updateService(const ServiceProfile &oldProfile, ServiceProfilePtr newProfile);
    void removeService(const ServiceProfile &profile);

    // --- favourites (nothing happens while no service is in use)
    Q_INVOKABLE bool isFavorite(qint64 channelId) const;
    void toggleFavorite(qint64 channelId);
    Q_INVOKABLE bool isMovieFavorite(qint64 movieId) const;
    void toggleMovieFavorite(const Movie &movie);
    Q_INVOKABLE bool isSeriesFavorite(qint64 seriesId) const;
    void toggleSeriesFavorite(const Series &series);

    // --- parental lock
    bool isLocked(const Category &category) const;
    Q_INVOKABLE bool unlockAdult(const QString &pin);
    Q_INVOKABLE bool checkPin(const QString &pin) const;
    Q_INVOKABLE void relockAdult();

    // --- settings
    void setPlayerPref(const QString &pref);
    void setHomePreview(bool on);
    void setReadableChips(bool on);
    void setClassicUi(bool on);
    void setChannelsAsList(bool on);
    void setPreviewInWindow(bool on);
    void setSoftwareDecode(bool on);
    void setAdultLock(bool on);
    void setAdultPin(const QString &pin);

signals:
    // Once at the end of every operation.
    void changed();
    void statusChanged();
    void errorChanged();
    void serviceLabelChanged();
    void connectingIdChanged();
    void hasServicesChanged();
    void playerPrefChanged();
    void homePreviewChanged();
    void readableChipsChanged();
    void classicUiChanged();
    void channelsAsListChanged();
    void previewInWindowChanged();
    void softwareDecodeChanged();
    void adultLockChanged();
    void adultUnlockedChanged();
    void loginGenerationChanged();
    void favoritesRevisionChanged();

private:
    // The values QML reads, as last announced.
    struct Published
    {
        AuthStatus status = AuthStatus::Unknown;
        QString error, serviceLabel, connectingId, playerPref;
        bool hasServices = false, homePreview = false, readableChips = false, classicUi = false,
             channelsAsList = false, previewInWindow = false, softwareDecode = false,
             adultLock = false, adultUnlocked = false;
        int loginGeneration = 0, favoritesRevision = 0;
    };
    Published snapshot() const;
    // Ends an operation: the notification of each value that changed, then changed().
    void publish();
    // Sets the field, saves it, and notifies even when the save throws.
    template <typename T, typename Save>
    void setAndSave(T &field, const T &value, Save save);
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
    // Cleared first in the destructor; coroutines check it after every await.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    AuthStatus m_status = AuthStatus::Unknown;
    std::optional<QString> m_error;
    std::shared_ptr<IptvBackend> m_client;
    ServiceProfilePtr m_profile;
    std::optional<AccountInfo> m_account;
    ChannelIdSet m_favoriteChannelIds;
    QList<Movie> m_favoriteMovies;
    QList<Series> m_favoriteSeries;
    QList<ServiceProfilePtr> m_services;
    QString m_playerPref = QStringLiteral("auto");
    bool m_homePreview = true;
    bool m_readableChips = true;
    bool m_classicUi = true;
    bool m_channelsAsList = true;
    bool m_previewInWindow = false;
    bool m_softwareDecode = false;
    bool m_adultLock = true;
    bool m_adultUnlocked = false;
    std::optional<QString> m_connectingId;
    ServiceProfilePtr m_lastAttempt;
    int m_loginGeneration = 0;
    int m_favoritesRevision = 0;
    Published m_published;
    // Logins still running, so the destructor can close their clients.
    QList<std::shared_ptr<Attempt>> m_pending;
};
