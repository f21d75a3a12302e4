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

void HideIrrelevantLongStitches(Qh4::IEmbSubDesign& design)
{
    LongStitchFinder finder;
    {
        std::lock_guard lock(g_mutex);
        finder = g_finder;
    }
    if (!finder)
        return;
    for (unsigned index : finder(design)) {
        if (index >= design.GetStitchCount())
            continue;
        Qh4::CEmbStitch s = design.GetStitchAt(index);
        if (s.visible) {
            s.visible = false;
            design.SetStitchAt(s, index);
        }
    }
}

} // namespace QorSoftware::StitchAlgorithms
