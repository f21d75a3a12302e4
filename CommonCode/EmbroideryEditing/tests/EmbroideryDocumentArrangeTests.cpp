/*
 * Drives the document's arranging commands (distribute, align, centre, select, reorder, combine,
 * duplicate, group) and checks the design list, the undo history and the calls the view receives.
 * A typical test fills the list, records a base undo state, selects designs and runs a command. A
 * command that works adds one undo step, while refusals and mere selection changes add none.
 * DesignListBridge, which writes a drag result back into the list, and CombineAllRibbons are also
 * tried without a document. The table at the end puts many commands through one common check.
 */
#include "EmbroideryEditing/CombineRibbons.h"
#include "EmbroideryEditing/ConfigureSettings.h"
#include "EmbroideryEditing/DesignListBridge.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/tests/support/ArrangeDocument.h"

#include <gtest/gtest.h>

#include <functional>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using namespace QorTest;
using QorSoftware::CommonTypes::RectI;

namespace {

// A design named by its notes whose stitches span the rectangle.
std::shared_ptr<CEmbroidery> Box(const std::string& name, RectI r, const std::string& group = {})
{
    // Two stitches at opposite corners fix the display rectangle, so the tests can reason in plain
    // edge numbers. The name is widened character by character, which suits the ASCII letters used
    // here.
    auto e = std::make_shared<CEmbroidery>();
    e->SetSourceDesign(TestDesign({{r.left, r.top}, {r.right, r.bottom}}));
    e->SetDesignNotes(std::wstring(name.begin(), name.end()));
    e->SetGroupID(group);
    return e;
}

// The y value is both the height of the line and the red part of its colour, and the combining
// tests read Colour.r back to tell the ribbons apart. It has to stay within 0 to 255 to survive
// the cast.
std::shared_ptr<CRibbonElement> Ribbon(int y, const std::string& group = {})
{
    std::shared_ptr<CRibbonElement> r = CRibbonElement::CreateElement();
    r->AddRibbonLine(uint8_t(y), 0, 0, 30, {{0, y}, {100, y}, {200, y + 10}}, {1, 0, 1});
    r->SetGroupID(group);
    return r;
}

class ArrangeTest : public ::testing::Test {
protected:
    CDesignElementList& List() { return *doc.GetDesignList(); }
    // Counts designs in sewing order and goes into groups, whereas List().GetAt counts top-level
    // entries, where a group is one entry. With A and B in one group, At(1) is B.
    std::shared_ptr<IBaseElement> At(size_t i) { return List().GetDesignAtIndex(int(i)); }
    RectI RectOf(size_t i) { return At(i)->GetDisplayRectangle(); }
    // Adds the designs and records the base state.
    void Start(std::vector<std::shared_ptr<IBaseElement>> designs)
    {
        for (auto& d : designs)
            List().Add(d);
        // Recorded after the designs are added, so that undoing a command comes back to the full
        // list. This state is level 0, which makes Level() the number of steps the commands have
        // added since.
        doc.AddUndo(L"Base", false);
        doc.changes = 0;
    }
    ArrangeDocument doc;
};

} // namespace

// ---- distributing -------------------------------------------------------------------------

struct DistributeCase {
    bool horizontal;
    std::vector<int> edges;  // left (or top) edges, every design 100 wide (high)
    // In the order of the edges above, not sorted. Empty when the command is to fail, and then
    // each design has to stay where it was.
    std::vector<int> expected;
};

class DistributeTest : public ArrangeTest, public ::testing::WithParamInterface<DistributeCase> {};

TEST_P(DistributeTest, EqualGaps)
{
    const auto& c = GetParam();
    std::vector<std::shared_ptr<IBaseElement>> designs;
    for (size_t i = 0; i < c.edges.size(); ++i) {
        const int e = c.edges[i];
        // Only the tested axis varies. The other runs from 0 to 40 and is checked to stay at 0, so
        // a shift along the wrong axis shows up.
        auto box = Box(std::string(1, char('A' + i)), c.horizontal ? RectI{e, 0, e + 100, 40} : RectI{0, e, 40, e + 100});
        box->SetSelected(true);
        designs.push_back(box);
    }
    Start(designs);
    const bool ok = c.horizontal ? doc.DesignDistributeHoriz() : doc.DesignDistributeVert();
    EXPECT_EQ(ok, !c.expected.empty());
    EXPECT_EQ(doc.History().Level(), ok ? 1 : 0);
    for (size_t i = 0; i < c.edges.size(); ++i) {
        const RectI r = RectOf(i);
        const int want = c.expected.empty() ? c.edges[i] : c.expected[i];
        EXPECT_EQ(c.horizontal ? r.left : r.top, want) << i;
        EXPECT_EQ(c.horizontal ? r.top : r.left, 0) << i;
    }
    if (ok) {
        EXPECT_EQ(doc.UndoString(), c.horizontal ? L"Distribute Horizontal" : L"Distribute Vertical");
    }
}

