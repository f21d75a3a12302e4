/*
 * Hands out 64-bit ids by counting up from a random start that is set once per process, on first
 * use.
 */
#include "EmbroideryEditing/DesignElements/ElementInterfaces.h"

#include <atomic>
#include <cerrno>
#include <mutex>
#include <random>
#include <sys/random.h>

namespace QorSoftware::EmbroideryEditing {

namespace {

std::atomic<uint64_t> g_uniqueID{0};
std::once_flag g_seeded;

uint64_t RandomSeed()
{
    uint64_t seed = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&seed);
    size_t got = 0;
    while (got < sizeof seed) {
        // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
        // continues where it stopped; other errors lead to std::random_device.
        const ssize_t n = getrandom(bytes + got, sizeof seed - got, 0);
        if (n > 0)
            got += size_t(n);
        else if (n < 0 && errno != EINTR)
            break;
    }
    if (got < sizeof seed)
        seed = std::random_device{}() ^ (uint64_t(std::random_device{}()) << 32);
    return seed;
}

} // namespace

uint64_t GenerateUniqueID()
{
    std::call_once(g_seeded, [] { g_uniqueID.store(RandomSeed(), std::memory_order_relaxed); });
    // fetch_add returns the old value, so a seed of 41 gives 42, then 43.
    return g_uniqueID.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace QorSoftware::EmbroideryEditing
