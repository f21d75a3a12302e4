#pragma once
// Curves through their control points by piecewise cubic Lagrange interpolation: each
// segment is a piece of the cubic through four consecutive control points.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <memory>

namespace QorSoftware::Maths {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectI;

class IInterpolatedCurve {
public:
    virtual ~IInterpolatedCurve() = default;
    // Room that GetPoints needs; 0 for fewer than four points.
    virtual int32_t GetPointCount(const PointI* points, int32_t count) = 0;
    // Writes P0 at out[0] and the connected pixel line of the curve from out[1] on;
    // returns the index of the last pixel (P(n-1)). Fewer than four points: nothing, 0.
    virtual int32_t GetPoints(const PointI* points, int32_t count, PointI* out) = 0;
    // s * (n - 1) float samples (the last control point not among them); out may be null.
    virtual int32_t GetPointsF(const PointI* points, int32_t count, PointF* out) = 0;
};

// samplesPerSegment below 1 is taken as 1.
std::unique_ptr<IInterpolatedCurve> MakeInterpolatedCurve(int32_t samplesPerSegment);

// Two-point Gauss-Legendre length per segment. Fewer than four points: the polyline length.
double ApproximateInterpolatedCurveLength(const PointI* points, int32_t count);

// Integer bounds (floor / ceiling of the exact extremes); fewer than two points give
// left = top = 536870911, right = bottom = -536870912. Two or three points: their bounds.
RectI GetInterpolatedCurveBound(const PointI* points, int32_t count);

} // namespace QorSoftware::Maths
