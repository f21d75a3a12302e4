/*
 * Turns closed contours into smaller shapes for underlay, working on a pixel grid. Contours are
 * rasterised to outline pixels, the grid is marked with distances and masked to the inside, and
 * cells below the shrink distance are dropped; the borders of what remains become the pieces.
 * Before the cut, ridge cells of the distance grid are set to the shrink value so that narrow
 * parts survive it. Grids are stored row by row, with index y * width + x, and pixel positions are
 * relative to the bounding rectangle until the traced borders are moved back.
 */
#include "CanFileManager/PatternFillUnderlay.h"

#include "CanFileManager/FillShape.h"
#include "Graphics/BWMapStorage.h"
#include "Graphics/ImageEnhance.h"
#include "Maths/BorderTracer.h"
#include "Maths/PolygonMeasures.h"
#include "Maths/ScanLineFill.h"

#include <algorithm>
#include <cstdlib>

namespace ShapeListObjects {

namespace {

constexpr int kDirect[4][2] = {{0, -1}, {-1, 0}, {1, 0}, {0, 1}};
constexpr int kDiagonal[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
// A traced outline must enclose more than this area to become a piece; exactly 30 is dropped.
constexpr float kSmallestPiece = 30;
// Values of the masking argument of GetShapeBitmapData; anything but 1 or 2 leaves the grid
// unmasked.
constexpr int kKeepAll = 0, kKeepOutside = 1, kKeepInside = 2;

// Guards the index arithmetic: the sizes must be positive and the cell count exact, so an empty
// grid never matches.
bool Matches(const std::vector<int>& grid, SizeI size)
{
    return size.width > 0 && size.height > 0 && grid.size() == size_t(size.width) * size_t(size.height);
}

// Highest value among the given neighbours, skipping those beyond the edge. The result is -1 for a
// mismatched grid, a bad index or a cell with no neighbours. In a grid 5 wide, index 7 is x 2, y
// 1.
template <size_t N>
int MaxOver(const std::vector<int>& grid, SizeI size, int index, const int (&offsets)[N][2])
{
    int best = -1;
    if (!Matches(grid, size) || index < 0 || size_t(index) >= grid.size())
        return best;
    const int x = index % size.width, y = index / size.width;
    for (const auto& o : offsets) {
        const int nx = x + o[0], ny = y + o[1];
        if (nx >= 0 && ny >= 0 && nx < size.width && ny < size.height)
            best = std::max(best, grid[size_t(ny) * size_t(size.width) + size_t(nx)]);
    }
    return best;
}

} // namespace

namespace Helpers {

// Steps one pixel at a time along the longer axis of each segment, moving on the shorter axis when
// the decision value reaches 0. From (0,0) to (3,1) the decision runs -1, 1, -3 and the pixels are
// (0,0), (1,0), (2,1), (3,1). A segment's start is not added again, being the end of the one
// before, and a zero-length segment adds nothing.
std::vector<PointI> PolylineToPixels(const std::vector<PointI>& points)
{
    std::vector<PointI> line;
    if (points.empty())
        return line;
    line.push_back(points[0]);
    for (size_t i = 1; i < points.size(); ++i) {
        const PointI a = points[i - 1], b = points[i];
        const int dx = b.x - a.x, dy = b.y - a.y;
        const int sx = dx > 0 ? 1 : -1, sy = dy > 0 ? 1 : -1;
        const int adx = std::abs(dx), ady = std::abs(dy);
        const bool xMajor = adx > ady;
        const int major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
        int decision = 2 * minor - major;
        PointI p = a;
        for (int step = 0; step < major; ++step) {
            if (xMajor)
                p.x += sx;
            else
                p.y += sy;
            if (decision >= 0) {
                if (xMajor)
                    p.y += sy;
                else
                    p.x += sx;
                decision -= 2 * major;
            }
            decision += 2 * minor;
            if (!(line.back() == p))
                line.push_back(p);
        }
    }
    return line;
}

bool SaveBWMapAsTga(const std::vector<int>& grid, SizeI size, const std::string& path)
{
    if (!Matches(grid, size))
        return false;
    QorSoftware::Graphics::BWMap map(size.width, size.height);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            if (grid[size_t(y) * size_t(size.width) + size_t(x)] != 0)
                map.SetPixel(x, y);
    return QorSoftware::Graphics::SaveAsTga(map, path);
}

std::string GetRepresentingString(const std::vector<int>& grid, SizeI size)
{
    std::string text;
    if (!Matches(grid, size))
        return text;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x)
            text += std::to_string(grid[size_t(y) * size_t(size.width) + size_t(x)]) + ", ";
        text += "\n";
    }
    return text;
}

void TraceRepresentingStringLineByLine(const std::vector<int>& grid, SizeI size)
{
    if (!Matches(grid, size))
        return;
    for (int y = 0; y < size.height; ++y) {
        std::string row;
        for (int x = 0; x < size.width; ++x)
            row += std::to_string(grid[size_t(y) * size_t(size.width) + size_t(x)]) + ", ";
        (void)row; // formatted for a debugger's eye only
    }
}

} // namespace Helpers

