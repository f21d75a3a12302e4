// The Direve layouts: where each copy goes, how it is turned and which copies are
// mirrored, for the circle, the line paths, catalogue shapes and the hoop outline.
#include "EmbroideryEditing/DireveView.h"

#include "EmbroideryEditing/InterfaceTools/EllipseMaths.h"
#include "Maths/CardinalSpline.h"
#include "Maths/LinePrimitives.h"
#include "Maths/PixelLines.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::EmbroideryEditing {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectI;

namespace {
constexpr double kDegreesToRadians = 0.017453292522222223;
constexpr float kDegreesToRadiansSingle = 0.017453292f;
constexpr unsigned kSplitPrecision = 10;
// Copies placed along one straight segment at most: a tiny design along a huge
// outline must not make millions of copies.
constexpr int kMaxCopiesPerSegment = 10000;

int Width(const RectI& r) { return r.right - r.left; }

// Direction from a to b in degrees, in (0, 360].
float Direction(PointI a, PointI b)
{
    // The difference runs from b to a, and the added 180 turns it round. From (0,0) to (0,10),
    // atan2 gives -90 and the result is 90; straight to the right gives 360, not 0.
    return float(std::atan2(double(a.y) - b.y, double(a.x) - b.x) / M_PI * 180.0 + 180.0);
}

// Turns by a relative angle in radians. An element that cannot rotate stays as it is, and so does
// one that refuses the angle. With a null pivot a yarn or pearl element uses its stored rotation
// point.
void Rotate(IBaseElement& e, double radians, PointF* pivot)
{
    if (auto* rotatable = dynamic_cast<IRotatableDesignElement*>(&e))
        rotatable->CalculateRotation(float(radians), pivot);
}

void Place(IBaseElement& e, PointF p)
{
    if (auto* movable = dynamic_cast<IMovableDesignElement*>(&e))
        movable->SetPosition(p.x, p.y);
}

RectI Union(RectI a, const RectI& b)
{
    a.left = std::min(a.left, b.left);
    a.top = std::min(a.top, b.top);
    a.right = std::max(a.right, b.right);
    a.bottom = std::max(a.bottom, b.bottom);
    return a;
}
} // namespace

// Lays the copies out on a circle or, when a second outer radius is set, on an ellipse. It starts
// from fresh clones of m_base, so repeated calls do not add up their turns and mirrorings.
void CDireveView::SetupCircleOutline()
{
    if (!m_base)
        return;
    const size_t n = m_base->GetCount();
    std::vector<float> angles;
    EllipseMaths ellipse;
    if (m_outerRadius2) {
        // The copies stand on the middle line of the band. With inner radius 60, middle 80 and
        // second outer radius 150, the half axes are 150 - 20 = 130 and 80.
        ellipse = EllipseMaths{*m_outerRadius2 - (m_middleRadius - m_innerRadius), m_middleRadius, float(m_centre.x),
                               float(m_centre.y)};
        angles = ellipse.SplitEllipse(int(n), kSplitPrecision);
    }
    // The ellipse needs one angle for each copy; if the split yields another number, the plain
    // circle is used.
    const bool split = m_outerRadius2 && angles.size() == n;
    m_result = m_base->CloneDesigns(false, false);
    for (unsigned long i = 0; i < n; ++i) {
        auto e = m_result->GetAt(i);
        const bool mirror = m_properties.position && (i % 2) == 1;
        if (split) {
            PointF p = ellipse.PointAt(angles[i]);
            Place(*e, p);
            if (mirror)
                Mirror(*e);
            CorrectPosition(*e);
            // Turned last and about its own point on the ellipse, so the turn does not carry the
            // copy off the curve.
            Rotate(*e, ellipse.GetPerpendicularAngle(angles[i]), &p);
        } else {
            // Every copy starts at the same spot, m_middleRadius from the centre, and the turn
            // about the centre takes it to its place. With a step of 45 degrees, copy 3 turns by
            // 135.
            Place(*e, PointF{float(m_centre.x), float(m_centre.y) - m_middleRadius});
            if (mirror)
                Mirror(*e);
            CorrectPosition(*e);
            PointF centre{float(m_centre.x), float(m_centre.y)};
            Rotate(*e, double(i) * (double(m_angleStep) * kDegreesToRadians), &centre);
        }
    }
    ArrangeSimilarDesigns();
}

