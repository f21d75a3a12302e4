/*
 * Drives the crop tool through real mouse events on a headless window and checks its rectangle,
 * corners, handles, cursors and drawing against worked-out numbers. A page object stands behind
 * the tool as its delegate: it gives the picture's size, the selection kind and the ratio, and
 * records what the tool calls back. The fixture builds page, tool, window and view in that order,
 * loads a picture and then wipes the records, so each test counts calls from zero. Expected values
 * are in image points with y running down, while handles and direct calls into the tool use
 * coordinates measured from the picture's centre.
 */
#include "SkeinhubUI1/Assistants/Crop/CropPageToolLogic.h"

#include "Platform/AppKit/Cursor.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Pickers/tests/TwoBandPicture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace QorPlatform;
using Foundation::MakeRect;
using Foundation::Point;
using Foundation::Rect;
using Foundation::Size;
using Kind = Graphics::DrawOperation::Kind;

// The sides differ, so a result that swaps width and height can't pass by chance.
constexpr double kW = 200, kH = 100;

// The rotate-and-crop page as the tool sees it: its answers, and what it heard.
struct FakeCropPage : CropPageToolLogicDelegate {
    // The tool takes the picture's size from here and not from the image it is handed, so a test
    // that changes the picture must change this field first.
    Size size{kW, kH};
    bool rectangular = true, fixed = false;
    std::pair<float, float> ratio{1, 1};
    int crops = 0, perspectives = 0;
    std::vector<Rect> cropRects, perspectiveRects;
    std::vector<int> selectAll, selectAutomatic;
    // What the page's automatic selection picks, applied through the tool as a page does.
    CropPageToolLogic* tool = nullptr;
    // Well inside the picture and unlike the rectangles the tests set by hand, so seeing it in the
    // tool proves the automatic path ran.
    Rect automatic = MakeRect(20, 10, 60, 40);

    Size imageSize() override { return size; }
    bool rectangularSelection() override { return rectangular; }
    bool cropToFixedOrientation() override { return fixed; }
    std::pair<float, float> cropRatioWH() override { return ratio; }
    void updateCrop() override { ++crops; }
    void updatePerspective() override { ++perspectives; }
    void cropRectIsUpdated(Rect r) override { cropRects.push_back(r); }
    void perspectiveRectIsUpdated(Rect r) override { perspectiveRects.push_back(r); }
    // Recorded without answering. A whole-picture rectangle seen in these tests therefore comes
    // from the tool itself and not from the page.
    void performSelectAll(int scope) override { selectAll.push_back(scope); }
    // With a tool set, this calls back into it while the tool's own call is still running, and the
    // tool then reports the new rectangle and corners to this same page. With no tool set, the
    // request is just recorded.
    void performSelectAutomatic(int scope) override
    {
        selectAutomatic.push_back(scope);
        if (tool)
            tool->selectAllOrAuto_setCropRect(automatic, scope);
    }
};

std::shared_ptr<Graphics::Image> Picture(uint32_t w, uint32_t h)
{
    auto picture = QorTest::TwoBandPicture(w, h);
    // A non-fatal check, because the fatal ones can't be used in a function that returns a value.
    // A null picture is still handed on after the failure is noted.
    EXPECT_TRUE(picture);
    return picture;
}

// The default tolerance suits expected values written to five decimals, such as 17.63932; handle
// tests pass a tighter one. A NaN on either side fails, since it is near nothing.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what, double tolerance = 1e-3)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, tolerance) << what;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, tolerance) << what;
    EXPECT_NEAR(actual.size.width, expected.size.width, tolerance) << what;
    EXPECT_NEAR(actual.size.height, expected.size.height, tolerance) << what;
}

// Holds one set of window, view, tool and page. Tests change the page's public fields directly to
// switch the selection kind, ratio or size, and the tool sees the change when it next asks.
class CropTool : public AppKit::Headless::HeadlessTest {
protected:
    void SetUp() override { Show(Size{400, 300}); }
    // A window of that size whose tool view shows a kW x kH picture under a new tool,
    // which selected it whole.
    void Show(Size size)
    {
        // Tool and page are replaced together, so neither selection nor records carry over from an
        // earlier Show. The delegate must be in place before ShowTool, because loading a picture
        // makes the tool ask the page for its size and for a selection.
        tool = Foundation::Make<CropPageToolLogic>();
        page = std::make_shared<FakeCropPage>();
        tool->setDelegate(page);
        ShowTool(size);
    }
    // The tool on the tool view of a new window.
    void ShowTool(Size size)
    {
        // Keeps the present tool and page, so a selection made in an earlier window goes on into
        // the new one if it still fits the picture.
        window = Foundation::Make<AppKit::Window>(MakeRect(0, 0, size.width, size.height));
        view = QORZoomView::Make<QorToolView>(MakeRect(0, 0, size.width, size.height));
        window->SetContentView(view);
        window->MakeKeyAndOrderFront();
        view->AwakeFromLayout();
        tool->setToolView(view);
        tool->setCropModeAll();
        tool->setDataForNewSourceImage(Picture(uint32_t(kW), uint32_t(kH)));
        // Loading the picture has already made the tool call the page; without this the tests'
        // exact counts would start too high.
        Forget();
    }
    // Clears the records alone. Size, ratio, selection kind and the tool pointer stay as the last
    // case left them, so table rows that depend on one set it themselves.
    void Forget()
    {
        page->crops = page->perspectives = 0;
        page->cropRects.clear();
        page->perspectiveRects.clear();
        page->selectAll.clear();
        page->selectAutomatic.clear();
    }
    // An image point as a point of the view's bounds.
    Point ToView(Point image) const
    {
        // The picture's centre lies on the centre of the view's bounds. In the 400 x 300 view,
        // image point (50, 20) becomes (50 - 100 + 200, 20 - 50 + 150) = (150, 120). Bounds and
        // size are read at each call, so the result follows a new view or picture.
        const Size b = view->Bounds().size, s = page->size;
        return {image.x - s.width / 2 + b.width / 2, image.y - s.height / 2 + b.height / 2};
    }
    // For calling the tool directly, without an event going through the window. The first point is
    // the image point less the picture's centre, so (50, 20) gives (-50, -30); the second is left
    // at zero.
    QorToolViewPointPair PairAt(Point image) const
    {
        const Size s = page->size;
        return {Point{image.x - s.width / 2, image.y - s.height / 2}, Point{}};
    }
    void Drag(Point from, const std::vector<Point>& path)
    {
        harness.MouseDownAt(view, ToView(from));
        for (const Point& p : path)
            harness.MouseDragTo(view, ToView(p));
        harness.MouseUpAt(view, ToView(path.empty() ? from : path.back()));
    }
    // What the last full redraw drew after the picture (the tool's layer).
    std::vector<Graphics::DrawOperation> ToolLayer()
    {
        // Recording has to be on before the redraw, or there would be nothing to read back.
        window->SetRecording(true);
        window->Display();
        std::vector<Graphics::DrawOperation> out;
        bool afterPicture = false;
        for (const auto& op : window->LastRecording()) {
            if (afterPicture)
                out.push_back(op);
            // Updated after the push, so the picture's own operation is left out and the list
            // starts with the one that follows it. If no picture is drawn, the list is empty.
            afterPicture = afterPicture || op.kind == Kind::Image;
        }
        return out;
    }

