/*
 * Turns a fill outline into horizontal scan lines, groups these into connected regions and sews
 * rows and travels through them, putting the needle in where the pattern bitmap has a penetration.
 * RotateFillArea comes first, as it sets the centre and the end points that GetScanLines then
 * moves into bitmap coordinates. GroupScanLines needs those lines, and the RemoveUnusedLine
 * methods thin the groups it makes. Travels that would leave the shape are led along its traced
 * border. Needle points are turned by stitchAngle as they are stored.
 */
#include "CanFileManager/FillShape.h"

#include "CanFileManager/CreateStitches/CurveRep.h"
#include "CanFileManager/StitchManager.h"
#include "Maths/BorderTracer.h"
#include "Maths/CurveModel.h"
#include "Maths/CurveToPixels.h"
#include "Maths/LinePrimitives.h"
#include "Maths/PixelLines.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace QorSoftware {

using Maths::RoundHalfAwayFromZero;
using Maths::Sline;

namespace {

constexpr int kFirstQorCurveType = 0;
constexpr int kLastQorCurveType = 1;
constexpr int kLastBezierType = 5;
// Squared lengths here are whole numbers, so above 99 means a length of at least 10.
constexpr double kShortStitchSquared = 99;
constexpr double kShortJump = 30;
constexpr size_t kLongDetourForShortJump = 50;
constexpr double kDetourToJumpRatio = 20;

// The result is rounded to whole units, so turning a point and turning it back may miss the start
// by a unit.
PointI TurnAbout(PointI p, PointI c, double cs, double sn)
{
    const double dx = double(p.x) - c.x, dy = double(p.y) - c.y;
    return {RoundHalfAwayFromZero(c.x + cs * dx - sn * dy), RoundHalfAwayFromZero(c.y + sn * dx + cs * dy)};
}

bool SideWithinLimits(int64_t low, int64_t high) { return high - low <= FillShape::kMaxShapeSide; }

// Calls line(first, n) for each contour, n cut to the points there are (0 for an empty contour).
template <class F>
void ForEachContour(const std::vector<PointI>& points, const std::vector<int>& types, const std::vector<int>& counts,
                    F line)
{
    // Counts from a damaged outline cannot run past the data: 10 points with counts 6 and 8 give
    // runs of 6 and 4, and a negative count gives an empty run.
    const size_t total = std::min(points.size(), types.size());
    size_t start = 0;
    for (int count : counts) {
        const size_t n = count > 0 ? std::min<size_t>(size_t(count), total - start) : 0;
        line(start, n);
        start += n;
    }
}

} // namespace

// The type of a contour's first point decides how the whole contour is drawn: 0 and 1 as a Qor
// curve, 2 to 5 as a Bézier curve. Contours of other types, and those that give no pixels, are
// dropped with their count, so result positions need not match the input contours.
std::pair<std::vector<PointI>, std::vector<int>> GetShapePixelOnQorOrBezierCurve(const std::vector<PointI>& points,
                                                                               const std::vector<int>& types,
                                                                               const std::vector<int>& counts)
{
    std::pair<std::vector<PointI>, std::vector<int>> result;
    ForEachContour(points, types, counts, [&](size_t first, size_t n) {
        if (n == 0)
            return;
        const int type = types[first];
        std::vector<PointI> line;
        if (type >= kFirstQorCurveType && type <= kLastQorCurveType) {
            line = Maths::QorCurveToPixels(points.data() + first, types.data() + first, int(n), nullptr);
        } else if (type > kLastQorCurveType && type <= kLastBezierType) {
            ShapeListObjects::CCurveRep rep(points.data() + first, ShapeListObjects::PointTypeView(types.data() + first),
                                            n, true);
            line = rep.Polyline(true).first;
        } else {
            return;
        }
        result.first.insert(result.first.end(), line.begin(), line.end());
        if (!line.empty())
            result.second.push_back(int(line.size()));
    });
    return result;
}

// Unlike the function above, this one writes a count for an empty contour too, so entry i of the
// counts belongs to input contour i. Each contour is drawn as closed.
std::pair<std::vector<PointI>, std::vector<int>> GetShapePixelPointsVC2Closed(const std::vector<PointI>& points,
                                                                            const std::vector<int>& types,
                                                                            const std::vector<int>& counts)
{
    std::pair<std::vector<PointI>, std::vector<int>> result;
    ForEachContour(points, types, counts, [&](size_t first, size_t n) {
        std::vector<PointI> line;
        if (n > 0) {
            Maths::CQorCurve2 curve;
            curve.integerPoints = points.data() + first;
            curve.pointTypes = types.data() + first;
            curve.pointCount = uint32_t(n);
            curve.closing = Maths::Closed;
            line = Maths::ToPixellineAndCornerIndices(curve.ToCurveSections()).first;
        }
        result.first.insert(result.first.end(), line.begin(), line.end());
        result.second.push_back(int(line.size()));
    });
    return result;
}

FillShape::FillShape()
    : shapeBitmap(std::make_unique<Graphics::BWMap>())
    , pattern(std::make_unique<FillPatternImpl>())
{
}

FillShape::~FillShape() = default;

