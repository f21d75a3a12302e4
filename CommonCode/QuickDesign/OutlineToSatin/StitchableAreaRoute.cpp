// The route through the sub-regions, from the one nearest the entry point to the one
// nearest the exit point, and the dispatch of every visit to the object makers.
#include "QuickDesign/OutlineToSatin/StitchableArea.h"

#include "CanFileManager/CreateStitches/CreateStitchesContext.h"
#include "CanFileManager/ShapeList.h"
#include "Maths/GraphAlgorithms.h"
#include "Maths/LinePrimitives.h"
#include "Maths/MathsFns.h"

#include <algorithm>
#include <limits>

namespace QorSoftware {

using CommonTypes::PointI;

namespace {
constexpr size_t kPassRouteReserve = 100;
// The numeric order is the stitching order, because StitchShape counts through the values: both
// packings come before the satin.
enum RoutePass { TramlinePass = 0, AreaPackingPass = 1, SatinPass = 2 };
} // namespace

// Builds the route pass by pass, gives every visit a type and then has the objects made. start and
// end are compared with the points after these have been divided, so they must already be in
// reduced units. If the division into regions fails or no region has vertices, nothing is added to
// the list.
void CStitchableArea::StitchShape(ShapeListObjects::CShapeList& list, const PointI& start, const PointI& end,
                                  bool connect)
{
    using CommonTypes::operator/;
    const int divisor = std::max(m_coordDivide, 1);
    for (auto& p : m_points)
        p = p / divisor;
    // The points are now reduced in place, so the divisor becomes 1 and later divisions, or a
    // second call, do not shrink them again.
    m_coordDivide = 1;
    if (!GetDivivirivity())
        return;
    const int startArea = GetClosestArea(start);
    const int endArea = GetClosestArea(end);
    if (startArea < 0)
        return;
    std::vector<StitchRouteNode> full, pass;
    pass.reserve(kPassRouteReserve);
    for (int p = TramlinePass; p <= SatinPass; ++p) {
        if ((p == TramlinePass && !m_tramlinePackingPass) || (p == AreaPackingPass && !m_areaPackingPass))
            continue;
        pass.clear();
        // Only the satin pass has to finish in the end area; -1 leaves out that last leg for the
        // packing passes.
        GetRouteThruShape(startArea, p == SatinPass ? endArea : -1, pass);
        // An area can be visited several times in one pass. The packing passes hand over the route
        // from its start, the satin pass from its end, so there the later visits are met first.
        // Nodes still unassigned afterwards become travel.
        if (p == TramlinePass)
            StitchRouteNode::SetFirstNodeType(pass.begin(), pass.end(), StitchRouteNode::TramlinePacking);
        else if (p == AreaPackingPass)
            StitchRouteNode::SetFirstNodeType(pass.begin(), pass.end(), StitchRouteNode::AreaPacking);
        else
            StitchRouteNode::SetFirstNodeType(pass.rbegin(), pass.rend(), StitchRouteNode::Satin);
        for (auto& node : pass)
            if (node.type == StitchRouteNode::Unassigned)
                node.type = StitchRouteNode::Travel;
        full.insert(full.end(), pass.begin(), pass.end());
    }
    AddShapesForRoute(list, start, end, full, connect);
    if (m_parameters && m_parameters->createStitches) {
        auto context = ShapeListObjects::ICreateStitchesContext::MakeDefault(
            1.0, 1.0, ShapeListObjects::DefaultFeltingNeedleLength());
        // Runs over the whole list, including objects that were in it before this call.
        for (const auto& entry : list.entries())
            if (entry && entry->object)
                entry->object->CreateStitches(*context);
    }
}

// Goes by the nearest vertex, not by which region contains the point. Regions sharing that vertex
// tie, and the lower index wins. Returns -1 if no region has vertices.
int CStitchableArea::GetClosestArea(const PointI& point) const
{
    double best = std::numeric_limits<double>::max();
    int result = -1;
    for (size_t i = 0; i < m_regionVertices.size(); ++i) {
        double nearest = std::numeric_limits<double>::max();
        bool any = false;
        for (int v : m_regionVertices[i]) {
            const double d = Maths::DistanceBetween2Points(m_points[size_t(v)], point);
            if (!any || d < nearest) {
                nearest = d;
                any = true;
            }
        }
        if (any && nearest < best) {
            best = nearest;
            result = int(i);
        }
    }
    return result;
}

// Greedy tour of all regions that can be reached: it goes to the cheapest unvisited region,
// records every region passed on the way, and repeats. With region 0 in the middle of 1, 2 and 3,
// a start at 0 can give 0, 1, 0, 2, 0, 3. If endArea is 1, then 0, 1 follow.
void CStitchableArea::GetRouteThruShape(int startArea, int endArea, std::vector<StitchRouteNode>& route)
{
    if (!m_regionGraph || startArea < 0)
        return;
    const size_t count = m_regionTriangles.size();
    route.push_back({startArea, StitchRouteNode::Unassigned});
    std::vector<int> visits(count, 0);
    visits[size_t(startArea)] = 1;
    std::vector<size_t> graphRoute;
    auto appendRoute = [&](size_t from, size_t to) {
        graphRoute.clear();
        m_regionGraph->GetReverseRoute(from, to, std::back_inserter(graphRoute));
        // Listed target first: walk it backwards, skipping from itself.
        for (size_t k = graphRoute.size(); k-- > 0;) {
            if (k == graphRoute.size() - 1)
                continue;
            route.push_back({int32_t(graphRoute[k]), StitchRouteNode::Unassigned});
            ++visits[graphRoute[k]];
        }
    };
    for (;;) {
        const size_t current = size_t(route.back().area);
        // The search has to be repeated from each new position, since the costs read below are
        // distances from its starting region.
        m_regionGraph->BreadthFirstSearch(current, kSearchDepthLimit);
        int bestCost = CGraphAlgorithms::CostUndef();
        std::vector<size_t> list;
        for (size_t i = 0; i < count; ++i) {
            if (visits[i] != 0)
                continue;
            const int c = m_regionGraph->GetCost(i);
            if (c < bestCost) {
                bestCost = c;
                // A cheaper region discards the list so far; equally cheap ones are collected for
                // the choice below.
                list.assign(1, i);
            } else if (c == bestCost && c != CGraphAlgorithms::CostUndef()) {
                list.push_back(i);
            }
        }
        // All remaining regions are visited or out of reach. Otherwise each round marks at least
        // one new region, so the loop ends.
        if (bestCost == CGraphAlgorithms::CostUndef() || list.empty())
            break;
        const size_t next = route.size() >= 2 ? ChooseBestNextNode(current, list) : list.front();
        appendRoute(current, next);
    }
    if (endArea != -1 && route.back().area != endArea) {
        const size_t last = size_t(route.back().area);
        m_regionGraph->BreadthFirstSearch(last, kSearchDepthLimit);
        if (m_regionGraph->GetCost(size_t(endArea)) != CGraphAlgorithms::CostUndef())
            appendRoute(last, size_t(endArea));
    }
}

// Finds the candidate with the shortest exact travel while computing as few exact distances as
// possible. Straight lines serve as lower bounds, tried in ascending order. With estimates 10, 14
// and 20 and an exact 13 for the first, 14 already exceeds 13 and the search stops. candidates
// must not be empty, since the 0 returned then is also a valid region number.
size_t CStitchableArea::ChooseBestNextNode(size_t from, const std::vector<size_t>& candidates)
{
    auto routeTo = [&](size_t c) {
        std::vector<size_t> r;
        m_regionGraph->GetReverseRoute(from, c, std::back_inserter(r));
        return r;
    };
    std::vector<std::pair<double, size_t>> estimates;
    for (size_t c : candidates)
        estimates.emplace_back(EstimateTravelDistance(routeTo(c)), c);
    std::sort(estimates.begin(), estimates.end());
    double best = std::numeric_limits<double>::max();
    size_t answer = 0;
    for (const auto& [estimate, c] : estimates) {
        if (best < estimate)
            break;
        const double exact = GetTravelDistance(routeTo(c));
        if (exact < best) {
            best = exact;
            answer = c;
        }
    }
    return answer;
}

// Length of the crossing of area b, from its link with a to its link with c. The estimate is the
// straight line between the links; otherwise the travelling route is measured and cached. The
// three must be neighbours on a route, because operator[] would create a default point for an
// unknown pair.
double CStitchableArea::GetLinkDistance(size_t a, size_t b, size_t c, bool estimate)
{
    const PointI p1 = m_linkPoints[{int(a), int(b)}];
    const PointI p2 = m_linkPoints[{int(b), int(c)}];
    if (estimate)
        return Maths::DistanceBetween2Points(p1, p2);
    // a and c are put in order so that both directions of a crossing share one cache entry.
    const LinkTriples key{std::min(a, c), b, std::max(a, c)};
    if (const auto it = m_linkDistanceCache.find(key); it != m_linkDistanceCache.end())
        return it->second;
    std::vector<PointI> points;
    std::vector<int> types;
    double sum = 0;
    if (GetTravellingRoute(int(b), p1, p2, points, types))
        for (size_t i = 1; i < points.size(); ++i)
            sum += Maths::DistanceBetween2Points(points[i - 1], points[i]);
    m_linkDistanceCache[key] = sum;
    return sum;
}

// Sums the crossings of the areas between the two ends. Route 4, 2, 7, 9 counts the crossing of 2
// from 4 to 7 and of 7 from 2 to 9. A route of two areas has none and gives 0.
double CStitchableArea::EstimateTravelDistance(const std::vector<size_t>& route)
{
    double sum = 0;
    for (size_t i = 2; i < route.size(); ++i)
        sum += GetLinkDistance(route[i - 2], route[i - 1], route[i], true);
    return sum;
}

// Same sum over the measured crossings; the cache keeps repeated calls from routing the same
// crossing again.
double CStitchableArea::GetTravelDistance(const std::vector<size_t>& route)
{
    double sum = 0;
    for (size_t i = 2; i < route.size(); ++i)
        sum += GetLinkDistance(route[i - 2], route[i - 1], route[i], false);
    return sum;
}

// Turns each visit into objects, in route order, since each one starts from the m_currentPoint its
// predecessor left. The object makers write through m_shapeList, so it must be set before the
// loop.
void CStitchableArea::AddShapesForRoute(ShapeListObjects::CShapeList& list, const PointI& start, const PointI& end,
                                        const std::vector<StitchRouteNode>& route, bool divivir)
{
    m_shapeList = &list;
    // An empty list has no last point: the output begins at the entry point.
    m_currentPoint = list.empty() ? start : GetLastPoint(list);
    for (size_t i = 0; i < route.size(); ++i) {
        const int a = route[i].area;
        PointI exit = end;
        if (i + 1 < route.size() && route[i + 1].area != -1) {
            const int next = route[i + 1].area;
            // Two visits in a row to the same area happen where one pass ends in the area that
            // starts the next, as in a shape with a single region. There is no link to head for,
            // so the exit is the current position.
            if (next == a)
                exit = m_currentPoint;
            else if (const auto it = m_linkPoints.find({a, next}); it != m_linkPoints.end())
                exit = it->second;
            else
                exit = PointI{0, 0};
        }
        switch (route[i].type) {
        case StitchRouteNode::Satin: AddSatinObjects(a, exit, divivir); break;
        case StitchRouteNode::Travel: AddTravellingObjects(a, exit, divivir); break;
        // The packing makers take no exit point, so a travel through the same area must follow to
        // bring the thread to the exit.
        case StitchRouteNode::TramlinePacking:
            AddTramlinePacking(a, divivir);
            AddTravellingObjects(a, exit, divivir);
            break;
        case StitchRouteNode::AreaPacking:
            AddAreaPacking(a, divivir);
            AddTravellingObjects(a, exit, divivir);
            break;
        case StitchRouteNode::Unassigned: break;
        }
    }
}

} // namespace QorSoftware
