#include "VodApp/VodListIterate.h"

#include "VodApp/tests/VodTestObjects.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace QorSoftware::VodApp;
using namespace VodTest;

namespace {

using Seen = std::vector<std::tuple<uint32_t, uint32_t, bool>>; // index, colour, visible

Seen WalkForward(CVodList& list, size_t stopAfter = size_t(-1))
{
    Seen seen;
    Iterate2(list, [&](VodListObj*, const IndexQuery& index, const IndexQuery& colour, const VisibleQuery& visible,
                       ItContinue& more) {
        seen.emplace_back(index(), colour(), visible());
        if (seen.size() == stopAfter)
            more = false;
    });
    return seen;
}

Seen WalkBackward(CVodList& list, size_t stopAfter = size_t(-1))
{
    Seen seen;
    RIterate2(list, [&](VodListObj*, const IndexQuery& index, const IndexQuery& colour, const VisibleQuery& visible,
                        ItContinue& more) {
        seen.emplace(seen.begin(), index(), colour(), visible());
        if (seen.size() == stopAfter)
            more = false;
    });
    return seen;
}

std::vector<bool> DirtyFlags(const CVodList& list)
{
    std::vector<bool> dirty;
    for (const auto& e : list.items)
        dirty.push_back(e.object->IsDirty());
    return dirty;
}

void CleanAll(CVodList& list)
{
    for (auto& e : list.items)
        e.object->SetDirty(false);
}

} // namespace

TEST(VodListWalks, BothDirectionsShowTheSameIndexesColoursAndVisibility)
{
    CVodList list = MakeList("CRRCF");
    Filters f;
    f.lastIndex = 3;
    f.hiddenCategories = 0x1;
    list.SetFilters(f);
    const Seen expected{{0, 0, true}, {1, 0, false}, {2, 0, false}, {3, 1, true}, {4, 1, false}};
    EXPECT_EQ(WalkForward(list), expected);
    EXPECT_EQ(WalkBackward(list), expected);

    EXPECT_EQ(WalkForward(list, 1), (Seen{{0, 0, true}}));
    EXPECT_EQ(WalkBackward(list, 1), (Seen{{4, 1, false}}));

    // The hide-grouped bit and the hidden flag are not the walks' concern.
    list.items[0].groupName = "g";
    f.hiddenCategories = HideGroupedBit;
    list.SetFilters(f);
    EXPECT_EQ(std::get<2>(WalkForward(list)[0]), true);
}

TEST(VodListWalks, ListsWithoutALeadingColourChangeAndEmptyLists)
{
    CVodList list = MakeList("RRCF");
    Filters f;
    f.lastIndex = 3;
    f.hiddenColours = {0xFFFFFFFF};
    list.SetFilters(f);
    const Seen expected{{0, 0xFFFFFFFF, false}, {1, 0xFFFFFFFF, false}, {2, 0, true}, {3, 0, true}};
    EXPECT_EQ(WalkForward(list), expected);
    EXPECT_EQ(WalkBackward(list), expected);
    CVodList empty;
    EXPECT_TRUE(WalkForward(empty).empty());
    EXPECT_TRUE(WalkBackward(empty).empty());
}

TEST(VodListWalks, ABareVectorHasNoVisibilityQuery)
{
    CVodList list = MakeList("CRC");
    std::vector<uint32_t> colours;
    bool hasVisibility = true;
    Iterate2(list.items, [&](VodListObj*, const IndexQuery&, const IndexQuery& colour, const VisibleQuery& visible,
                             ItContinue&) {
        colours.push_back(colour());
        hasVisibility = hasVisibility && bool(visible);
    });
    EXPECT_EQ(colours, (std::vector<uint32_t>{0, 0, 1}));
    EXPECT_FALSE(hasVisibility);
}

TEST(VodListWalks, AThrowingVisitorEndsTheWalkAndTheExceptionPasses)
{
    CVodList list = MakeList("CRRCF");
    int visited = 0;
    const auto throwAtSecond = [&](VodListObj*, const IndexQuery&, const IndexQuery&, const VisibleQuery&, ItContinue&) {
        if (++visited == 2)
            throw std::runtime_error("visitor");
    };
    EXPECT_THROW(Iterate2(list, throwAtSecond), std::runtime_error);
    EXPECT_EQ(visited, 2);
    visited = 0;
    EXPECT_THROW(RIterate2(list, throwAtSecond), std::runtime_error);
    EXPECT_EQ(visited, 2);
}

TEST(VodListColourBlocks, DirtyingMarksExactlyOneBlock)
{
    struct Case {
        const char* what;
        std::string kinds;
        uint32_t colour;
        std::vector<bool> dirty;
    };
    const Case byIndex[] = {
        {"first block", "CRRCF", 0, {true, true, true, false, false}},
        {"second block", "CRRCF", 1, {false, false, false, true, true}},
        {"beyond the last", "CRRCF", 2, {false, false, false, false, false}},
        {"no leading colour", "RCR", 0, {false, false, false}},
    };
    for (const Case& c : byIndex) {
        CVodList list = MakeList(c.kinds);
        CleanAll(list);
        DirtyColourBlockWithColourIndex(list, c.colour);
        EXPECT_EQ(DirtyFlags(list), c.dirty) << c.what;
    }
    struct IteratorCase {
        const char* what;
        size_t at;
        std::vector<bool> dirty;
    };
    const IteratorCase byIterator[] = {
        {"a colour change and its block", 3, {false, false, false, true, true, false}},
        {"a run up to the next colour", 1, {false, true, true, false, false, false}},
        {"the last entry", 5, {false, false, false, false, false, true}},
        {"the end", 6, {false, false, false, false, false, false}},
    };
    for (const IteratorCase& c : byIterator) {
        CVodList list = MakeList("CRRCFC");
        CleanAll(list);
        DirtyColourBlockWithColourIterator(list, list.items.begin() + std::ptrdiff_t(c.at));
        EXPECT_EQ(DirtyFlags(list), c.dirty) << c.what;
    }
}

TEST(VodListColourBlocks, AdjustingColoursChecksPointsOnceAndNotifiesOnce)
{
    const auto red = [](const MyObject& o) {
        return dynamic_cast<const SColourStitch&>(o).GetEmbThread().colours.at(0).rgb & 0xFF;
    };
    struct Case {
        std::set<uint32_t> blocks;
        bool changed;
        std::vector<uint32_t> redAfter; // of the three colour changes
    };
    for (const Case& c : {Case{{}, false, {0, 3, 5}}, Case{{3, 9}, false, {0, 3, 5}}, Case{{0, 2}, true, {77, 3, 77}}}) {
        CVodList list = MakeList("CRRCFCR");
        NotifyLog log;
        log.Install(list);
        int checkpoints = 0;
        list.SetCheckpointer([&] { ++checkpoints; });
        const CVodList snapshot = list;
        CleanAll(list);
        EXPECT_EQ(AdjustColoursAtColourIndexes(list, c.blocks, Thread(77)), c.changed);
        EXPECT_EQ(checkpoints, c.changed ? 1 : 0);
        EXPECT_EQ(log.changes, c.changed ? std::vector<uint32_t>{0x14} : std::vector<uint32_t>{});
        EXPECT_EQ((std::vector<uint32_t>{red(*list.items[0].object), red(*list.items[3].object),
                                         red(*list.items[5].object)}),
                  c.redAfter);
        EXPECT_EQ(red(*snapshot.items[0].object), 0u); // the snapshot's object is untouched
        if (c.changed) {
            EXPECT_EQ(DirtyFlags(list), (std::vector<bool>{true, true, true, false, false, true, true}));
        }
    }
}
