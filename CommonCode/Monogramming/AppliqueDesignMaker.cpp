/*
 * Holds one replaceable maker function and forwards requests for applique designs to it, so
 * callers need not know how a design is built.
 */
#include "Monogramming/AppliqueDesignMaker.h"

#include "Fundamentals/InstalledSlot.h"

namespace QorSoftware::StitchEditing {

namespace {
InstalledSlot<AppliqueDesignMaker>& Slot()
{
    // A function-local static is constructed on first use, so a maker can be installed even during
    // static initialisation.
    static InstalledSlot<AppliqueDesignMaker> maker;
    return maker;
}
} // namespace

void SetAppliqueDesignMaker(AppliqueDesignMaker maker) { Slot().Set(std::move(maker)); }

std::unique_ptr<Qh4::IEmbSubDesign> CreateAppliqueDesign(
    const Qh4::IEmbSubDesign& base, const std::vector<CommonTypes::PointI>& outline, const std::vector<int>& pointTypes,
    const Qh4::CEmbThread& thread, int method, int pieceMargin, bool matchPlacementLine,
    const ShapeListObjects::SRunningStitch& running, const ShapeListObjects::SDoubleStitch& doubleStitch,
    const std::shared_ptr<const Qh4::AppliqueData>& applique)
{
    // Held locally so that the maker tested is the one called.
    const AppliqueDesignMaker maker = Slot().Get();
    if (!maker)
        return nullptr;
    return maker(base, outline, pointTypes, thread, method, pieceMargin, matchPlacementLine, running, doubleStitch,
                 applique);
}

} // namespace QorSoftware::StitchEditing
