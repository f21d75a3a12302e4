/*
 * Fills a shape with one continuous wandering line laid over a grid of cells whose odd rows can be
 * shifted, so that a cell has up to six neighbours. MakeStitches drives the run: it rasterises the
 * contours, sizes the grid, counts the shape pixels per cell, builds a route of cell indices and
 * turns the cell centres into needle points. The route begins as a walk along the outline and then
 * takes in hole rings, detours and skipped cells. The steps communicate through members (the
 * values and used marks of the cells, the bitmap, one random state), so their order matters. After
 * rasterising, pixels, scan lines, start and end are relative to origin, while needle points are
 * in the caller's coordinates.
 */
#include "CanFileManager/VermicelliFill.h"

#include "CanFileManager/FillShape.h"
#include "CanFileManager/SpecialityFills.h"
#include "Maths/BorderTracer.h"
#include "Maths/FastPixelLookup.h"
#include "Maths/PixelLines.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace QorSoftware {

namespace {

using Maths::RoundHalfAwayFromZero;

// One past the neighbour indices 0 to 5, so "Direction(...) < kNoDirection" reads as "the two
// cells are neighbours".
constexpr int32_t kNoDirection = 6;
constexpr int32_t kCorner = 1;
constexpr double kPi = std::numbers::pi;
constexpr int32_t kTangentSamples = 10;     // pixels each way for a tangent
constexpr double kTangentScale = 10000.0;   // tangent samples kept as integers
constexpr double kTurnAngle = kPi / 3;      // a turn that shortens the next stitch
constexpr int64_t kTurnDistance = 8;        // ... once the pixel is this far away
constexpr int64_t kTurnStitchSquared = 100; // ... to this length squared
constexpr int64_t kEndDropDistance = 5;     // a last gap below this drops a needle point
constexpr int64_t kEndMoveDistance = 10;    // ... below this moves it back
// Applied to squared lengths: with two equal sides a bend counts as sharp when its inner angle is
// below about 75 degrees, which separates the 60 degree turns of a regular six-neighbour grid from
// its 120 degree ones.
constexpr double kSharpBendFactor = 1.5;
// Largest second difference per axis, in units, that still counts as straight; it absorbs the
// rounding of the cell centres.
constexpr int32_t kNoBend = 2;
constexpr int32_t kSectionSamples = 10;
// Keeps the divisions by cellWidth and rowHeight away from zero.
constexpr int32_t kCellWidthMin = 1;
// A fixed seed, so the same shape and settings give the same route again.
constexpr uint32_t kFirstRandomState = 1000;
constexpr int32_t kDetourDraw = 6; // a detour is tried for draws up to this

double Angle(PointI from, PointI to) { return std::atan2(double(to.y) - from.y, double(to.x) - from.x); }

// Works in 64 bits because squares outgrow 32 bits quickly: a difference of 50000 already gives
// 2500000000.
int64_t Dist2(PointI a, PointI b)
{
    const int64_t dx = int64_t(a.x) - b.x, dy = int64_t(a.y) - b.y;
    return dx * dx + dy * dy;
}

PointI Add(PointI a, PointI b) { return {int32_t(int64_t(a.x) + b.x), int32_t(int64_t(a.y) + b.y)}; }
PointI Sub(PointI a, PointI b) { return {int32_t(int64_t(a.x) - b.x), int32_t(int64_t(a.y) - b.y)}; }

// Index of the pixel nearest to p (the first on a tie).
size_t NearestPixel(const PointI* pixels, size_t count, PointI p)
{
    // A count of zero also yields index 0, so the caller has to make sure there is at least one
    // pixel.
    size_t best = 0;
    for (size_t i = 1; i < count; ++i)
        if (Dist2(pixels[i], p) < Dist2(pixels[best], p))
            best = i;
    return best;
}

// Brings an angle into -pi to pi by whole turns; 3.5 becomes about -2.78. Both ends of the range
// stay as they are.
double Wrap(double a)
{
    while (a > kPi)
        a -= 2 * kPi;
    while (a < -kPi)
        a += 2 * kPi;
    return a;
}

// b lies in the box of a and c and on their line within one unit.
bool OnStraight(PointI a, PointI b, PointI c)
{
    if (b.x < std::min(a.x, c.x) || b.x > std::max(a.x, c.x) || b.y < std::min(a.y, c.y) ||
        b.y > std::max(a.y, c.y))
        return false;
    // Height of the line a-c at b.x, compared with b.y. For a (0,0), c (10,5) and b (4,3) the line
    // is at 2, one unit off, so b still counts.
    if (c.x != a.x)
        return std::fabs((double(c.y) - a.y) * (double(b.x) - a.x) / (double(c.x) - a.x) + a.y - b.y) <= 1;
    if (c.y != a.y)
        return std::abs(int64_t(c.x) - b.x) <= 1;
    return b == c;
}

// Stricter than OnStraight: b must lie within half a unit of the midpoint of a and c on both axes,
// so a point on the line but off the middle fails.
bool ThreePointLine(PointI a, PointI b, PointI c)
{
    return std::abs(int64_t(a.x) + c.x - 2 * int64_t(b.x)) <= 1 && std::abs(int64_t(a.y) + c.y - 2 * int64_t(b.y)) <= 1;
}

} // namespace

// ---- grid geometry --------------------------------------------------------------

const int32_t* CVermicelliFill::Neighbours(int32_t cell) const
{
    // A shifted row has its diagonal neighbours one column further on, hence one offset table per
    // row parity.
    return (cell / columnCount) % 2 ? oddRowNeighbours : evenRowNeighbours;
}

// Tells whether the neighbour offset d stays in the grid. Cell indices run row after row, so a
// step left from column 0 would otherwise land at the end of the row above.
bool CVermicelliFill::InGrid(int32_t cell, int32_t d) const
{
    const int32_t n = columnCount, r = cell / n, c = cell % n;
    if (r > 0 && r < rowCount - 1 && c > 0 && c < n - 1)
        return true;
    if (r == 0 && d <= 1 - n)
        return false;
    if (r == rowCount - 1 && d >= n - 1)
        return false;
    // Steps to the left are -1, n - 1 and -n - 1; adding 1 gives a multiple of n for these three.
    // With n = 10 they are -1, 9 and -11. The right edge below mirrors this with d - 1.
    if (c == 0 && (d + 1) % n == 0)
        return false;
    if (c == n - 1 && (d - 1) % n == 0)
        return false;
    const int64_t to = int64_t(cell) + d;
    return to >= 0 && to < int64_t(cells.size());
}

// Index of the step in from's table. The tables go round the cell, so indices one apart (and 5
// with 0) are neighbouring directions, which the arc and join methods rely on. Only the index
// difference is compared; whether a step stays in the grid is InGrid's question.
int32_t CVermicelliFill::Direction(int32_t from, int32_t to) const
{
    const int32_t* t = Neighbours(from);
    const int64_t d = int64_t(to) - from;
    for (int32_t k = 0; k < 6; ++k)
        if (t[k] == d)
            return k;
    return kNoDirection;
}

// The 5 returned with false is also a valid direction, so the flag has to be read first.
std::pair<bool, int32_t> CVermicelliFill::TwoCellCanBeDivivired(int32_t a, int32_t b) const
{
    const int32_t k = Direction(a, b);
    return k < kNoDirection ? std::make_pair(true, k) : std::make_pair(false, 5);
}

// A cell counts as full from nine tenths of fullCellValue, rounded down: 100 gives 90, 25 gives
// 22. MakeStitches caps fullCellValue so that the multiplication cannot overflow.
int64_t CVermicelliFill::FullThreshold() const { return fullCellValue * 9 / 10; }
bool CVermicelliFill::Full(int32_t cell) const { return cells[size_t(cell)].value >= FullThreshold(); }

// Centre relative to origin. Cell (0,0) is centred on the corner of the bitmap itself, so the
// cells of the first row and column hang half outside.
PointI CVermicelliFill::GetCellCenterPoint(int32_t column, int32_t row) const
{
    return {int32_t(int64_t(column) * cellWidth + (row % 2 ? oddRowShift : 0)), int32_t(int64_t(row) * rowHeight)};
}

// Inverse of GetCellCenterPoint by rounding to the nearest row, then to the nearest column once
// the row's shift is removed. With rowHeight 20, y = 29 gives row 1 and y = 30 gives row 2. Cells
// are treated as rectangles here, and the result may lie outside the grid.
void CVermicelliFill::GetCellColRowPosition(PointI p, int32_t& column, int32_t& row) const
{
    const int64_t r = (int64_t(p.y) + rowHeight / 2) / rowHeight;
    const int64_t x = r % 2 ? int64_t(p.x) - oddRowShift : p.x;
    row = int32_t(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX));
    column = int32_t(std::clamp<int64_t>((x + cellWidth / 2) / cellWidth, INT32_MIN, INT32_MAX));
}

