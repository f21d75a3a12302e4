#include "SkeinhubUI1/Pickers/PictureViews/QorViewPhoto.h"
#include "SkeinhubUI1/Pickers/PictureViews/ViewBg.h"

#include "Graphics/PlatformImageBridge.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Headless/PngSamples.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/Core/ZoomViewPercentageHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace QorPlatform;
using Foundation::Point;

constexpr uint32_t kW = 600, kH = 500;

// Red = column % 256, green = row % 256 (rows top down), blue 0x40; the last ten
// columns are fully transparent.
std::shared_ptr<Graphics::Image> Picture(uint32_t w = kW, uint32_t h = kH)
{
    std::vector<uint32_t> pixels(size_t(w) * h);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            pixels[size_t(y) * w + x] = x + 10 >= w ? 0u : 0xFF400000u | (y % 256) << 8 | (x % 256);
    auto image = std::make_shared<Graphics::Image>();
    EXPECT_TRUE(QorSoftware::Graphics::NSImageFromABGR(*image, w, h, pixels.data(), true,
                                                       QorSoftware::Graphics::eNSImageColorspace_sRGB,
                                                       QorSoftware::Graphics::eNSImageNotFlipped));
    return image;
}

struct PhotoOwner : Foundation::Object, QorViewPhotoProtocol {
    QOR_OBJECT(PhotoOwner, Foundation::Object)
public:
    int pictures = 0, downs = 0, ups = 0, drags = 0;
    std::vector<Graphics::Color> threads;
    std::vector<float> zooms;
    Point last{};
    void photoInputChanged() override { ++pictures; }
    void setZoomPercentageFromViewScale(float zoom) override { zooms.push_back(zoom); }
    void addThreadWithColor(Graphics::Color c) override { threads.push_back(c); }
    void qorMouseDown(QorViewPhoto&, Point p) override { ++downs, last = p; }
    void qorMouseUp(QorViewPhoto&, Point p) override { ++ups, last = p; }
    void qorMouseDragged(QorViewPhoto&, Point p) override { ++drags, last = p; }
};

class PhotoViews : public AppKit::Headless::HeadlessTest {
protected:
    template <class V> std::shared_ptr<V> Show(Foundation::Size size = {kW, kH})
    {
        window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(0, 0, size.width, size.height));
        auto view = QORZoomView::Make<V>(Foundation::MakeRect(0, 0, size.width, size.height));
        window->SetContentView(view);
        window->MakeKeyAndOrderFront();
        view->AwakeFromLayout();
        return view;
    }
    // The view's drawing, recorded.
    std::vector<Graphics::DrawOperation> Draw(QORZoomView& view)
    {
        const Foundation::Size b = view.Frame().size;
        pixels.assign(size_t(b.width) * size_t(b.height), 0);
        auto context = Graphics::GraphicsContext::WithPixels(pixels.data(), int32_t(b.width), int32_t(b.height), 1.0);
        context->SetRecording(true);
        view.DrawRect(view.Bounds(), *context);
        return context->Recording();
    }
    // A picture point (origin at the lower left) as a point of the view's bounds.
    static Point At(const QORZoomView& view, Point photo)
    {
        const Foundation::Size d = view.DocumentSize(), b = view.Bounds().size;
        return {photo.x + std::max(0.0, (b.width - d.width) / 2), photo.y + std::max(0.0, (b.height - d.height) / 2)};
    }
    // A press and release handed to the view itself, wherever the point lies.
    static void Click(QorViewPhoto& view, Point photo)
    {
        AppKit::Event e;
        e.locationInWindow = view.ConvertPointToView(At(view, photo), nullptr);
        e.clickCount = 1;
        e.type = AppKit::EventType::LeftMouseDown;
        view.MouseDown(e);
        e.type = AppKit::EventType::LeftMouseUp;
        view.MouseUp(e);
    }
    std::shared_ptr<AppKit::Window> window;
    std::vector<uint32_t> pixels;
};