// This const method writes the cached angle, so one FillShape must not be used by two threads at
// once. Changing centre needs no reset, since the cache holds just the cosine and sine.
PointI FillShape::Turn(PointI p, int angle) const
{
    // Every stitch of a fill turns by the same angle: its cosine and sine are worked out once.
    if (angle != m_turn.angle) {
        const double a = double(angle) * kDegreesToRadians;
        m_turn = {angle, std::cos(a), std::sin(a)};
    }
    return TurnAbout(p, centre, m_turn.cs, m_turn.sn);
}

bool FillShape::RotateFillArea(std::vector<PointI>& points, const std::vector<int>& counts, const int& angle)
{
    if (counts.empty() || points.empty())
        return false;
    boundingRect = Maths::GetBoundingRectangle(points.data(), int(points.size()));
    // The centre has to be set before the first Turn, which rotates about it. It is taken from the
    // unrotated outline, so the same point serves for turning the stitches later.
    centre = {(boundingRect.left + boundingRect.right) / 2, (boundingRect.top + boundingRect.bottom) / 2};
    for (PointI& p : points)
        p = Turn(p, angle);
    // The pattern's origin turns with the outline, which keeps the tiles in the same place
    // relative to the shape.
    tileOrigin = Turn(tileOrigin, angle);
    boundingRect = Maths::GetBoundingRectangle(points.data(), int(points.size()));
    // A start or end index outside the list falls back to the first point.
    auto at = [&](int index) { return index >= 0 && size_t(index) < points.size() ? points[size_t(index)] : points[0]; };
    startPoint = at(startIndex);
    endPoint = at(endIndex);
    return true;
}

bool FillShape::GetScanLines(const std::vector<PointI>& points, const std::vector<int>& types,
                             const std::vector<int>& counts, int compensation, bool)
{
    if (points.empty())
        return false;
    // The control points bound the pixel lines (with a spline's swing), so a damaged
    // outline is refused before any pixel is drawn.
    const RectI controls = Maths::GetBoundingRectangle(points.data(), int(points.size()));
    if (!SideWithinLimits(controls.left, controls.right) || !SideWithinLimits(controls.top, controls.bottom))
        return false;
    std::tie(shapePixelPoints, contourPointCounts) = GetShapePixelOnQorOrBezierCurve(points, types, counts);
    if (!Maths::GetScanLinesToFillPolygon(shapePixelPoints, contourPointCounts, scanLines,
                                          Maths::BridgeSinglePixelGaps, false))
        return false;
    boundingRect = Maths::GetBoundingRectangle(shapePixelPoints.data(), int(shapePixelPoints.size()));
    // Clamped before the sums below, which are then done in 64 bits, so that neither an extreme
    // compensation nor a large shape can overflow the size check.
    compensation = std::clamp(compensation, -kMaxShapeSide, kMaxShapeSide);
    // Both sides grow by compensation + 1, as in ApplyCompensation; the + 1 in the next two lines
    // counts the last pixel. A compensation of 4 thus adds 10 to a shape's width.
    const int64_t grow = 2 * (int64_t(compensation) + 1);
    const int64_t width = int64_t(boundingRect.right) - boundingRect.left + grow + 1;
    const int64_t height = int64_t(boundingRect.bottom) - boundingRect.top + grow + 1;
    if (width > 2 * int64_t(kMaxShapeSide) || height > 2 * int64_t(kMaxShapeSide) || width * height > kMaxShapeArea) {
        scanLines.clear();
        return false;
    }
    // The order matters: widening can close or narrow gaps, so the gaps are judged after it, and
    // the bitmap is drawn from the finished lines.
    ApplyCompensation(compensation);
    CloseNarrowGaps();
    CreateMemoryBitmap();
    // Moved last, because CreateMemoryBitmap sets bitmapOrigin and reads the lines in their old
    // coordinates. From here on the lines, the bitmap and the end points share one origin.
    Maths::OffsetScanLines(scanLines, -bitmapOrigin.x, -bitmapOrigin.y);
    // The border is traced when a travel first needs a detour: most fills never do.
    m_contoursPending = true;
    return true;
}

// Does its work once after each successful GetScanLines. Code that reads the contours as traced
// borders must call it first; until then shapePixelPoints still holds the outline's pixels in the
// old coordinates.
void FillShape::TraceContours()
{
    if (!m_contoursPending)
        return;
    m_contoursPending = false;
    UpdateShapePixelPoints();
}

void FillShape::ApplyCompensation(int compensation)
{
    if (scanLines.empty())
        return;
    // One more than the compensation, so a compensation of 0 still widens by a pixel on each side
    // and -1 leaves the lines as they are. The lines grow sideways only; no rows are added above
    // or below, although the rectangle grows there.
    const int w = compensation + 1;
    boundingRect.left -= w;
    boundingRect.top -= w;
    boundingRect.right += w;
    boundingRect.bottom += w;
    size_t kept = 0;
    for (size_t i = 0; i < scanLines.size(); ++i) {
        Sline s = scanLines[i];
        s.startX -= w;
        s.endX += w;
        if (kept > 0 && scanLines[kept - 1].y == s.y && s.startX <= scanLines[kept - 1].endX + 1) {
            scanLines[kept - 1].endX = std::max(scanLines[kept - 1].endX, s.endX);
            continue;
        }
        scanLines[kept++] = s;
    }
    scanLines.resize(kept);
}

