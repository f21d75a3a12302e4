#pragma once
// Integer lines and rings: Bresenham segments, stitch points along a segment and
// the midpoint ellipse. Pixel lines are 8-connected runs of integer points.
#include "Fundamentals/CommonTypes.h"

#include <vector>

namespace QorSoftware::Maths {

using CommonTypes::PointI;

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
