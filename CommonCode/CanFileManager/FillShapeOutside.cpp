// The route of the gradient passes: the tour of the ordinary fill cleaned of trips into
// the single points that row selection leaves, groups entered at the corner nearer the
// needle without tuck-ins, and travel along the groups' left or right edges.
#include "CanFileManager/FillShape.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace QorSoftware {

namespace {

constexpr int kTieKinds[7] = {6, 3, 5, 1, 7, 4, 8};
constexpr int kTieKindAtZero = 2;
constexpr double kTieSector = 45;

PointI LeftEdge(const ScanLineCenter& l) { return {l.x1, l.y}; }
PointI RightEdge(const ScanLineCenter& l) { return {l.x2, l.y}; }

// Left as a square because the sums are only compared. The subtraction is done in double, so large
// coordinates do not overflow.
double Squared(PointI a, PointI b)
{
    const double dx = double(a.x) - b.x, dy = double(a.y) - b.y;
    return dx * dx + dy * dy;
}


// The edge whose walk over the lines is shorter: costs from P over the given line order.
bool LeftIsCheaper(const ScanLineGroup& g, PointI p, const std::vector<int>& order)
{
    // Summing squares favours even walks: one step of 10 costs 100, two steps of 5 cost 50.
    double left = 0, right = 0;
    for (size_t m = 0; m < order.size(); ++m) {
        const ScanLineCenter& l = g.lines[size_t(order[m])];
        if (m == 0) {
            left += Squared(p, LeftEdge(l));
            right += Squared(p, RightEdge(l));
        } else {
            const ScanLineCenter& before = g.lines[size_t(order[m - 1])];
            left += Squared(LeftEdge(before), LeftEdge(l));
            right += Squared(RightEdge(before), RightEdge(l));
        }
    }
    // A tie goes to the right edge, and so does an empty order, where both sums stay 0.
    return left < right;
}

} // namespace

int FillShape::DecideTieStitchType(double angle)
{
    // fmod keeps the sign of its argument, so -90 stays -90 here and needs the added turn to
    // become 270.
    angle = std::fmod(angle, 360.0);
    if (angle < 0)
        angle += 360;
    // Adding half a sector centres the sectors on multiples of 45. For 90 this is int(112.5 / 45)
    // - 1 = 1, giving kind 3. For 350 it is int(372.5 / 45) - 1 = 7, past the table, and for 10 it
    // is -1; both give the kind at zero.
    const int i = int((angle + kTieSector / 2) / kTieSector) - 1;
    return i < 0 || i > 6 ? kTieKindAtZero : kTieKinds[i];
}

// True for a group of one row with zero width, a single point with nothing to sew. An index out of
// range gives false, so callers may pass one unchecked.
bool FillShape::IsTransitGroup(int group) const
{
    if (group < 0 || size_t(group) >= groups.size())
        return false;
    const ScanLineGroup& g = groups[size_t(group)];
    return g.lineCount == 1 && g.lines[0].x1 == g.lines[0].x2;
}

// Tells whether the node at i is a detour: the route comes back to the group it left. The first
// and last nodes never count, since they lack a neighbour on one side.
bool FillShape::IsNodeDeadEnd(int i) const
{
    if (i <= 0 || i >= int(route.size()) - 1)
        return false;
    const PathNode& a = route[size_t(i - 1)];
    const PathNode& b = route[size_t(i + 1)];
    // Both ends of a single-point group are the same place, so there the ends need not match.
    return a.group == b.group && (a.end == b.end || IsTransitGroup(a.group));
}