// Follows the gap between lines index and index + 1 into the next row. Gives 2 when a line there
// spans the gap, 1 when the gap goes on, with the left line of that gap in nextIndex and its width
// in width, and 0 when neither holds. On 0 the two outputs may be unset or stale.
int FillShape::FindDiviviredGapInNextY(size_t index, size_t& nextIndex, int& width) const
{
    const size_t n = scanLines.size();
    const int y = scanLines[index].y;
    if (y == scanLines[n - 1].y)
        return 0;
    width = 0;
    const int left = scanLines[index].endX, right = scanLines[index + 1].startX;
    size_t j = index + 1;
    while (j < n && scanLines[j].y == y)
        ++j;
    bool rated = false;
    int best = 0;
    for (; j < n && scanLines[j].y == y + 1; ++j) {
        const Sline& s = scanLines[j];
        if (s.startX <= left && s.endX >= right)
            return 2;
        if (j + 1 >= n || scanLines[j + 1].y != s.y)
            break;
        const Sline& next = scanLines[j + 1];
        if (s.endX < right && next.startX > left) {
            // Rates how far the two gaps overlap, and the best one wins. With left 10 and right
            // 14, a lower gap between 11 and 16 rates min(4, 1) = 1 and has width 4. The first
            // candidate is taken even at a negative rating, which is why rated exists beside best.
            const int overlap = std::min(next.startX - left - 2, right - s.endX - 2);
            if (!rated || overlap > best) {
                nextIndex = j;
                width = next.startX - s.endX - 1;
                best = overlap;
                rated = true;
            }
        }
    }
    return width > 0 ? 1 : 0;
}

// True when the gap ends at a covering line or stays within limit for depth more rows; false as
// soon as it widens beyond limit or runs out into the open. One row is used up per call, so the
// recursion is at most depth deep.
bool FillShape::CheckRestOfRange(size_t index, int depth, int limit) const
{
    size_t next = 0;
    int width = 0;
    const int r = FindDiviviredGapInNextY(index, next, width);
    if (r == 2)
        return true;
    if (r == 1 && width <= limit)
        return depth >= 2 ? CheckRestOfRange(next, depth - 1, limit) : true;
    return false;
}

void FillShape::CloseNarrowGaps()
{
    size_t i = 1;
    while (i < scanLines.size()) {
        Sline& a = scanLines[i - 1];
        Sline& b = scanLines[i];
        if (a.y == b.y && b.startX - a.endX - 1 <= kNarrowGapWidth) {
            if (CheckRestOfRange(i - 1, kNarrowGapDepth, kNarrowGapWidth)) {
                // The right line is merged into the left one and i stays put, so the longer line
                // is compared with its next neighbour.
                a.endX = b.endX;
                scanLines.erase(scanLines.begin() + ptrdiff_t(i));
                continue;
            }
            // A narrow gap that has to stay is made one pixel wider, unless that would use up the
            // right line.
            if (b.startX < b.endX)
                ++b.startX;
        }
        ++i;
    }
}

void FillShape::CreateMemoryBitmap()
{
    bitmapOrigin = {boundingRect.left, boundingRect.top};
    auto move = [&](PointI& p) { p = {p.x - bitmapOrigin.x, p.y - bitmapOrigin.y}; };
    move(centre);
    move(startPoint);
    move(endPoint);
    move(tileOrigin);
    boundingRect = {0, 0, boundingRect.right - bitmapOrigin.x, boundingRect.bottom - bitmapOrigin.y};
    shapeBitmap->Resize(boundingRect.right, boundingRect.bottom);
    // The lines still have their old coordinates here, so the origin is taken off for each one;
    // GetScanLines moves them afterwards.
    for (const Sline& s : scanLines)
        shapeBitmap->SetLinePixels(s.startX - bitmapOrigin.x, s.endX - bitmapOrigin.x, s.y - bitmapOrigin.y, true);
    // Both ends of the fill always count as inside.
    for (const PointI& p : {startPoint, endPoint}) {
        shapeBitmap->SetPixel(p.x, p.y);
        shapeBitmap->SetPixel(p.x + 1, p.y);
    }
}

// Replaces the outline's pixels with the traced border, in bitmap coordinates because the scan
// lines have been moved by then. The outer border becomes contour 0 and the holes follow, each
// with its own entry in contourPointCounts.
void FillShape::UpdateShapePixelPoints()
{
    const int w = boundingRect.right + 1, h = boundingRect.bottom + 1;
    if (w <= 0 || h <= 0)
        return;
    // Traced from the scan lines themselves: a bitmap of the rotated bounding box would
    // be tens of megabytes for a large fill.
    Maths::CBorderTracer tracer;
    tracer.m_size = {w, h};
    // Every border pixel is kept: the detours walk and search these contours pixel by pixel.
    tracer.m_reduceToControlPoints = false;
    tracer.m_markAllPointsAsCorners = true;
    tracer.CreateBorderPointsFromRuns(scanLines);
    const Maths::CBorderTracer::BorderInfo* border = tracer.GetBorderPoints();
    if (border == nullptr || border->numPoints < 1)
        return;
    shapePixelPoints.assign(border->points, border->points + border->numPoints);
    contourPointCounts = {border->numPoints};
    if (tracer.GetFirstHole())
        while (const Maths::CBorderTracer::BorderInfo* hole = tracer.GetNextHole()) {
            shapePixelPoints.insert(shapePixelPoints.end(), hole->points, hole->points + hole->numPoints);
            contourPointCounts.push_back(hole->numPoints);
        }
    // The sorted copy belongs to the old contours; leaving it empty makes the next route build it
    // again.
    sortedContourPoints.clear();
}

