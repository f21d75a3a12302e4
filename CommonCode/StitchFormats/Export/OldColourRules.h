#pragma once
// The two colour rules of the legacy stitch list, the one place of this stitch
// algorithm until the stitch-algorithm module takes it. Old rules (the machine
// writers'): a colour change stands where the previous colour ended and a normal
// stitch leads to where the new colour begins; no jumps; stops and trims on the
// previous stitch. New rules (what the readers hand out): jumps removed, stops and
// trims on the point where the needle is, and each colour block's colour change on
// its first needle point.
#include "StitchFormats/SimpleDesign.h"

#include <vector>

namespace QorSoftware::StitchAlgorithms {

template <class Stitch, class Colour>
void ConvertStitchesToOldColourRules(std::vector<Stitch>& stitches, std::vector<Colour>& colours);

template <>
void ConvertStitchesToOldColourRules<CAbsStitch, ColourData>(std::vector<CAbsStitch>& stitches,
                                                              std::vector<ColourData>& colours);

void ConvertStitchesToNewColourRules(std::vector<CAbsStitch>& stitches, std::vector<ColourData>& colours);

} // namespace QorSoftware::StitchAlgorithms
