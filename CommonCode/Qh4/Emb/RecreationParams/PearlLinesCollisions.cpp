/*
 * Finds where pearl strings of different groups come too close, and measures the gap between two
 * segments. For the search, each string is turned into pearl positions, and each pair of
 * neighbouring pearls becomes a segment with a midpoint and a reach. A grid over the midpoints
 * supplies candidates, group boxes rule out distant ones, and a distance test marks the segment.
 * Marked stretches are then joined into drawings. The overloads only build the entry list for the
 * main function; the segment measurement works separately on pixel lines.
 */
#include "Qh4/Emb/RecreationParams/PearlLinesCollisions.h"

#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace QorSoftware::Qh4::RecreationParams {

using CommonTypes::PointF;
using CommonTypes::PointI;
using CommonTypes::RectI;

namespace {

constexpr double kCollisionCell = 128.0; // wider than the largest pair reach, 80

struct Segment {
    uint32_t entry;
    uint32_t index; // segment (index, index + 1) of that entry
};

// Picks the reach from the squared length: up to 15 gives 2, 16 to 624 the length itself, 625 to
// 1599 gives 25, and anything longer 40. From (0, 0) to (6, 8) the square is 100 and the reach 10;
// a length of 30 gives 25. Raising the top value also means raising kCollisionCell and the box
// margin below.
float Reach(PointI a, PointI b)
{
    const int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
    const int64_t d2 = dx * dx + dy * dy;
    if (d2 <= 15)
        return 2;
    if (d2 <= 624)
        return std::hypot(float(dx), float(dy));
    if (d2 < 1600)
        return 25;
    return 40;
}

PointF Midpoint(PointI a, PointI b)
{
    return PointF{float(a.x) + (float(b.x) - float(a.x)) * 0.5f, float(a.y) + (float(b.y) - float(a.y)) * 0.5f};
}

// Boxes that merely touch count as overlapping.
bool Overlap(const RectI& a, const RectI& b)
{
    return a.right >= b.left && b.right >= a.left && a.bottom >= b.top && b.bottom >= a.top;
}

// Both end points included; the minor coordinate steps when the error is 0 or more.
void Bresenham(PointI a, PointI b, std::vector<PointI>& out)
{
    const int64_t dx = std::llabs(int64_t(b.x) - a.x), dy = std::llabs(int64_t(b.y) - a.y);
    const int sx = b.x >= a.x ? 1 : -1, sy = b.y >= a.y ? 1 : -1;
    int64_t x = a.x, y = a.y;
    if (dx >= dy) {
        // From (0, 0) to (4, 2) the error starts at 0, so y steps at once: (0, 0), (1, 1), (2, 1),
        // (3, 2), (4, 2). Equal end points give a single pixel.
        int64_t err = 2 * dy - dx;
        for (int64_t i = 0; i <= dx; ++i) {
            out.push_back(PointI{int32_t(x), int32_t(y)});
            if (err >= 0) {
                y += sy;
                err -= 2 * dx;
            }
            err += 2 * dy;
            x += sx;
        }
    } else {
        int64_t err = 2 * dx - dy;
        for (int64_t i = 0; i <= dy; ++i) {
            out.push_back(PointI{int32_t(x), int32_t(y)});
            if (err >= 0) {
                x += sx;
                err -= 2 * dy;
            }
            err += 2 * dx;
            y += sy;
        }
    }
}

} // namespace