// Shortens the route in place and returns the number of nodes removed. The first loop merges
// repeated nodes of single-point groups and drops detours into them; the second then folds trips
// inside one group, including those that the first loop has just brought together.
int FillShape::OptimizeRouteGradientFill()
{
    const size_t before = route.size();
    auto erase = [&](int from, int count) {
        route.erase(route.begin() + from, route.begin() + from + count);
    };
    int i = 0;
    while (i < int(route.size())) {
        bool moved = false;
        while (i < int(route.size()) && IsTransitGroup(route[size_t(i)].group)) {
            bool changed = false;
            // A single point is passed through but never sewn, so LastSewnNode must not find it.
            route[size_t(i)].sew = 0;
            while (i + 1 < int(route.size()) && route[size_t(i + 1)].group == route[size_t(i)].group) {
                erase(i + 1, 1);
                changed = true;
            }
            // Here the earlier node survives, and its sew flag has not been cleared in this round.
            // Setting changed sends the loop round once more, which clears it.
            while (i >= 1 && route[size_t(i - 1)].group == route[size_t(i)].group) {
                erase(i, 1);
                --i;
                changed = true;
            }
            // Takes out the detour and the visit before it, keeping the later visit. With A, T, A
            // and i at T, only the second A is left and i points at it. The loop condition then
            // tests that node, as it may be a single point too.
            if (i >= 1 && IsNodeDeadEnd(i)) {
                erase(i - 1, 2);
                --i;
                continue;
            }
            if (!changed) {
                ++i;
                moved = true;
                break;
            }
        }
        // Steps on only if the inner loop has not done so already; otherwise a node would be
        // skipped.
        if (!moved)
            ++i;
    }
    // Trips to a group's other end and back. A sewing node in the middle is the group's
    // own sewing (a one-group tour that starts and ends at one end), which must stay.
    for (int k = 1; int(route.size()) > 2 && k < int(route.size()) - 1;) {
        PathNode& a = route[size_t(k - 1)];
        PathNode& b = route[size_t(k)];
        PathNode& c = route[size_t(k + 1)];
        // Nodes (5, 1), (5, 0), (5, 1) without sewing become the single node (5, 1). k stays put
        // after the cut, so the survivor is tried again with the nodes that follow it.
        if (a.group == b.group && b.group == c.group && b.sew == 0) {
            a.end = c.end;
            b.sew = 0;
            // The first node is about to be erased, so its sewing passes to the survivor.
            if (a.sew == 1)
                c.sew = 1;
            erase(k - 1, 2);
            continue;
        }
        ++k;
    }
    return int(before - route.size());
}

// Builds the route and hands back where the start and end points fall. The tour is rooted at the
// end point's group so that this group is sewn last. It is turned towards the start only if the
// two places differ, and shortened last because turning rewrites its beginning.
void FillShape::PrepareGradientRoute(int& endLine, int& startGroup, int& startLine, int& startEnd)
{
    int gE = 0, uE = 0;
    FindClosestGroupLine(endPoint, gE, endLine, uE);
    FindClosestGroupLine(startPoint, startGroup, startLine, startEnd);
    GetInitialRoute(gE, uE);
    if (startGroup != gE || startEnd != uE)
        AdjustRouteForStartEndPosition(startGroup, startEnd);
    OptimizeRouteGradientFill();
}

void FillShape::StitchGroupsOutside(int angle)
{
    stitchAngle = angle;
    if (groupCount <= 0)
        return;
    int lE = 0, gS = 0, lS = 0, uS = 0;
    PrepareGradientRoute(lE, gS, lS, uS);
    PointI p;
    // The route opens by crossing the start group without sewing. The walk from the start point
    // can go straight to the far end instead, so the node is dropped and the end flipped: uS = 1
    // becomes end 0.
    if (route.size() >= 2 && route[0].sew == 0 && route[1].group == route[0].group) {
        route.erase(route.begin());
        p = StitchPointToGroupEndOutside(gS, lS, 1 - uS);
    } else {
        p = StitchPointToGroupEndOutside(gS, lS, uS);
    }
    StitchGroupsInOrderOutside(0, lE, 0, p);
    route.clear();
}

// Sews without travelling from the start point: the caller gets the first needle point and the tie
// kind instead. With no groups it returns false and leaves both outputs untouched.
bool FillShape::StitchGroupsOutside(int angle, PointI& first, int& tieType)
{
    stitchAngle = angle;
    if (groupCount < 1)
        return false;
    int lE = 0, gS = 0, lS = 0, uS = 0;
    PrepareGradientRoute(lE, gS, lS, uS);
    const auto sewn = std::find_if(route.begin(), route.end(), [](const PathNode& n) { return n.sew != 0; });
    int g = gS, line = lS;
    if (sewn != route.end()) {
        // Drops the travel ahead of the first sewn group. The start row must then be taken from
        // that group's own end: row 0 for end 1, otherwise the last row.
        route.erase(route.begin(), sewn);
        g = route[0].group;
        line = route[0].end == 1 ? 0 : groups[size_t(g)].lineCount - 1;
    }
    const ScanLineGroup& group = groups[size_t(g)];
    const PointI q = group.lineCount > 0 ? LeftEdge(group.lines[size_t(std::clamp(line, 0, group.lineCount - 1))])
                                         : startPoint;
    // Only the reported point is turned; sewing goes on from the unturned q, in the same
    // coordinates as the rows.
    first = stitchAngle != 0 ? Turn(q, stitchAngle) : q;
    // The angle is taken the other way round: a stitchAngle of 90 is looked up as 270, which gives
    // index 5 and kind 4.
    tieType = DecideTieStitchType(360.0 - stitchAngle);
    StitchGroupsInOrderOutside(0, lE, 0, q);
    route.clear();
    return true;
}

