// The satin area's outline store: the closed pixel line of the outline, where each
// control point lies on it, and the conversions between outline positions, pixels and
// user-drawn lines.
#include "CanFileManager/CreateStitches/SatinArea-Impl.h"

#include "CanFileManager/CreateStitches/SatinArea/SatinArea.h"
#include "Maths/BezierChain.h"
#include "CanFileManager/CreateStitches/CurveRep.h"
#include "Maths/CurveToPixels.h"
#include "Maths/CurveToPolyCubicBezier.h"
#include "Maths/FastPixelLookup.h"
#include "Maths/LinePrimitives.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ShapeListObjects {

using QorSoftware::Maths::RoundHalfAwayFromZero;

namespace {

// Pixels per block in the crossing search; a line that misses a block's rectangle skips all its
// segments at once.
constexpr int32_t kBlockSize = 20;
// Only an outline's first type is checked against this: below 0 or from 6 up, the outline is not
// stored or converted.
constexpr int32_t kFirstUnsupportedType = 6;
// First types 2 to 5 take the Bezier path, 0 and 1 the QorCurve path.
constexpr int32_t kFirstBezierType = 2;
constexpr float kCurveTension = 0.6f;
// Larger than any distance on an outline within the coordinate limits.
constexpr int64_t kNoCandidate = (int64_t(1) << 30) - 1;

// The walk from a user line looks this many steps (0.1 mm each) for the first side.
constexpr int kForwardWalkSteps = 999;
// The second side may lie this much further than the first.
constexpr int kBackwardWalkExtra = 199;
// Squared distance from a probe to the outline that counts as reaching it.
constexpr int64_t kHitDistanceSquared = 2;
// A hit lies within one pixel each way, at most 2 in the lookup's distance: a probe
// searches no farther, so probes far from a large outline do not visit all its rows.
constexpr int kHitSearchDistance = 2;
// Outline pixels this close (cyclically) to the first end are not the other side.
constexpr int kMinimumEndSeparation = 3;
// Outlines from files may hold any coordinates: a pixel line beyond this (26 m of
// outline, ten times a hoop's), or over points this far out, is not built; the
// direction lines triangulate every pixel of it.
constexpr uint64_t kMaxOutlinePixels = uint64_t(1) << 18;
constexpr int64_t kMaxOutlineCoordinate = int64_t(1) << 28;

// Above the pixel count of the outline's curve: twice the axis-wise length of the
// closed control polygon, as rounding may add a pixel per step and curves bulge.
uint64_t PixelLineBound(const PointI* points, size_t count)
{
    // A square of side 1000, stored as five points with the first repeated, gives 5 + 2 * 4000 =
    // 8005, well under the limit of 262144.
    uint64_t length = count;
    for (size_t i = 0; i < count; ++i) {
        const PointI& a = points[i];
        const PointI& b = points[(i + 1) % count];
        length += 2 * uint64_t(std::llabs(int64_t(a.x) - b.x) + std::llabs(int64_t(a.y) - b.y));
    }
    return length;
}

int64_t SquaredDistance(PointI a, PointI b)
{
    const int64_t dx = int64_t(a.x) - b.x, dy = int64_t(a.y) - b.y;
    return dx * dx + dy * dy;
}

// Exact for the closed rectangle grown by one unit, so rounding in the crossing test
// cannot hide a crossing at its edge.
bool SegmentMeetsRectangle(PointI p1, PointI p2, const RectI& r)
{
    const int64_t left = int64_t(r.left) - 1, right = int64_t(r.right) + 1;
    const int64_t top = int64_t(r.top) - 1, bottom = int64_t(r.bottom) + 1;
    // Both ends beyond the same side of the rectangle: no meeting is possible, and the corner test
    // below would not notice it when the endless line still passes through.
    if (std::max(p1.x, p2.x) < left || std::min(p1.x, p2.x) > right || std::max(p1.y, p2.y) < top ||
        std::min(p1.y, p2.y) > bottom)
        return false;
    const int64_t dx = int64_t(p2.x) - p1.x, dy = int64_t(p2.y) - p1.y;
    int below = 0, above = 0;
    for (const int64_t x : {left, right})
        for (const int64_t y : {top, bottom}) {
            // The sign tells on which side of the endless line through p1 and p2 a corner lies.
            // Only four corners strictly on one side prove a miss; a corner on the line counts for
            // neither. When p1 equals p2 every value is 0, so a point that passed the box test
            // counts as meeting.
            const int64_t side = dx * (y - p1.y) - dy * (x - p1.x);
            below += side < 0;
            above += side > 0;
        }
    return below < 4 && above < 4;
}

bool IsBezierType(int32_t type) { return type >= kFirstBezierType && type < kFirstUnsupportedType; }

} // namespace

