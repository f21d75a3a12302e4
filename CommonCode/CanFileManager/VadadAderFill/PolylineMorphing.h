#pragma once
// Fills the band between two open polylines with running-stitch lines that change
// gradually from the first polyline's shape into the second's: the corridor polygon is
// triangulated, transition paths from polyline 0 to polyline 1 pair the positions along
// both, and intermediate lines through the sorted paths become one needle path.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace QorSoftware {

using CommonTypes::PointI;

class CPolylineMorphing {
public:
    struct SideNode {
        int32_t side = 0;   // 0 polyline 0, 1 polyline 1
        int32_t index = 0;  // point index in its polyline
        double position = 0; // arc length over the total, 0 to 1
        PointI point;
    };
    struct PathNode {
        int32_t side = 0;
        double position = 0; // index units of its side; -1 the midpoint of a chord
        double x = 0, y = 0;
    };
    struct PathOrder {
        double startPosition = 0;
        double endPosition = 0;
        int32_t pathIndex = 0;
    };
    // Three vertex pointers of one corridor triangle.
    using Triangle = const SideNode* const*;

    void SetPolyline0(const PointI* points, const int32_t* types, int32_t count);
    void SetPolyline1(const PointI* points, const int32_t* types, int32_t count);
    // False (output unchanged) for unusable input; once per object.
    bool Process(std::vector<PointI>& output);

    static bool HasDuplicatePoint(const PointI* a, int32_t countA, const PointI* b, int32_t countB);
    static void ResampleCurve(const PointI* points, const int32_t* types, int32_t count, int32_t step,
                              std::vector<PointI>& outPoints, std::vector<int32_t>& outTypes);
    bool Triangulate();
    bool FindTransitionPathInSection(double start0, double end0, double start1, double end1);
    static bool IsTriangleInRange(double start0, double end0, double start1, double end1, Triangle t);
    static bool SplitPositionValid(const double& start0, const double& split0, const double& end0,
                                   const double& start1, const double& split1, const double& end1);
    bool GetSharedPathOnBendTriangle(Triangle a, Triangle b, std::vector<PathNode>& path, double& split0,
                                     double& split1) const;
    bool GetShortestPathInTriangle(Triangle t, std::vector<PathNode>& path, double& split0, double& split1) const;
    bool GetMiddlePathInTriangle(Triangle t, std::vector<PathNode>& path, double& split0, double& split1) const;
    void AddPath(std::vector<PathNode> path);
    void AddStraightPathBetweenSideNode(int32_t index0, int32_t index1);
    void ProcessOpenEdge(const std::vector<int32_t>& triangles, std::deque<bool>& visited, const SideNode* a,
                         const SideNode* b, std::vector<PathNode> path);
    static bool ProjectPointToLine(PointI a, PointI b, PointI p, double& x, double& y, double& t);
    static bool ComparePath(const PathOrder& a, const PathOrder& b);

    // The needle path over all lines (Process calls it after sorting the paths).
    void CreateStitchPath(std::vector<PointI>& output) const;
    void GetPaths(std::deque<std::vector<PointI>>& paths, std::vector<int32_t>& types) const;
    // 0 without triangles, -1 without a cross triangle.
    double GetAverageCrossTriangleWidth() const;
    void MakeNeedlePoints(const PointI* points, const int32_t* types, int32_t count, int32_t length,
                          std::vector<PointI>& output, bool addFirst) const;
    static void RunningStitchRandomized(const PointI* points, const int32_t* types, int32_t count, int32_t minStep,
                                        int32_t maxStep, std::vector<PointI>& output, bool addFirst,
                                        unsigned long seed);
    static void SmootherPolyline(PointI* points, int32_t count);

    Triangle TriangleAt(int32_t i) const { return triangleVertices.data() + 3 * size_t(i); }

    std::vector<PointI> polyline0;
    std::vector<int32_t> polyline0Types;
    std::vector<PointI> polyline1;
    std::vector<int32_t> polyline1Types;
    int32_t spacing = 10;              // below 1 counts as 1
    bool stitchBoundaryLines = false;
    int32_t stitchLength = 40;
    int32_t smoothingPasses = 0;
    bool resample = true;
    bool randomize = true;
    std::vector<SideNode> sideNodes0;
    std::vector<SideNode> sideNodes1;
    std::deque<std::vector<PathNode>> transitionPaths;
    std::vector<const SideNode*> triangleVertices;
    std::vector<int32_t> crossFlags;
    std::vector<PathOrder> pathOrder;
    uint32_t seed = 1000;
};

} // namespace QorSoftware
