#pragma once
// A freehand stroke (the mouse positions the drawing tool collected) made into one curve
// of a corner/non-corner curve path: a smooth curve fitted within a tolerance, or a
// chain of short straight pieces from corner to corner.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <vector>

namespace QorSoftware::Brushwise {

class CQorCurvePath;

// Largest distance and largest average distance (pixels) of the fitted curve from the
// stroke: 0 is (2, 1), 1 (6, 1.5), 2 (8, 3), 3 (15, 6). Any other value keeps the
// rounded mouse points as they are.
enum class EQorCurveFit : std::int32_t { Fine = 0, Medium = 1, Coarse = 2, Coarsest = 3 };
// 1 makes the stroke straight pieces between its corners (the fit is then ignored);
// any other value fits.
enum class EAddCurveStraightLineMethod : std::int32_t { Fit = 0, StraightPieces = 1 };

// A stroke whose pixel line would be longer than this is refused: its points may lie
// up to kPixelCoordinateLimit apart.
inline constexpr std::int64_t kFreehandLargestPixelCount = 4000000;

// True when one curve was appended; false (the path unchanged) for no points, an
// empty pixel line, fewer than two corners with straight pieces, a result of fewer
// than two or of two equal points, or a point past kPixelCoordinateLimit or not a number.
bool AddCurveFromMousePointsWithSmoothing(CQorCurvePath& path, const std::vector<CommonTypes::PointF>& mousePoints,
                                          EQorCurveFit fit, EAddCurveStraightLineMethod method);

// Consecutive points joined by Bresenham runs, a pixel repeating the one before it
// dropped; a single point gives none. Empty as well when the line would exceed
// kFreehandLargestPixelCount pixels.
std::vector<CommonTypes::PointI> JoinIntoPixelLine(const std::vector<CommonTypes::PointI>& points);

} // namespace QorSoftware::Brushwise
