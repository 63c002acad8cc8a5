/*
 * Keeps settings, service profiles, favourites and the parental PIN as text rows in one SQLite
 * table. A load goes through readText() and turns the text back into a value, with a default when
 * the row is absent or unusable; a save goes through writeText(), which throws when the statement
 * fails. Objects on the same path share one connection, found again by its name, and cache no
 * values. Profile secrets pass through platform protection in both directions, and the PIN is
 * written as a salted PBKDF2 digest.
 */
#include "storage/storage.h"

#include "core/platform.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTimeZone>
#include <QUuid>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <sys/stat.h>

Q_LOGGING_CATEGORY(lcStorage, "pelicore.storage")

namespace {

// These strings are the row keys of existing stores: after a change the saved value reads as
// absent. The three favourites keys serve twice, bare and with a profile id appended by
// perService().
const QString kServices = QStringLiteral("pelicore_services");
const QString kProfile = QStringLiteral("pelicore_profile");
const QString kLastConnected = QStringLiteral("pelicore_last_connected");
const QString kFavorites = QStringLiteral("pelicore_favorites");
const QString kMovieFavorites = QStringLiteral("pelicore_movie_favorites");
const QString kSeriesFavorites = QStringLiteral("pelicore_series_favorites");
const QString kAdultPin = QStringLiteral("pelicore_adult_pin");

// Written into each new digest and read back by digestMatches(), so another number here affects
// new digests only. It has to stay within the range accepted there.
constexpr int kPinIterations = 100'000;
const QString kPinScheme = QStringLiteral("pbkdf2-sha256");

QString perService(const QString &key, const QString &profileId)
{
    return key + QLatin1Char('_') + profileId;
}

bool tryOpen(QSqlDatabase &db)
{
    if (!db.open())
        return false;
    QSqlQuery q(db);
    // A file that is not a database fails on the first real statement.
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
        return false;
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT)")))
        return false;
    q.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    return true;
}

// One connection per database file for the whole process; all use is on the UI thread.
QString connectionFor(const QString &path)
{
    // Maps a path to its connection name. A path is opened at first use and not again, even when
    // that opening failed. The map has no lock, so the one-thread rule above must hold.
    static QHash<QString, QString> connections;
    auto it = connections.constFind(path);
    if (it != connections.constEnd())
        return it.value();

    const QString name = QStringLiteral("pelicore-prefs-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDir().mkpath(QFileInfo(path).absolutePath());
    const bool existed = QFile::exists(path);
    if (!existed) {
        // Create it empty and owner-only before SQLite writes anything into it.
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.close();
    }
    ::chmod(QFile::encodeName(path).constData(), 0600);

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!tryOpen(db)) {
            qCWarning(lcStorage) << "preference store unreadable, moving it aside:" << db.lastError().text();
            // Closed before it is renamed, as a damaged file can open and fail only at a later
            // statement. SQLite's -wal and -shm companions move along, or the old log would sit
            // beside the fresh database created at the same path.
            db.close();
            const QString aside = path + QStringLiteral(".unreadable-")
                + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddTHHmmsszzz"));
            QFile::rename(path, aside);
            for (const char *suffix : {"-wal", "-shm"}) {
                if (QFile::exists(path + QLatin1String(suffix)))
                    QFile::rename(path + QLatin1String(suffix), aside + QLatin1String(suffix));
            }
            QFile f(path);
            if (f.open(QIODevice::WriteOnly))
                f.close();
            ::chmod(QFile::encodeName(path).constData(), 0600);
            // If this fails as well, the name is still registered and returned: reads then find
            // nothing and give their defaults, and writes throw StorageError.
            if (!tryOpen(db))
                qCWarning(lcStorage) << "preference store could not be created:" << db.lastError().text();
        }
    }
    connections.insert(path, name);
    return name;
}

QByteArray pbkdf2(const QString &pin, const QByteArray &salt, int iterations)
{
    const QByteArray pass = pin.toUtf8();
    QByteArray out(32, '\0');
    PKCS5_PBKDF2_HMAC(pass.constData(), int(pass.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                      int(salt.size()), iterations, EVP_sha256(), int(out.size()),
                      reinterpret_cast<unsigned char *>(out.data()));
    return out;
}

QString pinDigest(const QString &pin)
{
    QByteArray salt(16, '\0');
    RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), int(salt.size()));
    // Four fields joined by '$', a character Base64 does not use, so digestMatches() can split
    // them again: the scheme, 100000, 24 characters for the 16 salt bytes and 44 for the 32 digest
    // bytes.
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kPinScheme)
        .arg(kPinIterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(pbkdf2(pin, salt, kPinIterations).toBase64()));
}

