// The tool registry and the design view: members sent only to tools that have them,
// event forwarding with the cursor hook, the synthetic event of a modifier change,
// switching order, the layers in order through the draw tools and the current tool, the
// zoom limits, the tracking area, and the draw tools' choices (caching, no grid).
#include "Apps/Modify/tests/ModifyFixture.h"

#include "Apps/Modify/Miscellaneous/Factoid.h"
#include "Apps/Modify/Notifications.h"
#include "Apps/Modify/SharedData.h"
#include "Apps/Modify/Tools/Cursors.h"
#include "Apps/Modify/Tools/Drawing/CacheMap.h"
#include "Apps/Modify/Tools/DrawTools/DrawTools.h"
#include "Apps/Modify/View/View.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Modify;
using namespace QorPlatform;
using Foundation::Value;

namespace {

// Every RecordingTool writes to this one log, which is how tests see the order of calls across
// several tools. It is static and outlives each test, so SetUp empties it, and a test empties it
// again before a step whose entries it compares in full.
std::vector<std::string>& ToolLog()
{
    static std::vector<std::string> log;
    return log;
}

// Answers the members that record and nothing else (no keyUp:, no rightMouseDown:).
class RecordingTool : public BaseToolWithCP {
    QOR_OBJECT(RecordingTool, BaseToolWithCP)
public:
    static void Describe(Foundation::ClassBuilder<RecordingTool>& c)
    {
        // Registers one selector with a recorder. The inner lambda holds its own copy of the name
        // because it is called long after this loop has moved on to the next selector.
        auto note = [&c](const char* selector) {
            const std::string name = selector;
            c.Method(selector, [name](RecordingTool& t, const Value& v) {
                std::string entry = t.name + " " + name;
                // The argument decides what is added to the entry: an event gives "t mouseDown:
                // type=0", a draw request gives "draw drawRect:forLayer: 18", and any other value,
                // such as the frame, leaves just the name and selector.
                if (auto e = std::dynamic_pointer_cast<ToolEvent>(v.AsObject()))
                    entry += " type=" + std::to_string(unsigned(e->event.type));
                if (auto d = std::dynamic_pointer_cast<ToolDrawRequest>(v.AsObject()))
                    entry += " " + std::to_string(d->layer);
                ToolLog().push_back(entry);
            });
        };
        // This list is part of what the tests check. Adding rightMouseDown: here, for example,
        // would make the tool take the right click that the context menu test needs it to leave.
        for (const char* s : {"mouseDown:", "mouseUp:", "onSetCursor:", "flagsChanged:", "setFrame:", "drawRect:forLayer:"})
            note(s);
        // These two log a short word instead of the selector, so a switch reads as "a resign", "b
        // assign".
        c.Method("assignTool", [](RecordingTool& t, const Value&) { ToolLog().push_back(t.name + " assign"); })
            .Method("resignTool", [](RecordingTool& t, const Value&) { ToolLog().push_back(t.name + " resign"); });
    }
    std::string name = "tool";
};

// Builds a recorder already bound to the document. The name is set before the tool is registered,
// since it starts every log entry and tells two recorders apart.
std::shared_ptr<RecordingTool> Tool(const std::string& name, const std::shared_ptr<Document>& doc)
{
    auto tool = Foundation::Make<RecordingTool>();
    tool->name = name;
    tool->setDivivirionPoint(doc);
    return tool;
}

// Asks its fact several times for each mouse press, as menu validation does.
class FactAskingView : public AppKit::View {
public:
    using AppKit::View::View;
    // The callback returns a rising number, so equal answers in a row mean the kept fact was used
    // and a new number means the callback ran again.
    void MouseDown(const AppKit::Event&) override
    {
        for (int i = 0; i < 3; ++i)
            answers.push_back(factoid.GetFact([this] { return static_cast<signed char>(++questions); }));
    }
    Factoid<signed char> factoid;
    int questions = 0;
    std::vector<int> answers;
};

class ModifyToolsTest : public Modify::Testing::ModifyTest {
protected:
    // The log is emptied first because the previous test's entries are still in it. A failed
    // ASSERT here also stops the test body from running, so the tests can use doc and its main
    // view without checking them again.
    void SetUp() override
    {
        ToolLog().clear();
        Launch({Flower()});
        doc = Docs().back();
        ASSERT_TRUE(doc && doc->mainView());
    }
    std::shared_ptr<Document> doc;
};

} // namespace

