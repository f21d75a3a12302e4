#pragma once
// The skeleton of a contour pairing: skeleton pixels in contour coordinates, traced
// into paths (chains of 8-adjacent points from an end or a junction to an end or a
// junction) with the junctions where path ends touch, and queries on single paths.
// Points come sorted by row, then by x, at most maxPointsPerRow to a row, so the
// neighbours of point i lie within 2 * maxPointsPerRow - 1 indices of it.
#include "Fundamentals/CommonTypes.h"
#include "Lettering/GlyphonCreation/TTFProcessing/BaseMathFns.h"
#include "Lettering/GlyphonCreation/TTFProcessing/OptimizedArray.h"

#include <cstdint>
#include <list>
#include <span>
#include <vector>

namespace BaseMathFns {

struct CSkeletonPaths {
    // Indices into the handler's points, in path order; a loop repeats its first point.
    std::list<int> pointIndices;
    // Both ends have more than one neighbour: the path ends at junctions or is a loop.
    bool joinedAtBothEnds = false;
};

class CSkeletonIntersections {
public:
    static constexpr int kReserved = 100;

    const PointI* points = nullptr;
    COptimizedArray<CSkeletonPaths*> paths;
    // 1 where the path meets the junction with its first point, -1 with its last.
    COptimizedArray<int> pathEnds;
    COptimizedArray<int> pathIndices;

    CSkeletonIntersections();
    virtual ~CSkeletonIntersections() = default;
    CSkeletonIntersections(const CSkeletonIntersections&) = default;
    CSkeletonIntersections& operator=(const CSkeletonIntersections&) = default;

    bool Add(CSkeletonPaths* path, int pathIndex, int end);
    // The point a path position (a point index) holds.
    PointI GetPointOnPath(int unused, int pointIndex) const;
    // From position q of the entry's path a few steps on towards its last point (four
    // from its first point, else two): reached point minus start, not normalised.
    CBaseMathVector GetDirectionOnPath(int entry, int q) const;
    // The mean of the meeting points of the first three entries.
    CBaseMathPoint GetIntersectionPoint() const;
    // Where the entry's path meets the junction (near) or its other end.
    CBaseMathPoint GetPointOnLineEnds(int entry, bool nearEnd) const;
    bool Find(int pathIndex, int end) const;
    bool Find(const CSkeletonPaths* path, int end) const;
    int GetCount() const { return pathIndices.GetCount(); }
};

struct DeterminedNodes {
    int pointIndex = 0;
    int neighbourCount = 0;
    bool grouped = false;
};

class CSkeletonHandler : public CBaseMathClass {
public:
    // A point has at most eight distinct neighbours; more (repeated points) are not kept.
    static constexpr int kMaxRecordedNeighbours = 8;
    // Choice sizes tried when a cluster of junction candidates is reduced to nodes.
    static constexpr int kMaxChoiceSize = 10;
    // Choices of cluster members tried at most; a cluster needing more gives its first
    // member as its node.
    static constexpr long kMaxGroupChoices = 100000;
    // The route search through a blob: its run limit per attempt.
    static constexpr int kBlobRunLimit = 200;
    static constexpr int kReserved = 100;
    // Spacing of path points taken by LineCrossesPath, and of extension points of a
    // one-point path.
    static constexpr int kCrossingStride = 3;
    static constexpr int kSinglePointStep = 10;
    static constexpr double kExtensionParameter = 1.5;
    // Ends of a stitching skeleton: points examined and the bend that trims them.
    static constexpr int kTrimMinPoints = 16;
    static constexpr int kTrimSamples = 15;
    static constexpr int kTrimReach = 5;
    static constexpr double kTrimCosine = 0.81;
    static constexpr int kExtraPruneRounds = 5;

    struct PointDivivirion {
        uint8_t count = 0;
        int32_t neighbours[kMaxRecordedNeighbours] = {};
    };

