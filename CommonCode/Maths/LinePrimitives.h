#pragma once
// Distances to segments and lines, segment meeting tests, angles at vertices and the
// removal of one self-crossing of an outline. Nothing here allocates.
#include "Fundamentals/CommonTypes.h"

namespace QorSoftware::Maths {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectF;

struct DistanceToLineResult {
    bool valid = false;
    double distance = 0.0; // to the infinite line
    double position = 0.0; // foot of the perpendicular: 0 at the first point, 1 at the second
};

double DistanceBetween2Points(PointI a, PointI b);

// Distance from (px, py) to the segment, or fallback when the foot of the perpendicular
// lies outside it or the segment is shorter than 1e-8. t receives the foot's position
// (0.5 when the segment is too short).
double GetSmallestDistanceToLine(double x1, double y1, double x2, double y2, double px, double py, double fallback,
                                 double* t = nullptr);
double GetSmallestDistanceToLine(PointI a, PointI b, PointI p, double fallback);

DistanceToLineResult GetSmallestDistanceToLine2(double x1, double y1, double x2, double y2, double px, double py);
DistanceToLineResult GetSmallestDistanceToLine2(PointI a, PointI b, PointI p);
DistanceToLineResult GetSmallestDistanceToLine(PointF a, PointF b, PointF p);

// Closed segments meet, end points included; parallel and collinear segments never do.
bool LineIntersect(PointI a0, PointI a1, PointI b0, PointI b1);
// 0: a segment is too short or the lines are parallel (x, y untouched); otherwise x, y
// receive the crossing of the lines and the result is 1 when it lies on both segments, else 2.
int LineIntersectExt(PointI a0, PointI a1, PointI b0, PointI b1, double& x, double& y);

// Whether the segment crosses an edge of the closed polyline; edges sharing a vertex
// with the segment never count.
bool LineIntersectWithPolyline(const PointI* points, const int& count, PointI p0, PointI p1);

// Whether the segment enters the rectangle (left/top edges inside, right/bottom outside).
bool LineCrossRectangle(PointF p1, PointF p2, const RectF& r);

// Removes the first crossing found by reversing the run between the crossing segments.
bool HandleIntersectedPolygon(PointI* points, int n);

bool IsLineSameAngle(int angleDegrees, PointI p0, PointI p1, int toleranceDegrees);
// Cosine of the angle at the vertex, squared, with the cosine's sign.
double SignedDotProductSquared(PointI a, PointI vertex, PointI b);
// Degrees 0 ... 180: 180 for a straight continuation, 0 for a full turn back.
double GetInternalAngleAtMidPoint(PointI a, PointI m, PointI b);

// Whether an edge of polygon A crosses an edge of polygon B.
bool CheckPolygonIntersectsPolygon(const PointI* a, int countA, const PointI* b, int countB);

} // namespace QorSoftware::Maths
