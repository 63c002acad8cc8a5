#pragma once

#include "providers/stalker/stalker_api.h"
#include "support/fake_portal.h"
#include "support/wait_for.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

// Shared by the Stalker client tests: a client for a fake portal with short
// limits, and helpers that run one call to completion.
namespace stalkertest {

inline std::shared_ptr<StalkerProfile> profileFor(const QString &portal, const QString &mac = QStringLiteral("00:1a:79:00:00:01"))
{
    auto p = std::make_shared<StalkerProfile>();
    p->portal = portal;
    p->mac = mac;
    return p;
}

inline StalkerApi::Timing shortTiming()
{
    StalkerApi::Timing t;
    t.requestTimeout = std::chrono::milliseconds(3000);
    t.handshakeTimeout = std::chrono::milliseconds(3000);
    t.probeTimeout = std::chrono::milliseconds(3000);
    return t;
}

inline std::unique_ptr<StalkerApi> clientFor(const FakePortal &portal)
{
    return std::make_unique<StalkerApi>(profileFor(portal.baseUrl()), shortTiming());
}

// Runs the task to its end and hands back its result or rethrows its failure.
template <typename T>
T run(QCoro::Task<T> &&task)
{
    return waitFor(std::move(task), 120'000);
}

// A client that has logged in to the portal, with the portal's record of
// calls cleared.
inline std::unique_ptr<StalkerApi> loggedIn(FakePortal &portal)
{
    auto api = clientFor(portal);
    run(api->login());
    portal.calls.clear();
    return api;
}

// The StalkerException a call ends with, or none when it succeeds.
template <typename T>
std::optional<StalkerException> failureOf(QCoro::Task<T> &&task)
{
    try {
        run(std::move(task));
    } catch (const StalkerException &e) {
        return e;
    }
    return std::nullopt;
}

} // namespace stalkertest
