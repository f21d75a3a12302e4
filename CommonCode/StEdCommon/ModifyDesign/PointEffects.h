#pragma once
// The brush-like effects around one point of a stitch-editor design: magnet, polarize,
// twirl and localized wave over the visible stitches of every type.
#include "Fundamentals/CommonTypes.h"
#include "StEdCommon/Algorithms/GeometricPointTransform.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

namespace QorSoftware::StEdAlgorithms {

using StitchEditing::CZudizoRuzodeDesign;

// Each resets the draw range to the visible stitches and marks the objects out of date.
void ApplyMagnet(CZudizoRuzodeDesign& design, CommonTypes::PointI point);
void ApplyPolarize(CZudizoRuzodeDesign& design, CommonTypes::PointI point);
void ApplyTwirl(CZudizoRuzodeDesign& design, CommonTypes::PointI point, bool clockwise);
void ApplyLocalizedWave(CZudizoRuzodeDesign& design, CommonTypes::PointI point);

} // namespace QorSoftware::StEdAlgorithms