// Travels from startPoint to the given end of a group and returns the needle position. The rows
// between the nearest line and that end are gathered into a temporary group. A bad group index
// yields startPoint.
PointI FillShape::StitchPointToGroupEndOutside(int group, int line, int end)
{
    if (group < 0 || group >= groupCount)
        return startPoint;
    const ScanLineGroup& g = groups[size_t(group)];
    const int step = std::max(travelStep, 1);
    ScanLineGroup t;
    if (end == 1) {
        for (int i = 0; i <= line && i < g.lineCount; i += step)
            t.AddScanLine(g.lines[size_t(i)]);
        return StitchUpOutside(t, startPoint);
    }
    std::vector<ScanLineCenter> picked;
    for (int i = g.lineCount - 1; i >= line && i >= 0; i -= step)
        picked.push_back(g.lines[size_t(i)]);
    for (auto it = picked.rbegin(); it != picked.rend(); ++it)
        t.AddScanLine(*it);
    return StitchDownOutside(t, startPoint);
}

PointI FillShape::TravelAlongEdge(const ScanLineGroup& g, PointI p, const std::vector<int>& order, bool left)
{
    PointI at = p;
    for (int i : order) {
        const PointI next = left ? LeftEdge(g.lines[size_t(i)]) : RightEdge(g.lines[size_t(i)]);
        TravelOutside(at, next);
        at = next;
    }
    return at;
}

PointI FillShape::StitchUpOutside(const ScanLineGroup& g, PointI p)
{
    if (g.lineCount < 1)
        return p;
    const int n = g.lineCount, step = std::max(travelStep, 1);
    std::vector<int> order;
    // Stops above 0 because row 0 is added separately, whatever the step: 10 rows with step 4 give
    // 9, 5, 1, 0.
    for (int i = n - 1; i > 0; i -= step)
        order.push_back(i);
    order.push_back(0);
    // The final step to line 0 is not counted.
    std::vector<int> costed(order.begin(), order.size() > 1 ? order.end() - 1 : order.end());
    // A one-row group keeps its only row in the costs, so the edge is still chosen by distance
    // from p.
    return TravelAlongEdge(g, p, order, LeftIsCheaper(g, p, costed));
}

PointI FillShape::StitchDownOutside(const ScanLineGroup& g, PointI p)
{
    if (g.lineCount < 1)
        return p;
    const int n = g.lineCount, step = std::max(travelStep, 1);
    std::vector<int> order{0};
    // Stops short of the last row, which is added once below: 10 rows with step 4 give 0, 4, 8, 9.
    for (int i = step; i < n - 1; i += step)
        order.push_back(i);
    if (n - 1 > 0)
        order.push_back(n - 1);
    // The costs start at the last line, as those of the upward walk do.
    std::vector<int> costed{n - 1};
    for (int i = step; i < n - 1; i += step)
        costed.push_back(i);
    return TravelAlongEdge(g, p, order, LeftIsCheaper(g, p, costed));
}

PointI FillShape::StitchOneGroupNoTuckIn(const ScanLineGroup& g, int s, PointI p)
{
    if (g.lineCount < 1)
        return p;
    const ScanLineCenter& l = s != 0 ? g.lines[0] : g.lines[size_t(g.lineCount - 1)];
    // Both corners lie on the same row, so comparing x is enough; a tie starts at the right.
    const bool startLeft = std::abs(l.x1 - p.x) < std::abs(l.x2 - p.x);
    TravelOutside(p, startLeft ? LeftEdge(l) : RightEdge(l));
    const ScanLineCenter finish = Sew(g, s == 1, !startLeft);
    // Each row reverses the direction, so an odd count ends on the side opposite the start: 3 rows
    // begun at the left end at the right. The returned corner is where the next group's travel
    // begins.
    const bool endLeft = g.lineCount % 2 == 1 ? !startLeft : startLeft;
    return endLeft ? LeftEdge(finish) : RightEdge(finish);
}

