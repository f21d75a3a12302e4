/*
 * Keeps one program-wide maker of bead stitches and passes requests on to it, giving null while
 * none is installed.
 */
#include "StitchAlgorithms/DesignCutter/BeadStitches.h"

namespace QorSoftware::StitchCreation::Beads {

namespace {
std::shared_ptr<const IStitchesForBeads>& Maker()
{
    static std::shared_ptr<const IStitchesForBeads> maker;
    return maker;
}
} // namespace

void SetStitchesForBeadsMaker(std::shared_ptr<const IStitchesForBeads> maker) { Maker() = std::move(maker); }

std::unique_ptr<Qh4::IEmbSubDesign> StitchesForBeads(const Qh4::RecreationParams::CEmbBeadParam& beads, bool along,
                                                     optional<unsigned> colour)
{
    // Holding its own share keeps the maker alive through the call, even if another is installed
    // meanwhile.
    const std::shared_ptr<const IStitchesForBeads> maker = Maker();
    if (!maker)
        return nullptr;
    return maker->StitchesForBeads(beads, along, colour);
}

} // namespace QorSoftware::StitchCreation::Beads
