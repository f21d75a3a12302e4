// The embellishment selection tool through the design view: event scripts per mode
// with their undo steps and cursors, the end snap, the arrow keys, the menu's
// availability table and the document's mode commands.
#include "EmbroideryEditing/DesignElements/Beads.h"
#include "EmbroideryEditing/DesignElements/RibbonElement.h"
#include "EmbroideryEditing/DesignElements/YarnPearlElement.h"
#include "EmbroideryEditing/InterfaceTools/EmbellishmentSelectionTool.h"
#include "EmbroideryEditing/tests/support/FakeDesignView.h"
#include "EmbroideryEditing/tests/support/TestBeads.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

using namespace QorSoftware::EmbroideryEditing;
using QorSoftware::CommonTypes::PointF;
using QorSoftware::CommonTypes::PointI;
using QorTest::Editing;
using ESTool = EmbellishmentSelectionTool;
using Cursor = CEmbroideryViewBase::cursorType;

namespace {

// A bead line along y = 0, a ribbon line along y = 200, two yarn lines along y = 400
// and 450 (the first with a middle point), a pearl line along y = 600; each from x = 0
// to 300.
struct Lines : Editing {
    // The lines go into the elements and the elements into the list before the tool is made
    // current. Activation looks for embellishment elements and refuses when there are none, and it
    // disables those it finds, so a tool set earlier would meet an empty list.
    Lines()
    {
        beads->AddBeadsLine(QorTest::TestBeadSettings(), {{0, 0}, {300, 0}}, {1, 1});
        ribbon->AddRibbonLine(200, 100, 50, 30, {{0, 200}, {300, 200}}, {1, 1});
        yarn->AddLine(CYarnPearlProperties{1, 2, 3, 40}, {{0, 400}, {150, 400}, {300, 400}}, {1, 0, 1});
        yarn->AddLine(CYarnPearlProperties{1, 2, 3, 40}, {{0, 450}, {300, 450}}, {1, 1});
        pearl->AddLine(CYarnPearlProperties{1, 2, 3, 20}, {{0, 600}, {300, 600}}, {1, 1});
        for (auto e : std::initializer_list<std::shared_ptr<IBaseElement>>{beads, ribbon, yarn, pearl})
            List()->Add(e);
        view->SetCurrentTool(CEmbroideryView::kEmbellishmentToolId, std::make_shared<ESTool>(view.get()));
    }
    // Gives null when the current tool is of another kind, which the tests below use as the sign
    // that the selection tool has ended. The pointer is borrowed from the view, so it must be
    // fetched again after a tool change.
    ESTool* Current() { return dynamic_cast<ESTool*>(view->GetCurrentTool().get()); }
    // Selects in the list directly, without events, so set-up leaves no undo step and no cursor.
    // With add true the earlier lines stay selected, which the scripts with two selected lines
    // depend on.
    void Select(IBaseElement* e, int line, bool add = false) { List()->SelectLineInEmbellishment(e, line, add); }

    // Reads the points through the element's transform, so a check holds whether a drag rewrote
    // the stored points or moved the element as a whole. The line index must exist, as it is used
    // unchecked.
    static std::vector<PointF> BeadPoints(CBeads& b, int line = 0)
    {
        std::vector<PointF> points;
        for (const auto& p : b.Records().elements[size_t(line)].points)
            points.push_back(b.GetTransform().Apply(PointF{p.first.x, p.first.y}));
        return points;
    }
    static std::vector<PointF> RibbonPoints(CRibbonElement& r, int line = 0)
    {
        std::vector<PointF> points;
        for (const auto& p : r.Ribbons().ribbons[size_t(line)].points)
            points.push_back(r.GetTransform().Apply(PointF{p.first.x, p.first.y}));
        return points;
    }
    // Takes the common base class, so the same reader serves the yarn and the pearl element.
    static std::vector<PointF> YarnPoints(CYarnPearlElementBase& y, int line = 0)
    {
        std::vector<PointF> points;
        for (const auto& p : y.GetLines()[size_t(line)].points)
            points.push_back(y.GetTransform().Apply(PointF{p.x, p.y}));
        return points;
    }

