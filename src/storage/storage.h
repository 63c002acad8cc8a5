#pragma once

#include "domain/records.h"
#include "domain/profiles.h"
#include "domain/sort.h"
#include "storage/settings_list.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

// A write the store did not accept.
class StorageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// An ordered set of channel ids (insertion order kept).
using ChannelIdSet = QList<qint64>;

// The preference store: one SQLite file in the per-user data folder with a
// table prefs(key, value). Storage holds no state of its own; any number of
// objects on the same folder see the same data. Reads never fail (they give
// the documented default); writes throw StorageError.
class Storage
{
public:
    // `dataDir` empty: PELICORE_DATA_DIR when set, else the per-user data folder.
    explicit Storage(const QString &dataDir = QString());

    static QString defaultDataDir();
    // Loads the SQLite driver's libraries now (no file is opened), so that a
    // later first store does not wait behind another thread's library loads.
    static void loadDriver();
    QString dataDir() const { return m_dataDir; }
    QString databasePath() const;

    QList<ServiceProfilePtr> loadServices() const;
    void saveServices(const QList<ServiceProfilePtr> &services) const;
    ServiceProfilePtr loadProfile() const;
    void saveProfile(const ServiceProfile &profile) const;
    void clearProfile() const;

    QMap<QString, QDateTime> loadLastConnected() const;
    void markConnected(const QString &profileId) const;

    ChannelIdSet loadFavorites(const QString &profileId) const;
    void saveFavorites(const QString &profileId, const ChannelIdSet &ids) const;
    QList<Movie> loadMovieFavorites(const QString &profileId) const;
    void saveMovieFavorites(const QString &profileId, const QList<Movie> &movies) const;
    QList<Series> loadSeriesFavorites(const QString &profileId) const;
    void saveSeriesFavorites(const QString &profileId, const QList<Series> &series) const;

    SortMode loadSort(const QString &context) const;
    void saveSort(const QString &context, SortMode mode) const;

    // Every declared setting (storage/settings_list.h): loadName() gives the
    // stored value, or the default when none or an unreadable one is stored;
    // saveName() writes it.
#define PELICORE_STORE_SETTING(Type, name, Name, key, fallback)                                                        \
    Type load##Name() const;                                                                                           \
    void save##Name(const Type &value) const;
    PELICORE_SETTINGS(PELICORE_STORE_SETTING)
#undef PELICORE_STORE_SETTING

    bool loadAdultLock() const;
    void saveAdultLock(bool on) const;

    // The PIN is kept only as a salted digest, so it is checked, never read back.
    bool checkAdultPin(const QString &pin) const;
    void saveAdultPin(const QString &pin) const;
    // The PIN that holds while none was chosen ("8746" unless PELICORE_DEFAULT_PIN says otherwise).
    static QString defaultAdultPin();

    // Raw access for owners of their own keys (the download library).
    std::optional<QString> readText(const QString &key) const;
    void writeText(const QString &key, const QString &value) const;
    void remove(const QString &key) const;
    // Reads the value and writes what `change` makes of it in one write
    // transaction, so another process writing the same key in between is
    // never overwritten with an older value. Returns the written value.
    QString updateText(const QString &key, const std::function<QString(const std::optional<QString> &)> &change) const;

private:
    QByteArray profileText(const ServiceProfile &profile) const;
    ServiceProfilePtr revealedProfile(const QJsonObject &json) const;

    QString m_dataDir;
    QString m_connection;
};
