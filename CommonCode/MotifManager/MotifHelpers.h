#pragma once
// The motif code's small geometry: rounded scaling and rotation of points, unit
// vectors, finite-difference tangents of pixel lines, a size clamp and the polyline
// overlap test. Rounding is half away from zero throughout.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>

namespace MotifRun {

using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;
using QorSoftware::CommonTypes::SizeI;

struct DPoint {
    double x = 0.0;
    double y = 0.0;
};

// Below this length a vector is left as it is rather than normalised.
inline constexpr double kUnitVectorEpsilon = 1e-10;

void ScalePoint(PointI& point, double sx, double sy);
// dx² + dy², saturated at the int range.
int SquaredDistance(const PointI& a, const PointI& b);
void NormalizeVector(DPoint& v);
// atan2(a) − atan2(b) in radians, not wrapped.
double GetAngleDifference(const DPoint& a, const DPoint& b);
// One unit tangent per pixel; fewer than 6 pixels all get the raw chord last − first.
void GetFiniteDiffGradients(const PointI* pixels, int count, DPoint* output);
PointI RotatePoint(const PointI& point, const double& sine, const double& cosine);
SizeI FixInRange(const SizeI& value, const SizeI& minimum, const SizeI& maximum);

// Whether two polylines cross; the caller keeps both point ranges alive.
class COptimizedOverlapTest {
public:
    COptimizedOverlapTest(const PointI* beginA, const PointI* endA, const PointI* beginB, const PointI* endB);
    bool TestForOverlap() const;
    // False when the segment lies wholly beyond one edge of the rectangle.
    static bool QuickLineInRectTest(const PointI& a, const PointI& b, const RectI& rect);
    // The closed segments meet (end points included; parallel ones never do).
    static bool LineIntersect(const PointI& a0, const PointI& a1, const PointI& b0, const PointI& b1);

private:
    const PointI* m_beginA;
    const PointI* m_endA;
    const PointI* m_beginB;
    const PointI* m_endB;
};

} // namespace MotifRun
