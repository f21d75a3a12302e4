// The assistants' rotate-and-crop page over a real picture model: the crop rectangle
// handed over mirrored, the perspective corners and their rounding at the picture's
// edges, fixed proportions, the automatic crop per background, the way back keeping the
// user's crop, the debounced preview on the test clock, saving, and a picture of the page.
#include "SkeinhubUI1/PictureAssistants/RotateCrop/QorPageRotateCropPicture.h"

#include "SkeinhubUI1/Assistants/Window/QorAssistantWindow.h"
#include "SkeinhubUI1/Assistants/tests/AssistantTestPages.h"
#include "SkeinhubUI1/PictureAssistants/tests/PictureAssistantTestPictures.h"

#include "Graphics/PlatformImageBridge.h"
#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/Indicators.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/tests/CommandRunner.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/PictureAssistants/tests/PictureAssistantTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using namespace QorPlatform;
using AppKit::ModalRequest;
using Foundation::MakeRect;
using Foundation::Point;
using Foundation::Rect;
using PictureAssistantTest::Bitmap;
using QorSoftware::optional;

constexpr uint32_t kRed = 0xFF0000FFu, kGreen = 0xFF00FF00u, kWhite = 0xFFFFFFFFu;
// Both words have alpha zero and differ only in their colour bits. The automatic crop has to treat
// them alike, as transparent.
constexpr uint32_t kClear = 0x00000000u, kClearWhite = 0x00FFFFFFu;

// A picture of w x h filled with `outer`, a ring of `ring` (when not equal to outer)
// from ringRect and `inner` inside innerRect; rectangles (left, top, right, bottom).
std::unique_ptr<Bitmap> Picture(uint32_t w, uint32_t h, uint32_t outer, QorSoftware::CommonTypes::RectI ringRect,
                                uint32_t ring, QorSoftware::CommonTypes::RectI innerRect, uint32_t inner)
{
    // Painted in the order outer, ring, inner, so a later rectangle covers an earlier one. Right
    // and bottom are exclusive: {10, 20, 110, 70} fills 100 x 50 pixels, and an empty {} fills
    // nothing. Nothing is clipped, so the rectangles must lie within w x h.
    auto b = PictureAssistantTest::Flat(w, h, outer);
    auto fill = [&](QorSoftware::CommonTypes::RectI r, uint32_t word) {
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x)
                b->GetData()[size_t(y) * w + size_t(x)] = word;
    };
    fill(ringRect, ring);
    fill(innerRect, inner);
    return b;
}

std::shared_ptr<Graphics::Image> ImageOf(const Bitmap& b)
{
    auto image = std::make_shared<Graphics::Image>();
    EXPECT_TRUE(QorSoftware::Graphics::NSImageFromCM32(*image, b, QorSoftware::Graphics::eNSImageColorspace_CalibratedRGB,
                                                       QorSoftware::Graphics::eNSImageNotFlipped));
    return image;
}

// 600 x 500, white, a red block from (100, 50) to (400, 350): no scaling by the model.
std::shared_ptr<Graphics::Image> RedBlock()
{
    // The margins are all different: 100 left, 50 above, 200 right and 150 below. A rectangle
    // mirrored by mistake therefore cannot land on the block again.
    return ImageOf(*Picture(600, 500, kWhite, {}, kWhite, {100, 50, 400, 350}, kRed));
}

void ExpectRect(const Rect& actual, const Rect& expected, double tolerance = 1e-3)
{
    EXPECT_NEAR(actual.origin.x, expected.origin.x, tolerance);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, tolerance);
    EXPECT_NEAR(actual.size.width, expected.size.width, tolerance);
    EXPECT_NEAR(actual.size.height, expected.size.height, tolerance);
}

// Every pixel of the picture is the word (alpha included).
bool AllPixels(const Graphics::Image& image, uint32_t word)
{
    auto b = PictureAssistantTest::PixelsOf(image);
    // A picture whose pixels cannot be had counts as not matching, so a failed conversion does not
    // pass as a plain colour.
    if (!b || !b->GetData())
        return false;
    const auto s = b->GetSize();
    for (size_t i = 0; i < size_t(s.width) * size_t(s.height); ++i)
        if (b->GetData()[i] != word)
            return false;
    return true;
}

