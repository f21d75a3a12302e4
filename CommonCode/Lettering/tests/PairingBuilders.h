/*
 * Small factories that let a test write a contour with its children, or a cut between two contour
 * positions, as one expression.
 */
#pragma once
// Regions for the pairing tests: an outline with its holes.
#include "Lettering/GlyphonCreation/TTFProcessing/ContourPairing.h"

#include <vector>

namespace BaseMathFns {

inline CContourPairing Region(const CContour& outline, const std::vector<CContour>& holes = {})
{
    CContourPairing p;
    // The child slots are made first, because the loop below writes hole i into slot i.
    p.AllocateChildren(int(holes.size()));
    p.GetParent() = outline;
    for (size_t i = 0; i < holes.size(); ++i)
        p.GetChild(int(i)) = holes[i];
    return p;
}

inline CSimplificationPair Cut(int ca, double ta, int cb, double tb, int tag = 0)
{
    CSimplificationPair p;
    p.endA = CPositionDef(ca, ta);
    p.endB = CPositionDef(cb, tb);
    p.joinTag = tag;
    return p;
}

} // namespace BaseMathFns