// The stored outline is passed with its closing entries, so they count towards the bound too. The
// coordinate test comes first and settles far-out points before any lengths are added up.
bool OutlineFitsPixelLine(const PointI* points, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (std::llabs(points[i].x) > kMaxOutlineCoordinate || std::llabs(points[i].y) > kMaxOutlineCoordinate)
            return false;
    return PixelLineBound(points, count) <= kMaxOutlinePixels;
}

struct CSatinArea_Data::Lookup {
    QorSoftware::Maths::CFastPixelLookup lookup;
};

CSatinArea_Data::CSatinArea_Data() : m_lookup(std::make_unique<Lookup>()) {}
// Defined here, where Lookup is complete, because the unique_ptr must be able to delete it.
CSatinArea_Data::~CSatinArea_Data() = default;

// Distance between two pixel indices on the closed line, taking the way round when d reaches n /
// 2. With n = 100, indices 10 and 30 give 20, indices 2 and 98 give 99 - 96 = 3, and indices 0 and
// 99 give 0.
int CSatinArea_Data::IndexDifference(int a, int b, int n)
{
    const int d = std::abs(a - b);
    return d < n / 2 ? d : n - 1 - d;
}

// A coarse filter: false means both ends lie beyond the same side, so nothing can cross. True
// proves nothing, as a slanted line passing outside a corner also gets through; Crossings still
// tests the segments.
bool CSatinArea_Data::LineCrossesRectangle(PointI p1, PointI p2, const RectI& r)
{
    if (p1.y < r.top && p2.y < r.top)
        return false;
    if (p1.x < r.left && p2.x < r.left)
        return false;
    if (p1.x > r.right && p2.x > r.right)
        return false;
    if (p1.y > r.bottom && p2.y > r.bottom)
        return false;
    return true;
}

void CSatinArea_Data::SetupFromPoints(const PointI* points, const int32_t* types, int32_t count)
{
    // Unusable input leaves the stored outline as it was, whereas an unsupported first type
    // further down leaves the store empty and unfilled.
    if (count <= 0 || !points || !types)
        return;
    m_old = true;
    m_lookup->lookup.ResetLookup();
    m_pixels.clear();
    m_points.clear();
    m_types.clear();
    m_pointCount = 0;
    m_filled = false;
    const int32_t first = types[0];
    if (first < 0 || first >= kFirstUnsupportedType)
        return;
    // A repeated last point is dropped from the count and the first point is then appended, so
    // m_points holds m_pointCount + 1 entries whether or not the input was closed. A square given
    // as four points or as five with the first repeated is stored the same way: five entries,
    // count 4.
    if (!IsBezierType(first)) {
        int32_t n = count;
        if (n > 1 && points[n - 1] == points[0])
            --n;
        m_points.assign(points, points + n);
        m_points.push_back(points[0]);
        m_types.assign(types, types + n);
        m_types.push_back(types[0]);
        m_pointCount = n;
    } else {
        m_points.assign(points, points + count);
        m_types.assign(types, types + count);
        // Nodes sit at every index with i % 3 == 1, so the first node is points[1]. Three copies
        // of it are appended beyond m_pointCount; loops that run to m_pointCount do not see them,
        // but SameOutline and the size limit do.
        const PointI node0 = count > 1 ? points[1] : points[0];
        for (int32_t k = 0; k < 3; ++k) {
            m_points.push_back(node0);
            m_types.push_back(k);
        }
        m_pointCount = count;
    }
    m_filled = true;
}

// Compares only the stored outline, not the pixels derived from it, so an outline whose pixel line
// is not built yet can still be equal to one that has it.
bool CSatinArea_Data::SameOutline(const CSatinArea_Data& other) const
{
    return m_points == other.m_points && m_types == other.m_types && m_pointCount == other.m_pointCount;
}

bool CSatinArea_Data::IsBezier() const { return !m_types.empty() && IsBezierType(m_types[0]); }

bool CSatinArea_Data::IsSupported() const
{
    return !m_types.empty() && m_types[0] >= 0 && m_types[0] < kFirstUnsupportedType;
}