// std::nullopt when `stored` is not a digest in our form.
std::optional<bool> digestMatches(const QString &stored, const QString &pin)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != kPinScheme)
        return std::nullopt;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    // The count comes from the store, so it is bounded before use: a huge one would block the
    // caller for a long time. nullopt makes checkAdultPin() take the text as a plain PIN.
    if (!ok || iterations < 1 || iterations > 10'000'000)
        return std::nullopt;
    const QByteArray salt = QByteArray::fromBase64(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts.at(3).toLatin1());
    const QByteArray actual = pbkdf2(pin, salt, iterations);
    // The sizes are compared first because CRYPTO_memcmp() reads the given number of bytes from
    // both sides. Its running time does not depend on where the bytes differ.
    return expected.size() == actual.size() && CRYPTO_memcmp(expected.constData(), actual.constData(), actual.size()) == 0;
}

std::optional<QJsonDocument> parseJson(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QJsonParseError error{};
    QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return doc;
}

} // namespace

Storage::Storage(const QString &dataDir)
    : m_dataDir(dataDir.isEmpty() ? defaultDataDir() : dataDir)
{
    // databasePath() needs m_dataDir, which the initialiser list has set by now. Only the
    // connection's name is kept, so copies of a Storage share the connection.
    m_connection = connectionFor(databasePath());
}

void Storage::loadDriver()
{
    const QString name = QStringLiteral("pelicore-driver");
    {
        // addDatabase() loads the driver plugin without opening a file. The handle has to be gone
        // before removeDatabase(), which warns of a connection still in use, hence the inner
        // block.
        const QSqlDatabase unused = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    }
    QSqlDatabase::removeDatabase(name);
}

QString Storage::defaultDataDir()
{
    const QString env = qEnvironmentVariable("PELICORE_DATA_DIR");
    if (!env.isEmpty())
        return env;
    QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.local/share");
    return dir + QStringLiteral("/Pelicore");
}

QString Storage::databasePath() const
{
    return QDir(m_dataDir).filePath(QStringLiteral("preferences.sqlite"));
}

std::optional<QString> Storage::readText(const QString &key) const
{
    // The false means a closed connection is not opened again here. A failed query, a missing row
    // and an SQL NULL all read as nullopt, so callers cannot tell an error from a value never
    // saved.
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("SELECT value FROM prefs WHERE key = ?"));
    q.addBindValue(key);
    if (!q.exec() || !q.next())
        return std::nullopt;
    const QVariant v = q.value(0);
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

void Storage::writeText(const QString &key, const QString &value) const
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("INSERT INTO prefs(key, value) VALUES(?, ?) "
                             "ON CONFLICT(key) DO UPDATE SET value = excluded.value"));
    q.addBindValue(key);
    q.addBindValue(value);
    if (!q.exec())
        throw StorageError("The settings could not be saved: " + q.lastError().text().toStdString());
}

void Storage::remove(const QString &key) const
{
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("DELETE FROM prefs WHERE key = ?"));
    q.addBindValue(key);
    if (!q.exec())
        throw StorageError("The settings could not be saved: " + q.lastError().text().toStdString());
}

QString Storage::updateText(const QString &key,
                            const std::function<QString(const std::optional<QString> &)> &change) const
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    // IMMEDIATE takes the write lock before the read, so nothing can slip in
    // between; SQLite's busy wait covers a writer holding it briefly.
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        throw StorageError("The settings could not be saved: " + q.lastError().text().toStdString());
    QString value;
    try {
        // readText() and writeText() use the same connection, so both run inside this transaction.
        // The write lock is held while `change` runs, so it should be brief; calling updateText()
        // from within it throws, as SQLite does not nest BEGIN.
        value = change(readText(key));
        writeText(key, value);
    } catch (...) {
        q.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
    if (!q.exec(QStringLiteral("COMMIT"))) {
        // The text is read before the ROLLBACK, which would replace the query's last error.
        const std::string reason = q.lastError().text().toStdString();
        q.exec(QStringLiteral("ROLLBACK"));
        throw StorageError("The settings could not be saved: " + reason);
    }
    return value;
}

// ---- services and profile ----

QByteArray Storage::profileText(const ServiceProfile &profile) const
{
    OrderedJson json = profile.toJson();
    const QStringList secrets = profile.secretKeys();
    if (secrets.isEmpty())
        return json.toJsonText();
    // Secrets leave the program only in protected form.
    OrderedJson protectedJson;
    for (const auto &[key, value] : json.fields()) {
        if (secrets.contains(key))
            protectedJson.add(key, platform::protectSecret(value.toString(), m_dataDir));
        else
            protectedJson.add(key, value);
    }
    return protectedJson.toJsonText();
}

