/*
 * Walks a stitch list across a closed cut polygon, cuts the stitches at their crossings and files
 * the pieces by side, side 0 being the one the first stitch lies on. Split fills a working list
 * per side and marks runs of it as elements, which OpenElement starts and CloseElement ends.
 * CreateOutputStitchList then joins the elements of a wanted side, in their old order or by the
 * nearest way along the cut line. Places on the cut line are distances from its first point, with
 * -1 for no known place. The cut line, its distances, m_bFirstStitchInside and m_bWantSide must be
 * set before Split is called.
 */
#include "StitchAlgorithms/DesignCutter/DesignSplitterCore.h"

#include "Maths/CurveToPixels.h"
#include "Maths/LinePrimitives.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4Values/EmbStitch.h"
#include "StitchAlgorithms/DesignCutter/SplitterGeometry.h"
#include "StitchList/SimpleDesign.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <set>
#include <unordered_map>

namespace QorSoftware::StitchAlgorithmsCommon {

namespace {

using Qh4::CEmbStitch;
using Qh4::EmbStitchType;

// The stitch kinds the walk tells apart, shared by both stitch types. Jump arises only from
// CAbsStitch and Applique only from CEmbStitch; whatever has no kind of its own counts as Stitch.
enum class Kind { Stitch, Jump, ColourChange, Stop, Trim, Applique };

// These overloads hide the different field names of the two stitch types, so that the templates
// below can be written once. A further stitch type would need the whole set.
PointI Pos(const CEmbStitch& s) { return s.pt; }
PointI Pos(const CAbsStitch& s) { return s.position; }
void SetPos(CEmbStitch& s, PointI p) { s.pt = p; }
void SetPos(CAbsStitch& s, PointI p) { s.position = p; }
bool Visible(const CEmbStitch& s) { return s.visible; }
bool Visible(const CAbsStitch& s) { return s.visible != 0; }
void SetVisible(CEmbStitch& s, bool v) { s.visible = v; }
void SetVisible(CAbsStitch& s, bool v) { s.visible = v ? 1 : 0; }

Kind KindOf(const CEmbStitch& s)
{
    switch (s.stitchType) {
    case EmbStitchType::ColourChange: return Kind::ColourChange;
    case EmbStitchType::Stop: return Kind::Stop;
    case EmbStitchType::Trim: return Kind::Trim;
    case EmbStitchType::Applique: return Kind::Applique;
    default: return Kind::Stitch;
    }
}

Kind KindOf(const CAbsStitch& s)
{
    switch (EAbsStitchCommand(s.command)) {
    case EAbsStitchCommand::Jump: return Kind::Jump;
    case EAbsStitchCommand::ColourChange: return Kind::ColourChange;
    case EAbsStitchCommand::Stop: return Kind::Stop;
    case EAbsStitchCommand::Trim: return Kind::Trim;
    default: return Kind::Stitch;
    }
}

// A plain stitch owns no appliqué or stop record, so a copy turned plain drops it.
void MakePlain(CEmbStitch& s)
{
    s.stitchType = EmbStitchType::Stitch;
    s.stitchData.reset();
}
void MakePlain(CAbsStitch& s) { s.command = uint8_t(EAbsStitchCommand::Stitch); }
void MakeColourChange(CEmbStitch& s) { s.stitchType = EmbStitchType::ColourChange; }
void MakeColourChange(CAbsStitch& s) { s.command = uint8_t(EAbsStitchCommand::ColourChange); }
// There is no overload for CEmbStitch, so a template may call this only inside an if constexpr on
// kLegacy.
void MakeJump(CAbsStitch& s) { s.command = uint8_t(EAbsStitchCommand::Jump); }

// Clamps instead of wrapping: a sum of 3,000,000,000 becomes 2,147,483,647, so a very long cut
// line still has distances that do not decrease.
int SaturatedInt(int64_t v) { return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// Keeps the stitch list and its colour list at equal length. The new stitch inherits the colour of
// the one before it, or 0 when there is none.
template <class Stitch>
void PushStitch(IBackContainer<Stitch>& target, std::vector<int>& colours, const Stitch& s)
{
    target.push_back(s);
    colours.push_back(colours.empty() ? 0 : colours.back());
}

} // namespace

// Counts the larger of the two axis differences plus one for each segment: (0,0) to (10,4) gives
// 11. Shared corners are counted twice, so the sum is an upper estimate for straight lines. The
// sum is kept in 64 bits because full-range coordinates would overflow an int.
int64_t PolylinePixelCount(const PointI* points, int count)
{
    int64_t total = 0;
    for (int i = 1; i < count; ++i) {
        const int64_t dx = std::llabs(int64_t(points[i].x) - points[i - 1].x);
        const int64_t dy = std::llabs(int64_t(points[i].y) - points[i - 1].y);
        total += std::max(dx, dy) + 1;
    }
    return total;
}

// ---------------------------------------------------------------------------------
// Navigation along the cut line.

template <class Stitch>
void CDesignSplitterNavi<Stitch>::AddLongStitchToNewPosition(IBackContainer<Stitch>& target, PointI point,
                                                            bool visible)
{
    // The new stitch is a copy of the last one, so an empty list has nothing to copy and stays
    // empty. No colour is recorded here, because the working lists carry none.
    if (target.empty())
        return;
    Stitch s = target.back();
    SetPos(s, point);
    MakePlain(s);
    SetVisible(s, visible);
    target.push_back(s);
}

template <class Stitch>
void CDesignSplitterNavi<Stitch>::AddNavigationStitches(IBackContainer<Stitch>& target, std::vector<int>& colours,
                                                        int from, int to, const PointI& targetPoint,
                                                        bool noSkirt) const
{
    // A skirt follows the cut line but does not sew targetPoint itself; the stitches added next
    // make the last step. Without a skirt, one invisible stitch goes straight to targetPoint.
    // Callers pass noSkirt when either position is -1, since there is then no stretch of the cut
    // line to follow.
    if (!noSkirt && skirtEnabled) {
        Skirt(target, colours, from, to);
        return;
    }
    if (target.empty())
        return;
    Stitch s = target.back();
    SetPos(s, targetPoint);
    MakePlain(s);
    SetVisible(s, false);
    PushStitch(target, colours, s);
}

// Relies on cutDistances rising along the line: the first vertex at or beyond the position is
// compared with the one before it, and a tie goes to the earlier. With vertices at 0, 100 and 200,
// position 160 gives vertex 2 and 150 gives vertex 1. A position beyond the last vertex gives 0,
// which on a closed line is the same point as the last.
template <class Stitch>
int CDesignSplitterNavi<Stitch>::NearestVertexAlong(int position) const
{
    for (int i = 0; i < cutPointCount; ++i) {
        if (cutDistances[i] >= position) {
            if (i == 0)
                return 0;
            const int64_t after = int64_t(cutDistances[i]) - position;
            const int64_t before = int64_t(position) - cutDistances[i - 1];
            return after < before ? i : i - 1;
        }
    }
    return 0;
}

// Sews from position a to position b along the vertices of the cut line, taking the shorter way
// round. It first collects the vertices passed, then emits them thinned out. The points at a and b
// themselves are not added: the first is where the target already stands, the second is left to
// the caller's next stitch.
template <class Stitch>
void CDesignSplitterNavi<Stitch>::Skirt(IBackContainer<Stitch>& target, std::vector<int>& colours, int a,
                                        int b) const
{
    if (target.empty() || cutPointCount < 2)
        return;
    const int f = NearestVertexAlong(a);
    const int v = NearestVertexAlong(b);
    const int last = cutPointCount - 1;
    const int64_t perimeter = cutDistances[last];
    auto dist = [&](int i) { return cutDistances[i]; };
    std::vector<int> vertices;
    vertices.reserve(200);
    // Both ends are nearest to the same vertex, so it is passed only if they lie on opposite sides
    // of it. With the vertex at 100, going from 95 to 108 turns the corner there, while 95 to 98
    // needs no vertex.
    if (f == v) {
        const bool bothBefore = a <= dist(f) && b <= dist(f);
        const bool bothAfter = a >= dist(f) && b >= dist(f);
        if (!bothBefore && !bothAfter)
            vertices.push_back(f);
    } else {
        // With a perimeter of 1000, going from 100 to 900 is 800 directly but 200 across the start
        // point, so the other way is taken. In all four branches the nearest vertices f and v are
        // used only if they lie ahead of a or before b in the direction of travel; otherwise the
        // path would double back.
        const int64_t direct = std::llabs(int64_t(a) - b);
        if (direct < perimeter - direct) {
            if (f < v) {
                if (a < dist(f))
                    vertices.push_back(f);
                for (int i = f + 1; i <= v - 1; ++i)
                    vertices.push_back(i);
                if (dist(v) < b)
                    vertices.push_back(v);
            } else {
                if (dist(f) < a)
                    vertices.push_back(f);
                for (int i = f - 1; i >= v + 1; --i)
                    vertices.push_back(i);
                if (b < dist(v))
                    vertices.push_back(v);
            }
        } else if (f < v) {
            if (dist(f) < a)
                vertices.push_back(f);
            // Crossing the start of the line, the loops use the last vertex and leave out vertex
            // 0. On a closed line both are the same point, which would otherwise be sewn twice.
            for (int i = f - 1; i >= 1; --i)
                vertices.push_back(i);
            for (int i = last; i >= v + 1; --i)
                vertices.push_back(i);
            if (b < dist(v))
                vertices.push_back(v);
        } else {
            if (a < dist(f))
                vertices.push_back(f);
            for (int i = f + 1; i <= last; ++i)
                vertices.push_back(i);
            for (int i = 1; i <= v - 1; ++i)
                vertices.push_back(i);
            if (dist(v) < b)
                vertices.push_back(v);
        }
    }
    if (vertices.empty())
        return;
    // Copies the last stitch of the target, so the vertices inherit its visible flag as well as
    // its colour.
    auto emit = [&](int vertex) {
        Stitch s = target.back();
        SetPos(s, cutPoints[vertex]);
        MakePlain(s);
        PushStitch(target, colours, s);
    };
    // Drops vertices that would give very short stitches, while the first is emitted before any
    // thinning and the last is kept in every case. For vertices at 0, 6, 12 and 15 on a straight
    // line, 6 is skipped as it is not more than 10 from 0, and 12 is emitted. Since 15 is less
    // than 5 from 12, it replaces 12. The pop removes a vertex emitted here, never a stitch the
    // target had before.
    emit(vertices.front());
    PointI lastEmitted = cutPoints[vertices.front()];
    for (size_t k = 1; k + 1 < vertices.size(); ++k) {
        const PointI p = cutPoints[vertices[k]];
        if (Maths::DistanceBetween2Points(p, lastEmitted) > 10.0) {
            emit(vertices[k]);
            lastEmitted = p;
        }
    }
    if (vertices.size() > 1) {
        const PointI p = cutPoints[vertices.back()];
        if (Maths::DistanceBetween2Points(p, lastEmitted) < 5.0) {
            target.pop_back();
            colours.pop_back();
        }
        emit(vertices.back());
    }
}

// ---------------------------------------------------------------------------------
// Cut-line geometry.

template <class Stitch>
void CDesignSplitterCore<Stitch>::CalculateDistanceToShapeStart()
{
    m_distanceToShapeStart.assign(m_cutLine.size(), 0);
    int64_t total = 0;
    for (size_t i = 1; i < m_cutLine.size(); ++i) {
        total += Maths::RoundHalfAwayFromZero(Maths::DistanceBetween2Points(m_cutLine[i - 1], m_cutLine[i]));
        m_distanceToShapeStart[i] = SaturatedInt(total);
    }
}

template <class Stitch>
void CDesignSplitterCore<Stitch>::GetSortedShapePixels(std::vector<PointI>& pixels) const
{
    pixels.clear();
    if (m_cutLine.empty())
        return;
    // Every point is marked as a corner, so the outline is drawn with straight segments, the same
    // ones that FindCutPositionsOnStitch intersects.
    const std::vector<int32_t> corners(m_cutLine.size(), 1);
    Maths::QorCurveToPixels2(pixels, m_cutLine.data(), corners.data(), int(m_cutLine.size()), nullptr);
    std::sort(pixels.begin(), pixels.end(), CommonTypes::LessYX());
}

// Binary search, so the pixels must be in the LessYX order that GetSortedShapePixels leaves them
// in. The match is exact: a point one unit beside the line is not on it.
template <class Stitch>
bool CDesignSplitterCore<Stitch>::CheckPointOnCutLine(const std::vector<PointI>& sortedPixels, PointI point)
{
    const auto it = std::lower_bound(sortedPixels.begin(), sortedPixels.end(), point, CommonTypes::LessYX());
    return it != sortedPixels.end() && *it == point;
}

// Indices of boxes bucketed in a hash grid of square cells. A box spanning many
// cells is kept apart and always reported.
class CBoxGrid {
public:
    // A cell size of at least 1 keeps the divisions in Cell valid.
    explicit CBoxGrid(int64_t cell) : m_cell(std::max<int64_t>(1, cell)) {}

