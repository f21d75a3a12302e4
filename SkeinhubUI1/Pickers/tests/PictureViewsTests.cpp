#include "SkeinhubUI1/Pickers/PictureViews/ViewRedEyeControl.h"
#include "SkeinhubUI1/Pickers/PictureViews/ViewRotateCrop.h"

#include "Graphics/PlatformImageBridge.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace QorPlatform;
using Foundation::Point;

// A picture of 1,000 x 600 pixels: within the crop view's limits, so its document size.
std::shared_ptr<Graphics::Image> Picture(uint32_t w = 1000, uint32_t h = 600)
{
    auto image = std::make_shared<Graphics::Image>();
    std::vector<uint32_t> pixels(size_t(w) * h, 0xFF8040C0u);
    EXPECT_TRUE(QorSoftware::Graphics::NSImageFromABGR(*image, w, h, pixels.data(), true,
                                                       QorSoftware::Graphics::eNSImageColorspace_sRGB,
                                                       QorSoftware::Graphics::eNSImageNotFlipped));
    return image;
}

std::size_t Count(const std::string& text, const std::string& word)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

struct CropOwner : ViewRotateCropDelegate {
    int reports = 0, rebuilds = 0, pictures = 0;
    Point tl{}, tr{}, bl{}, br{};
    void photoInputChanged() override { ++pictures; }
    void updateCRectWithPointTL(Point a, Point b, Point c, Point d) override { ++reports, tl = a, tr = b, bl = c, br = d; }
    void getModifiedImage() override { ++rebuilds; }
    double Width() const { return br.x - bl.x; }
    double Height() const { return tl.y - bl.y; }
};

class PictureViews : public AppKit::Headless::HeadlessTest {
protected:
    // The view fills a window of the picture's size, so a view point is the picture
    // point plus half the picture.
    template <class V> std::shared_ptr<V> Show(Foundation::Size size = {1000, 600})
    {
        window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(0, 0, size.width, size.height));
        auto view = QORZoomView::Make<V>(Foundation::MakeRect(0, 0, size.width, size.height));
        window->SetContentView(view);
        window->MakeKeyAndOrderFront();
        view->AwakeFromLayout();
        shown = view;
        return view;
    }
    // A picture point as a point of the view's bounds: the document centred in them.
    Point At(Point picture) const
    {
        const Foundation::Size d = shown->DocumentSize(), b = shown->Bounds().size;
        return {picture.x + d.width / 2 + std::max(0.0, (b.width - d.width) / 2),
                picture.y + d.height / 2 + std::max(0.0, (b.height - d.height) / 2)};
    }
    void Drag(const std::shared_ptr<AppKit::View>& v, Point from, Point to, uint64_t modifiers = 0)
    {
        harness.MouseDownAt(v, At(from), 1, modifiers);
        harness.MouseDragTo(v, At(to), modifiers);
        harness.MouseUpAt(v, At(to), 1, modifiers);
    }
    std::shared_ptr<AppKit::Window> window;
    std::shared_ptr<QORZoomView> shown;
};