ServiceProfilePtr Storage::revealedProfile(const QJsonObject &json) const
{
    // The profile read as stored names its secret keys; those are revealed.
    const ServiceProfilePtr stored = serviceProfileFromJson(json);
    if (!stored)
        return nullptr;
    // The profile is built twice: the first one only tells which keys are secret, the second comes
    // from the copy with those values revealed. A secret that does not look protected is passed on
    // as stored.
    QJsonObject copy = json;
    for (const QString &key : stored->secretKeys()) {
        const QJsonValue secret = copy.value(key);
        if (secret.isString() && platform::looksProtected(secret.toString())) {
            // A secret this user cannot unprotect reads as empty; the user types it again.
            copy.insert(key, platform::unprotectSecret(secret.toString(), m_dataDir).value_or(QString()));
        }
    }
    return serviceProfileFromJson(copy);
}

QList<ServiceProfilePtr> Storage::loadServices() const
{
    const auto doc = parseJson(readText(kServices));
    if (!doc || !doc->isArray())
        return {};
    QList<ServiceProfilePtr> result;
    // An entry that yields no profile is skipped, but an exception discards the whole list,
    // including profiles already read.
    try {
        for (const QJsonValue &v : doc->array()) {
            if (!v.isObject())
                continue;
            if (ServiceProfilePtr p = revealedProfile(v.toObject()))
                result.append(p);
        }
    } catch (const std::exception &) {
        return {};
    }
    return result;
}

void Storage::saveServices(const QList<ServiceProfilePtr> &services) const
{
    QByteArray out("[");
    for (qsizetype i = 0; i < services.size(); ++i) {
        if (i)
            out += ',';
        out += profileText(*services.at(i));
    }
    out += ']';
    writeText(kServices, QString::fromUtf8(out));
}

ServiceProfilePtr Storage::loadProfile() const
{
    const auto doc = parseJson(readText(kProfile));
    if (!doc || !doc->isObject())
        return nullptr;
    try {
        return revealedProfile(doc->object());
    } catch (const std::exception &) {
        return nullptr;
    }
}

void Storage::saveProfile(const ServiceProfile &profile) const
{
    writeText(kProfile, QString::fromUtf8(profileText(profile)));
}

void Storage::clearProfile() const
{
    remove(kProfile);
}

QMap<QString, QDateTime> Storage::loadLastConnected() const
{
    QMap<QString, QDateTime> result;
    const auto doc = parseJson(readText(kLastConnected));
    if (!doc || !doc->isObject())
        return result;
    const QJsonObject object = doc->object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QDateTime when = QDateTime::fromString(it.value().toString(), Qt::ISODateWithMs);
        if (when.isValid())
            result.insert(it.key(), when);
    }
    return result;
}

