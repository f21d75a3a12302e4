/*
 * Fills a closed shape with stitches laid along one or more sets of parallel lines, joined into a
 * path by travel along the shape's edges. SetShapeInfo turns the contours into lines of pixels,
 * outline first, and must run before generation, which refuses an empty shape. Generation lays the
 * hatch lines over the outline's box, collects where contours cross them, sorts and numbers the
 * crossings, and pairs them across the inside. That order matters, because partners are stored as
 * indices into the sorted list. A single pass follows the partners in cycles and splices the
 * resulting paths; a double pass goes out and back over each hatch. Both share the crossings'
 * state: 0 is unused, 1 is used and 2 is left out.
 */
#include "CanFileManager/CrossHatchFill.h"

#include "CanFileManager/CreateStitches/CurveRep.h"
#include "CanFileManager/SpecialityFills.h"
#include "CanFileManager/StitchManager.h"
#include "Maths/LinePrimitives.h"
#include "Maths/PixelLines.h"
#include "Maths/PolygonMeasures.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_set>

namespace QorSoftware {

using Info = CCrossHatchFill::IntersectionInfo;

namespace {

constexpr double kPi = 3.141592653589793;
// Pixels summed on each side of a pixel when its angle is measured.
constexpr int kCornerWindow = 4;
// In degrees, where 180 is a straight line. A pixel below this opens a run in which the sharpest
// pixel is sought.
constexpr double kCornerCandidateAngle = 115;
// Pixels at or below this angle are corners at once, whatever else their run holds.
constexpr double kSharpCornerAngle = 60;
constexpr double kAngleTie = 0.00001;
// A run ends once this many pixels have passed since its sharpest one.
constexpr int kCornerRunLength = 3;
constexpr int kOpenLineMinCorners = 10;
constexpr int kOpenLineScanMargin = 4;
// Limits the search for a pixel at the exact stitch length. On some curves no pixel rounds to that
// length, and the index would swing between two neighbours without end.
constexpr int kMaxStitchAttempts = 30;
// In pixels: a stretch of contour that stays this close to a hatch line counts as lying on it.
constexpr double kOverlapDistance = 1.0;
constexpr float kEndPointTolerance = 0.5f;

// Rounds halves away from zero, so that 2.5 gives 3 and -2.5 gives -3. A plain cast after adding
// 0.5 would pull negative coordinates towards zero.
int32_t R(float x) { return x > 0 ? int32_t(x + 0.5f) : -int32_t(0.5f - x); }
PointI R(const PointF& p) { return {R(p.x), R(p.y)}; }
PointF ToF(const PointI& p) { return {float(p.x), float(p.y)}; }

// Line j of a set from its start and end; indices outside the set extrapolate it
// with the step between neighbouring lines, so a walk may leave the set's range.
struct LineSet {
    // Holds the N start points followed by the N end points, so line j runs from v[j] to v[N + j].
    // This is a reference, so the vector must outlive the LineSet and keep its size.
    const std::vector<PointF>& v;
    int32_t N;
    void Line(int64_t j, PointF& S, PointF& E) const
    {
        if (j >= 0 && j < N) {
            S = v[size_t(j)];
            E = v[size_t(N + j)];
            return;
        }
        const int64_t base = j < 0 ? 0 : N - 1;
        const int64_t other = j < 0 ? 1 : N - 2;
        const float k = float(j < 0 ? -j : j - (N - 1));
        const PointF s0 = v[size_t(base)], s1 = v[size_t(other)];
        const PointF e0 = v[size_t(N + base)], e1 = v[size_t(N + other)];
        S = {s0.x + k * (s0.x - s1.x), s0.y + k * (s0.y - s1.y)};
        E = {e0.x + k * (e0.x - e1.x), e0.y + k * (e0.y - e1.y)};
    }
    int Side(const PointF& P, int64_t j) const
    {
        PointF S, E;
        Line(j, S, E);
        // The sign of the line equation gives the side, and exactly 0 means the point is on the
        // line. For a line drawn left to right at y = 50, a point at y = 40 gives f > 0 and so -1,
        // and a point at y = 60 gives 1.
        const float f = (E.y - S.y) * P.x - (E.x - S.x) * P.y - (E.y * S.x - S.y * E.x);
        return f > 0 ? -1 : (f < 0 ? 1 : 0);
    }
    double Distance(const PointF& X, int64_t j) const
    {
        PointF S, E;
        Line(j, S, E);
        return DistanceToLine(X, S, E);
    }
    static double DistanceToLine(const PointF& X, const PointF& S, const PointF& E)
    {
        // A line of no length has no direction, and the division by its squared length below would
        // be by zero, so the distance to the point itself is used.
        if (S == E)
            return std::hypot(double(X.x) - S.x, double(X.y) - S.y);
        const double ex = double(E.x) - S.x, ey = double(E.y) - S.y;
        // The parameter is not clamped to 0..1, so the distance is to the endless line and not to
        // the segment.
        const double t = ((double(X.x) - S.x) * ex + (double(X.y) - S.y) * ey) / (ex * ex + ey * ey);
        return std::hypot(double(X.x) - (S.x + t * ex), double(X.y) - (S.y + t * ey));
    }
};

// Packs x into the high half and y into the low half. The casts to uint32_t matter for negative
// values: a y of -1 widened with its sign would set all the high bits and wipe out x.
uint64_t PixelKey(int32_t x, int32_t y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }

// Exact pixel membership over all shape lines, hashed: the pairing asks it per pixel.
class PixelSet {
public:
    explicit PixelSet(const CCrossHatchFill::ShapeLines& lines)
    {
        // Points with a fractional coordinate are left out, since a key can hold whole numbers
        // only. Contains turns such points away in the same way.
        for (const auto& line : lines)
            for (const PointF& p : line)
                if (p.x == std::trunc(p.x) && p.y == std::trunc(p.y))
                    m_keys.insert(PixelKey(int32_t(p.x), int32_t(p.y)));
    }
    bool Contains(const PointF& p) const
    {
        if (p.x != std::trunc(p.x) || p.y != std::trunc(p.y))
            return false;
        return m_keys.count(PixelKey(int32_t(p.x), int32_t(p.y))) != 0;
    }

private:
    std::unordered_set<uint64_t> m_keys;
};

// Stable merge sort that stays in bounds for any comparator (the along-line order is
// not a strict weak ordering for near ties).
template <class T, class Less>
void MergeSort(std::vector<T>& v, Less less)
{
    // Merges runs of 1, 2, 4 and so on elements from v into tmp and swaps the two after each
    // round. The indices are bounded by mid and hi alone, so an inconsistent comparator can affect
    // the order but not the range that is read.
    std::vector<T> tmp(v.size());
    for (size_t width = 1; width < v.size(); width *= 2) {
        for (size_t lo = 0; lo < v.size(); lo += 2 * width) {
            const size_t mid = std::min(lo + width, v.size()), hi = std::min(lo + 2 * width, v.size());
            size_t i = lo, j = mid, k = lo;
            // The right-hand element goes first only when it is strictly less, so equal elements
            // keep their order.
            while (i < mid && j < hi)
                tmp[k++] = less(v[j], v[i]) ? v[j++] : v[i++];
            while (i < mid)
                tmp[k++] = v[i++];
            while (j < hi)
                tmp[k++] = v[j++];
        }
        v.swap(tmp);
    }
}

// Partner fields hold -1 when there is no partner, so an index read from a crossing is tested with
// this before it is followed.
bool Valid(int32_t i, const std::vector<Info>& c) { return i >= 0 && size_t(i) < c.size(); }

} // namespace

// Shape

void CCrossHatchFill::SetShapeInfo(const std::vector<PointI>& pts, const std::vector<int32_t>& types,
                                   const std::vector<int32_t>& counts, int32_t start, int32_t end)
{
    points = pts;
    pointTypes = types;
    curveCounts = counts;
    startIndex = start;
    endIndex = end;
    // The first contour is the outline, and the start and end indices refer to its points. The
    // last point of a closed contour repeats the first, so index n - 1 means the same place as 0
    // and is folded onto it, as is any index out of range.
    const int32_t n = counts.empty() ? 0 : counts[0];
    if (startIndex == n - 1 || startIndex < 0 || startIndex >= n)
        startIndex = 0;
    if (endIndex == n - 1 || endIndex < 0 || endIndex >= n)
        endIndex = 0;
    shapeLines.clear();
    boundingRect = {};
    // Points and types are parallel arrays, so the shorter one sets how much can be read. A
    // negative count, or one that runs past this limit, ends the loop and keeps the contours read
    // so far.
    const size_t available = std::min(points.size(), pointTypes.size());
    size_t o = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
        const int32_t u = counts[i];
        if (u < 0 || o + size_t(u) > available)
            break;
        ShapeListObjects::CCurveRep rep(points.data() + o, ShapeListObjects::PointTypeView(pointTypes.data() + o),
                                        uint64_t(u), true);
        std::vector<PointI> G = u > 0 ? rep.Polyline(true).first : std::vector<PointI>{};
        // Contours with fewer than two points get no closing pixel, but their line is still stored
        // below. Crossings name a contour by its position in shapeLines, which thus stays in step
        // with counts.
        if (u < 2) {
        } else if (i > 0 || startIndex == 0) {
            // Closes the pixel line when the contour's own points are closed, so that first and
            // last pixel match. FindCorners takes that match as the sign of a closed line.
            const PointI first = points[o];
            if (points[o + size_t(u) - 1] == first && (G.empty() || G.back() != first))
                G.push_back(first);
        } else {
            // Finds the pixel of the start point by meeting the contour's points in order along
            // the pixels. A plain search for the coordinates could stop at an earlier pass of the
            // contour over the same pixel.
            int64_t startPixel = -1;
            int32_t j = 1;
            for (size_t k = 0; k < G.size() && j < u; ++k) {
                if (G[k] != points[o + size_t(j)])
                    continue;
                if (j >= startIndex) {
                    startPixel = int64_t(k);
                    break;
                }
                // Advances to the next point to wait for and steps over those of type 2 or of a
                // type outside -1 to 5, so the walk doesn't stall waiting for their pixels.
                do
                    ++j;
                while (j < u && (pointTypes[o + size_t(j)] == 2 || pointTypes[o + size_t(j)] < -1 ||
                                 pointTypes[o + size_t(j)] > 5));
            }
            // The repeated closing pixel has to go before the rotation, or it would end up as a
            // double in the middle of the line. With pixels a b c d a and a start at c, the line
            // becomes a b c d, then c d a b, and then c d a b c.
            if (G.size() > 1 && G.back() == G.front())
                G.pop_back();
            if (startPixel > 0 && size_t(startPixel) < G.size())
                std::rotate(G.begin(), G.begin() + startPixel, G.end());
            const PointI startPoint = points[o + size_t(startIndex)];
            if (G.empty() || G.back() != startPoint)
                G.push_back(startPoint);
        }
        std::vector<PointF> line(G.size());
        std::transform(G.begin(), G.end(), line.begin(), ToF);
        shapeLines.push_back(std::move(line));
        // Only the outline sets the box, and hatch lines are later laid over this box alone.
        if (i == 0)
            boundingRect = Maths::GetBoundingRectangle(G.data(), int(G.size()));
        o += size_t(u);
    }
    // The outline now begins at the start point, so the end index is counted from there, around
    // the n - 1 distinct points. With n = 6, start 3 and end 1, the difference is -2, and adding 5
    // gives 3: points 3, 4, 0, 1 are now 0, 1, 2, 3.
    if (startIndex != 0) {
        endIndex -= startIndex;
        if (endIndex < 0)
            endIndex += n - 1;
        startIndex = 0;
    }
}