    // The fixture shares these with the document's list. A test can therefore still look at an
    // element after its line is deleted, an undo swaps the list or the view goes.
    std::shared_ptr<CBeads> beads = CBeads::CreateElement();
    std::shared_ptr<CRibbonElement> ribbon = CRibbonElement::CreateElement();
    std::shared_ptr<CYarnElement> yarn = std::make_shared<CYarnElement>();
    std::shared_ptr<CPearlElement> pearl = std::make_shared<CPearlElement>();
};

// Positions pass through a floating-point transform, so they are compared within a hundredth of a
// unit and not for equality. The text names the point in a failure.
void ExpectNear(PointF got, PointF want, const std::string& what)
{
    EXPECT_NEAR(got.x, want.x, 0.01) << what;
    EXPECT_NEAR(got.y, want.y, 0.01) << what;
}

// One row of the event table. An empty undo list is a demand that nothing is recorded, while an
// empty cursor list means the cursors are not compared. The two functions may be left empty.
struct Script {
    const char* what;
    int mode;
    std::function<void(Lines&)> setUp;
    std::vector<std::string> events;
    std::vector<std::wstring> undo;
    // A cursor that stays the same over several events is listed once: the drag row sends five
    // events and expects a single move cursor.
    std::vector<int> cursors;
    std::function<void(Lines&)> check;
};

} // namespace

