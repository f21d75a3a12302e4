/*
 * Fills a shape's bounding box with rows of stitch points along arcs, in up to two directions, and
 * can lay a motif along each row. A pass turns the box by its angle, makes axis-parallel arcs
 * there and turns the points back, so the arc code handles only horizontal and vertical chords.
 * The canvas builder records in lineEnds where each row stops, with -1 ahead of the link between
 * the passes. The motif step runs that builder first and then cuts the canvas at those indices, so
 * the two must agree on that layout.
 */
#include "CanFileManager/CurvedCrossHatchFill.h"

#include "CanFileManager/LineObjects.h"
#include "Maths/CurveToPixels.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Rows are drawn as arcs up to this radius (1.6 km in 0.1 mm units).
constexpr double kMaxArcRadius = double(1 << 24);
// Row spacings, stitch lengths and bulges are taken up to 6.5 m, far past any hoop: a
// record's larger values would only carry the rows out of the coordinate range.
constexpr int32_t kMaxRowStep = 1 << 16;

// The angle is in radians. Rounding to whole units means that turning a point and turning it back
// can move it slightly.
PointI Turn(PointI p, double a)
{
    return {Maths::RoundHalfAwayFromZero(p.x * std::cos(a) - p.y * std::sin(a)),
            Maths::RoundHalfAwayFromZero(p.x * std::sin(a) + p.y * std::cos(a))};
}

PointI TurnBack(PointI p, double a)
{
    return {Maths::RoundHalfAwayFromZero(p.x * std::cos(a) + p.y * std::sin(a)),
            Maths::RoundHalfAwayFromZero(-p.x * std::sin(a) + p.y * std::cos(a))};
}

// Linear blend held at the end values outside low..high, so rows begun ahead of the box keep the
// full start bulge. An empty range gives from and avoids a division by zero.
double Interpolated(double from, double to, double at, double low, double high)
{
    const double t = high > low ? std::clamp((at - low) / (high - low), 0.0, 1.0) : 0.0;
    return from + (to - from) * t;
}

// Rounds up for positive a and gives 0 otherwise; b must be positive. CeilDiv(250, 100) is 3.
int64_t CeilDiv(int64_t a, int64_t b) { return a <= 0 ? 0 : (a + b - 1) / b; }

} // namespace

RectI CCurvedCrossHatchFill::RotatedRect(const RectI& r, double angle)
{
    const PointI corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    RectI out{0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const PointI p = Turn(corners[i], angle);
        // The first corner seeds the box; growing it from the zero rectangle would always pull in
        // the origin.
        out = i == 0 ? RectI{p.x, p.y, p.x, p.y}
                     : RectI{std::min(out.left, p.x), std::min(out.top, p.y), std::max(out.right, p.x),
                             std::max(out.bottom, p.y)};
    }
    return out;
}