// Hatch lines

int32_t CCrossHatchFill::MakeHatchLines(std::vector<PointF>& lines, const RectI& rect, int32_t angle,
                                        int32_t spacing)
{
    // Appends N start points and then N end points to lines and returns N, or returns 0 and
    // appends nothing when there would be too many lines. A spacing below 1 is taken as 1, which
    // also keeps the divisions below from dividing by zero.
    const double g = std::max(spacing, 1);
    const double L = rect.left, T = rect.top, Rt = rect.right, B = rect.bottom;
    const double theta = angle * kPi / 180;
    const double s = std::sin(theta), c = std::cos(theta);
    // Half the box's extent across the hatch direction, measured in line spacings. At angle 0, a
    // box 100 wide and 40 high with a spacing of 10 gives 40 * 0.5 / 10 = 2.
    const double half = (std::abs(c) * (B - T) + std::abs(s) * (Rt - L)) * 0.5 / g;
    if (!(half < double(kMaxHatchLines)))
        return 0;
    const int64_t v = int64_t(half);
    // One centre line, v lines on each side, and one more on each side that falls outside the box.
    // In the example v is 2, so N is 7 and the lines lie at -30 to 30 from the centre. The outer
    // pair gives a contour that touches the box a stripe to lie in.
    const int64_t N = 2 * v + 3, m = v + 1;
    // The box's full extent along the hatch direction, used as the half length, so each line
    // reaches past the box at both ends.
    const double h = std::abs(c) * (Rt - L) + std::abs(s) * (B - T);
    // The sum is made in 64 bits, because adding two large 32-bit coordinates could overflow.
    const float cx = float(int64_t(rect.right) + rect.left) * 0.5f, cy = float(int64_t(rect.bottom) + rect.top) * 0.5f;
    std::vector<PointF> start(static_cast<size_t>(N)), end(static_cast<size_t>(N));
    start[size_t(m)] = {cx - float(c * h), cy - float(s * h)};
    end[size_t(m)] = {cx + float(c * h), cy + float(s * h)};
    // The step is at right angles to the line direction (c, s). At angle 0 a higher line index
    // therefore means a smaller y.
    const float dx = float(s * g), dy = float(c * g);
    for (int64_t k = m - 1; k >= 0; --k) {
        start[size_t(k)] = {start[size_t(k + 1)].x - dx, start[size_t(k + 1)].y + dy};
        end[size_t(k)] = {end[size_t(k + 1)].x - dx, end[size_t(k + 1)].y + dy};
    }
    for (int64_t k = m + 1; k < N; ++k) {
        start[size_t(k)] = {start[size_t(k - 1)].x + dx, start[size_t(k - 1)].y - dy};
        end[size_t(k)] = {end[size_t(k - 1)].x + dx, end[size_t(k - 1)].y - dy};
    }
    lines.insert(lines.end(), start.begin(), start.end());
    lines.insert(lines.end(), end.begin(), end.end());
    return int32_t(N);
}

// Intersections