PointI FillShape::StitchOneGroupNoTuckInPreferedFinish(const ScanLineGroup& g, PointI e, int s, PointI p)
{
    if (g.lineCount < 1)
        return e;
    const ScanLineCenter& first = s == 1 ? g.lines[0] : g.lines[size_t(g.lineCount - 1)];
    const ScanLineCenter& last = s == 1 ? g.lines[size_t(g.lineCount - 1)] : g.lines[0];
    const bool finishLeft = std::abs(last.x1 - e.x) < std::abs(last.x2 - e.x);
    const bool nearLeft = std::abs(first.x1 - p.x) < std::abs(first.x2 - p.x);
    // Works back from the wanted finish: with 4 rows the start is on the finishing side, with 3 on
    // the other.
    const bool startLeft = g.lineCount % 2 == 1 ? !finishLeft : finishLeft;
    if (nearLeft != startLeft) {
        // The needle is nearer the other corner: that row is sewn there and back.
        const PointI nearer = nearLeft ? LeftEdge(first) : RightEdge(first);
        TravelOutside(p, nearer);
        RotateStitchPatternHorizontalLine(nearer.x, first.y, startLeft ? first.x1 : first.x2);
    }
    const ScanLineCenter finish = Sew(g, s == 1, !startLeft);
    return finishLeft ? LeftEdge(finish) : RightEdge(finish);
}

void FillShape::StitchLastGroupOutside(int group, int s, int endLine, PointI p)
{
    if (group < 0 || group >= groupCount)
        return;
    const ScanLineGroup& g = groups[size_t(group)];
    if (g.lineCount < 1)
        return;
    // endLine was measured in the group nearest the end point. If that group is a single point its
    // sewing was cleared and another group is last, so the index may not fit this one.
    const int k = std::clamp(endLine, 0, g.lineCount - 1);
    if ((s == 1 && k >= g.lineCount - 1) || (s != 1 && k <= 1)) {
        StitchOneGroupNoTuckInPreferedFinish(g, endPoint, s, p);
        return;
    }
    // Splits the group so that sewing finishes beside the end point. With 10 rows, endLine 4 and s
    // = 1, rows 0 to 3 are sewn downwards, the needle travels along the edge to row 9, and rows 9
    // to 4 are sewn upwards. With endLine 0 the first part is empty and just passes p on.
    const ScanLineGroup a = g.Lines(0, k), b = g.Lines(k, g.lineCount);
    if (s == 1) {
        p = StitchOneGroupNoTuckIn(a, 1, p);
        p = StitchDownOutside(b, p);
        StitchOneGroupNoTuckInPreferedFinish(b, endPoint, 0, p);
    } else {
        p = StitchOneGroupNoTuckIn(b, s, p);
        p = StitchUpOutside(a, p);
        StitchOneGroupNoTuckInPreferedFinish(a, endPoint, 1, p);
    }
}

// Walks the route in pairs and carries the needle position p from group to group. The last node
// serves only as a successor, so a route of fewer than two nodes sews nothing.
void FillShape::StitchGroupsInOrderOutside(int, int endLine, int, PointI p)
{
    const int n = int(route.size());
    if (n < 2)
        return;
    const int last = LastSewnNode();
    for (int i = 0; i <= n - 2; ++i) {
        const PathNode a = route[size_t(i)], b = route[size_t(i + 1)];
        const ScanLineGroup& g = groups[size_t(a.group)];
        if (a.sew == 1 && i == last)
            StitchLastGroupOutside(a.group, a.end, endLine, p);
        else if (a.sew == 1)
            p = StitchOneGroupNoTuckIn(g, a.end, p);
        else if (a.group == b.group && a.end != b.end)
            p = a.end == 1 ? StitchDownOutside(g, p) : StitchUpOutside(g, p);
    }
}

} // namespace QorSoftware
