/*
 * Checks that a group of design elements acts as one element. Each case builds a CGroupElement or
 * a SelectionGroup, adds TestEmbroidery or CTestLeaf members, acts on the group and then reads the
 * group, its members or both, because much of a group's work is passed down to them. Drawing is
 * observed through a recording context and menus through a small builder, so no view is needed.
 * The expected rectangles rest on a TestEmbroidery being 200 units wide and 100 high around its
 * position: two of them at x = 0 and x = 300 span -100 to 400.
 */
#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "EmbroideryEditing/tests/support/RecordingDrawContext.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "EmbroideryEditing/tests/support/TestElements.h"

#include "EmbroideryEditing/tests/support/SelectionGroup.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointF;
using CommonTypes::RectI;
using Maths::AffineTransform;
using QorTest::TestEmbroidery;

namespace {

using QorTest::SelectionGroup;


// Lets a context menu be built without an application. Both overrides are stubs that return an
// empty name and refuse the command, so the entries seen by a test are the ones the group itself
// asked for.
struct Builder : CContextMenuBuilder {
    std::wstring GetNameForMyObjectType(unsigned) override { return {}; }
    bool LaunchCommand(CEmbroideryViewBase*, int32_t, optional<ContextMenuCommand>&) override { return false; }
    std::vector<std::wstring> Texts() const
    {
        std::vector<std::wstring> texts;
        // A separator becomes a dash, so its place in the order is compared along with the texts.
        for (const auto& item : TopMostItems())
            texts.push_back(item.IsSeparator() ? L"-" : item.text);
        return texts;
    }
};

// Gives an embroidery with n colours by passing the block numbers 0 to n - 1, all different, so n
// = 3 makes three colours.
std::shared_ptr<CEmbroidery> WithColours(size_t n, PointF position = {0, 0})
{
    std::vector<size_t> blocks;
    for (size_t i = 0; i < n; ++i)
        blocks.push_back(i);
    return TestEmbroidery(position, blocks);
}

} // namespace

TEST(GroupElement, EmptyGroup)
{
    CGroupElement g("id", nullptr);
    QorTest::CRecordingDrawContext dc;
    EXPECT_EQ(g.GetDisplayRectangle(), RectI{});
    // With no members nothing is selected, yet "all selected" holds because no member contradicts
    // it.
    EXPECT_FALSE(g.IsSelected(AnySelected));
    EXPECT_TRUE(g.IsSelected(AllSelected));
    EXPECT_EQ(g.IsInHoop(), IBaseElement::InHoop);
    EXPECT_EQ(g.GetColourCount(), 0u);
    EXPECT_EQ(g.GetStitchCount(), 0u);
    // Index 0 is already past the end here, and such a read gives a default thread.
    EXPECT_TRUE(g.GetColour(0).colours == Qh4::CEmbThread{}.colours);
    EXPECT_FALSE(g.DesignColourHighLightOn(dc, 0));
    // The casts start from IBaseElement so that they are real run-time lookups. A group can be
    // moved, but it is neither a design nor a text, so code that looks for those interfaces has to
    // go to the members.
    EXPECT_TRUE(dynamic_cast<IMovableDesignElement*>(static_cast<IBaseElement*>(&g)));
    EXPECT_FALSE(dynamic_cast<IDesignElement*>(static_cast<IBaseElement*>(&g)));
    EXPECT_FALSE(dynamic_cast<IEmbTextElement*>(static_cast<IBaseElement*>(&g)));
}