void Storage::markConnected(const QString &profileId) const
{
    QMap<QString, QDateTime> map = loadLastConnected();
    map.insert(profileId, QDateTime::currentDateTimeUtc());
    QJsonObject object;
    // UTC text ends in Z, so it reads back as the same instant whatever the local time zone is
    // then.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        object.insert(it.key(), it.value().toUTC().toString(Qt::ISODateWithMs));
    writeText(kLastConnected, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

// ---- favourites ----

ChannelIdSet Storage::loadFavorites(const QString &profileId) const
{
    // The service's own list wins as soon as it exists, even when it is "[]"; the list under the
    // bare key stands in only until the first save for this service. Movie and series favourites
    // do the same.
    auto text = readText(perService(kFavorites, profileId));
    if (!text)
        text = readText(kFavorites);
    ChannelIdSet result;
    const auto doc = parseJson(text);
    if (!doc || !doc->isArray())
        return result;
    for (const QJsonValue &v : doc->array()) {
        bool ok = false;
        // Ids are stored as strings; a bare JSON number gives an empty text here and is skipped.
        // ["12", " 7", "x", "12", "-3"] loads as 12 and 7: the blank is trimmed, the repeat
        // dropped, the other two refused.
        const qint64 id = v.toString().trimmed().toLongLong(&ok, 10);
        if (ok && id >= 0 && !result.contains(id))
            result.append(id);
    }
    return result;
}

void Storage::saveFavorites(const QString &profileId, const ChannelIdSet &ids) const
{
    QJsonArray array;
    for (qint64 id : ids)
        array.append(QString::number(id));
    writeText(perService(kFavorites, profileId), QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
}

// Works for a record type with a static fromStored() taking a JSON object. Stored order is kept,
// and array elements that are not objects are skipped.
template <typename T>
static QList<T> loadRecords(const std::optional<QJsonDocument> &doc)
{
    QList<T> result;
    if (!doc || !doc->isArray())
        return result;
    for (const QJsonValue &v : doc->array()) {
        if (v.isObject())
            result.append(T::fromStored(v.toObject()));
    }
    return result;
}

template <typename T>
static QString recordsText(const QList<T> &items)
{
    QList<OrderedJson> jsons;
    jsons.reserve(items.size());
    for (const T &item : items)
        jsons.append(item.toJson());
    return QString::fromUtf8(OrderedJson::arrayText(jsons));
}

QList<Movie> Storage::loadMovieFavorites(const QString &profileId) const
{
    auto text = readText(perService(kMovieFavorites, profileId));
    if (!text)
        text = readText(kMovieFavorites);
    return loadRecords<Movie>(parseJson(text));
}

void Storage::saveMovieFavorites(const QString &profileId, const QList<Movie> &movies) const
{
    writeText(perService(kMovieFavorites, profileId), recordsText(movies));
}

QList<Series> Storage::loadSeriesFavorites(const QString &profileId) const
{
    auto text = readText(perService(kSeriesFavorites, profileId));
    if (!text)
        text = readText(kSeriesFavorites);
    return loadRecords<Series>(parseJson(text));
}

void Storage::saveSeriesFavorites(const QString &profileId, const QList<Series> &series) const
{
    writeText(perService(kSeriesFavorites, profileId), recordsText(series));
}

// ---- sort and settings ----

SortMode Storage::loadSort(const QString &context) const
{
    return sortmode::fromName(readText(QStringLiteral("pelicore_sort_") + context).value_or(QString()));
}

void Storage::saveSort(const QString &context, SortMode mode) const
{
    writeText(QStringLiteral("pelicore_sort_") + context, sortmode::name(mode));
}

namespace {

// A stored value as text and back; text that is no value of the type reads as the default.
bool fromStored(const std::optional<QString> &text, bool fallback)
{
    // Only these two exact words count, as storedText(bool) writes them; "1" or "True" gives the
    // fallback. An empty optional equals neither.
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return fallback;
}

QString fromStored(const std::optional<QString> &text, const QString &fallback)
{
    return text.value_or(fallback);
}

// Counts are small: anything else stored reads as the default.
int fromStored(const std::optional<QString> &text, int fallback)
{
    bool ok = false;
    const int value = text ? text->toInt(&ok) : 0;
    // "4" reads as 4; "-1", "1001", "4x" and a number too large for int give the fallback. With no
    // text, ok stays false, so the 0 is not taken for a stored value.
    return ok && value >= 0 && value <= 1000 ? value : fallback;
}

QString storedText(int value)
{
    return QString::number(value);
}

QString storedText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString storedText(const QString &value)
{
    return value;
}

} // namespace

// Defines the pairs that storage.h declares from the same list: the homePreview line becomes
// loadHomePreview() and saveHomePreview() on "pelicore_home_preview". Type(fallback) gives the
// default the declared type, which picks the fromStored() overload; a setting of a new type needs
// its own fromStored() and storedText() above.
#define PELICORE_STORE_SETTING(Type, name, Name, key, fallback)                                                        \
    Type Storage::load##Name() const { return fromStored(readText(QStringLiteral(key)), Type(fallback)); }            \
    void Storage::save##Name(const Type &value) const { writeText(QStringLiteral(key), storedText(value)); }
PELICORE_SETTINGS(PELICORE_STORE_SETTING)
#undef PELICORE_STORE_SETTING

bool Storage::loadAdultLock() const
{
    // Locked unless the exact text "false" is stored: an absent or damaged value leaves the lock
    // on.
    return fromStored(readText(QStringLiteral("pelicore_adult_lock")), true);
}

void Storage::saveAdultLock(bool on) const
{
    writeText(QStringLiteral("pelicore_adult_lock"), storedText(on));
}

// ---- parental PIN ----

QString Storage::defaultAdultPin()
{
    const QString env = qEnvironmentVariable("PELICORE_DEFAULT_PIN");
    return env.isEmpty() ? QStringLiteral("8746") : env;
}

bool Storage::checkAdultPin(const QString &pin) const
{
    const QString stored = readText(kAdultPin).value_or(QString());
    if (stored.isEmpty())
        return pin == defaultAdultPin();
    // The condition asks whether there is a verdict, not what it is: a wrong PIN against a valid
    // digest returns false here and does not go on to the plain comparison.
    if (const auto match = digestMatches(stored, pin))
        return *match;
    // A plain PIN from an earlier version: compare, then keep only its digest.
    const bool match = stored == pin;
    try {
        // The digest is made of the stored PIN, not the typed one, so a wrong attempt also
        // converts it without changing which PIN is right. A failed write does not affect the
        // answer.
        writeText(kAdultPin, pinDigest(stored));
    } catch (const StorageError &) {
        // Stays plain until the next successful write.
    }
    return match;
}

void Storage::saveAdultPin(const QString &pin) const
{
    // Replaces whatever was stored. A digest is not an empty text, so the default PIN stops
    // working from here on.
    writeText(kAdultPin, pinDigest(pin));
}
