#pragma once
// Adaptive halving of one cubic Bézier segment into a polyline: the start point, the
// midpoint of every accepted piece in curve order, then the end point. Pieces deeper
// than level 10 are accepted untested, so a segment yields at most 2050 points, and
// NaN input ends at that cap instead of looping.
#include "Fundamentals/CommonTypes.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware::Maths {

using CommonTypes::PointF;
using CommonTypes::RectF;

namespace Private {

template <class T>
struct Subdivide {
    int32_t level;
    T x0, y0, x1, y1, x2, y2, x3, y3;
};

// LIFO stack holding its first N entries in place; deeper entries spill to the heap.
template <class E, size_t N>
class StackWithFixedStorage {
public:
    bool empty() const noexcept { return m_count == 0; }
    uint64_t size() const noexcept { return m_count; }
    void push(const E& e)
    {
        if (m_count < N)
            m_fixed[m_count] = e;
        else
            m_overflow.push_back(e);
        ++m_count;
    }
    E pop()
    {
        E top;
        if (m_count <= N) {
            top = m_fixed[m_count - 1];
        } else {
            top = m_overflow.back();
            m_overflow.pop_back();
        }
        --m_count;
        return top;
    }

private:
    uint64_t m_count = 0;
    E m_fixed[N];
    std::vector<E> m_overflow;
};

template <class T>
void FixDirection(T& dx, T& dy, const Subdivide<T>& s)
{
    const T small = T(0.0001);
    if (std::fabs(dx) < small && std::fabs(dy) < small) {
        const T t1 = T(0.0001), t2 = T(0.00000001);
        dx = T(3) * (s.x1 - s.x0) + t1 * (T(6) * s.x0 - T(12) * s.x1 + T(6) * s.x2) +
             t2 * (T(-3) * s.x0 + T(9) * s.x1 - T(9) * s.x2 + T(3) * s.x3);
        dy = T(3) * (s.y1 - s.y0) + t1 * (T(6) * s.y0 - T(12) * s.y1 + T(6) * s.y2) +
             t2 * (T(-3) * s.y0 + T(9) * s.y1 - T(9) * s.y2 + T(3) * s.y3);
        if (std::fabs(dx) < small && std::fabs(dy) < small) {
            dx = s.x3 - s.x0;
            dy = s.y3 - s.y0;
        }
    }
}

} // namespace Private

// Shared body of the callback forms. With WithDirections the direction callback (dx, dy)
// is called before each point callback (x, y).
template <bool WithDirections, class T, class PointFn, class DirFn>
void SubdivideCubicBezierT(T x0, T y0, T x1, T y1, T x2, T y2, T x3, T y3, PointFn&& point, DirFn&& direction,
                           T tolerance)
{
    using Piece = Private::Subdivide<T>;
    Private::StackWithFixedStorage<Piece, 32> stack;
    Piece current{0, x0, y0, x1, y1, x2, y2, x3, y3};
    stack.push(current);
    if constexpr (WithDirections) {
        T dx = x1 - x0, dy = y1 - y0;
        Private::FixDirection(dx, dy, current);
        direction(dx, dy);
    }
    point(x0, y0);
    const T half = T(0.5);
    while (!stack.empty()) {
        current = stack.pop();
        const Piece& s = current;
        const T x01 = (s.x0 + s.x1) * half, y01 = (s.y0 + s.y1) * half;
        const T x12 = (s.x1 + s.x2) * half, y12 = (s.y1 + s.y2) * half;
        const T x23 = (s.x2 + s.x3) * half, y23 = (s.y2 + s.y3) * half;
        const T x012 = (x01 + x12) * half, y012 = (y01 + y12) * half;
        const T x123 = (x12 + x23) * half, y123 = (y12 + y23) * half;
        const T mx = (x012 + x123) * half, my = (y012 + y123) * half;
        bool accept = s.level > 10;
        if (!accept) {
            const T dx = s.x3 - s.x0, dy = s.y3 - s.y0;
            const T c1 = dy * (s.x1 - s.x3) - dx * (s.y1 - s.y3);
            const T c2 = dy * (s.x2 - s.x3) - dx * (s.y2 - s.y3);
            const T sum = std::fabs(c1) + std::fabs(c2);
            accept = tolerance * (dx * dx + dy * dy) >= sum * sum;
        }
        if (accept) {
            if constexpr (WithDirections) {
                T dx = x23 - x12, dy = y23 - y12;
                Private::FixDirection(dx, dy, s);
                direction(dx, dy);
            }
            point(mx, my);
        } else {
            stack.push(Piece{s.level + 1, mx, my, x123, y123, x23, y23, s.x3, s.y3});
            stack.push(Piece{s.level + 1, s.x0, s.y0, x01, y01, x012, y012, mx, my});
        }
    }
    if constexpr (WithDirections) {
        T dx = current.x3 - current.x2, dy = current.y3 - current.y2;
        Private::FixDirection(dx, dy, current);
        direction(dx, dy);
    }
    point(x3, y3);
}

// Point callback (x, y) once per polyline point, double precision.
template <class PointFn>
void SubdivideCubicBezier(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3,
                          PointFn&& point, double tolerance)
{
    SubdivideCubicBezierT<false, double>(x0, y0, x1, y1, x2, y2, x3, y3, point, [](double, double) {}, tolerance);
}

// Point callback (x, y) once per polyline point, single precision.
template <class PointFn>
void SubdivideCubicBezier(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                          PointFn&& point, float tolerance)
{
    SubdivideCubicBezierT<false, float>(x0, y0, x1, y1, x2, y2, x3, y3, point, [](float, float) {}, tolerance);
}

// Single precision with the curve's direction (dx, dy) handed out before every point.
template <class PointFn, class DirFn>
void SubdivideCubicBezier(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3,
                          PointFn&& point, DirFn&& direction, float tolerance)
{
    SubdivideCubicBezierT<true, float>(x0, y0, x1, y1, x2, y2, x3, y3, point, direction, tolerance);
}

// Collects the polyline into a new array of 2n doubles (x, y interleaved) handed out
// through out; returns 2n.
int SubdivideCubicBezier(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3,
                         std::unique_ptr<double[]>& out, double tolerance);

// Smallest rectangle holding every complete segment of a chain (exact curve extremes).
RectF BoundsOfPolyCubicBezier(const PointF* chain, uint32_t count);

// Halves every complete segment of the chain in place at parameter 1/2; trailing points
// of an incomplete segment are dropped.
void SubdividePolyCubicBezier(std::vector<PointF>& chain);

// Splits the segment P0, C1, C2, P3 at 0 < t < 1 by de Casteljau in single precision
// (each mix t * second + (1 - t) * first) into P0, a, d, m, e, c, P3; false and the
// segment unchanged for any other t or a segment that is not four points.
bool InsertPointInCubicBezierSection(std::vector<PointF>& segment, float t);
// The same from four points into seven.
bool InsertPointInCubicBezierSection(const PointF* segment4, float t, PointF* out7);

} // namespace QorSoftware::Maths