    std::shared_ptr<AppKit::Window> window;
    std::shared_ptr<QorToolView> view;
    std::shared_ptr<CropPageToolLogic> tool;
    std::shared_ptr<FakeCropPage> page;
};

TEST_F(CropTool, NewPictureOfANewSizeSelectsTheWholePicture)
{
    // Set up with mode 2: the page was asked for its whole-picture selection, and the
    // empty rectangle reset to the picture.
    EXPECT_EQ(tool->cropRotateMode(), eCropRotateModeAll);
    ExpectRect(tool->cropRect(), MakeRect(0, 0, kW, kH), "whole picture");
    // The document is 10 larger than the picture on each axis whatever its size: 210 x 110 here,
    // and 130 x 70 for the smaller picture below.
    EXPECT_EQ(view->DocumentSize(), (Size{kW + 10, kH + 10}));
    EXPECT_EQ(view->delegate().get(), static_cast<QorToolViewDelegate*>(tool.get()));
    // Corners run round the picture: top-left, top-right, bottom-right, bottom-left. The crop
    // corner handles are ordered differently, with bottom-left before bottom-right, so an index
    // can't be carried from one to the other.
    const CropPerspectivePoints whole{Point{0, 0}, Point{kW, 0}, Point{kW, kH}, Point{0, kH}};
    EXPECT_EQ(tool->perspectivePoints(), whole);

    // A smaller picture no longer holds the user's rectangle.
    tool->setCropModeManual();
    // This fits the 200 x 100 picture but reaches x = 160 and y = 90, outside 120 x 60. The tool
    // then gives up manual mode as well as the rectangle.
    tool->setCropRect(MakeRect(10, 10, 150, 80));
    page->size = Size{120, 60};
    tool->setDataForNewSourceImage(Picture(120, 60));
    EXPECT_EQ(tool->cropRotateMode(), eCropRotateModeAll);
    ExpectRect(tool->cropRect(), MakeRect(0, 0, 120, 60), "smaller picture");
    // Exactly one report since setup also shows that setCropRect above told the page nothing; the
    // report comes from loading the picture.
    ASSERT_EQ(page->cropRects.size(), 1u);
    ASSERT_EQ(page->perspectiveRects.size(), 1u);
    ExpectRect(page->perspectiveRects[0], MakeRect(0, 0, 120, 60), "corners told");
    EXPECT_EQ(view->DocumentSize(), (Size{130, 70}));
}

TEST_F(CropTool, EachModeTreatsANewPictureItsWay)
{
    // Three corners leave the picture, each differently: one on both axes, one on x and one on y.
    // Clamping works per axis, so (250, 10) becomes (200, 10) and keeps its y, while (5, 90) is
    // untouched.
    const CropPerspectivePoints outside{Point{-20, -5}, Point{250, 10}, Point{190, 140}, Point{5, 90}};
    const CropPerspectivePoints clamped{Point{0, 0}, Point{kW, 10}, Point{190, kH}, Point{5, 90}};
    const struct {
        int mode;
        int automatic, all;
        Rect rect;
        bool cornersClamped;
    } cases[] = {
        // The page's automatic selection arrives through selectAllOrAuto_setCropRect.
        {eCropRotateModeAutomatic, 1, 0, MakeRect(20, 10, 60, 40), true},
        {eCropRotateModeAll, 0, 1, MakeRect(30, 20, 50, 40), true},
        // The user's rectangle and corners survive while the rectangle fits.
        {eCropRotateModeManual, 0, 0, MakeRect(30, 20, 50, 40), false},
    };
    // Without this the automatic request would only be recorded and the first row would keep the
    // rectangle set by hand.
    page->tool = tool.get();
    for (const auto& c : cases) {
        Forget();
        // Rectangle and corners are set again for each row, because the row before may have
        // replaced or clamped them.
        tool->setCropRect(MakeRect(30, 20, 50, 40));
        tool->setPerspectivePoints(outside);
        c.mode == eCropRotateModeAutomatic ? tool->setCropModeAutomatic()
        : c.mode == eCropRotateModeAll     ? tool->setCropModeAll()
                                           : tool->setCropModeManual();
        tool->setDataForNewSourceImage(Picture(uint32_t(kW), uint32_t(kH)));
        EXPECT_EQ(tool->cropRotateMode(), c.mode) << c.mode;
        // Compares against a list of as many zeros as calls expected, so one check covers both the
        // number of calls and that each passed scope 0.
        EXPECT_EQ(page->selectAutomatic, std::vector<int>(size_t(c.automatic), 0)) << c.mode;
        EXPECT_EQ(page->selectAll, std::vector<int>(size_t(c.all), 0)) << c.mode;
        // In whole-picture mode the rectangle stays (30, 20, 50, 40): the page was asked but did
        // not answer, and the tool resets a rectangle itself only when it is empty or no longer
        // fits.
        ExpectRect(tool->cropRect(), c.rect, "mode " + std::to_string(c.mode));
        // Automatic mode is left out because scope 0 also replaces the corners with those of the
        // automatic rectangle, so neither list would match.
        if (c.mode != eCropRotateModeAutomatic) {
            EXPECT_EQ(tool->perspectivePoints(), c.cornersClamped ? clamped : outside) << c.mode;
        }
    }
}

