/*
 * Drives BARotateCropController in a headless environment: pictures, angles and modes go in
 * through its setters, and the scaled copy, the result and the preview are read back. The input
 * pictures are built in memory, so expected sizes follow from plain arithmetic. Drawing is checked
 * in two ways, by the operations a context records and by the pixels it leaves in a buffer.
 * Recomputation is delayed on the main run loop, so the tests move a test clock by hand instead of
 * waiting. Most tests need the layout loaded first, because the page takes in a picture only once
 * its view exists.
 */
#include "SkeinhubUI1/PictureAssistants/BackgroundAssistant/BARotateCropController.h"

#include "SkeinhubUI1/Assistants/PageContainer/PageContainer.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/Headless/GTest/HeadlessTest.h"
#include "Platform/AppKit/View.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/PictureAssistants/tests/PictureAssistantTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using namespace QorPlatform;
using Kind = Graphics::DrawOperation::Kind;

namespace {

// The size in points equals the size in pixels, so a test can use the same numbers for both. The
// pixels are not filled in here; a test that checks colours writes them itself.
std::shared_ptr<Graphics::Image> Picture(int w, int h)
{
    auto rep = Graphics::BitmapImageRep::Create(w, h, 8, 4, true, false, Graphics::ColorSpaceName::SRGB, 0, 0, 0);
    auto image = std::make_shared<Graphics::Image>(Graphics::SizeF{double(w), double(h)});
    image->AddRepresentation(rep);
    return image;
}

// What drawing the picture at its size records.
std::vector<Graphics::DrawOperation> Draw(const Graphics::Image& image)
{
    const int w = int(image.Size().width), h = int(image.Size().height);
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    auto context = Graphics::GraphicsContext::WithPixels(pixels.data(), w, h, 1);
    // Recording has to be on before the draw, or the draw would not be among the operations
    // returned.
    context->SetRecording(true);
    context->DrawImage(image, {0, 0, double(w), double(h)}, Graphics::CompositingOperation::SourceOver, 1);
    return context->Recording();
}

int Count(const std::vector<Graphics::DrawOperation>& ops, Kind kind)
{
    int n = 0;
    for (const auto& op : ops)
        n += op.kind == kind;
    return n;
}

class RotateCropPage : public AppKit::Headless::HeadlessTest {
protected:
    // The main run loop outlives a single test. A recomputation still pending here could otherwise
    // fire when a later test advances the clock.
    ~RotateCropPage() override { Foundation::RunLoop::Main().InvalidateAllTimers(); }
    // The mode is set before GetView, so the layout loads with the page already in its final mode.
    // After this call setNewImage takes effect at once.
    std::shared_ptr<BARotateCropController> Loaded(bool fabric)
    {
        auto page = BARotateCropController::init(nullptr);
        page->setIsFabricMode(fabric);
        page->GetView();
        return page;
    }
};

} // namespace

TEST_F(RotateCropPage, StartsAsTheAssistantExpects)
{
    auto page = BARotateCropController::init(nullptr);
    EXPECT_EQ(page->nibName(), "BARotateCropController");
    EXPECT_EQ(page->key(), "BackgroundAssistantRotateCrop");
    EXPECT_TRUE(page->isRectangularSelection());
    EXPECT_EQ(page->perspectiveScale(), 100);
    EXPECT_EQ(page->angleX10(), 0u);
    // A value-initialised rectangle: no crop is set on a new page.
    EXPECT_EQ(page->rectCrop(), (QorSoftware::CommonTypes::RectI{}));
    EXPECT_EQ(page->cropPageToolLogic()->delegate().get(), page.get());
    page->setIsFabricMode(true);
    EXPECT_EQ(page->key(), "BackgroundAssistantRotateCropFabric");
    page->GetView();
    // The layout's tool view is the crop tool's.
    ASSERT_TRUE(page->toolView());
    EXPECT_EQ(page->cropPageToolLogic()->toolView(), page->toolView());
    EXPECT_TRUE(page->preview());
}

