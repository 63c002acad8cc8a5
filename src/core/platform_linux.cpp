/*
 * Implements the platform functions for Linux: secret encryption with OpenSSL, display and file
 * manager requests over D-Bus, and library loading with dlopen. Secrets are encrypted with the
 * first key prepared for the data folder, or with a key file created on demand; reading back tries
 * the prepared keys and then that file. The prepared keys are shared process state behind a mutex.
 * Without D-Bus support, keeping the display awake does nothing and showing a file opens its
 * folder through xdg-open.
 */
#include "core/platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QProcess>
#include <QUrl>
#include <QVariant>

#ifdef PELICORE_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#endif

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <dlfcn.h>
#include <sys/stat.h>

Q_LOGGING_CATEGORY(lcPlatform, "pelicore.platform")

namespace platform {

namespace {

constexpr auto kPrefix = "enc1:";
constexpr int kKeyBytes = 32;
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;

QString keyPath(const QString &dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("secret.key"));
}

// The per-user key, created on first use with owner-only permissions.
std::optional<QByteArray> loadKey(const QString &dataDir, bool create)
{
    const QString path = keyPath(dataDir);
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray key = file.readAll();
        // Only a file of exactly 32 bytes counts as a key, the length AES-256 takes.
        if (key.size() == kKeyBytes)
            return key;
        if (!create)
            return std::nullopt;
        file.close();
    } else if (!create) {
        return std::nullopt;
    }
    QByteArray key(kKeyBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), kKeyBytes) != 1)
        return std::nullopt;
    QDir().mkpath(dataDir);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return std::nullopt;
    ::chmod(QFile::encodeName(out.fileName()).constData(), 0600);
    // Narrowed before the write, so the temporary file is already limited to its owner when the
    // key bytes go in.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write(key);
    // commit() moves the finished temporary file into place, so a failed write does not leave half
    // a key under the final name. The key is returned only once it is stored; otherwise secrets
    // could be encrypted with a key that is lost at exit.
    if (!out.commit())
        return std::nullopt;
    ::chmod(QFile::encodeName(path).constData(), 0600);
    return key;
}

} // namespace

// Keys prepared by prepareSecretKey (secret_keyring.cpp), by data folder: the
// first protects, every one is tried to read back.
namespace {
// Keys by absolute folder path. The mutex guards byFolder, and the functions that use the map take
// it first.
struct PreparedKeys
{
    QHash<QString, QList<QByteArray>> byFolder;
    QMutex mutex;
};
PreparedKeys &prepared()
{
    static PreparedKeys keys;
    return keys;
}
QString folderKey(const QString &dataDir)
{
    // Makes relative and absolute spellings of a folder share one entry. Symbolic links are not
    // resolved, so a linked path has its own.
    return QFileInfo(dataDir).absoluteFilePath();
}
} // namespace

void setPreparedSecretKeys(const QString &dataDir, const QList<QByteArray> &keys)
{
    QMutexLocker lock(&prepared().mutex);
    // An empty list removes the entry, so protectSecret() can call first() on whatever non-empty
    // list it finds and otherwise turns to the key file.
    if (keys.isEmpty())
        prepared().byFolder.remove(folderKey(dataDir));
    else
        prepared().byFolder.insert(folderKey(dataDir), keys);
}

void clearPreparedSecretKeys()
{
    QMutexLocker lock(&prepared().mutex);
    prepared().byFolder.clear();
}

std::optional<QByteArray> readSecretKeyFile(const QString &dataDir)
{
    // Passes false so that looking for a key never creates one.
    return loadKey(dataDir, false);
}

bool removeSecretKeyFile(const QString &dataDir)
{
    // Also false when there was no file to remove.
    return QFile::remove(keyPath(dataDir));
}

namespace {

QList<QByteArray> preparedKeys(const QString &dataDir)
{
    // The list is returned by value, so callers encrypt and decrypt without holding the mutex.
    QMutexLocker lock(&prepared().mutex);
    return prepared().byFolder.value(folderKey(dataDir));
}

// Frees the OpenSSL context on every way out, including the throws in protectSecret(). Allocation
// can fail, so users check ctx before the first call; freeing null is harmless.
struct CipherCtx
{
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    ~CipherCtx() { EVP_CIPHER_CTX_free(ctx); }
};

} // namespace

