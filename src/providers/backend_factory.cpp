/*
 * Looks up the profile's service kind, which makes the client.
 */
#include "providers/backend_factory.h"

#include "providers/service_kind.h"

std::unique_ptr<IptvBackend> createBackend(const ServiceProfile &profile)
{
    return serviceKind(profile.kind()).createClient(profile);
}