TEST_F(CropTool, HandlesAreLaidOutInOrderAtTheSizeOfTheScreen)
{
    tool->setCropRect(MakeRect(50, 20, 100, 60));
    tool->setPerspectivePoints({Point{10, 10}, Point{190, 5}, Point{180, 95}, Point{20, 90}});
    for (const float zoom : {1.0f, 2.5f}) {
        view->setModeToZoomScale();
        view->ZoomSet(zoom, true);
        // The zoom is read back from the view and used for the sizes below, so the expected
        // rectangles rest on the scale in force and not on the one asked for.
        const double z = view->vtvCurrentZoomScale();
        ASSERT_NEAR(z, zoom, 1e-4);
        // Centred coordinates: the crop rectangle is (-50, -30, 100, 60).
        const double c = 5 / z, e = 8 / z, m = 4 / z;
        // Sizes are divided by the zoom so that handles keep their size on screen. At zoom 1 a
        // corner is 10 wide in image points; at 2.5 the half side is 5 / 2.5 = 2, so it is 4 wide
        // and still 10 on screen. Edge strips are 16 thick, and the move area is inset by 4.
        // Orders 8 to 11 are missing here because the perspective corners have them.
        const struct {
            ECropHandle handle;
            int order, kind;
            Rect rect;
        } rectangular[] = {
            {eCropHandleTopLeft, 0, 1, MakeRect(-50 - c, -30 - c, 2 * c, 2 * c)},
            {eCropHandleTopRight, 1, 1, MakeRect(50 - c, -30 - c, 2 * c, 2 * c)},
            {eCropHandleBottomLeft, 2, 1, MakeRect(-50 - c, 30 - c, 2 * c, 2 * c)},
            {eCropHandleBottomRight, 3, 1, MakeRect(50 - c, 30 - c, 2 * c, 2 * c)},
            {eCropHandleTop, 4, 0, MakeRect(-50, -30 - e, 100, 2 * e)},
            {eCropHandleBottom, 5, 0, MakeRect(-50, 30 - e, 100, 2 * e)},
            {eCropHandleLeft, 6, 0, MakeRect(-50 - e, -30, 2 * e, 60)},
            {eCropHandleRight, 7, 0, MakeRect(50 - e, -30, 2 * e, 60)},
            {eCropHandleMove, 12, 0, MakeRect(-50 + m, -30 + m, 100 - 2 * m, 60 - 2 * m)},
        };
        page->rectangular = true;
        auto handles = tool->rectsForHandles();
        ASSERT_EQ(handles.size(), std::size(rectangular));
        for (size_t i = 0; i < handles.size(); ++i) {
            EXPECT_EQ(handles[i].handle, rectangular[i].handle) << i;
            EXPECT_EQ(handles[i].order, rectangular[i].order) << i;
            EXPECT_EQ(handles[i].kind, rectangular[i].kind) << i;
            // Rows are compared by position, so the sequence of the list is checked along with
            // each entry.
            ExpectRect(handles[i].rect, rectangular[i].rect, "handle " + std::to_string(i), 1e-5);
        }
        // Perspective mode: the four corners alone, around the corners less the centre.
        page->rectangular = false;
        handles = tool->rectsForHandles();
        // The corners set above less (100, 50): (190, 5) becomes (90, -45).
        const Point centred[] = {{-90, -40}, {90, -45}, {80, 45}, {-80, 40}};
        ASSERT_EQ(handles.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            // Relies on the four perspective handles having consecutive values, in the same order
            // as the corners.
            EXPECT_EQ(handles[size_t(i)].handle, ECropHandle(eCropHandlePerspective0 + i));
            EXPECT_EQ(handles[size_t(i)].order, 8 + i);
            EXPECT_EQ(handles[size_t(i)].kind, eCropHandleKindPerspective);
            ExpectRect(handles[size_t(i)].rect, MakeRect(centred[i].x - c, centred[i].y - c, 2 * c, 2 * c),
                       "corner " + std::to_string(i), 1e-5);
        }
    }
}