TEST_F(ModifyToolsTest, SwitchingResignsBeforeAssigningAndARepeatedTagDoesNeither)
{
    auto& tools = *doc->allTools();
    tools.registerActionToolWithObj(Tool("a", doc), 9001);
    tools.registerActionToolWithObj(Tool("b", doc), 9002);
    int missing = 0;
    // Counts the alerts, so the test can tell a pick that reports a missing tool from a mode
    // change that stays silent.
    tools.SetMissingToolAlert([&] { ++missing; });
    doc->setCurrentToolFromMenuWithTag(9001, true);
    doc->setCurrentToolFromMenuWithTag(9002, true);
    // The second pick of 9002 must leave no trace: the log ends at three entries, with "a resign"
    // before "b assign".
    doc->setCurrentToolFromMenuWithTag(9002, true);
    EXPECT_EQ(ToolLog(), (std::vector<std::string>{"a assign", "a resign", "b assign"}));
    // The user's pick of a tag without a tool says so; a mode change does not.
    doc->setCurrentToolFromMenuWithTag(8576, true);
    EXPECT_EQ(missing, 1);
    // The tag is taken over even though no tool is registered under it.
    EXPECT_EQ(doc->currentToolTag(), 8576);
    doc->enterObjectMode();
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(doc->currentToolTag(), kToolObjectEditingDefault);
}

TEST_F(ModifyToolsTest, EventsReachTheCurrentToolWithTheCursorHook)
{
    auto& tools = *doc->allTools();
    tools.registerActionToolWithObj(Tool("t", doc), 9001);
    doc->setCurrentToolByTag(9001, true);
    // Making the tool current has already logged "t assign", which would otherwise come first in
    // the comparison below.
    ToolLog().clear();
    AppKit::Event down;
    down.type = AppKit::EventType::LeftMouseDown;
    tools.mouseDown(down);
    // Members the tool does not have are not sent; the answer is "not consumed".
    EXPECT_FALSE(tools.keyUp(down));
    EXPECT_FALSE(tools.rightMouseDown(down));
    EXPECT_EQ(ToolLog(), (std::vector<std::string>{"t mouseDown: type=0", "t onSetCursor: type=0"}));

    // A modifier change becomes a mouse-moved event; the cursor only with the button up.
    ToolLog().clear();
    AppKit::Event flags;
    flags.type = AppKit::EventType::FlagsChanged;
    tools.flagsChanged(flags);
    EXPECT_EQ(ToolLog(), (std::vector<std::string>{"t flagsChanged: type=9", "t onSetCursor: type=9"}));
    ToolLog().clear();
    auto view = doc->mainView();
    // The press goes through the harness so that the button counts as held during the next
    // flagsChanged. The press makes log entries of its own, hence the second clearing.
    harness.MouseDownAt(view, {50, 50});
    ToolLog().clear();
    tools.flagsChanged(flags);
    EXPECT_EQ(ToolLog(), (std::vector<std::string>{"t flagsChanged: type=9"}));
    // Releases the button again so that the rest of the test does not run with it held.
    harness.MouseUpAt(view, {50, 50});

    // A frame goes to every tool that has the member.
    ToolLog().clear();
    tools.setFrame({{0, 0}, {10, 10}});
    EXPECT_EQ(ToolLog(), (std::vector<std::string>{"t setFrame:"}));
}