int GetMaxOfNearestPoints(const std::vector<int>& grid, SizeI size, int index)
{
    return MaxOver(grid, size, index, kDirect);
}

int GetMaxOfNearestDiagonaalPoints(const std::vector<int>& grid, SizeI size, int index)
{
    return MaxOver(grid, size, index, kDiagonal);
}

// A cell is on the skeleton when its highest direct neighbour has exactly its own value, as on a
// flat ridge: a 2 with neighbours 1, 2, 1, 1 qualifies. With diagonals allowed, a 2 whose direct
// neighbours reach only 1 still qualifies if its highest diagonal neighbour is 2.
bool IsSkeletonPoint(const std::vector<int>& grid, SizeI size, int index, bool withDiagonals)
{
    if (!Matches(grid, size) || index < 0 || size_t(index) >= grid.size())
        return false;
    const int v = grid[size_t(index)];
    if (v == 0)
        return false;
    const int m = GetMaxOfNearestPoints(grid, size, index);
    if (m == 0)
        return false;
    if (m == v)
        return true;
    if (!withDiagonals)
        return false;
    const int d = GetMaxOfNearestDiagonaalPoints(grid, size, index);
    return d != 0 && d == v;
}

namespace {

// IsSkeletonPoint for a pixel off the grid's edge, with the neighbours found by offset.
bool IsInnerSkeletonPoint(const int* cell, ptrdiff_t width, bool withDiagonals)
{
    // The value itself is not tested for 0, because the caller passes only cells above 0. Keep
    // these tests in step with IsSkeletonPoint, or edge and inner pixels would follow different
    // rules.
    const int v = *cell;
    const int m = std::max(std::max(cell[-width], cell[-1]), std::max(cell[1], cell[width]));
    if (m == 0)
        return false;
    if (m == v)
        return true;
    if (!withDiagonals)
        return false;
    const int d = std::max(std::max(cell[-width - 1], cell[width - 1]), std::max(cell[-width + 1], cell[width + 1]));
    return d != 0 && d == v;
}

} // namespace

std::vector<int> ExtractSkeletonPtIndexes(const std::vector<int>& grid, SizeI size, bool withDiagonals)
{
    std::vector<int> indexes;
    if (!Matches(grid, size))
        return indexes;
    const int w = size.width, h = size.height;
    for (int y = 0; y < h; ++y) {
        const bool edgeRow = y == 0 || y == h - 1;
        const size_t row = size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            const size_t i = row + size_t(x);
            if (grid[i] <= 0)
                continue;
            // Edge pixels lack some neighbours and need the bounds-checked test; the others can
            // read by offset.
            const bool skeleton = edgeRow || x == 0 || x == w - 1
                                      ? IsSkeletonPoint(grid, size, int(i), withDiagonals)
                                      : IsInnerSkeletonPoint(grid.data() + i, w, withDiagonals);
            if (skeleton)
                indexes.push_back(int(i));
        }
    }
    return indexes;
}

std::vector<PointI> ExtractSkeletonPoints(const std::vector<int>& grid, SizeI size, bool withDiagonals)
{
    std::vector<PointI> points;
    // A mismatched grid gives no indexes, so the division by the width is never reached with a
    // width of 0.
    for (int i : ExtractSkeletonPtIndexes(grid, size, withDiagonals))
        points.push_back({i % size.width, i / size.width});
    return points;
}

// Sets the cell and its four direct neighbours to the value, whether that raises or lowers them.
// Cells at 0 stay 0, so the promotion cannot spread into masked-out ground.
void PromoteSkeletonPoint(std::vector<int>& grid, SizeI size, int index, int value)
{
    if (!Matches(grid, size) || index < 0 || size_t(index) >= grid.size())
        return;
    if (grid[size_t(index)] > 0)
        grid[size_t(index)] = value;
    const int x = index % size.width, y = index / size.width;
    for (const auto& o : kDirect) {
        const int nx = x + o[0], ny = y + o[1];
        if (nx < 0 || ny < 0 || nx >= size.width || ny >= size.height)
            continue;
        int& cell = grid[size_t(ny) * size_t(size.width) + size_t(nx)];
        if (cell > 0)
            cell = value;
    }
}

