// The editing window's view: mouse, key and menu events as the design view's calls,
// the cursors, the zoom and the automatic scroll.
#include "EmbroideryEditing/Window/EditingView.h"

#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware::EmbroideryEditing;
using QorSoftware::optional;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectI;

namespace {

using Log = std::vector<std::string>;

// Writes the record as six digits in the order shift, option, unused, optionAgain, shiftAgain,
// command. Shift and command together give "100011", because shift fills two places and command
// one.
std::string Flags(ModifiersFlag f)
{
    std::string s;
    for (bool b : {f.shift, f.option, f.unused, f.optionAgain, f.shiftAgain, f.command})
        s += b ? '1' : '0';
    return s;
}

// Builds the text that the expected logs are compared with, such as "down 101,51 000000": the
// call, the point in whole design units, then the digits from Flags.
std::string At(const char* what, ModifiersFlag f, PointI p)
{
    return std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y) + " " + Flags(f);
}

// A finishing entry that the context menu offers, launched by itself.
class MenuEntry : public IContextMenuSupport {
public:
    // Only a reference to the log is kept, so the log's owner has to outlive the entry.
    explicit MenuEntry(Log& log) : log(log) {}
    // Offers one entry of each kind. "Finish" names this object as its launcher, so choosing it
    // ends in LaunchCommand. "Group" names none, so choosing it goes to the document's
    // HandleMenuCommand. The last two arguments of AddMenuItem are the check mark and whether the
    // entry is enabled.
    bool BuildContextMenu(CContextMenuBuilder& builder, bool) override
    {
        builder.AddTopMostMenuItem(ContextMenuCommand::FinishFreehand, L"Finish", nullptr, this, nullptr);
        builder.AddMenuItem(ContextMenuCommand::GroupDesigns, L"Group", nullptr, nullptr, nullptr, false, true);
        return true;
    }
    // Returning true reports that something changed, which is what makes the window call its
    // tools-changed handler.
    bool LaunchCommand(CEmbroideryViewBase*, optional<ContextMenuCommand>, std::shared_ptr<void>) override
    {
        log.push_back("finish");
        return true;
    }
    Log& log;
};

// Writes the calls the window makes instead of handing them to tools.
class RecordingDesignView : public CEmbroideryViewWindow {
public:
    using CEmbroideryViewWindow::CEmbroideryViewWindow;
    // Every override here answers true through note, so the window takes each press and release as
    // used by a tool. The count of tools-changed calls in the tests rests on that.
    bool OnLButtonDown(ModifiersFlag f, PointI p) override { return note(At("down", f, p)); }
    bool OnLButtonDblClick(ModifiersFlag f, PointI p) override { return note(At("dblclick", f, p)); }
    bool OnLButtonUp(ModifiersFlag f, PointI p) override { return note(At("up", f, p)); }
    bool OnRButtonUp(ModifiersFlag f, PointI p) override { return note(At("rup", f, p)); }
    bool OnMouseMove(ModifiersFlag f, PointI p) override { return note(At("move", f, p)); }
    // Logs the key's number and its repeat count, so "key 1x1" is key 1 pressed once. The
    // modifiers are left out of the text.
    bool OnKeyDown(KeyFlag k, unsigned n, ModifiersFlag) override
    {
        return note("key " + std::to_string(int(k)) + "x" + std::to_string(n));
    }
    bool OnKeyUp(KeyFlag k, unsigned, ModifiersFlag) override { return note("keyup " + std::to_string(int(k))); }
    bool OnDeletePressed() override { return note("delete"); }
    // With the switch off nothing is built and false is returned, so a right click falls through
    // to OnRButtonUp. With it on, the same click shows the menu and no "rup" is logged.
    bool BuildContextMenu(CContextMenuBuilder& builder) override
    {
        return menu && entry.BuildContextMenu(builder, false);
    }
    // Returns true so that an override can log and answer in one expression.
    bool note(std::string s)
    {
        log.push_back(std::move(s));
        return true;
    }
    // Declared before entry, whose initialiser binds to it. Calls from the window and launches
    // from the menu therefore land in one list, in the order they happen.
    Log log;
    bool menu = false;
    MenuEntry entry{log};
};

// Takes the commands of entries that have no launcher of their own and keeps their numbers, so a
// test can tell them from launched ones.
class MenuDocument : public CEditingWindowDocument {
public:
    bool HandleMenuCommand(ContextMenuCommand command) override
    {
        commands.push_back(int(command));
        return true;
    }
    std::vector<int> commands;
};

