/*
 * Keeps the state around one edited sub-design: its draw range, colour visibility and recognised
 * objects. The objects are derived data, so taking over a sub-design only raises the out-of-date
 * flag, and the conversion runs when CreateCanObjectsFromDesign is next called. The resulting
 * records then pass through CanObjectsFromRecords, which numbers the colour blocks as it goes and
 * fills the list.
 */
#include "StEdCommon/ZudizoRuzodeDesign.h"

#include "CanFileManager/ObjectTypes.h"
#include "CanFileManager/StitchToObject/StitchToObject.h"

namespace QorSoftware::StitchEditing {

CZudizoRuzodeDesign::CZudizoRuzodeDesign(std::unique_ptr<Qh4::IEmbSubDesign>&& design)
{
    ResetForNewDesign(std::move(design));
}

void CZudizoRuzodeDesign::ResetForNewDesign(std::unique_ptr<Qh4::IEmbSubDesign>&& design)
{
    subDesign = std::shared_ptr<Qh4::IEmbSubDesign>(std::move(design));
    const size_t stitches = subDesign ? subDesign->GetStitchCount() : 0;
    // Both ends are inclusive: 100 stitches give {0, 99}. No stitches also give {0, 0}, so the
    // range alone cannot tell an empty design from a single stitch.
    drawRange = {0, stitches == 0 ? 0u : uint32_t(stitches - 1)};
    if (subDesign)
        colourVisibility.insert(colourVisibility.end(), subDesign->GetColourCount(), true);
    canObjectsOutOfDate = true;
}

std::unique_ptr<CZudizoRuzodeDesign> CZudizoRuzodeDesign::Clone() const
{
    auto copy = std::make_unique<CZudizoRuzodeDesign>();
    CopyInto(*copy);
    return copy;
}

void CZudizoRuzodeDesign::CopyInto(CZudizoRuzodeDesign& target) const
{
    // The stitches are cloned, so editing or selecting in the copy leaves the source alone.
    target.subDesign = subDesign ? std::shared_ptr<Qh4::IEmbSubDesign>(subDesign->Clone()) : nullptr;
    // Copied first, so that copying into itself appends from an unchanged list.
    const std::vector<canObject> objects = canObjects;
    target.canObjects.reserve(target.canObjects.size() + objects.size());
    for (const canObject& o : objects) {
        canObject copy;
        copy.startStitch = o.startStitch;
        copy.endStitch = o.endStitch;
        copy.object = o.object;
        copy.thread = o.thread;
        copy.selected = o.selected;
        target.canObjects.push_back(std::move(copy));
    }
    target.drawRange = drawRange;
    if (&target != this)
        target.colourVisibility = colourVisibility;
    target.canObjectsOutOfDate = canObjectsOutOfDate;
}

void CZudizoRuzodeDesign::CreateCanObjectsFromDesign()
{
    if (!canObjectsOutOfDate)
        return;
    if (subDesign)
        CreateCanObjectsFromDesign(*subDesign, canObjects);
    // Lowered even after a failed conversion, so the next attempt waits until the flag is raised
    // again.
    canObjectsOutOfDate = false;
}

void CZudizoRuzodeDesign::CreateCanObjectsFromDesign(const Qh4::IEmbSubDesign& design, std::vector<canObject>& list)
{
    StitchToCan::S2CObjects records;
    if (!StitchToCan::ConvertDesignToObjects(design, records))
        return;
    CanObjectsFromRecords(design, records, list);
}

void CZudizoRuzodeDesign::CanObjectsFromRecords(const Qh4::IEmbSubDesign& design,
                                               const StitchToCan::S2CObjects& records, std::vector<canObject>& list)
{
    list.clear();
    list.reserve(records.size());
    const int64_t colours = int64_t(design.GetColourCount());
    int64_t block = -1;
    for (const StitchToCan::S2CObject& r : records) {
        const bool colourChange = r.kind == int32_t(StitchToCan::ES2CObjectKind::ColourChange);
        const bool object = r.kind == int32_t(StitchToCan::ES2CObjectKind::Object);
        if (!colourChange && !object)
            continue;
        // The count starts at -1, so the first colour change opens block 0. Change, object,
        // change, object gives blocks 0, 0, 1, 1; an object ahead of the first change keeps the
        // default thread.
        if (colourChange || (r.object && r.object->ObjectName() == ShapeListObjects::ObjectTypes::ColourStitch))
            ++block;
        canObject entry;
        entry.startStitch = r.firstStitch;
        entry.endStitch = r.lastStitch;
        if (r.object)
            entry.object = std::shared_ptr<ShapeListObjects::MyObject>(r.object->Clone());
        if (block >= 0 && block < colours)
            entry.thread = design.GetColour(size_t(block));
        list.push_back(std::move(entry));
    }
}

} // namespace QorSoftware::StitchEditing