TEST_F(CropTool, RectangleDragScripts)
{
    // The ratio is 5:3 here and 3:2 below, so neither already has a ratio the fixed rows ask for,
    // and a pass means the tool reshaped it.
    const Rect start = MakeRect(50, 20, 100, 60); // right 150, bottom 80
    const Rect small = MakeRect(50, 20, 60, 40);  // right 110, bottom 60
    // Two fixed-ratio rows traced. Corner: 60 x 40 dragged to (120, 60) is 70 x 40, and 2:1 widens
    // it to 80 x 40 with the top-left corner held. Right edge: dragged to x = 150 it is 100 x 40,
    // area 4000, so the width is sqrt(4000 * 2) = 89.44 and the height 44.72; centred on y = 40,
    // the top lands at 17.64.
    const struct {
        const char* what;
        Rect start;
        bool fixed;
        std::pair<float, float> ratio;
        Point from;
        std::vector<Point> path;
        ECropHandle grabbed;
        Rect expected;
    } cases[] = {
        {"top-left past the opposite corner stops a pixel short", start, false, {1, 1}, {50, 20}, {{160, 90}},
         eCropHandleTopLeft, MakeRect(149, 79, 1, 1)},
        {"bottom-right past the opposite corner stops a pixel short", start, false, {1, 1}, {150, 80}, {{10, 5}},
         eCropHandleBottomRight, MakeRect(50, 20, 1, 1)},
        {"top-right outside the picture snaps to W and 0", start, false, {1, 1}, {150, 20}, {{250, -30}},
         eCropHandleTopRight, MakeRect(50, 0, 150, 80)},
        {"bottom-left outside the picture snaps to 0 and H", start, false, {1, 1}, {50, 80}, {{-40, 130}},
         eCropHandleBottomLeft, MakeRect(0, 20, 150, 80)},
        {"left edge outside snaps to 0", start, false, {1, 1}, {50, 50}, {{-5, 70}}, eCropHandleLeft,
         MakeRect(0, 20, 150, 60)},
        {"top edge outside snaps to 0", start, false, {1, 1}, {100, 20}, {{100, -10}}, eCropHandleTop,
         MakeRect(50, 0, 100, 80)},
        {"right edge outside snaps to W", start, false, {1, 1}, {150, 50}, {{300, 50}}, eCropHandleRight,
         MakeRect(50, 20, 150, 60)},
        {"bottom edge past the top stops a pixel short", start, false, {1, 1}, {100, 80}, {{100, 10}},
         eCropHandleBottom, MakeRect(50, 20, 100, 1)},
        {"a corner dragged in steps", start, false, {1, 1}, {150, 80}, {{160, 85}, {170, 90}},
         eCropHandleBottomRight, MakeRect(50, 20, 120, 70)},
        {"moving stops at the border with the size kept", start, false, {1, 1}, {100, 50}, {{200, 50}},
         eCropHandleMove, MakeRect(100, 20, 100, 60)},
        {"moving past the first corner stops at 0, 0", start, false, {1, 1}, {100, 50}, {{-100, -100}},
         eCropHandleMove, MakeRect(0, 0, 100, 60)},
        {"moving back comes off the border at once", start, false, {1, 1}, {100, 50}, {{200, 50}, {180, 50}},
         eCropHandleMove, MakeRect(80, 20, 100, 60)},
        {"moving ignores the ratio", start, true, {1, 1}, {100, 50}, {{90, 45}}, eCropHandleMove,
         MakeRect(40, 15, 100, 60)},
        // Fixed ratio: corners grow the rectangle to the ratio about the opposite corner.
        {"a corner grows wider to 2:1", small, true, {2, 1}, {110, 60}, {{120, 60}}, eCropHandleBottomRight,
         MakeRect(50, 20, 80, 40)},
        {"the top-left corner grows about the bottom-right one", small, true, {1, 1}, {50, 20}, {{60, 30}},
         eCropHandleTopLeft, MakeRect(60, 10, 50, 50)},
        {"a corner too high for the picture is scaled down and moved back", start, true, {1, 1}, {150, 80},
         {{170, 90}}, eCropHandleBottomRight, MakeRect(50, 0, 100, 100)},
        // Edges keep the area, about the middle of the opposite edge.
        {"the right edge keeps the area", small, true, {2, 1}, {110, 40}, {{150, 40}}, eCropHandleRight,
         MakeRect(50, 17.63932, 89.44272, 44.72136)},
        {"the bottom edge keeps the area and is moved back inside", start, true, {1, 1}, {100, 80}, {{100, 100}},
         eCropHandleBottom, MakeRect(55.27864, 10.55728, 89.44272, 89.44272)},
    };
    for (const auto& c : cases) {
        Forget();
        page->fixed = c.fixed;
        page->ratio = c.ratio;
        // Starting outside manual mode makes the later mode check meaningful: the drag itself must
        // have switched it.
        tool->setCropModeAll();
        tool->setCropRect(c.start);
        harness.MouseDownAt(view, ToView(c.from));
        // A fatal check, since the next line reads the value and an empty optional must not be
        // read.
        ASSERT_TRUE(tool->hitHandle().has_value()) << c.what;
        EXPECT_EQ(*tool->hitHandle(), c.grabbed) << c.what;
        // Steps build on the rectangle as clamped so far. In the row that moves back, the first
        // step stops at x = 100, and the second, 20 to the left, gives 80 at once; measuring from
        // the press would give 50 + 80 = 130 and stay stuck at the border.
        for (const Point& p : c.path)
            harness.MouseDragTo(view, ToView(p));
        harness.MouseUpAt(view, ToView(c.path.back()));
        ExpectRect(tool->cropRect(), c.expected, c.what);
        EXPECT_GE(tool->cropRect().size.width, 1) << c.what;
        EXPECT_GE(tool->cropRect().size.height, 1) << c.what;
        EXPECT_EQ(tool->cropRotateMode(), eCropRotateModeManual) << c.what;
        // One update per dragged event and none for the press or the release.
        EXPECT_EQ(page->crops, int(c.path.size())) << c.what;
        EXPECT_EQ(page->perspectives, 0) << c.what;
        EXPECT_FALSE(tool->hitHandle().has_value()) << c.what;
        // Moving is left out because it keeps the size: 100 x 60 stays 5:3 even with a fixed ratio
        // of 1:1.
        if (c.fixed && c.grabbed != eCropHandleMove) {
            const Rect r = tool->cropRect();
            EXPECT_NEAR(r.size.width / r.size.height, double(c.ratio.first) / c.ratio.second, 1e-4) << c.what;
        }
    }
}