class RotateCropPictureTest : public AppKit::Headless::HeadlessTest {
protected:
    RotateCropPictureTest()
    {
        model = Foundation::Make<QorPictureModel>();
        // Tests compare pixels word for word with the colours they painted, so the model must not
        // adjust levels.
        model->setAutolevels(false);
    }
    // The main run loop is shared by the tests of this process. A delayed preview left pending
    // could fire when a later test advances the clock, after its page has gone. This body runs
    // before the members are destroyed, so the page still exists while the timers are removed.
    ~RotateCropPictureTest() override { Foundation::RunLoop::Main().InvalidateAllTimers(); }

    // The page in a window of its own, activated as a first forward visit.
    std::shared_ptr<QorPageRotateCropPicture> Shown(const std::shared_ptr<Graphics::Image>& picture, bool allowFixed = false)
    {
        if (picture)
            model->setOriginalImage(picture);
        page = QorPageRotateCropPicture::initWithModel(model, allowFixed);
        window = Foundation::Make<AppKit::Window>(MakeRect(80, 80, 720, 440));
        window->SetContentView(page->GetView());
        window->MakeKeyAndOrderFront();
        page->activatePage();
        return page;
    }
    CropPageToolLogic& Tool() { return *page->cropPageToolLogic(); }
    QorToolViewPointPair PairAt(Point image)
    {
        // The tool takes points relative to the picture's centre: in a picture of 600 x 500, the
        // image point (250, 200) becomes (-50, -50). The pair's second point is left at zero.
        const auto s = page->imageSize();
        return {Point{image.x - s.width / 2, image.y - s.height / 2}, Point{}};
    }
    // A drag of the crop tool as its view hands it on: image points, one step each.
    void Drag(Point from, std::initializer_list<Point> path, double secondsPerStep = 0)
    {
        auto view = page->toolView();
        // In a helper this leaves only Drag, not the calling test, which goes on and reports its
        // own failures.
        ASSERT_TRUE(view);
        Tool().mouseDownFromView(*view, PairAt(from));
        Point last = from;
        for (const Point& p : path) {
            Tool().mouseDraggedFromView(*view, PairAt(p));
            last = p;
            if (secondsPerStep > 0)
                Foundation::RunLoop::Main().AdvanceTestClock(secondsPerStep);
        }
        Tool().mouseUpFromView(*view, PairAt(last));
    }
    std::shared_ptr<Graphics::Image> Preview() { return page->cropResultImageView()->Image(); }

    // A test may replace the model, and Shown replaces the other two. At the end they are
    // destroyed from the bottom up: window, page, then model.
    std::shared_ptr<QorPictureModel> model;
    std::shared_ptr<QorPageRotateCropPicture> page;
    std::shared_ptr<AppKit::Window> window;
};

TEST_F(RotateCropPictureTest, NamesItselfAndStartsInRectangleModeWithTheToolOnTheLayoutsView)
{
    auto p = QorPageRotateCropPicture::initWithModel(model, true);
    EXPECT_EQ(p->title(), QorSoftware::Localization::ProgramLocalizedString("Rotate and Crop Picture"));
    EXPECT_EQ(p->helpID(), std::optional<std::string>("AssistantCommon_RotateCropPicture"));
    EXPECT_TRUE(p->savePictureButtonIsVisible());
    EXPECT_TRUE(p->allowFixedOrientation());
    EXPECT_TRUE(p->isRectangularSelection());
    EXPECT_FALSE(p->isCropToFixedOrientation());
    EXPECT_EQ(p->cropRatio(), 0u);
    // Checked before the view is loaded: initWithModel has to connect the tool at once, while the
    // tool's view exists only after GetView.
    EXPECT_EQ(p->cropPageToolLogic()->delegate().get(), p.get());
    p->GetView();
    ASSERT_TRUE(p->toolView());
    EXPECT_EQ(p->cropPageToolLogic()->toolView(), p->toolView());
    EXPECT_TRUE(p->cropResultImageView());
    // Made directly, the page still becomes its tool's delegate once its view loads.
    auto direct = Foundation::Make<QorPageRotateCropPicture>(model, false);
    direct->GetView();
    EXPECT_EQ(direct->cropPageToolLogic()->delegate().get(), direct.get());
}