// A 400 x 200 window showing the design from (0, 0) to (800, 400): two design units a
// point, y down.
class EditingViewTest : public Headless::HeadlessTest {
protected:
    // Wires the parts by hand so that a recording design view can take the usual one's place. The
    // design view and the editing view must know each other, and the view must be inside the
    // window, before a rectangle is shown, as the zoom is 0 without a window. 400 points over 800
    // units then give a zoom of 0.5.
    void SetUp() override
    {
        document = std::make_shared<MenuDocument>();
        design = std::make_shared<RecordingDesignView>(document);
        window = Foundation::Make<Window>(Foundation::MakeRect(0, 0, 400, 200));
        view = Foundation::Make<EmbroideryEditingView>(Foundation::MakeRect(0, 0, 400, 200), design);
        design->SetEditingView(view);
        document->SetView(design);
        window->ContentView()->AddSubview(view);
        window->MakeFirstResponder(view);
        window->MakeKeyAndOrderFront();
        view->ShowDesignRectangle(RectI{0, 0, 800, 400});
        harness.RunUntilIdle();
    }
    // The current cursor is shared by the whole process, so one left set here would still be
    // showing when the next test starts.
    void TearDown() override { Cursor::ResetForTesting(); }
    // Points of the view are design units.
    static Point P(double x, double y) { return {x, y}; }

    std::shared_ptr<MenuDocument> document;
    std::shared_ptr<RecordingDesignView> design;
    std::shared_ptr<Window> window;
    std::shared_ptr<EmbroideryEditingView> view;
};

} // namespace

TEST_F(EditingViewTest, BoundsAreTheDesignAndTheScaleIsTheZoom)
{
    EXPECT_FLOAT_EQ(design->GetCurrentZoom(), 0.5f);
    // Fractions are rounded to the nearest whole unit and a half goes up: 101.4 becomes 101 and
    // 50.5 becomes 51.
    harness.ClickAt(view, P(101.4, 50.5));
    EXPECT_EQ(design->log, (Log{"down 101,51 000000", "up 101,51 000000"}));

    // A rectangle of other proportions is fitted in whole, centred.
    design->ZoomInToRectangle(RectI{100, 100, 300, 150});
    // The rectangle is 200 x 50 units in a view of 400 x 200 points. The width allows 400 / 200 =
    // 2 and the height 200 / 50 = 4; the smaller one wins, so that all of it fits.
    EXPECT_FLOAT_EQ(design->GetCurrentZoom(), 2.0f);
    // At a zoom of 2 the view is 100 units high. The rectangle's middle is at y = 125, so the top
    // edge lies at 125 - 50 = 75.
    EXPECT_DOUBLE_EQ(view->Bounds().origin.y, 75.0);

    // Nothing to zoom into: the view stays as it is.
    for (RectI r : {RectI{5, 5, 5, 50}, RectI{5, 5, 50, 5}, RectI{}})
        design->ZoomInToRectangle(r);
    // The three rectangles lack a width, a height and both. Each would mean dividing by zero, so
    // the zoom of 2 from the step before must still stand.
    EXPECT_FLOAT_EQ(design->GetCurrentZoom(), 2.0f);

    // Right to left is the same rectangle.
    design->ZoomInToRectangle(RectI{800, 400, 0, 0});
    EXPECT_FLOAT_EQ(design->GetCurrentZoom(), 0.5f);
}

TEST_F(EditingViewTest, WithoutAWindowTheZoomIsZero)
{
    // Two stages of being incomplete are covered: first a design view with no editing view at all,
    // then one whose editing view has not been put into a window. Both report 0 instead of
    // failing.
    auto lone = std::make_shared<CEmbroideryViewWindow>(document);
    EXPECT_EQ(lone->GetCurrentZoom(), 0.0f);
    auto unplaced = Foundation::Make<EmbroideryEditingView>(Foundation::MakeRect(0, 0, 10, 10), lone);
    lone->SetEditingView(unplaced);
    EXPECT_EQ(lone->GetCurrentZoom(), 0.0f);
    lone->ZoomInToRectangle(RectI{0, 0, 10, 10}); // no division by a zero zoom anywhere
}

