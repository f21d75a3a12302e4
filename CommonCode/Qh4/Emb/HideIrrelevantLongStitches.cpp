#include "Qh4/Emb/HideIrrelevantLongStitches.h"

#include <mutex>

namespace QorSoftware::StitchAlgorithms {

namespace {
std::mutex g_mutex;
LongStitchFinder g_finder;
} // namespace

void SetIrrelevantLongStitchFinder(LongStitchFinder finder)
{
    std::lock_guard lock(g_mutex);
    g_finder = std::move(finder);
}

bool HasIrrelevantLongStitchFinder()
{
    std::lock_guard lock(g_mutex);
    return bool(g_finder);
}

void HideIrrelevantLongStitches(Qh4::IEmbSubDesign& design, int passes)
{
    LongStitchFinder finder;
    {
        std::lock_guard lock(g_mutex);
        finder = g_finder;
    }
    if (!finder || passes <= 0)
        return;
    const std::vector<uint8_t> flags = finder(design, passes);
    if (flags.size() != design.GetStitchCount())
        return;
    design.MutateStitches([&](Qh4::CEmbStitch& s, unsigned index, unsigned) {
        const bool visible = flags[index] != 0;
        if (s.visible == visible)
            return Qh4::MutateDidChange::Unchanged;
        s.visible = visible;
        return Qh4::MutateDidChange::Changed;
    });
}

} // namespace QorSoftware::StitchAlgorithms