int32_t CVermicelliFill::CellOf(PointI p) const
{
    int32_t c = 0, r = 0;
    GetCellColRowPosition(p, c, r);
    // A hole pixel beyond the outline's bounds falls on the nearest edge cell.
    c = std::clamp(c, 0, columnCount - 1);
    r = std::clamp(r, 0, rowCount - 1);
    return r * columnCount + c;
}

PointI CVermicelliFill::Centre(int32_t cell) const
{
    return GetCellCenterPoint(cell % columnCount, cell / columnCount);
}

// Takes a point in the caller's coordinates and subtracts origin itself, unlike CellOf, which
// expects a point that is already relative.
bool CVermicelliFill::Inside(PointI p) const
{
    const int64_t x = int64_t(p.x) - origin.x, y = int64_t(p.y) - origin.y;
    return x >= 0 && y >= 0 && x < bitmapSize.width && y < bitmapSize.height &&
           shapeBitmap[size_t(y * bitmapSize.width + x)] != 0;
}

// ---- rasterising and the grid -----------------------------------------------------

bool CVermicelliFill::GetScanLines(const std::vector<PointI>& points, const std::vector<int32_t>& types,
                                   const std::vector<int32_t>& counts)
{
    if (points.empty() || !FitsFillRaster(points, 0))
        return false;
    auto pixels = GetShapePixelOnQorOrBezierCurve(points, types, counts);
    shapePixels = std::move(pixels.first);
    contourPixelCounts = std::move(pixels.second);
    // The first contour is the outline and the later ones are holes; without outline pixels there
    // is nothing to fill.
    if (contourPixelCounts.empty() || contourPixelCounts[0] <= 0)
        return false;
    if (!Maths::GetScanLinesToFillPolygon(shapePixels, contourPixelCounts, scanLines,
                                          Maths::BridgeSinglePixelGaps, false))
        return false;
    // Measured on the outline alone, while shapePixels also holds the hole contours. It must be
    // taken before the pixels are shifted below.
    boundingRect = Maths::GetBoundingRectangle(shapePixels.data(), contourPixelCounts[0]);
    origin = {boundingRect.left, boundingRect.top};
    // The bounds are inclusive, hence the 1: left 10 and right 19 are ten pixels.
    const int64_t w = int64_t(boundingRect.right) - boundingRect.left + 1;
    const int64_t h = int64_t(boundingRect.bottom) - boundingRect.top + 1;
    if (w * h > kMaxFillRasterPixels)
        return false;
    bitmapSize = {int32_t(w), int32_t(h)};
    // From here on the scan lines, start, end and pixels move to coordinates relative to origin;
    // shifting one of them without the others would break the comparisons in CreateOutlineRoute.
    Maths::OffsetScanLines(scanLines, -origin.x, -origin.y);
    // A start or end index outside the list falls back to the first point, which exists because
    // empty input was turned away above.
    auto at = [&](int32_t i) { return points[size_t(i >= 0 && size_t(i) < points.size() ? i : 0)]; };
    startPoint = Sub(at(startIndex), origin);
    endPoint = Sub(at(endIndex), origin);
    for (PointI& p : shapePixels)
        p = Sub(p, origin);
    return true;
}

bool CVermicelliFill::SetCellValuesInGrid()
{
    const int32_t w = bitmapSize.width, h = bitmapSize.height;
    // The extra column and row are needed because the cells are centred on the edges: a width of
    // 90 with cells of 30 has centres at 0, 30, 60 and 90, and without the last one the pixels
    // from 75 on would belong to no cell in an unshifted row.
    columnCount = int32_t(std::ceil(double(w) / cellWidth)) + 1;
    rowCount = int32_t(std::ceil(double(h) / rowHeight)) + 1;
    if (int64_t(columnCount) * rowCount > kMaxStippleCells)
        return false;
    const int32_t n = columnCount;
    // Both tables list the directions in the same order round the cell: up-left, left, down-left,
    // down-right, right, up-right for a positive shift. An index therefore means the same
    // direction in odd and even rows, which FoundTwoNearbyUnusedCells needs.
    const int32_t odd[6] = {-n, -1, n, n + 1, 1, 1 - n};
    const int32_t even[6] = {-n - 1, -1, n - 1, n, 1, -n};
    std::copy(odd, odd + 6, oddRowNeighbours);
    std::copy(even, even + 6, evenRowNeighbours);
    // Builds the cells afresh, so used marks from an earlier run do not leak into this one.
    cells.assign(size_t(columnCount) * size_t(rowCount), Cell{});
    for (int32_t r = 0; r < rowCount; ++r)
        for (int32_t c = 0; c < columnCount; ++c) {
            Cell& cell = cells[size_t(r) * size_t(n) + size_t(c)];
            cell.row = r;
            cell.column = c;
            const PointI m = GetCellCenterPoint(c, r);
            // The cell's rectangle is clipped to the bitmap, so an edge cell can hold far less
            // than an inner one: with cells of 20 by 18 an inner cell reaches 360 pixels, the
            // corner cell at most 10 by 9, or 90.
            const int64_t x0 = std::max<int64_t>(0, int64_t(m.x) - cellWidth / 2);
            const int64_t x1 = std::min<int64_t>(w, int64_t(m.x) + cellWidth / 2);
            const int64_t y0 = std::max<int64_t>(0, int64_t(m.y) - rowHeight / 2);
            const int64_t y1 = std::min<int64_t>(h, int64_t(m.y) + rowHeight / 2);
            int64_t v = 0;
            for (int64_t y = y0; y < y1; ++y) {
                const uint8_t* row = shapeBitmap.data() + y * w;
                for (int64_t x = x0; x < x1; ++x)
                    v += row[x] != 0;
            }
            cell.value = v;
        }
    return true;
}

// ---- outline routes ---------------------------------------------------------------

void CVermicelliFill::CreateOutlineRoute(std::vector<PointI>& longRoute, std::vector<PointI>& shortRoute) const
{
    longRoute.clear();
    shortRoute.clear();
    const int64_t n = contourPixelCounts.empty() ? 0 : contourPixelCounts[0];
    if (n <= 0)
        return;
    const PointI* q = shapePixels.data();
    int64_t is = -1, ie = -1;
    // Stops as soon as both points have been seen; until then a later pixel equal to the point
    // replaces an earlier one.
    for (int64_t i = 0; i < n; ++i) {
        if (q[i] == startPoint)
            is = i;
        if (q[i] == endPoint)
            ie = i;
        if (is >= 0 && ie >= 0)
            break;
    }
    // A start or end point off the line begins or ends at the line's nearest pixel.
    if (is < 0)
        is = int64_t(NearestPixel(q, size_t(n), startPoint));
    if (ie < 0)
        ie = int64_t(NearestPixel(q, size_t(n), endPoint));
    std::vector<PointI>& first = longRoute;
    std::vector<PointI>& second = shortRoute;
    // Both routes run from start to end, in opposite directions round the outline. With ten
    // pixels, start 2 and end 5, one is 2 to 5 and the other is 2, 1, 0, 9, 8, 7, 6, 5.
    if (ie > is) {
        first.assign(q + is, q + ie + 1);
        for (int64_t i = is; i >= 0; --i)
            second.push_back(q[i]);
        for (int64_t i = n - 1; i >= ie; --i)
            second.push_back(q[i]);
    } else {
        // Also taken when start and end are the same pixel: the first route is then that single
        // pixel and the second the whole way round, which the swap below makes the long route.
        for (int64_t i = is; i >= ie; --i)
            first.push_back(q[i]);
        second.assign(q + is, q + n);
        second.insert(second.end(), q, q + ie + 1);
    }
    if (first.size() < second.size())
        std::swap(longRoute, shortRoute);
}