// The outermost designs stay and the space between is shared out. For 0, 150, 700 the span is 800
// and the designs take 300, so each gap is 500 / 2 = 250 and the middle one goes to 0 + 100 + 250
// = 350. In the row with thirds the position is rounded, not the gap: 133.33 gives 133, where two
// gaps of 17 would give 134.
INSTANTIATE_TEST_SUITE_P(
    Table, DistributeTest,
    ::testing::Values(DistributeCase{true, {0, 150, 700}, {0, 350, 700}},
                      DistributeCase{false, {0, 150, 700}, {0, 350, 700}},
                      // Sorted by edge, whatever the sewing order.
                      DistributeCase{true, {700, 0, 150}, {700, 0, 350}},
                      // Gaps of 50 / 3, rounded half away from zero.
                      DistributeCase{true, {-100, 0, 5, 250}, {-100, 17, 133, 250}},
                      // Overlapping designs get a negative gap.
                      DistributeCase{true, {0, 10, 100}, {0, 50, 100}},
                      // Too few designs: nothing moves.
                      DistributeCase{true, {}, {}}, DistributeCase{true, {40}, {}},
                      DistributeCase{true, {0, 500}, {}}, DistributeCase{false, {0, 500}, {}}));

TEST_F(ArrangeTest, GroupMembersAreDistributedOnlyWhenEditedIndividually)
{
    auto a = Box("A", {0, 0, 100, 10}, "g"), b = Box("B", {150, 0, 250, 10}, "g"), c = Box("C", {700, 0, 800, 10}, "g");
    Start({a, b, c});
    List().SetAllDesignsSelected(true);
    EXPECT_FALSE(doc.DesignDistributeHoriz()) << "the group is one design";
    // In this mode the members count one by one, so there are three designs to spread and B goes
    // to 350, as in the first row of the table.
    doc.GetEmbroiderySettings()->individualEditMode = 1;
    ASSERT_TRUE(doc.DesignDistributeHoriz());
    EXPECT_EQ(RectOf(1).left, 350);
    EXPECT_EQ(doc.History().Level(), 1);
}

TEST_F(ArrangeTest, DistributeSkipsUnselectedDesigns)
{
    auto a = Box("A", {0, 0, 100, 10}), b = Box("B", {150, 0, 250, 10}), c = Box("C", {700, 0, 800, 10});
    a->SetSelected(true);
    c->SetSelected(true);
    Start({a, b, c});
    // Only A and C count, and two designs are too few. B lies between them but neither moves nor
    // makes up the number.
    EXPECT_FALSE(doc.DesignDistributeHoriz());
    EXPECT_EQ(RectOf(1).left, 150);
    EXPECT_EQ(doc.changes, 0);
}

// ---- aligning, centring, the hoop -------------------------------------------------------------

TEST_F(ArrangeTest, AlignsSelectedDesignsToTheSelectionRectangle)
{
    auto a = Box("A", {0, 0, 100, 50}), b = Box("B", {-40, 100, 20, 130}), c = Box("C", {300, 20, 380, 60});
    Start({a, b, c});
    doc.SelectEntries({a, b, c});
    // The selection runs from -40 to 380 across and from 0 to 130 down, so B sets both the left
    // edge and the bottom. Each command starts from what the one before left: after the left
    // alignment A is the widest and ends at 60, which puts the centre at (-40 + 60) / 2 = 10.
    ASSERT_TRUE(doc.DesignAlignLeft());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(RectOf(i).left, -40) << i;
    EXPECT_EQ(doc.UndoString(), L"Align Left");
    doc.SelectEntries({a, b, c});
    ASSERT_TRUE(doc.DesignAlignBottom());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(RectOf(i).bottom, 130) << i;
    doc.SelectEntries({a, b, c});
    ASSERT_TRUE(doc.DesignAlignCenter());
    // Widths 100, 60 and 80 from -40: the centre is 10.
    EXPECT_EQ(RectOf(0).left, -40);
    EXPECT_EQ(RectOf(1).left, -20);
    EXPECT_EQ(RectOf(2).left, -30);
    EXPECT_EQ(doc.History().Level(), 3);
}

TEST_F(ArrangeTest, AligningOneDesignDoesNothing)
{
    auto a = Box("A", {0, 0, 100, 50});
    Start({a});
    doc.SelectEntries({a});
    // A single design is its own selection rectangle, so there is nothing to align it to and no
    // step is recorded.
    EXPECT_FALSE(doc.DesignAlignRight());
    EXPECT_FALSE(doc.DesignAlignTop());
    EXPECT_EQ(doc.History().Level(), 0);
    EXPECT_EQ(RectOf(0).left, 0);
}

