#pragma once
// Overlap removal on the legacy stitch list. Its design masks draw as the sub-design
// variant does, with jumps and colour records; growing dilates the mask first and
// shrinking uses the older polygon offset.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/SubThreadProgress.h"
#include "Graphics/BWMap.h"
#include "StitchList/SimpleDesign.h"

#include <memory>
#include <vector>

namespace QorSoftware::StitchAlgorithms {

using CommonTypes::PointI;
using CommonTypes::RectI;
using CommonTypes::SizeI;

class CRemoveOverlapStitches {
public:
    // Rectangles that only touch are tested (their thin test finds them thin).
    static constexpr bool kSkipTouching = false;

    bool GetCutDesigns(const std::vector<IDesign*>& designs, bool skipThinOverlaps);
    bool IsThinOverlap(const IDesign* a, const IDesign* b, const RectI& rect) const;
    static bool FastTestThinImage(std::vector<int>& mask, const SizeI& size, double thinRun, double longRun);
    static void IntersectTwoMasks(const SizeI& size, const std::vector<int>& a, const std::vector<int>& b,
                                  std::vector<int>& out);
    bool IsToRemoveOverlap(const IDesign* a, const IDesign* b) const;
    std::unique_ptr<IDesign> CutDesignUsingAnotherDesign(const IDesign* design, const IDesign* cover,
                                                         const ProgressBlock* block);
    // Changes the design in place.
    bool RemoveStitchesInShape(const std::vector<PointI>& points, const std::vector<int>& polygonSizes,
                               const std::vector<int>& outlineIndices, IDesign& design, const ProgressBlock* block);
    static void AttachAdditionalDesign(IDesign& design, const IDesign& other);
    void AssignProgressPosition(const ProgressBlock* block, double fraction) { m_reporter.ReportAt(block, fraction); }
    void ReportProgress(int percent) { m_reporter.Report(percent); }
    bool ToStop() const { return m_reporter.ToStop(); }

    static RectI Bounds(const IDesign* design);
    // The design's stitches and colours become the cut's; its notes stay.
    static void ReplaceContent(IDesign* design, const IDesign& cut);

    ProgressReporter m_reporter;
    bool m_firstCoversLast = false;
    int m_cutlineOffset = 0;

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

// False when there was nothing to do or the run was stopped; the designs are changed in
// place. The export optimisation passes true, false, 0, null.
bool RemoveOverlapStitches(const std::vector<IDesign*>& designs, bool skipThinOverlaps, bool firstCoversLast,
                           int cutlineOffset, ISubThreadProgress* progress);

} // namespace QorSoftware::StitchAlgorithms
