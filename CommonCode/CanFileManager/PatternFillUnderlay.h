#pragma once
// The underlay outline of a pattern fill shrunk on a pixel grid: every pixel gets its
// distance to the outline, pixels at least the inset away are kept, and so is the
// ridge (skeleton) of the distance map, so that narrow parts of the shape keep a thin
// underlay strip. The kept pixels are traced back into pieces: an outer border, then
// its holes, in design units.
#include "Fundamentals/CommonTypes.h"

#include <string>
#include <vector>

namespace ShapeListObjects {

using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;
using QorSoftware::CommonTypes::SizeI;

using UnderlayPieces = std::vector<std::vector<std::vector<PointI>>>;

// A distance grid over the inclusive rectangle of the outline pixels, row by row.
struct ShapeBitmapData {
    std::vector<int> grid;
    RectI rect{0, 0, -1, -1};
    SizeI Size() const { return {rect.right + 1 - rect.left, rect.bottom + 1 - rect.top}; }
};

// Contours are closed point lists (a last point that differs from the first is joined to it).
UnderlayPieces ShrinkShapeForUnderlay(const std::vector<std::vector<PointI>>& contours, int shrink);
UnderlayPieces ShrinkShapePixelLines(const std::vector<PointI>& pixels, const std::vector<int>& counts, int shrink);
// masking 0 keeps every distance, 1 the outside, 2 the inside. An area beyond the fill
// router's limit gives an empty grid.
ShapeBitmapData GetShapeBitmapData(const std::vector<PointI>& pixels, const std::vector<int>& counts, int masking);
// -1 when the pixel has no such neighbour inside the grid.
int GetMaxOfNearestPoints(const std::vector<int>& grid, SizeI size, int index);
int GetMaxOfNearestDiagonaalPoints(const std::vector<int>& grid, SizeI size, int index);
bool IsSkeletonPoint(const std::vector<int>& grid, SizeI size, int index, bool withDiagonals);
// Empty when the grid does not hold width x height values.
std::vector<int> ExtractSkeletonPtIndexes(const std::vector<int>& grid, SizeI size, bool withDiagonals);
std::vector<PointI> ExtractSkeletonPoints(const std::vector<int>& grid, SizeI size, bool withDiagonals);
void PromoteSkeletonPoint(std::vector<int>& grid, SizeI size, int index, int value);

namespace Helpers {
// The 8-connected pixel line of an open polyline, both ends included.
std::vector<PointI> PolylineToPixels(const std::vector<PointI>& points);
// Debugging aids: the non-zero cells as a 1-bit TGA picture, and the grid as text.
bool SaveBWMapAsTga(const std::vector<int>& grid, SizeI size, const std::string& path);
std::string GetRepresentingString(const std::vector<int>& grid, SizeI size);
void TraceRepresentingStringLineByLine(const std::vector<int>& grid, SizeI size);
} // namespace Helpers

} // namespace ShapeListObjects
