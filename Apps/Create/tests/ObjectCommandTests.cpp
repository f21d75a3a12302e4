// The digitizer's object commands: the tool choice from menus and tool bars, the undo
// protocol (one step per changing command, none otherwise), the selection queries,
// Delete, the property edits, Group and Ungroup, and the object default settings.
#include "Apps/Create/Doc/CanSettings.h"
#include "Apps/Create/Doc/DocumentChangeFlags.h"
#include "Apps/Create/ToolbarEx/ToolProperties.h"
#include "Apps/Create/Tools/AllTools.h"
#include "Apps/Create/Tools/MenuItemWithObType.h"
#include "Apps/Create/View/DezudizovView.h"
#include "Apps/Create/tests/CreateFixture.h"
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjectsEchoMotif.h"
#include "CanFileManager/DesignObjectsSpecialty.h"
#include "CanFileManager/ShapeListIO.h"
#include "CanFileManager/VadadAderFill/DesignObjectsVadadAderFill.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Document.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "SharedCode/tests/TestDesigns.h"
#include "VodApp/tests/VodTestObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Create;
using namespace ShapeListObjects;
using Testing::JsonOf;

namespace {

// An action tool that notes its switches.
class CommandTestTool : public BaseToolWithCP {
    QOR_OBJECT(CommandTestTool, BaseToolWithCP)
public:
    CommandTestTool() = default;
    CommandTestTool(std::string name, std::vector<std::string>* log) : m_name(std::move(name)), m_log(log) {}
    // The mask names the two optional calls that this tool overrides, so it has to change together
    // with the overrides below.
    uint32_t implemented() const override { return kSelResignTool | kSelAssignTool; }
    std::string toolName() const override { return m_name; }
    void resignTool() override { m_log->push_back(m_name + " resign"); }
    void assignTool() override { m_log->push_back(m_name + " assign"); }

private:
    std::string m_name;
    // Borrowed, not owned: it points at the fixture's log, which must outlive each switch of the
    // tool. A default-constructed tool has none, so only tools made with a log may be assigned or
    // resigned.
    std::vector<std::string>* m_log = nullptr;
};

// A square with sides of 50 whose lower corner lies at (at, at): 100 gives 100 to 150 on both
// axes. Points and types are parallel arrays, and the 4 is the length of both.
std::unique_ptr<SFillStitch> FillPart(int32_t at)
{
    const PointI points[] = {{at, at}, {at + 50, at}, {at + 50, at + 50}, {at, at + 50}};
    const ECurvePointType types[] = {ECurvePointType::CornerPoint, ECurvePointType::CornerPoint,
                                     ECurvePointType::CornerPoint, ECurvePointType::CornerPoint};
    return std::make_unique<SFillStitch>(points, types, 4);
}

// The fill is switched on and the line off, though both parts exist. The caller owns the returned
// object and passes it on to Fill.
MyObject* AreaAt(int32_t at) { return new SArea(FillPart(at), true, std::make_unique<SRunningStitch>(), false); }

// The tests fill the document's list, run a command, and then check three things together: the
// list, the undo stack and the change notices gathered here. Fill leaves the document's first
// entry, a colour change, at index 0, so the first object added is entry 1 and three objects make
// a list of four. Tests that clear the list first lose that entry.
class ObjectCommandTest : public Testing::ObjectListTest {
protected:
    ObjectCommandTest()
    {
        // Only notices posted for this document are heard, and those without readable flags are
        // skipped. Each remaining notice adds one element to flags, so an empty vector means that
        // nothing was announced.
        bumps = Foundation::NotificationCenter::Default().AddObserver(
            kDezudizovDocBumped, doc, [this](const Foundation::Notification& n) {
                if (auto f = BumpFlags(n)) {
                    flags.push_back(*f);
                    // A visibility notice counts only when the document itself is named as the
                    // sender, which leaves out those caused by other senders.
                    if ((*f & DCF_Visibility) && ObjC::SenderFromDocBumped(n) == static_cast<const void*>(doc.get()))
                        ++ownVisibilityNotices;
                }
            });
    }
    // Only the flags are forgotten. ownVisibilityNotices keeps counting through the whole test.
    void ForgetNotices() override { flags.clear(); }
    // The tool is named after its tag, with a "b" added for Bezier mode, so log lines can be told
    // apart: 8070 gives "8070 assign", and 8005 in Bezier mode "8005b assign".
    std::shared_ptr<CommandTestTool> Register(uint32_t tag, EToolType type = AnyMode)
    {
        auto tool = Foundation::Make<CommandTestTool>(std::to_string(tag) + (type == BezierMode ? "b" : ""), &log);
        doc->allTools()->registerActionToolWithObj(tool, tag, type);
        return tool;
    }
    std::shared_ptr<MenuItem> Item(const std::string& path) { return Application::Shared()->MainMenu()->ItemAtPath(path); }
    // Updating the menu runs the validation, which sets the check marks as well as the enabled
    // state. A State() read straight after this call is therefore current.
    bool Enabled(const std::string& path)
    {
        auto item = Item(path);
        EXPECT_TRUE(item) << path;
        if (!item)
            return false;
        item->GetMenu()->Update();
        return item->IsEnabled();
    }
    size_t ToolBumps() const { return size_t(std::count_if(flags.begin(), flags.end(), [](uint32_t f) { return f & DCF_Tool; })); }

