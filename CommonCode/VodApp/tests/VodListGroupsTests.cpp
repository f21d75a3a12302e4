/*
 * Checks grouping, ungrouping, regrouping, reordering and reversing of list entries. The tests
 * compare kinds, group names and object identity before and after a call, because entries move and
 * colour changes may be added or dropped on the way. Two rules run through the file: an object
 * keeps its thread when it is grouped, and a refused or dry call changes nothing and takes no
 * checkpoint. Reversing replaces objects by changed clones, so a copy of the list made earlier
 * keeps the old points. The last test compares the quick dry run with a full trial on random
 * lists.
 */
#include "VodApp/VodListGroups.h"
#include "VodApp/VodListOrdering.h"

#include "VodApp/tests/VodTestObjects.h"
#include "CanFileManager/DesignObjectsReverse.h"
#include "CanFileManager/DesignObjectsSatinLike.h"
#include "CanFileManager/DesignObjectsSatinType.h"

#include <gtest/gtest.h>

#include <random>

using namespace QorSoftware::VodApp;
using namespace VodTest;

namespace {

// The red value serves as the thread's label, so a test can tell which colour change stands where
// after a move. The list takes over the new object.
void AddColour(CVodList& list, uint8_t red)
{
    list.push_back(new SColourStitch(PointI{0, 0}, Thread(red)));
}

// Adds a run 10 units long that starts at x. The flags and the group name are set on the last
// entry afterwards, because push_back is given just the object here.
void AddRun(CVodList& list, int32_t x, uint32_t flags = 0, const std::string& group = {})
{
    list.push_back(RunAt(x, 0, x + 10, 0).release());
    list.items.back().flags = flags;
    list.items.back().groupName = group;
}

uint8_t RedOf(const VodListObj& entry)
{
    return dynamic_cast<const SColourStitch&>(*entry.object).GetEmbThread().colours.at(0).rgb & 0xFFu;
}

// The thread each entry is sewn with (0 before the first colour change).
std::vector<int> ThreadsOfObjects(const CVodList& list)
{
    std::vector<int> threads;
    // Carries the latest colour forward: colour 200, two runs, colour 30 and one run give {200,
    // 200, 30}. Comparing such lists shows whether an object changed its thread, even when colour
    // changes were added or removed.
    int current = 0;
    for (const VodListObj& e : list.items) {
        if (IsColourChange(e))
            current = RedOf(e);
        else
            threads.push_back(current);
    }
    return threads;
}

bool NoColourChangesInARowOrAtTheEnd(const CVodList& list)
{
    for (size_t i = 1; i < list.items.size(); ++i)
        if (IsColourChange(list.items[i]) && IsColourChange(list.items[i - 1]))
            return false;
    // An empty list passes. It has to be tested first, because back() needs an entry.
    return list.items.empty() || !IsColourChange(list.items.back());
}

// Makes these indexes the whole selection and leaves the other flags as they are. The indexes must
// lie inside the list.
void SelectOnly(CVodList& list, const std::vector<size_t>& indexes)
{
    for (VodListObj& e : list.items)
        e.flags &= ~SelectedBit;
    for (size_t i : indexes)
        list.items[i].flags |= SelectedBit;
}

} // namespace

TEST(VodListGroups, GroupingNeedsTwoSelectedEntriesOutsideOneGroup)
{
    CVodList list = MakeList("CRRRR");
    list.items[1].groupName = list.items[2].groupName = list.items[3].groupName = "g";
    CheckpointCount checkpoints;
    checkpoints.Install(list);
    const auto before = GroupNamesOf(list);
    // The selections are a single entry, part of a group, a whole group and nothing. None of them
    // gives a new group, and the dry run and the real run must agree on that.
    for (const std::vector<size_t>& selection : {std::vector<size_t>{4}, {1, 2}, {1, 2, 3}, {}})
        for (EDryRun mode : {EDryRun::TestOnly, EDryRun::Perform}) {
            SelectOnly(list, selection);
            EXPECT_FALSE(Groups::GroupSelecteds(list, mode)) << selection.size();
        }
    EXPECT_EQ(GroupNamesOf(list), before);
    EXPECT_EQ(checkpoints.count, 0);
    // A mode outside the enum is a programming mistake and throws, unlike a selection that cannot
    // be grouped, which returns false.
    EXPECT_THROW(Groups::GroupSelecteds(list, EDryRun(2)), std::runtime_error);
    EXPECT_THROW(Groups::UngroupSelecteds(list, EDryRun(-1)), std::runtime_error);
}