TEST(GroupElement, MembersTakeTheGroupsIdAndSettings)
{
    auto settings = std::make_shared<CEmbroiderySettings>();
    // This takes one id from the shared counter, so the group's own id is the second one after it.
    // Anything that draws another id between these two lines would break the sum.
    const uint64_t before = GenerateUniqueID();
    CGroupElement g("gid", settings);
    EXPECT_EQ(g.UniqueID(), before + 2); // the base takes one id first
    auto a = TestEmbroidery();
    // The inner group starts with another id and no settings, so the settings read from it further
    // down can only have come from the outer group.
    auto inner = std::make_shared<CGroupElement>("other", nullptr);
    g.Add(a);
    g.Add(inner);
    // A null member is dropped without an error, which keeps the count at 2.
    g.Add(nullptr);
    EXPECT_EQ(g.GetCount(), 2u);
    EXPECT_EQ(a->GroupID(), "gid");
    EXPECT_EQ(inner->GetEmbroiderySettings(), settings);
    // Setters reach members that are already in the group, not just those added afterwards.
    g.SetGroupID("new");
    EXPECT_EQ(a->GroupID(), "new");
    auto later = std::make_shared<CEmbroiderySettings>();
    g.SetEmbroiderySettings(later);
    EXPECT_EQ(inner->GetEmbroiderySettings(), later);
}

TEST(GroupElement, SelectionAndEnabledStateFollowTheMode)
{
    // The test keeps its own pointer to the settings and changes the edit mode after the group is
    // built, so the group has to look at the mode when it is called.
    auto settings = std::make_shared<CEmbroiderySettings>();
    CGroupElement g("g", settings);
    auto a = TestEmbroidery(), b = TestEmbroidery();
    g.Add(a);
    g.Add(b);
    a->SetSelected(true);
    EXPECT_TRUE(g.IsSelected(AnySelected));
    EXPECT_FALSE(g.IsSelected(AllSelected));

    // In mode 0 a selected group is handled as a whole: its members are disabled while the group
    // stays enabled, and deselecting it enables them again.
    settings->individualEditMode = 0;
    g.SetSelected(true);
    EXPECT_FALSE(a->IsEnabled());
    EXPECT_TRUE(g.IsEnabled());
    g.SetSelected(false);
    EXPECT_TRUE(a->IsEnabled());

    // In mode 1 it is the other way round: the members are selected and stay enabled, and the
    // group itself reports disabled.
    settings->individualEditMode = 1;
    g.SetSelected(true);
    EXPECT_TRUE(a->IsEnabled());
    EXPECT_TRUE(b->IsSelected(AnySelected));
    EXPECT_FALSE(g.IsEnabled());
}

TEST(GroupElement, InHoopStateIsTheWorstOfTheMembers)
{
    SelectionGroup g;
    auto a = std::make_shared<QorTest::CTestLeaf>("a"), b = std::make_shared<QorTest::CTestLeaf>("b");
    g.Add(a);
    g.Add(b);
    b->inHoop = IBaseElement::OutsideHoop;
    EXPECT_EQ(g.IsInHoop(), IBaseElement::OutsideHoop);
    // The worse state now sits on the first member and the milder one on the second, so an answer
    // taken from the last member alone would fail here.
    a->inHoop = IBaseElement::OutsideAttachmentArea;
    EXPECT_EQ(g.IsInHoop(), IBaseElement::OutsideAttachmentArea);
    EXPECT_FALSE(g.IsInHoopAndRibbonLimit());
}

// Colour indexes run on from one member to the next. With 3 and 2 colours, 0 to 2 belong to the
// first embroidery and 3 and 4 to the second.
TEST(GroupElement, ColoursRunAcrossTheMembers)
{
    CGroupElement g("g", nullptr);
    auto first = WithColours(3), second = WithColours(2);
    g.Add(first);
    // A leaf without colours sits between the two and must not shift the indexes that follow it.
    g.Add(std::make_shared<QorTest::CTestLeaf>("no colours"));
    g.Add(second);
    EXPECT_EQ(g.GetColourCount(), 5u);
    EXPECT_EQ(g.GetStitchCount(), 8u);
    EXPECT_EQ(g.GetColour(3).serialNumber, second->GetColour(0).serialNumber);
    // Index 4 less the 3 colours of the first member is colour 1 of the second.
    g.SetColour(4, QorTest::TestThread(77, 0, 0));
    EXPECT_EQ(second->GetColour(1).serialNumber, "77");
    // Index 5 is one past the last colour: the write is ignored, and reading it back gives a blank
    // thread.
    g.SetColour(5, QorTest::TestThread(88, 0, 0));
    EXPECT_EQ(g.GetColour(5).serialNumber, "");
}

