/*
 * Keeps what is known about one area between the steps that work on it, largely as indices and
 * pointers instead of copies. Outline points sit in one array, and triangles and region vertices
 * name them by index. Reading new outlines therefore makes the triangles out of date until
 * Triangulate runs again. Neighbour links come next, then the regions, then the graph that says
 * which regions touch. The crossing points and distances stored beside that graph belong to it and
 * are cleared when it is rebuilt.
 */
#pragma once
// The working object of the outline-to-satin code: the sampled outlines of one area,
// their triangulation with neighbour links, the sub-regions the simplification cuts
// it into (each stitched like one satin column) with their outline loops, the graph
// of adjacent sub-regions, and the route and object output through them.
#include "Fundamentals/CommonTypes.h"
#include "Maths/BorderTracer.h"
#include "Maths/Triangulate.h"
#include "QuickDesign/OutlineToSatin/OutlineToSatin.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace ShapeListObjects {
class CShapeList;
}

namespace QorSoftware {

// Only declared here, so the constructor and destructor are defined in the source file, where the
// type is complete and the unique_ptr members can delete it.
class CGraphAlgorithms;
class IOutlineDataSource;
class COutlineToSatin_Impl;

// The last point of the list's last object; (0, 0) for an empty list.
CommonTypes::PointI GetLastPoint(const ShapeListObjects::CShapeList& list);

class CStitchableArea {
public:
    using PointI = CommonTypes::PointI;
    using Edge = std::pair<int, int>;
    using MeasuredEdge = std::pair<Edge, double>;

    // Depth limit of the breadth-first searches: never reached.
    static constexpr int kSearchDepthLimit = 1 << 30;
    // Outline points fewer steps apart than this make an outline edge, not a width.
    static constexpr int kOutlineEdgeSteps = 4;
    // Threshold of the width edges that adds no extra segments.
    static constexpr double kNoExtraSegments = 1e10;
    static constexpr int kWalkedLoopLimit = 10000;
    static constexpr int kMinimumRegionTriangles = 4;
    static constexpr int kDecisionBranchTriangles = 6;

    // One triangle with its corners as indices into m_points. Only the first neighbourCount
    // entries of neighbour mean anything; they are triangle indices in the order the shared edges
    // were sorted, so entry k does not belong to corner k.
    struct CTriangleEx {
        int vertex[3] = {0, 0, 0};
        int neighbour[3] = {0, 0, 0};
        int neighbourCount = 0;

        CTriangleEx() = default;
        explicit CTriangleEx(const Maths::CTriangulate::CTriangle& t) { *this = t; }
        CTriangleEx& operator=(const Maths::CTriangulate::CTriangle& t)
        {
            for (int i = 0; i < 3; ++i)
                vertex[i] = t.v[i];
            // The old links belonged to another triangle; DivivirTriangulation fills them again.
            neighbourCount = 0;
            return *this;
        }
        // Exactly two shared points; the edge holds them, smaller first.
        bool ShareAnEdge(const CTriangleEx& other, Edge& edge) const;
    };

    // One side of a triangle, named by its end points. The comparison leaves out triangleIndex, so
    // the records of a shared edge compare equal and a stable sort keeps them in the order they
    // were added.
    struct DivivirionSortData {
        int lowPoint = 0;
        int highPoint = 0;
        int triangleIndex = 0;
        friend bool operator<(const DivivirionSortData& a, const DivivirionSortData& b)
        {
            return a.lowPoint < b.lowPoint || (a.lowPoint == b.lowPoint && a.highPoint < b.highPoint);
        }
    };

    // One stop on the way through the regions. An area may come up more than once in a route, so
    // the type belongs to the stop and not to the area.
    struct StitchRouteNode {
        enum StitchType : int32_t { Unassigned = 0, Satin = 1, Travel = 2, TramlinePacking = 3, AreaPacking = 4 };
        int32_t area = 0;
        StitchType type = Unassigned;

        // The first node met of every distinct area gets the type.
        template <class It>
        static void SetFirstNodeType(It first, It last, StitchType type)
        {
            // For areas 3, 5, 3, 7 the first, second and fourth nodes get the type and the third
            // keeps what it had.
            std::vector<int32_t> seen;
            for (; first != last; ++first) {
                bool met = false;
                for (int32_t a : seen)
                    if (a == first->area) {
                        met = true;
                        break;
                    }
                if (met)
                    continue;
                seen.push_back(first->area);
                first->type = type;
            }
        }
    };

    // Key of m_linkDistanceCache, ordered by low, then middle, then high area: (1, 2, 9) comes
    // before (1, 3, 0). The struct does not sort its ends, so (1, 2, 9) and (9, 2, 1) are two
    // different keys.
    struct LinkTriples {
        uint64_t lowArea = 0;
        uint64_t middleArea = 0;
        uint64_t highArea = 0;
        friend bool operator<(const LinkTriples& a, const LinkTriples& b)
        {
            if (a.lowArea != b.lowArea)
                return a.lowArea < b.lowArea;
            if (a.middleArea != b.middleArea)
                return a.middleArea < b.middleArea;
            return a.highArea < b.highArea;
        }
    };

