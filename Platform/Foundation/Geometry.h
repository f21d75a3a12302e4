/*
 * Plain value types for geometry, with inline helpers that combine and test them. A rectangle is
 * an origin and a size; its far edges are computed on each call. The helpers treat the far edges
 * as outside, so rectangles that merely touch do not overlap.
 */
#pragma once
// Points, sizes, rectangles and ranges of the user interface, in points with y up
// unless a view says it is flipped.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace QorPlatform::Foundation {

struct Point {
    double x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0, height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    Point origin;
    Size size;
    friend bool operator==(const Rect&, const Rect&) = default;
    double MinX() const { return origin.x; }
    double MinY() const { return origin.y; }
    double MaxX() const { return origin.x + size.width; }
    double MaxY() const { return origin.y + size.height; }
};

struct Range {
    uint64_t location = 0, length = 0;
    friend bool operator==(const Range&, const Range&) = default;
};

inline Rect MakeRect(double x, double y, double w, double h) { return Rect{{x, y}, {w, h}}; }

// A side that is zero, negative or not finite makes a rectangle unusable for drawing
// and coordinate conversion.
inline bool IsUsable(Size s)
{
    return std::isfinite(s.width) && std::isfinite(s.height) && s.width > 0 && s.height > 0;
}
inline bool IsUsable(const Rect& r) { return IsUsable(r.size) && std::isfinite(r.origin.x) && std::isfinite(r.origin.y); }

// The negated form makes a NaN side count as empty, which testing for sides <= 0 would miss.
inline bool IsEmpty(const Rect& r) { return !(r.size.width > 0 && r.size.height > 0); }

// Half-open: with x from 0 to 10, 0 is inside and 10 is not, so a point on a shared edge belongs
// to one neighbour only.
inline bool Contains(const Rect& r, Point p)
{
    return p.x >= r.MinX() && p.x < r.MaxX() && p.y >= r.MinY() && p.y < r.MaxY();
}

inline Rect Intersection(const Rect& a, const Rect& b)
{
    const double x0 = std::max(a.MinX(), b.MinX()), y0 = std::max(a.MinY(), b.MinY());
    const double x1 = std::min(a.MaxX(), b.MaxX()), y1 = std::min(a.MaxY(), b.MaxY());
    // Spans 0 to 10 and 10 to 20 give x0 = x1 = 10, hence the zero rectangle.
    if (!(x1 > x0 && y1 > y0))
        return {};
    return MakeRect(x0, y0, x1 - x0, y1 - y0);
}

inline Rect Union(const Rect& a, const Rect& b)
{
    // An empty rectangle adds nothing; otherwise a zero one would stretch the result to the
    // origin.
    if (IsEmpty(a))
        return b;
    if (IsEmpty(b))
        return a;
    const double x0 = std::min(a.MinX(), b.MinX()), y0 = std::min(a.MinY(), b.MinY());
    const double x1 = std::max(a.MaxX(), b.MaxX()), y1 = std::max(a.MaxY(), b.MaxY());
    return MakeRect(x0, y0, x1 - x0, y1 - y0);
}

inline bool Intersects(const Rect& a, const Rect& b) { return !IsEmpty(Intersection(a, b)); }

} // namespace QorPlatform::Foundation