TEST_F(EditingViewTest, MouseEventsBecomeTheDesignViewsCalls)
{
    struct Case {
        const char* name;
        std::function<void(Headless::Harness&, const std::shared_ptr<View>&)> input;
        Log calls;
    };
    // A drag in two steps passes through the halfway point, so (10, 10) to (30, 20) moves by way
    // of (20, 15) before it reaches its end, and the release repeats the last point.
    const Case cases[] = {
        {"double click: the second press reaches nothing, its release is the double click",
         [](auto& h, auto& v) {
             // A double click arrives as two full clicks with counts of 1 and 2. Only the count
             // tells the second press from a new one.
             h.ClickAt(v, P(10, 10), 1);
             h.ClickAt(v, P(10, 10), 2);
         },
         {"down 10,10 000000", "up 10,10 000000", "dblclick 10,10 000000"}},
        {"a drag moves with the button and releases",
         [](auto& h, auto& v) { h.Drag(v, P(10, 10), P(30, 20), 2); },
         {"down 10,10 000000", "move 20,15 000000", "move 30,20 000000", "up 30,20 000000"}},
        {"modifiers: shift twice, option twice, command once",
         [](auto& h, auto& v) { h.ClickAt(v, P(1, 1), 1, kShiftKeyMask | kCommandKeyMask); },
         {"down 1,1 100011", "up 1,1 100011"}},
        {"option", [](auto& h, auto& v) { h.ClickAt(v, P(1, 1), 1, kAlternateKeyMask); },
         {"down 1,1 010100", "up 1,1 010100"}},
        {"a move without a button", [](auto& h, auto& v) { h.MoveMouseTo(v, P(5, 6)); }, {"move 5,6 000000"}},
        {"a right click without a menu goes to the tool on release",
         [](auto& h, auto& v) { h.RightClick(v, P(3, 4), kShiftKeyMask); }, {"rup 3,4 100010"}},
        {"click counts of 0 and a million are single presses",
         [](auto& h, auto& v) {
             // Only a count of exactly 2 is known here to be a double click. Both of these odd
             // counts must produce an ordinary press and release.
             h.ClickAt(v, P(1, 1), 0);
             h.ClickAt(v, P(1, 1), 1'000'000);
         },
         {"down 1,1 000000", "up 1,1 000000", "down 1,1 000000", "up 1,1 000000"}},
    };
    for (const auto& c : cases) {
        // The cases share one view, so the log is emptied to leave only the calls of the case at
        // hand.
        design->log.clear();
        c.input(harness, view);
        EXPECT_EQ(design->log, c.calls) << c.name;
    }

    // A press or release the tools used tells the program once; moves do not.
    int told = 0;
    view->EditingCore().SetToolsChangedHandler([&] { ++told; });
    harness.ClickAt(view, P(10, 10), 1);
    harness.ClickAt(view, P(10, 10), 2);
    harness.MoveMouseTo(view, P(5, 6));
    // The first click counts twice, for press and release. The second counts once, for its
    // release, since its press reaches nothing. The move adds none: 2 + 1 = 3.
    EXPECT_EQ(told, 3);
}

TEST_F(EditingViewTest, PointsThatAreNotNumbersReachNothingAndHugeOnesAreBounded)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One bad coordinate is enough to drop the event, which is why x, y and both are tried in
    // turn, followed by an infinity.
    harness.MouseDownAt(view, P(nan, 5));
    harness.MouseDragTo(view, P(5, nan));
    harness.MouseUpAt(view, P(nan, nan));
    harness.MoveMouseTo(view, P(std::numeric_limits<double>::infinity(), 0));
    EXPECT_TRUE(design->log.empty());

    // Past the window no press arrives; one that does anyway is bounded.
    harness.MouseDownAt(view, P(1e12, -1e12));
    EXPECT_TRUE(design->log.empty());
    // The event is handed straight to the view, because the harness delivers no press that lies
    // outside the window.
    Event e;
    e.type = EventType::LeftMouseDown;
    e.clickCount = 1;
    // This is a window point, whose y runs upwards while the design's runs downwards. The large
    // negative y therefore becomes a large positive one, and both coordinates end at the upper
    // bound of 32767.
    e.locationInWindow = {1e12, -1e12};
    view->MouseDown(e);
    EXPECT_EQ(design->log, (Log{"down 32767,32767 000000"}));
}

TEST_F(EditingViewTest, ArrowsReturnAndDeleteReachTheViewOncePerPress)
{
    struct Case {
        uint16_t code;
        Log calls;
    };
    // Codes 51 and 117 both end in the same single "delete", with nothing logged for the release.
    // The last two codes belong to keys the view has no use for, so their logs stay empty.
    const Case cases[] = {
        {123, {"key 0x1", "keyup 0"}}, {124, {"key 1x1", "keyup 1"}}, {126, {"key 2x1", "keyup 2"}},
        {125, {"key 3x1", "keyup 3"}}, {36, {"key 4x1", "keyup 4"}},   {51, {"delete"}},
        {117, {"delete"}},             {0, {}},                       {53, {}},
    };
    for (const auto& c : cases) {
        design->log.clear();
        // Sends the press and the release, which is why the arrow cases expect a "keyup" as well.
        harness.PressKey(c.code);
        EXPECT_EQ(design->log, c.calls) << c.code;
    }
    // Thousands of repeats: each is one press with a count of 1.
    design->log.clear();
    // Built by hand because PressKey would release the key each time. Only the first event is a
    // fresh press; the others are marked as repeats, as a held key sends them.
    for (int i = 0; i < 3000; ++i) {
        Event e;
        e.type = EventType::KeyDown;
        e.keyCode = KeyCode::kRightArrow;
        e.isARepeat = i > 0;
        view->KeyDown(e);
    }
    EXPECT_EQ(design->log.size(), 3000u);
    // The repeats are not gathered into one call with a larger count: 3000 events give 3000 calls,
    // each with a count of 1.
    EXPECT_EQ(design->log.back(), "key 1x1");
}