TEST(VodListGroups, GroupingInsertsColourChangesSoEveryObjectKeepsItsThread)
{
    // Red A, unselected B, blue D: A, blue, D form the group, red comes back before B.
    CVodList list;
    AddColour(list, 200);
    AddRun(list, 0, SelectedBit);
    AddRun(list, 100);
    AddColour(list, 30);
    AddRun(list, 200, SelectedBit);
    // Holding the objects lets the test recognise them by identity after they have changed places.
    const auto a = list.items[1].object, b = list.items[2].object, d = list.items[4].object;
    CheckpointCount checkpoints;
    checkpoints.Install(list);
    NotifyLog log;
    log.Install(list);

    // The dry run must answer true for a selection that can be grouped and yet leave the kinds,
    // the checkpoint count and the notices untouched.
    EXPECT_TRUE(Groups::GroupSelecteds(list, EDryRun::TestOnly, std::string("G")));
    EXPECT_EQ(KindsOf(list), "CRRCR");
    EXPECT_EQ(checkpoints.count, 0);
    EXPECT_TRUE(log.changes.empty());

    ASSERT_TRUE(Groups::GroupSelecteds(list, EDryRun::Perform, std::string("G")));
    // Red, A, B, blue, D becomes red, A, blue, D, red, B. D moves up behind A and brings its blue
    // along, and the second red is inserted because B would be sewn blue without it. That makes
    // six entries out of five.
    ASSERT_EQ(KindsOf(list), "CRCRCR");
    EXPECT_EQ(list.items[1].object, a);
    EXPECT_EQ(list.items[3].object, d);
    EXPECT_EQ(list.items[5].object, b);
    EXPECT_EQ(RedOf(list.items[2]), 30);
    EXPECT_EQ(RedOf(list.items[4]), 200);
    // The blue colour change inside the group carries the group name as well, so the group is one
    // unbroken run from 1 to 3. The opening colour and the returning red stay outside.
    EXPECT_EQ(GroupNamesOf(list), (std::vector<std::string>{"", "G", "G", "G", "", ""}));
    EXPECT_EQ(ThreadsOfObjects(list), (std::vector<int>{200, 30, 200}));
    EXPECT_TRUE(NoColourChangesInARowOrAtTheEnd(list));
    // No entry may keep GroupMoveBit once the grouping is done.
    for (const VodListObj& e : list.items)
        EXPECT_FALSE(e.flags & GroupMoveBit);
    // The dry run before took no checkpoint, so this one belongs to the real call, and the whole
    // regrouping is a single undo step with a single notice.
    EXPECT_EQ(checkpoints.count, 1);
    EXPECT_EQ(log.changes, (std::vector<uint32_t>{GroupsChanged}));
}