void CSatinArea_Data::RegeneratePixelLineIfNeeded()
{
    // Building is put off until a position or pixel is asked for. The non-const queries call this
    // first; the const ones (the crossings, IsInside, PositionOfPixel) rely on a caller having
    // done so.
    if (!m_old || !m_filled)
        return;
    m_pixels.clear();
    // Returning here leaves m_pixels empty and m_old set: lookups by position then fail in
    // PixelIndexOf, and the next call tries again.
    if (m_pointCount == 0 || !IsSupported() || !OutlineFitsPixelLine(m_points.data(), m_points.size()))
        return;
    if (IsBezier()) {
        auto line = VodCurveToPixels(m_points.data(), m_types.data(), m_pointCount, EVodCurveCloseBehaviour::NoClosing,
                                     EVodCurvePixelsOrPolyline::Pixels);
        if (!line || line->empty())
            return;
        m_pixels = std::move(*line);
        SetupPixels(true);
    } else {
        // The extra point is the closing copy of the first one, which brings the curve back to its
        // start.
        m_pixels = QorSoftware::Maths::QorCurveToPixels(m_points.data(), m_types.data(), m_pointCount + 1);
        SetupPixels(false);
    }
    m_old = false;
}

// Derives everything that indexes into m_pixels: the lookup, the control point indices, the bounds
// and the block rectangles. It must run after each change of m_pixels, or these would refer to the
// previous line.
void CSatinArea_Data::SetupPixels(bool bezier)
{
    m_controlPixelIndices.clear();
    m_lookup->lookup.SetPoints(m_pixels.data(), int(m_pixels.size()));
    const int32_t n = int32_t(m_pixels.size());
    int32_t from = 0;
    auto locate = [&](PointI p) {
        // The search only moves forward, so control points are found in outline order and the
        // indices never decrease, which the binary search in PositionOfPixel needs. The pixel
        // found is not stepped over, so a repeated point gets the same index. A point that is not
        // on the line runs the search to n, and all later ones get n as well.
        while (from < n && m_pixels[size_t(from)] != p)
            ++from;
        return from;
    };
    for (int32_t i = 0; i < m_pointCount; ++i) {
        if (!bezier) {
            m_controlPixelIndices.push_back(locate(m_points[size_t(i)]));
        } else if (i % 3 == 1) {
            // Handles need not lie on the curve, so only nodes are located, and each node's pixel
            // is entered for all three points of its group. Indices thus still match the stored
            // points: nodes at pixels 0 and 40 give 0, 0, 0, 40, 40, 40, and the curve between
            // them is the stretch from index 2 to index 3.
            const int32_t at = locate(m_points[size_t(i)]);
            m_controlPixelIndices.insert(m_controlPixelIndices.end(), 3, at);
        }
    }
    // One past the last pixel, so that the stretch after the last control point has an end to
    // interpolate towards.
    m_controlPixelIndices.push_back(n);
    // Rounded up: 45 pixels make 3 blocks, the last holding 5.
    m_blockCount = (n + kBlockSize - 1) / kBlockSize;
    m_bounds = QorSoftware::Maths::GetBoundingRectangle(m_pixels.data(), n);
    // Each block's rectangle bounds the pixel segments ending in it (segment k runs from
    // pixel k - 1, pixel n - 1 for k = 0), so a line that misses it crosses none of them.
    m_blockRects.assign(size_t(m_blockCount), RectI{});
    for (int32_t b = 0; b < m_blockCount; ++b) {
        const int32_t first = b * kBlockSize, last = std::min(first + kBlockSize, n) - 1;
        RectI r = QorSoftware::Maths::GetBoundingRectangle(m_pixels.data() + first, last - first + 1);
        const PointI before = m_pixels[size_t(first == 0 ? n - 1 : first - 1)];
        r.left = std::min(r.left, before.x);
        r.right = std::max(r.right, before.x);
        r.top = std::min(r.top, before.y);
        r.bottom = std::max(r.bottom, before.y);
        m_blockRects[size_t(b)] = r;
    }
}

// Interpolates between the pixels of control points index and index + 1, cutting off the
// remainder: with entries 40 and 100, index 1 and fraction 0.25 give 100 * 0.25 + 40 * 0.75 = 55.
// Returns -1 when there is no such pixel. The closing entry is not a valid index, and fraction 1
// on the last stretch gives n, which is refused too.
int32_t CSatinArea_Data::PixelIndexOf(int32_t index, double fraction) const
{
    const int32_t entries = int32_t(m_controlPixelIndices.size());
    if (index < 0 || index >= entries - 1 || !std::isfinite(fraction))
        return -1;
    const double at = m_controlPixelIndices[size_t(index) + 1] * fraction +
                      m_controlPixelIndices[size_t(index)] * (1 - fraction);
    if (!(at >= 0 && at < double(m_pixels.size())))
        return -1;
    return int32_t(at);
}