TEST_F(EditingViewTest, ContextMenuFromTheBuilderLaunchesOrHandsTheCommandOn)
{
    design->menu = true;
    // An empty event will do, since the recording view builds the same menu wherever the click
    // falls.
    auto menu = view->MenuForEvent(Event{});
    ASSERT_TRUE(menu);
    std::vector<std::string> titles;
    for (const auto& item : menu->Items())
        titles.push_back(item->IsSeparatorItem() ? "-" : item->Title());
    // The separator was not asked for by the entry. It is put in between the top-most entries and
    // the main ones.
    EXPECT_EQ(titles, (std::vector<std::string>{"Finish", "-", "Group"}));

    int told = 0;
    view->EditingCore().SetToolsChangedHandler([&] { ++told; });
    // The answer has to be set before the click, because the menu is shown and answered while
    // RightClick is running.
    harness.AnswerContextMenu("Finish");
    harness.RightClick(view, P(10, 10));
    // The log holds the launch alone, so a right click that opened a menu does not also reach the
    // tool as a release.
    EXPECT_EQ(design->log, (Log{"finish"}));
    EXPECT_TRUE(document->commands.empty());
    EXPECT_EQ(told, 1);

    harness.AnswerContextMenu("Group");
    harness.RightClick(view, P(10, 10));
    EXPECT_EQ(document->commands, (std::vector<int>{int(ContextMenuCommand::GroupDesigns)}));
    // The program hears of each entry that changed something.
    EXPECT_EQ(told, 2);
}

namespace {

// Describes each entry as title, action name and tag, followed by "off", "on" or the size of its
// submenu in brackets. An entry that opens a submenu has no action name, which leaves the two
// spaces in "More  #0 [1]". The submenu's own entries are not listed; pass the submenu in to see
// them.
std::vector<std::string> MenuLines(const Menu& menu)
{
    std::vector<std::string> lines;
    for (const auto& item : menu.Items()) {
        if (item->IsSeparatorItem()) {
            lines.push_back("-");
            continue;
        }
        std::string line = item->Title() + " " + item->Action().Name() + " #" + std::to_string(item->Tag());
        if (!item->IsEnabled())
            line += " off";
        if (item->State() == 1)
            line += " on";
        if (item->Submenu())
            line += " [" + std::to_string(item->Submenu()->Items().size()) + "]";
        lines.push_back(line);
    }
    return lines;
}

// A picture of width x height pixels for an entry.
std::shared_ptr<ICachedImage> EntryPicture(int32_t width, int32_t height)
{
    // The image keeps the size asked for, even 0, while its bitmap is at least one pixel each way.
    // A 0 x 0 case thus reaches the code that fits pictures as a real image with an empty size.
    auto image = std::make_shared<Graphics::Image>(Graphics::SizeF{double(width), double(height)});
    if (auto rep = Graphics::BitmapImageRep::Create(std::max(width, 1), std::max(height, 1), 8, 4, true, false,
                                                    Graphics::ColorSpaceName::SRGB, 0, 0, 0))
        image->AddRepresentation(rep);
    return std::make_shared<CCachedImage>(image, QorSoftware::CommonTypes::RectF{0, 0, float(width), float(height)});
}

} // namespace

TEST_F(EditingViewTest, PopulatedMenuFollowsTheBuildersLists)
{
    const auto sel = [](const char* name) { return Foundation::Sel(name); };
    {
        // Without main entries nothing is put in, however many top-most ones there are.
        CContextMenuBuilderWindow builder;
        builder.AddTopMostMenuItem(ContextMenuCommand::FinishSelecting, L"Finish", nullptr, nullptr, nullptr);
        auto menu = Foundation::Make<Menu>("m");
        EXPECT_EQ(builder.PopulateMenu(*menu, sel("contextMenuAction:"), {}, 0), -1);
        EXPECT_TRUE(menu->Items().empty());
        // Automatic enabling is off even for an empty menu. Otherwise the menu could replace the
        // enabled states that the builder sets.
        EXPECT_FALSE(menu->AutoenablesItems());
    }
    CContextMenuBuilderWindow builder;
    builder.AddTopMostMenuItem(ContextMenuCommand::FinishSelecting, L"Finish", nullptr, nullptr, nullptr);
    builder.AddMenuItem(ContextMenuCommand::GroupDesigns, L"Group", nullptr, nullptr, nullptr, true, true);
    builder.AddSeparator(false);
    builder.AddMenuItem(ContextMenuCommand::ShowProperties, L"Properties", nullptr, nullptr, nullptr, false, true);
    builder.AddMenuItem(ContextMenuCommand::EditInOtherProgram, L"Edit", nullptr, nullptr, nullptr, false, true);
    builder.AddMenuItem(ContextMenuCommand::RevealGroups, L"Reveal", nullptr, nullptr, nullptr, false, false);
    builder.StartSubmenu(L"More");
    builder.AddMenuItem(ContextMenuCommand::UngroupDesigns, L"Ungroup", nullptr, nullptr, nullptr, false, true);
    builder.EndSubmenu();
    auto menu = Foundation::Make<Menu>("m");
    // Tags are handed out in display order, from the top-most entry through the main ones and on
    // into the submenu: 1 to 6 here, with 7 returned. Separators and the entry that opens the
    // submenu use up no tag.
    EXPECT_EQ(builder.PopulateMenu(*menu, sel("contextMenuAction:"), DesignViewContextMenuSelectors(), 0), 7);
    // Commands 2 and 4 send their own actions, which nobody in this window answers yet.
    EXPECT_EQ(MenuLines(*menu), (std::vector<std::string>{
                                    "Finish contextMenuAction: #1", "-", "Group contextMenuAction: #2 on", "-",
                                    "Properties designProperties: #3 off", "Edit editDesign: #4 off",
                                    "Reveal embroideryEditingContextMenuAction_notAvailable: #5 off", "More  #0 [1]"}));
    // Without a fixed target an action is left to the responder chain, so the view that has the
    // focus can answer it.
    for (const auto& item : menu->Items())
        EXPECT_FALSE(item->HasExplicitTarget()) << item->Title();
    // The numbering goes on from the parent menu instead of starting again, so one tag is enough
    // to find an entry at any depth.
    EXPECT_EQ(MenuLines(*menu->Items().back()->Submenu()),
              (std::vector<std::string>{"Ungroup contextMenuAction: #6"}));
}