void CVermicelliFill::FindCellPathAlongPixelRoute(const std::vector<PointI>& pixels,
                                                  std::vector<int32_t>& route) const
{
    // Turns a pixel line into the sequence of cells it passes, adding a cell when the line leaves
    // the box of the current one.
    route.clear();
    route.reserve(200);
    if (pixels.empty())
        return;
    int32_t current = CellOf(pixels[0]);
    route.push_back(current);
    // The box includes both of its borders, so a line running along a shared border stays in the
    // cell it came from instead of flipping between two. With cells of 20 centred on 0, x = 10
    // stays in the cell although CellOf would already give the next column.
    auto box = [&](int32_t cell, PointI p) {
        const PointI m = Centre(cell);
        return int64_t(p.x) >= int64_t(m.x) - cellWidth / 2 && int64_t(p.x) <= int64_t(m.x) + cellWidth / 2 &&
               int64_t(p.y) >= int64_t(m.y) - rowHeight / 2 && int64_t(p.y) <= int64_t(m.y) + rowHeight / 2;
    };
    for (size_t i = 1; i < pixels.size(); ++i) {
        if (box(current, pixels[i]))
            continue;
        const int32_t cell = CellOf(pixels[i]);
        if (cell != current)
            route.push_back(cell);
        current = cell;
    }
}

void CVermicelliFill::ReduceEdgeCellsFromPath(std::vector<int32_t>& route) const
{
    // Removes cells that are not full where the route can do without them. The first and last
    // cells are kept, and a cell is skipped only if its neighbours on the route are equal or
    // adjacent, so skipping leaves no gap.
    if (route.size() < 3)
        return;
    std::vector<int32_t> out;
    out.reserve(route.size());
    out.push_back(route[0]);
    int32_t last = route[0];
    for (size_t i = 1; i + 1 < route.size(); ++i) {
        const int32_t c = route[i], next = route[i + 1];
        if (!Full(c)) {
            // A side trip A, c, A: c is skipped here and the second A falls to the test against
            // last, leaving one A.
            if (next == last)
                continue;
            // The route can step straight from last to next, and next holds more of the shape, so
            // the thin cell in between is not needed.
            if (Direction(last, next) < kNoDirection && cells[size_t(next)].value > cells[size_t(c)].value)
                continue;
        }
        if (c != last)
            out.push_back(c);
        last = c;
    }
    if (route.back() >= 0 && route.back() != last)
        out.push_back(route.back());
    route = std::move(out);
}

bool CVermicelliFill::GetExpandedPath(int32_t previous, int32_t cell, int32_t next, std::vector<int32_t>& arc) const
{
    // Looks for a way round cell from previous to next over its other neighbours. The arc leaves
    // out both ends, and false means there is no such way or an end is not a neighbour of cell.
    arc.clear();
    const int32_t ka = Direction(cell, previous), kb = Direction(cell, next);
    if (ka == kNoDirection || kb == kNoDirection)
        return false;
    const int32_t* t = Neighbours(cell);
    // Collects the given number of neighbours after direction from. One neighbour outside the grid
    // or not full discards the whole arc, since a partial one would leave a gap.
    auto walk = [&](int32_t from, int32_t steps, int32_t stride) {
        arc.clear();
        for (int32_t s = 1; s <= steps; ++s) {
            const int32_t k = ((from + stride * s) % 6 + 6) % 6;
            if (!InGrid(cell, t[k]) || !Full(cell + t[k])) {
                arc.clear();
                return;
            }
            arc.push_back(cell + t[k]);
        }
    };
    // The short way between the two directions (never across 5 to 0), then the long way.
    if (ka < kb)
        walk(ka, kb - ka - 1, 1);
    else if (ka > kb)
        walk(ka, ka - kb - 1, -1);
    // With previous at 1 and next at 4, the first walk tries 2, 3 and this one tries 0, 5.
    // Directions next to each other have an empty first walk, so they also come here and go round
    // by the other four.
    if (arc.empty()) {
        if (ka < kb)
            walk(ka, 5 - (kb - ka), -1);
        else
            walk(ka, 5 - (ka - kb), 1);
    }
    return !arc.empty();
}

void CVermicelliFill::GetInShapeAlternativeRoute(std::vector<int32_t>& route, bool temporaryMarks)
{
    // Leads the route round cells that are not full, so that it runs inside the shape where the
    // neighbours allow it. Full cells are kept as they are.
    const size_t size = route.size();
    if (size < 3)
        return;
    std::vector<int32_t> out{route[0]}, marked, arc;
    int32_t p = route[0];
    for (size_t i = 1; i + 1 < size; ++i) {
        const int32_t c = route[i];
        int32_t n = route[i + 1];
        // Passes over repeats of the current cell, so that n is a different cell wherever one
        // follows before the end.
        while (i + 2 < size && n == c)
            n = route[++i + 1];
        if (Full(c)) {
            out.push_back(c);
            p = c;
        } else if (n == p) {
            p = c;
        } else if (Direction(p, n) < kNoDirection && cells[size_t(n)].value > cells[size_t(c)].value) {
        } else if (GetExpandedPath(p, c, n, arc)) {
            // The arc replaces the thin cell. Only marks set in this call are remembered, so
            // clearing them later cannot remove a mark that was already there.
            for (int32_t a : arc) {
                out.push_back(a);
                if (!cells[size_t(a)].used) {
                    cells[size_t(a)].used = true;
                    marked.push_back(a);
                }
            }
            p = out.back();
        } else {
            // No way round exists, so the thin cell stays; dropping it would tear the route apart.
            out.push_back(c);
            p = c;
        }
    }
    out.push_back(route.back());
    if (temporaryMarks)
        for (int32_t a : marked)
            cells[size_t(a)].used = false;
    route = std::move(out);
}

void CVermicelliFill::MakeMainPathUsingOutline(std::vector<int32_t>& mainRoute, std::vector<int32_t>& secondRoute)
{
    std::vector<PointI> longPixels, shortPixels;
    CreateOutlineRoute(longPixels, shortPixels);
    FindCellPathAlongPixelRoute(longPixels, mainRoute);
    // Marked before the reduction, so outline cells that are dropped from the route still count as
    // used in the later tests.
    for (int32_t c : mainRoute)
        cells[size_t(c)].used = true;
    ReduceEdgeCellsFromPath(mainRoute);
    GetInShapeAlternativeRoute(mainRoute, false);
    secondRoute.clear();
    // With one common start and end point the long route already goes round the whole outline, so
    // there is no second way. The second route leaves no marks behind, as it is not sewn by
    // itself.
    if (startPoint != endPoint) {
        FindCellPathAlongPixelRoute(shortPixels, secondRoute);
        ReduceEdgeCellsFromPath(secondRoute);
        GetInShapeAlternativeRoute(secondRoute, true);
    }
}

void CVermicelliFill::MakeRoundPathForHoles(std::vector<int32_t>& rings, std::vector<int32_t>& ringCounts)
{
    rings.clear();
    ringCounts.clear();
    if (contourPixelCounts.size() < 2)
        return;
    // Hole pixels follow the outline's pixels in one common list, so the offset moves on by each
    // contour's count.
    size_t offset = size_t(std::max(contourPixelCounts[0], 0));
    std::vector<PointI> pixels;
    std::vector<int32_t> ring;
    for (size_t h = 1; h < contourPixelCounts.size(); ++h) {
        const size_t count = std::min(size_t(std::max(contourPixelCounts[h], 0)), shapePixels.size() - offset);
        pixels.assign(shapePixels.begin() + int64_t(offset), shapePixels.begin() + int64_t(offset + count));
        offset += count;
        FindCellPathAlongPixelRoute(pixels, ring);
        if (!ring.empty()) {
            ReduceEdgeCellsFromPath(ring);
            GetInShapeAlternativeRoute(ring, true);
            // A ring is stored without its closing cell; the step from the last cell back to the
            // first is implied.
            if (ring.size() > 1 && ring.back() == ring.front())
                ring.pop_back();
            rings.insert(rings.end(), ring.begin(), ring.end());
        }
        // An empty ring gets its zero too, so that entry h - 1 keeps belonging to contour h.
        ringCounts.push_back(int32_t(ring.size()));
    }
}

