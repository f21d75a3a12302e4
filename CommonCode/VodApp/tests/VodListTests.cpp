/*
 * Tests what a CVodList keeps for its entries: identity and sharing on copy, undo checkpoints,
 * filters, command positions, insertion points and replacement of objects on edit. Lists mostly
 * come from MakeList, which turns a string of kinds into entries, so expected indexes can be read
 * off the string. Filter tests set a Filters value through SetFilters and then read the hidden
 * flags back from the entries. Where notifications matter, a NotifyLog has to be installed before
 * the call under test, since it records only from then on.
 */
#include "VodApp/VodList.h"

#include "VodApp/tests/VodTestObjects.h"

#include <gtest/gtest.h>

using namespace QorSoftware::VodApp;
using namespace VodTest;

namespace {

std::vector<uint32_t> HiddenIndexes(const CVodList& list)
{
    std::vector<uint32_t> hidden;
    for (size_t i = 0; i < list.items.size(); ++i)
        if (list.items[i].flags & HiddenBit)
            hidden.push_back(uint32_t(i));
    return hidden;
}

// Covers the whole list and leaves the other filter fields at their defaults; for an empty list
// the last index becomes -1.
Filters AllOf(const CVodList& list)
{
    Filters f;
    f.lastIndex = int32_t(list.items.size()) - 1;
    return f;
}

} // namespace

TEST(VodList, NewListsTakeConsecutiveIdsAndCopiesKeepTheirSourcesId)
{
    // The ids are compared as neighbours, so no other list may be constructed between these two.
    CVodList a;
    CVodList b;
    EXPECT_EQ(b.id, a.id + 1);
    const CVodList copy = b;
    EXPECT_EQ(copy.id, b.id);
    CVodList assigned;
    assigned = a;
    EXPECT_EQ(assigned.id, a.id);
}

TEST(VodList, CopiesShareObjectsFiltersNotifiersAndCheckpointer)
{
    CVodList list = MakeList("CRF");
    list.items[1].groupName = "g";
    list.items[1].flags = SelectedBit | EditingBit;
    // The default is static and read at construction, so it is put back at once, before lists
    // built later can pick up false.
    CVodList::SetDefaultProcessParallel(false);
    CVodList serial;
    CVodList::SetDefaultProcessParallel(true);
    EXPECT_FALSE(serial.processParallel);
    EXPECT_TRUE(CVodList::DefaultProcessParallel());

    const CVodList copy = list;
    ASSERT_EQ(copy.items.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(copy.items[i].object.get(), list.items[i].object.get());
    EXPECT_EQ(copy.items[1].groupName, "g");
    EXPECT_EQ(copy.items[1].flags, SelectedBit | EditingBit);
    EXPECT_EQ(copy.filters, list.filters);
    EXPECT_EQ(copy.notifiers, list.notifiers);
    EXPECT_EQ(copy.checkpointer, list.checkpointer);
    const CVodList serialCopy = serial;
    EXPECT_FALSE(serialCopy.processParallel);
}

TEST(VodList, PushBackTakesOwnsClonesOrCopies)
{
    CVodList list;
    list.push_back(RunAt(0, 0, 10, 0).release());
    const auto model = RunAt(5, 5, 6, 6);
    list.push_back(*model);
    VodListObj entry{SelectedBit, list.items[0].object, "group"};
    list.push_back(entry);
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0].flags, 0u);
    EXPECT_TRUE(list.items[0].groupName.empty());
    EXPECT_NE(list.items[1].object.get(), model.get());
    EXPECT_EQ(*list.items[1].object->GetFirstPoint(nullptr), (PointI{5, 5}));
    EXPECT_EQ(list.items[2].object, list.items[0].object);
    EXPECT_EQ(list.items[2].groupName, "group");
    EXPECT_EQ(list.ColourObCount(), 0u);
    EXPECT_EQ(MakeList("CRCRC").ColourObCount(), 3u);
}

TEST(VodList, ACheckpointerArmedOnceRecordsOnlyTheFirstEdit)
{
    CVodList list = MakeList("CR");
    std::vector<std::string> undoSteps;
    list.SetCheckpointer([&] { undoSteps.push_back("Delete Selected Object(s)"); });
    const CVodList snapshot = list; // keeps the armed one
    list.CallCheckpointer(true);
    // The call with true has disarmed the list, so a checkpointer that records nothing is
    // installed for the second call; the count stays at one.
    list.SetCheckpointer(NoCheckpointer); // the next command records nothing
    list.CallCheckpointer(true);
    EXPECT_EQ(undoSteps.size(), 1u);

    // Without reset the checkpointer stays; a copy made before has its own holder.
    CVodList other = snapshot;
    other.CallCheckpointer(false);
    other.CallCheckpointer(false);
    EXPECT_EQ(undoSteps.size(), 3u);
}