// Tests the points between a and b, not the ends themselves. Every step-th point along the longer
// axis is looked at, so a step above 1 can pass over narrow gaps.
bool FillShape::CheckLineInShape(PointI a, PointI b, int step) const
{
    const int n = std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
    if (n == 0)
        return true;
    step = std::max(step, 1);
    const double dx = double(b.x - a.x) / n, dy = double(b.y - a.y) / n;
    // Starts at the first point after a, and the added half makes the cast to int round to the
    // nearest pixel. From (0, 0) to (6, 3) the first test is at (1.5, 1.0), which is pixel (1, 1).
    double x = a.x + dx + 0.5, y = a.y + dy + 0.5;
    for (int i = 1; i < n; i += step) {
        if (GetPointInShape(int(x), int(y)) != 1)
            return false;
        x += step * dx;
        y += step * dy;
    }
    return true;
}

// Hands out a cleared group at groupCount without counting it; the caller must raise groupCount
// once the group is in use. The resize may move the groups, so references taken before this call
// are no longer valid after it.
ScanLineGroup& FillShape::NewGroup()
{
    // One group past the last in use is always there.
    if (groupCount >= int(groups.size()) - 1)
        groups.resize(std::max(2 * groups.size(), size_t(kFirstGroups)));
    ScanLineGroup& g = groups[size_t(groupCount)];
    g = ScanLineGroup();
    return g;
}

// Works down row by row on sorted lines. A group is a run of single lines in consecutive rows;
// where the shape forks or joins, new groups start and are linked to their neighbours.
void FillShape::GroupScanLines()
{
    groupCount = 0;
    if (scanLines.empty())
        return;
    const auto centreOf = [](const Sline& s) { return ScanLineCenter::Of(s.startX, s.endX, s.y); };
    ScanLineGroup& first = NewGroup();
    first.AddScanLine(centreOf(scanLines[0]));
    groupCount = 1;
    std::vector<int> openGroups;
    if (scanLines.size() == 1 || scanLines[1].y - scanLines[0].y <= 1) {
        first.open = 1;
        openGroups.push_back(0);
    }
    size_t i = 1;
    while (i < scanLines.size()) {
        const int y = scanLines[i].y;
        for (; i < scanLines.size() && scanLines[i].y == y; ++i)
            PutScanlineInGroups(centreOf(scanLines[i]), openGroups);
        size_t kept = 0;
        // A group that got no line in this row cannot grow any more, since its rows must follow on
        // without a break. Compacting the list in place keeps the search for the next line short.
        for (int g : openGroups) {
            if (groups[size_t(g)].lastLine.y != y)
                groups[size_t(g)].open = 0;
            else
                openGroups[kept++] = g;
        }
        openGroups.resize(kept);
    }
}

// Puts one line into the group it continues, or starts a new one. Suppose group 0 ends in row 5
// and row 6 has two lines below it. The first line joins group 0; the second also touches row 5,
// so the first is moved out into group 1, the second becomes group 2, and both are linked to the
// bottom of group 0.
void FillShape::PutScanlineInGroups(const ScanLineCenter& c, std::vector<int>& openGroups)
{
    std::vector<int>& candidates = m_candidates;
    candidates.clear();
    int split = -1;
    for (int g : openGroups) {
        const ScanLineGroup& group = groups[size_t(g)];
        const ScanLineCenter& last = group.lastLine;
        const ScanLineCenter* reference = &last;
        bool isSplit = false;
        // This group already took a line in the current row, so the new line is compared with the
        // one before it. If that touches as well, the group forks here.
        if (last.y == c.y) {
            if (group.lineCount < 2)
                continue;
            reference = &group.lines[size_t(group.lineCount - 2)];
            if (reference->y != c.y - 1)
                continue;
            isSplit = true;
        } else if (last.y != c.y - 1) {
            continue;
        }
        // Lines that meet at a corner count as touching: above a line from 10 to 20, one starting
        // at 21 connects and one starting at 22 does not.
        if (c.x1 > reference->x2 + 1 || c.x2 < reference->x1 - 1)
            continue;
        candidates.push_back(g);
        if (isSplit)
            split = g;
    }
    if (split < 0 && candidates.size() == 1) {
        ScanLineGroup& g = groups[size_t(candidates[0])];
        bool bottomJoined = false;
        // A group with something linked to its bottom has ended, even if its last line lies right
        // above. This happens for the third branch of a fork: the group has lost its line of this
        // row by then, and extending it would run past the links.
        for (int k = 0; k < g.connectionCount; ++k)
            bottomJoined = bottomJoined || g.connectedEnd[k] == ScanLineGroup::kBottom;
        if (!bottomJoined) {
            g.AddScanLine(c);
            return;
        }
    }
    if (split >= 0) {
        // Copied before DeleteLastScanLine takes it out of the group. The group itself is looked
        // up again after NewGroup, which may have moved it.
        const ScanLineCenter moved = groups[size_t(split)].lastLine;
        groups[size_t(split)].DeleteLastScanLine();
        ScanLineGroup& n = NewGroup();
        ScanLineGroup& s = groups[size_t(split)];
        if (s.connectionCount < ScanLineGroup::kMaxConnections) {
            n.AddScanLine(moved);
            n.AddConnection(split, ScanLineGroup::kTop);
            s.AddConnection(groupCount, ScanLineGroup::kBottom);
            n.open = 1;
            openGroups.push_back(groupCount);
            ++groupCount;
        }
    }
    // Reached for a line with nothing above it, for a branch of a fork and for a line that joins
    // several groups. It is linked to as many candidates as the connection limit of both sides
    // allows.
    ScanLineGroup& n = NewGroup();
    n.AddScanLine(c);
    const int index = groupCount;
    for (int g : candidates) {
        ScanLineGroup& candidate = groups[size_t(g)];
        if (candidate.connectionCount >= ScanLineGroup::kMaxConnections ||
            n.connectionCount >= ScanLineGroup::kMaxConnections)
            break;
        candidate.AddConnection(index, ScanLineGroup::kBottom);
        n.AddConnection(g, ScanLineGroup::kTop);
    }
    n.open = 1;
    openGroups.push_back(index);
    ++groupCount;
}