void CVermicelliFill::ExamineRouteIntersection(std::vector<int32_t>& mainRoute,
                                               const std::vector<int32_t>& secondRoute,
                                               const std::vector<int32_t>& rings,
                                               const std::vector<int32_t>& ringCounts,
                                               std::vector<int32_t>& crossings) const
{
    // Entry 0 stands for the second route and entry o + 1 for the ring of hole o; 1 flags a route
    // that meets another one or itself without having been joined to the main route at that cell.
    crossings.assign(std::max(contourPixelCounts.size(), ringCounts.size() + 1), 0);
    // Who holds a cell: -1 nobody, 0 the main route, 1 the second route, o + 2 the ring of hole o.
    std::vector<int32_t> owner(cells.size(), -1);
    for (int32_t c : mainRoute)
        owner[size_t(c)] = 0;
    // The second route shares its ends with the main one by nature, so equal end cells are left
    // out of the test.
    if (startPoint != endPoint && !secondRoute.empty() && !mainRoute.empty()) {
        const size_t a = secondRoute.front() == mainRoute.front() ? 1 : 0;
        int64_t b = int64_t(secondRoute.size()) - 1;
        if (secondRoute.back() == mainRoute.back())
            --b;
        for (int64_t j = int64_t(a); j < b; ++j) {
            const int32_t c = secondRoute[size_t(j)];
            if (owner[size_t(c)] != -1) {
                crossings[0] = 1;
                break;
            }
            owner[size_t(c)] = 1;
        }
    }
    size_t u = 0;
    for (size_t o = 0; o < ringCounts.size(); ++o) {
        const size_t count = size_t(ringCounts[o]);
        if (count == 0)
            continue;
        size_t m = count;
        if (m > 1 && rings[u + m - 1] == rings[u])
            --m;
        for (size_t j = 0; j < m; ++j) {
            const int32_t c = rings[u + j];
            int32_t& who = owner[size_t(c)];
            if (who == -1) {
                who = int32_t(o) + 2;
            } else if (who == 0) {
                // A ring that touches the main route becomes part of it, turned so that it starts
                // at the shared cell. Ring 5, 6, 7 meeting main route 3, 6, 9 at cell 6 gives 3,
                // 6, 7, 5, 6, 9: round the hole and back to where the route left off.
                std::vector<int32_t> rotated(rings.begin() + int64_t(u + j), rings.begin() + int64_t(u + count));
                rotated.insert(rotated.end(), rings.begin() + int64_t(u), rings.begin() + int64_t(u + j));
                const auto at = std::find(mainRoute.begin(), mainRoute.end(), c);
                mainRoute.insert(at, rotated.begin(), rotated.end());
                // The ring's cells now belong to the main route, so the ring of a later hole that
                // touches this one is joined as well.
                for (size_t k = 0; k < count; ++k)
                    owner[size_t(rings[u + k])] = 0;
                break;
            } else {
                // Turns the holder's number into its entry: 1 becomes entry 0, o + 2 becomes entry
                // o + 1.
                crossings[size_t(who - 1)] = 1;
                crossings[o + 1] = 1;
            }
        }
        u += count;
    }
}

// ---- route coverage ---------------------------------------------------------------

int32_t CVermicelliFill::DrawValue(int64_t& memory)
{
    // A linear congruential step whose top four bits give a draw from 0 to 15. From state 1000 the
    // sum is 2678429223 and the draw is 9. Detours and straight sections share this state, so one
    // draw more or less changes the ones that follow.
    randomState = randomState * 1664525u + 1013904223u;
    int64_t r = randomState >> 28;
    // The same value does not come twice in a row for one memory: a repeated 12 becomes 17 & 15 =
    // 1.
    if (r == memory)
        r = (memory + 5) & 15;
    memory = r;
    return int32_t(r);
}

bool CVermicelliFill::IsThreeCellsInOneLine(int32_t a, int32_t b, int32_t c) const
{
    // Steps of one to both sides of b; going back to the same cell also counts as a line here.
    if (std::abs(int64_t(a) - b) == 1 && std::abs(int64_t(b) - c) == 1)
        return true;
    // On a diagonal the two offsets of b add up to 1 in an odd row and to -1 in an even one. With
    // ten columns, cell 15 in row 1 lies between 5 and 26, and 5 + 26 - 30 = 1.
    return int64_t(a) + c - 2 * int64_t(b) == ((b / columnCount) % 2 ? 1 : -1);
}

bool CVermicelliFill::FoundTwoNearbyUnusedCells(int32_t k, int32_t l, int32_t& c1, int32_t& c2) const
{
    // Looks for a detour k, a, b, l. Both new cells lie in the same direction from k and from l,
    // so the step a-b runs parallel to k-l and the route stays connected.
    const int32_t *tk = Neighbours(k), *tl = Neighbours(l);
    for (int32_t d = 0; d < 6; ++d) {
        if (!InGrid(k, tk[d]) || cells[size_t(k + tk[d])].used)
            continue;
        if (!InGrid(l, tl[d]) || cells[size_t(l + tl[d])].used)
            continue;
        const int32_t a = k + tk[d], b = l + tl[d];
        if (b == k || a == l || !Full(a) || !Full(b))
            continue;
        c1 = a;
        c2 = b;
        return true;
    }
    return false;
}

bool CVermicelliFill::FoundOneNearbyUnusedCell(int32_t k, int32_t l, int32_t& c) const
{
    // Looks for a free full cell next to both k and l, so that k, c, l is a small triangle in
    // place of the direct step.
    const int32_t* t = Neighbours(k);
    for (int32_t d = 0; d < 6; ++d) {
        if (!InGrid(k, t[d]))
            continue;
        const int32_t a = k + t[d];
        if (!cells[size_t(a)].used && Full(a) && Direction(a, l) < kNoDirection) {
            c = a;
            return true;
        }
    }
    return false;
}

void CVermicelliFill::ExpandPathToCoverShape(std::vector<int32_t>& route)
{
    // The number of full cells the route has not taken yet. It is counted down with each insertion
    // and ends the work at zero.
    int64_t free = 0;
    for (size_t i = 0; i < cells.size(); ++i)
        free += !cells[i].used && Full(int32_t(i));
    if (free == 0)
        return;
    std::vector<int32_t> out;
    for (;;) {
        const size_t size = route.size();
        if (size >= 2) {
            out.clear();
            for (size_t j = 0; j + 1 < size; ++j) {
                const int32_t k = route[j], l = route[j + 1];
                if (k == l)
                    continue;
                out.push_back(k);
                // Draws 0 to 6 out of 0 to 15 go on, so a bit under half of the steps try a detour
                // in a round; this is what makes the line wander instead of bulging everywhere.
                if (DrawValue(expandRandLast) > kDetourDraw)
                    continue;
                int32_t c1 = 0, c2 = 0;
                if (!FoundTwoNearbyUnusedCells(k, l, c1, c2))
                    continue;
                // Refuses a detour that would merely extend the straight runs on both sides of it.
                if (j > 0 && j + 2 < size && IsThreeCellsInOneLine(route[j - 1], k, c1) &&
                    IsThreeCellsInOneLine(c2, l, route[j + 2]))
                    continue;
                out.push_back(c1);
                out.push_back(c2);
                cells[size_t(c1)].used = cells[size_t(c2)].used = true;
                free -= 2;
            }
            out.push_back(route.back());
            route.swap(out);
        }
        if (free <= 0)
            return;
        // Second half of the round: single cells, tried at each step without a draw, pick up what
        // the pairs could not take.
        bool inserted = false;
        const size_t size2 = route.size();
        if (size2 >= 2) {
            out.clear();
            for (size_t j = 0; j + 1 < size2; ++j) {
                const int32_t k = route[j], l = route[j + 1];
                out.push_back(k);
                int32_t c = 0;
                if (!FoundOneNearbyUnusedCell(k, l, c))
                    continue;
                // The two tests refuse a cell that would make a straight run on one side of it
                // while the route already runs straight on the other.
                if (j >= 1 && j + 3 < size2 && IsThreeCellsInOneLine(route[j - 1], k, c) &&
                    IsThreeCellsInOneLine(l, route[j + 2], route[j + 3]))
                    continue;
                if (j >= 2 && j + 2 < size2 && IsThreeCellsInOneLine(route[j - 2], route[j - 1], k) &&
                    IsThreeCellsInOneLine(c, l, route[j + 2]))
                    continue;
                out.push_back(c);
                cells[size_t(c)].used = true;
                --free;
                inserted = true;
            }
            out.push_back(route.back());
            route.swap(out);
        }
        // Ends when a pass over the single cells adds nothing. Otherwise free has gone down, so
        // the number of rounds is limited by the number of cells.
        if (free <= 0 || !inserted)
            return;
    }
}

int32_t CVermicelliFill::CountUnusedNonemptyCells(std::vector<int32_t>* cellsOut) const
{
    // Counts the unused cells that are full, not merely non-empty. The list is optional and comes
    // in index order.
    if (cellsOut)
        cellsOut->clear();
    int32_t n = 0;
    for (size_t i = 0; i < cells.size(); ++i)
        if (!cells[i].used && Full(int32_t(i))) {
            ++n;
            if (cellsOut)
                cellsOut->push_back(int32_t(i));
        }
    return n;
}