    std::vector<uint32_t> flags;
    std::vector<std::string> log;
    int ownVisibilityNotices = 0; // the document's own, flag 16 of Delete
    // Declared last, so it is destroyed before the vectors that the observer writes to.
    Foundation::NotificationCenter::Token bumps;
};

// ---- tools

TEST_F(ObjectCommandTest, ToolChoiceAnnouncesAlwaysAndKeepsSelectionToolsAndReturnsToEditPoints)
{
    // A new document opens with Edit Points current, and no alert.
    EXPECT_EQ(doc->currentToolTag(), 8070);
    EXPECT_EQ(doc->allTools()->currentActionToolName(), "Edit Points");
    for (uint32_t tag : {8070u, 8090u, 8091u, 8092u})
        Register(tag);
    // The point tool of 8005 and the satin area tool of 8013 are the document's own.
    const auto* pointEntry = doc->allTools()->actionTools().find(ToolPointArea, PointMode);
    ASSERT_TRUE(pointEntry);
    // A copy of the pointer keeps the document's own tool alive and lets its identity be compared
    // later.
    auto point = pointEntry->tool;
    // This registers a second tool under the same tag, so from here on the mode decides which of
    // the two answers for 8005.
    auto bezier = Register(ToolPointArea, BezierMode);
    doc->setCurrentToolByTag(8070);
    // Choosing 8070 above may itself log switches and post notices; they are dropped so that only
    // the next call is measured.
    log.clear();
    flags.clear();

    // The current tool again: only the announcement.
    doc->setCurrentToolFromMenuWithTag(8070);
    // Choosing the current tool again neither resigns nor assigns it, yet the choice is still
    // announced once.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(flags, std::vector<uint32_t>{DCF_Tool});

    doc->engageMultiSelectTool();
    EXPECT_EQ(doc->currentToolTag(), 8090);
    // From Edit Points the call moves to 8090, but 8091 and 8092 already are selection tools and
    // stay as they are.
    for (int32_t kept : {8091, 8092}) {
        doc->setCurrentToolByTag(kept);
        doc->engageMultiSelectTool();
        EXPECT_EQ(doc->currentToolTag(), kept);
    }
    // Pop returns to Edit Points whatever came before.
    doc->cpPopCurrentActionTool();
    EXPECT_EQ(doc->currentToolTag(), 8070);

    // 8005 by Bezier mode; 8013 the same tool in both.
    doc->setCurrentToolByTag(ToolPointArea);
    EXPECT_EQ(doc->allTools()->currentActionTool(), point.get());
    // Changing the mode swaps the current tool at once, without the tag being chosen again.
    doc->allTools()->setIsBezierMode(true);
    EXPECT_EQ(doc->allTools()->currentActionTool(), bezier.get());
    doc->setCurrentToolByTag(ToolPointSatinArea);
    // Taken in Bezier mode and compared after the mode is switched off, so equal pointers prove
    // that one tool serves both modes.
    const auto* satin = doc->allTools()->currentActionTool();
    doc->allTools()->setIsBezierMode(false);
    EXPECT_EQ(doc->allTools()->currentActionTool(), satin);
    EXPECT_EQ(satin->toolName(), "Point Satin Area");

    // Tags outside the tools' range and segments outside the controls' are ignored.
    flags.clear();
    for (int64_t tag : {7999, 8106, 0}) {
        auto item = Foundation::Make<MenuItem>("x", Foundation::Sel("clickToolGeneric:"));
        item->SetTag(tag);
        doc->clickToolGeneric(item);
    }
    auto segments = Foundation::Make<SegmentedControl>();
    segments->SetSegmentCount(5);
    // With 5 segments the valid indexes are 0 to 4, so these are the values just outside: -1 for
    // no selection and 5 for one past the end.
    for (long segment : {-1L, 5L}) {
        segments->SetSelectedSegment(segment);
        doc->clickSelectToolbarItem(segments);
        doc->clickSelectToolbarItem_Tools(segments);
        doc->clickSelectModeToolbarItem(segments);
        doc->clickToolbarGroupItem(segments);
    }
    // The tool, the notices and the select mode are checked together, because an ignored click may
    // change none of the three.
    EXPECT_EQ(doc->currentToolTag(), ToolPointSatinArea);
    EXPECT_TRUE(flags.empty());
    EXPECT_EQ(doc->toolProperties()->selectMode(), 0);

    // The select tool bar: segments 0 to 2 choose the selection tools.
    segments->SetSelectedSegment(1);
    doc->clickSelectToolbarItem(segments);
    EXPECT_EQ(doc->currentToolTag(), 8091);
    segments->SetSelectedSegment(0);
    doc->clickSelectToolbarItem_Tools(segments);
    EXPECT_EQ(doc->currentToolTag(), 8070);
    // On this control the segment number is stored as the select mode, unlike the two handlers
    // above, which turn it into a tool tag.
    segments->SetSelectedSegment(2);
    doc->clickSelectModeToolbarItem(segments);
    EXPECT_EQ(doc->toolProperties()->selectMode(), 2);
}

TEST_F(ObjectCommandTest, ToolItemsCheckTheCurrentToolAndOfferLineToolsOnlyForObjectsThatTakeThem)
{
    // A tag without a tool: its item is off; the point tools are there from the start.
    EXPECT_FALSE(Enabled("Tools/Point Hole"));
    for (const char* item : {"Tools/Edit Points", "Tools/Insert Points", "Tools/Delete Points"})
        EXPECT_TRUE(Enabled(item)) << item;
    // Without a registered tool the items stay off whatever is selected. Once the tools are there,
    // the selection alone decides.
    Register(ToolPointHole, PointMode);
    Register(ToolPointVadadader);
    Register(ToolPointEmboss);
    Register(8070);
    // The objects become entries 1, 2 and 3, the numbers used in the table below.
    Fill({VodTest::RunAt(0, 0, 10, 0).release(), AreaAt(0),
          new SArea(std::make_unique<SVadadAderFill>(), true, std::make_unique<SRunningStitch>(), false)});
    // Each row lists the selected entries and the expected state of the three items. A hole or an
    // emboss line needs an area, and the multi-wave line needs an area with that fill. In the
    // mixed rows the line at 1 would refuse the hole, but the area at 2 decides, in whichever
    // order the two were marked.
    struct Case {
        std::vector<size_t> selected;
        bool hole, multiWave, emboss;
    };
    const Case cases[] = {
        {{}, false, false, false},
        {{1}, false, false, false}, // a line
        {{2}, true, false, true},   // a pattern-fill area
        {{3}, true, true, true},    // a multi-wave area
        {{1, 2}, true, false, true}, // the one nearer the end answers
        {{2, 1}, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.selected));
        // The bits are written straight into the entries, so the marks of the row before must be
        // cleared by hand.
        for (auto& entry : List().items)
            entry.flags &= ~VodApp::SelectedBit;
        for (size_t i : c.selected)
            List().items[i].flags |= VodApp::SelectedBit;
        EXPECT_EQ(Enabled("Tools/Point Hole"), c.hole);
        EXPECT_EQ(Enabled("Tools/Point VadadAder Line"), c.multiWave);
        EXPECT_EQ(Enabled("Tools/Point Emboss Line"), c.emboss);
    }
    EXPECT_FALSE(doc->objectFor(-1));
    EXPECT_FALSE(doc->objectFor(3));

    // The check mark follows the current tool; the select modes theirs.
    doc->setCurrentToolByTag(8070);
    EXPECT_TRUE(Enabled("Tools/Edit Points"));
    EXPECT_EQ(Item("Tools/Edit Points")->State(), kOnState);
    EXPECT_EQ(Item("Tools/Replace")->State(), kOnState);
    doc->clickSetSelectModeToAddTo();
    // The mode change does not refresh the open menu's items by itself here; the marks are read
    // only after this update.
    Item("Tools/Replace")->GetMenu()->Update();
    EXPECT_EQ(Item("Tools/Replace")->State(), kOffState);
    EXPECT_EQ(Item("Tools/Add To")->State(), kOnState);