// Each row runs on a fresh fixture, so undo names, selection and positions start from the same
// state and the rows can be reordered freely.
TEST(EmbellishmentSelectionTool, EventScriptsPerMode)
{
    const auto selectBeads = [](Lines& l) { l.Select(l.beads.get(), 0); };
    const auto selectRibbon = [](Lines& l) { l.Select(l.ribbon.get(), 0); };
    const auto selectYarn = [](Lines& l) { l.Select(l.yarn.get(), 0); };
    const Script scripts[] = {
        {"a click on a bead line selects it without an undo step", ESTool::eSelect, {},
         {"move 150 0", "down 150 0", "up 150 0"}, {}, {int(Cursor::eCursorSelectDecoration)},
         [](Lines& l) { EXPECT_EQ(l.List()->BeadsSelected(true, true), 1); }},
        {"a press on the selected line drags and records even without a move", ESTool::eSelect, selectBeads,
         {"down 150 0", "up 150 0"}, {L"Modify beads line"}, {}, {}},
        {"a drag moves the selected bead line", ESTool::eSelect, selectBeads,
         {"move 150 0", "down 150 0", "move 160 5", "move 170 10", "up 170 10"}, {L"Modify beads line"},
         {int(Cursor::eCursorMove)},
         [](Lines& l) {
             // The pointer goes from (150, 0) to (170, 10), an offset of (20, 10). The first point
             // ends at (0 + 20, 0 + 10) and the last at (300 + 20, 0 + 10), so the line moves
             // without being stretched.
             const auto p = Lines::BeadPoints(*l.beads);
             ExpectNear(p.front(), {20, 10}, "first");
             ExpectNear(p.back(), {320, 10}, "last");
         }},
        {"the last handle dropped near the first closes the line", ESTool::eSelect, selectBeads,
         // The view sets the cursor before the move snaps, so the close cursor shows at
         // the next one.
         {"move 300 0", "down 300 0", "move 100 50", "move 6 5", "move 6 5"}, {},
         {int(Cursor::eCursorMovePoint), int(Cursor::eCursorClose)},
         [](Lines& l) {
             // The script ends with the button still down, which is why its row expects no undo
             // name. The pointer is at (6, 5), about 7.8 units from the first handle, and the
             // dragged handle lies on that handle instead of under the pointer.
             const auto p = Lines::BeadPoints(*l.beads);
             ExpectNear(p.back(), p.front(), "snapped onto the first");
             EXPECT_TRUE(l.Current()->IsSnapped());
             // This goes on with the drag the script left open. From (6, 5) to (60, 50) is an
             // offset of (54, 45), applied to a handle at (0, 0), so it ends at (54, 45) and not
             // at the pointer.
             l.Run({"move 60 50", "up 60 50"});
             EXPECT_FALSE(l.Current()->IsSnapped());
             // The handle keeps the distance the snap put between it and the pointer.
             ExpectNear(Lines::BeadPoints(*l.beads).back(), {54, 45}, "away again");
             // Snapping, leaving the snap and the release together make one undo step.
             EXPECT_EQ(l.document->undoNames, (std::vector<std::wstring>{L"Modify beads line"}));
         }},
        {"Command on a selected bead line away from its handles selects and does not drag", ESTool::eSelect,
         selectBeads, {"down 150 0 command", "up 150 0 command"}, {}, {},
         [](Lines& l) { EXPECT_FALSE(l.Current()->IsDragging()); }},
        {"Command on a selected yarn line away from its handles drags the yarn lines", ESTool::eSelect, selectYarn,
         {"down 75 400 command", "move 75 410 command", "up 75 410 command"}, {L"Modify yarn line"}, {},
         [](Lines& l) { ExpectNear(Lines::YarnPoints(*l.yarn).front(), {0, 410}, "moved"); }},
        {"a dragged yarn handle never snaps", ESTool::eSelect, selectYarn,
         {"move 300 400", "down 300 400", "move 5 400", "up 5 400"}, {L"Modify yarn line"},
         {int(Cursor::eCursorMovePoint)},
         [](Lines& l) {
             // The drop is 5 units from the line's first handle at (0, 400), nearer than the 7.8
             // units at which the bead line above closed. The handle stays at (5, 400), so it is
             // the kind of element that rules out the snap, not the distance.
             const auto p = Lines::YarnPoints(*l.yarn);
             ExpectNear(p.back(), {5, 400}, "where dropped");
             EXPECT_FALSE(l.Current()->IsSnapped());
         }},
        {"four right arrows on a ribbon line, one step per release", ESTool::eSelect, selectRibbon,
         {"key right", "keyup right", "key right", "keyup right", "key right", "keyup right", "key right",
          "keyup right"},
         {L"Modify ribbon line", L"Modify ribbon line", L"Modify ribbon line", L"Modify ribbon line"}, {},
         [](Lines& l) { ExpectNear(Lines::RibbonPoints(*l.ribbon).front(), {4, 200}, "moved by four"); }},
        {"Option and up adjust the bead's property without moving or recording", ESTool::eSelect, selectBeads,
         {"key up option", "keyup up option"}, {}, {},
         [](Lines& l) {
             // The arrow key without Option moves a line, as in the ribbon row. The point must
             // therefore be checked as well as the spacing, to show that the key took one effect
             // and not both.
             ExpectNear(Lines::BeadPoints(*l.beads).front(), {0, 0}, "unmoved");
             EXPECT_EQ(l.beads->Records().elements[0].Spacing, 31);
         }},
        {"insert mode with one yarn line adds a handle", ESTool::eInsertPoints, selectYarn,
         {"move 75 400", "down 75 400", "up 75 400"}, {L"Modify yarn line"}, {int(Cursor::eCursorInsert)},
         [](Lines& l) { EXPECT_EQ(l.yarn->GetLines()[0].points.size(), 4u); }},
        {"insert mode with two yarn lines inserts nothing", ESTool::eInsertPoints,
         [](Lines& l) {
             // The second selection adds to the first, so two lines are selected when the press
             // comes. The press falls on the first line at the spot where the row above inserts a
             // handle, leaving the number of lines as the one difference.
             l.Select(l.yarn.get(), 0);
             l.Select(l.yarn.get(), 1, true);
         },
         {"down 75 400", "up 75 400"}, {}, {},
         [](Lines& l) { EXPECT_EQ(l.yarn->GetLines()[0].points.size(), 3u); }},
        {"delete mode: the arrow off the handles, the remove cursor over one, a click deletes it",
         ESTool::eDeletePoints, selectYarn, {"move 75 400", "move 150 400", "down 150 400", "up 150 400"},
         {L"Modify yarn line"}, {int(Cursor::eCursorArrow), int(Cursor::eCursorRemove)},
         [](Lines& l) { EXPECT_EQ(l.yarn->GetLines()[0].points.size(), 2u); }},
        {"a click on nothing unselects every line", ESTool::eSelect, selectRibbon, {"down 150 900", "up 150 900"}, {},
         {}, [](Lines& l) { EXPECT_FALSE(l.List()->AnyRibbonsSelected()); }},
        {"a right click does nothing", ESTool::eSelect, selectRibbon, {"rup 150 200"}, {}, {},
         [](Lines& l) {
             EXPECT_TRUE(l.List()->AnyRibbonsSelected());
             EXPECT_EQ(l.view->GetCurrentToolID(), CEmbroideryView::kEmbellishmentToolId);
         }},
        {"Delete does nothing", ESTool::eSelect, selectRibbon, {"delete"}, {}, {},
         [](Lines& l) { EXPECT_EQ(l.ribbon->Ribbons().ribbons.size(), 1u); }},
    };
    for (const auto& s : scripts) {
        Lines l;
        // The mode is set before the selection. SetMode accepts insert and delete with nothing
        // selected, and the selection is looked at when the events arrive; the fallback to select
        // mode belongs to OnSetActive.
        l.Current()->SetMode(s.mode);
        if (s.setUp)
            s.setUp(l);
        // Cursors set while the fixture was built are dropped here, so the list compared below
        // starts with the script's first event.
        l.view->cursors.clear();
        l.Run(s.events);
        // The undo names are compared before the row's check runs, because a check may send more
        // events, as the one for the closing line does, and so add a step.
        EXPECT_EQ(l.document->undoNames, s.undo) << s.what;
        if (!s.cursors.empty()) {
            EXPECT_EQ(l.view->cursors, s.cursors) << s.what;
        }
        if (s.check)
            s.check(l);
    }
}