TEST_F(EditingViewTest, EntryPicturesAreFittedIntoTheirSquare)
{
    struct Case {
        int32_t width, height;
        bool shown;
    };
    // The last picture would have to shrink by 16 / 10000 to fit, leaving it 0.0016 points wide,
    // so it is left out just like the empty one.
    for (const Case& c : {Case{16, 16, true}, Case{32, 16, true}, Case{0, 0, false}, Case{1, 10000, false}}) {
        CContextMenuBuilderWindow builder;
        builder.AddMenuItem(L"Bead", EntryPicture(c.width, c.height), nullptr, nullptr, false, true);
        auto menu = Foundation::Make<Menu>("m");
        builder.PopulateMenu(*menu, Foundation::Sel("contextMenuAction:"), {}, 0);
        // One entry was added but the menu has two items, and the entry is the second, hence the
        // index of 1 below.
        ASSERT_EQ(menu->Items().size(), 2u);
        const auto& image = menu->Items()[1]->Image();
        EXPECT_EQ(bool(image), c.shown) << c.width << "x" << c.height;
        if (image) {
            // The image fills the whole square whatever the picture's proportions, so the titles
            // beside different pictures line up.
            EXPECT_DOUBLE_EQ(image->Size().width, kContextMenuPictureSide);
            EXPECT_DOUBLE_EQ(image->Size().height, kContextMenuPictureSide);
        }
    }
    // A 32 x 16 picture is drawn 16 x 8, 4 points from the top.
    const auto at = ContextMenuPictureRect(32, 16);
    ASSERT_TRUE(at);
    EXPECT_FLOAT_EQ(at->left, 0);
    EXPECT_FLOAT_EQ(at->top, 4);
    EXPECT_FLOAT_EQ(at->width, 16);
    EXPECT_FLOAT_EQ(at->height, 8);
    // A size that is not a number and a missing picture both give no result, so callers have to
    // test for one before drawing.
    EXPECT_FALSE(ContextMenuPictureRect(std::nan(""), 4));
    EXPECT_FALSE(ContextMenuPicture(nullptr));
}

TEST_F(EditingViewTest, AnAnswerForAnEntryThatIsGoneDoesNothing)
{
    design->menu = true;
    auto menu = view->MenuForEvent(Event{});
    ASSERT_TRUE(menu);
    // The tag is taken while the entry is still on offer, so it is a proper one. What matters is
    // whether the entry exists when the answer comes.
    const int64_t finish = menu->Items().front()->Tag();
    design->menu = false; // the tool that offered it has ended
    view->ContextMenuAction(finish);
    // The last value does not fit into 32 bits and would turn into 0 if it were cut short. None of
    // the four was ever given to an entry.
    for (int64_t bad : {int64_t(0), int64_t(-1), int64_t(99), int64_t(1) << 40})
        view->ContextMenuAction(bad);
    EXPECT_TRUE(design->log.empty());
    EXPECT_TRUE(document->commands.empty());
}

