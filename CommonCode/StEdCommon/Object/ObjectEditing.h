#pragma once
// Changing recognised objects as objects (their points, guide lines, settings, density,
// type and origin) and sewing each changed object's stitches again in place of its old
// ones, with the later objects' stitch ranges moved along.
#include "CanFileManager/MyObject.h"
#include "Fundamentals/CommonTypes.h"
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace QorSoftware::StitchEditing {

// Marks the point of a selected object nearest to the given one (nearer than the
// limit) as the one being edited.
bool SelectObjectPoint(CZudizoRuzodeDesign& design, CommonTypes::PointI point, double limit, float zoom);
// Moves the point being edited; false when no object is being edited.
bool EditObject(CZudizoRuzodeDesign& design, CommonTypes::PointI point, bool corner, float zoom);

// The object-level edits change the given object in place.
bool InsertObjectPoint(const std::shared_ptr<ShapeListObjects::MyObject>& object, CommonTypes::PointI point,
                       bool corner, float zoom);
bool DeleteObjectPoint(const std::shared_ptr<ShapeListObjects::MyObject>& object, CommonTypes::PointI point);
// A guide line of a multi-wave fill: at least 2 points and one kind per point.
bool InsertVadadAderObjectLine(const std::shared_ptr<ShapeListObjects::MyObject>& object,
                               const std::vector<CommonTypes::PointI>& points, const std::vector<int32_t>& kinds);
bool DeleteVadadAderObjectLine(const std::shared_ptr<ShapeListObjects::MyObject>& object, CommonTypes::PointI point,
                               float zoom);

// Object 0, an index outside the list, an object without stitch object and a stitch
// range outside the stitches change nothing, and so does an object that sews nothing.
// The new stitches are made and put in on a copy, which replaces the sub-design only
// when complete.
void RegenerateStitchesForModifiedObject(CZudizoRuzodeDesign& design, uint64_t objectIndex);
// The edited copy replaces the object being edited, which is sewn again.
void CreateEditedObjectsStitches(CZudizoRuzodeDesign& design,
                                 const std::shared_ptr<ShapeListObjects::MyObject>& edited);
void EditSelectedObjectsOfType(CZudizoRuzodeDesign& design, ShapeListObjects::ObjectTypes type,
                               const ShapeListObjects::MyObject& settings);
// One density step (up to 40, down to 2) for the selected pattern fills and satin columns,
// each changed on a private copy; true when one changed.
bool IncreaseSelectedObjectsDensity(CZudizoRuzodeDesign& design);
bool DecreaseSelectedObjectsDensity(CZudizoRuzodeDesign& design);
void ConvertSelectedObjectsOfType(CZudizoRuzodeDesign& design, ShapeListObjects::ObjectTypes type,
                                  const ShapeListObjects::MyObject& settings);
void RemoveStitchesUnderSelectedObject(CZudizoRuzodeDesign& design);
// The last selected fill's origin goes to the other selected fills (on private copies).
void AlignSelectedObjectsOriginHandles(CZudizoRuzodeDesign& design);

} // namespace QorSoftware::StitchEditing
