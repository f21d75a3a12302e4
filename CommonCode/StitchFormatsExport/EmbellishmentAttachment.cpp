/*
 * Decides whether a set of designs that uses ribbon, yarn or beads crosses the limits of the
 * attachment's area on a large hoop. The cheap exits come first (skip flag, no designs, no such
 * thread, small hoop), and the bounds are compared last.
 */
#include "StitchFormatsExport/EmbellishmentAttachment.h"

#include "Qh4/Emb/ColourDataConversion.h"
#include "StitchList/DecorationThreads.h"

namespace QorSoftware::Export {

namespace {

constexpr int kLargeHoop = 2000;
constexpr int kMargin = 200;

bool CarriesEmbellishment(const Qh4::IEmbSubDesign& design)
{
    for (std::size_t i = 0; i < design.GetColourCount(); ++i) {
        // The thread is converted to its legacy form first because the three kind tests work on
        // legacy colour data.
        const ColourData legacy = Qh4::ConvertEmbellishmentThreadForLegacy(Qh4::ConvertEmbThreadToColourData(design.GetColour(i)));
        if (Qh4::IsRibbon(legacy) || Qh4::IsYarn(legacy) || Qh4::IsStringOfBeads(legacy))
            return true;
    }
    return false;
}

} // namespace

bool DesignNeedsRotationForEmbellishmentAttachment(CommonTypes::RectI b, bool skip, CommonTypes::SizeI size,
                                                   const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs)
{
    if (skip || designs.empty())
        return false;
    bool found = false;
    for (const auto& d : designs)
        if (d && CarriesEmbellishment(*d)) {
            found = true;
            break;
        }
    if (!found)
        return false;
    const int halfW = size.width / 2;
    const int halfH = size.height / 2;
    // One side of 2000 or more is enough to go on to the bounds test.
    if (2 * halfH < kLargeHoop && 2 * halfW < kLargeHoop)
        return false;
    // The hoop turned a quarter: halfH across, halfW down; no margin at the top.
    const auto outsideAcross = [&](int x) { return x < kMargin - halfH || x > halfH - kMargin; };
    const auto outsideDown = [&](int y) { return y < -halfW || y > halfW - kMargin; };
    // For a 2400 x 3600 hoop the half sizes are 1200 and 1800, so x may run from -1600 to 1600 and
    // y from -1200 to 1000, limits included; one edge beyond them gives true.
    return outsideAcross(b.left) || outsideAcross(b.right) || outsideDown(b.top) || outsideDown(b.bottom);
}

} // namespace QorSoftware::Export
