// The design view's default tool: the multi-selection element, handle cursors, arrow
// nudges and deleting.
#include "EmbroideryEditing/InterfaceTools/SelectionTool.h"
#include "EmbroideryEditing/DesignElements/GroupElement.h"
#include "EmbroideryEditing/tests/support/FakeDesignView.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"

#include <gtest/gtest.h>

using namespace QorSoftware::EmbroideryEditing;
using QorSoftware::ExtendedEnum;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;
using QorTest::CRecordingDrawContext;
using QorTest::Editing;

namespace {

// A design over the rectangle, optionally answering one tracker code everywhere.
struct Design : CEmbroidery {
    explicit Design(RectI r) { SetSourceDesign(QorTest::TestDesign({{r.left, r.top}, {r.right, r.bottom}})); }
    ExtendedEnum GetTrackerPoints(PointI point, float zoom, bool testHandles) override
    {
        return code ? ExtendedEnum(*code) : CEmbroidery::GetTrackerPoints(point, zoom, testHandles);
    }
    QorSoftware::optional<int> code;
};

struct Designs : Editing {
    explicit Designs(int count = 3)
    {
        for (int i = 0; i < count; ++i) {
            designs.push_back(std::make_shared<Design>(RectI{300 * i, 0, 300 * i + 100, 50}));
            List()->Add(designs.back());
        }
    }
    void Select(std::initializer_list<int> which)
    {
        for (int i : which)
            designs[size_t(i)]->SetSelected(true);
    }
    // Installs a fresh selection tool, as the view does after each gesture.
    std::shared_ptr<SelectionTool> Activate()
    {
        auto tool = std::make_shared<SelectionTool>(view.get());
        view->SetCurrentTool(0, tool);
        return tool;
    }
    std::vector<QorSoftware::CommonTypes::PointF> Positions()
    {
        std::vector<QorSoftware::CommonTypes::PointF> p;
        for (auto& d : designs)
            p.push_back({d->GetTransform().m4, d->GetTransform().m5});
        return p;
    }
    std::vector<std::shared_ptr<Design>> designs;
};

} // namespace

TEST(SelectionTool, CursorTableOfTheTrackerCodes)
{
    std::vector<std::pair<std::vector<int>, int>> table = {
        {{1}, 8},
        {{2}, 23},
        {{3}, 22},
        {{4}, 9},
        {{5}, 10},
        {{28, 44, 52}, 24},
        {{29, 47, 57}, 25},
        {{30, 51, 63}, 26},
        {{31, 48, 58}, 27},
        {{32, 45, 46, 53, 54, 55, 56}, 29},
        {{33, 49, 50, 59, 60, 61, 62}, 30},
        {{34, 35}, 28},
        {{36, 37, 38, 39, 40, 41}, 31},
        {{42, 43}, 32},
    };
    std::set<int> mapped;
    for (const auto& [codes, cursor] : table)
        for (int code : codes) {
            mapped.insert(code);
            EXPECT_EQ(CursorForTracker(ExtendedEnum(code)), CEmbroideryViewBase::cursorType(cursor)) << code;
        }
    for (int code = 0; code <= 70; ++code) {
        if (!mapped.count(code)) {
            EXPECT_FALSE(CursorForTracker(ExtendedEnum(code))) << code;
        }
    }
    // The extension does not change the cursor.
    EXPECT_EQ(CursorForTracker(ExtendedEnum(30, 7)), CEmbroideryViewBase::eCursorScaleTopLeft2BottomRight);
}

TEST(SelectionTool, ActivationMakesTheMultiSelectionElementFromTwoSelected)
{
    struct Case {
        const char* what;
        std::initializer_list<int> selected;
        size_t children;
    };
    const Case cases[] = {{"nothing selected", {}, 0}, {"one selected", {1}, 0}, {"two selected", {0, 2}, 2},
                          {"all selected", {0, 1, 2}, 3}};
    for (const auto& c : cases) {
        Designs e;
        e.Select(c.selected);
        const auto tool = e.Activate();
        const auto element = tool->GetSelectionElement();
        EXPECT_EQ(element ? dynamic_cast<CElementsContainer&>(*element).GetCount() : 0u, c.children) << c.what;
        std::shared_ptr<IBaseElement> hit;
        ExtendedEnum tracker(99);
        EXPECT_EQ(tool->GetSelectedTracker({50, 25}, hit, tracker, 1.0f), c.children > 0) << c.what;
        if (c.children == 0) {
            EXPECT_EQ(tracker, ExtendedEnum(99)) << c.what;
            for (auto& d : e.designs)
                EXPECT_TRUE(d->IsEnabled()) << c.what;
        } else {
            EXPECT_EQ(hit, element) << c.what;
            for (int i : c.selected) {
                EXPECT_TRUE(e.designs[size_t(i)]->IsSelected(AnySelected)) << c.what;
                EXPECT_FALSE(e.designs[size_t(i)]->IsEnabled()) << c.what;
            }
        }
    }
}

