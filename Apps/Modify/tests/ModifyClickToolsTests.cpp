// The click tools of the Tools menu: command insertion and deletion at the stitch under
// the click, the stop tool tips, inserting stitches by clicking, measuring a length and
// zooming to a dragged rectangle; their drawing and redrawn areas; the menu's check
// marks; and a user's session through them, undone, saved and read back.
#include "Apps/Modify/tests/ModifyFixture.h"

#include "Apps/Modify/Tools/AllTools/AllTools.h"
#include "Apps/Modify/Tools/Cursors.h"
#include "Apps/Modify/Tools/InsertDelete/CommandTools.h"
#include "Apps/Modify/Tools/InsertDelete/InsertStitchesTool.h"
#include "Apps/Modify/Tools/OtherTools/OtherTools.h"
#include "Apps/Modify/SharedData.h"
#include "Apps/Modify/View/View.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "SharedCode/tests/TestDesigns.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"
#include "SkeinhubUI1/Pickers/tests/ThreadDatabases.h"
#include "StEdCommon/Application/OpenDesign.h"
#include "StEdCommon/ModifyStitch/StitchCommands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>

using namespace Modify;
using namespace QorSoftware;
using namespace QorPlatform;
namespace AppKit = QorPlatform::AppKit;
namespace Foundation = QorPlatform::Foundation;
using Foundation::Point;
using Foundation::Rect;
using Qh4::CEmbStitch;
using Qh4::EmbStitchType;

namespace {

// Runs the click tools inside a launched application: a design is written to a Qh4 file and
// opened, a tool is chosen from the Tools menu, and design points are turned into view points and
// clicked. Results are read back from the active design's stitches, the undo titles, recorded
// drawing operations and the window's dirty rectangles. Stitch indexes refer to the design as it
// stands at that moment, so an insertion or deletion shifts the indexes expected after it. Some
// tests set a tool's points or call its handlers directly, to reach values that a click would not
// give.
constexpr double kClickNaN = std::numeric_limits<double>::quiet_NaN();

// Stitches 40 units apart along y = 0 from x = -400, in one block of the thread; the
// listed indexes are stops with their messages.
std::shared_ptr<Qh4::IEmbSubDesign> ClickLine(int count, uint32_t rgb = 0x3050A0,
                                              const std::vector<std::pair<int, std::string>>& stops = {})
{
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    // The colour stitch is itself stitch 0, at x = -400, so stitch i of the loop gets index i and,
    // unless it is a stop, x = -400 + 40 * i.
    d->AddColourStitch(Services::Testing::Thread(rgb, "line"), CommonTypes::PointI{-400, 0}, false, true);
    for (int i = 1; i < count; ++i) {
        bool stop = false;
        // An index may be listed once. A second entry for it would add another stop and shift
        // every later stitch by one.
        for (const auto& [at, text] : stops)
            if (at == i) {
                // A stop takes index i but the position of i - 1. With a stop at 3, it lies at
                // -320, where stitch 2 is, and stitch 4 follows at -240, a gap of 80 units.
                CEmbStitch s(CommonTypes::PointI{-400 + 40 * (i - 1), 0}, EmbStitchType::Stop, false, true);
                s.stitchData = std::make_unique<Qh4::StopData>(text);
                d->AddStitch(std::move(s));
                stop = true;
            }
        if (!stop)
            d->AddStitch(CEmbStitch(CommonTypes::PointI{-400 + 40 * i, 0}, EmbStitchType::Stitch, false, true));
    }
    return d;
}

// The pixels are declared before the context because members are initialised in that order and the
// context is made from the vector's data. Operations are recorded, so the tests read the list of
// operations and not the pixels.
struct ClickCanvas {
    std::vector<uint32_t> pixels = std::vector<uint32_t>(64 * 64);
    std::shared_ptr<QorPlatform::Graphics::GraphicsContext> context = QorPlatform::Graphics::GraphicsContext::WithPixels(pixels.data(), 64, 64, 1);
    ClickCanvas() { context->SetRecordOnly(true); }
};

class ClickToolsTest : public Modify::Testing::ModifyTest {
protected:
    // Opens a Qh4 file the test writes.
    std::shared_ptr<Document> Open(const std::shared_ptr<Qh4::IEmbSubDesign>& design, const std::string& name = "Line.qh4")
    {
        // Kept in the fixture so that a test can read the same file back after File/Save.
        path = Temp(name);
        EXPECT_TRUE(Services::Testing::WriteQh4(path, {design}));
        Launch({path});
        auto doc = Doc();
        // ASSERT macros need a void function, so a failed opening is reported here but does not
        // stop the test.
        EXPECT_TRUE(doc && doc->mainView() && doc->EligibleActiveEntry());
        return doc;
    }
    // Looks the design up through the active entry on each call, so the stitches read after an
    // edit, an undo or a redo are those of the design then in the entry.
    static Qh4::IEmbSubDesign& Sub(const std::shared_ptr<Document>& doc)
    {
        return *doc->designList().ActiveEntry()->zudizoRuzodeDesign->subDesign;
    }
    static Point At(const std::shared_ptr<Document>& doc, unsigned i)
    {
        const auto p = Sub(doc).GetStitchAt(i).pt;
        return {double(p.x), double(p.y)};
    }
    // The view's point of a design point, scrolled into sight first when asked.
    Point Local(const std::shared_ptr<Document>& doc, Point design, bool scroll = true)
    {
        auto view = doc->mainView();
        // Scrolling changes where every design point lies in the view. A view point worked out
        // earlier is stale after it, so the second end of a drag has to be converted without
        // scrolling.
        if (scroll)
            view->centerViewToPoint(design);
        return view->adjustPointFromZoomAnd00(design);
    }
    void ClickDesign(const std::shared_ptr<Document>& doc, Point design, int64_t clicks = 1)
    {
        auto view = doc->mainView();
        const Point local = Local(doc, design);
        harness.ClickAt(view, local, clicks);
        // Lets the work that the click queued finish, so that the caller can read the result on
        // its next line.
        harness.RunUntilIdle();
    }
    void Choose(const std::string& title)
    {
        // An ASSERT in a helper leaves the helper alone. After a failure the test goes on with the
        // tool it had before.
        ASSERT_TRUE(harness.ChooseMenuItem("Tools/" + title));
        harness.RunUntilIdle();
    }
    template <class T> std::shared_ptr<T> ToolOf(const std::shared_ptr<Document>& doc)
    {
        return std::dynamic_pointer_cast<T>(doc->allTools()->actionToolOfClass(T::StaticClass()));
    }
    // Types into the comment sheet and ends it with OK.
    void AnswerStopSheet(const std::shared_ptr<Document>& doc, const std::string& typed)
    {
        auto window = doc->WindowForSheet();
        auto sheet = window->AttachedSheet();
        ASSERT_TRUE(sheet);
        auto field = std::dynamic_pointer_cast<AppKit::TextField>(harness.ViewWithIdentifier(*sheet, "textField"));
        ASSERT_TRUE(field);
        // An existing stop's message may already be in the field; emptied, the field ends up with
        // the typed text alone.
        field->SetStringValue({});
        // Typed keys go to the first responder, so the field has to have the focus before them.
        ASSERT_TRUE(sheet->MakeFirstResponder(field));
        harness.Type(typed);
        harness.Click(harness.ControlWithTitle(*sheet, "OK"));
        harness.RunUntilIdle();
        ASSERT_FALSE(window->AttachedSheet());
    }
    // Leaves the design as it was on entry, with the step done again. Choosing the items by full
    // title also checks the name under which the step was recorded.
    void UndoRedo(const std::string& name)
    {
        auto edit = AppKit::Application::Shared()->MainMenu()->ItemAtPath("Edit")->Submenu();
        edit->Update();
        ASSERT_TRUE(harness.ChooseMenuItem("Edit/Undo " + name));
        harness.RunUntilIdle();
        // The undo has just changed what can be redone, so the item titles have to be brought up
        // to date before Redo is looked up by name.
        edit->Update();
        ASSERT_TRUE(harness.ChooseMenuItem("Edit/Redo " + name));
        harness.RunUntilIdle();
    }
    std::string path;
};

} // namespace