TEST_F(ArrangeTest, AligningAGroupAlignsItsMembers)
{
    Start({Box("A", {0, 0, 100, 50}, "g"), Box("B", {50, 80, 90, 120}, "g")});
    // The current selection is the group entry itself. Its members are aligned within the group's
    // rectangle, 0 to 100 across, so B moves by 10 and A stays.
    doc.view->selection = List().GetAt(0);
    ASSERT_TRUE(doc.DesignAlignRight());
    EXPECT_EQ(RectOf(0).right, 100);
    EXPECT_EQ(RectOf(1).right, 100);
}

TEST_F(ArrangeTest, CentreInHoopTruncatesTheHalfBeforeNegating)
{
    // Across, (-11 + 0) / 2 is cut from -5.5 to -5, so the design moves by 5 and its left edge
    // lands on -6. Down, (-4 + 7) / 2 is cut to 1, so it moves by -1 to -5. Rounding down before
    // the negation would give -5 across instead. No hoop is set here: the centre aimed at is the
    // origin.
    Start({Box("A", {-11, -4, 0, 7})});
    doc.SelectEntries({At(0)});
    ASSERT_TRUE(doc.DesignCenterInHoop());
    EXPECT_EQ(RectOf(0).left, -6);
    EXPECT_EQ(RectOf(0).top, -5);
    EXPECT_EQ(doc.UndoString(), L"Center in Hoop");
    doc.view->selection = nullptr;
    EXPECT_FALSE(doc.DesignCenterInHoop());
}

TEST_F(ArrangeTest, MoveIntoHoop)
{
    Start({Box("A", {-700, 0, 200, 100}), Box("B", {400, 450, 600, 560})});
    doc.SelectEntries({At(0)});
    EXPECT_FALSE(doc.DesignMoveIntoHoop()) << "no hoop";
    EXPECT_EQ(doc.History().Level(), 0);
    // The hoop is centred on the origin, so it reaches 400 to either side and 500 up and down. A
    // is 900 wide and cannot fit. B sticks out by 200 on the right and 60 at the bottom and is
    // moved by just that much.
    doc.SetHoop(Hoops::HoopRef::MakeEnterSizeHoop(800, 1000, "", nullptr));
    // Wider than the hoop: its left edge goes on the hoop's.
    ASSERT_TRUE(doc.DesignMoveIntoHoop());
    EXPECT_EQ(RectOf(0).left, -400);
    doc.SelectEntries({At(1)});
    ASSERT_TRUE(doc.DesignMoveIntoHoop());
    EXPECT_EQ(RectOf(1).right, 400);
    EXPECT_EQ(RectOf(1).bottom, 500);
    EXPECT_EQ(doc.UndoString(), L"Move Designs Into Hoop");
}

// ---- selection ----------------------------------------------------------------------------

TEST_F(ArrangeTest, StepsTheSelectionWithWrapAround)
{
    Start({Named("A"), Named("B"), Named("C")});
    // With nothing selected, the next design is the first and the previous one is the last. In the
    // expected strings a star marks a selected design.
    ASSERT_TRUE(doc.SelectNextDesign());
    EXPECT_EQ(Designs(List()), "A* B C");
    doc.SelectNextDesign();
    doc.SelectNextDesign();
    EXPECT_EQ(Designs(List()), "A B C*");
    doc.SelectNextDesign();
    EXPECT_EQ(Designs(List()), "A* B C");
    doc.SelectPreviousDesign();
    EXPECT_EQ(Designs(List()), "A B C*");
    List().SetAllDesignsSelected(false);
    doc.SelectPreviousDesign();
    EXPECT_EQ(Designs(List()), "A B C*");
    EXPECT_EQ(doc.History().Level(), 0);
    ArrangeDocument empty;
    EXPECT_FALSE(empty.SelectNextDesign());
}

TEST_F(ArrangeTest, SelectByIndexSelectsExactlyThoseDesigns)
{
    Start({Named("A", {}, true), Named("B", "g"), Named("C", "g"), Named("D")});
    // A is already the only selected design, so this call changes nothing and leaves the view
    // alone. Passing true, as the next call does, notifies the view all the same, while the result
    // still says that the selection did not change.
    EXPECT_FALSE(doc.DesignSelectByIndex({0}, false));
    EXPECT_TRUE(doc.view->calls.empty());
    EXPECT_FALSE(doc.DesignSelectByIndex({0}, true));
    EXPECT_EQ(doc.view->calls, (std::vector<std::string>{"selection", "reset"}));
    // Index 9 is past the four designs and is passed over without spoiling the rest. With both
    // members selected, the group entry counts as wholly selected.
    EXPECT_TRUE(doc.DesignSelectByIndex({1, 2, 9}, false));
    EXPECT_EQ(Designs(List()), "A B:g* C:g* D");
    EXPECT_TRUE(List().GetAt(1)->IsSelected(AllSelected));
    EXPECT_EQ(doc.History().Level(), 0);
}

