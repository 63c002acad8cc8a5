#pragma once

#include <QString>

#include <stdexcept>

// A download failure whose text is one sentence for the user (or the literal
// "cancelled", which never reaches the user).
class DownloadException : public std::exception
{
public:
    explicit DownloadException(QString message)
        : m_message(std::move(message)), m_utf8(m_message.toUtf8())
    {
    }
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
