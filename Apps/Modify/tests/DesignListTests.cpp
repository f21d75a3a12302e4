// The design list: alignment designs kept at the ends, insertion, removal, neighbours,
// the highlight colours, recreation parameters dropped for ordinary designs, uids, and
// the colour distance.
#include "Apps/Modify/Doc/DesignList.h"
#include "Apps/Modify/Notifications.h"

#include "Qh4/Emb/RecreationParams/EmbLetteringParam.h"
#include "SharedCode/tests/TestDesigns.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Modify;
using namespace QorSoftware;
using Qh4::EmbSubDesignType;

namespace {

// Builds small block designs of a chosen type, puts them through CModifyDesignList's add, insert,
// erase, set and copy calls, and compares the resulting type order, active index and entry
// pointers with literals. The active entry is checked both as an index and as a pointer, because
// an insertion or removal may move one and must keep the other. The later tests work on one entry
// at a time: its highlight calls change a block's colour and put it back, and its command index is
// compared with a plain walk over the stitches.
std::unique_ptr<Qh4::IEmbSubDesign> DesignOfType(int type, int colours = 2)
{
    auto design = Services::Testing::Blocks(colours)->Clone();
    design->SetType(EmbSubDesignType(type));
    return design;
}

std::vector<int32_t> Types(const CModifyDesignList& list)
{
    std::vector<int32_t> out;
    for (const auto& e : list.designs)
        out.push_back(EntryType(e.get()));
    return out;
}

// The types must already be in an order the list keeps, since each design is added through
// addDesign and not placed by index. The last one added is active afterwards, so {1, 0, 0} leaves
// activeDesign at 2.
CModifyDesignList ListOf(const std::vector<int>& types)
{
    CModifyDesignList list;
    for (int t : types)
        EXPECT_TRUE(list.addDesign(DesignOfType(t), true));
    return list;
}

} // namespace

TEST(ModifyDesignList, AlignmentDesignsStayAtTheEnds)
{
    // For a refused design, after and active repeat the state ListOf left, so the row also proves
    // that a refusal moves nothing: {0, 2} stays as it is with index 1 active.
    struct Case {
        std::vector<int> before;
        int added;
        bool accepted;
        std::vector<int32_t> after;
        uint32_t active;
    };
    const std::vector<Case> cases = {
        // A leading alignment design goes first, a second one is refused.
        {{}, 1, true, {1}, 0},
        {{0}, 1, true, {1, 0}, 0},
        {{1, 0}, 1, false, {1, 0}, 1},
        {{0, 2}, 1, true, {1, 0, 2}, 0},
        // A trailing one stays last; the new design goes before it and is active.
        {{0, 2}, 0, true, {0, 0, 2}, 1},
        {{0, 2}, 2, false, {0, 2}, 1},
        {{0}, 2, true, {0, 2}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.before) + " + " + std::to_string(c.added));
        auto list = ListOf(c.before);
        EXPECT_EQ(list.addDesign(DesignOfType(c.added), true), c.accepted);
        EXPECT_EQ(Types(list), c.after);
        EXPECT_EQ(list.activeDesign, c.active);
    }
    // The first table row adds the same type to an empty list and is accepted, so the refusal here
    // comes from the false argument alone.
    CModifyDesignList plain;
    EXPECT_FALSE(plain.addDesign(DesignOfType(1), false));
    EXPECT_TRUE(plain.designs.empty());
}

TEST(ModifyDesignList, InsertEraseAndNeighboursKeepTheActiveEntry)
{
    CModifyDesignList empty;
    EXPECT_FALSE(empty.insertDesignAtIndex(0, DesignOfType(0)));

    auto list = ListOf({1, 0, 0});
    // The entry is held by pointer because its index has to change: the insertion in front of it
    // moves it from 2 to 3.
    const auto active = list.ActiveEntry();
    ASSERT_EQ(list.activeDesign, 2u);
    // Never in front of a leading alignment design.
    ASSERT_TRUE(list.insertDesignAtIndex(0, DesignOfType(0)));
    EXPECT_EQ(Types(list), (std::vector<int32_t>{1, 0, 0, 0}));
    EXPECT_EQ(list.ActiveEntry(), active);
    // No next design shows that the active index followed the entry to the last place, 3; left at
    // 2 it would have a neighbour there.
    EXPECT_EQ(list.NextDesign(), nullptr);
    EXPECT_EQ(list.PreviousDesign(), list.designs[2]);

    list.activeDesign = 0;
    EXPECT_EQ(list.PreviousDesign(), nullptr);
    EXPECT_EQ(list.NextDesign(), list.designs[1]);
    // Taken before the removal, which moves this entry from index 1 to 0. The active index stays 0
    // and so comes to mean the former neighbour.
    const auto second = list.designs[1];
    ASSERT_TRUE(list.EraseDesign());
    EXPECT_EQ(list.activeDesign, 0u);
    EXPECT_EQ(list.ActiveEntry(), second);

    auto one = ListOf({0});
    EXPECT_EQ(one.NextDesign(), nullptr);
    ASSERT_TRUE(one.EraseDesign());
    EXPECT_TRUE(one.designs.empty());
    // An empty list also has activeDesign 0, so the index alone does not tell whether there is an
    // active entry.
    EXPECT_EQ(one.activeDesign, 0u);
    EXPECT_FALSE(one.EraseDesign());
}

