#pragma once
// The colour rules of the machine writers: a colour change stands where the previous
// colour ended and a normal stitch leads to where the new colour begins; no jumps;
// stops and trims on the previous stitch.
#include "StitchFormats/SimpleDesign.h"

#include <vector>

namespace QorSoftware::StitchAlgorithms {

template <class Stitch, class Colour>
void ConvertStitchesToOldColourRules(std::vector<Stitch>& stitches, std::vector<Colour>& colours);

template <>
void ConvertStitchesToOldColourRules<CAbsStitch, ColourData>(std::vector<CAbsStitch>& stitches,
                                                              std::vector<ColourData>& colours);

} // namespace QorSoftware::StitchAlgorithms
