/*
 * Turns a polyline into points with a parallel list of types, either by fitting or by taking each
 * point as a corner. Fitting draws the polyline as a pixel line and reduces that to control
 * points. On request, long straight stretches between corners are then filled with curve points.
 * Throughout, the two vectors must stay equal in length, since a type belongs to the point at the
 * same index.
 */
#include "Lettering/GlyphonCreation/PolylineToQorCurve.h"

#include "Lettering/GlyphonCreation/TTFProcessing/BaseMathFns.h"
#include "Maths/ControlPointFitting.h"
#include "Maths/CurveToPixels.h"
#include "Maths/LinePrimitives.h"

#include <cstddef>

namespace QorSoftware::Lettering::GlyphonCreation {

namespace {

constexpr int kCorner = 1;
constexpr int kCurvePoint = 0;

// The polyline's straight segments drawn as a pixel line, then fitted with the coarsest
// precision.
QorCurve FitCurve(const std::vector<PointI>& polyline)
{
    QorCurve curve;
    if (polyline.empty())
        return curve;
    // Marking every point a corner keeps the drawn line straight between the polyline's points.
    const std::vector<int32_t> corners(polyline.size(), kCorner);
    const std::vector<PointI> pixels = Maths::QorCurveToPixels(polyline.data(), corners.data(), int(polyline.size()));
    Maths::GetControlPointsFromPixelLine(pixels.data(), int(pixels.size()), curve.first, curve.second,
                                         Maths::ReduceControlPointsPrecision::Coarse, nullptr);
    return curve;
}

} // namespace

namespace Details {

void RefineCornerStretches(QorCurve& curve)
{
    auto& [points, types] = curve;
    if (points.size() != types.size() || points.size() < 2)
        return;
    for (std::size_t i = 1; i < points.size(); ++i) {
        // Only a stretch with corners at both ends is divided.
        if (types[i - 1] == kCurvePoint || types[i] == kCurvePoint)
            continue;
        // Copies, not references, because the insertion below may move the vector's storage.
        const PointI prev = points[i - 1];
        const PointI cur = points[i];
        const double d = Maths::DistanceBetween2Points(prev, cur);
        if (!(d > kRefineStretch))
            continue;
        // A stretch of 600 gives 6 parts and 5 new points. One of 80 rounds to 1 and is raised to
        // 4 parts, so (0, 0) to (80, 0) gets points at x 20, 40 and 60.
        int n = BaseMathFns::Round(d / kRefineSpacing);
        if (n < kMinRefineDivisions)
            n = kMinRefineDivisions;
        std::vector<PointI> inserted;
        inserted.reserve(std::size_t(n - 1));
        // Runs from 1 to n - 1, so the two corners are not inserted again.
        for (int j = 1; j < n; ++j) {
            inserted.push_back({BaseMathFns::Round(prev.x + (double(cur.x) - prev.x) * j / n),
                                BaseMathFns::Round(prev.y + (double(cur.y) - prev.y) * j / n)});
        }
        points.insert(points.begin() + std::ptrdiff_t(i), inserted.begin(), inserted.end());
        types.insert(types.begin() + std::ptrdiff_t(i), inserted.size(), kCurvePoint);
        // The inserted points are curve points, so the walk passes over them.
    }
}

} // namespace Details

QorCurve PolylineToQorCurve(const std::vector<PointI>& polyline, bool refine)
{
    QorCurve curve = FitCurve(polyline);
    if (refine)
        Details::RefineCornerStretches(curve);
    return curve;
}

QorCurve PolylineToQorCurve_JustCorners(const std::vector<PointI>& polyline)
{
    return {polyline, std::vector<int>(polyline.size(), kCorner)};
}

} // namespace QorSoftware::Lettering::GlyphonCreation
