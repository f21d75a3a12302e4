#pragma once
// Integer lines and rings: Bresenham segments, stitch points along a segment and
// the midpoint ellipse. Pixel lines are 8-connected runs of integer points.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace QorSoftware::Maths {

using CommonTypes::PointI;

// Calls sink(point) for the Bresenham points from a to b, both included: max(|dx|,
// |dy|) + 1 of them. 64-bit arithmetic keeps the error terms exact over the whole
// 32-bit coordinate range. Every line function below walks this way.
template <class Sink>
void WalkPointsInLine(PointI a, PointI b, Sink&& sink)
{
    auto sign = [](int64_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); };
    const int sx = sign(int64_t(b.x) - a.x);
    const int sy = sign(int64_t(b.y) - a.y);
    const int64_t ax = 2 * std::llabs(int64_t(b.x) - a.x);
    const int64_t ay = 2 * std::llabs(int64_t(b.y) - a.y);
    int x = a.x;
    int y = a.y;
    sink(PointI{x, y});
    if (ay < ax) {
        int64_t err = ay - (ax >> 1);
        while (x != b.x) {
            if (err >= 0) {
                y += sy;
                err -= ax;
            }
            x += sx;
            err += ay;
            sink(PointI{x, y});
        }
    } else {
        int64_t err = ax - (ay >> 1);
        while (y != b.y) {
            if (err >= 0) {
                x += sx;
                err -= ay;
            }
            y += sy;
            err += ax;
            sink(PointI{x, y});
        }
    }
}

// max(|dx|, |dy|) + 1: the number of points GetPointsInLine writes.
int GetPointsInLineCount(PointI a, PointI b);

// Writes the Bresenham points from a to b, both included, and returns their number.
// The caller provides room for GetPointsInLineCount(a, b) points.
int GetPointsInLine(PointI a, PointI b, PointI* out);

// Point k (0 is a) of the points GetPointsInLine writes, without forming the list;
// k is clamped to the line.
PointI GetPointInLine(PointI a, PointI b, int64_t k);

// Appends the Bresenham points from a up to, but excluding, b, so that the segments
// of a polyline join without doubling their shared vertex. Null does nothing.
void LineToPointsArray(std::vector<PointI>* points, PointI a, PointI b);

// Appends the Bresenham points from a to b without a itself: the step that extends a
// pixel line ending at a up to b. Nothing for a = b.
void AppendPointsInLineAfterStart(std::vector<PointI>& points, PointI a, PointI b);

// Replaces points with the stitch points after a, ending at b; a remainder of at
// most 5 units in each coordinate is merged into the last stitch.
void GetStitchPointsAlongLine(PointI a, PointI b, std::vector<PointI>& points, double length);

// Appends one closed ring of ellipse points (not repeated at its end), starting at
// the bottom point (xc, yc + b) and running through the right, top and left points.
void GetPointsOfEllipse(std::vector<PointI>* points, int xc, int yc, int a, int b);

} // namespace QorSoftware::Maths
