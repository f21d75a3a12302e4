#pragma once
// Small measures of stitch-to-object conversion, in design units and degrees.
#include "Fundamentals/CommonTypes.h"

namespace QorSoftware::StitchToCan {

using CommonTypes::PointI;

// The conversion's own value of pi, kept so that measured angles stay the same
// wherever they are compared with stored thresholds.
constexpr double kStitchToCanPi = 3.141592654;

// The direction's angle with the x difference as the arctangent's first argument, in
// [0, 360).
double Direction(const PointI& from, const PointI& to);
// The signed turn from one direction angle to another, -180 to 180.
double TurnBetween(double from, double to);

// Signed angle at b between the directions b->a and b->c, -180 to 180: +-180 where the
// path runs straight on, 0 where it doubles back.
double GetAngle(const PointI& a, const PointI& b, const PointI& c);

// Distance from the point to the segment a-b (to its nearer end beyond either end).
double GetDistancePointToLine(const PointI& point, const PointI& a, const PointI& b);

} // namespace QorSoftware::StitchToCan