TEST(VodListGroups, GroupingLeavesNoColourChangesInARowNorAtTheEnd)
{
    // Red A, blue B, a trailing green: the old blue and green go, the group stays.
    CVodList list;
    list.SetCheckpointer(NoCheckpointer);
    AddColour(list, 200);
    AddRun(list, 0, SelectedBit);
    AddColour(list, 30);
    AddRun(list, 100, SelectedBit);
    AddColour(list, 90);
    ASSERT_TRUE(Groups::GroupSelecteds(list, EDryRun::Perform));
    // Of five entries, four remain: red, A, blue, B. The trailing green coloured no object and is
    // gone, and there is just one blue between A and B.
    EXPECT_EQ(KindsOf(list), "CRCR");
    EXPECT_TRUE(NoColourChangesInARowOrAtTheEnd(list));
    EXPECT_EQ(ThreadsOfObjects(list), (std::vector<int>{200, 30}));
    EXPECT_EQ(list.items[1].groupName.size(), 32u); // a new UUID name
    // The name sits on both objects, so the colour change between them has not split the group.
    EXPECT_EQ(list.items[3].groupName, list.items[1].groupName);
}

TEST(VodListGroups, GroupingPartOfAGroupRegroupsWhatRemains)
{
    struct Case {
        std::vector<size_t> oldMembers;
        std::vector<size_t> selected;
        std::vector<std::string> expected; // "old", "new", "" or "other" (another new name)
    };
    // The selected entries are gathered at the first of them. In the first case 6 moves up behind
    // 2, giving C 1 2 6 3 4 5: old member 1 now stands alone, while 3 and 4 stay together. In the
    // second the order is C 1 2 3 6 4 5, which splits the old group into 1, 2 and 4, 5.
    const Case cases[] = {
        // The old group's lone remaining member loses the name.
        {{1, 2, 3, 4}, {2, 6}, {"", "", "new", "new", "old", "old", ""}},
        // Two runs remain: the first keeps the name, the second gets another.
        {{1, 2, 3, 4, 5}, {3, 6}, {"", "old", "old", "new", "new", "other", "other"}},
    };
    for (const Case& c : cases) {
        // One colour change in front of six runs means that no thread has to be restored, so the
        // size stays at 7 and the expected names match the entries one to one.
        CVodList list = MakeList("CRRRRRR");
        for (size_t i : c.oldMembers)
            list.items[i].groupName = "old";
        SelectOnly(list, c.selected);
        ASSERT_TRUE(Groups::GroupSelecteds(list, EDryRun::Perform, std::string("new")));
        ASSERT_EQ(list.items.size(), c.expected.size());
        // In the case that uses "other", the last entry belongs to the second run, so its name is
        // the sample that the other members are compared with.
        const std::string other = list.items.back().groupName;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            const std::string& e = c.expected[i];
            if (e == "other") {
                EXPECT_FALSE(other.empty());
                EXPECT_NE(other, "old");
                EXPECT_EQ(list.items[i].groupName, other);
            } else {
                EXPECT_EQ(list.items[i].groupName, e) << i;
            }
        }
    }
}

TEST(VodListGroups, OddGroupNamesAndLargeGroups)
{
    CVodList list = MakeList("CRR");
    SelectOnly(list, {1, 2});
    // About a million characters, to show that a given name is stored unshortened.
    const std::string huge(1 << 20, 'x');
    ASSERT_TRUE(Groups::GroupSelecteds(list, EDryRun::Perform, huge));
    EXPECT_EQ(list.items[2].groupName, huge);
    CVodList empty = MakeList("CRR");
    SelectOnly(empty, {1, 2});
    // A name that is given but empty is used as it stands and no new one is made up, so the call
    // succeeds and the entries still belong to no group.
    EXPECT_TRUE(Groups::GroupSelecteds(empty, EDryRun::Perform, std::string()));
    EXPECT_EQ(GroupNamesOf(empty), (std::vector<std::string>(3)));

    CVodList big;
    big.SetCheckpointer(NoCheckpointer);
    AddColour(big, 1);
    for (int i = 0; i < 100000; ++i)
        AddRun(big, i, 0, "big");
    std::set<uint32_t> all;
    // The colour change is entry 0, so the members are 1 to 100000.
    for (uint32_t i = 1; i <= 100000; ++i)
        all.insert(i);
    EXPECT_TRUE(Groups::IsOnlyWholeGroup(big, all));
    // One selected member is enough to dissolve the group; the last entry is checked because it is
    // farthest from the selected one.
    big.items[5].flags |= SelectedBit;
    EXPECT_TRUE(Groups::UngroupSelecteds(big, EDryRun::Perform));
    EXPECT_TRUE(big.items[100000].groupName.empty());
}

