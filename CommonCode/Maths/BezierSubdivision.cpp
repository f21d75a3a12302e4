/*
 * Turns cubic Bézier curves into point arrays, bounding rectangles and shorter curves.
 * Neighbouring segments of a chain share an end point, so n segments take 3n + 1 points and
 * leftover points belong to no segment. Splitting mixes neighbouring control points three times
 * over, and the last mix is the point on the curve. Nothing is remembered between calls.
 */
#include "Maths/BezierSubdivision.h"

#include "Maths/PolygonMeasures.h"

#include <algorithm>

namespace QorSoftware::Maths {

int SubdivideCubicBezier(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3,
                         std::unique_ptr<double[]>& out, double tolerance)
{
    std::vector<double> collected;
    collected.reserve(16);
    // The double arguments select the double-precision callback template. Each call adds one x and
    // one y, so the size is twice the number of points.
    SubdivideCubicBezier(x0, y0, x1, y1, x2, y2, x3, y3,
                         [&](double x, double y) {
                             collected.push_back(x);
                             collected.push_back(y);
                         },
                         tolerance);
    out = std::make_unique<double[]>(collected.size());
    std::copy(collected.begin(), collected.end(), out.get());
    return static_cast<int>(collected.size());
}

RectF BoundsOfPolyCubicBezier(const PointF* chain, uint32_t count)
{
    if (count == 0 || chain == nullptr)
        return RectF{0, 0, 0, 0};
    float minX = chain[0].x, minY = chain[0].y, maxX = chain[0].x, maxY = chain[0].y;
    if (count < 4)
        return RectF{minX, minY, 0, 0};
    // Nine points give (9 - 1) / 3 = 2 segments; the last two points are ignored.
    const uint32_t segments = (count - 1) / 3;
    for (uint32_t k = 0; k < segments; ++k) {
        const PointF* p = chain + 3 * size_t(k);
        const float xs[4] = {p[0].x, p[1].x, p[2].x, p[3].x};
        const float ys[4] = {p[0].y, p[1].y, p[2].y, p[3].y};
        UpdateBoundsWithCubicBezier(xs, ys, minX, minY, maxX, maxY);
    }
    return RectF{minX, minY, maxX - minX, maxY - minY};
}

void SubdividePolyCubicBezier(std::vector<PointF>& chain)
{
    const int32_t n = static_cast<int32_t>(chain.size());
    if (n >= 4) {
        const int32_t segments = (n - 1) / 3;
        chain.reserve(size_t(n) + 6 * size_t(segments) + 1);
        // The halves go behind the originals, which stay readable until the erase below. Seven
        // points are two segments: 13 points are appended, 7 erased and 13 remain.
        for (int32_t k = 0; k < segments; ++k) {
            // Copies: the appends may move the storage.
            const PointF p0 = chain[3 * k], p1 = chain[3 * k + 1], p2 = chain[3 * k + 2], p3 = chain[3 * k + 3];
            auto mid = [](PointF a, PointF b) { return PointF{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; };
            const PointF p01 = mid(p0, p1), p12 = mid(p1, p2), p23 = mid(p2, p3);
            const PointF p012 = mid(p01, p12), p123 = mid(p12, p23);
            const PointF m = mid(p012, p123);
            // Later segments start at the p3 already appended for the one before.
            if (k == 0)
                chain.push_back(p0);
            chain.insert(chain.end(), {p01, p012, m, p123, p23, p3});
        }
    }
    // With fewer than four points nothing was appended, so this leaves the chain empty.
    chain.erase(chain.begin(), chain.begin() + std::min<size_t>(chain.size(), size_t(n > 0 ? n : 0)));
}

bool InsertPointInCubicBezierSection(const PointF* segment, float t, PointF* out)
{
    // Written as a negated range test so that NaN is refused too.
    if (!(t > 0.0f && t < 1.0f))
        return false;
    auto mix = [t](PointF first, PointF second) {
        return PointF{t * second.x + (1.0f - t) * first.x, t * second.y + (1.0f - t) * first.y};
    };
    // With t = 0.25 and x values 0, 4, 8, 12 this gives a = 1, b = 5, c = 9, then d = 2, e = 6 and
    // m = 3.
    const PointF a = mix(segment[0], segment[1]), b = mix(segment[1], segment[2]), c = mix(segment[2], segment[3]);
    const PointF d = mix(a, b), e = mix(b, c);
    const PointF m = mix(d, e);
    const PointF first = segment[0], last = segment[3]; // out may be segment
    out[0] = first, out[1] = a, out[2] = d, out[3] = m, out[4] = e, out[5] = c, out[6] = last;
    return true;
}

bool InsertPointInCubicBezierSection(std::vector<PointF>& segment, float t)
{
    if (segment.size() != 4)
        return false;
    PointF split[7];
    if (!InsertPointInCubicBezierSection(segment.data(), t, split))
        return false;
    segment.assign(split, split + 7);
    return true;
}

} // namespace QorSoftware::Maths
