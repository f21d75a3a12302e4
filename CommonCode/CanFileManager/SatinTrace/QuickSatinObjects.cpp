// The object half of the quick satin engine: one route through every path, walked
// into pieces that are merged into objects appended in sewing order.
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/PointEditing.h"
#include "CanFileManager/SatinTrace/QuickSatinImpl.h"
#include "CanFileManager/SatinTrace/SatinTrace.h"
#include "CanFileManager/ShapeList.h"
#include "Maths/FastModulo.h"
#include "Maths/LinePrimitives.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>
#include <numeric>

namespace QorSoftware {

namespace {

using ShapeListObjects::PointTypeView;

// Turns the traced paths into sewing objects appended to a shape list. CreateCanObjects picks a
// start and an end path, tries several seeded routes through the path graph, keeps the least
// repetitive one and walks it, choosing a direction and a stitch kind at each visit. Walked pieces
// wait in a queue that holds one kind at a time; when the kind changes or a satin line bends too
// sharply, the queue is fused into one object. The current position and the visit counts carry
// state from step to step, so pieces have to be added in route order.
constexpr int32_t kCornerType = 1;
// Points nearer than this to the join or the anchor are taken as the same point.
constexpr double kJoinReach = 3.0;
// Satin pieces are compared by their directions over more than this many pixels...
constexpr double kSatinDirectionReach = 5.0;
// ...and joined only while the signed squared cosine stays below this (a bend under 20°).
constexpr double kSatinJoinCosine = -0.883;
// Starts both route scores, so that the first attempt replaces it.
constexpr int32_t kNoCount = 2147483647;
// The linear congruential step of the route shuffle.
constexpr uint32_t kShuffleMultiplier = 1664525u;
constexpr uint32_t kShuffleIncrement = 1013904223u;

// How a trace type sews a path that the route crosses from end to end on its last visit: the kind
// for that crossing, and whether it is sewn at once. Without direct, an unvisited path is first
// covered in running stitches.
struct TraceWalk {
    CQuickSatin_Impl::StitchType_t through;
    bool direct;
};

// Types 0, 3 and the unset -1 share the default; what tells them apart is the switch in
// CreateCanObjects for paths left by the end they were entered from.
TraceWalk WalkFor(int32_t traceType)
{
    switch (traceType) {
    case 1:
        return {CQuickSatin_Impl::StitchTriple, false};
    case 2:
        return {CQuickSatin_Impl::StitchSatinLine, true};
    case 4:
        return {CQuickSatin_Impl::StitchMotif, true};
    default:
        return {CQuickSatin_Impl::StitchRunning, false};
    }
}

PointI Midpoint(PointI a, PointI b)
{
    // The sums are 64-bit so that large coordinates cannot overflow. The half is dropped towards
    // zero: 10 and 11 give 10, -10 and -11 give -10.
    return {int32_t((int64_t(a.x) + b.x) / 2), int32_t((int64_t(a.y) + b.y) / 2)};
}

double Distance(PointI a, PointI b) { return Maths::DistanceBetween2Points(a, b); }

// The last point of the list's last object, when there is one.
const PointI* Anchor(const ShapeListObjects::CShapeList& list)
{
    if (list.empty() || !list.entries().back() || !list.entries().back()->object)
        return nullptr;
    // The pointer is borrowed from the list's object, so it is to be read before the list changes.
    return list.entries().back()->object->GetLastPoint(nullptr);
}

// position[p] follows where path p stands in the order; modulo[r] takes remainders by r.
void Shuffle(std::vector<int32_t>& order, std::vector<int32_t>& position, uint32_t& seed,
             const std::vector<Maths::CFastModulo>& modulo)
{
    if (order.size() < 2)
        return;
    // Each step draws one of the r entries not yet placed, so modulo must reach index
    // order.size(). With order 0, 1, 2 and seed 0, the first value 1013904223 leaves 1 by 3 and
    // gives 1, 0, 2; the next value is even, leaves 0 by 2 and changes nothing.
    for (size_t q = 0; q + 1 < order.size(); ++q) {
        const size_t r = order.size() - q;
        // Wraps modulo 2^32 and is handed back to the caller, so later shuffles continue the
        // sequence and an equal starting seed repeats it.
        seed = seed * kShuffleMultiplier + kShuffleIncrement;
        const uint32_t j = modulo[r](seed);
        if (j != 0) {
            std::swap(order[q], order[q + j]);
            position[size_t(order[q])] = int32_t(q);
            position[size_t(order[q + j])] = int32_t(q + j);
        }
    }
}

} // namespace

// Sews a path on its last visit in the route; earlier visits merely lead across it. The kind
// depends on whether the route leaves by the far end or by the end it came in at.
void CQuickSatin_Impl::CreateCanObjects(ShapeListObjects::CShapeList& list, PointI start, PointI end)
{
    if (m_paths.empty())
        return;
    // A start not given begins at the first path; an end not given ends where the
    // sewing began.
    if (SatinTrace::IsUnset(start))
        start = m_paths.front().empty() ? PointI{} : m_paths.front().front();
    if (SatinTrace::IsUnset(end))
        end = start;
    int32_t startPath = ClosestPathIndex(start, nullptr);
    if (startPath < 0)
        startPath = 0;
    PointI endPoint = end;
    int32_t endPath = ClosestPathIndex(end, &endPoint);
    if (endPath < 0)
        endPath = 0;

    const size_t n = m_paths.size();
    m_controlPoints.resize(n);
    m_pointTypes.resize(n);
    // The route search uses path indices as graph nodes, so a differing count means the graph has
    // to be built for these paths first.
    if (size_t(m_graph->GetNumberOfNodes()) != n)
        FindPathDivivirivity();

    std::vector<int32_t> route;
    GetRouteThruPathsWithOpt(startPath, endPath, route, kRouteMinAttempts, kRouteMaxAttempts);
    m_current = start;
    m_visits.assign(n, 0);

    std::vector<size_t> lastVisit(n, 0);
    // Later entries overwrite earlier ones: the route 0, 1, 0 leaves 2 for path 0 and 1 for path
    // 1.
    for (size_t k = 0; k < route.size(); ++k)
        lastVisit[size_t(route[k])] = k;
    const TraceWalk walk = WalkFor(traceType);

    for (size_t k = 0; k < route.size();) {
        const int32_t p = route[k];
        const Path& path = m_paths[size_t(p)];
        if (path.empty()) {
            ++k;
            continue;
        }
        // The path is entered at the end nearer the current position. A tie, as on a closed path,
        // gives false and runs from back to front.
        const bool forward = Distance(m_current, path.front()) < Distance(m_current, path.back());
        PointI junction = endPoint;
        if (k + 1 < route.size()) {
            // Junctions are looked up by the ordered pair of paths; without an entry, and for the
            // last path of the route, the end point decides the exit.
            const auto it = m_junctions.find({p, route[k + 1]});
            if (it != m_junctions.end())
                junction = it->second;
        }
        // True when the exit lies opposite the entry. Entered at the front with the junction by
        // the back, both sides are true; with the junction by the front, they differ.
        const bool through = forward == (Distance(junction, path.back()) <= Distance(junction, path.front()));

        // A later visit will sew this path. Until then it is crossed in running stitches, or
        // skipped when the route leaves where it entered and no travel is needed.
        if (lastVisit[size_t(p)] > k) {
            if (through)
                AddStitchesAlongPath(list, p, forward, StitchRunning);
            ++k;
            continue;
        }
        if (through && !walk.direct && m_visits[size_t(p)] == 0) {
            // Travel over first, then sew it out and back from the far end.
            AddStitchesAlongPath(list, p, forward, StitchRunning);
            // Flushed so that the travel stays apart from running stitches that may follow. As k
            // is not advanced, the same entry comes round with the position at the far end:
            // forward flips, through turns false and the switch sews the return. For type 1 that
            // is running back and triple out again, ending where the route goes on.
            CompletePendingMerges(list);
            continue;
        }
        // Reached by the direct kinds at once, and by the others when earlier visits have already
        // laid running stitches here.
        if (through) {
            AddStitchesAlongPath(list, p, forward, walk.through);
        } else {
            switch (traceType) {
            case 0:
                // A double stitch ends where it began, which is the end the route leaves by.
                AddStitchesAlongPath(list, p, forward, StitchDouble);
                break;
            case 1:
                AddStitchesAlongPath(list, p, forward, StitchRunning);
                // Out in running stitches and back in the final kind, so the position is again at
                // the entry end. Types 2 and 4 work the same way.
                AddStitchesAlongPath(list, p, !forward, StitchTriple);
                break;
            case 2:
                AddStitchesAlongPath(list, p, forward, StitchRunning);
                AddStitchesAlongPath(list, p, !forward, StitchSatinLine);
                break;
            case 3:
                // Running stitches from an earlier crossing are enough for this type, so nothing
                // is laid on top of them.
                if (m_visits[size_t(p)] == 0)
                    AddStitchesAlongPath(list, p, forward, StitchDouble);
                break;
            case 4:
                AddStitchesAlongPath(list, p, forward, StitchRunning);
                AddStitchesAlongPath(list, p, !forward, StitchMotif);
                break;
            default:
                break;
            }
        }
        ++k;
    }
    CompletePendingMerges(list);
}

// Uses the attempt number as the seed, so equal input gives an equal route. With maxAttempts at
// zero or below, route is left as it was.
void CQuickSatin_Impl::GetRouteThruPathsWithOpt(int32_t startPath, int32_t endPath, std::vector<int32_t>& route,
                                                int32_t minAttempts, int32_t maxAttempts)
{
    if (maxAttempts <= 0)
        return;
    int32_t bestMax = kNoCount;
    size_t bestLength = size_t(kNoCount);
    std::vector<int32_t> candidate;
    std::vector<int32_t> occurrences(m_paths.size());
    for (int32_t i = 0; i < maxAttempts; ++i) {
        GetRouteThruPaths(startPath, endPath, candidate, i);
        std::fill(occurrences.begin(), occurrences.end(), 0);
        int32_t m = 0;
        for (int32_t p : candidate)
            if (p >= 0 && size_t(p) < occurrences.size())
                m = std::max(m, ++occurrences[size_t(p)]);
        // The count of the most repeated path weighs first, the length second: 2 repeats in 30
        // entries beat 3 in 20, and are beaten by 2 in 25.
        if (m < bestMax || (candidate.size() < bestLength && m <= bestMax)) {
            bestMax = m;
            bestLength = candidate.size();
            route = candidate;
        }
        // With minAttempts at 8 the earliest stop is after the ninth attempt. A best count of 1
        // does not stop the search, which then runs to maxAttempts.
        if (bestMax == 2 && i >= minAttempts)
            break;
    }
}

// Builds the route greedily: from the current path to the nearest unvisited one, with the paths
// between them, until none can be reached, and then on to endPath. An invalid start gives an empty
// route.
void CQuickSatin_Impl::GetRouteThruPaths(int32_t startPath, int32_t endPath, std::vector<int32_t>& route,
                                         int32_t seed)
{
    route.clear();
    const size_t n = m_paths.size();
    if (n == 0 || startPath < 0 || size_t(startPath) >= n)
        return;
    std::vector<bool> visited(n, false);
    std::vector<int32_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    // The order is still the identity here, so its copy is also its inverse.
    std::vector<int32_t> position(order);
    // Every shuffle takes remainders by n, n - 1, ..., 2.
    std::vector<Maths::CFastModulo> modulo(n + 1);
    for (size_t r = 1; r <= n; ++r)
        modulo[r] = Maths::CFastModulo(uint32_t(r));
    std::vector<int32_t> sequence{startPath};
    uint32_t shuffleSeed = uint32_t(seed);
    bool finalMode = false;

    // The unvisited path the search reached at the lowest cost, the earliest in the
    // shuffled order among equals; only the reached paths can qualify.
    const auto chooseNearest = [&]() -> int32_t {
        int32_t target = -1;
        int32_t best = CGraphAlgorithms::CostUndef();
        for (uint64_t reached : m_graph->GetReachedNodes()) {
            const int32_t q = int32_t(reached);
            if (visited[size_t(q)])
                continue;
            const int32_t cost = m_graph->GetCost(reached);
            if (cost < best || (cost == best && position[size_t(q)] < position[size_t(target)])) {
                best = cost;
                target = q;
            }
        }
        return target;
    };

    std::vector<int32_t> step;
    for (;;) {
        const int32_t cur = sequence.back();
        visited[size_t(cur)] = true;
        int32_t target = -1;
        const bool wasFinal = finalMode;
        if (finalMode) {
            m_graph->BreadthFirstSearch(uint64_t(cur), kUnlimitedDepth);
            target = endPath;
        } else {
            // The search stays within three steps first and widens to the whole graph only when no
            // unvisited path turns up there.
            m_graph->BreadthFirstSearch(uint64_t(cur), kRouteNearDepth);
            Shuffle(order, position, shuffleSeed, modulo);
            target = chooseNearest();
            if (target < 0) {
                m_graph->BreadthFirstSearch(uint64_t(cur), kUnlimitedDepth);
                Shuffle(order, position, shuffleSeed, modulo);
                target = chooseNearest();
            }
            if (target < 0) {
                // Nothing unvisited can be reached. The next turn starts from the same path, heads
                // for endPath and ends the loop.
                finalMode = true;
                continue;
            }
        }
        step.clear();
        // The steps come out from the target backwards, hence the reverse walk. Paths crossed on
        // the way count as visited too and are not sought again.
        m_graph->GetReverseRoute(uint64_t(cur), uint64_t(target), std::back_inserter(step));
        for (auto it = step.rbegin(); it != step.rend(); ++it) {
            sequence.push_back(*it);
            visited[size_t(*it)] = true;
        }
        if (wasFinal)
            break;
    }
    // Drops only neighbouring repeats, such as a final step made while already on endPath. A path
    // returned to later stays, and is what the attempts are scored by.
    sequence.erase(std::unique(sequence.begin(), sequence.end()), sequence.end());
    route = std::move(sequence);
}

void CQuickSatin_Impl::AddStitchesAlongPath(ShapeListObjects::CShapeList& list, int32_t p, bool forward,
                                            StitchType_t kind)
{
    const size_t index = size_t(p);
    if (m_controlPoints.size() <= index) {
        m_controlPoints.resize(index + 1);
        m_pointTypes.resize(index + 1);
    }
    if (m_visits.size() <= index)
        m_visits.resize(index + 1, 0);
    const Path& pixels = m_paths[index];
    std::vector<PointI>& cached = m_controlPoints[index];
    std::vector<int32_t>& cachedTypes = m_pointTypes[index];
    // The control points are worked out once per path and reused while present, so the pixels and
    // the reduction setting must be final before the first call.
    if (cached.empty()) {
        if (controlPointReduction)
            Maths::GetControlPointsFromPixelLine(pixels.data(), int(pixels.size()), cached, cachedTypes,
                                                 *controlPointReduction, nullptr);
        else {
            cached = pixels;
            cachedTypes.assign(pixels.size(), kCornerType);
        }
    }
    if (cached.empty())
        return;
    // Copied because the cache keeps the forward order, which the reversal would spoil for later
    // visits.
    std::vector<PointI> points = cached;
    std::vector<int32_t> types = cachedTypes;
    types.resize(points.size(), kCornerType);
    if (!forward) {
        std::reverse(points.begin(), points.end());
        std::reverse(types.begin(), types.end());
    }
    AddMergeObject(list, points.data(), types.data(), int32_t(points.size()), kind);
    // The next path's direction is chosen from this position, so it has to match where the needle
    // really stops.
    m_current = kind == StitchDouble ? points.front() : points.back();
    // Adds the passes laid over the path. Satin and motif leave the count unchanged.
    if (kind == StitchRunning)
        m_visits[index] += 1;
    else if (kind == StitchDouble)
        m_visits[index] += 2;
    else if (kind == StitchTriple)
        m_visits[index] += 3;
}

void CQuickSatin_Impl::AddMergeObject(ShapeListObjects::CShapeList& list, const PointI* points, const int32_t* types,
                                      int32_t count, StitchType_t kind)
{
    if (count <= 0 || points == nullptr || types == nullptr)
        return;
    if (!m_pendingMerges.empty()) {
        const CanObjectData& last = m_pendingMerges.back();
        // A double stitch returns to its start and cannot run on into the next piece, so it gets
        // an object of its own.
        if (last.kind != kind || kind == StitchDouble) {
            CompletePendingMerges(list);
        } else if (kind == StitchSatinLine) {
            PointI forwardDir{};
            // The direction is taken to the first point more than 5 away, so that single pixel
            // steps do not sway it. A piece that stays nearer keeps a zero direction and is not
            // joined.
            for (int32_t k = 1; k < count; ++k)
                if (Distance(points[0], points[k]) > kSatinDirectionReach) {
                    forwardDir = {points[k].x - points[0].x, points[k].y - points[0].y};
                    break;
                }
            bool joins = false;
            const std::vector<PointI>& lp = last.points;
            if (lp.size() >= 2 && (forwardDir.x != 0 || forwardDir.y != 0)) {
                const PointI tail = lp.back();
                for (size_t k = lp.size() - 1; k-- > 0;)
                    if (Distance(tail, lp[k]) > kSatinDirectionReach) {
                        const PointI ahead{tail.x + forwardDir.x, tail.y + forwardDir.y};
                        // Measured at the tail, a straight continuation gives -1. A bend of 10°
                        // gives about -0.97 and joins; one of 30° gives -0.75 and starts a new
                        // object.
                        joins = Maths::SignedDotProductSquared(lp[k], tail, ahead) < kSatinJoinCosine;
                        break;
                    }
            }
            if (!joins)
                CompletePendingMerges(list);
        }
    }
    CanObjectData piece;
    piece.kind = kind;
    piece.points.assign(points, points + count);
    piece.types.assign(types, types + count);
    m_pendingMerges.push_back(std::move(piece));
}

void CQuickSatin_Impl::CompletePendingMerges(ShapeListObjects::CShapeList& list)
{
    if (m_pendingMerges.empty())
        return;
    std::vector<PointI> points;
    std::vector<int32_t> types;
    for (const CanObjectData& piece : m_pendingMerges) {
        if (piece.points.empty())
            continue;
        if (points.empty()) {
            points = piece.points;
            types = piece.types;
            continue;
        }
        const PointI first = piece.points.front();
        bool removedAny = false;
        PointI removed;
        // The two ends become one point. With (10, 10) and (12, 11), about 2.2 apart, the old end
        // is removed and the new start moved to (11, 10), keeping the new piece's type. Ends
        // further apart both stay.
        if (Distance(first, points.back()) < kJoinReach) {
            removed = points.back();
            removedAny = true;
            points.pop_back();
            types.pop_back();
        }
        const size_t join = points.size();
        points.insert(points.end(), piece.points.begin(), piece.points.end());
        types.insert(types.end(), piece.types.begin(), piece.types.end());
        if (removedAny && removed != first)
            points[join] = Midpoint(removed, first);
    }
    // The queued pieces share one kind, so the first speaks for them. It is read before the queue
    // is cleared, and the queue is cleared even when a lone point yields no object.
    const StitchType_t kind = m_pendingMerges.front().kind;
    m_pendingMerges.clear();
    if (points.size() < 2)
        return;
    // Starting exactly on the previous object's last point closes a gap of less than 3.
    if (const PointI* anchor = Anchor(list); anchor != nullptr && Distance(points.front(), *anchor) < kJoinReach)
        points.front() = *anchor;

    const PointTypeView view(types.data());
    const int32_t count = int32_t(points.size());
    std::unique_ptr<ShapeListObjects::MyObject> object;
    switch (kind) {
    case StitchSatinLine: {
        auto satin = std::make_unique<ShapeListObjects::SSatinLine>(points.data(), view, count, uint32_t(satinWidth),
                                                                    uint32_t(satinDensity));
        satin->underlay = satinUnderlay != 0;
        object = std::move(satin);
        break;
    }
    case StitchRunning: {
        auto line = std::make_unique<ShapeListObjects::SRunningStitch>();
        ShapeListObjects::SetLinePointsImpl(*line, points.data(), view, count);
        line->stitchLength = uint32_t(runningStitchLength);
        object = std::move(line);
        break;
    }
    case StitchDouble: {
        auto line = std::make_unique<ShapeListObjects::SDoubleStitch>();
        ShapeListObjects::SetLinePointsImpl(*line, points.data(), view, count);
        line->stitchLength = uint32_t(runningStitchLength);
        object = std::move(line);
        break;
    }
    case StitchTriple: {
        auto line = std::make_unique<ShapeListObjects::STripleStitch>();
        ShapeListObjects::SetLinePointsImpl(*line, points.data(), view, count);
        line->stitchLength = uint32_t(runningStitchLength);
        object = std::move(line);
        break;
    }
    case StitchMotif: {
        auto motif = std::make_unique<ShapeListObjects::SMotifLine>(points.data(), view, count);
        motif->SetParameters(motifParams);
        motif->isSingleRun = motifParams.motifStitchType == 0;
        object = std::move(motif);
        break;
    }
    }
    if (!object)
        return;
    object->SetDirty(true);
    // Kept because object is empty once ownership has moved to the list.
    ShapeListObjects::MyObject* raw = object.get();
    list.push_back(std::move(object));
    raw->SetDirty(true);
}

} // namespace QorSoftware