TEST(VodListGroups, UngroupingDissolvesEveryTouchedGroup)
{
    CVodList list = MakeList("CRRRR");
    list.items[1].groupName = list.items[2].groupName = "g";
    list.items[3].groupName = list.items[4].groupName = "h";
    CheckpointCount checkpoints;
    checkpoints.Install(list);
    NotifyLog log;
    log.Install(list);

    // The selected colour change belongs to no group, so there is nothing to dissolve, and the
    // refused call must not leave a checkpoint.
    SelectOnly(list, {0});
    EXPECT_FALSE(Groups::UngroupSelecteds(list, EDryRun::Perform));
    EXPECT_EQ(checkpoints.count, 0);

    // Only the second member of g is selected. Entry 1 has to lose the name too, while h, which
    // has no selected member, keeps its own.
    SelectOnly(list, {2});
    EXPECT_TRUE(Groups::UngroupSelecteds(list, EDryRun::TestOnly));
    EXPECT_EQ(list.items[1].groupName, "g");
    EXPECT_EQ(checkpoints.count, 0);
    EXPECT_TRUE(Groups::UngroupSelecteds(list, EDryRun::Perform));
    EXPECT_EQ(GroupNamesOf(list), (std::vector<std::string>{"", "", "", "h", "h"}));
    EXPECT_EQ(checkpoints.count, 1);
    EXPECT_EQ(log.changes, (std::vector<uint32_t>{GroupsChanged}));

    CVodList none;
    EXPECT_FALSE(Groups::UngroupSelecteds(none, EDryRun::TestOnly));
}

TEST(VodListGroups, IsOnlyWholeGroupWantsEveryMemberOfOneGroup)
{
    CVodList list = MakeList("CRRRR");
    list.items[1].groupName = list.items[2].groupName = "g";
    list.items[3].groupName = list.items[4].groupName = "h";
    // The set has to hold every member of one group and no other entry of the list. Thus {1} falls
    // short, {0, 1, 2} has an outsider, {1, 2, 3} touches two groups, and {99} leaves nothing once
    // the index beyond the list is ignored.
    EXPECT_FALSE(Groups::IsOnlyWholeGroup(list, {}));
    EXPECT_TRUE(Groups::IsOnlyWholeGroup(list, {1, 2}));
    EXPECT_TRUE(Groups::IsOnlyWholeGroup(list, {1, 2, 99})); // beyond the list: ignored
    EXPECT_FALSE(Groups::IsOnlyWholeGroup(list, {1}));
    EXPECT_FALSE(Groups::IsOnlyWholeGroup(list, {0, 1, 2}));
    EXPECT_FALSE(Groups::IsOnlyWholeGroup(list, {1, 2, 3}));
    EXPECT_FALSE(Groups::IsOnlyWholeGroup(list, {99}));
}

TEST(VodListOrdering, RegroupKeepsOneRunPerName)
{
    CVodList twoRuns = MakeList("CRRRRR");
    // Entry 3 stays without a name and so parts the members into the runs 1, 2 and 4, 5. A name
    // may stand for one run only, so the first run keeps it and the second gets a new one.
    for (size_t i : {1, 2, 4, 5})
        twoRuns.items[i].groupName = "g";
    EXPECT_TRUE(Ordering::Regroup(twoRuns));
    EXPECT_EQ(twoRuns.items[1].groupName, "g");
    EXPECT_EQ(twoRuns.items[2].groupName, "g");
    EXPECT_FALSE(twoRuns.items[4].groupName.empty());
    EXPECT_NE(twoRuns.items[4].groupName, "g");
    EXPECT_EQ(twoRuns.items[5].groupName, twoRuns.items[4].groupName);

    CVodList lone = MakeList("CRR");
    lone.items[1].groupName = "g";
    EXPECT_TRUE(Ordering::Regroup(lone));
    EXPECT_TRUE(lone.items[1].groupName.empty());

    CVodList fine = MakeList("CRRR");
    fine.items[1].groupName = fine.items[2].groupName = "g";
    // False tells the caller that no name was changed; the two cases above return true because
    // they had to repair something.
    EXPECT_FALSE(Ordering::Regroup(fine));
    EXPECT_EQ(fine.items[2].groupName, "g");
}