TEST_F(ModifyToolsTest, TheViewDrawsTheLayersInOrderWithTheCurrentToolLast)
{
    auto& tools = *doc->allTools();
    tools.addDrawTool(Tool("draw", doc));
    tools.registerActionToolWithObj(Tool("current", doc), 9001);
    doc->setCurrentToolByTag(9001, false);
    ToolLog().clear();
    auto window = doc->WindowForSheet();
    // The log is compared right after this call, so the drawing must be finished when Display
    // returns.
    window->Display();
    std::vector<std::string> expected;
    // Each layer visits the draw tool and then the current tool before the next layer starts,
    // giving twelve entries: draw 0, current 0, draw 18, current 18 and so on up to current 40.
    for (int layer : {0, 18, 20, 22, 30, 40}) {
        expected.push_back("draw drawRect:forLayer: " + std::to_string(layer));
        expected.push_back("current drawRect:forLayer: " + std::to_string(layer));
    }
    EXPECT_EQ(ToolLog(), expected);
    // The draw tools in their order: grid, stitches, hoop, background.
    const auto& draw = tools.drawTools();
    // At least four, not exactly four, because the test has added its own recorder to the list. It
    // is an ASSERT since the lines below index the list.
    ASSERT_GE(draw.size(), 4u);
    // Compares the addresses of the class objects, so each place must hold exactly that class.
    EXPECT_EQ(&draw[0]->Class(), &DrawGridTool::StaticClass());
    EXPECT_EQ(&draw[1]->Class(), &DrawStitchesTool::StaticClass());
    EXPECT_EQ(&draw[2]->Class(), &DrawHoopTool::StaticClass());
    EXPECT_EQ(&draw[3]->Class(), &DrawBackgroundWithTextureTool::StaticClass());
    EXPECT_EQ(doc->drawStitchesTool(), draw[1]);
}

TEST_F(ModifyToolsTest, ZoomLimitsTrackingAreaAndConversions)
{
    auto view = doc->mainView();
    const float s = SharedData::configureSettings().RealSizeAsScale();
    // The view keeps its limits divided by the real-size scale, so multiplying by the scale must
    // give the constants back.
    EXPECT_FLOAT_EQ(view->ZoomMin() * s, kViewZoomMin);
    EXPECT_FLOAT_EQ(view->ZoomMax() * s, kViewZoomMax);
    ASSERT_FALSE(view->TrackingAreas().empty());
    EXPECT_EQ(view->TrackingAreas().back()->Options(), kViewTrackingOptions);
    // Design points go to the view and back.
    const Foundation::Point p{123, -45};
    // A round trip through both conversions. The result is compared within 1e-9 because scaling
    // there and back may round.
    const auto back = view->adjustPointToZoomAnd00(view->adjustPointFromZoomAnd00(p));
    EXPECT_NEAR(back.x, p.x, 1e-9);
    EXPECT_NEAR(back.y, p.y, 1e-9);
    // Corners converted one by one: the view's bounds are in design units.
    const Foundation::Rect device = doc->rectToDeviceCoordinates({{0, 0}, {100, 50}});
    // The converted rectangle must start where the single point {0, 0} lands, while its size stays
    // 100 by 50.
    const auto origin = view->adjustPointFromZoomAnd00({0, 0});
    EXPECT_NEAR(device.origin.x, origin.x, 1e-9);
    EXPECT_NEAR(device.size.width, 100, 1e-9);
    EXPECT_NEAR(device.size.height, 50, 1e-9);
}

