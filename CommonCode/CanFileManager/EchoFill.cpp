/*
 * Makes the lines of an echo fill: the shape's own outline if wanted, and rings offset from it
 * outwards, inwards or both. SetShapeInfo must run first; it stores the contours, closes those in
 * point form and turns the outline so that it begins at the start index. EchoFillPixelLines then
 * derives two versions of the stored contours, oriented pixel lines for the shape's own lines and
 * the extent, and polygons as the source of the offsets. Every ring is offset from those source
 * polygons and not from the ring before, so rounding does not add up from ring to ring.
 */
#include "CanFileManager/CreateStitches/CurveRep.h"
#include "CanFileManager/SpecialityFills.h"

#include "Maths/CurveModel.h"
#include "Maths/CurveToPixels.h"
#include "Maths/OffsetPolygon.h"
#include "Maths/PolygonMeasures.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware {

using ShapeListObjects::CCurveRep;
using ShapeListObjects::PointTypeView;

namespace {

constexpr float kTinyRingArea = 30.0f; // square design units
// Rings farther than this from the shape leave the design's coordinate range.
constexpr double kDesignRange = double(1 << 24);
// Rings stop once this many points are made (210 m of pixel line, more than the rings
// of a shape filling the largest hoop at a millimetre's gap): a ring count and gap from
// a file must not drive the outward rings' growing perimeters, and the corner search
// and stitching over them, beyond what a design holds.
constexpr size_t kMaxEchoPoints = size_t(1) << 21;
constexpr int32_t kCorner = 1;

// A contour's first type decides its form. SetShapeInfo asks once for the whole shape, while
// EchoFillPixelLines asks per contour.
bool IsBezierForm(int32_t firstType) { return firstType >= 2; }

Maths::EJoinType JoinFor(int32_t style)
{
    switch (style) {
    case 1: return Maths::JoinMiter;
    case 2: return Maths::JoinSquare;
    default: return Maths::JoinRound;
    }
}

// Inserts the corner pixel between diagonal neighbours, so the ring is 4-connected.
std::vector<PointI> FourConnected(const std::vector<PointI>& line)
{
    std::vector<PointI> out;
    // At most one pixel is added per input pixel, so this avoids regrowth. Going from (0,0) to
    // (1,1) adds (0,1).
    out.reserve(line.size() * 2);
    for (size_t i = 0; i < line.size(); ++i) {
        const PointI& q = line[i];
        if (i > 0) {
            const PointI& p = line[i - 1];
            if (p.x != q.x && p.y != q.y)
                out.push_back({p.x, q.y});
        }
        out.push_back(q);
    }
    return out;
}

struct Curve {
    std::vector<PointI> points;
    std::vector<int32_t> types;
};

// A count of 0 still yields an empty curve, so that indices match the counts and index 0 stays the
// outline. The points and types must hold as many entries as the counts add up to.
std::vector<Curve> Curves(const FillShapeInfo& shape)
{
    std::vector<Curve> curves;
    size_t offset = 0;
    for (int32_t count : shape.counts) {
        Curve c;
        if (count > 0) {
            c.points.assign(shape.points.begin() + std::ptrdiff_t(offset),
                            shape.points.begin() + std::ptrdiff_t(offset + size_t(count)));
            c.types.assign(shape.types.begin() + std::ptrdiff_t(offset),
                           shape.types.begin() + std::ptrdiff_t(offset + size_t(count)));
            offset += size_t(count);
        }
        curves.push_back(std::move(c));
    }
    return curves;
}

Maths::CurveSections ClosedSections(const Curve& c)
{
    Maths::CQorCurve2 curve;
    // The curve is pointed at the arrays of c, so c must stay alive and unchanged until the
    // sections are made.
    curve.integerPoints = c.points.data();
    curve.pointTypes = c.types.data();
    curve.pointCount = uint32_t(c.points.size());
    curve.closing = Maths::Closed;
    return curve.ToCurveSections();
}

} // namespace