TEST(VodListOrdering, ReorderKeepsAColourChangeFirst)
{
    CVodList list = MakeList("CRRCR");
    CheckpointCount checkpoints;
    checkpoints.Install(list);
    NotifyLog log;
    log.Install(list);

    // Moving the opening colour change with another entry leaves it in front.
    ASSERT_TRUE(Ordering::ReorderObjects(list, {0, 2}, 3));
    // The colour changes may be moved onto their objects' starts, so they are told apart by thread.
    EXPECT_EQ(KindsOf(list), "CRCRR");
    // The labels are the old indexes. C0 R1 R2 C3 R4 has become C0 R1 C3 R2 R4, so only entry 2
    // moved and the opening colour stayed, although it was part of the request.
    EXPECT_EQ(RedOf(list.items[0]), 0);
    EXPECT_EQ(RedOf(list.items[2]), 3);
    EXPECT_EQ(checkpoints.count, 1);
    EXPECT_EQ(log.changes.back(), uint32_t(ListChanged));

    // Both attempts would put a non-colour object in front.
    const auto kinds = KindsOf(list);
    // The target is the entry that the moved ones are to follow, so -1 means the front of the
    // list. The refusal leaves the checkpoint count at the 1 of the first move.
    EXPECT_FALSE(Ordering::ReorderObjects(list, {1, 3}, -1));
    EXPECT_EQ(KindsOf(list), kinds);
    EXPECT_EQ(checkpoints.count, 1);
}

TEST(VodListOrdering, ReorderRefusesBadRequestsUnchanged)
{
    struct Case {
        std::set<uint32_t> indexes;
        int32_t target;
    };
    // With five entries, valid indexes run from 0 to 4 and valid targets from -1 to 4. One bad
    // index spoils the whole request, even next to a good one. Entry 1 already follows entry 0, so
    // that request would move nothing and is refused as well.
    const Case cases[] = {
        {{1, 7}, 2}, // a stale row past the end
        {{1, 5}, 2}, // at the end
        {{}, 2},     // nothing to move
        {{1}, -2},   {{1}, 5},
        {{1}, 0},    // already there
        {{4}, 4},
    };
    for (const Case& c : cases) {
        CVodList list = MakeList("CRRRR");
        // Plain pointers are enough for comparing identity, and they show that the order is
        // unchanged, not just the kinds.
        std::vector<const MyObject*> before;
        for (const VodListObj& e : list.items)
            before.push_back(e.object.get());
        CheckpointCount checkpoints;
        checkpoints.Install(list);
        EXPECT_FALSE(Ordering::ReorderObjects(list, c.indexes, c.target)) << c.target;
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(list.items[i].object.get(), before[i]);
        EXPECT_EQ(checkpoints.count, 0);
    }
    // The last valid target moves to the end.
    CVodList list = MakeList("CRRRR");
    const auto moved = list.items[1].object;
    EXPECT_TRUE(Ordering::ReorderObjects(list, {1}, 4));
    EXPECT_EQ(list.items[4].object, moved);
}

