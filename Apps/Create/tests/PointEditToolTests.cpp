// The point editing tools driven on the canvas as a user does: press, drag and release
// on points with and without modifiers, the arrow keys, the cursors, and Edit > Undo.
#include "Apps/Create/Tools/AllTools.h"
#include "Apps/Create/Tools/FreehandTools/FreehandTool.h"
#include "Apps/Create/Tools/SinglePointEditMousePhases.h"
#include "Apps/Create/Tools/SinglePointEditTool.h"
#include "Apps/Create/View/DezudizovView.h"
#include "Apps/Create/tests/CreateFixture.h"
#include "CanFileManager/DesignObjects.h"
#include "CanFileManager/DesignObjectsArea.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/tests/LineGeneratorFakes.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "VodApp/CanObj/EnumPointDataHelperRO.h"
#include "VodApp/Drawing/GraphicsContext.h"
#include "VodApp/tests/VodTestObjects.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;
using namespace QorSoftware;
using namespace QorSoftware::Create;
using ShapeListObjects::PointI;

namespace {

// Drives the point editing tools inside a launched application and checks what they leave in the
// object list, the undo title, the cursor and the recorded drawing. The fixture hands over a
// document with an emptied list; a test adds objects in design coordinates, selects one by index
// and sends events through the harness or straight to the current tool. A press puts a mouse phase
// on the tool, drags feed it and the release ends it. Work left on the run loop has to be run
// before results are read, and timed work waits for a test clock that the tests advance by hand.
std::unique_ptr<ShapeListObjects::MyObject> LineThrough(std::vector<PointI> points)
{
    // The stitch constructor takes parallel arrays, so there is one type for each point, and a
    // corner type keeps every segment straight.
    std::vector<ShapeListObjects::ECurvePointType> types(points.size(), ShapeListObjects::ECurvePointType::CornerPoint);
    return std::make_unique<ShapeListObjects::SRunningStitch>(points.data(), types.data(), int(points.size()));
}

// Reads the points back through the collector and returns its first group only. An object that
// yields no group gives an empty vector, so a caller that uses front() or an index relies on the
// object having points.
std::vector<PointI> PointsOf(const ShapeListObjects::MyObject& object)
{
    VodApp::EnumPointDataHelperRO collector;
    collector.CollectFrom(object, ShapeListObjects::EnumPointParameters(), "");
    return collector.groups.empty() ? std::vector<PointI>{} : collector.groups.front()->points;
}

// Shared ground for the tests. Coordinates passed to the helpers are design units, which Canvas
// turns into view positions, so the same numbers serve for building an object and for pressing on
// it at whatever zoom the document opens with.
class PointEditToolTest : public Testing::CreateTest {
protected:
    void SetUp() override
    {
        // Launching comes first because the document and its view are taken from the running
        // application.
        Launch({});
        doc = Document();
        // A fatal failure here ends SetUp, and the framework then skips the test body, so the
        // tests can use doc and view without checking them.
        ASSERT_TRUE(doc && doc->dezudizovView());
        view = doc->dezudizovView();
        // Starting from an empty list makes the first added object index 0, which the tests count
        // on.
        doc->getVodList().items.clear();
    }
    // Appends an object and gives up ownership: release() hands the bare pointer to the list, so
    // the caller must not keep using it as its own.
    void Add(std::unique_ptr<ShapeListObjects::MyObject> object)
    {
        doc->getVodList().push_back(object.release());
        doc->getVodList().SetAllVisible(false); // the filters' index range grows with the list
    }
    Point Canvas(double x, double y) const { return view->adjustPointFromZoomAnd00({x, y}); }
    // Builds an event for calling the tool directly, without the harness and its run loop. The
    // position is carried from the view to the window, the space a tool event uses. The type stays
    // MouseMoved even where a test passes the event to mouseDown or mouseUp.
    ToolEvent EventAt(double x, double y, uint64_t flags = 0) const
    {
        ToolEvent e;
        e.type = EventType::MouseMoved;
        e.locationInWindow = view->ConvertPointToView(Canvas(x, y), nullptr);
        e.modifierFlags = flags;
        return e;
    }
    void Press(double x, double y, uint64_t flags = 0) { harness.MouseDownAt(view, Canvas(x, y), 1, flags); }
    void DragTo(double x, double y, uint64_t flags = 0) { harness.MouseDragTo(view, Canvas(x, y), flags); }
    void Release(double x, double y, uint64_t flags = 0) { harness.MouseUpAt(view, Canvas(x, y), 1, flags); }
    // A complete click: press and release at one place, then the run loop until idle, so that
    // deferred work is done on return. Press, DragTo and Release alone leave that last step to the
    // test.
    void ClickAt(double x, double y, uint64_t flags = 0)
    {
        Press(x, y, flags);
        Release(x, y, flags);
        harness.RunUntilIdle();
    }
    // Null when the current tool is of another class, which lets a test assert the kind of tool
    // and its presence at once.
    SinglePointEditTool* Tool() const { return dynamic_cast<SinglePointEditTool*>(doc->allTools()->currentActionTool()); }
    std::vector<PointI> Points(size_t i) const { return PointsOf(*doc->getVodList().items.at(i).object); }
    // Gives the title a user would see on an enabled Undo item. A missing menu, a missing item and
    // a disabled item all give an empty string, so comparing with "" means that nothing can be
    // undone.
    std::string UndoTitle() const
    {
        auto edit = Application::Shared()->MainMenu()->ItemAtPath("Edit");
        if (!edit || !edit->Submenu())
            return {};
        // The menu has to be updated before it is read, since titles and enabled states are
        // refreshed then.
        edit->Submenu()->Update();
        // rfind with position 0 can match only at the start, so this is a prefix test.
        for (const auto& item : edit->Submenu()->Items())
            if (item->Title().rfind("Undo", 0) == 0)
                return item->IsEnabled() ? item->Title() : "";
        return {};
    }
    std::string CursorName() const { return Tool() ? Tool()->cursorName() : ""; }