TEST(EmbellishmentSelectionTool, RefusedHandleChangesRecordNothing)
{
    // A selected single bead takes no handle, and a handle past the end deletes nothing.
    Lines l;
    l.beads->AddBeadsLine(QorTest::TestBeadSettings(), {{500, 0}}, {1});
    l.Select(l.beads.get(), 1);
    l.Current()->SetMode(ESTool::eInsertPoints);
    // A copy taken before the click. The records are compared whole, so a changed point, kind or
    // spacing would show as well as an added handle.
    const auto before = l.beads->Records().elements;
    l.Run({"down 100 100", "up 100 100"});
    EXPECT_TRUE(l.document->undoNames.empty());
    EXPECT_EQ(l.beads->Records().elements, before);
}

TEST(EmbellishmentSelectionTool, StaleHandleIndicesChangeNothing)
{
    Lines l;
    l.Select(l.yarn.get(), 0);
    const auto before = l.yarn->GetLines();
    for (const auto& [line, handle] : std::vector<std::pair<int, int>>{
             {-1, 0}, {0, -1}, {2, 0}, {0, 3}, {INT_MAX, 0}, {0, INT_MAX}}) {
        l.yarn->OffsetHandle(line, handle, 10, 10, true);
        EXPECT_EQ(l.yarn->GetLines(), before) << line << " " << handle;
    }
    // No selected line: nothing moves.
    l.pearl->OffsetSelectedLines(5, 5);
    // The pearl line has no selection in this fixture, so the offset of (5, 5) must leave its
    // first point at (0, 600).
    ExpectNear(Lines::YarnPoints(*l.pearl).front(), {0, 600}, "pearl unmoved");
}

