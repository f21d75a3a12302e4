/*
 * Computes the outlines of a knockdown in 0.1 mm units, in one of three ways chosen by
 * GetKnockdownShapes. A trace takes the outlines of the stitches, grown by an offset. A shape with
 * no designs is scaled to the hoop less its margin, and a shape with designs is scaled by search
 * to the smallest size that still encloses their grown outlines. Shapes travel as ShapeInfo, whose
 * contours lie end to end in shared point and type arrays, so the contour sizes must be walked in
 * order. A failure is told by the status, usually with no outlines.
 */
#include "EmbroideryEditing/Knockdown/KnockdownShapes.h"

#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/ElementInterfaces.h"
#include "Maths/CurveToPixels.h"
#include "Maths/CurveToPolyCubicBezier.h"
#include "Maths/LinePrimitives.h"
#include "Maths/PolygonMeasures.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4/Emb/MergeDesigns.h"
#include "Qh4/Emb/SubDesignQueries.h"
#include "StitchAlgorithms/RemoveOverlapStitches/RemoveOverlapStitchesQh4.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::EmbroideryEditing::Knockdown {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectI;
using ShapeListObjects::ECurvePointType;

namespace {

constexpr float kCurveTension = 0.6f;
constexpr int32_t kLargestShapeSize = 5000;
// The bisection stops on a repeated polyline; this only bounds a pathological case.
constexpr int kMaxBisectionSteps = 200;

// Zero width or height counts as empty, and so does an inside-out rectangle.
bool IsEmpty(const RectI& r) { return !(r.left < r.right && r.top < r.bottom); }

// An empty result is replaced rather than joined; otherwise a fresh RectI{} would pull the origin
// into every union. Joining {} with {10, 10, 20, 20} gives the second rectangle unchanged.
RectI Join(const RectI& result, const RectI& add)
{
    if (IsEmpty(result))
        return add;
    return RectI{std::min(result.left, add.left), std::min(result.top, add.top), std::max(result.right, add.right),
                 std::max(result.bottom, add.bottom)};
}

int32_t Round(double v) { return int32_t(std::lround(v)); }

int32_t Width(const RectI& r) { return r.right - r.left; }
int32_t Height(const RectI& r) { return r.bottom - r.top; }
PointI IntegerCentre(const RectI& r) { return PointI{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The settings' millimetres in 0.1 mm, truncated; nothing beyond the largest distance.
optional<int32_t> Tenths(float mm)
{
    const float tenths = mm * 10.0f;
    // Tested before the cast, since converting NaN or a float out of range to an integer is
    // undefined. 1.27 mm becomes 12 and -1.27 mm becomes -12.
    if (!std::isfinite(tenths) || std::fabs(tenths) > float(kMaxKnockdownDistance))
        return {};
    return int32_t(tenths);
}

// The settings' shape, or a shape without points when its first contour is unusable.
ShapeInfo ShapeFromSettings(const KnockdownProperties& settings)
{
    ShapeInfo shape;
    const auto& contours = settings.shapeContours;
    if (!contours || contours->empty())
        return shape;
    const ShapeContour& first = contours->front();
    // The first contour is the outer one. If it were merely skipped like the later ones, a hole
    // would take its place.
    if (first.points.empty() || first.points.size() != first.kinds.size())
        return shape;
    for (const ShapeContour& c : *contours) {
        // A further contour whose kinds do not match would misalign every type after it.
        if (c.points.size() != c.kinds.size() || c.points.empty())
            continue;
        shape.points.insert(shape.points.end(), c.points.begin(), c.points.end());
        for (int32_t kind : c.kinds)
            shape.pointTypes.push_back(kind == 1 ? ECurvePointType::CornerPoint : ECurvePointType::CurvePoint);
        shape.contourSizes.push_back(int32_t(c.points.size()));
    }
    return shape;
}

// Measures the curve itself, because it can bulge beyond its points. The start rectangle is inside
// out, so the first segment sets all sides; if there is no segment it stays empty, and Join leaves
// a non-empty result as it was.
RectI ContourCurveBounds(const PointI* points, const ECurvePointType* types, uint32_t count)
{
    RectI rect{1073741823, 1073741823, -1073741824, -1073741824};
    const std::vector<PointF> chain = Maths::QorCurveToPolyCubicBezier(
        [&](uint32_t i) { return PointF{float(points[i].x), float(points[i].y)}; },
        [&](uint32_t i) { return types[i] == ECurvePointType::CornerPoint; }, count, kCurveTension);
    // Neighbouring segments share an end point, hence the step of 3: a chain of 7 points holds the
    // segments 0 to 3 and 3 to 6.
    for (size_t i = 0; i + 3 < chain.size(); i += 3) {
        PointI four[4];
        for (int k = 0; k < 4; ++k)
            four[k] = PointI{Round(chain[i + k].x), Round(chain[i + k].y)};
        Maths::UpdateBoundsWithCubicBezier(four, rect);
    }
    return rect;
}

RectI AccumulateShapeBound(RectI result, const ShapeInfo& shape)
{
    size_t start = 0;
    for (int32_t size : shape.contourSizes) {
        // The next start depends on this size, so a bad one ends the walk and keeps the bounds
        // found so far.
        if (size <= 0 || start + size_t(size) > shape.points.size() || start + size_t(size) > shape.pointTypes.size())
            break;
        result = Join(result, ContourCurveBounds(shape.points.data() + start, shape.pointTypes.data() + start,
                                                 uint32_t(size)));
        start += size_t(size);
    }
    return result;
}

// Joins the stitch bounds of the leaf designs, limited to selected ones on request. If no leaf
// contributes, the result stays empty, which FitShapeAroundDesigns reports as NoDesignOutline.
RectI GetDisplayStitchesRectangle(const CDesignElementList& list, bool onlySelected)
{
    RectI result{};
    list.EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> leaf) {
        auto design = std::dynamic_pointer_cast<IDesignElement>(leaf);
        if (!design || (onlySelected && !design->IsSelected(AnySelected)))
            return true;
        const auto finished = design->GetTemporaryFinishedDesign();
        if (!finished)
            return true;
        const RectI bounds = Qh4::GetBounds(*finished, Qh4::EGetBounds::StitchesOnly);
        // A design without stitches has no bounds to join.
        if (!IsEmpty(bounds))
            result = Join(result, bounds);
        return true;
    });
    return result;
}

ShapeInfo PolylineShape(const std::vector<PointI>& polyline)
{
    ShapeInfo shape;
    shape.points = polyline;
    // The polyline is already flattened, so corner points keep its edges straight.
    shape.pointTypes.assign(polyline.size(), ECurvePointType::CornerPoint);
    shape.contourSizes.push_back(int32_t(polyline.size()));
    return shape;
}

std::vector<ShapeInfo> Fail(ECreateKnockdownStatus* status, ECreateKnockdownStatus code)
{
    if (status)
        *status = code;
    return {};
}

// Nothing selected: the shape fills the hoop less the margin.
std::vector<ShapeInfo> FitShapeIntoHoop(ShapeInfo shape, const KnockdownProperties& settings, int32_t margin,
                                        const Hoops::HoopRef& hoop, ECreateKnockdownStatus& status)
{
    std::vector<ShapeInfo> result{shape};
    const RectI b = FindKnockdownShapesBoundingRect(result);
    if (IsEmpty(b)) {
        status = InvalidShape;
        return result;
    }
    const int32_t w = int32_t(hoop.width), h = int32_t(hoop.height);
    // The target is centred on the origin. A hoop of 1000 by 1500 with margin 50 gives {-450,
    // -700, 450, 700}.
    RectI t{margin - w / 2, margin - h / 2, w / 2 - margin, h / 2 - margin};
    // A margin of half the hoop or more would turn the target inside out and mirror the shape.
    if (IsEmpty(t)) {
        status = MarginTooLarge;
        return {};
    }
    if (settings.keepProportions)
        t = Maths::FitRectInsideRect(b, t);
    // The axes are scaled separately. Without keepProportions, a 200 by 100 shape in a target of
    // 900 by 1400 gets 4.5 across and 14 down.
    const float sx = float(Width(t)) / float(Width(b));
    const float sy = float(Height(t)) / float(Height(b));
    const float bcx = (float(b.left) + float(b.right)) / 2.0f, bcy = (float(b.top) + float(b.bottom)) / 2.0f;
    const float tcx = (float(t.left) + float(t.right)) / 2.0f, tcy = (float(t.top) + float(t.bottom)) / 2.0f;
    // Scales about the centre of the shape's box and moves that centre to the target's. With a box
    // from 0 to 200, a scale of 4.5 and a target centre of 0, x = 200 becomes 450. The point types
    // are untouched, so curves stay curves.
    for (PointI& p : result.front().points)
        p = PointI{Round((float(p.x) - bcx) * sx + tcx), Round((float(p.y) - bcy) * sy + tcy)};
    status = Success;
    return result;
}

// Selected designs: the smallest scale of the shape that still encloses them.
std::vector<ShapeInfo> FitShapeAroundDesigns(ShapeInfo shape, const KnockdownProperties& settings, int32_t margin,
                                             const CDesignElementList& list, const Hoops::HoopRef& hoop,
                                             const SubDesigns& designs, ECreateKnockdownStatus& status)
{
    // With a selection only the selected designs are measured, otherwise all of them. The centre
    // of this rectangle is where the shape's reference point will be put.
    const RectI r = GetDisplayStitchesRectangle(list, list.HasSelectedElements());
    if (IsEmpty(r)) {
        status = NoDesignOutline;
        return {};
    }
    // Holes are left out, as enclosing the outer outlines encloses them too.
    const std::vector<ShapeInfo> expanded = GetExpandedEmbroideryShapes(designs, margin, false);
    if (expanded.empty()) {
        status = NoDesignOutline;
        return {};
    }
    optional<PointI> p = settings.referencePoint;

    if (!settings.keepProportions) {
        const RectI b = CalculateShapeBound(shape);
        if (IsEmpty(b)) {
            status = InvalidShape;
            return {};
        }
        // Compares the two aspect ratios without dividing, in 64 bits against overflow. A 200 by
        // 100 shape and 400 by 200 designs both give 40000, so nothing is stretched.
        if (int64_t(Width(b)) * Height(r) != int64_t(Height(b)) * Width(r)) {
            const RectI f = Maths::FitRectInsideRect(r, b);
            const double sx = double(Width(f)) / double(Width(b)), sy = double(Height(f)) / double(Height(b));
            const PointI c = IntegerCentre(b);
            const auto scale = [&](PointI& q) {
                q = PointI{Round(double(q.x - c.x) * sx + c.x), Round(double(q.y - c.y) * sy + c.y)};
            };
            for (PointI& q : shape.points)
                scale(q);
            // The reference point is stretched with the shape to keep its place within it.
            if (p)
                scale(*p);
        }
    }

    std::vector<std::vector<PointI>> polygons;
    RectI u{};
    for (const ShapeInfo& e : expanded) {
        if (e.points.empty())
            continue;
        polygons.push_back(e.points);
        u = Join(u, Maths::GetBoundingRectangle(e.points.data(), int(e.points.size())));
    }
    const PointI c = IntegerCentre(r);
    const PointI uc = IntegerCentre(u);
    // Moves the grown outlines so that the centre of their common box lies on c, the point the
    // trial shapes are placed on. With uc at x = 12 and c at x = 10, every point moves by -2.
    if (!polygons.empty() && !(uc == c)) {
        for (auto& poly : polygons)
            for (PointI& q : poly)
                q = PointI{q.x + c.x - uc.x, q.y + c.y - uc.y};
    }

    // Measured after the stretch above, since the scales below refer to the shape as it is now.
    const RectI b = CalculateShapeBound(shape);
    const std::vector<PointI> q = shape.ExtractAsPolygon();
    if (IsEmpty(b) || q.empty()) {
        status = InvalidShape;
        return {};
    }
    if (!p)
        p = IntegerCentre(b);
    // Scaling keeps the reference on c. From a reference outside the shape, a larger scale would
    // push the shape away from the designs instead of growing it around them.
    if (!Maths::CheckPointInPolygon(q.data(), int(q.size()), *p)) {
        status = ReferenceOutsideShape;
        return {};
    }

    const int32_t w = int32_t(hoop.width), h = int32_t(hoop.height);
    // The search starts at the largest size allowed: twice the hoop, but at most
    // kLargestShapeSize, on the tighter axis. For a 200 by 100 shape in a hoop of 1000 by 3000 the
    // limits are 2000 and 5000, the ratios 10 and 50, and s0 is 10.
    const float s0 = std::min(float(std::min(2 * w, kLargestShapeSize)) / float(Width(b)),
                              float(std::min(2 * h, kLargestShapeSize)) / float(Height(b)));
    const auto at = [&](float s) { return AlignShapeToDesignCentreAndApplyScaling(q, *p, c, s, s); };
    // An outline is inside when its first point is inside and no edges cross, so the other points
    // need no test. Without any outline the answer is false.
    const auto fits = [&](const std::vector<PointI>& a) {
        if (a.empty())
            return false;
        bool any = false;
        for (const auto& poly : polygons) {
            if (poly.empty())
                continue;
            any = true;
            if (!Maths::CheckPointInPolygon(a.data(), int(a.size()), poly.front()))
                return false;
            if (Maths::CheckPolygonIntersectsPolygon(poly.data(), int(poly.size()), a.data(), int(a.size())))
                return false;
        }
        return any;
    };

    std::vector<PointI> best = at(s0);
    // Every further trial is smaller, so if the largest one does not enclose the designs, the
    // search has nothing to start from.
    if (!fits(best)) {
        status = ShapeTooSmall;
        return {};
    }
    float currentWidth = float(Width(b)) * s0, currentHeight = float(Height(b)) * s0;
    const float dw = float(Width(r)), dh = float(Height(r));
    float trial = s0;
    std::vector<PointI> lastFailure;
    // Shrinks in steps of 0.8 to find a lower end for the bisection, for example 10, 8, 6.4. It
    // stops at the first scale that fails, or once the shape's box is no wider or no higher than
    // the designs' box. If the loop is not entered, lo equals hi and the first bisection step
    // reproduces best and ends.
    if (currentHeight > dh && currentWidth > dw) {
        for (;;) {
            trial *= 0.8f;
            std::vector<PointI> a = at(trial);
            if (!fits(a)) {
                lastFailure = std::move(a);
                break;
            }
            currentWidth *= 0.8f;
            if (!(currentWidth > dw))
                break;
            currentHeight *= 0.8f;
            if (!(currentHeight > dh))
                break;
        }
    }
    // hi is a scale that has passed the test, and best is the polygon at hi, so the result has
    // itself been tested whenever the loop ends.
    float lo = trial, hi = s0;
    for (int step = 0; step < kMaxBisectionSteps; ++step) {
        const float mid = (lo + hi) / 2.0f;
        std::vector<PointI> a = at(mid);
        if (fits(a)) {
            hi = mid;
            // Points are rounded to whole units, so close scales give identical polygons. A repeat
            // means that halving further gains nothing.
            if (a == best)
                break;
            best = std::move(a);
        } else {
            lo = mid;
            if (a == lastFailure)
                break;
            lastFailure = std::move(a);
        }
    }
    status = Success;
    // The outline returned is the flattened polygon, with corner points in place of the shape's
    // curve points.
    return {PolylineShape(best)};
}

} // namespace