bool looksProtected(const QString &text)
{
    return text.startsWith(QLatin1String(kPrefix));
}

QString protectSecret(const QString &plain, const QString &dataDir)
{
    const QList<QByteArray> keys = preparedKeys(dataDir);
    // With a prepared key the file is neither read nor created. The file key is made here on first
    // use, because a secret has to be encrypted with something that can be found again.
    const auto key = !keys.isEmpty() ? std::optional(keys.first()) : loadKey(dataDir, true);
    if (!key)
        throw std::runtime_error("could not create the secret key");
    const QByteArray data = plain.toUtf8();
    QByteArray nonce(kNonceBytes, '\0');
    RAND_bytes(reinterpret_cast<unsigned char *>(nonce.data()), kNonceBytes);
    QByteArray out(data.size() + 16, '\0');
    QByteArray tag(kTagBytes, '\0');
    CipherCtx c;
    int len = 0, total = 0;
    auto u = [](QByteArray &b) { return reinterpret_cast<unsigned char *>(b.data()); };
    // The order matters: the cipher is chosen first, then the nonce length, and only then are key
    // and nonce set. The tag can be fetched only after the final step.
    if (!c.ctx || EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) != 1
        || EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, reinterpret_cast<const unsigned char *>(key->constData()),
                              reinterpret_cast<const unsigned char *>(nonce.constData())) != 1
        || EVP_EncryptUpdate(c.ctx, u(out), &len, reinterpret_cast<const unsigned char *>(data.constData()),
                             int(data.size())) != 1)
        throw std::runtime_error("encryption failed");
    total = len;
    if (EVP_EncryptFinal_ex(c.ctx, u(out) + total, &len) != 1
        || EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, kTagBytes, tag.data()) != 1)
        throw std::runtime_error("encryption failed");
    total += len;
    out.truncate(total);
    // The stored form is the prefix followed by base64 of nonce, ciphertext and tag. GCM keeps the
    // length, so a 5-byte secret gives 12 + 5 + 16 = 33 bytes, 44 base64 characters and 49 with
    // the prefix.
    return QLatin1String(kPrefix) + QString::fromLatin1((nonce + out + tag).toBase64());
}

namespace {

std::optional<QString> unprotectWith(const QString &text, const QByteArray &key);

} // namespace

std::optional<QString> unprotectSecret(const QString &text, const QString &dataDir)
{
    // Text without the prefix gives nothing rather than itself, so the caller can tell an
    // unprotected value apart.
    if (!looksProtected(text))
        return std::nullopt;
    QList<QByteArray> keys = preparedKeys(dataDir);
    // The key file too: a secret saved while no keyring answered.
    if (const auto file = loadKey(dataDir, false); file && !keys.contains(*file))
        keys << *file;
    // A wrong key fails the tag check and yields nothing, so trying several keys in turn cannot
    // return garbled text.
    for (const QByteArray &key : keys)
        if (auto plain = unprotectWith(text, key))
            return plain;
    return std::nullopt;
}

