#pragma once
// Affine changes of a whole shape list's points.
#include "CanFileManager/ShapeList.h"

namespace ShapeListObjects::Helpers {

// x' = m0 x + m1 y + m2, y' = m3 x + m4 y + m5 in single precision, each rounded half
// away from zero; every point group but the derived handles.
void TransformPointsByMatrix(CShapeList& list, const float (&matrix)[6]);
// A clone of every object (flags and groups kept) with every point multiplied by the
// scale in double precision and rounded half away from zero.
void CloneScaled(const CShapeList& list, double scale, CShapeList& scaled);

} // namespace ShapeListObjects::Helpers