TEST_F(RotateCropPictureTest, TheModelGetsTheToolsRectangleMirroredInsideThePicture)
{
    // 1500 x 300 is within the model's limits: the rotated picture keeps that size.
    const struct {
        // The tool measures y from the top and the model from the bottom, so the model's y is
        // height - y - rectangle height. In a picture 300 high, 20 with a height of 50 becomes
        // 230, and 0 with a height of 10.25 becomes 289.75. x and the size stay as they are.
        Rect tool, model;
    } cases[] = {
        {MakeRect(10, 20, 100, 50), MakeRect(10, 230, 100, 50)},
        {MakeRect(0, 0, 1500, 300), MakeRect(0, 0, 1500, 300)},
        {MakeRect(0, 250, 40, 50), MakeRect(0, 0, 40, 50)},
        {MakeRect(700.5, 0, 20, 10.25), MakeRect(700.5, 289.75, 20, 10.25)},
    };
    Shown(ImageOf(*Picture(1500, 300, kWhite, {}, kWhite, {10, 20, 110, 70}, kRed)));
    ASSERT_EQ(page->imageSize().height, 300);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tool.origin.x << "," << c.tool.origin.y);
        // The conversion is checked twice: as a plain function, and below by way of the tool,
        // updateCrop and the model.
        ExpectRect(QorPageRotateCropPicture::ModelCropRectFor(c.tool, 300), c.model);
        Tool().setCropRect(c.tool);
        page->updateCrop();
        ExpectRect(model->cropRect(), c.model);
    }
    // The cut-out of the mirrored rectangle is the block the tool framed (rows from the top).
    Tool().setCropRect(MakeRect(10, 20, 100, 50));
    page->updateCrop();
    // The preview follows a quarter of a second after the request, so 0.3 seconds is enough for it
    // to run.
    Foundation::RunLoop::Main().AdvanceTestClock(0.3);
    ASSERT_TRUE(Preview());
    EXPECT_EQ(Preview()->Size().width, 100);
    EXPECT_EQ(Preview()->Size().height, 50);
    // Shows that the mirroring is right in pixels and not just in numbers. Handed over unmirrored,
    // the rectangle would cut rows 230 to 279 from the top, which are white.
    EXPECT_TRUE(AllPixels(*Preview(), kRed));
}

TEST_F(RotateCropPictureTest, PerspectiveCornersGoOverUnchangedAndAreRoundedOntoThePicturesEdges)
{
    Shown(RedBlock());
    page->setRectangularSelection(false);
    EXPECT_FALSE(model->rectangularSelection());
    const struct {
        const char* what;
        CropPerspectivePoints corners;
        double w, h;
    } cases[] = {
        {"on the edges", {Point{0, 0}, Point{600, 0}, Point{600, 500}, Point{0, 500}}, 600, 500},
        {"less than half a pixel out", {Point{-0.4, -0.49}, Point{600.4, 0.3}, Point{600.49, 500.4}, Point{0.2, 500.3}}, 600, 500},
        {"far outside", {Point{-50, -30}, Point{650, -20}, Point{700, 560}, Point{-10, 900}}, 600, 500},
        {"the block", {Point{100, 50}, Point{400, 50}, Point{400, 350}, Point{100, 350}}, 300, 300},
    };
    // The model is handed the corners exactly as given, even outside the picture; they are brought
    // onto its edges only in the result. -0.4 becomes 0, 600.49 becomes 600, and the far corners
    // end on the edges, so these results measure 600 x 500. The block gives 400 - 100 = 300 each
    // way.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tool().setPerspectivePoints(c.corners);
        page->updatePerspective();
        const auto& info = model->perspectiveInfo();
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(info.pts[i].x, c.corners[i].x);
            EXPECT_EQ(info.pts[i].y, c.corners[i].y);
        }
        EXPECT_EQ(info.imageSize.width, 600);
        EXPECT_EQ(info.imageSize.height, 500);
        // Zero means the proportions are left alone, which is also what a scale of 100 percent
        // gives.
        EXPECT_EQ(info.widthHeightScale, 0);
        auto result = model->croppedOrPerspectiveImage();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->Size().width, c.w);
        EXPECT_EQ(result->Size().height, c.h);
    }
    // The block is the last case, and the preview made now must show it, hence all red. A case
    // added after it would change what is seen here.
    Foundation::RunLoop::Main().AdvanceTestClock(0.3);
    ASSERT_TRUE(Preview());
    EXPECT_TRUE(AllPixels(*Preview(), kRed));
}