TEST_F(EditingViewTest, ADragOutsideTheViewScrollsTheDesignAfterAFifthOfASecond)
{
    harness.MouseDownAt(view, P(100, 100));
    harness.MouseDragTo(view, P(850, 100)); // 25 points past the right edge
    EXPECT_TRUE(view->AutoScrollPending());
    // Drops the press and the move of the drag itself, leaving only what the timer causes.
    design->log.clear();
    // Stops just short of the 0.2 seconds; the next step brings the total to 0.21 and lets the
    // timer fire once.
    harness.Advance(0.19);
    EXPECT_TRUE(design->log.empty());
    harness.Advance(0.02);
    // The view scrolls by as much as the pointer is outside: 850 - 800 = 50 units.
    EXPECT_DOUBLE_EQ(view->Bounds().origin.x, 50.0);
    ASSERT_EQ(design->log.size(), 1u);
    // The pointer has not moved on screen, but the design has moved beneath it, so the same place
    // is now x = 850 + 50 = 900. The tool is sent a move so that it can follow.
    EXPECT_EQ(design->log[0], "move 900,100 000000");
    // Scrolling goes on for as long as the pointer is held outside, so the next turn is already
    // waiting.
    EXPECT_TRUE(view->AutoScrollPending());

    harness.MouseUpAt(view, P(850, 100));
    EXPECT_FALSE(view->AutoScrollPending());
    design->log.clear();
    // A whole second is long enough for several turns, had the release not stopped them.
    harness.Advance(1);
    EXPECT_TRUE(design->log.empty());
}

TEST_F(EditingViewTest, ADragInsideTheViewNeverScrolls)
{
    harness.MouseDownAt(view, P(100, 100));
    harness.MouseDragTo(view, P(120, 110));
    // Well beyond the 0.2 seconds after which a drag outside would have scrolled.
    harness.Advance(0.5);
    EXPECT_DOUBLE_EQ(view->Bounds().origin.x, 0.0);
    harness.MouseUpAt(view, P(120, 110));
}

TEST(EditingCursors, EveryTypeHasItsPictureAndHotSpot)
{
    struct Case {
        int type;
        const char* name;
        int x, y;
    };
    // Numbers in brackets in a name agree with the hot spot; names without them need the table.
    // Types 31 and 33 share a picture but differ in hot spot, so the name alone does not identify
    // a type.
    const Case cases[] = {
        {1, "Cursor_AppliqueSelect", 0, 0},         {7, "Cursor_Zoom_(3-3)", 3, 3},
        {8, "Cursor_Move_(8-8)", 8, 8},             {9, "Cursor_Rotate_(1-8)", 1, 8},
        {13, "Cursor_BoxSelect", 1, 1},             {18, "Cursor_FreehandSelectSubtract", 1, 1},
        {22, "Cursor_Left2Right_(9-4)", 9, 4},      {25, "Cursor_TopRight2BottomLeft_(7-6)", 7, 6},
        {26, "Cursor_TopLeft2BottomRight_(6-6)", 6, 6}, {28, "Cursor_CircleSize_(13-6)", 13, 6},
        {30, "Cursor_Top2Bottom_(4-9)", 4, 9},      {31, "Cursor_CornerHandle", 1, 1},
        {33, "Cursor_CornerHandle", 0, 0},          {38, "Cursor_Measure", 1, 1},
        {43, "Cursor_InsertTie", 0, 0},             {45, "Cursor_Insert", 0, 0},
        {48, "Cursor_StitchPointRangeSelect", 1, 1}, {49, "Cursor_Pen", 0, 0},
    };
    for (const auto& c : cases) {
        const auto picture = EditingCursorPictureOf(c.type);
        EXPECT_EQ(picture.name, c.name) << c.type;
        auto cursor = MakeEditingCursor(c.type);
        ASSERT_TRUE(cursor) << c.type;
        EXPECT_EQ(cursor->Name(), c.name);
        EXPECT_EQ(cursor->HotSpot().x, c.x);
        EXPECT_EQ(cursor->HotSpot().y, c.y);
        ASSERT_TRUE(cursor->Image());
        EXPECT_EQ(cursor->Image()->Size().width, 16);
        // Pixels, as desktop cursors need them, with something drawn.
        const auto* bitmap = dynamic_cast<const Graphics::BitmapImageRep*>(cursor->Image()->BestRepresentation());
        ASSERT_TRUE(bitmap) << c.type;
        EXPECT_EQ(bitmap->PixelsWide(), 16);
        const auto argb = bitmap->ToPremultipliedARGB32();
        // The top byte of each pixel is its opacity, so one value other than 0 shows that the
        // picture is not blank.
        EXPECT_TRUE(std::any_of(argb.begin(), argb.end(), [](uint32_t p) { return (p >> 24) != 0; })) << c.type;
    }
    int pictures = 0;
    for (int type = 0; type <= CEmbroideryViewBase::kLastCursorType; ++type)
        pictures += EditingCursorPictureOf(type).name.empty() ? 0 : 1;
    EXPECT_EQ(pictures, 46); // all but the arrows, the crosshair and the one that changes nothing
    // These compare pointers: the standard cursors are handed out as the shared objects, not as
    // copies that look the same.
    EXPECT_EQ(MakeEditingCursor(0), Cursor::Arrow());
    EXPECT_EQ(MakeEditingCursor(44), Cursor::Arrow());
    EXPECT_EQ(MakeEditingCursor(10), Cursor::Crosshair());
    // Type 36 lies inside the range but stands for no change; the others lie outside it. All give
    // null, which a caller must not try to set.
    for (int none : {36, 50, -1, 1'000'000})
        EXPECT_FALSE(MakeEditingCursor(none)) << none;
}

