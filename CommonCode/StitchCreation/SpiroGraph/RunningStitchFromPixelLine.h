#pragma once
// Running-stitch needle points along an 8-connected pixel line: the stitch manager's by
// default; tests install stand-ins here.
#include "Fundamentals/CommonTypes.h"

#include <memory>
#include <vector>

namespace QorSoftware::StitchCreation {

class IRunningStitchFromPixelLine {
public:
    virtual ~IRunningStitchFromPixelLine() = default;
    // Appends the needle points of stitches of stitchLength along the pixels, the
    // line's corners (its first and last pixel among them) kept as needle points; the
    // first pixel leads when withFirst is set. Nothing for fewer than 2 pixels.
    virtual void RunningStitchFromPixelLine(const CommonTypes::PointI* pixels, int count, int stitchLength,
                                            std::vector<CommonTypes::PointI>& points, bool withFirst) const = 0;
};

// Null restores the stitch manager's.
void SetRunningStitchFromPixelLine(std::shared_ptr<const IRunningStitchFromPixelLine> stitcher);
std::shared_ptr<const IRunningStitchFromPixelLine> GetRunningStitchFromPixelLine();

} // namespace QorSoftware::StitchCreation
