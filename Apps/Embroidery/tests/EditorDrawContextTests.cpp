// The editor's draw context: flat and realistic design pictures with their transforms,
// the view mode, the zoom of the design view, the picture limit and the command marker
// pictures by name.
#include "Apps/Embroidery/tests/EditorFixture.h"

#include "Apps/Embroidery/EmbroideryEditingOSX/DrawContextOSX.h"
#include "Apps/Embroidery/EmbroideryEditingOSX/EmbroideryViewOSX.h"
#include "Apps/Embroidery/Panels/SharedData.h"
#include "Databases/HoopCatalogue.h"
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "EmbroideryEditing/tests/support/TestDesigns.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

namespace {

namespace PG = QorPlatform::Graphics;
namespace Hoops = QorSoftware::Hoops;
namespace Qh4 = QorSoftware::Qh4;
namespace EmbroideryEditing = QorSoftware::EmbroideryEditing;
using QorSoftware::CommonTypes::PointI;
using QorSoftware::CommonTypes::RectF;
using QorSoftware::EmbroideryEditing::CCachedImage;
using QorSoftware::Maths::AffineTransform;
using QorSoftware::Studio::CDrawContextOSX;
using QorSoftware::Studio::CEmbroideryViewOSX;
using QorSoftware::Studio::EmbroideryDocument;
using QorSoftware::Studio::kDefaultViewMode;
using QorSoftware::Studio::kRealisticPictureScale;
using QorSoftware::Studio::SharedData;

class EditorDrawContextTest : public QorSoftware::Studio::Testing::EditorTest {
protected:
    void SetUp() override
    {
        // A file, not an untitled document: the first untitled document of the process
        // is made only once.
        const std::string flower = Temp("Flower.qh4");
        std::filesystem::copy_file(QOR_SAMPLE_DESIGN, flower);
        Launch({flower});
        harness.RunUntilIdle();
        doc = Document();
        ASSERT_TRUE(doc);
        view = std::dynamic_pointer_cast<CEmbroideryViewOSX>(doc->mainWindowController()->EditingView()->DesignView());
        ASSERT_TRUE(view);
    }
    void TearDown() override { SharedData::Shared().configureSettings().setViewMode(kDefaultViewMode); }

    static const CCachedImage& Cached(const std::unique_ptr<EmbroideryEditing::ICachedImage>& image)
    {
        return dynamic_cast<const CCachedImage&>(*image);
    }

    std::shared_ptr<EmbroideryDocument> doc;
    std::shared_ptr<CEmbroideryViewOSX> view;
};

// A canvas of design units, y down, scaled by `scale` pixels per unit.
struct PixelCanvas {
    PixelCanvas(int32_t side, double scale) : side(side), pixels(size_t(side) * size_t(side), 0u)
    {
        context = PG::GraphicsContext::WithPixels(pixels.data(), side, side, 1.0);
        context->ConcatTransform(PG::AffineMatrix{scale, 0, 0, -scale, 0, double(side)});
    }
    uint32_t At(int32_t x, int32_t y)
    {
        context->Flush();
        return pixels[size_t(y) * size_t(side) + size_t(x)];
    }
    int32_t side;
    std::vector<uint32_t> pixels;
    std::shared_ptr<PG::GraphicsContext> context;
};

void ExpectRect(const RectF& r, RectF expected, const std::string& what)
{
    EXPECT_NEAR(r.left, expected.left, 1e-3) << what;
    EXPECT_NEAR(r.top, expected.top, 1e-3) << what;
    EXPECT_NEAR(r.width, expected.width, 1e-3) << what;
    EXPECT_NEAR(r.height, expected.height, 1e-3) << what;
}

} // namespace

TEST_F(EditorDrawContextTest, ZoomIsTheDesignViewsAndOneWithoutAView)
{
    EXPECT_FLOAT_EQ(CDrawContextOSX(nullptr, nullptr).GetZoomScale(), 1.0f);
    EXPECT_GT(view->GetCurrentZoom(), 0.0f);
    EXPECT_FLOAT_EQ(view->MakeDrawContext(nullptr)->GetZoomScale(), view->GetCurrentZoom());
    EXPECT_TRUE(dynamic_cast<CDrawContextOSX*>(view->MakeDrawContext(nullptr).get()));
}

