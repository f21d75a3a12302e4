#pragma once
// The nearest point on a cubic Bézier segment, and the nearest segment of a chain or of
// a corner-flag curve to a query point, whatever its distance.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Maths/CurveToPolyCubicBezier.h"

#include <cstdint>

namespace QorSoftware::Maths {

using CommonTypes::PointF;

struct ClosestApproachResult {
    float distance = 0.0f;
    float t = 0.0f;
};

struct CurveHitTestResult {
    uint32_t segment = 0; // Bézier segment index in chain order
    float distance = 0.0f;
    float t = 0.0f;
};

// Roots of the stationary-distance quintic in [0, 1], plus the candidates tA and tB
// (which win ties, tA first).
ClosestApproachResult ClosestApproachToCubicBezier(const PointF* points4, const PointF& q, float tA, float tB);

namespace Detail {
// The same search by plain bisection, one dependent evaluation per halving: the oracle
// of the one above, which answers identically.
ClosestApproachResult ClosestApproachToCubicBezierPlain(const PointF* points4, const PointF& q, float tA, float tB);
} // namespace Detail

// Absent when the chain has no complete segment; the earliest segment wins ties.
optional<CurveHitTestResult> QorPolyCubicBezierHitTest(const QorCurvePointFn& point, uint32_t count, PointF q);
optional<CurveHitTestResult> QorPolyCubicBezierHitTest(const PointF* points, uint32_t count, PointF q);
optional<CurveHitTestResult> QorCurveHitTest(const QorCurvePointFn& point, const QorCurveCornerFn& corner,
                                             uint32_t count, PointF q);

} // namespace QorSoftware::Maths
