#pragma once
// A sub-design as a flat line drawing: every sewn segment a one-pixel line in its
// thread's colour, optionally with a small mark on each needle point.
#include "Fundamentals/CommonTypes.h"
#include "Qh4/Drawing/EmbStitchDrawingParams.h"

#include <cstdint>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}

namespace QorSoftware {

// Sized from the stitch bounds at the zoom. A sub-design without stitches gives an
// empty picture (size 0 x 0).
void MakeSinglePixel2dBitmapFromDesign(const Qh4::IEmbSubDesign& design, float zoom, bool drawAppliques,
                                       std::vector<uint32_t>& pixels, CommonTypes::SizeI& size, uint32_t background,
                                       Qh4::BitmapFromDesignTransform* transform, float needlePointSize);

// Fitted into width x height. A sub-design without stitches leaves the background.
void MakeSinglePixel2dBitmapFromDesign(const Qh4::IEmbSubDesign& design, int width, int height, bool drawAppliques,
                                       std::vector<uint32_t>& pixels, uint32_t background,
                                       Qh4::BitmapFromDesignTransform* transform, float needlePointSize);

} // namespace QorSoftware
