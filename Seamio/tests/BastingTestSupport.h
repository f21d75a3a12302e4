#pragma once
// The basting settings the tests and benchmarks lay basting with: 6 mm
// stitches, a tie-in of three 1.5 mm stitches sewn twice, a cut at the end.
#include "Seamio/DesignElements/SDE_BastingHelper.h"

namespace bastingtest {

inline SDE_BastingHelper::Configuration_T Basting()
{
    SDE_BastingHelper::Configuration_T c;
    c.stitchLength = VFIXED(6000);
    c.startStitchLength = VFIXED(1500);
    c.cornerMergeLength = VFIXED(3000);
    c.tieOffLength = VFIXED(1000);
    c.minSharpDistance = VFIXED(3000);
    c.zigZagWidth = VFIXED(0);
    c.startStitchCount = 3;
    c.startStitchRepeat = 2;
    c.bastingCut = true;
    c.tripleStitch = false;
    c.cutAtEnd = true;
    return c;
}

} // namespace bastingtest