int32_t CVermicelliFill::GetIsolateLevelOfCell(int32_t cell) const
{
    // Zero if a neighbour is used, otherwise the number of neighbours holding at least
    // fullCellValue, which is stricter than Full. A positive level therefore means the route does
    // not touch the cell.
    const int32_t* t = Neighbours(cell);
    int32_t level = 0;
    for (int32_t d = 0; d < 6; ++d) {
        if (!InGrid(cell, t[d]))
            continue;
        const Cell& n = cells[size_t(cell + t[d])];
        if (n.used)
            return 0;
        level += n.value >= fullCellValue;
    }
    return level;
}

void CVermicelliFill::LocateSurroundingCells(int32_t cell, const std::vector<int32_t>& route,
                                             int32_t (&neighbours)[6], int64_t (&positions)[6]) const
{
    // For each direction the neighbour and its first place on the route, or -1 when it is outside
    // the grid or unused. A cell that is marked but not on the route gets route.size(), so a
    // position needs a bounds check before it is used as an index.
    const int32_t* t = Neighbours(cell);
    for (int32_t i = 0; i < 6; ++i) {
        neighbours[i] = -1;
        positions[i] = -1;
        if (!InGrid(cell, t[i]))
            continue;
        neighbours[i] = cell + t[i];
        if (cells[size_t(neighbours[i])].used)
            positions[i] = std::find(route.begin(), route.end(), neighbours[i]) - route.begin();
    }
}

bool CVermicelliFill::JoinCellIntoRouteMethod1(int32_t cell, std::vector<int32_t>& route,
                                               const int64_t (&positions)[6]) const
{
    // Two neighbours side by side that also follow each other on the route: the cell goes between
    // them. Positions 7 and 8 insert it at 8, and the old entry 8 moves to 9.
    for (int32_t i = 0; i < 6; ++i) {
        const int64_t a = positions[i], b = positions[(i + 1) % 6];
        if (a != -1 && b != -1 && std::abs(a - b) == 1) {
            route.insert(route.begin() + std::max(a, b), cell);
            return true;
        }
    }
    return false;
}

bool CVermicelliFill::JoinCellIntoRouteMethod2(int32_t cell, std::vector<int32_t>& route,
                                               const int32_t (&neighbours)[6], const int64_t (&positions)[6]) const
{
    // Reroutes a neighbour n: it is cut out of its place at p and put back together with cell
    // beside a flanking neighbour, giving x, n, cell, np or the mirrored order.
    const int64_t size = int64_t(route.size());
    for (int32_t i = 0; i < 6; ++i) {
        const int64_t p = positions[i];
        const int32_t n = neighbours[i];
        const int32_t np = neighbours[(i + 5) % 6], nn = neighbours[(i + 1) % 6];
        const int64_t pp = positions[(i + 5) % 6], pn = positions[(i + 1) % 6];
        if (p < 1 || p > size - 2 || (pp != -1 && std::abs(pp - p) == 1) || (pn != -1 && std::abs(pn - p) == 1))
            continue;
        // Cutting n out joins the cells before and after it, so these two must be neighbours
        // themselves.
        if (Direction(route[size_t(p - 1)], route[size_t(p + 1)]) >= kNoDirection)
            continue;
        const int32_t* t = Neighbours(n);
        // The route cell beyond the flank must be a neighbour of n, since n will follow it
        // directly; cell and the two flanks are ruled out.
        auto candidate = [&](int32_t x) {
            if (x == cell || x == np || x == nn)
                return false;
            for (int32_t k = 0; k < 6; ++k)
                if (InGrid(n, t[k]) && n + t[k] == x)
                    return true;
            return false;
        };
        int64_t flank = -1;
        if (pp > 0 && candidate(route[size_t(pp - 1)])) {
            route.insert(route.begin() + pp, {n, cell});
            flank = pp;
        } else if (pp >= 0 && pp < size - 1 && candidate(route[size_t(pp + 1)])) {
            route.insert(route.begin() + pp + 1, {cell, n});
            flank = pp;
        } else if (pn > 0 && candidate(route[size_t(pn - 1)])) {
            route.insert(route.begin() + pn, {n, cell});
            flank = pn;
        } else if (pn >= 0 && pn < size - 1 && candidate(route[size_t(pn + 1)])) {
            route.insert(route.begin() + pn + 1, {cell, n});
            flank = pn;
        } else {
            continue;
        }
        // Two entries were inserted at the flank. If it lies after p, n is still at p; if it lies
        // before, n has moved to p + 2. For p = 5 a flank at 9 erases 5 and a flank at 2 erases 7.
        route.erase(route.begin() + (flank > p ? p : p + 2));
        return true;
    }
    return false;
}

bool CVermicelliFill::CheckAndLinkBackSkippedCell(std::vector<int32_t>& route, bool& isolated, int32_t& keyCell)
{
    std::vector<int32_t> list, failures;
    CountUnusedNonemptyCells(&list);
    isolated = false;
    int32_t best = -1;
    int32_t neighbours[6];
    int64_t positions[6];
    for (int32_t b : list) {
        // A positive level is an island that cannot be joined from here. The completely full one
        // with the most full neighbours becomes keyCell, which TakeInUnusedKeyCellToPath starts
        // from.
        const int32_t level = GetIsolateLevelOfCell(b);
        if (level > 0) {
            if (cells[size_t(b)].value == fullCellValue && (best == -1 || level > best)) {
                isolated = true;
                keyCell = b;
                best = level;
            }
            continue;
        }
        LocateSurroundingCells(b, route, neighbours, positions);
        if (!JoinCellIntoRouteMethod1(b, route, positions) &&
            !JoinCellIntoRouteMethod2(b, route, neighbours, positions))
            failures.push_back(b);
        // Marked even if both joins failed, so that the cells after it in the list do not count as
        // islands because of it; the failures are unmarked after the loop.
        cells[size_t(b)].used = true;
    }
    for (int32_t f : failures)
        cells[size_t(f)].used = false;
    ReduceEdgeCellsFromPath(route);
    // True means no touching cell failed to join. Islands are reported through isolated and do not
    // make the result false.
    return failures.empty();
}

bool CVermicelliFill::TakeInUnusedKeyCellToPath(std::vector<int32_t>& route, const std::vector<int32_t>& secondRoute,
                                                const std::vector<int32_t>& rings,
                                                const std::vector<int32_t>& ringCounts,
                                                const std::vector<int32_t>& crossings, int32_t keyCell)
{
    if ((secondRoute.empty() && rings.empty()) || keyCell < 0 || size_t(keyCell) >= cells.size())
        return false;
    const size_t before = route.size();
    // The flagged rings in contour order: the second route, then each hole's ring.
    std::vector<std::pair<const int32_t*, size_t>> flagged;
    size_t offset = 0;
    for (size_t k = 0; k < crossings.size(); ++k) {
        const int32_t* begin = nullptr;
        size_t count = 0;
        if (k == 0) {
            begin = secondRoute.data();
            count = secondRoute.size();
        } else if (k - 1 < ringCounts.size()) {
            count = size_t(ringCounts[k - 1]);
            begin = rings.data() + offset;
            offset += count;
        }
        // Only flagged rings are used. The offset above has to advance for the others too, or the
        // later rings would start at the wrong place.
        if (crossings[k] == 1 && begin)
            flagged.emplace_back(begin, count);
    }
    // The grid as a small image with one pixel per cell, where 1 stands for the cells of flagged
    // rings the route has not used. The tracer starts from the key cell in it.
    std::vector<int32_t> mask(cells.size(), 0);
    for (const auto& [ring, count] : flagged)
        if (count >= 2)
            for (size_t j = 0; j + 1 < count; ++j)
                if (!cells[size_t(ring[j])].used)
                    mask[size_t(ring[j])] = 1;
    std::vector<int32_t> loop;
    {
        Maths::CBorderTracer tracer;
        tracer.m_size = {columnCount, rowCount};
        tracer.m_image = mask.data();
        tracer.m_reduceToControlPoints = false;
        tracer.m_markAllPointsAsCorners = false;
        tracer.m_seedPoint = new PointI{keyCell % columnCount, keyCell / columnCount};
        tracer.CreateBorderPoints();
        const auto* border = tracer.GetBorderPoints();
        if (!border || border->numPoints <= 0)
            return false;
        // The mask is reused and from here on marks the cells of the traced loop.
        std::fill(mask.begin(), mask.end(), 0);
        for (int32_t i = 0; i < border->numPoints; ++i) {
            const PointI p = border->points[i];
            loop.push_back(p.y * columnCount + p.x);
            mask[size_t(loop.back())] = 1;
        }
    }
    if (loop.size() >= 2 && loop.back() == loop.front())
        loop.pop_back();
    bool found = false;
    int64_t bestScore = 0;
    int32_t b = -1, c = -1;
    for (const auto& [ring, count] : flagged)
        for (size_t j = 0; j + 1 < count; ++j) {
            const int32_t x = ring[j], y = ring[j + 1];
            // A connection is a ring step with one used and one unused cell that touches the loop.
            // The step with the highest sum of cell values wins, so the link runs where the shape
            // is widest.
            if (cells[size_t(x)].used == cells[size_t(y)].used || (!mask[size_t(x)] && !mask[size_t(y)]))
                continue;
            const int64_t score = cells[size_t(x)].value + cells[size_t(y)].value;
            if (!found || score > bestScore) {
                found = true;
                bestScore = score;
                b = mask[size_t(x)] ? x : y;
                c = b == x ? y : x;
            }
        }
    if (!found)
        return false;
    // A connection cell that is marked but off the route cannot carry the loop.
    const auto at = std::find(route.begin(), route.end(), c);
    if (at == route.end())
        return false;
    // The loop has to start at b, the cell next to the connection, so that the route can enter it
    // there and leave it there.
    std::rotate(loop.begin(), std::find(loop.begin(), loop.end(), b), loop.end());
    const int64_t jc = at - route.begin();
    // The route goes to c, round the loop, back over b and c, and on. Route 1, c, 2 with loop b,
    // d, e becomes 1, c, b, d, e, b, c, 2.
    std::vector<int32_t> out(route.begin(), route.begin() + jc + 1);
    out.insert(out.end(), loop.begin(), loop.end());
    out.push_back(b);
    out.insert(out.end(), route.begin() + jc, route.end());
    route = std::move(out);
    for (int32_t l : loop)
        cells[size_t(l)].used = true;
    ReduceEdgeCellsFromPath(route);
    // An unchanged length is reported as no progress, which makes MakePath stop.
    return route.size() != before;
}

