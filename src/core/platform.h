#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Everything the operating system provides goes through here;
// platform_linux.cpp implements it.
namespace platform {

// Protects a secret so that only this user can read it back. The result is
// printable text. `dataDir` is the program's data folder (Linux keeps its key there).
QString protectSecret(const QString &plain, const QString &dataDir);
// The secret back, or nothing when `text` is not a protected value of this user.
std::optional<QString> unprotectSecret(const QString &text, const QString &dataDir);
// True when `text` looks like the output of protectSecret.
bool looksProtected(const QString &text);

// The key file of a data folder (secret.key), for the keyring's migration
// (secret_keyring.h): read it, remove it.
std::optional<QByteArray> readSecretKeyFile(const QString &dataDir);
bool removeSecretKeyFile(const QString &dataDir);
// From now on protectSecret uses the first of `keys` for `dataDir`, and
// unprotectSecret tries each (and the key file); empty: the key file alone.
void setPreparedSecretKeys(const QString &dataDir, const QList<QByteArray> &keys);
void clearPreparedSecretKeys();

// Keeps the display awake while `on`.
void setDisplayKeepAwake(bool on);

// The user's Videos folder with our own subfolder ("…/Videos/Pelicore"), using
// the platform's separators.
QString videosFolder();
// Shows the file selected in the system's file manager.
void revealInFileManager(const QString &path);

// Opens a shared library by file name (dlopen); nullptr when it
// cannot be opened, with the system's reason in `error`. It stays loaded.
void *openLibrary(const char *fileName, QString *error);
// The address of `symbol` in a library from openLibrary; nullptr when absent.
void *librarySymbol(void *library, const char *symbol);

} // namespace platform