TEST_F(CropTool, PerspectiveCornersFollowTheMouseInsideThePicture)
{
    page->rectangular = false;
    const CropPerspectivePoints corners{Point{20, 10}, Point{180, 15}, Point{170, 90}, Point{30, 85}};
    // Each axis is clamped by itself, so (260, -1) goes to (200, 0), onto the picture's top-right
    // corner.
    const struct {
        int corner;
        Point to;
        Point expected;
    } cases[] = {
        {0, {-30, -20}, {0, 0}}, {1, {260, -1}, {kW, 0}}, {2, {205, 130}, {kW, kH}}, {3, {-1, 150}, {0, kH}},
        // Inside: rounded to whole pixels.
        {2, {120.4, 60.6}, {120, 61}},
    };
    for (const auto& c : cases) {
        Forget();
        tool->setCropModeAll();
        tool->setPerspectivePoints(corners);
        // The rectangle is still the whole picture from setup, so its handles are there to be
        // moved if the tool grabbed the wrong kind.
        const Rect before = tool->cropRect();
        harness.MouseDownAt(view, ToView(corners[size_t(c.corner)]));
        ASSERT_TRUE(tool->hitHandle().has_value()) << c.corner;
        EXPECT_EQ(*tool->hitHandle(), ECropHandle(eCropHandlePerspective0 + c.corner));
        harness.MouseDragTo(view, ToView(c.to));
        harness.MouseUpAt(view, ToView(c.to));
        // One corner is replaced in a copy of the start, so the loop below also checks that the
        // other three did not move.
        CropPerspectivePoints expected = corners;
        expected[size_t(c.corner)] = c.expected;
        const auto got = tool->perspectivePoints();
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(got[i].x, expected[i].x, 1e-9) << c.corner << " " << i;
            EXPECT_NEAR(got[i].y, expected[i].y, 1e-9) << c.corner << " " << i;
        }
        EXPECT_EQ(page->perspectives, 1);
        EXPECT_EQ(page->crops, 0);
        // Corners leave the mode and the rectangle alone.
        EXPECT_EQ(tool->cropRotateMode(), eCropRotateModeAll);
        EXPECT_EQ(tool->cropRect(), before);
    }
}

TEST_F(CropTool, OnlyTheHandlesOfTheSelectionKindReact)
{
    tool->setCropRect(MakeRect(50, 20, 100, 60));
    tool->setPerspectivePoints({Point{10, 10}, Point{190, 10}, Point{190, 90}, Point{10, 90}});
    // The perspective corners lie outside the crop rectangle and its edge strips, so each point
    // belongs to one kind of handle at most. The last point, x = 5, is well left of the strip
    // around x = 50, which starts at 42.
    const struct {
        bool rectangular;
        Point at;
        bool grabs;
    } cases[] = {
        {true, {10, 10}, false},  // a perspective corner in rectangle mode
        {true, {150, 80}, true},  // the crop corner
        {false, {150, 80}, false}, // the crop corner in perspective mode
        {false, {100, 50}, false}, // the inside in perspective mode
        {false, {190, 90}, true},
        {true, {5, 50}, false}, // outside every handle
    };
    for (const auto& c : cases) {
        page->rectangular = c.rectangular;
        harness.MouseDownAt(view, ToView(c.at));
        // Must be read between press and release, because the release clears the grabbed handle.
        EXPECT_EQ(tool->hitHandle().has_value(), c.grabs) << c.at.x << "," << c.at.y;
        harness.MouseUpAt(view, ToView(c.at));
    }
}

TEST_F(CropTool, EachHandleShowsItsCursor)
{
    tool->setCropRect(MakeRect(50, 20, 100, 60));
    tool->setPerspectivePoints({Point{10, 10}, Point{190, 10}, Point{190, 90}, Point{10, 90}});
    // Opposite corners share a diagonal, so two names serve four corners in either selection kind.
    const std::string tlbr = "Cursor_TopLeft2BottomRight", trbl = "Cursor_TopRight2BottomLeft";
    const struct {
        bool rectangular;
        Point at;
        std::string cursor;
    } cases[] = {
        // Corners overlap the edge strips and the move area: the corner's cursor shows.
        {true, {50, 20}, tlbr}, {true, {150, 20}, trbl}, {true, {50, 80}, trbl}, {true, {150, 80}, tlbr},
        {true, {50, 50}, "ResizeLeftRight"}, {true, {100, 20}, "ResizeUpDown"},
        {true, {150, 50}, "ResizeLeftRight"}, {true, {100, 80}, "ResizeUpDown"}, {true, {100, 50}, "OpenHand"},
        {false, {10, 10}, tlbr}, {false, {190, 10}, trbl}, {false, {190, 90}, tlbr}, {false, {10, 90}, trbl},
    };
    for (const auto& c : cases) {
        page->rectangular = c.rectangular;
        // The page's flag is a plain field that tells the view nothing. Without this, the cursor
        // areas laid out for the previous kind could still be in use.
        view->invalidateCursorRects();
        harness.MoveMouseTo(view, ToView(c.at));
        EXPECT_EQ(harness.CurrentCursorName(), c.cursor) << c.at.x << "," << c.at.y;
    }
    // The diagonal cursors are the library's pictures with their hot spot, made once.
    for (const ECropHandle h : {eCropHandleTopLeft, eCropHandleTopRight}) {
        const auto cursor = CropPageToolLogic::cursorForHandle(h);
        ASSERT_NE(cursor->Image(), nullptr) << cursor->Name();
        EXPECT_EQ(cursor->HotSpot(), (Point{9, 9}));
        // Asking again must give the same cursor and not an equal copy.
        EXPECT_EQ(CropPageToolLogic::cursorForHandle(h), cursor);
    }
    // Perspective corner 2 is the bottom-right one, since those corners run round the picture, so
    // it shares the cursor of the bottom-right crop handle.
    EXPECT_EQ(CropPageToolLogic::cursorForHandle(eCropHandleBottomRight),
              CropPageToolLogic::cursorForHandle(eCropHandlePerspective2));
}