TEST_F(PictureViews, CropRectanglesKeepTheirProportionsFitAndMinimum)
{
    auto view = Show<ViewRotateCrop>();
    auto owner = std::make_shared<CropOwner>();
    view->setViewContorller(owner);
    view->setPhotoInput(Picture());
    EXPECT_EQ(owner->pictures, 1);
    EXPECT_EQ(view->DocumentSize().width, 1000);
    EXPECT_EQ(view->mainRect().origin.x, -500);

    // Fixed proportions 5:7 keep the area.
    view->setCropRect(Foundation::MakeRect(300, 100, 400, 400));
    EXPECT_NEAR(owner->Width(), 400, 1e-9);
    view->setCropProportionally(true);
    view->setCropRatio(1);
    EXPECT_NEAR(owner->Width() / owner->Height(), 5.0 / 7.0, 1e-5);
    EXPECT_NEAR(owner->Width() * owner->Height(), 160000, 1);

    // Too wide: shrunk about the centre to the picture's width, then inside it.
    view->setCropProportionally(false);
    view->setCropRect(Foundation::MakeRect(-100, 100, 1200, 200));
    EXPECT_NEAR(owner->Width(), 1000, 1e-9);
    EXPECT_NEAR(owner->bl.x, -500, 1e-9);

    // A move partly out on the left is shifted back onto -W/2.
    view->setCropRect(Foundation::MakeRect(100, 100, 200, 200)); // picture-centred (-400, -200)
    Drag(view, {-300, -100}, {-500, -100});
    EXPECT_NEAR(owner->bl.x, -500, 1e-9);
    EXPECT_NEAR(owner->Width(), 200, 1e-9);
    EXPECT_EQ(owner->rebuilds, 1);
    EXPECT_EQ(view->cropMethod(), 3u);

    // The left edge dragged past the right edge: 10 wide, the right edge where it was.
    view->setCropRect(Foundation::MakeRect(400, 200, 200, 200)); // (-100, -100) .. (100, 100)
    Drag(view, {-100, 0}, {300, 0});
    EXPECT_NEAR(owner->br.x, 100, 1e-9);
    EXPECT_NEAR(owner->Width(), 10, 1e-9);

    // Option: the top edge up by 5 grows the height by 10 about the centre.
    view->setCropRect(Foundation::MakeRect(400, 200, 200, 200));
    Drag(view, {0, 100}, {0, 105}, AppKit::kAlternateKeyMask);
    EXPECT_NEAR(owner->Height(), 210, 1e-9);
    EXPECT_NEAR(owner->bl.y + owner->Height() / 2, 0, 1e-9);

    // A press away from the rectangle grabs nothing: no change, no report, yet a rebuild.
    view->setCropRect(Foundation::MakeRect(400, 200, 200, 200));
    const int reports = owner->reports, rebuilds = owner->rebuilds;
    Drag(view, {-400, -250}, {-300, -200});
    EXPECT_EQ(owner->reports, reports);
    EXPECT_EQ(owner->rebuilds, rebuilds + 1);
    EXPECT_EQ(view->pBottomLeft().x, -100);
}

TEST_F(PictureViews, ShiftCornersFollowTheRatioOfThePress)
{
    auto view = Show<ViewRotateCrop>();
    auto owner = std::make_shared<CropOwner>();
    view->setViewContorller(owner);
    view->setPhotoInput(Picture());
    // 200 x 100, ratio 2; the top-left corner pulled far left and a little up: the box
    // is limited by the height.
    view->setCropRect(Foundation::MakeRect(500, 300, 200, 100)); // (0, 0) .. (200, 100)
    Drag(view, {0, 100}, {-400, 130}, AppKit::kShiftKeyMask);
    EXPECT_NEAR(owner->Height(), 130, 1e-4);
    EXPECT_NEAR(owner->Width(), 260, 1e-4);
    EXPECT_NEAR(owner->br.x, 200, 1e-9); // anchored at the opposite corner
    EXPECT_NEAR(owner->br.y, 0, 1e-9);
    // The view after the drag: a snapshot that pngcheck accepts, beside its recording
    // (the picture once, then the frame and the handles).
    const std::string png = harness.ConfigFolder() + "/ViewRotateCrop.png";
    ASSERT_TRUE(harness.WriteSnapshotPng(*window, png));
    const std::string recording = harness.RecordingText(*window);
    std::ofstream(harness.ConfigFolder() + "/ViewRotateCrop.txt") << recording;
    EXPECT_EQ(Count(recording, "image "), 1u) << recording;
    EXPECT_EQ(Count(recording, "stroke-path "), 10u) << recording;
    if (QorTest::HaveTool("pngcheck")) {
        const auto check = QorTest::RunCommand("pngcheck -q '" + png + "' 2>&1");
        EXPECT_TRUE(check.ok()) << check.output;
    }
    // Fixed proportions with an index past the table keep the press's ratio.
    view->setCropProportionally(true);
    view->setCropRatio(3);
    view->setCropRect(Foundation::MakeRect(500, 300, 300, 100)); // ratio 3
    Drag(view, {300, 100}, {400, 200});
    EXPECT_NEAR(owner->Width() / owner->Height(), 3.0, 1e-4);
}