    void Add(int index, int32_t x0, int32_t x1, int32_t y0, int32_t y1)
    {
        const int64_t c0 = Cell(x0), c1 = Cell(x1), r0 = Cell(y0), r1 = Cell(y1);
        if ((c1 - c0 + 1) * (r1 - r0 + 1) > 64) {
            m_large.push_back(index);
            return;
        }
        for (int64_t r = r0; r <= r1; ++r)
            for (int64_t c = c0; c <= c1; ++c)
                m_cells[Key(c, r)].push_back(index);
    }

    // The boxes whose cells meet the box, ascending, each once; false when the box
    // spans more than maxCells cells.
    bool Near(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int64_t maxCells, std::vector<int>& out) const
    {
        const int64_t c0 = Cell(x0), c1 = Cell(x1), r0 = Cell(y0), r1 = Cell(y1);
        // On refusal out is left untouched, so the caller needs another way to its candidates: the
        // cut segment index falls back to a full scan, the element boxes to All.
        if ((c1 - c0 + 1) * (r1 - r0 + 1) > maxCells)
            return false;
        out = m_large;
        for (int64_t r = r0; r <= r1; ++r)
            for (int64_t c = c0; c <= c1; ++c) {
                const auto it = m_cells.find(Key(c, r));
                if (it != m_cells.end())
                    out.insert(out.end(), it->second.begin(), it->second.end());
            }
        SortUnique(out);
        return true;
    }

    void All(std::vector<int>& out) const
    {
        out = m_large;
        for (const auto& cell : m_cells)
            out.insert(out.end(), cell.second.begin(), cell.second.end());
        SortUnique(out);
    }

    int64_t CellCount() const { return int64_t(m_cells.size()); }

private:
    // Rounds down for negative coordinates too. With cells of 64, -1 and -64 fall in cell -1 and
    // -65 in cell -2, whereas plain division would put -1 into cell 0 together with 1.
    int64_t Cell(int32_t v) const { return v >= 0 ? v / m_cell : -((-int64_t(v) + m_cell - 1) / m_cell); }
    // Column in the upper 32 bits, row in the lower. The row goes through uint32_t first, because
    // a negative row would otherwise be sign-extended over the column.
    static uint64_t Key(int64_t c, int64_t r) { return (uint64_t(uint32_t(c)) << 32) | uint32_t(r); }
    static void SortUnique(std::vector<int>& v)
    {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
    }

    int64_t m_cell;
    std::unordered_map<uint64_t, std::vector<int>> m_cells;
    std::vector<int> m_large;
};

// The cut segments in a grid of cells about one segment long, so that a stitch is
// tested only against the segments near it.
class CCutSegmentIndex {
public:
    // Segment i runs from cut[i] to cut[i + 1], the numbering used for segmentIndex throughout.
    // The points are not copied; only their address and count are remembered for IsCurrent.
    explicit CCutSegmentIndex(const std::vector<PointI>& cut)
        : m_source(cut.data()), m_count(cut.size()), m_grid(AverageLength(cut))
    {
        for (size_t i = 0; i + 1 < cut.size(); ++i)
            m_grid.Add(int(i), std::min(cut[i].x, cut[i + 1].x), std::max(cut[i].x, cut[i + 1].x),
                       std::min(cut[i].y, cut[i + 1].y), std::max(cut[i].y, cut[i + 1].y));
    }

    // Compares address and size, not the points. A cut line altered in place still looks current,
    // so the index has to be prepared again after any change to it.
    bool IsCurrent(const std::vector<PointI>& cut) const { return cut.data() == m_source && cut.size() == m_count; }

    // The segments near the box, ascending; false when the box is too large for the
    // grid to help.
    bool Near(int32_t x0, int32_t x1, int32_t y0, int32_t y1, std::vector<int>& out) const
    {
        return m_grid.Near(x0, x1, y0, y1, std::min<int64_t>(256, int64_t(m_count)), out);
    }

private:
    static int64_t AverageLength(const std::vector<PointI>& cut)
    {
        int64_t total = 0;
        for (size_t i = 0; i + 1 < cut.size(); ++i)
            total += std::max(std::llabs(int64_t(cut[i + 1].x) - cut[i].x), std::llabs(int64_t(cut[i + 1].y) - cut[i].y));
        // Cells of about one average segment keep the number of cells per segment and of segments
        // per cell low. A square of side 400 gives cells of 400, and a dense outline with steps of
        // 2 gives the minimum of 16.
        return std::clamp<int64_t>(cut.size() > 1 ? total / int64_t(cut.size() - 1) : 1, 16, int64_t(1) << 24);
    }