TEST(GroupElement, HighlightStopsAtAMemberThatCannotHighlight)
{
    // A member with colours but no highlight.
    struct Plain : QorTest::CTestLeaf, IDesignInfoElement {
        uint64_t GetStitchCount() override { return 1; }
        uint64_t GetColourCount() override { return 2; }
        Qh4::CEmbThread GetColour(unsigned long) override { return {}; }
        void SetColour(unsigned long, const Qh4::CEmbThread&) override {}
    };
    QorTest::CRecordingDrawContext dc;
    CGroupElement g("g", nullptr);
    g.Add(std::make_shared<Plain>());
    auto e = WithColours(2);
    g.Add(e);
    // Plain owns indexes 0 and 1, so index 1 lands on a member that has the colour but no way to
    // highlight it, and the group answers false.
    EXPECT_FALSE(g.DesignColourHighLightOn(dc, 1));
    // Index 3 less Plain's 2 colours is colour 1 of the embroidery, which can highlight. The
    // group's own state then follows that member.
    EXPECT_TRUE(g.DesignColourHighLightOn(dc, 3));
    EXPECT_TRUE(e->IsHighLightOn());
    EXPECT_TRUE(g.IsHighLightOn());
    EXPECT_TRUE(g.DesignColourHighLightOff());
    EXPECT_FALSE(g.IsHighLightOn());
}

TEST(GroupElement, ContextMenus)
{
    struct Case {
        const char* what;
        std::vector<std::string> ids; // one member each
        bool persistent;
        std::vector<std::wstring> expected;
    };
    const std::wstring reveal = L"Reveal Groups", ungroup = L"Ungroup", group = L"Group", props = L"Properties",
                       combine = L"Combine Selected", edit = L"Edit in Stitch Editor";
    // A selection offers Ungroup for a single member or for members that share an id, and Group
    // when the ids differ, where an empty id counts as different from "x". A persistent group
    // offers Ungroup. With one member Properties comes before the separator, with several after
    // it.
    const Case cases[] = {
        {"one member", {""}, false, {reveal, ungroup, props, edit, L"-"}},
        {"same ids", {"x", "x"}, false, {reveal, ungroup, combine, L"-", props}},
        {"different ids", {"x", "y"}, false, {reveal, group, combine, L"-", props}},
        {"an id and none", {"x", ""}, false, {reveal, group, combine, L"-", props}},
        {"persistent group", {"x", "y"}, true, {reveal, ungroup, combine, L"-", props}},
    };
    for (const auto& k : cases) {
        std::unique_ptr<CBaseGroupElement> g;
        if (k.persistent)
            g = std::make_unique<CGroupElement>("p", nullptr);
        else
            g = std::make_unique<SelectionGroup>();
        std::vector<std::shared_ptr<CEmbroidery>> members;
        for (size_t i = 0; i < k.ids.size(); ++i) {
            members.push_back(TestEmbroidery());
            g->Add(members.back());
        }
        // Ids are set after Add because adding to a CGroupElement writes the group's own id into
        // the member. For the persistent case the ids in the table therefore serve only to give
        // the number of members.
        if (!k.persistent)
            for (size_t i = 0; i < members.size(); ++i)
                members[i]->SetGroupID(k.ids[i]);
        Builder b;
        EXPECT_TRUE(g->BuildContextMenu(b, false)) << k.what;
        EXPECT_EQ(b.Texts(), k.expected) << k.what;
        // The group builds the Ungroup entry but does not carry it out; false leaves the command
        // to the caller.
        EXPECT_FALSE(g->LaunchCommand(nullptr, ContextMenuCommand::UngroupDesigns, nullptr));
    }
    // A selection without a single embroidery has no menu, and the builder is told so by false.
    Builder b;
    SelectionGroup leaves;
    leaves.Add(std::make_shared<QorTest::CTestLeaf>());
    EXPECT_FALSE(leaves.BuildContextMenu(b, false));
}