// ---- the command tools

TEST_F(ClickToolsTest, EachCommandToolHasItsNameCursorAndMarkers)
{
    auto doc = Open(ClickLine(12, 0x3050A0, {{3, "a"}}));
    // A trim besides the stop and the first stitch's colour.
    auto& design = *doc->designList().ActiveEntry()->zudizoRuzodeDesign;
    StitchEditing::InsertTrim(design, 6, false);
    struct Case {
        const char* title;
        int32_t tag;
        const char* cursor; // null: left as it was
        size_t markers;     // of the first colour, the stop and the trim
    };
    const Case cases[] = {
        {"Insert Color Change", kToolInsertColour, "insertColor", 3},
        {"Insert Stop Command", kToolInsertStop, "insertStop", 3},
        {"Edit Stop Command", kToolEditStop, nullptr, 1},
        {"Insert Trim Command", kToolInsertTrim, "insertTrim", 3},
        {"Delete Command", kToolDeleteCommand, nullptr, 3},
        {"Insert Tie-On Stitch", kToolInsertTieOn, "insertTie", 0},
        {"Insert Tie-Off Stitch", kToolInsertTieOff, "insertTie", 0},
    };
    auto view = doc->mainView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Choose(c.title);
        EXPECT_EQ(doc->currentToolTag(), c.tag);
        EXPECT_EQ(doc->allTools()->currentActionToolName(), c.title);
        // A known cursor is set first, so that a tool that leaves the cursor alone shows as the
        // arrow and not as whatever the previous case set.
        AppKit::Cursor::Arrow()->Set();
        AppKit::Event moved;
        moved.type = AppKit::EventType::MouseMoved;
        doc->allTools()->mouseMoved(moved);
        EXPECT_EQ(harness.CurrentCursorName(), c.cursor ? Cursors::Named(c.cursor)->Name() : AppKit::Cursor::Arrow()->Name());
        ClickCanvas canvas;
        // The empty rectangle does not limit the drawing here: the markers of the whole design are
        // counted, up to 3.
        doc->allTools()->drawRect({}, kLayerToolFeedback, *canvas.context);
        size_t images = 0;
        for (const auto& op : canvas.context->Recording())
            images += op.kind == QorPlatform::Graphics::DrawOperation::Kind::Image;
        EXPECT_EQ(images, c.markers);
    }
    // Only the markers the redrawn area shows are drawn.
    doc->setCurrentToolByTag(kToolInsertTrim, false);
    ClickCanvas canvas;
    // The stop lies at x = -320, so the area covers -322 to -318 and leaves out the first colour
    // at -400 and the trim further on.
    doc->allTools()->drawRect({{At(doc, 3).x - 2, -2}, {4, 4}}, kLayerToolFeedback, *canvas.context);
    ASSERT_EQ(canvas.context->Recording().size(), 1u);
    EXPECT_EQ(canvas.context->Recording()[0].kind, QorPlatform::Graphics::DrawOperation::Kind::Image);
    // Assigning and resigning a marker tool redraws where the markers stand.
    auto window = doc->WindowForSheet();
    // The tie tools have no markers, so once the window is displayed the areas dirtied next can be
    // put down to the trim tool's markers appearing and, after the second switch, going.
    doc->setCurrentToolByTag(kToolInsertTieOn, false);
    window->Display();
    doc->setCurrentToolFromMenuWithTag(kToolInsertTrim, true);
    EXPECT_FALSE(window->DirtyRects().empty());
    window->Display();
    doc->setCurrentToolFromMenuWithTag(kToolInsertTieOn, true);
    EXPECT_FALSE(window->DirtyRects().empty());
}

