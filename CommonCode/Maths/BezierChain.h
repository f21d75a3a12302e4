#pragma once
// Chains of cubic Bézier segments (P0, C1, C2, P1, C1, C2, P2, ...; segment k uses
// entries 3k ... 3k + 3) to integer polylines and pixel lines with tracked nodes, to
// float polylines with directions, and to samples at equal steps.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace QorSoftware::Maths {

using CommonTypes::PointF;
using CommonTypes::PointI;

// The chain nodes to track and the sequence that receives their output positions;
// both pointers must be set when the record is given.
struct InputOutputCornerIndices {
    const std::vector<uint64_t>* input = nullptr;
    std::vector<uint64_t>* output = nullptr;
};

struct PointFAndDirection {
    PointF point;
    PointF direction; // unit vector along the travel
};

// Flattens every complete segment (flatness 0.25 unless given). Inner joints occur twice
// in a row in a polyline; with pixelLine the result is a connected pixel line. With close
// the line returns to its start. Tracked node positions go to indices->output.
std::vector<PointI> PolyBezierToPolyline(const std::vector<PointI>& chain, bool pixelLine, bool close,
                                         optional<double> flatness = {},
                                         optional<InputOutputCornerIndices> indices = {});
std::vector<PointI> PolyBezierToPolyline(const std::vector<PointF>& chain, bool pixelLine, bool close);

// Unrounded points and, index for index, their directions; joints listed once.
std::pair<std::vector<PointF>, std::vector<PointF>> PolyBezierToPolylineAndVectors(const std::vector<PointF>& chain);

// Three-point Gauss-Legendre estimate of a segment's length.
float ApproxLengthOfCubicBezier(const PointF* points4);

// ceil(length / step) + 1 samples per segment at equal parameter steps, joints once with
// the bisecting direction. Segments whose sample count is not representable are skipped.
std::vector<PointFAndDirection> SubdividePolyCubicBezier(const PointF* chain, uint32_t count, float step);

} // namespace QorSoftware::Maths
