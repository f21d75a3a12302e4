#include "EmbroideryEditing/ConfigureSettings.h"
#include "EmbroideryEditing/DesignElements/Beads.h"
#include "EmbroideryEditing/DesignElements/DesignElementList.h"
#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "EmbroideryEditing/DesignElements/Lettering.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/EditingTools.h"
#include "EmbroideryEditing/tests/support/RecordingDrawContext.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "EmbroideryEditing/tests/support/TestElements.h"
#include "Qh4/Emb/SubDesignQueries.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::EmbroideryEditing;
using CommonTypes::PointI;
using CommonTypes::RectI;
using QorTest::TestEmbroidery;

namespace {

// A leaf that can be moved and turned and records what the list asks of it.
class CMovableLeaf : public QorTest::CTestLeaf, public IMovableDesignElement, public IRotatableDesignElement {
public:
    using CTestLeaf::CTestLeaf;
    void SetSelected(bool s) override
    {
        CTestLeaf::SetSelected(s);
        ++selections;
    }
    void Offset(float dx, float dy, bool flag) override { offsets.push_back({dx, dy, flag ? 1.0f : 0.0f}); }
    void SetPosition(float, float) override {}
    CommonTypes::PointF GetPosition() override { return {}; }
    CommonTypes::PointF GetRotatePoint() override { return {}; }
    Maths::AffineTransform GetRotate() const override { return {}; }
    bool CalculateRotation(float, CommonTypes::PointF*) override { return false; }
    bool CalculateRotationEnd() override { return false; }
    void SetRotateAngle(float, CommonTypes::PointF*) override {}
    void ResetRotationPoint(bool force) override { resets.push_back(force); }
    void OffsetRotatePoint(float, float) override {}

    std::vector<std::vector<float>> offsets;
    std::vector<bool> resets;
    int selections = 0;
};

std::shared_ptr<CEmbroidery> At(float x, float y, const std::string& group = {})
{
    auto e = TestEmbroidery({x, y});
    e->SetGroupID(group);
    return e;
}

// Which of the elements are selected, as 0 and 1.
std::string SelectedOf(const std::vector<std::shared_ptr<CEmbroidery>>& elements)
{
    std::string out;
    for (const auto& e : elements)
        out += e->IsSelected(AnySelected) ? '1' : '0';
    return out;
}

// A group of designs at x 0 and 1000, then a design at x 2000.
std::array<std::shared_ptr<CEmbroidery>, 3> GroupOfTwoThenOne(CDesignElementList& list)
{
    std::array<std::shared_ptr<CEmbroidery>, 3> e{At(0, 0, "g"), At(1000, 0, "g"), At(2000, 0)};
    for (const auto& element : e)
        list.Add(element);
    return e;
}

class SelectionMode : public ::testing::Test {
protected:
    void SetMode(ConfigureSettings::ESelectionMode mode) { m_prefs.settings->setSelectionMode(mode); }
    QorTest::CFakeConfigureSettings::Installed m_prefs;
};

} // namespace

TEST(DesignListSelection, EmptyListAnswersNothing)
{
    CDesignElementList list;
    EXPECT_FALSE(list.SelectDesign({0, 0}, false, 1.0f));
    EXPECT_FALSE(list.ToggleSelectDesign({0, 0}, 1.0f));
    EXPECT_EQ(list.DesignsSelected(), 0);
    EXPECT_EQ(list.GetDisplayStitchesRectangle(false), RectI{});
    EXPECT_EQ(list.GetDesignAtIndex(0), nullptr);
    EXPECT_EQ(list.NbOfDesigns(true), 0u);
    EXPECT_FALSE(list.HasDesigns());
    EXPECT_EQ(list.GetFirstSelectedDesign(), nullptr);
    EXPECT_EQ(list.GetDisplayStitchesCount(false), 0u);
}

