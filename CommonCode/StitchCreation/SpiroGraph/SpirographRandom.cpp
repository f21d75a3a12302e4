/*
 * A draw comes from the installed function when there is one and from std::rand() otherwise.
 * Setter and draw meet in one slot, created on first use.
 */
#include "StitchCreation/SpiroGraph/SpirographRandom.h"

#include "Fundamentals/InstalledSlot.h"

#include <cstdlib>

namespace QorSoftware::StitchCreation {

namespace {
InstalledSlot<std::function<int()>>& Source()
{
    static InstalledSlot<std::function<int()>> source;
    return source;
}
} // namespace

int SpirographRand()
{
    const std::function<int()> source = Source().Get();
    return source ? source() : std::rand();
}

void SetSpirographRandomSource(std::function<int()> source) { Source().Set(std::move(source)); }

} // namespace QorSoftware::StitchCreation