void CCrossHatchFill::CollectIntersectInfo(std::vector<Info>& out, const ShapeLines& shapeLines, const HatchSets& sets)
{
    // Walks each contour pixel by pixel against each hatch set and keeps track of the stripe,
    // between lines k and l = k + 1, that the current pixel is in. A crossing is recorded when the
    // pixel's side of one of these two lines changes, so a step costs a few side tests however
    // many lines the set has.
    RectI box{};
    if (!shapeLines.empty()) {
        std::vector<PointI> outline(shapeLines[0].size());
        std::transform(shapeLines[0].begin(), shapeLines[0].end(), outline.begin(),
                       [](const PointF& p) { return R(p); });
        box = Maths::GetBoundingRectangle(outline.data(), int(outline.size()));
    }
    for (size_t c = 0; c < shapeLines.size(); ++c) {
        const auto& X = shapeLines[c];
        const int32_t n = int32_t(X.size());
        for (size_t s = 0; s < sets.size(); ++s) {
            const int32_t N = int32_t(sets[s].size() / 2);
            if (n == 0 || N < 2)
                continue;
            const LineSet set{sets[s], N};
            const size_t passStart = out.size();
            auto record = [&](int64_t line, int32_t vertex, const PointF& p) {
                // Lines outside the set exist only so that the walk can follow a contour beyond
                // the hatching, and crossings with them are dropped. Hole crossings outside the
                // outline's box are dropped too.
                if (line < 0 || line >= N)
                    return;
                if (c > 0 && (p.x < box.left || p.x > box.right || p.y < box.top || p.y > box.bottom))
                    return;
                Info e;
                e.hatchSet = int32_t(s);
                e.hatchLine = int32_t(line);
                e.contour = int32_t(c);
                e.vertex = vertex;
                e.point = p;
                out.push_back(e);
            };
            auto nearer = [&](int32_t v, int64_t line) {
                // A crossing falls between two pixels, so it is placed on the one closer to the
                // line, and on the earlier one when they tie.
                return set.Distance(X[size_t(v - 1)], line) <= set.Distance(X[size_t(v)], line) ? v - 1 : v;
            };

            // The starting stripe; a pixel beyond the set's first or last line (a hole
            // outside the outline's box) starts on the extrapolated lines.
            int64_t lo = 0, hi = N - 1;
            {
                const PointF S0 = sets[s][0], S1 = sets[s][1];
                const double nx = double(S1.x) - S0.x, ny = double(S1.y) - S0.y;
                const double nn = nx * nx + ny * ny;
                if (nn > 0) {
                    double tmin = 0, tmax = 0;
                    for (const PointF& p : X) {
                        const double t = ((double(p.x) - S0.x) * nx + (double(p.y) - S0.y) * ny) / nn;
                        tmin = std::min(tmin, t);
                        tmax = std::max(tmax, t);
                    }
                    lo = std::min<int64_t>(0, int64_t(std::floor(tmin)) - 1);
                    hi = std::max<int64_t>(N - 1, int64_t(std::ceil(tmax)) + 1);
                }
            }
            const int s0 = set.Side(X[0], lo);
            int64_t k = lo, l = lo + 1;
            for (int64_t g = lo + 1; g <= hi; ++g) {
                const int sg = set.Side(X[0], g);
                // The first line that has pixel 0 on another side than line lo closes its stripe
                // from above. A pixel exactly on that line is a crossing already, recorded at
                // vertex 0.
                if (sg != s0) {
                    k = g - 1;
                    l = g;
                    if (sg == 0)
                        record(g, 0, X[0]);
                    break;
                }
            }
            if (n >= 2) {
                int sideK = set.Side(X[0], k), sideL = set.Side(X[0], l);
                auto moveUp = [&](const PointF& P) {
                    ++k;
                    ++l;
                    sideK = set.Side(P, k);
                    sideL = set.Side(P, l);
                };
                for (int32_t v = 1; v < n; ++v) {
                    const PointF& P = X[size_t(v)];
                    const PointF& Q = X[size_t(v - 1)];
                    // The previous pixel was on line l. While the contour runs along the line
                    // nothing is added; when it leaves, its last pixel on the line is recorded. A
                    // run over pixels 5 to 9 thus yields crossings at 5 and 9.
                    if (sideL == 0) {
                        const int u = set.Side(P, l);
                        if (u == 0)
                            continue;
                        // When the contour touched the line with a single pixel, that pixel was
                        // recorded on arrival. Taking it out first leaves one crossing instead of
                        // two at the same vertex.
                        if (out.size() > passStart && out.back().vertex == v - 1)
                            out.pop_back();
                        record(l, v - 1, Q);
                        // Being on the same side of l as of k means that the contour went through
                        // line l, so the stripe moves up. Otherwise it turned back into the stripe
                        // it came from.
                        if (u == sideK)
                            moveUp(P);
                        else
                            sideL = u;
                        continue;
                    }
                    const int t = set.Side(P, k);
                    if (t == sideK) {
                        const int u = set.Side(P, l);
                        if (u == sideL)
                            continue;
                        if (u == 0) {
                            record(l, v, P);
                            sideL = 0;
                            continue;
                        }
                        sideL = u;
                        if (u == sideK) {
                            const int32_t w = nearer(v, l);
                            record(l, w, X[size_t(w)]);
                            moveUp(P);
                        }
                    } else {
                        // The contour goes back through line k. After the step down the old k is
                        // the new l, so a pixel exactly on it gives sideL = 0, and the branch for
                        // leaving a line needs to handle l only.
                        if (t == 0) {
                            record(k, v, P);
                        } else {
                            const int32_t w = nearer(v, k);
                            record(k, w, X[size_t(w)]);
                        }
                        --k;
                        --l;
                        sideK = set.Side(P, k);
                        sideL = set.Side(P, l);
                    }
                }
            }
            // On a closed line the first and last pixel are the same, so a crossing there is found
            // at both ends of the walk. The later copy is removed.
            if (out.size() - passStart > 1 && out[passStart].point == out.back().point)
                out.pop_back();
        }
    }
}

// Orders crossings along the contours, which makes those of one contour neighbours in the list.
// Pairing along the shape and both ways of building a path depend on this.
bool CCrossHatchFill::CompareIntersectionPoint(const Info& a, const Info& b)
{
    return a.contour < b.contour || (a.contour == b.contour && a.vertex < b.vertex);
}

// Orders crossings along a hatch line by x, or by y where x differs by at most one pixel. The
// tolerance makes the order circular in places: of (0,10), (1,5) and (2,0), the first comes before
// the third by x, the third before the second by y, and the second before the first by y.
// MergeSort copes with this, while std::sort requires a strict weak ordering.
bool CCrossHatchFill::CompareIntersectionPoint2(const Info& a, const Info& b)
{
    if (a.hatchSet != b.hatchSet)
        return a.hatchSet < b.hatchSet;
    if (a.hatchLine != b.hatchLine)
        return a.hatchLine < b.hatchLine;
    const float dx = a.point.x - b.point.x;
    if (dx < -1)
        return true;
    return std::abs(dx) <= 1 && a.point.y - b.point.y < -1;
}

// Pairing

bool CCrossHatchFill::CheckPointInPolygon(const PointF* pts, int32_t n, const PointF& p)
{
    // Counts how many edges a ray to the right of p meets; an odd count means inside. Pixels on
    // the border can come out either way, so the pairing doesn't rely on this test for them.
    bool inside = false;
    if (!pts || n < 1)
        return false;
    for (int32_t i = 0, j = n - 1; i < n; j = i++) {
        const PointF& a = pts[i];
        const PointF& b = pts[j];
        // Each edge includes its lower y and excludes its upper one, so a vertex shared by two
        // edges isn't counted twice. Level edges never match, which also keeps the division below
        // from dividing by zero.
        if ((p.y >= a.y && p.y < b.y) || (p.y >= b.y && p.y < a.y)) {
            const double x = (double(p.y) - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y) + a.x;
            if (p.x < x)
                inside = !inside;
        }
    }
    return inside;
}

bool CCrossHatchFill::CheckPointInShape(const PointF& p, const ShapeLines& shapeLines)
{
    if (shapeLines.empty())
        return false;
    // Contours after the first are holes, and a point inside one of them is outside the shape
    // whatever the outline says.
    for (size_t i = 1; i < shapeLines.size(); ++i)
        if (CheckPointInPolygon(shapeLines[i].data(), int32_t(shapeLines[i].size()), p))
            return false;
    return CheckPointInPolygon(shapeLines[0].data(), int32_t(shapeLines[0].size()), p);
}