TEST_F(RotateCropPictureTest, ThePerspectiveScaleBecomesTheModelsWidthHeightScale)
{
    const struct {
        int32_t percent;
        // From 100 percent up the scale is percent / 100 - 1: 200 gives 1 and 150 gives 0.5. Below
        // 100 it mirrors that with 1 - 100 / percent, so 50 gives -1 and not -0.5. Halving and
        // doubling are thus equally far from zero.
        float scale;
    } cases[] = {{100, 0}, {200, 1}, {50, -1}, {150, 0.5f}};
    Shown(RedBlock());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.percent);
        model->setPerspectiveScale(c.percent);
        // Setting the percentage on the model is not enough; the page works out the scale when
        // told of the change. A null sender is accepted.
        page->perspectiveScaleChanged(nullptr);
        EXPECT_FLOAT_EQ(model->perspectiveInfo().widthHeightScale, c.scale);
    }
}

TEST_F(RotateCropPictureTest, RatiosAndTheModelsFixedProportionFollowTheSettings)
{
    const struct {
        bool fixed;
        uint32_t ratio;
        std::pair<float, float> wh;
        // A proportion needs both the fixed setting and a known ratio. Ratio 3 has none, and its
        // width and height fall back to 1 to 1. The pair of numbers does not depend on the
        // setting: ratio 1 is 5 to 7 even when not fixed.
        optional<EQorPictureModelFixedProportion> proportion;
    } cases[] = {
        {true, 0, {1, 1}, eQorPictureModelFixedProportion_1x1},
        {true, 1, {5, 7}, eQorPictureModelFixedProportion_5x7},
        {true, 2, {7, 5}, eQorPictureModelFixedProportion_7x5},
        {true, 3, {1, 1}, QorSoftware::nullopt},
        {false, 1, {5, 7}, QorSoftware::nullopt},
        {false, 0, {1, 1}, QorSoftware::nullopt},
    };
    Shown(RedBlock(), true);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fixed << " " << c.ratio);
        EXPECT_EQ(QorPageRotateCropPicture::FixedProportionFor(c.fixed, c.ratio), c.proportion);
        page->setCropRatio(c.ratio);
        page->setCropToFixedOrientation(c.fixed);
        EXPECT_EQ(page->cropRatioWH(), c.wh);
        // The settings reach the model through a short delay of 0.01 seconds, so the clock has to
        // pass it before the model is looked at.
        Foundation::RunLoop::Main().AdvanceTestClock(0.02);
        EXPECT_EQ(model->optFixedProportion(), c.proportion);
    }
}

