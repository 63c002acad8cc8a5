#include "core/software_decoding.h"

#include <atomic>

namespace {
// Engines may read it from their own threads.
std::atomic<bool> g_softwareDecoding{false};
} // namespace

bool softwareDecoding()
{
    return g_softwareDecoding.load(std::memory_order_relaxed);
}

void setSoftwareDecoding(bool on)
{
    g_softwareDecoding.store(on, std::memory_order_relaxed);
}