// Each key sets its places of the record; Control sets none.
TEST(EditingModifiers, KeysMapToTheirPlacesAndControlToNone)
{
    struct Case {
        uint32_t keys;
        ModifiersFlag expected;
    };
    // The third place stays false even in the last case, where all four keys are down.
    const Case cases[] = {
        {0, {false, false, false, false, false, false}},
        {kShiftKeyMask, {true, false, false, false, true, false}},
        {kAlternateKeyMask, {false, true, false, true, false, false}},
        {kCommandKeyMask, {false, false, false, false, false, true}},
        {kControlKeyMask, {false, false, false, false, false, false}},
        {kShiftKeyMask | kAlternateKeyMask | kCommandKeyMask | kControlKeyMask, {true, true, false, true, true, true}},
    };
    for (const Case& c : cases) {
        Event e;
        e.modifierFlags = c.keys;
        EXPECT_EQ(EmbroideryEditingView::ModifiersOf(e), c.expected) << c.keys;
    }
}

TEST_F(EditingViewTest, CursorsAreSetOnceAndKnownByIdentity)
{
    design->SetCursor(CEmbroideryViewBase::eCursorMove);
    EXPECT_EQ(harness.CurrentCursorName(), "Cursor_Move_(8-8)");
    EXPECT_TRUE(design->IsCursorSet(CEmbroideryViewBase::eCursorMove));
    EXPECT_FALSE(design->IsCursorSet(CEmbroideryViewBase::eCursorRotate));

    // Another cursor of the same picture is not the one shown.
    auto other = MakeEditingCursor(CEmbroideryViewBase::eCursorMove);
    // Set behind the design view's back. It has the same name and picture, but it is a different
    // object from the one the design view set.
    other->Set();
    EXPECT_FALSE(design->IsCursorSet(CEmbroideryViewBase::eCursorMove));

    // Asking for the type that was set last must still take effect, since another cursor has been
    // shown in between.
    design->SetCursor(CEmbroideryViewBase::eCursorMove);
    design->SetCursor(CEmbroideryViewBase::eCursorUnchanged);
    // A number without a cursor is ignored in the same way as the unchanged type, so the move
    // cursor stays.
    design->SetCursor(CEmbroideryViewBase::cursorType(77));
    EXPECT_TRUE(design->IsCursorSet(CEmbroideryViewBase::eCursorMove));
    EXPECT_FALSE(design->IsCursorSet(CEmbroideryViewBase::eCursorUnchanged));
}

TEST(EditingWindow, ShowsItsDesignsAndDrawsEachOnAFullRedraw)
{
    Headless::Harness harness;
    auto document = std::make_shared<CEditingWindowDocument>();
    document->SetEmbroiderySettings(std::make_shared<CEmbroiderySettings>(CEmbroiderySettings{0}));
    // Each test design reaches 100 units to either side of its position and 50 above and below, so
    // the three stand apart with gaps of 200.
    for (float x : {0.0f, 400.0f, 800.0f})
        document->GetDesignList()->Add(QorTest::TestEmbroidery({x, 0}));
    auto w = MakeEditingWindow(document, Foundation::MakeRect(0, 0, 450, 300));
    w.window->MakeKeyAndOrderFront();
    harness.RunUntilIdle();

    // The designs span (-100, -50) to (900, 50): fitted across the width.
    EXPECT_FLOAT_EQ(w.view->DesignView()->GetCurrentZoom(), 0.45f);
    EXPECT_EQ(document->GetCurrentView(), w.view->DesignView());
    EXPECT_EQ(w.window->FirstResponder(), w.view);
    const std::string drawn = harness.RecordingText(*w.window);
    size_t images = 0;
    // Counts the image entries in the recorded drawing. Searching on from at + 1 keeps the loop
    // from finding the same one for ever.
    for (size_t at = drawn.find("image "); at != std::string::npos; at = drawn.find("image ", at + 1))
        ++images;
    EXPECT_EQ(images, 3u) << drawn;
}

namespace {

// Records the gestures handed to it and answers as told.
class RecordingGestureTarget : public ISelectionGestureTarget {
public:
    // The comma runs push_back first and then yields the answer, so a call is logged even when it
    // is refused.
    bool ScaleSelectedDesign(double m, PointI) override { return log.push_back("scale " + std::to_string(m)), answer; }
    bool RotateSelectedDesign(double d, PointI) override { return log.push_back("rotate " + std::to_string(d)), answer; }
    bool EndScaleSelectedDesign() override { return log.push_back("end scale"), answer; }
    Log log;
    // False stands for a target that had nothing to scale or turn.
    bool answer = true;
};

} // namespace