    // Typed items: the fill (line) type with its switch.
    auto fillOff = Foundation::Make<NSMenuItemWithObType>("None", Foundation::Sel("actnAreaFillTypeByTag:"));
    // Type 0 stands for no fill: choosing it switches the fill off, while a real type switches it
    // on and stores the type.
    fillOff->objectType = 0;
    auto motif = Foundation::Make<NSMenuItemWithObType>("Motif", Foundation::Sel("actnAreaFillTypeByTag:"));
    motif->objectType = int32_t(ObjectTypes::MotifFill);
    // An item that never received a type is ignored when chosen, so the motif fill stays on.
    auto untyped = Foundation::Make<NSMenuItemWithObType>("?", Foundation::Sel("actnAreaFillTypeByTag:"));
    doc->actnAreaFillTypeByTag(motif);
    EXPECT_EQ(doc->toolProperties()->areaFillIsOn(), 1);
    EXPECT_EQ(doc->toolProperties()->areaFillType(), int32_t(ObjectTypes::MotifFill));
    doc->actnAreaFillTypeByTag(untyped);
    EXPECT_EQ(doc->toolProperties()->areaFillIsOn(), 1);
    // The validator returns "not handled" and leaves the enabled state to others, but sets the
    // check mark on the way. The states read below depend on this call.
    for (auto& item : {fillOff, motif})
        EXPECT_EQ(DezudizovDocument::validateUserInterfaceItem_Tool(*doc, *item), ODVSNotHandled);
    EXPECT_EQ(fillOff->State(), kOffState);
    EXPECT_EQ(motif->State(), kOnState);
    doc->actnAreaFillTypeByTag(fillOff);
    EXPECT_EQ(doc->toolProperties()->areaFillIsOn(), 0);
    DezudizovDocument::validateUserInterfaceItem_Tool(*doc, *fillOff);
    EXPECT_EQ(fillOff->State(), kOnState);
}

TEST_F(ObjectCommandTest, AnchorsAreTheEndBeforeAndTheStartAfterTheInsertionPoint)
{
    List().items.clear();
    std::vector<std::shared_ptr<ToolAnchor>> anchors;
    // With no objects there is neither an end to connect to nor a start to close on, so the vector
    // stays empty.
    doc->getToolAnchors(anchors);
    EXPECT_TRUE(anchors.empty());

    Fill({VodTest::RunAt(0, 0, 10, 20).release(), VodTest::RunAt(30, 40, 50, 60).release()});
    // With entry 0 selected the insertion point lies between the two lines. The Connect anchor is
    // then the first line's end (10, 20) and the Close anchor the second line's start (30, 40).
    Select({0});
    doc->getToolAnchors(anchors);
    ASSERT_EQ(anchors.size(), 2u);
    EXPECT_EQ(anchors[0]->type, ToolAnchor::Connect);
    EXPECT_EQ(anchors[0]->x, 10);
    EXPECT_EQ(anchors[0]->y, 20);
    EXPECT_EQ(anchors[0]->cursorName, "lineDivivir");
    EXPECT_EQ(anchors[1]->type, ToolAnchor::Close);
    EXPECT_EQ(anchors[1]->x, 30);
    EXPECT_EQ(anchors[1]->y, 40);
    EXPECT_EQ(anchors[1]->cursorName, "close");
    for (const auto& a : anchors) {
        EXPECT_EQ(a->radius, 10);
        EXPECT_TRUE(a->cursor);
    }
    // New points continue from the same place as the Connect anchor.
    EXPECT_EQ(doc->lastPointForInsertOrAdd(), (PointI{10, 20}));
}

// ---- the protocol, selection and Delete

TEST_F(ObjectCommandTest, DeleteLeavesOneNamedStepOnlyWhenItDeletesAndShowsFilteredObjectsAgain)
{
    Fill({VodTest::RunAt(0, 0, 10, 0).release(), VodTest::RunAt(20, 0, 30, 0).release(), VodTest::RunAt(40, 0, 50, 0).release()});
    // Nothing selected: no step, no notice.
    doc->deleteSelected();
    harness.RunUntilIdle();
    EXPECT_FALSE(Undo()->CanUndo());
    EXPECT_TRUE(flags.empty());

    // Deleted while nothing is filtered: no visibility notice.
    Select({1});
    doc->deleteSelected();
    // Queued work is finished before the list, the undo stack and the notices are read; the other
    // tests follow the same order.
    harness.RunUntilIdle();
    EXPECT_EQ(List().items.size(), 3u);
    EXPECT_EQ(Undo()->UndoActionName(), "Delete Selected Object(s)");
    EXPECT_EQ(ownVisibilityNotices, 0);
    // One undo brings back the full list and leaves nothing more to undo, which proves that the
    // deletion was a single step.
    Undo()->Undo();
    harness.RunUntilIdle();
    EXPECT_EQ(List().items.size(), 4u);
    EXPECT_FALSE(Undo()->CanUndo());

    // With an object hidden by a filter, everything shows again and flag 16 is sent.
    VodApp::Filters filters = List().GetFilters();
    // Entries after index 2 are hidden, so with four entries only entry 3 disappears.
    filters.lastIndex = 2;
    List().SetFilters(filters);
    ASSERT_TRUE(List().items[3].flags & VodApp::HiddenBit);
    Select({1});
    flags.clear();
    doc->deleteSelected();
    harness.RunUntilIdle();
    // After entry 1 is deleted, the last entry is the one that the filter had hidden.
    EXPECT_FALSE(List().items.back().flags & VodApp::HiddenBit);
    // The count runs from the start of the test, so 1 means that the earlier, unfiltered deletion
    // added none.
    EXPECT_EQ(ownVisibilityNotices, 1);
    EXPECT_EQ(Undo()->UndoActionName(), "Delete Selected Object(s)");
}