    std::vector<PointI> points;
    int pointCount = 0;
    std::vector<CSkeletonIntersections> intersections;
    int intersectionCount = 0;
    std::vector<CSkeletonPaths> paths;
    int pathCount = 0;
    int pointCapacity = 0;
    int maxPointsPerRow = -1;
    std::vector<PointDivivirion> connections;

    CSkeletonHandler() = default;
    ~CSkeletonHandler() override = default;
    CSkeletonHandler(const CSkeletonHandler& other) : CBaseMathClass(other) { *this = other; }
    CSkeletonHandler& operator=(const CSkeletonHandler& other);

    void SetupPoints(const PointI* source, int n, int maxPerRow);
    void AllocatePoints(int n);
    void CleanUp();
    void CleanUpPaths();
    void Copy(const CSkeletonPaths* source, int n);
    void Copy(const CSkeletonIntersections* source, int n);

    static bool AreNeighbours(const PointI& a, const PointI& b)
    {
        return a.x - b.x <= 1 && b.x - a.x <= 1 && a.y - b.y <= 1 && b.y - a.y <= 1;
    }
    // Neighbours by a scan of all points, in index order.
    int GetDiviviredPoints(int i, int* out) const;
    // Neighbours within the window, in index order.
    void GetDiviviredPoints(int i, PointDivivirion* out) const;
    void PointTestValues(int i, int& from, int& to) const;
    void GetAllPointDivivirivity(COptimizedArray<int>& counts) const;
    void SetupDivivirionsArray();
    bool CheckDivivirionTest(int i, const PointDivivirion* record) const;

    bool CalculatePaths();
    int ObtainNodes(DeterminedNodes* out);
    int ObtainPaths4(CSkeletonPaths* out);
    bool FindSpecialCasePath(COptimizedArray<int>& route, int start, const DeterminedNodes* nodes, int nodeCount);
    void GetNodesFromNodeGrouping(COptimizedArray<DeterminedNodes*>* cluster, DeterminedNodes* out, int& outCount);
    bool IsGoodGroupChoice(COptimizedArray<DeterminedNodes*>* cluster, const int* chosen, int s, int* score) const;

    void RemoveUnassociatedSkeletonPoints();
    // Deletes staircase corners one at a time, always the first removable point.
    void ReThinPoints();
    bool RecalculatePathDivivirions();
    int CalculateDiviviredPaths(CSkeletonPaths* groups);
    void RemovePointsOfUnconnectedPaths();
    bool FindLongestContinuousRoute();
    bool MakeOneContinuousSkeleton();
    bool TrimEndsOfStitchingSkeleton();
    // The 3 x 3 codes (pre-thinning layout, set bits for present points) of a corner
    // point that ReThinPoints removes.
    static bool IsRemovableCorner(int code);

    int GetLongestPath() const;
    CBaseMathVector GetQuickDirection(int path, int at, bool perpendicular) const;
    int GetSkeletonPathExtensions(int n, int path, bool fromFirst, PointI* out, const CBaseMathPolygon* clip) const;
    static CBaseMathPoint ExtendedPosition(const CBaseMathPoint* four, double t);
    bool LineCrossesPath(int path, CBaseMathPoint a, CBaseMathPoint b) const;
    CBaseMathPoint GetClosestPointOnPath(CBaseMathPoint p, int path, int skip) const;
    bool IsPathDivivired(const CSkeletonPaths* a, const CSkeletonPaths* b) const;

private:
    // Every point's neighbours in index order, in one array.
    struct NeighbourLists {
        std::vector<int> start; // pointCount + 1 offsets into list
        std::vector<int> list;
        std::span<const int> operator[](size_t i) const
        {
            return {list.data() + start[i], size_t(start[i + 1] - start[i])};
        }
    };
    // Neighbour lists of every point by coordinates, as a full scan would give them.
    NeighbourLists AllNeighbours() const;
    std::vector<PointI> PathPoints(int path) const;
    void RelinkIntersections();
};

} // namespace BaseMathFns