void FillShape::RemoveUnusedLineFromGroupsNormal(int spacing)
{
    // A density of 0 or less (from a damaged record) counts as 1.
    spacing = std::max(spacing, 1);
    // For spacings up to 15 the step covers at most 15 units: spacing 4 gives 3 rows, or 12 units.
    // Wider spacings step one row at a time.
    travelStep = spacing > 15 ? 1 : 15 / spacing;
    RemoveUnusedLines(spacing, nullptr);
}

// Keeps the rows whose entry in rowValues equals value. Entry 0 belongs to the first scan row, and
// rows beyond the list are dropped.
void FillShape::RemoveUnusedLineFromGroupsGradient2(const std::vector<int>& rowValues, int value)
{
    travelStep = 2;
    std::vector<bool> mask(rowValues.size());
    for (size_t i = 0; i < rowValues.size(); ++i)
        mask[i] = rowValues[i] == value;
    RemoveUnusedLines(1, &mask);
}

// Thins the groups to the rows to be sewn; at spacing 4 these are rows 0, 4, 8 and so on, counted
// from the shape's first row. Counting from there, and not from each group's own start, keeps the
// rows of neighbouring groups level.
void FillShape::RemoveUnusedLines(int spacing, const std::vector<bool>* mask)
{
    if (scanLines.empty())
        return;
    const int first = scanLines[0].y;
    auto keep = [&](int row) {
        const int64_t r = int64_t(row) - first;
        if (mask)
            return r >= 0 && r < int64_t(mask->size()) && (*mask)[size_t(r)];
        return r % spacing == 0;
    };
    std::vector<ScanLineCenter> kept;
    int e = 0;
    while (e < groupCount) {
        ScanLineGroup& g = groups[size_t(e)];
        kept.clear();
        for (int i = 0; i < g.lineCount; ++i)
            if (keep(g.lines[size_t(i)].y))
                kept.push_back(g.lines[size_t(i)]);
        // A short group can fall between two kept rows. One with two links is taken out and its
        // neighbours joined, one with a single link is a dead end and goes, and the rest shrink to
        // a point so that the links through them survive. After a removal the next group has moved
        // to position e, so e is not raised.
        if (kept.empty()) {
            if (g.connectionCount == 2 && RemoveDualDiviviredGroup(e))
                continue;
            if (g.connectionCount == 1) {
                RemoveSingleDiviviredGroup(e);
                continue;
            }
            const ScanLineCenter& middle = g.lines[size_t(g.lineCount >> 1)];
            kept.push_back(ScanLineCenter::Point(middle.xCentre, middle.y));
        }
        g.SetLines(kept);
        ++e;
    }
}

// Links to g itself must be gone before this call, because they would then point at the group that
// moves into its place. The empty group added at the end keeps the vector's size, and with it the
// spare place NewGroup counts on.
void FillShape::RemoveGroupAndRenumber(int g)
{
    for (int i = 0; i < groupCount; ++i) {
        ScanLineGroup& group = groups[size_t(i)];
        for (int k = 0; k < group.connectionCount; ++k)
            if (group.connectedGroup[k] > g)
                --group.connectedGroup[k];
    }
    groups.erase(groups.begin() + g);
    groups.emplace_back();
    --groupCount;
}

void FillShape::RemoveSingleDiviviredGroup(int g)
{
    if (g < 0 || g >= groupCount || groups[size_t(g)].connectionCount != 1)
        return;
    const int neighbour = groups[size_t(g)].connectedGroup[0];
    if (neighbour >= 0 && neighbour < groupCount)
        groups[size_t(neighbour)].RemoveConnection(g);
    RemoveGroupAndRenumber(g);
}

