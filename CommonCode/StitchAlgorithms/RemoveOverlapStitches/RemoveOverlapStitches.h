#pragma once
// Design masks and border polygons of the legacy stitch list: the same drawing as the
// sub-design variant with jumps and colour records; growing dilates the mask first and
// shrinking uses the older polygon offset.
#include "Fundamentals/CommonTypes.h"
#include "Graphics/BWMap.h"
#include "StitchFormats/SimpleDesign.h"

#include <memory>
#include <vector>

namespace QorSoftware::StitchAlgorithms {

using CommonTypes::PointI;
using CommonTypes::RectI;
using CommonTypes::SizeI;

class CRemoveOverlapStitches {
public:
    // Null when the design has no stitches or the rectangle is empty or too large (the
    // limit of the sub-design variant).
    static std::unique_ptr<Graphics::BWMap> CreateDesignMonoDrawing(const IDesign* design, const RectI& rect);
    static int GetThreadWidth(const ColourData& colour);
    static bool IsLongCutworkStitch(const PointI& a, const PointI& b);
    static bool StrictLineOutsideRect(const PointI& a, const PointI& b, const RectI& rect);
    // Whether the manufacturer text names a cutwork needle.
    static bool BlockIsCutwork(const ColourData& colour);
    static void GetDesignCutlines(const IDesign* design, std::vector<PointI>& points, std::vector<int>& polygonSizes,
                                  std::vector<int>& outlineIndices, int offset, bool withHoles);
    // A negative offset changes nothing here: the caller grows the mask first.
    static void GetBorderPolygons(const std::vector<int>& mask, const SizeI& size, std::vector<PointI>& points,
                                  std::vector<int>& polygonSizes, std::vector<int>& outlineIndices, bool withHoles,
                                  int offset);
};

void GetDesignCutlines(const IDesign* design, std::vector<PointI>& points, std::vector<int>& polygonSizes,
                       std::vector<int>& outlineIndices, int offset, bool withHoles);

} // namespace QorSoftware::StitchAlgorithms
