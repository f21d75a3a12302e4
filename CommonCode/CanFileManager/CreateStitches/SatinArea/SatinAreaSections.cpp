// The satin area's ladder: direction lines checked, oriented and sorted into rungs,
// their ends placed on the pixel line, the extra rung at the end point and the
// sections between consecutive rungs.
#include "CanFileManager/CreateStitches/SatinArea/SatinArea.h"

#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>

namespace ShapeListObjects {

using QorSoftware::Maths::RoundHalfAwayFromZero;
using QorSoftware::Maths::TruncateToInt;

namespace {

// A cap rung through the end point is inserted only when both ways round the outline
// between its ends hold at least this many pixels.
constexpr int32_t kMinimumCapRungPixels = 20;
// The outline-point-to-pixel table has this many entries past the outline's points.
constexpr int32_t kTablePadding = 4;

// Both limits of the fraction are allowed, but index must be below the point count, since
// SetupDirectionLineExtraData reads the table entries at index and index + 1.
bool IsOnOutline(int32_t index, double fraction, int32_t pointCount)
{
    return index >= 0 && index < pointCount && std::isfinite(fraction) && fraction >= 0 && fraction <= 1;
}

// The forward distance of a position from the split position.
struct DirectionLineModifier {
    // The outline position from which distances are measured, on the same scale as the rung
    // positions.
    double split = 0;
    int32_t pointCount = 0;