// The reach shrinks as the zoom grows: 8 / 4 = 2 design units for inserting and 12 / 4 = 3 for
// deleting, measured from the rounded click.
TEST_F(ClickToolsTest, AtZoomFourInsertionToolsReachTwoUnitsAndEditingToolsThree)
{
    auto doc = Open(ClickLine(12));
    auto undo = doc->GetUndoManager();
    doc->mainView()->ZoomSet(4, false);
    ASSERT_FLOAT_EQ(doc->cpViewScale(), 4);
    const size_t count = Sub(doc).GetStitchCount();
    // The document rounds the click: 1.4 off a stitch is 1, 2.6 is 3 (beyond 8 / 4).
    Choose("Insert Trim Command");
    // Halfway between stitches 4 and 5, at x = -220, the nearest thing is the segment between them
    // and not an end of it, so the trim goes in after stitch 4, at index 5.
    const Point mid{(At(doc, 4).x + At(doc, 5).x) / 2, 0};
    ClickDesign(doc, {mid.x, 2.6});
    EXPECT_EQ(Sub(doc).GetStitchCount(), count);
    ClickDesign(doc, {mid.x, 1.4});
    ASSERT_EQ(Sub(doc).GetStitchCount(), count + 1);
    EXPECT_EQ(Sub(doc).GetStitchAt(5).stitchType, EmbStitchType::Trim);
    EXPECT_EQ(undo->UndoMenuItemTitle(), "Undo Insert Trim Command");
    // Delete reaches 12 / 4 = 3 units: 3.6 (4) misses, 2.4 (2) hits.
    Choose("Delete Command");
    ClickDesign(doc, {At(doc, 5).x, 3.6});
    EXPECT_EQ(Sub(doc).GetStitchCount(), count + 1);
    ClickDesign(doc, {At(doc, 5).x, 2.4});
    EXPECT_EQ(Sub(doc).GetStitchCount(), count);
    EXPECT_EQ(undo->UndoMenuItemTitle(), "Undo Delete Command");

    // Far from every stitch, and where the point is no position: no step; the tie tools beep.
    undo->RemoveAllActions();
    Choose("Insert Tie-On Stitch");
    const size_t beeps = harness.BeepCount();
    // At zoom 4, 40 units is far outside the reach of 2, so no stitch is found.
    ClickDesign(doc, {mid.x, 40});
    EXPECT_EQ(harness.BeepCount(), beeps + 1);
    auto tie = ToolOf<InsertTieOnTool>(doc);
    AppKit::Event nan;
    nan.type = AppKit::EventType::LeftMouseDown;
    // Neither value fits an integer coordinate, and in C++ converting such a double is undefined,
    // so the tools have to reject the point before rounding it.
    nan.locationInWindow = {kClickNaN, 1e30};
    tie->mouseDown(nan);
    EXPECT_EQ(harness.BeepCount(), beeps + 2);
    Choose("Insert Trim Command");
    ToolOf<InsertTrimTool>(doc)->mouseDown(nan);
    // The undo actions were removed just before, so an available undo here would mean that one of
    // the missed clicks had recorded a step.
    EXPECT_FALSE(undo->CanUndo());
    EXPECT_EQ(Sub(doc).GetStitchCount(), count);
}

TEST_F(ClickToolsTest, ATieOnAStitchThatIsNotSewnShowsTheAlertThenBeeps)
{
    auto doc = Open(ClickLine(12));
    // The trim goes in after stitch 4 and becomes stitch 5, so the former stitch 5 is now 6 and
    // the segment between 5 and 6 is the one that leads out of the trim.
    StitchEditing::InsertTrim(*doc->designList().ActiveEntry()->zudizoRuzodeDesign, 4, false);
    Choose("Insert Tie-Off Stitch");
    const size_t before = harness.BeepCount();
    std::vector<std::string> seen;
    // The beep count is noted while the alert is up, which fixes the order: 0 beeps at that moment
    // and 1 in the end mean that the beep follows the alert.
    harness.AnswerModal([&](AppKit::ModalRequest& r) {
        if (r.alert)
            seen.push_back(r.alert->InformativeText() + " beeps=" + std::to_string(harness.BeepCount() - before));
        return AppKit::kAlertFirstButtonReturn;
    });
    // The segment out of the trim.
    ClickDesign(doc, {(At(doc, 5).x + At(doc, 6).x) / 2, 0});
    EXPECT_EQ(seen, (std::vector<std::string>{"This stitch will not be stitched and cannot have a tie placed on it. beeps=0"}));
    EXPECT_EQ(harness.BeepCount(), before + 1);
    EXPECT_FALSE(doc->GetUndoManager()->CanUndo());
}

TEST_F(ClickToolsTest, TheStopsUnderThePointerShowTheirNumberedMessagesAsOneToolTip)
{
    // Stops 2 and 3 four units apart, stop 1 far away; stop 3's message is as long as a
    // file holds and has a line break.
    const std::string longText = std::string(65000, 'x') + "\nend";
    auto doc = Open(ClickLine(12, 0x3050A0, {{2, "first"}, {7, "second"}, {8, longText}}));
    auto& design = *doc->designList().ActiveEntry()->zudizoRuzodeDesign;
    ASSERT_EQ(Sub(doc).GetStitchAt(7).stitchType, EmbStitchType::Stop);
    ASSERT_EQ(Sub(doc).GetStitchAt(8).stitchType, EmbStitchType::Stop);
    const double stop2 = At(doc, 7).x;
    // ClickLine puts stop 7 at -160 and stop 8 at -120. Stitch 8 is moved to -156, and the
    // callback's return value reports which stitch has changed.
    Sub(doc).MutateStitches([stop2](CEmbStitch& s, unsigned i, unsigned) {
        if (i != 8)
            return Qh4::MutateDidChange::Unchanged;
        s.pt.x = int32_t(stop2) + 4;
        return Qh4::MutateDidChange::Changed;
    });
    Choose("Edit Stop Command");
    auto view = doc->mainView();
    // Two units from either stop, so both are within reach of one pointer position.
    const Point between{At(doc, 7).x + 2, 0};
    // The pointer's moves as the view hands them to its tools.
    auto moveTo = [&](Point design) {
        AppKit::Event e;
        e.type = AppKit::EventType::MouseMoved;
        // Events carry window coordinates, so the view's point is converted once more before it is
        // handed to the tools.
        e.locationInWindow = view->ConvertPointToView(Local(doc, design), nullptr);
        doc->allTools()->mouseMoved(e);
    };
    moveTo(between);
    std::string second, third;
    ASSERT_TRUE(doc->getStopAtStitchIndex(7, second));
    ASSERT_TRUE(doc->getStopAtStitchIndex(8, third));
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts of some 65000
    // characters on a failure.
    EXPECT_TRUE(third == "3 " + longText);
    EXPECT_EQ(second, "2 second");
    EXPECT_TRUE(view->ToolTip() == second + "\n" + third) << view->ToolTip().size();
    EXPECT_EQ(ToolOf<EditStopTool>(doc)->stops(), (std::vector<uint32_t>{7, 8}));
    // Away from every stop the tip goes.
    moveTo({between.x, 200});
    EXPECT_EQ(view->ToolTip(), "");
    EXPECT_TRUE(ToolOf<EditStopTool>(doc)->stops().empty());
    // A click on the stop edits it through the sheet.
    ClickDesign(doc, At(doc, 2));
    AnswerStopSheet(doc, "changed");
    std::string message;
    // The stored message is the bare text. The number that getStopAtStitchIndex puts in front, as
    // in "2 second", is not part of it.
    ASSERT_TRUE(StitchEditing::GetStopMessage(design, 2, message));
    EXPECT_EQ(message, "changed");
    EXPECT_EQ(doc->GetUndoManager()->UndoMenuItemTitle(), "Undo Edit Stop Command");
}

// ---- inserting stitches