// Compares p with each pixel in turn, so the cost grows with the length of the contours.
// MakeInShapePairs asks this far more often and uses PixelSet instead.
bool CCrossHatchFill::IsPixelOnShapes(const PointF& p, const ShapeLines& shapeLines)
{
    for (const auto& line : shapeLines)
        for (const PointF& q : line)
            if (q.x == p.x && q.y == p.y)
                return true;
    return false;
}

// Tells whether the contour between two crossings runs along their hatch line, by checking that
// the pixels strictly between the two vertices are all close to it. Vertices 10 and 14 check
// pixels 11 to 13, while 10 and 11 have nothing between them and count as overlapping. The stretch
// is taken by index and not through the line's closing pixel.
bool CCrossHatchFill::HatchLineOverlapShapeLine(const ShapeLines& shapeLines, const HatchSets& sets, const Info& a,
                                                const Info& b)
{
    // The casts turn a negative index into a huge one, so one comparison rejects both ends of the
    // range.
    if (a.contour != b.contour || !(size_t(a.contour) < shapeLines.size()) || !(size_t(a.hatchSet) < sets.size()))
        return false;
    const auto& set = sets[size_t(a.hatchSet)];
    const size_t N = set.size() / 2;
    if (size_t(a.hatchLine) >= N)
        return false;
    const PointF S = set[size_t(a.hatchLine)], E = set[N + size_t(a.hatchLine)];
    const auto& line = shapeLines[size_t(a.contour)];
    const int64_t from = int64_t(std::min(a.vertex, b.vertex)) + 1, to = int64_t(std::max(a.vertex, b.vertex)) - 1;
    for (int64_t i = std::max<int64_t>(from, 0); i <= to && size_t(i) < line.size(); ++i)
        if (LineSet::DistanceToLine(line[size_t(i)], S, E) > kOverlapDistance)
            return false;
    return true;
}

// Pairs the crossings at both ends of each stretch of hatch line inside the shape. The work is
// done on a copy sorted along the hatch lines, and results go back to the original through index,
// which the caller must have set to each crossing's position.
bool CCrossHatchFill::MakeInShapePairs(std::vector<Info>& crossings, const ShapeLines& shapeLines,
                                       const HatchSets& sets)
{
    std::vector<Info> sorted = crossings;
    MergeSort(sorted, CompareIntersectionPoint2);
    const PixelSet onShape(shapeLines);
    auto at = [&](const Info& e) -> Info& { return crossings[size_t(e.index)]; };
    auto isInside = [&](const Info& a, const Info& b) {
        if (HatchLineOverlapShapeLine(shapeLines, sets, a, b))
            return true;
        if (a.point == b.point)
            return true;
        // The middle of the stretch decides for all of it. On a contour pixel the polygon test is
        // unreliable, so the stretch is then walked from a towards b to the first pixel off the
        // contours, and that one is tested. A stretch with contour pixels throughout counts as
        // inside.
        const PointF M{float(R((a.point.x + b.point.x) * 0.5f)), float(R((a.point.y + b.point.y) * 0.5f))};
        if (!onShape.Contains(M))
            return CheckPointInShape(M, shapeLines);
        std::vector<PointI> pixels;
        Maths::LineToPointsArray(&pixels, R(a.point), R(b.point));
        if (pixels.size() < 2)
            return true;
        for (size_t i = 1; i < pixels.size(); ++i) {
            const PointF p = ToF(pixels[i]);
            if (!onShape.Contains(p))
                return CheckPointInShape(p, shapeLines);
        }
        return true;
    };
    for (size_t g0 = 0; g0 < sorted.size();) {
        size_t g1 = g0 + 1;
        while (g1 < sorted.size() && sorted[g1].hatchSet == sorted[g0].hatchSet &&
               sorted[g1].hatchLine == sorted[g0].hatchLine)
            ++g1;
        // A line that meets the shape once has nothing to pair with, so its crossing is left out.
        if (g1 - g0 == 1) {
            at(sorted[g0]).state = 2;
        } else {
            // True while an inside stretch is open, and pending is then its first crossing. With
            // crossings A B C D and the gap B-C outside, A opens, B closes with A, C opens, and D
            // closes with C at the end of the group.
            bool flag = false;
            const Info* pending = nullptr;
            for (size_t u = g0; u + 1 < g1; ++u) {
                const Info& a = sorted[u];
                const Info& b = sorted[u + 1];
                const bool inside = isInside(a, b);
                if (inside == flag) {
                    // The same answer on both sides means that the shape's border isn't really
                    // passed at a. If A-B and B-C are both inside, B is left out and A is paired
                    // with C.
                    if (at(a).inShapePartner == -1)
                        at(a).state = 2;
                } else if (inside) {
                    pending = &a;
                    flag = true;
                } else {
                    at(*pending).inShapePartner = a.index;
                    at(a).inShapePartner = pending->index;
                    flag = false;
                }
                // No further gap follows to close an open stretch, so the last crossing of the
                // group is settled here.
                if (u + 2 == g1) {
                    if (inside) {
                        at(*pending).inShapePartner = b.index;
                        at(b).inShapePartner = pending->index;
                    } else {
                        at(b).state = 2;
                    }
                }
            }
        }
        g0 = g1;
    }
    for (const Info& e : crossings)
        if (e.state != 2 && e.inShapePartner == -1)
            return false;
    return true;
}

// Pairs crossings that follow each other on the same contour, first with second and third with
// fourth, passing over those left out. It needs the list in contour order and the left-out marks
// from MakeInShapePairs.
bool CCrossHatchFill::MarkOnShapePartners(std::vector<Info>& crossings)
{
    if (crossings.size() < 2)
        return false;
    int counter = 0;
    int32_t pending = -1;
    for (size_t i = 0; i < crossings.size(); ++i) {
        Info& e = crossings[i];
        if (e.state == 2)
            continue;
        if (counter % 2 == 0) {
            pending = int32_t(i);
            ++counter;
        } else if (e.contour == crossings[size_t(pending)].contour) {
            e.onShapePartner = pending;
            crossings[size_t(pending)].onShapePartner = int32_t(i);
            ++counter;
        } else {
            // A crossing with no second one on its contour becomes its own partner, and travel
            // from a vertex to itself adds no points.
            crossings[size_t(pending)].onShapePartner = pending;
            counter = 0;
        }
    }
    return true;
}

// Points along lines

void CCrossHatchFill::AddInShapeTravelPath(std::vector<PointI>& pts, std::vector<int32_t>& types, const Info& a,
                                           const Info& b)
{
    // The start point is skipped when the path already ends there, and the end point when both
    // crossings round to the same pixel, so no stitch of zero length is added here.
    const PointI A = R(a.point), B = R(b.point);
    if (pts.empty() || pts.back() != A) {
        pts.push_back(A);
        types.push_back(1);
    }
    if (B != A) {
        pts.push_back(B);
        types.push_back(1);
    }
}