PearlLinesCollisions FindPearlLinesCollisions(const std::vector<PearlObjectWithGroup>& entries)
{
    const size_t count = entries.size();
    std::vector<std::vector<PointI>> points(count);
    // An object listed in several entries has its pearls generated once; later entries copy the
    // points.
    std::map<const YarnOrPearlObject*, size_t> computed;
    for (size_t i = 0; i < count; ++i) {
        // A null object keeps its place with no points, so the result keys still match the input
        // positions.
        if (!entries[i].object)
            continue;
        if (auto it = computed.find(entries[i].object); it != computed.end()) {
            points[i] = points[it->second];
            continue;
        }
        computed[entries[i].object] = i;
        const auto r = PearlStitches(*entries[i].object, EPearlStitchesErrorCalculation::NoErrorCheck);
        // Repeats of the previous position are dropped, which leaves no segment of zero length.
        auto& pts = points[i];
        for (const auto& s : r.pearlStitches)
            if (pts.empty() || !(pts.back() == s.pt))
                pts.push_back(s.pt);
    }

    std::map<uint64_t, RectI> boxes;
    for (size_t i = 0; i < count; ++i) {
        if (points[i].empty())
            continue;
        RectI box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        for (const auto& p : points[i]) {
            box.left = std::min(box.left, p.x);
            box.top = std::min(box.top, p.y);
            box.right = std::max(box.right, p.x);
            box.bottom = std::max(box.bottom, p.y);
        }
        // Two margins of 45 make 90, more than the largest sum of reaches, 80. Groups whose boxes
        // stay apart therefore cannot hold a colliding pair, and skipping them loses nothing.
        box = RectI{box.left - 45, box.top - 45, box.right + 45, box.bottom + 45};
        auto [it, inserted] = boxes.emplace(entries[i].group, box);
        if (!inserted) {
            it->second.left = std::min(it->second.left, box.left);
            it->second.top = std::min(it->second.top, box.top);
            it->second.right = std::max(it->second.right, box.right);
            it->second.bottom = std::max(it->second.bottom, box.bottom);
        }
    }

    // Every segment of every string, bucketed by its midpoint.
    std::vector<Segment> segments;
    // segments, mids and reaches run in parallel: one position describes the same segment in all
    // three.
    std::vector<PointF> mids;
    std::vector<float> reaches;
    for (size_t i = 0; i < count; ++i)
        for (size_t s = 0; s + 1 < points[i].size(); ++s) {
            segments.push_back(Segment{uint32_t(i), uint32_t(s)});
            mids.push_back(Midpoint(points[i][s], points[i][s + 1]));
            reaches.push_back(Reach(points[i][s], points[i][s + 1]));
        }
    const PointGrid grid(mids, kCollisionCell);

    std::map<uint64_t, std::vector<PearlStitchesResult::ErrorDrawing>> result;
    std::vector<uint32_t> near;
    // Counts segments over all strings in the order in which they were collected above. The two
    // loop pairs must visit the same segments, or mids and reaches would be taken from the wrong
    // one.
    size_t segA = 0;
    for (size_t i = 0; i < count; ++i) {
        const auto& A = points[i];
        std::vector<int> marks(A.size(), 0);
        const uint64_t groupA = entries[i].group;
        const auto boxA = boxes.find(groupA);
        for (size_t a = 0; a + 1 < A.size(); ++a, ++segA) {
            grid.Near(mids[segA], near);
            for (const uint32_t b : near) {
                const size_t j = segments[b].entry;
                const uint64_t groupB = entries[j].group;
                if (groupB == groupA)
                    continue;
                const auto boxB = boxes.find(groupB);
                if (boxA != boxes.end() && boxB != boxes.end() && !Overlap(boxA->second, boxB->second))
                    continue;
                const float dx = mids[segA].x - mids[b].x, dy = mids[segA].y - mids[b].y;
                const float sum = reaches[segA] + reaches[b];
                // Squares are compared, and equality collides: reaches 25 and 10 give 35, so
                // midpoints 21 and 28 apart on the axes (441 + 784 = 1225) just count.
                if (sum * sum >= dx * dx + dy * dy) {
                    // One hit is enough for this segment. The other string gets its own mark when
                    // the outer loop comes to it.
                    marks[a] = 2;
                    break;
                }
            }
        }
        if (A.size() < 2)
            continue;
        const auto lines = JoinedErrorLines(A, [&marks](size_t s) { return marks[s] == 2 ? 2 : 0; });
        for (const auto& line : lines)
            if (line.kind == 2)
                result[i].push_back([pts = line.points](PearlStitchesResult::DrawFunctions& f) {
                    // The drawing holds the points by value because it runs after this function's
                    // own lists are gone.
                    f.drawLine(pts, PearlStitchesResult::DrawFunctions::RGB{237, 166, 59});
                });
    }
    if (result.empty())
        return {};
    return result;
}

