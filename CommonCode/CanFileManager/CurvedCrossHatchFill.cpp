#include "CanFileManager/CurvedCrossHatchFill.h"

namespace QorSoftware {

void CCurvedCrossHatchFill::MakeCanvasStitchPoints(std::vector<PointI>&) {}

} // namespace QorSoftware

namespace QorSoftware {
void CCurvedCrossHatchFill::MakeMotifCanvas(std::vector<PointI>& canvas, MotifLineParams& params)
{
    CTrimmedShape::MakeMotifCanvas(canvas, params);
}
} // namespace QorSoftware
