#pragma once
// Closed pixel outlines (holes included, even-odd rule) to horizontal spans and to
// filled bitmaps. Contours are 8-connected pixel chains, each implicitly closed;
// sparse vertex lists are not a valid input.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace QorSoftware::Maths {

using CommonTypes::PointI;
using CommonTypes::SizeI;

struct WindingPoint {
    int32_t x;
    int32_t y;
    int32_t winding; // +1 on a downward run, -1 upward, 0 at tops and bottoms
};

struct Sline {
    int32_t startX;
    int32_t endX; // inclusive
    int32_t y;
    friend bool operator==(const Sline&, const Sline&) = default;
};

// How far apart two outline pixels of a row may lie and still be joined.
enum EGetScanLineGapHandling : int32_t {
    BridgeSinglePixelGaps = 0,  // next x - this x at most 2
    JoinTouchingPixelsOnly = 1, // at most 1
};

bool CompareWindingPoint(const WindingPoint& a, const WindingPoint& b);

void GetSortedWindingPoints(const std::vector<PointI>& points, const std::vector<int32_t>& counts,
                            std::vector<WindingPoint>& out);

// Rows, then x (points of the same row and x in no set order; the scan-line and bitmap
// builders give the same result whatever it is). Pixel outlines have few, dense rows:
// from kRowSortMinimum points spread over at most kRowSortSpread rows a point, they
// are dealt into rows and each row sorted on its own; otherwise, and in the plain
// form kept to check it, one sort of the whole.
void SortWindingPointsByRow(std::vector<WindingPoint>& points);
void SortWindingPointsPlain(std::vector<WindingPoint>& points);
constexpr size_t kRowSortMinimum = 32;
constexpr uint64_t kRowSortSpread = 4;
constexpr size_t kRowSortInsertionLimit = 16;

// Spans ordered by row, then x; true when at least one was produced. A lone pixel on
// the top row gets a span only with loneTopPoint; one on the bottom row always does.
bool GetScanLinesToFillPolygon(const std::vector<PointI>& points, const std::vector<int32_t>& counts,
                               std::vector<Sline>& slines, EGetScanLineGapHandling gapHandling, bool loneTopPoint);
bool GetScanLinesToFillPolygon(const std::vector<PointI>& points, std::vector<Sline>& slines,
                               EGetScanLineGapHandling gapHandling, bool loneTopPoint);

void OffsetScanLines(std::vector<Sline>& slines, int32_t dx, int32_t dy);

// Cells of pixel (x, y) at x + y * width; filled cells 1. Spans are clipped to the
// bitmap, and the bitmap is cleared even when there are no spans.
void CreateBitmapFromScanlines(const std::vector<Sline>& slines, SizeI size, std::vector<int32_t>& bitmap);
void CreateBitmapFromScanlines(const std::vector<Sline>& slines, SizeI size, std::vector<uint8_t>& bitmap);

// Fills the outlines into a bitmap with a margin of 10 empty pixels on every side;
// nothing is touched when there are no points.
void CreateBitmapFromPixellines(const std::vector<PointI>& points, const std::vector<int32_t>& counts,
                                std::vector<int32_t>& bitmap, SizeI& size, PointI& origin);
void CreateBitmapFromPixellines(const std::vector<PointI>& points, const std::vector<int32_t>& counts,
                                std::vector<uint8_t>& bitmap, SizeI& size, PointI& origin);

// Pixel outlines of a shape whose contours are corner-flag curves: all pixels, and
// the number of pixels of each contour.
std::pair<std::vector<PointI>, std::vector<int32_t>>
GetShapePixelPointsOnQorCurves(const std::vector<PointI>& points, const std::vector<int32_t>& types,
                               const std::vector<int32_t>& counts);

} // namespace QorSoftware::Maths