TEST(SelectionTool, FewerThanTwoSelectedOnActivationEnablesEverything)
{
    Designs e;
    e.Select({0, 1});
    auto first = e.Activate();
    ASSERT_TRUE(first->GetSelectionElement());
    e.List()->SetAllDesignsSelected(false);
    e.designs[0]->SetSelected(true);
    first->OnSetActive(nullptr);
    EXPECT_FALSE(first->GetSelectionElement());
    for (auto& d : e.designs)
        EXPECT_TRUE(d->IsEnabled());
}

TEST(SelectionTool, ActivationFromAnotherToolKeepsTheElementAndFromItselfMakesANewOne)
{
    Designs e;
    e.Select({0, 1});
    auto tool = e.Activate();
    const auto element = tool->GetSelectionElement();
    ASSERT_TRUE(element);
    e.designs[2]->SetSelected(true);
    SelectionTool other(e.view.get());
    tool->OnSetActive(&other);
    EXPECT_EQ(tool->GetSelectionElement(), element);
    tool->OnSetActive(tool.get());
    ASSERT_NE(tool->GetSelectionElement(), element);
    EXPECT_EQ(dynamic_cast<CElementsContainer&>(*tool->GetSelectionElement()).GetCount(), 3u);
}

TEST(SelectionTool, ArrowKeysNudgeAndTheReleaseStoresOneStep)
{
    struct Case {
        const char* what;
        std::initializer_list<int> selected;
        std::vector<std::string> script;
        std::vector<bool> results;
        float dx, dy;
        std::vector<std::wstring> undo;
    };
    const Case cases[] = {
        {"three presses, one release, one design", {0}, {"key right", "key right", "key down", "keyup down"},
         {true, true, true, true}, 2, 1, {L"Move Selected Designs"}},
        {"several designs through the selection element", {0, 1}, {"key left", "key up", "key up", "keyup up"},
         {true, true, true, true}, -1, -2, {L"Move Selected Designs"}},
        {"Command with an arrow does nothing", {0}, {"key right command", "keyup right command"}, {false, false}, 0, 0, {}},
        {"Return does nothing", {0}, {"key return", "keyup return"}, {false, false}, 0, 0, {}},
        {"a release without a nudge stores nothing", {0}, {"keyup left"}, {false}, 0, 0, {}},
        {"any release stores the step", {0}, {"key up", "keyup return"}, {true, true}, 0, -1, {L"Move Selected Designs"}},
    };
    for (const auto& c : cases) {
        Designs e;
        e.Select(c.selected);
        e.Activate();
        const auto before = e.Positions();
        EXPECT_EQ(e.Run(c.script), c.results) << c.what;
        const auto after = e.Positions();
        for (int i : c.selected) {
            EXPECT_FLOAT_EQ(after[size_t(i)].x - before[size_t(i)].x, c.dx) << c.what;
            EXPECT_FLOAT_EQ(after[size_t(i)].y - before[size_t(i)].y, c.dy) << c.what;
        }
        EXPECT_EQ(after[2].x, before[2].x) << c.what;
        EXPECT_EQ(e.document->undoNames, c.undo) << c.what;
        EXPECT_EQ(e.view->ToolStackIds(), (std::vector<int>{0})) << c.what;
    }
}

TEST(SelectionTool, ThousandsOfKeyRepeatsGiveOneStep)
{
    Designs e;
    e.Select({1});
    e.Activate();
    const auto before = e.Positions();
    for (int i = 0; i < 5000; ++i)
        EXPECT_TRUE(e.view->OnKeyDown(KeyFlag::RightArrow, 1000000u, ModifiersFlag{}));
    EXPECT_TRUE(e.view->OnKeyUp(KeyFlag::RightArrow, 1, ModifiersFlag{}));
    EXPECT_FLOAT_EQ(e.Positions()[1].x - before[1].x, 5000.0f);
    EXPECT_EQ(e.document->undoNames, (std::vector<std::wstring>{L"Move Selected Designs"}));
}

TEST(SelectionTool, NudgingMembersOfAGroupInIndividualModeResetsTheGroupBox)
{
    Designs e(0);
    e.document->GetEmbroiderySettings()->individualEditMode = 1;
    auto group = std::make_shared<CGroupElement>(NewGroupID(), e.document->GetEmbroiderySettings());
    auto a = std::make_shared<Design>(RectI{0, 0, 100, 50});
    auto b = std::make_shared<Design>(RectI{200, 0, 300, 50});
    group->Add(a);
    group->Add(b);
    e.List()->Add(group);
    a->SetSelected(true);
    b->SetSelected(true);
    auto tool = e.Activate();
    ASSERT_TRUE(tool->GetSelectionElement());
    EXPECT_EQ(dynamic_cast<CElementsContainer&>(*tool->GetSelectionElement()).GetCount(), 2u);
    // A moved box shows that the group keeps a transform of its own until reset.
    group->Offset(5, 5, false);
    ASSERT_NE(group->GetTransform().m4, 0.0f);
    const float before = a->GetTransform().m4;
    EXPECT_TRUE(e.Step("key right"));
    EXPECT_EQ(group->GetTransform().m4, 0.0f);
    EXPECT_EQ(a->GetTransform().m4, before + 1.0f);
}