TEST(GroupElement, UnderlyingRectangleKeepsTheLastReset)
{
    CGroupElement g("g", nullptr);
    auto a = TestEmbroidery({0, 0}), b = TestEmbroidery({300, 0});
    g.Add(a);
    g.Add(b);
    EXPECT_EQ(g.GetUnderlyingRectangle(), (RectI{-100, -50, 400, 50}));
    // The display rectangle follows a member at once: b moves from 300 to 400, so the right edge
    // goes from 400 to 500. The underlying rectangle stays at the state of the last reset.
    b->Offset(100, 0, true);
    EXPECT_EQ(g.GetDisplayRectangle(), (RectI{-100, -50, 500, 50}));
    EXPECT_EQ(g.GetUnderlyingRectangle(), (RectI{-100, -50, 400, 50}));
    g.ResetBoundingBox();
    EXPECT_EQ(g.GetUnderlyingRectangle(), (RectI{-100, -50, 500, 50}));
    // Removing a member resets the underlying rectangle without a separate call, leaving just the
    // frame of a.
    g.RemoveAt(1);
    EXPECT_EQ(g.GetUnderlyingRectangle(), (RectI{-100, -50, 100, 50}));
}

TEST(GroupElement, CloneHasItsOwnIdsAndTheSameTransforms)
{
    auto settings = std::make_shared<CEmbroiderySettings>();
    CGroupElement g("0123", settings);
    auto a = TestEmbroidery();
    g.Add(a);
    g.Add(TestEmbroidery({400, 0}));
    // The group is moved and turned before cloning, so that a clone with fresh default transforms
    // could not pass.
    g.Offset(10, 20, true);
    PointF pivot{0, 0};
    g.CalculateRotation(0.5f, &pivot);
    auto clone = g.Clone(false);
    auto& copy = dynamic_cast<CGroupElement&>(*clone);
    EXPECT_NE(copy.GroupID(), g.GroupID());
    // The new id has the text form of a GUID, 36 characters with a dash at index 8, and so can't
    // be mistaken for the source's "0123".
    EXPECT_EQ(copy.GroupID().size(), 36u);
    EXPECT_EQ(copy.GroupID()[8], '-');
    EXPECT_NE(copy.UniqueID(), g.UniqueID());
    EXPECT_EQ(copy.GetCount(), 2u);
    EXPECT_EQ(copy.GetAt(0)->GroupID(), copy.GroupID());
    // The clone's new id goes to the copied members; the original member must keep its old one.
    EXPECT_EQ(a->GroupID(), "0123");
    EXPECT_EQ(copy.GetTransform(), g.GetTransform());
    EXPECT_EQ(copy.GetRotatePoint(), g.GetRotatePoint());
    EXPECT_EQ(copy.GetEmbroiderySettings(), settings);
}

