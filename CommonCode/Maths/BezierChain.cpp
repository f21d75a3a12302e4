/*
 * Turns chains of cubic segments into integer polylines, connected pixel lines, float points with
 * directions, or samples at equal parameter steps. Both integer-result overloads run through one
 * template, which first flattens and rounds, then optionally closes the line and fills it in pixel
 * by pixel. Positions of tracked nodes are recorded against the polyline and translated afterwards
 * if pixels are wanted. The two variants with directions merge each joint into one entry with a
 * combined direction.
 */
#include "Maths/BezierChain.h"

#include "Maths/BezierSubdivision.h"
#include "Maths/PixelLines.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::Maths {

namespace {

PointF ToF(PointI p) { return PointF{float(p.x), float(p.y)}; }
PointF ToF(PointF p) { return p; }

template <class P>
std::vector<PointI> PolyBezierToPolylineT(const std::vector<P>& chain, bool pixelLine, bool close,
                                          optional<double> flatness, optional<InputOutputCornerIndices> indices)
{
    const float tolerance = flatness ? float(*flatness) : 0.25f;
    const bool tracking = indices && indices->input != nullptr && indices->output != nullptr;
    std::vector<PointI> poly;
    // Sorted once, so that a chain with many tracked nodes stays linear.
    std::vector<uint64_t> sortedNodes;
    if (tracking) {
        sortedNodes = *indices->input;
        std::sort(sortedNodes.begin(), sortedNodes.end());
    }
    // Records the index of the latest polyline point if the given chain index is among the tracked
    // nodes, so it has to run straight after that node's point was added.
    auto track = [&](uint64_t node, bool clear) {
        if (!tracking)
            return;
        if (clear)
            indices->output->clear();
        if (std::binary_search(sortedNodes.begin(), sortedNodes.end(), node))
            indices->output->push_back(poly.empty() ? 0 : uint64_t(poly.size() - 1));
    };
    // Runs before any point exists, so node 0 gets position 0 and the caller's old output is
    // cleared even when the chain has no complete segment.
    track(0, true);
    // Points after the last complete segment are ignored: 7 points give two segments, 6 give only
    // one.
    for (size_t k = 0; 3 * k + 3 < chain.size(); ++k) {
        const PointF p0 = ToF(chain[3 * k]), p1 = ToF(chain[3 * k + 1]), p2 = ToF(chain[3 * k + 2]),
                     p3 = ToF(chain[3 * k + 3]);
        SubdivideCubicBezier(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y,
                             [&](float x, float y) {
                                 poly.push_back(PointI{RoundHalfAwayFromZero(x), RoundHalfAwayFromZero(y)});
                             },
                             tolerance);
        track(3 * k + 3, false);
    }
    // A line that already ends on its first point is left alone. Otherwise node 0, if tracked,
    // gets a second entry for the closing point.
    if (close && !poly.empty() && !(poly.back() == poly.front())) {
        poly.push_back(poly.front());
        track(0, false);
    }
    if (!pixelLine || poly.empty())
        return poly;

    std::vector<PointI> pixels;
    // Maps each polyline index to the index of the last pixel present once the line to that point
    // has been drawn.
    std::vector<size_t> pixelOf(poly.size());
    pixels.push_back(poly[0]);
    pixelOf[0] = 0;
    for (size_t j = 1; j < poly.size(); ++j) {
        AppendPointsInLineAfterStart(pixels, poly[j - 1], poly[j]);
        pixelOf[j] = pixels.size() - 1;
    }
    if (tracking) {
        std::vector<uint64_t> mapped;
        for (uint64_t e : *indices->output) {
            const uint64_t m = e < pixelOf.size() ? pixelOf[size_t(e)] : e;
            // Neighbouring nodes can fall on the same pixel, so runs of equal positions shrink to
            // one entry: 0, 4, 4, 9 becomes 0, 4, 9.
            if (mapped.empty() || mapped.back() != m)
                mapped.push_back(m);
        }
        *indices->output = std::move(mapped);
    }
    return pixels;
}

// Vectors no longer than 0.001 come back unscaled, which avoids dividing by a length near zero.
PointF Normalised(PointF v)
{
    const float len = std::hypot(v.x, v.y);
    return len > 0.001f ? PointF{v.x / len, v.y / len} : v;
}

// |B'(t)| with the derivative weights of one Gauss node.
float Speed(const PointF* p, float w0, float w1, float w2)
{
    const float dx = w0 * (p[1].x - p[0].x) + w1 * (p[2].x - p[1].x) + w2 * (p[3].x - p[2].x);
    const float dy = w0 * (p[1].y - p[0].y) + w1 * (p[2].y - p[1].y) + w2 * (p[3].y - p[2].y);
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

std::vector<PointI> PolyBezierToPolyline(const std::vector<PointI>& chain, bool pixelLine, bool close,
                                         optional<double> flatness, optional<InputOutputCornerIndices> indices)
{
    return PolyBezierToPolylineT(chain, pixelLine, close, flatness, indices);
}

std::vector<PointI> PolyBezierToPolyline(const std::vector<PointF>& chain, bool pixelLine, bool close)
{
    return PolyBezierToPolylineT(chain, pixelLine, close, optional<double>(), optional<InputOutputCornerIndices>());
}

std::pair<std::vector<PointF>, std::vector<PointF>> PolyBezierToPolylineAndVectors(const std::vector<PointF>& chain)
{
    std::pair<std::vector<PointF>, std::vector<PointF>> result;
    // Plain references, not a structured binding: lambdas capture them on every compiler.
    std::vector<PointF>& pts = result.first;
    std::vector<PointF>& dirs = result.second;
    for (size_t k = 0; 3 * k + 3 < chain.size(); ++k) {
        const PointF* p = &chain[3 * k];
        const size_t start = pts.size();
        // The two callbacks fill separate lists, and the joint merging below relies on the same
        // index meaning the same point in both.
        SubdivideCubicBezier(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y,
                             [&](float x, float y) { pts.push_back({x, y}); },
                             [&](float dx, float dy) { dirs.push_back({dx, dy}); }, 0.25f);
        // The end of the previous segment and the start of this one are merged only if they are
        // exactly equal.
        if (k > 0 && pts[start - 1] == pts[start]) {
            const PointF a = Normalised(dirs[start - 1]);
            const PointF b = Normalised(dirs[start]);
            pts.erase(pts.begin() + std::ptrdiff_t(start));
            dirs.erase(dirs.begin() + std::ptrdiff_t(start));
            // Both directions are normalised first so that the longer one does not dominate. The
            // mean is not rescaled: (2, 0) and (0, 5) give (0.5, 0.5).
            dirs[start - 1] = PointF{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
        }
    }
    return result;
}

float ApproxLengthOfCubicBezier(const PointF* p)
{
    // The weights are 3(1-t)², 6t(1-t) and 3t² at the three Gauss nodes, here t of about 0.1127,
    // then 0.5 and 0.8873.
    const float outer = Speed(p, 2.361895f, 0.6f, 0.03810499f);
    const float middle = Speed(p, 0.75f, 1.5f, 0.75f);
    const float outer2 = Speed(p, 0.03810499f, 0.6f, 2.361895f);
    // The factor 0.5 scales the rule from [-1, 1] to the parameter range [0, 1]. Evenly spaced
    // points 0, 1, 2, 3 on a line have speed 3 at each node, and the result is 3.
    return 0.5f * (5.0f / 9.0f * outer + 8.0f / 9.0f * middle + 5.0f / 9.0f * outer2);
}

std::vector<PointFAndDirection> SubdividePolyCubicBezier(const PointF* chain, uint32_t count, float step)
{
    std::vector<PointFAndDirection> out;
    if (chain == nullptr)
        return out;
    // The 64-bit counter keeps 3k + 3 from wrapping when count is near the 32-bit limit.
    for (uint64_t k = 0; 3 * k + 3 < count; ++k) {
        const PointF* p = chain + 3 * k;
        const float ratio = std::ceil(ApproxLengthOfCubicBezier(p) / step);
        // A zero or NaN step gives no representable count: skip like a negative one.
        if (!(ratio >= 0.0f) || !(ratio < 2147483647.0f))
            continue;
        // The cast fits, because the float bound above rounds to 2147483648 and the ratio is
        // strictly below it. A length of 10 with step 3 gives n = 4, hence five samples.
        const int n = int(ratio);
        const size_t first = out.size();
        for (int j = 0; j <= n; ++j) {
            // A segment of zero length has n = 0 and yields one sample, without dividing 0 by 0.
            const float t = n == 0 ? 0.0f : float(j) / float(n);
            const float s = 1.0f - t;
            const PointF pt{s * s * s * p[0].x + 3 * s * s * t * p[1].x + 3 * s * t * t * p[2].x + t * t * t * p[3].x,
                            s * s * s * p[0].y + 3 * s * s * t * p[1].y + 3 * s * t * t * p[2].y + t * t * t * p[3].y};
            const PointF d{3 * s * s * (p[1].x - p[0].x) + 6 * s * t * (p[2].x - p[1].x) + 3 * t * t * (p[3].x - p[2].x),
                           3 * s * s * (p[1].y - p[0].y) + 6 * s * t * (p[2].y - p[1].y) + 3 * t * t * (p[3].y - p[2].y)};
            const float len = std::sqrt(d.x * d.x + d.y * d.y);
            // A vanishing derivative, as at the start when the first handle lies on its node, gets
            // the direction (1, 0) instead of NaN.
            out.push_back({pt, len == 0.0f ? PointF{1, 0} : PointF{d.x / len, d.y / len}});
        }
        if (first == 0 || first >= out.size())
            continue;
        PointFAndDirection& prev = out[first - 1];
        const PointFAndDirection next = out[first];
        const float a = std::atan2(prev.direction.y, prev.direction.x);
        const float b = std::atan2(next.direction.y, next.direction.x);
        // A NaN direction gives way to the other side's, and if only the new one is NaN the
        // earlier sample stays as it is.
        if (std::isnan(a)) {
            prev = next;
        } else if (!std::isnan(b)) {
            float lo = std::min(a, b), hi = std::max(a, b);
            // Moves the smaller angle up a full turn so that the mean lies on the shorter side.
            // For 170 and -170 degrees, -170 becomes 190 and the mean is 180, where the plain mean
            // would be 0, pointing backwards.
            if (std::fabs(hi - lo) >= 3.14159265358979323846f)
                lo += 2.0f * 3.14159265358979323846f;
            const float m = (lo + hi) / 2.0f;
            prev.direction = PointF{std::cos(m), std::sin(m)};
        }
        out.erase(out.begin() + std::ptrdiff_t(first));
    }
    return out;
}

} // namespace QorSoftware::Maths
