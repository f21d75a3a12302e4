#pragma once
// Perspective correction: a marked quadrilateral of the picture becomes an upright
// rectangle, with an explicit, aspect-derived or estimated output size.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Graphics/ColourMap32bit.h"

#include <array>
#include <memory>

namespace QorSoftware::Graphics {

using CommonTypes::PointF;
// Top-left, top-right, bottom-right, bottom-left of the wanted rectangle.
using PerspectiveCorners = std::array<PointI, 4>;

struct PerspectiveSizeAuto {
    float bias = 0;  // -1..1: below 0 lengthens the height, above 0 the width
    float scale = 1; // factor on the linear size
    SizeI CalculateTargetImageSize(const PerspectiveCorners& corners, SizeI sourceSize) const;
};

struct PerspectiveParams {
    int32_t interpolation = 0; // 0 nearest, 1 bilinear
    optional<SizeI> targetSize;
    optional<double> aspectRatio; // width / height
    optional<PerspectiveSizeAuto> autoSize;
    bool premultipliedOutput = false;
};

// Nothing for an unknown interpolation, no size rule, an empty source or a singular mapping.
std::unique_ptr<CColourMap32bit> PerspectiveTransform(const CColourMap32bit& source, PerspectiveCorners corners,
                                                      const PerspectiveParams& params);
SizeI EstimateDestImageSize(const PerspectiveCorners& corners, PointF principalPoint);
// Corners that go round one way, no three on a line: the only ones that a rectangle
// seen in perspective can give, and the only ones the size estimate is made for.
bool IsConvexQuadrilateral(const PerspectiveCorners& corners);
// Bilinear straightening into `target` with premultiplied output; nothing when a side of
// the target is below 1 or above `maximumSide` (the estimate can be huge near a line).
std::unique_ptr<CColourMap32bit> StraightenBilinear(const CColourMap32bit& source, const PerspectiveCorners& corners,
                                                    SizeI target, int32_t maximumSide);

namespace CPerspectiveTransform {
std::unique_ptr<CColourMap32bit> Map(const CColourMap32bit& source, SizeI target, const PerspectiveCorners& corners,
                                     bool bilinear, bool premultipliedOutput);
// Entry qy + 8 qx: weights of top-left, top-right, bottom-left, bottom-right summing to 256.
const std::array<std::array<uint16_t, 4>, 64>& BilinearWeights();
} // namespace CPerspectiveTransform

} // namespace QorSoftware::Graphics
