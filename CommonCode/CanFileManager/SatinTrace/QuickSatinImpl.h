#pragma once
// The engine of the quick satin tracer: junction clusters collapsed to nodes, the
// skeleton followed into centre-line paths, spurs removed, the paths split at the start
// and end and joined into one graph; then one route through every path walked into
// objects appended in sewing order. Paths are referred to by their index in the queue.
#include "CanFileManager/LineObjects.h"
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Maths/ControlPointFitting.h"
#include "Maths/GraphAlgorithms.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace ShapeListObjects {
class CShapeList;
}

namespace QorSoftware {

using CommonTypes::PointI;
using CommonTypes::RectI;
using CommonTypes::SizeI;

class CQuickSatin_Impl {
public:
    enum StitchType_t : int32_t {
        StitchSatinLine = 0,
        StitchRunning = 1,
        StitchDouble = 2, // returns to where it started
        StitchTriple = 3,
        StitchMotif = 4,
    };

    struct CanObjectData {
        StitchType_t kind = StitchRunning;
        std::vector<PointI> points;
        std::vector<int32_t> types;
    };

    using Path = std::vector<PointI>;
    using PairLess = std::less<std::pair<int32_t, int32_t>>;

    // Paths shorter than this with a free end are spurs.
    static constexpr size_t kSpurPoints = 5;
    // Both parts of a split keep at least this many points.
    static constexpr size_t kMinSplitPart = 9;
    // Depth of a search that reaches every node.
    static constexpr int32_t kUnlimitedDepth = 1073741824;
    static constexpr int32_t kRouteNearDepth = 3;
    static constexpr int32_t kRouteMinAttempts = 8;
    static constexpr int32_t kRouteMaxAttempts = 32;

    CQuickSatin_Impl();
    virtual ~CQuickSatin_Impl();
    CQuickSatin_Impl(const CQuickSatin_Impl&) = delete;
    CQuickSatin_Impl& operator=(const CQuickSatin_Impl&) = delete;

    // Paths (Skeleton nodes and paths).
    static uint8_t TransformPixel(uint8_t pixel) { return pixel != 0 ? 1 : 0; }
    bool GetPaths(const uint8_t* map, RectI box, SizeI mapSize, int32_t maxJunctions);
    void DetermineInterconnectedNodes(const uint8_t* counts, SizeI mapSize);
    void DespikeNodes();
    void OffsetPaths(SizeI offset);
    bool FindClosestPathToPoint(PointI p, std::deque<Path>::iterator& path, Path::iterator& point);
    void SplitClosestPath(PointI p);
    void FindPathDivivirivity();
    void TryToFixDivivirivity();
    // The group-by-group joining as written: every round rescans all pairs. The oracle
    // of TryToFixDivivirivity, which joins the same pairs in the same order.
    void TryToFixDivivirivityPlain();

    // Objects.
    void CreateCanObjects(ShapeListObjects::CShapeList& list, PointI start, PointI end);
    void GetRouteThruPathsWithOpt(int32_t startPath, int32_t endPath, std::vector<int32_t>& route,
                                  int32_t minAttempts, int32_t maxAttempts);
    void GetRouteThruPaths(int32_t startPath, int32_t endPath, std::vector<int32_t>& route, int32_t seed);
    void AddStitchesAlongPath(ShapeListObjects::CShapeList& list, int32_t path, bool forward, StitchType_t kind);
    void AddMergeObject(ShapeListObjects::CShapeList& list, const PointI* points, const int32_t* types, int32_t count,
                        StitchType_t kind);
    void CompletePendingMerges(ShapeListObjects::CShapeList& list);
    void TraceVector(std::vector<int32_t>&) {}

    // Settings.
    int32_t traceType = -1;
    int32_t runningStitchLength = 20;
    int32_t satinWidth = 20;
    int32_t satinDensity = 4;
    int32_t satinUnderlay = 0;
    optional<Maths::ReduceControlPointsPrecision> controlPointReduction{Maths::ReduceControlPointsPrecision::Medium};
    ShapeListObjects::MotifParameters::MotifLineParams motifParams = DefaultMotifParams();

    // State, readable by the tracer and tests.
    std::deque<Path>& Paths() { return m_paths; }
    const std::deque<Path>& Paths() const { return m_paths; }
    const std::vector<std::pair<PointI, PointI>>& Spikes() const { return m_spikes; }
    const std::map<PointI, PointI, CommonTypes::LessXY>& Nodes() const { return m_nodes; }
    const std::map<std::pair<int32_t, int32_t>, PointI>& Junctions() const { return m_junctions; }
    CGraphAlgorithms& Graph() { return *m_graph; }
    PointI CurrentPosition() const { return m_current; }
    void SetCurrentPosition(PointI p) { m_current = p; }

    static ShapeListObjects::MotifParameters::MotifLineParams DefaultMotifParams();

private:
    // Group labels of the paths by graph reachability; the number of groups.
    int32_t LabelGroups(std::vector<int32_t>& labels);
    void JoinPaths(int32_t i, int32_t j, PointI junction);
    // The nearest pair of ends of paths i and j: the squared distance and their midpoint.
    std::pair<int64_t, PointI> NearestEnds(int32_t i, int32_t j) const;
    int32_t ClosestPathIndex(PointI p, PointI* nearest) const;

    std::deque<Path> m_paths;
    std::vector<std::pair<PointI, PointI>> m_spikes;
    std::unique_ptr<CGraphAlgorithms> m_graph;
    PointI m_current;
    std::map<std::pair<int32_t, int32_t>, PointI> m_junctions;
    std::deque<CanObjectData> m_pendingMerges;
    std::vector<int32_t> m_visits;
    std::vector<std::vector<PointI>> m_controlPoints;
    std::vector<std::vector<int32_t>> m_pointTypes;
    std::map<PointI, PointI, CommonTypes::LessXY> m_nodes;
};

} // namespace QorSoftware