TEST_F(RotateCropPictureTest, AFixedProportionReshapesTheRectangleAboutItsCentreInsideThePicture)
{
    const struct {
        // In each case the side that is too short grows about the centre and the other stays. The
        // first needs a height of 60 * 7 / 5 = 84; about the centre at y 40 that starts at -2, so
        // it moves to 0. The second needs a width of 71.43 about x 580, which would end at 615.71
        // and is moved back to end at 600. The third widens from 70 to 98, so its left side goes
        // from 100 to 86.
        uint32_t ratio;
        Rect before, after;
    } cases[] = {
        // 5 wide to 7 high, pushed back down from above the top.
        {1, MakeRect(540, 20, 60, 40), MakeRect(540, 0, 60, 84)},
        // 5:7 widened about the centre, pushed back in from beyond the right edge.
        {1, MakeRect(560, 400, 40, 100), MakeRect(600 - 100.0 * 5 / 7, 400, 100.0 * 5 / 7, 100)},
        // 7 wide to 5 high and square, each about the centre and inside already.
        {2, MakeRect(100, 100, 70, 70), MakeRect(86, 100, 98, 70)},
        {0, MakeRect(100, 100, 80, 40), MakeRect(100, 80, 80, 80)},
    };
    Shown(RedBlock(), true);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ratio << " " << c.before.origin.x);
        // Fixed proportions from the case before are switched off and the delayed reshape allowed
        // to pass first. Otherwise it could still act on the rectangle set next.
        page->setCropToFixedOrientation(false);
        Foundation::RunLoop::Main().AdvanceTestClock(0.02);
        Tool().setCropRect(c.before);
        page->setCropRatio(c.ratio);
        page->setCropToFixedOrientation(true);
        // Reshaped 0.01 s later, not at once.
        ExpectRect(Tool().cropRect(), c.before);
        Foundation::RunLoop::Main().AdvanceTestClock(0.02);
        ExpectRect(Tool().cropRect(), c.after, 1e-3);
        // The model must follow with the mirrored rectangle: for the first case, y is 500 - 0 - 84
        // = 416.
        ExpectRect(model->cropRect(), QorPageRotateCropPicture::ModelCropRectFor(c.after, 500), 1e-3);
        EXPECT_EQ(model->optFixedProportion(), QorPageRotateCropPicture::FixedProportionFor(true, c.ratio));
    }
    // In perspective mode only the proportion and the corners are passed on.
    const Rect kept = Tool().cropRect();
    // The rectangle now has 1 to 1 proportions, so a reshape to 7 to 5 would be plain to see; it
    // must stay as it was.
    page->setRectangularSelection(false);
    page->setCropRatio(2);
    Foundation::RunLoop::Main().AdvanceTestClock(0.02);
    ExpectRect(Tool().cropRect(), kept);
    EXPECT_EQ(model->optFixedProportion(), eQorPictureModelFixedProportion_7x5);
}

TEST_F(RotateCropPictureTest, TheAutomaticCropCutsBordersOfTheBackgroundColourOrTransparentOnes)
{
    // Both are left, top, right, bottom. Where the ring has a colour of its own, the crop must
    // stop at it, 480 x 420. Where it matches the border it counts as background, and the crop
    // goes on to the block, 300 x 200.
    const QorSoftware::CommonTypes::RectI ring{60, 40, 540, 460}, block{150, 100, 450, 300};
    const struct {
        const char* what;
        uint32_t outer, ring;
        QorSoftware::CommonTypes::RectI expected;
    } cases[] = {
        // Found background 0: transparent borders go, the opaque white ring stays.
        {"transparent black", kClear, kWhite, ring},
        {"transparent white", kClearWhite, kWhite, ring},
        // An opaque background colour is cut as that colour.
        {"opaque white", kWhite, kWhite, block},
        {"opaque green", kGreen, kGreen, block},
    };
    // Transparent borders stay transparent in the rotated copy.
    model->setTransparencyBehaviourInRotateCopy(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Shown(ImageOf(*Picture(600, 500, c.outer, ring, c.ring, block, kRed)));
        // A word of at most 0x00FFFFFF has an alpha byte of zero. The background the model found
        // must be transparent exactly when the painted border is.
        EXPECT_EQ(model->backgroundColor().abgr_u32le <= 0x00FFFFFFu, (c.outer >> 24) == 0);
        // Calculated afresh here to see the result itself; the tool's rectangle below shows that
        // the page had already used the same one on its own.
        const auto r = page->calculateAutomaticCropFromRotatedImage();
        ASSERT_TRUE(r);
        EXPECT_EQ(*r, c.expected);
        // The first forward visit applied it.
        ExpectRect(Tool().cropRect(), MakeRect(c.expected.left, c.expected.top, c.expected.right - c.expected.left,
                                               c.expected.bottom - c.expected.top));
        EXPECT_EQ(Tool().cropRotateMode(), eCropRotateModeAutomatic);
    }
}

TEST_F(RotateCropPictureTest, SelectAllTakesTheWholePictureForTheCurrentMode)
{
    Shown(RedBlock());
    page->onCropSelectAllPressed(nullptr);
    EXPECT_EQ(Tool().cropRotateMode(), eCropRotateModeAll);
    ExpectRect(Tool().cropRect(), MakeRect(0, 0, 600, 500));
    ExpectRect(model->cropRect(), MakeRect(0, 0, 600, 500));
    // In perspective mode only the corners move (scope 2).
    page->onCropAutomaticPressed(nullptr);
    page->setRectangularSelection(false);
    page->onCropSelectAllPressed(nullptr);
    ExpectRect(Tool().cropRect(), MakeRect(100, 50, 300, 300));
    // Corner 0 is the top left and corner 2 the one opposite, so these two are enough to show that
    // the whole picture is taken.
    const auto corners = model->perspectiveInfo().pts;
    EXPECT_EQ(corners[0].x, 0);
    EXPECT_EQ(corners[2].x, 600);
    EXPECT_EQ(corners[2].y, 500);
}

