/*
 * Deletes the selection, removes a point or point group, breaks areas into pieces and transforms
 * points. Each edit first builds its result aside, as a new entry vector or as object clones, and
 * returns false from there when it finds nothing to edit or is refused. Only then does it take the
 * checkpoint and put the result into the list, which keeps failed edits out of the undo steps.
 * Steps that depend on final positions, such as restoring visibility, follow the swap.
 */
#include "VodApp/VodListObjectEdits.h"

#include "VodApp/CanObj/EnumPointDataHelperRO.h"
#include "VodApp/VodListIterate.h"
#include "VodApp/VodListOrdering.h"
#include "VodApp/VodListVisibility.h"
#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "Qh4Values/EmbThread.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

namespace QorSoftware::VodApp {

using ShapeListObjects::EnumData;
using ShapeListObjects::ObjectTypes;
using ShapeListObjects::PointI;

namespace {

// Scratch marks of the delete's working copy.
constexpr uint32_t kDeleteVisibleMark = 0x200;
// These two go on colour changes only: hidden colours are stored by colour index, which has to be
// counted afresh once entries are gone.
constexpr uint32_t kDeleteHiddenColourMark = 0x400;
constexpr uint32_t kDeleteShownColourMark = 0x800;
constexpr uint32_t kDeleteMarks = kDeleteVisibleMark | kDeleteHiddenColourMark | kDeleteShownColourMark;

bool SameEntries(const VodItems& a, const VodItems& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].object != b[i].object || a[i].groupName != b[i].groupName || a[i].flags != b[i].flags)
            return false;
    return true;
}

VodItems MarkedForDelete(CVodList& list)
{
    // The marks go on the entries of a copy, so the flags in the list itself stay as they are.
    CVodList marked = list;
    const Filters& filters = *marked.filters;
    Iterate2(marked, [&](VodListObj* entry, const IndexQuery&, const IndexQuery& colourIndex,
                         const VisibleQuery& visible, ItContinue&) {
        entry->flags &= ~kDeleteMarks;
        if (entry->object && visible())
            entry->flags |= kDeleteVisibleMark;
        if (IsColourChange(*entry)) {
            const uint32_t c = colourIndex();
            const bool hidden =
                std::find(filters.hiddenColours.begin(), filters.hiddenColours.end(), c) != filters.hiddenColours.end();
            entry->flags |= hidden ? kDeleteHiddenColourMark : kDeleteShownColourMark;
        }
    });
    return std::move(marked.items);
}

// The point groups of an object, for telling whether an edit changed them.
bool SamePointGroups(const MyObject& a, const MyObject& b)
{
    EnumPointDataHelperRO left, right;
    const_cast<MyObject&>(a).EnumPointData(left, "", ShapeListObjects::EnumPointParameters{});
    const_cast<MyObject&>(b).EnumPointData(right, "", ShapeListObjects::EnumPointParameters{});
    if (left.groups.size() != right.groups.size())
        return false;
    // Groups are compared by position, so the same groups in another order count as different.
    for (size_t i = 0; i < left.groups.size(); ++i) {
        const auto& l = *left.groups[i];
        const auto& r = *right.groups[i];
        if (l.name != r.name || l.points != r.points || l.types != r.types)
            return false;
    }
    return true;
}

// Half away from zero; false for a value that is not finite or beyond the limit.
bool RoundTransformedCoordinate(float value, int32_t& out)
{
    // A NaN would slip through the comparison with the limit, hence the separate finite test. Both
    // come before the cast, which is undefined for values outside int32_t. 2.5 gives 3 and -2.5
    // gives -3.
    if (!std::isfinite(value) || std::fabs(value) > float(kTransformCoordinateLimit))
        return false;
    out = int32_t(std::round(value));
    return true;
}

} // namespace

