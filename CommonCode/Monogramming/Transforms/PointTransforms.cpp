/*
 * Builds the objects that move a letter's points one at a time: envelopes between curves, slants
 * and shifts. For an envelope, the factory scales the curves up, SetupCurve turns them into tables
 * sorted by x, and Band::Map carries a point into curve space, blends the heights that LookupCurve
 * finds there and carries the result back. The tables are the object's own copies, so the caller's
 * curve points are needed only while the factory runs. Envelopes change y and slants change x; the
 * shifts are the ones that also correct the rectangle, and for a vertical shift the baseline.
 */
#include "Monogramming/Transforms/PointTransforms.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace MonoTransforms {

namespace {

using Table = std::vector<Maths::CPointT<float>>;

constexpr int kBezierTolerance = 4;
constexpr int kMaxUpscale = 1024;

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int32_t Round(double v) { return int32_t(v > 0 ? std::trunc(v + 0.5) : -std::trunc(0.5 - v)); }

// Divides by the size, so callers must rule out components of 0 first. A rectangle of 1000 by 300
// and a size of 200 by 100 give max(5, 3) = 5.
int ScaleFactor(SizeI size, const RectI& rect)
{
    const int64_t a = std::llabs(int64_t(rect.right) - rect.left) / size.width;
    const int64_t b = std::llabs(int64_t(rect.bottom) - rect.top) / size.height;
    int64_t k = std::max(a, b);
    if (k <= 0)
        k = 1;
    return int(std::min<int64_t>(k, kMaxUpscale));
}

Table ScaledTable(const YTCurve& curve, int k)
{
    std::vector<PointI> storage;
    YTCurve scaled;
    storage.assign(curve.points, curve.points + std::max(0, curve.count));
    // Scaling has to come before SetupCurve flattens the curve: the tolerance is fixed, so a curve
    // enlarged k times is followed k times more closely.
    for (PointI& p : storage)
        p = PointI{p.x * k, p.y * k};
    scaled = YTCurve{curve.kind, storage.data(), int32_t(storage.size())};
    Table table;
    SetupCurve<float>(scaled, table);
    return table;
}

class Identity final : public ITransform {
public:
    PointI operator()(const PointI& p) const override { return p; }
};

// One band of an envelope: the source rectangle maps onto the curve-space rows
// [c0, c1] and each point is blended between the upper and the lower curve.
struct Band {
    RectI source;
    float sx = 0, c0 = 0, c1 = 0;

