#pragma once
// Overlap removal on sub-designs: in a list of designs in sewing order, the stitches
// under a later design are cut away. Its design masks draw a design's thread lines into
// a one-bit raster of one pixel per design unit and trace that raster into cut lines
// (outlines with their holes), shrunk or grown by an offset.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/SubThreadProgress.h"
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
    static constexpr bool kSkipTouching = true;

    bool GetCutDesigns(const std::vector<Qh4::IEmbSubDesign*>& designs, bool skipThinOverlaps);
    bool IsThinOverlap(const Qh4::IEmbSubDesign* a, const Qh4::IEmbSubDesign* b, const RectI& rect) const;
    static bool FastTestThinImage(std::vector<int>& mask, const SizeI& size, double thinRun, double longRun);
    static void IntersectTwoMasks(const SizeI& size, const std::vector<int>& a, const std::vector<int>& b,
                                  std::vector<int>& out);
    bool IsToRemoveOverlap(const Qh4::IEmbSubDesign* a, const Qh4::IEmbSubDesign* b) const;
    std::unique_ptr<Qh4::IEmbSubDesign> CutDesignUsingAnotherDesign(const Qh4::IEmbSubDesign* design,
                                                                    const Qh4::IEmbSubDesign* cover,
                                                                    const ProgressBlock* block);
    // May replace the design object.
    bool RemoveStitchesInShape(const std::vector<PointI>& points, const std::vector<int>& polygonSizes,
                               const std::vector<int>& outlineIndices, std::unique_ptr<Qh4::IEmbSubDesign>& design,
                               const ProgressBlock* block);
    static void AttachAdditionalDesign(Qh4::IEmbSubDesign& design, const Qh4::IEmbSubDesign& other);
    void AssignProgressPosition(const ProgressBlock* block, double fraction) { m_reporter.ReportAt(block, fraction); }
    void ReportProgress(int percent) { m_reporter.Report(percent); }
    bool ToStop() const { return m_reporter.ToStop(); }

    // Used by the passes.
    static RectI Bounds(const Qh4::IEmbSubDesign* design);
    // The design's stitches and threads become the cut's; its notes and settings stay.
    static void ReplaceContent(Qh4::IEmbSubDesign* design, const Qh4::IEmbSubDesign& cut);

    ProgressReporter m_reporter;
    bool m_firstCoversLast = false;
    int m_cutlineOffset = 0;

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

// True when any stitch is an appliqué.
bool HasApplique(const Qh4::IEmbSubDesign& design);

// False when there was nothing to do, a design holds appliqué stitches, or the run was
// stopped. The designs are changed in place. The editors pass true, false, 5, null.
bool RemoveOverlapStitches(const std::vector<Qh4::IEmbSubDesign*>& designs, bool skipThinOverlaps,
                           bool firstCoversLast, int cutlineOffset, ISubThreadProgress* progress);

} // namespace QorSoftware::StitchAlgorithmsQh4
