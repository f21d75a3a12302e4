#include "Maths/CurveToPolyCubicBezier.h"

#include "Maths/CardinalSpline.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace QorSoftware::Maths {

namespace QorCurveToPolyCubicBezierImpl {

enum : uint32_t { Smooth = 0, Corner = 1, Absent = 2 };

struct Point {
    uint32_t kind = Absent;
    float x = 0.0f;
    float y = 0.0f;
};

// The six points pushed last, oldest first.
class Buffer6Pt {
public:
    void Push(Point p)
    {
        std::copy(m_w.begin() + 1, m_w.end(), m_w.begin());
        m_w[5] = p;
    }
    const Point& operator[](size_t i) const { return m_w[i]; }

private:
    std::array<Point, 6> m_w{};
};

// One pass over the curve seen through get(j) -> Point for j < count. Segments whose
// number (counting segments with both ends present) is in leaveOut append nothing.
template <size_t N, class Get>
std::vector<PointF> Process(Get&& get, uint32_t count, float tension, optional<std::array<int32_t, N>> leaveOut)
{
    std::vector<PointF> out;
    out.reserve(4 * size_t(count) + 4);
    std::array<int64_t, N> skip{};
    if (leaveOut) {
        const int64_t segments = int64_t(count) - 1;
        for (size_t i = 0; i < N; ++i)
            skip[i] = segments > 0 ? (((*leaveOut)[i] % segments) + segments) % segments : -1;
        std::sort(skip.begin(), skip.end());
    }
    Buffer6Pt w;
    int64_t segment = -1;
    auto spline = [&](size_t firstWindow, int keepFrom) {
        int number = 0;
        CCardinalSpline::GetCardinalSplinePoints(
            double(tension), 4u, [&](uint32_t k) { return PointF{w[firstWindow + k].x, w[firstWindow + k].y}; },
            [&](float x, float y) {
                if (number >= keepFrom && number <= keepFrom + 3)
                    out.push_back(PointF{x, y});
                ++number;
            });
    };
    for (uint64_t i = 0; i < uint64_t(count) + 4; ++i) {
        w.Push(i < count ? get(uint32_t(i)) : Point{});
        const uint32_t t0 = w[0].kind, t1 = w[1].kind, t2 = w[2].kind, t3 = w[3].kind, t4 = w[4].kind,
                       t5 = w[5].kind;
        if (t2 == Absent || t3 == Absent)
            continue;
        ++segment;
        if (leaveOut && std::binary_search(skip.begin(), skip.end(), segment))
            continue;
        if (t2 == Smooth && t3 == Smooth && t1 != Absent && t4 != Absent)
            spline(1, 3);
        else if (t3 == Smooth && t4 == Smooth && t5 != Absent && (t2 == Corner || (t2 == Smooth && t1 == Absent)))
            spline(2, 0);
        else if (t0 != Absent && t1 == Smooth && t2 == Smooth && (t3 == Corner || (t3 == Smooth && t4 == Absent)))
            spline(0, 6);
        else
            out.insert(out.end(), {PointF{w[2].x, w[2].y}, PointF{w[2].x, w[2].y}, PointF{w[3].x, w[3].y},
                                   PointF{w[3].x, w[3].y}});
    }
    // Each piece brought its own start point; drop those that repeat the previous end.
    size_t kept = out.empty() ? 0 : 4;
    for (size_t p = 4; p < out.size(); p += 4)
        for (size_t k = 1; k < 4; ++k)
            out[kept++] = out[p + k];
    out.resize(kept);
    return out;
}

} // namespace QorCurveToPolyCubicBezierImpl

namespace {

using QorCurveToPolyCubicBezierFast::Straight;

std::vector<PointF> Open(const QorCurvePointFn& point, const QorCurveCornerFn& corner, uint32_t n, float tension)
{
    using namespace QorCurveToPolyCubicBezierImpl;
    return Process<1>(
        [&](uint32_t i) {
            const PointF p = point(i);
            return Point{corner(i) ? uint32_t(Corner) : uint32_t(Smooth), p.x, p.y};
        },
        n, tension, optional<std::array<int32_t, 1>>());
}

std::vector<PointF> Wrapped(const QorCurvePointFn& point, const QorCurveCornerFn& corner, uint32_t n, float tension,
                            bool endsMeet)
{
    using namespace QorCurveToPolyCubicBezierImpl;
    std::vector<uint32_t> list;
    list.reserve(size_t(n) + 6);
    const int64_t nn = n;
    auto mod = [nn](int64_t i) { return uint32_t(((i % nn) + nn) % nn); };
    if (endsMeet) {
        for (int64_t i : {nn - 4, nn - 3, nn - 2})
            list.push_back(mod(i));
    } else {
        for (int64_t i : {nn - 3, nn - 2, nn - 1})
            list.push_back(mod(i));
    }
    for (uint32_t i = 0; i < n; ++i)
        list.push_back(i);
    for (int64_t i : endsMeet ? std::array<int64_t, 3>{1, 2, 3} : std::array<int64_t, 3>{0, 1, 2})
        list.push_back(mod(i));
    return Process<6>(
        [&](uint32_t j) {
            const uint32_t i = list[j];
            const PointF p = point(i);
            return Point{corner(i) ? uint32_t(Corner) : uint32_t(Smooth), p.x, p.y};
        },
        uint32_t(list.size()), tension, std::array<int32_t, 6>{0, 1, 2, -1, -2, -3});
}

} // namespace

std::vector<PointF> QorCurveToPolyCubicBezier(const QorCurvePointFn& point, const QorCurveCornerFn& corner,
                                              uint32_t n, float tension)
{
    std::vector<PointF> result;
    if (n < 2)
        return result;
    std::vector<bool> corners(n);
    for (uint32_t i = 0; i < n; ++i)
        corners[i] = corner(i);
    std::vector<PointF> run;
    uint32_t b = 0;
    for (uint32_t i = 1; i < n; ++i) {
        if (i != n - 1 && !corners[i])
            continue;
        const uint32_t m = i - b + 1;
        if (m >= 4) {
            run.clear();
            for (uint32_t k = b; k <= i; ++k)
                run.push_back(point(k));
            const std::vector<PointF> chain = CardinalSplineToCubicBezier(run.data(), int(m), false, tension);
            result.insert(result.end(), chain.begin() + (result.empty() ? 0 : 1), chain.end());
        } else {
            for (uint32_t k = b; k < i; ++k) {
                const PointF p = point(k), q = point(k + 1);
                if (result.empty())
                    result.push_back(p);
                result.insert(result.end(), {Straight(p, q, 0.33), Straight(p, q, 0.66), q});
            }
        }
        b = i;
    }
    return result;
}

std::vector<PointF> QorCurveToPolyCubicBezier2(const QorCurvePointFn& point, const QorCurveCornerFn& corner,
                                               uint32_t n, EQorCurveToPolyCubicBezierBehaviour behaviour,
                                               optional<float> tension)
{
    if (n == 0)
        return {};
    const float t = tension.value_or(0.6f);
    bool endsMeet = false;
    if (n >= 3) {
        const PointF a = point(0), z = point(n - 1);
        const float dx = a.x - z.x, dy = a.y - z.y;
        endsMeet = std::sqrt(dx * dx + dy * dy) < 0.01f;
    }
    switch (behaviour) {
    case WrapAroundIfEndsMeet:
        return endsMeet ? Wrapped(point, corner, n, t, true) : Open(point, corner, n, t);
    case WrapAround:
        return Wrapped(point, corner, n, t, endsMeet);
    default:
        return Open(point, corner, n, t);
    }
}

} // namespace QorSoftware::Maths