TEST_F(ObjectCommandTest, SelectionCommandsRefuseIndexesAndModesOutsideTheList)
{
    Fill({VodTest::RunAt(0, 0, 10, 0).release(), VodTest::RunAt(20, 0, 30, 0).release()});
    Select({1});
    // Pairs of index and mode. The list holds entries 0 to 2, so -1, 3 and 2147483648, which does
    // not fit a signed 32-bit index, are refused. Modes run from 0 to 2, so 3 and -1 are refused
    // even with a valid index, and a valid mode does not rescue a bad index.
    const std::pair<int64_t, int32_t> refused[] = {{-1, 0}, {int64_t(1) << 31, 0}, {3, 0}, {2, 3}, {2, -1}, {-1, 2}};
    for (const auto& [index, mode] : refused) {
        doc->selectOneObjectByIndex(index, mode);
        EXPECT_EQ(doc->getSelectionCount(), 1u) << index << " " << mode;
    }
    harness.RunUntilIdle();
    EXPECT_TRUE(flags.empty());
    // Mode 1 adds to the selection, mode 2 takes away and mode 0 replaces. The steps go from {1}
    // to {1, 2}, then to {2}, then to {1}.
    doc->selectOneObjectByIndex(2, 1);
    EXPECT_EQ(doc->getSelectionCount(), 2u);
    doc->selectOneObjectByIndex(1, 2);
    EXPECT_EQ(doc->getSelectionCount(), 1u);
    doc->selectOneObjectByIndex(1, 0);
    EXPECT_EQ(doc->getSelectionCount(), 1u);
    // The count is 1 both before and after the replacement, so only the bit shows that the
    // selection moved from entry 2 to entry 1.
    EXPECT_TRUE(List().items[1].flags & VodApp::SelectedBit);
    // Selecting is not an undoable step.
    EXPECT_FALSE(Undo()->CanUndo());

    // An empty list and one with every entry hidden.
    List().items.clear();
    // On an empty list each command must return without a step, and the insertion point falls back
    // to the origin.
    doc->deleteSelected();
    doc->group();
    doc->ungroup();
    doc->selectOneObjectByIndex(0, 0);
    EXPECT_FALSE(doc->objectFor(2));
    EXPECT_EQ(doc->lastPointForInsertOrAdd(), (PointI{0, 0}));
    harness.RunUntilIdle();
    EXPECT_FALSE(Undo()->CanUndo());
}

TEST_F(ObjectCommandTest, InvalidateShapeMarksTheObjectsViewRectangleAndNothingForAnEmptyObject)
{
    auto window = doc->WindowForSheet();
    auto view = doc->dezudizovView();
    ASSERT_TRUE(window && view);
    harness.RunUntilIdle();
    // Pending drawing is done first, so the dirty rectangles found later can come only from the
    // calls under test.
    window->DisplayIfNeeded();
    ASSERT_TRUE(window->DirtyRects().empty());
    doc->invalidateShape2(std::make_shared<SRunningStitch>());
    doc->invalidateShape2(nullptr);
    EXPECT_TRUE(window->DirtyRects().empty());

    std::shared_ptr<MyObject> line = VodTest::RunAt(-100, -50, 100, 50);
    doc->invalidateShape2(line);
    ASSERT_FALSE(window->DirtyRects().empty());
    // The design rectangle grown by 15 view points, in view coordinates.
    const float scale = doc->cpViewScale();
    // The margin is fixed in view points, so in design units it shrinks as the zoom grows. At a
    // scale of 0.5 it is 30, and the line's 200 x 100 rectangle becomes 260 x 160.
    const double margin = 15 / scale;
    auto expected = doc->rectFromDocToViewCoordinates({{-100 - margin, -50 - margin}, {200 + 2 * margin, 100 + 2 * margin}});
    // Dirty rectangles are kept in window coordinates, and a null source view stands for the
    // window.
    const auto dirty = view->ConvertRectFromView(window->DirtyRects().front(), nullptr);
    // The conversion may turn an axis over and make a size negative, so magnitudes are compared,
    // with 2 points left for rounding.
    EXPECT_NEAR(dirty.size.width, std::abs(expected.size.width), 2);
    EXPECT_NEAR(dirty.size.height, std::abs(expected.size.height), 2);
}

TEST_F(ObjectCommandTest, ObjectMenuRulesNeedASelectionOfTheirKind)
{
    Fill({VodTest::RunAt(0, 0, 10, 0).release(),
          new SArea(FillPart(0), false, std::make_unique<SRunningStitch>(), true)}); // a line-only area
    // The validator is called directly with a new item that carries nothing but the action, so the
    // answer depends on the action and the selection alone.
    auto rule = [&](const char* action) {
        const auto item = Foundation::Make<MenuItem>("x", Foundation::Sel(action));
        return DezudizovDocument::validateMenuItem_CanObjs(*doc, *item);
    };
    const char* actions[] = {"clickBreakApart:", "clickReverseColumnEndToEnd:", "clickReverseColumnSideToSide:",
                             "clickReverseLine:"};
    for (const char* action : actions)
        EXPECT_EQ(rule(action), ODVSNo) << action;
    // Actions that are not among this validator's own get "not handled", so another rule can
    // decide.
    EXPECT_EQ(rule("delete:"), ODVSNotHandled);
    Select({2});
    EXPECT_EQ(rule("clickBreakApart:"), ODVSYes);
    // An area counts here through its line, even with its fill off. It is not a column, so the
    // column commands stay refused.
    EXPECT_EQ(rule("clickReverseLine:"), ODVSYes);
    EXPECT_EQ(rule("clickReverseColumnEndToEnd:"), ODVSNo);
    Select({1});
    // A plain running stitch is selected here, and it alone does not make the command available.
    EXPECT_EQ(rule("clickReverseLine:"), ODVSNo);
}

TEST_F(ObjectCommandTest, TenThousandSelectedEntriesGoInOneStep)
{
    std::vector<MyObject*> lines;
    for (int i = 0; i < 10000; ++i)
        lines.push_back(VodTest::RunAt(i, 0, i + 10, 0).release());
    Fill(lines);
    // Starts at 1 to leave the leading colour change unselected; it is the one entry left after
    // the deletion.
    for (size_t i = 1; i < List().items.size(); ++i)
        List().items[i].flags |= VodApp::SelectedBit;
    EXPECT_EQ(doc->getSelectionCount(), 10000u);
    EXPECT_TRUE(Enabled("Object/Group"));
    doc->deleteSelected();
    harness.RunUntilIdle();
    EXPECT_EQ(List().items.size(), 1u);
    EXPECT_EQ(Undo()->UndoActionName(), "Delete Selected Object(s)");
    Undo()->Undo();
    harness.RunUntilIdle();
    EXPECT_EQ(List().items.size(), 10001u);
    // A single undo restores all 10001 entries and empties the stack, so the size of the selection
    // does not split the step.
    EXPECT_FALSE(Undo()->CanUndo());
}

TEST_F(ObjectCommandTest, ZoomToADocumentRectangleMakesTheStitchPictureAgain)
{
    auto view = doc->dezudizovView();
    ASSERT_TRUE(view);
    harness.RunUntilIdle();
    const float before = doc->cpViewScale();
    doc->cpZoomToDocumentRect({{-50, -50}, {100, 100}}, 5);
    EXPECT_GT(doc->cpViewScale(), before);
    // Not a rectangle: nothing.
    const float now = doc->cpViewScale();
    // A NaN in the origin makes the rectangle unusable. The scale must stay exactly the same,
    // hence the comparison without a tolerance.
    doc->cpZoomToDocumentRect({{std::nan(""), 0}, {100, 100}}, 5);
    EXPECT_EQ(doc->cpViewScale(), now);
}