    // Positions before the split are reached by going round past the start: with 10 points and the
    // split at 8, position 2 is at distance 4.
    double Distance(double q) const
    {
        const double d = q - split;
        return d < 0 ? d + pointCount : d;
    }
    bool operator()(const CSatinArea::DirectionLine& a, const CSatinArea::DirectionLine& b) const
    {
        return Distance(a.Position1()) < Distance(b.Position1());
    }
    // Orients a rung so that its first end is the one met first when going forwards from the
    // split. That puts all first ends on one side of the ladder.
    void operator()(CSatinArea::DirectionLine& line) const
    {
        if (Distance(line.Position2()) < Distance(line.Position1())) {
            std::swap(line.index1, line.index2);
            std::swap(line.fraction1, line.fraction2);
        }
    }
};

// Both limits count as inside, so a rung that merely touches another's end is not free of it.
bool Inside(double q, double lo, double hi) { return q >= lo && q <= hi; }

// A line whose two ends coincide bounds no stretch of outline: it is the tip or an end
// of the ladder only when every other line has both ends at that very position.
bool ZeroLengthLineBounds(const std::vector<CSatinArea::DirectionLine>& rungs, const CSatinArea::DirectionLine& line)
{
    // The positions are compared exactly. A zero-length line that is the sole rung also passes.
    const double at = line.Position1();
    return std::all_of(rungs.begin(), rungs.end(), [&](const CSatinArea::DirectionLine& other) {
        return &other == &line || (other.Position1() == at && other.Position2() == at);
    });
}

} // namespace

// Brings a pixel index, negative or too large, into the range of the closed pixel line: with 100
// pixels, -3 becomes 97. It takes 64 bits so that callers can add and subtract indices without
// overflow, and gives 0 for an empty line.
int32_t CSatinArea::Mod(int64_t value) const
{
    const int64_t p = PixelCount();
    if (p <= 0)
        return 0;
    // The remainder keeps the sign of the value, hence the correction on the next line.
    const int64_t r = value % p;
    return int32_t(r < 0 ? r + p : r);
}

// Takes over the outline, keeps the direction lines that lie on it, sorts them and checks that
// they form one ladder. False means the area can't be sewn this way: missing input, no usable
// line, crossing rungs or a number of end rungs other than two.
bool CSatinArea::Initialize(const PointI* points, const int32_t* types, int32_t count,
                            const std::vector<SatinAreaDirectionLine>& directionLines)
{
    if (directionLines.empty() || !points || !types || count <= 0)
        return false;
    m_pointCount = count;
    m_points.assign(points, points + count);
    // The first point is repeated at the end, so index count can be read as the end of the closing
    // edge.
    m_points.push_back(points[0]);
    m_types.assign(types, types + count);
    m_types.push_back(types[0]);
    if (m_pointCount > 1)
        while (m_pointCount > 1 && m_points[size_t(m_pointCount) - 1] == m_points[0])
            --m_pointCount;

    // The records come raw from files: a line off the outline would index the pixel
    // table out of range, so it is left out of the stitching (the record stays).
    m_rungs.clear();
    for (const auto& line : directionLines) {
        if (!IsOnOutline(line.index1, line.fraction1, m_pointCount) ||
            !IsOnOutline(line.index2, line.fraction2, m_pointCount))
            continue;
        DirectionLine rung;
        rung.index1 = line.index1;
        rung.index2 = line.index2;
        rung.fraction1 = line.fraction1;
        rung.fraction2 = line.fraction2;
        m_rungs.push_back(rung);
    }
    if (!SortDirectionLines())
        return false;
    // A single rung splits the outline into two caps and needs no further check.
    if (m_rungs.size() == 1)
        return true;

    // Counts the rungs that can end the ladder. Such a rung has either none or all of the other
    // rungs' ends between its own positions. Of the rungs 1-9, 2-8 and 3-7, the first encloses
    // all, the last encloses none and the middle one encloses just 3 and 7, so the count is 2.
    int endRungs = 0;
    for (size_t r = 0; r < m_rungs.size(); ++r) {
        const double a = m_rungs[r].Position1(), b = m_rungs[r].Position2();
        if (a == b) {
            endRungs += ZeroLengthLineBounds(m_rungs, m_rungs[r]);
            continue;
        }
        const double lo = std::min(a, b), hi = std::max(a, b);
        bool noneInside = true, allInside = true;
        for (size_t o = 0; o < m_rungs.size(); ++o) {
            if (o == r)
                continue;
            const bool in1 = Inside(m_rungs[o].Position1(), lo, hi);
            const bool in2 = Inside(m_rungs[o].Position2(), lo, hi);
            if (in1 || in2)
                noneInside = false;
            if (!in1 || !in2)
                allInside = false;
        }
        if (noneInside || allInside)
            ++endRungs;
    }
    return endRungs == 2;
}

// Puts the rungs in order along the area. It looks for one with no other rung's end between its
// positions, measures from the middle of that stretch, orients and sorts by first ends, and then
// checks that the second ends follow in the opposite direction.
bool CSatinArea::SortDirectionLines()
{
    if (m_rungs.empty())
        return false;
    const int32_t n = m_pointCount;
    const DirectionLine* split = nullptr;
    for (const auto& rung : m_rungs) {
        const double lo = std::min(rung.Position1(), rung.Position2());
        const double hi = std::max(rung.Position1(), rung.Position2());
        const bool free = lo == hi ? ZeroLengthLineBounds(m_rungs, rung)
                                   : std::none_of(m_rungs.begin(), m_rungs.end(), [&](const DirectionLine& other) {
                                         return &other != &rung &&
                                                (Inside(other.Position1(), lo, hi) || Inside(other.Position2(), lo, hi));
                                     });
        if (free) {
            split = &rung;
            break;
        }
    }
    if (!split)
        return false;
    // Both limits are read before the rungs change: split points into m_rungs, where the swapping
    // and sorting below would put other values.
    const double lo = std::min(split->Position1(), split->Position2());
    const double hi = std::max(split->Position1(), split->Position2());
    // For rungs 3-7, 2-8 and 1-9 on 10 points the split is 5. The rungs then become 7-3, 8-2 and
    // 9-1, already in order.
    const DirectionLineModifier modifier{std::fmod((hi - lo) * 0.5 + lo, double(n)), n};
    for (auto& rung : m_rungs)
        modifier(rung);
    std::sort(m_rungs.begin(), m_rungs.end(), modifier);

    // The second ends must go backwards round the outline within one lap. Each is lowered by whole
    // laps until it is not above the one before. With 10 points, 3, 2, 1 falls by 2 and passes,
    // while 3, 1, 2 becomes 3, 1, -8, falls by 11 and is refused.
    double previous = m_rungs[0].Position2();
    for (size_t k = 1; k < m_rungs.size(); ++k) {
        double value = m_rungs[k].Position2();
        while (n > 0 && value > previous)
            value -= n;
        previous = value;
    }
    return m_rungs[0].Position2() - previous < n;
}

// Places the rungs on the pixel line, adds a rung at the end point if there is room, and builds
// the sections. The rungs must have been sorted by Initialize and the pixel line must be filled.
void CSatinArea::SetupDirectionLineExtraData(const PointI* endPoint)
{
    const int32_t p = PixelCount();
    const int32_t n = m_pointCount;
    std::vector<int32_t> table;
    table.reserve(size_t(n + kTablePadding));
    // The search never goes back, so the table never decreases and control points are found in
    // outline order. Once a point is missing, from stays at p for the rest.
    int32_t from = 0;
    for (int32_t k = 0; k < n; ++k) {
        while (from < p && m_pixels[size_t(from)] != m_points[size_t(k)])
            ++from;
        table.push_back(from);
    }
    // pixelOf reads the entry after the rung's index, which for the last outline point lies past
    // the n real ones; the last pixel then stands for the end of the closing edge.
    while (int32_t(table.size()) < n + kTablePadding)
        table.push_back(p - 1);

    // A control point that is not on the pixel line has the pixel count as its entry:
    // the ends are kept on the line.
    auto pixelOf = [&](int32_t i, double f) {
        // Interpolates between the pixels of two neighbouring control points: entries 40 and 60
        // with fraction 0.25 give pixel 45.
        const int32_t at = TruncateToInt(table[size_t(i) + 1] * f + table[size_t(i)] * (1 - f));
        return std::clamp(at, 0, std::max(p - 1, 0));
    };
    for (auto& rung : m_rungs) {
        rung.pixel1 = pixelOf(rung.index1, rung.fraction1);
        rung.pixel2 = pixelOf(rung.index2, rung.fraction2);
    }

    const int32_t r = int32_t(m_rungs.size());
    int32_t extra = -1, extra1 = 0, extra2 = 0;
    if (endPoint) {
        extra = InsertDirectionLineAtEndPoint(*endPoint, extra1, extra2);
        // The minimum applies to rungs in a cap; one between two existing rungs is kept at any
        // length. A refused rung is simply left out and the sections follow the original ones.
        if ((extra == 0 || extra == r) && (MeasureEdgeDistance(extra1, extra2, 1) < kMinimumCapRungPixels ||
                                           MeasureEdgeDistance(extra1, extra2, -1) < kMinimumCapRungPixels))
            extra = -1;
    }

    // The leading 0 holds the place of the start tip, which can't be known before the extra rung
    // is in.
    std::vector<int32_t> side1{0}, side2{0};
    for (const auto& rung : m_rungs) {
        side1.push_back(rung.pixel1);
        side2.push_back(rung.pixel2);
    }
    if (extra >= 0) {
        // The + 1 steps over that placeholder, so extra = 0 goes before the first rung and extra =
        // r after the last.
        side1.insert(side1.begin() + extra + 1, extra1);
        side2.insert(side2.begin() + extra + 1, extra2);
    }
    // The start tip lies halfway forwards from side 2 to side 1, the end tip halfway forwards from
    // side 1 to side 2. Using the same pixel on both sides closes the caps.
    side1[0] = side2[0] = GetPointMidIndex(side2[1], side1[1]);
    const int32_t endTip = GetPointMidIndex(side1.back(), side2.back());
    side1.push_back(endTip);
    side2.push_back(endTip);

    m_sections.clear();
    m_sections.reserve(side1.size() + 2);
    // Consecutive entries bound a section, so three rungs with two tips give four sections, the
    // first and last being the caps.
    for (size_t i = 1; i < side1.size(); ++i)
        m_sections.push_back({side1[i - 1], side1[i], side2[i - 1], side2[i], p});
}

// Finds the stretch of outline that holds the point and gives the pixels of a rung through it. The
// result is the place among the rungs where it belongs, from 0 to r, or -1 when no pixel searched
// equals the point; the pixels are then left untouched.
int32_t CSatinArea::InsertDirectionLineAtEndPoint(const PointI& point, int32_t& pixel1, int32_t& pixel2)
{
    const int32_t r = int32_t(m_rungs.size());
    if (r == 0 || PixelCount() == 0)
        return -1;
    for (int32_t i = 1; i < r; ++i) {
        const DirectionLine& a = m_rungs[size_t(i) - 1];
        const DirectionLine& b = m_rungs[size_t(i)];
        // Two rungs that share a pixel leave one side without length, so no rung is placed between
        // them.
        if (a.pixel1 == b.pixel1 || a.pixel2 == b.pixel2)
            continue;
        int32_t k = IsPointInPixelSection(point, a.pixel1, b.pixel1);
        if (k >= 0) {
            pixel1 = k;
            pixel2 = GetOtherSidePixel(k, a.pixel1, b.pixel1, a.pixel2, b.pixel2);
            return i;
        }
        // Side 2 runs against the outline, so going forwards its stretch starts at the later rung
        // b.
        k = IsPointInPixelSection(point, b.pixel2, a.pixel2);
        if (k >= 0) {
            pixel2 = k;
            pixel1 = GetOtherSidePixel(k, b.pixel2, a.pixel2, b.pixel1, a.pixel1);
            return i;
        }
    }
    // A cap is folded at its tip: a match on one half is mirrored onto the other.
    // A half of no length maps onto the tip.
    auto fraction = [&](int32_t index, int32_t from, int32_t to, double empty) {
        const int32_t span = Mod(int64_t(to) - from);
        return span == 0 ? empty : double(Mod(int64_t(index) - from)) / span;
    };
    auto mirrored = [&](int32_t base, double t, int32_t from, int32_t to) {
        // The far half is entered in reverse proportion, so both ends lie equally far from the tip
        // in relation to their halves. With c2 = 80, tip 90 and c1 = 100, a match at 85 has t =
        // 0.5 and gives 95.
        return Mod(int64_t(base) + TruncateToInt((1 - t) * Mod(int64_t(to) - from)));
    };
    const DirectionLine& first = m_rungs.front();
    const int32_t c1 = first.pixel1, c2 = first.pixel2;
    int32_t m = GetPointMidIndex(c2, c1);
    int32_t k = IsPointInPixelSection(point, c2, m);
    if (k >= 0) {
        pixel2 = k;
        pixel1 = mirrored(m, fraction(k, c2, m, 1.0), m, c1);
        return 0;
    }
    k = IsPointInPixelSection(point, m, c1);
    if (k >= 0) {
        pixel1 = k;
        pixel2 = mirrored(c2, fraction(k, m, c1, 0.0), c2, m);
        return 0;
    }
    const DirectionLine& last = m_rungs.back();
    const int32_t h = last.pixel1, e = last.pixel2;
    // In the end cap the order forwards is first end, tip, second end, the opposite of the start
    // cap, so pixel1 and pixel2 change roles below.
    m = GetPointMidIndex(h, e);
    k = IsPointInPixelSection(point, h, m);
    if (k >= 0) {
        pixel1 = k;
        pixel2 = mirrored(m, fraction(k, h, m, 1.0), m, e);
        return r;
    }
    k = IsPointInPixelSection(point, m, e);
    if (k >= 0) {
        pixel2 = k;
        pixel1 = mirrored(h, fraction(k, m, e, 0.0), h, m);
        return r;
    }
    return -1;
}

// The pixel halfway along the way forwards from a to b, so the order of the arguments matters.
// With 100 pixels, 90 to 20 passes the start and gives 5, while 20 to 90 gives 55.
int32_t CSatinArea::GetPointMidIndex(int32_t a, int32_t b) const
{
    if (b >= a)
        return int32_t((int64_t(a) + b) / 2);
    return Mod((int64_t(a) + b + PixelCount()) / 2);
}

// Counts pixels from a to b including both ends, so equal pixels give 1. A negative direction goes
// backwards, a positive one forwards, and 0 takes the shorter: with 100 pixels, 10 to 90 is 81
// forwards and 21 backwards.
int32_t CSatinArea::MeasureEdgeDistance(int32_t a, int32_t b, int32_t direction) const
{
    const int32_t backward = Mod(int64_t(a) - b) + 1, forward = Mod(int64_t(b) - a) + 1;
    if (direction < 0)
        return backward;
    if (direction > 0)
        return forward;
    return std::min(backward, forward);
}

// Carries the proportion of a between b and e over to the opposite side, where f faces b and g
// faces e. For a = 15 between 10 and 20, with f = 90 and g = 70, the result is 80. A side of no
// length gives f.
int32_t CSatinArea::GetOtherSidePixel(int32_t a, int32_t b, int32_t e, int32_t f, int32_t g) const
{
    const int32_t span = Mod(int64_t(e) - b);
    const double t = span == 0 ? 0.0 : double(Mod(int64_t(a) - b)) / span;
    return Mod(int64_t(g) + TruncateToInt((1 - t) * Mod(int64_t(f) - g)));
}

// Walks forwards from from to to, wrapping at the end, and returns the first pixel equal to the
// point or -1. Both ends are included, so equal limits test one pixel. The range check matters:
// without it the walk might never meet to.
int32_t CSatinArea::IsPointInPixelSection(const PointI& point, int32_t from, int32_t to) const
{
    const int32_t p = PixelCount();
    if (p == 0 || from < 0 || from >= p || to < 0 || to >= p)
        return -1;
    for (int32_t i = from;; i = i + 1 == p ? 0 : i + 1) {
        if (m_pixels[size_t(i)] == point)
            return i;
        if (i == to)
            return -1;
    }
}

int32_t CSatinArea::GetIndexOnPixelLine(const PointI& point) const { return m_lookup.GetNearestPoint(point); }

// Turns the point about the centre, with s as the sine and c as the cosine. The offset is rounded
// before the centre is added, and the sum is rounded again.
PointI CSatinArea::RotatePoint(const PointI& point, double s, double c, const PointI& centre)
{
    const double dx = double(point.x) - centre.x, dy = double(point.y) - centre.y;
    return {RoundHalfAwayFromZero(centre.x + double(RoundHalfAwayFromZero(dx * c - dy * s))),
            RoundHalfAwayFromZero(centre.y + double(RoundHalfAwayFromZero(dy * c + dx * s)))};
}

// Runs the ladder check on a temporary area, so a caller learns whether the lines can be used
// without keeping any state.
bool CSatinArea_Initialize(const PointI* points, const int32_t* types, int32_t count,
                           const std::vector<SatinAreaDirectionLine>& directionLines)
{
    CSatinArea area;
    return area.Initialize(points, types, count, directionLines);
}

void RemoveEndPointsEqualToFirst(std::vector<PointI>& points)
{
    if (points.size() < 3)
        return;
    // Stops at two points even if they are equal; A, B, A, A becomes A, B.
    while (points.size() > 2 && points.back() == points.front())
        points.pop_back();
}

} // namespace ShapeListObjects