// Flat pictures hold a pixel per design unit over the stitch bounds; realistic ones about
// 0.7 pixels per unit over the design. Both map back through the element's scale, which
// the element's drawing transform applies again.
TEST_F(EditorDrawContextTest, PicturesFollowTheViewModeAndMapBackThroughTheElementsScale)
{
    const auto design = QorTest::TestDesign({{-100, -50}, {0, 0}, {100, 50}});
    struct Case {
        int32_t viewMode;
        bool alwaysRealistic;
        bool flat;
    };
    const Case cases[] = {{2, false, true}, {2, true, false}, {1, false, false}, {0, false, false}};
    for (const Case& c : cases) {
        const std::string what = "mode " + std::to_string(c.viewMode) + (c.alwaysRealistic ? " always" : "");
        SharedData::Shared().configureSettings().setViewMode(c.viewMode);
        CDrawContextOSX dc(nullptr, view);
        dc.SetAlwaysRealistic(c.alwaysRealistic);
        const auto picture = dc.GenerateDesignBitmap(*design, 0, AffineTransform{});
        const auto halved = dc.GenerateDesignBitmap(*design, 0, AffineTransform{2, 0, 0, 2, 0, 0});
        ASSERT_TRUE(picture && halved) << what;
        const PG::SizeF size = Cached(picture).GetImage().Size();
        const RectF r = Cached(picture).GetRect();
        const RectF h = Cached(halved).GetRect();
        ExpectRect(h, RectF{r.left / 2, r.top / 2, r.width / 2, r.height / 2}, what);
        if (c.flat) {
            EXPECT_EQ(size.width, 200) << what;
            EXPECT_EQ(size.height, 100) << what;
            ExpectRect(r, RectF{-100, -50, 200, 100}, what);
        } else {
            EXPECT_NEAR(size.width / r.width, kRealisticPictureScale, 0.05) << what;
            EXPECT_NEAR(size.height / r.height, kRealisticPictureScale, 0.05) << what;
            // The picture covers the design.
            EXPECT_LE(r.left, -100) << what;
            EXPECT_GE(r.left + r.width, 100) << what;
            EXPECT_LE(r.top, -50) << what;
            EXPECT_GE(r.top + r.height, 50) << what;
        }
    }
}

// The renderer's thread angle gains 90 degrees on a hoop used turned: the picture is the
// one of the element turned by 90 on a hoop used upright.
TEST_F(EditorDrawContextTest, RealisticPictureTakesTheTurnOfAHoopUsedTurned)
{
    const auto design = QorTest::TestDesign({{-300, -10}, {0, 0}, {300, 10}});
    auto pixelsOf = [&](float angle) {
        const auto picture = CDrawContextOSX(nullptr, view).GenerateDesignBitmap(*design, angle, AffineTransform{});
        const auto* rep = dynamic_cast<const PG::BitmapImageRep*>(Cached(picture).GetImage().BestRepresentation());
        EXPECT_TRUE(rep);
        return rep ? std::vector<uint8_t>(rep->BitmapData(), rep->BitmapData() + size_t(rep->BytesPerRow()) *
                                                                              size_t(rep->PixelsHigh()))
                   : std::vector<uint8_t>();
    };
    auto hoop = doc->getCommonDocument()->GetHoop();
    ASSERT_TRUE(hoop);
    hoop->orientation = Hoops::HoopOrientation::Natural;
    doc->getCommonDocument()->SetHoop(*hoop);
    const auto turnedElement = pixelsOf(90);
    hoop->orientation = Hoops::HoopOrientation::Rotated;
    doc->getCommonDocument()->SetHoop(*hoop);
    EXPECT_EQ(pixelsOf(0), turnedElement);
    EXPECT_FALSE(turnedElement.empty());
}

// A flat picture never passes the picture limit: a 2 m design is drawn smaller and still
// covers itself; no stitch gives no picture, one stitch a pixel at its place.
TEST_F(EditorDrawContextTest, FlatPicturesStayWithinTheLimitAndDrawWhereTheyBelong)
{
    CDrawContextOSX dc(nullptr, view);
    EXPECT_FALSE(dc.GenerateDesignBitmap2d(Qh4::CEmbSubDesign(), 1, AffineTransform{}));

    const auto single = dc.GenerateDesignBitmap2d(*QorTest::TestDesign({{30, 40}}), 1, AffineTransform{});
    ASSERT_TRUE(single);
    ExpectRect(Cached(single).GetRect(), RectF{30, 40, 1, 1}, "one stitch");

    struct Case {
        std::vector<PointI> points;
        double canvasScale;
        PointI drawn, empty; // canvas pixels
    };
    const Case cases[] = {
        {{{10, 20}, {110, 70}}, 1.0, {60, 45}, {100, 30}},
        {{{0, 0}, {20000, 20000}}, 0.01, {100, 100}, {150, 50}},
    };
    for (const Case& c : cases) {
        const auto design = QorTest::TestDesign(c.points);
        const auto picture = dc.GenerateDesignBitmap2d(*design, 1, AffineTransform{});
        ASSERT_TRUE(picture);
        const CCachedImage& cached = Cached(picture);
        const PG::SizeF size = cached.GetImage().Size();
        EXPECT_LE(size.width * size.height, EmbroideryEditing::kMaxDesignPicturePixels);
        const double w = c.points[1].x - c.points[0].x, h = c.points[1].y - c.points[0].y;
        ExpectRect(cached.GetRect(), RectF{float(c.points[0].x), float(c.points[0].y), float(w), float(h)}, "bounds");

        PixelCanvas canvas(200, c.canvasScale);
        CDrawContextOSX(canvas.context, view).DrawDesignBitmap(AffineTransform{}, *picture);
        EXPECT_NE(canvas.At(c.drawn.x, c.drawn.y) >> 24, 0u) << w;
        EXPECT_EQ(canvas.At(c.empty.x, c.empty.y) >> 24, 0u) << w;
    }
}