TEST(VodListDeathTest, TheStandInCheckpointerAssertsInDebugBuilds)
{
    CVodList list;
    EXPECT_DEBUG_DEATH(list.CallCheckpointer(true), "no undo checkpointer");
}

TEST(VodList, SetAllVisibleReportsWhetherTheFiltersChanged)
{
    struct Case {
        uint32_t mask;
        bool alsoCategories;
        bool changed;
        uint32_t maskAfter;
    };
    // With mask 0x8 the result depends on alsoCategories: false keeps the mask and reports no
    // change, true clears it and reports one. A mask of 0 leaves nothing to clear, so even true
    // reports no change.
    for (const Case c : {Case{0x8, false, false, 0x8}, Case{0x8, true, true, 0}, Case{0, true, false, 0}}) {
        CVodList list = MakeList("CRF");
        Filters f = AllOf(list);
        f.hiddenCategories = c.mask;
        list.SetFilters(f);
        EXPECT_EQ(list.SetAllVisible(c.alsoCategories), c.changed) << c.mask;
        EXPECT_EQ(list.GetFilters().hiddenCategories, c.maskAfter);
    }
    CVodList list = MakeList("CRF");
    Filters narrow;
    // CRF has a single colour block, so hiding colour 0 hides every entry; SetAllVisible(false)
    // spares categories but must still drop hidden colours.
    narrow.hiddenColours = {0};
    list.SetFilters(narrow);
    list.items[2].flags |= SelectedBit;
    EXPECT_TRUE(list.SetAllVisible(false));
    EXPECT_EQ(list.GetFilters(), AllOf(list));
    EXPECT_TRUE(HiddenIndexes(list).empty());

    CVodList empty;
    // The first call reports a change because the last index moves to -1; the second finds the
    // filters already there.
    EXPECT_TRUE(empty.SetAllVisible(true));
    EXPECT_EQ(empty.GetFilters().lastIndex, -1);
    EXPECT_FALSE(empty.SetAllVisible(true));
}

TEST(VodList, SetFiltersDeselectsWhatItHidesAndNotifiesVisibilityThenSelection)
{
    CVodList list = MakeList("CRRCF");
    NotifyLog log;
    log.Install(list);
    int sender = 0;
    // Enqueue after Install, which replaces the notifiers, and keep the guard alive through
    // SetFilters; its end restores the earlier context.
    const auto guard = list.notifiers->EnqueueNotifierContext(&sender);
    list.items[1].flags |= SelectedBit;
    list.items[4].flags |= SelectedBit;
    Filters f = AllOf(list);
    // Colour 1 starts at the second C, so entries 3 and 4 are hidden. Entry 4 was selected and
    // loses that flag, which adds the selection change 0x1 after the visibility change 0x10.
    f.hiddenColours = {1};
    list.SetFilters(f);
    EXPECT_EQ(log.changes, (std::vector<uint32_t>{0x10, 0x1}));
    EXPECT_EQ(log.senders[0], &sender);
    EXPECT_EQ(HiddenIndexes(list), (std::vector<uint32_t>{3, 4}));
    EXPECT_FALSE(list.items[4].flags & SelectedBit);
    EXPECT_TRUE(list.items[1].flags & SelectedBit);

    log.changes.clear();
    // Setting equal filters still sends the visibility change, but nothing is left to deselect, so
    // 0x1 is absent.
    list.SetFilters(f);
    EXPECT_EQ(log.changes, (std::vector<uint32_t>{0x10}));
}

