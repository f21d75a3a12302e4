#pragma once
// Reduces a pixel line with corner flags to a few control points with point types
// (1 corner, 0 smooth) whose curve stays within given distances of the pixels. The
// line is cut at its corners and each curved section is fitted on its own.
#include "Fundamentals/CommonTypes.h"

#include <memory>
#include <vector>

namespace QorSoftware::Maths {

using CommonTypes::PointI;
class CFastPixelLookup;

class COptimizeControlPoint {
public:
    COptimizeControlPoint() = default;
    ~COptimizeControlPoint() = default;
    COptimizeControlPoint(const COptimizeControlPoint&) = delete;
    COptimizeControlPoint& operator=(const COptimizeControlPoint&) = delete;

    // Writes the control points and types (room for m_numberOfPoints each; they may be
    // the very arrays of m_pixelLine and m_cornerFlags) and returns their number.
    int GetOptimizedControlPoints(PointI* outPoints, int* outTypes);
    bool FourPointsInOneLine(PointI p0, PointI p1, PointI p2, PointI p3) const;

    // Mean distance of pixels 1 ... n-1 from the test line, divided by n.
    double GetAverageError(const PointI* pixels, const std::vector<PointI>& testLine, int n, double& largest,
                           int& position) const;
    // Distance of p from the line through a and b; the flag tells that the foot lies on the segment.
    static double GetSmallestDistanceToLine(PointI a, PointI b, PointI p, double* footX = nullptr,
                                            double* footY = nullptr, bool* onSegment = nullptr);
    static void Get4PointTestCurve(std::vector<PointI>& out, PointI p0, PointI p1, PointI p2, PointI p3);
    bool IsNewLineCausingSelfIntersection(const std::vector<PointI>& testLine, const std::vector<PointI>& section,
                                          const CFastPixelLookup& lookup) const;
    // Greedy four-point fitting from the section's start; the section is consumed.
    void ProcessOneCurvedSection(std::vector<PointI>& section, std::vector<PointI>& outPoints,
                                 std::vector<int>& outTypes);
    // Control points placed by accumulated curvature, the threshold found by bisection.
    void ProcessOneCurvedSection2(const std::vector<PointI>& section, std::vector<PointI>& outPoints,
                                  std::vector<int>& outTypes);

    int m_numberOfPoints = 0;
    const PointI* m_pixelLine = nullptr;
    const int* m_cornerFlags = nullptr;
    double m_maximumError = 3.0;
    double m_averageError = 1.2;
    std::unique_ptr<std::vector<PointI>> m_acceptedCurvePixels;
    std::vector<PointI> m_sortedPixels;

private:
    void FitCurvedSection(const PointI* section, int m, std::vector<PointI>& points, std::vector<int>& types) const;
    void PrepareSortedPixels();
};

} // namespace QorSoftware::Maths