TEST_F(PhotoViews, TheEyedropperReadsThePixelUnderTheClickClampedToTheEdges)
{
    auto view = Show<QorViewPhoto>();
    auto owner = Foundation::Make<PhotoOwner>();
    view->setController(owner);
    view->setPhotoInput(Picture());
    ASSERT_EQ(view->DocumentSize().width, kW);
    ASSERT_EQ(view->DocumentSize().height, kH);
    EXPECT_EQ(owner->pictures, 1);
    view->isPickingColor = true;

    const struct {
        Point at;
        int column, row;
    } cases[] = {
        {{-0.4, 250}, 0, 250},      {{-3000, 250}, 0, 250},   {{10.6, 100.6}, 11, 399},
        {{10, kH + 40.0}, 10, 0},   {{10, 0}, 10, kH - 1},    {{kW - 10.6, 1e9}, kW - 11, 0},
        {{NAN, 250}, 0, 250},       {{20, -1e12}, 20, kH - 1},
    };
    for (const auto& c : cases) {
        owner->threads.clear();
        Click(*view, c.at);
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        EXPECT_NEAR(view->pickedColor.red * 255, c.column % 256, 1e-6);
        EXPECT_NEAR(view->pickedColor.green * 255, c.row % 256, 1e-6);
        EXPECT_NEAR(view->pickedColor.blue * 255, 0x40, 1e-6);
        EXPECT_EQ(view->pickedColor.alpha, 1);
        ASSERT_EQ(owner->threads.size(), 1u);
        EXPECT_EQ(owner->threads[0].red, view->pickedColor.red);
    }
    // No press reaches the owner while picking; the release does.
    EXPECT_EQ(owner->downs, 0);
    EXPECT_EQ(owner->ups, int(std::size(cases)));

    // A fully transparent pixel is picked but adds no thread.
    owner->threads.clear();
    harness.MouseDownAt(view, At(*view, Point{kW - 2.0, 100}));
    EXPECT_EQ(view->pickedColor.alpha, 0);
    EXPECT_TRUE(owner->threads.empty());
}

TEST_F(PhotoViews, MouseEventsReachTheControllerInPicturePointsFromTheLowerLeft)
{
    auto view = Show<QorViewPhoto>(Foundation::Size{kW + 200.0, kH});
    auto owner = Foundation::Make<PhotoOwner>();
    view->setController(owner);
    view->setPhotoInput(Picture());
    // The bounds are wider than the picture: the surplus is taken off on the left.
    ASSERT_GT(view->Bounds().size.width, kW + 100.0);
    harness.MouseDownAt(view, At(*view, Point{30, 40}));
    EXPECT_EQ(owner->downs, 1);
    EXPECT_NEAR(owner->last.x, 30, 1e-6);
    EXPECT_NEAR(owner->last.y, 40, 1e-6);
    harness.MouseDragTo(view, At(*view, Point{50, 60}));
    harness.MouseUpAt(view, At(*view, Point{50, 60}));
    EXPECT_EQ(owner->drags, 1);
    EXPECT_EQ(owner->ups, 1);
    EXPECT_NEAR(owner->last.x, 50, 1e-6);
    EXPECT_NEAR(owner->last.y, 60, 1e-6);
}

TEST_F(PhotoViews, PicturesThatCannotBeConvertedLeaveAnEmptyDocument)
{
    auto view = Show<QorViewPhoto>();
    auto owner = Foundation::Make<PhotoOwner>();
    view->setController(owner);
    view->setPhotoInput(std::make_shared<Graphics::Image>());
    EXPECT_EQ(view->DocumentSize().width, 0);
    EXPECT_EQ(view->DocumentSize().height, 0);
    view->isPickingColor = true;
    harness.MouseDownAt(view, Point{10, 10});
    harness.MouseUpAt(view, Point{10, 10});
    EXPECT_EQ(view->pickedColor.alpha, 0);
    EXPECT_TRUE(owner->threads.empty());
    EXPECT_EQ(owner->ups, 0);
    Draw(*view);

    // A tiny picture is scaled up to the smallest side, a huge one down to the largest.
    view->setPhotoInput(Picture(1, 1));
    EXPECT_EQ(view->DocumentSize().width, QorViewPhoto::kMinimumSide);
    view->setPhotoInput(Picture(3000, 2000));
    EXPECT_EQ(view->DocumentSize().width, QorViewPhoto::kMaximumSide);
    EXPECT_EQ(view->DocumentSize().height, 1000);
    // Real size refers to the picture's own size.
    EXPECT_NEAR(view->RealSizeFixFactor(), 2, 1e-6);

    // None clears the picture and nothing else.
    const int pictures = owner->pictures;
    view->setPhotoInput(nullptr);
    EXPECT_EQ(view->photoInput(), nullptr);
    EXPECT_EQ(owner->pictures, pictures);
    EXPECT_TRUE(Draw(*view).empty());
}