TEST(ModifyDesignList, DrawStateIsAnnouncedAndUidsCountUp)
{
    auto list = ListOf({0, 0});
    EXPECT_EQ(list.designs[1]->uid, list.designs[0]->uid + 1);
    std::vector<CModifyDesign*> told;
    const auto token = Notifications::g_IncrementDesignDrawState.AddObserver([&](CModifyDesign* d) { told.push_back(d); });
    list.IncrementDesignDrawState();
    // The observer writes to a local vector by reference, so it has to be gone before the test
    // returns; a later announcement would write to a dead object.
    Notifications::g_IncrementDesignDrawState.RemoveObserver(token);
    EXPECT_EQ(told, (std::vector<CModifyDesign*>{list.designs[0].get(), list.designs[1].get()}));
    EXPECT_EQ(list.designs[0]->designDrawState, 1u);

    // setDesign keeps the entry and its uid.
    const uint32_t uid = list.ActiveEntry()->uid;
    // The helper's designs have two colours by default, so the count of 3 proves that the design
    // was replaced inside the kept entry.
    ASSERT_TRUE(list.setDesign(DesignOfType(0, 3)));
    EXPECT_EQ(list.ActiveEntry()->uid, uid);
    EXPECT_EQ(list.ActiveEntry()->zudizoRuzodeDesign->subDesign->GetColourCount(), 3u);

    // A deep copy keeps uids and shares no design.
    CModifyDesignList copy;
    copy.CopyFrom(list);
    // Equal uids in both lists mean that a uid tells entries apart within one list but not between
    // a list and its copy.
    EXPECT_EQ(copy.designs[1]->uid, uid);
    EXPECT_NE(copy.designs[1]->zudizoRuzodeDesign, list.designs[1]->zudizoRuzodeDesign);
}

TEST(ModifyDesignList, RecreationParametersAreDroppedForOrdinaryDesignsOnly)
{
    for (int type : {0, 3, 4}) {
        SCOPED_TRACE(type);
        auto design = DesignOfType(type);
        // Set before the design is added, because adding is the step that drops the parameters.
        design->SetRecreationParams(std::make_shared<Qh4::RecreationParams::CEmbLetteringParam>());
        CModifyDesignList list;
        ASSERT_TRUE(list.addDesign(std::move(design), true));
        EXPECT_EQ(list.ActiveEntry()->zudizoRuzodeDesign->subDesign->GetRecreationParams() == nullptr, type == 0);
    }
}

// The calls come in pairs. DesignColourHighLightOn chooses the block, SetColourHighLightOn
// recolours it for drawing and returns what SetColourHighLightOff needs to restore it, and
// DesignColourHighLightOff ends the choice by setting the cached index to -1.
TEST(ModifyDesignList, HighlightLightsTheCachedBlockWhileDrawnOnly)
{
    auto list = ListOf({0});
    auto entry = list.ActiveEntry();
    auto& design = *entry->zudizoRuzodeDesign->subDesign;
    struct Case {
        int32_t index;
        uint32_t own;      // the block's colour
        uint32_t lit;      // its colour while drawn
    };
    const std::vector<Case> cases = {
        {0, 0x00FF0000, kHighlightColour},
        {1, kHighlightColour, kHighlightAlternativeColour}, // too close to orange: light blue
        {-1, 0x00112233, 0x00112233},
        {2, 0x00112233, 0x00112233}, // at the colour count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // Indexes -1 and 2 name no block of this two-colour design. Block 0 is watched instead, to
        // show that it keeps its own colour.
        const size_t block = c.index >= 0 && c.index < 2 ? size_t(c.index) : 0;
        auto thread = design.GetColour(block);
        thread.colours.front().rgb = c.own;
        design.SetColour(block, thread);
        entry->DesignColourHighLightOn(c.index);
        const auto saved = entry->SetColourHighLightOn();
        EXPECT_EQ(design.GetColour(block).colours.front().rgb, c.lit);
        entry->SetColourHighLightOff(saved);
        EXPECT_EQ(design.GetColour(block).colours.front().rgb, c.own);
        entry->DesignColourHighLightOff();
        EXPECT_EQ(entry->m_CachedColour, -1);
    }
}