// ---- sewing order -------------------------------------------------------------------------------

TEST_F(ArrangeTest, DraggedOutOfItsGroupADesignLeavesIt)
{
    Start({Named("A", "g", true), Named("B", "g"), Named("C"), Named("D")});
    // The target names a gap between designs, from 0 before the first to 4 after the last of four.
    // Only A is selected, so it gives up its group, and B, the one member left, stands as a plain
    // design.
    ASSERT_TRUE(doc.DragSelectedItems(0, 4));
    EXPECT_EQ(Designs(List()), "B C D A*");
    EXPECT_EQ(TopLevelShape(List()), "B C D A");
    EXPECT_EQ(doc.UndoString(), L"Drag Selected Items");
    EXPECT_EQ(doc.view->calls, (std::vector<std::string>{"selection"}));
    doc.UndoAction();
    EXPECT_EQ(TopLevelShape(List()), "G(AB) C D");
}

TEST_F(ArrangeTest, DropsIntoAGroupAndMovesWholeGroups)
{
    Start({Named("A", "g"), Named("B", "g"), Named("C", {}, true), Named("D")});
    // Gap 1 lies between two members of the group, so C takes on their group id.
    ASSERT_TRUE(doc.DragSelectedItems(0, 1));
    EXPECT_EQ(TopLevelShape(List()), "G(ACB) D");
    EXPECT_EQ(Designs(List()), "A:g C:g* B:g D");
    List().SetAllDesignsSelected(false);
    // Now the whole group is selected, so it moves as one and keeps its id, unlike the single
    // member dragged out in the test before.
    List().GetAt(0)->SetSelected(true);
    ASSERT_TRUE(doc.DragSelectedItems(0, 4));
    EXPECT_EQ(TopLevelShape(List()), "D G(ACB)");
    EXPECT_EQ(doc.History().Level(), 2);
}

TEST_F(ArrangeTest, BadDropPositionsChangeNothing)
{
    Start({Named("A"), Named("B", {}, true), Named("C")});
    // Three designs have the gaps 0 to 3, so -1, 4 and 1000 are out of range. Gaps 1 and 2 are the
    // ones on either side of B, where a drop would leave the order as it is.
    for (const int target : {-1, int(0xFFFFFFFFu), 4, 1000, 1, 2})
        EXPECT_FALSE(doc.DragSelectedItems(0, target)) << target;
    EXPECT_EQ(Designs(List()), "A B* C");
    EXPECT_EQ(doc.History().Level(), 0);
    EXPECT_EQ(doc.changes, 0);
}

TEST_F(ArrangeTest, StitchOrderCommandsNeedASelection)
{
    Start({Named("A"), Named("B", {}, true), Named("C")});
    // The command goes by the view's current selection, not by the flags on the designs: B is
    // flagged from the start and the call still fails.
    EXPECT_FALSE(doc.DesignMoveFront()) << "no current selection";
    doc.view->selection = At(1);
    // Front means the end of the sewing order, since what is sewn last lies on top; back means its
    // start.
    ASSERT_TRUE(doc.DesignMoveFront());
    EXPECT_EQ(Designs(List()), "A C B*");
    EXPECT_EQ(doc.UndoString(), L"Move To Front");
    ASSERT_TRUE(doc.DesignMoveBackwards());
    EXPECT_EQ(Designs(List()), "A B* C");
    ASSERT_TRUE(doc.DesignMoveBack());
    EXPECT_EQ(Designs(List()), "B* A C");
    ASSERT_TRUE(doc.DesignMoveForwards());
    EXPECT_EQ(Designs(List()), "A B* C");
    EXPECT_EQ(doc.UndoString(), L"Move Forwards");
    EXPECT_TRUE(doc.view->calls.empty());
}