TEST(GroupElement, DrawsItsMembersAndKeepsADeferredStep)
{
    QorTest::CRecordingDrawContext dc;
    CGroupElement g("g", nullptr);
    g.Add(TestEmbroidery({0, 0}));
    g.Add(TestEmbroidery({300, 0}));
    EXPECT_TRUE(g.Draw(dc));
    EXPECT_EQ(dc.Names(), (std::vector<std::string>{"GenerateDesignBitmap", "DrawDesignBitmap", "GenerateDesignBitmap",
                                                    "DrawDesignBitmap"}));
    // The step is made now and run later, after a member has been removed. It still draws both
    // designs, and it does so without generating the bitmaps again, so it must hold all it needs
    // by itself.
    const auto step = g.MakeDrawDesignFn(dc);
    EXPECT_EQ(step.rectangle, (RectI{-100, -50, 400, 50}));
    g.RemoveAt(0);
    QorTest::CRecordingDrawContext later;
    step.draw(later, AffineTransform{});
    EXPECT_EQ(later.Names(), (std::vector<std::string>{"DrawDesignBitmap", "DrawDesignBitmap"}));

    QorTest::CRecordingDrawContext trackers;
    g.DrawTracker(trackers, 1.0f);
    ASSERT_EQ(trackers.calls.size(), 1u);
    EXPECT_EQ(trackers.calls[0].kind, 6);
}

TEST(GroupTransforms, RotationAboutTheFrameCentre)
{
    SelectionGroup g;
    auto leaf = std::make_shared<QorTest::CTestLeaf>();
    leaf->rect = RectI{0, 0, 100, 50};
    g.Add(leaf);
    // The rotation point starts at the centre of the frame, (0 + 100) / 2 and (0 + 50) / 2.
    EXPECT_EQ(g.GetRotatePoint(), (PointF{50, 25}));
    EXPECT_FALSE(g.CalculateRotation(1e-9f, nullptr));
    EXPECT_TRUE(g.CalculateRotation(3.14159265f / 2, nullptr));
    const AffineTransform f = g.GetTransform();
    // A quarter turn about (50, 25) sends the origin to (50 + 25, 25 - 50), which gives the
    // translation (75, -25).
    EXPECT_NEAR(f.m4, 75, 1e-4);
    EXPECT_NEAR(f.m5, -25, 1e-4);
    const PointF centre = f.Apply(PointF{50, 25});
    EXPECT_NEAR(centre.x, 50, 1e-4);
    EXPECT_NEAR(centre.y, 25, 1e-4);
    const AffineTransform before = g.GetTransform();
    // Setting the angle the group already has must not change the matrix at all, so the comparison
    // is exact.
    g.SetRotateAngle(g.GetRotationRadians(), nullptr);
    EXPECT_EQ(g.GetTransform(), before);
}

TEST(GroupTransforms, ScalesHandOnToTheMembers)
{
    CGroupElement g("g", nullptr);
    auto a = TestEmbroidery({0, 0});
    g.Add(a);
    EXPECT_TRUE(g.ScaleOperation(2.0f));
    EXPECT_EQ(g.GetTransform().m0, 2.0f);
    EXPECT_EQ(a->GetScale().m0, 2.0f);
    // The scale is taken about the rotation point, here the origin, so that point stays where it
    // is.
    const PointF p = g.GetTransform().Apply(PointF{0, 0});
    EXPECT_EQ(p, (PointF{0, 0}));
    g.EndScaleOp();

    CGroupElement h("h", nullptr);
    h.Add(TestEmbroidery({0, 0}));
    // Repeated scales multiply, 1.5 * 1.5 = 2.25, and end up in the group's overall transform,
    // while its separate scale matrix stays at the default.
    h.SetScale(1.5f, 1.5f);
    h.SetScale(1.5f, 1.5f);
    EXPECT_FLOAT_EQ(h.GetTransform().m0, 2.25f);
    EXPECT_EQ(h.GetScale(), AffineTransform{});

    // A flip isn't kept as a state of the group, so asking for it afterwards gives false.
    h.FlipLeftToRight(true);
    EXPECT_FALSE(h.IsFlipLeftRight());
}

