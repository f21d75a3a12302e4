#pragma once
// Regions for the pairing tests: an outline with its holes.
#include "Lettering/GlyphonCreation/TTFProcessing/ContourPairing.h"

#include <vector>

namespace BaseMathFns {

inline CContourPairing Region(const CContour& outline, const std::vector<CContour>& holes = {})
{
    CContourPairing p;
    p.AllocateChildren(int(holes.size()));
    p.GetParent() = outline;
    for (size_t i = 0; i < holes.size(); ++i)
        p.GetChild(int(i)) = holes[i];
    return p;
}

} // namespace BaseMathFns
