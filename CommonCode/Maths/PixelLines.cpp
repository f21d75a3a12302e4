#include "Maths/PixelLines.h"

#include "Maths/Rounding.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace QorSoftware::Maths {

namespace {

int Sign(int64_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

} // namespace

int GetPointsInLineCount(PointI a, PointI b)
{
    const int64_t dx = std::llabs(int64_t(b.x) - a.x);
    const int64_t dy = std::llabs(int64_t(b.y) - a.y);
    // Over the whole int range the count reaches 2^32 + 1: it saturates rather than wrap
    // to a small number that would size a buffer too short for the walk; callers bound a
    // line's length before they allocate for it.
    const int64_t count = (dx > dy ? dx : dy) + 1;
    return count > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(count);
}

int GetPointsInLine(PointI a, PointI b, PointI* out)
{
    int n = 0;
    WalkPointsInLine(a, b, [&](PointI p) { out[n++] = p; });
    return n;
}

PointI GetPointInLine(PointI a, PointI b, int64_t k)
{
    const int64_t dx = std::llabs(int64_t(b.x) - a.x);
    const int64_t dy = std::llabs(int64_t(b.y) - a.y);
    const int64_t major = dx > dy ? dx : dy;
    if (major == 0)
        return a;
    k = k < 0 ? 0 : (k > major ? major : k);
    const int64_t minor = dx > dy ? dy : dx;
    // The walk's error term steps the minor axis floor((2 * k * minor + major) / (2 *
    // major)) times in k major steps; 128 bits hold the product.
    const int64_t steps =
        int64_t((__int128(2) * k * minor + major) / (__int128(2) * major));
    const int64_t sx = Sign(int64_t(b.x) - a.x), sy = Sign(int64_t(b.y) - a.y);
    if (dx > dy)
        return {int32_t(a.x + sx * k), int32_t(a.y + sy * steps)};
    return {int32_t(a.x + sx * steps), int32_t(a.y + sy * k)};
}

void LineToPointsArray(std::vector<PointI>* points, PointI a, PointI b)
{
    if (points == nullptr || a == b)
        return;
    WalkPointsInLine(a, b, [&](PointI p) { points->push_back(p); });
    points->pop_back();
}

void AppendPointsInLineAfterStart(std::vector<PointI>& points, PointI a, PointI b)
{
    if (a == b)
        return;
    bool first = true;
    WalkPointsInLine(a, b, [&](PointI p) {
        if (!first)
            points.push_back(p);
        first = false;
    });
}

void GetStitchPointsAlongLine(PointI a, PointI b, std::vector<PointI>& points, double length)
{
    points.clear();
    if (a == b)
        return;
    const double dx = double(b.x) - a.x;
    const double dy = double(b.y) - a.y;
    const double len = std::hypot(dx, dy);
    // A non-positive or NaN length would ask for endless stitches: one stitch to b.
    if (!(len >= length) || !(length > 0.0)) {
        points.push_back(b);
        return;
    }
    const double steps = std::trunc(len / length);
    const double stepX = dx * length / len;
    const double stepY = dy * length / len;
    double x = a.x;
    double y = a.y;
    PointI last = a;
    for (double i = 0; i < steps; i += 1) {
        x += stepX;
        y += stepY;
        last = PointI{RoundHalfAwayFromZero(x), RoundHalfAwayFromZero(y)};
        points.push_back(last);
    }
    if (std::llabs(int64_t(last.x) - b.x) <= 5 && std::llabs(int64_t(last.y) - b.y) <= 5)
        points.back() = b;
    else
        points.push_back(b);
}

void GetPointsOfEllipse(std::vector<PointI>* points, int xc, int yc, int a, int b)
{
    if (points == nullptr || a < 0 || b < 0)
        return;
    // The error terms grow like a^2 * b^2: 128 bits keep them exact for every int radius.
    using Wide = __int128;
    const Wide a2 = Wide(a) * a;
    const Wide b2 = Wide(b) * b;
    const Wide crit1 = -(a2 / 4 + a % 2 + b2);
    const Wide crit2 = -(b2 / 4 + b % 2 + a2);
    const Wide crit3 = -(b2 / 4 + b % 2);
    int64_t x = 0;
    int64_t y = b;
    Wide t = -a2 * y;
    Wide dxt = 0;
    Wide dyt = -2 * a2 * y;
    const Wide d2xt = 2 * b2;
    const Wide d2yt = 2 * a2;
    std::vector<PointI> p, q, r;
    auto at = [](int64_t c, int64_t d) { return static_cast<int>(c + d); };
    while (y >= 0 && x <= a) {
        points->push_back(PointI{at(xc, x), at(yc, y)});
        if (x != 0 || y != 0)
            p.push_back(PointI{at(xc, -x), at(yc, -y)});
        if (x != 0 && y != 0) {
            q.push_back(PointI{at(xc, x), at(yc, -y)});
            r.push_back(PointI{at(xc, -x), at(yc, y)});
        }
        if (t + b2 * x <= crit1 || t + a2 * y <= crit3) {
            x += 1;
            dxt += d2xt;
            t += dxt;
        } else if (t - a2 * y > crit2) {
            y -= 1;
            dyt += d2yt;
            t += dyt;
        } else {
            x += 1;
            dxt += d2xt;
            t += dxt;
            y -= 1;
            dyt += d2yt;
            t += dyt;
        }
    }
    points->insert(points->end(), q.rbegin(), q.rend());
    points->insert(points->end(), p.begin(), p.end());
    points->insert(points->end(), r.rbegin(), r.rend());
}

} // namespace QorSoftware::Maths