void CVermicelliFill::MakePath(std::vector<int32_t>& route)
{
    route.clear();
    if (shapePixels.empty())
        return;
    // Order matters: the rings are compared with the finished main route, and the expansion needs
    // the marks of both.
    std::vector<int32_t> second, rings, ringCounts, crossings;
    MakeMainPathUsingOutline(route, second);
    MakeRoundPathForHoles(rings, ringCounts);
    ExamineRouteIntersection(route, second, rings, ringCounts, crossings);
    // Needed again after the intersection test, because rings joined to the main route left no
    // lasting marks of their own.
    for (int32_t c : route)
        cells[size_t(c)].used = true;
    randomState = kFirstRandomState;
    ExpandPathToCoverShape(route);
    bool isolated = false;
    int32_t key = -1;
    bool linked = CheckAndLinkBackSkippedCell(route, isolated, key);
    // Linking until it succeeds or stops changing the route; false when it stopped.
    auto relink = [&] {
        for (;;) {
            const size_t before = route.size();
            if (CheckAndLinkBackSkippedCell(route, isolated, key))
                return true;
            if (route.size() == before)
                return false;
        }
    };
    bool done = false;
    // Every take-in marks at least one free cell, so the cells bound the rounds.
    for (size_t round = 0; round <= cells.size(); ++round) {
        if (!isolated) {
            done = linked;
            break;
        }
        // An island remains: first link what touches the route, then take the island in through a
        // ring and let the route spread over the newly reached cells.
        done = true;
        if (!linked && !relink())
            done = false;
        if (!TakeInUnusedKeyCellToPath(route, second, rings, ringCounts, crossings, key))
            break;
        ExpandPathToCoverShape(route);
        linked = CheckAndLinkBackSkippedCell(route, isolated, key);
    }
    if (!done)
        relink();
}

// ---- smooth pixel line ------------------------------------------------------------

double CVermicelliFill::GetTangentDirection(PointI a, PointI b, PointI c)
{
    // Where two points coincide, the remaining segment gives the direction.
    if (b == a)
        return Angle(b, c);
    if (c == b)
        return Angle(a, b);
    // The line turns straight back, so the two unit vectors would cancel out; the tangent is set
    // square to it instead.
    if (c == a)
        return Angle(b, a) + kPi / 2;
    // Adding unit vectors halves the turn whatever the segment lengths are: (0,0), (10,0), (10,2)
    // gives 45 degrees.
    const double lu = std::sqrt(double(Dist2(a, b))), lv = std::sqrt(double(Dist2(b, c)));
    const double x = (double(b.x) - a.x) / lu + (double(c.x) - b.x) / lv;
    const double y = (double(b.y) - a.y) / lu + (double(c.y) - b.y) / lv;
    return std::atan2(y, x);
}

// Bezier control points in a frame where the chord runs from (0,0) to (1,0). The arguments are the
// end derivatives, and a cubic's handles are a third of those.
void CVermicelliFill::GetPHCubicControlPoints(double x0, double y0, double x1, double y1, std::vector<double>& out)
{
    out = {0, 0, x0 / 3, y0 / 3, 1 - x1 / 3, -y1 / 3, 1, 0};
}

void CVermicelliFill::CreatePHCubicSectionPixels(const std::vector<double>& q, PointI a, PointI b,
                                                 std::vector<PointI>& section)
{
    section.clear();
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    const double chord = std::sqrt(dx * dx + dy * dy);
    // The control polygon's length, taken as the sum of horizontal and vertical parts, sets the
    // number of samples. A straight section with chord 40 has s = 1 and gets 50 steps; the fixed
    // extra keeps m above zero when a and b coincide.
    const double s = std::fabs(q[2] - q[0]) + std::fabs(q[4] - q[2]) + std::fabs(q[6] - q[4]) +
                     std::fabs(q[3] - q[1]) + std::fabs(q[5] - q[3]) + std::fabs(q[7] - q[5]);
    const int64_t m = int64_t(std::ceil(chord * s)) + kSectionSamples;
    for (int64_t i = 0; i <= m; ++i) {
        const double t = double(i) / double(m), u = 1 - t;
        const double b0 = u * u * u, b1 = 3 * t * u * u, b2 = 3 * t * t * u, b3 = t * t * t;
        const double x = b0 * q[0] + b1 * q[2] + b2 * q[4] + b3 * q[6];
        const double y = b0 * q[1] + b1 * q[3] + b2 * q[5] + b3 * q[7];
        // Turns and scales the unit frame onto the chord in one step, like a product of the
        // complex numbers x + iy and dx + i dy. Repeated pixels are left out below.
        const PointI p{RoundHalfAwayFromZero(a.x + (x * dx - y * dy)), RoundHalfAwayFromZero(a.y + (y * dx + x * dy))};
        if (section.empty() || section.back() != p)
            section.push_back(p);
    }
}

bool CVermicelliFill::MakePHCurveSection(PointI a, double startAngle, PointI b, double endAngle,
                                         std::vector<PointI>& section)
{
    const double phi = Angle(a, b);
    // Tangents measured against the chord, as the control points expect them.
    const double u = Wrap(startAngle - phi), v = Wrap(endAngle - phi);
    // A tangent at right angles to the chord or beyond would make the curve run backwards, so the
    // section is refused and the caller draws a straight line.
    if (u >= kPi / 2 || u <= -kPi / 2 || v >= kPi / 2 || v <= -kPi / 2)
        return false;
    std::vector<double> q;
    // The factor 1.5 makes the handles half a chord long: a start tangent 30 degrees off the chord
    // puts the first one at about (0.433, 0.25).
    GetPHCubicControlPoints(1.5 * std::cos(u), 1.5 * std::sin(u), 1.5 * std::cos(v), 1.5 * std::sin(v), q);
    CreatePHCubicSectionPixels(q, a, b, section);
    return true;
}