void CDireveView::SetupLineOutline()
{
    if (!m_base)
        return;
    m_result = m_base->CloneDesigns(false, false);
    const int cx = m_centre.x, cy = m_centre.y;
    const int type = m_properties.lineType;
    if (type == 0) {
        // position: every second copy is mirrored.
        for (unsigned long i = 1; m_properties.position && i < m_result->GetCount(); i += 2)
            Mirror(*m_result->GetAt(i));
        // Half the length of the row. Five repeats, spacing 20 and a total width of 300 give (4 *
        // 20 + 300) / 2 = 190, so the row starts 190 before the centre. The product is formed in
        // 64 bits, as repeats times spacing may pass an int.
        const int64_t g = ((int64_t(m_properties.repeats) - 1) * m_spacing + m_totalWidth) / 2;
        double x = double(cx) - double(g);
        m_result->EnumerateElements(false, [&](std::shared_ptr<IBaseElement>& e) {
            const int w = Width(e->GetDisplayRectangle());
            // Half the width before placing and half after, so that x is the middle of the copy
            // when it is placed. Copies may differ in width, so each is measured.
            x += w / 2;
            Place(*e, PointF{float(x), float(cy)});
            CorrectPosition(*e);
            x += w / 2 + m_spacing;
            return true;
        });
        const int gi = int(std::clamp<int64_t>(g, INT32_MIN / 2, INT32_MAX / 2));
        // The straight row's handles span its length and the measured height of the design,
        // centred on m_centre.
        m_handleRect = RectI{cx - gi, cy - m_measuredHeight / 2, cx + gi, cy + m_measuredHeight / 2};
    } else if (type >= 1 && type <= 7) {
        const int W = m_lineWidth, H = m_lineHeight;
        // R and B are derived from L and T, so an odd width or height is not lost to the halving.
        const int L = cx - W / 2, T = cy - H / 2, R = L + W, B = T + H;
        // Fractions of the frame for the control points: a quarter and a twentieth of the width,
        // an eighth of the height or a sixteenth for the last type.
        const int mx = (L + R) / 2, my = (T + B) / 2, q = W / 4, a = W / 20, b = type == 7 ? H / 16 : H / 8;
        std::vector<PointI> c;
        switch (type) {
        // One wave: with W 400, H 160 and the centre at the origin the points are (-200,0),
        // (-100,-80), (0,0), (100,80) and (200,0). Types 2, 4 and 6 are types 1, 3 and 5 turned
        // upside down.
        case 1: c = {{L, my}, {L + q, T}, {mx, my}, {R - q, B}, {R, my}}; break;
        case 2: c = {{L, my}, {L + q, B}, {mx, my}, {R - q, T}, {R, my}}; break;
        case 3:
            c = {{L, B}, {L + 2 * a, T + 5 * b}, {L + 6 * a, T + b}, {mx, T}, {R - 6 * a, T + b}, {R - 2 * a, T + 5 * b}, {R, B}};
            break;
        case 4:
            c = {{L, T}, {L + 2 * a, B - 5 * b}, {L + 6 * a, B - b}, {mx, B}, {R - 6 * a, B - b}, {R - 2 * a, B - 5 * b}, {R, T}};
            break;
        case 5: c = {{L, B}, {L + a, T + 4 * b}, {L + 5 * a, T + b}, {mx, T}, {R - 5 * a, T + b}, {R - a, T + 4 * b}, {R, B}}; break;
        case 6: c = {{L, T}, {L + a, B - 4 * b}, {L + 5 * a, B - b}, {mx, B}, {R - 5 * a, B - b}, {R - a, B - 4 * b}, {R, T}}; break;
        default:
            // A round that begins at the left middle, passes the top, the right and the bottom,
            // and ends at mid height inside its own start. With W 400 and H 160 about the origin
            // it starts at (-200,0) and ends at (-120,0).
            c = {{L, my},          {L + a, T + 4 * b},      {L + 5 * a, T + b},      {mx, T},
                 {R - 5 * a, T + b}, {R - a, T + 4 * b},      {R, my},                 {R - a, B - 5 * b},
                 {R - 4 * a, B - 2 * b}, {R - 8 * a, B - b}, {R - 12 * a, B - 2 * b}, {R - 15 * a, B - 5 * b},
                 {R - 16 * a, B - 8 * b}};
            break;
        }
        SetupLineShapeDesigns(c.data(), int(c.size()));
        // Starts from the frame of the curve and takes in the copies, so the handles enclose both.
        RectI box{L, T, R, B};
        m_result->EnumerateElements(false, [&](std::shared_ptr<IBaseElement>& e) {
            box = Union(box, e->GetDisplayRectangle());
            return true;
        });
        m_handleRect = box;
    }
    ArrangeSimilarDesigns();
}