// The filmstrip passes its rows as they were and as they are now, and the document turns the
// difference into a selection. One selected object engages the single point tool and two engage
// the box selection.
TEST_F(ObjectCommandTest, FilmstripSelectionNamesItsSenderAndEngagesTheBoxSelectionForTwo)
{
    Register(ToolSelectBlock);
    Fill({VodTest::RunAt(0, 0, 10, 0).release(), VodTest::RunAt(20, 0, 30, 0).release()});
    std::vector<const void*> senders;
    // A second observer beside the fixture's, because the fixture keeps the flags but not the
    // senders. The token lives until the end of the test.
    auto token = Foundation::NotificationCenter::Default().AddObserver(
        kDezudizovDocBumped, doc, [&](const Foundation::Notification& n) { senders.push_back(ObjC::SenderFromDocBumped(n)); });
    // Only its address matters: it is compared as an identity and its value is not used.
    int strip = 0; // stands for the filmstrip
    using Row = VodApp::Selection::FilmstripItem;
    auto row = [](uint32_t index, bool selected) {
        Row r;
        r.objectIndex = index;
        r.selected = selected;
        return r;
    };
    doc->setSelectionForFilmstripChangeWithPreItems({row(1, false), row(2, false)}, {row(1, true), row(2, false)}, &strip);
    EXPECT_EQ(doc->getSelectionCount(), 1u);
    EXPECT_EQ(doc->currentToolTag(), int32_t(ToolSelectionSinglePoint));
    // The first list repeats the state left by the call above, so entry 2 is the only change.
    doc->setSelectionForFilmstripChangeWithPreItems({row(1, true), row(2, false)}, {row(1, true), row(2, true)}, &strip);
    EXPECT_EQ(doc->getSelectionCount(), 2u);
    EXPECT_EQ(doc->currentToolTag(), int32_t(ToolSelectBlock));
    ASSERT_FALSE(senders.empty());
    EXPECT_EQ(senders.front(), static_cast<const void*>(&strip));
    // The sender is the strip's only for the call.
    senders.clear();
    // An ordinary selection after the filmstrip's must not carry its address any more, otherwise
    // the filmstrip would take a foreign change for its own.
    doc->selectOneObjectByIndex(1, 0);
    ASSERT_FALSE(senders.empty());
    EXPECT_NE(senders.front(), static_cast<const void*>(&strip));
}

TEST_F(ObjectCommandTest, CoordinateConversionsFollowTheCanvasZoomAndOrigin)
{
    auto view = doc->dezudizovView();
    ASSERT_TRUE(view);
    harness.RunUntilIdle();
    // The first pass uses the zoom the document opened with and the second a closer one, so a
    // conversion that ignores scale or origin cannot pass both.
    for (int zoomed = 0; zoomed < 2; ++zoomed) {
        SCOPED_TRACE(zoomed);
        if (zoomed)
            doc->cpZoomToDocumentRect({{-30, -20}, {60, 40}}, 5);
        const ToolRect design{{-40, 25}, {120, 60}};
        const auto o = view->adjustPointFromZoomAnd00(design.origin);
        // The opposite corner of the design rectangle: (-40 + 120, 25 + 60) = (80, 85).
        const auto far = view->adjustPointFromZoomAnd00({design.origin.x + 120, design.origin.y + 60});
        const auto inView = doc->rectFromDocToViewCoordinates(design);
        EXPECT_EQ(inView.origin, o);
        // The size is the signed difference of the two converted corners, so it keeps its sign if
        // an axis is turned over.
        EXPECT_DOUBLE_EQ(inView.size.width, far.x - o.x);
        EXPECT_DOUBLE_EQ(inView.size.height, far.y - o.y);
        // The device rectangle starts at the corner (x, y + height).
        const auto device = doc->rectFromDocToDeviceCoordinates(design);
        // The y of 85 is 25 + 60, the far edge in design units. A null target view converts to
        // window coordinates.
        const auto corner = view->ConvertPointToView(view->adjustPointFromZoomAnd00({-40, 85}), nullptr);
        EXPECT_NEAR(device.origin.x, corner.x, 1e-9);
        EXPECT_NEAR(device.origin.y, corner.y, 1e-9);
        // Window points back to design units, and the device rectangle back to the view.
        const auto back = doc->locationInWindowToCoordinate(corner);
        EXPECT_NEAR(back.x, -40, 1e-6);
        EXPECT_NEAR(back.y, 85, 1e-6);
        const auto viewAgain = doc->rectFromDeviceToViewCoordinates(device);
        // Only magnitudes are compared, since the way through the device rectangle may change the
        // sign of a size.
        EXPECT_NEAR(std::abs(viewAgain.size.width), std::abs(inView.size.width), 1e-6);
        EXPECT_NEAR(std::abs(viewAgain.size.height), std::abs(inView.size.height), 1e-6);
        // The zoom is the view's scale to the window.
        EXPECT_NEAR(std::abs(device.size.width), 120 * doc->cpViewScale(), 1e-3 * 120 * doc->cpViewScale());
    }
}

// ---- property edits

