/*
 * Picks the client class for a profile by its kind() and hands it a shared const copy of the
 * profile. The static casts are unchecked, so kind() must match the object's real class.
 */
#include "models/profiles.h"
#include "services/backend_exception.h"
#include "services/iptv_backend.h"
#include "services/stalker_api.h"
#include "services/xtream_api.h"

std::unique_ptr<IptvBackend> ServiceProfile::createBackend() const
{
    switch (kind()) {
    case BackendKind::xtream:
        return std::make_unique<XtreamApi>(
            std::make_shared<const XtreamProfile>(static_cast<const XtreamProfile &>(*this)));
    case BackendKind::stalker:
        return std::make_unique<StalkerApi>(
            std::make_shared<const StalkerProfile>(static_cast<const StalkerProfile &>(*this)));
    }
    // Reached for a kind without a case above.
    throw BackendException(QStringLiteral("This kind of service is not supported by this version of Pelicore."));
}
