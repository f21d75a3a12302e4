#pragma once
// Cubic glyph pieces turned into quadratic ones, adaptively: a cubic that one quadratic
// follows closely becomes one; otherwise end pieces are cut off and the middle goes
// round again, at most five levels deep.
#include "Fundamentals/CommonTypes.h"

#include <vector>

namespace QorSoftware::Lettering {

using CommonTypes::PointF;

// Levels that may still split; the middle part reached below them becomes one quadratic.
constexpr int kMaxCubicSplitDepth = 5;

// De Casteljau at t into the pieces [0, t] and [t, 1]; the outputs stay as they were
// unless the cubic holds exactly four points and t lies in [0, 1].
void SplitCubicBezierCurve(const std::vector<PointF>& cubic, double t, std::vector<PointF>& first,
                           std::vector<PointF>& second);

// The cubic at positions i..i+3 of `points` replaced in place by its start followed by
// groups (C, C, E): each quadratic's control point twice and its end.
void ConvertCubicBezierToQuadraticBezierAdaptive(std::vector<PointF>& points, int i, int depth);

} // namespace QorSoftware::Lettering
