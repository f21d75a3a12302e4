#pragma once
// The automatic direction-line generator of satin areas: the outline's pixel polygon is
// triangulated (or, failing that, traced one pixel thicker first), the longest route of
// triangles through it is found, and lines across the route are kept at sharp corners,
// at turning points of their angle and in between.
#include "CanFileManager/CreateStitches/SatinArea.h"
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace ShapeListObjects {

using QorSoftware::CommonTypes::PointI;

class CSatinAreaDLG : public ISatinAreaDLG {
public:
    static constexpr double kNoPreviousAngle = std::numeric_limits<double>::max();

    // One candidate line: first on one side of the area, second on the other.
    struct CLine {
        PointI first{0, 0};
        PointI second{0, 0};
        friend bool operator==(const CLine&, const CLine&) = default;
    };
    struct CTriangleEx {
        int corner[3] = {0, 0, 0};
        int neighbours[3] = {0, 0, 0};
        int neighbourCount = 0;
    };
    // One triangle edge while the triangles are linked.
    struct DivivirionSortData {
        int low = 0;
        int high = 0;
        int triangle = 0;
    };

    bool GenerateDirectionLines(ISatinArea& area) override;

    bool ExtractDirectionLinesByTriangulation(const PointI* points, int count, std::vector<CLine>& lines);
    bool ExtractDirectionLinesByTracing(std::vector<PointI>& polygon, std::vector<CLine>& lines);
    static void GetTriangleDivivirivity(std::vector<CTriangleEx>& triangles);
    // Triangles in the second largest connected part; 0 for one part.
    static int GetLargestUnconnectedChunk(const std::vector<CTriangleEx>& triangles);
    static bool IsBranchInsignificant(const PointI* points, const std::vector<CTriangleEx>& triangles, int triangle,
                                      int slot, double areaLimit);
    static void RemoveInsignificantBranches(const PointI* points, std::vector<CTriangleEx>& triangles);
    static void GetLongestRoute(const std::vector<CTriangleEx>& triangles, std::vector<int>& route);
    bool AnalyseTriangulationRoute(const std::vector<int>& route, const std::vector<CTriangleEx>& triangles,
                                   const PointI* points, std::vector<CLine>& lines);
    static bool ShareAnEdge(const CTriangleEx& a, const CTriangleEx& b, std::pair<int, int>& shared);
    static bool PtInCircle(double cx, double cy, double r, const PointI& p);
    static void RemoveTriangleDivivirion(std::vector<CTriangleEx>& triangles, int triangle, int neighbour);
    // Every vertex one unit along its normal: outward when side matches the orientation.
    static void FastExpandPolygon(std::vector<PointI>& polygon, bool side);

    // Route analysis: one candidate line per fan of crossed edges, densified to about
    // 1.5 units apart, and their smoothed angles.
    void GetAnglesAndLinesFromTriangulateRoute(const std::vector<const CTriangleEx*>& route, const PointI* points);
    void GetSignificantDirectionLines(std::vector<int>& picks);
    void ExtractLinesForSharpCorners(std::vector<int>& picks) const;
    void ExtractLinesForTurningPoints(std::vector<int>& picks) const;
    void InterpolateBetweenTurningPoints(std::vector<int>& picks) const;
    void MergeCloseIndices(std::vector<int>& picks) const;
    static double GetClosestDistance(const CLine& a, const CLine& b);

    // The line bisecting the fan edges[firstEdge] .. edges[endEdge - 1] at their shared
    // corner, and its angle unwrapped toward the previous one; moves firstEdge and
    // pivot on to the next fan.
    static double HandleSwapSide(const std::vector<std::pair<int, int>>& edges, const PointI* points,
                                 int& firstEdge, const int& endEdge, int& pivot, double previousAngle,
                                 PointI& lineStart, PointI& lineEnd);
    // Weighted moving mean over 2 * halfWidth + 1 angles, stored times scale, rounded.
    void SmoothPossibleAngles(const std::vector<double>& angles, int halfWidth, double scale);
    // Merges neighbouring turning points whose smoothed angles differ too little.
    void RemoveInsignificantTurningPoints(std::vector<int>& turningPoints) const;

    const std::vector<int>& SmoothedAngles() const { return m_smoothedAngles; }
    const std::vector<CLine>& CandidateLines() const { return m_candidateLines; }

private:
    std::vector<CLine> m_candidateLines;
    std::vector<int> m_smoothedAngles;
    // The angle (15 units a radian) and the index distance one extra line may cover,
    // and the widest gap over which nearly parallel picks merge.
    int m_angleStep = 15;
    int m_indexStep = 120;
    int m_mergeGap = 4;
};

// The generator itself, as the factory makes it unless another is installed.
std::unique_ptr<ISatinAreaDLG> MakeDefaultSatinAreaDLG();

} // namespace ShapeListObjects