TEST(DesignListSelection, ClickSelectsTheTopMostUnselectedDesign)
{
    CDesignElementList list;
    auto lower = At(0, 0);
    auto upper = At(50, 0);
    list.Add(lower);
    list.Add(upper);
    const std::vector<std::shared_ptr<CEmbroidery>> both{lower, upper};

    EXPECT_TRUE(list.SelectDesign({60, 0}, false, 1.0f));
    EXPECT_EQ(SelectedOf(both), "01");
    // Again on the same spot: the selected upper design is passed over.
    EXPECT_TRUE(list.SelectDesign({60, 0}, false, 1.0f));
    EXPECT_EQ(SelectedOf(both), "10");
    // Where only the selected lower one lies, nothing unselected is found.
    EXPECT_FALSE(list.SelectDesign({-90, 0}, false, 1.0f));
    EXPECT_EQ(SelectedOf(both), "00");

    // With the modifier a click adds or removes just the design under it.
    EXPECT_TRUE(list.SelectDesign({-90, 0}, true, 1.0f));
    EXPECT_TRUE(list.SelectDesign({140, 0}, true, 1.0f));
    EXPECT_EQ(SelectedOf(both), "11");
    EXPECT_TRUE(list.SelectDesign({60, 0}, true, 1.0f));
    EXPECT_EQ(SelectedOf(both), "10");
    EXPECT_FALSE(list.SelectDesign({1000, 1000}, true, 1.0f));
    EXPECT_EQ(SelectedOf(both), "00");
}

TEST(DesignListSelection, ClickResetsTheRotationPointOfTheDesignItSelects)
{
    CDesignElementList list;
    auto leaf = std::make_shared<CMovableLeaf>();
    list.Add(leaf);
    // The test leaf reports no body, so a click never hits it.
    EXPECT_FALSE(list.SelectDesign({0, 0}, false, 1.0f));
    EXPECT_TRUE(leaf->resets.empty());

    auto e = At(0, 0);
    list.Add(e);
    e->OffsetRotatePoint(30, 30);
    EXPECT_TRUE(list.SelectDesign({0, 0}, false, 1.0f));
    EXPECT_EQ(e->GetRotatePoint().x, 0.0f);
}

TEST(DesignListSelection, ClickOnAGroupedDesignSelectsTheGroupUnlessDesignsAreEditedOneByOne)
{
    CDesignElementList list;
    const auto [a, b, c] = GroupOfTwoThenOne(list);
    EXPECT_TRUE(list.SelectDesign({0, 0}, false, 1.0f));
    EXPECT_EQ(SelectedOf({a, b, c}), "110");
    EXPECT_EQ(list.DesignsSelected(), 1);
    list.GetEmbroiderySettings()->individualEditMode = 1;
    // b is selected with its group, so the click first goes through it to nothing.
    EXPECT_FALSE(list.SelectDesign({1000, 0}, false, 1.0f));
    EXPECT_EQ(SelectedOf({a, b, c}), "000");
    EXPECT_TRUE(list.SelectDesign({1000, 0}, false, 1.0f));
    EXPECT_EQ(SelectedOf({a, b, c}), "010");
    EXPECT_EQ(list.DesignsSelected(), 1);
}

TEST(DesignListSelection, ToggleTakesTheFirstTopLevelEntryHit)
{
    CDesignElementList list;
    auto lower = At(0, 0, "g");
    auto other = At(10, 0, "g");
    auto upper = At(50, 0);
    list.Add(lower);
    list.Add(other);
    list.Add(upper);
    list.GetEmbroiderySettings()->individualEditMode = 1;
    // Whatever the mode, the whole group toggles.
    EXPECT_TRUE(list.ToggleSelectDesign({60, 0}, 1.0f));
    EXPECT_EQ(SelectedOf({lower, other, upper}), "110");
    EXPECT_TRUE(list.ToggleSelectDesign({60, 0}, 1.0f));
    EXPECT_EQ(SelectedOf({lower, other, upper}), "000");
    EXPECT_TRUE(list.ToggleSelectDesign({140, 0}, 1.0f));
    EXPECT_EQ(SelectedOf({lower, other, upper}), "001");
    EXPECT_FALSE(list.ToggleSelectDesign({500, 0}, 1.0f));
}