// The fraction is limited to 0 to 1 here because PixelIndexOf accepts others as long as the result
// falls on the line. A NaN fails the comparisons.
bool CSatinArea_Data::IsValidPosition(int32_t index, double fraction)
{
    RegeneratePixelLineIfNeeded();
    return fraction >= 0 && fraction <= 1 && PixelIndexOf(index, fraction) >= 0;
}

PointI CSatinArea_Data::GetEdgePoint(int32_t index, double fraction)
{
    RegeneratePixelLineIfNeeded();
    const int32_t p = PixelIndexOf(index, fraction);
    // An invalid position gives (0, 0), which may also be a real pixel; IsValidPosition tells the
    // two apart.
    return p < 0 ? PointI{0, 0} : m_pixels[size_t(p)];
}

// The inverse of PixelIndexOf. With entries 0, 40 and 100, pixel 55 lies between the second and
// third, giving index 1 and fraction 15 / 60 = 0.25. A pixel on a control point gives fraction 0
// and the first entry with that value, so for a Bezier node the first of its three.
QorSoftware::optional<CSatinArea_Data::Position> CSatinArea_Data::PositionOfPixel(int32_t pixel) const
{
    const auto& c = m_controlPixelIndices;
    const auto it = std::lower_bound(c.begin(), c.end(), pixel);
    if (it == c.end())
        return {};
    const int32_t k = int32_t(it - c.begin());
    if (*it == pixel)
        return Position{k, 0.0};
    // The pixel lies before the first control point, so there is no stretch to place it on.
    if (k == 0)
        return {};
    // Never zero: the entry before is below the pixel and this one above it.
    const double span = double(c[size_t(k)]) - c[size_t(k) - 1];
    return Position{k - 1, std::clamp((pixel - c[size_t(k) - 1]) / span, 0.0, 1.0)};
}

bool CSatinArea_Data::SetupDirectionLineFromPointIndex(int32_t pixel, int32_t& index, double& fraction)
{
    RegeneratePixelLineIfNeeded();
    const auto position = PositionOfPixel(pixel);
    // On failure index and fraction keep the caller's values.
    if (!position)
        return false;
    index = position->index;
    fraction = position->fraction;
    return true;
}

int64_t CSatinArea_Data::GetClosestPointToPixelLine(PointI point, int32_t& pixel)
{
    RegeneratePixelLineIfNeeded();
    pixel = m_lookup->lookup.GetNearestPoint(point);
    // With no pixel line the result is 0 as well, the same as for a point lying on the line.
    if (m_pixels.empty())
        return 0;
    return SquaredDistance(point, m_pixels[size_t(pixel)]);
}

int CSatinArea_Data::GetPolygonIntersects(PointI p1, PointI p2, std::vector<PointI>& out) const
{
    return Crossings(p1, p2, true, out);
}

// The same search with every block visited, which gives a reference for the block skipping.
int CSatinArea_Data::GetPolygonIntersectsPlain(PointI p1, PointI p2, std::vector<PointI>& out) const
{
    return Crossings(p1, p2, false, out);
}

int CSatinArea_Data::Crossings(PointI p1, PointI p2, bool skipBlocks, std::vector<PointI>& out) const
{
    std::vector<PointI> found;
    const int32_t n = int32_t(m_pixels.size());
    if (m_blockCount > 0 && LineCrossesRectangle(p1, p2, m_bounds)) {
        for (int32_t k = 0; k + 1 < n; ++k) {
            if (skipBlocks && k % kBlockSize == 0 &&
                !SegmentMeetsRectangle(p1, p2, m_blockRects[size_t(k / kBlockSize)])) {
                // Together with the loop's own ++k this lands on the first segment of the next
                // block.
                k += kBlockSize - 1;
                continue;
            }
            // Segment 0 joins the last pixel to the first, closing the line.
            const PointI a = m_pixels[size_t(k == 0 ? n - 1 : k - 1)];
            const PointI b = m_pixels[size_t(k)];
            double x = 0, y = 0;
            if (QorSoftware::Maths::LineIntersectExt(a, b, p1, p2, x, y) == 1)
                found.push_back({RoundHalfAwayFromZero(x), RoundHalfAwayFromZero(y)});
        }
    }
    // A line passing through a pixel shared by two segments, or running along the outline, yields
    // several crossings next to each other. Each run of neighbours at most one unit apart both
    // ways becomes its middle entry: the second of two or of three. Neighbours are compared in
    // pairs, so a long run may cover more than one unit in total.
    std::vector<PointI> merged;
    for (size_t i = 0; i < found.size();) {
        size_t j = i + 1;
        while (j < found.size() && std::abs(found[j].x - found[j - 1].x) <= 1 &&
               std::abs(found[j].y - found[j - 1].y) <= 1)
            ++j;
        const size_t run = j - i;
        merged.push_back(found[i + run / 2]);
        i = j;
    }
    out = std::move(merged);
    return int(out.size());
}