TEST(EditingWindowGestures, APinchOverTheSelectionScalesItOtherwiseZoomsAndATargetTakesThemOver)
{
    Headless::Harness harness;
    auto document = std::make_shared<CEditingWindowDocument>();
    document->SetEmbroiderySettings(std::make_shared<CEmbroiderySettings>(CEmbroiderySettings{0}));
    document->GetDesignList()->Add(QorTest::TestEmbroidery({0, 0}));
    auto w = MakeEditingWindow(document, Foundation::MakeRect(0, 0, 450, 300));
    w.window->MakeKeyAndOrderFront();
    harness.RunUntilIdle();
    auto design = document->GetDesignList()->CShDesignAt(0);
    // Reads the rectangle anew on each call, so it follows the design as it is scaled.
    const auto width = [&] { return design->GetDisplayRectangle().right - design->GetDisplayRectangle().left; };
    const auto before = width();
    const float zoom = w.view->DesignView()->GetCurrentZoom();
    const Event end = [] {
        Event e;
        e.type = EventType::EndGesture;
        return e;
    }();
    // Inside the design, away from its handles and the turning point in its middle.
    const AppKit::Point inside{-50, 20};
    const auto gesture = [&](EventType type, double amount) {
        Event e;
        e.type = type;
        // Converted for every gesture, because zooming changes which window point lies over the
        // same spot of the design.
        e.locationInWindow = w.view->ConvertPointToView(inside, nullptr);
        (type == EventType::Magnify ? e.magnification : e.rotation) = amount;
        if (type == EventType::Magnify)
            w.view->MagnifyWithEvent(e);
        else
            w.view->RotateWithEvent(e);
    };

    // Nothing selected: the pinch zooms.
    document->GetDesignList()->SetAllDesignsSelected(false);
    gesture(EventType::Magnify, 0.25);
    harness.RunUntilIdle();
    EXPECT_EQ(w.view->CurrentGesture(), EmbroideryEditingView::Gesture::Zooming);
    EXPECT_FLOAT_EQ(w.view->DesignView()->GetCurrentZoom(), zoom * 1.25f);
    // Ends the zoom, so that the next pinch is free to become something else.
    w.view->EndGestureWithEvent(end);
    // Zooming changes only the view; the design keeps its size.
    EXPECT_EQ(width(), before);

    // Over the selection's inside it scales, by the view's own rules.
    harness.ClickAt(w.view, {0, 0});
    harness.RunUntilIdle();
    ASSERT_TRUE(document->GetCurrentSelection());
    // Makes sure the point still counts as the design's inside at the present zoom. On a handle
    // the pinch below would not be testing what it is meant to.
    ASSERT_EQ(design->GetTrackerPoints({-50, 20}, w.view->DesignView()->GetCurrentZoom(), true).Value(), 1);
    gesture(EventType::Magnify, 0.25);
    harness.RunUntilIdle();
    EXPECT_EQ(w.view->CurrentGesture(), EmbroideryEditingView::Gesture::Scaling);
    w.view->EndGestureWithEvent(end);
    // The rectangle is in whole units, so rounding at its edges may cost a unit or two.
    EXPECT_NEAR(width(), before * 1.25, 2);

    // A target answers instead; one that scales nothing leaves the pinch to the zoom.
    auto target = std::make_shared<RecordingGestureTarget>();
    w.view->SetSelectionGestureTarget(target);
    gesture(EventType::Magnify, 0.5);
    // Sent before the pinch has ended, and missing from the log below: a gesture that began as
    // scaling takes no rotation.
    gesture(EventType::Rotate, 10);
    harness.RunUntilIdle();
    w.view->EndGestureWithEvent(end);
    // The same rotation in a gesture of its own does reach the target. Ending it logs nothing, as
    // only scaling has an end call.
    gesture(EventType::Rotate, 10);
    harness.RunUntilIdle();
    w.view->EndGestureWithEvent(end);
    // From here the target is still asked first, but its refusal turns the pinch into a zoom, and
    // no "end scale" follows.
    target->answer = false;
    const float zoomBefore = w.view->DesignView()->GetCurrentZoom();
    gesture(EventType::Magnify, 0.5);
    harness.RunUntilIdle();
    w.view->EndGestureWithEvent(end);
    EXPECT_EQ(target->log, (Log{"scale 0.500000", "end scale", "rotate 10.000000", "scale 0.500000"}));
    // Half as much again, unless that would pass the largest zoom the view allows.
    EXPECT_FLOAT_EQ(w.view->DesignView()->GetCurrentZoom(), std::min(zoomBefore * 1.5f, w.view->ZoomMax()));
    // The target only records, so the design still has the width from the view's own scaling.
    EXPECT_NEAR(width(), before * 1.25, 2);
    // A target that is gone hands the gestures back to the view.
    target.reset();
    // Dropping the test's pointer was enough to remove the target, so the view does not keep it
    // alive. Whoever sets a target has to hold on to it.
    gesture(EventType::Magnify, 0.2);
    harness.RunUntilIdle();
    EXPECT_EQ(w.view->CurrentGesture(), EmbroideryEditingView::Gesture::Scaling);
    w.view->EndGestureWithEvent(end);
}
