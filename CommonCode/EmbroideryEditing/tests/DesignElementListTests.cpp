/*
 * Builds small design lists from named elements and checks how the list groups, orders, cleans up,
 * copies and measures them. Two helpers turn a list into text: one joins the leaf names in walking
 * order, the other shows the top level, with a group's members in brackets, so "G(AB) C" is a
 * group of two followed by a single element. A test makes its elements, adds them in a set order,
 * changes the list and compares that text, or compares pointers where identity matters. Order of
 * adding counts throughout, as groups and the alignment types at the ends depend on it.
 */
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "EmbroideryEditing/tests/support/NamedElements.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "EmbroideryEditing/tests/support/TestElements.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <gtest/gtest.h>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointF;
using CommonTypes::RectI;
using QorTest::Named;
using QorTest::NameOf;
using QorTest::TestEmbroidery;

namespace {

std::string Leaves(const CDesignElementList& list, bool reverse = false)
{
    std::string out;
    // Returning true for each leaf keeps the walk going, so the string covers the whole list.
    auto record = [&](std::shared_ptr<IBaseElement> e) {
        out += NameOf(e);
        return true;
    };
    if (reverse)
        list.EnumerateLeafNodesReverse(record);
    else
        list.EnumerateLeafNodes(record);
    return out;
}

std::string TopLevel(const CDesignElementList& list) { return QorTest::TopLevelShape(list); }

} // namespace

TEST(DesignElementList, GroupedElementsGoIntoTheirGroup)
{
    CDesignElementList list;
    auto a = Named("A", "g1");
    // For an element with a group name, Add returns the top-level entry that now holds it, here
    // the new group, and not the element itself.
    const auto entry = list.Add(a);
    EXPECT_TRUE(std::dynamic_pointer_cast<CGroupElement>(entry));
    list.Add(Named("B", "g1"));
    list.Add(Named("C"));
    list.Add(Named("D", "g2"));
    EXPECT_EQ(TopLevel(list), "G(AB) C G(D)");
    EXPECT_EQ(Leaves(list), "ABCD");
    EXPECT_EQ(Leaves(list, true), "DCBA");
    auto group = std::dynamic_pointer_cast<CGroupElement>(list.GetAt(0));
    EXPECT_EQ(group->GetEmbroiderySettings(), list.GetEmbroiderySettings());

    // With individual editing on, Add returns the element itself, though the element still lands
    // inside its existing group.
    list.GetEmbroiderySettings()->individualEditMode = 1;
    auto e = Named("E", "g1");
    EXPECT_EQ(list.Add(e), e);
    EXPECT_EQ(TopLevel(list), "G(ABE) C G(D)");
    // The cast gives the null a raw pointer type, which selects that form of Add. Null comes back
    // as null.
    EXPECT_EQ(list.Add(static_cast<IBaseElement*>(nullptr)), nullptr);
}

TEST(DesignElementList, AddNextToAnAnchorOrAtTheEnd)
{
    CDesignElementList list;
    auto a = Named("A", "g");
    list.Add(a);
    list.Add(Named("B"));
    // X has no group name, but its anchor lies inside a group, so X joins that group directly in
    // front of the anchor.
    EXPECT_TRUE(list.AddBefore(Named("X"), a));
    // False reports that the anchor was not found. The element is still added, at the end of the
    // list.
    EXPECT_FALSE(list.AddAfter(Named("Y"), Named("nowhere")));
    EXPECT_EQ(TopLevel(list), "G(XA) B Y");
}

TEST(DesignElementList, DeleteEmptyGroupsPutsTheMemberWhereTheGroupStood)
{
    CDesignElementList list;
    list.Add(Named("A"));
    auto b = Named("B", "single");
    list.Add(b);
    list.Add(Named("C"));
    list.Add(Named("D", "pair"));
    list.Add(Named("E", "pair"));
    list.Add(std::make_shared<CGroupElement>("empty", nullptr));
    // Selected before the clean-up, to show that the selection survives when a group of one is
    // dissolved.
    b->SetSelected(true);
    list.DeleteEmptyGroups();
    EXPECT_EQ(TopLevel(list), "A B C G(DE)");
    // The freed member loses its group name along with the group. The empty group vanishes and the
    // pair stays grouped.
    EXPECT_EQ(b->GroupID(), "");
    EXPECT_TRUE(b->IsSelected(AnySelected));
    EXPECT_EQ(list.GetAt(1), b);
}

