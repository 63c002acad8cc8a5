#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// Where the key that protects stored secrets lives. With a keyring (the
// desktop's Secret Service, through QtKeychain) the key is kept there and the
// key file of the data folder is removed; without one the key file stays, as
// before. A key file met while a keyring answers moves into it, so stored
// secrets keep reading back without the user typing them again.
namespace platform {

enum class SecretKeyPlace {
    File,     // no keyring answered: the key file of the data folder
    Keyring,  // the key was in the keyring already
    Moved,    // the key file's key went into the keyring now
};

// Finds the key for `dataDir` (resolved, not empty) and makes protectSecret
// and unprotectSecret use it for that folder from now on. Waits at most
// `timeoutMs` for each answer of the keyring. With `create`, a folder with no
// key yet gets a new one in the keyring; without (a command that stores
// nothing), nothing is made and a later save makes the key file as before.
QCoro::Task<SecretKeyPlace> prepareSecretKey(QString dataDir, bool create = true, int timeoutMs = 5000);

// The keyring entry's name for a data folder.
QString keyringEntryName(const QString &dataDir);

// Forgets the prepared keys (tests).
void forgetPreparedSecretKeys();

} // namespace platform
