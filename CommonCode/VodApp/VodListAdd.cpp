/*
 * Inserts new stitch objects into the document list and builds area objects from outlines and
 * templates. The adding functions for single objects, entry lists and shape lists all lead to
 * AddCanObjectsAtIterator, which deselects, checkpoints, inserts, restores the hidden colours,
 * puts stop and colour commands in place, regroups and notifies. AddAreaObject joins a fill and a
 * line part into one area and ends in the same path. AddLineGroupForObject instead adds points to
 * an entry already in the list, by clone and replace. Each successful edit uses up the armed
 * checkpointer, so the caller arms one beforehand.
 */
#include "VodApp/VodListAdd.h"

#include "VodApp/VodListOrdering.h"
#include "VodApp/VodListSelection.h"
#include "VodApp/VodListVisibility.h"
#include "CanFileManager/DesignObjectsCrosshatch.h"
#include "CanFileManager/DesignObjectsEchoMotif.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/DesignObjectsSpecialty.h"
#include "CanFileManager/LineObjects.h"
#include "CanFileManager/VadadAderFill/DesignObjectsVadadAderFill.h"
#include "CanFileManager/VodCurves.h"
#include "Fundamentals/Uuid.h"
#include "Maths/BezierSubdivision.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

namespace QorSoftware::VodApp {

using ShapeListObjects::ObjectTypes;
using ShapeListObjects::PointI;
using ShapeListObjects::SArea;

namespace {

bool IsColourObject(const MyObject* object) { return object && object->ObjectName() == ObjectTypes::ColourStitch; }

std::string NewGroupName() { return UuidAsHexString(EUUIDMethodPlatform); }

// A position lies inside a group only when the entries on both sides of it share a non-empty name,
// so the ends of the list and the border between two groups have no surrounding name. KeepNames
// answers empty because the caller then copies each source's own name. A grouping without a case
// of its own takes the surrounding name, which may be empty.
std::string GroupNameForAdding(const CVodList& list, size_t at, AddCanGrouping grouping)
{
    std::string surrounding;
    if (at > 0 && at < list.items.size() && !list.items[at].groupName.empty() &&
        list.items[at - 1].groupName == list.items[at].groupName)
        surrounding = list.items[at].groupName;
    switch (grouping) {
    case AddCanGrouping::NoGroup:
    case AddCanGrouping::KeepNames: return {};
    case AddCanGrouping::NewGroup: return NewGroupName();
    case AddCanGrouping::JoinSurroundingOrNew: return surrounding.empty() ? NewGroupName() : surrounding;
    default: return surrounding;
    }
}

// NoObject gets a plain fill, so the area has a fill part to carry the outline even when filling
// is off. A kind without a case throws.
std::unique_ptr<ShapeListObjects::MyObjectWithHoles> MakeFillForKind(uint32_t kind, const PointI* points,
                                                                     ShapeListObjects::PointTypeView types, int32_t n)
{
    using namespace ShapeListObjects;
    switch (ObjectTypes(kind)) {
    case ObjectTypes::NoObject:
    case ObjectTypes::FillStitch: return std::make_unique<SFillStitch>(points, types, n);
    case ObjectTypes::SatinArea: {
        auto satin = std::make_unique<SSatinArea>(points, types, n);
        // An outline for which no direction lines can be generated becomes a patterned fill
        // instead, and the satin is dropped.
        if (satin->GenerateDirectionLines())
            return satin;
        auto pattern = std::make_unique<SFillStitch>(points, types, n);
        pattern->pattern = 32;
        return pattern;
    }
    case ObjectTypes::MotifFill: return std::make_unique<SMotifFill>(points, types, n);
    case ObjectTypes::SpecialityFill0:
    case ObjectTypes::SpecialityFill1:
    case ObjectTypes::SpecialityFill2:
    case ObjectTypes::SpecialityFill3:
    case ObjectTypes::SpecialityFill4: {
        auto special = std::make_unique<SSpecialityFill>(points, types, n);
        // Counted from SpecialityFill0, which gives 0.
        special->subType = int32_t(kind - uint32_t(ObjectTypes::SpecialityFill0));
        return special;
    }
    case ObjectTypes::CrosshatchFill: return std::make_unique<SCrosshatchFill>(points, types, n);
    case ObjectTypes::VadadAderFill: return std::make_unique<SVadadAderFill>(points, types, n);
    case ObjectTypes::EchoFill: return std::make_unique<SEchoFill>(points, types, n);
    case ObjectTypes::CurvedCrosshatchFill: return std::make_unique<SCurvedCrosshatchFill>(points, types, n);
    default: throw std::runtime_error("Unhandled fill type!");
    }
}

std::unique_ptr<MyObject> MakeSatinLinePlaceholder()
{
    auto satin = std::make_unique<ShapeListObjects::SSatinLine>();
    satin->SetDefaults(4, 40);
    return satin;
}

// The line is made without points, since the outline goes to the fill part, and AddAreaObject
// copies a template's properties onto it later. NoObject yields a satin line that merely fills the
// place of the unused part.
std::unique_ptr<MyObject> MakeLineForKind(uint32_t kind)
{
    using namespace ShapeListObjects;
    switch (ObjectTypes(kind)) {
    case ObjectTypes::NoObject:
    case ObjectTypes::SatinLine: return MakeSatinLinePlaceholder();
    case ObjectTypes::RunningStitch: return std::make_unique<SRunningStitch>();
    case ObjectTypes::DoubleStitch: return std::make_unique<SDoubleStitch>();
    case ObjectTypes::TripleStitch: return std::make_unique<STripleStitch>();
    case ObjectTypes::MotifLine: return std::make_unique<SMotifLine>();
    case ObjectTypes::DoubleStitchZZR: return std::make_unique<SDoubleStitchZZR>();
    default: throw std::runtime_error("Unhandled line type!");
    }
}

} // namespace

// Hidden colours are stored as ordinals among the colour changes, and inserting or erasing a
// colour change shifts them. So this remembers the objects and looks up their new ordinals
// afterwards: with colours A and B, B hidden as 1, inserting C before A makes it 2. The restorer
// keeps plain addresses, so it has to run before a hidden colour's object is replaced by a clone.
HiddenColourRestorer MakeHiddenColourRestorer(const CVodList& list)
{
    const std::vector<uint32_t>& hidden = list.GetFilters().hiddenColours;
    auto remembered = std::make_shared<std::unordered_set<const MyObject*>>();
    uint32_t colour = 0;
    for (const VodListObj& e : list.items)
        if (IsColourObject(e.object.get())) {
            if (std::find(hidden.begin(), hidden.end(), colour) != hidden.end())
                remembered->insert(e.object.get());
            ++colour;
        }
    return [remembered](CVodList& target) {
        std::vector<uint32_t> again;
        uint32_t c = 0;
        for (const VodListObj& e : target.items)
            if (IsColourObject(e.object.get())) {
                if (remembered->count(e.object.get()))
                    again.push_back(c);
                ++c;
            }
        // The rebuilt vector is ascending, so an old one in another order also counts as changed
        // and the filters are installed again.
        if (again == target.GetFilters().hiddenColours)
            return;
        Filters f = target.GetFilters();
        f.hiddenColours = std::move(again);
        target.SetFilters(f);
    };
}

void AddCanObjectsAtIterator(CVodList& list, VodItems::iterator where, const VodItems& objects,
                             AddCanGrouping grouping, bool replacePrecedingColour)
{
    // Any position that is not one of this list's entries is its end.
    size_t at = IsEntryOfList(list, where) ? size_t(where - list.items.begin()) : list.items.size();
    if (const auto selected = GetOneSelectedShape(list)) {
        if (list.notifiers->invalidateShape)
            list.notifiers->invalidateShape(*selected);
        Selection::DeselectAll(list);
    }
    // An insertion at the very front moves from 0 to 1 unless the new objects begin with a colour
    // change, so a colour change that opens the list stays in front of what it colours.
    if (!objects.empty() && at < list.items.size() && list.items[at].object == list.items.front().object &&
        !IsColourObject(objects.front().object.get()))
        ++at;
    const std::string name = GroupNameForAdding(list, at, grouping);
    // Made before the insertion, while the stored ordinals still match the list.
    const HiddenColourRestorer restoreHiddenColours = MakeHiddenColourRestorer(list);
    if (objects.empty())
        return;

    VodItems added;
    added.reserve(objects.size());
    // The sources' own flags are not carried over: each new entry starts selected and with its
    // hidden bit clear.
    for (const VodListObj& source : objects)
        added.push_back({SelectedBit, source.object, grouping == AddCanGrouping::KeepNames ? source.groupName : name});
    // Empty input has returned by now, so it does not use up the checkpointer.
    list.CallCheckpointer(true);
    list.items.insert(list.items.begin() + std::ptrdiff_t(at), added.begin(), added.end());

    // The entry in front of the new ones is still at at - 1. It goes only if it and the first new
    // object are both colour changes, as it would then have nothing left to colour. With at 3,
    // entry 2 is erased and the new ones start at 2.
    if (replacePrecedingColour && IsColourObject(objects.front().object.get()) && at > 0 &&
        IsColourObject(list.items[at - 1].object.get()))
        list.items.erase(list.items.begin() + std::ptrdiff_t(at - 1));
    restoreHiddenColours(list);

    // The new entries are looked up by object because the erase may have shifted them. This has to
    // come before EnsureSpecialCommandPositions, which gives moved commands a clone with another
    // address.
    std::vector<const MyObject*> byAddress;
    byAddress.reserve(added.size());
    for (const VodListObj& e : added)
        byAddress.push_back(e.object.get());
    std::sort(byAddress.begin(), byAddress.end(), std::less<const MyObject*>());
    std::vector<uint32_t> positions;
    for (size_t i = 0; i < list.items.size(); ++i)
        if (std::binary_search(byAddress.begin(), byAddress.end(), list.items[i].object.get(), std::less<const MyObject*>()))
            positions.push_back(uint32_t(i));

    EnsureSpecialCommandPositions(list);
    Ordering::Regroup(list);
    EnsureSomeIndexesAreVisible(list, positions);
    list.NotifyChanged(SelectionChanged | ListChanged | ObjectsChanged | PointsChanged);
}

void AddCanObjectAtIterator(CVodList& list, VodItems::iterator where, std::shared_ptr<MyObject> object,
                            AddCanGrouping grouping, bool replacePrecedingColour)
{
    AddCanObjectsAtIterator(list, where, VodItems{VodListObj{0, std::move(object), {}}}, grouping, replacePrecedingColour);
}

// The position is taken from the selection first, because the insertion clears that selection.
void AddCanObjectWithObject(CVodList& list, std::shared_ptr<MyObject> object, AddCanGrouping grouping,
                            bool replacePrecedingColour)
{
    AddCanObjectAtIterator(list, GetInsertOrAddPoint(list, IteratorPos::After, false), std::move(object), grouping,
                           replacePrecedingColour);
}

void AddCanObjectsWithObjects(CVodList& list, const VodItems& objects, AddCanGrouping grouping,
                              bool replacePrecedingColour)
{
    AddCanObjectsAtIterator(list, GetInsertOrAddPoint(list, IteratorPos::After, false), objects, grouping,
                            replacePrecedingColour);
}

void AddCanObjectsWithObjects(CVodList& list, const ShapeListObjects::CShapeList& shapes, AddCanGrouping grouping,
                              bool replacePrecedingColour)
{
    // Null wrappers are skipped. The group taken from a wrapper has an effect only under
    // KeepNames.
    VodItems entries;
    entries.reserve(shapes.size());
    for (const auto& wrapper : shapes.entries())
        if (wrapper)
            entries.push_back({0, wrapper->object, wrapper->group});
    AddCanObjectsWithObjects(list, entries, grouping, replacePrecedingColour);
}

bool AddLineGroupForObject(CVodList& list, VodItems::iterator entry, const PointI* points, const int32_t* pointKinds,
                           int32_t count, EGroupForAddLine group)
{
    const char* name = nullptr;
    switch (group) {
    case EGroupForAddLine::Emboss: name = "emboss"; break;
    case EGroupForAddLine::VadadAderLine: name = "vadadAderLine"; break;
    case EGroupForAddLine::Hole: name = "hole"; break;
    default: throw std::runtime_error("Bad EGroupForAddLine enum value.");
    }
    if (!IsEntryOfList(list, entry) || !entry->object)
        return false;
    const ShapeListObjects::PointTypeView kinds(pointKinds);
    using ShapeListObjects::EModifyPointGroupOperation;
    // A trial on a throwaway clone: a refused change returns here before the checkpointer is used
    // up or a hook is called.
    if (!entry->object->Clone()->ModifyPointGroup(name, points, kinds, count, EModifyPointGroupOperation::Add))
        return false;
    std::unique_ptr<MyObject> clone = entry->object->Clone();
    // The iterator is used again after this call, so a checkpointer may copy the list but must not
    // add or remove entries.
    list.CallCheckpointer(true);
    if (!clone->ModifyPointGroup(name, points, kinds, count, EModifyPointGroupOperation::Add))
        return false;
    if (list.notifiers->invalidateShape)
        list.notifiers->invalidateShape(entry);
    clone->SetDirty(true);
    entry->object = std::shared_ptr<MyObject>(std::move(clone));
    list.NotifyChanged(ObjectsChanged);
    return true;
}

// Sets the tile point to the centre of the first outline's bounds less the offsets. Bounds
// starting at (0, 0), 400 wide and 200 high, with offsets of 100 each give (100, 0). It answers
// false and leaves the object as it was when there is no curve to measure.
bool AdjustAppliqueOrigin(MyObject& object, int32_t offsetX, int32_t offsetY)
{
    QorSoftware::optional<std::vector<CommonTypes::PointF>> chain;
    bool found = false;
    object.EnumPointDataRO(
        [&](const std::string& name, const ShapeListObjects::EnumData& d, const MyObject*) {
            // Only the first group whose name starts with outline counts; when that one has no
            // points, later ones are not tried.
            if (found || name.rfind("outline", 0) != 0)
                return;
            found = true;
            if (d.points && d.count > 0)
                chain = ShapeListObjects::VodCurveToPolyCubicBezier(d.points, d.Types(), int32_t(d.count),
                                                                   ShapeListObjects::EVodCurveCloseBehaviour::CloseBezier);
        },
        "outline", ShapeListObjects::EnumPointParameters());
    if (!chain || chain->empty())
        return false;
    const CommonTypes::RectF b = Maths::BoundsOfPolyCubicBezier(chain->data(), uint32_t(chain->size()));
    // Written as a negation so that a NaN width or height is refused too.
    if (!(b.width >= 0 && b.height >= 0))
        return false;
    const PointI tile{Maths::RoundHalfAwayFromZero(b.left + b.width / 2) - offsetX,
                      Maths::RoundHalfAwayFromZero(b.top + b.height / 2) - offsetY};
    object.SetPoint("appliqueTilePoint.0", &tile, ShapeListObjects::CurvePointType{},
                    ShapeListObjects::EnumPointParameters());
    return true;
}

// Answers false only when the conversion to an applique drawing yields nothing, and throws for a
// fill or line kind that has no case. Both happen before the list is touched.
bool AddAreaObject(CVodList& list, const PointI* points, const int32_t* pointKinds, uint32_t count,
                   const MyObject* fillTemplate, const MyObject* lineTemplate, const SArea& areaTemplate,
                   AddCanGrouping grouping, const std::set<AddAreaOverrides>& overrides)
{
    using ShapeListObjects::MyObjectWithHoles;
    const uint32_t fillKind =
        fillTemplate ? uint32_t(ShapeListObjects::ObjectType(*fillTemplate, ShapeListObjects::EObjectType::SubType)) : 0;
    const uint32_t lineKind = lineTemplate ? uint32_t(lineTemplate->ObjectName()) : 0;
    const auto has = [&overrides](AddAreaOverrides o) { return overrides.count(o) != 0; };

    std::unique_ptr<MyObjectWithHoles> fill =
        MakeFillForKind(fillKind, points, ShapeListObjects::PointTypeView(pointKinds), int32_t(count));
    std::unique_ptr<MyObject> line = MakeLineForKind(lineKind);
    const bool hasFill = fillKind != 0, hasLine = lineKind != 0;
    using Which = MyObjectWithHoles::EFirstOrLastPoint;
    fill->SetStartIndex(Which::First);
    // Only a line without a fill ends at the last outline point, and not for the two double stitch
    // kinds. A running stitch alone ends at Last; the same line with a fill ends at First, where
    // it starts.
    const bool endAtLast = hasLine && !hasFill && lineKind != uint32_t(ObjectTypes::DoubleStitch) &&
                           lineKind != uint32_t(ObjectTypes::DoubleStitchZZR);
    fill->SetEndIndex(endAtLast ? Which::Last : Which::First);

    auto area = std::make_unique<SArea>(std::move(fill), hasFill, std::move(line), hasLine);
    area->CopyAreaProperties(&areaTemplate);
    // Comes after the area template's properties are copied, so that they do not overwrite the
    // reset.
    if (has(AddAreaOverrides::ResetApplique)) {
        area->SetAplqType(ShapeListObjects::AppliqueType::QuickApplique);
        area->appliqueMethod = SArea::None;
    }
    if (fillTemplate && area->FillPart())
        area->CopyFillProperties(fillTemplate);
    if (lineTemplate && area->LinePart())
        area->CopyLineProperties(lineTemplate);
    if (has(AddAreaOverrides::NoColourForLineWithoutFill) && !area->hasFill)
        area->hasColourForLine = false;
    if (has(AddAreaOverrides::NoColourForLine))
        area->hasColourForLine = false;
    // These steps rise in strength: without a fill the line starts out open, ClosedLine closes it
    // again, and OpenLine wins when both are given.
    if (fillKind == 0)
        area->closeStitchingLines = false;
    if (has(AddAreaOverrides::ClosedLine))
        area->closeStitchingLines = true;
    if (has(AddAreaOverrides::OpenLine))
        area->closeStitchingLines = false;

    std::unique_ptr<MyObject> made = std::move(area);
    // With neither part in use the area is turned into an applique drawing. The pointer has the
    // base type because the conversion hands back a general object.
    if (!hasFill && !hasLine) {
        made = made->ConvertObject(unsigned(ObjectTypes::AppliqueDrawing), 0);
        if (!made)
            return false;
    }
    // The result is ignored on purpose of the flow: an object without a measurable outline is
    // still added, with the tile point it already has.
    if (has(AddAreaOverrides::PlaceAppliqueTile))
        AdjustAppliqueOrigin(*made, 100, 100);
    AddCanObjectAtIterator(list, GetInsertOrAddPoint(list, IteratorPos::After, false), std::move(made), grouping, false);
    return true;
}

} // namespace QorSoftware::VodApp
