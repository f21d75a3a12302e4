// The order in which the router sews its groups and the sewing itself: a depth-first
// tour of the group graph rooted at the group nearest the end point, turned to begin
// at the group nearest the start point, travel along unsewn groups, tuck-ins and rows
// sewn back and forth.
#include "CanFileManager/FillShape.h"

#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace QorSoftware {

namespace {

// Search radius of FindClosestGroupLine: a row at this distance or farther is not found.
constexpr double kNoGroupNear = 1000;
constexpr double kEndPointRowsFactor = 4 * 1.5;
constexpr int kRouteReserve = 50;
constexpr int kTurnDistance = 10;
constexpr int kTurnMargin = 9;
// Keeps the two ends of a group apart in one integer key: group 3 gives 1003 for end 1 and -1003
// for end 0, so the two ranges cannot meet for any group index from 0 up.
constexpr int kKeyOffset = 1000;

PointI Centre(const ScanLineCenter& line) { return {line.xCentre, line.y}; }

const ScanLineCenter& First(const ScanLineGroup& g) { return g.lines[0]; }
const ScanLineCenter& Last(const ScanLineGroup& g) { return g.lines[size_t(g.lineCount - 1)]; }

// Lines [from, to) of a group as a group of their own, without connections.

} // namespace

// How many rows a tuck-in reaches into the group: 3 from six rows up, 2 for four or five, 1 for
// three, else 0. The result stays below the row count of any group that is not empty, so it can be
// used directly as a row index.
int FillShape::TuckDepth(const ScanLineGroup& group)
{
    const int n = group.lineCount;
    if (n - 1 > 4)
        return 3;
    if (n - 1 > 2)
        return 2;
    return n == 3 ? 1 : 0;
}

// Takes the pattern size from boundingRect and its origin from tileOrigin, so both must be set
// before the call; the same holds for SetUpUserPattern.
void FillShape::SetUpPattern(int patternNumber, int spacing)
{
    pattern->SetUpPattern(patternNumber, spacing,
                          {boundingRect.right - boundingRect.left, boundingRect.bottom - boundingRect.top}, tileOrigin,
                          false);
}

void FillShape::SetUpUserPattern(int userPattern)
{
    pattern->SetUpUserPattern(userPattern,
                              {boundingRect.right - boundingRect.left, boundingRect.bottom - boundingRect.top},
                              tileOrigin);
}

// Finds the row nearest to p over all groups and returns its distance. If none lies within the
// radius, the outputs stay 0 and the radius itself is returned, which callers can't tell from a
// hit on group 0 by the outputs alone.
double FillShape::FindClosestGroupLine(PointI p, int& group, int& line, int& upperHalf) const
{
    double best = kNoGroupNear;
    group = line = upperHalf = 0;
    for (int g = 0; g < groupCount; ++g) {
        const ScanLineGroup& G = groups[size_t(g)];
        for (int i = 0; i < G.lineCount; ++i) {
            const ScanLineCenter& l = G.lines[size_t(i)];
            const double dy = double(l.y) - p.y;
            double d;
            // Above or below the row's span only the height counts; beside it, the distance to the
            // nearer end. For a row from 0 to 100, a point at x = 103 and 4 higher is 5 away.
            if (l.x1 <= p.x && p.x <= l.x2) {
                d = std::abs(dy);
            } else {
                const double dx = std::min(std::abs(double(l.x1) - p.x), std::abs(double(l.x2) - p.x));
                d = std::sqrt(dy * dy + dx * dx);
            }
            if (d < best) {
                best = d;
                group = g;
                line = i;
                // This value is used as a group end: 1 stands for row 0, 0 for the last row. The
                // middle row counts as upper, so 5 rows give 1 for rows 0 to 2.
                upperHalf = i <= (G.lineCount >> 1) ? 1 : 0;
            }
        }
    }
    return best;
}