namespace {

std::optional<QString> unprotectWith(const QString &text, const QByteArray &keyBytes)
{
    const std::optional<QByteArray> key = keyBytes;
    const auto result = QByteArray::fromBase64Encoding(text.mid(int(qstrlen(kPrefix))).toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    // Malformed base64 is refused, not skipped over. Nonce and tag alone take 28 bytes, and
    // exactly 28 is valid: it is an empty secret.
    if (!result || result.decoded.size() < kNonceBytes + kTagBytes)
        return std::nullopt;
    const QByteArray &decoded = result.decoded;
    const QByteArray nonce = decoded.left(kNonceBytes);
    QByteArray tag = decoded.right(kTagBytes);
    // What lies between nonce and tag: 33 decoded bytes leave 33 - 12 - 16 = 5.
    const QByteArray cipher = decoded.mid(kNonceBytes, decoded.size() - kNonceBytes - kTagBytes);
    QByteArray plain(cipher.size() + 16, '\0');
    CipherCtx c;
    int len = 0, total = 0;
    if (!c.ctx || EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) != 1
        || EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, reinterpret_cast<const unsigned char *>(key->constData()),
                              reinterpret_cast<const unsigned char *>(nonce.constData())) != 1
        || EVP_DecryptUpdate(c.ctx, reinterpret_cast<unsigned char *>(plain.data()), &len,
                             reinterpret_cast<const unsigned char *>(cipher.constData()), int(cipher.size())) != 1)
        return std::nullopt;
    total = len;
    // The tag must be set before the final step, which compares it. Until that succeeds the bytes
    // in plain are unverified, so they are returned only afterwards.
    if (EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) != 1
        || EVP_DecryptFinal_ex(c.ctx, reinterpret_cast<unsigned char *>(plain.data()) + total, &len) != 1)
        return std::nullopt;
    total += len;
    plain.truncate(total);
    return QString::fromUtf8(plain);
}

} // namespace

void setDisplayKeepAwake(bool on)
{
#ifdef PELICORE_HAVE_DBUS
    // The cookie identifies our request to the screen saver service and is needed to withdraw it.
    // Both values last between calls, so repeated calls with the same state send nothing more.
    static uint cookie = 0;
    static bool held = false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusInterface saver(QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                         QStringLiteral("org.freedesktop.ScreenSaver"), bus);
    if (!saver.isValid())
        return;
    if (on && !held) {
        QDBusReply<uint> reply = saver.call(QStringLiteral("Inhibit"), QStringLiteral("Pelicore"),
                                            QStringLiteral("Playing video"));
        // After a failed request held stays false, so the next call with on set tries again.
        if (reply.isValid()) {
            cookie = reply.value();
            held = true;
        }
    } else if (!on && held) {
        saver.call(QStringLiteral("UnInhibit"), cookie);
        held = false;
    }
#else
    Q_UNUSED(on);
#endif
}

QString videosFolder()
{
    QString home = qEnvironmentVariable("USERPROFILE");
    if (home.isEmpty())
        home = qEnvironmentVariable("HOME");
    if (home.isEmpty())
        home = QDir::homePath();
    // Trailing slashes would double up with the one added below: "/home/u//" becomes "/home/u" and
    // gives "/home/u/Videos/Pelicore".
    while (home.size() > 1 && home.endsWith(QLatin1Char('/')))
        home.chop(1);
    return home + QStringLiteral("/Videos/Pelicore");
}

void revealInFileManager(const QString &path)
{
#ifdef PELICORE_HAVE_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QDBusInterface fm(QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
                          QStringLiteral("org.freedesktop.FileManager1"), bus);
        if (fm.isValid()) {
            // ShowItems takes URIs, hence the conversion from a path. An error reply falls through
            // to xdg-open, which opens the folder without selecting the file.
            const QDBusMessage reply = fm.call(QStringLiteral("ShowItems"),
                                               QStringList{QUrl::fromLocalFile(path).toString()}, QString());
            if (reply.type() != QDBusMessage::ErrorMessage)
                return;
        }
    }
#endif
    // No file manager service: open the folder; arguments go straight to the program, no shell.
    QProcess::startDetached(QStringLiteral("xdg-open"), {QFileInfo(path).absolutePath()});
}

void *openLibrary(const char *fileName, QString *error)
{
    // Every symbol bound now, so a broken library fails here and not at a later
    // call; kept to itself so its names never mix with ours.
    void *library = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!library && error) {
        // dlerror() reports the latest failure and clears it, so it is read once, straight after
        // dlopen(). The caller's error text stays untouched on success.
        const char *reason = dlerror();
        *error = reason ? QString::fromLocal8Bit(reason) : QStringLiteral("cannot open %1").arg(QString::fromLocal8Bit(fileName));
    }
    return library;
}

void *librarySymbol(void *library, const char *symbol)
{
    // On Linux a null handle would make dlsym() search the libraries already loaded globally, so a
    // library that failed to open could seem to have the symbol.
    return library ? dlsym(library, symbol) : nullptr;
}

} // namespace platform
