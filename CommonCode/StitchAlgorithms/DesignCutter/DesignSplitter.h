#pragma once
// Splits a legacy stitch list along a closed cut polygon into a sewable part inside
// it and a sewable part outside it, written into the given stitch lists.
#include "StitchAlgorithms/DesignCutter/DesignSplitterCore.h"
#include "StitchAlgorithms/DesignCutter/SplitterGeometry.h"
#include "StitchList/SimpleDesign.h"

#include <vector>

namespace QorSoftware::StitchAlgorithms {

using CommonTypes::PointI;
using CommonTypes::RectI;

class CDesignSplitter : public StitchAlgorithmsCommon::CDesignSplitterCore<CAbsStitch> {
public:
    CDesignSplitter() = default;
    ~CDesignSplitter() override = default;

    // A part is built when its list is given; false for a source without stitches,
    // fewer than two cut points, an open polygon, no list given or a cut line too
    // long to rasterise.
    bool SplitDesign(const IDesign* source, IDesign* inside, IDesign* outside, const PointI* cutPoints,
                     const int& count);

    void CreateOutputDesign(const IDesign& source, const std::vector<CAbsStitch>& stitches,
                            const std::vector<int>& colours, IDesign& target) const;

    static void GetAutoSplitLine(const IDesign& design, const RectI& zone, bool vertical, std::vector<PointI>& line,
                                 bool close, int frame = 6000);
    static void GetStraightSplitLine(const RectI& zone, bool vertical, std::vector<PointI>& line, int frame = 6000);
};

} // namespace QorSoftware::StitchAlgorithms
