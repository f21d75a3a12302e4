#pragma once
// A curve given by point and corner callbacks (corner = may turn sharply) as one Bézier
// chain: smooth runs of four or more points become cardinal-spline segments, shorter
// runs straight segments.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Maths/CardinalSpline.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace QorSoftware::Maths {

using CommonTypes::PointF;

using QorCurvePointFn = std::function<PointF(uint32_t index)>;
using QorCurveCornerFn = std::function<bool(uint32_t index)>;

enum EQorCurveToPolyCubicBezierBehaviour : uint32_t {
    OpenEnds = 0,
    WrapAround = 1,           // neighbours before the first point come from the end, and after the last from the start
    WrapAroundIfEndsMeet = 2, // WrapAround when the first and last points are less than 0.01 apart
};

// Every curve is open; straight sections get handles at 0.33 and 0.66 of their chord.
std::vector<PointF> QorCurveToPolyCubicBezier(const QorCurvePointFn& point, const QorCurveCornerFn& corner,
                                              uint32_t count, float tension);

// Straight sections get handles on their end points; closed curves can be smooth across
// the seam. The tension is 0.6 when absent.
std::vector<PointF> QorCurveToPolyCubicBezier2(const QorCurvePointFn& point, const QorCurveCornerFn& corner,
                                               uint32_t count, EQorCurveToPolyCubicBezierBehaviour behaviour,
                                               optional<float> tension = {});

namespace QorCurveToPolyCubicBezierFast {

// Out of p(j) along the chord p(j-1) -> p(j+1), and into p(j+1) along p(j) -> p(j+2):
// the cardinal handles in the spline's own arithmetic (differences in single
// precision, products with g in double).
inline PointF HandleOut(PointF before, PointF at, PointF after, double g)
{
    return PointF{at.x + float(double(after.x - before.x) * g), at.y + float(double(after.y - before.y) * g)};
}
inline PointF HandleIn(PointF before, PointF at, PointF after, double g)
{
    return PointF{at.x - float(double(after.x - before.x) * g), at.y - float(double(after.y - before.y) * g)};
}
// The point at f of the chord from p to q, the chord in single precision.
inline PointF Straight(PointF p, PointF q, double f)
{
    const float dx = q.x - p.x, dy = q.y - p.y;
    return PointF{p.x + float(double(dx) * f), p.y + float(double(dy) * f)};
}

// The end handle of a four-point spline at `end`, from the quadratic through the
// three end points extrapolated beyond it (the weights of CardinalSpline.h).
inline PointF EndHandle(PointF far, PointF mid, PointF end, double g)
{
    const PointF v = Private::Extrapolate(far, mid, end);
    return PointF{float(double(end.x) + double(mid.x - v.x) * g), float(double(end.y) + double(mid.y - v.y) * g)};
}

// The pass of QorCurveToPolyCubicBezierImpl::Process over count points seen through
// at(j) -> {point, corner}, segments j with keep(j) false left out, computing only the
// four kept points of each piece: piece(a, b, c, d) in chain order, each a the d of
// the piece before.
template <class At, class Keep, class Piece>
void ForEachPiece(At&& at, uint32_t count, double g, Keep&& keep, Piece&& piece)
{
    // Window of p(j-2) .. p(j+3) with presence and corner flags, moved one step per segment.
    PointF p[6] = {};
    bool present[6] = {false, false, false, false, false, false};
    bool corner[6] = {false, false, false, false, false, false};
    auto load = [&](int slot, int64_t j) {
        present[slot] = j >= 0 && j < int64_t(count);
        if (present[slot]) {
            const auto v = at(uint32_t(j));
            p[slot] = v.first;
            corner[slot] = v.second;
        }
    };
    for (int s = 0; s < 6; ++s)
        load(s, int64_t(s) - 2);
    for (uint32_t j = 0; j + 1 < count; ++j) {
        if (j > 0) {
            for (int s = 0; s < 5; ++s) {
                p[s] = p[s + 1];
                present[s] = present[s + 1];
                corner[s] = corner[s + 1];
            }
            load(5, int64_t(j) + 3);
        }
        if (!keep(j))
            continue;
        const bool s1 = present[1] && !corner[1], s2 = !corner[2], s3 = !corner[3];
        const bool s4 = present[4] && !corner[4];
        if (s2 && s3 && present[1] && present[4])
            piece(p[2], HandleOut(p[1], p[2], p[3], g), HandleIn(p[2], p[3], p[4], g), p[3]);
        else if (s3 && s4 && present[5] && (corner[2] || !present[1]))
            piece(p[2], EndHandle(p[4], p[3], p[2], g), HandleIn(p[2], p[3], p[4], g), p[3]);
        else if (present[0] && s1 && s2 && (corner[3] || !present[4]))
            piece(p[2], HandleOut(p[1], p[2], p[3], g), EndHandle(p[1], p[2], p[3], g), p[3]);
        else
            piece(p[2], p[2], p[3], p[3]);
    }
}

} // namespace QorCurveToPolyCubicBezierFast

