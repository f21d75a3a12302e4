#pragma once
// Design masks and border polygons: a design's thread lines drawn into a one-bit
// raster of one pixel per design unit, and that raster traced into cut lines (outlines
// with their holes), shrunk or grown by an offset.
#include "Fundamentals/CommonTypes.h"
#include "Graphics/BWMap.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware::StitchAlgorithmsQh4 {

using CommonTypes::PointI;
using CommonTypes::RectI;
using CommonTypes::SizeI;

class CRemoveOverlapStitches {
public:
    // The largest raster a drawing may take: 4096 x 4096 pixels (40 cm square at one
    // pixel per design unit). A rectangle beyond it, as one stray far stitch makes, gives
    // no drawing rather than a huge allocation.
    static constexpr int64_t kMaxMaskPixels = int64_t(4096) * 4096;
    static bool MaskSizeAllowed(const RectI& rect);

    // Null when the design has no stitches or the rectangle is empty or too large.
    static std::unique_ptr<Graphics::BWMap> CreateDesignMonoDrawing(const Qh4::IEmbSubDesign& design,
                                                                    const RectI& rect);
    static int GetThreadWidth(const Qh4::CEmbThread& thread);
    // Line width in pixels for a weight value (0 to 8; any other gives 4).
    static int WidthForWeight(int64_t weight);
    // The rectangle a design's cut lines are drawn in: its bounds grown by the margin,
    // and by -offset more when the offset is negative.
    static RectI CutlineRect(const RectI& bounds, int margin, int offset);
    // Longer than 6 mm.
    static bool IsLongCutworkStitch(const PointI& a, const PointI& b);
    static bool StrictLineOutsideRect(const PointI& a, const PointI& b, const RectI& rect);
    // Offset above 0 shrinks the covered area, below 0 grows it.
    static void GetDesignCutlines(const Qh4::IEmbSubDesign& design, std::vector<PointI>& points,
                                  std::vector<int>& polygonSizes, std::vector<int>& outlineIndices, int offset,
                                  bool withHoles);
    // In pixel coordinates; growing writes into the mask.
    static void GetBorderPolygons(std::vector<int>& mask, const SizeI& size, std::vector<PointI>& points,
                                  std::vector<int>& polygonSizes, std::vector<int>& outlineIndices, bool withHoles,
                                  int offset);
    static void GetShrunkBorderPolygons(const std::vector<int>& mask, const SizeI& size, std::vector<PointI>& points,
                                        std::vector<int>& polygonSizes, std::vector<int>& outlineIndices,
                                        bool withHoles, int shrink);
};

void GetDesignCutlines(const Qh4::IEmbSubDesign& design, std::vector<PointI>& points, std::vector<int>& polygonSizes,
                       std::vector<int>& outlineIndices, int offset, bool withHoles);

} // namespace QorSoftware::StitchAlgorithmsQh4
