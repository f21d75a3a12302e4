#pragma once
// The line converters of the digitizer's conversion commands: each changes one object
// in place and answers whether it changed anything.
#include "CanFileManager/MyObject.h"

namespace QorSoftware::VodApp {

bool VBC_ConvertLinesToQorCurve(ShapeListObjects::MyObject& object);
// Satin areas, and areas filled with one, keep their lines.
bool VBC_ConvertLinesToQorBezierCurve_NoSatinArea(ShapeListObjects::MyObject& object);

} // namespace QorSoftware::VodApp
