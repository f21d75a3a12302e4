#include "Maths/CurveModel.h"

#include "Maths/BezierSubdivision.h"
#include "Maths/PixelLines.h"
#include "Maths/Rounding.h"

#include <cmath>

namespace QorSoftware::Maths {

namespace {

// Index: bit k set when window point Pk (P0 before, P1 start, P2 end, P3 after) is a corner.
constexpr int32_t MASKS[16] = {0, 0, 1, 1, 2, 3, 3, 3, 0, 0, 3, 3, 2, 3, 3, 3};

PointF ToF(PointI p) { return PointF{float(p.x), float(p.y)}; }
PointF ToF(PointF p) { return p; }

template <class P>
CurveSectionsFn<P> MakeSectionsFnT(CurveSections* output)
{
    return [output](const P* points, const int32_t* types, uint32_t first, uint32_t count) {
        for (uint32_t j = 0; j < count; ++j) {
            const size_t i = size_t(first) + j;
            unsigned mask = 0;
            for (unsigned k = 0; k < 4; ++k)
                if (types[i + k] != 0)
                    mask |= 1u << k;
            const int32_t kind = MASKS[mask];
            PointF p0 = ToF(points[i]), p1 = ToF(points[i + 1]), p2 = ToF(points[i + 2]), p3 = ToF(points[i + 3]);
            CQorCurve2Section s;
            s.kind = kind;
            if (kind == Line) {
                s.points[0] = p1;
                s.points[1] = p2;
                s.points[2] = p1;
                s.points[3] = p2;
            } else {
                // Phantom neighbour half a step beyond the corner, on the quadratic
                // through the three points on the other side.
                if (kind == SplineFromCorner)
                    p0 = PointF{1.875f * p1.x + 0.375f * p3.x - 1.25f * p2.x, 1.875f * p1.y + 0.375f * p3.y - 1.25f * p2.y};
                else if (kind == SplineToCorner)
                    p3 = PointF{1.875f * p2.x + 0.375f * p0.x - 1.25f * p1.x, 1.875f * p2.y + 0.375f * p0.y - 1.25f * p1.y};
                s.points[0] = p1;
                s.points[1] = PointF{p1.x + 0.2f * (p2.x - p0.x), p1.y + 0.2f * (p2.y - p0.y)};
                s.points[2] = PointF{p2.x + 0.2f * (p1.x - p3.x), p2.y + 0.2f * (p1.y - p3.y)};
                s.points[3] = p2;
            }
            output->push_back(s);
        }
    };
}

template <class P>
CurveSections ToCurveSectionsT(const P* pts, const int32_t* types, uint32_t n, uint32_t closing)
{
    CurveSections result;
    if (pts == nullptr || n < 2 || types == nullptr || closing > ClosedSeamCorners)
        return result;
    std::vector<P> xp;
    std::vector<int32_t> xt;
    xp.reserve(size_t(n) + 4);
    xt.reserve(size_t(n) + 4);
    auto fn = MakeSectionsFnT<P>(&result);
    result.reserve(n);
    if (closing == Open) {
        xp.push_back(pts[0]);
        xt.push_back(1);
        for (uint32_t i = 0; i < n; ++i) {
            xp.push_back(pts[i]);
            xt.push_back((i == 0 || i == n - 1 || types[i] != 0) ? 1 : 0);
        }
        xp.push_back(pts[n - 1]);
        xt.push_back(1);
        fn(xp.data(), xt.data(), 0, n - 1);
        return result;
    }
    // Wrapped neighbours: p(n-2), p(n-1) before, p0, p1 after (p1 is p(1 mod n)).
    for (uint32_t i : {n - 2, n - 1}) {
        xp.push_back(pts[i]);
        xt.push_back(types[i]);
    }
    for (uint32_t i = 0; i < n; ++i) {
        xp.push_back(pts[i]);
        int32_t t = types[i];
        if (closing == ClosedSeamCorners && (i == 0 || i == n - 1))
            t = 1;
        xt.push_back(t);
    }
    for (uint32_t i : {0u, 1u % n}) {
        xp.push_back(pts[i]);
        xt.push_back(types[i]);
    }
    fn(xp.data(), xt.data(), 1, n);
    return result;
}

bool IsCubic(int32_t kind) { return kind == Spline || kind == SplineFromCorner || kind == SplineToCorner; }

template <class Fn>
void FlattenSection(const CQorCurve2Section& s, float tolerance, Fn&& fn)
{
    const PointF* p = s.points;
    SubdivideCubicBezier(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y,
                         [&](float x, float y) { fn(PointF{x, y}); }, tolerance);
}

void AppendSectionPixels(std::vector<PointI>& line, const CQorCurve2Section& s)
{
    AppendPixelLineStep(line, s.points[0]);
    FlattenSection(s, 0.25f, [&](PointF p) { AppendPixelLineStep(line, p); });
    AppendPixelLineStep(line, s.points[3]);
}

// Shared body of the two pixel-line conversions; corners may be null.
void ToPixellineImpl(const CurveSections& sections, std::vector<PointI>& line, std::vector<int32_t>* corners)
{
    auto mark = [&]() {
        if (corners == nullptr || line.empty())
            return;
        const int32_t last = int32_t(line.size() - 1);
        if (corners->empty() || corners->back() != last)
            corners->push_back(last);
    };
    for (const CQorCurve2Section& s : sections) {
        if (s.kind == Line) {
            AppendPixelLineStep(line, s.points[0]);
            mark();
            AppendPixelLineStep(line, s.points[1]);
            mark();
        } else if (IsCubic(s.kind)) {
            AppendPixelLineStep(line, s.points[0]);
            if (s.kind == SplineFromCorner)
                mark();
            FlattenSection(s, 0.25f, [&](PointF p) { AppendPixelLineStep(line, p); });
            AppendPixelLineStep(line, s.points[3]);
            if (s.kind == SplineToCorner)
                mark();
        }
    }
}

} // namespace

template <class P>
CurveSectionsFn<P> MakeCurveSectionsFn(CurveSections* output)
{
    return MakeSectionsFnT<P>(output);
}
template CurveSectionsFn<PointI> MakeCurveSectionsFn<PointI>(CurveSections*);
template CurveSectionsFn<PointF> MakeCurveSectionsFn<PointF>(CurveSections*);

int32_t CurveSectionKind(unsigned mask) { return MASKS[mask & 15u]; }

CurveSections CQorCurve2::ToCurveSections() const
{
    if (floatPoints)
        return ToCurveSectionsT(*floatPoints, pointTypes, pointCount, closing);
    if (integerPoints)
        return ToCurveSectionsT(*integerPoints, pointTypes, pointCount, closing);
    return {};
}

const int32_t* MarkEffectiveCorners(const int32_t* first, const int32_t* last, std::vector<int32_t>& storage)
{
    if (first == nullptr || first >= last)
        return first;
    const size_t n = size_t(last - first);
    bool anyCurveType = false;
    for (const int32_t* p = first; p != last; ++p)
        anyCurveType = anyCurveType || *p == 0 || *p == 1;
    if (!anyCurveType)
        return first;
    bool needed = !(first[0] == 1 && first[n - 1] == 1);
    for (size_t k = 1; !needed && k + 1 < n; ++k)
        needed = first[k] == 0 && first[k - 1] == 1 && first[k + 1] == 1;
    if (!needed)
        return first;
    storage.assign(first, last);
    storage.front() = 1;
    storage.back() = 1;
    for (size_t k = 1; k + 1 < n; ++k)
        if (storage[k - 1] == 1 && storage[k + 1] == 1)
            storage[k] = 1;
    return storage.data();
}

void AppendPixelLineStep(std::vector<PointI>& line, PointF point)
{
    const PointI target{RoundHalfAwayFromZero(point.x), RoundHalfAwayFromZero(point.y)};
    if (line.empty()) {
        line.push_back(target);
        return;
    }
    AppendPointsInLineAfterStart(line, line.back(), target);
}

namespace {
void AppendPolygonPoint(std::vector<PointI>& polygon, PointI p)
{
    if (polygon.empty() || !(polygon.back() == p))
        polygon.push_back(p);
}
} // namespace

void AppendPolygonStep(std::vector<PointI>& polygon, PointF point)
{
    AppendPolygonPoint(polygon, PointI{RoundHalfAwayFromZero(point.x), RoundHalfAwayFromZero(point.y)});
}

std::vector<PointI> ToPixelline(const CurveSections& sections)
{
    std::vector<PointI> line;
    ToPixellineImpl(sections, line, nullptr);
    return line;
}

std::pair<std::vector<PointI>, std::vector<int32_t>> ToPixellineAndCornerIndices(const CurveSections& sections)
{
    std::pair<std::vector<PointI>, std::vector<int32_t>> result;
    ToPixellineImpl(sections, result.first, &result.second);
    return result;
}

std::vector<PointI> ToPolygon(const CurveSections& sections, QorCurveToPolygonParam param)
{
    std::vector<PointI> result;
    std::vector<PointI> pixels; // one temporary line for the whole call
    const float tolerance = param.flatness < 0.0f ? 0.25f : param.flatness;
    for (const CQorCurve2Section& s : sections) {
        if (s.kind == Line) {
            AppendPolygonStep(result, s.points[0]);
            AppendPolygonStep(result, s.points[1]);
            continue;
        }
        if (!IsCubic(s.kind))
            continue;
        if (param.resample) {
            pixels.clear();
            AppendSectionPixels(pixels, s);
            AppendPolygonStep(result, s.points[0]);
            const int64_t h = int64_t(pixels.size()) - 1;
            // No spacing (0 pixels per point) gives no samples.
            if (h >= 2 && param.pixelsPerPoint > 0) {
                const double c = std::ceil(double(h) / double(param.pixelsPerPoint));
                const int64_t count = RoundHalfAwayFromZero(c);
                for (int64_t i = 1; i <= count; ++i)
                    AppendPolygonPoint(result, pixels[size_t((i * h) / count)]);
            }
        }
        if (param.flatten)
            FlattenSection(s, tolerance, [&](PointF p) { AppendPolygonStep(result, p); });
    }
    return result;
}

} // namespace QorSoftware::Maths
