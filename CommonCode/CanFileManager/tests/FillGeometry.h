#pragma once
// Polygon shapes of corner points for the fill generators, and plain geometric checks
// of what they make: distance of a point outside the shape, and the share of the shape
// that lies near a needle line.
#include "Fundamentals/CommonTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace FillGeometry {

using QorSoftware::CommonTypes::PointI;

// Contours outline first; every point a corner; each contour closed by its first point.
struct Shape {
    std::vector<PointI> points;
    std::vector<int32_t> types;
    std::vector<int32_t> counts;
};

inline void AddContour(Shape& s, std::vector<PointI> c)
{
    c.push_back(c.front());
    s.points.insert(s.points.end(), c.begin(), c.end());
    s.types.insert(s.types.end(), c.size(), 1);
    s.counts.push_back(int32_t(c.size()));
}

inline Shape Square(int32_t x, int32_t y, int32_t size)
{
    Shape s;
    AddContour(s, {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}});
    return s;
}

inline Shape Triangle(int32_t x, int32_t y, int32_t size)
{
    Shape s;
    AddContour(s, {{x, y}, {x + size, y + size / 3}, {x + size / 4, y + size}});
    return s;
}

inline Shape WithHole(Shape s, int32_t x, int32_t y, int32_t size)
{
    AddContour(s, {{x, y}, {x, y + size}, {x + size, y + size}, {x + size, y}});
    return s;
}

inline double SegmentDistance(double px, double py, PointI a, PointI b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// Even-odd inside test over all contours, and the distance to the nearest edge.
inline bool Inside(const Shape& s, double px, double py)
{
    bool in = false;
    size_t at = 0;
    for (int32_t n : s.counts) {
        n = std::min<int32_t>(n, int32_t(s.points.size() - at));
        for (int32_t i = 0, j = n - 1; i < n; j = i++) {
            const PointI a = s.points[at + size_t(i)], b = s.points[at + size_t(j)];
            if ((a.y > py) != (b.y > py) && px < (double(b.x) - a.x) * (py - a.y) / (double(b.y) - a.y) + a.x)
                in = !in;
        }
        at += size_t(n);
    }
    return in;
}

inline double EdgeDistance(const Shape& s, double px, double py)
{
    double best = std::numeric_limits<double>::max();
    size_t at = 0;
    for (int32_t n : s.counts) {
        n = std::min<int32_t>(n, int32_t(s.points.size() - at));
        for (int32_t i = 0; i + 1 < n; ++i)
            best = std::min(best, SegmentDistance(px, py, s.points[at + size_t(i)], s.points[at + size_t(i) + 1]));
        if (n == 1)
            best = std::min(best, SegmentDistance(px, py, s.points[at], s.points[at]));
        at += size_t(n);
    }
    return best;
}

// 0 inside, else the distance to the shape.
inline double DistanceOutside(const Shape& s, PointI p)
{
    return Inside(s, p.x, p.y) ? 0.0 : EdgeDistance(s, p.x, p.y);
}

// Of the sample points inside the shape at least margin from its edges, the share that
// lies within radius of the polyline.
inline double CoveredShare(const Shape& s, const std::vector<PointI>& line, double radius, double margin = -1)
{
    if (margin < 0)
        margin = radius;
    int32_t minX = s.points[0].x, maxX = minX, minY = s.points[0].y, maxY = minY;
    for (const PointI& p : s.points)
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    const int32_t step = std::max(1, std::min(maxX - minX, maxY - minY) / 60);
    int64_t total = 0, covered = 0;
    for (int32_t y = minY + step / 2; y < maxY; y += step)
        for (int32_t x = minX + step / 2; x < maxX; x += step) {
            if (!Inside(s, x, y) || EdgeDistance(s, x, y) < margin)
                continue;
            ++total;
            for (size_t i = 0; i + 1 < line.size(); ++i)
                if (SegmentDistance(x, y, line[i], line[i + 1]) <= radius) {
                    ++covered;
                    break;
                }
        }
    return total ? double(covered) / double(total) : 1.0;
}

} // namespace FillGeometry
