// The spirograph preview: pictures fitted into the inset area, enlarged and reduced,
// ghost mode drawing the selected colour's figure at its place over the whole design at
// 60 % opacity, and the pictures the assistant makes from the engine's results.
#include "SkeinhubUI1/DesignAssistants/Spirograph/QORSpiroView.h"

#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "SkeinhubUI1/DesignAssistants/tests/SpiroFixture.h"

#include <cmath>
#include <vector>

namespace {

using namespace SpiroTest;
using QorPlatform::Foundation::MakeRect;
namespace Graphics = QorPlatform::Graphics;

TEST(SpiroView, PicturesAreFittedAndCentred)
{
    const struct {
        double w, h;
        double x, y, fw, fh;
    } cases[] = {
        {1000, 500, 0, 100, 400, 200}, // reduced, centred vertically
        {100, 100, 0, 0, 400, 400},    // enlarged
        {300, 600, 100, 0, 200, 400},
        {3, 1, 0, 133, 400, 134}, // sides rounded up
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        const auto r = QORSpiroView::fitRect(MakeRect(0, 0, c.w, c.h), MakeRect(8, 8, 400, 400));
        EXPECT_DOUBLE_EQ(r.origin.x, c.x);
        EXPECT_DOUBLE_EQ(r.origin.y, c.y);
        EXPECT_DOUBLE_EQ(r.size.width, c.fw);
        EXPECT_DOUBLE_EQ(r.size.height, c.fh);
    }
    const auto none = QORSpiroView::fitRect(MakeRect(0, 0, 0, 10), MakeRect(0, 0, 400, 400));
    EXPECT_EQ(none.size.width, 0);
}

// A picture of one opaque colour.
std::shared_ptr<Graphics::Image> Solid(int w, int h, Graphics::Color colour)
{
    auto rep = Graphics::BitmapImageRep::Create(w, h, 8, 4, true, false, Graphics::ColorSpaceName::CalibratedRGB, 0, 4 * w, 32);
    auto ctx = Graphics::GraphicsContext::WithBitmapImageRep(rep);
    ctx->FillRect({0, 0, double(w), double(h)}, colour, Graphics::CompositingOperation::Copy);
    ctx->Flush();
    auto image = std::make_shared<Graphics::Image>(Graphics::SizeF{double(w), double(h)});
    image->AddRepresentation(rep);
    return image;
}

TEST(SpiroView, GhostedPicturesAreDrawnAtSixtyPercent)
{
    std::vector<uint32_t> pixels(100 * 100, 0xFFFFFFFFu);
    auto ctx = Graphics::GraphicsContext::WithPixels(pixels.data(), 100, 100, 1.0);
    auto view = QorPlatform::Foundation::Make<QORSpiroView>(MakeRect(0, 0, 100, 100));
    const auto red = Solid(10, 10, {1, 0, 0, 1});
    view->drawImage(*ctx, red.get(), MakeRect(0, 0, 50, 100), true);
    view->drawImage(*ctx, red.get(), MakeRect(50, 0, 50, 100), false);
    view->drawImage(*ctx, nullptr, MakeRect(0, 0, 100, 100), false);
    ctx->Flush();
    const uint32_t ghosted = pixels[50 * 100 + 25], full = pixels[50 * 100 + 75];
    EXPECT_EQ(full, 0xFFFF0000u);
    EXPECT_EQ((ghosted >> 16) & 0xFF, 255u);
    EXPECT_NEAR(double((ghosted >> 8) & 0xFF), 255 * 0.4, 2); // 40 % of the white shows
    EXPECT_EQ(pixels[5 * 100 + 25], 0xFFFFFFFFu);             // above the fitted square
}

using SpiroPreview = SpiroSheet;

// The image operations of one drawing of the view, in order, in view points.
std::vector<Graphics::RectF> ImageRects(QORSpiroView& view)
{
    const auto b = view.Bounds();
    std::vector<uint32_t> pixels(size_t(b.size.width * b.size.height));
    auto ctx = Graphics::GraphicsContext::WithPixels(pixels.data(), int32_t(b.size.width), int32_t(b.size.height), 1.0);
    ctx->SetRecording(true);
    view.DrawRect(b, *ctx);
    std::vector<Graphics::RectF> out;
    for (const auto& op : ctx->Recording())
        if (op.kind == Graphics::DrawOperation::Kind::Image && op.deviceBounds.width < b.size.width - 1)
            out.push_back(op.deviceBounds);
    return out;
}

TEST_F(SpiroPreview, OneColourDrawsOnePictureFittedInTheInsetArea)
{
    auto wc = Open();
    auto view = wc->m_embroideryView.lock();
    ASSERT_TRUE(view);
    ASSERT_TRUE(wc->getImage());
    EXPECT_FALSE(wc->getGhostImage());
    EXPECT_FALSE(wc->isGhostMode()); // on, but one colour
    // 100 mm at 0.1 mm a pixel, plus the renderer's margin.
    EXPECT_NEAR(wc->getImage()->Size().width, 1000, 20);
    const auto rects = ImageRects(*view);
    ASSERT_EQ(rects.size(), 1u);
    const double inner = view->Bounds().size.width - 2 * QORSpiroView::kInset;
    EXPECT_NEAR(std::max(rects[0].width, rects[0].height), inner, 1);
    EXPECT_NEAR(rects[0].x + rects[0].width / 2, view->Bounds().size.width / 2, 1);
    harness.Click(Button(*wc->GetWindow(), "Ghost")); // disabled with one colour
    EXPECT_TRUE(wc->ghostSwitch());
    wc->ghostAction(nullptr);
    EXPECT_EQ(ImageRects(*view).size(), 1u);
}

TEST_F(SpiroPreview, GhostModeDrawsTheSelectedFigureAtItsScaleOverTheWholeDesign)
{
    auto wc = Open();
    harness.Click(Button(*wc->GetWindow(), "Add"));
    ASSERT_EQ(wc->numColours(), 2u);
    // The second colour at half the diameter: half as wide and high as the whole.
    Enter(*wc->GetWindow(), wc->m_percentDiameterTextBox.lock(), "50");
    wc->redraw();
    ASSERT_TRUE(wc->isGhostMode());
    ASSERT_TRUE(wc->getGhostImage());
    ASSERT_TRUE(wc->getImage());
    EXPECT_NEAR(wc->getGhostScale(), 0.5, 0.02);
    // The displays describe the whole design in ghost mode too.
    const auto& whole = wc->spiroGhostResult();
    EXPECT_EQ(Shown(wc->m_stitchCountTextBox.lock()), std::to_string(whole.design->GetStitchCount()));
    EXPECT_GT(whole.design->GetStitchCount(), wc->spiroResult().design->GetStitchCount());

    auto view = wc->m_embroideryView.lock();
    const auto rects = ImageRects(*view);
    ASSERT_EQ(rects.size(), 2u);
    const double inner = view->Bounds().size.width - 2 * QORSpiroView::kInset;
    EXPECT_NEAR(std::max(rects[0].width, rects[0].height), inner, 1);
    EXPECT_NEAR(std::max(rects[1].width, rects[1].height), inner * wc->getGhostScale(), 2);
    EXPECT_NEAR(rects[1].x + rects[1].width / 2, rects[0].x + rects[0].width / 2, 2);

    // Off: the whole design alone, at full opacity; its picture is dropped.
    harness.Click(Button(*wc->GetWindow(), "Ghost"));
    EXPECT_FALSE(wc->isGhostMode());
    EXPECT_FALSE(wc->getGhostImage());
    EXPECT_EQ(ImageRects(*view).size(), 1u);
}

TEST(SpiroViewAlone, WithoutAnAssistantOnlyTheBackgroundAndFrameShow)
{
    auto view = QorPlatform::Foundation::Make<QORSpiroView>(MakeRect(0, 0, 60, 40));
    EXPECT_TRUE(ImageRects(*view).empty());
    std::vector<uint32_t> pixels(60 * 40, 0);
    auto ctx = Graphics::GraphicsContext::WithPixels(pixels.data(), 60, 40, 1.0);
    view->DrawRect(view->Bounds(), *ctx);
    ctx->Flush();
    EXPECT_EQ(pixels[0], 0xFF808080u); // the grey frame
    EXPECT_EQ(pixels[20 * 60 + 30] >> 24, 0xFFu); // an opaque background
}

TEST(SpiroPictures, NoStitchesGiveNoBitmap)
{
    std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign> none;
    EXPECT_FALSE(QORSpiroAssistant::getBitmapFromStitches(none));
    std::unique_ptr<QorSoftware::Qh4::IEmbSubDesign> empty = std::make_unique<QorSoftware::Qh4::CEmbSubDesign>();
    EXPECT_FALSE(QORSpiroAssistant::getBitmapFromStitches(empty));
}

} // namespace