TEST(VodListOrdering, ReorderGivesMovedEntriesTheGroupTheyJoinOrLeave)
{
    // The new orders are C 1 4 5 2 3 for the entries dropped inside g, C 4 5 1 2 3 for the whole
    // group, C 2 3 4 5 1 for the member that leaves, and C 2 1 3 4 5 for the move inside g. The
    // expected names follow these positions.
    struct Case {
        std::set<uint32_t> indexes;
        int32_t target;
        std::vector<std::string> expected;
    };
    // Entries 1 to 3 form group g in "CRRRRR".
    const Case cases[] = {
        // Dropped between two members: they join.
        {{4, 5}, 1, {"", "g", "g", "g", "g", "g"}},
        // The whole group moved keeps its name.
        {{1, 2, 3}, 5, {"", "", "", "g", "g", "g"}},
        // Part of the group moved away leaves it.
        {{1}, 5, {"", "g", "g", "", "", ""}},
        // Within its own group, the name stays.
        {{1}, 2, {"", "g", "g", "g", "", ""}},
    };
    for (const Case& c : cases) {
        CVodList list = MakeList("CRRRRR");
        for (size_t i : {1, 2, 3})
            list.items[i].groupName = "g";
        ASSERT_TRUE(Ordering::ReorderObjects(list, c.indexes, c.target));
        EXPECT_EQ(GroupNamesOf(list), c.expected) << c.target;
    }
}

TEST(VodListOrdering, ReorderMarksTheEntriesAroundTheMoveDirty)
{
    CVodList list = MakeList("CRRRRR");
    // Objects may be dirty from being made, so the flag is cleared first; what is set afterwards
    // comes from the reorder.
    for (VodListObj& e : list.items)
        e.object->SetDirty(false);
    ASSERT_TRUE(Ordering::ReorderObjects(list, {1}, 3));
    // Old order C 1 2 3 4 5, new C 2 3 1 4 5: 2 followed the moved 1, 4 follows it now.
    // (The colour change is moved onto the new first object's start, so it is left out.)
    std::vector<bool> dirty;
    for (size_t i = 1; i < list.items.size(); ++i)
        dirty.push_back(list.items[i].object->IsDirty());
    // In the order 2 3 1 4 5, entries 3 and 5 still follow the same neighbour and stay clean.
    // Entries 2, 1 and 4 have a new one in front of them and must be dirty.
    EXPECT_EQ(dirty, (std::vector<bool>{true, false, true, true, false}));
}

TEST(VodListOrdering, ReverseLineTakesOnlySelectedOutlineOnlyAreas)
{
    CVodList list = MakeList("C");
    list.push_back(SquareAreaWithHoles(0, 100, 0, true).release());
    list.push_back(SquareAreaWithHoles(200, 100, 0, false).release());
    list.push_back(SquareAreaWithHoles(400, 100, 0, false).release());
    // Entry 1 has a fill, entry 2 is outline only, and both are selected; entry 3 is outline only
    // but not selected. Just entry 2 meets both conditions.
    list.items[1].flags = list.items[2].flags = SelectedBit;
    const auto filled = list.items[1].object, line = list.items[2].object, unselected = list.items[3].object;
    CheckpointCount checkpoints;
    checkpoints.Install(list);
    NotifyLog log;
    log.Install(list);

    EXPECT_TRUE(CanReverseLine(list));
    // An area is no satin column, so both column operations refuse this selection and take no
    // checkpoint.
    EXPECT_FALSE(CanReverseColumnEndToEnd(list));
    EXPECT_FALSE(ReverseColumnEndToEnd(list));
    EXPECT_FALSE(ReverseColumnSideToSide(list));
    EXPECT_EQ(checkpoints.count, 0);
    ASSERT_TRUE(ReverseLine(list));
    // The filled area must remain the very same object, while the line is replaced by a reversed
    // clone.
    EXPECT_EQ(list.items[1].object, filled);
    EXPECT_NE(list.items[2].object, line);
    EXPECT_EQ(list.items[3].object, unselected);
    EXPECT_EQ(checkpoints.count, 1);
    EXPECT_EQ(log.changes, (std::vector<uint32_t>{PointsChanged}));

    // The filled area is now the only one selected, so there is no line to reverse, and both the
    // query and the operation return false.
    list.items[2].flags = 0;
    EXPECT_FALSE(CanReverseLine(list));
    EXPECT_FALSE(ReverseLine(list));
}

