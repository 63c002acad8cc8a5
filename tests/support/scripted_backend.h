/*
 * Lets a test decide the outcome and timing of logins made through AppState. The factory turns a
 * profile into a client that carries its id, and the clients of one factory share a single
 * ScriptedLogins, which records attempts and holds the outcomes. That object must outlive any use
 * of the factory, which captures it by raw pointer.
 */
#pragma once

#include "providers/backend_exception.h"
#include "providers/stalker/stalker_profile.h"
#include "providers/xtream/xtream_profile.h"
#include "state/app_state.h"
#include "support/empty_backend.h"

#include <QMap>
#include <QObject>
#include <QStringList>
#include <QCoro/QCoroSignal>

#include <memory>

// Service clients for screen tests: each login succeeds, or fails with the
// sentence set for its service's id; with `hold` set, logins wait until
// release() (or until their client is disposed).
class ScriptedLogins : public QObject
{
    Q_OBJECT
public:
    QMap<QString, QString> failures;  // profile id -> failure sentence
    // Read once as a login begins. Clearing it directly wakes nobody, since waiting logins listen
    // for released().
    bool hold = false;
    QStringList attempts;             // profile ids, in order
    AccountInfo account;

    void release()
    {
        // Cleared before the signal, so a login begun or a client disposed in response neither
        // waits nor releases again.
        hold = false;
        emit released();
    }
    AppState::BackendFactory factory();

signals:
    void released();
};

class ScriptedBackend : public EmptyBackend
{
public:
    ScriptedBackend(ScriptedLogins *logins, QString id) : m_logins(logins), m_id(std::move(id)) {}

    QCoro::Task<AccountInfo> login() override
    {
        // Copied to locals because the client may be destroyed while login() is suspended; nothing
        // after the wait touches its members.
        QPointer<ScriptedLogins> logins = m_logins;
        const QString id = m_id;
        logins->attempts << id;
        if (logins->hold)
            co_await qCoro(logins.data(), &ScriptedLogins::released);
        if (!logins)
            throw BackendException(QStringLiteral("The test ended."));
        // Looked up after the wait, so a test can still change the outcome of a held login.
        if (logins->failures.contains(id))
            throw BackendException(logins->failures.value(id));
        co_return logins->account;
    }
    void dispose() override
    {
        // Disposing one client lets every held login continue, not just its own.
        if (m_logins && m_logins->hold)
            m_logins->release();
    }

private:
    QPointer<ScriptedLogins> m_logins;
    QString m_id;
};

inline AppState::BackendFactory ScriptedLogins::factory()
{
    return [this](const ServiceProfile &profile) -> std::unique_ptr<IptvBackend> {
        return std::make_unique<ScriptedBackend>(this, profile.id());
    };
}

inline ServiceProfilePtr xtreamProfile(const QString &user, const QString &host = QStringLiteral("tv.example.com"))
{
    auto p = std::make_shared<XtreamProfile>();
    p->host = host;
    p->username = user;
    p->password = QStringLiteral("pw-") + user;
    return p;
}

inline ServiceProfilePtr stalkerProfile(const QString &mac, const QString &portal = QStringLiteral("http://portal.example.com/c/"),
                                        const QString &serial = QString())
{
    auto p = std::make_shared<StalkerProfile>();
    p->portal = portal;
    p->mac = mac;
    p->serial = serial;
    return p;
}
