#include "CanFileManager/SpiralFill.h"

namespace QorSoftware {

void CSpiralFill::MakeCanvasStitchPoints(std::vector<PointI>&) {}

} // namespace QorSoftware

namespace QorSoftware {
void CSpiralFill::SetDensity(const ShapeListObjects::Properties::FillDensityData2& d)
{
    density = d;
    density.SortByPosition();
}
} // namespace QorSoftware