namespace {

// A satin column of three rungs inside the satin-like wrapper, its rails x = 0 and
// x = 100 a rung each: unequal rails when `extraPoint` adds a lone point to the first.
std::unique_ptr<MyObject> WrappedColumn(int32_t y, bool extraPoint)
{
    // The points alternate between the rails, x = 0 first and then x = 100. The six points give
    // three to each rail, and the extra one makes it four against three.
    std::vector<PointI> points{{0, y}, {100, y}, {0, y + 50}, {100, y + 50}, {0, y + 100}, {100, y + 100}};
    if (extraPoint)
        points.push_back({0, y + 150});
    // Built after the extra point is added, so that there is one type for each of the six or seven
    // points.
    const std::vector<ECurvePointType> types(points.size(), ECurvePointType::CornerPoint);
    auto column = std::make_unique<SContinuousSatin>();
    column->SetSatinPoints(points.data(), types.data(), int32_t(points.size()));
    return std::make_unique<SContinuousSatinLike>(std::move(column));
}

// Returns a copy of the points of the column inside the wrapper, which stays valid when the object
// is replaced later. An object of another kind makes the casts throw.
std::vector<PointI> ColumnPointsOf(const MyObject& wrapper)
{
    const auto& column = dynamic_cast<const SContinuousSatinBase&>(*dynamic_cast<const SContinuousSatinLike&>(wrapper).GetOneObj());
    return std::vector<PointI>(column.GetPoints(), column.GetPoints() + column.GetCount());
}

std::vector<PointI> ReversedCopyOf(const MyObject& wrapper, bool (*reverse)(MyObject&))
{
    // Works on a clone, so the object in the list keeps its points and the result can serve as the
    // expected value. EXPECT is used because ASSERT would need a function that returns void.
    std::unique_ptr<MyObject> copy = wrapper.Clone();
    EXPECT_TRUE(reverse(*copy));
    return ColumnPointsOf(*copy);
}

} // namespace