TEST(DesignListSelection, TrackerQueryLooksAtSelectedEnabledDesignsOnly)
{
    CDesignElementList list;
    auto a = At(0, 0);
    auto b = At(300, 0);
    list.Add(a);
    list.Add(b);
    std::shared_ptr<IBaseElement> found = a;
    // Away from the handles and the rotation point in the middle.
    const PointI onB{350, 10};
    EXPECT_EQ(list.GetSelectedDesignTracker(onB, found, 1.0f), ExtendedEnum{});
    EXPECT_EQ(found, a);
    EXPECT_EQ(list.GetSelectedDesignAtPoint(onB, 1.0f), nullptr);

    b->SetSelected(true);
    EXPECT_EQ(list.GetSelectedDesignTracker(onB, found, 1.0f).As<eEditingTools>(), eEditingTools::TrackerBody);
    EXPECT_EQ(found, b);
    EXPECT_EQ(list.GetSelectedDesignAtPoint(onB, 1.0f), b);
    b->SetEnabled(false);
    found.reset();
    EXPECT_EQ(list.GetSelectedDesignTracker(onB, found, 1.0f), ExtendedEnum{});
    EXPECT_EQ(found, nullptr);
}

TEST(DesignListSelection, PredicateSelectionByFlags)
{
    CDesignElementList list;
    auto inGroup1 = At(0, 0, "g");
    auto inGroup2 = At(500, 0, "g");
    auto alone = At(1000, 0);
    auto leaf = std::make_shared<CMovableLeaf>();
    list.Add(inGroup1);
    list.Add(inGroup2);
    list.Add(alone);
    list.Add(leaf);
    const auto left = [](const std::shared_ptr<IDesignElement>& e) { return e->GetDisplayRectangle().left < 600; };
    const std::vector<std::shared_ptr<CEmbroidery>> designs{inGroup1, inGroup2, alone};

    // The group matches only when all of its designs do; the plain leaf always matches.
    list.SelectDesignsWithFunc(false, false, left);
    EXPECT_EQ(SelectedOf(designs), "110");
    EXPECT_EQ(leaf->selections, 1);
    list.SelectDesignsWithFunc(false, false, left);
    EXPECT_EQ(leaf->selections, 2); // selected again
    list.SelectDesignsWithFunc(true, false, left);
    EXPECT_EQ(leaf->selections, 2); // already selected: left alone
    list.SelectDesignsWithFunc(true, true, left);
    EXPECT_EQ(SelectedOf(designs), "000");
    EXPECT_FALSE(leaf->selected);

    list.GetEmbroiderySettings()->individualEditMode = 1;
    list.SelectDesignsWithFunc(true, false, [](const std::shared_ptr<IDesignElement>& e) {
        return e->GetDisplayRectangle().left < 100;
    });
    EXPECT_EQ(SelectedOf(designs), "100");
}

