/*
 * Drives a design list through grouping, ungrouping, alignment lookup and reordering, and reads
 * the result back mainly as text, where G(...) stands for a group and * for a selected design.
 * Designs that carry the same group ID and are added next to each other end up in one group, so
 * the tests build groups just by naming an ID. Selection then decides what an operation works on,
 * and individualEditMode decides whether a group counts as one entry or its members count singly.
 * Pointer comparisons tell clones from moved originals.
 */
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "EmbroideryEditing/tests/support/NamedElements.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using QorTest::Named;
using QorTest::NameOf;

namespace {

// Selected entries marked *.
std::string Shape(const CDesignElementList& list) { return QorTest::TopLevelShape(list, true); }

// The cast gives null when the entry at i is not a group, so a wrong position shows up as a null
// pointer.
std::shared_ptr<CGroupElement> GroupAt(const CDesignElementList& list, unsigned long i)
{
    return std::dynamic_pointer_cast<CGroupElement>(list.GetAt(i));
}

// The type is set before the design reaches a list, so Add and the alignment lookups see it from
// the start.
std::shared_ptr<CEmbroidery> Typed(Qh4::EmbSubDesignType type, const std::string& name, const std::string& group = {})
{
    auto e = Named(name, group);
    e->SetSpecialEmbroiderySubDesignType(type);
    return e;
}

} // namespace