TEST_F(PhotoViews, ZoomNoticesFollowStopNoticeAndTheLoadingOfAPicture)
{
    auto view = Show<QorViewPhoto>();
    auto picture = Picture();
    view->setPhotoInput(picture);
    int notices = 0;
    auto token = Foundation::NotificationCenter::Default().AddObserver(
        QorViewPhoto::kZoomValueChangedNotification, view, [&](const Foundation::Notification&) { ++notices; });
    // stopNotice is on by default.
    view->ZoomBy(2, false);
    view->ZoomBy(0.5, false);
    EXPECT_EQ(notices, 0);

    view->stopNotice = false;
    view->setPhotoInput(picture);
    // The change that follows loading passes silently, the next one is posted.
    view->ZoomBy(2, false);
    EXPECT_EQ(notices, 0);
    view->ZoomBy(0.5, false);
    EXPECT_EQ(notices, 1);

    // The slider is only written when it is off by more than 0.0001.
    auto slider = Foundation::Make<AppKit::Slider>(Foundation::MakeRect(0, 0, 100, 20));
    slider->SetMaxValue(100);
    view->setSlider(slider);
    view->ZoomBy(2, false);
    EXPECT_NEAR(slider->DoubleValue(), view->CurrentZoom(), 1e-6);
    const double nearly = view->CurrentZoom() + 0.00005;
    slider->SetDoubleValue(nearly);
    view->ZoomDidChange();
    EXPECT_EQ(slider->DoubleValue(), nearly);
}

TEST_F(PhotoViews, DesignPreviewsReportTheirZoomToTheController)
{
    auto view = Show<QorViewPhoto>();
    auto owner = Foundation::Make<PhotoOwner>();
    view->setController(owner);
    view->hasStitch = true;
    view->setPhotoZoomFitOrRealSize(Picture());
    owner->zooms.clear();
    view->ZoomBy(2, false);
    ASSERT_FALSE(owner->zooms.empty());
    EXPECT_NEAR(owner->zooms.back(), view->CurrentZoom(), 1e-6);
    // Without stitches nothing is reported.
    view->hasStitch = false;
    owner->zooms.clear();
    view->ZoomBy(0.5, false);
    EXPECT_TRUE(owner->zooms.empty());
}

TEST_F(PhotoViews, ThePercentageHelperDrivesAPhotoPreview)
{
    auto view = Show<QorViewPhoto>();
    view->hasStitch = true;
    view->setPhotoInput(Picture());
    auto helper = Foundation::Make<QORZoomViewPercentageHelper>();
    helper->SetZoomView(view);
    EXPECT_EQ(view->controller(), helper);
    helper->SetZoom(50);
    EXPECT_NEAR(view->CurrentPercentOfRealSize(), 50, 0.05);
    view->ZoomBy(2, false);
    EXPECT_NEAR(helper->Zoom(), 100, 0.1);
    helper->SetZoomView(nullptr);
    EXPECT_EQ(view->controller(), nullptr);
}

TEST_F(PhotoViews, TheCheckerboardAndTheTextureAreOneTileOperationEach)
{
    auto view = Show<QorViewPhoto>();
    // The transparency tile: the colour with white squares at the lower left and upper right.
    const auto& tile = view->transparencyTile();
    ASSERT_EQ(tile.size(), 400u);
    EXPECT_EQ(tile[0], 0xFFFFFFFFu);
    EXPECT_EQ(tile[15 * 20 + 15], 0xFFFFFFFFu);
    EXPECT_EQ(tile[15 * 20 + 2], 0xFF93ECF9u);
    view->setBackgroundColorForTransparency(Graphics::Color{1, 0, 0, 1}, false);
    EXPECT_EQ(view->transparencyTile()[0], 0xFFFF0000u);
    view->setBackgroundColorForTransparency(QorViewPhoto::kTransparencyColour, true);

    view->setPhotoInput(Picture());
    auto ops = Draw(*view);
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].kind, Graphics::DrawOperation::Kind::FillPath);
    EXPECT_EQ(ops[1].kind, Graphics::DrawOperation::Kind::Image);
    // Squares of four screen points at any zoom.
    view->ZoomBy(4, false);
    EXPECT_EQ(Draw(*view).size(), 2u);

    // A design preview over the fabric texture fills the whole view.
    view->hasStitch = view->isPreview = true;
    ops = Draw(*view);
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].kind, Graphics::DrawOperation::Kind::FillPath);
    EXPECT_NEAR(ops[0].deviceBounds.width, kW, 1);
    EXPECT_NEAR(ops[0].deviceBounds.height, kH, 1);
    EXPECT_NE(view->textureImage, nullptr);

    // An engaged target rectangle takes the place of the picture rectangle in photo mode.
    view->hasStitch = view->isPreview = false;
    const auto whole = Draw(*view);
    view->targetRectForPhotoInput = Foundation::MakeRect(-50, -50, 100, 100);
    const auto target = Draw(*view);
    ASSERT_EQ(target.size(), 2u);
    EXPECT_LT(target[1].deviceBounds.width, whole[1].deviceBounds.width / 2);
    view->targetRectForPhotoInput.reset();

    // A background colour in photo mode comes first.
    view->hasStitch = view->isPreview = false;
    view->backgroundColor = Graphics::Color{0, 0, 1, 1};
    EXPECT_EQ(Draw(*view).size(), 3u);
}

