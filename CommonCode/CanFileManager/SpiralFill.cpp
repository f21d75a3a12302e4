/*
 * Lays an Archimedean spiral of points from a centre outwards until its radius passes the largest
 * one needed. The density acts as the pitch, the growth in radius per full turn, and can vary with
 * radius through markers kept in position order. Each angular step is varied by a pseudo-random
 * state reseeded on every run, so equal settings repeat the same points.
 */
#include "CanFileManager/SpiralFill.h"

#include "Maths/LinePrimitives.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180;
// The first point lies at least this far from the centre; points nearer than it to
// the last one are dropped.
constexpr double kFirstRadius = 5;
constexpr double kShortestStep = 5;
// 2 sin(5 degrees): the chord of a 10-degree step at radius 1.
constexpr double kTenDegreeChord = 0.17431148549531633;
constexpr double kLongestChord = 24;
// Pitches below this (from a file) would let the spiral never grow.
constexpr double kSmallestPitch = 1;

} // namespace

void CSpiralFill::SetDensity(const ShapeListObjects::Properties::FillDensityData2& d)
{
    density.markers = d.markers;
    density.mode = d.mode;
    density.baseDensity = d.baseDensity;
    density.SortByPosition();
}

// Interpolates linearly between markers over t, the radius as a fraction of maxRadius, and holds
// the end values beyond them. Base 40 with density 1 at position 0 and 2 at position 1 gives 50 at
// radius 25 of 100.
double CSpiralFill::GetDensity(const ShapeListObjects::Properties::FillDensityData2& d, double radius,
                               int32_t maxRadius)
{
    const double base = d.baseDensity;
    if (d.mode == 0 || d.markers.empty())
        return base;
    const double t = radius / maxRadius;
    const auto& m = d.markers;
    if (t <= m.front().position)
        return base * m.front().density;
    if (m.size() == 1 || t >= m.back().position)
        return base * m.back().density;
    for (size_t i = 0; i + 1 < m.size(); ++i) {
        const auto &a = m[i], &b = m[i + 1];
        // Markers sharing a position are skipped, as they would divide by zero.
        if (a.position != b.position && a.position <= t && t <= b.position)
            return base * (a.density + (t - a.position) * (b.density - a.density) / (b.position - a.position));
    }
    return base * m.back().density;
}

void CSpiralFill::MakeArchimedeanSpiral(std::vector<PointI>& canvas, PointI c,
                                        const ShapeListObjects::Properties::FillDensityData2& d, int32_t maxRadius,
                                        bool turnDirection)
{
    if (d.markers.size() < 2)
        return;
    const double sign = turnDirection ? 1 : -1;
    auto pointAt = [&](double theta, double l) {
        return PointI{c.x + Maths::RoundHalfAwayFromZero(l * std::cos(theta)),
                      c.y + Maths::RoundHalfAwayFromZero(l * std::sin(sign * theta))};
    };
    const double p0 =
        std::max(d.mode != 0 ? double(d.baseDensity) * d.markers.front().density : double(d.baseDensity), kSmallestPitch);
    canvas.clear();
    canvas.reserve(50);
    canvas.push_back(c);
    // Finds the fewest whole degrees that reach kFirstRadius: pitch 40 gives h = 45 and l = 5.
    // Starting there also keeps the asin argument below at 1 or less.
    int32_t h = 1;
    while (p0 * h / 360 < kFirstRadius)
        ++h;
    double l = p0 * h / 360, theta = h * kDegree;
    PointI last = pointAt(theta, l);
    canvas.push_back(last);
    canvas.push_back(c);
    canvas.push_back(last);
    randomState = kTrimmedRandomSeed;
    while (maxRadius >= l) {
        // The angle whose chord at radius l is 10, capped at 30 degrees. Under 10 degrees it
        // becomes 10, or less once that chord would reach 24: radius 100 gives 10 degrees, radius
        // 200 about 6.9.
        double a = 2 * std::asin(kFirstRadius / l);
        if (a < 10 * kDegree)
            a = kTenDegreeChord * l < kLongestChord ? 10 * kDegree : 2 * std::asin(kLongestChord / 2 / l);
        else if (a > 30 * kDegree)
            a = 30 * kDegree;
        randomState = NextRandomState(randomState);
        const double k = double(randomState >> 28);
        const double step = a + (k - 8) * a / 24;
        theta += step;
        // A full turn adds one pitch; the floor keeps l growing, so the loop ends.
        l += std::max(GetDensity(d, l, maxRadius), kSmallestPitch) * step / (2 * kPi);
        const PointI p = pointAt(theta, l);
        if (Maths::DistanceBetween2Points(last, p) >= kShortestStep) {
            canvas.push_back(p);
            last = p;
            // Past the limit the canvas is emptied, giving no spiral rather than one cut short.
            if (canvas.size() > kMaxCanvasPoints) {
                canvas.clear();
                return;
            }
        }
    }
}

void CSpiralFill::MakeCanvasStitchPoints(std::vector<PointI>& canvas)
{
    const double r = std::ceil(GetMaxRadius(centre));
    // Clamped while still a double, because converting an out-of-range value to int32_t is
    // undefined.
    MakeArchimedeanSpiral(canvas, centre, density, int32_t(std::min(r, double(INT32_MAX))), direction);
}

} // namespace QorSoftware