// Start, the rotate-and-crop page, then a next page.
class CropAssistant : public QorAssistantWindow {
    QOR_OBJECT(CropAssistant, QorAssistantWindow)
public:
    // The page stands between two others so that it can be left and entered again from either
    // side.
    explicit CropAssistant(std::shared_ptr<QorPictureModel> model) : QorAssistantWindow("ZadurUvoduzAssistant", false)
    {
        addPage(Foundation::Make<AssistantTests::RecordingPage>(log, "Start", Foundation::Size{720, 440}));
        page = QorPageRotateCropPicture::initWithModel(std::move(model), false);
        addPage(page);
        addPage(Foundation::Make<AssistantTests::RecordingPage>(log, "Next", Foundation::Size{720, 440}));
    }
    std::shared_ptr<AssistantTests::Log> log = std::make_shared<AssistantTests::Log>();
    std::shared_ptr<QorPageRotateCropPicture> page;
};

TEST_F(RotateCropPictureTest, BackKeepsTheUsersCropAndOnlyTheFirstForwardVisitCropsAutomatically)
{
    model->setOriginalImage(RedBlock());
    auto document = Foundation::Make<AppKit::Window>(MakeRect(40, 40, 1000, 760));
    document->MakeKeyAndOrderFront();
    auto assistant = Foundation::Make<CropAssistant>(model);
    document->BeginSheet(assistant->GetWindow(), [](long) {});
    // Tool, PairAt and Drag all work through the fixture's page, so it has to be the assistant's
    // page before they are used.
    page = assistant->page;
    EXPECT_FALSE(page->hasBeenActivated());
    // The page observes the model only from its first visit on: none before, two after.
    EXPECT_EQ(page->observationCount(), 0u);

    assistant->onNextPressed(nullptr);
    ASSERT_EQ(assistant->currentPage(), page);
    EXPECT_TRUE(page->hasBeenActivated());
    EXPECT_EQ(page->observationCount(), 2u);
    const Rect automatic = MakeRect(100, 50, 300, 300);
    ExpectRect(Tool().cropRect(), automatic);
    // The tool's y of 50 becomes 500 - 50 - 300 = 150 in the model.
    ExpectRect(model->cropRect(), MakeRect(100, 150, 300, 300));

    // The user moves the rectangle 20 left and 10 up.
    Drag({250, 200}, {{240, 195}, {230, 190}});
    const Rect users = MakeRect(80, 40, 300, 300);
    ExpectRect(Tool().cropRect(), users);
    ExpectRect(model->cropRect(), MakeRect(80, 160, 300, 300));

    for (const char* step : {"next then back", "back to the start then forward"}) {
        SCOPED_TRACE(step);
        if (std::string(step) == "next then back") {
            assistant->onNextPressed(nullptr);
            assistant->onPrevPressed(nullptr);
        } else {
            assistant->onPrevPressed(nullptr);
            assistant->onNextPressed(nullptr);
        }
        ASSERT_EQ(assistant->currentPage(), page);
        ExpectRect(Tool().cropRect(), users);
        ExpectRect(model->cropRect(), MakeRect(80, 160, 300, 300));
        EXPECT_EQ(Tool().cropRotateMode(), eCropRotateModeManual);
        // Entering the page again must not add observations; still two, or each change would be
        // handled more than once.
        EXPECT_EQ(page->observationCount(), 2u);
    }
    // Closing removes the observations: a new picture no longer reaches the page.
    page->closeWillBePressed();
    EXPECT_EQ(page->observationCount(), 0u);
    // The new picture is wider, 900 instead of 600, so a page still observing the model would
    // report a different width.
    const auto sizeBefore = page->imageSize();
    model->setOriginalImage(ImageOf(*PictureAssistantTest::Flat(900, 600, kGreen)));
    EXPECT_EQ(page->imageSize().width, sizeBefore.width);
    document->EndSheet(assistant->GetWindow(), 0);
}