TEST(DesignListBridge, ReadsDesignsInSewingOrder)
{
    CDesignElementList list;
    list.Add(Named("A", {}, true));
    list.Add(Named("B", "g"));
    list.Add(Named("C", "g", true));
    DesignListBridge bridge(list);
    ASSERT_EQ(bridge.GetItemCount(), 3u);
    const auto b = bridge.GetItemInfoByIndex(1);
    EXPECT_FALSE(b.selected);
    EXPECT_EQ(b.groupId, optional<std::string>("g"));
    // A design outside any group reports an empty id, not an absent one.
    EXPECT_EQ(bridge.GetItemInfoByIndex(0).groupId, optional<std::string>(""));
    EXPECT_TRUE(bridge.GetItemInfoByIndex(2).selected);
    try {
        bridge.GetItemInfoByIndex(3);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Out of range in DesignListBridge::GetItemInfoByIndex(..)");
    }
}

TEST(DesignListBridge, ABadResultLeavesTheListWhole)
{
    CDesignElementList list;
    list.Add(Named("A"));
    list.Add(Named("B", "g"));
    list.Add(Named("C", "g"));
    DesignListBridge bridge(list);
    // Each item gives a design's index in the order before the call, its selected flag and its
    // group id. A result has to name every design exactly once. A bad one must be refused before
    // the list is touched, or designs would be lost or doubled.
    const std::vector<std::vector<DragResultItem>> bad = {
        {{0, false, {}}, {1, false, "g"}, {3, false, "g"}},   // past the designs
        {{0, false, {}}, {1, false, "g"}, {1, false, "g"}},   // one design twice
        {{2, false, "g"}, {1, false, "g"}},                   // one design missing
        {},
    };
    for (const auto& result : bad)
        EXPECT_FALSE(bridge.ApplyResult(result));
    EXPECT_EQ(TopLevelShape(list), "A G(BC)");
    // A stands between C and B in this result, yet B is drawn up beside C because members of a
    // group stand together. The indices of the next call refer to the new order C, B, A, and its
    // empty ids dissolve the group.
    EXPECT_TRUE(bridge.ApplyResult({{2, true, "g"}, {0, false, {}}, {1, false, "g"}}));
    EXPECT_EQ(Designs(list), "C:g* B:g A");
    EXPECT_EQ(TopLevelShape(list), "G(CB) A");
    EXPECT_TRUE(bridge.ApplyResult({{0, false, {}}, {1, false, {}}, {2, false, {}}}));
    EXPECT_EQ(TopLevelShape(list), "C B A");
}

// ---- combining -------------------------------------------------------------------------------

TEST_F(ArrangeTest, CombinesTwoOfThreeRibbons)
{
    auto a = Ribbon(10), b = Ribbon(20), c = Ribbon(30);
    Start({a, b, c});
    a->SetSelected(true);
    c->SetSelected(true);
    doc.SelectEntries({a, c});
    ASSERT_TRUE(doc.CanCombineSelected());
    ASSERT_TRUE(doc.DesignCombineSelected());
    EXPECT_EQ(doc.combineQuestions, 1);
    ASSERT_EQ(List().GetCount(), 2u);
    // The combined element goes to the end of the list, not to the place of its first part, so the
    // ribbon left out moves up to index 0.
    EXPECT_EQ(List().GetAt(0), b);
    auto combined = std::dynamic_pointer_cast<CRibbonElement>(List().GetAt(1));
    ASSERT_TRUE(combined);
    EXPECT_TRUE(combined->IsSelected(AnySelected));
    ASSERT_EQ(combined->Ribbons().ribbons.size(), 2u);
    // The red values show which ribbons went in, and that they keep their sewing order.
    EXPECT_EQ(combined->Ribbons().ribbons[0].Colour.r, 10);
    EXPECT_EQ(combined->Ribbons().ribbons[1].Colour.r, 30);
    EXPECT_EQ(doc.UndoString(), L"Combine Selected");
    EXPECT_EQ(doc.inHoopUpdates, 1);
    EXPECT_EQ(doc.view->calls, (std::vector<std::string>{"reset", "selection"}));
}

TEST(CombineRibbons, AnEmptiedGroupGoesAndTheResultStandsOutsideGroups)
{
    CDesignElementList list;
    list.Add(Named("A"));
    list.Add(Ribbon(20, "g"));
    list.Add(Ribbon(10, "g"));
    list.Add(Ribbon(30));
    // Both members of the group are ribbons and are taken, so nothing of it is left. A is no
    // ribbon and stays.
    ASSERT_TRUE(CombineAllRibbons(list));
    ASSERT_EQ(list.GetCount(), 2u);
    auto combined = std::dynamic_pointer_cast<CRibbonElement>(list.GetAt(1));
    ASSERT_TRUE(combined);
    EXPECT_TRUE(combined->GroupID().empty());
    ASSERT_EQ(combined->Ribbons().ribbons.size(), 3u);
    // The order is that of the list, 20, 10, 30, and not that of the colours.
    EXPECT_EQ(combined->Ribbons().ribbons[0].Colour.r, 20);
    EXPECT_EQ(combined->Ribbons().ribbons[2].Colour.r, 30);
}