TEST_F(ClickToolsTest, ClickedStitchesGoAfterTheChosenOneInClickOrderAsOneStep)
{
    auto doc = Open(ClickLine(12));
    auto undo = doc->GetUndoManager();
    const size_t count = Sub(doc).GetStitchCount();
    Choose("Insert Stitches");
    EXPECT_EQ(doc->allTools()->currentActionToolName(), "Insert Stitches");
    auto tool = ToolOf<InsertStitchesTool>(doc);
    // A double click as the very first click inserts nothing; a first click far from
    // every stitch beeps and collects nothing.
    ClickDesign(doc, {At(doc, 3).x + 20, 0}, 2);
    EXPECT_TRUE(tool->impl().points.empty());
    const size_t beeps = harness.BeepCount();
    ClickDesign(doc, {0, 500});
    EXPECT_EQ(harness.BeepCount(), beeps + 1);
    EXPECT_TRUE(tool->impl().points.empty());

    ClickDesign(doc, {At(doc, 3).x + 20, 3});
    // The first accepted click adds no stitch. It picks the segment and keeps its earlier end as
    // point 0 and its later end as nextPoint, here stitches 3 and 4.
    ASSERT_EQ(tool->impl().points.size(), 1u);
    EXPECT_EQ(tool->impl().points[0], At(doc, 3));
    EXPECT_EQ(tool->impl().nextPoint, At(doc, 4));
    const Point added[] = {{-300, 100}, {-250, 130}, {-200, 90}};
    for (const Point& p : added)
        ClickDesign(doc, p);
    // The clicked points stay with the tool until the line is applied, so the design has not
    // changed yet.
    EXPECT_EQ(Sub(doc).GetStitchCount(), count);
    harness.PressKey(kReturnKeyCode, 0, "\r");
    harness.RunUntilIdle();
    ASSERT_EQ(Sub(doc).GetStitchCount(), count + 3);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(At(doc, 4 + i), added[i]) << i;
    // The former stitch 4, at x = -240, has moved to index 7 behind the three new ones.
    EXPECT_EQ(At(doc, 7), (Point{-400 + 40 * 4, 0}));
    EXPECT_TRUE(tool->impl().points.empty());
    EXPECT_EQ(undo->UndoMenuItemTitle(), "Undo Insert Stitches");
    undo->Undo();
    EXPECT_EQ(Sub(doc).GetStitchCount(), count);
    // One undo took out all three stitches and left nothing to undo, so the line is a single step.
    EXPECT_FALSE(undo->CanUndo());

    // Switching tools with a line of at least one new stitch inserts it.
    ClickDesign(doc, {At(doc, 5).x + 20, 0});
    ClickDesign(doc, {0, 300});
    Choose("Get Length");
    // One stitch more for two clicks, because the first chose the place after stitch 5 and the
    // second gave the new stitch, which becomes stitch 6.
    ASSERT_EQ(Sub(doc).GetStitchCount(), count + 1);
    EXPECT_EQ(At(doc, 6), (Point{0, 300}));
}

TEST_F(ClickToolsTest, TheStitchesFollowTheShownStitchAfterAZoomBetweenTheClicks)
{
    // Two parallel segments 8 units apart. A first click at y = 4.6 is shown on the lower
    // (later) one (rounded to 5: 3 units against 5); a search at the truncated 4 finds
    // both 4 units away and would take the earlier one. A click 20 units below the lower
    // one at zoom 1 (30 units of reach) is out of reach at zoom 4 (7.5).
    auto d = std::make_shared<Qh4::CEmbSubDesign>();
    d->AddColourStitch(Services::Testing::Thread(0x3050A0, "a"), CommonTypes::PointI{-100, 0}, false, true);
    d->AddStitch(CEmbStitch(CommonTypes::PointI{100, 0}, EmbStitchType::Stitch, false, true));
    d->AddStitch(CEmbStitch(CommonTypes::PointI{100, 8}, EmbStitchType::Stitch, false, true));
    d->AddStitch(CEmbStitch(CommonTypes::PointI{-100, 8}, EmbStitchType::Stitch, false, true));
    d->AddStitch(CEmbStitch(CommonTypes::PointI{-100, 60}, EmbStitchType::Stitch, false, true));
    auto doc = Open(d);
    auto undo = doc->GetUndoManager();
    Choose("Insert Stitches");
    auto tool = ToolOf<InsertStitchesTool>(doc);
    // Both heights have to end on the lower segment, from stitch 2 at (100, 8) to stitch 3 at
    // (-100, 8): 4.6 depends on the rounding, 28 on the reach at the first click's zoom.
    for (double y : {4.6, 28.0}) {
        SCOPED_TRACE(y);
        doc->mainView()->ZoomSet(1, false);
        ClickDesign(doc, {0, y});
        ASSERT_EQ(tool->impl().points.size(), 1u);
        EXPECT_EQ(tool->impl().points[0], (Point{100, 8}));
        // The zoom changes after the place was chosen. The insertion must use the place found by
        // the first click, since a new search at zoom 4 could miss or take the other segment.
        doc->mainView()->ZoomSet(4, false);
        ClickDesign(doc, {0, 40});
        harness.PressKey(kReturnKeyCode, 0, "\r");
        harness.RunUntilIdle();
        ASSERT_EQ(Sub(doc).GetStitchCount(), 6u);
        EXPECT_EQ(At(doc, 2), (Point{100, 8}));
        EXPECT_EQ(At(doc, 3), (Point{0, 40}));
        EXPECT_EQ(At(doc, 4), (Point{-100, 8}));
        // Brings the design back to five stitches, so that the second height starts from the same
        // state.
        undo->Undo();
        ASSERT_EQ(Sub(doc).GetStitchCount(), 5u);
    }
}

