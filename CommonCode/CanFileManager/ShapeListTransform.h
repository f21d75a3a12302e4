#pragma once
// Affine changes of a whole shape list's points.
#include "CanFileManager/ShapeList.h"

namespace ShapeListObjects::Helpers {

// x' = m0 x + m1 y + m2, y' = m3 x + m4 y + m5 in single precision, each rounded half
// away from zero; every point group but the derived handles.
void TransformPointsByMatrix(CShapeList& list, const float (&matrix)[6]);

} // namespace ShapeListObjects::Helpers
