/*
 * Stores each answer as a JSON object holding the answer and the second it was kept, and judges
 * its age from that stored time. get and put share no state in memory: they meet only through the
 * file name that fileOf derives from the account and the call. Every failure is silent, so get
 * gives nothing and put keeps nothing new. Now and then a successful put also runs trim, which
 * goes by the files' own dates.
 */
#include "providers/answer_cache.h"

#include "core/clock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>

namespace {

constexpr QFileDevice::Permissions kPrivateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kPrivateFolder = kPrivateFile | QFileDevice::ExeOwner;
const QString kSuffix = QStringLiteral(".answer");

qint64 nowSeconds()
{
    return Clock::current().now().toSecsSinceEpoch();
}

} // namespace

AnswerCache::AnswerCache(QString dir, QString account) : m_dir(std::move(dir)), m_account(std::move(account)) {}

QString AnswerCache::fileOf(const Call &call) const
{
    // The order of the pairs counts: account "a" with x=1, y=2 hashes "a\nx=1\ny=2", and the same
    // pairs swapped name another file.
    QByteArray key = m_account.toUtf8();
    for (const auto &[name, value] : call)
        key += '\n' + name.toUtf8() + '=' + value.toUtf8();
    return m_dir + QLatin1Char('/')
        + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(32)) + kSuffix;
}

std::optional<QJsonValue> AnswerCache::get(const Call &call, qint64 maxAgeSeconds) const
{
    if (m_dir.isEmpty())
        return std::nullopt;
    QFile file(fileOf(call));
    // The size is checked before reading, so an oversized file is never brought into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxAnswerBytes + 1024)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject stored = doc.object();
    const QJsonValue fetched = stored.value(QLatin1String("fetched"));
    // A kept null is still an answer, so the test is for the key, not for its value.
    if (!fetched.isDouble() || !stored.contains(QLatin1String("answer")))
        return std::nullopt;
    // With a limit of 60 seconds an age of 59 is served and 60 is not; a limit of 0 serves
    // nothing.
    const qint64 age = nowSeconds() - qint64(fetched.toDouble());
    // A copy from the future (the clock went back) is not trusted either.
    if (age < 0 || age >= maxAgeSeconds)
        return std::nullopt;
    return stored.value(QLatin1String("answer"));
}

void AnswerCache::put(const Call &call, const QJsonValue &answer) const
{
    if (m_dir.isEmpty() || !QDir().mkpath(m_dir) || !QFile::setPermissions(m_dir, kPrivateFolder))
        return;
    const QByteArray text =
        QJsonDocument(QJsonObject{{QStringLiteral("fetched"), double(nowSeconds())}, {QStringLiteral("answer"), answer}})
            .toJson(QJsonDocument::Compact);
    // The limit covers the whole text, wrapper included. An earlier copy for the same call stays
    // in place.
    if (text.size() > kMaxAnswerBytes)
        return;
    QSaveFile file(fileOf(call));
    // Permissions are narrowed before any text is written. Returning without commit leaves the old
    // file untouched.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kPrivateFile))
        return;
    file.write(text);
    // Listing the folder costs a little: every few answers is enough.
    static int puts = 0;
    // The counter is shared by all caches of the process and moves only on a successful commit:
    // the 1st trims, then the 33rd.
    if (file.commit() && puts++ % 32 == 0)
        trim();
}

void AnswerCache::trim() const
{
    QFileInfoList files = QDir(m_dir).entryInfoList({QStringLiteral("*") + kSuffix}, QDir::Files, QDir::Time);
    qint64 total = 0;
    int count = 0;
    // Newest first: what passes the limits from there on goes.
    for (const QFileInfo &f : std::as_const(files)) {
        // Removed files still count, so everything older goes too. Sixteen files of 16 MiB fill
        // the limit exactly and stay; a seventeenth goes.
        total += f.size();
        ++count;
        if (count > kMaxFiles || total > kMaxFolderBytes)
            QFile::remove(f.absoluteFilePath());
    }
}
