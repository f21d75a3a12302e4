#pragma once
// The smooth curve that a resized run of running stitches is laid along: a cardinal
// spline through the run's points, drawn as a dense line of unit steps so that every
// n-th point is about n units from the one before.
#include "Fundamentals/CommonTypes.h"

namespace QorSoftware {

class CGroupResizer_CardinalSpline {
public:
    virtual ~CGroupResizer_CardinalSpline() = default;

    // The Bezier form (points and control points): 3 * (count - 1) + 1 points, or 0
    // for fewer than two points.
    int GetCardinalSplinePoints(CommonTypes::PointI* out) const;
    // The number of curve points; written into out unless it is null.
    int DrawCurveToBuffer(CommonTypes::PointI* out) const;

    double m_tension = 0.6;
    const CommonTypes::PointI* m_points = nullptr;
    int m_pointCount = 0;
};

} // namespace QorSoftware