// Adds stitches along a contour from one vertex to another, the shorter way round by number of
// pixels. Equal vertices, or an index outside the contour or the list, add nothing.
void CCrossHatchFill::AddOnShapeTravelPath(std::vector<PointI>& pts, std::vector<int32_t>& types,
                                           const ShapeLines& lines, int32_t contour, int32_t from, int32_t to) const
{
    if (from == to || contour < 0 || size_t(contour) >= lines.size())
        return;
    const auto& P = lines[size_t(contour)];
    const int32_t n = int32_t(P.size());
    if (from < 0 || to < 0 || from >= n || to >= n)
        return;
    const int32_t d = std::abs(to - from);
    std::vector<PointF> seq;
    // With n = 100, going from 10 to 90 spans 80 pixels, which is not below 50. The route then
    // runs down from 10 to 0 and on from 99 to 90, through the closing pixel.
    if (d < n / 2) {
        const int32_t step = from < to ? 1 : -1;
        for (int32_t i = from;; i += step) {
            seq.push_back(P[size_t(i)]);
            if (i == to)
                break;
        }
    } else if (from < to) {
        for (int32_t i = from; i >= 0; --i)
            seq.push_back(P[size_t(i)]);
        for (int32_t i = n - 1; i >= to; --i)
            seq.push_back(P[size_t(i)]);
    } else {
        for (int32_t i = from; i < n; ++i)
            seq.push_back(P[size_t(i)]);
        for (int32_t i = 0; i <= to; ++i)
            seq.push_back(P[size_t(i)]);
    }
    AddStitchPointAlongPixelLine(pts, types, seq.data(), int32_t(seq.size()), travelStitchLength);
}

// Places stitches along a line of pixels so that their straight distance is the stitch length,
// with a stitch at each corner so that corners aren't cut. Corners and the last pixel get type 1
// and the stitches between them type 0. The first pixel is written only if it is a corner.
void CCrossHatchFill::AddStitchPointAlongPixelLine(std::vector<PointI>& pts, std::vector<int32_t>& types,
                                                   const PointF* pixels, int32_t n, int32_t stitchLength)
{
    const int32_t L = std::max(stitchLength, 1);
    CArray_MFC<int> corners;
    FindCorners(pixels, n, corners);
    if (n < 2)
        return;
    auto write = [&](int64_t i, int32_t type) {
        pts.push_back(R(pixels[i]));
        types.push_back(type);
    };
    int64_t h = 0, f = 0, k = 0, e = 0, i = L;
    const int64_t cornerCount = corners.GetSize();
    while (i < n || e < cornerCount) {
        // A corner that has been reached or passed goes first. Corners are valid pixel indices, so
        // when i is beyond the last pixel any corner still waiting is taken here, and pixels[i]
        // isn't read out of range.
        if (e < cornerCount && i >= corners[e]) {
            write(corners[e], 1);
            h = corners[e];
            ++e;
        } else {
            const float dx = pixels[i].x - pixels[h].x, dy = pixels[i].y - pixels[h].y;
            // Pixel counts and distance differ on slanted lines, so the index is corrected by one
            // until the rounded distance fits. On a diagonal with L = 10, indices 10, 9, 8 and 7
            // give 14, 13, 11 and 10, and the stitch goes to index 7.
            const int32_t w = R(std::sqrt(dx * dx + dy * dy));
            if (k == kMaxStitchAttempts || w == L) {
                write(i, 0);
                h = i;
                f = 0;
                k = 0;
            } else {
                f += w < L ? 1 : -1;
                ++k;
            }
        }
        // The next index is kept beyond the last stitch, so a large negative correction can't stop
        // the loop from advancing.
        i = std::max(h + L + f, h + 1);
    }
    write(n - 1, 1);
}

// Sums the offsets to the w pixels before and after this one and returns the angle between the two
// sums in degrees. With four pixels to the left and four downwards the sums are (-10, 0) and (0,
// 10), which gives 90. Summing evens out the steps of a pixel line. Indices wrap round, as on a
// closed contour.
double CCrossHatchFill::GetInsideAngleOnContour(unsigned index, const PointF* pixels, int32_t n, int32_t w)
{
    if (!pixels || n <= 0)
        return 180;
    const PointF p = pixels[index % unsigned(n)];
    double bx = 0, by = 0, fx = 0, fy = 0;
    for (int32_t m = 1; m <= w; ++m) {
        const int64_t back = ((int64_t(index) - m) % n + n) % n, fwd = (int64_t(index) + m) % n;
        bx += double(pixels[back].x - p.x);
        by += double(pixels[back].y - p.y);
        fx += double(pixels[fwd].x - p.x);
        fy += double(pixels[fwd].y - p.y);
    }
    // Without a direction on one side there is no angle. 180 reads as straight, so such a pixel
    // isn't taken for a corner.
    if ((bx == 0 && by == 0) || (fx == 0 && fy == 0))
        return 180;
    // Rounding can push the cosine slightly beyond 1 or -1, where acos would return NaN.
    const double c = std::clamp((bx * fx + by * fy) / (std::hypot(bx, by) * std::hypot(fx, fy)), -1.0, 1.0);
    return std::acos(c) * 180 / kPi;
}

// Scans the line for corners and stores their indices in ascending order. If the angles from pixel
// 10 on are 110, 95, 90, 95, 110 and 130, the run opens at 10, its best moves to 12, it ends at
// 15, three pixels on, and 12 is the corner. The scan resumes at 16.
void CCrossHatchFill::FindCorners(const PointF* pixels, int32_t n, CArray_MFC<int>& corners)
{
    corners.RemoveAll();
    if (!pixels || n < 2)
        return;
    int32_t start = 0, last = n - 1;
    // An open line takes its first pixel as a corner and starts scanning four pixels in, where the
    // angle window no longer wraps round to the far end. Lines shorter than ten pixels get no
    // corners at all.
    if (!(pixels[0] == pixels[n - 1])) {
        if (n < kOpenLineMinCorners)
            return;
        corners.Add(0);
        start = kOpenLineScanMargin;
        last = n - 1 - kOpenLineScanMargin;
    }
    auto angle = [&](int32_t i) { return GetInsideAngleOnContour(unsigned(i), pixels, n, kCornerWindow); };
    int32_t i = start, examined = start;
    do {
        const double A = angle(i);
        int32_t next = i + 1;
        examined = i;
        if (std::abs(A) < kCornerCandidateAngle) {
            int32_t best = i, cur = i;
            double bestA = A, curA = A;
            std::vector<int32_t> ties;
            for (;;) {
                if (curA <= kSharpCornerAngle)
                    corners.Add(cur);
                if (cur + 1 >= n || cur >= best + kCornerRunLength)
                    break;
                ++cur;
                curA = angle(cur);
                if (std::abs(curA - bestA) <= kAngleTie) {
                    ties.push_back(cur);
                } else if (curA < bestA) {
                    best = cur;
                    bestA = curA;
                    ties.clear();
                }
            }
            // If the sharpest pixel is at or below the sharp limit, it was added in the loop
            // already. Otherwise it is added here, along with later pixels of the same angle.
            if (bestA > kSharpCornerAngle) {
                corners.Add(best);
                for (int32_t t : ties)
                    corners.Add(t);
            }
            next = cur + 1;
            examined = cur;
        }
        i = next;
    } while (examined < last);
    RemoveAdjacentCorners(corners);
}

// Thins out corners on neighbouring pixels, from the back. The last pair loses its earlier member,
// so the final corner is kept, and other pairs lose the later one. 5, 6, 20, 21 becomes 5, 6, 21
// and then 5, 21.
void CCrossHatchFill::RemoveAdjacentCorners(CArray_MFC<int>& corners)
{
    const ptrdiff_t m = corners.GetSize() - 1;
    for (ptrdiff_t k = m; k >= 1; --k) {
        if (k >= corners.GetSize())
            continue;
        if (std::abs(int64_t(corners[k]) - corners[k - 1]) <= 1)
            corners.RemoveAt(k == m ? k - 1 : k);
    }
}

// Single-pass paths