TEST(VodList, FiltersHideByTheFourRules)
{
    struct Case {
        const char* what;
        std::string kinds;
        Filters filters;
        std::vector<std::string> groups;
        std::vector<uint32_t> hidden;
    };
    const uint32_t grouped = HideGroupedBit;
    // The filter values are first index, last index, category mask and hidden colours. A negative
    // first index hides everything while a negative last one hides nothing. In CRRCF, block 0 is
    // entries 0 to 2 and block 1 is entries 3 and 4. In RRCF the two leading runs belong to no
    // block, so neither 0 nor 0xFFFFFFFF hides them and only 2 and 3 go.
    const Case cases[] = {
        {"index range", "CRRCF", {1, 3, 0, {}}, {}, {0, 4}},
        {"first past last", "CRRCF", {3, 1, 0, {}}, {}, {0, 1, 2, 3, 4}},
        {"negative first", "CRRCF", {-1, 4, 0, {}}, {}, {0, 1, 2, 3, 4}},
        {"negative last", "CRRCF", {0, -1, 0, {}}, {}, {}},
        {"fill category", "CRRCF", {0, 4, 0x8, {}}, {}, {4}},
        {"colour block", "CRRCF", {0, 4, 0, {0}}, {}, {0, 1, 2}},
        {"colours past the last block", "CRRCF", {0, 4, 0, {7, 100}}, {}, {}},
        {"hide grouped alone", "CRRCF", {0, 4, grouped, {}}, {"", "a", "a", "", "b"}, {1, 2, 4}},
        {"before the first colour change", "RRCF", {0, 3, 0, {0xFFFFFFFF, 0}}, {}, {2, 3}},
    };
    for (const Case& c : cases) {
        CVodList list = MakeList(c.kinds);
        for (size_t i = 0; i < c.groups.size(); ++i)
            list.items[i].groupName = c.groups[i];
        list.SetFilters(c.filters);
        EXPECT_EQ(HiddenIndexes(list), c.hidden) << c.what;
    }
}

TEST(VodList, ManyHiddenColoursAndEntriesWithoutObjectsAreFiltered)
{
    CVodList list = MakeList("CRCRCR");
    list.items.push_back(VodListObj{}); // no object: no category, colour of its block
    Filters f = AllOf(list);
    for (uint32_t c = 2; c < 10002; ++c)
        f.hiddenColours.push_back(c);
    f.hiddenCategories = 0x1;
    // Category 0x1 hides the runs at 1, 3 and 5; block 2, which starts at entry 4, is among the
    // hidden colours and takes 4, 5 and the entry without an object at 6.
    list.SetFilters(f);
    EXPECT_EQ(HiddenIndexes(list), (std::vector<uint32_t>{1, 3, 4, 5, 6}));
}

TEST(VodList, CommandsMoveOntoTheirNeighboursButNotAtTheEnds)
{
    // A stop first and a colour change last have no neighbour to follow.
    CVodList ends = MakeList("SRC");
    NotifyLog log;
    log.Install(ends);
    EXPECT_FALSE(EnsureSpecialCommandPositions(ends));
    EXPECT_TRUE(log.changes.empty());

    CVodList list = MakeList("CRSR");
    log.Install(list);
    // Holding the old object lets the test show that the move swaps in a new object and leaves
    // this one as it was.
    const auto oldColour = list.items[0].object;
    std::vector<const VodListObj*> moved;
    EXPECT_TRUE(EnsureSpecialCommandPositions(list, [&](VodListObj& e) { moved.push_back(&e); }));
    EXPECT_EQ(*list.items[0].object->GetLastPoint(nullptr), (PointI{100, 0}));  // start of the run after
    EXPECT_EQ(*list.items[2].object->GetFirstPoint(nullptr), (PointI{150, 0})); // end of the run before
    EXPECT_EQ(*oldColour->GetLastPoint(nullptr), (PointI{0, 0}));              // snapshots keep the old
    EXPECT_EQ(moved, (std::vector<const VodListObj*>{&list.items[0], &list.items[2]}));
    // Two entries move, and each is invalidated twice, for its old area and its new one; the
    // change 0x4 is still sent once for both.
    EXPECT_EQ(log.invalidations, 4);
    EXPECT_EQ(log.changes, (std::vector<uint32_t>{0x4}));
    EXPECT_FALSE(EnsureSpecialCommandPositions(list));
}

TEST(VodList, InsertionPointFollowsTheVisibleSelectionElseTheLastVisible)
{
    CVodList empty;
    EXPECT_EQ(GetInsertOrAddPoint(empty, IteratorPos::Before, false), empty.items.end());
    EXPECT_EQ(GetInsertOrAddPoint(empty, IteratorPos::After, true), empty.items.end());

    CVodList none = MakeList("CRF");
    for (auto& e : none.items)
        e.flags |= HiddenBit;
    EXPECT_EQ(GetInsertOrAddPoint(none, IteratorPos::Before, false) - none.items.begin(), 2);
    EXPECT_EQ(GetInsertOrAddPoint(none, IteratorPos::After, false), none.items.end());

    CVodList list = MakeList("CRRCF");
    list.items[1].flags |= SelectedBit;
    list.items[3].flags |= SelectedBit | HiddenBit; // hidden selection does not count
    list.items[4].flags |= HiddenBit;
    EXPECT_EQ(GetInsertOrAddPoint(list, IteratorPos::Before, false) - list.items.begin(), 1);
    EXPECT_EQ(GetInsertOrAddPoint(list, IteratorPos::After, false) - list.items.begin(), 2);
    // With true the result is 3, just past entry 2, the last visible entry, and no longer just
    // past the selected entry 1.
    EXPECT_EQ(GetInsertOrAddPoint(list, IteratorPos::After, true) - list.items.begin(), 3);
    ASSERT_TRUE(GetOneSelectedShape(list));
    // Unlike the insertion point, this lookup counts hidden entries, and of the two selected ones
    // it gives the later.
    EXPECT_EQ(*GetOneSelectedShape(list) - list.items.begin(), 3);
    EXPECT_FALSE(GetOneSelectedShape(none));
}

