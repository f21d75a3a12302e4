/*
 * Turns an outline with holes into groups of offset contours. A zero distance only closes and
 * orients the contours; other distances go as integer paths through the clipping library, whose
 * flat list of results is then sorted into groups. An outline has positive area and a hole does
 * not, and that sign is what tells them apart. Holes met without a matching outline wait until the
 * groups are complete.
 */
#include "Maths/OffsetPolygon.h"

#include "Maths/CurveToPixels.h"
#include "Maths/FastPixelLookup.h"
#include "Maths/PolygonMeasures.h"

#include <clipper.hpp>

#include <algorithm>

namespace QorSoftware::Maths {

namespace {

float Area(const OffsetContour& c) { return AreaOfPolygon(c.data(), unsigned(c.size()), false); }

void Close(OffsetContour& c)
{
    if (!c.empty() && !(c.back() == c.front()))
        c.push_back(c.front());
}

// Every point a corner, so each edge becomes a straight one-pixel-step line.
OffsetContour ToPixelLine(const OffsetContour& c)
{
    const std::vector<int32_t> types(c.size(), 1);
    return QorCurveToPixels(c.data(), types.data(), int(c.size()));
}

ClipperLib::Path ToClipperPath(const OffsetContour& contour)
{
    ClipperLib::Path path;
    path.reserve(contour.size());
    for (const PointI& p : contour) {
        const ClipperLib::IntPoint ip(p.x, p.y);
        if (path.size() >= 2) {
            // A point on the line through the last two (a repeat included) replaces the last.
            const ClipperLib::IntPoint& l1 = path[path.size() - 2];
            const ClipperLib::IntPoint& l2 = path.back();
            // The cross product is zero when the three points lie on one line: after (0,0) and
            // (5,0), the point (9,0) replaces (5,0). Two full-range 32-bit differences can
            // multiply past 64 signed bits, hence the wider type.
            if (__int128(l2.Y - ip.Y) * (l2.X - l1.X) == __int128(l2.X - ip.X) * (l2.Y - l1.Y)) {
                path.back() = ip;
                continue;
            }
        }
        path.push_back(ip);
    }
    return path;
}

ClipperLib::JoinType ToClipperJoin(EJoinType joinType)
{
    switch (joinType) {
    case JoinMiter:
        return ClipperLib::jtMiter;
    case JoinRound:
        return ClipperLib::jtRound;
    default:
        return ClipperLib::jtSquare;
    }
}

} // namespace

void OffsetPolygon(const OffsetShape& shape, double distance, EJoinType joinType, OffsetGroups& groups,
                   bool pixelLines)
{
    if (shape.empty())
        return;
    if (distance == 0.0) {
        OffsetShape group;
        for (const OffsetContour& c : shape) {
            if (!pixelLines) {
                group.push_back(c);
                continue;
            }
            // Closed before drawing, so the edge from the last point back to the first gets its
            // pixels too.
            OffsetContour closed = c;
            Close(closed);
            group.push_back(ToPixelLine(closed));
        }
        for (size_t k = 0; k < group.size(); ++k) {
            OffsetContour& c = group[k];
            // Closed before the reversal, so the contour keeps its start point in either
            // direction.
            Close(c);
            const float area = Area(c);
            if ((k == 0 && area <= 0) || (k > 0 && area > 0))
                std::reverse(c.begin(), c.end());
        }
        groups.push_back(std::move(group));
        return;
    }

    ClipperLib::Paths paths;
    for (size_t k = 0; k < shape.size(); ++k) {
        ClipperLib::Path path = ToClipperPath(shape[k]);
        const float area = Area(shape[k]);
        // Holes must run against the outline, so that one positive distance grows the outline and
        // shrinks the holes.
        if ((k == 0 && area <= 0) || (k > 0 && area > 0))
            ClipperLib::ReversePath(path);
        paths.push_back(std::move(path));
    }
    ClipperLib::ClipperOffset offset(2.0, 0.25);
    offset.AddPaths(paths, ToClipperJoin(joinType), ClipperLib::etClosedPolygon);
    ClipperLib::Paths solution;
    offset.Execute(solution, distance);

    const bool haveStart = !shape[0].empty();
    const PointI start = haveStart ? shape[0][0] : PointI{};
    OffsetShape current;
    std::vector<OffsetContour> strayHoles;
    for (const ClipperLib::Path& path : solution) {
        OffsetContour contour;
        contour.reserve(path.size() + 1);
        for (const ClipperLib::IntPoint& ip : path)
            contour.push_back({int32_t(ip.X), int32_t(ip.Y)});
        if (contour.empty())
            continue;
        const float area = Area(contour);
        // A positive contour begins a new group, so the one collected so far is finished.
        if (area > 0 && !current.empty()) {
            groups.push_back(std::move(current));
            current.clear();
        }
        if (haveStart) {
            CFastPixelLookup lookup;
            lookup.SetPoints(contour.data(), int(contour.size()));
            const int nearest = lookup.GetNearestPoint(start);
            // Starts the contour at its point nearest to the input's first point. This has to come
            // before Close, as rotating a closed contour would leave the repeated point in the
            // middle.
            std::rotate(contour.begin(), contour.begin() + nearest, contour.end());
        }
        Close(contour);
        if (area > 0) {
            current.push_back(pixelLines ? ToPixelLine(contour) : contour);
        } else if (!current.empty() &&
                   CheckPointInPolygon(current[0].data(), int(current[0].size()), contour[0])) {
            current.push_back(pixelLines ? ToPixelLine(contour) : contour);
        } else {
            // No outline is open, or the open one does not contain the hole; it is matched below,
            // when the later outlines are known.
            strayHoles.push_back(pixelLines ? ToPixelLine(contour) : contour);
        }
    }
    if (!current.empty())
        groups.push_back(std::move(current));
    for (size_t k = strayHoles.size(); k-- > 0;) {
        OffsetContour& hole = strayHoles[k];
        // Groups that were in the output before this call are searched as well. The first whose
        // outline contains the hole's first point takes it; a hole inside none is dropped.
        for (OffsetShape& group : groups) {
            if (CheckPointInPolygon(group[0].data(), int(group[0].size()), hole[0])) {
                group.push_back(std::move(hole));
                break;
            }
        }
    }
}

void FilterOutTinyOutlineOrHole(OffsetGroups& groups, float minimumArea)
{
    // Backwards, so that an erase does not shift the entries still to be visited.
    for (size_t g = groups.size(); g-- > 0;) {
        OffsetShape& group = groups[g];
        if (group.empty() ||
            AreaOfPolygon(group[0].data(), unsigned(group[0].size()), true) < minimumArea) {
            groups.erase(groups.begin() + ptrdiff_t(g));
            continue;
        }
        // Stops above index 0, since the outline was tested already.
        for (size_t h = group.size(); h-- > 1;)
            if (AreaOfPolygon(group[h].data(), unsigned(group[h].size()), true) < minimumArea)
                group.erase(group.begin() + ptrdiff_t(h));
    }
}

} // namespace QorSoftware::Maths