// Appends points from p1 towards p2 along an arc whose middle is displaced by bulge: a positive
// value goes to larger y on a horizontal chord and to larger x on a vertical one, whichever way
// the chord runs. Slanted and zero-length chords add nothing.
void CCurvedCrossHatchFill::AddCurvedLine(std::vector<PointI>& canvas, PointI p1, PointI p2, double bulge) const
{
    const bool vertical = p1.x == p2.x && p1.y != p2.y, horizontal = p1.y == p2.y && p1.x != p2.x;
    if (!vertical && !horizontal)
        return;
    const double h = std::abs(vertical ? double(p2.y) - p1.y : double(p2.x) - p1.x) / 2;
    // A height of at least 1 keeps the radius finite for a flat row.
    const double s = std::max(1.0, std::abs(bulge));
    // Circle through both chord ends with arc height s: half chord h = 300 and s = 100 give (10000
    // + 90000) / 200 = 500.
    const double radius = (s * s + h * h) / (2 * s);
    if (radius > kMaxArcRadius) {
        // So flat an arc is its chord to within a unit, and its centre would lie beyond
        // the coordinate range: sew the chord.
        const double length = 2 * h, step = double(std::max(stitchLength, 1));
        for (double d = 0; d < length; d += step)
            canvas.push_back({Maths::RoundHalfAwayFromZero(p1.x + (double(p2.x) - p1.x) * d / length),
                              Maths::RoundHalfAwayFromZero(p1.y + (double(p2.y) - p1.y) * d / length)});
        return;
    }
    // Distance from the chord to the centre, on the side away from the bulge: bulge 100 with
    // radius 500 gives -400, so the arc's middle lies at -400 + 500 = 100.
    const double offset = bulge >= 0 ? bulge - radius : bulge + radius;
    const int64_t shift = int64_t(std::trunc(offset));
    PointI c;
    double middle = 0;
    if (vertical) {
        c = {int32_t(p1.x + shift), int32_t((int64_t(p1.y) + p2.y) / 2)};
        middle = bulge >= 0 ? 0 : kPi;
    } else {
        c = {int32_t((int64_t(p1.x) + p2.x) / 2), int32_t(p1.y + shift)};
        middle = bulge >= 0 ? 3 * kPi / 2 : kPi / 2;
    }
    auto at = [&](double a) {
        return PointI{c.x + int32_t(std::trunc(radius * std::cos(a))), c.y - int32_t(std::trunc(radius * std::sin(a)))};
    };
    // Half the angle the arc spans; the cap at 1 stops a rounding excess from making asin return
    // NaN.
    const double half = std::asin(std::min(1.0, h / radius));
    // An arc length of one stitch expressed as an angle.
    const double step = double(std::max(stitchLength, 1)) / radius;
    double from = middle - half, to = middle + half;
    auto far = [](PointI a, PointI b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); };
    // Sweep from the arc end nearer p1, so that rows sewn backwards really run backwards.
    if (far(at(to), p1) < far(at(from), p1))
        std::swap(from, to);
    // The closing angle itself is not emitted, in either direction.
    if (from < to)
        for (double a = from; a < to; a += step)
            canvas.push_back(at(a));
    else
        for (double a = from; a > to; a -= step)
            canvas.push_back(at(a));
}

// Rebuilds canvas and lineEnds from scratch. A negative angle switches its pass off.
void CCurvedCrossHatchFill::MakeCanvasStitchPoints(std::vector<PointI>& canvas)
{
    lineEnds.clear();
    canvas.clear();
    // Clamping to at least 1 keeps the row loops advancing; 64-bit values leave room for adding
    // margins and bulges to the box.
    const int64_t gap = std::clamp(spacing, 1, kMaxRowStep), margin = std::clamp(stitchLength, 1, kMaxRowStep);
    auto bulge = [](int32_t b) { return std::clamp(b, -kMaxRowStep, kMaxRowStep); };
    const int32_t firstStart = bulge(firstStartBulge), firstEnd = bulge(firstEndBulge);
    const int32_t secondStart = bulge(secondStartBulge), secondEnd = bulge(secondEndBulge);
    const RectI b = GetShapeBoundingRect();
    // Past the point limit the whole result is dropped, not cut short, and callers get an empty
    // canvas with no row ends.
    auto full = [&] {
        if (canvas.size() <= kMaxCanvasPoints)
            return false;
        canvas.clear();
        lineEnds.clear();
        return true;
    };
    if (firstAngle >= 0) {
        const RectI t = RotatedRect(b, firstAngle);
        const int64_t top = t.top - margin, bottom = t.bottom + margin, left = t.left - margin, right = t.right + margin;
        bool forward = true;
        // Rows bulging to larger y leave the top bare, so they begin earlier by whole gaps: a
        // start bulge of 250 with gap 100 begins 300 above. A negative end bulge extends the
        // bottom likewise. Direction alternates so that each row starts on the side where the
        // previous one finished.
        for (int64_t y = top - gap * CeilDiv(std::max(0, firstStart), gap); y <= bottom - std::min(0, firstEnd);
             y += gap, forward = !forward) {
            const PointI a{int32_t(left), int32_t(y)}, z{int32_t(right), int32_t(y)};
            const size_t from = canvas.size();
            AddCurvedLine(canvas, forward ? a : z, forward ? z : a,
                          Interpolated(firstStart, firstEnd, double(y), double(top), double(bottom)));
            for (size_t i = from; i < canvas.size(); ++i)
                canvas[i] = TurnBack(canvas[i], firstAngle);
            lineEnds.push_back(int32_t(canvas.size()));
            if (full())
                return;
        }
    }
    if (secondAngle >= 0) {
        // The marker is written even when the first pass is off; the entry after it is the index
        // where the link ends, which then equals 0.
        lineEnds.push_back(-1);
        const RectI t = RotatedRect(b, secondAngle);
        const int64_t top = t.top - margin, bottom = t.bottom + margin, left = t.left - margin, right = t.right + margin;
        if (!canvas.empty()) {
            const PointI a = canvas.back(), e = TurnBack({int32_t(left), int32_t(top)}, secondAngle);
            // Widened to hold both the last sewn point and the second pass's starting corner, so
            // the link goes round the shape's box instead of across it.
            const RectI q{std::min({a.x, e.x, b.left}), std::min({a.y, e.y, b.top}), std::max({a.x, e.x, b.right}),
                          std::max({a.y, e.y, b.bottom})};
            auto side = [&](PointI p) {
                const int64_t d[4] = {std::abs(int64_t(p.x) - q.left), std::abs(int64_t(p.y) - q.top),
                                      std::abs(int64_t(p.x) - q.right), std::abs(int64_t(p.y) - q.bottom)};
                return int(std::min_element(d, d + 4) - d);
            };
            const PointI corners[4] = {{q.left, q.top}, {q.right, q.top}, {q.right, q.bottom}, {q.left, q.bottom}};
            // Sides count left 0, top 1, right 2, bottom 3, and corners[s] joins side s to the
            // next. From right to left this adds the right-bottom and left-bottom corners; on a
            // shared side it adds none.
            for (int s = side(a), target = side(e); s != target; s = (s + 1) % 4)
                canvas.push_back(corners[s]);
        }
        lineEnds.push_back(int32_t(canvas.size()));
        bool forward = true;
        for (int64_t x = left - gap * CeilDiv(std::max(0, secondStart), gap);
             x <= right - std::min(0, secondEnd); x += gap, forward = !forward) {
            const PointI a{int32_t(x), int32_t(top)}, z{int32_t(x), int32_t(bottom)};
            const size_t from = canvas.size();
            AddCurvedLine(canvas, forward ? a : z, forward ? z : a,
                          Interpolated(secondStart, secondEnd, double(x), double(left), double(right)));
            for (size_t i = from; i < canvas.size(); ++i)
                canvas[i] = TurnBack(canvas[i], secondAngle);
            lineEnds.push_back(int32_t(canvas.size()));
            if (full())
                return;
        }
    }
    if (lineType == 1) {
        // A copy is needed because inserting a vector's own range into itself is not allowed.
        const std::vector<PointI> back(canvas.rbegin(), canvas.rend());
        canvas.insert(canvas.end(), back.begin(), back.end());
    } else if (lineType == 3 && !canvas.empty()) {
        std::vector<PointI> triple{canvas.front()};
        triple.reserve(3 * canvas.size());
        // Each segment is sewn forward, back and forward again: A, B, C becomes A, B, A, B, C, B,
        // C.
        for (size_t i = 1; i < canvas.size(); ++i)
            triple.insert(triple.end(), {canvas[i], canvas[i - 1], canvas[i]});
        canvas = std::move(triple);
    }
}