bool CCrossHatchFill::MakeTravelPaths(Paths& outPts, PathTypes& outTypes, PathNodes& outNodes,
                                      std::vector<Info>& crossings, int32_t V) const
{
    // Builds paths that use each hatch stretch once. From an unused crossing it goes across the
    // shape to the partner inside, along the contour to that one's partner, across again and so
    // on, until it reaches the contour partner of the crossing it began with. The walk along the
    // contour goes on from there. A crossing on another contour ends the path and begins a new
    // one.
    std::vector<PointI> pts;
    std::vector<int32_t> types, nodes;
    // C is the contour the walk is on, and F is the vertex on it that the path has reached.
    int32_t C = 0, F = 0;
    auto travel = [&](int32_t contour, int32_t from, int32_t to) {
        AddOnShapeTravelPath(pts, types, shapeLines, contour, from, to);
    };
    // On the outline a path ends at the end vertex V. On another contour it goes back to the
    // vertex where it began, which makes it a loop that MakeCombinedPath can turn to start
    // elsewhere.
    auto close = [&] {
        if (C == 0) {
            travel(0, F, V);
        } else if (size_t(C) < shapeLines.size() && int64_t(F) < int64_t(shapeLines[size_t(C)].size()) - 1 &&
                   !nodes.empty() && crossings[size_t(nodes[0])].contour == C) {
            travel(C, F, crossings[size_t(nodes[0])].vertex);
        }
    };
    auto flush = [&] {
        outPts.push_back(std::move(pts));
        outTypes.push_back(std::move(types));
        outNodes.push_back(std::move(nodes));
        // A vector that was moved from has unspecified contents, so it is cleared before reuse.
        pts.clear();
        types.clear();
        nodes.clear();
    };
    if (crossings.empty()) {
        travel(0, 0, V);
    } else {
        // Each step of a cycle marks a crossing used, so a cycle is at most this long.
        const size_t maxSteps = crossings.size() + 1;
        for (size_t i = 0; i < crossings.size(); ++i) {
            if (crossings[i].state != 0)
                continue;
            Info& ci = crossings[i];
            if (ci.contour == C) {
                travel(C, F, ci.vertex);
                nodes.push_back(int32_t(i));
            } else {
                close();
                flush();
                nodes.push_back(int32_t(i));
                C = ci.contour;
            }
            const int32_t I = ci.onShapePartner, J = ci.inShapePartner;
            if (!Valid(J, crossings))
                return false;
            AddInShapeTravelPath(pts, types, ci, crossings[size_t(J)]);
            ci.state = 1;
            nodes.push_back(J);
            // If the partner across is also the partner along the contour, the one hatch stretch
            // already completes the cycle.
            if (J != I) {
                int32_t K = J;
                for (size_t steps = 0;; ++steps) {
                    const int32_t P = crossings[size_t(K)].onShapePartner;
                    // Stops the walk if a partner is absent or the links don't lead back to I;
                    // otherwise it could go round for ever.
                    if (!Valid(P, crossings) || steps > maxSteps)
                        return false;
                    travel(crossings[size_t(K)].contour, crossings[size_t(K)].vertex, crossings[size_t(P)].vertex);
                    crossings[size_t(K)].state = 1;
                    nodes.push_back(P);
                    const int32_t H = crossings[size_t(P)].inShapePartner;
                    if (!Valid(H, crossings))
                        return false;
                    AddInShapeTravelPath(pts, types, crossings[size_t(P)], crossings[size_t(H)]);
                    crossings[size_t(P)].state = 1;
                    nodes.push_back(H);
                    K = H;
                    if (H == I)
                        break;
                }
            }
            if (Valid(I, crossings)) {
                crossings[size_t(I)].state = 1;
                // The cycle ended at I, so travel along the contour to the next unused crossing
                // starts there.
                F = crossings[size_t(I)].vertex;
            }
        }
        close();
    }
    if (!pts.empty())
        flush();
    return true;
}

// Splices the separate paths into the first one. Each round takes a path that shares a contour
// with what is joined so far, finds their closest crossings on it, and inserts the path there as a
// detour. A round without such a path ends the merging.
void CCrossHatchFill::MakeCombinedPath(std::vector<PointI>& outPts, std::vector<int32_t>& outTypes,
                                       const Paths& paths, const PathTypes& pathTypes, const PathNodes& pathNodes,
                                       const std::vector<Info>& crossings) const
{
    if (paths.empty())
        return;
    std::vector<PointI> R0 = paths[0];
    std::vector<int32_t> RT = pathTypes[0];
    std::vector<int32_t> RN = pathNodes[0];
    std::vector<bool> merged(paths.size(), false);
    auto sortedOf = [&](const std::vector<int32_t>& nodes) {
        std::vector<Info> v;
        for (int32_t n : nodes)
            if (Valid(n, crossings))
                v.push_back(crossings[size_t(n)]);
        std::stable_sort(v.begin(), v.end(), CompareIntersectionPoint);
        return v;
    };
    for (size_t left = paths.size() - 1; left >= 1;) {
        const std::vector<Info> A = sortedOf(RN);
        if (A.empty())
            break;
        // The crossings are sorted by contour first, so front and back give the lowest and highest
        // contour touched, and two ranges that don't overlap can't share one.
        const int32_t Amin = A.front().contour, Amax = A.back().contour;
        bool mergedOne = false;
        for (size_t s = 1; s < paths.size() && !mergedOne; ++s) {
            if (merged[s])
                continue;
            const std::vector<Info> B = sortedOf(pathNodes[s]);
            if (B.empty())
                continue;
            const int32_t Bmin = B.front().contour, Bmax = B.back().contour;
            if (!(Bmin <= Amax && Amin <= Bmax))
                continue;
            int64_t best = INT64_MAX;
            int32_t bestContour = -1;
            PointI pa{}, pb{};
            for (int32_t c = std::max(Amin, Bmin); c <= std::min(Amax, Bmax); ++c)
                for (const Info& a : A) {
                    if (a.contour != c)
                        continue;
                    for (const Info& b : B) {
                        if (b.contour != c)
                            continue;
                        // Closeness is the difference between vertex indices along the shared
                        // contour, so the way round through the closing pixel isn't considered.
                        const int64_t d = std::abs(int64_t(a.vertex) - b.vertex);
                        if (d < best) {
                            best = d;
                            bestContour = c;
                            pa = R(a.point);
                            pb = R(b.point);
                        }
                    }
                }
            if (bestContour < 0)
                continue;
            // Set before the checks below, so a path whose joining point can't be found isn't
            // tried again in later rounds.
            merged[s] = true;
            mergedOne = true;
            const auto posA = std::find(R0.begin(), R0.end(), pa);
            std::vector<PointI> P = paths[s];
            std::vector<int32_t> PT = pathTypes[s];
            const auto posB = std::find(P.begin(), P.end(), pb);
            if (posA == R0.end() || posB == P.end() || P.size() != PT.size() || R0.size() != RT.size())
                continue;
            const size_t ia = size_t(posA - R0.begin()), ib = size_t(posB - P.begin());
            int64_t iA = -1, iB = -1;
            const auto& line = shapeLines[size_t(bestContour)];
            for (size_t q = 0; q < line.size() && (iA < 0 || iB < 0); ++q) {
                const PointI p = R(line[q]);
                if (iA < 0 && p == pa)
                    iA = int64_t(q);
                if (iB < 0 && p == pb)
                    iB = int64_t(q);
            }
            // Turns the loop so that it begins and ends at the joining point. With a b c d a and a
            // join at c, the repeated a is dropped, the rest becomes c d a b, and c is added at
            // the end. The types are rotated along with the points.
            if (ib != 0) {
                if (P.front() == P.back()) {
                    P.pop_back();
                    PT.pop_back();
                }
                const size_t shift = std::min(ib, P.size());
                std::rotate(P.begin(), P.begin() + std::ptrdiff_t(shift), P.end());
                std::rotate(PT.begin(), PT.begin() + std::ptrdiff_t(shift), PT.end());
                P.push_back(P.front());
                PT.push_back(1);
            }
            if (!PT.empty())
                PT[0] = 1;
            RT[ia] = 1;
            if (iA >= 0 && iB >= 0) {
                // Travel can only be appended, so the way from the first path to the loop is added
                // to the reversed loop, which is then turned back. The second call adds the way
                // back at the end.
                std::reverse(P.begin(), P.end());
                std::reverse(PT.begin(), PT.end());
                AddOnShapeTravelPath(P, PT, shapeLines, bestContour, int32_t(iB), int32_t(iA));
                std::reverse(P.begin(), P.end());
                std::reverse(PT.begin(), PT.end());
                AddOnShapeTravelPath(P, PT, shapeLines, bestContour, int32_t(iB), int32_t(iA));
            }
            R0.insert(R0.begin() + std::ptrdiff_t(ia) + 1, P.begin(), P.end());
            // The junction point is repeated after the detour, so that the first path continues
            // from where it was left. It is copied first, because the insertions shift the
            // elements.
            const PointI junction = R0[ia];
            const int32_t junctionType = RT[ia];
            R0.insert(R0.begin() + std::ptrdiff_t(ia + 1 + P.size()), junction);
            RT.insert(RT.begin() + std::ptrdiff_t(ia) + 1, PT.begin(), PT.end());
            RT.insert(RT.begin() + std::ptrdiff_t(ia + 1 + PT.size()), junctionType);
            // The joined path now also covers these crossings, so later paths can attach to them.
            RN.insert(RN.end(), pathNodes[s].begin(), pathNodes[s].end());
        }
        if (!mergedOne)
            break;
        --left;
    }
    outPts = std::move(R0);
    outTypes = std::move(RT);
}