// Sews all groups reachable from the one nearest the end point, beginning at startPoint. The order
// matters: the route must exist before the start is adjusted, and the needle must reach the
// route's first node before the groups are sewn.
void FillShape::StitchGroups(int angle, int spacing, bool flag)
{
    stitchAngle = angle;
    if (groupCount < 1)
        return;
    int gE = 0, lE = 0, uE = 0;
    const double dE = FindClosestGroupLine(endPoint, gE, lE, uE);
    // With the flag set, nothing is sewn if the end point is too far from every row: for spacing 4
    // the limit is 24.
    if (flag && dE > kEndPointRowsFactor * std::max(spacing, 1))
        return;
    // Set only for the duration of this call and reset at the end.
    checkDetours = flag;
    int gS = 0, lS = 0, uS = 0;
    FindClosestGroupLine(startPoint, gS, lS, uS);
    GetInitialRoute(gE, uE);
    if (gS != gE || uS != uE)
        AdjustRouteForStartEndPosition(gS, uS);
    // The first step would cross the start group unsewn. Dropping it and flipping uS lets the walk
    // from the start point go directly to the far end.
    if (route.size() >= 2 && route[0].sew == 0 && route[1].group == route[0].group) {
        route.erase(route.begin());
        uS = 1 - uS;
    }
    StitchPointToGroupEnd(gS, lS, uS);
    StitchGroupsInOrder(0, 0, lE);
    route.clear();
    checkDetours = false;
}

// Keeps the same node from standing twice in a row, which would add a step to nowhere.
void FillShape::AppendUnlessLast(const PathNode& node)
{
    if (route.empty() || !(route.back() == node))
        route.push_back(node);
}

// Builds a closed tour that leaves the root at rootEnd and comes back to it. A single group 0 with
// rootEnd 1 gives (0, 1, 0), (0, 0, 1), (0, 1, 0): cross to the far end, sew back, finish at the
// end point's side.
void FillShape::GetInitialRoute(int rootGroup, int rootEnd)
{
    route.clear();
    route.reserve(kRouteReserve);
    route.push_back({rootGroup, rootEnd, 0});
    FindNextNode(rootGroup, rootGroup, rootEnd);
    const PathNode sewRoot{rootGroup, 1 - rootEnd, 1};
    if (!(route.back() == sewRoot))
        route.push_back(sewRoot);
    // Gives the root's sewing a successor; the sewing loops stop one node early and would
    // otherwise miss it.
    route.push_back({rootGroup, rootEnd, 0});
}

// Depth first over an explicit stack (a comb of thousands of groups would overflow a
// worker thread's stack through recursion); the visiting order is the recursive one.
void FillShape::FindNextNode(int parent, int group, int entryEnd)
{
    // next is the connection to try when the frame is resumed; connectionEnd is the end by which
    // the route left for the current child and to which it must return.
    struct Frame {
        int parent, group, end, next, connectionEnd;
    };
    // The root is entered as its own parent, which later marks it as the group not to be sewn
    // here.
    std::vector<Frame> stack{{parent, group, entryEnd, 0, 0}};
    groups[size_t(group)].visited = 1;
    while (!stack.empty()) {
        const size_t top = stack.size() - 1;
        ScanLineGroup& g = groups[size_t(stack[top].group)];
        if (stack[top].next < g.connectionCount) {
            // The counter is advanced before a child is pushed, so the frame goes on with the
            // following connection when it is on top again.
            const int k = stack[top].next++;
            const int n = g.connectedGroup[k], c = g.connectedEnd[k];
            if (n < 0 || n >= groupCount || n == stack[top].parent || groups[size_t(n)].flip == 1)
                continue;
            if (groups[size_t(n)].visited == 1) {
                g.visited = 0;
                continue;
            }
            const int f = groups[size_t(n)].FindDiviviredPosition(stack[top].group);
            // The route first moves to the end of this group where the neighbour joins, then to
            // the neighbour's own joining end.
            AppendUnlessLast({stack[top].group, c, 0});
            if (c != stack[top].end) {
                g.flip = g.flip == 1 ? 0 : 1;
                stack[top].end = c;
            }
            AppendUnlessLast({n, f, 0});
            stack[top].connectionEnd = c;
            groups[size_t(n)].visited = 1;
            // Frames are reached through their index because push_back may move the stack's
            // storage; g refers into groups and is not affected.
            stack.push_back({stack[top].group, n, f, 0, 0});
            continue;
        }
        const Frame done = stack.back();
        stack.pop_back();
        // A group is sewn after its children, starting at the end away from its parent so that it
        // finishes beside the parent. Group 3, a leaf joined by its end 1 to end 0 of group 2,
        // gives (2, 0, 0), (3, 1, 0), (3, 0, 1), (3, 1, 0), (2, 0, 0).
        if (done.parent != done.group) {
            const int q = g.FindDiviviredPosition(done.parent);
            // If the route already stands at the far end, that node takes the sewing instead of
            // being repeated.
            if (!route.empty() && route.back().group == done.group && route.back().end == 1 - q)
                route.back().sew = 1;
            else
                route.push_back({done.group, 1 - q, 1});
            route.push_back({done.group, q, 0});
            g.visited = 1;
        }
        if (!stack.empty())
            AppendUnlessLast({stack.back().group, stack.back().connectionEnd, 0});
    }
}

