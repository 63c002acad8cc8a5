#include "core/secret_keyring.h"

#include "core/platform.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>

#include <QCoro/QCoroSignal>

#include <openssl/rand.h>

#include <memory>

#ifdef PELICORE_HAVE_KEYCHAIN
#include <qt6keychain/keychain.h>
#endif

Q_LOGGING_CATEGORY(lcKeyring, "pelicore.keyring", QtInfoMsg)

namespace platform {

namespace {

constexpr int kKeyBytes = 32;
const QString kService = QStringLiteral("Pelicore");

enum class Answer { Found, NotFound, Unavailable };
struct ReadResult
{
    Answer answer = Answer::Unavailable;
    QByteArray key;
};

#ifdef PELICORE_HAVE_KEYCHAIN
// One job's answer, or nothing when the keyring did not answer in time (the
// job then deletes itself whenever it ends).
template<typename JobType>
QCoro::Task<std::optional<QKeychain::Error>> run(JobType *job, int timeoutMs)
{
    job->setAutoDelete(true);
    QPointer<JobType> guard(job);
    auto finished = qCoro(job, &QKeychain::Job::finished, std::chrono::milliseconds(timeoutMs));
    job->start();
    const auto done = co_await std::move(finished);
    if (!done || !guard)
        co_return std::nullopt;
    co_return job->error();
}
#endif

QCoro::Task<ReadResult> readKeyring(const QString &entry, int timeoutMs)
{
#ifdef PELICORE_HAVE_KEYCHAIN
    auto *job = new QKeychain::ReadPasswordJob(kService);
    job->setKey(entry);
    job->setInsecureFallback(false);
    // Read while the job is alive, as finished() arrives; kept apart from this
    // frame, which is gone when the answer comes after the time limit.
    auto data = std::make_shared<QByteArray>();
    QObject::connect(job, &QKeychain::Job::finished, job, [job, data] { *data = job->binaryData(); });
    const auto error = co_await run(job, timeoutMs);
    if (!error)
        co_return ReadResult{};
    if (*error == QKeychain::NoError)
        co_return ReadResult{Answer::Found, *data};
    if (*error == QKeychain::EntryNotFound)
        co_return ReadResult{Answer::NotFound, {}};
    co_return ReadResult{};
#else
    Q_UNUSED(entry);
    Q_UNUSED(timeoutMs);
    co_return ReadResult{};
#endif
}

QCoro::Task<bool> writeKeyring(const QString &entry, const QByteArray &key, int timeoutMs)
{
#ifdef PELICORE_HAVE_KEYCHAIN
    auto *job = new QKeychain::WritePasswordJob(kService);
    job->setKey(entry);
    job->setInsecureFallback(false);
    job->setBinaryData(key);
    const auto error = co_await run(job, timeoutMs);
    co_return error && *error == QKeychain::NoError;
#else
    Q_UNUSED(entry);
    Q_UNUSED(key);
    Q_UNUSED(timeoutMs);
    co_return false;
#endif
}

std::optional<QByteArray> newKey()
{
    QByteArray key(kKeyBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), kKeyBytes) != 1)
        return std::nullopt;
    return key;
}

} // namespace

QString keyringEntryName(const QString &dataDir)
{
    // One entry per data folder: tests and demos keep their own.
    return QStringLiteral("secret-key:") + QFileInfo(dataDir).absoluteFilePath();
}

void forgetPreparedSecretKeys()
{
    clearPreparedSecretKeys();
}

QCoro::Task<SecretKeyPlace> prepareSecretKey(QString dataDir, bool create, int timeoutMs)
{
    const QString entry = keyringEntryName(dataDir);
    const std::optional<QByteArray> file = readSecretKeyFile(dataDir);
    const ReadResult stored = co_await readKeyring(entry, timeoutMs);

    if (stored.answer == Answer::Found && stored.key.size() == kKeyBytes) {
        QList<QByteArray> keys{stored.key};
        if (file && *file == stored.key) {
            // A move that ended before the file was removed.
            removeSecretKeyFile(dataDir);
        } else if (file) {
            // Secrets saved while no keyring answered: still readable.
            keys << *file;
        }
        setPreparedSecretKeys(dataDir, keys);
        co_return SecretKeyPlace::Keyring;
    }
    if (stored.answer == Answer::NotFound && (file || create)) {
        const std::optional<QByteArray> key = file ? file : newKey();
        if (key && co_await writeKeyring(entry, *key, timeoutMs)) {
            // Removed only once the keyring gives the same key back.
            const ReadResult check = co_await readKeyring(entry, timeoutMs);
            if (check.answer == Answer::Found && check.key == *key) {
                setPreparedSecretKeys(dataDir, {*key});
                if (file) {
                    removeSecretKeyFile(dataDir);
                    qCInfo(lcKeyring, "The key of stored secrets moved into the keyring.");
                    co_return SecretKeyPlace::Moved;
                }
                co_return SecretKeyPlace::Keyring;
            }
        }
    }
    // No keyring (or it failed): the key file, as before, made by the first save.
    setPreparedSecretKeys(dataDir, {});
    co_return SecretKeyPlace::File;
}

} // namespace platform
