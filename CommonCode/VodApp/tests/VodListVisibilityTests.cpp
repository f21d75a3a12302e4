/*
 * Tests the calls that loosen a list's filters just enough to show given entries, and the stepping
 * that picks the next or previous colour to draw. The Ensure functions take indexes, iterators,
 * objects or no target at all, and the result is read from GetFilters and the hidden flags. In the
 * expected results the index range grows to reach a target, and a category or colour is dropped
 * where a target needs it.
 */
#include "VodApp/VodListVisibility.h"

#include "VodApp/tests/VodTestObjects.h"

#include <gtest/gtest.h>

using namespace QorSoftware::VodApp;
using namespace VodTest;
using QorSoftware::optional;

TEST(VodListShowing, ANewIndexWidensTheRangeWithOneFilterChange)
{
    CVodList list = MakeList("CRRCFR");
    list.SetFilters({0, 2, 0, {}});
    NotifyLog log;
    log.Install(list);
    EnsureSomeIndexesAreVisible(list, {5});
    EXPECT_EQ(list.GetFilters(), (Filters{0, 5, 0, {}}));
    EXPECT_EQ(log.changes, (std::vector<uint32_t>{0x10}));
    EXPECT_FALSE(list.items[5].flags & HiddenBit);

    // An index at or past the end only drops what the common loosening drops.
    list.SetFilters({0, 2, 0, {9}});
    EnsureSomeIndexesAreVisible(list, {6, 0xFFFFFFFF});
    EXPECT_EQ(list.GetFilters(), (Filters{0, 2, 0, {}}));
}

TEST(VodListShowing, HiddenColoursPastTheLastBlockAreDropped)
{
    // Three blocks; colour 1 stays hidden unless one of its entries is shown.
    struct Case {
        const char* what;
        std::function<void(CVodList&)> ensure;
        std::vector<uint32_t> hiddenAfter;
    };
    // Blocks are entries 0 and 1, 2 and 3, 4 and 5, so colour 7 is past the last block and goes in
    // each case. The end iterator names no entry, and the first and last shown are 0 and 5, so
    // both leave colour 1 hidden.
    const Case cases[] = {
        {"an entry of block 0", [](CVodList& l) { EnsureSomeIndexesAreVisible(l, {1}); }, {1}},
        {"an entry of block 1", [](CVodList& l) { EnsureSomeIndexesAreVisible(l, {3}); }, {}},
        {"by iterator", [](CVodList& l) { EnsureSomeItemsAreVisible(l, {l.items.begin() + 3}); }, {}},
        {"by object", [](CVodList& l) { EnsureSomeItemsAreVisible(l, {std::shared_ptr<const MyObject>(l.items[2].object)}); }, {}},
        {"the end iterator", [](CVodList& l) { EnsureSomeItemsAreVisible(l, {l.items.end()}); }, {1}},
        {"the first and last shown", [](CVodList& l) { EnsureFirstLastNonHiddenAreVisible(l); }, {1}},
        {"all", [](CVodList& l) { EnsureAllItemsAreVisible(l); }, {}},
    };
    for (const Case& c : cases) {
        CVodList list = MakeList("CRCRCR");
        list.SetFilters({0, 5, 0, {1, 7}});
        c.ensure(list);
        EXPECT_EQ(list.GetFilters().hiddenColours, c.hiddenAfter) << c.what;
    }
}

TEST(VodListShowing, OnlyTheShownObjectsCategoriesAreCleared)
{
    CVodList list = MakeList("CRFN");
    list.SetFilters({0, 3, 0x1 | 0x8 | 0x10, {}});
    EnsureSomeIndexesAreVisible(list, {2});
    EXPECT_EQ(list.GetFilters().hiddenCategories, 0x1u | 0x10u);
    EXPECT_FALSE(list.items[2].flags & HiddenBit);
    EXPECT_TRUE(list.items[1].flags & HiddenBit);

    // Hidden only for its group, an entry stays hidden.
    CVodList grouped = MakeList("CRR");
    grouped.items[1].groupName = "g";
    grouped.SetFilters({0, 2, HideGroupedBit | 0x1, {}});
    EnsureSomeItemsAreVisible(grouped, {grouped.items.begin() + 1});
    // Category 0x1 is dropped for the target, which also reveals the ungrouped run at 2, but the
    // group bit stays and keeps the target itself hidden.
    EXPECT_EQ(grouped.GetFilters().hiddenCategories, HideGroupedBit);
    EXPECT_TRUE(grouped.items[1].flags & HiddenBit);
    EXPECT_FALSE(grouped.items[2].flags & HiddenBit);
}

