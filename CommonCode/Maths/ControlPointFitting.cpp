/*
 * Reduces a pixel line to control points with a corner flag for each.
 * GetControlPointsFromPixelLineEx first brings its input into outPoints as pixels, rasterising it
 * if needed, then marks corners and fixed points in outTypes. The optimizer reads both vectors and
 * writes its result over them, after which they are cut to the returned count. The other entry
 * points choose error limits or rasterise a polyline before calling it.
 */
#include "Maths/ControlPointFitting.h"

#include "Maths/BorderTracer.h"
#include "Maths/CurveToPixels.h"
#include "Maths/OptimizeControlPoint.h"

#include <algorithm>
#include <cstdlib>

namespace QorSoftware::Maths {

double AverageErrorForPrecision(ReduceControlPointsPrecision precision)
{
    switch (static_cast<uint8_t>(precision)) {
    case 2:
        return 0.75;
    case 3:
        return 1.2;
    default:
        return 0.3;
    }
}

void FindCornersOnPixelLine(const PointI* points, int count, int* flags)
{
    FindCornersOnPixelLine(points, count, flags, 4, 60.0, 115.0);
}

void FindCornersOnPixelLine(const PointI* points, int count, int* flags, int neighbourhood, double cornerAngle,
                            double candidateAngle)
{
    std::vector<int> corners;
    CBorderTracer::FindCorners(points, count, corners, neighbourhood, cornerAngle, candidateAngle);
    // The fill does not depend on corners being found: a single point, or an open line of up to 2
    // * neighbourhood + 1 points, ends with zeros only, its ends included.
    if (count > 0)
        std::fill(flags, flags + count, 0);
    for (int c : corners)
        flags[c] = 1;
}

void GetControlPointsFromPixelLineEx(const PointI* points, int count, std::vector<PointI>& outPoints,
                                     std::vector<int>& outTypes, double tolerance, double maximumError,
                                     const std::vector<uint64_t>* fixedIndices)
{
    if (count <= 0 || points == nullptr)
        return;
    // Only the first ten steps are looked at, so any length is recognised at once.
    bool pixelLine = true;
    for (int i = 0; i + 1 < count && i < 10 && pixelLine; ++i)
        pixelLine = std::abs(int64_t(points[i + 1].x) - points[i].x) <= 1 &&
                    std::abs(int64_t(points[i + 1].y) - points[i].y) <= 1;
    if (pixelLine) {
        // A copy first: points may lie in outPoints itself.
        std::vector<PointI> copy(points, points + count);
        // The swap leaves the old contents of outPoints in copy, which dies with this block. If
        // points lay in there it dangles from here on, so the code below reads outPoints instead.
        outPoints.swap(copy);
    } else {
        const std::vector<int32_t> corners(size_t(count), 1);
        outPoints = QorCurveToPixels(points, corners.data(), count);
        // Fixed indices count input points. Once rasterising has changed the number of points they
        // would name other pixels, so they are dropped.
        if (int64_t(outPoints.size()) != count)
            fixedIndices = nullptr;
    }
    const int m = int(outPoints.size());
    outTypes.assign(size_t(m), 0);
    std::vector<int> corners;
    CBorderTracer::FindCorners(outPoints.data(), m, corners, 8, 90.0, 135.0);
    for (int c : corners)
        outTypes[size_t(c)] = 1;
    // A fixed point gets the same flag as a detected corner, so the optimizer cannot tell them
    // apart. Indices past the end are ignored.
    if (fixedIndices)
        for (uint64_t f : *fixedIndices)
            if (f < uint64_t(m))
                outTypes[size_t(f)] = 1;

    COptimizeControlPoint optimizer;
    optimizer.m_numberOfPoints = m;
    optimizer.m_pixelLine = outPoints.data();
    optimizer.m_cornerFlags = outTypes.data();
    optimizer.m_maximumError = maximumError;
    optimizer.m_averageError = tolerance;
    // Input and output share storage, and the optimizer holds raw pointers into both vectors, so
    // neither may be resized before this call returns.
    const int k = optimizer.GetOptimizedControlPoints(outPoints.data(), outTypes.data());
    outPoints.resize(size_t(k));
    outTypes.resize(size_t(k));
}

void GetControlPointsFromPixelLine(const PointI* points, int count, std::vector<PointI>& outPoints,
                                   std::vector<int>& outTypes, ReduceControlPointsPrecision precision,
                                   const std::vector<uint64_t>* fixedIndices)
{
    GetControlPointsFromPixelLineEx(points, count, outPoints, outTypes, AverageErrorForPrecision(precision), 3.0,
                                    fixedIndices);
}

void GetControlPointsFromPolyline(const PointI* points, int count, std::vector<PointI>& outPoints,
                                  std::vector<int>& outTypes, ReduceControlPointsPrecision precision)
{
    if (count <= 0 || points == nullptr)
        return;
    const std::vector<int32_t> corners(size_t(count), 1);
    // The pixels go into a separate vector before outPoints is touched, so points may lie in
    // outPoints here too.
    const std::vector<PointI> line = QorCurveToPixels(points, corners.data(), count);
    GetControlPointsFromPixelLineEx(line.data(), int(line.size()), outPoints, outTypes,
                                    AverageErrorForPrecision(precision), 3.0, nullptr);
}

} // namespace QorSoftware::Maths
