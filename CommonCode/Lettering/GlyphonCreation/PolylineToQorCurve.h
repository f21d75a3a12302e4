#pragma once
// Polylines (grown glyph outlines) to curves of corner-flag points, as the fill, satin
// line and running stitch objects store their outlines: a parallel type per point, 1
// for a corner and 0 for a curve point.
#include "Fundamentals/CommonTypes.h"

#include <utility>
#include <vector>

namespace QorSoftware::Lettering::GlyphonCreation {

using CommonTypes::PointI;

// Points and their types (1 corner, 0 curve point), of equal length.
using QorCurve = std::pair<std::vector<PointI>, std::vector<int>>;

// The curve fitted to the polyline; with refine, long straight stretches between two
// corners get curve points so that the stitch generators follow them closely.
QorCurve PolylineToQorCurve(const std::vector<PointI>& polyline, bool refine);

// The polyline itself, every point a corner.
QorCurve PolylineToQorCurve_JustCorners(const std::vector<PointI>& polyline);

namespace Details {

// A corner-to-corner stretch longer than this gets curve points.
inline constexpr double kRefineStretch = 40.0;
// Roughly one inserted point per this length, and at least kMinRefineDivisions parts.
inline constexpr double kRefineSpacing = 100.0;
inline constexpr int kMinRefineDivisions = 4;

// The refinement step of PolylineToQorCurve on a fitted curve, in place; a curve whose
// two vectors differ in length, or of fewer than two points, stays as it is.
void RefineCornerStretches(QorCurve& curve);

} // namespace Details

} // namespace QorSoftware::Lettering::GlyphonCreation