    std::shared_ptr<DezudizovDocument> doc;
    std::shared_ptr<DezudizovView> view;
};

constexpr uint64_t kPtOption = kAlternateKeyMask, kPtCommand = kCommandKeyMask, kPtShift = kShiftKeyMask;

TEST_F(PointEditToolTest, ANewDocumentEditsPointsAndAClickSelectsTheObjectUnderThePointer)
{
    auto item = Application::Shared()->MainMenu()->ItemAtPath("Tools/Edit Points");
    ASSERT_TRUE(item);
    // The check mark is brought up to date by the menu's update, so State() is read only after it.
    item->GetMenu()->Update();
    EXPECT_EQ(item->State(), 1);
    ASSERT_TRUE(Tool());
    EXPECT_EQ(Tool()->toolName(), "Edit Points");

    Add(LineThrough({{0, 0}, {200, 0}}));
    Add(LineThrough({{0, 100}, {200, 100}}));
    // The click lands halfway along the second line, 100 units from either of its points, so it is
    // the outline that gets hit and not a point.
    ClickAt(100, 100);
    EXPECT_FALSE(doc->getVodList().items[0].flags & VodApp::SelectedBit);
    EXPECT_TRUE(doc->getVodList().items[1].flags & VodApp::SelectedBit);
    // A press on a point of a selected object that is not the last selected selects by click.
    doc->selectOneObjectByIndex(0, 0);
    doc->selectOneObjectByIndex(1, 1);
    // The click is on the first point of object 0. It must leave that point in place and reduce
    // the selection to object 0 alone.
    ClickAt(0, 0);
    EXPECT_EQ(Points(0).front(), (PointI{0, 0}));
    EXPECT_TRUE(doc->getVodList().items[0].flags & VodApp::SelectedBit);
    EXPECT_FALSE(doc->getVodList().items[1].flags & VodApp::SelectedBit);
}

TEST_F(PointEditToolTest, DraggingAPointShowsALivePreviewAndIsOneUndoStep)
{
    Add(LineThrough({{0, 0}, {200, 0}}));
    doc->selectOneObjectByIndex(0, 0);
    Press(0, 0);
    // The cast succeeds only if the press began a point edit; another kind of phase, or none,
    // gives null and stops the test before the preview is touched.
    auto phase = std::dynamic_pointer_cast<SinglePointEdit_EditPoint>(Tool()->mousePhase());
    ASSERT_TRUE(phase);
    auto& entry = doc->getVodList().items[0];
    // Both bits must be set while the point is held. The same mask is checked for zero after the
    // release, so a drag may not leave either behind.
    EXPECT_EQ(entry.flags & 0x60u, 0x60u);
    // The size is asserted before indexing. The preview list holds two entries and opens with a
    // colour change.
    ASSERT_EQ(phase->preview().list.items.size(), 2u);
    EXPECT_TRUE(VodApp::IsColourChange(phase->preview().list.items[0]));
    // The values tell truncation from its alternatives: -20.5 gives -20 where floor would give
    // -21, and 30.7 gives 30 where rounding would give 31.
    DragTo(-20.5, 30.7);
    // Truncated toward zero; the preview's clone follows.
    EXPECT_EQ(Points(0).front(), (PointI{-20, 30}));
    EXPECT_EQ(PointsOf(*phase->preview().clone).front(), (PointI{-20, 30}));
    // With the button down the tool declines this key, although the same code steps the selection
    // when no drag is running.
    EXPECT_FALSE(Tool()->keyDown([] {
        ToolEvent e;
        e.keyCode = 124;
        return e;
    }()));
    // The preview is restitched a quarter second after the pointer rests.
    EXPECT_LT(Foundation::RunLoop::Main().NextFireDate(Foundation::kDefaultModes), 1e300);
    // 0.3 s on the test clock passes the 0.25 s delay, so the restitching falls due while the
    // button is still down and without real waiting.
    Foundation::RunLoop::Main().AdvanceTestClock(0.3);
    Release(-20.5, 30.7);
    harness.RunUntilIdle();
    EXPECT_FALSE(Tool()->mousePhase());
    EXPECT_EQ(doc->getVodList().items[0].flags & 0x60u, 0u);
    EXPECT_EQ(UndoTitle(), "Undo Edit Object Point");
    // The menu path contains the full undo title. One choice has to bring the point back to its
    // place before the press, which shows that press, drag and release were registered as a single
    // step.
    ASSERT_TRUE(harness.ChooseMenuItem("Edit/Undo Edit Object Point"));
    harness.RunUntilIdle();
    EXPECT_EQ(Points(0).front(), (PointI{0, 0}));
}

TEST_F(PointEditToolTest, ThePreviewIsPaintedAtLayer25DuringTheDragOnlyAndTheRunBrightlyAt40)
{
    Add(LineThrough({{0, 0}, {200, 0}}));
    doc->selectOneObjectByIndex(0, 0);
    doc->setDrawMode(kDrawMode2D);
    auto* tool = Tool();
    // Draws one layer into a recording context and returns how many operations were recorded; the
    // pixel buffer is needed to make the context but is not examined. The scope makes that context
    // current for the duration of drawRect.
    const auto paint = [&](int layer) {
        std::vector<uint32_t> pixels(200 * 200);
        auto context = QorPlatform::Graphics::GraphicsContext::WithPixels(pixels.data(), 200, 200, 1);
        context->SetRecordOnly(true);
        const QorPlatform::Graphics::CurrentContextScope current(context);
        tool->drawRect({{-1000, -1000}, {2000, 2000}}, layer);
        return context->Recording().size();
    };
    // Before a press layer 25 records nothing while layer 40 already draws for the selected
    // object, so the later change on layer 25 comes from the drag.
    EXPECT_EQ(paint(25), 0u);
    EXPECT_GT(paint(40), 0u);
    Press(0, 0);
    DragTo(0, 40);
    EXPECT_GT(paint(25), 0u);
    EXPECT_GT(paint(40), 0u);
    Release(0, 40);
    EXPECT_EQ(paint(25), 0u);
}

TEST_F(PointEditToolTest, AHitIsAPointWithinEightScreenPixels)
{
    Add(LineThrough({{0, 0}, {200, 0}}));
    doc->selectOneObjectByIndex(0, 0);
    auto* tool = Tool();
    ASSERT_TRUE(tool);
    // The size of one screen pixel in design units. At a view scale of 2 it is 0.5, so 7.9 pixels
    // become 3.95 units, and the cases measure the same screen distance at any scale.
    const double pixel = 1 / double(doc->cpViewScale());
    struct Case {
        double pixels;
        bool hit;
    } cases[] = {{0, true}, {7.9, true}, {8.2, false}, {30, false}};
    // 7.9 and 8.2 lie on either side of the limit of 8. The index and path are checked only for a
    // hit, and each case takes a new tester so that no earlier result shows through.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixels);
        VodApp::HitTester tester;
        EXPECT_EQ(tool->hitTestHandleWithEvent(EventAt(0, c.pixels * pixel), tester), c.hit);
        if (c.hit) {
            EXPECT_EQ(tester.hitIndex, 0);
            // The path is the hit name, a dot and the index of the point, here ".0" for the first
            // one.
            EXPECT_EQ(tester.IndexPath(), tester.hitName + ".0");
        }
    }
}

