/*
 * Moves listed entries to another place, keeps group names consistent and reverses selected
 * columns and outlines. A move works out names and the new order on a separate vector, then takes
 * the checkpoint, marks objects dirty, swaps the vector in and calls Regroup. Regroup makes each
 * non-empty name stand for one unbroken run of at least two entries; it takes no checkpoint and
 * sends no notification, which is left to its callers. The reversals share one loop that is given
 * an entry test and an operation.
 */
#include "VodApp/VodListOrdering.h"

#include "VodApp/VodListGroups.h"
#include "VodApp/VodListIterate.h"
#include "VodApp/VodListVisibility.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsReverse.h"
#include "Fundamentals/Uuid.h"

#include <functional>
#include <unordered_set>

namespace QorSoftware::VodApp {

using ShapeListObjects::ObjectTypes;

namespace {

// Neighbouring entries with one name, from first up to but not including end. With rename set and
// newName empty, the name is cleared.
struct GroupRun {
    size_t first = 0;
    size_t end = 0;
    std::string name;
    bool rename = false;
    std::string newName;
};

// Looks at the order as it is now, so it must run before the new order is swapped in.
void SetDirtyObjectsAfterThese(CVodList& list, const std::set<uint32_t>& indexes)
{
    bool previousListed = false;
    Iterate2(list, [&](VodListObj* entry, const IndexQuery& index, const IndexQuery&, const VisibleQuery&,
                       ItContinue&) {
        if (previousListed && entry->object)
            entry->object->SetDirty(true);
        previousListed = indexes.count(index()) != 0;
    });
}

// The new order with the listed entries moved before position target + 1 of the
// unchanged list; index 0 stays where it is when asked.
VodItems ReorderedItems(const VodItems& items, const std::set<uint32_t>& indexes, int32_t target,
                        const std::string* movedName, bool keepFirst)
{
    const size_t n = items.size();
    // Target -1 gives 0, the front, and n - 1 gives n, the end.
    const size_t insertAt = size_t(int64_t(target) + 1);
    VodItems moved;
    for (const uint32_t index : indexes) {
        if (keepFirst && index == 0)
            continue;
        VodListObj entry = items[index];
        if (movedName)
            entry.groupName = *movedName;
        moved.push_back(std::move(entry));
    }
    VodItems result;
    result.reserve(n);
    // Runs to n inclusive so that an insertion at the end is reached. Positions count in the old
    // list: A B C D E with indexes {1, 3} and target 3 becomes A C B D E.
    for (size_t i = 0; i <= n; ++i) {
        if (i == insertAt)
            for (const VodListObj& entry : moved)
                result.push_back(entry);
        if (i == n)
            break;
        if (indexes.count(uint32_t(i)) && !(keepFirst && i == 0))
            continue;
        result.push_back(items[i]);
    }
    return result;
}

bool SameOrder(const VodItems& a, const VodItems& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].object != b[i].object)
            return false;
    return true;
}

bool ReorderObjectsImpl(CVodList& list, const std::set<uint32_t>& indexes, int32_t target,
                        const std::function<void()>& checkpoint)
{
    const VodItems& items = list.items;
    const int64_t n = int64_t(items.size());
    if (target < -1 || int64_t(target) >= n || indexes.empty())
        return false;
    // A stale row (an entry deleted meanwhile) refuses the whole move.
    if (int64_t(*indexes.rbegin()) >= n)
        return false;

    const std::string* before = target >= 0 ? &items[size_t(target)].groupName : nullptr;
    const std::string* after = int64_t(target) + 1 < n ? &items[size_t(target + 1)].groupName : nullptr;
    const bool gapInGroup = before && after && *before == *after && !before->empty();

    std::string common = items[*indexes.begin()].groupName;
    for (const uint32_t index : indexes)
        if (items[index].groupName != common) {
            common.clear();
            break;
        }

    // Within or beside their own group, into the group around the gap, as one whole
    // group, or out of their groups.
    std::string movedName;
    // A null pointer lets the entries keep their names, an empty string clears them. Entries of
    // group g dropped beside another g stay in g; dropped between two entries of group h they join
    // h, even when they are the whole of g.
    const std::string* useName = &movedName;
    if (!common.empty() && ((before && *before == common) || (after && *after == common)))
        movedName = common;
    else if (gapInGroup)
        movedName = *before;
    else if (Groups::IsOnlyWholeGroup(list, indexes))
        useName = nullptr;

    VodItems reordered = ReorderedItems(items, indexes, target, useName, false);
    // The list has to open with a colour change. If the move breaks that, it is worked out again
    // with entry 0 staying in place, and refused if that does not help.
    if (reordered.empty() || !IsColourChange(reordered.front())) {
        reordered = ReorderedItems(items, indexes, target, useName, true);
        if (reordered.empty() || !IsColourChange(reordered.front()))
            return false;
    }
    // Compares objects only, so dropping entries where they already are changes no group name
    // either.
    if (SameOrder(reordered, items))
        return false;

    // Every refusal lies above this point, so a refused move leaves no undo step and no dirty
    // marks.
    checkpoint();
    SetDirtyObjectsAfterThese(list, indexes);
    std::unordered_set<const MyObject*> movedObjects;
    for (const uint32_t index : indexes)
        if (items[index].object)
            movedObjects.insert(items[index].object.get());
    bool inBlock = false;
    for (const VodListObj& entry : reordered) {
        const bool isMoved = entry.object && movedObjects.count(entry.object.get());
        if (isMoved) {
            entry.object->SetDirty(true);
            inBlock = true;
        } else if (inBlock) {
            if (entry.object)
                entry.object->SetDirty(true);
            break;
        }
    }
    // From here on items shows the new order, being a reference to this vector, so whatever needs
    // the old one comes first.
    list.items = std::move(reordered);
    Ordering::Regroup(list);
    return true;
}

