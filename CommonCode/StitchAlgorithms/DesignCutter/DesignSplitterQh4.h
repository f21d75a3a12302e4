#pragma once
// Splits the stitches of a sub-design along a closed cut polygon into a sewable
// part inside it and a sewable part outside it. One splitter serves one split.
#include "Qh4/Emb/EmbSubDesign.h"
#include "StitchAlgorithms/DesignCutter/DesignSplitterCore.h"

#include <memory>
#include <utility>
#include <vector>

namespace QorSoftware::StitchAlgorithmsQh4 {

using CommonTypes::PointI;
using CommonTypes::RectI;
using StitchAlgorithmsCommon::Element;
using StitchAlgorithmsCommon::Intersect;
using StitchAlgorithmsCommon::OverlapElementPair;
using StitchAlgorithmsCommon::VectorOfIntersects;
using CDesignSplitterQh4Navi = StitchAlgorithmsCommon::CDesignSplitterNavi<Qh4::CEmbStitch>;
using IBackContainer = StitchAlgorithmsCommon::IBackContainer<Qh4::CEmbStitch>;
using CBackContainer = StitchAlgorithmsCommon::CBackContainer<Qh4::CEmbStitch>;

// Which parts are built; other values leave the choice as it was.
enum ESplitDesignContains : int { eSplitBoth = 0, eSplitInside = 1, eSplitOutside = 2 };

// The part inside the cut polygon first, the part outside second; either may be null
// for a bead design.
struct SplitResult {
    std::unique_ptr<Qh4::IEmbSubDesign> first;
    std::unique_ptr<Qh4::IEmbSubDesign> second;
};

// Half the side of the square that closes an open cut line when nothing lies beyond it.
inline constexpr int kClosingFrame = 6000;

class CDesignSplitter : public StitchAlgorithmsCommon::CDesignSplitterCore<Qh4::CEmbStitch> {
public:
    CDesignSplitter() = default;
    ~CDesignSplitter() override = default;

    // Nothing for a source without stitches, fewer than two cut points, an open
    // polygon or a cut line too long to rasterise.
    std::unique_ptr<SplitResult> SplitDesign(const Qh4::IEmbSubDesign& source, const PointI* cutPoints,
                                             const int& count, ESplitDesignContains contains);

    std::unique_ptr<Qh4::CEmbSubDesign> CreateOutputDesign(const Qh4::IEmbSubDesign* source,
                                                           const std::vector<Qh4::CEmbStitch>& stitches,
                                                           const std::vector<int>& colours) const;

    // The cut route through the zone (a straight line through its middle when no
    // stitch lies in it), appended to line; with close, closed around the first part
    // over a square frame of half side `frame`.
    static void GetAutoSplitLine(const Qh4::IEmbSubDesign& design, const RectI& zone, bool vertical,
                                 std::vector<PointI>& line, bool close, int frame = kClosingFrame);
    static void GetStraightSplitLine(const RectI& zone, bool vertical, std::vector<PointI>& line,
                                     int frame = kClosingFrame);
};

} // namespace QorSoftware::StitchAlgorithmsQh4