TEST(DesignElementList, AlignmentDesignsKeepTheirTypeOnlyAtTheEnds)
{
    auto typed = [](Qh4::EmbSubDesignType type, const std::string& name) {
        auto design = QorTest::TestDesign({{0, 0}, {10, 10}});
        design->SetType(type);
        auto e = std::make_shared<CEmbroidery>();
        e->SetSourceDesign(design);
        // The name goes into the design notes, from which the "F L M" text further down is read.
        e->SetDesignNotes(std::wstring(name.begin(), name.end()));
        return e;
    };
    CDesignElementList list;
    auto first = typed(Qh4::EmbSubDesignType::AlignmentFirst, "F");
    auto middle = typed(Qh4::EmbSubDesignType::AlignmentLast, "M");
    auto last = typed(Qh4::EmbSubDesignType::AlignmentLast, "L");
    list.Add(first);
    list.Add(middle);
    list.Add(last);
    // Type 2 was last while it was added, and lost it when a design came after it.
    EXPECT_FALSE(middle->GetSpecialEmbroiderySubDesignType().has_value());
    EXPECT_EQ(*first->GetSpecialEmbroiderySubDesignType(), Qh4::EmbSubDesignType::AlignmentFirst);
    EXPECT_EQ(*last->GetSpecialEmbroiderySubDesignType(), Qh4::EmbSubDesignType::AlignmentLast);
    EXPECT_EQ(first->GetTemporaryFinishedDesign()->GetType(), Qh4::EmbSubDesignType::AlignmentFirst);

    middle->SetSelected(true);
    // The selected M swaps with L. L is now in the middle and loses its type, while F stays first
    // and keeps its own.
    list.MoveForwards(true);
    EXPECT_EQ(TopLevel(list), "F L M");
    EXPECT_FALSE(last->GetSpecialEmbroiderySubDesignType().has_value());
    EXPECT_TRUE(first->GetSpecialEmbroiderySubDesignType().has_value());
    // A type once cleared stays cleared.
    list.MoveBackwards(true);
    EXPECT_FALSE(last->GetSpecialEmbroiderySubDesignType().has_value());
}

TEST(DesignElementList, CloneDesignsSharesOrCopies)
{
    CDesignElementList list;
    auto a = Named("A", "g");
    list.Add(a);
    list.Add(Named("B", "g"));
    auto c = Named("C");
    list.Add(c);
    // With nothing selected, a clone of the selection is an empty list and not a null pointer.
    EXPECT_EQ(list.CloneDesigns(false, true)->GetCount(), 0u);

    c->SetSelected(true);
    auto selected = list.CloneDesigns(false, true);
    EXPECT_EQ(TopLevel(*selected), "C");
    auto shallow = list.CloneDesigns(false, false);
    EXPECT_EQ(TopLevel(*shallow), "G(AB) C");
    EXPECT_EQ(shallow->GetEmbroiderySettings(), list.GetEmbroiderySettings());
    auto clonedGroup = std::dynamic_pointer_cast<CGroupElement>(shallow->GetAt(0));
    // The cloned group gets a name of its own, so it cannot be mistaken for the source group.
    EXPECT_NE(clonedGroup->GroupID(), "g");
    auto clonedA = std::dynamic_pointer_cast<CEmbroidery>(clonedGroup->GetAt(0));
    // A shallow copy is a new element with a new unique ID that points at the same stitch data.
    // The deep copy below has its own design with the same stitch count.
    EXPECT_EQ(clonedA->GetSourceDesign(), a->GetSourceDesign());
    EXPECT_NE(clonedA->UniqueID(), a->UniqueID());

    auto deep = list.CloneDesigns(true, false);
    auto deepA = std::dynamic_pointer_cast<CEmbroidery>(AsContainer(deep->GetAt(0))->GetAt(0));
    EXPECT_NE(deepA->GetSourceDesign(), a->GetSourceDesign());
    EXPECT_EQ(deepA->GetSourceDesign()->GetStitchCount(), a->GetSourceDesign()->GetStitchCount());
}

TEST(DesignElementList, DisplayStitchesRectangle)
{
    CDesignElementList list;
    EXPECT_EQ(list.GetDisplayStitchesRectangle(false), RectI{});
    list.Add(std::make_shared<QorTest::CTestLeaf>());
    EXPECT_EQ(list.GetDisplayStitchesRectangle(false), RectI{});
    auto empty = std::make_shared<CEmbroidery>();
    empty->SetSourceDesign(std::make_shared<Qh4::CEmbSubDesign>());
    list.Add(empty);
    // A design without stitches leaves the rectangle inverted, unlike a list with no embroidery at
    // all, which gives a zero rectangle.
    EXPECT_TRUE(Qh4::IsInvertedRect(list.GetDisplayStitchesRectangle(false)));
    auto a = TestEmbroidery({1000, 1000});
    list.Add(a);
    list.Add(TestEmbroidery({-1000, 0}));
    // Each test design reaches 100 to either side and 50 up and down. Centres (1000, 1000) and
    // (-1000, 0) therefore give x from -1100 to 1100 and y from -50 to 1050.
    EXPECT_EQ(list.GetDisplayStitchesRectangle(false), (RectI{-1100, -50, 1100, 1050}));
    a->SetSelected(true);
    EXPECT_EQ(list.GetDisplayStitchesRectangle(true), (RectI{900, 950, 1100, 1050}));
}

TEST(DesignElementList, UpdateAllElementsReachesTheTopLevel)
{
    CDesignElementList list;
    auto leaf = std::make_shared<QorTest::CTestLeaf>();
    list.Add(leaf);
    list.UpdateAllElements();
    EXPECT_EQ(leaf->updates, 1);
}
