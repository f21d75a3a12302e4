#pragma once
// Entry points that mark the corners of a pixel line and reduce it (or a polyline)
// to the control points and point types (1 corner, 0 smooth) of a corner-flag curve.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <vector>

namespace QorSoftware::Maths {

using CommonTypes::PointI;

// Average error limit of the fitting: 2 gives 0.75, 3 (the coarsest) 1.2, any other
// value 0.3; the maximum error is always 3.0.
enum class ReduceControlPointsPrecision : uint8_t {
    Fine = 0,
    Medium = 2,
    Coarse = 3,
};

double AverageErrorForPrecision(ReduceControlPointsPrecision precision);

// Flags (count entries) become 1 at the corners and 0 elsewhere; window 4 and the
// angles 60 and 115 degrees unless given.
void FindCornersOnPixelLine(const PointI* points, int count, int* flags);
void FindCornersOnPixelLine(const PointI* points, int count, int* flags, int neighbourhood, double cornerAngle,
                            double candidateAngle);

// Fits a curve to a pixel line (an input whose first ten steps are not all 8-connected
// is rasterised as a polyline first). Fixed indices must stay control points. A count
// of 0 or less leaves both outputs as they were.
void GetControlPointsFromPixelLineEx(const PointI* points, int count, std::vector<PointI>& outPoints,
                                     std::vector<int>& outTypes, double tolerance, double maximumError,
                                     const std::vector<uint64_t>* fixedIndices);

void GetControlPointsFromPixelLine(const PointI* points, int count, std::vector<PointI>& outPoints,
                                   std::vector<int>& outTypes, ReduceControlPointsPrecision precision,
                                   const std::vector<uint64_t>* fixedIndices);

// Rasterises the polyline with straight spans, then fits as above.
void GetControlPointsFromPolyline(const PointI* points, int count, std::vector<PointI>& outPoints,
                                  std::vector<int>& outTypes, ReduceControlPointsPrecision precision);

} // namespace QorSoftware::Maths