bool CSatinArea_Data::IsInside(PointI p) const
{
    return QorSoftware::Maths::CheckPointInPolygon(m_pixels.data(), int(m_pixels.size()), p);
}

// Finds a point inside the outline on or near the drawn line and lets the overload below walk from
// it both ways. The direction points from p2 to p1, so the first position returned is the one on
// p1's side; SetOnePoint relies on this when it passes the moved end as p1.
QorSoftware::optional<std::pair<CSatinArea_Data::Position, CSatinArea_Data::Position>>
CSatinArea_Data::GetDirectionLineFromUserLine(PointI p1, PointI p2)
{
    RegeneratePixelLineIfNeeded();
    if (m_pixels.empty())
        return {};
    const PointI m{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
    const double dx = double(p1.x) - p2.x, dy = double(p1.y) - p2.y;
    std::vector<PointI> crossings;
    const int c = GetPolygonIntersects(p1, p2, crossings);
    QorSoftware::optional<PointI> from;
    // The line was drawn wholly on one side of the outline or through one edge only. Its midpoint
    // is preferred; if that is outside, an end inside will do when there was a crossing.
    if (c == 0 || c == 1) {
        if (IsInside(m))
            from = m;
        else if (c == 1 && IsInside(p1))
            from = p1;
        else if (c == 1 && IsInside(p2))
            from = p2;
    } else if (c == 2) {
        // The line was drawn right across: start halfway between the crossings, as the line's own
        // midpoint may lie outside. Three or more crossings leave no start point and give no
        // result.
        const PointI m2{(crossings[0].x + crossings[1].x) / 2, (crossings[0].y + crossings[1].y) / 2};
        if (IsInside(m2))
            from = m2;
    }
    if (!from)
        return {};
    return GetDirectionLineFromUserLine(from->x, from->y, dx, dy);
}

// Walks from the start in unit steps, first along the direction and then against it, until each
// walk reaches the outline. Returns the two positions in that order, or nothing if either side is
// not reached.
QorSoftware::optional<std::pair<CSatinArea_Data::Position, CSatinArea_Data::Position>>
CSatinArea_Data::GetDirectionLineFromUserLine(double sx, double sy, double dx, double dy)
{
    RegeneratePixelLineIfNeeded();
    const double length = std::hypot(dx, dy);
    // The negated comparison refuses a NaN length along with zero, before the division.
    if (m_pixels.empty() || !(length > 0) || !std::isfinite(length))
        return {};
    const double ux = dx / length, uy = dy / length;
    const int n = int(m_pixels.size());
    auto probeAt = [&](int t, int sign) {
        return PointI{RoundHalfAwayFromZero(sx + sign * t * ux), RoundHalfAwayFromZero(sy + sign * t * uy)};
    };

    int a = -1, forwardSteps = 0;
    QorSoftware::optional<PointI> previous;
    for (int t = 1; t <= kForwardWalkSteps && a < 0; ++t) {
        const PointI probe = probeAt(t, 1);
        // Steps on a slant can round to the same pixel: along (1, 1), steps 1 and 2 are 0.71 and
        // 1.41 each way and both round to 1. The lookup is not repeated for these.
        if (previous && *previous == probe)
            continue;
        previous = probe;
        const int nearest = m_lookup->lookup.GetNearestPointWithin(probe, kHitSearchDistance);
        // The squared limit of 2 accepts the pixel itself and its eight neighbours, so a diagonal
        // step cannot slip through the line; a pixel two units straight away gives 4 and is not a
        // hit.
        if (nearest >= 0 && SquaredDistance(probe, m_pixels[size_t(nearest)]) <= kHitDistanceSquared) {
            a = nearest;
            forwardSteps = t;
        }
    }
    if (a < 0)
        return {};
    const auto first = PositionOfPixel(a);
    if (!first)
        return {};

    previous.reset();
    // The reach depends on the first walk: a hit after 30 steps allows 229 steps back.
    for (int t = 1; t <= forwardSteps + kBackwardWalkExtra; ++t) {
        const PointI probe = probeAt(t, -1);
        if (previous && *previous == probe)
            continue;
        previous = probe;
        const int b = m_lookup->lookup.GetNearestPointWithin(probe, kHitSearchDistance);
        if (b < 0)
            continue;
        const PointI pa = m_pixels[size_t(a)], pb = m_pixels[size_t(b)];
        // Being near the outline is not enough for the second end: it must also be clear of the
        // first along the line, and the middle of the chord must be inside. Otherwise a start
        // close to an edge could pair two pixels of the same side. A candidate that fails does not
        // end the walk.
        const PointI w{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2};
        if (SquaredDistance(probe, pb) <= kHitDistanceSquared && IndexDifference(a, b, n) >= kMinimumEndSeparation &&
            IsInside(w)) {
            const auto second = PositionOfPixel(b);
            if (!second)
                return {};
            return std::make_pair(*first, *second);
        }
    }
    return {};
}

// The installed geometry of every satin area: the pixel-line store behind the
// direction-line list.
class PixelLineGeometry final : public CSatinArea_Impl::IImpl {
public:
    // Replaces the store only when the outline really differs, so repeated calls with the same
    // points keep the built pixel line. Null or empty input yields an empty store, which replaces
    // a filled one.
    void MarkPixelLineAsOld(const PointI* points, const int32_t* types, int32_t first, int32_t count) override
    {
        auto fresh = std::make_unique<CSatinArea_Data>();
        if (points && types && first >= 0 && count > 0)
            fresh->SetupFromPoints(points + first, types + first, count);
        if (m_data && fresh->SameOutline(*m_data))
            return;
        m_data = std::move(fresh);
    }
    PointI GetEdgePoint(int32_t segment, double fraction) override { return m_data->GetEdgePoint(segment, fraction); }
    // Fills in only the indices and fractions; the edge points of the returned line are not set
    // here.
    QorSoftware::optional<SatinAreaDirectionLine> FindDirectionLine(const PointI& from, const PointI& to) override
    {
        const auto pair = m_data->GetDirectionLineFromUserLine(from, to);
        if (!pair)
            return {};
        SatinAreaDirectionLine line;
        line.index1 = pair->first.index;
        line.fraction1 = pair->first.fraction;
        line.index2 = pair->second.index;
        line.fraction2 = pair->second.fraction;
        return line;
    }
    bool AreDirectionLinesOK(const std::vector<SatinAreaDirectionLine>& lines) override
    {
        if (lines.empty())
            return false;
        // Each end must fall on the pixel line before the list as a whole is handed to
        // CSatinArea_Initialize.
        for (const auto& l : lines)
            if (!m_data->IsValidPosition(l.index1, l.fraction1) || !m_data->IsValidPosition(l.index2, l.fraction2))
                return false;
        return CSatinArea_Initialize(m_data->Points().data(), m_data->PointTypes().data(), m_data->PointCount(),
                                     lines);
    }
    // Moves one end of a line. On a QorCurve outline it first tries to slide the end along the
    // curve between its neighbours. If that fails, or on a Bezier outline, it searches afresh
    // along the line from the new point to the opposite end, and returns ToCheck because that
    // search does not look at the other lines.
    EMoved SetOnePoint(std::vector<SatinAreaDirectionLine>& lines, int32_t index, const PointI& point,
                       int32_t end) override
    {
        if (m_data->PointCount() == 0 || !m_data->IsSupported())
            return EMoved::No;
        if (!m_data->IsBezier() && SetOnePointNew_QorCurve(point, index, end, *m_data, lines))
            return EMoved::AlongCurve;
        if (end < 0 || end > 1 || index < 0 || size_t(index) >= lines.size())
            return EMoved::No;
        SatinAreaDirectionLine& line = lines[size_t(index)];
        // The search direction comes from the stored edge point of the opposite end, so this must
        // match that end's index and fraction.
        const PointI other = end == 0 ? line.edgePoint2 : line.edgePoint1;
        const auto pair = m_data->GetDirectionLineFromUserLine(point, other);
        if (!pair)
            return EMoved::No;
        (end == 0 ? line.index1 : line.index2) = pair->first.index;
        (end == 0 ? line.fraction1 : line.fraction2) = pair->first.fraction;
        return EMoved::ToCheck;
    }
    std::unique_ptr<IImpl> Clone() const override
    {
        // Keeps the stored outline; its pixel line is rebuilt on first use.
        auto copy = std::make_unique<PixelLineGeometry>();
        copy->m_data->CopyOutline(*m_data);
        return copy;
    }

    // The reference holds until MarkPixelLineAsOld replaces the store.
    CSatinArea_Data& Data() { return *m_data; }

private:
    // Never null, which the methods above depend on, as they use it unchecked.
    std::unique_ptr<CSatinArea_Data> m_data = std::make_unique<CSatinArea_Data>();
};

void CSatinArea_Data::CopyOutline(const CSatinArea_Data& other)
{
    m_points = other.m_points;
    m_types = other.m_types;
    m_pointCount = other.m_pointCount;
    m_filled = other.m_filled;
    // The pixels are not copied, so whatever this store had built must count as out of date.
    m_old = true;
}

QorSoftware::optional<std::vector<QorSoftware::CommonTypes::PointF>>
VodCurveToPolyCubicBezier(const PointI* points, PointTypeView types, int32_t count, EVodCurveCloseBehaviour close)
{
    using QorSoftware::CommonTypes::PointF;
    if (!points || types.empty() || count <= 0 || types[0] < 0 || types[0] >= kFirstUnsupportedType)
        return {};
    if (IsBezierType(types[0])) {
        EnumData group;
        group.points = const_cast<PointI*>(points);
        // The casts are needed because EnumData's members are pointers to non-const.
        group.intTypes = const_cast<int32_t*>(types.intTypes);
        group.curveTypes = const_cast<ECurvePointType*>(types.curveTypes);
        group.count = uint32_t(count);
        // Every close behaviour but CloseBezier leaves a Bezier line open, CloseQorCurve included.
        group.type = close == EVodCurveCloseBehaviour::CloseBezier ? EnumData::Type::ClosedOutline
                                                                    : EnumData::Type::OpenLine;
        return AsPolyCubicBezierF(group);
    }
    const uint32_t n = uint32_t(count);
    // A QorCurve is closed by one extra entry, read from points[0] and treated as a corner,
    // without copying the array. Four distinct points become five entries; if the last point
    // already equals the first, nothing is added.
    const bool extra = close == EVodCurveCloseBehaviour::CloseQorCurve && points[n - 1] != points[0];
    return QorSoftware::Maths::QorCurveToPolyCubicBezier(
        [&](uint32_t i) {
            const PointI& p = i < n ? points[i] : points[0];
            return PointF{float(p.x), float(p.y)};
        },
        [&](uint32_t i) { return i >= n || types[i] == 1; }, extra ? n + 1 : n, kCurveTension);
}

// The close and output choices affect only Bezier lines. A QorCurve is drawn through the points as
// given, so a caller wanting it closed must repeat the first point.
QorSoftware::optional<std::vector<PointI>> VodCurveToPixels(const PointI* points, PointTypeView types, int32_t count,
                                                            EVodCurveCloseBehaviour close,
                                                            EVodCurvePixelsOrPolyline output)
{
    if (!points || types.empty() || count <= 0)
        return {};
    const int32_t first = types[0];
    if (IsBezierType(first)) {
        const auto chain = VodCurveToPolyCubicBezier(points, types, count, close);
        if (!chain)
            return {};
        return QorSoftware::Maths::PolyBezierToPolyline(*chain, output == EVodCurvePixelsOrPolyline::Pixels, false);
    }
    if (first != 0 && first != 1)
        return {};
    std::vector<int32_t> storage;
    const int32_t* ints = types.intTypes;
    if (!ints) {
        // The types came in as the enum form, but QorCurveToPixels takes integers. The copy lives
        // outside this block because ints still points to it in the call below.
        storage.resize(size_t(count));
        for (int32_t i = 0; i < count; ++i)
            storage[size_t(i)] = types[size_t(i)];
        ints = storage.data();
    }
    return QorSoftware::Maths::QorCurveToPixels(points, ints, count);
}

// Slides one end of a line to the usable curve point nearest to the given point. Positions are
// index plus fraction, running from 0 to n round the closed outline. Returns false with the line
// unchanged if the input does not fit or no usable point is found.
bool SetOnePointNew_QorCurve(const PointI& point, int32_t line, int32_t end, const CSatinArea_Data& store,
                             std::vector<SatinAreaDirectionLine>& lines)
{
    using QorSoftware::CommonTypes::PointF;
    const auto& points = store.Points();
    const auto& types = store.PointTypes();
    const int32_t n = store.PointCount();
    // The entry at n must exist and repeat the first point, as the curve below is built from n + 1
    // points to be closed.
    if (end < 0 || end > 1 || line < 0 || size_t(line) >= lines.size() || n <= 0 || size_t(n) >= points.size() ||
        size_t(n) >= types.size() || points[0] != points[size_t(n)])
        return false;
    SatinAreaDirectionLine& moved = lines[size_t(line)];
    const double e = end == 0 ? moved.StartPosition() : moved.EndPosition();
    if (!std::isfinite(e))
        return false;
    const std::vector<PointF> bezier = QorSoftware::Maths::QorCurveToPolyCubicBezier(
        [&](uint32_t i) { return PointF{float(points[i].x), float(points[i].y)}; },
        [&](uint32_t i) { return types[i] != 0; }, uint32_t(n) + 1, kCurveTension);

    // The end stays between its neighbouring ends along the outline.
    double lo = 0, hi = 0;
    if (lines.size() >= 2) {
        std::vector<double> ends;
        for (const auto& l : lines) {
            ends.push_back(l.StartPosition());
            ends.push_back(l.EndPosition());
        }
        std::sort(ends.begin(), ends.end());
        const size_t count = ends.size();
        const size_t firstAtOrAbove = size_t(std::lower_bound(ends.begin(), ends.end(), e) - ends.begin());
        // The sorted list includes the moving end itself, so its neighbours are one place before
        // and one after, wrapping round. With n = 8, ends 1, 3, 5, 7 and e = 1, they are 7 and 3;
        // 7 is not below 1 and becomes -1, so the range is -1 to 3. If another end shares position
        // e, it becomes the upper limit and the end can only move back.
        const size_t pred = (firstAtOrAbove + count - 1) % count;
        const double before = ends[pred], after = ends[(pred + 2) % count];
        lo = before < e ? before : before - n;
        hi = after < e ? after + n : after;
    } else {
        // With a single line its other end limits both directions: for n = 8, e = 2 and the other
        // end at 6, the range is -2 to 6.
        const double other = end == 0 ? moved.EndPosition() : moved.StartPosition();
        lo = e > other ? other : other - n;
        hi = e > other ? other + n : other;
    }
    // The range may reach below 0 or above n while f does not, so f is also tried a full turn
    // either way: in the range -1 to 3 with n = 8, f = 7.5 fits as -0.5. The limits and e itself
    // are excluded, so no two ends come to coincide and the end cannot stay put.
    auto usable = [&](double f) {
        for (double v : {f - n, f, f + n})
            if ((v > lo && v < e) || (v > e && v < hi))
                return true;
        return false;
    };

    int64_t best = kNoCandidate;
    QorSoftware::optional<double> found;
    for (size_t s = 0; 3 * s + 3 < bezier.size(); ++s) {
        const std::vector<PointF> segment(bezier.begin() + std::ptrdiff_t(3 * s),
                                          bezier.begin() + std::ptrdiff_t(3 * s + 4));
        const std::vector<PointI> flat = QorSoftware::Maths::PolyBezierToPolyline(segment, true, false);
        const size_t m = flat.size();
        if (m < 2)
            continue;
        for (size_t j = 0; j < m; ++j) {
            // A candidate farther off on one axis than the best distance cannot win, which saves
            // the square root for most of the curve.
            const int64_t dx = std::llabs(int64_t(flat[j].x) - point.x), dy = std::llabs(int64_t(flat[j].y) - point.y);
            if (dx > best || dy > best)
                continue;
            const double distance = std::hypot(double(dx), double(dy));
            if (!(std::max(dx, dy) + std::min(dx, dy) / 2 < best || distance < double(best)))
                continue;
            // Treats the pixels of a segment as evenly spaced: the first is s, the last s + 1. In
            // segment 2 with 11 pixels, j = 5 gives 2.5.
            const double f = double(s) + double(j) / double(m - 1);
            if (!usable(f))
                continue;
            // Set only for usable points, so a nearer one beyond a neighbouring end does not shut
            // out the others. The distance is cut to whole units: after 5.83 is kept as 5, a later
            // point at (5, 1), 5.10 away, does not replace it.
            best = int64_t(distance);
            found = f;
        }
    }
    if (!found)
        return false;
    // Splits the position again: 7.25 becomes index 7 and fraction 0.25.
    const double whole = std::trunc(*found);
    (end == 0 ? moved.index1 : moved.index2) = int32_t(whole);
    (end == 0 ? moved.fraction1 : moved.fraction2) = *found - whole;
    return true;
}

bool SetOnePointNew_QorBezierCurve(const PointI&, int32_t, int32_t, const CSatinArea_Data&,
                                   std::vector<SatinAreaDirectionLine>&)
{
    return false;
}

std::unique_ptr<CSatinArea_Impl::IImpl> MakePixelLineGeometry() { return std::make_unique<PixelLineGeometry>(); }

// Gives access to the store behind a geometry made here, or null for another implementation. The
// geometry owns it, and a changed outline replaces it, so the pointer should not be kept.
CSatinArea_Data* PixelLineData(CSatinArea_Impl::IImpl& impl)
{
    auto* geometry = dynamic_cast<PixelLineGeometry*>(&impl);
    return geometry ? &geometry->Data() : nullptr;
}

} // namespace ShapeListObjects
