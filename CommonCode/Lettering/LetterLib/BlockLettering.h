#pragma once
// The laid-out text, taken as one box, mapped between the top and bottom polylines of a
// block envelope: across the box becomes a share of each polyline's length, down the
// box a blend of the two points found.
#include "Fundamentals/CommonTypes.h"

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace LetterLib {

using FloatPair = std::pair<float, float>;
using PolylineTopBottomTransformer = std::function<FloatPair(FloatPair)>;

// box: left, top, right, bottom. Each polyline needs two points; with fewer the
// transformer is empty.
PolylineTopBottomTransformer MakePolylineTopBottomTransformer(const std::array<float, 4>& box,
                                                              const std::vector<FloatPair>& top,
                                                              const std::vector<FloatPair>& bottom);

} // namespace LetterLib
