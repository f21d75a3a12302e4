#pragma once
// Corner-flag curves (type 1 = corner) to pixel lines, flattened point lists and
// polygons. A run reaches from one corner (or the first point) to the next corner (or
// the last point); runs of one or two segments are straight, longer runs one cardinal
// spline through all their points.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <vector>

namespace QorSoftware::Maths {

using CommonTypes::PointI;

// Appends the connected pixel line of the spline through n >= 2 points, its last point included.
void CardinalCurveToPixelLine(std::vector<PointI>& line, const PointI* points, int n, bool threePointArch);
// How many pixels CardinalCurveToPixelLine would append, found without drawing them.
int64_t CardinalCurvePixelCount(const PointI* points, int n, bool threePointArch);

// The flattened curve with consecutive duplicates removed; empty for n <= 1.
std::vector<PointI> FlattenCurve(const PointI* points, const int32_t* types, int n, float tolerance);

// Appends the flattened curve, without doubling the joint with what output ends with.
void FlattenCardinalCurve(const PointI* points, const int32_t* types, int n, std::vector<PointI>& output);

// Appends the curve's connected pixel line. indices (room for n - 1 entries, or null)
// receives the pixel index of the end of every straight segment and every spline run;
// the last entry is the index of the last pixel. Returns the number of entries.
int QorCurveToPixels2(std::vector<PointI>& line, const PointI* points, const int32_t* types, int n,
                      int32_t* indices);

// The curve's pixel line in a new sequence; indices, when given, is resized to the entries.
std::vector<PointI> QorCurveToPixels(const PointI* points, const int32_t* types, int n,
                                     std::vector<int32_t>* indices = nullptr);

// Replaces output with a polygon of the curve (types: non-zero = corner) whose curved
// runs are sampled from their pixel lines at most maxStep pixels apart.
void ConvertShapeToPolygon(std::vector<PointI>& output, const PointI* points, const int32_t* types, const int& n,
                           int maxStep);

} // namespace QorSoftware::Maths