TEST(ModifyDesignList, ColourDistance)
{
    // Values checked independently.
    EXPECT_EQ(ColourDistanceBetweenColours(0x00123456, 0x00123456), 0.0);
    // The channels are weighted: a plain distance from black to white would be 255 * sqrt(3),
    // about 441.7, and not 764.8.
    EXPECT_NEAR(ColourDistanceBetweenColours(0x00000000, 0x00FFFFFF), 764.8333151739665, 1e-9);
    EXPECT_NEAR(ColourDistanceBetweenColours(0x000000FF, kHighlightColour), 372.0, 1e-12);
    EXPECT_NEAR(ColourDistanceBetweenColours(0x00FF0000, kHighlightColour), 680.6276515099868, 1e-9);
}

// The index of command stitches against a walk of every stitch, while the stitches
// change: after a draw-state step, after a change of stitch count alone, in a copy and
// for another design in the same entry.
TEST(ModifyDesignList, CommandPositionsFollowTheStitches)
{
    auto plainWalk = [](const Qh4::IEmbSubDesign& design) {
        std::vector<std::tuple<uint32_t, uint32_t, int32_t, int32_t, int32_t>> out;
        uint32_t block = 0;
        for (uint32_t i = 0; i < design.GetStitchCount(); ++i) {
            const auto s = design.GetStitchAt(i);
            // A colour change at stitch 0 opens block 0. Counting it would number every later
            // command's block one too high.
            if (i > 0 && s.stitchType == Qh4::EmbStitchType::ColourChange)
                ++block;
            if (int32_t(s.stitchType) >= 1 && int32_t(s.stitchType) <= 4)
                out.emplace_back(i, block, int32_t(s.stitchType), s.pt.x, s.pt.y);
        }
        return out;
    };
    auto indexed = [](const CModifyDesign& entry) {
        std::vector<std::tuple<uint32_t, uint32_t, int32_t, int32_t, int32_t>> out;
        for (const auto& c : entry.commandPositions())
            out.emplace_back(c.index, c.block, c.type, c.pt.x, c.pt.y);
        return out;
    };
    CModifyDesign entry;
    EXPECT_TRUE(entry.commandPositions().empty());
    entry.TakeOwnershipOfDesign(Services::Testing::Blocks(3)->Clone());
    auto& design = *entry.zudizoRuzodeDesign->subDesign;
    const auto first = plainWalk(design);
    // Without this an index and a walk that both found nothing would agree and prove nothing.
    ASSERT_GE(first.size(), 3u);
    EXPECT_EQ(indexed(entry), first);

    // A stop and a trim put in, announced by the draw state.
    Qh4::CEmbStitch stop = design.GetStitchAt(2), trim = design.GetStitchAt(4);
    stop.stitchType = Qh4::EmbStitchType::Stop;
    trim.stitchType = Qh4::EmbStitchType::Trim;
    // Both stitches are replaced in place, so the stitch count stays the same and the draw-state
    // step below is the one sign of the change.
    design.SetStitchAt(stop, 2);
    design.SetStitchAt(trim, 4);
    entry.IncrementDesignDrawState();
    EXPECT_EQ(indexed(entry), plainWalk(design));
    // Stitches inserted before them without a draw-state step: the count tells.
    const Qh4::CEmbStitch more[] = {Qh4::CEmbStitch({1, 1}, Qh4::EmbStitchType::Trim, false, true),
                                    Qh4::CEmbStitch({2, 2}, Qh4::EmbStitchType::Stitch, false, true)};
    // Two stitches go in at index 1, which moves the stop from 2 to 4 and the trim from 4 to 6. An
    // index kept from before would give the old places.
    design.InsertStitchesAt(more, 2, 1);
    EXPECT_EQ(indexed(entry), plainWalk(design));

    CModifyDesign copy;
    copy.CopyFrom(entry);
    EXPECT_EQ(indexed(copy), plainWalk(design));
    // The copy has already built its index for the first design, so this shows that a new design
    // in the same entry replaces it.
    copy.TakeOwnershipOfDesign(Services::Testing::Blocks(2)->Clone());
    EXPECT_EQ(indexed(copy), plainWalk(*copy.zudizoRuzodeDesign->subDesign));
}
