#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Answers of a service's guide calls kept on disk for a while, so that a new
// session shows the grid without asking again. Each answer is one file named
// by a hash of the account and the call, written whole or not at all; an
// unreadable file counts as none. Large answers are not kept, and the folder
// is trimmed, oldest first, when it holds too much.
class AnswerCache
{
public:
    using Call = QList<std::pair<QString, QString>>;

    static constexpr qint64 kMaxAnswerBytes = 16 * 1024 * 1024;
    static constexpr qint64 kMaxFolderBytes = 256 * 1024 * 1024;
    static constexpr int kMaxFiles = 4'000;

    // `account` tells one account's answers from another's; empty `dir`
    // keeps nothing.
    AnswerCache(QString dir, QString account);

    // The answer when one was kept less than `maxAgeSeconds` ago.
    std::optional<QJsonValue> get(const Call &call, qint64 maxAgeSeconds) const;
    void put(const Call &call, const QJsonValue &answer) const;

    QString fileOf(const Call &call) const;

private:
    void trim() const;

    QString m_dir;
    QString m_account;
};