TEST(DesignListGrouping, GroupTakesClonesOfTheSelectionWhereTheFirstStood)
{
    CDesignElementList list;
    auto a = Named("A", {}, true);
    auto c = Named("C", {}, true);
    list.Add(a);
    list.Add(Named("B"));
    list.Add(c);
    list.GroupSelectedDesigns();
    // The group takes index 0, where A stood. B, which lay between the two selected designs, moves
    // behind it.
    EXPECT_EQ(Shape(list), "G(A*C*) B");
    const auto group = GroupAt(list, 0);
    ASSERT_TRUE(group);
    EXPECT_TRUE(std::regex_match(group->GroupID(),
                                 std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
    // The group holds the same settings object as the list, so a change such as individualEditMode
    // is seen by both.
    EXPECT_EQ(group->GetEmbroiderySettings(), list.GetEmbroiderySettings());
    // Deep clones: new objects with their own sub-designs, carrying the group's id.
    const auto clonedA = std::dynamic_pointer_cast<CEmbroidery>(group->GetAt(0));
    EXPECT_NE(clonedA, a);
    EXPECT_NE(clonedA->GetSourceDesign(), a->GetSourceDesign());
    EXPECT_EQ(clonedA->GroupID(), group->GroupID());

    // Another grouping gets another id.
    list.SetAllDesignsSelected(true);
    // Copied before the list changes, so the later comparison does not depend on what happens to
    // the old group.
    const std::string before = group->GroupID();
    list.GroupSelectedDesigns();
    // The selected group and B are two entries. The group's members join the new group directly,
    // in list order.
    EXPECT_EQ(Shape(list), "G(A*C*B*)");
    EXPECT_NE(GroupAt(list, 0)->GroupID(), before);
}

TEST(DesignListGrouping, SelectedGroupIsDissolvedIntoTheNewGroup)
{
    CDesignElementList list;
    list.Add(Named("X"));
    list.Add(Named("A", "old"));
    list.Add(Named("B", "old"));
    list.Add(Named("C"));
    list.Add(Named("D"));
    // Indices count top-level entries: X is 0, the group 1, C 2 and D 3. Selecting the group
    // selects both of its members.
    list.GetAt(1)->SetSelected(true);
    list.GetAt(3)->SetSelected(true);
    EXPECT_EQ(Shape(list), "X G(A*B*) C D*");
    list.GroupSelectedDesigns();
    EXPECT_EQ(Shape(list), "X G(A*B*D*) C");
    const auto group = GroupAt(list, 1);
    EXPECT_NE(group->GroupID(), "old");
    // No member may itself be a group: the old one is dissolved, not nested.
    for (uint64_t i = 0; i < group->GetCount(); ++i)
        EXPECT_FALSE(AsContainer(group->GetAt((unsigned long)i)));
}

TEST(DesignListGrouping, FewerThanTwoSelectedEntriesChangeNothing)
{
    CDesignElementList list;
    list.Add(Named("A", "g"));
    list.Add(Named("B", "g"));
    list.Add(Named("C"));
    const std::string id = GroupAt(list, 0)->GroupID();
    // One selected group is one entry, though it holds two selected designs, so there is nothing
    // to combine and the ID stays.
    list.GetAt(0)->SetSelected(true);
    list.GroupSelectedDesigns();
    EXPECT_EQ(Shape(list), "G(A*B*) C");
    EXPECT_EQ(GroupAt(list, 0)->GroupID(), id);
    list.SetAllDesignsSelected(false);
    list.GroupSelectedDesigns();
    EXPECT_EQ(Shape(list), "G(AB) C");
}

TEST(DesignListGrouping, InIndividualModeSelectedDesignsOfGroupsAreRegrouped)
{
    CDesignElementList list;
    // With this mode on, selection counts by design. B and D make two, so B leaves its group and A
    // and C keep theirs.
    list.GetEmbroiderySettings()->individualEditMode = 1;
    list.Add(Named("A", "g"));
    list.Add(Named("B", "g", true));
    list.Add(Named("C", "g"));
    list.Add(Named("D", {}, true));
    list.GroupSelectedDesigns();
    EXPECT_EQ(Shape(list), "G(AC) G(B*D*)");
    EXPECT_NE(GroupAt(list, 0)->GroupID(), GroupAt(list, 1)->GroupID());
}

TEST(DesignListGrouping, UngroupPutsTheMembersWhereTheGroupStood)
{
    CDesignElementList list;
    // Kept to show that ungrouping moves the original object, whereas grouping puts clones in the
    // list.
    auto b = Named("B", "g");
    list.Add(Named("A"));
    list.Add(Named("X", "g"));
    list.Add(b);
    list.Add(Named("Y", "g"));
    list.Add(Named("C"));
    list.GetAt(1)->SetSelected(true);
    list.UngroupSelectedDesigns();
    EXPECT_EQ(Shape(list), "A X* B* Y* C");
    EXPECT_EQ(b->GroupID(), "");
    EXPECT_TRUE(b->IsEnabled());
    // With the group gone, the order is A X B Y C, so index 2 is B itself.
    EXPECT_EQ(list.CShDesignAt(2), b);
}

TEST(DesignListGrouping, UngroupInIndividualModeTakesOutTheSelectedDesignOnly)
{
    CDesignElementList list;
    list.GetEmbroiderySettings()->individualEditMode = 1;
    list.Add(Named("A", "g"));
    list.Add(Named("B", "g", true));
    list.Add(Named("C", "g"));
    list.Add(Named("D", "h", true));
    list.Add(Named("E", "h"));
    // B leaves A and C behind, which is still a group. D leaves only E, which cannot remain a
    // group alone.
    list.UngroupSelectedDesigns();
    // A group left with one member is dissolved too: E takes its place before D.
    EXPECT_EQ(Shape(list), "G(AC) B* E D*");
    EXPECT_EQ(GroupAt(list, 0)->GroupID(), "g");
}

TEST(DesignListGrouping, AlignmentDesignsAtTheEnds)
{
    CDesignElementList list;
    EXPECT_EQ(list.AlignmentStartDesign(), nullptr);
    EXPECT_EQ(list.AlignmentEndDesign(), nullptr);
    auto start = Typed(Qh4::EmbSubDesignType::AlignmentFirst, "S");
    auto end = Typed(Qh4::EmbSubDesignType::AlignmentLast, "E");
    list.Add(start);
    list.Add(Named("M"));
    list.Add(end);
    EXPECT_EQ(list.AlignmentStartDesign(), start);
    EXPECT_EQ(list.AlignmentEndDesign(), end);

    // Only the first leaf counts: another kind first hides a type 1 design behind it.
    CDesignElementList other;
    other.Add(std::make_shared<QorTest::CTestLeaf>("L"));
    other.Add(Typed(Qh4::EmbSubDesignType::AlignmentFirst, "S"));
    EXPECT_EQ(other.AlignmentStartDesign(), nullptr);
    // The type that a design holds must match its end.
    CDesignElementList swapped;
    swapped.Add(Typed(Qh4::EmbSubDesignType::AlignmentLast, "E"));
    swapped.Add(Named("M"));
    EXPECT_EQ(swapped.AlignmentStartDesign(), nullptr);
}

TEST(DesignListGrouping, RemoveAlignmentDesigns)
{
    CDesignElementList list;
    list.Add(Typed(Qh4::EmbSubDesignType::AlignmentFirst, "S"));
    list.Add(Named("M"));
    list.Add(Typed(Qh4::EmbSubDesignType::AlignmentLast, "E"));
    // The first flag stands for the start design and the second for the end design; with both
    // false nothing goes.
    list.RemoveAlignmentDesigns(false, false);
    EXPECT_EQ(Shape(list), "S M E");
    list.RemoveAlignmentDesigns(false, true);
    EXPECT_EQ(Shape(list), "S M");
    // E is gone already, so the end flag now meets M, which has no alignment type and therefore
    // stays.
    list.RemoveAlignmentDesigns(true, true);
    EXPECT_EQ(Shape(list), "M");

    // Inside a group an alignment design stays, unless designs are edited one by one.
    CDesignElementList grouped;
    grouped.Add(Typed(Qh4::EmbSubDesignType::AlignmentFirst, "S", "g"));
    grouped.Add(Named("M", "g"));
    grouped.Add(Named("N"));
    grouped.RemoveAlignmentDesigns(true, false);
    EXPECT_EQ(Shape(grouped), "G(SM) N");
    grouped.GetEmbroiderySettings()->individualEditMode = 1;
    grouped.RemoveAlignmentDesigns(true, false);
    // Once S is removed, M would be the sole member, so its group is dissolved as well.
    EXPECT_EQ(Shape(grouped), "M N");
}

TEST(DesignListGrouping, MovingClearsTheTypeOfADesignThatLeavesTheEnd)
{
    CDesignElementList list;
    auto end = Typed(Qh4::EmbSubDesignType::AlignmentLast, "E");
    auto m = Named("M");
    list.Add(Named("A"));
    list.Add(m);
    list.Add(end);
    EXPECT_EQ(list.AlignmentEndDesign(), end);
    m->SetSelected(true);
    // M changes places with E. The type is emptied on E itself, and M, now last, has none, so the
    // list has no end design.
    list.MoveForwards(false);
    EXPECT_EQ(Shape(list), "A E M*");
    EXPECT_FALSE(end->GetSpecialEmbroiderySubDesignType().has_value());
    EXPECT_EQ(list.AlignmentEndDesign(), nullptr);
}
