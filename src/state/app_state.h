#pragma once

#include "models/models.h"
#include "models/profiles.h"
#include "services/iptv_backend.h"
#include "services/storage.h"

#include <QObject>
#include <QString>
#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

// Using the client while none is published is a programming error.
class ApiNotReady : public std::logic_error
{
public:
    ApiNotReady() : std::logic_error("API accessed before login.") {}
};

// What the user is connected to and how the program is set up. Every
// operation ends with exactly one changed() notification; screens read the
// current values when they redraw. The only creator, publisher and disposer
// of service clients.
class AppState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(AuthStatus status READ status NOTIFY changed)
    Q_PROPERTY(QString error READ errorText NOTIFY changed)
    Q_PROPERTY(QString serviceLabel READ serviceLabel NOTIFY changed)
    Q_PROPERTY(QString connectingId READ connectingIdText NOTIFY changed)
    Q_PROPERTY(QString playerPref READ playerPref WRITE setPlayerPref NOTIFY changed)
    Q_PROPERTY(bool homePreview READ homePreview WRITE setHomePreview NOTIFY changed)
    Q_PROPERTY(bool readableChips READ readableChips WRITE setReadableChips NOTIFY changed)
    Q_PROPERTY(bool classicUi READ classicUi WRITE setClassicUi NOTIFY changed)
    Q_PROPERTY(bool channelsAsList READ channelsAsList WRITE setChannelsAsList NOTIFY changed)
    Q_PROPERTY(bool previewInWindow READ previewInWindow WRITE setPreviewInWindow NOTIFY changed)
    Q_PROPERTY(bool softwareDecode READ softwareDecode WRITE setSoftwareDecode NOTIFY changed)
    Q_PROPERTY(bool adultLock READ adultLock WRITE setAdultLock NOTIFY changed)
    Q_PROPERTY(bool adultUnlocked READ adultUnlocked NOTIFY changed)
    Q_PROPERTY(int loginGeneration READ loginGeneration NOTIFY changed)

public:
    enum class AuthStatus { unknown, loggingIn, loggedIn, loggedOut };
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
    Q_INVOKABLE void toggleFavorite(qint64 channelId);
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
    Q_INVOKABLE void setAdultPin(const QString &pin);

signals:
    void changed();

private:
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

    AuthStatus m_status = AuthStatus::unknown;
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
    // Logins still running, so the destructor can close their clients.
    QList<std::shared_ptr<Attempt>> m_pending;
};