    const PointI* m_source;
    size_t m_count;
    CBoxGrid m_grid;
};

template <class Stitch>
void CDesignSplitterCore<Stitch>::PrepareCutLineIndex()
{
    m_cutIndex.reset();
    // With 16 cut points or fewer no index is built, and FindCutPositionsOnStitch scans all
    // segments.
    if (m_cutLine.size() > 16)
        m_cutIndex = std::make_shared<const CCutSegmentIndex>(m_cutLine);
}

template <class Stitch>
void CDesignSplitterCore<Stitch>::ReleaseCutLineIndex()
{
    m_cutIndex.reset();
}

// Adds the crossings of stitch a-b with the cut line to crossings, sorted by how far along the
// stitch they lie. Split depends on this order, because it takes the stretch between two
// neighbouring entries as one piece on one side.
template <class Stitch>
void CDesignSplitterCore<Stitch>::FindCutPositionsOnStitch(const PointI& a, const PointI& b,
                                                           VectorOfIntersects& crossings) const
{
    const int count = int(m_cutLine.size());
    if (count < 2)
        return;
    const int32_t sMinX = std::min(a.x, b.x), sMaxX = std::max(a.x, b.x);
    const int32_t sMinY = std::min(a.y, b.y), sMaxY = std::max(a.y, b.y);
    const double length = Maths::DistanceBetween2Points(a, b);
    // In ascending order, as a full scan would meet them: of two crossings at the same
    // point the first one stays.
    thread_local std::vector<int> near;
    // The index only narrows down the candidates. If it is absent, does not belong to this cut
    // line or finds the stitch too large, every segment is tried with the same tests.
    const bool indexed =
        m_cutIndex && m_cutIndex->IsCurrent(m_cutLine) && m_cutIndex->Near(sMinX, sMaxX, sMinY, sMaxY, near);
    const int candidates = indexed ? int(near.size()) : count - 1;
    for (int n = 0; n < candidates; ++n) {
        const int i = indexed ? near[size_t(n)] : n;
        const PointI& c0 = m_cutLine[i];
        const PointI& c1 = m_cutLine[i + 1];
        if (std::max(c0.x, c1.x) < sMinX || std::min(c0.x, c1.x) > sMaxX || std::max(c0.y, c1.y) < sMinY ||
            std::min(c0.y, c1.y) > sMaxY)
            continue;
        double x = 0, y = 0;
        if (Maths::LineIntersectExt(a, b, c0, c1, x, y) != 1)
            continue;
        Intersect cross;
        cross.crossPoint = {Maths::RoundHalfAwayFromZero(x), Maths::RoundHalfAwayFromZero(y)};
        cross.segmentIndex = i;
        // A crossing at the end of a segment is credited to the next segment, so a vertex belongs
        // to the segment that starts there. In a square of five points, the end of segment 3 is
        // point 4, which repeats point 0, so it becomes segment 0 and its distance is 0 instead of
        // the perimeter.
        if (cross.crossPoint == c1)
            cross.segmentIndex = (i + 1 == count - 1) ? 0 : i + 1;
        cross.stitchFraction = length > 0 ? std::hypot(x - double(a.x), y - double(a.y)) / length : 0.0;
        auto it = crossings.begin();
        bool dropped = false;
        // Searches for the place that keeps the fractions ascending. An entry with the same
        // rounded point met on the way drops the new one, so a stitch through a vertex shared by
        // two segments yields one crossing, not a piece of no length.
        for (; it != crossings.end(); ++it) {
            if (it->crossPoint == cross.crossPoint) {
                dropped = true;
                break;
            }
            if (!(it->stitchFraction < cross.stitchFraction))
                break;
        }
        if (!dropped)
            crossings.insert(it, cross);
    }
}

// Turns a point on or near the cut line into a distance along it, or -1 if it is too far away. It
// takes the nearest vertex, decides which of the two adjoining segments the point belongs to and
// measures from the start of that segment.
template <class Stitch>
int CDesignSplitterCore<Stitch>::LocatePointOnCutLine(PointI p) const
{
    const int count = int(m_cutLine.size());
    if (count < 2 || m_distanceToShapeStart.size() != m_cutLine.size())
        return -1;
    const double tolerance = kLegacy ? 80.0 : 40.0;
    int k = 0;
    int best = INT_MAX;
    for (int i = 0; i < count; ++i) {
        const int d = Maths::RoundHalfAwayFromZero(Maths::DistanceBetween2Points(m_cutLine[i], p));
        // The strict comparison keeps the lower index among equals, so on a closed line point 0
        // wins over the last point at the same place and gives distance 0.
        if (d < best) {
            best = d;
            k = i;
        }
    }
    if (best == 0)
        return m_distanceToShapeStart[k];
    // On a closed line the last point repeats the first, so the neighbour before 0 is count - 2
    // and the one after count - 1 is 1. Stepping to the twin instead would give a segment of no
    // length.
    const int prev = k == 0 ? count - 2 : k - 1;
    const int next = k == count - 1 ? 1 : k + 1;
    // A point may be far from any vertex and still close to the line. With a tolerance of 40, a
    // point 60 from the vertex but 10 from an adjoining segment is accepted, provided its foot
    // falls within that segment.
    if (best > tolerance) {
        double d = 0;
        const double t = StitchAlgorithms::GetDistancePointToLine(m_cutLine[prev], m_cutLine[k], p, d);
        if (!(t >= 0 && t <= 1 && d <= tolerance)) {
            const double t2 = StitchAlgorithms::GetDistancePointToLine(m_cutLine[next], m_cutLine[k], p, d);
            if (!(t2 >= 0 && t2 <= 1) || d > tolerance)
                return -1;
        }
    }
    auto unit = [&](PointI to) {
        const double dx = double(to.x) - m_cutLine[k].x, dy = double(to.y) - m_cutLine[k].y;
        const double len = std::hypot(dx, dy);
        return len > 0 ? std::array<double, 2>{dx / len, dy / len} : std::array<double, 2>{0, 0};
    };
    const auto toNext = unit(m_cutLine[next]);
    const auto toPrev = unit(m_cutLine[prev]);
    const auto toP = unit(p);
    const double dotNext = toP[0] * toNext[0] + toP[1] * toNext[1];
    const double dotPrev = toP[0] * toPrev[0] + toP[1] * toPrev[1];
    const int base = dotNext < dotPrev ? (k == 0 ? count - 2 : k - 1) : k;
    const int64_t along = Maths::TruncateToInt(Maths::DistanceBetween2Points(m_cutLine[base], p));
    return SaturatedInt(along + m_distanceToShapeStart[base]);
}

// ---------------------------------------------------------------------------------
// Elements and links.

template <class Stitch>
void CDesignSplitterCore<Stitch>::CalculateBoundingRectangle(Element<Stitch>& e)
{
    const std::vector<Stitch>& s = *e.sideStitches;
    int32_t l = INT32_MAX, t = INT32_MAX, r = INT32_MIN, b = INT32_MIN;
    for (int i = e.firstIndex; i <= e.lastIndex && i < int(s.size()); ++i) {
        const PointI p = Pos(s[size_t(i)]);
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        b = std::max(b, p.y);
    }
    // Saturating, so stitches at the edge of the coordinate range keep a valid box.
    auto widen = [](int32_t v, int by) { return SaturatedInt(int64_t(v) + by); };
    // One unit wider on each side, so a run along a single row still has a box with some height:
    // stitches at y = 50 give top 49 and bottom 51.
    e.boundingRect = {widen(l, -1), widen(t, -1), widen(r, 1), widen(b, 1)};
}

// Tells whether any stitch of a crosses any stitch of b, looking only at those that may reach r,
// the rectangle shared by both boxes. Every remaining pair is tested, so GetLinks uses this only
// for a list that is not one of the two sides' own and has no index.
template <class Stitch>
bool CDesignSplitterCore<Stitch>::CheckStitchesOverlapping(const Element<Stitch>& a, const Element<Stitch>& b,
                                                           const RectI& r)
{
    using Segment = std::pair<PointI, PointI>;
    auto collect = [&](const Element<Stitch>& e, std::vector<Segment>& out) {
        const std::vector<Stitch>& s = *e.sideStitches;
        for (int i = e.firstIndex; i < e.lastIndex && i + 1 < int(s.size()); ++i) {
            const PointI p = Pos(s[size_t(i)]), q = Pos(s[size_t(i) + 1]);
            if ((p.x < r.left && q.x < r.left) || (p.x > r.right && q.x > r.right) ||
                (p.y < r.top && q.y < r.top) || (p.y > r.bottom && q.y > r.bottom))
                continue;
            out.emplace_back(p, q);
        }
    };
    std::vector<Segment> sa, sb;
    collect(a, sa);
    if (sa.empty())
        return false;
    collect(b, sb);
    for (const Segment& x : sa)
        for (const Segment& y : sb)
            if (Maths::LineIntersect(x.first, x.second, y.first, y.second))
                return true;
    return false;
}

// The stitch segments of one element bucketed in a grid over its bounds.
class CElementSegments {
public:
    using Segment = std::pair<PointI, PointI>;

    // Needs the element's boundingRect to be calculated already, because the grid is laid over it.
    // The points are copied, so the index does not depend on the working list growing later.
    template <class Stitch>
    explicit CElementSegments(const Element<Stitch>& e)
    {
        const std::vector<Stitch>& s = *e.sideStitches;
        for (int i = e.firstIndex; i < e.lastIndex && i + 1 < int(s.size()); ++i)
            m_segments.emplace_back(Pos(s[size_t(i)]), Pos(s[size_t(i) + 1]));
        m_box = e.boundingRect;
        const int64_t w = int64_t(m_box.right) - m_box.left + 1, h = int64_t(m_box.bottom) - m_box.top + 1;
        // About half the square root of the segment count per axis: 400 segments give 10 by 10
        // cells, some four segments per cell if they are spread evenly. The cell sizes are rounded
        // up so that the cells cover the whole box.
        m_cells = int(std::clamp<int64_t>(int64_t(std::sqrt(double(m_segments.size()))) / 2, 1, 64));
        m_cellW = std::max<int64_t>(1, (w + m_cells - 1) / m_cells);
        m_cellH = std::max<int64_t>(1, (h + m_cells - 1) / m_cells);
        m_buckets.resize(size_t(m_cells) * size_t(m_cells));
        for (size_t k = 0; k < m_segments.size(); ++k) {
            const Segment& g = m_segments[k];
            const auto [c0, c1, r0, r1] = CellsOf(std::min(g.first.x, g.second.x), std::max(g.first.x, g.second.x),
                                                  std::min(g.first.y, g.second.y), std::max(g.first.y, g.second.y));
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c)
                    m_buckets[size_t(r) * size_t(m_cells) + size_t(c)].push_back(uint32_t(k));
        }
        m_stamp.assign(m_segments.size(), 0);
    }