TEST_F(RotateCropPictureTest, OnlyTheLastPreviewRequestOfADragRunsAQuarterSecondLater)
{
    Shown(RedBlock());
    // Lets the preview asked for on showing the page run first, so that the counts taken next
    // belong to the drag alone.
    Foundation::RunLoop::Main().AdvanceTestClock(1);
    const int32_t requests = page->cropPreviewCounter(), refreshes = page->cropPreviewRefreshes();
    // Four steps 0.1 s apart: each request puts the earlier one off.
    Drag({250, 200}, {{245, 200}, {240, 200}, {235, 200}, {230, 200}}, 0.1);
    EXPECT_EQ(page->cropPreviewCounter() - requests, 4);
    EXPECT_EQ(page->cropPreviewRefreshes(), refreshes);
    Foundation::RunLoop::Main().AdvanceTestClock(0.14);
    EXPECT_EQ(page->cropPreviewRefreshes(), refreshes);
    Foundation::RunLoop::Main().AdvanceTestClock(0.02);
    EXPECT_EQ(page->cropPreviewRefreshes(), refreshes + 1);
    ASSERT_TRUE(Preview());
    EXPECT_EQ(Preview()->Size().width, 300);
    // A further second brings no second refresh, so the earlier requests were dropped and not
    // merely postponed.
    Foundation::RunLoop::Main().AdvanceTestClock(1);
    EXPECT_EQ(page->cropPreviewRefreshes(), refreshes + 1);
}

TEST_F(RotateCropPictureTest, PreviewsScheduledBeforeANewPictureLeaveTheNewestPictureInPlace)
{
    Shown(RedBlock());
    Foundation::RunLoop::Main().AdvanceTestClock(1);
    Drag({250, 200}, {{240, 200}});
    // A new picture (green, 800 x 500) arrives before that preview is due.
    Foundation::RunLoop::Main().AdvanceTestClock(0.1);
    model->setOriginalImage(ImageOf(*PictureAssistantTest::Flat(800, 500, kGreen)));
    // Long enough for the old request and any the new picture sets off. Whichever ran last, a
    // cut-out of the red and white picture must not end up on top of the green one.
    Foundation::RunLoop::Main().AdvanceTestClock(2);
    EXPECT_EQ(page->imageSize().width, 800);
    ASSERT_TRUE(Preview());
    EXPECT_TRUE(AllPixels(*Preview(), kGreen));
    // Nothing more is pending.
    const int32_t refreshes = page->cropPreviewRefreshes();
    Foundation::RunLoop::Main().AdvanceTestClock(2);
    EXPECT_EQ(page->cropPreviewRefreshes(), refreshes);
    EXPECT_TRUE(AllPixels(*Preview(), kGreen));
}

TEST_F(RotateCropPictureTest, NoPreviewBeforeThePageIsShownAndSavingWithoutOneSaysSo)
{
    model->setOriginalImage(RedBlock());
    page = QorPageRotateCropPicture::initWithModel(model, false);
    // Loads the view without activating the page. The request from updateCrop must then lead to no
    // preview, however long the clock runs.
    page->GetView();
    page->updateCrop();
    Foundation::RunLoop::Main().AdvanceTestClock(1);
    EXPECT_EQ(page->cropPreviewRefreshes(), 0);
    EXPECT_FALSE(Preview());
    // With no result there is nothing to save, so one alert is expected in place of a save panel.
    PictureAssistantTest::ExpectOneCriticalAlert(harness, "No image available to be saved", [&] { page->savePicture(nullptr); });
}