// QorCurveToPolyCubicBezier for hot loops: each run of four or more points is the
// spline of CardinalSplineToCubicBezier, and the chain's points are handed to emit(p)
// in order (3n - 2 of them for n >= 2). The same floats as the std::function form, the
// plain oracle of this one.
template <class PointAt, class IsCorner, class Emit>
void ForEachQorCurveToPolyCubicBezierPoint(PointAt&& point, IsCorner&& corner, uint32_t n, float tension, Emit&& emit)
{
    using QorCurveToPolyCubicBezierFast::Straight;
    if (n < 2)
        return;
    bool started = false;
    uint32_t b = 0;
    for (uint32_t i = 1; i < n; ++i) {
        if (i != n - 1 && !corner(i))
            continue;
        const uint32_t m = i - b + 1;
        if (m >= 4) {
            auto get = [&point, b](uint32_t k) { return point(b + k); };
            Private::HandleBuffer handles(m);
            Private::CardinalHandles(m, get, double(tension), optional<PointF>(), optional<PointF>(), handles.data());
            bool skipFirst = started;
            Private::EmitCardinalChain(m, get, handles.data(), [&](PointF p) {
                if (!skipFirst)
                    emit(p);
                skipFirst = false;
            });
        } else {
            for (uint32_t k = b; k < i; ++k) {
                const PointF p = point(k), q = point(k + 1);
                if (!started)
                    emit(p);
                started = true;
                emit(Straight(p, q, 0.33));
                emit(Straight(p, q, 0.66));
                emit(q);
            }
        }
        started = true;
        b = i;
    }
}

// The same chain appended to out.
template <class PointAt, class IsCorner>
void AppendQorCurveToPolyCubicBezier(PointAt&& point, IsCorner&& corner, uint32_t n, float tension,
                                     std::vector<PointF>& out)
{
    if (n < 2)
        return;
    out.reserve(out.size() + 3 * size_t(n) - 2);
    ForEachQorCurveToPolyCubicBezierPoint(point, corner, n, tension, [&out](PointF p) { out.push_back(p); });
}

// The cubic pieces of QorCurveToPolyCubicBezier2 for hot loops, the callables inlined:
// piece(a, b, c, d) for each, in chain order. The same floats as the std::function
// form, which stays the plain oracle of this one.
template <class PointAt, class IsCorner, class Piece>
void ForEachQorCurveToPolyCubicBezier2Piece(PointAt&& point, IsCorner&& corner, uint32_t n,
                                            EQorCurveToPolyCubicBezierBehaviour behaviour, Piece&& piece,
                                            float tension = 0.6f)
{
    using namespace QorCurveToPolyCubicBezierFast;
    if (n == 0)
        return;
    const double g = double(tension) / 3.0;
    bool endsMeet = false;
    if (n >= 3) {
        const PointF a = point(0), z = point(n - 1);
        const float dx = a.x - z.x, dy = a.y - z.y;
        endsMeet = std::sqrt(dx * dx + dy * dy) < 0.01f;
    }
    const bool wrapped = behaviour == WrapAround || (behaviour == WrapAroundIfEndsMeet && endsMeet);
    if (!wrapped) {
        ForEachPiece([&](uint32_t i) { return std::pair<PointF, bool>(point(i), corner(i)); }, n, g,
                     [](uint32_t) { return true; }, piece);
        return;
    }
    // Three neighbours either side of the seam, then the six segments they add left out.
    const int64_t nn = n;
    auto mod = [nn](int64_t i) { return uint32_t(((i % nn) + nn) % nn); };
    const int64_t before = endsMeet ? nn - 4 : nn - 3, after = endsMeet ? 1 : 0;
    const uint32_t count = n + 6;
    auto source = [&](uint32_t j) {
        const uint32_t i = j < 3 ? mod(before + j) : j < n + 3 ? j - 3 : mod(after + (j - n - 3));
        return std::pair<PointF, bool>(point(i), corner(i));
    };
    const uint32_t segments = count - 1;
    ForEachPiece(source, count, g, [segments](uint32_t j) { return j >= 3 && j + 3 < segments; }, piece);
}

// The chain of those pieces (3m + 1 points) appended to out: no allocation once out
// has room.
template <class PointAt, class IsCorner>
void AppendQorCurveToPolyCubicBezier2(PointAt&& point, IsCorner&& corner, uint32_t n,
                                      EQorCurveToPolyCubicBezierBehaviour behaviour, std::vector<PointF>& out,
                                      float tension = 0.6f)
{
    if (n < 2)
        return;
    // At most n - 1 pieces either way; trimmed to what was written.
    const size_t start = out.size();
    out.resize(start + 3 * size_t(n - 1) + 1);
    PointF* o = out.data() + start;
    PointF* const first = o;
    ForEachQorCurveToPolyCubicBezier2Piece(
        point, corner, n, behaviour,
        [&](PointF a, PointF b, PointF c, PointF d) {
            if (o == first)
                *o++ = a;
            o[0] = b;
            o[1] = c;
            o[2] = d;
            o += 3;
        },
        tension);
    out.resize(size_t(o - out.data()));
}

} // namespace QorSoftware::Maths
