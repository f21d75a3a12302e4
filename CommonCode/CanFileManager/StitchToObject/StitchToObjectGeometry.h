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

// Integer midpoint, each coordinate's sum halved toward zero in 64 bits.
inline PointI Midpoint(const PointI& a, const PointI& b)
{
    return {int32_t((int64_t(a.x) + b.x) / 2), int32_t((int64_t(a.y) + b.y) / 2)};
}

// Distance from the point to the segment a-b (to its nearer end beyond either end).
double GetDistancePointToLine(const PointI& point, const PointI& a, const PointI& b);

} // namespace QorSoftware::StitchToCan

#include <vector>

namespace ShapeListObjects {
class MyObject;
class SFillStitch;
} // namespace ShapeListObjects

namespace QorSoftware::StitchToCan {

// Corners where the polyline turns by 80 degrees or more; the stretches between them
// fitted as curves. Both outputs are replaced.
void ConvertPolylineToCurve(const PointI* points, int count, double tolerance1, double tolerance2,
                            std::vector<PointI>& outPoints, std::vector<int>& outTypes);

// How closely two rasterised lines run side by side; 0 when they are not close.
int PercentageLineClose(const std::vector<PointI>& lineA, const std::vector<PointI>& lineB, double tolerance);

// Makes sharp outline points of the fill corners (and smooth points between very
// unequal edges); corners stay corners.
void CorrectCornerPoints(ShapeListObjects::SFillStitch* fill);

// The points of the object's groups of that name, their types and group sizes; null
// outputs are skipped.
void CollectObjectShapePoints(ShapeListObjects::MyObject* object, std::vector<PointI>* points,
                              std::vector<int>* types, std::vector<int>* groupSizes,
                              const char* group = "outline");

} // namespace QorSoftware::StitchToCan
