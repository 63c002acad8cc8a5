#pragma once

#include <QString>

#include <stdexcept>

// A service failure whose text is one sentence for the user.
class BackendException : public std::exception
{
public:
    explicit BackendException(QString message)
        : m_message(std::move(message)), m_utf8(m_message.toUtf8())
    {
    }
    // The sentence alone, shown unchanged.
    const QString &message() const noexcept { return m_message; }
    QString toString() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

class XtreamException : public BackendException
{
public:
    using BackendException::BackendException;
};
