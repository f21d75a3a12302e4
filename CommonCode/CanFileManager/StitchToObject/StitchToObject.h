#pragma once
// Stitch-to-object conversion: the stitches of a sub-design or a legacy design become
// editable stitch objects again.
#include "CanFileManager/DesignObjects_AppliqueDrawing.h"
#include "CanFileManager/ShapeList.h"
#include "CanFileManager/StitchToObject/S2CObject.h"
#include "Qh4/Emb/AppliqueData.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "StitchList/SimpleDesign.h"

#include <memory>

namespace QorSoftware::StitchToCan {

// Appends the records in stitch order (the vector is expected empty); true.
bool ConvertDesignToObjects(const Qh4::IEmbSubDesign& design, S2CObjects& records);
// Replaces the list's objects by copies of the converted ones; the list is changed only
// once the whole conversion has succeeded.
bool ConvertDesignToObjects(const Qh4::IEmbSubDesign& design, ShapeListObjects::CShapeList& list);
bool ConvertDesignToObjects(const IDesign& design, ShapeListObjects::CShapeList& list);

// The fabric piece of an appliqué command. Empty when a position or curve point is not
// finite or lies outside the coordinate range, so a corrupt command gives no drawing.
std::unique_ptr<ShapeListObjects::SAppliqueDrawing> ConvertAppliqueDataToAppliqueDrawing(const Qh4::AppliqueData& data);

} // namespace QorSoftware::StitchToCan
