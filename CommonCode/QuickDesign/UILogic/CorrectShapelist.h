#pragma once
// The object shapes of a quick design moved from picture pixels to design units, as if the
// whole picture, its proportions kept, filled the requested size centred on the origin.
#include "CanFileManager/ShapeList.h"
#include "Fundamentals/CommonTypes.h"
#include "Graphics/ColourMap32bit.h"
#include "QuickDesign/ImageToStitches/DesignCreation.h"

namespace QorSoftware::QuickDesign {

// `size` in 0.1 mm; `transform` is the one the digitizing used (design = pixel x scale +
// offset). An empty picture, a size or scale of 0 or a non-finite transform leave the
// list as it is.
void CorrectShapelistForHoopSize(ShapeListObjects::CShapeList& list, CommonTypes::SizeI size,
                                 const Graphics::CColourMap32bit& picture,
                                 const QuickDesignCreation::Transform& transform);

} // namespace QorSoftware::QuickDesign