TEST_F(ObjectCommandTest, PropertyEditsChangeTheChosenObjectsInOneStep)
{
    // The entries are two areas at 1 and 2, a line at 3 and a colour change at 4.
    Fill({AreaAt(0), AreaAt(100), VodTest::RunAt(0, 0, 10, 0).release(), new SColourStitch(PointI{0, 0}, VodTest::Thread(5))});
    Select({1});
    const PointI p[] = {{0, 0}, {10, 0}, {10, 10}};
    const int32_t k[] = {1, 1, 1};
    // This object serves only as a source of settings: the areas take its kind of fill, while the
    // object itself does not enter the list.
    auto settings = std::make_shared<SArea>(std::make_unique<SMotifFill>(p, k, 3), true, std::make_unique<STripleStitch>(), true);
    // Edit mode 2 reaches both areas, although only entry 1 is selected.
    doc->adjustAreasToProperty(settings, uint32_t(ObjectTypes::FillStitch), 2);
    harness.RunUntilIdle();
    for (size_t i : {1u, 2u})
        EXPECT_EQ(dynamic_cast<const SArea&>(*List().items[i].object).FillPart()->ObjectName(), ObjectTypes::MotifFill);
    EXPECT_EQ(Undo()->UndoActionName(), "Edit Area Properties");
    // Both areas changed in one step, so a single undo empties the stack. The refused edits below
    // are then measured by whether it stays empty.
    Undo()->Undo();
    harness.RunUntilIdle();
    EXPECT_FALSE(Undo()->CanUndo());

    // A stop as settings for single stitches, bad edit modes and empty settings: nothing.
    doc->adjustVodObjectsToProperties(std::make_shared<SStopStitch>(PointI{0, 0}), uint32_t(ObjectTypes::NormalStitch), 0);
    // The modes 3 and -1 lie outside the range and the settings are otherwise valid, so the mode
    // alone causes the refusal.
    doc->adjustAreasToProperty(settings, uint32_t(ObjectTypes::FillStitch), 3);
    doc->adjustAreasToProperty(settings, uint32_t(ObjectTypes::FillStitch), -1);
    doc->adjustAreasToProperty(nullptr, uint32_t(ObjectTypes::FillStitch), 0);
    doc->adjustSatinLikeObjectsToProperty(nullptr, 13, 0);
    harness.RunUntilIdle();
    EXPECT_FALSE(Undo()->CanUndo());

    // Colours with edit mode 1: only the selected colour change.
    Select({0, 4});
    List().items[4].flags &= ~VodApp::SelectedBit;
    Select({4});
    doc->adjustSelectedColours(VodTest::Thread(200), 1);
    harness.RunUntilIdle();
    // Red is the lowest byte of the stored colour, and Thread(200) sets it to 200. Entry 0 is a
    // colour change too, which makes it the control that has to stay unchanged.
    auto red = [&](size_t i) {
        return dynamic_cast<const SColourStitch&>(*List().items[i].object).GetEmbThread().colours.at(0).rgb & 0xFFu;
    };
    EXPECT_EQ(red(4), 200u);
    EXPECT_NE(red(0), 200u);
    EXPECT_EQ(Undo()->UndoActionName(), "Change Color(s)");
}

// ---- groups

TEST_F(ObjectCommandTest, GroupAndUngroupAreOfferedOnlyWhenTheyWouldChangeSomething)
{
    // Membership is no more than an equal, non-empty groupName in the entries, so the checks
    // compare names.
    Fill({VodTest::RunAt(0, 0, 10, 0).release(), VodTest::RunAt(20, 0, 30, 0).release(), VodTest::RunAt(40, 0, 50, 0).release()});
    Select({1});
    EXPECT_FALSE(Enabled("Object/Group"));
    EXPECT_FALSE(Enabled("Object/Ungroup"));
    // The tool bar's segment 0 when grouping is impossible changes nothing.
    auto segments = Foundation::Make<SegmentedControl>();
    segments->SetSegmentCount(2);
    // Segment 0 is Group. The control keeps this segment for the second click below, where two
    // selected objects make the same command work.
    segments->SetSelectedSegment(0);
    doc->clickToolbarGroupItem(segments);
    harness.RunUntilIdle();
    EXPECT_FALSE(Undo()->CanUndo());

    Select({1, 2});
    EXPECT_TRUE(Enabled("Object/Group"));
    doc->clickToolbarGroupItem(segments);
    harness.RunUntilIdle();
    EXPECT_EQ(Undo()->UndoActionName(), "Group");
    const std::string name = List().items[1].groupName;
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(List().items[2].groupName, name);
    // Both of one group selected: no Group; Ungroup clears the unselected member too.
    EXPECT_FALSE(Enabled("Object/Group"));
    // Selecting one member is enough to ungroup both: the command works on the group's name, not
    // only on the selected entries.
    Select({1});
    EXPECT_TRUE(Enabled("Object/Ungroup"));
    ASSERT_TRUE(harness.ChooseMenuItem("Object/Ungroup"));
    harness.RunUntilIdle();
    EXPECT_TRUE(List().items[1].groupName.empty());
    EXPECT_TRUE(List().items[2].groupName.empty());
    EXPECT_EQ(Undo()->UndoActionName(), "Ungroup");
}

// ---- object defaults

class CanSettingsTest : public Testing::CreateTest {
protected:
    // The templates are shared state that outlives a test. Resetting before and after makes the
    // next canSettings() call build them anew and keeps one test's templates out of another.
    CanSettingsTest() { CreateCanSettings::ResetForTesting(); }
    ~CanSettingsTest() override { CreateCanSettings::ResetForTesting(); }
    // Keys come out in the order of GetObjects, and the vectors are compared whole, so a changed
    // order fails as well as a missing key.
    static std::vector<int> Keys(const ICanSettings& settings)
    {
        std::vector<int> keys;
        for (const auto& e : settings.GetObjects())
            keys.push_back(int(e.type));
        return keys;
    }
    // MakeDefaultShCanSettings returns an empty set, and SetupSomeDefaults fills it. This builds
    // the built-in templates without touching the shared ones.
    static std::shared_ptr<ICanSettings> BuiltIn()
    {
        auto settings = MakeDefaultShCanSettings();
        SetupSomeDefaults(settings);
        return settings;
    }
    // Saved templates use the same container as a saved design, so the tests can make valid stored
    // data from any list of objects.
    static std::vector<uint8_t> ContainerOf(std::vector<std::shared_ptr<MyObject>> objects)
    {
        CShapeList list;
        for (auto& o : objects)
            list.push_back(o);
        return Testing::VodBytes(list, {}, {});
    }
};

// The key of every built-in template, in order. Adding or dropping a template means changing this
// list; saved data may replace the template behind a key but leaves the keys as they are.
const std::vector<int> kBuiltInKeys{3, 4, 5, 6, 13, 16, 18, 19, 21, 22, 23, 24, 25, 29, 30, 31, 32, 33, 35, 39, 40, 41, 42};

