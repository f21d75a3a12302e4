#pragma once
// A curve given by point and corner callbacks (corner = may turn sharply) as one Bézier
// chain: smooth runs of four or more points become cardinal-spline segments, shorter
// runs straight segments.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace QorSoftware::Maths {

using CommonTypes::PointF;

using QorCurvePointFn = std::function<PointF(uint32_t index)>;
using QorCurveCornerFn = std::function<bool(uint32_t index)>;

enum EQorCurveToPolyCubicBezierBehaviour : uint32_t {
    OpenEnds = 0,
    WrapAround = 1,           // neighbours before the first point come from the end, and after the last from the start
    WrapAroundIfEndsMeet = 2, // WrapAround when the first and last points are less than 0.01 apart
};

// Every curve is open; straight sections get handles at 0.33 and 0.66 of their chord.
std::vector<PointF> QorCurveToPolyCubicBezier(const QorCurvePointFn& point, const QorCurveCornerFn& corner,
                                              uint32_t count, float tension);

// Straight sections get handles on their end points; closed curves can be smooth across
// the seam. The tension is 0.6 when absent.
std::vector<PointF> QorCurveToPolyCubicBezier2(const QorCurvePointFn& point, const QorCurveCornerFn& corner,
                                               uint32_t count, EQorCurveToPolyCubicBezierBehaviour behaviour,
                                               optional<float> tension = {});

} // namespace QorSoftware::Maths