// Takes out a group between two others and links these directly. Refuses, leaving everything as it
// was, when the straight line between their facing ends leaves the shape, as a later travel there
// would too.
bool FillShape::RemoveDualDiviviredGroup(int g)
{
    if (g < 0 || g >= groupCount || groups[size_t(g)].connectionCount != 2)
        return false;
    const ScanLineGroup& group = groups[size_t(g)];
    const int b = group.connectedGroup[0], eb = group.connectedEnd[0];
    const int a = group.connectedGroup[1], ea = group.connectedEnd[1];
    if (a < 0 || a >= groupCount || b < 0 || b >= groupCount)
        return false;
    // The middle of the neighbour's line nearest to g: its first line if g is linked at its top,
    // otherwise its last.
    auto endCentre = [&](int neighbour) {
        const ScanLineGroup& n = groups[size_t(neighbour)];
        const ScanLineCenter& line =
            n.FindDiviviredPosition(g) == ScanLineGroup::kTop ? n.lines[0] : n.lines[size_t(n.lineCount - 1)];
        return PointI{line.xCentre, line.y};
    };
    if (!CheckLineInShape(endCentre(b), endCentre(a), 1))
        return false;
    auto rejoin = [&](int self, int other, int end) {
        ScanLineGroup& s = groups[size_t(self)];
        // A direct link between the two may exist already; it is removed first, so that
        // redirecting the link to g does not leave the pair linked twice.
        s.RemoveConnection(other);
        for (int k = 0; k < s.connectionCount; ++k)
            if (s.connectedGroup[k] == g) {
                s.connectedGroup[k] = other;
                s.connectedEnd[k] = end;
                break;
            }
    };
    rejoin(b, a, ea);
    rejoin(a, b, eb);
    RemoveGroupAndRenumber(g);
    return true;
}

int FillShape::GetScanlineYRange() const
{
    return scanLines.empty() ? 0 : scanLines.back().y - scanLines.front().y + 1;
}

// Saves just the groups in use, so thinning can be tried or repeated from the same starting point
// with RestoreScanlineGroups.
void FillShape::BackupScanlineGroups(std::vector<ScanLineGroup>& copy) const
{
    copy.assign(groups.begin(), groups.begin() + groupCount);
}

void FillShape::RestoreScanlineGroups(const std::vector<ScanLineGroup>& copy)
{
    groupCount = int(copy.size());
    // Keeps one place free after the last group, as NewGroup expects. Groups left over beyond
    // groupCount do no harm, because NewGroup clears a place before handing it out.
    if (groups.size() < copy.size() + 1)
        groups.resize(copy.size() + 1);
    std::copy(copy.begin(), copy.end(), groups.begin());
}

// Travel inside the shape.

void FillShape::AddStitchesWithPatternBetweenTwoPoints(int x1, int y1, int x2, int y2, optional<double> maxLength)
{
    // Nearly every travel runs straight: it is sewn without building the path.
    if (!NeedsDetour(x1, y1, x2, y2)) {
        RotateStitchPattern(x1, y1, x2, y2, maxLength);
        return;
    }
    const std::vector<PointI> path = GetRouteInsideShape({x1, y1}, {x2, y2});
    for (size_t i = 1; i < path.size(); ++i)
        RotateStitchPattern(path[i - 1].x, path[i - 1].y, path[i].x, path[i].y, maxLength);
}

// False also when either end lies outside the shape: a route along the border could not be joined
// to such a point, so the travel stays straight.
bool FillShape::NeedsDetour(int x1, int y1, int x2, int y2) const
{
    if (GetPointInShape(x1, y1) != 1 || GetPointInShape(x2, y2) != 1)
        return false;
    const int n = std::max(std::abs(x1 - x2), std::abs(y1 - y2));
    if (n > 1) {
        const double sx = double(x2 - x1) / n, sy = double(y2 - y1) / n;
        // Every second point is tested, so a gap one pixel wide may go unnoticed and is then sewn
        // across.
        for (int i = 1; i < n; i += 2)
            if (GetPointInShape(int(x1 + i * sx + 0.5), int(y1 + i * sy + 0.5)) != 1)
                return true;
    }
    return false;
}

std::vector<PointI> FillShape::GetInShapePathPoints(int x1, int y1, int x2, int y2)
{
    const PointI p{x1, y1}, q{x2, y2};
    if (NeedsDetour(x1, y1, x2, y2))
        return GetRouteInsideShape(p, q);
    return {p, q};
}

// Walks the straight line from a to b and replaces the stretches outside the shape with stitches
// along the border. The result starts with a and ends with b; when no detour can be made it holds
// just these two.
std::vector<PointI> FillShape::GetRouteInsideShape(const PointI& a, const PointI& b)
{
    std::vector<PointI> result{a};
    if (GetPointInShape(a.x, a.y) != 1 || GetPointInShape(b.x, b.y) != 1)
        return {a, b};
    TraceContours();
    // Tracing must come first, as it clears the sorted copy that this test looks at.
    if (sortedContourPoints.empty() && !contourPointCounts.empty())
        GetSortedContourPoints();
    std::vector<PointI> pts(size_t(Maths::GetPointsInLineCount(a, b)));
    pts.resize(size_t(Maths::GetPointsInLine(a, b, pts.data())));
    if (pts.size() >= 2) {
        const size_t last = pts.size() - 1;
        auto inside = [&](size_t i) { return GetPointInShape(pts[i].x, pts[i].y) == 1; };
        size_t h = 0;
        while (h < last) {
            while (h < last && inside(h))
                ++h;
            size_t u = h;
            if (h < last)
                while (u < last && !inside(u))
                    ++u;
            // Points h to u - 1 are outside. If these are points 10 to 14, then u is 15, p is
            // point 9 and q is point 15, the last and next points inside. Gaps of one or two
            // pixels are ignored.
            if (u - h >= 3 && h >= 1) {
                const PointI p = pts[h - 1], q = pts[u];
                PointI pOn{}, qOn{};
                const int c1 = GetContourNumber(p, pOn), c2 = GetContourNumber(q, qOn);
                // A detour needs both points on one contour. Across two different ones, such as
                // the outer border and a hole, there is no border to follow and the line runs
                // straight on.
                if (c1 >= 0 && c1 == c2) {
                    std::vector<PointI> detour;
                    GetShortestRoute(c1, pOn, qOn, detour);
                    const double d = Maths::DistanceBetween2Points(p, q);
                    const size_t l = detour.size();
                    // A detour far longer than the gap is given up for a straight stitch across. A
                    // gap of 25 with a detour of 60 pixels fails the first test, and a gap of 40
                    // with 900 pixels fails the second, since 900 is more than 20 * 40.
                    if (checkDetours &&
                        ((d <= kShortJump && l > kLongDetourForShortJump) || double(l) > kDetourToJumpRatio * d)) {
                        result.push_back(p);
                        result.push_back(q);
                    } else {
                        std::vector<PointI> stitches;
                        GetNeedlePtsFromPixelLine(stitches, detour, kDetourStitchLength);
                        result.insert(result.end(), stitches.begin(), stitches.end());
                    }
                }
            }
            h = std::max(u, h + 1);
        }
    }
    if (!(result.back() == b))
        result.push_back(b);
    return result;
}

