#pragma once
// Stitches turned into the digitizer's objects, as inserting embroidery makes them.
#include "CanFileManager/ShapeList.h"
#include "Qh4/Emb/EmbSubDesign.h"

namespace QorSoftware::Create {

// The design's stitches converted to objects, centred on the hoop's centre, without
// jump and tie objects, satin columns wrapped; false (list untouched) when the
// conversion fails.
bool ObjectsFromStitches(const Qh4::IEmbSubDesign& design, ShapeListObjects::CShapeList& list);

} // namespace QorSoftware::Create
