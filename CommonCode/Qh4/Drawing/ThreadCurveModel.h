#pragma once
// The height profile of a sewn stitch: the thread arches up between two needle points.
// Points run from x = 0 to 200 x scale as an 8-connected pixel path whose y is the
// height times the scale.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <vector>

namespace QorSoftware::Qh4::Drawing {

using CommonTypes::PointI;

// Cardinal spline through control points, drawn into pixels; Steps samples per segment.
template <int Steps>
class CCardinalSplineDD3D {
public:
    CCardinalSplineDD3D(const PointI* points, int32_t count) : m_points(points), m_count(count) {}
    // Writes the pixels when out is given; returns their count either way.
    int32_t DrawCurveToBuffer(PointI* out) const;

private:
    double m_tension = 0.6;
    const PointI* m_points;
    int32_t m_count;
    bool m_option = false;
};

class CCurveModel {
public:
    static void GetControlPoints(PointI out[5], int32_t a, int32_t b, int32_t c, float scale);

    // a near the start (10 %), b near the end (90 %), c in the middle.
    void BuildCurvePoints(int32_t a, int32_t b, int32_t c, float scale);
    void BuildCurvePoints(const PointI* controlPoints, int32_t count, float unused);
    void BuildCurvePointsForPuffyFoam(int32_t a, int32_t b, int32_t c, int32_t foamHeight, float scale);

    int32_t m_count = 0;
    std::vector<PointI> m_points;
};

extern template class CCardinalSplineDD3D<10>;

} // namespace QorSoftware::Qh4::Drawing