// Arguments are checked before anything is stored, so null arrays, a negative count or a total of
// 0 leave the previous shape as it was.
void CEchoFill::SetShapeInfo(const PointI* points, const int32_t* types, const int32_t* counts, int32_t contours,
                             int32_t startIndex, int32_t endIndex)
{
    if (!points || !types || !counts || contours <= 0)
        return;
    size_t total = 0;
    for (int32_t i = 0; i < contours; ++i) {
        if (counts[i] < 0)
            return;
        total += size_t(counts[i]);
    }
    if (total == 0)
        return;
    shape.points.assign(points, points + total);
    shape.types.assign(types, types + total);
    shape.counts.assign(counts, counts + contours);
    shape.startIndex = startIndex;
    shape.endIndex = endIndex;

    auto& p = shape.points;
    auto& t = shape.types;
    if (!IsBezierForm(t[0])) {
        size_t s = 0;
        // Each open contour gets a copy of its first point and type at its end, so A B C D becomes
        // A B C D A and its count goes from 4 to 5. Counts are updated through the reference,
        // because s must step over the inserted point to reach the next contour.
        for (int32_t& n : shape.counts) {
            if (n > 0 && !(p[s + size_t(n) - 1] == p[s])) {
                p.insert(p.begin() + std::ptrdiff_t(s + size_t(n)), p[s]);
                t.insert(t.begin() + std::ptrdiff_t(s + size_t(n)), t[s]);
                ++n;
            }
            s += size_t(n);
        }
        const int32_t n = shape.counts[0];
        // The last point repeats the first, so starting there is the same as starting at 0.
        if (shape.startIndex == n - 1)
            shape.startIndex = 0;
        // An index outside the outline leaves the order as it is.
        if (shape.startIndex <= 0 || shape.startIndex >= n - 1) {
            shape.startIndex = 0;
            return;
        }
        // The closing copy stays out of the rotation and is rewritten afterwards. A B C D A with
        // start 2 becomes C D A B and then C D A B C. Both ends are made corners, as the line now
        // begins and ends there.
        std::rotate(p.begin(), p.begin() + shape.startIndex, p.begin() + (n - 1));
        std::rotate(t.begin(), t.begin() + shape.startIndex, t.begin() + (n - 1));
        p[size_t(n - 1)] = p[0];
        t[0] = kCorner;
        t[size_t(n - 1)] = kCorner;
        shape.startIndex = 0;
        return;
    }
    const int32_t n = shape.counts[0];
    // When the anchor near the end repeats the first one, starting at it equals starting at index
    // 1.
    if (n >= 3 && p[size_t(n - 2)] == p[1] && shape.startIndex == n - 2)
        shape.startIndex = 1;
    // In this form index 0 holds the control point that precedes the first anchor, so an outline
    // in the right order starts at 1 and not at 0.
    if (shape.startIndex == 1)
        return;
    if (shape.startIndex < 1 || shape.startIndex >= n - 1) {
        shape.startIndex = 1;
        return;
    }
    // The start anchor's control point before it comes first; the last point stays.
    std::rotate(p.begin(), p.begin() + (shape.startIndex - 1), p.begin() + (n - 1));
    // Types shift by the same amount to stay paired with their points. A start of 4 shifts by 3,
    // which brings old point 3 to the front and the anchor to index 1.
    std::rotate(t.begin(), t.begin() + (shape.startIndex - 1), t.begin() + (n - 1));
    shape.startIndex = 1;
}

