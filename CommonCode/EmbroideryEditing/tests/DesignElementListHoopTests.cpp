// The design list against the hoop: in-hoop states, the summed-up warning and the
// hoop sides of the selection.
#include "EmbroideryEditing/DesignElements/Beads.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"
#include "EmbroideryEditing/tests/support/TestBeads.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "EmbroideryEditing/tests/support/TestElements.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::RectI;
using CommonTypes::SizeI;

namespace {

using State = IBaseElement::EInHoop;
constexpr State kIn = IBaseElement::InHoop;
constexpr State kOut = IBaseElement::OutsideHoop;
constexpr State kArea = IBaseElement::OutsideAttachmentArea;

std::shared_ptr<CRibbonElement> Ribbon(int x = 0)
{
    std::shared_ptr<CRibbonElement> e = CRibbonElement::CreateElement();
    e->AddRibbonLine(200, 100, 50, 30, {{x, 0}, {x + 100, 0}}, {1, 1});
    return e;
}

// Yarn and pearl elements take the same line data, so one template builds either. The line runs
// from x to x + 100, as for the ribbon.
template <class Kind>
std::shared_ptr<Kind> YarnOrPearl(int x = 0)
{
    auto e = std::make_shared<Kind>();
    e->AddLine(CYarnPearlProperties{200, 40, 10, 20}, {{x, 0}, {x + 100, 0}}, {1, 1});
    return e;
}

std::shared_ptr<CBeads> Beads(int x = 0)
{
    std::shared_ptr<CBeads> e = CBeads::CreateElement();
    e->AddBeadsLine(QorTest::TestBeadSettings(), {{x, 0}, {x + 100, 0}}, {1, 1});
    return e;
}

// Design elements supply a rectangle of their own for the hoop test; other elements fall back to
// the display rectangle. A test that checks exact edges needs the same rectangle as the list, or a
// difference of one unit would spoil it.
RectI TestRect(IBaseElement& e)
{
    if (auto* d = dynamic_cast<IDesignElement*>(&e))
        return d->GetRectangleForInHoopTest();
    return e.GetDisplayRectangle();
}

} // namespace

TEST(DesignListInHoop, HoopIsCentredWithHalvesRoundedAwayFromZeroAndEdgesInside)
{
    // The test design spans (-100, -50, 100, 50) around its position; a hoop 1001 wide
    // reaches from -501 to 501, one 1000 wide from -500 to 500.
    struct Case {
        // Heights follow the same rule: 101 halves to 51, so a design reaching 50 still fits when
        // moved down by 1 but not by 2. A height of 99 halves to 50 and just fits, 98 gives 49 and
        // does not. A zero or negative hoop holds nothing, and with INT_MAX the rounding must not
        // overflow.
        int width, height, x, y;
        State expected;
    } cases[] = {
        {1001, 101, 401, 0, kIn},  {1001, 101, 402, 0, kOut}, {1001, 101, -401, 0, kIn},
        {1001, 101, -402, 0, kOut}, {1000, 100, 400, 0, kIn}, {1000, 100, 401, 0, kOut},
        {1000, 101, 0, 1, kIn},    {1000, 101, 0, 2, kOut},   {1000, 99, 0, 0, kIn},
        {1000, 98, 0, 0, kOut},    {0, 0, 0, 0, kOut},        {-400, -400, 0, 0, kOut},
        {INT_MAX, INT_MAX, 0, 0, kIn},
    };
    for (const auto& c : cases) {
        CDesignElementList list;
        auto e = QorTest::TestEmbroidery({float(c.x), float(c.y)});
        // Starts from the opposite state, so a call that leaves the state alone cannot pass.
        e->SetInHoop(c.expected == kIn ? kOut : kIn);
        list.Add(e);
        // The empty second argument means that there is no attachment area, so the hoop alone
        // decides.
        list.SetInHoop(SizeI{c.width, c.height}, {});
        EXPECT_EQ(e->IsInHoop(), c.expected) << c.width << "x" << c.height << " at " << c.x << "," << c.y;
    }
}