TEST_F(ArrangeTest, CombiningStopsWhenTheUserSaysNo)
{
    auto a = Ribbon(10), b = Ribbon(20);
    Start({a, b});
    doc.SelectEntries({a, b});
    // With this answer the command has to stop before anything changes, which leaves both designs
    // and the history as they were.
    doc.combineAnswer = false;
    EXPECT_FALSE(doc.DesignCombineSelected());
    EXPECT_EQ(List().GetCount(), 2u);
    EXPECT_EQ(doc.History().Level(), 0);
    // Combine All does not ask.
    ASSERT_TRUE(doc.DesignCombineAll());
    // Still the one question from the refused call above.
    EXPECT_EQ(doc.combineQuestions, 1);
    EXPECT_EQ(List().GetCount(), 1u);
    EXPECT_EQ(doc.UndoString(), L"Combine All");
}

TEST_F(ArrangeTest, CombinesPlainDesigns)
{
    auto a = Box("A", {0, 0, 100, 100}), b = Box("B", {200, 0, 300, 100}), c = Box("C", {400, 0, 500, 100});
    Start({a, b, c});
    doc.SelectEntries({a, b});
    ASSERT_TRUE(doc.DesignCombineSelected());
    ASSERT_EQ(List().GetCount(), 2u);
    EXPECT_EQ(NameOf(List().GetAt(0)), "C");
    auto merged = std::dynamic_pointer_cast<CEmbroidery>(List().GetAt(1));
    ASSERT_TRUE(merged);
    // The rectangle covers A and B only. A right edge of 500 would mean that C had been merged as
    // well.
    const RectI r = merged->GetDisplayRectangle();
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 300);
    doc.UndoAction();
    EXPECT_EQ(List().GetCount(), 3u);
}

// ---- duplicating, grouping, predicates -----------------------------------------------------------

TEST_F(ArrangeTest, DuplicatesAppendDeselectedCopiesFiveMillimetresAway)
{
    Start({Box("A", {0, 0, 100, 100}), Box("B", {200, 0, 300, 100})});
    At(0)->SetSelected(true);
    ASSERT_TRUE(doc.DesignDuplicateSelected());
    // The star has moved: the copy at the end is selected and the original no longer is. Repeating
    // the command would therefore start from the copy.
    EXPECT_EQ(Designs(List()), "A B A*");
    EXPECT_EQ(RectOf(2).left, 50);
    EXPECT_EQ(RectOf(2).top, 50);
    EXPECT_NE(At(2)->UniqueID(), At(0)->UniqueID());
    EXPECT_EQ(doc.UndoString(), L"Duplicate selected");
    List().SetAllDesignsSelected(false);
    EXPECT_FALSE(doc.DesignDuplicateSelected()) << "nothing selected";
    EXPECT_EQ(doc.History().Level(), 1);
}

TEST_F(ArrangeTest, GroupsAndUngroups)
{
    Start({Named("A", {}, true), Named("B"), Named("C", {}, true)});
    EXPECT_FALSE(doc.CanPrint());
    EXPECT_TRUE(doc.CanGroup());
    ASSERT_TRUE(doc.DesignGroupSelected());
    // C is moved up beside A, since members of a group stand together. Ungrouping below keeps that
    // order and gives A, C, B, not the A, B, C of the start.
    EXPECT_EQ(TopLevelShape(List()), "G(AC) B");
    EXPECT_EQ(doc.UndoString(), L"Group Designs");
    doc.view->selection = List().GetAt(0);
    EXPECT_TRUE(doc.CanUngroup());
    ASSERT_TRUE(doc.DesignUngroupSelected());
    EXPECT_EQ(TopLevelShape(List()), "A C B");
    EXPECT_EQ(doc.UndoString(), L"Ungroup Designs");
    List().SetAllDesignsSelected(false);
    At(0)->SetSelected(true);
    EXPECT_FALSE(doc.CanGroup());
    EXPECT_FALSE(doc.DesignGroupSelected());
    EXPECT_FALSE(doc.DesignUngroupSelected());
    EXPECT_EQ(doc.History().Level(), 2);
}

TEST_F(ArrangeTest, EditingIndividuallyIsRememberedForTheNextDocument)
{
    Start({Named("A", "g", true), Named("B", "g", true)});
    // The settings object is shared by the whole test run, so the old value is kept here and put
    // back at the end.
    const bool before = ConfigureSettings::get()->getLastIndividualMode();
    // The command is a toggle. Switching the mode on narrows the selection from the whole group to
    // its first member, and neither call is an undo step.
    ASSERT_TRUE(doc.DesignEditIndividually());
    EXPECT_TRUE(ConfigureSettings::get()->getLastIndividualMode());
    EXPECT_EQ(Designs(List()), "A:g* B:g");
    ASSERT_TRUE(doc.DesignEditIndividually());
    EXPECT_FALSE(ConfigureSettings::get()->getLastIndividualMode());
    EXPECT_EQ(doc.History().Level(), 0);
    ConfigureSettings::get()->setLastIndividualMode(before);
}

