// Zoom views as document views of scroll views in a window: set up in the clip view,
// fitted, magnified by a pinch, panned and resized, with a buddy in another scroll view
// following, and what they draw.
#include "SkeinhubUI1/Core/tests/ZoomViewScene.h"

#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using QorPlatform::Foundation::MakeRect;
using QorPlatform::Foundation::Point;
using QorPlatform::Foundation::Size;

namespace {

class ZoomViewScrolling : public QorPlatform::AppKit::Headless::HeadlessTest {
protected:
    // The scene is already built when this body runs, so the loop can finish the work its views
    // left pending before a test starts.
    ZoomViewScrolling() { harness.RunUntilIdle(); }
    ZoomViewScene scene;
};

// The expected zoom, worked out apart from the view: the smaller ratio wins, with one point taken
// off the visible size and one added to the document. For 500 by 400 and 2400 by 1500 that is the
// smaller of 499/2401 and 399/1501, about 0.208. It is a float so that it can be compared with
// CurrentZoom.
float Fit(Size visible, Size document)
{
    return float(std::min((visible.width - 1) / (document.width + 1), (visible.height - 1) / (document.height + 1)));
}

void ExpectNear(Point a, Point b, double tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

// The colour of the window's picture at a window point (y up).
uint32_t PixelAt(QorPlatform::AppKit::Window& window, Point p)
{
    // Draws first, so that the pixels read belong to the current state of the views.
    window.Display();
    // The first row of the backing store is the top one, so y is turned over: a point at y 0 is in
    // the last row. The point must lie inside the window, as nothing limits the index.
    const int32_t x = int32_t(p.x), y = window.BackingHeight() - 1 - int32_t(p.y);
    return window.BackingStore()[size_t(y) * size_t(window.BackingWidth()) + size_t(x)];
}

} // namespace

TEST_F(ZoomViewScrolling, ViewsSetUpInTheirClipViewsFitWhatShows)
{
    EXPECT_EQ(scene.left->ValidSuperFrameSize(), ZoomViewScene::kLeftVisible);
    EXPECT_FLOAT_EQ(scene.left->CurrentZoom(), Fit(ZoomViewScene::kLeftVisible, {2400, 1500}));
    EXPECT_FLOAT_EQ(scene.right->CurrentZoom(), Fit(ZoomViewScene::kRightVisible, {2400, 1500}));
    EXPECT_EQ(scene.left->GetZoomViewMode(), QORZoomView::kZoomFit);
    ExpectNear(scene.left->CentrePoint(), {1200, 750}, 1e-6);

    // The scroll view grows: the fit follows.
    scene.leftScroll->SetFrameSize({600, 500});
    harness.RunUntilIdle();
    EXPECT_EQ(scene.left->ValidSuperFrameSize(), (Size{600, 500}));
    // The width still decides: 599/2401 is about 0.249, less than 499/1501.
    EXPECT_FLOAT_EQ(scene.left->CurrentZoom(), Fit({600, 500}, {2400, 1500}));
}

TEST_F(ZoomViewScrolling, APinchMagnifiesAroundTheCentreAndTheBuddyFollows)
{
    const float fitted = scene.left->CurrentZoom();
    // A magnification of 1.0 is added to 1, which doubles the zoom from about 0.208 to 0.416.
    harness.Magnify(scene.left, 1.0);
    harness.RunUntilIdle();
    EXPECT_NEAR(scene.left->CurrentZoom(), 2 * fitted, 1e-5);
    EXPECT_EQ(scene.left->GetZoomViewMode(), QORZoomView::kZoomFree);
    ExpectNear(scene.left->CentrePoint(), {1200, 750}, 1.5);
    // The buddy takes mode, zoom and centre.
    EXPECT_NEAR(scene.right->CurrentZoom(), 2 * fitted, 1e-5);
    EXPECT_EQ(scene.right->GetZoomViewMode(), QORZoomView::kZoomFree);
    ExpectNear(scene.right->CentrePoint(), {1200, 750}, 1.5);

    // Panning moves what shows by the dragged distance; the buddy scrolls along.
    const Point before = scene.left->CentrePoint();
    scene.left->PanDocumentPoint({1000, 700}, {900, 650});
    harness.RunUntilIdle();
    // The document follows the drag, 100 to the left and 50 down in y, so the point in the middle
    // moves the opposite way by the same amounts.
    ExpectNear(scene.left->CentrePoint(), {before.x + 100, before.y + 50}, 1.5);
    ExpectNear(scene.right->CentrePoint(), scene.left->CentrePoint(), 1.5);
    // Panning past the document's edge stops at the edge.
    scene.left->PanDocumentPoint({0, 0}, {-100000, -100000});
    const auto clip = scene.leftScroll->ContentView();
    // The far edges of the clip view and of the zoom view coincide, so the huge drag was cut off
    // exactly at the end of the document.
    EXPECT_NEAR(clip->Bounds().MaxX(), scene.left->Frame().size.width, 1e-6);
    EXPECT_NEAR(clip->Bounds().MaxY(), scene.left->Frame().size.height, 1e-6);

    // Fitting again fits both.
    scene.left->ZoomFit();
    harness.RunUntilIdle();
    EXPECT_FLOAT_EQ(scene.left->CurrentZoom(), fitted);
    EXPECT_EQ(scene.right->GetZoomViewMode(), QORZoomView::kZoomFit);
    // The buddy takes over the mode but works out its own zoom, about 0.166 for its smaller
    // visible area, rather than copying the left view's.
    EXPECT_FLOAT_EQ(scene.right->CurrentZoom(), Fit(ZoomViewScene::kRightVisible, {2400, 1500}));
}

TEST_F(ZoomViewScrolling, AKeptDocumentPointStaysInTheMiddleAtEveryStep)
{
    scene.left->ZoomSet(1, false);
    // At zoom 1 the visible 500 by 400 around this point starts at 350, 200, well inside the
    // document, so no edge keeps the point from the middle.
    scene.left->ScrollCentreAsPoint({600, 400});
    ExpectNear(scene.left->CentrePoint(), {600, 400}, 1e-6);
    for (int step = 0; step < 6; ++step) {
        scene.left->ZoomInWithDefault();
        // Checked after each step, because a drift could otherwise cancel out on the way back.
        ExpectNear(scene.left->CentrePoint(), {600, 400}, 1);
    }
    for (int step = 0; step < 6; ++step)
        scene.left->ZoomOutWithDefault();
    // Six steps out must undo six steps in; the tolerance covers rounding in the repeated float
    // steps.
    EXPECT_NEAR(scene.left->CurrentZoom(), 1, 1e-4);
    ExpectNear(scene.right->CentrePoint(), scene.left->CentrePoint(), 1.5);
}

TEST_F(ZoomViewScrolling, TheDocumentIsDrawnCentredAndZoomed)
{
    auto& window = *scene.window;
    // Turns a document point into a window point for PixelAt. The offset is the one the drawing is
    // shifted by, so leaving it out would sample the wrong place whenever the document is centred
    // in a larger view.
    const auto centreOf = [&](const std::shared_ptr<QORZoomView>& view, Point document) {
        const auto offset = view->CorrectDrawOffsetForZooming();
        return view->ConvertPointToView({document.x + offset.width, document.y + offset.height}, nullptr);
    };
    const uint32_t paper = PixelAt(window, centreOf(scene.left, {100, 100}));
    const uint32_t mark = PixelAt(window, centreOf(scene.left, {1200, 750}));
    EXPECT_EQ(paper, ZoomViewScene::kPaperWord);
    EXPECT_EQ(mark, ZoomViewScene::kMarkWord);
    EXPECT_EQ(PixelAt(window, centreOf(scene.right, {1200, 750})), ZoomViewScene::kMarkWord);
    // Magnifies by 1 + 3, to a zoom of about 0.83.
    harness.Magnify(scene.left, 3);
    harness.RunUntilIdle();
    EXPECT_EQ(PixelAt(window, centreOf(scene.left, {1200, 750})), ZoomViewScene::kMarkWord);
    EXPECT_EQ(PixelAt(window, centreOf(scene.right, {1200, 750})), ZoomViewScene::kMarkWord);
    // The point 950 is 150 left of the mark's edge at 1100. At this zoom it lies about 208 points
    // from the middle of a view 500 wide, so it is still visible and must be paper.
    EXPECT_EQ(PixelAt(window, centreOf(scene.left, {1200 - 250, 750})), ZoomViewScene::kPaperWord);
}