    enum RunningStitchType : int32_t { Tramline = 0, Other = 1, Travel = 2 };

    CStitchableArea();
    ~CStitchableArea();
    // A member-by-member copy would hold region triangle pointers into the other area's triangles.
    CStitchableArea(const CStitchableArea&) = delete;
    CStitchableArea& operator=(const CStitchableArea&) = delete;

    // Point-index functions.
    int GetOutlineNumber(int point) const;
    int GetNextPointInOutline(int point) const;
    int GetPrevPointInOutline(int point) const;
    // Both points are indices into m_points and must lie on the given outline; a mixed pair gives
    // a meaningless number.
    int GetOutlineDistance(int outline, int direction, int from, int to) const;

    // Outlines, triangulation and connectivity.
    bool Initialize(const IOutlineDataSource* source, COutlineToSatin_Impl* owner);
    // Null parameters are allowed and give the default settings. The record is not copied, so it
    // must outlive its use by the area.
    bool Initialize(const IOutlineDataSource* source, const COutlineToSatin::CParameters* parameters);
    bool ExtractPixelOutlines();
    static bool IsOutlineClockwise(const std::vector<PointI>& outline);
    bool Triangulate();
    // Needs the triangles from Triangulate, and has to run before IsTriangulationDivivired, which
    // follows the links set here.
    void DivivirTriangulation();
    bool IsTriangulationDivivired() const;
    // Works on m_regionLoops and gives false while that is empty.
    bool GetDivivirivity();
    bool FixUnconnectedSubRegions();
    void GetTriangulationWidthEdges(std::vector<std::pair<PointI, PointI>>& out, double threshold) const;
    // Measures a chosen set of triangles against this area's points, so their corners must be
    // indices into m_points.
    void GetTriangulationWidthEdges(const std::vector<CTriangleEx>& triangles,
                                    std::vector<std::pair<PointI, PointI>>& out, double threshold) const;
    int GetNumberOfSatinAreas() const { return int(m_regionVertices.size()); }

    // Simplification and splitting.
    static Edge MakeEdge(int a, int b) { return a < b ? Edge{a, b} : Edge{b, a}; }
    void Simplify();
    void CollectDecisionTriangles(std::vector<const CTriangleEx*>& out);
    double CollectDecisionEdges(std::vector<Edge>& out, const std::vector<const CTriangleEx*>& triangles);
    void AddInCyclicEdges(std::vector<Edge>& edges);
    void SplitAreas(std::vector<Edge>& edges);
    bool IsGoodDecisionTriangle(const CTriangleEx& triangle);
    bool IsBranchSignificant(const CTriangleEx& triangle, const Edge& edge, int minimumCount) const;
    const CTriangleEx* FindDiviviredUsingEdge(const Edge& edge, const CTriangleEx& triangle) const;
    bool IsTriangleInsideCircle(const CTriangleEx& triangle, const PointI& centre, double radius) const;
    static bool IsPointOnTriangle(const CTriangleEx* triangle, int point);
    static bool IsPointOnSplitEdge(const Edge& edge, int point) { return edge.first == point || edge.second == point; }
    void CalculateEdgeMeasures(MeasuredEdge& edge) const;
    int GetOutlineDivivirivityData(std::vector<int>& groups, const std::vector<Edge>& edges) const;
    double GetBestDivivirionEdge(size_t outlineA, size_t outlineB, const std::vector<Edge>& edges, Edge& out) const;
    bool IsTriangleRegionThin(const std::vector<const CTriangleEx*>& triangles) const;
    void SetupSubRegionVertices(int region);
    void FillInPoints(std::vector<int>& list, int stopPoint, int direction) const;
    int GetFastSplitEdgeCount();

    // Region loops.
    bool CalculateRegionLoop(const std::vector<Edge>& splitEdges, const std::vector<const CTriangleEx*>& triangles,
                             std::vector<PointI>& loop) const;
    bool CalculateRegionLoopSlow(const std::vector<const CTriangleEx*>& triangles, const std::vector<Edge>& splitEdges,
                                 std::vector<PointI>& loop) const;
    static void PrepareOutsideEdgeContainer(const std::vector<const CTriangleEx*>& triangles, std::vector<Edge>& edges);
    static const PointI* GetBestLoopDirection(const PointI* from, const PointI* to,
                                              std::vector<const PointI*> candidates);
    void MovePointTowardsPoint(PointI& point, const PointI& target) const;
    static void GetBeefedUpLine(std::vector<PointI>& pixels, const PointI& a, const PointI& b);
    static void ExtractOutlinePoints(const PointI& offset, Maths::CBorderTracer::BorderInfo* border,
                                     std::vector<PointI>& loop);