// A texture given from outside is the fabric behind a design preview, each new one in
// place of the last; none goes back to the suite's texture.
TEST_F(PhotoViews, GivenTextureIsTheFabricBehindADesignPreview)
{
    auto view = Show<QorViewPhoto>();
    view->hasStitch = view->isPreview = true;
    view->setPhotoInput(Picture(100, 100));
    const auto flat = [](uint32_t abgr) {
        std::vector<uint32_t> words(64, abgr);
        auto image = std::make_shared<Graphics::Image>();
        EXPECT_TRUE(QorSoftware::Graphics::NSImageFromABGR(*image, 8, 8, words.data(), true,
                                                           QorSoftware::Graphics::eNSImageColorspace_sRGB,
                                                           QorSoftware::Graphics::eNSImageNotFlipped));
        return image;
    };
    Draw(*view);
    const uint32_t suites = pixels[0];
    // The corner is fabric, away from the picture in the middle.
    const struct {
        uint32_t abgr;
        uint8_t red, green, blue;
    } cases[] = {{0xFF0000FFu, 255, 0, 0}, {0xFF00FF00u, 0, 255, 0}, {0xFFFF0000u, 0, 0, 255}};
    for (const auto& c : cases) {
        auto texture = flat(c.abgr);
        view->setTextureImage(texture);
        EXPECT_EQ(view->textureImage, texture);
        Draw(*view);
        const uint32_t p = pixels[0];
        // The context's words are 0xAARRGGBB.
        EXPECT_EQ((p >> 16) & 0xFF, c.red) << std::hex << p;
        EXPECT_EQ((p >> 8) & 0xFF, c.green) << std::hex << p;
        EXPECT_EQ(p & 0xFF, c.blue) << std::hex << p;
    }
    view->setTextureImage(nullptr);
    Draw(*view);
    EXPECT_EQ(pixels[0], suites);
}

// One-pixel stripes of red and blue magnified four times: nearest sampling keeps every
// device pixel of the picture's middle one of the two colours, the default blends them;
// the context's own interpolation comes back after the picture.
TEST_F(PhotoViews, ImageInterpolationIsUsedForThePictureAlone)
{
    const uint32_t side = 500;
    std::vector<uint32_t> stripes(size_t(side) * side);
    for (size_t i = 0; i < stripes.size(); ++i)
        stripes[i] = i % 2 ? 0xFFFF0000u : 0xFF0000FFu; // 0xAABBGGRR: blue, red
    auto picture = std::make_shared<Graphics::Image>();
    ASSERT_TRUE(QorSoftware::Graphics::NSImageFromABGR(*picture, side, side, stripes.data(), true,
                                                       QorSoftware::Graphics::eNSImageColorspace_sRGB,
                                                       QorSoftware::Graphics::eNSImageNotFlipped));
    auto view = Show<QorViewPhoto>({side, side});
    view->setPhotoInput(picture);
    view->SetZoomViewMode(QORZoomView::kZoomFree);
    view->ZoomSet(4, false);
    const auto blendsInTheMiddle = [&] {
        const std::string png = harness.ConfigFolder() + "/stripes.png";
        EXPECT_TRUE(harness.WriteSnapshotPng(*window, png));
        int32_t w = 0, h = 0;
        const auto samples = QorTest::PngSamples(png, w, h);
        int blends = 0;
        for (int32_t x = w / 4; x < w * 3 / 4; ++x) {
            const uint8_t* p = &samples[(size_t(h / 2) * size_t(w) + size_t(x)) * 4];
            blends += !((p[0] == 255 && p[1] == 0 && p[2] == 0) || (p[0] == 0 && p[1] == 0 && p[2] == 255));
        }
        return blends;
    };
    EXPECT_GT(blendsInTheMiddle(), 0);
    view->SetValueForKey(Foundation::Value(int64_t(Graphics::ImageInterpolation::None)), "imageInterpolation");
    EXPECT_EQ(view->imageInterpolation, Graphics::ImageInterpolation::None);
    EXPECT_EQ(blendsInTheMiddle(), 0);
    pixels.assign(1, 0);
    auto context = Graphics::GraphicsContext::WithPixels(pixels.data(), 1, 1, 1.0);
    view->DrawRect(view->Bounds(), *context);
    EXPECT_EQ(context->GetImageInterpolation(), Graphics::ImageInterpolation::Default);
    // A value the platform does not know is its default.
    view->SetValueForKey(Foundation::Value(int64_t(99)), "imageInterpolation");
    EXPECT_EQ(view->imageInterpolation, Graphics::ImageInterpolation::Default);
}