namespace Selection {

bool DeleteSelectedObjects(CVodList& list, Filters* filtersOut)
{
    VodItems work = filtersOut ? MarkedForDelete(list) : list.items;
    if (work.empty())
        return false;
    VodItems kept;
    kept.reserve(work.size());
    for (const VodListObj& entry : work)
        if (!(entry.flags & SelectedBit))
            kept.push_back(entry);
    // Take a selected colour change, an object, a second colour change and a selected object: what
    // is left starts with the object, so the branch below brings the opening colour change back.
    // Had the first object been selected too, the rest would start with the second colour change
    // and the opening one would go.
    if (kept.empty() || !IsColourChange(kept.front())) {
        // The design keeps its opening colour change even when it was selected.
        kept.clear();
        const MyObject* opening = work.front().object.get();
        for (const VodListObj& entry : work)
            if (!(entry.flags & SelectedBit) || entry.object.get() == opening)
                kept.push_back(entry);
        // Reached only when the list did not open with a colour change in the first place.
        if (kept.empty() || !IsColourChange(kept.front()))
            return false;
    }
    // Keeps the marks in the shortened order for the filters computed below, while the entries
    // meant for the list lose them.
    VodItems marked = kept;
    for (VodListObj& entry : kept)
        entry.flags &= ~kDeleteMarks;
    if (SameEntries(kept, list.items))
        return false;

    list.CallCheckpointer(true);
    // Has to read the old order, before the swap: the object after a selected entry is marked
    // dirty because what stands in front of it may change.
    for (size_t i = 1; i < list.items.size(); ++i)
        if ((list.items[i - 1].flags & SelectedBit) && list.items[i].object)
            list.items[i].object->SetDirty(true);
    list.items = std::move(kept);
    Ordering::Regroup(list);
    EnsureSpecialCommandPositions(list);
    EnsureFirstLastNonHiddenAreVisible(list);

    if (filtersOut) {
        Filters out;
        out.hiddenCategories = list.GetFilters().hiddenCategories;
        // Starts crossed, so the first visible entry sets both ends. With six entries left and
        // none visible, 5 and 0 end up as 5 and 5.
        out.firstIndex = int32_t(list.items.size()) - 1;
        out.lastIndex = 0;
        Iterate2(marked, [&](VodListObj* entry, const IndexQuery& index, const IndexQuery& colourIndex,
                             const VisibleQuery&, ItContinue&) {
            // With blocks 0, 1 and 2 of which 2 is hidden, deleting the colour change of block 1
            // gives the hidden one index 1.
            if (IsColourChange(*entry) && (entry->flags & kDeleteHiddenColourMark))
                out.hiddenColours.push_back(colourIndex());
            if (entry->flags & kDeleteVisibleMark) {
                out.firstIndex = std::min(out.firstIndex, int32_t(index()));
                out.lastIndex = std::max(out.lastIndex, int32_t(index()));
            }
        });
        if (out.lastIndex < out.firstIndex)
            out.lastIndex = out.firstIndex;
        *filtersOut = std::move(out);
    }
    list.NotifyChanged(SelectionChanged | ListChanged);
    return true;
}

} // namespace Selection

bool RemoveSelectedObjectLine(CVodList& list, int lineIndex, const char* prefix)
{
    if (lineIndex < 0 || !prefix)
        return false;
    const auto selected = GetOneSelectedShape(list);
    if (!selected || !(*selected)->object)
        return false;
    const VodItems::iterator entry = *selected;
    // Prefix L and index 2 name the group L.2.
    const std::string group = std::string(prefix) + "." + std::to_string(lineIndex);
    // Tried on a clone first: a group the object does not have leaves no undo step.
    std::unique_ptr<MyObject> clone = entry->object->Clone();
    // A delete that reports success but leaves the point groups as they were also counts as
    // nothing done.
    if (!clone->DeletePointGroup(ShapeListObjects::StrPointIx(group)) || SamePointGroups(*entry->object, *clone))
        return false;
    list.CallCheckpointer(true);
    list.notifiers->invalidateShape(entry);
    entry->object = std::shared_ptr<MyObject>(std::move(clone));
    list.notifiers->invalidateShape(entry);
    list.NotifyChanged(PointsChanged);
    return true;
}

bool RemovePointWithIndex(CVodList& list, VodItems::iterator entry, const char* pointName)
{
    // The membership test comes before the dereference, since an end iterator cannot be read.
    if (!pointName || !IsEntryOfList(list, entry) || !entry->object)
        return false;
    const ShapeListObjects::StrPointIx path(pointName);
    std::unique_ptr<MyObject> clone = entry->object->Clone();
    // Tried on a second clone that is thrown away, so a refused point returns before the
    // checkpoint.
    if (!entry->object->Clone()->DeletePoint(path))
        return false;
    list.CallCheckpointer(true);
    list.notifiers->invalidateShape(entry);
    clone->DeletePoint(path);
    // Stored first, so that the second invalidation covers the new outline.
    entry->object = std::shared_ptr<MyObject>(std::move(clone));
    list.notifiers->invalidateShape(entry);
    list.NotifyChanged(PointsChanged);
    return true;
}