TEST_F(ModifyToolsTest, DrawToolChoices)
{
    auto stitches = doc->drawStitchesTool();
    // Compares addresses, so this checks which of the shared caches is picked, not what it holds.
    EXPECT_EQ(stitches->ChooseCaching().cache, &cacheForVisibleView);
    stitches->setIsScrolling(true);
    EXPECT_EQ(stitches->ChooseCaching().cache, &cacheForDesign);
    EXPECT_TRUE(stitches->ChooseCaching().visibleRectsEmpty);
    // Scrolling is still switched on here, so this shows that range scrolling takes precedence:
    // the choice returns to the visible view's cache, and the active part does not use it.
    stitches->setIsRangeScrolling(true);
    EXPECT_EQ(stitches->ChooseCaching().cache, &cacheForVisibleView);
    EXPECT_FALSE(stitches->ChooseCaching().activeUsesCache);

    // No grid at grid state 0 or a grid size of 0.
    auto grid = std::dynamic_pointer_cast<DrawGridTool>(doc->allTools()->drawTools()[0]);
    // Declared before the context that draws into it, so that the pixels are destroyed after it.
    std::vector<uint32_t> pixels(64 * 64);
    auto context = QorPlatform::Graphics::GraphicsContext::WithPixels(pixels.data(), 64, 64, 1);
    context->SetRecording(true);
    // Clears the recording before each draw, so the count covers that one call.
    auto strokes = [&] {
        context->ClearRecording();
        grid->drawRect({{-500, -500}, {1000, 1000}}, kLayerGrid, *context);
        return context->Recording().size();
    };
    // Shows that the grid does draw with the starting settings. Without this, the zero counts
    // below would prove nothing.
    EXPECT_GT(strokes(), 0u);
    doc->setGridState(0);
    EXPECT_EQ(strokes(), 0u);
    // The grid state is switched back on first, so a grid size of 0 is the only reason left for an
    // empty result.
    doc->setGridState(5);
    AppKit::Application::Shared()->Defaults()->SetObject("gridSize", Value(0.0));
    EXPECT_EQ(strokes(), 0u);
    // Other layers draw nothing.
    AppKit::Application::Shared()->Defaults()->SetObject("gridSize", Value(5.0));
    context->ClearRecording();
    grid->drawRect({{-500, -500}, {1000, 1000}}, kLayerStitches, *context);
    EXPECT_TRUE(context->Recording().empty());
}

TEST_F(ModifyToolsTest, TheBackgroundFillsTheDirtyRectangleAndTilesATextureWhenThereIsOne)
{
    auto background = std::dynamic_pointer_cast<DrawBackgroundWithTextureTool>(doc->allTools()->drawTools()[3]);
    ASSERT_TRUE(background);
    std::vector<uint32_t> pixels(64 * 64);
    auto context = QorPlatform::Graphics::GraphicsContext::WithPixels(pixels.data(), 64, 64, 1);
    context->SetRecording(true);
    auto& settings = SharedData::configureSettings();
    // Returns a copy of the recording, so the textured result survives the clearing done by the
    // next draw.
    auto draw = [&] {
        context->ClearRecording();
        background->drawRect({{-100, -100}, {200, 200}}, kLayerBackground, *context);
        return context->Recording();
    };
    settings.CreateTextureImage();
    // Whether a texture can be made depends on the settings, so the check for extra operations is
    // made only when there is one. The plain fill must come first either way.
    const bool textured = settings.TextureImage() != nullptr;
    const auto withTexture = draw();
    ASSERT_FALSE(withTexture.empty());
    EXPECT_EQ(withTexture.front().kind, QorPlatform::Graphics::DrawOperation::Kind::FillRect);
    if (textured) {
        EXPECT_GT(withTexture.size(), 1u);
    }

    // A maker that returns nothing gives the case without a texture. It takes effect only when the
    // texture image is created again.
    QORConfigureSettingsBase::SetTexturePictureMaker([](const std::string&, const auto&, bool) { return nullptr; });
    settings.CreateTextureImage();
    const auto plain = draw();
    // The maker and the settings are shared beyond this test, so both are put back before the
    // ASSERT below, which could leave the test early.
    QORConfigureSettingsBase::SetTexturePictureMaker({});
    settings.CreateTextureImage();
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain.front().kind, QorPlatform::Graphics::DrawOperation::Kind::FillRect);
}

