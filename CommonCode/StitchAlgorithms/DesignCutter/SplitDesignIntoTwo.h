#pragma once
// Splitting a design into two parts at a split zone of a multi-part hoop, and
// cutting a design out with a polygon, over both design models.
#include "StitchAlgorithms/DesignCutter/DesignSplitter.h"
#include "StitchAlgorithms/DesignCutter/DesignSplitterQh4.h"

#include <memory>

namespace QorSoftware::StitchAlgorithmsQh4 {

// The zone cuts from top to bottom when it is narrower than high, else from left to
// right; the first part is the left (upper) one. method 0 finds the cut line around
// the stitches, any other value cuts straight through the zone's middle; method 1
// also stretches both parts by `compensation` toward the cut. Nothing when the design
// does not reach beyond the zone on both sides.
std::unique_ptr<SplitResult> SplitDesignIntoTwo(const Qh4::IEmbSubDesign& design, RectI zone, int method,
                                                int tolerance, int compensation, ESplitDesignContains contains);

// The part inside (or outside) the closed polygon, or nothing.
std::unique_ptr<Qh4::IEmbSubDesign> CutOutDesignWithPolygon(const Qh4::IEmbSubDesign& design, const PointI* polygon,
                                                            int count, bool inside, bool optimise, bool allowReverse,
                                                            bool usePoints, const PointI* startPoint,
                                                            const PointI* endPoint);

} // namespace QorSoftware::StitchAlgorithmsQh4

namespace QorSoftware::StitchAlgorithms {

bool SplitDesignIntoTwo(const IDesign& design, RectI zone, int method, int tolerance, int compensation, IDesign& first,
                        IDesign& second);

std::unique_ptr<CSimpleDesign> CutOutDesignWithPolygon(const IDesign* design, const PointI* polygon, int count,
                                                       bool inside, bool optimise, bool allowReverse, bool usePoints,
                                                       const PointI* startPoint, const PointI* endPoint);

} // namespace QorSoftware::StitchAlgorithms