TEST_F(ArrangeTest, PredicatesWithoutASelection)
{
    Start({Named("A")});
    EXPECT_FALSE(doc.CanRotate45());
    EXPECT_FALSE(doc.CanCenterInHoop());
    // Holds with nothing selected, while the ColorSortNothingSelected case further down expects
    // the command itself to return false.
    EXPECT_TRUE(doc.CanColorSort());
    EXPECT_FALSE(doc.CanFixAsStitches());
    EXPECT_FALSE(doc.CanCombineAll());
    doc.view->selection = At(0);
    EXPECT_TRUE(doc.CanModify());
    EXPECT_FALSE(doc.CanUngroup());
}

// ---- one undo step per command --------------------------------------------------------------

struct CommandCase {
    const char* name;
    // Sets the designs and the selection up, then runs the command.
    std::function<bool(ArrangeDocument&)> run;
    // Empty when the command is to fail.
    const wchar_t* undoText;
};

class CommandUndoTest : public ::testing::TestWithParam<CommandCase> {};

namespace {

// The designs are already evenly spaced: gaps of 100 across, and tops at 0, 10 and 20 with an
// overlap of 50 each. The distribute commands thus move nothing here, yet the table expects them
// to succeed and record a step. The alignments do have something to move, as both the edges and
// the centres differ.
void ThreeSelected(ArrangeDocument& d)
{
    std::vector<std::shared_ptr<IBaseElement>> all;
    for (int i = 0; i < 3; ++i) {
        auto box = Box(std::string(1, char('A' + i)), {i * 200, i * 10, i * 200 + 100, i * 10 + 60});
        d.GetDesignList()->Add(box);
        all.push_back(box);
    }
    d.SelectEntries(all);
}

// The centre of A is at (30, 15), so centring has to move it. It already lies inside the hoop of
// the command test, and moving it into the hoop is still expected to record a step. B is there for
// A to pass in the sewing order and as the second design that Combine All needs.
void OneSelected(ArrangeDocument& d)
{
    auto a = Box("A", {-30, -30, 90, 60});
    d.GetDesignList()->Add(a);
    d.GetDesignList()->Add(Box("B", {200, 0, 300, 100}));
    d.SelectEntries({a});
}

// Wraps a document command that takes no arguments into a table row. The setup runs before the
// base state is recorded and the change count is cleared after it, so that only the command itself
// is measured.
CommandCase Case(const char* name, void (*setup)(ArrangeDocument&), bool (CEmbroideryDocument::*command)(),
                 const wchar_t* text)
{
    return {name,
            [setup, command](ArrangeDocument& d) {
                setup(d);
                d.AddUndo(L"Base", false);
                d.changes = 0;
                return (d.*command)();
            },
            text};
}

// Hands the selection to B, the last of the two designs. Moving backwards then has room, and
// moving forwards has none.
void SecondSelected(ArrangeDocument& d)
{
    OneSelected(d);
    d.SelectEntries({d.GetDesignList()->GetAt(1)});
}

// One design and no selection: too little for the commands that need a selection, and also for
// Combine All, which needs a second design.
void Nothing(ArrangeDocument& d) { d.GetDesignList()->Add(Box("A", {0, 0, 10, 10})); }

} // namespace

TEST_P(CommandUndoTest, RecordsOneStepOrNone)
{
    ArrangeDocument d;
    // Without a hoop the MoveIntoHoop case would fail.
    d.SetHoop(Hoops::HoopRef::MakeEnterSizeHoop(1000, 1000, "", nullptr));
    const bool ok = GetParam().run(d);
    // The null pointer marks a command that is to fail; an empty string would count as success. A
    // command that works has to signal exactly one change, however many designs it touches.
    const bool expected = GetParam().undoText != nullptr;
    EXPECT_EQ(ok, expected);
    EXPECT_EQ(d.History().Level(), expected ? 1 : 0);
    EXPECT_EQ(d.changes, expected ? 1 : 0);
    if (expected) {
        EXPECT_EQ(d.UndoString(), GetParam().undoText);
    }
}