    // Calls fn for every segment whose bounds may meet [x0, x1] x [y0, y1], each once.
    template <class Fn>
    bool AnyNear(int64_t x0, int64_t x1, int64_t y0, int64_t y1, Fn&& fn) const
    {
        // The search ends with true at the first segment for which fn returns true, and false
        // means that none did.
        if (x1 < m_box.left || x0 > m_box.right || y1 < m_box.top || y0 > m_box.bottom)
            return false;
        // Each query has its own number, and a segment stamped with it has been tried already,
        // which spares clearing the marks for a segment lying in several cells. The count starts
        // above the initial stamp of 0. These fields change in a const method, so queries on one
        // object must be neither nested nor run from two threads at once.
        ++m_epoch;
        const auto [c0, c1, r0, r1] = CellsOf(x0, x1, y0, y1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                for (const uint32_t k : m_buckets[size_t(r) * size_t(m_cells) + size_t(c)]) {
                    if (m_stamp[k] == m_epoch)
                        continue;
                    m_stamp[k] = m_epoch;
                    if (fn(m_segments[k]))
                        return true;
                }
        return false;
    }

private:
    // Coordinates beyond the box are clamped to its border cells, so a query reaching past the
    // edge still finds the segments there and no bucket index leaves the grid.
    std::array<int, 4> CellsOf(int64_t x0, int64_t x1, int64_t y0, int64_t y1) const
    {
        auto cell = [&](int64_t v, int64_t origin, int64_t size) {
            return int(std::clamp<int64_t>((v - origin) / size, 0, m_cells - 1));
        };
        return {cell(std::max<int64_t>(x0, m_box.left), m_box.left, m_cellW),
                cell(std::min<int64_t>(x1, m_box.right), m_box.left, m_cellW),
                cell(std::max<int64_t>(y0, m_box.top), m_box.top, m_cellH),
                cell(std::min<int64_t>(y1, m_box.bottom), m_box.top, m_cellH)};
    }

    std::vector<Segment> m_segments;
    RectI m_box{};
    int m_cells = 1;
    int64_t m_cellW = 1, m_cellH = 1;
    std::vector<std::vector<uint32_t>> m_buckets;
    mutable std::vector<uint32_t> m_stamp;
    mutable uint32_t m_epoch = 0;
};

// The bounds of a side's elements in a grid of 6.4 mm cells.
class CElementBoxes {
public:
    void Add(int index, const RectI& box) { m_grid.Add(index, box.left, box.right, box.top, box.bottom); }

