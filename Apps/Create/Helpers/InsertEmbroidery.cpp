/*
 * Turns a stitch design into objects in a local list and swaps the entries into the caller's list
 * as the last step, so a failed conversion cannot leave it half filled.
 */
#include "Apps/Create/Helpers/InsertEmbroidery.h"

#include "CanFileManager/ObjectTypes.h"
#include "CanFileManager/ShapeListHelpers.h"
#include "CanFileManager/StitchToObject/StitchToObject.h"

namespace QorSoftware::Create {

using ShapeListObjects::ObjectTypes;

bool ObjectsFromStitches(const Qh4::IEmbSubDesign& design, ShapeListObjects::CShapeList& list)
{
    ShapeListObjects::CShapeList converted;
    if (!StitchToCan::ConvertDesignToObjects(design, converted))
        return false;
    if (const auto bounds = ShapeListObjects::Helpers::GetBoundingRect(converted)) {
        // Added in 64 bits, since two large coordinates could overflow 32; sides at 100 and 301
        // give a centre of 200 and an offset of -200.
        const int64_t cx = (int64_t(bounds->left) + bounds->right) / 2;
        const int64_t cy = (int64_t(bounds->top) + bounds->bottom) / 2;
        ShapeListObjects::Helpers::OffsetShapeList(converted, int32_t(-cx), int32_t(-cy));
    }
    auto& entries = converted.entries();
    // Done after the centring, so the bounds were taken with jump and tie objects still in the
    // list.
    entries.remove_if([](const auto& wrapper) {
        if (!wrapper || !wrapper->object)
            return true;
        const ObjectTypes type = wrapper->object->ObjectName();
        return type == ObjectTypes::JumpStitch || type == ObjectTypes::TieStitch;
    });
    ShapeListObjects::ConvertToCompositeTypes(entries.begin(), entries.end());
    list.entries().swap(entries);
    return true;
}

} // namespace QorSoftware::Create