TEST_F(PictureViews, CrossedCornersBecomeTheMinimumRectangleThatDragsEdit)
{
    auto view = Show<ViewRotateCrop>();
    auto owner = std::make_shared<CropOwner>();
    view->setViewContorller(owner);
    view->setPhotoInput(Picture());
    // A negative size crosses the corners; the minimum rule puts them back in order.
    view->setCropRect(Foundation::MakeRect(600, 400, -200, -200));
    EXPECT_NEAR(owner->Width(), 10, 1e-9);
    EXPECT_NEAR(owner->Height(), 10, 1e-9);
    EXPECT_LT(owner->tl.x, owner->tr.x);
    EXPECT_GT(owner->tl.y, owner->bl.y);
    // The bottom-right corner dragged out grows it.
    Drag(view, owner->br, {owner->br.x + 100, owner->br.y - 50});
    EXPECT_NEAR(owner->Width(), 110, 1e-9);
    EXPECT_NEAR(owner->Height(), 60, 1e-9);
}

TEST_F(PictureViews, GrabsAndCursorsFollowTheCornersAndEdges)
{
    auto view = Show<ViewRotateCrop>();
    view->setPhotoInput(Picture());
    view->setCropRect(Foundation::MakeRect(400, 200, 200, 200)); // (-100, -100) .. (100, 100)
    struct Case {
        Point at;
        int grab;
    };
    const Case cases[] = {{{104, 104}, ViewRotateCrop::kTopRight}, {{-100, 95}, ViewRotateCrop::kTopLeft},
                          {{-98, -98}, ViewRotateCrop::kBottomLeft}, {{101, -101}, ViewRotateCrop::kBottomRight},
                          {{-106, 0}, ViewRotateCrop::kLeft}, {{107, 50}, ViewRotateCrop::kRight},
                          {{0, 95}, ViewRotateCrop::kTop}, {{0, -100}, ViewRotateCrop::kBottom},
                          {{0, 0}, ViewRotateCrop::kInside}, {{0, 108}, ViewRotateCrop::kNone}};
    for (const Case& c : cases) {
        harness.MouseDownAt(view, At(c.at));
        EXPECT_EQ(view->grabLocation(), c.grab) << c.at.x << "," << c.at.y;
        harness.MouseUpAt(view, At(c.at));
    }
    harness.MoveMouseTo(view, At({-100, 100}));
    harness.MoveMouseTo(view, At({-100, 100}));
    EXPECT_EQ(view->mainCursor()->Name(), "Cursor_TopLeft2BottomRight");
    harness.MoveMouseTo(view, At({0, 0}));
    EXPECT_EQ(view->mainCursor(), AppKit::Cursor::OpenHand());
}

struct RedEyeOwner : ViewRedEyeControlDelegate {
    std::vector<std::pair<Point, Point>> areas;
    void updateRedEyeWithTopLeftPoint(Point a, Point b) override { areas.emplace_back(a, b); }
};