TEST_F(CropTool, ChosenRectanglesAreClampedIntoThePicture)
{
    const double nan = std::nan("");
    // The steps are to straighten, give at least one pixel, then move inside. Inverted: 150 - 100
    // = 50 and 80 - 60 = 20 become the origin. Too far out: x = 200 - 50 = 150 and y = 100 - 40 =
    // 60. At 1:1, 400 x 300 about its centre (200, 150) shrinks to 100 x 100 at (150, 100), then
    // moves to (100, 0).
    const struct {
        const char* what;
        Rect chosen;
        bool fixed;
        Rect expected;
    } cases[] = {
        {"inside", MakeRect(10, 20, 30, 40), false, MakeRect(10, 20, 30, 40)},
        {"beyond the far corner", MakeRect(300, 200, 50, 40), false, MakeRect(150, 60, 50, 40)},
        {"before the first corner", MakeRect(-50, -50, 100, 60), false, MakeRect(0, 0, 100, 60)},
        {"inverted", MakeRect(150, 80, -100, -60), false, MakeRect(50, 20, 100, 60)},
        {"of zero size", MakeRect(30, 40, 0, 0), false, MakeRect(30, 40, 1, 1)},
        {"thinner than a pixel", MakeRect(30, 40, 0.25, 5), false, MakeRect(30, 40, 1, 5)},
        {"not a number", MakeRect(nan, 10, nan, 30), false, MakeRect(0, 10, 1, 30)},
        // The platform's rule: larger than the picture starts at 0 and sticks out.
        {"larger than the picture", MakeRect(-10, -10, 400, 300), false, MakeRect(0, 0, 400, 300)},
        // With a ratio it is scaled into the picture about its centre, then moved inside.
        {"larger, at a fixed ratio", MakeRect(0, 0, 400, 300), true, MakeRect(100, 0, 100, 100)},
        {"of zero size, at a fixed ratio", MakeRect(30, 40, 0, 0), true, MakeRect(30, 40, 1, 1)},
    };
    for (const auto& c : cases) {
        Forget();
        page->fixed = c.fixed;
        tool->selectAllOrAuto_setCropRect(c.chosen, 0);
        ExpectRect(tool->cropRect(), c.expected, c.what);
        ASSERT_EQ(page->cropRects.size(), 1u) << c.what;
        ASSERT_EQ(page->perspectiveRects.size(), 1u) << c.what;
        // Compared exactly: the page must hear the clamped rectangle and not the one that was
        // chosen.
        EXPECT_EQ(page->cropRects[0], tool->cropRect()) << c.what;
        const Rect r = tool->cropRect();
        // The corners come from the clamped rectangle too, even where it sticks out of the
        // picture: for 400 x 300 the far corner is (400, 300).
        const CropPerspectivePoints corners{Point{r.MinX(), r.MinY()}, Point{r.MaxX(), r.MinY()},
                                            Point{r.MaxX(), r.MaxY()}, Point{r.MinX(), r.MaxY()}};
        EXPECT_EQ(tool->perspectivePoints(), corners) << c.what;
    }

    // A drag from a rectangle set inverted or empty still keeps a pixel.
    for (const Rect& set : {MakeRect(150, 80, -100, -60), MakeRect(100, 50, 0, 0)}) {
        tool->setCropRect(set);
        // Called on the tool directly. (100, 50) is the middle of the inverted rectangle and the
        // place of the empty one, so both can be grabbed; the drag then goes far outside on both
        // axes.
        tool->handleMouseDownFromView(*view, PairAt({100, 50}));
        ASSERT_TRUE(tool->hitHandle().has_value());
        tool->handleMouseDraggedFromView(*view, PairAt({-20, 500}));
        EXPECT_GE(tool->cropRect().size.width, 1);
        EXPECT_GE(tool->cropRect().size.height, 1);
        tool->mouseUpFromView(*view, PairAt({-20, 500}));
    }
}

TEST_F(CropTool, APictureSizeThatIsNoSizeLeavesAOnePixelSelection)
{
    // A side that is not a usable size counts as 0; the selection keeps a pixel.
    const struct {
        Size size;
        Rect selection;
    } cases[] = {{{0, 0}, MakeRect(0, 0, 1, 1)},
                 {{std::nan(""), 50}, MakeRect(0, 0, 1, 50)},
                 {{-20, -10}, MakeRect(0, 0, 1, 1)},
                 {{HUGE_VAL, 10}, MakeRect(0, 0, 1, 10)}};
    for (const auto& [size, selection] : cases) {
        page->size = size;
        tool->setCropModeManual();
        tool->setCropRect(MakeRect(10, 10, 50, 50));
        // A null picture is accepted, as the size comes from the page. The rectangle above fits
        // none of these sizes, which is why manual mode falls back to the whole picture.
        tool->setDataForNewSourceImage(nullptr);
        EXPECT_EQ(tool->cropRotateMode(), eCropRotateModeAll) << size.width;
        EXPECT_EQ(tool->cropRect(), selection) << size.width;
        for (const CropHandle& h : tool->rectsForHandles())
            EXPECT_TRUE(std::isfinite(h.rect.origin.x) && std::isfinite(h.rect.size.width)) << size.width;
        // Written out instead of using PairAt, which would subtract half the page's size and turn
        // NaN or infinity into the mouse position. With an unusable side counted as 0, this point
        // lies inside each of the selections.
        tool->handleMouseDownFromView(*view, {Point{0.5, 0.5}, Point{}});
        tool->handleMouseDraggedFromView(*view, {Point{40, 40}, Point{}});
        EXPECT_GE(tool->cropRect().size.width, 1) << size.width;
        EXPECT_GE(tool->cropRect().size.height, 1) << size.width;
        tool->mouseUpFromView(*view, {});
        // The redraw has to finish with such a size; what it drew is not looked at.
        EXPECT_NO_FATAL_FAILURE(ToolLayer());
    }
}