void CVermicelliFill::CreatePHCubicPixelLine(const PointI* p, const int32_t* t, int32_t n, std::vector<PointI>& pixels)
{
    // Two points or fewer give no pixels at all, which CreateSmoothPixelLine reports as false.
    if (n <= 2)
        return;
    pixels.push_back(p[0]);
    const bool closed = p[n - 1] == p[0];
    std::vector<PointI> line, section;
    auto straight = [&](PointI a, PointI b) {
        line.resize(size_t(Maths::GetPointsInLineCount(a, b)));
        const int written = Maths::GetPointsInLine(a, b, line.data());
        pixels.insert(pixels.end(), line.begin() + 1, line.begin() + written);
        pixels.push_back(b);
    };
    double carried = 0;
    for (int32_t s = 0; s + 1 < n; ++s) {
        const PointI a = p[s], b = p[s + 1];
        // Both ends are corners, or ends of the line, so there is nothing to round and the section
        // stays straight.
        if ((s == 0 || t[s] == kCorner) && (s + 1 == n - 1 || t[s + 1] == kCorner)) {
            carried = Angle(a, b);
            straight(a, b);
            continue;
        }
        // The start tangent is the end tangent of the section before, so the curve passes a joint
        // without a kink. A closed line takes its first and last tangents across the seam for the
        // same reason.
        const double start = s > 0 ? carried : closed ? GetTangentDirection(p[n - 2], p[0], p[1]) : Angle(p[0], p[1]);
        double end = 0;
        if (s + 1 != n - 1)
            end = t[s + 1] == kCorner && (s + 2 == n - 1 || t[s + 2] == kCorner) ? Angle(b, p[s + 2])
                                                                              : GetTangentDirection(a, b, p[s + 2]);
        else
            end = closed ? GetTangentDirection(a, b, p[1]) : Angle(a, b);
        carried = end;
        if (MakePHCurveSection(a, start, b, end, section))
            pixels.insert(pixels.end(), section.begin(), section.end());
        else
            straight(a, b);
    }
}

bool CVermicelliFill::CreateSmoothPixelLine(const std::vector<PointI>& points, std::vector<PointI>& pixels)
{
    pixels.clear();
    if (!points.empty()) {
        const std::vector<int32_t> smooth(points.size(), 0);
        CreatePHCubicPixelLine(points.data(), smooth.data(), int32_t(points.size()), pixels);
    }
    return !pixels.empty();
}

// ---- needle points ----------------------------------------------------------------

bool CVermicelliFill::GetCurveTangentAngles(const PointI* p, int32_t m, std::vector<double>& angles)
{
    angles.assign(size_t(std::max(m, 0)), 0.0);
    if (m < 2)
        return false;
    std::vector<int> samples;
    // The angle at a pixel comes from chords to up to ten pixels before and ten after it.
    // Neighbouring pixels alone would give little more than multiples of 45 degrees.
    for (int32_t i = 0; i < m; ++i) {
        samples.clear();
        double previous = 0;
        auto add = [&](double a) {
            if (!samples.empty()) {
                // Each sample is kept within half a turn of the one before. Otherwise directions
                // just either side of pi would sort to opposite ends and the middle value would be
                // meaningless.
                while (a - previous > kPi)
                    a -= 2 * kPi;
                while (a - previous < -kPi)
                    a += 2 * kPi;
            }
            previous = a;
            samples.push_back(int(a * kTangentScale));
        };
        for (int32_t j = -kTangentSamples; j <= kTangentSamples; ++j) {
            if (j < 0 && i + j >= 0)
                add(Angle(p[i + j], p[i]));
            else if (j > 0 && i + j < m)
                add(Angle(p[i], p[i + j]));
        }
        std::sort(samples.begin(), samples.end(), [](int a, int b) { return CompareValue(&a, &b) < 0; });
        // Values near the middle of the sorted samples are used, so a few stray chords do not
        // count. For 20 samples it is the mean of those at index 10 and 11.
        const size_t k = samples.size();
        // Two samples: the last stands for the pair.
        angles[size_t(i)] = k == 1 ? samples[0] / kTangentScale
                            : k == 2 ? samples[1] / kTangentScale
                                     : (double(samples[k / 2]) + samples[k / 2 + 1]) / (2 * kTangentScale);
    }
    return true;
}

void CVermicelliFill::CollectPointsOnFixedStep(const std::vector<PointI>& p, std::vector<PointI>& out, int32_t step)
{
    out.clear();
    const int32_t m = int32_t(p.size());
    if (m == 0)
        return;
    std::vector<double> angle;
    GetCurveTangentAngles(p.data(), m, angle);
    // Makes the angles continuous along the line, so that the comparison with reference below
    // measures real turning and not a jump of a full turn.
    if (m >= 5) {
        angle[0] = Wrap(angle[0]);
        for (int32_t i = 1; i < m; ++i) {
            while (angle[size_t(i)] - angle[size_t(i - 1)] > kPi)
                angle[size_t(i)] -= 2 * kPi;
            while (angle[size_t(i)] - angle[size_t(i - 1)] < -kPi)
                angle[size_t(i)] += 2 * kPi;
        }
    }
    out.push_back(p[0]);
    PointI last = p[0];
    double reference = angle[0];
    bool turning = false;
    if (m < 2)
        return;
    const int64_t stepSquared = int64_t(step) * step;
    for (int32_t i = 1; i < m; ++i) {
        const int64_t d2 = Dist2(p[size_t(i)], last);
        if (!turning && std::fabs(angle[size_t(i)] - reference) > kTurnAngle && d2 > kTurnDistance * kTurnDistance)
            turning = true;
        // Normally a needle point is set once the distance reaches step; after a marked turn 10
        // units are enough, so bends are followed more closely. With step 40 the squared limits
        // are 1600 and 100.
        if (d2 >= (turning ? kTurnStitchSquared : stepSquared)) {
            out.push_back(p[size_t(i)]);
            last = p[size_t(i)];
            reference = angle[size_t(i)];
            turning = false;
        } else if (i == m - 1) {
            // The last pixel becomes a needle point in any case. If it is closer than 5 to the
            // point before, it replaces that point.
            if (d2 < kEndDropDistance * kEndDropDistance) {
                out.pop_back();
            } else if (d2 < kEndMoveDistance * kEndMoveDistance && m >= 3) {
                // A gap of 5 to just under 10 is widened instead: the previous needle point slides
                // back along the line to the nearest pixel at least 10 away from the end.
                for (int32_t j = i - 1; j >= 1; --j)
                    if (Dist2(p[size_t(j)], p[size_t(i)]) >= kEndMoveDistance * kEndMoveDistance) {
                        out.back() = p[size_t(j)];
                        break;
                    }
            }
            out.push_back(p[size_t(i)]);
            reference = angle[size_t(i)];
            turning = false;
        }
    }
}

void CVermicelliFill::RandomrizeStraightSections(std::vector<PointI>& p)
{
    const size_t n = p.size();
    if (n < 3)
        return;
    // The tests read this untouched copy, so a point that was just moved does not make the next
    // run look bent.
    const std::vector<PointI> r = p;
    auto inside = [&](PointI q) { return Inside(q); };
    auto pick = [&](PointI preferred, PointI other) { return inside(preferred) ? preferred : other; };
    for (size_t i = 1; i + 2 < n;) {
        const PointI a = r[i - 1], b = r[i], c = r[i + 1], d = r[i + 2];
        if (!OnStraight(a, b, c) || !OnStraight(b, c, d)) {
            ++i;
            continue;
        }
        // A quarter of the step b-c, turned by a right angle: for b (0,0) and c (20,0) it is
        // (0,5).
        const PointI o{int32_t((int64_t(b.y) - c.y) / 4), int32_t((int64_t(c.x) - b.x) / 4)};
        // The line came round a bend just before a, so b moves to the side away from the point
        // before the bend, or to the other side if that place is outside the shape.
        if (i >= 2 && !ThreePointLine(r[i - 2], a, b)) {
            auto side = [&](PointI q) {
                return (double(q.y) - a.y) * (double(b.x) - a.x) > (double(q.x) - a.x) * (double(b.y) - a.y);
            };
            const PointI plus = Add(b, o), minus = Sub(b, o);
            const bool plusOther = side(plus) != side(r[i - 2]);
            p[i] = plusOther ? pick(plus, minus) : pick(minus, plus);
            ++i;
        } else if (i + 3 < n && !ThreePointLine(c, d, r[i + 3])) {
            auto side = [&](PointI q) {
                return (double(q.y) - d.y) * (double(c.x) - d.x) > (double(q.x) - d.x) * (double(c.y) - d.y);
            };
            const PointI plus = Add(c, o), minus = Sub(c, o);
            const bool plusOther = side(plus) != side(r[i + 3]);
            p[i + 1] = plusOther ? pick(plus, minus) : pick(minus, plus);
            i += 2;
        } else {
            // In the middle of a straight run b and c move to opposite sides, and the draw decides
            // which goes where. Without it a long run would become a regular zigzag.
            const bool up = DrawValue(straightRandLast) >= 9;
            const PointI so = up ? o : PointI{-o.x, -o.y};
            const PointI b1 = Add(b, so), c1 = Sub(c, so);
            // Order of choice: the moved point if it is inside the shape, else the unmoved one,
            // else the opposite side.
            p[i] = inside(b1) ? b1 : inside(b) ? b : Sub(b, so);
            p[i + 1] = inside(c1) ? c1 : inside(c) ? c : Add(c, so);
            i += 2;
        }
    }
}