TEST(DesignListInHoop, OnlyRibbonsYarnsAndPearlsAreTestedAgainstTheAttachmentArea)
{
    // Everything inside a large hoop; the area covers x from -50 to 50 only, so each
    // element put at x = 300 lies outside it.
    const SizeI hoop{4000, 4000};
    // The order is left, top, right, bottom, so the area runs from -500 to 50 in x. A ribbon at
    // -400 covers -400 to -300 and fits, while one at 300 lies beyond the right edge.
    const RectI area{-500, -500, 50, 500};
    struct Case {
        std::string what;
        std::shared_ptr<IBaseElement> element;
        // The hoop reaches 2000 to each side, so elements at 2500 are outside it too. With an area
        // given, the ribbon there reports the area and not the hoop; without one, the pearl
        // reports the hoop.
        bool withArea;
        State expected;
    } cases[] = {
        {"ribbon outside the area", Ribbon(300), true, kArea},
        {"ribbon without an area", Ribbon(300), false, kIn},
        {"ribbon outside area and hoop", Ribbon(2500), true, kArea},
        {"ribbon inside the area", Ribbon(-400), true, kIn},
        {"yarn outside the area", YarnOrPearl<CYarnElement>(300), true, kArea},
        {"pearl outside the area", YarnOrPearl<CPearlElement>(300), true, kArea},
        {"pearl outside the hoop, no area", YarnOrPearl<CPearlElement>(2500), false, kOut},
        {"beads are never tested against the area", Beads(300), true, kIn},
        {"embroidery is never tested against the area", QorTest::TestEmbroidery({300, 0}), true, kIn},
    };
    for (const auto& c : cases) {
        CDesignElementList list;
        list.Add(c.element);
        list.SetInHoop(hoop, c.withArea ? optional<RectI>(area) : optional<RectI>{});
        EXPECT_EQ(c.element->IsInHoop(), c.expected) << c.what;
    }
}

TEST(DesignListInHoop, TheAreaTestUsesTheDisplayedStitchesAndAnInvertedAreaHoldsNothing)
{
    auto ribbon = Ribbon(0);
    // The area is derived from the ribbon's own rectangle, so the first check touches all four
    // edges exactly.
    const RectI r = TestRect(*ribbon);
    // The swap further down needs a real width: with left equal to right it would not invert the
    // area horizontally.
    ASSERT_LT(r.left, r.right);
    CDesignElementList list;
    list.Add(ribbon);
    auto embroidery = QorTest::TestEmbroidery();
    list.Add(embroidery);
    const SizeI hoop{4000, 4000};
    list.SetInHoop(hoop, r);
    EXPECT_EQ(ribbon->IsInHoop(), kIn) << "the stitch rectangle itself, edges included";
    // Moving the left edge in by a single unit is enough to put the ribbon outside.
    list.SetInHoop(hoop, RectI{r.left + 1, r.top, r.right, r.bottom});
    EXPECT_EQ(ribbon->IsInHoop(), kArea);
    // Left and right swapped, top and bottom swapped: no ordinary rectangle fits.
    list.SetInHoop(hoop, RectI{r.right, r.bottom, r.left, r.top});
    EXPECT_EQ(ribbon->IsInHoop(), kArea);
    EXPECT_EQ(embroidery->IsInHoop(), kIn);
}

TEST(DesignListInHoop, MembersOfGroupsGetTheirOwnStates)
{
    CDesignElementList list;
    auto inside = QorTest::TestEmbroidery({0, 0});
    auto outside = QorTest::TestEmbroidery({900, 0});
    inside->SetGroupID("g");
    outside->SetGroupID("g");
    list.Add(inside);
    list.Add(outside);
    // The shared ID must have produced one group, because the last check reads the state of the
    // entry at index 0.
    ASSERT_EQ(list.DesignCount(), 1u);
    // The hoop reaches 500 to each side. One design ends at 100, the other covers 800 to 1000, so
    // the members differ and the group reports the worse state.
    list.SetInHoop(SizeI{1000, 1000}, {});
    EXPECT_EQ(inside->IsInHoop(), kIn);
    EXPECT_EQ(outside->IsInHoop(), kOut);
    EXPECT_EQ(list.CShDesignAt(0)->IsInHoop(), kOut) << "the group sums its members up";
}