bool BreakApart(CVodList& list)
{
    // Used for areas that stand before the first colour change, if there are any.
    Qh4::CEmbThread current = Qh4::MakeEmbThread(0, 0, 0, 40, Qh4::MaterialType::Rayon, "", "", "");
    VodItems pieces;
    pieces.reserve(list.items.size());
    std::vector<uint32_t> added;
    for (const VodListObj& entry : list.items) {
        if (IsColourChange(entry)) {
            // The unchecked cast relies on IsColourChange being true only for entries that hold an
            // SColourStitch.
            current = static_cast<const ShapeListObjects::SColourStitch&>(*entry.object).GetEmbThread();
        } else if ((entry.flags & SelectedBit) && entry.object && entry.object->ObjectName() == ObjectTypes::Area) {
            const auto* area = dynamic_cast<const ShapeListObjects::SArea*>(entry.object.get());
            std::vector<std::unique_ptr<MyObject>> parts;
            if (area)
                parts = area->BreakApart(current, true, false, 1);
            if (!parts.empty()) {
                for (std::unique_ptr<MyObject>& part : parts) {
                    // Taken before the push, so it is the piece's index in the new list: an area
                    // at index 1 that is the first to split, into two pieces, records 1 and 2.
                    added.push_back(uint32_t(pieces.size()));
                    pieces.push_back(VodListObj{SelectedBit, std::shared_ptr<MyObject>(std::move(part)), entry.groupName});
                }
                // Drops the area itself; one that yields no pieces falls through and is kept
                // unchanged.
                continue;
            }
        }
        pieces.push_back(entry);
    }
    if (SameEntries(pieces, list.items))
        return false;
    list.CallCheckpointer(true);
    list.items = std::move(pieces);
    // Must follow the swap, as these indexes count in the new list.
    EnsureSomeIndexesAreVisible(list, added);
    list.NotifyChanged(ListChanged);
    return true;
}

bool TransformPoints(CVodList& list, const Maths::AffineTransform& transform, const EntryFilter& predicate,
                     ETransformPointsInfo info)
{
    if (info != ETransformPointsInfo::AllGroups && info != ETransformPointsInfo::GeometryOnly)
        throw std::runtime_error("Unknown transform points mode");
    const Maths::AffineTransform t = transform;
    // Every chosen entry is transformed on a clone first, so a refused coordinate
    // replaces nothing.
    std::vector<std::pair<size_t, std::unique_ptr<MyObject>>> clones;
    bool refused = false;
    for (size_t i = 0; i < list.items.size() && !refused; ++i) {
        const VodListObj& entry = list.items[i];
        if (!entry.object || (predicate && !predicate(entry)))
            continue;
        std::unique_ptr<MyObject> clone = entry.object->Clone();
        clone->EnumPointData(
            [&](const std::string&, EnumData& group, const MyObject*) {
                if (!group.points || group.count == 0 || refused)
                    return false;
                if (info == ETransformPointsInfo::GeometryOnly && (group.flags & EnumData::kFlagAuxiliary))
                    return false;
                std::vector<PointI> moved(group.count);
                for (uint32_t k = 0; k < group.count; ++k) {
                    const float x = float(group.points[k].x);
                    const float y = float(group.points[k].y);
                    // With m0 = 0, m1 = 1, m2 = -1, m3 = 0, m4 = 10 and m5 = 0 the point (3,4)
                    // goes to (6,3).
                    const float nx = t.m0 * x + t.m2 * y + t.m4;
                    const float ny = t.m1 * x + t.m3 * y + t.m5;
                    if (!RoundTransformedCoordinate(nx, moved[k].x) || !RoundTransformedCoordinate(ny, moved[k].y)) {
                        refused = true;
                        return false;
                    }
                }
                std::copy(moved.begin(), moved.end(), group.points);
                return true;
            },
            "", ShapeListObjects::EnumPointParameters{});
        // Added even when no group of the entry was written, so a false result means a refusal or
        // that no entry was chosen.
        clones.emplace_back(i, std::move(clone));
    }
    if (refused || clones.empty())
        return false;
    list.CallCheckpointer(true);
    for (auto& [index, clone] : clones) {
        const VodItems::iterator entry = list.items.begin() + std::ptrdiff_t(index);
        // Invalidated before and after the replacement, to cover both the old and the new outline.
        list.notifiers->invalidateShape(entry);
        clone->SetDirty(true);
        entry->object = std::shared_ptr<MyObject>(std::move(clone));
        list.notifiers->invalidateShape(entry);
    }
    EnsureSpecialCommandPositions(list);
    return true;
}

} // namespace QorSoftware::VodApp
