/*
 * Turns closed pixel chains into horizontal spans or filled bitmaps by the even-odd rule.
 * GetSortedWindingPoints gives each pixel a winding from its two neighbours and sorts the pixels
 * by row and x. The fillers walk neighbouring pairs of that list, sum the windings along a row,
 * and fill between two pixels where the sum is odd or the gap small. Spans can then be shifted and
 * drawn into a bitmap, or a bitmap made straight from the outlines. Nothing is kept between calls.
 */
#include "Maths/ScanLineFill.h"

#include "Maths/CurveToPixels.h"
#include "Maths/PolygonMeasures.h"

#include <algorithm>
#include <stdexcept>

namespace QorSoftware::Maths {

bool CompareWindingPoint(const WindingPoint& a, const WindingPoint& b)
{
    return a.y < b.y || (a.y == b.y && a.x < b.x);
}

// Only edges towards the row below (larger y) count, so a pixel its contour passes downwards gets
// 1, upwards -1, and a turning point 0. With prev.y 4, p.y 5 and next.y 6 the winding is 1 - 0 =
// 1; at a top with both neighbours on row 6 it is 1 - 1 = 0. With no points, out keeps its old
// content.
void GetSortedWindingPoints(const std::vector<PointI>& points, const std::vector<int32_t>& counts,
                            std::vector<WindingPoint>& out)
{
    if (points.empty())
        return;
    const size_t total = points.size();
    out.resize(total);
    size_t s = 0;
    for (int32_t count : counts) {
        if (s >= total)
            break;
        if (count <= 0)
            continue;
        // Counts that run past the points are cut to the points there are.
        const size_t n = std::min<size_t>(size_t(count), total - s);
        for (size_t j = 0; j < n; ++j) {
            const PointI& p = points[s + j];
            const PointI& next = points[j + 1 < n ? s + j + 1 : s];
            const PointI& prev = points[j > 0 ? s + j - 1 : s + n - 1];
            out[s + j] = {p.x, p.y, (next.y > p.y ? 1 : 0) - (prev.y > p.y ? 1 : 0)};
        }
        s += n;
    }
    // Points that no count covers are dropped before the sort could mix them in.
    out.resize(s);
    SortWindingPointsByRow(out);
}

void SortWindingPointsPlain(std::vector<WindingPoint>& points)
{
    // Rows then x as one 64-bit key: the same order as CompareWindingPoint, sorted faster.
    auto key = [](const WindingPoint& w) {
        // Flipping the sign bit makes unsigned order match signed order: -1 becomes 0x7FFFFFFF and
        // 0 becomes 0x80000000, so negative coordinates sort first.
        return (uint64_t(uint32_t(w.y) ^ 0x80000000u) << 32) | uint64_t(uint32_t(w.x) ^ 0x80000000u);
    };
    std::sort(points.begin(), points.end(),
              [&](const WindingPoint& a, const WindingPoint& b) { return key(a) < key(b); });
}

void SortWindingPointsByRow(std::vector<WindingPoint>& points)
{
    if (points.size() < kRowSortMinimum) {
        SortWindingPointsPlain(points);
        return;
    }
    int32_t top = points[0].y, bottom = points[0].y;
    for (const WindingPoint& w : points) {
        top = std::min(top, w.y);
        bottom = std::max(bottom, w.y);
    }
    // Worked in 64 bits, as the distance between two 32-bit rows can overflow. For 100 points up
    // to 400 rows are dealt and 401 go to the plain sort, which keeps the row table in proportion
    // to the points.
    const uint64_t rows = uint64_t(int64_t(bottom) - top) + 1;
    if (rows > kRowSortSpread * uint64_t(points.size())) {
        SortWindingPointsPlain(points);
        return;
    }
    // Dealt into their rows in order, then each row put in x order.
    std::vector<size_t> first(size_t(rows) + 1, 0);
    // Counts are stored one place up so that the running sum turns them into row starts: rows of
    // 2, 1 and 3 points give 0, 2, 1, 3 and then 0, 2, 3, 6.
    for (const WindingPoint& w : points)
        ++first[size_t(int64_t(w.y) - top) + 1];
    for (size_t r = 1; r < first.size(); ++r)
        first[r] += first[r - 1];
    std::vector<WindingPoint> dealt(points.size());
    {
        // A copy serves as the write positions, because first is still needed below for the bounds
        // of each row.
        std::vector<size_t> next(first.begin(), first.end() - 1);
        for (const WindingPoint& w : points)
            dealt[next[size_t(int64_t(w.y) - top)]++] = w;
    }
    const auto byX = [](const WindingPoint& a, const WindingPoint& b) { return a.x < b.x; };
    for (size_t r = 0; r + 1 < first.size(); ++r) {
        WindingPoint* begin = dealt.data() + first[r];
        WindingPoint* end = dealt.data() + first[r + 1];
        // An outline crosses its top and bottom rows in one direction: those come in order.
        if (std::is_sorted(begin, end, byX))
            continue;
        if (std::is_sorted(begin, end, [&](const WindingPoint& a, const WindingPoint& b) { return byX(b, a); })) {
            std::reverse(begin, end);
            continue;
        }
        if (end - begin > ptrdiff_t(kRowSortInsertionLimit)) {
            std::sort(begin, end, byX);
            continue;
        }
        for (WindingPoint* i = begin + 1; i < end; ++i)
            for (WindingPoint* j = i; j > begin && byX(*j, j[-1]); --j)
                std::swap(*j, j[-1]);
    }
    points.swap(dealt);
}

bool GetScanLinesToFillPolygon(const std::vector<PointI>& points, const std::vector<int32_t>& counts,
                               std::vector<Sline>& slines, EGetScanLineGapHandling gapHandling, bool loneTopPoint)
{
    if (points.size() == 1) {
        slines.assign(1, Sline{points[0].x, points[0].x, points[0].y});
        return true;
    }
    std::vector<WindingPoint> wp;
    GetSortedWindingPoints(points, counts, wp);
    slines.clear();
    if (slines.capacity() < 1000)
        slines.reserve(1000);
    const int64_t join = gapHandling == JoinTouchingPixelsOnly ? 1 : 2;
    const size_t count = wp.size();
    int32_t sum = 0;
    int32_t lastEnd = -1;
    int32_t lastRow = -1;
    for (size_t i = 0; i + 1 < count; ++i) {
        const WindingPoint& c = wp[i];
        const WindingPoint& d = wp[i + 1];
        if (c.y == d.y) {
            sum += c.winding;
            // The sum now holds the windings up to c, so an odd value means the stretch to d is
            // inside. A row with 1 at x 2 and -1 at x 8 gives one span, 2 to 8. The test is
            // against zero because a negative odd sum leaves the remainder -1.
            if (int64_t(d.x) - c.x <= join || (sum % 2) != 0) {
                // A stretch that starts at or next to the last end on the same row lengthens that
                // span, so outline pixels 2, 3, 4 give one span 2 to 4.
                if (slines.empty() || int64_t(c.x) > int64_t(lastEnd) + 1 || c.y != lastRow) {
                    slines.push_back({c.x, d.x, c.y});
                    lastEnd = d.x;
                    lastRow = c.y;
                } else {
                    lastEnd = std::max(lastEnd, d.x);
                    slines.back().endX = lastEnd;
                }
            }
        } else {
            // A pixel alone on its row has no pair there. The top one is added when the very first
            // step leaves its row, the bottom one below when the last step enters its row.
            if (i == 0 && loneTopPoint) {
                slines.push_back({c.x, c.x, c.y});
                lastEnd = c.x;
                lastRow = c.y;
            }
            sum = 0;
            if (i + 2 == count) {
                slines.push_back({d.x, d.x, d.y});
                lastEnd = d.x;
                lastRow = d.y;
            }
        }
    }
    return !slines.empty();
}

bool GetScanLinesToFillPolygon(const std::vector<PointI>& points, std::vector<Sline>& slines,
                               EGetScanLineGapHandling gapHandling, bool loneTopPoint)
{
    const std::vector<int32_t> counts{int32_t(std::min<size_t>(points.size(), INT32_MAX))};
    return GetScanLinesToFillPolygon(points, counts, slines, gapHandling, loneTopPoint);
}

// The sums are plain 32-bit ones, so the shifted spans must stay in range.
void OffsetScanLines(std::vector<Sline>& slines, int32_t dx, int32_t dy)
{
    for (Sline& s : slines) {
        s.startX += dx;
        s.endX += dx;
        s.y += dy;
    }
}

namespace {

template <class Cell>
void CreateBitmapFromScanlinesT(const std::vector<Sline>& slines, SizeI size, std::vector<Cell>& bitmap)
{
    const int64_t w = std::max(0, size.width);
    const int64_t h = std::max(0, size.height);
    bitmap.resize(size_t(w * h));
    // Old cells never survive: a bitmap without spans is empty, not stale.
    std::fill(bitmap.begin(), bitmap.end(), Cell(0));
    if (slines.empty() || bitmap.empty())
        return;
    for (const Sline& s : slines) {
        if (s.endX < s.startX || s.y < 0 || s.y >= h)
            continue;
        // At width 4 a span from -3 to 5 fills cells 0 to 3; one wholly outside ends with x0 above
        // x1 and is skipped.
        const int64_t x0 = std::max<int64_t>(s.startX, 0);
        const int64_t x1 = std::min<int64_t>(s.endX, w - 1);
        if (x0 > x1)
            continue;
        Cell* row = bitmap.data() + s.y * w;
        std::fill(row + x0, row + x1 + 1, Cell(1));
    }
}

template <class Cell>
void CreateBitmapFromPixellinesT(const std::vector<PointI>& points, const std::vector<int32_t>& counts,
                                 std::vector<Cell>& bitmap, SizeI& size, PointI& origin)
{
    if (points.empty())
        return;
    const RectI box = GetBoundingRectangle(points.data(), int(std::min<size_t>(points.size(), INT32_MAX)));
    const int64_t left = int64_t(box.left) - 10;
    const int64_t top = int64_t(box.top) - 10;
    // Ten cells on each side and one more because right is inclusive: left 5 and right 7 give
    // width 23, with pixel 5 in column 10 and pixel 7 in column 12.
    const int64_t w = int64_t(box.right) - box.left + 21;
    const int64_t h = int64_t(box.bottom) - box.top + 21;
    // Tested before any output is written, so this throw leaves bitmap, size and origin as they
    // were.
    if (left < INT32_MIN || top < INT32_MIN || w > INT32_MAX || h > INT32_MAX)
        throw std::length_error("CreateBitmapFromPixellines: outline too large");
    origin = {int32_t(left), int32_t(top)};
    size = {int32_t(w), int32_t(h)};
    bitmap.assign(size_t(w * h), Cell(0));

    std::vector<WindingPoint> wp;
    GetSortedWindingPoints(points, counts, wp);
    int32_t sum = 0;
    for (size_t i = 0; i + 1 < wp.size(); ++i) {
        const WindingPoint& c = wp[i];
        const WindingPoint& d = wp[i + 1];
        if (c.y != d.y) {
            sum = 0;
            continue;
        }
        sum += c.winding;
        // The same pair rule as the span builder with BridgeSinglePixelGaps, but a pixel alone on
        // its row stays 0, even at the top or bottom.
        if ((sum % 2) != 0 || int64_t(d.x) - c.x < 3) {
            Cell* row = bitmap.data() + (int64_t(c.y) - top) * w;
            std::fill(row + (int64_t(c.x) - left), row + (int64_t(d.x) - left) + 1, Cell(1));
        }
    }
}

} // namespace

void CreateBitmapFromScanlines(const std::vector<Sline>& slines, SizeI size, std::vector<int32_t>& bitmap)
{
    CreateBitmapFromScanlinesT(slines, size, bitmap);
}

void CreateBitmapFromScanlines(const std::vector<Sline>& slines, SizeI size, std::vector<uint8_t>& bitmap)
{
    CreateBitmapFromScanlinesT(slines, size, bitmap);
}

void CreateBitmapFromPixellines(const std::vector<PointI>& points, const std::vector<int32_t>& counts,
                                std::vector<int32_t>& bitmap, SizeI& size, PointI& origin)
{
    CreateBitmapFromPixellinesT(points, counts, bitmap, size, origin);
}

void CreateBitmapFromPixellines(const std::vector<PointI>& points, const std::vector<int32_t>& counts,
                                std::vector<uint8_t>& bitmap, SizeI& size, PointI& origin)
{
    CreateBitmapFromPixellinesT(points, counts, bitmap, size, origin);
}

// Each count gets an entry in the result, zero when it is not positive or the points have run out,
// so the returned counts line up with those given.
std::pair<std::vector<PointI>, std::vector<int32_t>>
GetShapePixelPointsOnQorCurves(const std::vector<PointI>& points, const std::vector<int32_t>& types,
                               const std::vector<int32_t>& counts)
{
    std::pair<std::vector<PointI>, std::vector<int32_t>> result;
    const size_t total = std::min(points.size(), types.size());
    size_t s = 0;
    for (int32_t count : counts) {
        // Counts that run past the points are cut to the points there are.
        const size_t n = count > 0 ? std::min<size_t>(size_t(count), total - s) : 0;
        const size_t before = result.first.size();
        QorCurveToPixels2(result.first, points.data() + s, types.data() + s, int(n), nullptr);
        result.second.push_back(int32_t(result.first.size() - before));
        s += n;
    }
    return result;
}

} // namespace QorSoftware::Maths