TEST_F(PointEditToolTest, ModifiersAndTheForcedToolsChooseBetweenDeletingAndInserting)
{
    // Each case starts from three points, so 2 means that one was deleted and 4 that one was
    // inserted. With the plain tool Option deletes, Command inserts, and Option wins when both are
    // held. The two forced tools keep to their own action even under the opposite modifier.
    struct Case {
        uint32_t tag;
        uint64_t flags;
        size_t points;
        const char* undo;
    } cases[] = {
        {ToolSelectionSinglePoint, kPtOption, 2, "Undo Delete Point"},
        {ToolSelectionSinglePoint, kPtOption | kPtCommand, 2, "Undo Delete Point"},
        {ToolSelectionSinglePoint, kPtCommand, 4, "Undo Insert Point"},
        {ToolInsertPoints, kPtOption, 4, "Undo Insert Point"},
        {ToolDeletePoints, kPtCommand, 2, "Undo Delete Point"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        SCOPED_TRACE(c.flags);
        // The list is rebuilt for each case, because the one before it changed the number of
        // points.
        doc->getVodList().items.clear();
        Add(LineThrough({{0, 0}, {100, 0}, {200, 0}}));
        doc->selectOneObjectByIndex(0, 0);
        doc->setCurrentToolByTag(int32_t(c.tag));
        // A delete press lands on the middle point; an insert on the outline between.
        const double x = c.points == 2 ? 100 : 50;
        ClickAt(x, 0, c.flags);
        EXPECT_EQ(Points(0).size(), c.points);
        EXPECT_EQ(UndoTitle(), c.undo);
    }
}

TEST_F(PointEditToolTest, CursorsNameWhatAPressWouldDo)
{
    Add(LineThrough({{0, 0}, {100, 0}, {200, 0}}));
    // The second object consists of one point at 400, well away from the line, so hovering there
    // cannot meet a point of the line.
    Add(std::make_unique<ShapeListObjects::SStopStitch>(PointI{400, 0}));
    doc->selectOneObjectByIndex(0, 0);
    auto* tool = Tool();
    // x = 100 is the middle point of the line; x = 60 lies on the outline, 40 units from the
    // nearest point. The same two places give different cursors depending on the modifier held.
    struct Case {
        double x;
        uint64_t flags;
        const char* cursor;
    } cases[] = {
        {100, 0, "movePoint"}, {100, kPtOption, "remove"}, {60, kPtCommand, "insert"}, {60, 0, "defaultCursor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cursor);
        tool->mouseMoved(EventAt(c.x, 0, c.flags));
        EXPECT_EQ(CursorName(), c.cursor);
    }
    // Once the stop stitch is selected, hovering over its point without a modifier shows that it
    // cannot be moved, where a point of the line showed "movePoint".
    doc->selectOneObjectByIndex(1, 0);
    tool->mouseMoved(EventAt(400, 0));
    EXPECT_EQ(CursorName(), "notPermitted");
}

TEST_F(PointEditToolTest, ArrowKeysStepTheSelectionThroughTheObjects)
{
    for (int i = 0; i < 3; ++i)
        Add(LineThrough({{0, 100 * i}, {200, 100 * i}}));
    // Selecting the middle one of three objects leaves room for a step in either direction.
    doc->selectOneObjectByIndex(1, 0);
    auto* tool = Tool();
    const auto key = [](uint16_t code) {
        ToolEvent e;
        e.type = EventType::KeyDown;
        e.keyCode = code;
        return e;
    };
    // Code 124 goes from object 1 to object 2, and 126 goes back to object 1. A handled key
    // returns true; code 0 is not one of them and is left to others by returning false.
    EXPECT_TRUE(tool->keyDown(key(124)));
    EXPECT_TRUE(doc->getVodList().items[2].flags & VodApp::SelectedBit);
    EXPECT_TRUE(tool->keyDown(key(126)));
    EXPECT_TRUE(doc->getVodList().items[1].flags & VodApp::SelectedBit);
    EXPECT_FALSE(tool->keyDown(key(0)));
}

TEST_F(PointEditToolTest, TheDraggedEndSnapsOntoItsNeighbourExceptAfterAColourChange)
{
    for (bool colourBetween : {false, true}) {
        SCOPED_TRACE(colourBetween);
        doc->getVodList().items.clear();
        Add(LineThrough({{0, 0}, {100, 0}}));
        if (colourBetween)
            Add(VodTest::ObjectOfKind('C', 1));
        Add(LineThrough({{110, 0}, {200, 0}}));
        // The index of the dragged line is 1, or 2 when a colour change stands between the lines.
        const size_t second = doc->getVodList().items.size() - 1;
        doc->selectOneObjectByIndex(int64_t(second), 0);
        // Three screen pixels short of the neighbour's end, in design units: 103 at a scale of 1.
        // The point is near enough to snap without being dropped on the target itself.
        const double near = 100 + 3 / double(doc->cpViewScale());
        Press(110, 0);
        DragTo(near, 0);
        // The cursor is read before the release, while the drag still decides it: the snap has its
        // own cursor, and a colour change in between leaves the ordinary move cursor.
        EXPECT_EQ(CursorName(), colourBetween ? "movePoint" : "lineDivivir");
        Release(near, 0);
        harness.RunUntilIdle();
        // One comparison serves both rounds: the point must sit exactly on the neighbour's end
        // without a colour change, and must not with one.
        EXPECT_EQ(Points(second).front() == (PointI{100, 0}), !colourBetween);
    }
}

TEST_F(PointEditToolTest, LastIndexRemovedDropsOneTrailingIndex)
{
    // A trailing number goes together with the dot before it, and a path that is only a number
    // becomes empty. A name without an index stays as it is, and a dot with nothing after it is
    // dropped.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"12", ""}, {"outline.3.4", "outline.3"}, {"outline", "outline"}, {"hole.", "hole"}};
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(LastIndexRemoved(path), expected) << path;
}

TEST_F(PointEditToolTest, EffectiveModifiersFollowTheEnforcedMode)
{
    // All four modifiers are held at once to show which ones survive. Control passes in every
    // mode, Shift only with the plain tool. Inserting keeps Command and drops Option, deleting
    // does the reverse, so the rest of the tool can decide by modifiers alone.
    const uint64_t held = kPtShift | kPtOption | kPtCommand | kControlKeyMask;
    struct Case {
        uint32_t tag;
        uint64_t expected;
    } cases[] = {
        {ToolSelectionSinglePoint, held},
        {ToolInsertPoints, kPtCommand | kControlKeyMask},
        {ToolDeletePoints, kPtOption | kControlKeyMask},
    };
    for (const auto& c : cases) {
        doc->setCurrentToolByTag(int32_t(c.tag));
        ToolEvent e;
        e.modifierFlags = held;
        EXPECT_EQ(Tool()->effectiveModifierFlagsForEvent(e), c.expected) << c.tag;
    }
}

TEST_F(PointEditToolTest, NonFinitePositionsAndUnusableZoomsHitNothing)
{
    Add(LineThrough({{0, 0}, {200, 0}}));
    doc->selectOneObjectByIndex(0, 0);
    auto* tool = Tool();
    ToolEvent e;
    // One coordinate is not a number and the other is far beyond the range of a 32-bit point
    // coordinate, so neither may reach a conversion to integer or match a point.
    e.locationInWindow = {std::nan(""), 1e30};
    VodApp::HitTester tester;
    EXPECT_FALSE(tool->hitTestHandleWithEvent(e, tester));
    // The whole press, drag and release runs with the same bad position, and the object's first
    // point must come through unchanged.
    tool->mouseDown(e);
    tool->mouseDragged(e);
    tool->mouseUp(e);
    EXPECT_EQ(Points(0).front(), (PointI{0, 0}));
}


TEST_F(PointEditToolTest, OnASatinAreaACommandPressInsertsAPointAndALongDragAddsAnAngleLine)
{
    // Stands in for the satin geometry: its found member, set anew for each case, is the answer
    // the tool gets when it asks for a direction line.
    FakeGenerators::SatinAreaGeometry geometry;
    ShapeListObjects::SatinAreaDirectionLine found;
    found.index1 = 0;
    found.index2 = 2;
    const std::vector<PointI> square{{0, 0}, {200, 0}, {200, 200}, {0, 200}};
    const std::vector<ShapeListObjects::ECurvePointType> corners(4, ShapeListObjects::ECurvePointType::CornerPoint);
    // Looks the satin part up again on every call, because the list is rebuilt for each case and a
    // kept reference would then dangle. A reference cast throws if the object is not an area with
    // a satin fill, so a wrong type fails the test.
    const auto satinOf = [&]() -> const ShapeListObjects::SSatinArea& {
        const auto& area = dynamic_cast<const ShapeListObjects::SArea&>(*doc->getVodList().items.at(0).object);
        return dynamic_cast<const ShapeListObjects::SSatinArea&>(*area.FillPart());
    };
    // Counts direction lines by asking for index 0, 1, 2 and so on until there is none; the first
    // missing index equals the count.
    const auto lines = [&] {
        uint32_t n = 0;
        while (satinOf().GetDirectionLine(n))
            ++n;
        return n;
    };
    const double unit = 10.0 * double(doc->cpViewScale()); // the shortest angle-line drag
    struct Case {
        const char* what;
        double dragLength; // along y from (100, -20), in units of the shortest drag
        bool geometryFindsALine;
        uint32_t lines;
        const char* undo;
        size_t beeps;
    } cases[] = {
        {"a press without moving inserts a point", 0, true, 0, "Undo Insert Point", 0},
        {"a short drag inserts at the press", 0.5, true, 0, "Undo Insert Point", 0},
        {"a long drag adds an angle line", 1.5, true, 1, "Undo Add Angle Line", 0},
        {"a line the area refuses beeps", 1.5, false, 0, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty optional plays the area that finds no line for the drag, the case that must
        // beep and change nothing.
        geometry.found = c.geometryFindsALine ? QorSoftware::optional<ShapeListObjects::SatinAreaDirectionLine>(found)
                                              : QorSoftware::nullopt;
        doc->getVodList().items.clear();
        Add(std::make_unique<ShapeListObjects::SArea>(
            std::make_unique<ShapeListObjects::SSatinArea>(square.data(), corners.data(), 4), true,
            std::make_unique<ShapeListObjects::SRunningStitch>(), false));
        doc->selectOneObjectByIndex(0, 0);
        // With the undo stack emptied, the title read at the end belongs to this case, and an
        // empty title proves that a refused line registered no step.
        doc->GetUndoManager()->RemoveAllActions();
        // The harness goes on counting beeps across cases, so each case compares against its own
        // starting value.
        const size_t pointsBefore = Points(0).size(), beeps = harness.BeepCount();
        // The press lies on the edge from (0, 0) to (200, 0), midway between two corners. With a
        // unit of 10 the drags end 0, 5 or 15 units away, on either side of the shortest
        // angle-line drag.
        const double x = 100, y0 = 0, y1 = y0 + c.dragLength * unit;
        Press(x, y0, kPtCommand);
        // All four cases start in the same insertion phase; only the drag's length and the
        // geometry's answer lead to different results after the release.
        auto insert = std::dynamic_pointer_cast<SinglePointEdit_InsertPoint>(Tool()->mousePhase());
        ASSERT_TRUE(insert);
        EXPECT_TRUE(insert->isSatinArea());
        DragTo(x, y1, kPtCommand);
        Release(x, y1, kPtCommand);
        harness.RunUntilIdle();
        EXPECT_EQ(lines(), c.lines);
        EXPECT_EQ(UndoTitle(), c.undo);
        EXPECT_EQ(harness.BeepCount() - beeps, c.beeps);
        // Requires more points exactly when the undo title speaks of an insertion, so neither an
        // added angle line nor a refused one may slip in a point.
        EXPECT_EQ(Points(0).size() > pointsBefore, std::string(c.undo) == "Undo Insert Point");
    }
}

TEST_F(PointEditToolTest, TheAngleLineIsDrawnWhiteUnderBlackOnlyOverASatinAreaWhileDragging)
{
    const std::vector<PointI> square{{0, 0}, {200, 0}, {200, 200}, {0, 200}};
    const std::vector<ShapeListObjects::ECurvePointType> corners(4, ShapeListObjects::ECurvePointType::CornerPoint);
    // The same square is used as a satin area and as a running stitch, so a difference in the
    // drawing comes from the kind of object and not from its shape.
    for (bool satin : {true, false}) {
        SCOPED_TRACE(satin);
        doc->getVodList().items.clear();
        if (satin)
            Add(std::make_unique<ShapeListObjects::SArea>(
                std::make_unique<ShapeListObjects::SSatinArea>(square.data(), corners.data(), 4), true,
                std::make_unique<ShapeListObjects::SRunningStitch>(), false));
        else
            Add(LineThrough(square));
        doc->selectOneObjectByIndex(0, 0);
        Press(100, 50, kPtCommand);
        DragTo(100, 150, kPtCommand);
        std::vector<uint32_t> pixels(100 * 100);
        auto context = QorPlatform::Graphics::GraphicsContext::WithPixels(pixels.data(), 100, 100, 1);
        context->SetRecordOnly(true);
        {
            // The inner block puts the previous context back before the recording is read.
            const QorPlatform::Graphics::CurrentContextScope current(context);
            Tool()->drawRect({{-1000, -1000}, {2000, 2000}}, 40);
        }
        std::vector<std::pair<double, double>> strokes; // (width, red) of the white and black strokes
        // Keeps opaque strokes whose red and blue are both 0 or both 1, which leaves out the
        // coloured strokes the layer may also draw.
        for (const auto& op : context->Recording())
            if (op.kind == QorPlatform::Graphics::DrawOperation::Kind::StrokePath && op.colour.red == op.colour.blue &&
                (op.colour.red == 0 || op.colour.red == 1) && op.colour.alpha == 1)
                strokes.emplace_back(op.lineWidth, op.colour.red);
        if (satin) {
            ASSERT_GE(strokes.size(), 2u);
            // The angle line is the last thing drawn among these strokes, white first and black
            // over it. White is 1.8 times as wide, so for a black width of 1 a rim of 0.4 shows on
            // each side.
            const auto white = strokes[strokes.size() - 2], black = strokes.back();
            EXPECT_EQ(white.second, 1);
            EXPECT_EQ(black.second, 0);
            EXPECT_NEAR(white.first, 1.8 * black.first, 1e-6);
        } else {
            EXPECT_TRUE(strokes.empty());
        }
        // The release ends the phase before the next round clears the list under it.
        Release(100, 150, kPtCommand);
        harness.RunUntilIdle();
    }
}

// The marker pictures are read once per process, at the first drawing of the tool layer:
// the shipped ones are installed before the program starts, in a suite of its own (each
// suite runs in a process of its own).
class ConnectionMarkersTest : public PointEditToolTest {
protected:
    void SetUp() override
    {
        // The source has to be in place before the base SetUp launches the application, since the
        // first drawing of the tool layer fixes the pictures for the whole process.
        VodApp::Drawing::InstallNamedImageSource(
            VodApp::Drawing::MakeFolderImageSource(std::string(QOR_CREATE_RESOURCES) + "/ToolPictures"));
        PointEditToolTest::SetUp();
    }
    void TearDown() override { VodApp::Drawing::InstallNamedImageSource(nullptr); }
};

TEST_F(ConnectionMarkersTest, SitOnTheNeighboursEndsAtTheirScreenSize)
{
    const auto& pictures = FreehandTool::markerPictures();
    if (!pictures.next)
        GTEST_SKIP() << "run with other suites: the process read the marker pictures before this test installed them";
    ASSERT_TRUE(pictures.last && pictures.lastAtEnd);
    Add(LineThrough({{0, 0}, {100, 0}}));
    Add(LineThrough({{300, 0}, {400, 0}}));
    // Draws layer 40 and then layer 30 into one recording and returns the bounds of the images in
    // drawing order, which the checks by index below depend on.
    const auto images = [&] {
        std::vector<uint32_t> pixels(400 * 400);
        auto context = QorPlatform::Graphics::GraphicsContext::WithPixels(pixels.data(), 400, 400, 1);
        context->SetRecordOnly(true);
        {
            const QorPlatform::Graphics::CurrentContextScope current(context);
            Tool()->drawRect({{-1000, -1000}, {2000, 2000}}, 40);
            Tool()->drawRect({{-1000, -1000}, {2000, 2000}}, 30);
        }
        std::vector<QorPlatform::Graphics::RectF> out;
        for (const auto& op : context->Recording())
            if (op.kind == QorPlatform::Graphics::DrawOperation::Kind::Image)
                out.push_back(op.deviceBounds);
        return out;
    };
    // Drawn in design units: the picture's size over the zoom, so the canvas shows it at
    // its own size; the centre on the handle.
    const double scale = doc->cpViewScale();
    // The context's device space is y down from its top (400 pixels).
    const auto centre = [](const QorPlatform::Graphics::RectF& r) {
        return PointI{int32_t(std::lround(r.x + r.width / 2)), int32_t(std::lround(400 - (r.y + r.height / 2)))};
    };
    // The insertion point after the first line: the second line's start, then the first's end.
    doc->selectOneObjectByIndex(0, 0);
    auto drawn = images();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(drawn[0].width, pictures.next->Size().width / scale, 0.01);
    EXPECT_EQ(centre(drawn[0]), (PointI{300, 0}));
    EXPECT_NEAR(drawn[1].width, pictures.last->Size().width / scale, 0.01);
    EXPECT_EQ(centre(drawn[1]), (PointI{100, 0}));
    // At the end of the list only the last marker, in its own picture.
    doc->selectOneObjectByIndex(1, 0);
    // Nothing follows the second line, so the marker for a next object disappears and a single
    // image remains, at that line's end.
    drawn = images();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(drawn[0].width, pictures.lastAtEnd->Size().width / scale, 0.01);
    EXPECT_EQ(centre(drawn[0]), (PointI{400, 0}));
}


TEST_F(PointEditToolTest, ObjectsOfOneOrVeryManyPointsAndOddBezierRunsEditWithoutHarm)
{
    // 65,536 points two units apart, row after row: the pressed one moves, in one step,
    // and Option deletes the one under the pointer.
    constexpr int32_t kPoints = 65536, kRow = 256;
    std::vector<PointI> many;
    // 256 points to a row, two units apart in both directions. Index 40000 is column 64 of row 156
    // and so lies at (128, 312).
    for (int32_t i = 0; i < kPoints; ++i)
        many.push_back({i % kRow * 2, i / kRow * 2});
    Add(LineThrough(many));
    doc->selectOneObjectByIndex(0, 0);
    const PointI pressed = many[40000];
    Press(pressed.x, pressed.y);
    // The drag ends at (129.4, 313.6), which truncates to (129, 313). The y value would be 314 if
    // it were rounded.
    DragTo(pressed.x + 1.4, pressed.y + 1.6);
    Foundation::RunLoop::Main().AdvanceTestClock(0.3);
    Release(pressed.x + 1.4, pressed.y + 1.6);
    harness.RunUntilIdle();
    // Asserted, because the next check indexes point 40000 directly.
    ASSERT_EQ(Points(0).size(), size_t(kPoints));
    EXPECT_EQ(Points(0)[40000], (PointI{pressed.x + 1, pressed.y + 1}));
    EXPECT_EQ(UndoTitle(), "Undo Edit Object Point");
    // Point 100 lies in the first row at (200, 0), far from the moved point, so its original
    // position still holds.
    ClickAt(many[100].x, many[100].y, kPtOption);
    EXPECT_EQ(Points(0).size(), size_t(kPoints - 1));
    EXPECT_EQ(UndoTitle(), "Undo Delete Point");

    // One point moves; a Bezier run of four points, dragged with Shift at the handle of a
    // node it does not have, keeps its points (the press's step stays, as for any press).
    using T = ShapeListObjects::ECurvePointType;
    const std::vector<PointI> odd{{0, 0}, {20, 0}, {40, 0}, {60, 0}};
    const std::vector<T> oddTypes{T::BezierHandle, T::BezierSmooth, T::BezierHandle, T::BezierHandle};
    struct Case {
        const char* what;
        std::unique_ptr<ShapeListObjects::MyObject> object;
        PointI at, after;
        const char* undo;
    };
    // The array is not const because each case's object is moved into the list; a case can
    // therefore run only once.
    Case cases[] = {
        {"one point", LineThrough({{50, 50}}), {50, 50}, {60, 60}, "Undo Edit Object Point"},
        {"a Bezier run of four", std::make_unique<ShapeListObjects::SRunningStitch>(odd.data(), oddTypes.data(), 4),
         {60, 0}, {60, 0}, "Undo Edit Object Point"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc->getVodList().items.clear();
        Add(std::move(c.object));
        doc->selectOneObjectByIndex(0, 0);
        doc->GetUndoManager()->RemoveAllActions();
        const size_t before = Points(0).size();
        Press(c.at.x, c.at.y, kPtShift);
        DragTo(c.at.x + 10, c.at.y + 10, kPtShift);
        Release(c.at.x + 10, c.at.y + 10, kPtShift);
        harness.RunUntilIdle();
        EXPECT_EQ(Points(0).size(), before);
        // back() is the pressed point in both cases: the only point, or the fourth of the Bezier
        // run. The first must follow the drag by (10, 10), the second must stay at (60, 0).
        EXPECT_EQ(Points(0).back(), c.after);
        EXPECT_EQ(UndoTitle(), c.undo);
    }
}


TEST_F(PointEditToolTest, APendingPreviewOrToolSwitchRunsAgainstNoClosedDocument)
{
    struct Case {
        const char* what;
        bool grouped; // a click on a group of two engages the box selection after a delay of 0
    } cases[] = {{"the 0.25 s preview", false}, {"the delay-0 tool switch", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The document from SetUp serves the first case. Each case closes its own, so the next one
        // opens a new document and empties it as SetUp does.
        if (!doc) {
            ASSERT_TRUE(harness.ChooseMenuItem("File/New"));
            harness.RunUntilIdle();
            doc = Document();
            ASSERT_TRUE(doc);
            view = doc->dezudizovView();
            doc->getVodList().items.clear();
        }
        Add(LineThrough({{0, 0}, {200, 0}}));
        Add(LineThrough({{0, 100}, {200, 100}}));
        auto& items = doc->getVodList().items;
        if (c.grouped) {
            items[0].groupName = items[1].groupName = "pair";
            // The tool is called directly because the click helper would run the loop until idle,
            // and the delayed tool switch would be over before the document closes.
            Tool()->mouseDown(EventAt(100, 0));
            Tool()->mouseUp(EventAt(100, 0));
        } else {
            doc->selectOneObjectByIndex(0, 0);
            Tool()->mouseDown(EventAt(0, 0));
            // There is no release, so the document closes with a drag in progress and the
            // preview's timer still waiting.
            Tool()->mouseDragged(EventAt(0, 40));
        }
        // A weak pointer watches the document without keeping it alive. It must have expired once
        // the test lets go of doc and view, so pending work may not hold the document either.
        std::weak_ptr<DezudizovDocument> weak = doc;
        doc->Close();
        doc.reset();
        view.reset();
        EXPECT_TRUE(weak.expired());
        // Both delays, 0.25 s and 0, are now past, so whatever is still scheduled runs with the
        // document gone. Getting through this without a crash is the check.
        Foundation::RunLoop::Main().AdvanceTestClock(0.3);
        harness.RunUntilIdle();
    }
}

} // namespace