// Turns the tour so that it begins at the given group end: a way to the root is put in front,
// followed by the old beginning up to the first sewn group, and the loops this creates are cut.
void FillShape::AdjustRouteForStartEndPosition(int group, int end)
{
    const int n = int(route.size());
    auto at = [&](int i) { return route[size_t(i)].group == group && route[size_t(i)].end == end; };
    int first = -1;
    for (int i = 0; i <= n - 2 && first < 0; ++i)
        if (at(i))
            first = i;
    if (first < 0)
        first = n <= 1 ? 0 : n - 1;
    int lastAt = -1;
    for (int i = n - 1; i >= 0 && lastAt < 0; --i)
        if (at(i))
            lastAt = i;
    // Number of steps from the last visit of the start node to the end of the tour; n if it is
    // never visited.
    const int back = lastAt < 0 ? n : n - 1 - lastAt;
    std::vector<PathNode> prefix;
    // The tour is closed, so the root can be reached backwards from the first visit or forwards
    // from the last; the shorter way is taken. Its nodes are copied without sewing, as they are
    // travel only and their groups are sewn later in the route.
    if (first < back) {
        for (int i = first; i >= 1; --i)
            prefix.push_back({route[size_t(i)].group, route[size_t(i)].end, 0});
    } else {
        for (int i = std::max(n - 1 - back, 0); i <= n - 1; ++i)
            prefix.push_back({route[size_t(i)].group, route[size_t(i)].end, 0});
    }
    for (int i = 1; i < int(route.size()); ++i) {
        if (route[size_t(i)].sew == 1) {
            route.erase(route.begin(), route.begin() + i);
            break;
        }
        prefix.push_back(route[size_t(i)]);
    }
    if (!route.empty()) {
        // The first sewn node joins the prefix as well, so that a loop leading up to it can also
        // be cut.
        prefix.push_back(route.front());
        route.erase(route.begin());
    }
    // Cut the loops out of the way to the first sewn group.
    auto key = [](const PathNode& node) { return node.end == 1 ? node.group + kKeyOffset : -kKeyOffset - node.group; };
    // Each cut shifts the positions, so they are collected afresh until no node occurs twice. A,
    // B, C, B, D becomes A, B, D.
    for (;;) {
        std::map<int, std::pair<size_t, size_t>> positions;
        for (size_t i = 0; i < prefix.size(); ++i) {
            const auto [it, added] = positions.emplace(key(prefix[i]), std::make_pair(i, i));
            if (!added)
                it->second.second = i;
        }
        bool cut = false;
        for (const auto& [k, span] : positions)
            if (span.first != span.second) {
                // The last occurrence is kept, not the first: the sewn node stands at the end of
                // the prefix, and its sew flag must survive although the key ignores it.
                prefix.erase(prefix.begin() + ptrdiff_t(span.first), prefix.begin() + ptrdiff_t(span.second));
                cut = true;
                break;
            }
        if (!cut)
            break;
    }
    prefix.insert(prefix.end(), route.begin(), route.end());
    route = std::move(prefix);
}