// Turns the control points into a dense path of points along the spline, replacing what path held.
// When the spline gives no points, path is left empty.
void CDireveView::GetPointsInCardinalCurve(std::vector<PointI>& path, const PointI* controlPoints, int count)
{
    path.clear();
    Maths::CCardinalSpline spline;
    spline.m_count = count;
    spline.m_points = controlPoints;
    // The first call has no buffer and only yields the size needed; the second fills the buffer.
    // Its count is clamped to that size, so resize can only cut the tail.
    const int bound = spline.DrawCurveToBuffer(nullptr, -1.0f, true);
    if (bound <= 0)
        return;
    std::vector<PointI> curve(static_cast<size_t>(bound));
    curve.resize(size_t(std::clamp(spline.DrawCurveToBuffer(curve.data(), -1.0f, true), 0, bound)));
    for (size_t i = 1; i < curve.size(); ++i)
        Maths::LineToPointsArray(&path, curve[i - 1], curve[i]);
    if (!curve.empty())
        path.push_back(curve.back());
}

// Spreads the copies evenly along the curve, the first at its start and the last at its end, each
// turned to the direction of the curve beneath it. m_result is replaced by new clones even when
// the path is empty.
void CDireveView::SetupLineShapeDesigns(const PointI* controlPoints, int count)
{
    std::vector<PointI> path;
    GetPointsInCardinalCurve(path, controlPoints, count);
    m_result = m_base->CloneDesigns(false, false);
    const int64_t m = int64_t(path.size());
    if (m == 0)
        return;
    float total = 0.0f;
    for (int64_t i = 1; i < m; ++i)
        total += float(Maths::DistanceBetween2Points(path[size_t(i - 1)], path[size_t(i)]));
    const int64_t repeats = m_properties.repeats;
    // One copy has no step: it goes to the end of the curve.
    const float step = repeats > 1 ? total / float(repeats - 1) : total;
    int64_t p = 0;
    for (unsigned long k = 0; k < m_result->GetCount(); ++k) {
        auto e = m_result->GetAt(k);
        const int64_t w = Width(e->GetDisplayRectangle());
        // Only the copies between the ends walk. The first keeps index 0, and the last is sent to
        // the end below, so summing errors cannot leave it short.
        if (int64_t(k) > 0 && int64_t(k) < repeats - 1) {
            float sum = 0.0f;
            int64_t q = p;
            while (q + 1 < m && sum < step) {
                sum += float(Maths::DistanceBetween2Points(path[size_t(q)], path[size_t(q + 1)]));
                ++q;
            }
            // When the path ends before a full step is reached, the copy stays at the place of the
            // one before.
            if (sum >= step)
                p = q;
        }
        if (int64_t(k) == repeats - 1)
            p = m - 1;
        // The direction is that of the chord between the path points half a design width before
        // and behind, which evens out the small steps of the path. At the ends the range is cut:
        // with w 60 and p 0 it runs from 0 to 30.
        const int64_t lo = std::max<int64_t>(p - w / 2, 0);
        const int64_t hi = std::min<int64_t>(p + w / 2, m - 1);
        p = std::min(p, m - 1);
        Place(*e, PointF{float(path[size_t(p)].x), float(path[size_t(p)].y)});
        if (m_properties.position && (k % 2) == 1)
            Mirror(*e);
        CorrectPosition(*e);
        Rotate(*e, double(Direction(path[size_t(lo)], path[size_t(hi)])) * kDegreesToRadians, nullptr);
    }
}

bool CDireveView::GetShapesData()
{
    // The cast makes a negative index a very large number, so one comparison refuses both ends.
    // The shape loaded before is kept in that case.
    if (uint64_t(uint32_t(m_properties.shapeIndex)) >= m_shapes->GetCount())
        return false;
    // Cleared before the shape is checked, so after a refused shape both lists are empty and
    // SetupShapeOutLine makes no copies.
    m_shapePoints.clear();
    m_cornerFlags.clear();
    m_centre = {0, 0};
    const auto shape = m_shapes->GetItem(uint32_t(m_properties.shapeIndex));
    // The corner walk reads one point per flag: a shape whose lists differ is refused.
    if (!shape || shape->m_corners.size() != shape->m_points.size())
        return false;
    m_shapePoints = shape->m_points;
    m_cornerFlags.assign(shape->m_corners.begin(), shape->m_corners.end());
    return true;
}