TEST_F(SelectionMode, RectangleSelectsDesignsWhollyInside)
{
    // The test design's stitches span x -100..100 and y -50..50 around its position.
    const struct {
        RectI area;
        bool selected;
    } cases[] = {
        {{-100, -50, 101, 51}, true},  // left and top edges belong to the area
        {{101, 51, -100, -50}, true},  // drawn from bottom right to top left
        {{-100, 51, 101, -50}, true},  // only the rows reversed
        {{-100, -50, 100, 51}, false}, // a stitch on the right edge is outside
        {{-100, -50, 101, 50}, false}, // and on the bottom edge
        {{-99, -50, 101, 51}, false},
        {{-1000, -1000, 1000, 1000}, true},
        {{0, 0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        CDesignElementList list;
        auto e = At(0, 0);
        list.Add(e);
        list.SelectDesignsWithRectangle(c.area);
        EXPECT_EQ(e->IsSelected(AnySelected), c.selected)
            << c.area.left << " " << c.area.top << " " << c.area.right << " " << c.area.bottom;
    }
}

TEST_F(SelectionMode, RectangleJudgesAGroupAsAWholeOutsideIndividualMode)
{
    CDesignElementList list;
    const auto [a, b, c] = GroupOfTwoThenOne(list);
    const RectI aroundA{-200, -200, 200, 200};
    list.SelectDesignsWithRectangle(aroundA);
    EXPECT_EQ(SelectedOf({a, b, c}), "000");
    list.SelectDesignsWithRectangle({-200, -200, 1200, 200});
    EXPECT_EQ(SelectedOf({a, b, c}), "110");
    list.GetEmbroiderySettings()->individualEditMode = 1;
    list.SelectDesignsWithRectangle(aroundA);
    EXPECT_EQ(SelectedOf({a, b, c}), "100");
}

TEST_F(SelectionMode, ModesAddRemoveOrReplace)
{
    CDesignElementList list;
    auto a = At(0, 0);
    auto b = At(1000, 0);
    auto c = At(2000, 0);
    list.Add(a);
    list.Add(b);
    list.Add(c);
    const RectI aroundA{-200, -200, 200, 200}, aroundB{800, -200, 1200, 200}, aroundAB{-200, -200, 1200, 200};

    list.SelectDesignsWithRectangle(aroundAB);
    EXPECT_EQ(SelectedOf({a, b, c}), "110");
    SetMode(ConfigureSettings::Remove);
    list.SelectDesignsWithRectangle(aroundB);
    EXPECT_EQ(SelectedOf({a, b, c}), "100");
    SetMode(ConfigureSettings::Add);
    list.SelectDesignsWithRectangle({1800, -200, 2200, 200});
    EXPECT_EQ(SelectedOf({a, b, c}), "101");
    SetMode(ConfigureSettings::Replace);
    list.SelectDesignsWithRectangle(aroundB);
    EXPECT_EQ(SelectedOf({a, b, c}), "010");
    list.SelectDesignsWithRectangle(aroundA);
    EXPECT_EQ(SelectedOf({a, b, c}), "100");
}

TEST_F(SelectionMode, PolygonSelectsDesignsWhollyInside)
{
    CDesignElementList list;
    auto a = At(0, 0);
    auto b = At(1000, 0);
    list.Add(a);
    list.Add(b);
    const std::vector<PointI> triangle{{-400, 300}, {0, -300}, {400, 300}};
    list.SelectDesignsWithPolygon(triangle.data(), int(triangle.size()));
    EXPECT_EQ(SelectedOf({a, b}), "10");
    const std::vector<PointI> thin{{-400, 300}, {0, 0}, {400, 300}};
    list.SelectDesignsWithPolygon(thin.data(), int(thin.size()));
    EXPECT_EQ(SelectedOf({a, b}), "00");
}

TEST_F(SelectionMode, PolygonOfFewerThanThreePointsSelectsNothing)
{
    const std::vector<PointI> points{{-5000, -5000}, {5000, -5000}};
    for (int count = 0; count <= 2; ++count)
        for (const auto mode : {ConfigureSettings::Replace, ConfigureSettings::Add, ConfigureSettings::Remove}) {
            SetMode(mode);
            CDesignElementList list;
            auto a = At(0, 0);
            auto b = At(1000, 0);
            // A design without stitches lies inside any area, but not inside no area.
            auto empty = std::make_shared<CEmbroidery>();
            empty->SetSourceDesign(std::make_shared<Qh4::CEmbSubDesign>());
            list.Add(a);
            list.Add(b);
            list.Add(empty);
            b->SetSelected(true);
            list.SelectDesignsWithPolygon(count == 0 ? nullptr : points.data(), count);
            EXPECT_EQ(SelectedOf({a, b, empty}), mode == ConfigureSettings::Replace ? "000" : "010")
                << count << " " << int(mode);
        }
    // The rectangle keeps the rule that a design without stitches lies inside.
    SetMode(ConfigureSettings::Replace);
    CDesignElementList list;
    auto empty = std::make_shared<CEmbroidery>();
    empty->SetSourceDesign(std::make_shared<Qh4::CEmbSubDesign>());
    list.Add(empty);
    list.SelectDesignsWithRectangle({0, 0, 1, 1});
    EXPECT_TRUE(empty->IsSelected(AnySelected));
}

TEST(DesignListSelection, SelectedRectangleAndCount)
{
    CDesignElementList list;
    auto a = At(0, 0, "g");
    auto b = At(1000, 500, "g");
    auto c = At(-1000, 0);
    list.Add(a);
    list.Add(b);
    list.Add(c);
    RectI r{1, 2, 3, 4};
    EXPECT_EQ(list.GetSelectedDesignsRectangle(r), 0);
    EXPECT_EQ(r, (RectI{1, 2, 3, 4}));
    a->SetSelected(true);
    c->SetSelected(true);
    // Outside individual mode the group counts as one entry with its whole rectangle.
    EXPECT_EQ(list.GetSelectedDesignsRectangle(r), 2);
    EXPECT_EQ(r, (RectI{-1100, -50, 1100, 550}));
    EXPECT_EQ(list.DesignsSelected(), 2);
    list.GetEmbroiderySettings()->individualEditMode = 1;
    EXPECT_EQ(list.GetSelectedDesignsRectangle(r), 2);
    EXPECT_EQ(r, (RectI{-1100, -50, 100, 50}));
    EXPECT_EQ(list.GetFirstSelectedDesign(), a);
}

TEST(DesignListSelection, CountsOverFinishedDesigns)
{
    CDesignElementList list;
    auto a = TestEmbroidery({0, 0}, {0, 2});
    auto b = TestEmbroidery({0, 0});
    list.Add(a);
    list.Add(b);
    list.Add(std::make_shared<QorTest::CTestLeaf>());
    EXPECT_EQ(list.GetDisplayStitchesCount(false), 8u);
    EXPECT_EQ(list.GetDisplayColorsCount(false), 3u);
    a->SetSelected(true);
    EXPECT_EQ(list.GetDisplayStitchesCount(true), 4u);
    EXPECT_EQ(list.GetDisplayColorsCount(true), 2u);
}

TEST(DesignListSelection, CentreAndOffsetMoveSelectedMovableEntries)
{
    CDesignElementList list;
    auto leaf = std::make_shared<CMovableLeaf>();
    leaf->rect = RectI{-3, 0, 0, 3};
    auto unselected = std::make_shared<CMovableLeaf>();
    auto fixed = std::make_shared<QorTest::CTestLeaf>("fixed", true);
    list.Add(leaf);
    list.Add(unselected);
    list.Add(fixed);
    leaf->SetSelected(true);
    // The centre is (-1, 1): halves are truncated toward zero.
    list.CenterSelectedDesignAtPoint({10, 10});
    ASSERT_EQ(leaf->offsets.size(), 1u);
    EXPECT_EQ(leaf->offsets[0], (std::vector<float>{11.0f, 9.0f, 1.0f}));
    EXPECT_EQ(leaf->resets, (std::vector<bool>{true}));
    list.OffsetSelectedDesigns(-7, 4);
    EXPECT_EQ(leaf->offsets[1], (std::vector<float>{-7.0f, 4.0f, 1.0f}));
    EXPECT_TRUE(unselected->offsets.empty());

    auto e = At(0, 0);
    list.Add(e);
    e->SetSelected(true);
    list.CenterSelectedDesignAtPoint({500, -20});
    EXPECT_EQ(e->GetPosition(), (CommonTypes::PointF{500, -20}));
}

TEST(DesignListSelection, DeletingSelectedDesignsAndGroups)
{
    CDesignElementList list;
    auto a = At(0, 0, "g");
    auto b = At(1, 0, "g");
    auto c = At(2, 0);
    list.Add(a);
    list.Add(b);
    list.Add(c);
    list.Add(At(3, 0, "h"));
    list.Add(At(4, 0, "h"));
    a->SetSelected(true);
    list.DeleteSelectedDesigns();
    // Outside individual mode a group with a selected member goes whole.
    EXPECT_EQ(list.DesignCount(), 2u);
    EXPECT_EQ(list.CShDesignAt(0), c);

    list.GetEmbroiderySettings()->individualEditMode = 1;
    auto group = std::dynamic_pointer_cast<CGroupElement>(list.CShDesignAt(1));
    ASSERT_TRUE(group);
    group->GetAt(0)->SetSelected(true);
    group->GetAt(1)->SetSelected(true);
    list.DeleteSelectedDesigns();
    EXPECT_EQ(list.DesignCount(), 1u);
    EXPECT_EQ(list.NbOfDesigns(false), 1u);
}

TEST(DesignListSelection, DeleteSubdesignFindsItAnywhere)
{
    CDesignElementList list;
    auto a = At(0, 0, "g");
    auto b = At(1, 0, "g");
    list.Add(a);
    list.Add(b);
    list.Add(At(2, 0));
    EXPECT_FALSE(list.DeleteSubdesign(At(5, 5).get()));
    EXPECT_FALSE(list.DeleteSubdesign(nullptr));
    EXPECT_EQ(list.NbOfDesigns(true), 3u);
    EXPECT_TRUE(list.DeleteSubdesign(a.get()));
    // The group left with one member is dissolved.
    EXPECT_EQ(list.CShDesignAt(0), b);
    EXPECT_EQ(b->GroupID(), "");
    EXPECT_EQ(list.DesignCount(), 2u);
    EXPECT_EQ(list.CShDesignAt(2), nullptr);
    list.DeleteAll();
    EXPECT_FALSE(list.HasDesigns());
}

TEST(DesignListSelection, DesignIndexNamesEveryLeafAndNothingPastTheEnd)
{
    CDesignElementList list;
    auto a = At(0, 0, "g");
    auto b = At(1, 0, "g");
    auto leaf = std::make_shared<QorTest::CTestLeaf>();
    auto c = At(2, 0);
    list.Add(a);
    list.Add(b);
    list.Add(leaf);
    list.Add(c);
    EXPECT_EQ(list.NbOfDesigns(false), 3u);
    EXPECT_EQ(list.NbOfDesigns(true), 4u);
    const std::vector<std::shared_ptr<IBaseElement>> leaves{a, b, leaf, c};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.GetDesignAtIndex(i), leaves[size_t(i)]) << i;
    // A stale index must not reach the last design.
    EXPECT_EQ(list.GetDesignAtIndex(4), nullptr);
    EXPECT_EQ(list.GetDesignAtIndex(1000), nullptr);
    EXPECT_EQ(list.GetDesignAtIndex(-1), nullptr);
    list.GetEmbroiderySettings()->individualEditMode = 1;
    EXPECT_EQ(list.NbOfDesigns(false), 4u);
}

TEST(DesignListSelection, StateOfAllEntries)
{
    CDesignElementList list;
    auto a = At(0, 0, "g");
    auto leaf = std::make_shared<QorTest::CTestLeaf>();
    list.Add(a);
    list.Add(leaf);
    list.SetAllDesignsSelected(true);
    EXPECT_TRUE(a->IsSelected(AnySelected));
    EXPECT_TRUE(leaf->selected);
    list.SetAllDesignsEnabled(false);
    EXPECT_FALSE(leaf->enabled);
    list.UpdateSelectedElements();
    EXPECT_EQ(leaf->updates, 1);
    leaf->selected = false;
    list.UpdateSelectedElements();
    EXPECT_EQ(leaf->updates, 1);
}

TEST(DesignListSelection, LetterPropertiesGoToTheFirstSelectedLettering)
{
    CDesignElementList list;
    std::shared_ptr<CLettering> first = CLettering::CreateElement();
    std::shared_ptr<CLettering> second = CLettering::CreateElement();
    std::shared_ptr<CLettering> unselected = CLettering::CreateElement();
    list.Add(At(0, 0));
    list.Add(unselected);
    list.Add(first);
    list.Add(second);
    first->SetSelected(true);
    second->SetSelected(true);
    first->SetLetterSize(40);
    second->SetLetterSize(50);

    LetteringProperties p;
    list.GetSelectedLetterProperties(p);
    EXPECT_EQ(p.letterSize, 400);
    p.letterSize = 310;
    list.SetSelectedLetterProperties(p);
    LetteringProperties back;
    first->GetLetterProperties(back);
    EXPECT_EQ(back.letterSize, 310);
    second->GetLetterProperties(back);
    EXPECT_EQ(back.letterSize, 500);
    unselected->GetLetterProperties(back);
    EXPECT_EQ(back.letterSize, 250);

    list.SetAllDesignsSelected(false);
    LetteringProperties untouched;
    untouched.letterSize = 7;
    list.GetSelectedLetterProperties(untouched);
    EXPECT_EQ(untouched.letterSize, 7);
}

TEST(DesignListSelection, BeadAndRibbonElementsAreRecognised)
{
    CDesignElementList list;
    std::shared_ptr<CBeads> beads = CBeads::CreateElement();
    auto ribbon = std::make_shared<CRibbonElement>();
    auto e = At(0, 0);
    EXPECT_TRUE(list.IsBeadElement(beads.get()));
    EXPECT_FALSE(list.IsBeadElement(ribbon.get()));
    EXPECT_TRUE(list.IsRibbonElement(ribbon.get()));
    EXPECT_FALSE(list.IsRibbonElement(e.get()));
    EXPECT_FALSE(list.IsBeadElement(nullptr));
    EXPECT_FALSE(list.IsRibbonElement(nullptr));
    // The list answers its delegate's questions itself.
    IDesignElementListDelegate& delegate = list;
    EXPECT_FALSE(delegate.HasDesigns());
    list.Add(e);
    e->SetSelected(true);
    EXPECT_TRUE(delegate.HasDesigns());
    EXPECT_EQ(delegate.DesignsSelected(), 1);
    EXPECT_EQ(delegate.GetFirstSelectedDesign(), e);
    delegate.SetAllDesignsSelected(false);
    EXPECT_EQ(delegate.DesignsSelected(), 0);
    EXPECT_TRUE(delegate.DeleteSubdesign(e.get()));
}

TEST(DesignListSelection, FinishedStitchesAreMeasuredWithoutMakingTheDesign)
{
    // Rotated, mirrored, scaled and moved elements, one with an appliqué stitch whose
    // position never counts: the rectangle and the area test see the points of the
    // temporary finished design.
    const struct {
        float angle, sx, sy, x, y;
        bool flipX, flipY, applique;
    } cases[] = {
        {0.0f, 1.0f, 1.0f, 0.0f, 0.0f, false, false, false},
        {0.3f, 1.0f, 1.0f, 10.5f, -3.25f, false, false, false},
        {1.1f, 1.7f, 0.6f, -250.0f, 99.0f, true, false, false},
        {2.5f, 0.9f, 0.9f, 7.0f, 7.0f, false, true, true},
        {-0.7f, 2.0f, 1.3f, 0.5f, 0.5f, true, true, true},
    };
    for (const auto& c : cases) {
        auto design = QorTest::TestDesign({{-100, -50}, {3, 7}, {51, -13}, {100, 50}, {-77, 31}});
        if (c.applique)
            design->AddStitch(Qh4::CEmbStitch({900, 900}, Qh4::EmbStitchType::Applique, true, true));
        auto e = std::make_shared<CEmbroidery>();
        e->SetSourceDesign(design);
        e->SetFlipLeftRight(c.flipX);
        e->SetFlipTopBottom(c.flipY);
        e->SetScale(c.sx, c.sy);
        e->SetRotateAngle(c.angle, nullptr);
        e->SetPosition(c.x, c.y);
        const RectI expected = Qh4::GetBounds(*e->GetTemporaryFinishedDesign(), Qh4::EGetBounds::Stitches);
        EXPECT_EQ(e->GetDisplayStitchesRectangle(), expected) << c.angle;
        e->Offset(13.0f, -2.0f, true);
        const RectI moved = Qh4::GetBounds(*e->GetTemporaryFinishedDesign(), Qh4::EGetBounds::Stitches);
        EXPECT_EQ(e->GetDisplayStitchesRectangle(), moved) << c.angle;

        QorTest::CFakeConfigureSettings::Installed prefs;
        CDesignElementList list;
        list.Add(e);
        EXPECT_EQ(list.GetDisplayStitchesRectangle(false), moved);
        // The appliqué stitch's point is a stitch record too, and lies outside.
        list.SelectDesignsWithRectangle({moved.left, moved.top, moved.right + 1, moved.bottom + 1});
        EXPECT_EQ(e->IsSelected(AnySelected), !c.applique) << c.angle;
        list.SelectDesignsWithRectangle({moved.left, moved.top, moved.right, moved.bottom + 1});
        EXPECT_FALSE(e->IsSelected(AnySelected)) << c.angle;
    }
}