TEST_F(CanSettingsTest, BuiltInTemplatesSavedOverlaysAndTheKeyRule)
{
    Launch({});
    EXPECT_EQ(Keys(*CreateCanSettings::canSettings()), kBuiltInKeys);
    const auto area = std::dynamic_pointer_cast<SArea>(AccessSetting(CreateCanSettings::canSettings(), ObjectTypes::Area));
    ASSERT_TRUE(area);
    // The area's template has both fill and line switched off, but still holds a part for each, so
    // switching one on finds its type ready.
    EXPECT_FALSE(area->HasFill());
    EXPECT_FALSE(area->HasLine());
    EXPECT_EQ(area->appliqueMethod, SArea::PlaceCutAfter);
    EXPECT_EQ(area->FillPart()->ObjectName(), ObjectTypes::FillStitch);
    EXPECT_EQ(area->LinePart()->ObjectName(), ObjectTypes::SatinLine);

    // Saved data holding a motif fill replaces key 19 only.
    auto motif = std::make_shared<SMotifFill>();
    // Taken before the reset, so that the untouched template can be compared with the one built
    // afterwards.
    const std::string builtInOther = JsonOf(*AccessSetting(CreateCanSettings::canSettings(), ObjectTypes::EchoFill));
    Application::Shared()->Defaults()->SetObject(kCreateVodSettingsKey, Foundation::Value(ContainerOf({motif})));
    // The saved value is picked up only when the shared set is built again, so it must be stored
    // before this reset.
    CreateCanSettings::ResetForTesting();
    auto& settings = CreateCanSettings::canSettings();
    EXPECT_EQ(Keys(*settings), kBuiltInKeys);
    EXPECT_NE(settings->GetObject(ObjectTypes::MotifFill), nullptr);
    EXPECT_EQ(JsonOf(*settings->GetObject(ObjectTypes::MotifFill)), JsonOf(*motif));
    EXPECT_EQ(JsonOf(*settings->GetObject(ObjectTypes::EchoFill)), builtInOther);

    // A speciality fill of sub-type 2 without a type: key 23.
    auto spiral = std::make_shared<SSpecialityFill>();
    // No type is passed to SetObject, so the key has to come from the object, here from its
    // sub-type.
    spiral->subType = SSpecialityFill::Spiral;
    auto fresh = MakeDefaultShCanSettings();
    fresh->SetObject(spiral);
    EXPECT_EQ(Keys(*fresh), std::vector<int>{23});
    // A null object is ignored and leaves the set as it was.
    fresh->SetObject(nullptr);
    EXPECT_EQ(Keys(*fresh), std::vector<int>{23});

    // An explicit type takes that type's template, whatever the object's own key.
    auto templ = std::make_shared<SRunningStitch>();
    // A length unlike the default, so it shows whether the template was applied.
    templ->stitchLength = 44;
    fresh->SetObject(templ, ObjectTypes::DoubleStitch);
    SRunningStitch line;
    // The set holds templates only for key 23 and the double stitch, so a running stitch finds
    // none of its own. This call and the next, with null settings, must both leave the line
    // unchanged.
    ApplySettings(fresh, &line); // its own key has no template
    ApplySettings(nullptr, &line, ObjectTypes::DoubleStitch);
    EXPECT_EQ(line.stitchLength, SRunningStitch().stitchLength);
    ApplySettings(fresh, &line, ObjectTypes::DoubleStitch);
    EXPECT_EQ(line.stitchLength, 44u);
    EXPECT_EQ(AccessSetting(nullptr, ObjectTypes::Area), nullptr);
}

TEST_F(CanSettingsTest, WrittenTemplatesReadBackEqualAndCopiesAreTheirOwn)
{
    const auto settings = BuiltIn();
    const auto data = WriteSettings(settings);
    ASSERT_TRUE(data);
    auto read = MakeDefaultShCanSettings();
    ReadSettings(*data, read);
    ASSERT_EQ(Keys(*read), kBuiltInKeys);
    // A second round trip compares what was read with what is read again. This holds for every
    // template, including the curved crosshatch, whose first reading differs from what was
    // written.
    auto again = MakeDefaultShCanSettings();
    ReadSettings(*WriteSettings(read), again);
    const auto written = settings->GetObjects();
    const auto back = read->GetObjects();
    const auto backAgain = again->GetObjects();
    ASSERT_EQ(backAgain.size(), written.size());
    for (size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(int(written[i].type));
        EXPECT_EQ(JsonOf(*backAgain[i].object), JsonOf(*back[i].object));
        // A new curved crosshatch has no curve points; read, it has its four zero ones.
        if (written[i].type != ObjectTypes::CurvedCrosshatchFill) {
            EXPECT_EQ(JsonOf(*back[i].object), JsonOf(*written[i].object));
        }
    }
    const auto copy = settings->Copy();
    // Different pointers with equal content show that the copy has its own objects, so changing
    // one set leaves the other alone.
    EXPECT_NE(copy->GetObject(ObjectTypes::Area), settings->GetObject(ObjectTypes::Area));
    EXPECT_EQ(JsonOf(*copy->GetObject(ObjectTypes::Area)), JsonOf(*settings->GetObject(ObjectTypes::Area)));
    // With no templates, or no set at all, there is no data to return, and the caller has to check
    // the result before using it.
    EXPECT_FALSE(WriteSettings(MakeDefaultShCanSettings()));
    EXPECT_FALSE(WriteSettings(nullptr));
}

// Each case reads its bytes over a new built-in set. Data that cannot be read must leave the set
// as it was, while readable data may replace a template but not add or remove keys.
TEST_F(CanSettingsTest, BadSavedDataKeepsTheBuiltInTemplates)
{
    auto motif = std::make_shared<SMotifFill>();
    const auto good = ContainerOf({motif});
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(226);
    // 10 << 20 is 10485760 bytes.
    std::vector<uint8_t> noise(10 << 20);
    for (auto& b : noise)
        b = uint8_t(random());
    std::vector<std::shared_ptr<MyObject>> many;
    // 65536 is one more than a 16-bit count can hold. All the objects share one key, so they end
    // up as a single template.
    for (int i = 0; i < 65536; ++i)
        many.push_back(std::make_shared<SRunningStitch>());
    // Two objects with the same key: the one read later wins, so the expected length is 22, not
    // 11.
    auto first = std::make_shared<SRunningStitch>(), second = std::make_shared<SRunningStitch>();
    first->stitchLength = 11;
    second->stitchLength = 22;
    const std::string builtInJson = JsonOf(*BuiltIn()->GetObject(ObjectTypes::RunningStitch));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // Without a value, the whole template is compared with the built-in one; with a value,
        // only the stitch length is.
        std::optional<int> runLength; // the running stitch's after reading, else the built-in
    };
    const Case cases[] = {
        {"text", std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}, std::nullopt},
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2)), std::nullopt},
        {"noise", noise, std::nullopt},
        {"many", ContainerOf(many), int(SRunningStitch().stitchLength)},
        {"two of one key", ContainerOf({first, second}), 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto settings = BuiltIn();
        ReadSettings(c.bytes, settings);
        EXPECT_EQ(Keys(*settings), kBuiltInKeys);
        const auto run = std::dynamic_pointer_cast<SRunningStitch>(settings->GetObject(ObjectTypes::RunningStitch));
        ASSERT_TRUE(run);
        if (c.runLength) {
            EXPECT_EQ(int(run->stitchLength), *c.runLength);
        } else {
            EXPECT_EQ(JsonOf(*run), builtInJson);
        }
    }
    // A text under the key: the built-in set.
    Launch({});
    // A text has no bytes to read, so the stored value is passed over and the built-in templates
    // are used.
    Application::Shared()->Defaults()->SetObject(kCreateVodSettingsKey, Foundation::Value("not a container"));
    EXPECT_EQ(Keys(*CreateCanSettings::canSettings()), kBuiltInKeys);
    // Storing writes the set; an empty set leaves the stored value.
    CreateCanSettings::storeInUserDefaults();
    // Bytes under the key prove that storing replaced the text set above. The pointer refers to
    // the stored value, so it is read before anything else is written there.
    const auto* stored = Application::Shared()->Defaults()->ObjectForKey(kCreateVodSettingsKey).Bytes();
    ASSERT_TRUE(stored);
    auto read = MakeDefaultShCanSettings();
    ReadSettings(*stored, read);
    EXPECT_EQ(Keys(*read), kBuiltInKeys);
}

} // namespace

