#include "StitchAlgorithms/DesignCutter/BeadStitches.h"

namespace QorSoftware::StitchAlgorithmsQh4 {

namespace {
std::shared_ptr<const IStitchesForBeads>& Maker()
{
    static std::shared_ptr<const IStitchesForBeads> maker;
    return maker;
}
} // namespace

void SetStitchesForBeadsMaker(std::shared_ptr<const IStitchesForBeads> maker) { Maker() = std::move(maker); }

std::unique_ptr<Qh4::IEmbSubDesign> InstalledStitchesForBeads(const Qh4::RecreationParams::CEmbBeadParam& beads,
                                                              bool along, optional<unsigned> option)
{
    const std::shared_ptr<const IStitchesForBeads> maker = Maker();
    if (!maker)
        return nullptr;
    return maker->StitchesForBeads(beads, along, option);
}

} // namespace QorSoftware::StitchAlgorithmsQh4