// Double-pass path

void CCrossHatchFill::AddToPathUnusedNodeAndInShapePartner(std::vector<int32_t>& nodes, std::vector<int32_t>& kinds,
                                                           int32_t a, std::vector<Info>& crossings)
{
    // Adds the three steps of a double pass: 0 travels along the contour to a, 1 crosses to its
    // partner b, and 2 returns to a. The path thus ends on the contour where it was, ready for the
    // next crossing. Nodes already used or left out are skipped, and if b isn't free only the
    // travel to a is added.
    if (!Valid(a, crossings) || crossings[size_t(a)].state != 0)
        return;
    nodes.push_back(a);
    kinds.push_back(0);
    crossings[size_t(a)].state = 1;
    const int32_t b = crossings[size_t(a)].inShapePartner;
    if (!Valid(b, crossings) || crossings[size_t(b)].state != 0)
        return;
    nodes.push_back(b);
    kinds.push_back(1);
    crossings[size_t(b)].state = 1;
    nodes.push_back(a);
    kinds.push_back(2);
}

// Lays out the first route along the outline from its start towards the end vertex V, with a
// double pass at the crossings it meets. If start and end are the same, it takes the outline's
// crossings in order.
void CCrossHatchFill::MakeInitialTravelPath(std::vector<int32_t>& nodes, std::vector<int32_t>& kinds, int32_t V,
                                            std::vector<Info>& crossings) const
{
    int32_t outline = 0;
    while (size_t(outline) < crossings.size() && crossings[size_t(outline)].contour == 0)
        ++outline;
    int32_t c1 = 0, c2 = 0;
    if (endIndex == startIndex) {
        if (outline >= 1) {
            for (int32_t i = 0; i < outline; ++i)
                AddToPathUnusedNodeAndInShapePartner(nodes, kinds, i, crossings);
            return;
        }
    } else {
        // Counts the crossings up to V and after it, and the route takes the side with more of
        // them. With V at 40 and crossings at 5, 20, 35, 60 and 90, the counts are 3 and 2, so it
        // goes forwards. Crossings that it doesn't reach are left to JoinInIsolatedPoints.
        for (int32_t i = 0; i < outline; ++i)
            (crossings[size_t(i)].vertex <= V ? c1 : c2) += 1;
        if (c2 < c1) {
            for (int32_t i = 0; i < c1; ++i)
                AddToPathUnusedNodeAndInShapePartner(nodes, kinds, i, crossings);
            return;
        }
    }
    if (outline > 0 && crossings[0].vertex == 0)
        AddToPathUnusedNodeAndInShapePartner(nodes, kinds, 0, crossings);
    for (int32_t i = c1 + c2 - 1; i >= c1 + 1; --i)
        AddToPathUnusedNodeAndInShapePartner(nodes, kinds, i, crossings);
}

// Adds the crossings that the first route missed, holes included. An unused crossing that has a
// used neighbour on its contour is hung onto that neighbour as a detour. The newly used crossings
// can then serve others as neighbours, so the work spreads until nothing more can be reached.
void CCrossHatchFill::JoinInIsolatedPoints(std::vector<int32_t>& nodes, std::vector<int32_t>& kinds,
                                           std::vector<Info>& crossings)
{
    CArray_MFC<int> U;
    for (size_t i = 0; i < crossings.size(); ++i)
        if (crossings[i].state == 0)
            U.Add(int(i));
    if (U.IsEmpty() || crossings.empty())
        return;
    // The list is sorted by contour, so the last crossing has the highest contour number.
    const int32_t contours = std::max(crossings.back().contour, 0) + 1;
    std::vector<int32_t> first(size_t(contours), -1), last(size_t(contours), -1);
    for (size_t i = 0; i < crossings.size(); ++i) {
        const int32_t c = crossings[i].contour;
        if (c < 0 || c >= contours)
            continue;
        if (first[size_t(c)] < 0)
            first[size_t(c)] = int32_t(i);
        last[size_t(c)] = int32_t(i);
    }
    auto used = [&](int32_t i) { return Valid(i, crossings) && crossings[size_t(i)].state == 1; };
    while (!U.IsEmpty()) {
        ptrdiff_t at = -1;
        int32_t g = -1, f = -1;
        for (ptrdiff_t u = 0; u < U.GetSize() && f < 0; ++u) {
            g = U[u];
            const int32_t c = crossings[size_t(g)].contour;
            if (used(g + 1) && crossings[size_t(g + 1)].contour == c)
                f = g + 1;
            if (g > 0 && used(g - 1) && crossings[size_t(g - 1)].contour == c)
                f = g - 1;
            if (f < 0 && c >= 0 && c < contours) {
                // A contour is closed, so its first and last crossings are neighbours too.
                if (g == first[size_t(c)] && used(last[size_t(c)]))
                    f = last[size_t(c)];
                if (g == last[size_t(c)] && used(first[size_t(c)]))
                    f = first[size_t(c)];
            }
            if (f >= 0)
                at = u;
        }
        if (f < 0)
            break;
        const auto p = std::find(nodes.rbegin(), nodes.rend(), f);
        const bool found = p != nodes.rend();
        int32_t h = -1;
        if (found) {
            const size_t pos = size_t(nodes.rend() - p); // just after f
            std::vector<int32_t> insNodes{g}, insKinds{0};
            h = crossings[size_t(g)].inShapePartner;
            if (Valid(h, crossings) && crossings[size_t(h)].state == 0) {
                insNodes.insert(insNodes.end(), {h, g});
                insKinds.insert(insKinds.end(), {1, 2});
                crossings[size_t(h)].state = 1;
            }
            // The detour returns to f, so the node that followed f still continues from the right
            // place. With nodes 4 7 4, f = 4, g = 5 and h = 9, the result is 4 7 4 5 9 5 4.
            insNodes.push_back(f);
            insKinds.push_back(0);
            nodes.insert(nodes.begin() + std::ptrdiff_t(pos), insNodes.begin(), insNodes.end());
            kinds.insert(kinds.begin() + std::ptrdiff_t(pos), insKinds.begin(), insKinds.end());
        }
        crossings[size_t(g)].state = 1;
        U.RemoveAt(at);
        if (found) {
            // The partner was used up by the same detour. It is searched for by value, because the
            // removal above has shifted the positions.
            for (ptrdiff_t u = 0; u < U.GetSize(); ++u)
                if (U[u] == h) {
                    U.RemoveAt(u);
                    break;
                }
        }
    }
}