ShapeBitmapData GetShapeBitmapData(const std::vector<PointI>& pixels, const std::vector<int>& counts, int masking)
{
    ShapeBitmapData data;
    if (pixels.empty())
        return data;
    data.rect = QorSoftware::Maths::GetBoundingRectangle(pixels.data(), int(pixels.size()));
    const SizeI size = data.Size();
    // The grid holds one int per pixel of the rectangle: the fill router's limit applies.
    if (int64_t(size.width) * size.height > QorSoftware::FillShape::kMaxShapeArea) {
        // The grid stays empty here, so Matches fails in ShrinkShapePixelLines and no pieces
        // result. The area is computed in 64 bits because a large rectangle's product can overflow
        // an int.
        data.rect = {0, 0, -1, -1};
        return data;
    }
    // Outline pixels become 1 at their place in the rectangle: with left 100, top 50 and width 20,
    // pixel (103,52) goes to 2 * 20 + 3 = 43.
    data.grid.assign(size_t(size.width) * size_t(size.height), 0);
    for (const PointI& p : pixels)
        data.grid[size_t(p.y - data.rect.top) * size_t(size.width) + size_t(p.x - data.rect.left)] = 1;
    // Must run before the masking: until now only outline cells are set, so there would be nothing
    // else to clear.
    QorSoftware::Graphics::CImageEnhance::TwoPassDilateDistanceMarking(data.grid, uint32_t(size.width),
                                                                       uint32_t(size.height));
    if (masking != kKeepOutside && masking != kKeepInside)
        return data;
    std::vector<QorSoftware::Maths::Sline> spans;
    if (!QorSoftware::Maths::GetScanLinesToFillPolygon(pixels, counts, spans, QorSoftware::Maths::BridgeSinglePixelGaps,
                                                       false))
        return data;
    std::vector<bool> inside(data.grid.size(), false);
    for (const auto& s : spans) {
        const int y = s.y - data.rect.top;
        if (y < 0 || y >= size.height)
            continue;
        // Span ends are inclusive and clipped to the grid: with left 100 and width 20, a span from
        // 95 to 130 fills columns 0 to 19.
        for (int x = std::max(s.startX - data.rect.left, 0); x <= std::min(s.endX - data.rect.left, size.width - 1);
             ++x)
            inside[size_t(y) * size_t(size.width) + size_t(x)] = true;
    }
    // Clears the inside cells when keeping the outside, and the outside cells when keeping the
    // inside.
    for (size_t i = 0; i < data.grid.size(); ++i)
        if (inside[i] == (masking == kKeepOutside))
            data.grid[i] = 0;
    return data;
}

// counts holds the number of pixels of each contour, in the order they follow one another in
// pixels. A shrink of 0 gives no pieces, not the unchanged shape.
UnderlayPieces ShrinkShapePixelLines(const std::vector<PointI>& pixels, const std::vector<int>& counts, int shrink)
{
    UnderlayPieces pieces;
    if (shrink == 0)
        return pieces;
    ShapeBitmapData data = GetShapeBitmapData(pixels, counts, kKeepInside);
    const SizeI size = data.Size();
    if (!Matches(data.grid, size))
        return pieces;
    // The index list is complete before the first promotion, so promoted cells cannot alter which
    // points are found. With shrink 5, a narrow part that peaks at 2 has its ridge and the ridge's
    // direct neighbours set to 5 and so passes the cut below.
    for (int index : ExtractSkeletonPtIndexes(data.grid, size, true))
        PromoteSkeletonPoint(data.grid, size, index, shrink);
    for (int& v : data.grid)
        v = v >= shrink ? 1 : 0;
    QorSoftware::Maths::CBorderTracer tracer;
    // The tracer reads the grid through this pointer, so the grid must not be resized or destroyed
    // while tracing.
    tracer.m_image = data.grid.data();
    tracer.m_size = size;
    tracer.m_reduceToControlPoints = false;
    tracer.m_markAllPointsAsCorners = false;
    tracer.CreateBorderPoints();
    // Copies a border and moves it from grid to shape coordinates: (3,2) with the rectangle at
    // (100,50) becomes (103,52).
    auto moved = [&](const QorSoftware::Maths::CBorderTracer::BorderInfo& b) {
        std::vector<PointI> points(b.points, b.points + b.numPoints);
        for (PointI& p : points)
            p = {p.x + data.rect.left, p.y + data.rect.top};
        return points;
    };
    for (int n = 1; n <= tracer.m_numberOfShapes; ++n) {
        // Shapes are numbered from 1, and this selects the one whose border and holes are fetched
        // next.
        tracer.m_currentShape = n;
        const auto* border = tracer.GetBorderPoints();
        if (border == nullptr ||
            !(QorSoftware::Maths::AreaOfPolygon(border->points, unsigned(border->numPoints), true) > kSmallestPiece))
            continue;
        // The outer border comes first in a piece, followed by its holes.
        std::vector<std::vector<PointI>> piece{moved(*border)};
        if (tracer.GetFirstHole())
            while (const auto* hole = tracer.GetNextHole())
                piece.push_back(moved(*hole));
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

UnderlayPieces ShrinkShapeForUnderlay(const std::vector<std::vector<PointI>>& contours, int shrink)
{
    if (shrink == 0)
        return {};
    std::vector<PointI> pixels;
    std::vector<int> counts;
    for (const auto& contour : contours) {
        std::vector<PointI> closed = contour;
        // Repeats the first point at the end so that the closing edge is rasterised too.
        if (!closed.empty() && !(closed.back() == closed.front()))
            closed.push_back(closed.front());
        const std::vector<PointI> line = Helpers::PolylineToPixels(closed);
        pixels.insert(pixels.end(), line.begin(), line.end());
        // Counts pixels, not contour points: the triangle (0,0), (4,0), (0,4) gives 13, the start
        // plus 4 steps for each side. An empty contour adds a 0.
        counts.push_back(int(line.size()));
    }
    return ShrinkShapePixelLines(pixels, counts, shrink);
}

} // namespace ShapeListObjects