TEST_F(ClickToolsTest, TheNewLineIsDrawnInTheThreadColourWithAFadedFollowOnLine)
{
    // The low byte of rgb is red. A bright colour is scaled down to an average of 160 and its
    // fractions dropped: for 0xF0F0FF, 255 * 160 / 245 = 166.5 gives 166 and 240 * 160 / 245 =
    // 156.7 gives 156.
    struct Case {
        uint32_t rgb;
        std::vector<double> drawn; // 0 ... 255
    };
    const Case cases[] = {
        {0xFFFFFF, {160, 160, 160}},
        {0xA0A0A2, {162, 160, 160}}, // 162 + 160 + 160 = 482: unchanged
        {0xF0F0FF, {166, 156, 156}}, // red 255, green and blue 240: average 245
        {0x000000, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto colour = InsertStitchesTool::LineColour(Services::Testing::Thread(c.rgb, "t"));
        EXPECT_EQ((std::vector<double>{std::round(colour.red * 255), std::round(colour.green * 255),
                                       std::round(colour.blue * 255)}),
                  c.drawn)
            << std::hex << c.rgb;
    }

    auto doc = Open(ClickLine(12, 0xFFFFFF));
    // At zoom 2 the sizes in design units are half of what the screen shows: the 0.75 line is 1.5
    // wide there and the handle's box of 4 is 8.
    doc->mainView()->ZoomSet(2, false);
    Choose("Insert Stitches");
    auto tool = ToolOf<InsertStitchesTool>(doc);
    ClickDesign(doc, {At(doc, 3).x + 20, 0});
    ClickDesign(doc, {-300, 100});
    ASSERT_EQ(tool->impl().points.size(), 2u);
    EXPECT_EQ(tool->rectForHandleWithPoint({10, 10}), (Rect{{8, 8}, {4, 4}}));
    ClickCanvas canvas;
    // The tool is asked for one layer at a time and must stay silent for those it does not own, or
    // its line would be drawn more than once.
    tool->drawRect({}, kLayerStitches, *canvas.context);
    EXPECT_TRUE(canvas.context->Recording().empty());
    tool->drawRect({}, kLayerToolFeedback, *canvas.context);
    // Per stroke: width on the canvas (design units here), colour and alpha.
    std::vector<std::string> strokes;
    for (const auto& op : canvas.context->Recording()) {
        ASSERT_EQ(op.kind, QorPlatform::Graphics::DrawOperation::Kind::StrokePath);
        // Written out with fixed decimals, so that small floating-point differences do not break
        // the comparison and a failure shows readable strokes.
        char line[96];
        std::snprintf(line, sizeof line, "%.2f %.0f,%.0f,%.0f %.1f", op.lineWidth, op.colour.red * 255,
                      op.colour.green * 255, op.colour.blue * 255, op.colour.alpha);
        strokes.push_back(line);
    }
    EXPECT_EQ(strokes, (std::vector<std::string>{
                           // handles of the two points: black over a white edge, then the next point's at 0.4
                           "1.35 255,255,255 1.0", "0.75 0,0,0 1.0", "1.35 255,255,255 1.0", "0.75 0,0,0 1.0",
                           "1.35 255,255,255 0.4", "0.75 0,0,0 0.4",
                           // the new line, then the follow-on line
                           "1.35 255,255,255 1.0", "0.75 160,160,160 1.0", "1.35 255,255,255 0.4",
                           "0.75 160,160,160 0.4"}));
    const auto paths = tool->makePathsForLine();
    ASSERT_TRUE(paths);
    EXPECT_EQ(paths->first.GetLineJoin(), QorPlatform::Graphics::LineJoin::Bevel);
    // The follow-on line runs from the last clicked point, at x = -300, to the segment's later end
    // at -240, so its left edge is the clicked point.
    EXPECT_EQ(paths->second.Bounds().x, -300);
}

TEST_F(ClickToolsTest, ManyClickedPointsRedrawOnlyWhatEachClickChangesAndInsertOnce)
{
    auto doc = Open(ClickLine(12));
    Choose("Insert Stitches");
    auto tool = ToolOf<InsertStitchesTool>(doc);
    auto view = doc->mainView();
    auto window = doc->WindowForSheet();
    ClickDesign(doc, {At(doc, 3).x + 20, 0});
    // Events straight to the tool, each a point of a long zigzag.
    const Point origin = view->adjustPointFromZoomAnd00({0, 0});
    AppKit::Event e;
    e.type = AppKit::EventType::LeftMouseDown;
    e.clickCount = 1;
    for (int i = 0; i < 100000; ++i) {
        e.locationInWindow = view->ConvertPointToView({origin.x + (i % 400), origin.y + 100 + (i % 2) * 50}, nullptr);
        tool->mouseDown(e);
    }
    // The 100000 points of the loop and the stitch that the first click chose as point 0.
    ASSERT_EQ(tool->impl().points.size(), 100001u);
    // Clears what the earlier points dirtied, so that the rectangles read below belong to the one
    // click that follows.
    window->Display();
    e.locationInWindow = view->ConvertPointToView({origin.x + 5, origin.y + 120}, nullptr);
    tool->mouseDown(e);
    Rect all{};
    // The first rectangle replaces the empty one instead of being joined with it, which keeps the
    // origin out of the union.
    for (const Rect& r : window->DirtyRects())
        all = all.size.width > 0 ? Foundation::Union(all, r) : r;
    // The last stitch, the follow-on lines and three handles: nothing near the whole line.
    EXPECT_LT(all.size.height, 200);
    EXPECT_LT(all.size.width * all.size.height, 400.0 * 200);
    const size_t count = Sub(doc).GetStitchCount();
    tool->applyPoints();
    harness.RunUntilIdle();
    // The tool holds 100002 points by now. Point 0 is the stitch already in the design, so one
    // fewer is inserted.
    EXPECT_EQ(Sub(doc).GetStitchCount(), count + 100001);
    EXPECT_EQ(doc->GetUndoManager()->UndoMenuItemTitle(), "Undo Insert Stitches");
}

// ---- measuring

TEST_F(ClickToolsTest, TheLengthShowsInBothUnitsTheUsersFirst)
{
    auto doc = Open(ClickLine(4));
    Choose("Get Length");
    auto tool = ToolOf<LengthOfAreaTool>(doc);
    auto view = doc->mainView();
    // Press and release without moving: no arrow, no label.
    harness.ClickAt(view, Local(doc, {0, 0}));
    // Without a context drawOrEstimate measures and draws nothing. With both ends of the line
    // equal it gives the default, empty rectangles.
    EXPECT_EQ(tool->drawOrEstimate(nullptr), (LengthOfAreaTool::Rects{}));
    auto& settings = SharedData::configureSettings();
    for (bool metric : {true, false}) {
        settings.SetIsMetric(Foundation::Value(metric));
        // Set directly, so the length is exact: 254 units of 0.1 mm are 25.4 mm, or one inch, and
        // both numbers are easy to find in the text.
        tool->pt = {Point{0, 0}, Point{254, 0}};
        const std::string text = tool->lengthText();
        EXPECT_EQ(text, EmbroideryEditing::QorMeasurementGetValueString(
                            25.4f, EmbroideryEditing::MmFormatterType(metric ? 1 : 3), true));
        // Both units have to be in the text whatever the setting; the setting decides which comes
        // first.
        const auto mm = text.find("25.4"), in = text.find('"');
        ASSERT_NE(mm, std::string::npos) << text;
        ASSERT_NE(in, std::string::npos) << text;
        EXPECT_EQ(metric, mm < in) << text;
    }
    // A drag draws the arrow and the label with the text.
    settings.SetIsMetric(Foundation::Value(true));
    view->ZoomSet(1, false);
    const Point start = Local(doc, {-100, 0});
    // Converted without Local, which would scroll the view and make the start point worked out
    // above wrong.
    const Point end = view->adjustPointFromZoomAnd00({154, 0});
    harness.MouseDownAt(view, start);
    harness.MouseDragTo(view, end);
    harness.MouseUpAt(view, end);
    harness.RunUntilIdle();
    EXPECT_EQ(tool->pt[1], (Point{154, 0}));
    ClickCanvas canvas;
    doc->allTools()->drawRect({}, kLayerToolFeedback, *canvas.context);
    std::string shown;
    size_t fills = 0;
    for (const auto& op : canvas.context->Recording()) {
        if (op.kind == QorPlatform::Graphics::DrawOperation::Kind::Text)
            shown += op.text;
        fills += op.kind == QorPlatform::Graphics::DrawOperation::Kind::FillPath;
    }
    EXPECT_EQ(shown, tool->lengthText());
    EXPECT_GE(fills, 3u); // the two heads and the label's box
    // The tool remembers the areas it last drew, and they have to equal a fresh estimate, since a
    // smaller area would leave parts of the old arrow or label on screen.
    EXPECT_EQ(tool->_lastDrawRects, tool->drawOrEstimate(nullptr));
    // Choosing another tool wipes it.
    auto window = doc->WindowForSheet();
    window->Display();
    doc->setCurrentToolFromMenuWithTag(kToolZoomDrag, true);
    EXPECT_FALSE(window->DirtyRects().empty());
}

TEST_F(ClickToolsTest, ShiftSnapsTheDirectionToFortyFiveDegreesKeepingTheLength)
{
    struct Case {
        double degrees, snapped;
    };
    const Case cases[] = {{30, 45}, {20, 0}, {22.5, 45}, {-30, -45}, {100, 90}, {180, 180}};
    for (const Case& c : cases) {
        const double a = c.degrees * std::numbers::pi / 180;
        const Point end = LengthOfAreaTool::SnappedEnd({10, 20}, {10 + 100 * std::cos(a), 20 + 100 * std::sin(a)});
        const double b = c.snapped * std::numbers::pi / 180;
        EXPECT_NEAR(end.x, 10 + 100 * std::cos(b), 1e-3) << c.degrees;
        EXPECT_NEAR(end.y, 20 + 100 * std::sin(b), 1e-3) << c.degrees;
    }
    // Too short to have a direction: left where it is.
    EXPECT_EQ(LengthOfAreaTool::SnappedEnd({10, 20}, {10.005, 20}), (Point{10.005, 20}));
}

TEST_F(ClickToolsTest, TheLabelBoxAtScaleTwoSitsBesideTheEnd)
{
    auto doc = Open(ClickLine(4));
    doc->mainView()->ZoomSet(2, false);
    Choose("Get Length");
    auto tool = ToolOf<LengthOfAreaTool>(doc);
    ClickCanvas canvas;
    const std::string text = "25.4 mm";
    // The end is at (100, 50), so the box starts at (110, 35), and taking off 3 units of shadow
    // gives a returned area that starts at (107, 32).
    const Rect area = tool->drawTooltipInQuadrant(0, {100, 50}, text, canvas.context.get());
    // The box is at (+10, -15) with 3 units of padding; the area adds 3 units of shadow.
    EXPECT_DOUBLE_EQ(area.origin.x, 100 + 10 - 3);
    EXPECT_DOUBLE_EQ(area.origin.y, 50 - 15 - 3);
    // Measuring without a context has to give the same area as drawing, because the result tells
    // what to redraw.
    const Rect measured = tool->drawTooltipInQuadrant(0, {100, 50}, text, nullptr);
    EXPECT_EQ(area, measured);
    bool box = false, label = false;
    for (const auto& op : canvas.context->Recording()) {
        if (op.kind == QorPlatform::Graphics::DrawOperation::Kind::FillPath) {
            box = true;
            // The filled box starts at 110 and not at 107: the shadow belongs to the returned area
            // but not to the box.
            EXPECT_DOUBLE_EQ(op.deviceBounds.x, 110);
            const auto tip = LengthOfAreaTool::toolTipColor();
            EXPECT_EQ((std::vector<double>{op.colour.red, op.colour.green, op.colour.blue}),
                      (std::vector<double>{tip.red, tip.green, tip.blue}));
        }
        if (op.kind == QorPlatform::Graphics::DrawOperation::Kind::Text) {
            label = true;
            EXPECT_EQ(op.text, text);
        }
    }
    EXPECT_TRUE(box && label);
    // An unusable zoom measures nothing.
    auto lone = Foundation::Make<LengthOfAreaTool>();
    // The tool was made by itself, with no document to give it a scale, so it has to answer with
    // an empty area.
    EXPECT_EQ(lone->drawTooltipInQuadrant(0, {1, 1}, text, nullptr), Rect{});
}

// ---- zooming to a rectangle

TEST_F(ClickToolsTest, AClickZoomsOneStepAndADragFitsItsRectangleThenTheSelectionToolReturns)
{
    auto doc = Open(ClickLine(4));
    auto view = doc->mainView();
    view->ZoomSet(1, false);
    ASSERT_TRUE(harness.ChooseMenuItem("Tools/Zoom To Rectangle"));
    EXPECT_EQ(doc->allTools()->currentActionToolName(), "Zoom To Rectangle");
    // The cursor is already set by choosing the tool, before the pointer moves.
    EXPECT_EQ(harness.CurrentCursorName(), Cursors::Named("zoom")->Name());
    ClickDesign(doc, {50, 20});
    EXPECT_NEAR(doc->cpViewScale(), QORZoomView::kDefaultZoomClickIn, 1e-4);
    // The tool serves for one zoom and then gives way to the selection tool, which is why it is
    // chosen again in each round below.
    EXPECT_EQ(doc->currentToolTag(), kToolSelectionRect);

    // Both directions give one rectangle, and the view shows it.
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        view->ZoomSet(1, false);
        ASSERT_TRUE(harness.ChooseMenuItem("Tools/Zoom To Rectangle"));
        auto tool = ToolOf<ZoomDragTool>(doc);
        Point a{-200, -100}, b{0, 0};
        if (reversed)
            std::swap(a, b);
        // Centres the view on the rectangle once, so that both corners can be converted without
        // further scrolling while the button is down.
        view->centerViewToPoint({-100, -50});
        harness.MouseDownAt(view, Local(doc, a, false));
        harness.MouseDragTo(view, Local(doc, b, false));
        // The rectangle is the same for both directions: the smaller corner, (-200, -100), becomes
        // the origin and the size stays positive at 200 by 100.
        EXPECT_NEAR(tool->dragRect().origin.x, -200, 1e-6);
        EXPECT_NEAR(tool->dragRect().size.width, 200, 1e-6);
        EXPECT_NEAR(tool->dragRect().size.height, 100, 1e-6);
        ClickCanvas canvas;
        tool->drawRect({}, kLayerToolFeedback, *canvas.context);
        ASSERT_EQ(canvas.context->Recording().size(), 2u); // white under black
        EXPECT_NEAR(canvas.context->Recording()[0].lineWidth, 1.5, 1e-6);
        EXPECT_NEAR(canvas.context->Recording()[1].lineWidth, 1.5 * 0.66, 1e-6);
        harness.MouseUpAt(view, Local(doc, b, false));
        harness.RunUntilIdle();
        const Rect shown = view->VisibleRect();
        // VisibleRect is in the view's coordinates, so its centre is converted to design units
        // before it is compared with the rectangle's centre, (-100, -50).
        const Point centre = view->adjustPointToZoomAnd00({shown.origin.x + shown.size.width / 2, shown.origin.y + shown.size.height / 2});
        EXPECT_NEAR(centre.x, -100, 1);
        EXPECT_NEAR(centre.y, -50, 1);
        EXPECT_GT(doc->cpViewScale(), 1.5f);
        EXPECT_EQ(doc->currentToolTag(), kToolSelectionRect);
        // The start point is cleared with the release, so that the next drag does not begin from
        // an old corner.
        EXPECT_EQ(tool->ptDown, Point{});
    }
}