void CDireveView::SetupShapeOutLine(optional<RectI> clamp)
{
    auto corners = NewList();
    m_result = NewList();
    // Lists of unequal length cannot be walked together; the result is then an empty list and a
    // rectangle without size.
    if (!m_firstDesign || m_cornerFlags.size() != m_shapePoints.size()) {
        m_handleRect = {};
        return;
    }
    RectI r0 = m_firstDesign->GetDisplayRectangle();
    if (!m_shapePoints.empty()) {
        // Centres the bounding box of the points on m_centre. Points fresh from the catalogue and
        // points scaled about the origin by InflateDireve both come into place here.
        const RectI box = Maths::GetBoundingRectangle(m_shapePoints.data(), int(m_shapePoints.size()));
        const int sx = m_centre.x - (box.left + box.right) / 2, sy = m_centre.y - (box.top + box.bottom) / 2;
        for (PointI& p : m_shapePoints)
            p = {p.x + sx, p.y + sy};
    }
    const size_t flags = m_cornerFlags.size();
    if (!m_properties.removeCorners && flags >= 3) {
        // Puts a corner copy at each point that has two neighbours in the list. The first and last
        // points only supply directions: six points give four copies, at indices 1 to 4.
        for (size_t i = 2; i < flags; ++i) {
            const PointI A = m_shapePoints[i - 2], B = m_shapePoints[i - 1], C = m_shapePoints[i];
            const float u1 = Direction(A, B);
            float u2 = Direction(B, C);
            // Keeps the mean of the two directions on the side of the turn: 350 and 10 become 350
            // and 370, whose mean is 360, where the plain mean would be 180.
            if (u2 < u1)
                u2 += 360;
            std::shared_ptr<IBaseElement> copy(m_firstDesign->Clone(false));
            Rotate(*copy, double((u1 + u2) / 2) * kDegreesToRadians, nullptr);
            Place(*copy, PointF{float(B.x), float(B.y)});
            CorrectPosition(*copy);
            if (clamp)
                ShiftIntoClamp(*copy, *clamp, &r0);
            (m_properties.groupSimilar ? *m_result : *corners).Add(std::move(copy));
        }
    }
    // The room kept free at both ends of a segment, half the larger side of the first design.
    // SetupShapesAlongALine reads it, so it must be set before the segments are filled.
    m_spacing = std::max(Width(r0) / 2, (r0.bottom - r0.top) / 2);
    SetupShapeBetweenCorners(*corners, clamp);
    // Without copies the rectangle has no size, and its handles refuse every drag.
    m_handleRect = {};
    // The first copy replaces the rectangle, since a union with the empty one would always take in
    // the origin.
    bool first = true;
    m_result->EnumerateElements(false, [&](std::shared_ptr<IBaseElement>& e) {
        m_handleRect = first ? e->GetDisplayRectangle() : Union(m_handleRect, e->GetDisplayRectangle());
        first = false;
        return true;
    });
}

void CDireveView::SetupShapeBetweenCorners(CDesignElementList& corners, optional<RectI> clamp)
{
    // A shape of fewer than three points has no corners and so no segments.
    if (m_cornerFlags.size() < 3)
        return;
    // The same inner points that carry the corner copies; the length check above ensures there is
    // at least one.
    const std::vector<PointI> C(m_shapePoints.begin() + 1, m_shapePoints.end() - 1);
    const auto segment = [&](PointI from, PointI to, unsigned long corner) {
        std::vector<PointI> path;
        Maths::LineToPointsArray(&path, from, to);
        path.push_back(to);
        // The corner copy goes in before the copies of its segment, so the list follows the
        // outline. With groupSimilar or removeCorners the corners list is empty and nothing is
        // added here.
        if (corner < corners.GetCount())
            m_result->Add(std::shared_ptr<IBaseElement>(corners.GetAt(corner)->Clone(false)));
        SetupShapesAlongALine(path, Direction(from, to), clamp);
    };
    for (size_t j = 1; j < C.size(); ++j)
        segment(C[j - 1], C[j], (unsigned long)(j - 1));
    // Closes the outline from the last inner point to the first, with the last corner copy. Of
    // four corners, the loop above uses 0 to 2 and this call uses 3.
    if (!C.empty())
        segment(C.back(), C.front(), corners.GetCount() == 0 ? 0 : (unsigned long)(corners.GetCount() - 1));
}