std::vector<PointI> ShapeInfo::ExtractAsPolygon() const
{
    std::vector<PointI> out;
    // Takes the shorter length, so that a mismatch between points and types cannot read past
    // either array.
    const size_t n = std::min(points.size(), pointTypes.size());
    if (n == 0)
        return out;
    std::vector<int32_t> types(n);
    for (size_t i = 0; i < n; ++i)
        types[i] = int32_t(pointTypes[i]);
    Maths::FlattenCardinalCurve(points.data(), types.data(), int(n), out);
    return out;
}

// Appends to shapes without clearing it, and leaves it unchanged when the settings give no usable
// shape.
bool SetupKnockdownShapes(const KnockdownProperties& settings, std::vector<ShapeInfo>& shapes)
{
    ShapeInfo shape = ShapeFromSettings(settings);
    if (shape.points.empty())
        return false;
    shapes.push_back(std::move(shape));
    return true;
}

RectI CalculateShapeBound(const ShapeInfo& shape) { return AccumulateShapeBound(RectI{}, shape); }

RectI FindKnockdownShapesBoundingRect(const std::vector<ShapeInfo>& shapes)
{
    RectI result{};
    for (const ShapeInfo& s : shapes)
        result = AccumulateShapeBound(result, s);
    return result;
}

// Merges the designs into one and takes its cutlines, then sorts the contours into one ShapeInfo
// per group. Gives nothing when there are no designs or the merge yields no embroidery design.
std::vector<ShapeInfo> GetExpandedEmbroideryShapes(const std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>& designs,
                                                   int32_t distance, bool withHoles)
{
    if (designs.empty())
        return {};
    const auto merged = Qh4::StitchAlgorithms::MergeMultipleDesigns(designs, false, false,
                                                                    Qh4::StitchAlgorithms::AlignmentBehaviour::DropAlignment);
    if (merged.empty() || !merged.front() || merged.front()->GetType() != Qh4::EmbSubDesignType::Embroidery)
        return {};
    std::vector<PointI> points;
    std::vector<int> sizes, firsts;
    // The sign is turned round for this call: here a positive distance means growing outward.
    StitchAlgorithmsQh4::GetDesignCutlines(*merged.front(), points, sizes, firsts, -distance, withHoles);

    std::vector<ShapeInfo> result;
    size_t start = 0;
    size_t group = 0;
    for (size_t k = 0; k < sizes.size(); ++k) {
        const int size = sizes[k];
        if (size < 0 || start + size_t(size) > points.size())
            break;
        // firsts holds the index of each group's first contour. With sizes {10, 4, 8} and firsts
        // {0, 2}, contours 0 and 1 go to group 0 and contour 2 to group 1. The while loop steps
        // over several groups if they start at the same contour, and the resize below leaves empty
        // entries for them, which are erased at the end.
        while (group + 1 < firsts.size() && size_t(firsts[group + 1]) <= k)
            ++group;
        if (result.size() <= group)
            result.resize(group + 1);
        ShapeInfo& s = result[group];
        s.points.insert(s.points.end(), points.begin() + ptrdiff_t(start), points.begin() + ptrdiff_t(start + size));
        s.pointTypes.insert(s.pointTypes.end(), size_t(size), ECurvePointType::CornerPoint);
        s.contourSizes.push_back(size);
        start += size_t(size);
    }
    // A group without contours carries nothing.
    std::erase_if(result, [](const ShapeInfo& s) { return s.points.empty(); });
    return result;
}

