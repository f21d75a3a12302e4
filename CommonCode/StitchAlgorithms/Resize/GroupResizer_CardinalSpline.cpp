/*
 * Turns a sparse row of points into a chain of cubic Bezier segments and then into a dense line of
 * integer points. DrawCurveToBuffer gets its control points from GetCardinalSplinePoints, samples
 * each segment at eleven values of t and joins the samples with DrawPiece. A first call with a
 * null buffer gives the size to allocate for a second call that writes.
 */
#include "StitchAlgorithms/Resize/GroupResizer_CardinalSpline.h"

#include <cstdlib>
#include <vector>

namespace QorSoftware {

using CommonTypes::PointI;

namespace {

int Scaled(int difference, double a)
{
    // The cast truncates toward zero, so opposite differences give mirrored offsets: with a near
    // 0.2, 7 gives 1 and -7 gives -1.
    return int(double(difference) * a);
}

int Sign(int v)
{
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

// One straight piece; writes major + 1 points when out is set and returns major.
int DrawPiece(PointI a, PointI b, PointI* out)
{
    const int dx = b.x - a.x, dy = b.y - a.y;
    const int sx = Sign(dx), sy = Sign(dy);
    const bool majorX = std::abs(dx) >= std::abs(dy);
    const int major = majorX ? std::abs(dx) : std::abs(dy), minor = majorX ? std::abs(dy) : std::abs(dx);
    if (out) {
        int x = a.x, y = a.y, err = 0;
        for (int k = 0; k <= major; ++k) {
            // The minor axis steps when err reaches major. From (0,0) to (4,2) the points are
            // (0,0), (1,1), (2,1), (3,2) and (4,2).
            err += minor;
            bool subtract = false;
            if (err >= major) {
                if (majorX)
                    y += sy;
                else
                    x += sx;
                subtract = true;
            }
            out[k] = PointI{x, y};
            if (subtract)
                err -= major;
            if (majorX)
                x += sx;
            else
                y += sy;
        }
    }
    return major;
}

} // namespace

int CGroupResizer_CardinalSpline::GetCardinalSplinePoints(PointI* out) const
{
    const int n = m_pointCount;
    if (n < 2)
        return 0;
    const PointI* p = m_points;
    const double a = m_tension / 3.0;
    int o = 0;
    out[o++] = p[0];
    // An end point has a single neighbour, so its control point leans toward that one; inner
    // points use the line between both neighbours.
    out[o++] = PointI{p[0].x + Scaled(p[1].x - p[0].x, a), p[0].y + Scaled(p[1].y - p[0].y, a)};
    for (int i = 1; i + 1 < n; ++i) {
        const int dx = Scaled(p[i + 1].x - p[i - 1].x, a), dy = Scaled(p[i + 1].y - p[i - 1].y, a);
        out[o++] = PointI{p[i].x - dx, p[i].y - dy};
        out[o++] = p[i];
        out[o++] = PointI{p[i].x + dx, p[i].y + dy};
    }
    out[o++] = PointI{p[n - 1].x + Scaled(p[n - 2].x - p[n - 1].x, a), p[n - 1].y + Scaled(p[n - 2].y - p[n - 1].y, a)};
    out[o++] = p[n - 1];
    return o;
}

int CGroupResizer_CardinalSpline::DrawCurveToBuffer(PointI* out) const
{
    if (m_pointCount < 2)
        return 1;
    std::vector<PointI> control(size_t(m_pointCount) * 3);
    GetCardinalSplinePoints(control.data());
    int count = 1, position = 0;
    for (int s = 0; s + 1 < m_pointCount; ++s) {
        // Segments share their end points, so segment s starts at entry 3s and reads four entries.
        const PointI* c = &control[size_t(s) * 3];
        PointI previous{};
        for (int k = 0; k <= 10; ++k) {
            const double t = k / 10.0, u = 1.0 - t;
            const double w0 = u * u * u, w1 = (u * (3 * u)) * t, w2 = ((3 * u) * t) * t, w3 = t * t * t;
            const PointI sample{int(((w1 * c[1].x + w0 * c[0].x) + w2 * c[2].x) + w3 * c[3].x),
                                int(((w1 * c[1].y + w0 * c[0].y) + w2 * c[2].y) + w3 * c[3].y)};
            if (k > 0) {
                const int major = DrawPiece(previous, sample, out ? out + position : nullptr);
                // Advancing by major lets the next piece overwrite this piece's last point, which
                // it shares. The 1 that count starts from stands for the final point: pieces of 4
                // and 3 steps give 8 points.
                position += major;
                count += major;
            }
            previous = sample;
        }
    }
    return count;
}

} // namespace QorSoftware