TEST_F(ModifyToolsTest, ReleasingOutsideAfterADragGivesTheDefaultCursor)
{
    auto view = doc->mainView();
    auto cross = AppKit::Cursor::Crosshair();
    // The crosshair serves as a marker: if it is still current after the release, the view did not
    // touch the cursor.
    cross->Set();
    AppKit::Event e;
    e.type = AppKit::EventType::LeftMouseUp;
    view->MouseUp(e);
    EXPECT_EQ(AppKit::Cursor::Current(), cross); // released inside: the tool's cursor stays
    view->MouseExited(e);
    // Set again after the exit, so that the arrow found below can only have come from MouseUp.
    cross->Set();
    view->MouseUp(e);
    EXPECT_EQ(AppKit::Cursor::Current(), AppKit::Cursor::Arrow());
    EXPECT_EQ(view->enteredExited(), 2);
}

TEST_F(ModifyToolsTest, ANewRealSizeCalibrationMovesTheZoomLimitsAtOnce)
{
    auto view = doc->mainView();
    auto& settings = SharedData::configureSettings();
    // Kept so that the shared settings can be put back at the end.
    const Value before = settings.RealSize();
    int zoomed = 0;
    // Counts only notifications about this view. The observer refers to local variables, so it
    // must be removed before the test ends; the checks in between are EXPECTs, which do not leave
    // the test.
    const auto token = Notifications::g_ViewDidZoomOrScroll.AddObserver([&](AppKit::View* v) { zoomed += v == view.get(); });
    settings.SetValueForKey(Value(int64_t(520)), "realSize");
    // Read after the change, because the limits must follow the new scale and not the old one.
    const float s = settings.RealSizeAsScale();
    EXPECT_FLOAT_EQ(view->ZoomMin(), kViewZoomMin / s);
    EXPECT_FLOAT_EQ(view->ZoomMax(), kViewZoomMax / s);
    EXPECT_GE(zoomed, 1);
    Notifications::g_ViewDidZoomOrScroll.RemoveObserver(token);
    settings.SetValueForKey(before, "realSize");
}

TEST_F(ModifyToolsTest, ARightClickTheToolLeavesOffersToFinishIt)
{
    auto& tools = *doc->allTools();
    tools.registerActionToolWithObj(Tool("insert", doc), 8507);
    doc->setCurrentToolFromMenuWithTag(8507, true);
    ASSERT_EQ(doc->currentToolTag(), 8507);
    // The tool has no rightMouseDown:, so the view's menu shows; Finish returns to selection.
    harness.AnswerContextMenu("Finish ");
    harness.RightClick(doc->mainView(), {100, 100});
    // Lets the work started by the click finish before the tag is read.
    harness.RunUntilIdle();
    EXPECT_EQ(doc->currentToolTag(), kToolSelectionRect);
}

