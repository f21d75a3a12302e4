/*
 * Groups and ungroups the selected entries and tells whether a set of indexes is exactly one
 * group. Grouping gathers the selected entries at the place of the first one and inserts colour
 * changes so that the moved and the remaining objects keep their threads. It works on a copy that
 * replaces the list's entries at the end. Changes to the list are preceded by a call to the
 * checkpointer and followed by a notification; a test-only run does neither.
 */
#include "VodApp/VodListGroups.h"

#include "VodApp/VodListOrdering.h"
#include "CanFileManager/DesignObjects1.h"
#include "Fundamentals/Uuid.h"

#include <stdexcept>


namespace QorSoftware::VodApp {

namespace {

using OptThread = QorSoftware::optional<Qh4::CEmbThread>;

// The entry must be a colour change with an object, because the cast is unchecked.
Qh4::CEmbThread ThreadOfColourEntry(const VodListObj& entry)
{
    return static_cast<const ShapeListObjects::SColourStitch&>(*entry.object).GetEmbThread();
}

// No current thread counts as different, so a colour change is then inserted.
bool SameThreadForGrouping(const OptThread& current, const Qh4::CEmbThread& wanted)
{
    return current && Qh4::Equal_Simple(*current, wanted, true);
}

// A colour change to the thread, at the first point of the object it goes before.
VodListObj ColourChangeBefore(const VodListObj& entry, const Qh4::CEmbThread& thread, uint32_t flags,
                              const std::string& groupName)
{
    // The origin serves when there is no object or it has no first point.
    ShapeListObjects::PointI at{0, 0};
    if (entry.object)
        if (const ShapeListObjects::PointI* first = entry.object->GetFirstPoint(nullptr))
            at = *first;
    VodListObj colour;
    colour.flags = flags;
    colour.object = std::make_shared<ShapeListObjects::SColourStitch>(at, thread);
    colour.groupName = groupName;
    return colour;
}

void CheckDryRun(EDryRun dryRun)
{
    if (dryRun != EDryRun::Perform && dryRun != EDryRun::TestOnly)
        throw std::runtime_error("Unknown dry run mode");
}

struct RememberedSelected {
    VodListObj entry;
    OptThread thread;
};

} // namespace

namespace Groups {

bool GroupSelecteds(CVodList& list, EDryRun dryRun, const QorSoftware::optional<std::string>& name)
{
    CheckDryRun(dryRun);
    if (dryRun == EDryRun::Perform)
        return Testing::GroupSelectedsByTrial(list, dryRun, name);
    // Menus ask this at every validation: the answer without copying the list. The
    // trial below stays its oracle.
    const VodListObj* first = nullptr;
    bool allInFirstGroup = true;
    size_t selected = 0;
    for (const VodListObj& entry : list.items) {
        if (!(entry.flags & SelectedBit))
            continue;
        ++selected;
        if (!first)
            first = &entry;
        else if (entry.groupName != first->groupName)
            allInFirstGroup = false;
    }
    // Two selected entries both in group A give false; one in A and one ungrouped give true.
    // Ungrouped entries share an empty name, which does not count as a group.
    if (first && !first->groupName.empty() && allInFirstGroup)
        return false;
    return selected >= 2;
}

// Rebuilds the list in passes: remember each object's thread, gather the selection, restore
// threads, drop needless colour changes. With A and B selected, red, A, X, blue, B is gathered to
// red, A, blue, B, X, blue. X was red, so a red change goes before it, and the last blue is
// dropped: red, A, blue, B, red, X.
bool Testing::GroupSelectedsByTrial(CVodList& list, EDryRun dryRun, const QorSoftware::optional<std::string>& name)
{
    CheckDryRun(dryRun);
    VodItems work = list.items;
    // Without a given name the group gets a fresh UUID as its name.
    const std::string groupName = name ? *name : QorSoftware::UuidAsHexString(QorSoftware::EUUIDMethodPlatform);

    // A selection that already lies in one group is no new group.
    {
        const VodListObj* first = nullptr;
        bool allInFirstGroup = true;
        for (const VodListObj& entry : work) {
            if (!(entry.flags & SelectedBit))
                continue;
            if (!first)
                first = &entry;
            else if (entry.groupName != first->groupName)
                allInFirstGroup = false;
        }
        if (first && !first->groupName.empty() && allInFirstGroup)
            return false;
    }

    std::vector<RememberedSelected> selected;
    VodListObjBuffer others(work.size());
    // The entries move between vectors below, so an object's address, not its index, leads back to
    // its remembered thread.
    std::unordered_map<const VodListObj*, OptThread> otherThreads;
    std::unordered_map<const MyObject*, const VodListObj*> otherByObject;
    otherThreads.reserve(work.size());
    otherByObject.reserve(work.size());
    OptThread current;
    for (VodListObj& entry : work) {
        entry.flags &= ~GroupMoveBit;
        const bool colour = IsColourChange(entry);
        // Updated before the entry is remembered, so a selected colour change is stored with its
        // own thread.
        if (colour)
            current = ThreadOfColourEntry(entry);
        if (entry.flags & SelectedBit) {
            // The first selected entry stays unmarked: it keeps its place and the marked ones are
            // gathered behind it.
            if (!selected.empty())
                entry.flags |= GroupMoveBit;
            selected.push_back({entry, current});
        } else if (!colour) {
            const VodListObj* copy = others.Add(entry);
            otherThreads.emplace(copy, current);
            if (copy->object)
                otherByObject.emplace(copy->object.get(), copy);
        }
    }
    // Leaves before the checkpointer is called, so a selection too small to group causes no undo
    // step.
    if (selected.size() < 2)
        return false;
    if (dryRun == EDryRun::Perform)
        list.CallCheckpointer(true);

    // The group is rebuilt at the first selected entry; the others leave their places.
    VodItems grouped;
    grouped.reserve(work.size() + selected.size() + 2);
    const MyObject* firstObject = selected.front().entry.object.get();
    bool built = false;
    for (VodListObj& entry : work) {
        if (entry.flags & GroupMoveBit)
            continue;
        if (built || entry.object.get() != firstObject) {
            grouped.push_back(std::move(entry));
            continue;
        }
        built = true;
        entry.groupName = groupName;
        grouped.push_back(std::move(entry));
        current = selected.front().thread;
        for (size_t i = 1; i < selected.size(); ++i) {
            RememberedSelected& member = selected[i];
            // Cleared before the flags are copied to an inserted colour change, which would
            // otherwise carry the bit as well.
            member.entry.flags &= ~GroupMoveBit;
            const bool colour = IsColourChange(member.entry);
            // With a red first entry and members blue, blue, red, a change goes before the first
            // blue and before the red one. A member that had no colour change before it has no
            // thread and gets none.
            if (!colour && member.thread && !SameThreadForGrouping(current, *member.thread)) {
                grouped.push_back(ColourChangeBefore(member.entry, *member.thread, member.entry.flags, groupName));
                current = member.thread;
            }
            member.entry.groupName = groupName;
            if (colour)
                current = ThreadOfColourEntry(member.entry);
            grouped.push_back(std::move(member.entry));
        }
    }

    // Every other object gets back the thread it had.
    VodItems restored;
    restored.reserve(grouped.size() + otherThreads.size());
    // The gathered order has new colour changes, so the current thread is tracked again from the
    // start.
    current.reset();
    for (VodListObj& entry : grouped) {
        if (IsColourChange(entry)) {
            current = ThreadOfColourEntry(entry);
        } else if (entry.object) {
            const auto found = otherByObject.find(entry.object.get());
            if (found != otherByObject.end()) {
                const OptThread& remembered = otherThreads[found->second];
                if (current && remembered && !Qh4::Equal_Simple(*current, *remembered, true)) {
                    // This change belongs to an object outside the new group, so it gets neither
                    // flags nor a group name.
                    restored.push_back(ColourChangeBefore(entry, *remembered, 0, std::string()));
                    current = remembered;
                }
            }
        }
        restored.push_back(std::move(entry));
    }

    // Only the last of consecutive colour changes stays, none at the end.
    VodItems cleaned;
    cleaned.reserve(restored.size());
    for (VodListObj& entry : restored) {
        // A colour change directly followed by another colours nothing, so the later one takes its
        // place.
        if (IsColourChange(entry) && !cleaned.empty() && IsColourChange(cleaned.back()))
            cleaned.back() = std::move(entry);
        else
            cleaned.push_back(std::move(entry));
    }
    while (!cleaned.empty() && IsColourChange(cleaned.back()))
        cleaned.pop_back();

    // Until here the passes changed copies, so a test-only run leaves the list's entries as they
    // were.
    if (dryRun == EDryRun::Perform) {
        list.items = std::move(cleaned);
        Ordering::Regroup(list);
        list.NotifyChanged(GroupsChanged);
    }
    return true;
}

bool UngroupSelecteds(CVodList& list, EDryRun dryRun)
{
    CheckDryRun(dryRun);
    if (list.items.empty())
        return false;
    // The names are collected first because a group is dissolved as a whole: one selected entry of
    // three in group A clears the name of all three.
    std::set<std::string> names;
    for (const VodListObj& entry : list.items)
        if ((entry.flags & SelectedBit) && !entry.groupName.empty())
            names.insert(entry.groupName);
    bool changed = false;
    for (VodListObj& entry : list.items) {
        if (entry.groupName.empty() || !names.count(entry.groupName))
            continue;
        // The first match settles a test-only run before anything changes. Otherwise the
        // checkpointer is called once, ahead of the first cleared name.
        if (!changed) {
            if (dryRun == EDryRun::TestOnly)
                return true;
            list.CallCheckpointer(true);
            changed = true;
        }
        entry.groupName.clear();
    }
    if (changed) {
        list.NotifyChanged(GroupsChanged);
        Ordering::Regroup(list);
    }
    return changed;
}

// Compares how many entries the indexes cover with how many carry the name. For a group at 2, 3
// and 5, the indexes 2 and 3 give 2 against 3, so false; all three give true. The set keeps an
// index from counting twice.
bool IsOnlyWholeGroup(const CVodList& list, const std::set<uint32_t>& indexes)
{
    const std::string* name = nullptr;
    size_t indexed = 0;
    for (const uint32_t index : indexes) {
        // Indexes past the end are ignored and do not make the answer false.
        if (index >= list.items.size())
            continue;
        const std::string& own = list.items[index].groupName;
        if (own.empty() || (name && own != *name))
            return false;
        name = &own;
        ++indexed;
    }
    // No name means that no index lay inside the list.
    if (!name)
        return false;
    size_t all = 0;
    for (const VodListObj& entry : list.items)
        if (entry.groupName == *name)
            ++all;
    return all == indexed;
}

} // namespace Groups

} // namespace QorSoftware::VodApp