// Real satin columns in their wrapper: the selected ones get reversed clones (the
// undo snapshot's objects keep their points), and a column the operation refuses
// (rails of different lengths cannot change places) is left alone and, alone,
// changes nothing: no checkpoint, no notice, false.
TEST(VodListOrdering, ReversingRealColumnsReplacesOnlyTheColumnsThatChange)
{
    using Reverse = bool (*)(CVodList&);
    using ObjectReverse = bool (*)(MyObject&);
    struct Case {
        const char* name;
        Reverse listReverse;
        ObjectReverse objectReverse;
        // Whether the operation can change the column of unequal rails: end to end can, side to
        // side cannot.
        bool unequalReversed;
    };
    const Case cases[] = {
        {"side to side", &ReverseColumnSideToSide, &ShapeListObjects::ReverseColumnSideToSide, false},
        {"end to end", &ReverseColumnEndToEnd, &ShapeListObjects::ReverseColumnEndToEnd, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVodList list = MakeList("C");
        list.push_back(WrappedColumn(0, false).release());
        list.push_back(WrappedColumn(300, true).release());
        list.push_back(WrappedColumn(600, false).release());
        list.items[1].flags = list.items[2].flags = SelectedBit;
        // Copying the list copies the entries but shares their objects, as an undo snapshot would.
        // A reversal in place would therefore show up in the snapshot too.
        const CVodList snapshot = list;
        const std::vector<PointI> before = ColumnPointsOf(*list.items[1].object);
        const std::vector<PointI> unequalBefore = ColumnPointsOf(*list.items[2].object);
        CheckpointCount checkpoints;
        checkpoints.Install(list);
        NotifyLog log;
        log.Install(list);

        EXPECT_TRUE(CanReverseColumnSideToSide(list));
        EXPECT_TRUE(CanReverseColumnEndToEnd(list));
        EXPECT_FALSE(CanReverseLine(list));
        const std::vector<PointI> expected = ReversedCopyOf(*list.items[1].object, c.objectReverse);
        // Guards the comparison below: if the reversal left the points as they were, an operation
        // that does nothing would pass.
        ASSERT_NE(expected, before);
        ASSERT_TRUE(c.listReverse(list));
        EXPECT_EQ(ColumnPointsOf(*list.items[1].object), expected);
        EXPECT_EQ(ColumnPointsOf(*snapshot.items[1].object), before);
        // The unequal column must stay the same object when it is refused and become another one
        // when it is reversed; the next line checks the points in the same way.
        EXPECT_EQ(list.items[2].object == snapshot.items[2].object, !c.unequalReversed);
        EXPECT_EQ(ColumnPointsOf(*list.items[2].object) != unequalBefore, c.unequalReversed);
        EXPECT_EQ(list.items[3].object, snapshot.items[3].object);
        EXPECT_EQ(checkpoints.count, 1);
        EXPECT_EQ(log.changes, (std::vector<uint32_t>{PointsChanged}));

        // Only the column of unequal rails selected.
        list.items[1].flags = 0;
        // The counters start from zero again and are installed once more, so what is counted below
        // belongs to the second call alone.
        checkpoints.count = 0;
        checkpoints.Install(list);
        log.changes.clear();
        // Taken anew, because the end to end case has already replaced this object in the first
        // call and the snapshot no longer matches it.
        const auto unequal = list.items[2].object;
        EXPECT_EQ(c.listReverse(list), c.unequalReversed);
        EXPECT_EQ(list.items[2].object == unequal, !c.unequalReversed);
        EXPECT_EQ(checkpoints.count, c.unequalReversed ? 1 : 0);
        EXPECT_EQ(log.changes.size(), c.unequalReversed ? 1u : 0u);
    }
}

namespace {

// The dry run's quick answer against the grouping tried on a copy: random lists of
// colours and lines, selections and group names from a small pool.
TEST(VodListGroups, GroupDryRunAnswersAsTheTrialOnACopy)
{
    // The fixed seed gives the same 400 lists on every run, so a failing round can be repeated.
    // The raw values are cut down with a remainder because the sequence of the generator is fixed
    // by the standard, which the library's distributions do not promise.
    std::mt19937 random(226);
    // The empty name is listed twice, so about half of the entries belong to no group, and the two
    // real names often come up in several separate runs.
    const char* names[] = {"", "", "a", "b"};
    for (int round = 0; round < 400; ++round) {
        // Sizes run from 0 to 8, so the empty list is covered. The first letter is random as well,
        // so some lists do not open with a colour change.
        const int size = int(random() % 9);
        std::string kinds;
        for (int i = 0; i < size; ++i)
            kinds += random() % 4 == 0 ? 'C' : 'R';
        CVodList list = MakeList(kinds);
        for (auto& entry : list.items) {
            if (random() % 2)
                entry.flags |= SelectedBit;
            entry.groupName = names[random() % 4];
        }
        // Kept for the comparison below: neither the trial nor the quick answer may leave changed
        // flags or names in the list they were asked about.
        const VodItems before = list.items;
        const bool trial = Groups::Testing::GroupSelectedsByTrial(list, EDryRun::TestOnly);
        EXPECT_EQ(Groups::GroupSelecteds(list, EDryRun::TestOnly), trial) << kinds << " round " << round;
        ASSERT_EQ(list.items.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(list.items[i].flags, before[i].flags);
            EXPECT_EQ(list.items[i].groupName, before[i].groupName);
        }
    }
}

} // namespace