// Replaces the canvas with motif rows, changing mirror and reverse in params as it goes.
void CCurvedCrossHatchFill::MakeMotifCanvas(std::vector<PointI>& canvas, MotifLineParams& params)
{
    MakeCanvasStitchPoints(canvas);
    const bool entryMirror = params.mirror, entryReverse = params.reverse;
    std::vector<PointI> path;
    size_t start = 0;
    bool toggle = true;
    for (size_t i = 0; i < lineEnds.size(); ++i) {
        // The link is copied without a motif. Resetting toggle makes the second pass's first row
        // use the entry settings again, matching its forward start.
        if (lineEnds[i] == -1) {
            const size_t next = i + 1 < lineEnds.size() ? size_t(lineEnds[i + 1]) : canvas.size();
            path.insert(path.end(), canvas.begin() + std::ptrdiff_t(start), canvas.begin() + std::ptrdiff_t(next));
            ++i;
            toggle = true;
            start = next;
            continue;
        }
        const size_t end = size_t(lineEnds[i]);
        // Flips before use, so the first row keeps the entry settings and every second row, which
        // runs backwards, has both inverted. Empty rows flip it too, keeping it in step with the
        // row direction.
        toggle = !toggle;
        params.mirror = entryMirror != toggle;
        params.reverse = entryReverse != toggle;
        if (end > start) {
            const std::vector<int32_t> smooth(end - start, 0);
            std::vector<PointI> dense =
                Maths::QorCurveToPixels(canvas.data() + start, smooth.data(), int(end - start));
            ApplyMotif(dense, params);
            path.insert(path.end(), dense.begin(), dense.end());
        }
        start = end;
    }
    canvas = std::move(path);
}

} // namespace QorSoftware