// Puts the reference on the centre and scales the rest about it. With reference (100, 50), centre
// (0, 0) and scale 2, the point (110, 50) becomes (20, 0).
std::vector<PointI> AlignShapeToDesignCentreAndApplyScaling(const std::vector<PointI>& polyline, PointI reference,
                                                            PointI centre, float scaleX, float scaleY)
{
    std::vector<PointI> out;
    out.reserve(polyline.size());
    for (const PointI& p : polyline)
        out.push_back(PointI{Round((float(p.x) - float(reference.x)) * scaleX + float(centre.x)),
                             Round((float(p.y) - float(reference.y)) * scaleY + float(centre.y))});
    return out;
}

std::vector<ShapeInfo> GetKnockdownShapes(const KnockdownProperties& settings, const CDesignElementList& list,
                                          const optional<Hoops::HoopRef>& hoop, ECreateKnockdownStatus* status)
{
    ECreateKnockdownStatus local = Success;
    // The fitting functions take the status by reference, so a caller that passes null gets a
    // local one behind it.
    ECreateKnockdownStatus& out = status ? *status : local;

    // A trace needs neither hoop nor shape, so it is handled before those are checked.
    if (settings.knockdownType == KnockdownProperties::KnockdownType::Trace) {
        const auto offset = Tenths(settings.traceOffset);
        if (!offset)
            return Fail(status, MarginTooLarge);
        auto result = GetExpandedEmbroideryShapes(list.CollectDesignsForCalculatingKnockdownShape(true), *offset,
                                                  settings.traceHoles);
        // An empty trace is reported as NoDesignOutline, whether there were no designs or the
        // cutlines came back empty.
        out = result.empty() ? NoDesignOutline : Success;
        return result;
    }

    // A hoop without area holds no knockdown.
    if (!hoop || hoop->width == 0 || hoop->height == 0)
        return Fail(status, NoHoop);
    if (!settings.shapeContours || settings.shapeContours->empty())
        return Fail(status, InvalidShape);
    const auto margin = Tenths(settings.margin);
    if (!margin)
        return Fail(status, MarginTooLarge);
    // A shape without points is not rejected here; its bounds are empty, which the fitting
    // functions report as InvalidShape.
    ShapeInfo shape = ShapeFromSettings(settings);
    const SubDesigns designs = list.CollectDesignsForCalculatingKnockdownShape(false);
    // Whether there are designs decides between filling the hoop and enclosing the designs. In the
    // second case the hoop only limits the starting scale, and the margin grows the designs'
    // outlines instead of shrinking the hoop.
    if (designs.empty())
        return FitShapeIntoHoop(std::move(shape), settings, *margin, *hoop, out);
    return FitShapeAroundDesigns(std::move(shape), settings, *margin, list, *hoop, designs, out);
}

} // namespace QorSoftware::EmbroideryEditing::Knockdown