// Turns nodes and kinds into points: kind 0 as travel along the contour, 1 as the straight line
// across, and 2 as the way back in running or zigzag stitches. Each step starts from the node
// before it, so the order of the nodes must not change between planning and this call.
void CCrossHatchFill::MakeTravelPathZigzag(const std::vector<int32_t>& nodes, const std::vector<int32_t>& kinds,
                                           int32_t V, const std::vector<Info>& crossings, std::vector<PointI>& pts,
                                           std::vector<int32_t>& types) const
{
    if (nodes.empty() || nodes.size() != kinds.size())
        return;
    for (size_t k = 0; k < nodes.size(); ++k) {
        if (!Valid(nodes[k], crossings) || (k > 0 && !Valid(nodes[k - 1], crossings)))
            return;
        const Info& f = crossings[size_t(nodes[k])];
        const int32_t t = kinds[k];
        if (t == 0) {
            const int32_t from = k == 0 ? 0 : crossings[size_t(nodes[k - 1])].vertex;
            AddOnShapeTravelPath(pts, types, shapeLines, f.contour, from, f.vertex);
        } else if (t == 1 && k > 0) {
            AddInShapeTravelPath(pts, types, crossings[size_t(nodes[k - 1])], f);
        } else if (t == 2 && k > 0) {
            const Info& e = crossings[size_t(nodes[k - 1])];
            // Stitched from the near end f to the far end e and added in reverse below, because
            // the path stands at e at this point.
            const PointI ends[2] = {R(f.point), R(e.point)};
            const int32_t endTypes[2] = {1, 1};
            std::vector<PointI> S, Z;
            ShapeListObjects::CStitchManager::RunningStitch(ends, endTypes, 2, stitchLengthInner, S, true,
                                                            ShapeListObjects::EQorCurveHandling::CornerFlagCurve);
            if (zigzagWidth == 0) {
                Z = S;
            } else {
                ShapeListObjects::CStitchManager::GetZigZagStitches(S, Z, zigzagWidth);
                // The far end is reshaped only if the way out came directly before, since
                // pts.back() must then be that line's end. A detour joined in at the far end puts
                // other nodes in between, and then this is skipped.
                if (k >= 2 && nodes[k - 2] == nodes[k] && Z.size() > 1 && Z.size() == S.size()) {
                    const size_t C = S.size();
                    size_t G = C - 1;
                    bool turn = true;
                    // A short last step is merged into the one before it. With an inner stitch
                    // length of 30 the limit is 20, so a last step of 12 loses the point before
                    // the end.
                    if (Maths::DistanceBetween2Points(S[C - 1], S[C - 2]) < double((2 * stitchLengthInner) / 3)) {
                        S.erase(S.begin() + std::ptrdiff_t(C - 2));
                        Z.erase(Z.begin() + std::ptrdiff_t(C - 2));
                        G = C - 2;
                        turn = G != 0;
                    }
                    if (turn) {
                        // Makes a bar across the far end. The zigzag offset d of the stitch before
                        // the end is doubled and applied to both sides of the end point, and the
                        // way out now stops at S[G - 1], one stitch short, so the bar is sewn on
                        // the turn.
                        const PointI d{Z[G - 1].x - S[G - 1].x, Z[G - 1].y - S[G - 1].y};
                        Z[G - 1] = S[G - 1];
                        const PointI zg = Z[G];
                        Z.push_back({zg.x + 2 * d.x, zg.y + 2 * d.y});
                        Z[G] = {zg.x - 2 * d.x, zg.y - 2 * d.y};
                        if (!pts.empty())
                            pts.back() = S[G - 1];
                    }
                }
            }
            for (auto it = Z.rbegin(); it != Z.rend(); ++it) {
                pts.push_back(*it);
                types.push_back(1);
            }
        }
    }
    const Info& lastNode = crossings[size_t(nodes.back())];
    // Detours return to the node they left, so the last node is on the outline, and V is a vertex
    // of that same line.
    AddOnShapeTravelPath(pts, types, shapeLines, lastNode.contour, lastNode.vertex, V);
}

// Generation

bool CCrossHatchFill::MakeCrosshatchFill(std::vector<PointI>& outPts, std::vector<int32_t>& outTypes, PointI start,
                                         PointI end) const
{
    if (boundingRect.right <= boundingRect.left || boundingRect.bottom <= boundingRect.top)
        return false;
    if (angles.empty() || shapeLines.empty())
        return false;
    HatchSets sets;
    for (int32_t a : angles) {
        std::vector<PointF> lines;
        if (MakeHatchLines(lines, boundingRect, a, gap) != 0)
            sets.push_back(std::move(lines));
    }
    if (sets.empty())
        return false;
    std::vector<Info> crossings;
    CollectIntersectInfo(crossings, shapeLines, sets);
    // With several sets, each contour's crossings come out one set after another and have to be
    // merged into contour order. A single set is already collected in that order. The numbering
    // below must follow the sort, because partners are found by these indices.
    if (sets.size() > 1)
        std::stable_sort(crossings.begin(), crossings.end(), CompareIntersectionPoint);
    for (size_t i = 0; i < crossings.size(); ++i)
        crossings[i].index = int32_t(i);
    // The pairing accepts an empty list, so the check for at least two crossings is made
    // separately.
    if (!MakeInShapePairs(crossings, shapeLines, sets) || crossings.size() < 2)
        return false;
    MarkOnShapePartners(crossings);
    // The outline pixel of the end point. It stays 0, the outline's start, when start and end
    // coincide or no pixel matches the end point.
    int32_t V = 0;
    if (endIndex != startIndex) {
        const auto& outline = shapeLines[0];
        for (size_t i = 0; i < outline.size(); ++i)
            if (std::abs(outline[i].x - float(end.x)) < kEndPointTolerance &&
                std::abs(outline[i].y - float(end.y)) < kEndPointTolerance) {
                V = int32_t(i);
                break;
            }
    }
    if (singlePass) {
        Paths paths;
        PathTypes types;
        PathNodes nodes;
        if (!MakeTravelPaths(paths, types, nodes, crossings, V) || paths.empty())
            return false;
        if (paths.size() == 1) {
            outPts = std::move(paths[0]);
            outTypes = std::move(types[0]);
        } else {
            MakeCombinedPath(outPts, outTypes, paths, types, nodes, crossings);
        }
        return true;
    }
    std::vector<int32_t> nodes, kinds;
    MakeInitialTravelPath(nodes, kinds, V, crossings);
    JoinInIsolatedPoints(nodes, kinds, crossings);
    // The double pass begins with the given start point, whereas a single pass takes its points
    // from the travel paths alone.
    outPts.assign(1, start);
    outTypes.assign(1, 1);
    MakeTravelPathZigzag(nodes, kinds, V, crossings, outPts, outTypes);
    return true;
}

// Passes the work to the registered generators, with this object as the settings. Without
// generators both the points and the types come back empty.
std::vector<PointI> CCrossHatchFill::MakeCrosshatchFill(std::vector<int32_t>& typesOut, const PointI& start,
                                                        const PointI& end) const
{
    typesOut.clear();
    auto* g = GetSpecialityFillGenerators();
    return g ? g->MakeCrosshatchFill(*this, typesOut, start, end) : std::vector<PointI>{};
}

} // namespace QorSoftware
