/*
 * Turns a shape into straight spokes about a centre and then into stitches. MakeCanvasStitchPoints
 * has GetRadiusLayers fill radiusLayers, takes the finest angle step from the last entry, and
 * calls AddStitchPointAtAngle spoke by spoke. One toggle is passed along these calls, so the
 * needle goes in on one spoke and out on the next. AddStitchPointAtAngle reads radiusLayers, which
 * must not be empty by then. CreateDesignFromStitchPoints works on the finished canvas.
 */
#include "CanFileManager/RadialFill.h"

#include "Maths/Rounding.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace QorSoftware {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180;
constexpr double kFirstAngleStep = 90;
// The spoke of index 0 runs through the centre and this far beyond the first ring.
constexpr double kCentreOvershoot = 6;

// The point at angle (degrees, y up) and signed radius about c.
PointI PointAt(PointI c, double angle, double radius)
{
    return {c.x + Maths::RoundHalfAwayFromZero(radius * std::cos(angle * kDegree)),
            c.y - Maths::RoundHalfAwayFromZero(radius * std::sin(angle * kDegree))};
}

double AngleOf(PointI c, PointI p) { return std::atan2(-(double(p.y) - c.y), double(p.x) - c.x) / kDegree; }

} // namespace

void CRadialFill::GetRadiusLayers(double space, double maxRadius)
{
    radiusLayers.clear();
    if (!(maxRadius > 0))
        return;
    int32_t k = 1;
    double s = kFirstAngleStep;
    for (;;) {
        // At this radius, spokes s degrees apart lie space apart along the tangent. With space 4,
        // the steps 90, 45 and 22.5 give radii of about 2, 4.83 and 10.05.
        const double r = (space / 2) / std::tan(s / 2 * kDegree);
        if (r > maxRadius)
            return;
        radiusLayers.push_back({k++, s, r});
        if (!(maxRadius > r))
            return;
        s /= 2;
    }
}

void CRadialFill::AddStitchPointAtAngle(double angle, bool& toggle, std::vector<PointI>& canvas, int32_t spokeIndex,
                                        PointI c, double maxRadius) const
{
    const int32_t n = int32_t(radiusLayers.size());
    int32_t layer = 0;
    uint32_t odd = 0;
    if (spokeIndex != 0) {
        const int32_t t = std::countr_zero(uint32_t(spokeIndex));
        odd = uint32_t(spokeIndex) >> t;
        // The index's trailing zero bits pick the ring: with three layers, odd indices begin at
        // layer 2, index 2 at layer 1, and indices 4 and 8 at layer 0, which runs past the centre.
        layer = n - 1 - std::min(t, n - 1);
    }
    double inner = 0;
    if (layer > 0) {
        // Two more bits make e -2, -1, 1 or 2, in thirds of the gap to the ring before: odd part 1
        // starts two thirds farther out, 7 two thirds farther in.
        const int32_t e = 3 * int32_t((odd >> 1) & 1) + int32_t((odd >> 2) & 1) - 2;
        const double r = radiusLayers[size_t(layer)].startRadius, before = radiusLayers[size_t(layer) - 1].startRadius;
        inner = r + e * (before - r) / 3;
    } else {
        inner = -kCentreOvershoot - radiusLayers.front().startRadius;
    }
    const PointI in = PointAt(c, angle, inner), out = PointAt(c, angle, maxRadius);
    canvas.push_back(toggle ? in : out);
    canvas.push_back(toggle ? out : in);
    toggle = !toggle;
}

void CRadialFill::MakeCanvasStitchPoints(std::vector<PointI>& canvas)
{
    const double maxRadius = GetMaxRadius(centre);
    if (maxRadius == 0)
        return;
    canvas.clear();
    canvas.reserve(500);
    // A spacing read from a file may be 0 or negative: the rings would never end.
    GetRadiusLayers(std::max(spacing, 1.0), maxRadius);
    if (radiusLayers.empty())
        return;
    const double f = radiusLayers.back().angleStep;
    const int32_t spokes = int32_t(360 / f);
    if (size_t(spokes) * 2 + 4 > kMaxCanvasPoints) {
        radiusLayers.clear();
        return;
    }
    const double a0 = AngleOf(centre, startPoint), aE = AngleOf(centre, endPoint);
    canvas.push_back(startPoint);
    int32_t steps = int32_t((aE - a0) / f);
    // A smaller end angle gives a negative count; -4 with 16 spokes becomes 12, the same direction
    // reached by counting upwards.
    if (steps < 0)
        steps += spokes;
    bool toggle = false;
    double a = a0;
    for (int32_t i = 0; i <= steps; ++i, a += f)
        if (i != 0 || startPoint != endPoint)
            AddStitchPointAtAngle(a, toggle, canvas, i, centre, maxRadius);
    if (toggle)
        canvas.push_back(centre);
    else if (steps >= 2)
        for (int32_t j = steps + 1; j >= 3; --j)
            canvas.push_back(PointAt(centre, a0 + j * f, maxRadius));
    a = a0;
    // The rest of the circle is sewn from the start angle the other way round, ending beside the
    // end point's angle.
    for (int32_t k = spokes - 1; k >= steps; --k, a -= f)
        AddStitchPointAtAngle(a, toggle, canvas, k, centre, maxRadius);
    if (toggle)
        canvas.push_back(PointAt(centre, aE, maxRadius));
}

std::unique_ptr<Qh4::IEmbSubDesign> CRadialFill::CreateDesignFromStitchPoints(std::vector<PointI>& canvas)
{
    if (canvas.empty())
        return nullptr;
    auto design = StartDesign(canvas.front(), true);
    if (canvas.size() < 2)
        return design;
    design->AddStitch(Qh4::CEmbStitch(canvas[1], Qh4::EmbStitchType::Stitch, true, true));
    randomState = kTrimmedRandomSeed;
    for (size_t i = 2; i < canvas.size(); ++i)
        AppendRandomized(*design, canvas[i - 1], canvas[i]);
    return design;
}

} // namespace QorSoftware