TEST(EmbellishmentSelectionTool, ActivationFallsBackToSelectWhenTheSelectionNoLongerFits)
{
    Lines l;
    auto* tool = l.Current();
    tool->SetMode(ESTool::eInsertPoints);
    // OnSetActive is called directly on the tool that is already current, to repeat the check made
    // at activation. It succeeds even though the mode does not fit: the tool goes back to select
    // mode instead of refusing.
    EXPECT_TRUE(tool->OnSetActive(nullptr));
    EXPECT_EQ(tool->GetMode(), ESTool::eSelect) << "insert needs exactly one line";
    l.Select(l.yarn.get(), 0);
    // Delete mode survives because one line is selected now; the step above had no selection.
    tool->SetMode(ESTool::eDeletePoints);
    EXPECT_TRUE(tool->OnSetActive(nullptr));
    EXPECT_EQ(tool->GetMode(), ESTool::eDeletePoints);
    // Every element is disabled while the tool is current, and enabled when it goes.
    EXPECT_FALSE(l.beads->IsEnabled());
    l.view->SetCurrentTool(0);
    EXPECT_TRUE(l.beads->IsEnabled());

    Editing bare;
    // This view's list holds no embellishment, which is the case where activation itself fails and
    // returns false.
    ESTool empty(bare.view.get());
    EXPECT_FALSE(empty.OnSetActive(nullptr)) << "no embellishment element";
}