TEST_F(RotateCropPage, BothPagesLiveInTheBackgroundAssistantsPageContainer)
{
    auto assistant = Foundation::Make<AppKit::WindowController>();
    auto ordinary = BARotateCropController::init(assistant);
    auto fabric = BARotateCropController::init(assistant);
    // Until the mode is set both pages answer to the same key, so this must come before the
    // container looks one up by key.
    fabric->setIsFabricMode(true);
    EXPECT_EQ(ordinary->controller(), assistant);
    EXPECT_EQ(ordinary->keyString(), "BackgroundAssistantRotateCrop");
    EXPECT_EQ(fabric->keyString(), "BackgroundAssistantRotateCropFabric");
    EXPECT_EQ(ordinary->pageTitle(), "Rotate and Crop Picture");
    auto container = Foundation::Make<PageContainer>();
    container->addPage(ordinary);
    container->addPage(fabric);
    ASSERT_EQ(container->countOfItems(), 2u);
    EXPECT_EQ(container->pageByKeyString("BackgroundAssistantRotateCropFabric"), fabric);
    // The container resets the page as the assistant's reset would.
    fabric->GetView();
    fabric->setNewImage(Picture(40, 30));
    // Angles are in tenths of a degree, so 100 is ten degrees. Any value other than 0 would do to
    // show that the reset clears it.
    fabric->setAngleX10(100);
    container->resetAll();
    EXPECT_FALSE(fabric->inputImage());
    EXPECT_EQ(fabric->angleX10(), 0u);
    // A key the assistant gave stays when the mode changes.
    ordinary->setKeyString("Portrait");
    ordinary->setIsFabricMode(true);
    EXPECT_EQ(ordinary->keyString(), "Portrait");
}

TEST_F(RotateCropPage, TheAngleIsKeptWithinOneTurn)
{
    // Values wrap at 3600, one full turn in tenths of a degree: 3610 leaves 10, and 7205 less two
    // turns of 3600 leaves 5.
    const struct {
        uint32_t in, stored;
    } cases[] = {{0, 0}, {10, 10}, {3599, 3599}, {3600, 0}, {3610, 10}, {7205, 5}};
    auto page = Loaded(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        page->setAngleX10(c.in);
        EXPECT_EQ(page->angleX10(), c.stored);
        // Access by key must give the wrapped value too, not the one passed in.
        EXPECT_EQ(page->ValueForKey("angleX10").AsInteger(), int64_t(c.stored));
    }
}

TEST_F(RotateCropPage, APictureHandedInBeforeTheLayoutIsTakenWhenItLoads)
{
    auto page = BARotateCropController::init(nullptr);
    auto picture = Picture(60, 40);
    // Without a view the picture is only held back; inputImage stays empty until GetView loads the
    // layout.
    page->setNewImage(picture);
    EXPECT_FALSE(page->inputImage());
    page->GetView();
    // The page works on its own copy, brought to a smaller side of 500 pixels.
    ASSERT_TRUE(page->inputImage());
    // The smaller side, 40, grows to 500, a factor of 12.5, which makes the 60 wide side 750.
    EXPECT_EQ(page->inputImage()->Size().width, 750);
    EXPECT_EQ(page->inputImage()->Size().height, 500);
    // The result is there at once, not after the delayed recomputation.
    EXPECT_TRUE(page->modifiedImage());
}

TEST_F(RotateCropPage, TheResultIsComputedOnDemandRightAfterANewPicture)
{
    auto page = Loaded(false);
    page->setNewImage(Picture(80, 20));
    // Dropping the result forces modifiedImage to compute a new one. The clock is not advanced, so
    // no delayed recomputation can have supplied it.
    page->setResultImage(nullptr);
    auto result = page->modifiedImage();
    ASSERT_TRUE(result);
    // 80 x 20 brought to 500 high would be too wide: 1500 wide instead.
    EXPECT_EQ(result->Size().width, 1500);
    EXPECT_EQ(result->Size().height, 375);
}

TEST_F(RotateCropPage, ResetThenANewPictureStartsFromAngleZeroAndFullScale)
{
    auto page = Loaded(false);
    page->setNewImage(Picture(50, 50));
    page->setAngleX10(450);
    page->setPerspectiveScale(130);
    page->reset();
    EXPECT_FALSE(page->inputImage());
    // Read through images(), which shows what is stored; modifiedImage() would try to compute a
    // missing result.
    EXPECT_FALSE(page->images().modifiedImage);
    EXPECT_FALSE(page->images().backgroundColor);
    auto next = Picture(30, 20);
    page->setNewImage(next);
    EXPECT_EQ(page->angleX10(), 0u);
    EXPECT_EQ(page->perspectiveScale(), 100);
    ASSERT_TRUE(page->inputImage());
    EXPECT_EQ(page->inputImage()->Size().width, 750);
    // Lets any pending recomputation run, so that a leftover angle or scale would show in the size
    // checked next.
    Foundation::RunLoop::Main().AdvanceTestClock(1);
    // Not turned: as wide as the copy.
    EXPECT_EQ(page->modifiedImage()->Size().width, 750);
    EXPECT_EQ(page->modifiedImage()->Size().height, 500);
}