// Finds the contour that passes through p or one of its eight neighbours and gives the pixel that
// lies on it. The neighbours are needed because a point walked on a line may stop just beside the
// border. Gives -1 when no contour is that near.
int FillShape::GetContourNumber(const PointI& p, PointI& onContour) const
{
    if (contourPointCounts.empty())
        return -1;
    const PointI candidates[9] = {p,
                                  {p.x - 1, p.y - 1},
                                  {p.x, p.y - 1},
                                  {p.x + 1, p.y - 1},
                                  {p.x + 1, p.y},
                                  {p.x + 1, p.y + 1},
                                  {p.x, p.y + 1},
                                  {p.x - 1, p.y + 1},
                                  {p.x - 1, p.y}};
    size_t offset = 0;
    for (size_t c = 0; c < contourPointCounts.size(); ++c) {
        const size_t n = size_t(std::max(contourPointCounts[c], 0));
        if (offset + n > sortedContourPoints.size())
            break;
        const auto begin = sortedContourPoints.begin() + ptrdiff_t(offset);
        const auto end = begin + ptrdiff_t(n);
        offset += n;
        if (n == 0)
            continue;
        for (const PointI& candidate : candidates) {
            if (GetPointInShape(candidate.x, candidate.y) != 1)
                continue;
            // The search needs each contour sorted by LessYX, the order GetSortedContourPoints
            // puts it in.
            if (std::binary_search(begin, end, candidate, CommonTypes::LessYX())) {
                onContour = candidate;
                return int(c);
            }
        }
    }
    return -1;
}

// The contour is a closed ring, so there are two ways from a to b and the one with fewer pixels is
// taken, both ends included. It reads the contour in tracing order, not the sorted copy. If a
// point is not on the contour, route is left as it came.
void FillShape::GetShortestRoute(const int& contour, const PointI& a, const PointI& b,
                                 std::vector<PointI>& route) const
{
    if (contour < 0 || size_t(contour) >= contourPointCounts.size())
        return;
    size_t offset = 0;
    for (int c = 0; c < contour; ++c)
        offset += size_t(std::max(contourPointCounts[size_t(c)], 0));
    int n = contourPointCounts[size_t(contour)];
    if (n < 1 || offset + size_t(n) > shapePixelPoints.size())
        return;
    const PointI* points = shapePixelPoints.data() + offset;
    const int ia = FindPositionOfPointOnContour(points, n, a), ib = FindPositionOfPointOnContour(points, n, b);
    if (ia < 0 || ib < 0)
        return;
    const int g = std::abs(ia - ib);
    route.clear();
    // The shorter way crosses the end of the list. With 100 pixels, a at 10 and b at 90, the
    // distance is 80, so the route takes 90 to 99 and then 0 to 10, 21 pixels in all, and is
    // reversed to start at a.
    if (n < 2 * g) {
        route.reserve(size_t(n - g + 1));
        const int from = std::max(ia, ib), to = std::min(ia, ib);
        for (int i = from; i < n; ++i)
            route.push_back(points[i]);
        for (int i = 0; i <= to; ++i)
            route.push_back(points[i]);
        if (ia < ib)
            std::reverse(route.begin(), route.end());
    } else {
        route.reserve(size_t(g + 1));
        for (int i = std::min(ia, ib); i <= std::max(ia, ib); ++i)
            route.push_back(points[i]);
        if (ia > ib)
            std::reverse(route.begin(), route.end());
    }
}

// Sorts each contour within its own stretch, so contourPointCounts gives the offsets for both the
// sorted and the unsorted list.
void FillShape::GetSortedContourPoints()
{
    TraceContours();
    if (contourPointCounts.empty())
        return;
    sortedContourPoints = shapePixelPoints;
    size_t offset = 0;
    for (int count : contourPointCounts) {
        const size_t n = std::min(size_t(std::max(count, 0)), sortedContourPoints.size() - offset);
        std::sort(sortedContourPoints.begin() + ptrdiff_t(offset), sortedContourPoints.begin() + ptrdiff_t(offset + n),
                  CommonTypes::LessYX());
        offset += n;
    }
}