TEST_F(ModifyToolsTest, TheCursorCatalogueMakesEachPictureOnceWithItsHotSpot)
{
    // Empties the catalogue so that cursors made by earlier tests are not reused here.
    Cursors::ResetForTesting();
    struct Case {
        const char* operation;
        const char* picture;
        double x, y;
    };
    // A pair in a picture name matches the expected hot spot: "(9-4)" means x 9, y 4. Pictures
    // without a pair are expected at 1, 1. Two operations may share a picture, as skewX and
    // leftRight do.
    const Case cases[] = {
        {"notPermitted", "Cursor_NotPermitted_(8-8)", 8, 8}, {"skewX", "Cursor_Left2Right_(9-4)", 9, 4},
        {"leftRight", "Cursor_Left2Right_(9-4)", 9, 4},      {"upDown", "Cursor_Top2Bottom_(4-9)", 4, 9},
        {"tr_bl", "Cursor_TopRight2BottomLeft_(7-6)", 7, 6}, {"zoom", "Cursor_Zoom_(3-3)", 3, 3},
        {"rotate", "Cursor_Rotate_(1-8)", 1, 8},             {"measurement", "Cursor_Measure", 1, 1},
        {"polygonSelectAdd", "Cursor_PointSelectAdd", 1, 1}, {"stitchPointToggleSelect", "Cursor_StitchPointToggleSelect", 1, 1},
        {"colorSelectSubtract", "Cursor_ColorSelectSubtract", 1, 1}, {"insertColor", "Cursor_InsertColor", 1, 1},
    };
    for (const Case& c : cases) {
        auto cursor = Cursors::Named(c.operation);
        ASSERT_TRUE(cursor) << c.operation;
        EXPECT_EQ(cursor->Name(), c.picture) << c.operation;
        EXPECT_EQ(cursor->HotSpot().x, c.x) << c.operation;
        EXPECT_EQ(cursor->HotSpot().y, c.y) << c.operation;
        ASSERT_TRUE(cursor->Image()) << c.operation;
        EXPECT_EQ(cursor->Image()->Size().width, 16) << c.operation;
        // A second lookup must return the same object, not an equal one made anew.
        EXPECT_EQ(Cursors::Named(c.operation), cursor) << c.operation;
    }
    EXPECT_EQ(Cursors::skewX(), Cursors::leftRight());
    EXPECT_EQ(Cursors::skewY(), Cursors::upDown());
    EXPECT_EQ(Cursors::rotateOrigin(), AppKit::Cursor::Crosshair());
    // The catalogue itself answers null for a name it does not know; the arrow comes from the
    // document's namedCursor, checked below.
    EXPECT_FALSE(Cursors::Named("defaultCursor"));

    // The tools ask the document by name; what the catalogue does not know is the arrow.
    EXPECT_EQ(doc->namedCursor("boxSelect"), Cursors::boxSelect());
    EXPECT_EQ(doc->namedCursor("rotateOrigin"), AppKit::Cursor::Crosshair());
    for (const char* other : {"defaultCursor", "", "nothing", "Cursor_Pen"})
        EXPECT_EQ(doc->namedCursor(other), AppKit::Cursor::Arrow()) << other;
}

TEST_F(ModifyToolsTest, ACursorWithoutItsPictureIsTheArrowLookedForOnce)
{
    int loads = 0;
    // Stands in for a picture that cannot be loaded and counts the attempts.
    Cursors::ResetForTesting([&loads](const std::string&) {
        ++loads;
        return std::shared_ptr<QorPlatform::Graphics::Image>();
    });
    EXPECT_EQ(Cursors::insertTrim(), AppKit::Cursor::Arrow());
    EXPECT_EQ(Cursors::insertTrim(), AppKit::Cursor::Arrow());
    EXPECT_EQ(doc->namedCursor("insertTrim"), AppKit::Cursor::Arrow());
    // Three requests, two direct and one through the document, cause one load, so the failure is
    // remembered as well as a success would be.
    EXPECT_EQ(loads, 1);
    // Drops the loader, which refers to the local counter, and the remembered failure with it, so
    // the real picture is found next.
    Cursors::ResetForTesting();
    EXPECT_NE(Cursors::insertTrim(), AppKit::Cursor::Arrow());
}

TEST_F(ModifyToolsTest, AFactoidAsksOncePerEventAndEveryTimeWithoutOne)
{
    auto content = doc->WindowForSheet()->ContentView();
    auto view = std::make_shared<FactAskingView>(content->Bounds());
    content->AddSubview(view);
    harness.MouseDownAt(view, {20, 20});
    // Moves the time on, so the second press comes later than the first.
    harness.Advance(0.01);
    harness.MouseDownAt(view, {30, 30});
    // Each press asks three times but runs the callback once, giving 1, 1, 1 and then 2, 2, 2.
    // Asking every time would give 1 to 6.
    EXPECT_EQ(view->answers, (std::vector<int>{1, 1, 1, 2, 2, 2}));
    // Outside an event the callback answers each time and nothing is kept.
    view->answers.clear();
    EXPECT_EQ(view->factoid.GetFact([] { return static_cast<signed char>(7); }), 7);
    EXPECT_EQ(view->factoid.GetFact([] { return static_cast<signed char>(8); }), 8);
    // The kept fact is still the 2 from the last press; neither 7 nor 8 replaced it.
    EXPECT_EQ(view->factoid.fact, 2);
    view->RemoveFromSuperview();
}