// Travels from startPoint along the row centres to one end of the group, where sewing or the next
// travel begins.
void FillShape::StitchPointToGroupEnd(int group, int line, int end)
{
    if (group < 0 || group >= groupCount)
        return;
    const ScanLineGroup& g = groups[size_t(group)];
    if (g.lineCount < 1)
        return;
    const int m = TuckDepth(g), step = std::max(travelStep, 1);
    PointI at = startPoint;
    auto to = [&](int i) {
        const PointI next = Centre(g.lines[size_t(i)]);
        Travel(at, next);
        at = next;
    };
    if (end == 1) {
        for (int k = line - m; k > 0; k -= step)
            to(k);
        to(0);
    } else {
        for (int k = line + m; k < g.lineCount - 1; k += step)
            to(k);
        to(g.lineCount - 1);
    }
}

// Reads the first or last row without a test, so the node's group must not be empty.
PointI FillShape::GroupEndPoint(const PathNode& node) const
{
    const ScanLineGroup& g = groups[size_t(node.group)];
    return Centre(node.end == 1 ? First(g) : Last(g));
}

int FillShape::LastSewnNode() const
{
    for (int i = int(route.size()) - 1; i >= 0; --i)
        if (route[size_t(i)].sew == 1)
            return i;
    // With nothing sewn this is the index of the last node, which the sewing loops never reach, so
    // no group is treated as the last one.
    return int(route.size()) - 1;
}

// Each step leaves the needle at the centre point of the following node, which the next step takes
// as its start. Travel between groups is therefore explicit here, and neither StitchDown nor
// StitchUp needs a needle position.
void FillShape::StitchGroupsInOrder(int, int, int endLine)
{
    const int n = int(route.size());
    if (n < 2)
        return;
    const int last = LastSewnNode();
    for (int i = 0; i <= n - 2; ++i) {
        const PathNode a = route[size_t(i)], b = route[size_t(i + 1)];
        if (a.sew == 1 && i == last)
            StitchLastGroup(a.group, a.end, endLine);
        else if (a.sew == 1)
            StitchOneGroup(groups[size_t(a.group)], GroupEndPoint(b), a.end);
        else if (a.group == b.group && a.end != b.end)
            a.end == 1 ? StitchDown(groups[size_t(a.group)]) : StitchUp(groups[size_t(a.group)]);
        else
            Travel(GroupEndPoint(a), GroupEndPoint(b));
    }
}

void FillShape::StitchDown(const ScanLineGroup& g)
{
    if (g.lineCount < 1)
        return;
    const int step = std::max(travelStep, 1);
    PointI at = Centre(First(g));
    // Expects the needle at the first row's centre. 10 rows with step 4 give 4, 8 and then the
    // last row, 9, which is reached whatever the step. StitchUp runs the same way from the other
    // end.
    for (int i = step; i < g.lineCount - 1; i += step) {
        Travel(at, Centre(g.lines[size_t(i)]));
        at = Centre(g.lines[size_t(i)]);
    }
    Travel(at, Centre(Last(g)));
}

void FillShape::StitchUp(const ScanLineGroup& g)
{
    if (g.lineCount < 1)
        return;
    const int step = std::max(travelStep, 1);
    PointI at = Centre(Last(g));
    for (int i = g.lineCount - 1 - step; i > 0; i -= step) {
        Travel(at, Centre(g.lines[size_t(i)]));
        at = Centre(g.lines[size_t(i)]);
    }
    Travel(at, Centre(First(g)));
}

PointI FillShape::StitchOneGroup(const ScanLineGroup& g, PointI target, int startEnd)
{
    if (g.lineCount < 1)
        return target;
    const ScanLineCenter& l = startEnd == 1 ? First(g) : Last(g);
    const bool left = std::abs(l.x1 - target.x) < std::abs(l.x2 - target.x);
    // For a target on the left, 3 rows start at the right (right to left, back, right to left) and
    // 4 rows start at the left; both finish at the left.
    const bool odd = g.lineCount % 2 == 1;
    const bool top = startEnd == 1;
    // The start corner is chosen so that, with the parity of the rows, the last row ends
    // on the side nearer the target.
    const bool startRight = left == odd;
    TuckIn(g, top, startRight);
    const ScanLineCenter finish = Sew(g, top, startRight);
    Travel({left ? finish.x1 : finish.x2, finish.y}, target);
    return target;
}