// Fills one straight segment with as many copies as fit between its corner margins and spreads the
// space left over evenly. Uses the second design when there is one, otherwise the first.
void CDireveView::SetupShapesAlongALine(const std::vector<PointI>& segment, float angleDegrees, optional<RectI> clamp)
{
    const auto& model = m_secondDesign ? m_secondDesign : m_firstDesign;
    if (!model || segment.empty())
        return;
    const int64_t W = Width(model->GetDisplayRectangle());
    const int64_t L = Maths::RoundHalfAwayFromZero(Maths::DistanceBetween2Points(segment.front(), segment.back()));
    const int64_t g = m_properties.gap, c = m_spacing;
    // A gap of minus the width or less leaves no room per copy: no copies.
    if (g + W <= 0)
        return;
    int64_t N = 0;
    float B = 0.0f;
    if (g < 0) {
        // A negative gap lets copies overlap. With L 1000, c 50, g -10 and W 90, Lr is 940, N is
        // 940 / 80 = 11 and B is -10 + 60 / 12 = -5, so the copies stand 85 apart.
        const int64_t Lr = L - 2 * c - 4 * g;
        N = Lr / (g + W);
        if (N > 0)
            B = float(g) + float(Lr - (g + W) * N) / float(N + 1);
    } else {
        const int64_t Lr = L - 2 * c;
        // N copies have N + 1 gaps. With L 1000, c 50, g 10 and W 90, Lr is 900, N is 890 / 100 =
        // 8 and B is 10 + 90 / 9 = 20; 8 * 90 + 9 * 20 fills the 900 exactly.
        N = (Lr - g) / (g + W);
        if (N > 0)
            B = float(g) + float(Lr - ((g + W) * N + g)) / float(N + 1);
    }
    if (N <= 0)
        return;
    // Limited before the reserve and the cloning, so that both stay bounded.
    N = std::min<int64_t>(N, kMaxCopiesPerSegment);
    std::vector<std::shared_ptr<IBaseElement>> copies;
    copies.reserve(size_t(N));
    float s = float(c) + B;
    const float radians = angleDegrees * kDegreesToRadiansSingle;
    for (int64_t i = 0; i < N; ++i) {
        // Moves s to the middle of the copy; the line at the end of the loop goes on to the start
        // of the next one. In the example with B 20 the first middle is 50 + 20 + 45 = 115 and the
        // next 225.
        s += g < 0 ? (B + float(W)) / 2 : float(W) / 2;
        const PointI P = MoveDistanceAlongALine(segment, int(segment.size()) - 1, s);
        std::shared_ptr<IBaseElement> copy(model->Clone(false));
        if (m_properties.position && (i % 2) == 1)
            Mirror(*copy);
        Rotate(*copy, radians, nullptr);
        Place(*copy, PointF{float(P.x), float(P.y)});
        CorrectPosition(*copy);
        if (clamp)
            ShiftIntoClamp(*copy, *clamp, nullptr);
        copies.push_back(std::move(copy));
        s += g < 0 ? (B + float(W)) / 2 : B + float(W) / 2;
    }
    m_result->AddElements(std::move(copies));
}

// Finds the first point whose straight distance from points[0] differs from the wanted one by less
// than 1. That equals the way along the path only because the caller's segments are straight. The
// caller passes one less than the size, so the end point itself is not examined.
PointI CDireveView::MoveDistanceAlongALine(const std::vector<PointI>& points, int count, float distance)
{
    if (points.empty())
        return {};
    const int n = std::min<int>(count, int(points.size()));
    for (int i = 1; i < n; ++i) {
        const float a = float(Maths::DistanceBetween2Points(points[0], points[size_t(i)]));
        if (double(a) - 1 < double(distance) && double(distance) < double(a) + 1)
            return points[size_t(i)];
    }
    // Beyond the examined points: the start.
    return points[0];
}

} // namespace QorSoftware::EmbroideryEditing