    // Indices of the elements whose cells meet the box, ascending, each once.
    void Near(const RectI& box, std::vector<int>& out) const
    {
        // A very large box, or one spanning more cells than are filled, gets all elements instead.
        // That is allowed because GetLinks compares the real boxes afterwards; the grid may report
        // too many but must not miss one.
        if (!m_grid.Near(box.left, box.right, box.top, box.bottom, std::min<int64_t>(4096, m_grid.CellCount()), out))
            m_grid.All(out);
    }

private:
    CBoxGrid m_grid{64};
};

// Builds the index of an element on first use and keeps it until the next Split clears the cache.
// The reference points to the shared object, not into the vector, so it stays valid when the cache
// grows; GetLinks holds two of them at a time.
template <class Stitch>
const CElementSegments& CDesignSplitterCore<Stitch>::SegmentsOf(int side, const VectorOfElements<Stitch>& elements,
                                                                 int index) const
{
    auto& cache = m_elementSegments[size_t(side)];
    if (cache.size() < elements.size())
        cache.resize(elements.size());
    if (!cache[size_t(index)])
        cache[size_t(index)] = std::make_shared<const CElementSegments>(elements[size_t(index)]);
    return *cache[size_t(index)];
}

// Links the newest element to each earlier one of its colour block whose stitches it crosses. A
// link means that the earlier element must be sewn first, so that the later one stays on top when
// the order is optimised. It must be called once after each element is appended, since it looks at
// the last one only and adds its box to the side's grid.
template <class Stitch>
void CDesignSplitterCore<Stitch>::GetLinks(VectorOfElements<Stitch>& elements,
                                           std::vector<OverlapElementPair>& links) const
{
    const int count = int(elements.size());
    int side = -1;
    // The indexes belong to the two side lists, recognised here by address. Any other list is
    // handled by a plain scan.
    for (int k = 0; k < 2; ++k)
        if (&elements == m_side[size_t(k)].sideElements.get())
            side = k;
    if (side >= 0) {
        auto& boxes = m_elementBoxes[size_t(side)];
        if (!boxes)
            boxes = std::make_shared<CElementBoxes>();
        // Element 0 is never linked; every other is added once, as it is closed.
        if (count >= 2)
            boxes->Add(count - 1, elements[size_t(count - 1)].boundingRect);
    }
    if (count < 3)
        return;
    const Element<Stitch>& last = elements[size_t(count - 1)];
    const RectI& lb = last.boundingRect;
    std::vector<int> candidates;
    if (side >= 0) {
        m_elementBoxes[size_t(side)]->Near(lb, candidates);
    } else {
        for (int j = 1; j <= count - 2; ++j)
            candidates.push_back(j);
    }
    for (const int j : candidates) {
        // The newest element was added to the grid above and so finds itself; this removes it
        // again.
        if (j < 1 || j > count - 2)
            continue;
        const Element<Stitch>& e = elements[size_t(j)];
        // Colour blocks keep their order anyway, so links are needed within one block only.
        if (e.colourBlock != last.colourBlock)
            continue;
        const RectI& eb = e.boundingRect;
        if (!(eb.left <= lb.right && lb.left <= eb.right && eb.top <= lb.bottom && lb.top <= eb.bottom))
            continue;
        const RectI r{std::max(eb.left, lb.left), std::max(eb.top, lb.top), std::min(eb.right, lb.right),
                      std::min(eb.bottom, lb.bottom)};
        bool crosses = false;
        if (side < 0) {
            crosses = CheckStitchesOverlapping(e, last, r);
        } else {
            // The same test through the indexes: segments left entirely to one side of
            // the rectangle are never paired.
            auto touches = [&](const CElementSegments::Segment& g) {
                const PointI p = g.first, q = g.second;
                return !((p.x < r.left && q.x < r.left) || (p.x > r.right && q.x > r.right) ||
                         (p.y < r.top && q.y < r.top) || (p.y > r.bottom && q.y > r.bottom));
            };
            const CElementSegments& ea = SegmentsOf(side, elements, j);
            const CElementSegments& eb2 = SegmentsOf(side, elements, count - 1);
            crosses = ea.AnyNear(r.left, r.right, r.top, r.bottom, [&](const CElementSegments::Segment& a) {
                if (!touches(a))
                    return false;
                return eb2.AnyNear(std::min(a.first.x, a.second.x), std::max(a.first.x, a.second.x),
                                   std::min(a.first.y, a.second.y), std::max(a.first.y, a.second.y),
                                   [&](const CElementSegments::Segment& b) {
                                       return touches(b) && Maths::LineIntersect(a.first, a.second, b.first, b.second);
                                   });
            });
        }
        if (crosses)
            links.push_back({j, count - 1});
    }
}

// The distance along the cut line of a point on the given segment: the distance of the segment's
// start plus the straight way from there. A point 30 beyond a start at 100 gives 130. A segment of
// -1 gives -1.
template <class Stitch>
int CDesignSplitterCore<Stitch>::DistanceAt(int segment, PointI p) const
{
    if (segment < 0 || size_t(segment) >= m_cutLine.size())
        return -1;
    const int64_t d = Maths::RoundHalfAwayFromZero(Maths::DistanceBetween2Points(m_cutLine[size_t(segment)], p));
    return SaturatedInt(d + m_distanceToShapeStart[size_t(segment)]);
}

// The element starts at the last stitch already in the list, so the caller has to push that stitch
// first. If the element is open or the list is empty, nothing happens.
template <class Stitch>
void CDesignSplitterCore<Stitch>::OpenElement(Element<Stitch>& e, std::vector<Stitch>& stitches, int colourBlock,
                                              int segment)
{
    if (e.isOpen || stitches.empty())
        return;
    e.isOpen = true;
    e.sideStitches = &stitches;
    e.firstIndex = int(stitches.size()) - 1;
    e.startDistance = segment == -1 ? -1 : DistanceAt(segment, Pos(stitches.back()));
    e.colourBlock = colourBlock;
    if constexpr (kLegacy) {
        // A visible jump that begins an element is sewn.
        Stitch& first = stitches.back();
        if (KindOf(first) == Kind::Jump && Visible(first))
            MakePlain(first);
    }
}

// Ends the element at the last stitch of the list and files a copy. An element of a single stitch
// is not filed, so that stitch reaches no output through it. The end distance stays -1 without a
// segment or when endDistance is false, which tells the re-stitching that the element does not end
// on the cut line. The open element is then reset for its next use.
template <class Stitch>
void CDesignSplitterCore<Stitch>::CloseElement(Element<Stitch>& e, std::vector<Stitch>& stitches, int segment,
                                               VectorOfElements<Stitch>& elements,
                                               std::vector<OverlapElementPair>& links, bool endDistance)
{
    if (!e.isOpen)
        return;
    e.lastIndex = int(stitches.size()) - 1;
    if (e.firstIndex != e.lastIndex && e.lastIndex >= 0) {
        e.endDistance = (segment != -1 && endDistance) ? DistanceAt(segment, Pos(stitches.back())) : -1;
        // The box must be calculated before the copy is filed, and the links after it, because
        // GetLinks reads the box of the last filed element.
        CalculateBoundingRectangle(e);
        elements.push_back(e);
        if (m_bOptimize)
            GetLinks(elements, links);
    }
    e.startDistance = -1;
    e.endDistance = -1;
    e.isUsed = false;
    e.boundingRect = {};
    e.colourBlock = -1;
    e.isOpen = false;
}

template <class Stitch>
bool CDesignSplitterCore<Stitch>::IsOnSide0(PointI p) const
{
    // Side 0 is where the first stitch lies, so equal answers mean side 0: with the first stitch
    // outside, a point outside gives false == false, thus true.
    return Maths::CheckPointInPolygon(m_cutLine.data(), int(m_cutLine.size()), p) == m_bFirstStitchInside;
}

// The navigator holds bare pointers into m_cutLine and m_distanceToShapeStart, so it may be used
// only while both stay unchanged.
template <class Stitch>
CDesignSplitterNavi<Stitch> CDesignSplitterCore<Stitch>::MakeNavi() const
{
    CDesignSplitterNavi<Stitch> navi;
    navi.cutPoints = m_cutLine.data();
    navi.cutPointCount = int(m_cutLine.size());
    navi.cutDistances = m_distanceToShapeStart.data();
    navi.skirtEnabled = m_bSkirt;
    return navi;
}

// Carries the walk from a point on the cut line onto a side. The other side's element ends at its
// last stitch with a distance on this segment. The new side's list is then brought to cutPoint, an
// element is opened there and next is added. The order matters, since OpenElement takes the last
// stitch of the list as the start.
template <class Stitch>
void CDesignSplitterCore<Stitch>::FromCutlineToSide(int side, std::array<Element<Stitch>, 2>& current,
                                                    PointI cutPoint, int segment, const Stitch& next,
                                                    int colourBlock)
{
    const int other = 1 - side;
    if (m_bWantSide[size_t(other)]) {
        SideData<Stitch>& o = m_side[size_t(other)];
        CloseElement(current[size_t(other)], o.workStitches, segment, *o.sideElements, o.sideLinks, true);
    }
    if (!m_bWantSide[size_t(side)])
        return;
    std::vector<Stitch>& work = m_side[size_t(side)].workStitches;
    // Side 1 begins without stitches, and AddLongStitchToNewPosition needs one to copy. So its
    // first stitch is made from next, moved to the cut point.
    if (side == 1 && work.empty()) {
        Stitch first = next;
        SetPos(first, cutPoint);
        MakePlain(first);
        work.push_back(first);
    }
    if (!work.empty() && !(Pos(work.back()) == cutPoint)) {
        CBackContainer<Stitch> back(work);
        CDesignSplitterNavi<Stitch>::AddLongStitchToNewPosition(back, cutPoint, kLegacy ? true : Visible(next));
    }
    // An element still open, as after a stitch that only touched the line, simply continues.
    if (!current[size_t(side)].isOpen)
        OpenElement(current[size_t(side)], work, colourBlock, segment);
    if (work.empty() || !(Pos(work.back()) == Pos(next)))
        work.push_back(next);
}

// Tells where an appliqué belongs: 2 if one of its outlines meets the cut line and both sides need
// it, 1 for inside the polygon, 0 for outside or without a usable outline, and -1 if the stitch
// has no appliqué data.
template <class Stitch>
int CDesignSplitterCore<Stitch>::AppliquePlacement(const Stitch& stitch) const
{
    if constexpr (kLegacy) {
        (void)stitch;
        return -1;
    } else {
        const auto* data = dynamic_cast<const Qh4::AppliqueData*>(stitch.GetEmbStitchData());
        if (data == nullptr)
            return -1;
        const PointI* firstPixel = nullptr;
        std::vector<PointI> firstLine;
        for (const auto& shape : data->shapes) {
            std::vector<PointI> points;
            std::vector<int32_t> types;
            points.reserve(shape.size());
            for (const auto& pc : shape) {
                points.push_back({Maths::RoundHalfAwayFromZero(pc.point.x), Maths::RoundHalfAwayFromZero(pc.point.y)});
                types.push_back(pc.corner ? 1 : 0);
            }
            std::vector<PointI> pixels;
            // Curves stay within a few times their control polygon; an outline too large to
            // rasterise is tested by its control polygon instead.
            if (PolylinePixelCount(points.data(), int(points.size())) * 4 <= kMaxCutLinePixels)
                pixels = Maths::QorCurveToPixels(points.data(), types.data(), int(points.size()));
            else
                pixels = points;
            if (pixels.empty())
                continue;
            if (Maths::CheckPolygonIntersectsPolygon(pixels.data(), int(pixels.size()), m_cutLine.data(),
                                                     int(m_cutLine.size())))
                return 2;
            if (firstPixel == nullptr) {
                firstLine = std::move(pixels);
                // The pointer is taken after the move, because pixels itself ends with this pass
                // of the loop. If no outline meets the cut line, one point of the first usable
                // outline decides for all of them.
                firstPixel = &firstLine.front();
            }
        }
        if (firstPixel == nullptr)
            return 0;
        return Maths::CheckPointInPolygon(m_cutLine.data(), int(m_cutLine.size()), *firstPixel) ? 1 : 0;
    }
}

template <class Stitch>
void CDesignSplitterCore<Stitch>::PlaceApplique(const Stitch& n, int currentSide)
{
    const int placement = AppliquePlacement(n);
    if (placement < 0) {
        if (currentSide >= 0 && m_bWantSide[size_t(currentSide)])
            m_side[size_t(currentSide)].workStitches.push_back(n);
        return;
    }
    // Translates inside and outside into side numbers. With the first stitch outside, an appliqué
    // inside the polygon goes to side 1. A placement of 2 passes for both sides, and each wanted
    // side gets its own copy.
    const int insideSide = m_bFirstStitchInside ? 0 : 1;
    for (int side = 0; side < 2; ++side) {
        const bool goes = placement == 2 || (placement == 1 ? side == insideSide : side != insideSide);
        if (!goes || !m_bWantSide[size_t(side)])
            continue;
        std::vector<Stitch>& work = m_side[size_t(side)].workStitches;
        Stitch copy = n;
        // The copy stands where the side's list ends, so the appliqué adds no movement to that
        // side.
        if (!work.empty())
            SetPos(copy, Pos(work.back()));
        work.push_back(copy);
    }
}

// ---------------------------------------------------------------------------------
// The walk.

namespace {

// The output is built from elements alone, so an appliqué between two elements would be lost. It
// is attached to the element before it by growing that element one stitch. With an element 3 to 10
// and an appliqué at 14, lastIndex becomes 11 and stitch 14 is copied to 11. Taken in ascending
// order, the target place never lies beyond the appliqué, so one still waiting is not overwritten.
template <class Stitch>
void AssociateUnattachedAppliques(VectorOfElements<Stitch>& elements)
{
    if (elements.empty() || elements.front().sideStitches == nullptr)
        return;
    std::vector<Stitch>& work = *elements.front().sideStitches;
    // Elements follow one another along the working list, so the one at or before a
    // stitch is found by its first index.
    auto atOrBefore = [&](int g) {
        const auto it = std::upper_bound(elements.begin(), elements.end(), g,
                                         [](int v, const Element<Stitch>& e) { return v < e.firstIndex; });
        return int(it - elements.begin()) - 1;
    };
    std::vector<int> stray;
    for (int g = 0; g < int(work.size()); ++g) {
        if (KindOf(work[size_t(g)]) != Kind::Applique)
            continue;
        const int k = atOrBefore(g);
        if (k < 0 || elements[size_t(k)].lastIndex < g)
            stray.push_back(g);
    }
    for (const int g : stray) {
        if (g >= int(work.size()))
            return;
        const int k = atOrBefore(g);
        if (k < 0 || elements[size_t(k)].lastIndex >= g)
            continue; // before the first element, or reached by an element grown over it
        const int at = elements[size_t(k)].lastIndex + 1;
        if (at >= int(work.size()))
            return;
        elements[size_t(k)].lastIndex = at;
        if (at != g)
            work[size_t(at)] = work[size_t(g)];
    }
}

} // namespace

// Walks the stitches pair by pair, from P to Q, and keeps track of whether P lies on side 0, on
// side 1 or on the cut line. A stitch without a crossing goes to its side whole; otherwise each
// piece goes to the side it lies on. At the end the open elements are closed and the outputs
// built.
template <class Stitch>
void CDesignSplitterCore<Stitch>::Split(const std::vector<Stitch>& stitches)
{
    enum class State { Side0, Side1, OnCutLine };
    for (auto& side : m_side) {
        side.workStitches.clear();
        side.sideElements->clear();
        side.sideLinks.clear();
    }
    for (int side = 0; side < 2; ++side) {
        // These caches are keyed by element number, so entries of an earlier run would describe
        // other elements.
        m_elementSegments[size_t(side)].clear();
        m_elementBoxes[size_t(side)].reset();
    }
    if (stitches.empty() || m_cutLine.size() < 2)
        return;
    std::vector<PointI> pixels;
    GetSortedShapePixels(pixels);
    PrepareCutLineIndex();
    auto onLine = [&](PointI p) { return CheckPointOnCutLine(pixels, p); };

    std::array<Element<Stitch>, 2> E;
    // For each side, the cut segment where its current piece met the line, or -1 while it has met
    // none. It gives an element its end distance when the walk passes to the other side.
    int S[2] = {-1, -1};
    int c = -1;
    State state = onLine(Pos(stitches[0])) ? State::OnCutLine : State::Side0;
    std::vector<Stitch>& work0 = m_side[0].workStitches;
    // The first stitch belongs to side 0 by definition. If it lies on the cut line, no element is
    // opened until a later stitch shows which way the walk goes.
    if (m_bWantSide[0]) {
        work0.push_back(stitches[0]);
        if (state == State::Side0)
            OpenElement(E[0], work0, 0, -1);
    }
    auto currentSide = [&]() { return state == State::Side0 ? 0 : state == State::Side1 ? 1 : -1; };
    auto closeSide = [&](int side, int segment, bool endDistance) {
        if (!m_bWantSide[size_t(side)])
            return;
        SideData<Stitch>& d = m_side[size_t(side)];
        CloseElement(E[size_t(side)], d.workStitches, segment, *d.sideElements, d.sideLinks, endDistance);
    };
    VectorOfIntersects X;
    for (size_t i = 0; i + 1 < stitches.size(); ++i) {
        const Stitch& si = stitches[i];
        bool colourChange = false;
        // A legacy list changes colour where colourIndex differs from the stitch before, and its
        // block is that index. Otherwise the change is a stitch of its own and blocks are counted;
        // the counter starts at -1, so the first change found gives block 0.
        if constexpr (kLegacy)
            colourChange = i == 0 || si.colourIndex != stitches[i - 1].colourIndex;
        else
            colourChange = KindOf(si) == Kind::ColourChange;
        if (colourChange) {
            if constexpr (kLegacy)
                c = int(si.colourIndex);
            else
                ++c;
            for (int side = 0; side < 2; ++side) {
                std::vector<Stitch>& work = m_side[size_t(side)].workStitches;
                if (!m_bWantSide[size_t(side)] || work.empty())
                    continue;
                // Each wanted side that has stitches gets the change, placed where its own list
                // ends so that nothing moves. An open element is closed and a new one begun at the
                // change, so no element holds two colours. At i = 0 the old element has one stitch
                // and is not filed, and the new one starts at the same point.
                Stitch K = si;
                MakeColourChange(K);
                SetPos(K, Pos(work.back()));
                if (E[size_t(side)].isOpen) {
                    closeSide(side, S[side], false);
                    work.push_back(K);
                    S[side] = -1;
                    OpenElement(E[size_t(side)], work, c, -1);
                } else {
                    work.push_back(K);
                    S[side] = -1;
                }
            }
        }
        const PointI P = Pos(si);
        const PointI Q = Pos(stitches[i + 1]);
        Stitch N = stitches[i + 1];
        const Kind nk = KindOf(N);
        // A stitch of no length cannot be cut and is left out, but a stop, trim or appliqué in its
        // place still has to be passed on.
        if (P == Q) {
            if (nk == Kind::Stop || nk == Kind::Trim) {
                const int side = currentSide();
                if (side >= 0 && m_bWantSide[size_t(side)])
                    m_side[size_t(side)].workStitches.push_back(N);
            } else if (nk == Kind::Applique) {
                PlaceApplique(N, currentSide());
            }
            continue;
        }
        if (nk == Kind::Applique) {
            PlaceApplique(N, currentSide());
            continue;
        }
        // The move after a trim is not sewn, so it is not cut at its crossings. It goes as one
        // invisible stitch to the side where it ends, and the other side's element is closed.
        if (!kLegacy && KindOf(si) == Kind::Trim) {
            SetVisible(N, false);
            const int side = IsOnSide0(Q) ? 0 : 1;
            const int other = 1 - side;
            closeSide(other, S[other], true);
            state = side == 0 ? State::Side0 : State::Side1;
            S[side] = -1;
            if (m_bWantSide[size_t(side)]) {
                std::vector<Stitch>& work = m_side[size_t(side)].workStitches;
                if (work.empty() || !(Pos(work.back()) == Q))
                    work.push_back(N);
                if (!E[size_t(side)].isOpen)
                    OpenElement(E[size_t(side)], work, c, S[other]);
            }
            continue;
        }
        X.clear();
        FindCutPositionsOnStitch(P, Q, X);
        // P lies on the drawn cut line, but rounding may keep the intersection from reporting it.
        // It is then put in as the first crossing. Without it the loop below would start at the
        // next crossing, and the piece from P to there would go to neither side.
        if (state == State::OnCutLine && (E[0].isOpen || E[1].isOpen) && (X.empty() || !(X.front().crossPoint == P)) &&
            onLine(P)) {
            Intersect at;
            at.crossPoint = P;
            at.stitchFraction = 0.0;
            at.segmentIndex = E[1].isOpen ? S[1] : S[0];
            X.insert(X.begin(), at);
        }
        if (X.empty()) {
            if (state == State::OnCutLine) {
                // Both ends lie on the line with no crossing between them, so the stitch belongs
                // to neither side and the walk stays on the line.
                if (onLine(Q))
                    continue;
                if (IsOnSide0(Q)) {
                    FromCutlineToSide(0, E, P, S[1], stitches[i + 1], c);
                    state = State::Side0;
                    S[0] = -1;
                } else {
                    FromCutlineToSide(1, E, P, S[0], stitches[i + 1], c);
                    state = State::Side1;
                    S[1] = -1;
                }
            } else {
                const int side = currentSide();
                if (m_bWantSide[size_t(side)])
                    m_side[size_t(side)].workStitches.push_back(stitches[i + 1]);
            }
            continue;
        }
        // Every piece is a copy of the stitch being cut with a new end point, so it keeps the
        // command, colour and flags.
        Stitch M = stitches[i + 1];
        PointI R = P;
        for (size_t k = 0; k < X.size(); ++k) {
            SetPos(M, X[k].crossPoint);
            if (k == 0) {
                const int side = currentSide();
                if (side >= 0) {
                    if (m_bWantSide[size_t(side)])
                        m_side[size_t(side)].workStitches.push_back(M);
                    S[side] = X[k].segmentIndex;
                }
            } else {
                // No crossing lies between two neighbouring ones, so the whole piece is on the
                // side of its middle: for crossings at x = 10 and x = 20 on a level stitch, x = 15
                // is tested. The crossings themselves lie on the line and could not decide it.
                const PointI mid{Maths::RoundHalfAwayFromZero((double(R.x) + X[k].crossPoint.x) / 2.0),
                                 Maths::RoundHalfAwayFromZero((double(R.y) + X[k].crossPoint.y) / 2.0)};
                if (IsOnSide0(mid)) {
                    FromCutlineToSide(0, E, R, X[k - 1].segmentIndex, M, c);
                    S[1] = X[k - 1].segmentIndex;
                    S[0] = X[k].segmentIndex;
                } else {
                    FromCutlineToSide(1, E, R, X[k - 1].segmentIndex, M, c);
                    S[0] = X[k - 1].segmentIndex;
                    S[1] = X[k].segmentIndex;
                }
            }
            R = X[k].crossPoint;
        }
        const Intersect& lastCross = X.back();
        // A stitch ending on the line leaves the side open. The elements stay as they are until
        // the next stitch shows where the walk continues.
        if (lastCross.crossPoint == Q) {
            state = State::OnCutLine;
        } else if (IsOnSide0(Q)) {
            FromCutlineToSide(0, E, lastCross.crossPoint, lastCross.segmentIndex, stitches[i + 1], c);
            state = State::Side0;
            S[1] = lastCross.segmentIndex;
            S[0] = -1;
        } else {
            FromCutlineToSide(1, E, lastCross.crossPoint, lastCross.segmentIndex, stitches[i + 1], c);
            state = State::Side1;
            S[0] = lastCross.segmentIndex;
            S[1] = -1;
        }
    }
    // The stitches end here and not at a crossing, so these elements get no end distance. When the
    // order is optimised, such an element is left until last in its colour run.
    closeSide(0, S[0], false);
    closeSide(1, S[1], false);
    if constexpr (!kLegacy) {
        // Done after the last elements are closed, since until then an appliqué at the end would
        // seem to belong to none. Legacy lists have no appliqué stitches.
        AssociateUnattachedAppliques(*m_side[0].sideElements);
        AssociateUnattachedAppliques(*m_side[1].sideElements);
    }
    ReleaseCutLineIndex();
    CreateOutputStitchList();
}

// ---------------------------------------------------------------------------------
// Re-stitching.

template <class Stitch>
void CDesignSplitterCore<Stitch>::CreateOutputStitchList()
{
    for (int side = 0; side < 2; ++side) {
        // Both outputs are emptied, also for a side that is not wanted, so that no result of an
        // earlier run remains.
        m_output[size_t(side)].clear();
        m_outputColours[size_t(side)].clear();
        if (!m_bWantSide[size_t(side)])
            continue;
        SideData<Stitch>& d = m_side[size_t(side)];
        if (side == 1 && d.workStitches.empty())
            continue;
        if (m_bOptimize)
            CreateOptimizedStitchList(m_output[size_t(side)], m_outputColours[size_t(side)], *d.sideElements,
                                      d.sideLinks);
        else
            CreateNoOptimizedStitchList(m_output[size_t(side)], m_outputColours[size_t(side)], *d.sideElements);
    }
}

// Appends the element as it stands and marks it used. The colour comes from the element's block,
// so both lists grow by the same number, which is returned.
template <class Stitch>
int CDesignSplitterCore<Stitch>::StitchAnElement(std::vector<Stitch>& out, std::vector<int>& colours,
                                                 Element<Stitch>& e, bool startsColourBlock)
{
    const std::vector<Stitch>& s = *e.sideStitches;
    int added = 0;
    for (int i = e.firstIndex; i <= e.lastIndex && i < int(s.size()); ++i) {
        Stitch copy = s[size_t(i)];
        if constexpr (kLegacy) {
            // A short jump into an element of the same colour is sewn instead.
            if (i == e.firstIndex && !startsColourBlock && !out.empty() && KindOf(copy) == Kind::Jump &&
                Maths::DistanceBetween2Points(Pos(copy), Pos(out.back())) < 30.0) {
                MakePlain(copy);
                SetVisible(copy, true);
            }
        } else {
            (void)startsColourBlock;
        }
        out.push_back(std::move(copy));
        colours.push_back(e.colourBlock);
        ++added;
    }
    e.isUsed = true;
    return added;
}

// Appends the element from its last stitch to its first. The flags move by one place: for A, B, C
// with an invisible way into C, the order becomes C, B, A, and B takes C's flag and A takes B's,
// so the same stretch stays invisible.
template <class Stitch>
int CDesignSplitterCore<Stitch>::StitchAnElementReversed(std::vector<Stitch>& out, std::vector<int>& colours,
                                                         Element<Stitch>& e)
{
    const std::vector<Stitch>& s = *e.sideStitches;
    int added = 0;
    const int last = std::min(e.lastIndex, int(s.size()) - 1);
    for (int i = last; i >= e.firstIndex; --i) {
        Stitch copy = s[size_t(i)];
        // A stitch's visible flag belongs to the way into it; sewn backwards, that way
        // runs from the stitch after it.
        if (i < last) {
            const Stitch& after = s[size_t(i) + 1];
            SetVisible(copy, Visible(after));
            if constexpr (kLegacy) {
                const Kind k = KindOf(copy), ka = KindOf(after);
                // A jump is a property of the way as well, so the command moves along with the
                // flag. Other commands, such as a colour change, stay with their own stitch.
                if ((k == Kind::Stitch || k == Kind::Jump) && (ka == Kind::Stitch || ka == Kind::Jump))
                    copy.command = after.command;
            }
        }
        if constexpr (kLegacy) {
            if (i == e.lastIndex && !out.empty() && KindOf(copy) == Kind::Jump &&
                Maths::DistanceBetween2Points(Pos(copy), Pos(out.back())) < 30.0) {
                MakePlain(copy);
                SetVisible(copy, true);
            }
        }
        out.push_back(std::move(copy));
        colours.push_back(e.colourBlock);
        ++added;
    }
    e.isUsed = true;
    return added;
}

// Stops, trims and appliqués belong after the way into them; an element holding one
// is sewn forwards only.
template <class Stitch>
bool CanSewBackwards(const Element<Stitch>& e)
{
    const std::vector<Stitch>& s = *e.sideStitches;
    for (int i = e.firstIndex + 1; i <= e.lastIndex && i < int(s.size()); ++i) {
        const Kind k = KindOf(s[size_t(i)]);
        if (k == Kind::Stop || k == Kind::Trim || k == Kind::Applique)
            return false;
    }
    return true;
}

// Sews the elements in an order that shortens the ways between them. Element 0 comes first, then
// each run of one colour is worked off greedily: from the current position on the cut line, the
// nearest free element follows, backwards if that end is nearer and reversing is allowed. An
// element is free once all earlier ones it crosses are placed.
template <class Stitch>
void CDesignSplitterCore<Stitch>::CreateOptimizedStitchList(std::vector<Stitch>& out, std::vector<int>& colours,
                                                            VectorOfElements<Stitch>& elements,
                                                            std::vector<OverlapElementPair>& links)
{
    out.clear();
    colours.clear();
    if (elements.empty())
        return;
    StitchAnElement(out, colours, elements[0], true);
    if (elements.size() == 1)
        return;
    const CDesignSplitterNavi<Stitch> navi = MakeNavi();
    const int64_t perimeter = m_distanceToShapeStart.empty() ? 0 : m_distanceToShapeStart.back();
    int position = elements[0].endDistance;
    int colour = elements[0].colourBlock;
    CBackContainer<Stitch> back(out);
    // Elements blocked by a remaining link, counted so the test is one lookup.
    const int count = int(elements.size());
    // Counts for each element how many earlier ones it still waits for, while laterOf lists who
    // waits for whom. If element 5 crosses 2 and 3, it starts at 2 and becomes free when both are
    // sewn.
    std::vector<int> blockedBy(elements.size(), 0);
    std::vector<std::vector<int>> laterOf(elements.size());
    for (const OverlapElementPair& l : links)
        if (l.laterIndex >= 0 && l.laterIndex < count && l.earlierIndex >= 0 && l.earlierIndex < count) {
            ++blockedBy[size_t(l.laterIndex)];
            laterOf[size_t(l.earlierIndex)].push_back(l.laterIndex);
        }
    std::vector<char> canReverse(elements.size(), 0);
    // Sewing backwards begins at the element's end, so that end needs a place on the cut line.
    for (size_t j = 0; j < elements.size(); ++j)
        canReverse[j] = m_bAllowReverse && elements[j].endDistance != -1 && CanSewBackwards(elements[j]);
    // The shorter way round a closed line: with a perimeter of 1000, from 50 to 950 is 100, not
    // 900.
    auto wayRound = [&](int64_t from, int64_t to) {
        const int64_t d = std::llabs(from - to);
        return std::min(d, perimeter - d);
    };
    auto onLine = [&](int64_t v) { return v >= 0 && v <= perimeter; };

    // The candidates of the current run by their positions along the cut line, so that
    // the nearest is found without visiting every one. Only used while every position
    // involved lies on the line, where the distances cannot be negative.
    using Entry = std::pair<int, int>; // position, element
    std::set<Entry> forwards, backwards;
    int runStart = 1, runEnd = 1;
    bool runIndexed = false;
    auto candidate = [&](int j) {
        const Element<Stitch>& e = elements[size_t(j)];
        return !e.isUsed && blockedBy[size_t(j)] == 0 && e.endDistance != -1;
    };
    auto index = [&](int j) {
        // Release may free an element of the same colour in a later run. It is not entered now,
        // but when its own run is set up.
        if (!runIndexed || j < runStart || j >= runEnd || !candidate(j))
            return;
        forwards.insert({elements[size_t(j)].startDistance, j});
        if (canReverse[size_t(j)])
            backwards.insert({elements[size_t(j)].endDistance, j});
    };
    auto unindex = [&](int j) {
        forwards.erase({elements[size_t(j)].startDistance, j});
        backwards.erase({elements[size_t(j)].endDistance, j});
    };
    auto release = [&](int o) {
        for (const int later : laterOf[size_t(o)])
            if (--blockedBy[size_t(later)] == 0)
                index(later);
    };
    // The first element (by index) with a way shorter than 3, or -1.
    auto firstNear = [&](const std::set<Entry>& set, int64_t position) {
        int found = -1;
        auto scan = [&](int64_t lo, int64_t hi) {
            for (auto it = set.lower_bound({int(std::max<int64_t>(lo, INT_MIN)), INT_MIN});
                 it != set.end() && it->first <= hi; ++it)
                if (wayRound(position, it->first) < 3 && (found < 0 || it->second < found))
                    found = it->second;
        };
        // The first range surrounds the position; the other two reach across the start of the
        // line. With a perimeter of 1000 and position 999, the second covers 0 to 1; with position
        // 1, the third covers 999 to 1000.
        scan(position - 2, position + 2);
        scan(0, position - perimeter + 2);
        scan(position + perimeter - 2, perimeter);
        return found;
    };
    // The nearest element, the lowest index among equally near ones.
    auto nearest = [&](const std::set<Entry>& set, int64_t position, int64_t& distance) {
        int found = -1;
        auto consider = [&](std::set<Entry>::const_iterator it) {
            const auto first = set.lower_bound({it->first, INT_MIN});
            const int64_t d = wayRound(position, it->first);
            if (found < 0 || d < distance || (d == distance && first->second < found)) {
                distance = d;
                found = first->second;
            }
        };
        if (set.empty())
            return found;
        // On a circle the nearest entry is a direct neighbour of the position or, across the start
        // of the line, the first or last entry of the set. Four looks are therefore enough.
        const auto it = set.lower_bound({int(position), INT_MIN});
        if (it != set.end())
            consider(it);
        if (it != set.begin())
            consider(std::prev(it));
        consider(set.begin());
        consider(std::prev(set.end()));
        return found;
    };

    release(0);
    while (runStart < count) {
        // A run is a stretch of neighbouring elements with one colour block. Choosing only within
        // it keeps the sequence of colours.
        runEnd = runStart;
        while (runEnd < count && elements[size_t(runEnd)].colourBlock == elements[size_t(runStart)].colourBlock)
            ++runEnd;
        forwards.clear();
        backwards.clear();
        runIndexed = true;
        // A run of a new colour begins with its first element, whatever its distances.
        const int firstChoice = elements[size_t(runStart)].colourBlock != colour ? runStart + 1 : runStart;
        for (int j = firstChoice; j < runEnd; ++j) {
            const Element<Stitch>& e = elements[size_t(j)];
            // A position off the line makes some distances negative, and the ordered search would
            // then choose differently from the plain scan. One such element sends the whole run to
            // the scan.
            if (e.endDistance != -1 && !(onLine(e.startDistance) && onLine(e.endDistance)))
                runIndexed = false;
        }
        for (int j = firstChoice; runIndexed && j < runEnd; ++j)
            index(j);
        const int runColour = elements[size_t(runStart)].colourBlock;
        for (int placed = 0; placed < runEnd - runStart; ++placed) {
            const int remaining = runEnd - runStart - placed;
            // The first element of a new colour carries the colour change, so it is sewn forwards
            // and without a way along the cut line. The change of colour already separates it from
            // the stitches before.
            if (runColour != colour) {
                Element<Stitch>& e = elements[size_t(runStart)];
                unindex(runStart);
                StitchAnElement(out, colours, e, true);
                colour = runColour;
                position = e.endDistance;
                release(runStart);
                continue;
            }
            int best = -1;
            bool reversed = false;
            // The sets hold only elements with an end distance. When one element remains, the scan
            // is used because it accepts one without.
            if (runIndexed && remaining >= 2 && onLine(position)) {
                const int nearForwards = firstNear(forwards, position);
                const int nearBackwards = firstNear(backwards, position);
                if (nearForwards >= 0 || nearBackwards >= 0) {
                    // A way shorter than 3 counts as being there already, and then the old order
                    // decides: element 4 at a way of 2 goes before element 7 at a way of 0.
                    best = nearForwards < 0 ? nearBackwards
                                            : (nearBackwards < 0 ? nearForwards : std::min(nearForwards, nearBackwards));
                    const Element<Stitch>& e = elements[size_t(best)];
                    const int64_t forward = wayRound(position, e.startDistance);
                    const int64_t backward = canReverse[size_t(best)] ? wayRound(position, e.endDistance) : INT64_MAX;
                    // Found through its far end, the element is sewn backwards. If its start is
                    // near as well, backwards must be strictly shorter: 2 forwards against 0
                    // backwards reverses it, while equal ways keep it forwards.
                    reversed = forward < 3 ? backward < forward : true;
                } else {
                    int64_t dForwards = 0, dBackwards = 0;
                    const int f = nearest(forwards, position, dForwards);
                    const int b = nearest(backwards, position, dBackwards);
                    if (f >= 0 && (b < 0 || dForwards < dBackwards || (dForwards == dBackwards && f <= b))) {
                        best = f;
                    } else if (b >= 0) {
                        best = b;
                        reversed = true;
                    }
                }
            } else {
                int64_t bestDistance = 0;
                for (int j = runStart; j < runEnd; ++j) {
                    const Element<Stitch>& e = elements[size_t(j)];
                    if (e.isUsed || blockedBy[size_t(j)] > 0)
                        continue;
                    // After an element without an end distance there is no place to go on from, so
                    // it waits until it is the last of the run.
                    if (remaining >= 2 && e.endDistance == -1)
                        continue;
                    const int64_t forward = wayRound(position, e.startDistance);
                    if (best < 0 || forward < bestDistance) {
                        best = j;
                        reversed = false;
                        bestDistance = forward;
                    }
                    if (canReverse[size_t(j)]) {
                        const int64_t backward = wayRound(position, e.endDistance);
                        if (backward < bestDistance) {
                            best = j;
                            reversed = true;
                            bestDistance = backward;
                        }
                    }
                    if (bestDistance >= 0 && bestDistance < 3)
                        break;
                }
            }
            // Nothing suitable was found, for instance because the elements left have no end
            // distance. The first unused one is taken forwards, so each pass places an element and
            // the run is completed.
            if (best < 0) {
                for (int j = runStart; j < runEnd; ++j)
                    if (!elements[size_t(j)].isUsed) {
                        best = j;
                        break;
                    }
                reversed = false;
            }
            if (best < 0)
                break;
            unindex(best);
            Element<Stitch>& e = elements[size_t(best)];
            if (!reversed) {
                navi.AddNavigationStitches(back, colours, position, e.startDistance,
                                           Pos((*e.sideStitches)[size_t(e.firstIndex)]),
                                           position == -1 || e.startDistance == -1);
                StitchAnElement(out, colours, e, false);
                position = e.endDistance;
            } else {
                // Sewn backwards, the element is entered at its end distance and last stitch and
                // left at its start distance, which becomes the new position.
                navi.AddNavigationStitches(back, colours, position, e.endDistance,
                                           Pos((*e.sideStitches)[size_t(e.lastIndex)]),
                                           position == -1 || e.endDistance == -1);
                StitchAnElementReversed(out, colours, e);
                position = e.startDistance;
            }
            // Done once the element is in the output, because the elements freed here must be sewn
            // on top of it.
            release(best);
        }
        runIndexed = false;
        runStart = runEnd;
    }
    // The links of every placed element are consumed.
    links.erase(std::remove_if(links.begin(), links.end(),
                               [&](const OverlapElementPair& l) {
                                   return l.earlierIndex >= 0 && l.earlierIndex < count &&
                                          elements[size_t(l.earlierIndex)].isUsed;
                               }),
                links.end());
    if (m_pStartPoint != nullptr || m_pEndPoint != nullptr)
        AdjustStartAndEnd(out, colours, elements);
}

// Joins the elements in their old order and direction. Within a colour block the gap between two
// elements is bridged along the cut line or by an invisible stitch. At a new block nothing is
// bridged, since that element begins with its own colour change.
template <class Stitch>
void CDesignSplitterCore<Stitch>::CreateNoOptimizedStitchList(std::vector<Stitch>& out, std::vector<int>& colours,
                                                              VectorOfElements<Stitch>& elements)
{
    out.clear();
    colours.clear();
    if (elements.empty())
        return;
    StitchAnElement(out, colours, elements[0], true);
    if (elements.size() == 1)
        return;
    const CDesignSplitterNavi<Stitch> navi = MakeNavi();
    CBackContainer<Stitch> back(out);
    for (size_t j = 1; j < elements.size(); ++j) {
        Element<Stitch>& prev = elements[j - 1];
        Element<Stitch>& e = elements[j];
        const bool sameBlock = e.colourBlock == prev.colourBlock;
        if (sameBlock)
            navi.AddNavigationStitches(back, colours, prev.endDistance, e.startDistance,
                                       Pos((*e.sideStitches)[size_t(e.firstIndex)]),
                                       prev.endDistance == -1 || e.startDistance == -1);
        StitchAnElement(out, colours, e, !sameBlock);
    }
    if (m_pStartPoint != nullptr || m_pEndPoint != nullptr)
        AdjustStartAndEnd(out, colours, elements);
}

// Extends the finished part to a given start and end point. Each is used only if both it and the
// part's present first or last stitch can be located on the cut line; otherwise that end of the
// part stays as it is.
template <class Stitch>
void CDesignSplitterCore<Stitch>::AdjustStartAndEnd(std::vector<Stitch>& out, std::vector<int>& colours,
                                                    VectorOfElements<Stitch>&)
{
    if (out.empty())
        return;
    const CDesignSplitterNavi<Stitch> navi = MakeNavi();
    if (m_pStartPoint != nullptr) {
        const PointI start = *m_pStartPoint;
        const PointI p = Pos(out.front());
        const int startAt = LocatePointOnCutLine(start);
        const int pAt = LocatePointOnCutLine(p);
        if (!(p == start) && startAt != -1 && pAt != -1) {
            std::vector<Stitch> prefix;
            // Begins with one colour for the one stitch pushed below. The navigation then adds to
            // both lists together, which keeps them equally long.
            std::vector<int> prefixColours{colours.front()};
            Stitch first = out.front();
            SetPos(first, start);
            MakePlain(first);
            if constexpr (kLegacy)
                MakeJump(first);
            prefix.push_back(first);
            CBackContainer<Stitch> prefixBack(prefix);
            navi.AddNavigationStitches(prefixBack, prefixColours, startAt, pAt, p, false);
            std::vector<Stitch> joined;
            std::vector<int> joinedColours;
            joined.reserve(out.size() + prefix.size() + 1);
            // A colour change has to stay in front, so a copy at the new start point goes before
            // the added way. The result is the change, the way and then the old stitches.
            const bool colourChange = KindOf(out.front()) == Kind::ColourChange;
            if (colourChange) {
                Stitch change = out.front();
                SetPos(change, start);
                joined.push_back(change);
                joinedColours.push_back(colours.front());
                // The part still passes through its old first stitch, which a skirt stops short of.
                MakePlain(out.front());
                SetVisible(out.front(), true);
            }
            for (Stitch& s : prefix)
                joined.push_back(std::move(s));
            joinedColours.insert(joinedColours.end(), prefixColours.begin(), prefixColours.end());
            for (Stitch& s : out)
                joined.push_back(std::move(s));
            joinedColours.insert(joinedColours.end(), colours.begin(), colours.end());
            out = std::move(joined);
            colours = std::move(joinedColours);
        }
    }
    if (m_pEndPoint != nullptr) {
        const PointI end = *m_pEndPoint;
        const PointI last = Pos(out.back());
        const int lastAt = LocatePointOnCutLine(last);
        const int endAt = LocatePointOnCutLine(end);
        if (!(last == end) && lastAt != -1 && endAt != -1) {
            CBackContainer<Stitch> back(out);
            navi.AddNavigationStitches(back, colours, lastAt, endAt, end, false);
        }
    }
}

// The template bodies are in this file, so they exist only for the stitch types instantiated here;
// another one needs its own lines.
template class CDesignSplitterNavi<Qh4::CEmbStitch>;
template class CDesignSplitterNavi<CAbsStitch>;
template class CDesignSplitterCore<Qh4::CEmbStitch>;
template class CDesignSplitterCore<CAbsStitch>;

} // namespace QorSoftware::StitchAlgorithmsCommon