TEST_F(RotateCropPage, TheSamePictureAgainIsIgnoredUnlessForced)
{
    auto page = Loaded(false);
    auto picture = Picture(40, 40);
    page->setNewImage(picture);
    auto other = Picture(10, 10);
    // A marker result: if the same picture were processed again, this image would be replaced.
    page->setResultImage(other);
    page->setNewImage(picture);
    EXPECT_EQ(page->modifiedImage(), other);
    page->setNewImage(picture, true);
    ASSERT_TRUE(page->modifiedImage());
    EXPECT_NE(page->modifiedImage(), other);
    EXPECT_EQ(page->modifiedImage()->Size().width, 500);
}

TEST_F(RotateCropPage, ThePreviewIsTheResultFittedIntoTheSquare)
{
    // The longer side becomes 1000 and the other follows, so 400 x 800 shrinks nowhere but grows
    // by 1.25 to 500 x 1000. A side of zero gives an empty size.
    const struct {
        double w, h, pw, ph;
    } cases[] = {{1500, 750, 1000, 500}, {400, 800, 500, 1000}, {200, 100, 1000, 500}, {0, 10, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        const auto size = BARotateCropController::PreviewSizeFor({c.w, c.h});
        EXPECT_EQ(size.width, c.pw);
        EXPECT_EQ(size.height, c.ph);
    }
    auto page = Loaded(false);
    page->setResultImage(Picture(1500, 750));
    ASSERT_TRUE(page->previewImage());
    EXPECT_EQ(page->previewImage()->Size().width, 1000);
    EXPECT_EQ(page->preview()->DocumentSize().width, 1000);
    EXPECT_EQ(page->preview()->DocumentSize().height, 500);
}

TEST_F(RotateCropPage, TheFabricPageRepeatsTheResultAndDrawsDashedDividersThroughTheMiddle)
{
    // Fabric mode draws the result four times, as two rows of two. The divider needs both fabric
    // mode and its own switch; on the ordinary page the switch changes nothing.
    const struct {
        bool fabric, divider;
        int images, strokes;
    } cases[] = {{true, false, 4, 0}, {true, true, 4, 2}, {false, true, 1, 0}, {false, false, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fabric << c.divider);
        auto page = Loaded(c.fabric);
        page->setResultImage(Picture(200, 100));
        page->setShowDivider(c.divider);
        page->showDividerChanged(nullptr);
        const auto ops = Draw(*page->previewImage());
        EXPECT_EQ(Count(ops, Kind::Image), c.images);
        EXPECT_EQ(Count(ops, Kind::StrokePath), c.strokes);
        if (c.strokes == 0)
            continue;
        // One path through the middle both ways, blue then white offset by one dash.
        const Graphics::DrawOperation* strokes[2] = {};
        int n = 0;
        for (const auto& op : ops)
            if (op.kind == Kind::StrokePath)
                strokes[n++] = &op;
        EXPECT_EQ(strokes[0]->colour.blue, 1);
        EXPECT_EQ(strokes[0]->colour.red, 0);
        // Red is enough to tell the white stroke from the blue one, whose red is 0.
        EXPECT_EQ(strokes[1]->colour.red, 1);
        EXPECT_EQ(strokes[0]->lineWidth, 2);
        ASSERT_EQ(strokes[0]->lineDash.size(), 2u);
        EXPECT_DOUBLE_EQ(strokes[0]->lineDash[0], 10); // max(1000, 500) / 100
        EXPECT_DOUBLE_EQ(strokes[0]->lineDashPhase, 0);
        EXPECT_DOUBLE_EQ(strokes[1]->lineDashPhase, 10);
        // The path spans the whole 1000 x 500 preview; the tolerance leaves room for the line
        // width.
        EXPECT_NEAR(strokes[0]->deviceBounds.width, 1000, 3);
        EXPECT_NEAR(strokes[0]->deviceBounds.height, 500, 3);
    }
}

TEST_F(RotateCropPage, SavingWithoutAResultSaysSoAndSavesNothing)
{
    auto page = Loaded(false);
    // No picture was ever set, so there is nothing to compute a result from on demand.
    PictureAssistantTest::ExpectOneCriticalAlert(harness, "No image available to be saved", [&] { page->savePicture(nullptr); });
}

TEST_F(RotateCropPage, OnlyTheNewestDelayedRotationRuns)
{
    auto page = Loaded(false);
    auto picture = Picture(40, 30);
    page->setNewImage(picture);
    // The new picture's own result comes first.
    Foundation::RunLoop::Main().AdvanceTestClock(0.1);
    int results = 0;
    // Cleared so that a result seen later can only come from a delayed rotation.
    page->setResultImage(nullptr);
    for (uint32_t a : {10u, 20u, 30u}) {
        page->setAngleX10(a);
        Foundation::RunLoop::Main().AdvanceTestClock(0.2);
        // Looks at the stored field, since calling modifiedImage() would itself create the result
        // and spoil the count.
        results += page->images().modifiedImage != nullptr;
    }
    // Each change within the delay put the earlier request off.
    EXPECT_EQ(results, 0);
    // The last request has now waited 0.2 + 0.5 seconds, so the test holds for a delay above 0.2
    // and up to 0.7.
    Foundation::RunLoop::Main().AdvanceTestClock(0.5);
    EXPECT_TRUE(page->images().modifiedImage);
}

TEST_F(RotateCropPage, SnapshotsOfTheOrdinaryAndTheFabricPage)
{
    for (bool fabric : {false, true}) {
        auto page = Loaded(fabric);
        auto window = Foundation::Make<AppKit::Window>(Foundation::MakeRect(100, 100, 720, 440));
        window->SetContentView(page->GetView());
        window->MakeKeyAndOrderFront();
        page->setNewImage(Picture(300, 200));
        page->setShowDivider(fabric);
        page->showDividerChanged(nullptr);
        harness.RunUntilIdle();
        const auto path = std::filesystem::path(harness.ConfigFolder()) / (fabric ? "rotate-crop-fabric.png" : "rotate-crop.png");
        EXPECT_TRUE(harness.WriteSnapshotPng(*window, path.string()));
    }
}

TEST_F(RotateCropPage, TheFabricGridIsFilledWithoutSeams)
{
    const int w = 1500, h = 750;
    auto picture = Picture(w, h);
    auto rep = std::dynamic_pointer_cast<Graphics::BitmapImageRep>(picture->Representations().front());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are stepped by BytesPerRow, which may be larger than the width times four.
            uint8_t* p = rep->BitmapData() + size_t(y) * size_t(rep->BytesPerRow()) + size_t(x) * 4;
            // The bottom rows blue, so that a copy upside down shows.
            p[0] = 220, p[1] = 20, p[2] = y < 700 ? 20 : 220, p[3] = 255;
        }
    // The divider is off, as its strokes would cross the sampled points around the middle.
    const auto preview = BARotateCropController::MakePreviewPicture(picture, true, false);
    ASSERT_TRUE(preview);
    ASSERT_EQ(preview->Size().width, 1000);
    std::vector<uint32_t> pixels(1000 * 500);
    auto context = Graphics::GraphicsContext::WithPixels(pixels.data(), 1000, 500, 1);
    // Copy puts the preview's own alpha into the buffer, so a gap between cells would show as
    // alpha below 255.
    context->DrawImage(*preview, {0, 0, 1000, 500}, Graphics::CompositingOperation::Copy, 1);
    context->Flush();
    // Corners, cell interiors and the pixels on either side of the joint, (499, 249) and (500,
    // 250), where a seam would appear.
    const struct {
        int x, y;
    } points[] = {{0, 0}, {250, 125}, {499, 249}, {500, 250}, {999, 499}, {750, 100}, {100, 400}};
    for (const auto& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        const uint32_t px = pixels[size_t(p.y) * 1000 + size_t(p.x)];
        EXPECT_EQ(px >> 24, 255u);
        // Red is 220 in every source row, the blue band included, so the check holds wherever a
        // point falls.
        EXPECT_NEAR(int((px >> 16) & 0xFF), 220, 2);
    }
    // Each cell upright: blue at the bottom of both rows of cells (device rows go down).
    for (int y : {5, 255})
        EXPECT_LT(int(pixels[size_t(y) * 1000 + 10] & 0xFF), 40) << y;
    // Each cell is 250 rows high, a third of the source, so the 50 blue rows cover about the last
    // 17: from 233 and from 483. In an upside-down copy rows 5 and 255 would be blue instead.
    for (int y : {247, 497})
        EXPECT_GT(int(pixels[size_t(y) * 1000 + 10] & 0xFF), 180) << y;
}