TEST(SelectionTool, DeleteRemovesTheSelectionAndEndsTheTool)
{
    Designs e;
    e.Select({0, 2});
    auto first = e.Activate();
    EXPECT_TRUE(e.Step("delete"));
    EXPECT_EQ(e.List()->DesignCount(), 1u);
    EXPECT_EQ(e.List()->CShDesignAt(0), e.designs[1]);
    EXPECT_EQ(e.document->undoNames, (std::vector<std::wstring>{L"Delete Selection"}));
    EXPECT_EQ(e.view->ToolStackIds(), (std::vector<int>{0}));
    EXPECT_NE(e.view->GetCurrentTool(), first);
}

TEST(SelectionTool, CursorFollowsTheHandleUnderThePointer)
{
    struct Case {
        const char* what;
        std::initializer_list<int> selected;
        QorSoftware::optional<int> firstCode;
        std::string move;
        std::vector<int> cursors;
    };
    // The tool is activated with the first design selected alone, then the others are
    // selected, so that no multi-selection element claims the pointer.
    const Case cases[] = {
        {"empty space shows the arrow", {0}, {}, "move 200 200", {0}},
        {"the body of a selected design", {0}, {}, "move 20 10", {8}},
        {"the rotation centre", {0}, {}, "move 50 25", {10}},
        {"an unselected design has no handles", {}, {}, "move 50 25", {0}},
        {"the bottom-right handle", {0}, {}, "move 100 50", {26}},
        {"the lettering button shows nothing and the search goes on", {0, 1}, 6, "move 320 10", {8}},
        {"the last scale code shows nothing", {0}, 64, "move 20 10", {0}},
        {"the other modifier off the scale handles leaves the cursor", {0}, {}, "move 20 10 other", {36}},
        {"the other modifier on a scale handle", {0}, {}, "move 100 50 other", {26}},
    };
    for (const auto& c : cases) {
        Designs e;
        if (c.selected.size() > 0)
            e.Select({*c.selected.begin()});
        if (c.firstCode)
            e.designs[0]->code = c.firstCode;
        auto tool = e.Activate();
        e.Select(c.selected);
        ASSERT_FALSE(tool->GetSelectionElement()) << c.what;
        e.Step(c.move);
        EXPECT_EQ(e.view->cursors, c.cursors) << c.what;
    }
}

TEST(SelectionTool, TheMultiSelectionElementIsAskedFirst)
{
    Designs e;
    e.Select({0, 1});
    e.Activate();
    // Its frame spans both designs, so the gap between them is its body.
    e.Step("move 170 10");
    EXPECT_EQ(e.view->cursors, (std::vector<int>{8}));
}

TEST(SelectionTool, TheSameCursorIsNotSetTwice)
{
    Designs e;
    e.Select({0});
    e.Activate();
    e.Run({"move 20 10", "move 25 12", "move 30 14", "move 200 200", "move 210 200"});
    EXPECT_EQ(e.view->cursors, (std::vector<int>{8, 0}));
}

TEST(SelectionTool, DrawsTheViewTrackersThenTheSelectionFrame)
{
    Designs e;
    e.Select({0, 1});
    e.Activate();
    CRecordingDrawContext context;
    e.view->GetCurrentTool()->Draw(context);
    const auto names = context.Names();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "DrawRectTrackers");
}

TEST(SelectionTool, MouseButtonsAreTheViewsBusiness)
{
    Designs e;
    auto tool = e.Activate();
    const ModifiersFlag none;
    EXPECT_FALSE(tool->OnLButtonDown(none, {50, 25}));
    EXPECT_FALSE(tool->OnMouseMove(none, {50, 25}));
    EXPECT_FALSE(tool->OnLButtonUp(none, {50, 25}));
    EXPECT_FALSE(tool->OnRButtonUp(none, {50, 25}));
}

TEST(SelectionTool, WithoutADocumentNothingHappens)
{
    QorTest::CFakeDesignView view;
    SelectionTool tool(&view);
    EXPECT_TRUE(tool.OnSetActive(nullptr));
    EXPECT_TRUE(tool.OnSetCursor(ModifiersFlag{}, {0, 0}));
    EXPECT_TRUE(view.cursors.empty());
    EXPECT_FALSE(tool.OnKeyDown(KeyFlag::LeftArrow, 1, ModifiersFlag{}));
    EXPECT_FALSE(tool.OnKeyUp(KeyFlag::LeftArrow, 1, ModifiersFlag{}));
    EXPECT_FALSE(tool.OnDeletePressed());
}