TEST_F(CropTool, ScopeChoosesTheRectangleTheCornersOrBoth)
{
    const Rect chosen = MakeRect(20, 10, 60, 40);
    const CropPerspectivePoints before{Point{1, 1}, Point{2, 1}, Point{2, 2}, Point{1, 2}};
    const CropPerspectivePoints after{Point{20, 10}, Point{80, 10}, Point{80, 50}, Point{20, 50}};
    const struct {
        int scope;
        bool rect, corners;
    } cases[] = {{0, true, true}, {1, true, false}, {2, false, true}, {3, false, false}, {-1, false, false}};
    // Scope 0 sets both, 1 the rectangle and 2 the corners. Another value, negative ones included,
    // changes nothing and reports nothing.
    for (const auto& c : cases) {
        Forget();
        const Rect old = MakeRect(5, 5, 10, 10);
        tool->setCropRect(old);
        tool->setPerspectivePoints(before);
        tool->selectAllOrAuto_setCropRect(chosen, c.scope);
        EXPECT_EQ(tool->cropRect(), c.rect ? chosen : old) << c.scope;
        EXPECT_EQ(tool->perspectivePoints(), c.corners ? after : before) << c.scope;
        EXPECT_EQ(page->cropRects.size(), c.rect ? 1u : 0u) << c.scope;
        // The page hears only about the part that changed, so the two reports are counted
        // separately.
        EXPECT_EQ(page->perspectiveRects.size(), c.corners ? 1u : 0u) << c.scope;
    }
}

// A view of another window that counts its clicks.
class Counter : public AppKit::View {
    QOR_OBJECT(Counter, AppKit::View)
public:
    using AppKit::View::View;
    int downs = 0;
    void MouseDown(const AppKit::Event&) override { ++downs; }
};

TEST_F(CropTool, TimersAndOtherWindowsRunDuringADrag)
{
    // Placed at x = 500, clear of the tool's window, which ends at 400, so a click there can't
    // land on the tool's view.
    auto other = Foundation::Make<AppKit::Window>(MakeRect(500, 0, 200, 100));
    auto counter = Foundation::Make<Counter>(MakeRect(0, 0, 200, 100));
    other->SetContentView(counter);
    other->OrderFront();
    int fired = 0;
    // The block holds a reference to the local counter, so the timer has to be stopped before this
    // test returns.
    auto timer = Foundation::Timer::Scheduled(0.1, true, [&](Foundation::Timer&) { ++fired; });

    tool->setCropRect(MakeRect(50, 20, 100, 60));
    harness.MouseDownAt(view, ToView({150, 80}));
    harness.MouseDragTo(view, ToView({160, 85}));
    // A repeating timer of 0.1 comes due at 0.1, 0.2 and 0.3 within this time, hence the three
    // calls expected below.
    harness.Advance(0.35);
    harness.Click(counter);
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(counter->downs, 1);
    // The grab is still held: the next dragged event goes on from where the mouse is.
    harness.MouseDragTo(view, ToView({170, 90}));
    ExpectRect(tool->cropRect(), MakeRect(50, 20, 120, 70), "after the timers");
    harness.MouseUpAt(view, ToView({170, 90}));
    EXPECT_FALSE(tool->hitHandle().has_value());
    // After mouse-up a stray step moves nothing.
    tool->mouseDraggedFromView(*view, PairAt({10, 10}));
    ExpectRect(tool->cropRect(), MakeRect(50, 20, 120, 70), "after mouse-up");
    // The two real drag steps count; the stray one after the release neither moves the rectangle
    // nor reaches the page.
    EXPECT_EQ(page->crops, 2);
    timer->Invalidate();
}

TEST_F(CropTool, AWindowClosingMidDragEndsTheGrab)
{
    tool->setCropRect(MakeRect(50, 20, 100, 60));
    harness.MouseDownAt(view, ToView({100, 50}));
    harness.MouseDragTo(view, ToView({110, 50}));
    ASSERT_TRUE(tool->hitHandle().has_value());
    // No release is ever sent for this press, so the close itself must drop the grab. Otherwise
    // the next dragged step would go on moving the rectangle.
    window->Close();
    EXPECT_FALSE(tool->hitHandle().has_value());
    tool->mouseDraggedFromView(*view, PairAt({150, 60}));
    ExpectRect(tool->cropRect(), MakeRect(60, 20, 100, 60), "after the close");
    EXPECT_EQ(page->crops, 1);
    // A new grab in another window's view works as before.
    ShowTool(Size{400, 300});
    // The tool was kept, and loading the picture in whole-picture mode leaves a rectangle alone
    // that is not empty and still fits.
    ExpectRect(tool->cropRect(), MakeRect(60, 20, 100, 60), "on the new window");
    // The centre of the moved rectangle, which spans x 60 to 160, away from its edge strips.
    harness.MouseDownAt(view, ToView({110, 50}));
    ASSERT_TRUE(tool->hitHandle().has_value());
    EXPECT_EQ(*tool->hitHandle(), eCropHandleMove);
    harness.MouseUpAt(view, ToView({110, 50}));
}

