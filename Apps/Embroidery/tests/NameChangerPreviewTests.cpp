// The name changer's preview: the picture's size from the designs' bounds, the document
// rectangle with its margins and the hoop, and the red hoop outline at every zoom.
#include "Apps/Embroidery/NameChanger/NameChangerPreviewView.h"
#include "Apps/Embroidery/tests/EditorFixture.h"

#include "Platform/Graphics/GraphicsContext.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <gtest/gtest.h>

namespace NameChangerPreview {

using namespace QorPlatform;
using namespace QorSoftware;
using namespace QorSoftware::Studio;
using QorSoftware::CommonTypes::RectI;

namespace {

// Feeds the preview view designs of known bounds and checks what it derives from them: the
// picture's pixel size, the document rectangle and the hoop outline. Each case makes a new view,
// sets the designs and then, where needed, the hoop, because both enter the document rectangle.
// The outline is checked through recorded drawing operations, not by comparing pixels.
class NameChangerPreviewTest : public Studio::Testing::EditorTest {
protected:
    void SetUp() override { Launch({}); }
    // A design whose stitches span exactly the rectangle.
    static NameChangerPreviewView::DesignsForPreview Spanning(RectI r)
    {
        auto d = std::make_shared<Qh4::CEmbSubDesign>();
        d->AddColourStitch(Qh4::MakeEmbThread(200, 30, 30, 40, Qh4::MaterialType::Rayon, "B", "1", "b"), {r.left, r.top});
        // The x side alternates while y moves down in twentieths, so every edge is touched: for
        // {0, 0, 1000, 500} the first step lands on (1000, 25) and the last on (0, 500). The
        // height is widened to 64 bits before multiplying, so large bounds cannot overflow.
        for (int i = 1; i <= 20; ++i)
            d->AddStitch(Qh4::CEmbStitch({i % 2 ? r.right : r.left, r.top + int32_t((int64_t(r.bottom) - r.top) * i / 20)},
                                         Qh4::EmbStitchType::Stitch, true, true));
        NameChangerPreviewView::DesignsForPreview preview;
        preview.designs = {d};
        return preview;
    }
    static std::shared_ptr<NameChangerPreviewView> MakeView()
    {
        return NameChangerPreviewView::MakePreview(Foundation::Rect{{0, 0}, {400, 300}});
    }
};

} // namespace

TEST_F(NameChangerPreviewTest, ThePictureSideFollowsTheBoundsBetweenFiftyAndFifteenHundred)
{
    // Each side is limited on its own, so the proportions are not kept at the limits: 40000 x 2000
    // becomes 1500 x 1500. Between the limits one unit gives one pixel, and negative origins count
    // only through the width and height.
    const struct {
        RectI bounds;
        int width, height;
    } cases[] = {
        {{0, 0, 10, 10}, 50, 50},
        {{0, 0, 40000, 2000}, 1500, 1500},
        {{-300, -100, 300, 100}, 600, 200},
    };
    for (const auto& c : cases) {
        auto view = MakeView();
        view->setDesignsForPreview(Spanning(c.bounds));
        ASSERT_TRUE(view->image());
        EXPECT_EQ(view->imagePixelSize().width, c.width) << c.bounds.right;
        EXPECT_EQ(view->imagePixelSize().height, c.height) << c.bounds.right;
    }
    auto view = MakeView();
    EXPECT_FLOAT_EQ(view->ZoomMin(), 1.0f / 512);
    EXPECT_FLOAT_EQ(view->ZoomMax(), 512);
    // Nothing to show: an empty picture of 1000 x 1000; no value: no picture at all.
    view->setDesignsForPreview(NameChangerPreviewView::DesignsForPreview{});
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->Size().width, 1000);
    EXPECT_EQ(view->image()->Size().height, 1000);
    view->setDesignsForPreview(nullopt);
    EXPECT_FALSE(view->image());
}

TEST_F(NameChangerPreviewTest, TheDocumentRectGrowsByATenthAndTakesTheHoopIn)
{
    // The margin is a tenth of each side, taken after the hoop is joined in. The designs alone,
    // 1000 x 500, grow by 100 and 50. With the hoop the union is {-500, -400, 1000, 500}, or 1500
    // x 900, which grows by 150 and 90.
    const struct {
        optional<RectI> hoop;
        RectI document;
    } cases[] = {
        {nullopt, {-100, -50, 1100, 550}},
        {RectI{-500, -400, 500, 400}, {-650, -490, 1150, 590}},
    };
    for (const auto& c : cases) {
        auto view = MakeView();
        view->setDesignsForPreview(Spanning({0, 0, 1000, 500}));
        view->setHoopRectIfPreviewDesignIsOutOfHoop(c.hoop);
        EXPECT_EQ(view->calculateDocumentRect(), c.document);
        EXPECT_EQ(view->DocumentSize().width, c.document.right - c.document.left);
        // The designs' centre lands at the document area's centre.
        view->makeImage();
        // The offset works out as minus the document's left edge: 600 - 500 = 100 without the
        // hoop, and 900 - 250 = 650 with it.
        EXPECT_FLOAT_EQ(view->offsetForDesignX(), float(view->DocumentSize().width / 2 - (c.document.left + c.document.right) / 2));
    }
}

TEST_F(NameChangerPreviewTest, TheHoopOutlineIsTwoScreenPointsWideAtEveryZoomAndTheWindowHearsOfTheZoom)
{
    // One zoom below, one at and one above actual size, so a width that followed the zoom could
    // not pass all three.
    for (const float zoom : {0.05f, 1.0f, 8.0f}) {
        auto view = MakeView();
        view->setDesignsForPreview(Spanning({0, 0, 1000, 500}));
        view->setHoopRectIfPreviewDesignIsOutOfHoop(RectI{-500, -400, 500, 400});
        int told = 0;
        // Registered before ZoomSet, or the change under test would go uncounted.
        view->setZoomChanged([&told] { ++told; });
        view->ZoomSet(zoom, true);
        // The zoom really reached is read back and used for the drawing scale, since it may differ
        // from the request by up to one percent.
        const float shown = view->CurrentZoom();
        EXPECT_NEAR(shown, zoom, zoom * 0.01) << zoom;
        // The window hears of the view's own zoom changes.
        EXPECT_GE(told, 1) << zoom;
        // The context gets a bare pointer to this buffer, so the buffer is declared first and
        // outlives it. Its small size does not matter, as the checks read the recording.
        std::vector<uint32_t> pixels(64 * 64);
        auto context = QorPlatform::Graphics::GraphicsContext::WithPixels(pixels.data(), 64, 64, 1.0);
        context->SetRecording(true);
        // The window draws the view in its zoomed bounds.
        context->ConcatTransform(QorPlatform::Graphics::AffineMatrix::Scaling(shown, shown));
        view->DrawRect(view->Bounds(), *context);
        size_t outlines = 0;
        // The filter wants full red without green. The design's own thread, with red 200 of 255,
        // does not match it.
        for (const auto& op : context->Recording())
            if (op.kind == QorPlatform::Graphics::DrawOperation::Kind::StrokePath && op.colour.red == 1 && op.colour.green == 0) {
                ++outlines;
                EXPECT_NEAR(op.lineWidth, 2.0, 1e-6) << zoom;
            }
        // Without this count the width check would pass unnoticed when no outline is drawn at all.
        EXPECT_EQ(outlines, 1u) << zoom;
    }
}

} // namespace NameChangerPreview