void FillShape::StitchLastGroup(int group, int startEnd, int endLine)
{
    if (group < 0 || group >= groupCount)
        return;
    const ScanLineGroup& g = groups[size_t(group)];
    if (g.lineCount < 1)
        return;
    const int k = std::clamp(endLine, 0, g.lineCount - 1);
    // The end row is already where sewing in one piece would finish, or next to it, so no split is
    // needed.
    if ((startEnd == 1 && k >= g.lineCount - 1) || (startEnd == 0 && k <= 1)) {
        StitchOneGroup(g, endPoint, startEnd);
        return;
    }
    const ScanLineGroup a = g.Lines(0, k), b = g.Lines(k, g.lineCount);
    // The first part sewn heads for the centre of row k. Going down, that is exactly where
    // StitchDown on the second part begins, so the thread runs on unbroken.
    const PointI split = Centre(g.lines[size_t(k)]);
    if (startEnd == 1) {
        StitchOneGroup(a, split, 1);
        StitchDown(b);
        StitchOneGroup(b, endPoint, 0);
    } else {
        StitchOneGroup(b, split, 0);
        StitchUp(a);
        StitchOneGroup(a, endPoint, 1);
    }
}

// Leads the needle from the centre of the end row to the starting corner by way of a point inside
// the group, where the rows sewn afterwards cross the thread.
void FillShape::TuckIn(const ScanLineGroup& g, bool top, bool right)
{
    if (g.lineCount < 1)
        return;
    const ScanLineCenter& row = top ? First(g) : Last(g);
    const PointI c = Centre(row), corner{right ? row.x2 : row.x1, row.y};
    auto dive = [&](int k) {
        // Depth is counted from the end row inwards, and the point lies halfway between the row's
        // centre and its edge.
        const ScanLineCenter& l = g.lines[size_t(top ? k : g.lineCount - 1 - k)];
        return PointI{((right ? l.x2 : l.x1) + l.xCentre) >> 1, l.y};
    };
    int k = TuckDepth(g);
    // Tries shallower rows until the line to the corner passes the shape check. Depths 1 and 0 are
    // taken without the check, so the loop always ends.
    while (k >= 2 && !CheckLineInShape(dive(k), corner, 1))
        --k;
    Travel(c, dive(k));
    Travel(dive(k), corner);
}

void FillShape::TopTuckInRight(const ScanLineGroup& g) { TuckIn(g, true, true); }
void FillShape::TopTuckInLeft(const ScanLineGroup& g) { TuckIn(g, true, false); }
void FillShape::BottomTuckInRight(const ScanLineGroup& g) { TuckIn(g, false, true); }
void FillShape::BottomTuckInLeft(const ScanLineGroup& g) { TuckIn(g, false, false); }

// Sews the rows back and forth and returns the last one, from which callers work out the needle's
// corner. The group must have at least one row, as the last row is read without a test.
ScanLineCenter FillShape::Sew(const ScanLineGroup& g, bool fromTop, bool firstRightToLeft)
{
    const int n = g.lineCount;
    auto row = [&](int i) -> const ScanLineCenter& { return g.lines[size_t(fromTop ? i : n - 1 - i)]; };
    bool rightToLeft = firstRightToLeft;
    for (int i = 0; i + 1 < n; ++i) {
        const ScanLineCenter& r = row(i);
        const ScanLineCenter& next = row(i + 1);
        const int from = rightToLeft ? r.x2 : r.x1, to = rightToLeft ? r.x1 : r.x2;
        // A row sewn right to left ends at the left, so the turn leads to the next row's left
        // edge, and the other way round. The last row has no successor and is sewn without a turn
        // below.
        AddStitchesWithPatternBetweenTwoPointsAndTurn(from, r.y, to, r.y, rightToLeft ? next.x1 : next.x2, next.y);
        rightToLeft = !rightToLeft;
    }
    const ScanLineCenter& lastRow = row(n - 1);
    RotateStitchPatternHorizontalLine(rightToLeft ? lastRow.x2 : lastRow.x1, lastRow.y,
                                      rightToLeft ? lastRow.x1 : lastRow.x2);
    return lastRow;
}

