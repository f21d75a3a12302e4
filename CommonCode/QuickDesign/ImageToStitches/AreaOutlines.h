#pragma once
// An area's outer border and holes as point lists for the width analysis. A hole that
// touches another contour leaves the area one pixel thick there: it is replaced by the
// chain of pixels on its left, or dropped.
#include "Fundamentals/CommonTypes.h"
#include "Maths/BorderTracer.h"

#include <vector>

namespace QorSoftware::ImageToStitches_DTS {

using CommonTypes::PointI;
using CommonTypes::RectI;

struct OutlineInfo_t {
    // The points' bounds widened by this on every side.
    static constexpr int kBoxMargin = 2;

    OutlineInfo_t(const PointI* first, const PointI* last);
    OutlineInfo_t(std::vector<PointI>::const_iterator first, std::vector<PointI>::const_iterator last);

    // Overlapping boxes and a point in common.
    bool SharesPoint(const OutlineInfo_t& other) const;

    RectI box;
    std::vector<PointI> points; // by x, then y
};

using OutlineList = std::vector<std::vector<PointI>>;

// 1 + the number of holes; thin gets the contours (0 the outer border) sharing a pixel
// with another, ascending. The tracer has an outer border.
int CheckBordersToThin(Maths::CBorderTracer& tracer, std::vector<int>& thin);
// Entry 0 the outer border, then the holes; empty without an outer border.
void GetOutlines(Maths::CBorderTracer* tracer, OutlineList& outlines, bool thinCheck);

} // namespace QorSoftware::ImageToStitches_DTS
