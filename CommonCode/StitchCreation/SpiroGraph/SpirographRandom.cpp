#include "StitchCreation/SpiroGraph/SpirographRandom.h"

#include <cstdlib>
#include <mutex>

namespace QorSoftware::StitchCreation {

namespace {
std::mutex g_mutex;
std::function<int()> g_source;
} // namespace

int SpirographRand()
{
    std::function<int()> source;
    {
        std::lock_guard lock(g_mutex);
        source = g_source;
    }
    return source ? source() : std::rand();
}

void SetSpirographRandomSource(std::function<int()> source)
{
    std::lock_guard lock(g_mutex);
    g_source = std::move(source);
}

} // namespace QorSoftware::StitchCreation