TEST(GroupTransforms, OffsetKeepsAMovedRotationPoint)
{
    CGroupElement g("g", nullptr);
    auto a = TestEmbroidery({0, 0});
    g.Add(a);
    // Once the rotation point has been moved by hand, an offset shifts the members but leaves the
    // point at (5, 5). EndScaleOp puts it back at the centre of the frame, by then (10, 0).
    g.OffsetRotatePoint(5, 5);
    g.Offset(10, 0, true);
    EXPECT_EQ(g.GetRotatePoint(), (PointF{5, 5}));
    EXPECT_EQ(a->GetPosition(), (PointF{10, 0}));
    g.EndScaleOp();
    EXPECT_EQ(g.GetRotatePoint(), (PointF{10, 0}));
    g.SetPosition(100, 100);
    EXPECT_EQ(g.GetPosition(), (PointF{100, 100}));
}

// Worked out by hand for U = (0, 0, 100, 50) at identity, rotation point (50, 25).
TEST(GroupTransforms, RotationTable)
{
    struct Case {
        const char* what;
        float angle;
        optional<PointF> centre;
        bool rotated;
        PointF translation;
        PointF fixedPoint; // a point F keeps in place
    } cases[] = {
        {"quarter turn about the rotation point", 3.14159265f / 2, {}, true, {75, -25}, {50, 25}},
        {"half turn about the origin", 3.14159265f, PointF{0, 0}, true, {0, 0}, {0, 0}},
        {"quarter turn back about (100, 0)", -3.14159265f / 2, PointF{100, 0}, true, {100, 100}, {100, 0}},
        {"1e-7 still turns", 1e-7f, {}, true, {0, 0}, {50, 25}},
        {"zero", 0.0f, {}, false, {0, 0}, {0, 0}},
        {"1e-9 is too small", 1e-9f, {}, false, {0, 0}, {0, 0}},
        {"-1e-9 is too small", -1e-9f, {}, false, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SelectionGroup g;
        auto leaf = std::make_shared<QorTest::CTestLeaf>();
        leaf->rect = RectI{0, 0, 100, 50};
        g.Add(leaf);
        // The member sits on the leaf's centre, so its larger frame widens the group evenly and
        // the rotation point stays at (50, 25), as the table needs.
        auto member = TestEmbroidery({50, 25});
        g.Add(member);
        const PointF before = member->GetPosition();
        // The pivot is passed by pointer, so it needs a variable; null stands for the group's own
        // rotation point.
        PointF centre = c.centre ? *c.centre : PointF{};
        EXPECT_EQ(g.CalculateRotation(c.angle, c.centre ? &centre : nullptr), c.rotated) << c.what;
        const AffineTransform f = g.GetTransform();
        EXPECT_NEAR(f.m4, c.translation.x, 1e-3) << c.what;
        EXPECT_NEAR(f.m5, c.translation.y, 1e-3) << c.what;
        const PointF kept = f.Apply(c.fixedPoint);
        EXPECT_NEAR(kept.x, c.fixedPoint.x, 1e-3) << c.what;
        EXPECT_NEAR(kept.y, c.fixedPoint.y, 1e-3) << c.what;
        // A refused rotation must leave the matrix at identity, so those rows are compared with
        // the cosine and sine of 0.
        const float cs = std::cos(c.rotated ? c.angle : 0.0f), sn = std::sin(c.rotated ? c.angle : 0.0f);
        EXPECT_NEAR(g.GetRotate().m0, cs, 1e-6) << c.what;
        EXPECT_NEAR(g.GetRotate().m1, sn, 1e-6) << c.what;
        // The member turns with the group about the same point.
        const PointF p = c.centre ? *c.centre : PointF{50, 25};
        // Standard rotation about p. For the turn back about (100, 0) the member starts 50 left of
        // and 25 beyond the pivot, and with cosine 0 and sine -1 it lands at (125, 50).
        const PointF expected{p.x + cs * (before.x - p.x) - sn * (before.y - p.y),
                              p.y + sn * (before.x - p.x) + cs * (before.y - p.y)};
        EXPECT_NEAR(member->GetPosition().x, expected.x, 1e-3) << c.what;
        EXPECT_NEAR(member->GetPosition().y, expected.y, 1e-3) << c.what;
    }
}