TEST_F(CropTool, DrawsHandlesAndTheDashedOutlineAtScreenSize)
{
    tool->setCropRect(MakeRect(50, 20, 100, 60));
    tool->setPerspectivePoints({Point{10, 10}, Point{190, 10}, Point{190, 90}, Point{10, 90}});
    for (const float zoom : {1.0f, 2.0f}) {
        view->setModeToZoomScale();
        view->ZoomSet(zoom, true);
        for (const bool rectangular : {true, false}) {
            page->rectangular = rectangular;
            // The page's flag is read while drawing, so a full redraw is needed after each change
            // of kind or zoom.
            const auto ops = ToolLayer();
            const std::string what = (rectangular ? "rectangle at " : "corners at ") + std::to_string(zoom);
            // Four handles (a fill and its outline each), then the outline twice.
            ASSERT_EQ(ops.size(), 10u) << what;
            const Graphics::Color fill = rectangular ? Graphics::Color{0, 0, 1, 0.75} : Graphics::Color{1, 0, 0, 0.9};
            for (size_t i = 0; i < 8; i += 2) {
                EXPECT_EQ(ops[i].kind, Kind::FillPath) << what;
                // Ten device units at both zooms: the handle's size in image points shrinks as the
                // zoom grows.
                EXPECT_NEAR(ops[i].deviceBounds.width, 10, 1e-6) << what;
                EXPECT_NEAR(ops[i].deviceBounds.height, 10, 1e-6) << what;
                EXPECT_EQ(ops[i].colour.blue, fill.blue) << what;
                EXPECT_EQ(ops[i].colour.alpha, fill.alpha) << what;
                EXPECT_EQ(ops[i + 1].kind, Kind::StrokePath) << what;
                EXPECT_NEAR(ops[i + 1].lineWidth, 1, 1e-6) << what;
                EXPECT_EQ(ops[i + 1].colour.alpha, 0.75) << what;
                EXPECT_TRUE(ops[i + 1].lineDash.empty()) << what;
            }
            // A white stroke goes down first and a narrower coloured one over it, leaving (2.5 -
            // 1.5) / 2 = 0.5 of white showing on each side, so the outline stands out on light and
            // dark pictures.
            const struct {
                double width;
                Graphics::Color colour;
            } strokes[] = {{2.5, {1, 1, 1, 0.75}}, {1.5, rectangular ? Graphics::Color{0, 0, 1, 1} : fill}};
            for (size_t i = 0; i < 2; ++i) {
                const auto& op = ops[8 + i];
                EXPECT_EQ(op.kind, Kind::StrokePath) << what;
                EXPECT_NEAR(op.lineWidth, strokes[i].width, 1e-6) << what;
                ASSERT_EQ(op.lineDash.size(), 2u) << what;
                EXPECT_NEAR(op.lineDash[0], 5, 1e-6) << what;
                EXPECT_NEAR(op.lineDash[1], 2, 1e-6) << what;
                EXPECT_EQ(op.colour.red, strokes[i].colour.red) << what;
                EXPECT_EQ(op.colour.blue, strokes[i].colour.blue) << what;
                EXPECT_EQ(op.colour.alpha, strokes[i].colour.alpha) << what;
            }
            // The outline covers the crop rectangle, or the corners, at the zoom.
            const double side = rectangular ? 100 * zoom : 180 * zoom;
            // The stroke adds half its width on each side: a 100-wide rectangle at zoom 2 covers
            // 200 + 1.5 = 201.5.
            EXPECT_NEAR(ops[9].deviceBounds.width, side + 1.5, 1e-3) << what;
        }
    }
}

TEST_F(CropTool, SnapshotOfTheCropFrameOverASmallPicture)
{
    Show(Size{120, 90});
    // Has to follow Show, which makes a new page of the default size, and come before the small
    // picture is loaded.
    page->size = Size{40, 30};
    // Manual mode keeps the rectangle through the load, as it ends at (32, 14), inside 40 x 30.
    tool->setCropModeManual();
    tool->setCropRect(MakeRect(8, 4, 24, 10));
    tool->setDataForNewSourceImage(Picture(40, 30));
    view->setModeToZoomScale();
    view->ZoomSet(2, true);
    ASSERT_EQ(tool->cropRect(), MakeRect(8, 4, 24, 10));

    const std::string path = ::testing::TempDir() + "/CropPageToolLogic.png";
    ASSERT_TRUE(harness.WriteSnapshotPng(*window, path));
    // An outside check of the file's format, skipped where the tool is not installed.
    if (QorTest::HaveTool("pngcheck")) {
        const auto check = QorTest::RunCommand("pngcheck '" + path + "' 2>&1");
        EXPECT_TRUE(check.ok()) << check.output;
    }
    // A trip-wire for the whole picture.
    EXPECT_EQ(AppKit::Headless::PixelChecksum(window->BackingStore()), 6930595022667623402u);
    // Backing pixels at image points: the top rows of the picture are red and show at the
    // top, the handles are blue over them, inside the frame the picture shows as it is.
    const auto& pixels = window->BackingStore();
    const int32_t w = window->BackingWidth();
    auto at = [&](Point image) {
        const Point p = view->ConvertPointToView(ToView(image), nullptr);
        // Window points have y running up while pixel rows start at the top, so y is flipped.
        // Rounding down also sends points just left of or above the window to -1, where the test
        // below catches them.
        const int32_t col = int32_t(std::floor(p.x)), row = int32_t(std::floor(window->ContentSize().height - p.y));
        if (col < 0 || row < 0 || col >= w || row >= window->BackingHeight()) {
            ADD_FAILURE() << "outside the window: " << image.x << "," << image.y;
            // Noting the failure and returning 0 avoids reading past the buffer; the caller's
            // colour checks then run on black.
            return 0u;
        }
        return pixels[size_t(row) * size_t(w) + size_t(col)];
    };
    // The first point is the middle of the frame, in the red band; the second lies below the
    // frame, in the green one. The shifts take red from bits 16 to 23, green from 8 to 15 and blue
    // from the lowest eight.
    const uint32_t red = at({20, 9}), green = at({20, 25});
    EXPECT_EQ((red >> 16) & 0xFF, 0xFFu) << std::hex << red;
    EXPECT_EQ((red >> 8) & 0xFF, 0u) << std::hex << red;
    EXPECT_EQ((green >> 8) & 0xFF, 0xFFu) << std::hex << green;
    // Just inside the top-left handle. Its blue has alpha 0.75, so over red the blue is about 191
    // and the red about 64; the checks therefore compare the two and don't ask for pure blue.
    const uint32_t handle = at({8.5, 4.5});
    EXPECT_GT(handle & 0xFF, (handle >> 16) & 0xFF) << std::hex << handle;
    EXPECT_GT(handle & 0xFF, 0x80u) << std::hex << handle;
}

} // namespace
