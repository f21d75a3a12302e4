#pragma once
// The monogram border finder: a square or round brush stamped along the letter
// outlines into a 1-bit bitmap, and the outer edge of each blob traced, so that letters
// whose bands touch share one border and a letter's counters get none.
#include "CanFileManager/LineObjects.h"
#include "Monogramming/Transforms/PolygonMaths.h"
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <vector>

namespace QorSoftware::Graphics {
class BWMap;
}

namespace MonoTransforms::Maths {

struct BorderingParameters {
    int32_t distance = 0;   // half the band width, working units
    int32_t borderType = 0; // 0 motif line, 1 satin line, 2 running, 3 triple, 4 none
    int32_t roundCorners = 1; // 1 round brush, 0 square; any other value stamps nothing
    QorSoftware::Qh4::CEmbThread thread;
    int32_t satinWidth = 30;
    int32_t satinDensity = 4;
    bool satinUnderlay = true;
    int32_t runningStitchLength = 15;
    int32_t tripleStitchLength = 15;
    ShapeListObjects::MotifParameters::MotifLineParams motif;
};

using Polygon = std::vector<PointI>;
using PolygonList = std::vector<Polygon>;
using PointTypeLists = std::vector<std::vector<int>>;

// The border at a resolution the cell budget bounds (downscaled by at least 2), in the
// input's units. A bitmap that would still exceed kBitmapBudgetFactor times the budget's
// pixels gives no border. Borders are the traced pixel chains, one point type each.
constexpr int64_t kPixelsPerBudgetCell = 1024 / 10; // about ten 32-by-32 blocks per unit
constexpr int64_t kBitmapBudgetFactor = 4;
void GetPointsAroundPolygons(const PolygonList& polygons, PolygonList& out, PointTypeLists& types, int budget,
                             BorderingParameters bp);
// At full resolution.
void GetPointsAroundPolygons(const PolygonList& polygons, PolygonList& out, PointTypeLists& types,
                             BorderingParameters bp);
// The borders of one group of polygons (indices into polygons and their search
// rectangles). Always true.
bool ProcessPolygons(const PolygonList& polygons, const std::vector<RectI>& rectangles, PolygonList& out,
                     PointTypeLists& types, std::vector<uint64_t>& group, BorderingParameters bp);
// Clears the polygon's pixels; the points less the origin are bitmap positions.
void FillPolygon(QorSoftware::Graphics::BWMap& map, PointI origin, const Polygon& polygon);

} // namespace MonoTransforms::Maths
