#pragma once

#include "providers/backend_exception.h"

// A Stalker portal failure. `transient` marks failures that may pass by
// themselves (time-outs, network errors, busy or failing servers);
// `reauth` marks a portal saying the authorisation failed.
class StalkerException : public BackendException
{
public:
    explicit StalkerException(QString message, bool transient = false, bool reauth = false)
        : BackendException(std::move(message)), m_transient(transient), m_reauth(reauth)
    {
    }
    bool transient() const noexcept { return m_transient; }
    bool reauth() const noexcept { return m_reauth; }

private:
    bool m_transient;
    bool m_reauth;
};

// Nothing answered at the address (time-out, refused connection, TLS).
class StalkerUnreachable : public StalkerException
{
public:
    using StalkerException::StalkerException;
};

// The address answered with an HTTP failure status.
class StalkerHttpStatus : public StalkerException
{
public:
    using StalkerException::StalkerException;
};

// The portal answered a link request without a link ("nothing_to_play",
// "link_fault", an empty command). Callers may still play a command that
// names its stream directly.
class StalkerLinkRefused : public StalkerException
{
public:
    using StalkerException::StalkerException;
};

// The portal named a stream by an address that may not be opened (a local
// file, a player pseudo-protocol). Not transient; nothing else of that
// answer is tried.
class StalkerAddressRefused : public StalkerException
{
public:
    using StalkerException::StalkerException;
};

// The client was disposed while a call was in flight. Whoever dropped the
// client no longer wants the answer; like every failure of a client it is
// a BackendException, with the sentence the Xtream client uses.
class StalkerClosed : public BackendException
{
public:
    StalkerClosed() : BackendException(QStringLiteral("The connection to the server was closed.")) {}
};
