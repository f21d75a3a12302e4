/*
 * Fills an area with one continuous spiral whose turns are growing copies of a catalogue outline.
 * MakeCanvasStitchPoints runs MakeShapeSpiral, which fetches the outline with GetShapePoints,
 * converts it to angles and radii about its own centre, and replays it around the fill's centre
 * until a whole turn misses the bounding rectangle. CreateDesignFromStitchPoints turns the
 * resulting canvas into a design, so the canvas must be filled first. An empty canvas means there
 * is nothing to sew and gives a null design.
 */
#include "CanFileManager/ShapeFill.h"

#include "Databases/BorderDatabase.h"
#include "Maths/LinePrimitives.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// The innermost point of the first turn lies this far from the centre.
constexpr double kFirstTurnRadius = 5;
constexpr double kShortestSpiralStep = 5;

} // namespace

bool CShapeFill::GetShapePoints(std::vector<PointI>& points, std::vector<int32_t>& types, double& factor,
                                PointI& shapeCentre) const
{
    // Held until the function returns, so the lookup and the copying of points, centre and factor
    // happen under one lock.
    Databases::CBorderDatabase::Lock lock;
    if (shapeIndex < 0)
        return false;
    const auto shape = lock.get().GetItem(uint32_t(shapeIndex));
    if (!shape)
        return false;
    points.insert(points.end(), shape->m_points.begin(), shape->m_points.end());
    // One type is added per point, 1 where the corner list is shorter, so points and types stay
    // paired.
    for (size_t i = 0; i < shape->m_points.size(); ++i)
        types.push_back(i < shape->m_corners.size() ? int32_t(shape->m_corners[i]) : 1);
    if (shape->m_centre) {
        shapeCentre = *shape->m_centre;
    } else if (!shape->m_points.empty()) {
        const RectI r = Maths::GetBoundingRectangle(shape->m_points.data(), int(shape->m_points.size()));
        // The sum is taken in 64 bits so large coordinates cannot overflow. With neither a centre
        // nor points, shapeCentre keeps the caller's value.
        shapeCentre = {int32_t((int64_t(r.left) + r.right) / 2), int32_t((int64_t(r.top) + r.bottom) / 2)};
    }
    factor = shape->m_stepFactor;
    return true;
}

void CShapeFill::GetPointsInPolarCoordinates(std::vector<PolarPoint>& out, const PointI* points, int32_t count,
                                             PointI c)
{
    out.resize(size_t(std::max(count, 0)));
    for (int32_t i = 0; i < count; ++i) {
        const double dx = double(points[i].x) - c.x, dy = double(points[i].y) - c.y;
        out[size_t(i)] = {std::atan2(dy, dx), std::sqrt(dx * dx + dy * dy)};
    }
}

bool CShapeFill::LineInRect(PointI p1, PointI p2, const RectI& r)
{
    auto inside = [&](PointI p) { return r.left <= p.x && p.x < r.right && r.top <= p.y && p.y < r.bottom; };
    if (inside(p1) || inside(p2))
        return true;
    // With both ends on or beyond the same side, the segment cannot pass through the inside.
    if ((p1.x <= r.left && p2.x <= r.left) || (p1.x >= r.right && p2.x >= r.right) ||
        (p1.y <= r.top && p2.y <= r.top) || (p1.y >= r.bottom && p2.y >= r.bottom))
        return false;
    // A segment that passes through with both ends outside separates two opposite corners, so
    // testing the two diagonals replaces testing four sides.
    return Maths::LineIntersect(p1, p2, {r.left, r.top}, {r.right, r.bottom}) ||
           Maths::LineIntersect(p1, p2, {r.left, r.bottom}, {r.right, r.top});
}

