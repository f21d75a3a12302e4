/*
 * Small geometry helpers for the border finder and the point transforms: a cheap distance, the
 * flattening of Bézier chains, the removal of needless points and bounding boxes. The boxes follow
 * one convention: InitBBox starts inverted, the updates widen it, and a box that is still inverted
 * has met nothing.
 */
#include "Monogramming/Transforms/PolygonMaths.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>

namespace MonoTransforms::Maths {

bool operator==(const PolyUnion_t& a, const PolyUnion_t& b) { return a.value == b.value; }
bool operator<(const PolyUnion_t& a, const PolyUnion_t& b) { return a.value < b.value; }
// a fills the low 16 bits and b the high ones, so different pairs never share an index: (2, 1)
// gives 65538.
uint32_t MakePolyIndex(uint16_t a, uint16_t b) { return uint32_t(a) + uint32_t(b) * 65536u; }

int QuickDist(const PointI& a, const PointI& b)
{
    const uint32_t dx = uint32_t(std::llabs(int64_t(a.x) - b.x));
    const uint32_t dy = uint32_t(std::llabs(int64_t(a.y) - b.y));
    // The longer axis plus half the shorter, without a root: 30 and 40 give 55 where the true
    // distance is 50. The result is never below the longer axis, which the border finder's
    // stamping relies on.
    return int(dx < dy ? dy + (dx >> 1) : dx + (dy >> 1));
}

namespace {

// A halving shrinks the squared chord distance sixteenfold: 16 take any 32-bit curve
// below a tolerance of 1.
constexpr int kMaxDepth = 16;

int32_t Round(double v) { return int32_t(v > 0 ? std::trunc(v + 0.5) : -std::trunc(0.5 - v)); }

void Append(std::vector<PointI>& out, double x, double y) { out.push_back(PointI{Round(x), Round(y)}); }

} // namespace

void FlattenPolyBezier(const PointI* p, int count, std::vector<PointI>& out, int tolerance)
{
    // Neighbouring segments share an end point, hence the step of 3: 7 points make two segments.
    // Points left over at the end are ignored.
    for (int start = 0; start + 3 < count; start += 3) {
        // Each element with its depth: past kMaxDepth halvings a segment counts as flat,
        // so a tolerance of 0 or less cannot subdivide without end.
        std::deque<std::pair<Pts4<double>, int>> stack;
        Pts4<double> first;
        for (int k = 0; k < 4; ++k) {
            first.v[2 * k] = p[start + k].x;
            first.v[2 * k + 1] = p[start + k].y;
        }
        stack.push_back({first, 0});
        while (!stack.empty()) {
            const auto [s, depth] = stack.front();
            stack.pop_front();
            const double dx = s.v[6] - s.v[0], dy = s.v[7] - s.v[1];
            const double d2 = dx * dx + dy * dy;
            double e = 0;
            if (d2 != 0) {
                const double c1 = (s.v[2] - s.v[0]) * dy - (s.v[3] - s.v[1]) * dx;
                const double c2 = (s.v[4] - s.v[0]) * dy - (s.v[5] - s.v[1]) * dx;
                // The larger squared distance of a control point from the chord, so the tolerance
                // is a squared length too: 4 allows 2 units. For a chord from (0, 0) to (100, 0)
                // and a control point (25, 30), c1 is -3000 and c1 * c1 / d2 is 900.
                e = std::max({c1 * c1 / d2, c2 * c2 / d2, 0.0});
            }
            if (double(tolerance) > e || d2 == 0 || depth >= kMaxDepth) {
                // The start point is written just once, as later pieces begin where the last one
                // ended. The control points go out as well, not only the ends.
                if (out.empty())
                    Append(out, s.v[0], s.v[1]);
                Append(out, s.v[2], s.v[3]);
                Append(out, s.v[4], s.v[5]);
                Append(out, s.v[6], s.v[7]);
                continue;
            }
            Pts4<double> left, right;
            for (int c = 0; c < 2; ++c) {
                // Halves the segment by repeated midpoints; both halves share m, so the curve
                // stays joined.
                const double p0 = s.v[c], p1 = s.v[2 + c], p2 = s.v[4 + c], p3 = s.v[6 + c];
                const double m01 = (p0 + p1) / 2, m12 = (p1 + p2) / 2, m23 = (p2 + p3) / 2;
                const double m012 = (m01 + m12) / 2, m123 = (m12 + m23) / 2, m = (m012 + m123) / 2;
                left.v[c] = p0, left.v[2 + c] = m01, left.v[4 + c] = m012, left.v[6 + c] = m;
                right.v[c] = m, right.v[2 + c] = m123, right.v[4 + c] = m23, right.v[6 + c] = p3;
            }
            // The left half is pushed last and so taken first, which keeps the output in order
            // along the curve.
            stack.push_front({right, depth + 1});
            stack.push_front({left, depth + 1});
        }
    }
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void SimplifyPolygon(std::vector<PointI>& v)
{
    if (v.size() < 3)
        return;
    std::vector<PointI> kept{v[0], v[1]};
    for (size_t i = 2; i < v.size(); ++i) {
        const PointI a = kept[kept.size() - 2], b = kept.back(), c = v[i];
        const int64_t abx = int64_t(b.x) - a.x, aby = int64_t(b.y) - a.y;
        const int64_t bcx = int64_t(c.x) - b.x, bcy = int64_t(c.y) - b.y;
        // b is dropped when it lies on the straight way from a to c: (0, 0), (5, 0), (10, 0) loses
        // its middle point. The positive dot product keeps reversals such as (0, 0), (10, 0), (5,
        // 0), and repeated points.
        if (bcx * aby == abx * bcy && aby * bcy + abx * bcx > 0)
            kept.back() = c;
        else
            kept.push_back(c);
    }
    v = std::move(kept);
}

RectI InitBBox() { return RectI{536870911, 536870911, -536870912, -536870912}; }

void UpdateBBox(RectI& box, const PointI& p)
{
    box.left = std::min(box.left, p.x);
    box.top = std::min(box.top, p.y);
    box.right = std::max(box.right, p.x);
    box.bottom = std::max(box.bottom, p.y);
}

void UpdateBBox(RectI& box, const RectI& r)
{
    // Without this check, the corners of an inverted rectangle would stretch the box to huge
    // extents.
    if (r.left > r.right || r.top > r.bottom)
        return;
    UpdateBBox(box, PointI{r.left, r.top});
    UpdateBBox(box, PointI{r.right, r.bottom});
}

bool PolyOverlap(const RectI& a, const RectI& b)
{
    // Edges that merely touch count as overlapping: spans 0 to 10 and 10 to 20 do.
    return a.right >= b.left && b.right >= a.left && a.bottom >= b.top && b.bottom >= a.top;
}

} // namespace MonoTransforms::Maths