    // Routes.
    void StitchShape(ShapeListObjects::CShapeList& list, const PointI& start, const PointI& end, bool connect);
    int GetClosestArea(const PointI& point) const;
    void GetRouteThruShape(int startArea, int endArea, std::vector<StitchRouteNode>& route);
    void AddShapesForRoute(ShapeListObjects::CShapeList& list, const PointI& start, const PointI& end,
                           const std::vector<StitchRouteNode>& route, bool divivir);
    size_t ChooseBestNextNode(size_t from, const std::vector<size_t>& candidates);
    double GetLinkDistance(size_t a, size_t b, size_t c, bool estimate);
    double EstimateTravelDistance(const std::vector<size_t>& route);
    double GetTravelDistance(const std::vector<size_t>& route);

    // Travelling, packing and satin control points.
    void AddSatinObjects(int area, const PointI& exit, bool divivir);
    void AddTravellingObjects(int area, const PointI& exit, bool divivir);
    void AddTramlinePacking(int area, bool divivir);
    void AddAreaPacking(int area, bool divivir);
    bool GetTravellingRoute(int area, const PointI& from, const PointI& to, std::vector<PointI>& points,
                            std::vector<int>& types);
    bool FindShortestTriTravelRoute(int area, const PointI& from, const PointI& to, std::vector<uint32_t>& chain);
    void GetKeepPointsForSplitEdges(int area, std::vector<PointI>& keep) const;
    int GetSatinControlPoints(const std::vector<PointI>& outline, std::vector<PointI>& points, std::vector<int>& types,
                              const PointI* keep, int keepCount, bool viaPixels) const;
    bool GetClosestPointInArea(int area, const PointI& point, PointI& out, int& index) const;
    PointI GetTriangleCentre(const CTriangleEx& triangle) const;
    static int GetNearestPoint(const PointI& point, const PointI* points, int count);

    // Object output.
    void AddJump(const PointI& from, const PointI& to);
    void AddJump(const PointI& to) { AddJump(m_currentPoint, to); }
    void AddRunningStitch(PointI* points, int* types, int count, RunningStitchType kind, bool jumpFirst, bool refit);
    bool AddSatinArea(const PointI* points, const int* types, int count, bool jumpFirst, int startIndex, int endIndex);
    void AddSatinLikeFill(const PointI* points, const int* types, int count, bool jumpFirst, int startIndex,
                          int endIndex);
    void AddPackingFill(const PointI* points, const int* types, const std::vector<int>& sizes, bool jumpFirst,
                        int startIndex, int endIndex);

    const IOutlineDataSource* m_source = nullptr;
    // After a successful read, one less than the outlines kept, as the outer one is not counted;
    // -1 when there is no source or it has no outlines.
    int64_t m_innerOutlineCount = 0;
    const COutlineToSatin::CParameters* m_parameters = nullptr;
    // The outlines one after another, the outer one first, each turned the same way round.
    std::vector<PointI> m_points;
    std::vector<int> m_outlineSizes;
    // Index in m_points of each outline's first point. The values rise, which the binary search in
    // GetOutlineNumber relies on. Sizes 40, 15 and 20 give starts 0, 40 and 55.
    std::vector<int> m_outlineStarts;
    std::vector<CTriangleEx> m_triangles;
    // These pointers do not own the triangles: replacing or reallocating m_triangles leaves them
    // dangling.
    std::vector<std::vector<const CTriangleEx*>> m_regionTriangles;
    std::vector<std::vector<int>> m_regionVertices;
    std::vector<std::vector<PointI>> m_regionLoops;
    std::vector<uint8_t> m_regionThin;
    std::vector<Edge> m_splitEdges;
    // One node per entry of m_regionLoops, with the same number.
    std::unique_ptr<CGraphAlgorithms> m_regionGraph;
    std::unique_ptr<CGraphAlgorithms> m_triangleGraph;
    // Where to cross from one region to another: a point common to both loops, or the middle of
    // the gap for regions joined by FixUnconnectedSubRegions. Each pair is stored in both orders,
    // so a lookup needs no sorting.
    std::map<std::pair<int, int>, PointI> m_linkPoints;
    // Cleared together with m_linkPoints, since distances measured over an earlier graph need not
    // hold for the new one.
    std::map<LinkTriples, double> m_linkDistanceCache;
    PointI m_currentPoint{0, 0};
    // Copied in by the owning object before the outlines are read.
    int m_coordDivide = 1;
    ShapeListObjects::CShapeList* m_shapeList = nullptr;
    bool m_tramlinePackingPass = false;
    bool m_areaPackingPass = false;

    // Breadth-first group numbers (from 0) of the first count nodes of a graph.
    static std::vector<int> LabelGroups(CGraphAlgorithms& graph, size_t count);

private:
    mutable std::vector<uint8_t> m_branchMarks; // scratch of IsBranchSignificant, all clear between calls
    // Pointer arithmetic, valid only for a pointer to an element of m_triangles and not for a copy
    // of a triangle.
    int TriangleIndex(const CTriangleEx* triangle) const { return int(triangle - m_triangles.data()); }
    // Falls back to the defaults when m_parameters is null, so callers need no check.
    const COutlineToSatin::CParameters& Params() const;
};

} // namespace QorSoftware