    // Take a source of 100 by 50 at the origin, sx = 200, rows 0 to 100, an upper curve flat at 20
    // and a lower one flat at 100. Point (50, 25) becomes xf = 100 and yf = 50, the blend is (20 *
    // 50 + 100 * 50) / 100 = 60, and the result is (50, 30). With the curves flat at c0 and c1 the
    // point would stay put.
    PointI Map(const PointI& p, const Table& upper, const Table& lower) const
    {
        const float L = float(source.left), T = float(source.top);
        const float w = float(int64_t(source.right) - source.left), h = float(int64_t(source.bottom) - source.top);
        const float sy = c1 - c0;
        // A source without width or height would divide by zero; its points take the left or top
        // edge instead.
        const float xf = w == 0 ? 0.0f : (sx * (float(p.x) - L)) / w;
        const float yf = h == 0 ? c0 : c0 + (sy * (float(p.y) - T)) / h;
        const float yTop = LookupCurve(upper, xf), yBottom = LookupCurve(lower, xf);
        const float yc = (yTop * (c1 - yf) + yBottom * (yf - c0)) / ((yf - c0) + (c1 - yf));
        // Undoes the step to xf, so x comes back as it was, apart from float rounding.
        const float x = sx == 0 ? L : L + w * xf / sx;
        const float y = sy == 0 ? T : T + h * (yc - c0) / sy;
        return PointI{Round(x), Round(y)};
    }
};

class Y2T final : public ITransform {
public:
    Y2T(Table top, Table bottom, float sx, float sy, const RectI& rect) : m_top(std::move(top)), m_bottom(std::move(bottom))
    {
        m_band = Band{rect, sx, 0.0f, sy};
    }
    PointI operator()(const PointI& p) const override { return m_band.Map(p, m_top, m_bottom); }

private:
    Table m_top, m_bottom;
    Band m_band;
};

class Y3T final : public ITransform {
public:
    Y3T(Table top, Table middle, Table bottom, float sx, float sy, const RectI& rect, int baseline)
        : m_top(std::move(top)), m_middle(std::move(middle)), m_bottom(std::move(bottom)), m_baseline(baseline)
    {
        // Both bands get the larger of the two heights, so that the scale is the same above and
        // below the baseline. With top 0, bottom 100 and baseline 70, the bands are 0 to 70 and 70
        // to 140.
        const int64_t h = std::max(int64_t(baseline) - rect.top, int64_t(rect.bottom) - baseline);
        const auto clamp = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
        m_upper = Band{RectI{rect.left, clamp(baseline - h), rect.right, baseline}, sx, 0.0f, sy};
        // The lower band's rows follow on from the upper's, so the middle curve is read in the
        // same curve space by both, with its neutral height at sy.
        m_lower = Band{RectI{rect.left, baseline, rect.right, clamp(baseline + h)}, sx, sy, 2 * sy};
    }
    PointI operator()(const PointI& p) const override
    {
        // At the baseline both bands reduce to the middle curve alone and give the same y, so the
        // letter doesn't tear there.
        return p.y > m_baseline ? m_lower.Map(p, m_middle, m_bottom) : m_upper.Map(p, m_top, m_middle);
    }

private:
    Table m_top, m_middle, m_bottom;
    int m_baseline;
    Band m_upper, m_lower;
};

// Angles are in tenths of a degree: 450 is 45 degrees, a tangent of 1.
double Tangent(int64_t tenths) { return std::tan(double(tenths) * std::numbers::pi / 1800.0); }

class Ital final : public ITransform {
public:
    Ital(int baseline, int angle) : m_tan(Tangent(angle)), m_baseline(baseline) {}
    PointI operator()(const PointI& p) const override
    {
        // y runs downwards, so a positive angle moves points above the baseline to the right: 100
        // units above it at an angle of 100, x grows by 18. Points on the baseline stay.
        return PointI{int32_t(p.x - Round(double(int64_t(p.y) - m_baseline) * m_tan)), p.y};
    }

private:
    double m_tan;
    int m_baseline;
};

class VariSkew final : public ITransform {
public:
    VariSkew(int baseline, int x1, int angle1, int x2, int angle2)
        : m_x1(x1), m_x2(x2), m_angle1(angle1), m_angle2(angle2), m_baseline(baseline)
    {
    }
    PointI operator()(const PointI& p) const override
    {
        if (m_x1 == m_x2)
            return p;
        // The angle runs linearly from angle1 at x1 to angle2 at x2 and on beyond them, cut to
        // whole tenths. From 0 at x = 0 to 200 at x = 100, a point at x = 25 gets 50, which is 5
        // degrees.
        const int64_t a = ((int64_t(m_x2) - p.x) * m_angle1 + (int64_t(p.x) - m_x1) * m_angle2) / (int64_t(m_x2) - m_x1);
        return PointI{int32_t(p.x - Round(double(int64_t(p.y) - m_baseline) * Tangent(a))), p.y};
    }

private:
    int m_x1, m_x2, m_angle1, m_angle2, m_baseline;
};

class YShift final : public ITransform {
public:
    explicit YShift(int dy) : m_dy(dy) {}
    PointI operator()(const PointI& p) const override { return PointI{p.x, p.y + m_dy}; }
    // The baseline and rectangle move with the points, so that a transform made from them
    // afterwards fits the shifted letter.
    void AdjustForBaseline(int& baseline, RectI& rect) const override
    {
        baseline += m_dy;
        rect.top += m_dy;
        rect.bottom += m_dy;
    }

private:
    int m_dy;
};

class XShift final : public ITransform {
public:
    explicit XShift(int dx) : m_dx(dx) {}
    PointI operator()(const PointI& p) const override { return PointI{p.x + m_dx, p.y}; }
    void AdjustForBaseline(int&, RectI& rect) const override
    {
        rect.left += m_dx;
        rect.right += m_dx;
    }

private:
    int m_dx;
};

} // namespace