using EntryPredicate = bool (*)(const VodListObj&);
using ObjectOperation = bool (*)(MyObject&);

bool ObjectIsValidForReverseColumn(const VodListObj& entry)
{
    return (entry.flags & SelectedBit) && entry.object && entry.object->ObjectName() == ObjectTypes::ContinuousSatinLike;
}

bool ObjectIsValidForReverseLine(const VodListObj& entry)
{
    if (!(entry.flags & SelectedBit) || !entry.object || entry.object->ObjectName() != ObjectTypes::Area)
        return false;
    const auto* area = dynamic_cast<const ShapeListObjects::SArea*>(entry.object.get());
    return area && area->HasLine() && !area->HasFill();
}

bool AnyEntryQualifies(const CVodList& list, EntryPredicate predicate)
{
    for (const VodListObj& entry : list.items)
        if (predicate(entry))
            return true;
    return false;
}

// Each qualifying object is reversed on a clone first: one the operation refuses (a
// column whose rails differ in length) keeps its object and counts as unchanged, so an
// edit that reverses nothing leaves no undo step and answers false.
bool ReverseOp(CVodList& list, EntryPredicate predicate, ObjectOperation operation)
{
    bool reversed = false;
    for (VodListObj& entry : list.items) {
        if (!predicate(entry))
            continue;
        std::unique_ptr<MyObject> clone = entry.object->Clone();
        if (!operation(*clone))
            continue;
        // One checkpoint for the whole edit, taken at the first success while the list is still
        // unchanged.
        if (!reversed)
            list.CallCheckpointer(true);
        reversed = true;
        entry.object = std::shared_ptr<MyObject>(std::move(clone));
    }
    if (reversed)
        list.NotifyChanged(PointsChanged);
    return reversed;
}

} // namespace

namespace Ordering {

bool Regroup(CVodList& list)
{
    VodItems& items = list.items;
    std::vector<GroupRun> runs;
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string& name = items[i].groupName;
        if (name.empty())
            continue;
        // Extends the last run only if it ends right here; an unnamed entry or another group in
        // between makes a second run of the same name.
        if (!runs.empty() && runs.back().end == i && runs.back().name == name) {
            runs.back().end = i + 1;
            continue;
        }
        runs.push_back({i, i + 1, name, false, {}});
    }
    std::unordered_set<std::string> inUse;
    // Names a, a, none, a, b, b, a, a make runs of 2, 1, 2 and 2: the first a run keeps its name,
    // the single a loses it, b stays, and the last run gets a new UUID name. Singles are not
    // entered in inUse, so a longer run after one can still keep the name.
    for (GroupRun& run : runs) {
        if (run.end - run.first == 1) {
            run.rename = true;
            continue;
        }
        if (inUse.insert(run.name).second)
            continue;
        run.rename = true;
        run.newName = QorSoftware::UuidAsHexString(QorSoftware::EUUIDMethodPlatform);
        inUse.insert(run.newName);
    }
    bool changed = false;
    for (const GroupRun& run : runs) {
        if (!run.rename)
            continue;
        for (size_t i = run.first; i < run.end; ++i)
            if (items[i].groupName != run.newName) {
                items[i].groupName = run.newName;
                changed = true;
            }
    }
    return changed;
}

bool ReorderObjects(CVodList& list, const std::set<uint32_t>& indexes, int32_t target)
{
    if (!ReorderObjectsImpl(list, indexes, target, [&list] { list.CallCheckpointer(true); }))
        return false;
    // Done after the swap and before the notification, so whoever is notified finds the list
    // already adjusted.
    EnsureSpecialCommandPositions(list);
    EnsureSelectedAreVisible(list);
    list.NotifyChanged(ListChanged);
    return true;
}

} // namespace Ordering

// These queries use the same entry tests as the edits, but the operation can still refuse an
// object, so true does not promise that reversing changes anything.
bool CanReverseColumnSideToSide(const CVodList& list) { return AnyEntryQualifies(list, ObjectIsValidForReverseColumn); }
bool CanReverseColumnEndToEnd(const CVodList& list) { return AnyEntryQualifies(list, ObjectIsValidForReverseColumn); }
bool CanReverseLine(const CVodList& list) { return AnyEntryQualifies(list, ObjectIsValidForReverseLine); }

bool ReverseColumnSideToSide(CVodList& list)
{
    return ReverseOp(list, ObjectIsValidForReverseColumn, &ShapeListObjects::ReverseColumnSideToSide);
}

bool ReverseColumnEndToEnd(CVodList& list)
{
    return ReverseOp(list, ObjectIsValidForReverseColumn, &ShapeListObjects::ReverseColumnEndToEnd);
}

bool ReverseLine(CVodList& list) { return ReverseOp(list, ObjectIsValidForReverseLine, &ShapeListObjects::ReverseOutline); }

} // namespace QorSoftware::VodApp
