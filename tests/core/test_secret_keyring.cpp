#include "core/platform.h"
#include "core/secret_keyring.h"

#include "support/wait_for.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using platform::SecretKeyPlace;

// Where the key of stored secrets lives. Run twice by ctest: with a keyring
// of its own (PELICORE_TEST_KEYRING=1, gnome-keyring on a private session
// bus) and with no session bus at all, where the key file stays.
class TestSecretKeyring : public QObject
{
    Q_OBJECT
private:
    bool withKeyring = qEnvironmentVariableIntValue("PELICORE_TEST_KEYRING") == 1;

    static SecretKeyPlace prepare(const QString &dir)
    {
        auto task = platform::prepareSecretKey(dir, true, 10'000);
        return QCoro::waitFor(task);
    }
    static bool keyFileExists(const QString &dir) { return QFileInfo::exists(QDir(dir).filePath("secret.key")); }

private slots:
    void cleanup() { platform::forgetPreparedSecretKeys(); }

    void aNewFolderKeepsItsKeyWhereItCan()
    {
        QTemporaryDir dir;
        const SecretKeyPlace place = prepare(dir.path());
        QCOMPARE(place, withKeyring ? SecretKeyPlace::Keyring : SecretKeyPlace::File);
        // Without a keyring the key file comes with the first save, as before.
        QVERIFY(!keyFileExists(dir.path()));

        const QString stored = platform::protectSecret("hunter2", dir.path());
        QCOMPARE(platform::unprotectSecret(stored, dir.path()), std::optional<QString>("hunter2"));
        // Saving did not bring the key file back.
        QCOMPARE(keyFileExists(dir.path()), !withKeyring);

        // The next start finds the same key again.
        platform::forgetPreparedSecretKeys();
        QCOMPARE(prepare(dir.path()), place);
        QCOMPARE(platform::unprotectSecret(stored, dir.path()), std::optional<QString>("hunter2"));
    }

    void anExistingStoreMigratesWithoutRetyping()
    {
        QTemporaryDir dir;
        // A store from before: secrets under the key file.
        const QString stored = platform::protectSecret("s3cret", dir.path());
        QVERIFY(keyFileExists(dir.path()));

        QCOMPARE(prepare(dir.path()), withKeyring ? SecretKeyPlace::Moved : SecretKeyPlace::File);
        QCOMPARE(keyFileExists(dir.path()), !withKeyring);
        QCOMPARE(platform::unprotectSecret(stored, dir.path()), std::optional<QString>("s3cret"));

        platform::forgetPreparedSecretKeys();
        QCOMPARE(prepare(dir.path()), withKeyring ? SecretKeyPlace::Keyring : SecretKeyPlace::File);
        QCOMPARE(platform::unprotectSecret(stored, dir.path()), std::optional<QString>("s3cret"));
    }

    void aSecretSavedWithoutTheKeyringStillReads()
    {
        if (!withKeyring)
            QSKIP("needs the keyring");
        QTemporaryDir dir;
        QCOMPARE(prepare(dir.path()), SecretKeyPlace::Keyring);
        const QString inKeyring = platform::protectSecret("one", dir.path());
        // A run where the keyring did not answer: a new key file for a new secret.
        platform::forgetPreparedSecretKeys();
        const QString inFile = platform::protectSecret("two", dir.path());
        QVERIFY(keyFileExists(dir.path()));
        QCOMPARE(prepare(dir.path()), SecretKeyPlace::Keyring);
        QCOMPARE(platform::unprotectSecret(inKeyring, dir.path()), std::optional<QString>("one"));
        QCOMPARE(platform::unprotectSecret(inFile, dir.path()), std::optional<QString>("two"));
    }

    // A command that stores nothing leaves the folder and the keyring as they were.
    void withoutCreateNothingIsMade()
    {
        QTemporaryDir dir;
        auto task = platform::prepareSecretKey(dir.path(), false, 10'000);
        QCOMPARE(QCoro::waitFor(task), SecretKeyPlace::File);
        QVERIFY(QDir(dir.path()).isEmpty());
        // The next start that may make one puts it into the keyring when there is one.
        QCOMPARE(prepare(dir.path()), withKeyring ? SecretKeyPlace::Keyring : SecretKeyPlace::File);
    }

    void foldersKeepApartKeys()
    {
        QTemporaryDir a, b;
        prepare(a.path());
        prepare(b.path());
        const QString stored = platform::protectSecret("mine", a.path());
        QCOMPARE(platform::unprotectSecret(stored, b.path()), std::nullopt);
        QVERIFY(platform::keyringEntryName(a.path()) != platform::keyringEntryName(b.path()));
    }
};

QTEST_GUILESS_MAIN(TestSecretKeyring)
#include "test_secret_keyring.moc"