// The case name becomes part of the test's name, so it has to be unique and may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandUndoTest,
    ::testing::Values(
        Case("CenterInHoop", OneSelected, &CEmbroideryDocument::DesignCenterInHoop, L"Center in Hoop"),
        Case("AlignLeft", ThreeSelected, &CEmbroideryDocument::DesignAlignLeft, L"Align Left"),
        Case("AlignCenter", ThreeSelected, &CEmbroideryDocument::DesignAlignCenter, L"Align Center"),
        Case("AlignRight", ThreeSelected, &CEmbroideryDocument::DesignAlignRight, L"Align Right"),
        Case("AlignTop", ThreeSelected, &CEmbroideryDocument::DesignAlignTop, L"Align Top"),
        Case("AlignMiddle", ThreeSelected, &CEmbroideryDocument::DesignAlignMiddle, L"Align Middle"),
        Case("AlignBottom", ThreeSelected, &CEmbroideryDocument::DesignAlignBottom, L"Align Bottom"),
        Case("AlignOne", OneSelected, &CEmbroideryDocument::DesignAlignLeft, nullptr),
        Case("DistributeHoriz", ThreeSelected, &CEmbroideryDocument::DesignDistributeHoriz, L"Distribute Horizontal"),
        Case("DistributeVert", ThreeSelected, &CEmbroideryDocument::DesignDistributeVert, L"Distribute Vertical"),
        Case("DistributeOne", OneSelected, &CEmbroideryDocument::DesignDistributeHoriz, nullptr),
        Case("MoveIntoHoop", OneSelected, &CEmbroideryDocument::DesignMoveIntoHoop, L"Move Designs Into Hoop"),
        Case("MoveForwards", OneSelected, &CEmbroideryDocument::DesignMoveForwards, L"Move Forwards"),
        Case("MoveBackwards", SecondSelected, &CEmbroideryDocument::DesignMoveBackwards, L"Move Backwards"),
        Case("MoveFront", OneSelected, &CEmbroideryDocument::DesignMoveFront, L"Move To Front"),
        Case("MoveBack", SecondSelected, &CEmbroideryDocument::DesignMoveBack, L"Move To Back"),
        // Already first: nothing moves, nothing is recorded.
        Case("MoveBackFirst", OneSelected, &CEmbroideryDocument::DesignMoveBack, nullptr),
        Case("MoveForwardsLast", SecondSelected, &CEmbroideryDocument::DesignMoveForwards, nullptr),
        Case("MoveFrontNoSelection", Nothing, &CEmbroideryDocument::DesignMoveFront, nullptr),
        Case("CombineSelected", ThreeSelected, &CEmbroideryDocument::DesignCombineSelected, L"Combine Selected"),
        Case("CombineAll", OneSelected, &CEmbroideryDocument::DesignCombineAll, L"Combine All"),
        Case("CombineOne", Nothing, &CEmbroideryDocument::DesignCombineAll, nullptr),
        Case("ColorSort", OneSelected, &CEmbroideryDocument::DesignColorSort, L"Color Sort"),
        Case("ColorSortNothingSelected", Nothing, &CEmbroideryDocument::DesignColorSort, nullptr),
        Case("Rotate45", OneSelected, &CEmbroideryDocument::DesignRotate45, L"Rotate 45"),
        Case("Rotate45NoSelection", Nothing, &CEmbroideryDocument::DesignRotate45, nullptr),
        Case("FixAsStitchesNothingToFix", OneSelected, &CEmbroideryDocument::DesignFixAsStitches, nullptr),
        Case("Duplicate", OneSelected, &CEmbroideryDocument::DesignDuplicateSelected, L"Duplicate selected"),
        Case("Group", ThreeSelected, &CEmbroideryDocument::DesignGroupSelected, L"Group Designs"),
        Case("GroupOne", OneSelected, &CEmbroideryDocument::DesignGroupSelected, nullptr),
        Case("UngroupNothingGrouped", ThreeSelected, &CEmbroideryDocument::DesignUngroupSelected, nullptr),
        CommandCase{"Drag",
                    [](ArrangeDocument& d) {
                        // Dragging takes arguments and does not fit the member pointer of Case(),
                        // so these two rows repeat its steps by hand.
                        OneSelected(d);
                        d.AddUndo(L"Base", false);
                        d.changes = 0;
                        // Gap 2 is the one after the last of two designs, so A goes behind B.
                        return d.DragSelectedItems(0, 2);
                    },
                    L"Drag Selected Items"},
        CommandCase{"DragPastTheEnd",
                    [](ArrangeDocument& d) {
                        OneSelected(d);
                        d.AddUndo(L"Base", false);
                        d.changes = 0;
                        // Two designs have no gap 3, so the drop is refused.
                        return d.DragSelectedItems(0, 3);
                    },
                    nullptr}),
    [](const auto& info) { return std::string(info.param.name); });
