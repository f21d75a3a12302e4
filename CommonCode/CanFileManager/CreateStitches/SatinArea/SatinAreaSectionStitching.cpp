// Stitching a satin area section by section: each middle section a satin between its
// two rungs, each cap a fan of stitches parallel to its rung, and three ways of joining
// them with travel from one place on the outline to another.
#include "CanFileManager/CreateStitches/SatinArea/SatinArea.h"

#include "Maths/PixelLines.h"
#include "Maths/Rounding.h"
#include "StitchList/SimpleDesign.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ShapeListObjects {

using QorSoftware::Maths::RoundHalfAwayFromZero;

namespace {

// Middle sections this narrow (or narrower) are sewn no denser than this spacing.
constexpr int32_t kNarrowSatinWidth = 17;
constexpr int32_t kNarrowSatinSpacing = 10;
// More than this many short stitches in a row are too short; short is at most 1.2 mm.
constexpr int kShortStitchRun = 5;
constexpr double kShortStitchMillimetres = 1.2;
// Coordinates are in tenths of a millimetre, so the 1.2 mm limit is a distance of 12 units.
constexpr double kUnitsToMillimetres = 0.1;

// Appends the straight-line pixels between consecutive points, then the last point.
void Densify(const std::vector<PointI>& side, std::vector<PointI>& out)
{
    out.clear();
    // A side of one point skips this loop and comes out as that point alone; an empty side leaves
    // out empty, which StitchMiddle tests for.
    for (size_t i = 1; i < side.size(); ++i)
        QorSoftware::Maths::LineToPointsArray(&out, side[i - 1], side[i]);
    if (!side.empty())
        out.push_back(side.back());
}

// One operand is turned into a double before subtracting, so far-apart coordinates can't overflow
// an int32.
double Distance(const PointI& a, const PointI& b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

} // namespace

// Cuts a cap into lines parallel to its rung. The outline is followed forwards from one rung end
// to the other, turned so that the rung stands vertical, and the lowest and highest point of each
// column are turned back into a line. The lines are ordered from the rung outwards to the tip,
// with first towards the arc's start and second towards its end. StitchCap and
// StitchSectionBackwardsEvaluation depend on both orders.
void CSatinArea::MakeCapLines(int32_t from, int32_t to, std::vector<CLine>& lines) const
{
    lines.clear();
    lines.reserve(kCapLineReserve);
    const int32_t p = PixelCount();
    if (p == 0)
        return;
    // Counts the pixels forwards with wrap-around: on a line of 100 pixels, from 90 to 10 is 20
    // steps. Equal ends give 0 steps, not a full lap.
    const int32_t steps = std::min(Mod(int64_t(to) - from), p);
    std::vector<PointI> arc;
    for (int32_t i = 0; i < steps; ++i)
        QorSoftware::Maths::LineToPointsArray(&arc, m_pixels[size_t(Mod(int64_t(from) + i))],
                                              m_pixels[size_t(Mod(int64_t(from) + i + 1))]);
    // This also guarantees that arc holds a point when there are no steps, so front() and back()
    // below are valid.
    arc.push_back(m_pixels[size_t(Mod(int64_t(from) + steps))]);

    const PointI o = arc.front();
    const double dx = double(arc.back().x) - o.x, dy = double(arc.back().y) - o.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // c and s are the cosine and sine of the rung's direction. When both ends coincide there is no
    // direction, and 0 and 1 make the turn below leave points as they are instead of dividing by
    // zero.
    const double c = length > 0 ? dx / length : 0.0, s = length > 0 ? dy / length : 1.0;

    std::vector<PointI> turned;
    turned.reserve(kCapLineReserve);
    int32_t lowest = o.x, highest = o.x;
    int run = 0; // consecutive arc points in the latest stored point's column
    for (const PointI& q : arc) {
        const double x = double(q.x) - o.x, y = double(q.y) - o.y;
        // Turns the point about o. The arc's far end (dx, dy) gets s * dx - c * dy = 0 as its
        // column offset, so the rung falls on column o.x and its length runs along y.
        const PointI t{o.x + RoundHalfAwayFromZero(s * x - c * y), o.y + RoundHalfAwayFromZero(c * x + s * y)};
        if (!turned.empty() && t.x == turned.back().x) {
            // A stretch of points in one column is stored as its first and its latest point: y
            // values 4, 5, 6, 7 leave 4 and 7. The column is unchanged, so lowest and highest need
            // no update here.
            if (++run >= 2) {
                turned.back().y = t.y;
                continue;
            }
        } else {
            run = 0;
            // Rounding after the turn can jump over a column. A jump of exactly two gets a point
            // halfway, so columns 10 and 12 also yield 11 and the fan has no gap there.
            if (!turned.empty() && std::abs(int64_t(t.x) - turned.back().x) == 2)
                turned.push_back({int32_t((int64_t(t.x) + turned.back().x) / 2),
                                  int32_t((int64_t(t.y) + turned.back().y) / 2)});
        }
        turned.push_back(t);
        lowest = std::min(lowest, t.x);
        highest = std::max(highest, t.x);
    }

    // The cap lies on the side of the rung where the arc reaches further; a tie goes to the
    // positive side.
    const bool negative = int64_t(o.x) - lowest > int64_t(highest) - o.x;
    const int32_t first = negative ? lowest : o.x, last = negative ? o.x : highest;
    // One end of the range is always o.x, so the distance from o.x is a valid index. With the arc
    // reaching 12 columns below and 3 above, the range is o.x - 12 to o.x and holds 13 columns.
    std::vector<VerticalScanLine> columns(size_t(int64_t(last) - first) + 1);
    for (const PointI& t : turned) {
        // Points that bulge over to the other side of the rung must be dropped, because the
        // absolute distance below would fold them onto columns of the chosen side.
        if (t.x < first || t.x > last)
            continue;
        VerticalScanLine& e = columns[size_t(std::abs(int64_t(t.x) - o.x))];
        e.smallest = std::min(e.smallest, t.y);
        e.largest = std::max(e.largest, t.y);
        e.column = t.x;
    }
    for (const VerticalScanLine& e : columns) {
        // A column without points yields no line, so there can be fewer lines than columns.
        if (e.smallest > e.largest)
            continue;
        const double u = double(e.column) - o.x;
        // The inverse of the turn above: the same c and s with the matrix transposed, so a line
        // along a column becomes parallel to the rung again.
        auto back = [&](int32_t along) {
            const double v = double(along) - o.y;
            return PointI{o.x + RoundHalfAwayFromZero(s * u + c * v), o.y + RoundHalfAwayFromZero(s * v - c * u)};
        };
        lines.push_back({back(e.smallest), back(e.largest)});
    }
}

// Builds the lines of both caps from the current sections. It has to run again after
// ReverseStitchingSectionData, which changes which cap is section 0, and before anything that sews
// or evaluates a cap.
void CSatinArea::CalculateStitchEndData()
{
    startCapEndData.clear();
    endCapEndData.clear();
    if (m_sections.empty() || m_pixels.empty())
        return;
    // The start cap goes forwards from side 2 over the tip to side 1, so first lies towards side
    // 2. The end cap below goes from side 1 to side 2, so there first lies towards side 1.
    MakeCapLines(m_sections.front().side2End, m_sections.front().side1End, startCapEndData);
    MakeCapLines(m_sections.back().side1Start, m_sections.back().side2Start, endCapEndData);
}

// The number of needle points for a cap, one for every half density of lines: 40 lines at density
// 4 give 20. The starting point is among them, so StitchCap sews one stitch fewer.
int32_t CSatinArea::CapStitchCount(std::size_t lines, bool backwards) const
{
    // A density from a file of 0 or less would divide by zero: the finest is 1.
    const double d = std::max(density, 1);
    // The limit is applied while the value is still a double, since converting one beyond the
    // int32 range is undefined.
    const int32_t c = int32_t(std::min(std::ceil(double(lines) / (d * 0.5)), 2147483647.0));
    // Backwards there are at least two points, so any cap with lines gets at least one stitch and
    // the c - 2 in StitchSectionBackwardsEvaluation can't go negative.
    return backwards ? std::max(c, 2) : c;
}

// Sews a cap as a zigzag from currentPoint, changing between the two ends of lines spread evenly
// over the fan. It starts at the tip or at the rung, depending on fromTip, and leaves currentPoint
// on the last target.
void CSatinArea::StitchCap(std::vector<PointI>& output, const std::vector<CLine>& lines, bool parity, bool backwards,
                           bool fromTip, CStitchManager::PatternInfo* pattern)
{
    const int64_t n = int64_t(lines.size());
    if (n == 0)
        return;
    const int64_t c = CapStitchCount(lines.size(), backwards);
    // One point would mean no stitch, and c - 1 below would be a zero divisor.
    if (c <= 1)
        return;
    bool side = !parity;
    for (int64_t k = 1; k <= c - 1; ++k) {
        const int64_t step = k * (n - 1) / (c - 1);
        const CLine& line = lines[size_t(fromTip ? (n - 1) - step : step)];
        const PointI target = side ? line.second : line.first;
        CStitchManager::CreateSatinStitch(output, currentPoint, target, false, pattern);
        currentPoint = target;
        side = !side;
    }
}

// Produces the two sides of a middle section as unbroken pixel runs in sewing order. Sewing
// backwards reverses both sides, and swapSides exchanges which one the satin treats as first.
void CSatinArea::PrepareSatinPoints(std::vector<PointI>& first, std::vector<PointI>& second,
                                    const CStitchingSection& section, bool forwards, bool swapSides) const
{
    first.clear();
    second.clear();
    if (m_pixels.empty())
        return;
    std::vector<PointI> side1, side2;
    CopySide(section.side1Start, section.side1End, true, side1);
    CopySide(section.side2Start, section.side2End, false, side2);
    // Removes repeated neighbours so that Densify is not asked to draw a line of no length.
    for (auto* side : {&side1, &side2})
        side->erase(std::unique(side->begin(), side->end()), side->end());
    if (!forwards) {
        std::reverse(side1.begin(), side1.end());
        std::reverse(side2.begin(), side2.end());
    }
    Densify(swapSides ? side2 : side1, first);
    Densify(swapSides ? side1 : side2, second);
}

// Measures the satin's width by pairing each point of the shorter side with the point at the same
// proportion along the longer one. An empty side leaves all four results at 0.
void CSatinArea::EstimateSatinWidths(const std::vector<PointI>& sideA, const std::vector<PointI>& sideB,
                                     int32_t& minimum, int32_t& maximum, int32_t& mean, int32_t& median)
{
    minimum = maximum = mean = median = 0;
    const bool aShorter = sideA.size() <= sideB.size();
    const std::vector<PointI>& shorter = aShorter ? sideA : sideB;
    const std::vector<PointI>& longer = aShorter ? sideB : sideA;
    const size_t s = shorter.size(), l = longer.size();
    if (s == 0)
        return;
    std::vector<int32_t> widths;
    widths.reserve(s);
    double sum = 0;
    for (size_t i = 0; i < s; ++i) {
        // The first and last points of both sides are paired: with 3 and 7 points, 0, 1, 2 meet 0,
        // 3, 6. A single point is handled apart because s - 1 would be a zero divisor.
        const size_t j = s == 1 ? 0 : size_t(uint64_t(i) * (l - 1) / (s - 1));
        widths.push_back(RoundHalfAwayFromZero(Distance(shorter[i], longer[j])));
        sum += widths.back();
    }
    std::sort(widths.begin(), widths.end());
    const size_t k = widths.size();
    minimum = widths.front();
    maximum = widths.back();
    // For an odd count both indices name the same width; for an even count the two middle ones are
    // averaged and a half is rounded up, so 10, 12, 15, 20 gives 14.
    median = int32_t((int64_t(widths[(k - 1) / 2]) + widths[k / 2] + 1) / 2);
    mean = RoundHalfAwayFromZero(sum / double(k));
}

// Sews a middle section by trying three satin methods in turn, moving on when one reports failure,
// then sets currentPoint to the end of the output.
void CSatinArea::StitchMiddle(std::vector<PointI>& output, int32_t section, bool parity, bool forwards,
                              CStitchManager::PatternInfo* pattern)
{
    std::vector<PointI> first, second;
    PrepareSatinPoints(first, second, m_sections[size_t(section)], forwards, parity);
    if (first.empty() || second.empty())
        return;
    int32_t minimum, maximum, mean, median;
    EstimateSatinWidths(first, second, minimum, maximum, mean, median);
    // The median is used so that a few odd widths don't decide. A median of 15 with density 4 is
    // sewn at 10, a median of 18 stays at 4, and a density of 10 or more is never changed.
    const int32_t spacing = median <= kNarrowSatinWidth && density < kNarrowSatinSpacing ? kNarrowSatinSpacing : density;
    // The structure holds plain pointers into first and second, with the last index rather than
    // the size, so both vectors must stay alive and unchanged until the satin is done.
    const CStitchManager::TwoSidePixels sides{first.data(), int32_t(first.size()) - 1, second.data(),
                                              int32_t(second.size()) - 1};
    // A failed attempt may already have added points; cutting back to this size removes them
    // before the next method starts.
    const size_t before = output.size();
    if (!CStitchManager::SatinCurvedStitchOutput(output, sides, spacing, pattern, false)) {
        output.resize(before);
        if (!CStitchManager::SatinStitchOutput(output, sides, spacing, pattern, false)) {
            output.resize(before);
            CStitchManager::SatinBadCurveStitchOutput(output, sides, spacing, pattern, false);
        }
    }
    if (!output.empty())
        currentPoint = output.back();
}

// Sews one section in the direction from start cap to end cap: the start cap from its tip to its
// rung, the end cap from its rung to its tip. An index out of range is ignored.
void CSatinArea::StitchSectionForwards(std::vector<PointI>& output, int32_t section, bool parity,
                                       CStitchManager::PatternInfo* pattern)
{
    const int32_t r = int32_t(m_sections.size());
    if (section < 0 || section >= r)
        return;
    if (section == 0)
        StitchCap(output, startCapEndData, parity, false, true, pattern);
    else if (section == r - 1)
        StitchCap(output, endCapEndData, parity, false, false, pattern);
    else
        StitchMiddle(output, section, parity, true, pattern);
}

// The mirror image of StitchSectionForwards: the end cap is sewn from tip to rung and the start
// cap from rung to tip, with the minimum stitch count for backwards caps.
void CSatinArea::StitchSectionBackwards(std::vector<PointI>& output, int32_t section, bool parity,
                                        CStitchManager::PatternInfo* pattern)
{
    const int32_t r = int32_t(m_sections.size());
    if (section < 0 || section >= r)
        return;
    if (section == 0)
        StitchCap(output, startCapEndData, parity, true, false, pattern);
    else if (section == r - 1)
        StitchCap(output, endCapEndData, parity, true, true, pattern);
    else
        StitchMiddle(output, section, parity, false, pattern);
}

// Predicts where StitchSectionBackwards will leave currentPoint without sewing anything. It
// repeats the side and order rules of StitchCap and PrepareSatinPoints, so a change there must be
// made here too.
PointI CSatinArea::StitchSectionBackwardsEvaluation(int32_t section, bool parity) const
{
    const int32_t r = int32_t(m_sections.size());
    if (section < 0 || section >= r || m_pixels.empty())
        return currentPoint;
    if (section != 0 && section != r - 1) {
        const CStitchingSection& s = m_sections[size_t(section)];
        // Sewn backwards, a middle section finishes at its start rung, on the side that
        // PrepareSatinPoints puts second: side 1 when parity swaps them.
        return m_pixels[size_t(Mod(parity ? s.side1Start : s.side2Start))];
    }
    const std::vector<CLine>& lines = section == 0 ? startCapEndData : endCapEndData;
    if (lines.empty())
        return currentPoint;
    const int32_t c = CapStitchCount(lines.size(), true);
    // StitchCap begins on !parity and changes side between stitches. With c = 5 there are four
    // stitches and three changes, so the last one ends on parity.
    const bool side = (c - 2) % 2 == 0 ? !parity : parity;
    const CLine& line = section == 0 ? lines.back() : lines.front();
    return side ? line.second : line.first;
}

// Looks at the stitches from from up to but not including to, with the range cut to the list. The
// sixth short stitch in a row gives true.
bool CSatinArea::StitchesAreTooShort(const std::vector<QorSoftware::CAbsStitch>& stitches, int32_t from, int32_t to)
{
    const int64_t begin = std::max<int64_t>(from, 0), end = std::min<int64_t>(to, int64_t(stitches.size()));
    const PointI* previous = nullptr;
    int run = 0;
    for (int64_t i = begin; i < end; ++i) {
        const auto& st = stitches[size_t(i)];
        // Entries with another command are passed over without ending the run; the next distance
        // is measured from the last stitch before them.
        if (st.command != 0)
            continue;
        if (previous) {
            if (Distance(*previous, st.position) * kUnitsToMillimetres <= kShortStitchMillimetres) {
                if (++run > kShortStitchRun)
                    return true;
            } else {
                run = 0;
            }
        }
        previous = &st.position;
    }
    return false;
}

// Turns the ladder round and converts the two section indices with it: of 5 sections, 1 becomes 3.
// Calling it twice restores the sections.
void CSatinArea::ReverseStitchingSectionData(int32_t& a, int32_t& b)
{
    const int32_t count = int32_t(m_sections.size());
    a = count - 1 - a;
    b = count - 1 - b;
    std::reverse(m_sections.begin(), m_sections.end());
    for (CStitchingSection& s : m_sections)
        s = {s.side2End, s.side2Start, s.side1End, s.side1Start, s.pixelCount};
}

// Sews the sections once, from first to last, then follows the outline to the end pixel. Returns
// the point reached and the length of that final travel in pixels.
std::pair<PointI, double> CSatinArea::StitchCase1(std::vector<PointI>& output, int32_t firstSection,
                                                  int32_t lastSection, int32_t endPixel,
                                                  CStitchManager::PatternInfo* pattern)
{
    const int32_t r = int32_t(m_sections.size());
    if (r == 0 || m_pixels.empty())
        return {currentPoint, 0};
    firstSection = std::clamp(firstSection, 0, r - 1);
    lastSection = std::clamp(lastSection, 0, r - 1);
    // Sewing goes up the indices, so a first section other than 0 turns the ladder: with 5
    // sections, 4 to 0 becomes 0 to 4.
    if (firstSection != 0)
        ReverseStitchingSectionData(firstSection, lastSection);
    CalculateStitchEndData();
    // The last cap line is the one at the tip. Sewing starts on its first end because parity false
    // makes StitchCap aim at second ends first.
    if (!startCapEndData.empty())
        StitchChosenType(GetIndexOnPixelLine(startCapEndData.back().first), output);
    bool parity = false;
    for (int32_t k = firstSection; k <= lastSection; ++k, parity = !parity)
        StitchSectionForwards(output, k, parity, pattern);
    return StitchEdgeType(endPixel, output);
}

// Like StitchCase1, but it always begins at section 0, whatever first section the caller gives.
std::pair<PointI, double> CSatinArea::StitchCase4(std::vector<PointI>& output, int32_t /*unused*/,
                                                  int32_t lastSection, int32_t endPixel,
                                                  CStitchManager::PatternInfo* pattern)
{
    const int32_t r = int32_t(m_sections.size());
    if (r == 0 || m_pixels.empty())
        return {currentPoint, 0};
    lastSection = std::clamp(lastSection, 0, r - 1);
    // With 0 as the last section only the start cap would be sewn. Turning the ladder makes it the
    // highest index, so all sections are covered.
    if (lastSection == 0) {
        int32_t first = 0;
        ReverseStitchingSectionData(first, lastSection);
        lastSection = r - 1;
    }
    CalculateStitchEndData();
    if (!startCapEndData.empty())
        StitchChosenType(GetIndexOnPixelLine(startCapEndData.back().first), output);
    for (int32_t k = 0; k <= lastSection; ++k)
        StitchSectionForwards(output, k, k % 2 == 1, pattern);
    return StitchEdgeType(endPixel, output);
}

// Sews in two passes that meet at the last section: forwards from the start cap up to just before
// it, then backwards from the end cap down to and including it. The outline then leads to the end
// pixel.
void CSatinArea::StitchCase2(std::vector<PointI>& output, int32_t firstSection, int32_t lastSection,
                             int32_t endPixel, CStitchManager::PatternInfo* pattern, bool keepOrder)
{
    const int32_t r = int32_t(m_sections.size());
    if (r == 0 || m_pixels.empty())
        return;
    firstSection = std::clamp(firstSection, 0, r - 1);
    lastSection = std::clamp(lastSection, 0, r - 1);
    if (lastSection < firstSection && !keepOrder)
        ReverseStitchingSectionData(firstSection, lastSection);
    CalculateStitchEndData();

    // Up to the last section from the start cap; kept only when a section added points.
    const PointI saved = currentPoint;
    // The first pass goes to a separate list so that its travel can be dropped if no section
    // follows it. With lastSection 0 the loop doesn't run, and currentPoint is put back as well.
    std::vector<PointI> scratch;
    if (!startCapEndData.empty())
        StitchChosenType(GetIndexOnPixelLine(startCapEndData.back().first), scratch);
    const size_t travelled = scratch.size();
    for (int32_t k = 0; k < lastSection; ++k)
        StitchSectionForwards(scratch, k, k % 2 == 1, pattern);
    if (scratch.size() > travelled)
        output.insert(output.end(), scratch.begin(), scratch.end());
    else
        currentPoint = saved;

    // Back from the end cap, starting on the side that ends nearer the end pixel.
    if (!endCapEndData.empty())
        StitchChosenType(GetIndexOnPixelLine(endCapEndData.back().first), output);
    const int32_t target = std::clamp(endPixel, 0, PixelCount() - 1);
    auto distanceFor = [&](bool start) {
        // Parity changes at each section on the way down, so the last one has the starting parity
        // when r - 1 - lastSection is even. With 6 sections and lastSection 3 there are two
        // changes and it is the same.
        const bool parity = (r - 1 - lastSection) % 2 == 0 ? start : !start;
        const int32_t at = GetIndexOnPixelLine(StitchSectionBackwardsEvaluation(lastSection, parity));
        return MeasureEdgeDistance(at, target, 0);
    };
    // Equal distances choose false.
    const bool start = distanceFor(true) < distanceFor(false);
    bool parity = start;
    for (int32_t k = r - 1; k >= lastSection; --k, parity = !parity)
        StitchSectionBackwards(output, k, parity, pattern);
    StitchEdgeType(endPixel, output);
}

} // namespace ShapeListObjects
