/*
 * Draws through the printing device context into a small bitmap in memory and reads single pixels
 * back to check fills, clips, pens, transforms, pictures and embroidery designs. The fixture makes
 * a page of 254 by 254 units match the bitmap one to one, so a page coordinate is also a pixel
 * position, counted from the bottom. Where earlier ink would disturb a check the bitmap is wiped,
 * and clips and transforms sit between SaveDC and RestoreDC so that they do not reach the next
 * step.
 */
#include "Graphics/ColourMap32bit.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "PrintManager/OSX/DrawingContext.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "Qh4Values/EmbThread.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSoftware::PrintManager;
namespace G = QorPlatform::Graphics;
using QorSoftware::Qh4::CEmbStitch;
using QorSoftware::Qh4::CEmbSubDesign;
using QorSoftware::Qh4::EmbStitchType;

namespace {

// A page of one inch square drawn into 254 x 254 pixels: one pixel a unit, y up.
class PageContext : public ::testing::Test {
protected:
    PageContext() : m_pixels(254 * 254, 0), m_operation(InchPage())
    {
        // 72 points of paper over 254 pixels make 254 / 72 pixels a point, so one page unit, 1/254
        // inch, covers one pixel.
        m_ctx = G::GraphicsContext::WithPixels(m_pixels.data(), 254, 254, 254.0 / 72.0);
        // The state is saved before the current context is replaced; the destructor puts it back
        // before the members are destroyed.
        G::GraphicsContext::SaveGraphicsState();
        G::GraphicsContext::SetCurrentContext(m_ctx);
        m_dc.reset(OSX::MakeDC());
        m_dc->SetupDCForPrinting();
    }
    ~PageContext() override { G::GraphicsContext::RestoreGraphicsState(); }
    static OSX::PageSetup InchPage()
    {
        OSX::PageSetup setup;
        setup.paperWidth = setup.paperHeight = 72;
        return setup;
    }
    // The pixel word (cairo ARGB) at a page unit.
    uint32_t At(int x, int y) const { return m_pixels[size_t(253 - y) * 254 + size_t(x)]; }
    // The alpha byte decides, so black ink, whose colour bits are all zero, is seen too.
    bool Inked(int x, int y) const { return (At(x, y) >> 24) != 0; }
    int InkedCount() const
    {
        int n = 0;
        for (uint32_t p : m_pixels)
            n += (p >> 24) != 0;
        return n;
    }

    // Declared first and so destroyed last: the context draws straight into this buffer, which
    // must not be resized or freed while m_ctx is in use.
    std::vector<uint32_t> m_pixels;
    OSX::PageSetupScope m_operation;
    std::shared_ptr<G::GraphicsContext> m_ctx;
    std::unique_ptr<CDC> m_dc;
};

// The DC takes colours with red in the low byte, so a fill with 0x0000FF reads back as this word.
constexpr uint32_t kRed = 0xFFFF0000u; // cairo's ARGB
constexpr uint32_t kBlue = 0xFF0000FFu;

} // namespace

TEST_F(PageContext, RectanglesAreFilledInUnitsAndClipped)
{
    EXPECT_EQ(m_dc->GetPhysicalPageRectangle(), (RectI{0, 254, 254, 0}));
    m_dc->FillSolidRect(RectI{10, 20, 60, 50}, 0x0000FF); // not normalised
    EXPECT_EQ(At(30, 35), kRed);
    EXPECT_FALSE(Inked(5, 35));
    EXPECT_FALSE(Inked(30, 55));
    m_dc->SaveDC();
    m_dc->IntersectClipRect(RectI{100, 200, 150, 100});
    m_dc->FillSolidRect(RectI{0, 254, 254, 0}, 0xFF0000);
    m_dc->RestoreDC(-1);
    EXPECT_EQ(At(120, 150), kBlue);
    EXPECT_FALSE(Inked(160, 150));
    // This spot lies outside the clip of x 100 to 150, so ink here shows that RestoreDC lifted it.
    m_dc->FillSolidRect(RectI{200, 40, 220, 20}, 0xFF0000);
    EXPECT_EQ(At(210, 30), kBlue);
}