// Appends to lines without clearing it: the shape's own lines first, then the outward rings, then
// the inward ones from the outside in. Lines already there count towards the point limit.
void EchoFillPixelLines(const CEchoFill& fill, std::vector<std::vector<PointI>>& lines)
{
    const std::vector<Curve> curves = Curves(fill.shape);

    // Stage 1: pixel outlines, oriented, and the extent.
    CommonTypes::RectI extent{0, 0, 0, 0};
    std::vector<std::vector<PointI>> polygons;
    for (size_t i = 0; i < curves.size(); ++i) {
        // A copy, because closing it below must not alter the curves that the ring sources are
        // built from later.
        Curve c = curves[i];
        if (c.points.empty())
            continue;
        std::vector<PointI> pixels;
        if (IsBezierForm(c.types[0])) {
            CCurveRep rep(c.points.data(), PointTypeView(c.types.data()), c.points.size(), true);
            pixels = rep.Polyline(true).first;
        } else {
            if (!(c.points.back() == c.points.front())) {
                c.points.push_back(c.points.front());
                c.types.push_back(c.types.front());
            }
            pixels = fill.useCurveSections
                         ? Maths::ToPixelline(ClosedSections(c))
                         : Maths::QorCurveToPixels(c.points.data(), c.types.data(), int(c.points.size()));
        }
        if (pixels.empty())
            continue;
        const auto box = Maths::GetBoundingRectangle(pixels.data(), int(pixels.size()));
        // An extent without width or height counts as unset, so the next box replaces it instead
        // of being merged.
        if (extent.left < extent.right && extent.top < extent.bottom) {
            extent.left = std::min(extent.left, box.left);
            extent.top = std::min(extent.top, box.top);
            extent.right = std::max(extent.right, box.right);
            extent.bottom = std::max(extent.bottom, box.bottom);
        } else {
            extent = box;
        }
        std::vector<PointI> polygon = FourConnected(pixels);
        const float area = Maths::AreaOfPolygon(polygon.data(), unsigned(polygon.size()), false);
        // Leaves the outline with an area of zero or less and the holes with a positive one, so
        // they run in opposite directions.
        if (i == 0 ? area > 0 : area <= 0)
            std::reverse(polygon.begin(), polygon.end());
        polygons.push_back(std::move(polygon));
    }

    // Stage 2: the shape's own lines.
    if (fill.includeShapeLines)
        lines.insert(lines.end(), polygons.begin(), polygons.end());

    // Stage 3: the polygons the rings are offset from.
    Maths::OffsetShape sources;
    for (const Curve& c : curves) {
        if (c.points.empty())
            continue;
        if (IsBezierForm(c.types[0])) {
            CCurveRep rep(c.points.data(), PointTypeView(c.types.data()), c.points.size(), true);
            std::vector<PointI> polyline = rep.Polyline(false).first;
            // Repeated neighbours would form edges of zero length, which have no direction to
            // offset along.
            polyline.erase(std::unique(polyline.begin(), polyline.end()), polyline.end());
            sources.push_back(std::move(polyline));
        } else {
            Maths::QorCurveToPolygonParam param;
            param.resample = false;
            param.pixelsPerPoint = 0;
            param.flatten = true;
            param.flatness = -1.0f;
            sources.push_back(Maths::ToPolygon(ClosedSections(c), param));
        }
    }
    if (sources.empty())
        return;

    // A gap below 1 makes no rings (and no count for direction 0).
    const double gap = double(fill.gap);
    if (fill.gap < 1)
        return;
    const Maths::EJoinType join = JoinFor(fill.echoStyle);
    size_t points = 0;
    for (const auto& line : lines)
        points += line.size();
    // Tells whether the step added a contour. Tiny contours are filtered out before the count, so
    // a step that leaves nothing else reports false. The limit is tested on entry, which means
    // that the last ring may go past it.
    auto ring = [&](double distance) {
        if (points > kMaxEchoPoints)
            return false;
        Maths::OffsetGroups groups;
        Maths::OffsetPolygon(sources, distance, join, groups, true);
        Maths::FilterOutTinyOutlineOrHole(groups, kTinyRingArea);
        const size_t before = lines.size();
        for (auto& group : groups)
            for (auto& contour : group) {
                points += contour.size();
                lines.push_back(std::move(contour));
            }
        return lines.size() > before;
    };

    // Stage 5: outward rings, every step even when one yields nothing.
    const uint32_t direction = uint32_t(fill.echoDirection);
    if (direction >= 2 && fill.echoCount > 0)
        for (int64_t i = 1; i <= fill.echoCount && double(i) * gap <= kDesignRange && points <= kMaxEchoPoints; ++i)
            ring(double(i) * gap);

    // Stage 6: inward rings until one step finds no room.
    if (direction == 2)
        return;
    int64_t count = fill.echoCount;
    if (direction == 0) {
        const double w = double(extent.right) - extent.left, h = double(extent.bottom) - extent.top;
        // Half the shorter side bounds how far in a ring can lie. An extent of 100 x 60 with a gap
        // of 8 gives 30 / 8 = 3.75, so 4 steps.
        count = int64_t(std::ceil(std::min(w, h) * 0.5 / gap));
    }
    // A negative distance offsets inwards. Once a step leaves nothing, deeper ones would not
    // either, so the loop ends there.
    for (int64_t i = 1; i <= count && double(i) * gap <= kDesignRange; ++i)
        if (!ring(-double(i) * gap))
            break;
}

} // namespace QorSoftware