TEST(EmbellishmentSelectionTool, MenuAvailabilityTable)
{
    using A = EmbellishmentFunctionAvailability;
    struct Case {
        const char* what;
        // By position: the tool value, then the counts of bead lines, ribbons, single beads, yarns
        // and pearls. The tool value chooses which counts matter: the single beads row also has a
        // yarn count of 1, yet with tool value 0 it does not gain what the one yarn row gets.
        A::InputConditions in;
        // An empty initialiser stands for nothing on offer. The first and fourth flags are
        // Properties and Delete Selection: the two ribbons row sets just these, and the next test
        // finds just these items in the menu for two ribbon lines.
        A expected;
    } cases[] = {
        {"nothing", {0, 0, 0, 0, 0, 0}, {}},
        {"bead lines", {0, 2, 0, 0, 0, 0}, {true, true, true, true, true}},
        {"one ribbon", {0, 0, 1, 0, 0, 0}, {true, true, true, true, false}},
        {"two ribbons", {0, 0, 2, 0, 0, 0}, {true, false, false, true, false}},
        {"single beads", {0, 0, 0, 3, 1, 0}, {true, false, false, true, false}},
        {"one yarn", {2, 0, 0, 0, 1, 0}, {true, true, true, true, false}},
        {"two pearls", {1, 0, 0, 0, 0, 2}, {true, false, false, true, false}},
        {"ribbon before single beads", {0, 0, 1, 4, 0, 0}, {true, true, true, true, false}},
        {"another tool value", {3, 2, 0, 0, 0, 0}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(A::Calculate(c.in), c.expected) << c.what;
}

TEST(EmbellishmentSelectionTool, TwoRibbonLinesOfferPropertiesAndDeleteSelection)
{
    Lines l;
    // The second ribbon line gets the same width as the fixture's, 30, so the width checked below
    // does not depend on which selected line the parameters are read from.
    l.ribbon->AddRibbonLine(1, 2, 3, 30, {{0, 250}, {300, 250}}, {1, 1});
    l.Select(l.ribbon.get(), 0);
    l.Select(l.ribbon.get(), 1, true);
    QorTest::CRecordingMenu menu;
    ASSERT_TRUE(l.view->BuildContextMenu(menu));
    EXPECT_EQ(menu.TopMostTexts(), (std::vector<std::wstring>{L"Finish selecting embellishments"}));
    std::vector<std::wstring> texts;
    for (const auto& item : menu.MainItems())
        if (!item.IsSeparator())
            texts.push_back(item.text);
    EXPECT_EQ(texts, (std::vector<std::wstring>{L"Properties", L"Delete Selection"}));
    // Properties is the tool's own, with the ribbon's parameters; without a window the
    // editor is cancelled at once.
    ASSERT_TRUE(menu.MainItems()[0].support);
    // The menu carries its user data without a type. The cast rests on item 0 being Properties, as
    // the list of texts compared above expects, and on that item storing an
    // EmbellishmentProperties record.
    const auto* record = static_cast<const EmbellishmentProperties*>(menu.MainItems()[0].userData.get());
    ASSERT_TRUE(record && record->ribbon);
    EXPECT_EQ(record->ribbon->width, 30);
    EXPECT_TRUE(menu.MainItems()[0].support->LaunchCommand(l.view.get(), {}, menu.MainItems()[0].userData));
}

TEST(EmbellishmentSelectionTool, TheDocumentsCommandsSwitchModesAndCarryOutLineCommands)
{
    Lines l;
    auto* tool = l.Current();
    struct Case {
        ContextMenuCommand command;
        // The rows run in order on one tool, so each finish command really has a mode to leave:
        // the first sets insert and the second comes back from it.
        int mode;
    } cases[] = {{ContextMenuCommand::InsertPoints, ESTool::eInsertPoints},
                 {ContextMenuCommand::FinishInsertingPoints, ESTool::eSelect},
                 {ContextMenuCommand::DeletePoints, ESTool::eDeletePoints},
                 {ContextMenuCommand::FinishDeletingPoints, ESTool::eSelect}};
    for (const auto& c : cases) {
        EXPECT_TRUE(l.document->HandleMenuCommand(c.command));
        EXPECT_EQ(tool->GetMode(), c.mode) << int(c.command);
    }
    // The first three are valid commands that this document does not carry out with the selection
    // tool current; the last two lie outside the table. All must be answered with false so that
    // the caller knows nothing was done.
    for (auto command : {ContextMenuCommand::ShowProperties, ContextMenuCommand::EditInOtherProgram,
                         ContextMenuCommand::FinishDrawingLine, ContextMenuCommand(99), ContextMenuCommand(-1)})
        EXPECT_FALSE(l.document->HandleMenuCommand(command)) << int(command);
    EXPECT_TRUE(l.document->undoNames.empty());

    // Break up makes the selected bead line single beads; delete removes the lines.
    l.Select(l.beads.get(), 0);
    EXPECT_TRUE(l.document->HandleMenuCommand(ContextMenuCommand::BreakUpLine));
    EXPECT_EQ(l.List()->BeadsSelected(false, true), 0);
    // Selecting without add lets go of the earlier selection, so Delete Selection takes one yarn
    // line and the other remains.
    l.Select(l.yarn.get(), 1);
    EXPECT_TRUE(l.document->HandleMenuCommand(ContextMenuCommand::DeleteSelection));
    EXPECT_EQ(l.yarn->GetLines().size(), 1u);
    EXPECT_EQ(l.document->undoNames,
              (std::vector<std::wstring>{L"Break up selected decorations", L"Delete selected embellishments"}));

    // Finish selecting ends the tool.
    EXPECT_TRUE(l.document->HandleMenuCommand(ContextMenuCommand::FinishSelecting));
    // Finishing is not an edit: the list of undo names was compared just above with the two line
    // commands alone, and the finish command shows its effect in the tool id.
    EXPECT_NE(l.view->GetCurrentToolID(), CEmbroideryView::kEmbellishmentToolId);
    // With another tool current the mode commands do nothing.
    EXPECT_FALSE(l.document->HandleMenuCommand(ContextMenuCommand::InsertPoints));
}

TEST(EmbellishmentSelectionTool, DrawsTheSelectedLinesOverTheTrackers)
{
    Lines l;
    l.Select(l.yarn.get(), 0);
    const auto drawn = l.ToolDrawing();
    EXPECT_FALSE(drawn.empty());
}

TEST(EmbellishmentSelectionTool, ThePanelsSelectionButtonAndTheActiveTests)
{
    Lines l;
    // The fixture's own tool is ended first, so the tool found afterwards must have been created
    // by SetDecorationTool.
    l.view->SetCurrentTool(0);
    l.view->SetDecorationTool(CEmbroideryView::eDecorationSelection, {}, {}, {});
    ASSERT_TRUE(l.Current());
    EXPECT_EQ(l.view->GetCurrentToolID(), CEmbroideryView::kEmbellishmentToolId);
    // Collects each decoration kind from 0 to 7 that answers as active, so a kind that wrongly
    // answers yes shows up too. The selection button, 4, stays lit in every mode, and insert adds
    // 5 or delete adds 6.
    const auto active = [&] {
        std::vector<int> kinds;
        for (int kind = 0; kind <= 7; ++kind)
            if (l.view->IsDecorationToolActive(CEmbroideryView::DecorationTool(kind)))
                kinds.push_back(kind);
        return kinds;
    };
    EXPECT_EQ(active(), std::vector<int>{4});
    l.Current()->SetMode(ESTool::eInsertPoints);
    EXPECT_EQ(active(), (std::vector<int>{4, 5}));
    l.Current()->SetMode(ESTool::eDeletePoints);
    EXPECT_EQ(active(), (std::vector<int>{4, 6}));
}

TEST(EmbellishmentSelectionTool, AnEditedDecorationLineIsOneStepAndNoBeadsEndTheTool)
{
    Lines l;
    l.view->DecorationLineHasBeenModified();
    EXPECT_EQ(l.document->undoNames, std::vector<std::wstring>{L"Modify decoration line"});
    EXPECT_TRUE(l.Current()) << "beads remain";
    // Ribbon, yarn and pearl elements remain in the list, so it is the lack of beads that ends the
    // tool at the next modification. The removal records nothing itself: the two steps counted at
    // the end are the two calls to DecorationLineHasBeenModified.
    l.List()->DeleteSubdesign(l.beads.get());
    l.view->DecorationLineHasBeenModified();
    EXPECT_FALSE(l.Current());
    EXPECT_EQ(l.document->undoNames.size(), 2u);
}

TEST(EmbellishmentSelectionTool, ElementsAreEnabledAgainEveryWayOut)
{
    {
        // Another tool pushed over it.
        Lines l;
        EXPECT_FALSE(l.beads->IsEnabled());
        // The tool is pushed on top here and the selection tool stays below it in the stack, so
        // the elements must be enabled when it stops being current and not just when it is
        // destroyed.
        l.view->AddCurrentTool(11);
        EXPECT_TRUE(l.beads->IsEnabled());
    }
    {
        // Undo puts another list in place of the one disabled.
        Lines l;
        l.document->AddUndo(L"step", false);
        // The present list is kept because undo replaces it in the document. Its elements are the
        // ones the tool disabled, so they have to be enabled through this list; walking the
        // document's new list would miss them.
        const auto disabled = l.List();
        l.document->UndoAction();
        l.view->SetCurrentTool(0);
        bool allEnabled = true;
        disabled->EnumerateLeafNodes([&](std::shared_ptr<IBaseElement> e) {
            allEnabled = allEnabled && e->IsEnabled();
            return true;
        });
        EXPECT_TRUE(allEnabled);
    }
    {
        // The view goes while the tool is current.
        auto l = std::make_unique<Lines>();
        auto beads = l->beads;
        // This extra reference keeps the tool alive after the view and the document's view are
        // gone, so its destruction comes last. The elements must end up enabled in that order too,
        // when the tool can no longer ask the view for the list.
        auto keep = l->view->GetCurrentTool();
        l->view.reset();
        l->document->view.reset();
        keep.reset();
        EXPECT_TRUE(beads->IsEnabled());
    }
}