TEST_F(PageContext, LinesAndFramesAreStrokedWithThePen)
{
    m_dc->DrawLine(10, 100, 240, 100, Pen{4.0f, 0x0000FF}, PenStyle::Dot);
    EXPECT_EQ(At(100, 100), kRed);
    EXPECT_FALSE(Inked(100, 105));
    m_dc->DrawDashLine(0, 200, 250, 200, Pen{4.0f, 0x0000FF});
    EXPECT_TRUE(Inked(2, 200));  // a dash first
    EXPECT_FALSE(Inked(7, 200)); // then a gap
    EXPECT_TRUE(Inked(12, 200));
    // Left and right are swapped, and so are top and bottom; the sides still land on x 50 and 150.
    m_dc->StrokeRectangle(RectI{150, 20, 50, 60}, Pen{2.0f, 0});
    EXPECT_TRUE(Inked(50, 40));
    EXPECT_TRUE(Inked(150, 40));
    EXPECT_FALSE(Inked(100, 40));

    std::fill(m_pixels.begin(), m_pixels.end(), 0u);
    // The centre is 127 and the radius 107; the sample at (30, 30) is about 137 away from the
    // centre, beyond the outline.
    m_dc->DrawEllipse(20, 234, 234, 20, Pen{4.0f, 0x0000FF});
    EXPECT_EQ(At(20, 127), kRed);  // the outline at its ends
    EXPECT_EQ(At(127, 234), kRed);
    EXPECT_FALSE(Inked(127, 127)); // stroked, not filled
    EXPECT_FALSE(Inked(30, 30));   // the box's corner lies outside
}

TEST_F(PageContext, TurnsAndTrueSizeTransformsPlaceDrawing)
{
    // A bar right of the centre, turned a quarter counter-clockwise: above it.
    m_dc->SaveDC();
    // The bar lies 13 to 93 units right of the centre, so after the turn it covers y 140 to 220
    // around x 127.
    m_dc->PrepareDCForImagePrinting(90, PointI{127, 127});
    m_dc->FillSolidRect(RectI{140, 130, 220, 124}, 0x0000FF);
    m_dc->RestoreDC(-1);
    EXPECT_TRUE(Inked(127, 200));
    EXPECT_FALSE(Inked(200, 127));

    struct Case {
        bool rotate, mirror;
        PointI page;
    };
    // Design point (40, 20), y down, about the design centre (0, 0), on the page centre.
    const Case cases[] = {{false, false, {167, 107}}, {false, true, {87, 107}}, {true, false, {107, 87}}};
    // Unturned, page x is 127 + 40 = 167 and page y is 127 - 20 = 107. Mirroring gives x 127 - 40
    // = 87. Rotating turns the offset (40, -20) clockwise into (-20, -40), which lands on (107,
    // 87).
    for (const auto& c : cases) {
        std::fill(m_pixels.begin(), m_pixels.end(), 0u);
        m_dc->SaveDC();
        m_dc->ModifyDCForTrueCoordinatesPrinting(RectI{-50, -50, 50, 50}, RectI{0, 254, 254, 0}, c.rotate, 1.0, c.mirror);
        m_dc->FillSolidRect(RectI{38, 18, 42, 22}, 0x0000FF);
        m_dc->RestoreDC(-1);
        EXPECT_EQ(At(c.page.x, c.page.y), kRed) << c.rotate << c.mirror;
        // The patch is 4 by 4 units, about 16 pixels at scale 1; at twice the scale it would be 64
        // and fail.
        EXPECT_LT(InkedCount(), 40);
    }
}

TEST_F(PageContext, ABrokenTrueSizeScaleAppendsNothing)
{
    // With a usable scale the patch would land around (167, 107); a scale that is zero, negative,
    // not a number or infinite leaves it at (40, 20).
    for (const double scale : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
        std::fill(m_pixels.begin(), m_pixels.end(), 0u);
        m_dc->SaveDC();
        m_dc->ModifyDCForTrueCoordinatesPrinting(RectI{-50, -50, 50, 50}, RectI{0, 254, 254, 0}, false, scale, false);
        m_dc->FillSolidRect(RectI{38, 18, 42, 22}, 0x0000FF);
        m_dc->RestoreDC(-1);
        EXPECT_EQ(At(40, 20), kRed) << scale; // drawn in page units, untransformed
    }
}