// These eight fix only the end and side where sewing starts. The finishing side follows from the
// row count, so two of them with the same start make the same call.
ScanLineCenter FillShape::StartTopRightEndBottomLeft(const ScanLineGroup& g) { return Sew(g, true, true); }
ScanLineCenter FillShape::StartTopLeftEndBottomRight(const ScanLineGroup& g) { return Sew(g, true, false); }
ScanLineCenter FillShape::StartTopLeftEndBottomLeft(const ScanLineGroup& g) { return Sew(g, true, false); }
ScanLineCenter FillShape::StartTopRightEndBottomRight(const ScanLineGroup& g) { return Sew(g, true, true); }
ScanLineCenter FillShape::StartBottomRightEndTopLeft(const ScanLineGroup& g) { return Sew(g, false, true); }
ScanLineCenter FillShape::StartBottomLeftEndTopRight(const ScanLineGroup& g) { return Sew(g, false, false); }
ScanLineCenter FillShape::StartBottomLeftEndTopLeft(const ScanLineGroup& g) { return Sew(g, false, false); }
ScanLineCenter FillShape::StartBottomRightEndTopRight(const ScanLineGroup& g) { return Sew(g, false, true); }

// Sews one row and the step to the next. Here p is where the row's own stitches stop; the branches
// decide whether a further stitch is placed between p and the row's end before the needle moves
// on. The unnamed parameter is unused because rows are horizontal.
void FillShape::AddStitchesWithPatternBetweenTwoPointsAndTurn(int xFrom, int y, int xTo, int, int nextX, int nextY)
{
    const int p = StitchRowToLastPenetration(xFrom, y, xTo);
    auto to = [&](int from) { AddStitchesWithPatternBetweenTwoPoints(from, y, nextX, nextY, kRowStitchLength); };
    // Widened before multiplying, so a large row gap does not overflow int.
    const int64_t dy2 = int64_t(y - nextY) * (y - nextY);
    if (!gradientSwitch) {
        to(p);
    } else if (int64_t(xTo - nextX) * (xTo - nextX) + dy2 >= int64_t(kTurnDistance) * kTurnDistance) {
        RotateStitch(p, y, xTo, y, kRowStitchLength);
        // Too little is left between p and the row's end for another stitch, so the needle goes on
        // from p.
        to(xTo);
    } else if (int64_t(xTo - p) * (xTo - p) + dy2 < int64_t(kTurnDistance) * kTurnDistance) {
        to(p);
    } else {
        // The row point 10 units from the next row's start, far enough from the last penetration.
        const double r = std::sqrt(double(kTurnDistance * kTurnDistance) - double(dy2));
        // dy2 is below 100 here, as the first distance test failed, so the root is real. For rows
        // 6 apart r is 8, and nextX = 100 gives 108 and 92.
        const int v = Maths::RoundHalfAwayFromZero(nextX + r), w = Maths::RoundHalfAwayFromZero(nextX - r);
        // A point must lie strictly inside the rest of the row and more than 9 units from p. With
        // p = 80 and xTo = 101, 108 is outside while 92 is inside and 12 away, so the stitch goes
        // to 92.
        auto usable = [&](int c) { return c > std::min(p, xTo) && c < std::max(p, xTo) && std::abs(c - p) > kTurnMargin; };
        const bool useV = usable(v), useW = usable(w);
        if (!useV && !useW) {
            to(p);
            return;
        }
        const int x = useV && useW ? (std::abs(p - v) > std::abs(p - w) ? v : w) : (useV ? v : w);
        RotateStitch(p, y, x, y, kRowStitchLength);
        to(x);
    }
}

} // namespace QorSoftware
