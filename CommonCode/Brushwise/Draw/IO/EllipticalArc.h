#pragma once
// The elliptical arcs of SVG path data: the endpoint form turned into the centre form,
// with start and sweep in whole degrees, and the arc as cardinal points or Bézier
// triples.
#include "Brushwise/Draw/PathBase.h"

#include <utility>
#include <vector>

namespace QorSoftware::Brushwise {

struct ArcInfo {
    double centreX = 0, centreY = 0;
    double axisX = 0, axisY = 0; // the first semi-axis, rotated
    double axisRatio = 0; // ry / rx, corrected radii
    double startAngle = 0, sweepAngle = 0; // radians
    double sweepDegrees = 0, startDegrees = 0; // whole degrees
};

// Radii 0 and equal end points never reach it (the path draws a line or nothing); it
// stays finite for them all the same.
ArcInfo CalculateArcInfo(PointF start, PointF end, double rx, double ry, int rotation, int largeArc, int sweep);

std::pair<std::vector<PointF>, std::vector<StatesBezierPoint>> MakeBezierCurvesForArc(
    PointF start, PointF end, double rx, double ry, int rotation, int largeArc, int sweep);

} // namespace QorSoftware::Brushwise