TEST(VodListShowing, EntriesShownNowStayShownAndNothingIsInstalledWithoutATarget)
{
    CVodList list = MakeList("CRRCF");
    list.SetFilters({2, 3, 0, {}});
    EnsureSomeIndexesAreVisible(list, {0});
    EXPECT_EQ(list.GetFilters(), (Filters{0, 3, 0, {}}));

    NotifyLog log;
    log.Install(list);
    EnsureSelectedAreVisible(list); // none selected
    CVodList empty;
    log.Install(empty);
    EnsureAllItemsAreVisible(empty);
    CVodList allHidden = MakeList("CR");
    // The range starts past both entries, so nothing is shown and there is no first or last to
    // work from.
    allHidden.SetFilters({5, 9, 0, {}});
    log.Install(allHidden);
    EnsureFirstLastNonHiddenAreVisible(allHidden);
    EXPECT_TRUE(log.changes.empty());

    list.SetFilters({0, 0, 0x8, {}});
    // Select after SetFilters, which would otherwise deselect this hidden entry. Showing it takes
    // both a longer range and the removal of category 0x8.
    list.items[4].flags |= SelectedBit;
    EnsureSelectedAreVisible(list);
    EXPECT_EQ(list.GetFilters(), (Filters{0, 4, 0, {}}));
    EXPECT_TRUE(list.items[4].flags & SelectedBit);
}

TEST(VodListShowing, AnEntryBeforeTheFirstColourChangeCountsAsColourZeroByIndexOnly)
{
    CVodList byIndex = MakeList("RCR");
    byIndex.SetFilters({0, 2, 0, {0}});
    EnsureSomeIndexesAreVisible(byIndex, {0});
    EXPECT_TRUE(byIndex.GetFilters().hiddenColours.empty());

    CVodList byItem = MakeList("RCR");
    byItem.SetFilters({0, 2, 0, {0}});
    // By iterator the leading run belongs to no colour, so hidden colour 0 is left alone; by index
    // it counted as colour 0 and that colour was shown.
    EnsureSomeItemsAreVisible(byItem, {byItem.items.begin()});
    EXPECT_EQ(byItem.GetFilters().hiddenColours, (std::vector<uint32_t>{0}));
}

TEST(VodListShowing, VisibilityByFiltersIgnoresGroupsAndEndsAtTheCount)
{
    CVodList list = MakeList("CRRCF");
    list.items[1].groupName = "g";
    list.SetFilters({0, 3, HideGroupedBit | 0x8, {1}});
    std::vector<bool> visible;
    for (uint32_t i = 0; i <= 5; ++i)
        visible.push_back(IsVisibleByFilters(list, i));
    // Entry 1 is visible despite its group. Entry 3 falls to hidden colour 1, entry 4 lies past
    // the last index, and 5 equals the entry count.
    EXPECT_EQ(visible, (std::vector<bool>{true, true, true, false, false, false}));
}

TEST(VodListShowing, ColourSteppingShowsOneColourAtATime)
{
    struct Case {
        uint32_t colours;
        std::vector<uint32_t> hidden;
        optional<uint32_t> next;
        optional<uint32_t> previous;
    };
    // With 3 colours and 0 and 2 hidden, colour 1 shows, so next is 2 and previous 0. Nothing
    // wraps at the ends: if only 2 shows, next is empty. When all or none of the 3 show, next
    // starts at the first colour and previous at the last.
    const Case cases[] = {
        {3, {0, 2}, 2u, 0u},
        {3, {0, 1}, {}, 1u},
        {3, {1, 2}, 1u, {}},
        {3, {}, 0u, 2u},
        {3, {0, 1, 2}, 0u, 2u},
        {1, {}, {}, {}},
        {0, {}, {}, {}},
        {3, {0, 2, 5, 6}, 2u, 0u}, // hidden colours past the count do not count
    };
    for (const Case& c : cases) {
        Filters f;
        f.hiddenColours = c.hidden;
        EXPECT_EQ(DrawNextColourIndex(f, c.colours), c.next) << c.colours << " " << c.hidden.size();
        EXPECT_EQ(DrawPreviousColourIndex(f, c.colours), c.previous) << c.colours << " " << c.hidden.size();
    }
    Filters many;
    for (uint32_t c = 0; c < 10000; ++c)
        if (c != 4321)
            many.hiddenColours.push_back(c);
    EXPECT_EQ(DrawNextColourIndex(many, 10000), 4322u);
    EXPECT_EQ(DrawPreviousColourIndex(many, 10000), 4320u);
}

TEST(VodListShowing, LargeListsShowEverythingInOneFilterChange)
{
    std::string kinds;
    for (int i = 0; i < 100000; ++i)
        kinds += i % 50 == 0 ? 'C' : 'R';
    CVodList list = MakeList(kinds);
    Filters f{10, 20, 0x1, {}};
    // A C every 50 entries makes 2000 blocks, so hidden colours 2000 to 9999 refer to none of
    // them; every filter still has to clear in one change.
    for (uint32_t c = 0; c < 10000; ++c)
        f.hiddenColours.push_back(c);
    list.SetFilters(f);
    NotifyLog log;
    log.Install(list);
    EnsureAllItemsAreVisible(list);
    EXPECT_EQ(list.GetFilters(), (Filters{0, 99999, 0, {}}));
    EXPECT_EQ(log.changes, (std::vector<uint32_t>{0x10}));
}
