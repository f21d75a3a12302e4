/*
 * Builds the height profile of a stitch as a path of pixels. Control points become cubic Bezier
 * segments, each segment is sampled at even steps, and DrawLine joins the samples.
 * DrawCurveToBuffer runs twice, first to count the pixels and then to write them into a buffer of
 * that size. For puffy foam, a fixed profile that is built once is added to the finished path,
 * column by column.
 */
#include "Qh4/Drawing/ThreadCurveModel.h"

#include "Maths/CurveToPixels.h"

#include <cstdlib>
#include <mutex>

namespace QorSoftware::Qh4::Drawing {

namespace {

int32_t Sign(int32_t v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// Writes the line's pixels from out[0] on and returns its larger span; the next line
// starts on this line's last pixel.
int32_t DrawLine(PointI* out, PointI p0, PointI p1)
{
    const int32_t sx = Sign(p1.x - p0.x), sy = Sign(p1.y - p0.y);
    const int32_t ax = std::abs(p1.x - p0.x), ay = std::abs(p1.y - p0.y);
    int32_t err = 0, x = p0.x, y = p0.y;
    // The longer axis moves one pixel per step, and err decides when the shorter one follows. From
    // (0,0) to (4,2) this gives (0,0), (1,1), (2,1), (3,2), (4,2): five pixels written, 4
    // returned.
    if (ax < ay) {
        for (int32_t i = 0; i <= ay; ++i) {
            err += ax;
            if (err >= ay) {
                x += sx;
                err -= ay;
            }
            // A null out means the caller only wants the count.
            if (out)
                out[i] = {x, y};
            y += sy;
        }
        return ay;
    }
    for (int32_t i = 0; i <= ax; ++i) {
        err += ay;
        if (err >= ax) {
            y += sy;
            err -= ax;
        }
        if (out)
            out[i] = {x, y};
        x += sx;
    }
    return ax;
}

// The cast cuts towards zero, so handles stay on whole pixels.
PointI Handle(PointI base, PointI delta, double k)
{
    return {base.x + int32_t(delta.x * k), base.y + int32_t(delta.y * k)};
}

} // namespace

template <int Steps>
int32_t CCardinalSplineDD3D<Steps>::DrawCurveToBuffer(PointI* out) const
{
    const int32_t n = m_count;
    if (n < 2)
        return 1;
    // With the tension of 0.6, handles are about a fifth of the distance they are derived from.
    const double k = m_tension / 3;
    std::vector<PointI> outgoing(n), incoming(n);
    const PointI* p = m_points;
    outgoing[0] = Handle(p[0], {p[1].x - p[0].x, p[1].y - p[0].y}, k);
    for (int32_t i = 1; i + 1 < n; ++i) {
        // Both handles of an inner point use the same offset on opposite sides, so the curve
        // passes through the point without a kink.
        const PointI d{int32_t((p[i + 1].x - p[i - 1].x) * k), int32_t((p[i + 1].y - p[i - 1].y) * k)};
        incoming[i] = {p[i].x - d.x, p[i].y - d.y};
        outgoing[i] = {p[i].x + d.x, p[i].y + d.y};
    }
    incoming[n - 1] = Handle(p[n - 1], {p[n - 2].x - p[n - 1].x, p[n - 2].y - p[n - 1].y}, k);

    int32_t pos = 0;
    for (int32_t i = 0; i + 1 < n; ++i) {
        const PointI P0 = p[i], P1 = outgoing[i], P2 = incoming[i + 1], P3 = p[i + 1];
        PointI prev = P0;
        // Step 0 only sets the starting sample. At the last step u is 0 and the sample is exactly
        // P3, where the next segment begins.
        for (int l = 0; l <= Steps; ++l) {
            const double t = double(l) / Steps;
            const double u = 1 - t;
            const double f0 = (u * u) * u, f1 = ((u * 3) * u) * t, f2 = ((u * 3) * t) * t, f3 = (t * t) * t;
            const PointI s{int32_t(((f0 * P0.x + f1 * P1.x) + f2 * P2.x) + f3 * P3.x),
                           int32_t(((f0 * P0.y + f1 * P1.y) + f2 * P2.y) + f3 * P3.y)};
            // Advancing by the span alone makes the next line overwrite the shared pixel, which is
            // why the total is pos + 1.
            if (l > 0)
                pos += DrawLine(out ? out + pos : nullptr, prev, s);
            prev = s;
        }
    }
    return pos + 1;
}

template class CCardinalSplineDD3D<10>;

void CCurveModel::GetControlPoints(PointI out[5], int32_t a, int32_t b, int32_t c, float scale)
{
    // At scale 0.5, w is 100 and the points lie at x = 0, 10, 50, 90 and 100.
    const int32_t w = int32_t(200.0f * scale);
    out[0] = {0, 0};
    out[1] = {w / 10, int32_t(float(a) * scale)};
    out[2] = {w / 2, int32_t(float(c) * scale)};
    out[3] = {w - w / 10, int32_t(float(b) * scale)};
    out[4] = {w, 0};
}

void CCurveModel::BuildCurvePoints(int32_t a, int32_t b, int32_t c, float scale)
{
    PointI control[5];
    GetControlPoints(control, a, b, c, scale);
    BuildCurvePoints(control, 5, scale);
}

void CCurveModel::BuildCurvePoints(const PointI* controlPoints, int32_t count, float)
{
    m_count = 0;
    const CCardinalSplineDD3D<10> spline(controlPoints, count);
    const int32_t n = spline.DrawCurveToBuffer(nullptr);
    if (n <= 0) {
        m_count = n;
        return;
    }
    // The second pass writes without a bound check. It fits because both passes do the same
    // arithmetic and so arrive at the same count.
    m_points.assign(size_t(n), PointI{});
    m_count = spline.DrawCurveToBuffer(m_points.data());
}

namespace {
const std::vector<PointI>& PuffyFoamProfile()
{
    // Built on the first call; other threads calling meanwhile wait for the static to be ready.
    static const std::vector<PointI> pixels = [] {
        static const PointI control[15] = {{0, 0},       {53, 369},    {100, 734},   {138, 1003},  {188, 1182},
                                           {293, 1268},  {629, 1280},  {1000, 1280}, {1370, 1280}, {1706, 1268},
                                           {1811, 1182}, {1861, 1003}, {1899, 734},  {1946, 369},  {2000, 0}};
        const int32_t types[15] = {};
        std::vector<PointI> line;
        line.reserve(2000);
        Maths::QorCurveToPixels2(line, control, types, 15, nullptr);
        std::vector<PointI> firstPerX;
        firstPerX.reserve(line.size());
        // Steep parts have several pixels in one column, about seven where the profile climbs 369
        // over 53 columns. Keeping the first of each column lets the table be indexed by x.
        for (const PointI& p : line)
            if (firstPerX.empty() || firstPerX.back().x != p.x)
                firstPerX.push_back(p);
        return firstPerX;
    }();
    return pixels;
}
} // namespace

void CCurveModel::BuildCurvePointsForPuffyFoam(int32_t a, int32_t b, int32_t c, int32_t, float scale)
{
    BuildCurvePoints(a, b, c, scale);
    const std::vector<PointI>& profile = PuffyFoamProfile();
    // Pixels beyond the table keep their plain height. At scale 10 the path is 2000 wide, like the
    // profile; smaller scales use only its beginning.
    for (PointI& p : m_points)
        if (p.x >= 0 && size_t(p.x) < profile.size())
            p.y += profile[size_t(p.x)].y;
}

} // namespace QorSoftware::Qh4::Drawing