TEST(VodList, ViewsAndTheTemporaryShapeListShareTheObjects)
{
    CVodList list = MakeList("CRF");
    list.items[1].flags = SelectedBit | HiddenBit;
    list.items[2].groupName = "pair";
    const auto views = MakeViewC(list);
    ASSERT_EQ(views.size(), 3u);
    EXPECT_TRUE(views[1].selected && views[1].hidden);
    EXPECT_FALSE(views[0].selected || views[0].hidden);
    EXPECT_EQ(views[2].groupName, "pair");
    EXPECT_EQ(views[2].object, list.items[2].object.get());

    const auto shapes = AsTmpShapeList(list);
    ASSERT_EQ(shapes->size(), 3u);
    auto it = shapes->entries().begin();
    for (size_t i = 0; i < 3; ++i, ++it) {
        EXPECT_EQ((*it)->object.get(), list.items[i].object.get());
        EXPECT_EQ((*it)->flags, list.items[i].flags);
        EXPECT_EQ((*it)->group, list.items[i].groupName);
    }
}

TEST(VodList, MutateObjectAtReplacesAClone)
{
    CVodList list = MakeList("CR");
    const auto before = list.items[1].object;
    list.MutateObjectAt(1, [](MyObject& o) {
        const PointI p{7, 7};
        o.SetPoint(StrPointIx("outline.0"), &p, CurvePointType{}, EnumPointParameters{});
    });
    EXPECT_NE(list.items[1].object, before);
    EXPECT_EQ(*list.items[1].object->GetFirstPoint(nullptr), (PointI{7, 7}));
    EXPECT_EQ(*before->GetFirstPoint(nullptr), (PointI{100, 0}));
    EXPECT_THROW(list.MutateObjectAt(2, [](MyObject&) {}), std::out_of_range);
}

TEST(VodListRecords, FiltersColourVisibilityEqualityAndTheNotifierContextGuard)
{
    Filters f;
    f.SetColourVisibility(3, false);
    // Hiding a colour twice must not store it twice; new colours go to the end, so the order is 3,
    // 1.
    f.SetColourVisibility(3, false);
    f.SetColourVisibility(1, false);
    EXPECT_EQ(f.hiddenColours, (std::vector<uint32_t>{3, 1}));
    Filters g = f;
    EXPECT_EQ(f, g);
    g.hiddenColours = {1, 3};
    EXPECT_FALSE(f == g); // order counts
    f.hiddenColours = {2, 5, 2};
    f.SetColourVisibility(2, true);
    EXPECT_EQ(f.hiddenColours, (std::vector<uint32_t>{5}));

    const Notifiers defaults;
    EXPECT_NO_THROW(defaults.changed(NotifierContext{}, ListChanged));
    EXPECT_NO_THROW(defaults.invalidateShape(VodItems::iterator{}));
    // The changed and invalidateShape callbacks can be called without setup, but stitchesCreated
    // starts empty, so it needs a test before it is called.
    EXPECT_FALSE(defaults.stitchesCreated);
    EXPECT_EQ(defaults.context, nullptr);
    int outer = 0, inner = 0;
    {
        const auto a = defaults.EnqueueNotifierContext(&outer);
        {
            // Guards nest: the inner one puts back the context it found, not null, and the outer
            // one then restores null.
            const auto b = defaults.EnqueueNotifierContext(&inner);
            EXPECT_EQ(defaults.context, &inner);
        }
        EXPECT_EQ(defaults.context, &outer);
    }
    EXPECT_EQ(defaults.context, nullptr);

    int calls = 0;
    {
        ScopeGuard dismissed([&] { ++calls; });
        dismissed.Dismiss();
        ScopeGuard moved([&] { ++calls; });
        // Moving a guard hands over its action, so the moved-from one must stay quiet; with the
        // dismissed guard silent too, one call remains.
        ScopeGuard target = std::move(moved);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(SelectionChanged | ListChanged, NotifyFlags(0x3));
}