namespace {

using ObjectCommandScenarioTest = Testing::CreateTest;

// The sample flower: two objects selected, grouped, ungrouped and deleted through the
// menus, each step undone from the Edit menu by its title; two tools chosen from the
// Tools menu; the deletion saved, read back, and the program quit through the review.
TEST_F(ObjectCommandScenarioTest, GroupUngroupDeleteUndoneFromTheEditMenuAndToolsChosenFromTheToolsMenu)
{
    const std::string flower = OpenSampleFlower();
    auto doc = Document();
    ASSERT_TRUE(doc);
    // The reference follows the document's live list, so it shows each command's result without
    // being fetched again. The first count is kept to compare sizes against.
    auto& list = doc->getVodList();
    const size_t objects = list.items.size();
    // Two ungrouped objects that are no colour changes.
    std::vector<size_t> chosen;
    // Stops at two. A colour change or an object already in a group would alter what Group and
    // Ungroup offer, so both are passed over.
    for (size_t i = 0; i < list.items.size() && chosen.size() < 2; ++i)
        if (list.items[i].groupName.empty() && !VodApp::IsColourChange(list.items[i]))
            chosen.push_back(i);
    ASSERT_EQ(chosen.size(), 2u);
    doc->selectOneObjectByIndex(int64_t(chosen[0]), 0);
    // Mode 1 adds to the first choice; mode 0 would replace it and leave only one object selected.
    doc->selectOneObjectByIndex(int64_t(chosen[1]), 1);
    ASSERT_EQ(doc->getSelectionCount(), 2u);
    harness.RunUntilIdle();

    auto menuTitle = [](const std::string& menu, const std::string& prefix) { return MenuItemTitle(menu, prefix); };
    EXPECT_EQ(menuTitle("Object", "Group"), "Group");
    // MenuItemTitle puts "(disabled) " before the title of an item that is off, so one comparison
    // checks both wording and state.
    EXPECT_EQ(menuTitle("Object", "Ungroup"), "(disabled) Ungroup");
    ASSERT_TRUE(harness.ChooseMenuItem("Object/Group"));
    harness.RunUntilIdle();
    // Kept as a copy, because Ungroup clears the name, and undoing it must bring back this very
    // name.
    const std::string group = list.items[chosen[0]].groupName;
    EXPECT_FALSE(group.empty());
    EXPECT_EQ(menuTitle("Object", "Group"), "(disabled) Group");
    ASSERT_TRUE(harness.ChooseMenuItem("Object/Ungroup"));
    harness.RunUntilIdle();
    // The selection survives grouping and ungrouping, so Delete still takes both objects.
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Delete"));
    harness.RunUntilIdle();
    EXPECT_EQ(list.items.size(), objects - 2);

    EXPECT_EQ(menuTitle("Edit", "Undo"), "Undo Delete Selected Object(s)");
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Undo Delete Selected Object(s)"));
    harness.RunUntilIdle();
    // The three undos run in reverse order of the commands, and each title names the next step
    // back. After the last one the item is disabled, so no command left an extra step.
    EXPECT_EQ(doc->getVodList().items.size(), objects);
    EXPECT_EQ(menuTitle("Edit", "Undo"), "Undo Ungroup");
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Undo Ungroup"));
    harness.RunUntilIdle();
    EXPECT_EQ(doc->getVodList().items[chosen[1]].groupName, group);
    EXPECT_EQ(menuTitle("Edit", "Undo"), "Undo Group");
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Undo Group"));
    harness.RunUntilIdle();
    EXPECT_TRUE(doc->getVodList().items[chosen[1]].groupName.empty());
    EXPECT_EQ(menuTitle("Edit", "Undo"), "(disabled) Undo");

    // Two tools from the Tools menu: the check mark moves with the choice.
    auto state = [&](const std::string& path) {
        auto item = Application::Shared()->MainMenu()->ItemAtPath(path);
        // The marks are set during the menu's update, so it has to run before the state is read.
        item->GetMenu()->Update();
        return item->State();
    };
    ASSERT_TRUE(harness.ChooseMenuItem("Tools/Box Select"));
    EXPECT_EQ(state("Tools/Box Select"), kOnState);
    EXPECT_EQ(state("Tools/Freehand Select"), kOffState);
    ASSERT_TRUE(harness.ChooseMenuItem("Tools/Freehand Select"));
    EXPECT_EQ(state("Tools/Box Select"), kOffState);
    EXPECT_EQ(state("Tools/Freehand Select"), kOnState);
    EXPECT_EQ(doc->allTools()->currentActionToolName(), "Freehand Select");

    // The deletion saved and read back through the engine.
    doc->selectOneObjectByIndex(int64_t(chosen[0]), 0);
    ASSERT_EQ(doc->getSelectionCount(), 1u);
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Delete"));
    harness.RunUntilIdle();
    const auto read = SaveAndReadBack(flower);
    ASSERT_TRUE(read);
    // One object was deleted before saving, so the file read back holds one entry fewer than the
    // flower had.
    EXPECT_EQ(read->entries().size(), objects - 1);

    // A change after the save: quitting asks first.
    EXPECT_EQ(menuTitle("Edit", "Undo"), "Undo Delete Selected Object(s)");
    // Undo still reaches back past the save. It returns the object to the document but not to the
    // file, so the two now differ and quitting has to ask.
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Undo Delete Selected Object(s)"));
    harness.RunUntilIdle();
    QuitAnsweringTheReviewDontSave(*doc);
    // The file is read again from disk after quitting. The count is still the saved one, so
    // declining to save wrote nothing.
    EXPECT_EQ(ShapeListObjects::Load(Services::Testing::ReadBytes(flower))->entries().size(), objects - 1);
}

} // namespace
