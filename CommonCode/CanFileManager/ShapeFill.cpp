#include "CanFileManager/ShapeFill.h"

namespace QorSoftware {

void CShapeFill::MakeCanvasStitchPoints(std::vector<PointI>&) {}

} // namespace QorSoftware

namespace QorSoftware {
void CShapeFill::MakeMotifCanvas(std::vector<PointI>& canvas, MotifLineParams& params)
{
    CTrimmedShape::MakeMotifCanvas(canvas, params);
}
std::unique_ptr<Qh4::IEmbSubDesign> CShapeFill::CreateDesignFromStitchPoints(std::vector<PointI>& canvas)
{
    return CTrimmedShape::CreateDesignFromStitchPoints(canvas);
}
} // namespace QorSoftware