TEST(PageRects, MarginsShrinkTheImageableBoundsOnceMore)
{
    EXPECT_EQ(OSX::PageRectWithMargins().width, 0);
    OSX::PageSetup setup;
    setup.paperWidth = 612;
    setup.paperHeight = 792;
    setup.marginLeft = 18.9;
    setup.marginRight = 18;
    setup.marginTop = 36;
    setup.marginBottom = 36.5;
    const OSX::PageSetupScope scope(setup);
    const G::RectF without = OSX::PageRectWithoutMargins();
    EXPECT_DOUBLE_EQ(without.x, 18.9);
    EXPECT_DOUBLE_EQ(without.width, 612 - 36.9);
    // The margins come off a second time, now cut to whole points: 18.9 counts as 18 and 36.5 as
    // 36, so the width loses 18 + 18 and the height 36 + 36.
    const G::RectF with = OSX::PageRectWithMargins();
    EXPECT_DOUBLE_EQ(with.x, without.x + 18);
    EXPECT_DOUBLE_EQ(with.width, without.width - 36);
    EXPECT_DOUBLE_EQ(with.y, without.y + 36);
    EXPECT_DOUBLE_EQ(with.height, without.height - 72);
}

TEST_F(PageContext, PicturesAndSatinBarsFillTheirRectangles)
{
    QorSoftware::Graphics::CColourMap32bit picture(2, 2);
    uint32_t* p = picture.GetData();
    p[0] = p[1] = 0xFF0000FFu; // top row red (ABGR words)
    p[2] = p[3] = 0xFFFF0000u; // bottom row blue
    m_dc->DrawImageToRectABGR(picture, RectI{0, 254, 254, 0});
    EXPECT_EQ(At(100, 230), kRed);
    EXPECT_EQ(At(100, 20), kBlue);

    std::fill(m_pixels.begin(), m_pixels.end(), 0u);
    QorSoftware::Qh4::CEmbThread thread = QorSoftware::Qh4::MakeSoldierBlue();
    m_dc->DrawSatinThreadBar(thread, RectI{20, 120, 220, 80});
    EXPECT_TRUE(Inked(120, 100));
    EXPECT_FALSE(Inked(120, 130));
    EXPECT_FALSE(Inked(10, 100));
    m_dc->DrawSatinThreadBar(thread, RectI{20, 120, 20, 80}); // no width
}

TEST_F(PageContext, DesignsArePrintedWithinTheirClip)
{
    CEmbSubDesign design;
    design.AddColourStitch(QorSoftware::Qh4::MakeEmbThread(200, 0, 0, 40, QorSoftware::Qh4::MaterialType::Rayon, "M", "1", "Red"),
                           PointI{-40, -40});
    // A zigzag between x -40 and 40 that moves on two units in y with each stitch, from -40 to 38,
    // and so covers a square around the design's origin.
    for (int i = 0; i < 40; ++i)
        design.AddStitch(CEmbStitch(PointI{i % 2 ? 40 : -40, -40 + 2 * i}, EmbStitchType::Stitch, false, true));
    for (const EPrintDesign mode : {EPrintDesign::Realistic3D, EPrintDesign::Flat2D, EPrintDesign::Flat2DSwitched}) {
        SCOPED_TRACE(int(mode));
        std::fill(m_pixels.begin(), m_pixels.end(), 0u);
        m_dc->SaveDC();
        m_dc->ModifyDCForTrueCoordinatesPrinting(RectI{-50, -50, 50, 50}, RectI{0, 254, 254, 0}, false, 1.0, false);
        // Only the design's upper half (y down: negative y).
        m_dc->PrintDesign(&design, RectI{-100, -100, 100, 0}, mode, true);
        m_dc->RestoreDC(-1);
        EXPECT_GT(InkedCount(), 500);
        EXPECT_TRUE(Inked(127, 147)); // design (0, -20)
        EXPECT_FALSE(Inked(127, 107)); // design (0, 20): clipped away
        EXPECT_FALSE(Inked(20, 147));  // left of the stitches
    }
    std::fill(m_pixels.begin(), m_pixels.end(), 0u);
    // An unknown mode and a null design are passed to see that these calls return.
    m_dc->PrintDesign(&design, RectI{-100, -100, 100, 100}, EPrintDesign(5), true);
    m_dc->PrintDesign(nullptr, RectI{-100, -100, 100, 100}, EPrintDesign::Flat2D, true);
    m_dc->PrintDesign(&design, RectI{-100, -100, 100, 100}, EPrintDesign::Flat2D, false);
    EXPECT_GT(InkedCount(), 0); // only the turned one
}