void CVermicelliFill::ProcessCtrlPts(std::vector<PointI>& p)
{
    const size_t n = p.size();
    if (n == 0)
        return;
    // Results go to q while p stays unchanged, so a corner is judged and averaged on the original
    // centres whatever was moved before it.
    std::vector<PointI> q = p;
    std::vector<int32_t> label(n, 0);
    for (size_t i = 1; i + 1 < n; ++i) {
        const int64_t sx = int64_t(p[i - 1].x) + p[i + 1].x - 2 * int64_t(p[i].x);
        const int64_t sy = int64_t(p[i - 1].y) + p[i + 1].y - 2 * int64_t(p[i].y);
        if (std::abs(sx) <= kNoBend && std::abs(sy) <= kNoBend)
            continue;
        // 1 is a gentle bend, 2 a sharp one, and the sign set below tells the side. With sides of
        // 20, a 60 degree corner compares 600 with 400 and is sharp; a 120 degree one compares 600
        // with 1200 and is gentle.
        label[i] = kSharpBendFactor * double(Dist2(p[i - 1], p[i])) > double(Dist2(p[i - 1], p[i + 1])) ? 2 : 1;
        if ((int64_t(p[i].x) - p[i - 1].x) * (int64_t(p[i + 1].y) - p[i - 1].y) >
            (int64_t(p[i].y) - p[i - 1].y) * (int64_t(p[i + 1].x) - p[i - 1].x))
            label[i] = -label[i];
    }
    // Pulls b halfway towards the midpoint of a and c: (0,0), (10,20), (20,0) gives (10,10).
    auto quarter = [](PointI a, PointI b, PointI c) {
        return PointI{int32_t((int64_t(a.x) + 2 * int64_t(b.x) + c.x) / 4),
                      int32_t((int64_t(a.y) + 2 * int64_t(b.y) + c.y) / 4)};
    };
    if (n >= 5)
        for (size_t i = 2; i + 2 < n;) {
            const int32_t b = label[i], f = label[i - 1], h = label[i + 1];
            // Left alone are points that are not sharp, sharp ones with a gentle bend to the same
            // side next to them (the labels add up to 3 or -3), and single corners between two
            // straight neighbours.
            if (std::abs(b) != 2 || std::abs(b + f) == 3 || (f == 0 && h == 0) || std::abs(b + h) == 3) {
                ++i;
                continue;
            }
            // Three sharp bends in alternating directions form a tight zigzag, so the two outer
            // points are moved as well. The index advances by one here, so the next turn may set
            // some of these points again.
            if (f == -b && h == -b) {
                q[i - 1] = {int32_t((int64_t(p[i - 2].x) + p[i - 1].x) / 2), int32_t((int64_t(p[i - 2].y) + p[i - 1].y) / 2)};
                q[i] = quarter(p[i - 1], p[i], p[i + 1]);
                q[i + 1] = quarter(p[i - 1], p[i + 1], p[i + 2]);
                ++i;
            } else {
                q[i] = quarter(p[i - 1], p[i], p[i + 1]);
                i += 2;
            }
        }
    p = std::move(q);
    RandomrizeStraightSections(p);
}

void CVermicelliFill::MakeStitchPoints(const std::vector<int32_t>& route, bool dropBackAndForth,
                                       std::vector<PointI>& out)
{
    // With fewer than three cells, out is left as it was; the same holds when smoothing gives no
    // pixels.
    if (route.size() < 3)
        return;
    std::vector<PointI> points;
    // The first and last cells of the route give no point, so the line starts at the second cell
    // and ends at the last but one.
    for (size_t i = 1; i + 1 < route.size(); ++i) {
        const PointI c = Add(Centre(route[i]), origin);
        // Going A, B, A drops B and does not add the second A, so a spur shrinks back to its foot.
        if (dropBackAndForth && points.size() >= 3 && c == points[points.size() - 2]) {
            points.pop_back();
            continue;
        }
        points.push_back(c);
    }
    if (points.empty())
        return;
    // Centres of edge cells can lie outside the shape, and smoothed corners bulge out:
    // such points go to the nearest pixel of the shape's lines (the centres first, so
    // that the needle points left outside lie near the shape), so no stitch leaves it.
    MoveInside(points);
    if (!curveLine) {
        out = std::move(points);
        return;
    }
    ProcessCtrlPts(points);
    std::vector<PointI> pixels, needles;
    if (!CreateSmoothPixelLine(points, pixels))
        return;
    CollectPointsOnFixedStep(pixels, needles, stitchLength);
    out = std::move(needles);
}

void CVermicelliFill::MakeStitches(const std::vector<PointI>& points, const std::vector<int32_t>& types,
                                   const std::vector<int32_t>& counts, std::vector<PointI>& out)
{
    // Reset together with the seed in MakePath, so that repeated calls on one object draw the same
    // sequence.
    expandRandLast = straightRandLast = 8;
    cellWidth = std::max(cellWidth, kCellWidthMin);
    rowHeight = std::max(rowHeight, kCellWidthMin);
    if (!GetScanLines(points, types, counts))
        return;
    // Cells larger than the bitmap make the same grid; the odd-row shift stays within
    // a cell, and the full-cell value where its threshold can be computed.
    const int32_t side = std::max(bitmapSize.width, bitmapSize.height) + 1;
    // Limited before coarsening and again after it, because CoarsenGridToLimit multiplies both
    // sizes.
    cellWidth = std::min(cellWidth, side);
    rowHeight = std::min(rowHeight, side);
    CoarsenGridToLimit();
    cellWidth = std::min(cellWidth, side);
    rowHeight = std::min(rowHeight, side);
    oddRowShift = std::clamp(oddRowShift, -cellWidth, cellWidth);
    fullCellValue = std::clamp<int64_t>(fullCellValue, 0, INT64_MAX / 10);
    // Has to come before the cell values are counted and before Inside is asked, since both read
    // this bitmap.
    Maths::CreateBitmapFromScanlines(scanLines, bitmapSize, shapeBitmap);
    if (!SetCellValuesInGrid())
        return;
    std::vector<int32_t> route;
    MakePath(route);
    std::vector<PointI> needles;
    MakeStitchPoints(route, false, needles);
    if (needles.empty())
        return;
    MoveInside(needles);
    out = std::move(needles);
}

// The number of cells if both cell sizes were multiplied by factor. It uses the same formula as
// SetCellValuesInGrid, so that the limit tested here matches the one tested there.
int64_t CVermicelliFill::GridCells(int64_t factor) const
{
    const double w = double(bitmapSize.width), h = double(bitmapSize.height);
    return (int64_t(std::ceil(w / (double(cellWidth) * factor))) + 1) *
           (int64_t(std::ceil(h / (double(rowHeight) * factor))) + 1);
}

void CVermicelliFill::CoarsenGridToLimit()
{
    // Finds the smallest whole factor that brings the grid under the limit; one factor for both
    // sizes keeps the proportions of the cells.
    int64_t k = 1;
    while (GridCells(k) > kMaxStippleCells)
        ++k;
    if (k == 1)
        return;
    cellWidth = int32_t(std::min<int64_t>(int64_t(cellWidth) * k, INT32_MAX));
    rowHeight = int32_t(std::min<int64_t>(int64_t(rowHeight) * k, INT32_MAX));
    oddRowShift = int32_t(std::clamp<int64_t>(int64_t(oddRowShift) * k, INT32_MIN, INT32_MAX));
    // The pixel count of a cell grows with its area, hence k squared: for k = 3 a full value of
    // 300 becomes 2700. If that would overflow, the largest value FullThreshold can work with is
    // used.
    fullCellValue = fullCellValue > INT64_MAX / (k * k) ? INT64_MAX / 10 : fullCellValue * k * k;
}

void CVermicelliFill::MoveInside(std::vector<PointI>& points) const
{
    // The lookup holds the pixels of the outline and of the holes, so a point inside a hole goes
    // to whichever contour is nearest. These pixels are relative to origin, hence the subtraction
    // before the search and the addition after it.
    Maths::CFastPixelLookup lookup;
    lookup.SetPoints(shapePixels.data(), int(shapePixels.size()));
    for (PointI& p : points)
        if (!Inside(p))
            p = Add(shapePixels[size_t(lookup.GetNearestPoint(Sub(p, origin)))], origin);
}

} // namespace QorSoftware