TEST_F(RotateCropPictureTest, WithoutAUsablePictureThePageShowsNothingAndSelectsNothing)
{
    const struct {
        const char* what;
        std::shared_ptr<Graphics::Image> picture;
    } cases[] = {{"no picture", nullptr}, {"a picture of 0 x 0", std::make_shared<Graphics::Image>()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh model, because Shown with a null picture would leave the
        // previous case's picture in place.
        model = Foundation::Make<QorPictureModel>();
        Shown(c.picture);
        EXPECT_EQ(page->imageSize().width, 0);
        EXPECT_FALSE(page->calculateAutomaticCropFromRotatedImage());
        page->onCropSelectAllPressed(nullptr);
        // Nothing beyond the tool's smallest rectangle of one pixel.
        EXPECT_LE(model->cropRect().size.width, 1);
        EXPECT_LE(model->cropRect().size.height, 1);
        // Using the mouse must do no harm either. With a size of zero the centre is at (0, 0), so
        // the points go to the tool as they are.
        Drag({0, 0}, {{5, 5}});
        Foundation::RunLoop::Main().AdvanceTestClock(1);
        EXPECT_FALSE(Preview());
    }
}

TEST_F(RotateCropPictureTest, DegenerateSelectionsFallBackToTheWholePicture)
{
    Shown(RedBlock());
    // A rectangle without area is set directly, bypassing the mouse. The result is the full width
    // of 600, not an empty picture.
    Tool().setCropRect(MakeRect(50, 50, 0, 0));
    page->updateCrop();
    Foundation::RunLoop::Main().AdvanceTestClock(0.3);
    ASSERT_TRUE(Preview());
    EXPECT_EQ(Preview()->Size().width, 600);
    // None of these corners bound a usable four-sided area: three or more lie on a line or in one
    // point, or the sides cross. Each must give the whole 600 x 500 picture.
    const struct {
        const char* what;
        CropPerspectivePoints corners;
    } cases[] = {
        {"on one line", {Point{0, 0}, Point{100, 100}, Point{200, 200}, Point{300, 300}}},
        {"crossing", {Point{0, 0}, Point{600, 500}, Point{600, 0}, Point{0, 500}}},
        {"all in one point", {Point{50, 50}, Point{50, 50}, Point{50, 50}, Point{50, 50}}},
    };
    page->setRectangularSelection(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tool().setPerspectivePoints(c.corners);
        page->updatePerspective();
        // Each case waits out the delay so that its own preview request has run before the next
        // corners are set.
        Foundation::RunLoop::Main().AdvanceTestClock(0.3);
        ASSERT_TRUE(Preview());
        EXPECT_EQ(Preview()->Size().width, 600);
        EXPECT_EQ(Preview()->Size().height, 500);
    }
}

TEST_F(RotateCropPictureTest, SavingAShownResultOpensTheSavePanelOnThePagesWindow)
{
    Shown(RedBlock());
    Foundation::RunLoop::Main().AdvanceTestClock(1);
    ASSERT_TRUE(Preview());
    std::vector<ModalRequest::Kind> kinds;
    // The handler is installed before saving starts, since the panel is answered as soon as it
    // opens. Answering Cancel means that no file is chosen, and the kinds collected show that just
    // one panel came up and no alert.
    harness.AnswerModal([&](ModalRequest& request) {
        kinds.push_back(request.kind);
        return long(AppKit::kModalResponseCancel);
    });
    page->savePicture(nullptr);
    harness.RunUntilIdle();
    ASSERT_EQ(kinds.size(), 1u);
    EXPECT_EQ(kinds[0], ModalRequest::Kind::SavePanel);
}

TEST_F(RotateCropPictureTest, APictureOfThePageIsAValidPng)
{
    Shown(RedBlock(), true);
    // Lets the delayed preview run before the picture is taken, so that the page is shown with its
    // result and not with an empty view.
    Foundation::RunLoop::Main().AdvanceTestClock(1);
    harness.RunUntilIdle();
    const auto path = (std::filesystem::path(harness.ConfigFolder()) / "rotate-crop-picture.png").string();
    ASSERT_TRUE(harness.WriteSnapshotPng(*window, path));
    if (const char* keep = std::getenv("QOR_PICTUREASSISTANTS_SNAPSHOT_DIR"))
        std::filesystem::copy_file(path, std::filesystem::path(keep) / "rotate-crop-picture.png",
                                   std::filesystem::copy_options::overwrite_existing);
    EXPECT_GT(std::filesystem::file_size(path), 100u);
    if (QorTest::HaveTool("pngcheck")) {
        const auto check = QorTest::RunCommand("pngcheck '" + path + "' 2>&1");
        EXPECT_TRUE(check.ok()) << check.output;
    }
}

} // namespace
