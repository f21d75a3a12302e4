#include "QuickDesign/UILogic/CorrectShapelist.h"

#include "CanFileManager/ShapeListHelpers.h"
#include "Maths/Matrix3x3.h"

#include <algorithm>
#include <cmath>

namespace QorSoftware::QuickDesign {

void CorrectShapelistForHoopSize(ShapeListObjects::CShapeList& list, CommonTypes::SizeI size,
                                 const Graphics::CColourMap32bit& picture,
                                 const QuickDesignCreation::Transform& transform)
{
    const CommonTypes::SizeI pixels = picture.GetSize();
    const float w = float(pixels.width), h = float(pixels.height);
    const float s = transform.scale, ox = transform.offsetX, oy = transform.offsetY;
    if (!(w > 0) || !(h > 0) || size.width <= 0 || size.height <= 0 || !(s != 0) || !std::isfinite(s) ||
        !std::isfinite(ox) || !std::isfinite(oy))
        return;
    const float k = std::min(float(size.height) / h, float(size.width) / w);
    using Maths::CMatrix3x3;
    CMatrix3x3 undo;
    undo.m[0][0] = undo.m[1][1] = 1 / s;
    CMatrix3x3 scale;
    scale.m[0][0] = scale.m[1][1] = k;
    // Rightmost first: undo the digitizing scale, then its offset, centre the picture, fit it.
    const CMatrix3x3 m = scale * CMatrix3x3::Translation(-w / 2, -h / 2) * CMatrix3x3::Translation(-ox / s, -oy / s) * undo;
    ShapeListObjects::Helpers::TransformPointsByMatrix(list, m);
}

} // namespace QorSoftware::QuickDesign