TEST_F(ClickToolsTest, ATinyOrHugeDragAndAnUnusableZoomNeverGiveABadZoom)
{
    auto doc = Open(ClickLine(4));
    auto view = doc->mainView();
    auto window = doc->WindowForSheet();
    doc->setCurrentToolByTag(kToolZoomDrag, false);
    auto tool = ToolOf<ZoomDragTool>(doc);
    // 0.005 units tall: neither drawn nor invalidated.
    window->Display();
    tool->ptDown = {0, 0};
    tool->ptDrag = {0.005, 0.005};
    tool->setNeedsDisplayForDragRect();
    EXPECT_TRUE(window->DirtyRects().empty());
    ClickCanvas canvas;
    tool->drawRect({}, kLayerToolFeedback, *canvas.context);
    EXPECT_TRUE(canvas.context->Recording().empty());

    // A huge drag fits as far as the view zooms out; a zero one zooms a step in.
    const Rect rects[] = {{{-5e8, -5e8}, {1e9, 1e9}}, {{10, 10}, {0, 0}}, {{kClickNaN, 0}, {1, 1}}};
    for (const Rect& r : rects) {
        view->ZoomSet(1, false);
        // Each release hands over to the selection tool, so the rectangle tool is made current
        // again before the next points are set.
        doc->setCurrentToolByTag(kToolZoomDrag, false);
        tool->ptDown = r.origin;
        tool->ptDrag = {r.origin.x + r.size.width, r.origin.y + r.size.height};
        tool->mouseUp({});
        const float zoom = doc->cpViewScale();
        EXPECT_TRUE(std::isfinite(zoom) && zoom > 0) << r.size.width;
        EXPECT_GE(zoom, view->ZoomMin());
        EXPECT_LE(zoom, view->ZoomMax());
        EXPECT_EQ(doc->currentToolTag(), kToolSelectionRect);
    }
    // A tool with no usable scale divides by nothing.
    auto lone = Foundation::Make<ZoomDragTool>();
    // A rectangle of 100 by 100 is large enough to draw, so it is the missing scale and not the
    // size that keeps the canvas empty.
    lone->ptDrag = {100, 100};
    lone->drawRect({}, kLayerToolFeedback, *canvas.context);
    lone->mouseUp({});
    EXPECT_TRUE(canvas.context->Recording().empty());
}