PearlLinesCollisions FindPearlLinesCollisions(const std::vector<YarnOrPearlObject>& objects)
{
    std::vector<PearlObjectWithGroup> entries;
    entries.reserve(objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
        entries.push_back(PearlObjectWithGroup{&objects[i], i});
    return FindPearlLinesCollisions(entries);
}

// With groups of 2 and 3 objects, the first object of the second group has key 2. An empty group
// adds no entry but still uses up its number.
PearlLinesCollisions FindPearlLinesCollisions(const std::vector<std::vector<YarnOrPearlObject>>& groups)
{
    std::vector<PearlObjectWithGroup> entries;
    for (size_t g = 0; g < groups.size(); ++g)
        for (const auto& o : groups[g])
            entries.push_back(PearlObjectWithGroup{&o, g});
    return FindPearlLinesCollisions(entries);
}

optional<int> ClosestParallelApproachOfTwoLines::Calculate(PointI p1, PointI p2, PointI p3, PointI p4, int tolerance)
{
    // Each segment serves once as the level base line. The results can differ, because turning
    // rounds the other segment's ends to whole units.
    const auto a = CalculateOneSide(p1, p2, p3, p4, tolerance);
    const auto b = CalculateOneSide(p3, p4, p1, p2, tolerance);
    if (a && b)
        return std::min(*a, *b);
    if (a)
        return a;
    return b;
}

optional<int> ClosestParallelApproachOfTwoLines::CalculateOneSide(PointI p1, PointI p2, PointI p3, PointI p4,
                                                                  int tolerance)
{
    // Turns everything about p1 until p1-p2 is level, so the gap can be read off column by column.
    // With p1 (0, 0) and p2 (3, 4), p2 becomes (5, 0) and a point (-4, 3) becomes (0, 5).
    if (p1.y != p2.y) {
        const double theta = std::atan2(double(p2.y) - p1.y, double(p2.x) - p1.x);
        const double c = std::cos(theta), s = std::sin(theta);
        auto turn = [&](PointI p) {
            const double dx = double(p.x) - p1.x, dy = double(p.y) - p1.y;
            return PointI{p1.x + Maths::RoundHalfAwayFromZero(c * dx + s * dy),
                          p1.y + Maths::RoundHalfAwayFromZero(-s * dx + c * dy)};
        };
        p2 = turn(p2);
        p3 = turn(p3);
        p4 = turn(p4);
    }
    const int64_t d3 = int64_t(p3.y) - p1.y, d4 = int64_t(p4.y) - p1.y;
    // Stops early only if both ends lie on the same side and beyond the tolerance. With tolerance
    // 10, offsets 12 and 15 end here, while -12 and 15 go on because the segment crosses the base
    // line.
    if (d3 * d4 >= 0 && tolerance < std::llabs(d3) && tolerance < std::llabs(d4))
        return {};
    m_pixels.clear();
    Bresenham(p3, p4, m_pixels);
    std::vector<PointI> walk;
    Bresenham(p1, p2, walk);
    // Sorted by column for the binary search below; a steep segment has several pixels in one
    // column.
    std::sort(m_pixels.begin(), m_pixels.end(), [](PointI a, PointI b) { return a.x < b.x; });
    optional<int> best;
    for (const auto& p : walk) {
        auto it = std::lower_bound(m_pixels.begin(), m_pixels.end(), p.x, [](PointI q, int x) { return q.x < x; });
        for (; it != m_pixels.end() && it->x == p.x; ++it) {
            const int d = int(std::llabs(int64_t(p.y) - it->y));
            if (!best || d < *best)
                best = d;
        }
    }
    // Empty when the segments share no column. The gap may exceed the tolerance, which is used
    // only for the early exit.
    return best;
}

} // namespace QorSoftware::Qh4::RecreationParams
