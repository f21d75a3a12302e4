#pragma once
// New objects entering the object list at the insertion point: with the group name the
// command asks for, selected and shown, the colour filter still hiding the same colour
// changes; point groups added to an object; areas built from a drawn outline.
#include "VodApp/VodList.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/ShapeList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>

namespace QorSoftware::VodApp {

// Other values behave as JoinSurrounding.
enum class AddCanGrouping : int32_t {
    NoGroup = 0,
    JoinSurrounding = 1,
    NewGroup = 2,
    KeepNames = 3,
    JoinSurroundingOrNew = 4,
};

enum class EGroupForAddLine : int32_t { Emboss = 0, VadadAderLine = 1, Hole = 2 };

enum class AddAreaOverrides : uint32_t {
    ResetApplique = 0,
    ClosedLine = 1,
    OpenLine = 2, // wins over ClosedLine
    NoColourForLine = 4,
    NoColourForLineWithoutFill = 5,
    PlaceAppliqueTile = 6,
    None = 0xBADCF00D, // the placeholder of callers without an override
};

// Restores, after entries were added or removed, the hidden colours to the same colour
// changes as far as they remain; installs filters only when they change.
using HiddenColourRestorer = std::function<void(CVodList&)>;
HiddenColourRestorer MakeHiddenColourRestorer(const CVodList& list);

// Inserts the entries' objects (shared) and names at where, in order, selected and
// shown. Only a colour change goes in front of the list's first entry; a position that is
// not one of the list's entries is its end.
void AddCanObjectsAtIterator(CVodList& list, VodItems::iterator where, const VodItems& objects,
                             AddCanGrouping grouping, bool replacePrecedingColour);
void AddCanObjectAtIterator(CVodList& list, VodItems::iterator where, std::shared_ptr<MyObject> object,
                            AddCanGrouping grouping, bool replacePrecedingColour);
// At the default insertion point: after the last visible selected entry, else the last visible.
void AddCanObjectWithObject(CVodList& list, std::shared_ptr<MyObject> object, AddCanGrouping grouping,
                            bool replacePrecedingColour);
void AddCanObjectsWithObjects(CVodList& list, const VodItems& objects, AddCanGrouping grouping,
                              bool replacePrecedingColour);
void AddCanObjectsWithObjects(CVodList& list, const ShapeListObjects::CShapeList& shapes, AddCanGrouping grouping,
                              bool replacePrecedingColour);

// Adds the points as a new point group of the entry's object (a clone); false, with no
// undo step, when the object refuses them. Throws for a group value outside the enumeration.
bool AddLineGroupForObject(CVodList& list, VodItems::iterator entry, const ShapeListObjects::PointI* points,
                           const int32_t* pointKinds, int32_t count, EGroupForAddLine group);

// An area over the outline with the templates' fill and line kinds and settings, then
// the overrides. Throws, before the list is touched, for fill or line kinds it cannot make.
bool AddAreaObject(CVodList& list, const ShapeListObjects::PointI* points, const int32_t* pointKinds, uint32_t count,
                   const MyObject* fillTemplate, const MyObject* lineTemplate,
                   const ShapeListObjects::SArea& areaTemplate, AddCanGrouping grouping,
                   const std::set<AddAreaOverrides>& overrides);

// Places "appliqueTilePoint.0" at the centre of the outline's bounds less the offsets;
// false, with the object unchanged, without a usable outline.
bool AdjustAppliqueOrigin(MyObject& object, int32_t offsetX, int32_t offsetY);

} // namespace QorSoftware::VodApp
