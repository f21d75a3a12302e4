#pragma once
// Selecting and looking up the stitch objects recognised in a stitch-editor design:
// single selection and stepping, what is selected, the nearest point of the selected
// objects at a zoom, the nearest multi-wave fill and showing only the selection. The
// objects handed out are private copies; the recognised ones may be shared by clones.
#include "CanFileManager/MyObject.h"
#include "Fundamentals/CommonTypes.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware::StitchEditing {

using SharedCanObject = std::shared_ptr<ShapeListObjects::MyObject>;

void CreateCanObjectsFromDesign(CZudizoRuzodeDesign& design);
// Every selected object gets a private copy of its object.
void CloneSelectedObjects(CZudizoRuzodeDesign& design);
void ClearSelectedObjects(CZudizoRuzodeDesign& design);
bool AreObjectsSelected(const CZudizoRuzodeDesign& design);
bool AreVadadAderObjectsSelected(const CZudizoRuzodeDesign& design);
bool AreVadadAderObjectsWithLinesSelected(const CZudizoRuzodeDesign& design);
bool IsExactlyOneObjectSelected(const CZudizoRuzodeDesign& design);
// More than one selected pattern or speciality fill.
bool CanSelectedObjectsBeAligned(const CZudizoRuzodeDesign& design);
// False for an index outside the list or a design without sub-design.
bool IsObjectSelected(const CZudizoRuzodeDesign& design, int64_t objectIndex);
// The first object with startStitch <= index < endStitch; -1 when none.
int32_t CanObjectIndexOfStitch(const CZudizoRuzodeDesign& design, int64_t stitchIndex);
void SelectObject(CZudizoRuzodeDesign& design, int64_t objectIndex, bool select);
// True when the selection moved; the object before the first selected (after the last
// selected) becomes the only selected one.
bool SelectPreviousObject(CZudizoRuzodeDesign& design);
bool SelectNextObject(CZudizoRuzodeDesign& design);
// The effective types of the selected objects, each once, in order of first appearance.
void GetSelectedObjectTypes(const CZudizoRuzodeDesign& design, std::vector<ShapeListObjects::ObjectTypes>& types);
// A copy of the last selected object whose effective type is the type.
SharedCanObject GetSelectedObjectOfType(const CZudizoRuzodeDesign& design, ShapeListObjects::ObjectTypes type);
// The selected object with the point nearest to the given one, marked as being edited
// (a later object wins a tie); a copy of it.
SharedCanObject GetNearestSelectedObjectToPoint(CZudizoRuzodeDesign& design, CommonTypes::PointI point, float zoom);
void CollectMyObjectOutlinePoints(const ShapeListObjects::MyObject& object, std::vector<CommonTypes::PointI>& points);
// The selected multi-wave fill nearest to most points of a drawn line.
SharedCanObject GetNearestSelectedVadadAderObjectToLine(CZudizoRuzodeDesign& design,
                                                        const std::vector<CommonTypes::PointI>& line);
SharedCanObject GetNearestSelectedVadadAderObjectToPoint(CZudizoRuzodeDesign& design, CommonTypes::PointI point);
// A copy of the first object with a point path.
SharedCanObject GetObjectBeingEdited(const CZudizoRuzodeDesign& design);
// The draw range from the first selected object's start to the last one's end.
void ShowOnlySelectedObjects(CZudizoRuzodeDesign& design);

// The type an object is asked by: its own, a speciality fill's sub-type (21 to 25).
ShapeListObjects::ObjectTypes CanObjectTypeForMatching(const ShapeListObjects::MyObject& object);

} // namespace QorSoftware::StitchEditing