void CShapeFill::MakeShapeSpiral(std::vector<PointI>& canvas, std::vector<int32_t>& types, PointI c, double space,
                                 bool turnDirection) const
{
    canvas.clear();
    canvas.reserve(50);
    std::vector<PointI> pts;
    double factor = 0;
    PointI shapeCentre{0, 0};
    if (!GetShapePoints(pts, types, factor, shapeCentre))
        return;
    // A catalogue read from a file may hold too few points or no positive factor.
    if (pts.size() < 3 || !(factor > 0))
        return;
    // The floor of 1 keeps each turn larger than the one before, which the loop below needs in
    // order to end. Spacing 10 with factor 0.5 gives 5; spacing 0 gives 1.
    const double step = std::max(space * factor, 1.0);
    // The angle steps below count on one direction of travel, so other outlines are reversed,
    // types included.
    if (!(Maths::AreaOfPolygon(pts.data(), unsigned(pts.size()), false) > 0)) {
        std::reverse(pts.begin(), pts.end());
        std::reverse(types.begin(), types.end());
    }
    const size_t n = pts.size();
    const PointI p0 = pts[0], p1 = pts[1], q = pts[n - 2];
    // Cross product test for p0 lying on the line through its neighbours p1 and q, in which case
    // p0 is skipped too. The last point is left out either way: of 6 points, 1 to 4 are used when
    // on the line, otherwise 0 to 4. With 3 points q is p1, the test holds and one point remains,
    // so polar is not empty.
    const bool onLine = (int64_t(q.y) - p1.y) * (int64_t(p0.x) - p1.x) == (int64_t(q.x) - p1.x) * (int64_t(p0.y) - p1.y);
    const size_t first = onLine ? 1 : 0;
    const int32_t m = int32_t(n - 1 - first);
    std::vector<PolarPoint> polar;
    GetPointsInPolarCoordinates(polar, pts.data() + first, m, shapeCentre);
    const auto smallestAngle = std::min_element(polar.begin(), polar.end(),
                                                [](const PolarPoint& a, const PolarPoint& b) { return a.angle < b.angle; });
    // Starting at the smallest angle puts the jump of atan2 from pi to -pi between the last entry
    // and the first.
    std::rotate(polar.begin(), smallestAngle, polar.end());
    const size_t g = size_t(std::min_element(polar.begin(), polar.end(), [](const PolarPoint& a, const PolarPoint& b) {
                                return a.radius < b.radius;
                            }) - polar.begin());
    const double rmin = polar[g].radius, thetaG = polar[g].angle;
    // A shape point on the shape's centre gives no scale.
    if (!(rmin > 0))
        return;
    // Shifts the points past the wrap by a full turn, so that angles change steadily along the
    // walk from g. With angles 0, 1, 2 and g = 1, the forward walk gives offsets 0, 1 and 2π - 1.
    for (size_t i = 0; i < polar.size(); ++i) {
        if (turnDirection && i < g)
            polar[i].angle += kTwoPi;
        else if (!turnDirection && i > g)
            polar[i].angle -= kTwoPi;
    }
    // Stretched to the centre so that, with a centre outside the shape, the small early turns can
    // still meet the rectangle instead of ending the spiral at once.
    RectI r = GetShapeBoundingRect();
    r = {std::min(r.left, c.x), std::min(r.top, c.y), std::max(r.right, c.x), std::max(r.bottom, c.y)};
    double base = kFirstTurnRadius;
    PointI last = c;
    for (;;) {
        bool touched = false;
        for (int32_t j = 0; j < m; ++j) {
            // Adding m before subtracting keeps the unsigned index from wrapping: with m = 5 and g
            // = 1 the backward walk is 1, 0, 4, 3, 2.
            const size_t i = turnDirection ? (g + size_t(j)) % size_t(m) : (g + size_t(m) - size_t(j)) % size_t(m);
            // The extra radius rises from 0 towards one step over the turn, and base then grows by
            // a step, so the next turn starts where this one leads. With step 8, a quarter turn
            // adds 2.
            double d = (polar[i].angle - thetaG) * step / kTwoPi;
            if (!turnDirection)
                d = -d;
            // Scaled so that the nearest outline point lies at base; a point twice as far out lies
            // at twice base, plus d.
            const double rho = base * polar[i].radius / rmin + d;
            const PointI p{c.x + Maths::RoundHalfAwayFromZero(rho * std::cos(polar[i].angle)),
                           c.y + Maths::RoundHalfAwayFromZero(rho * std::sin(polar[i].angle))};
            // Tested before the length check, so a point that is then dropped can still keep the
            // spiral going.
            if (!touched)
                touched = LineInRect(last, p, r);
            // last moves only when a point is kept, so short moves add up until they reach the
            // minimum length.
            if (Maths::DistanceBetween2Points(last, p) >= kShortestSpiralStep) {
                canvas.push_back(p);
                last = p;
            }
        }
        base += step;
        if (!touched)
            break;
        // Checked once per turn; a spiral over the limit is discarded whole, not cut short.
        if (canvas.size() > kMaxCanvasPoints) {
            canvas.clear();
            return;
        }
    }
}

void CShapeFill::MakeCanvasStitchPoints(std::vector<PointI>& canvas)
{
    std::vector<int32_t> types;
    MakeShapeSpiral(canvas, types, centre, spacing, direction);
}

std::unique_ptr<Qh4::IEmbSubDesign> CShapeFill::CreateDesignFromStitchPoints(std::vector<PointI>& canvas)
{
    if (canvas.empty())
        return nullptr;
    auto design = StartDesign(canvas.front(), true);
    randomState = kTrimmedRandomSeed;
    // Starts at 1 because StartDesign has already been given the first point.
    for (size_t i = 1; i < canvas.size(); ++i)
        AppendRandomized(*design, canvas[i - 1], canvas[i]);
    return design;
}

} // namespace QorSoftware
