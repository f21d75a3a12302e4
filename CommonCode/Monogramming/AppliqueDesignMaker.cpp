#include "Monogramming/AppliqueDesignMaker.h"

#include <mutex>

namespace QorSoftware::StitchEditing {

namespace {
std::mutex& Guard()
{
    static std::mutex m;
    return m;
}
AppliqueDesignMaker& Slot()
{
    static AppliqueDesignMaker maker;
    return maker;
}
} // namespace

void SetAppliqueDesignMaker(AppliqueDesignMaker maker)
{
    const std::lock_guard lock(Guard());
    Slot() = std::move(maker);
}

std::unique_ptr<Qh4::IEmbSubDesign> CreateAppliqueDesign(
    const Qh4::IEmbSubDesign& base, const std::vector<CommonTypes::PointI>& outline, const std::vector<int>& pointTypes,
    const Qh4::CEmbThread& thread, int method, int pieceMargin, bool matchPlacementLine,
    const ShapeListObjects::SRunningStitch& running, const ShapeListObjects::SDoubleStitch& doubleStitch,
    const std::shared_ptr<const Qh4::AppliqueData>& applique)
{
    AppliqueDesignMaker maker;
    {
        const std::lock_guard lock(Guard());
        maker = Slot();
    }
    if (!maker)
        return nullptr;
    return maker(base, outline, pointTypes, thread, method, pieceMargin, matchPlacementLine, running, doubleStitch,
                 applique);
}

} // namespace QorSoftware::StitchEditing