TEST(DesignListInHoop, CheckSumsTheStatesUpInOneWarning)
{
    using W = HoopAreaWarning;
    // States are assigned by hand and the elements all sit at the origin, so the expected warnings
    // follow from the stored states and not from a new measurement.
    struct Item {
        char kind; // e embroidery, r ribbon, y yarn, p pearl, b beads
        State state;
    };
    // The cases fix a ranking. On a turnable hoop a ribbon or yarn gives the split warning even
    // when it fits. Otherwise a design outside the hoop wins over attachment warnings, in
    // whichever order the two come. Yarn and pearls both outside the area merge into the general
    // embellishment warning.
    struct Case {
        std::string what;
        std::vector<Item> items;
        bool turnable;
        optional<W> expected;
    } cases[] = {
        {"empty list", {}, false, {}},
        {"empty list, turnable hoop", {}, true, {}},
        {"all in", {{'e', kIn}, {'r', kIn}, {'b', kIn}}, false, {}},
        {"turnable with a yarn that fits", {{'e', kIn}, {'y', kIn}}, true, W::EmbellishmentDesignCannotBeSplit},
        {"turnable with a ribbon outside the hoop", {{'r', kOut}}, true, W::EmbellishmentDesignCannotBeSplit},
        {"turnable with embroidery and beads", {{'e', kIn}, {'b', kIn}}, true, {}},
        {"turnable, embroidery too large", {{'e', kOut}}, true, W::DesignIsTooLarge},
        {"ribbon outside the area", {{'r', kArea}}, false, W::RibbonOutsideAttachmentArea},
        {"yarn outside the area", {{'e', kIn}, {'y', kArea}}, false, W::YarnOutsideAttachmentArea},
        {"pearl outside the area", {{'p', kArea}}, false, W::PearlsOutsideAttachmentArea},
        {"yarn then pearl outside", {{'y', kArea}, {'p', kArea}}, false, W::EmbellishmentOutsideAttachmentArea},
        {"yarn outside the area, then too large", {{'y', kArea}, {'e', kOut}}, false, W::DesignIsTooLarge},
        {"too large, then yarn", {{'e', kOut}, {'y', kArea}}, false, W::DesignIsTooLarge},
        {"beads outside the hoop", {{'b', kOut}}, false, W::DesignIsTooLarge},
    };
    for (const auto& c : cases) {
        CDesignElementList list;
        for (const auto& item : c.items) {
            std::shared_ptr<IBaseElement> e;
            switch (item.kind) {
            case 'r': e = Ribbon(); break;
            case 'y': e = YarnOrPearl<CYarnElement>(); break;
            case 'p': e = YarnOrPearl<CPearlElement>(); break;
            case 'b': e = Beads(); break;
            default: e = QorTest::TestEmbroidery(); break;
            }
            e->SetInHoop(item.state);
            list.Add(e);
        }
        const auto got = list.CheckInHoop(c.turnable);
        EXPECT_EQ(bool(got), bool(c.expected)) << c.what;
        // EXPECT does not stop the test, so the values are read only when both sides hold one.
        if (got && c.expected) {
            EXPECT_EQ(*got, *c.expected) << c.what;
        }
    }
}

TEST(DesignListHoopSides, SelectedDesignsAreAskedAndMovedSideBySide)
{
    using Qh4::EmbHoopSide;
    CDesignElementList list;
    auto a = QorTest::TestEmbroidery();
    auto b = YarnOrPearl<CYarnElement>();
    auto c = QorTest::TestEmbroidery();
    // A leaf that is not a design, selected later to show that it neither answers for a side nor
    // blocks the move.
    auto leaf = std::make_shared<QorTest::CTestLeaf>("leaf");
    b->SetGroupID("g");
    c->SetGroupID("g");
    list.Add(a);
    list.Add(b);
    list.Add(c);
    list.Add(leaf);

    // The result tells whether a design changed its side, so it is false without a selection and
    // false again when the designs are already there.
    EXPECT_FALSE(list.SetSelectedDesignsOnHoopSide(EmbHoopSide::Second)) << "nothing selected";
    EXPECT_FALSE(list.HasSelectedDesignsOnHoopSide(EmbHoopSide::First));
    EXPECT_EQ(a->GetHoopSide(), EmbHoopSide::First);

    b->SetSelected(true);
    leaf->SetSelected(true);
    EXPECT_TRUE(list.HasSelectedDesignsOnHoopSide(EmbHoopSide::First));
    EXPECT_FALSE(list.HasSelectedDesignsOnHoopSide(EmbHoopSide::Second));
    EXPECT_TRUE(list.SetSelectedDesignsOnHoopSide(EmbHoopSide::Second));
    EXPECT_EQ(b->GetHoopSide(), EmbHoopSide::Second) << "a group member on its own";
    EXPECT_EQ(c->GetHoopSide(), EmbHoopSide::First) << "its unselected neighbour stays";
    EXPECT_EQ(a->GetHoopSide(), EmbHoopSide::First);
    EXPECT_TRUE(list.HasSelectedDesignsOnHoopSide(EmbHoopSide::Second));
    EXPECT_FALSE(list.HasSelectedDesignsOnHoopSide(EmbHoopSide::First)) << "a leaf without a design has no side";
    EXPECT_FALSE(list.SetSelectedDesignsOnHoopSide(EmbHoopSide::Second)) << "already there";

    a->SetSelected(true);
    // Now a is on the first side and b on the second, so both questions are answered with yes.
    EXPECT_TRUE(list.HasSelectedDesignsOnHoopSide(EmbHoopSide::First));
    EXPECT_TRUE(list.HasSelectedDesignsOnHoopSide(EmbHoopSide::Second));
    // Moving b alone is enough for true, although a was on that side already.
    EXPECT_TRUE(list.SetSelectedDesignsOnHoopSide(EmbHoopSide::First));
    EXPECT_EQ(a->GetHoopSide(), EmbHoopSide::First);
    EXPECT_EQ(b->GetHoopSide(), EmbHoopSide::First);
}
