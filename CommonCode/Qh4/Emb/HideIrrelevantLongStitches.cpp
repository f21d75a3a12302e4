/*
 * Runs the installed finder over a design and copies its answer into the stitches' visible flags,
 * reporting just real differences as changes.
 */
#include "Qh4/Emb/HideIrrelevantLongStitches.h"

#include "Fundamentals/InstalledSlot.h"

namespace QorSoftware::StitchAlgorithms {

namespace {
InstalledSlot<LongStitchFinder>& Finder()
{
    // Built on first use, so a finder can be installed even while other static objects are still
    // being initialised.
    static InstalledSlot<LongStitchFinder> finder;
    return finder;
}
} // namespace

void SetIrrelevantLongStitchFinder(LongStitchFinder finder) { Finder().Set(std::move(finder)); }

bool HasIrrelevantLongStitchFinder() { return bool(Finder().Get()); }

void HideIrrelevantLongStitches(Qh4::IEmbSubDesign& design, int passes)
{
    const LongStitchFinder finder = Finder().Get();
    if (!finder || passes <= 0)
        return;
    const std::vector<uint8_t> flags = finder(design, passes);
    // The lambda below indexes flags by stitch without a check, so the lengths must match first.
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
