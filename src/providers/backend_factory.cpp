/*
 * Turns a stored profile into the matching service client, chosen by the profile's kind.
 */
#include "providers/backend_factory.h"

#include "providers/backend_exception.h"
#include "providers/m3u/m3u_api.h"
#include "providers/stalker/stalker_api.h"
#include "providers/xtream/xtream_api.h"

std::unique_ptr<IptvBackend> createBackend(const ServiceProfile &profile)
{
    switch (profile.kind()) {
    case BackendKind::xtream:
        // The cast is unchecked, so kind() must match the object's real class. The client gets its
        // own const copy and does not depend on the caller's profile staying alive.
        return std::make_unique<XtreamApi>(
            std::make_shared<const XtreamProfile>(static_cast<const XtreamProfile &>(profile)));
    case BackendKind::stalker:
        return std::make_unique<StalkerApi>(
            std::make_shared<const StalkerProfile>(static_cast<const StalkerProfile &>(profile)));
    case BackendKind::m3u:
        return std::make_unique<M3uApi>(
            std::make_shared<const M3uProfile>(static_cast<const M3uProfile &>(profile)));
    }
    throw BackendException(QStringLiteral("This kind of service is not supported by this version of Pelicore."));
}