template <class T>
void SetupCurve(const YTCurve& curve, std::vector<Maths::CPointT<T>>& table)
{
    std::vector<PointI> points;
    if (curve.points != nullptr && curve.count > 0) {
        if (curve.kind == 1)
            Maths::FlattenPolyBezier(curve.points, curve.count, points, kBezierTolerance);
        else
            points.assign(curve.points, curve.points + curve.count);
    }
    // No points leave the table empty, which LookupCurve reads as a height of 0. A Bézier chain of
    // fewer than four points also ends here.
    if (points.empty())
        return;
    // LookupCurve needs rising x for its binary search, and distinct x so that it never divides by
    // zero between samples. Of several points at one x, the first after sorting stays. Samples are
    // appended, so the table should come in empty.
    std::sort(points.begin(), points.end(), Maths::CompareXLess());
    table.push_back(Maths::CPointT<T>{T(points.front().x), T(points.front().y)});
    int lastX = points.front().x;
    for (const PointI& p : points) {
        if (p.x != lastX) {
            table.push_back(Maths::CPointT<T>{T(p.x), T(p.y)});
            lastX = p.x;
        }
    }
}
// The template's body is in this source file, so other sources can link just the instantiations
// listed here.
template void SetupCurve<float>(const YTCurve&, std::vector<Maths::CPointT<float>>&);

float LookupCurve(const Table& table, float x)
{
    if (table.empty())
        return 0.0f;
    const auto it = std::lower_bound(table.begin(), table.end(), x,
                                     [](const Maths::CPointT<float>& s, float v) { return s.x < v; });
    if (it == table.end())
        return table.back().y;
    if (it->x == x || it == table.begin())
        return it->y;
    const auto& a = *(it - 1);
    // Between samples (0, 0) and (10, 20), x = 4 gives 0 + 20 * 4 / 10 = 8.
    return a.y + (it->y - a.y) * (x - a.x) / (it->x - a.x);
}

int UpscaleForBetterResolution(const YTCurve& in, YTCurve& out, std::vector<PointI>& storage, SizeI size, RectI rect)
{
    const int k = size.width > 0 && size.height > 0 ? ScaleFactor(size, rect) : 1;
    storage.assign(in.points, in.points + std::max(0, in.count));
    for (PointI& p : storage)
        p = PointI{p.x * k, p.y * k};
    // The scaled curve points into the storage, so the storage must outlive it and not be resized
    // meanwhile.
    out = YTCurve{in.kind, storage.data(), int32_t(storage.size())};
    return k;
}

std::unique_ptr<ITransform> MakeY2Transform(const YTCurve& top, const YTCurve& bottom, SizeI size, const RectI& rect)
{
    if (size.width <= 0 || size.height <= 0)
        return std::make_unique<Identity>();
    const int k = ScaleFactor(size, rect);
    return std::make_unique<Y2T>(ScaledTable(top, k), ScaledTable(bottom, k), float(size.width) * float(k),
                                 float(size.height) * float(k), rect);
}

std::unique_ptr<ITransform> MakeY3Transform(const YTCurve& top, const YTCurve& middle, const YTCurve& bottom,
                                            SizeI size, const RectI& rect, int baseline)
{
    if (size.width <= 0 || size.height <= 0)
        return std::make_unique<Identity>();
    const int k = ScaleFactor(size, rect);
    return std::make_unique<Y3T>(ScaledTable(top, k), ScaledTable(middle, k), ScaledTable(bottom, k),
                                 float(size.width) * float(k), float(size.height) * float(k), rect, baseline);
}

std::unique_ptr<ITransform> MakeItalicTransform(int baseline, int angle)
{
    return std::make_unique<Ital>(baseline, angle);
}

std::unique_ptr<ITransform> MakeVariSkewTransform(int baseline, int x1, int angle1, int x2, int angle2)
{
    return std::make_unique<VariSkew>(baseline, x1, angle1, x2, angle2);
}

std::unique_ptr<ITransform> MakeAlignmentTransform(AlignmentType type, RectI r1, RectI r2)
{
    // The shift carries r2 onto r1: with centres at 50 and 40 it is 10. AlignHalfTop ignores r1
    // and uses half of r2's top, so a top of -80 gives a shift of 40.
    int s = 0;
    switch (type) {
    case AlignTops: s = r1.top - r2.top; break;
    case AlignCentres: s = int((int64_t(r1.top) + r1.bottom) / 2 - (int64_t(r2.top) + r2.bottom) / 2); break;
    case AlignBottoms: s = r1.bottom - r2.bottom; break;
    case AlignHalfTop: s = -(r2.top / 2); break;
    }
    return std::make_unique<YShift>(s); // the same mapping and baseline correction as a shift
}

std::unique_ptr<ITransform> MakeYShiftTransform(int dy) { return std::make_unique<YShift>(dy); }
std::unique_ptr<ITransform> MakeXShiftTransform(int dx) { return std::make_unique<XShift>(dx); }

} // namespace MonoTransforms