TEST_F(PhotoViews, TheEyedropperCursorCoversTheVisibleRectangle)
{
    auto view = Show<QorViewPhoto>();
    view->isPickingColor = true;
    view->ResetCursorRects();
    const auto cursor = AppKit::Cursor::Current();
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(cursor->Name(), "Cursor_Eyedropper");
    EXPECT_EQ(cursor->HotSpot().x, QorViewPhoto::kEyedropperHotSpot.x);
    EXPECT_EQ(cursor->HotSpot().y, QorViewPhoto::kEyedropperHotSpot.y);
    view->isPickingColor = false;
    view->ResetCursorRects();
    EXPECT_EQ(AppKit::Cursor::Current(), cursor);
}

TEST_F(PhotoViews, TheMeasuringEndsFollowTheDragSwapAndTie)
{
    auto view = Show<ViewBg>();
    view->setImageInput(nullptr);
    EXPECT_EQ(view->imageInput(), nullptr);
    view->setImageInput(Picture());
    ASSERT_EQ(view->DocumentSize().width, kW);
    Draw(*view);
    // Drawing puts the ends on the picture's horizontal centre line.
    EXPECT_EQ(view->pointLeft().x, -300);
    EXPECT_EQ(view->pointRight().x, 300);
    EXPECT_EQ(view->pointLeft().y, 0);

    // View points are picture points plus half the picture.
    const auto at = [&](double x, double y) { return At(*view, Point{x + kW / 2.0, y + kH / 2.0}); };
    harness.MouseDownAt(view, at(-290, 0));
    harness.MouseDragTo(view, at(-100, 20));
    EXPECT_EQ(view->pointLeft().x, -100);
    EXPECT_EQ(view->pointLeft().y, 20);
    harness.MouseUpAt(view, at(-100, 20));
    // Dragging the left end past the right one swaps them.
    view->setPointLeft(Point{-100, 0});
    view->setPointRight(Point{0, 200});
    harness.MouseDownAt(view, at(50, 0));
    harness.MouseDragTo(view, at(50, 0));
    EXPECT_EQ(view->pointLeft().x, 0);
    EXPECT_EQ(view->pointLeft().y, 200);
    EXPECT_EQ(view->pointRight().x, 50);
    harness.MouseUpAt(view, at(50, 0));

    // Equal whole-number distances move the right end.
    view->setPointLeft(Point{-100, 0});
    view->setPointRight(Point{100, 0});
    harness.MouseDownAt(view, at(0.7, 5));
    harness.MouseDragTo(view, at(0.7, 5));
    EXPECT_EQ(view->pointLeft().x, -100);
    EXPECT_NEAR(view->pointRight().x, 0.7, 1e-9);
    harness.MouseUpAt(view, at(0.7, 5));
    const struct {
        Point mouse, left, right;
        bool left_nearer;
    } ties[] = {
        {{0, 0}, {-10, 0}, {10, 0}, false},
        // Truncated, 10.1 and 10.9 tie.
        {{0, 0}, {-10.1, 0}, {10.9, 0}, false},
        {{-1, 0}, {-10, 0}, {10, 0}, true},
        {{NAN, 0}, {-10, 0}, {10, 0}, false},
    };
    for (const auto& t : ties)
        EXPECT_EQ(ViewBg::LeftIsNearer(t.mouse, t.left, t.right), t.left_nearer) << t.mouse.x;

    // The pointing hand within the arrow length of an end.
    EXPECT_EQ(view->arrowLength(), std::max(view->Bounds().size.width, view->Bounds().size.height) / 25);
    view->setPointLeft(Point{-100, 0});
    harness.MoveMouseTo(view, at(-100, view->arrowLength() - 0.01));
    EXPECT_EQ(view->mainCursor(), AppKit::Cursor::PointingHand());
    harness.MoveMouseTo(view, at(-100, view->arrowLength() + 0.01));
    EXPECT_EQ(view->mainCursor(), AppKit::Cursor::Arrow());
}

} // namespace