// Gives the first match; where the border passes a pixel twice, the later position is not seen.
// Gives -1 when p is not in the list.
int FillShape::FindPositionOfPointOnContour(const PointI* points, int& count, const PointI& p)
{
    for (int i = 0; i < count; ++i)
        if (points[i] == p)
            return i;
    return -1;
}

void FillShape::GetNeedlePtsFromPixelLine(std::vector<PointI>& out, const std::vector<PointI>& pixelLine,
                                          int stitchLength)
{
    out.clear();
    const std::vector<int32_t> types(pixelLine.size(), 0);
    ShapeListObjects::CStitchManager::RunningStitch(pixelLine.data(), types.data(), int32_t(pixelLine.size()),
                                                    stitchLength, out, true,
                                                    ShapeListObjects::EQorCurveHandling::CornerFlagCurve);
}

void FillShape::RotateStitchPattern(int x1, int y1, int x2, int y2, optional<double> maxLength)
{
    const PointI from{x1, y1}, to{x2, y2};
    if (from == to)
        return;
    // The line's penetrations, found walking it (point 0 is from, the last is to); the
    // cut list is scratch kept by the router, as this runs for every row and travel.
    const size_t last = size_t(std::max(std::llabs(int64_t(x2) - x1), std::llabs(int64_t(y2) - y1)));
    std::vector<Cut>& cut = m_cuts;
    cut.assign(1, Cut{0, from});
    const Graphics::BWMap& penetrations = pattern->GetBitmap();
    size_t index = 0;
    Maths::WalkPointsInLine(from, to, [&](PointI p) {
        if (index != 0) {
            // The last point is set to the exact end, whatever pixel the walk arrives at. If it is
            // no penetration, the end is added after the walk, so the row still finishes there.
            if (index == last)
                p = to;
            if (penetrations.GetPixelSolidBorder(p.x, p.y))
                cut.push_back({index, p});
        }
        ++index;
    });
    if (cut.back().index != last)
        cut.push_back({last, to});
    // Stitches shorter than 10 units lose the end whose neighbouring stitch is shorter.
    size_t i = 1;
    while (cut.size() >= 3 && i < cut.size()) {
        const int64_t dx = int64_t(cut[i].point.x) - cut[i - 1].point.x;
        const int64_t dy = int64_t(cut[i].point.y) - cut[i - 1].point.y;
        if (double(dx * dx + dy * dy) > kShortStitchSquared) {
            ++i;
            continue;
        }
        // For cuts at 0, 30, 36 and 60 on a level line, the stitch from 30 to 36 is too short. Its
        // neighbours are 30 and 24 long, so the cut at 30 goes and stitches of 36 and 24 remain. A
        // missing neighbour counts as 0. After a removal i stays, so the new stitch is tested
        // again.
        const size_t before = i == 1 ? 0 : cut[i - 1].index - cut[i - 2].index;
        const size_t after = i + 1 == cut.size() ? 0 : cut[i + 1].index - cut[i].index;
        const size_t remove = before > after ? i - 1 : i;
        // The first and last cuts are the ends of the line and have to stay, or the next row or
        // travel would not join up.
        if (remove == 0 || remove + 1 == cut.size()) {
            ++i;
            continue;
        }
        cut.erase(cut.begin() + ptrdiff_t(remove));
    }
    const double limit = maxLength ? *maxLength : kRowStitchLength;
    for (size_t k = 1; k < cut.size(); ++k)
        RotateStitch(cut[k - 1].point.x, cut[k - 1].point.y, cut[k].point.x, cut[k].point.y, limit);
}

// Sews a level row in either direction and gives the x of the last needle point. The stretch from
// there to x2 is left to the caller: with penetrations at 30 and 60 and x2 at 70, it gives 60 and
// 10 units remain. RotateStitchPatternHorizontalLine adds that rest.
int FillShape::StitchRowToLastPenetration(int x1, int y, int x2)
{
    int p = x1;
    const int step = x2 >= x1 ? 1 : -1;
    for (int x = x1; x != x2; x += step)
        if (pattern->GetPointInPattern(x, y) == 1) {
            RotateStitch(p, y, x, y, kRowStitchLength);
            p = x;
        }
    return p;
}

void FillShape::RotateStitchPatternHorizontalLine(int x1, int y, int x2)
{
    const int p = StitchRowToLastPenetration(x1, y, x2);
    if (p != x2)
        RotateStitch(p, y, x2, y, kRowStitchLength);
}

// The one place in this code where needle points are stored. The two lists grow together, so entry
// i of maxStitchLengths belongs to needle point i; code that adds to one must add to the other.
void FillShape::RotateStitch(int x1, int y1, int x2, int y2, double maxLength)
{
    PointI from{x1, y1}, to{x2, y2};
    if (stitchAngle > 0) {
        from = Turn(from, stitchAngle);
        to = Turn(to, stitchAngle);
    }
    // A stitch that starts where the last one ended shares that point. Comparing after the turn
    // works because equal points turn to equal results.
    if (needlePoints.empty() || !(needlePoints.back() == from)) {
        needlePoints.push_back(from);
        maxStitchLengths.push_back(maxLength);
    }
    needlePoints.push_back(to);
    maxStitchLengths.push_back(maxLength);
}

// Turned in the same way as the stored stitches, so the result can be compared with needlePoints
// directly.
PointI FillShape::RotateStartPoint() const { return stitchAngle >= 1 ? Turn(startPoint, stitchAngle) : startPoint; }

} // namespace QorSoftware