TEST_F(PictureViews, RedEyeDragsReportPointsOnThePicture)
{
    // The view is larger than the picture, so a press can start beside it.
    auto view = Show<ViewRedEyeControl>({1400, 1000});
    auto owner = std::make_shared<RedEyeOwner>();
    view->setViewContorller(owner);
    view->setPhotoInput(Picture(1200, 800));
    EXPECT_EQ(view->rectImage().size.width, 1200);
    view->ZoomSet(0.5f, false); // the picture in the middle of the view

    const auto at = [this](Point p) { return At(p); };
    // Outside selection mode the press moves the start, nothing is reported.
    harness.MouseDownAt(view, at({10, 20}));
    harness.MouseDragTo(view, at({50, 60}));
    harness.MouseUpAt(view, at({50, 60}));
    EXPECT_TRUE(owner->areas.empty());
    EXPECT_EQ(view->startPoint().x, 10);
    view->setSelectingRedEye(true);
    // From outside the picture: points on its border.
    harness.MouseDownAt(view, at({-650, 450}));
    harness.MouseDragTo(view, at({-500, 380}));
    harness.MouseUpAt(view, at({-450, 350}));
    ASSERT_EQ(owner->areas.size(), 1u);
    EXPECT_EQ(owner->areas[0].first.x, -600);
    EXPECT_EQ(owner->areas[0].first.y, 400);
    EXPECT_EQ(owner->areas[0].second.x, -450);
    EXPECT_EQ(view->startPoint().x, view->endPoint().x); // the oval collapses
    // A click reports the same point twice.
    harness.MouseDownAt(view, at({5, 5}));
    harness.MouseUpAt(view, at({5, 5}));
    ASSERT_EQ(owner->areas.size(), 2u);
    EXPECT_EQ(owner->areas[1].first, owner->areas[1].second);
    harness.MoveMouseTo(view, at({0, 0}));
    harness.MoveMouseTo(view, at({1, 1}));
    EXPECT_EQ(view->mainCursor()->Name(), "Cursor_CircleSelect");
}

TEST_F(PictureViews, ARedEyePictureKeepsItsPixelsWhenABuddyHandsOverAnotherDocumentSize)
{
    auto view = Show<ViewRedEyeControl>({400, 300});
    auto owner = std::make_shared<RedEyeOwner>();
    view->setViewContorller(owner);
    view->setSelectingRedEye(true);
    view->setPhotoInput(Picture(200, 150));
    // A buddy showing a copy scaled to its own limits (500 pixels at least).
    auto buddy = QORZoomView::Make<QORZoomView>(Foundation::MakeRect(0, 0, 400, 300));
    view->SetZoomBuddyIdentifier("RedEyeBuddies");
    buddy->SetZoomBuddyIdentifier("RedEyeBuddies");
    buddy->SetDocumentSize({667, 500});
    ASSERT_EQ(view->DocumentSize().width, 667) << "the buddy's document size is taken over";
    EXPECT_EQ(view->rectImage().size.width, 200);
    EXPECT_EQ(view->rectImage().size.height, 150);
    // The picture is drawn into its own rectangle: the device bounds of its image
    // operation are 200 x 150 document units at the view's zoom.
    const double zoom = view->CurrentZoom();
    bool drawn = false;
    for (const auto& line : [&] {
             std::vector<std::string> lines;
             std::istringstream in(harness.RecordingText(*window));
             for (std::string l; std::getline(in, l);)
                 lines.push_back(l);
             return lines;
         }()) {
        std::istringstream words(line);
        std::string kind;
        double x, y, w, h;
        if (!(words >> kind >> x >> y >> w >> h) || kind != "image")
            continue;
        drawn = true;
        EXPECT_NEAR(w, 200 * zoom, 1) << line;
        EXPECT_NEAR(h, 150 * zoom, 1) << line;
    }
    EXPECT_TRUE(drawn);
    // A drag from beyond the picture's corner ends on the picture's own border.
    harness.MouseDownAt(view, At({-300, 240}));
    harness.MouseUpAt(view, At({20, -10}));
    ASSERT_EQ(owner->areas.size(), 1u);
    EXPECT_EQ(owner->areas[0].first, (Point{-100, 75}));
    EXPECT_EQ(owner->areas[0].second, (Point{20, -10}));
}

} // namespace
