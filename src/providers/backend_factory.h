#pragma once

#include "domain/profiles.h"
#include "providers/iptv_backend.h"

#include <memory>

// A new, not yet logged-in client for the service of `profile`.
std::unique_ptr<IptvBackend> createBackend(const ServiceProfile &profile);