// ---- the menu

TEST_F(ClickToolsTest, TheToolsMenuChecksTheCurrentTool)
{
    auto doc = Open(ClickLine(4));
    auto tools = AppKit::Application::Shared()->MainMenu()->ItemAtPath("Tools")->Submenu();
    ASSERT_TRUE(tools);
    Choose("Insert Stop Command");
    // The check marks are worked out when the menu updates, so they are read after it and not
    // straight after the choice.
    tools->Update();
    std::vector<std::string> checked;
    for (const auto& item : tools->Items())
        if (item->State() == AppKit::kOnState)
            checked.push_back(item->Title());
    // The titles of all checked items are gathered, so the comparison also proves that no other
    // item is checked.
    EXPECT_EQ(checked, (std::vector<std::string>{"Insert Stop Command"}));
    EXPECT_EQ(tools->ItemWithTitle("Zoom To Rectangle")->Tag(), kToolZoomDrag);
    EXPECT_EQ(tools->ItemWithTitle("Get Length")->Tag(), kToolLengthOfArea);
    // The view's zoom command finds the rectangle tool.
    ASSERT_TRUE(doc->allTools()->actionToolOfClass(ZoomDragTool::StaticClass()));
    // Reaches the tool by its selector and not through the menu item, and has to end on the same
    // tool.
    doc->Perform(Foundation::Sel("mdfyActnToolZoomDrag:"), Foundation::Value());
    EXPECT_EQ(doc->allTools()->currentActionToolName(), "Zoom To Rectangle");
}

// ---- a user's session

TEST_F(ClickToolsTest, AUserEditsCommandsAndStitchesByClickingThenSavesAndReadsBack)
{
    auto doc = Open(ClickLine(20), "Session.qh4");
    QorTest::ScratchFolder threads;
    // The writer returns an error text, so an empty string means that the databases are in place.
    ASSERT_EQ(PickersTest::WriteThreadDatabases(
                  threads, {{"Chart", false, {PickersTest::Thread("Chart", "77", PickersTest::Bgr(10, 200, 30), "Leaf")}}}),
              "");
    auto window = doc->WindowForSheet();
    doc->mainView()->ZoomSet(1, false);
    // Reads the positions when it is called, so its argument is an index in the design as edited
    // so far.
    auto mid = [&](unsigned i) { return Point{(At(doc, i).x + At(doc, i + 1).x) / 2, 0}; };

    // A stop with its message after stitch 3.
    Choose("Insert Stop Command");
    ClickDesign(doc, mid(3));
    AnswerStopSheet(doc, "Change fabric");
    ASSERT_EQ(Sub(doc).GetStitchAt(4).stitchType, EmbStitchType::Stop);
    UndoRedo("Insert Stop Command");
    // A trim after stitch 8 (the stop moved the rest up by one).
    Choose("Insert Trim Command");
    ClickDesign(doc, mid(8));
    ASSERT_EQ(Sub(doc).GetStitchAt(9).stitchType, EmbStitchType::Trim);
    UndoRedo("Insert Trim Command");
    // A colour change after stitch 12 with the chosen thread.
    Choose("Insert Color Change");
    ClickDesign(doc, mid(12));
    auto picker = doc->colourPicker();
    ASSERT_TRUE(picker);
    picker->setSelectedManufacturerByName(std::string("Chart"));
    picker->setThreadIndexBySerialNumber("77");
    // Ends the picker's sheet with code 1 in place of a click on its button; the colour change is
    // checked once the loop is idle.
    window->EndSheet(window->AttachedSheet(), 1);
    harness.RunUntilIdle();
    picker.reset();
    ASSERT_EQ(Sub(doc).GetStitchAt(13).stitchType, EmbStitchType::ColourChange);
    UndoRedo("Insert Color Change");
    // A tie-on at stitch 15.
    const size_t beforeTie = Sub(doc).GetStitchCount();
    Choose("Insert Tie-On Stitch");
    ClickDesign(doc, mid(15));
    ASSERT_GT(Sub(doc).GetStitchCount(), beforeTie);
    const size_t tieStitches = Sub(doc).GetStitchCount() - beforeTie;
    UndoRedo("Insert Tie-On Stitch");
    // Three stitches after stitch 1.
    Choose("Insert Stitches");
    ClickDesign(doc, mid(1));
    const Point added[] = {{-380, 60}, {-370, 90}, {-360, 60}};
    for (const Point& p : added)
        ClickDesign(doc, p);
    // The double click on the last point ends the line and applies it. It adds no further stitch,
    // as the total of three new ones in the saved file shows.
    ClickDesign(doc, added[2], 2);
    for (unsigned i = 0; i < 3; ++i)
        ASSERT_EQ(At(doc, 2 + i), added[i]) << i;
    UndoRedo("Insert Stitches");
    // The stop (now stitch 7) gets a new message; the trim (now 12) goes.
    ASSERT_EQ(Sub(doc).GetStitchAt(7).stitchType, EmbStitchType::Stop);
    Choose("Edit Stop Command");
    ClickDesign(doc, At(doc, 7));
    AnswerStopSheet(doc, "Change fabric now");
    UndoRedo("Edit Stop Command");
    ASSERT_EQ(Sub(doc).GetStitchAt(12).stitchType, EmbStitchType::Trim);
    Choose("Delete Command");
    ClickDesign(doc, At(doc, 12));
    UndoRedo("Delete Command");
    for (unsigned i = 0; i < Sub(doc).GetStitchCount(); ++i)
        ASSERT_NE(Sub(doc).GetStitchAt(i).stitchType, EmbStitchType::Trim) << i;

    // A measurement: the label says the length.
    Choose("Get Length");
    auto view = doc->mainView();
    // From -200 to 54 is 254 units, or 25.4 mm. The second end is converted without scrolling, so
    // that both ends belong to the same view position.
    harness.Drag(view, Local(doc, {-200, 0}), view->adjustPointFromZoomAnd00({54, 0}));
    harness.RunUntilIdle();
    ClickCanvas canvas;
    doc->allTools()->drawRect({}, kLayerToolFeedback, *canvas.context);
    std::string label;
    for (const auto& op : canvas.context->Recording())
        if (op.kind == QorPlatform::Graphics::DrawOperation::Kind::Text)
            label += op.text;
    EXPECT_NE(label.find("25.4"), std::string::npos) << label;
    // Zoom to a dragged rectangle.
    Choose("Zoom To Rectangle");
    view->centerViewToPoint({-300, 0});
    harness.Drag(view, Local(doc, {-350, -25}, false), Local(doc, {-250, 25}, false));
    harness.RunUntilIdle();
    const Rect shown = view->VisibleRect();
    const Point centre = view->adjustPointToZoomAnd00({shown.origin.x + shown.size.width / 2, shown.origin.y + shown.size.height / 2});
    EXPECT_NEAR(centre.x, -300, 1);
    EXPECT_NEAR(centre.y, 0, 1);
    EXPECT_GT(doc->cpViewScale(), 1.5f);
    EXPECT_EQ(doc->currentToolTag(), kToolSelectionRect);

    ASSERT_TRUE(harness.ChooseMenuItem("File/Save"));
    harness.RunUntilIdle();
    // Read through the application's own opening function from the file that File/Save wrote, so
    // the checks below cover what was stored and not what is in memory.
    const auto saved = StitchEditing::OpenZudizoRuzodeDesignFromFile(std::filesystem::path(path).wstring(), {});
    ASSERT_FALSE(saved.failed);
    const auto& back = *saved.designs.back().design;
    ASSERT_EQ(back.GetStitchCount(), Sub(doc).GetStitchCount());
    // The 20 stitches of the line, 3 clicked ones, the stop, the colour change and the tie. The
    // trim is missing because it was deleted again.
    ASSERT_EQ(back.GetStitchCount(), 20u + 3 + 1 + 1 + tieStitches);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(back.GetStitchAt(2 + i).pt, (CommonTypes::PointI{int32_t(added[i].x), int32_t(added[i].y)}));
    // Kept in a local variable because the stop data read next belongs to the stitch; that of a
    // temporary would be gone after the statement.
    const CEmbStitch stopStitch = back.GetStitchAt(7);
    const auto* stop = dynamic_cast<const Qh4::StopData*>(stopStitch.GetEmbStitchData());
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->text, "Change fabric now");
    unsigned colourAt = 0, trims = 0;
    for (unsigned i = 0; i < back.GetStitchCount(); ++i) {
        // Keeps the index of the last colour change and passes over the one at stitch 0, which
        // opens the first block.
        colourAt = back.GetStitchAt(i).stitchType == EmbStitchType::ColourChange && i > 0 ? i : colourAt;
        trims += back.GetStitchAt(i).stitchType == EmbStitchType::Trim;
    }
    EXPECT_EQ(trims, 0u);
    // The colour change went in at 13, moved to 16 with the three new stitches and came back to 15
    // when the trim in front of it was deleted. The tie lies behind it and does not count.
    EXPECT_EQ(colourAt, 15u);
    // Colour 1 is the block that the inserted change begins, so the thread chosen in the picker
    // has reached the file.
    EXPECT_EQ(back.GetColour(1).serialNumber, "77");
}
