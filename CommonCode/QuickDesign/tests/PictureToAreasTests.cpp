/*
 * Checks the way from a picture to areas of thread colour, using a small drawing whose block sizes
 * and positions are known. ConvertImageToAreas takes colour labels, threads and measurements and
 * fills an area list, from which the preview is made. SetupImageAreasForExpressTypes fills the
 * thread list as well, and both lists then feed CreateDisplayBitmap. The other tests cover refused
 * input, resizing a picture in place, and turning requested sizes into design dimensions and
 * millimetres per pixel.
 */
#include "QuickDesign/ImageToStitches/PictureToAreas.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace QorSoftware;
using namespace QuickDesignCreation;
using CommonTypes::SizeI;

namespace {

// Opaque pixels carry 0xFF in the top byte, which Thread masks off, so the pixel and thread values
// of one colour differ there.
constexpr uint32_t kRed = 0xFF0000FFu, kGreen = 0xFF00FF00u, kWhite = 0xFFFFFFFFu;

// White with a red block and a green block; a transparent corner.
std::unique_ptr<CColourMap32bit> Drawing(uint32_t w = 60, uint32_t h = 40)
{
    // Both blocks are 20 by 20 pixels, red from (5, 5) and green from (35, 10). The writes below
    // have no bounds check, so the picture must be at least 55 by 30.
    std::vector<uint32_t> px(size_t(w) * h, kWhite);
    for (uint32_t y = 5; y < 25; ++y)
        for (uint32_t x = 5; x < 25; ++x)
            px[y * w + x] = kRed;
    for (uint32_t y = 10; y < 30; ++y)
        for (uint32_t x = 35; x < 55; ++x)
            px[y * w + x] = kGreen;
    px[0] = 0x00000000u;
    auto m = std::make_unique<CColourMap32bit>();
    m->SetData(px.data(), w, h);
    return m;
}

ColourData Thread(uint32_t colour)
{
    ColourData c;
    c.colours[0] = colour & 0x00FFFFFFu;
    return c;
}

// Height and scale have to agree: 40 mm over the drawing's 40 rows is 1 mm per pixel, so a pixel
// count is also an area in mm².
CITCParameters Params()
{
    CITCParameters p;
    p.designHeight = 400u; // 40 mm high: one pixel a millimetre
    p.mmPerPixel = 1.0;
    return p;
}

// With a combined mask, one matching bit is enough for an area to count.
size_t CountWith(const ImageAreaList& areas, uint64_t flag)
{
    return size_t(std::count_if(areas.begin(), areas.end(), [&](const auto& a) { return (a->flags & flag) != 0; }));
}

} // namespace

TEST(PictureToAreas, PictureBecomesColourAreasOfItsThreads)
{
    auto picture = Drawing();
    // Labels count from 1 but colourIndex counts threads from 0: red has label 2 and is looked up
    // below under index 1.
    const ColourPairs pairs{{kWhite, 1}, {kRed, 2}, {kGreen, 3}};
    const std::vector<ColourData> threads{Thread(kWhite), Thread(kRed), Thread(kGreen)};
    ImageOptions::CPictureOptions options;
    ImageOptions::CBackgroundOptions bg;
    bg.backgroundColour = kWhite;
    bg.backgroundMode = 2;
    ImageAreaList areas;
    ASSERT_TRUE(ConvertImageToAreas(*picture, options, bg, pairs, threads, Params(), areas));
    // Two layers (one per block), the white background and the blocks; the
    // transparent pixel (label 0) is below the threshold of 1 mm² and merges.
    ASSERT_EQ(CountWith(areas, CImageArea::kUnderlayLayer), 2u);
    // Layer areas have a colour index too, so their flag keeps them out of this search.
    const auto red = std::find_if(areas.begin(), areas.end(), [](const auto& a) {
        return a->colourIndex == 1 && (a->flags & CImageArea::kUnderlayLayer) == 0;
    });
    ASSERT_NE(red, areas.end());
    EXPECT_EQ((*red)->pixelCount, 400u);
    EXPECT_EQ((*red)->offset, (PointI{5, 5}));
    EXPECT_FALSE((*red)->noInteriorPixel);
    const auto white = std::find_if(areas.begin(), areas.end(), [](const auto& a) {
        return (a->flags & CImageArea::kBackground) != 0;
    });
    ASSERT_NE(white, areas.end());
    EXPECT_EQ((*white)->colourIndex, 0u);
    EXPECT_NE((*white)->flags & CImageArea::kNoStitches, 0u);
    // This makes 1600. The white itself covers 1599 pixels, and the merged transparent corner adds
    // the last one.
    EXPECT_EQ((*white)->pixelCount, 60u * 40u - 800u);

    auto preview = CreateRemappedPreviewImage(picture->GetSize(), threads, areas);
    ASSERT_NE(preview, nullptr);
    // (10, 10) lies in the red block and (0, 39) in the background. A stitched pixel gets an
    // opaque top byte, an unstitched one gets 0 there.
    EXPECT_EQ(preview->GetData()[10 * 60 + 10], kRed);
    EXPECT_EQ(preview->GetData()[39 * 60 + 0], 0x00FFFFFFu); // the background is not stitched
    EXPECT_EQ(CreateRemappedPreviewImage({4, 4}, threads, {}), nullptr);
}

// One area list serves all the refused calls, so the check at the end shows that none of them left
// anything behind.
TEST(PictureToAreas, RefusesRunsItCannotMeasure)
{
    auto picture = Drawing();
    const ColourPairs pairs{{kWhite, 1}, {kRed, 2}};
    const std::vector<ColourData> threads{Thread(kWhite), Thread(kRed)};
    ImageAreaList areas;
    CITCParameters zeroHeight = Params();
    zeroHeight.designHeight = 0u;
    EXPECT_FALSE(ConvertImageToAreas(*picture, {}, nullopt, pairs, threads, zeroHeight, areas));
    CITCParameters noWidth = Params();
    // When the width controls the size it has to be present; the valid height does not stand in
    // for it.
    noWidth.sizeByWidth = true; // designWidth is empty
    EXPECT_FALSE(ConvertImageToAreas(*picture, {}, nullopt, pairs, threads, noWidth, areas));
    EXPECT_FALSE(ConvertImageToAreas(*picture, {}, nullopt, {}, threads, Params(), areas));
    CColourMap32bit empty;
    EXPECT_FALSE(ConvertImageToAreas(empty, {}, nullopt, pairs, threads, Params(), areas));
    // A label past the thread list fails the conversion.
    EXPECT_FALSE(ConvertImageToAreas(*picture, {}, nullopt, pairs, {Thread(kWhite)}, Params(), areas));
    EXPECT_TRUE(areas.empty());
}

TEST(PictureToAreas, AutoColourRangeAndTraceKind)
{
    auto picture = Drawing();
    Graphics::CICRMedianQuant quantizer(Graphics::eAllPixels);
    const AutoColourRange range = FillAutoColourRange(*picture, quantizer);
    ASSERT_TRUE(range.ok);
    // The count, the values per level and the colours have to agree in length.
    EXPECT_EQ(range.colourCount, range.msePerLevel.size());
    EXPECT_LE(range.colourCount, 10u);
    EXPECT_EQ(range.colours.size(), range.colourCount);

    StitchParameters::CQuickDesignPreferences prefs;
    prefs.border.colour = Thread(0x123456);
    CITCParameters p = Params();
    p.quickType = 1;
    std::vector<ColourData> threads;
    ImageAreaList areas;
    // The thread list is an output here: the border colour from the preferences becomes thread 0.
    ASSERT_TRUE(SetupImageAreasForExpressTypes(*picture, {}, prefs, p, threads, areas));
    ASSERT_EQ(threads.size(), 2u);
    EXPECT_EQ(threads[0].colours[0], 0x123456u);
    EXPECT_EQ(CountWith(areas, CImageArea::kUnderlayLayer), 0u);
    for (const auto& a : areas)
        EXPECT_LE(a->colourIndex, 1u);
    // Stitched areas first.
    const auto firstUnstitched = std::find_if(areas.begin(), areas.end(), [](const auto& a) {
        return (a->flags & CImageArea::kNoStitches) != 0;
    });
    // No stitched area may follow the first unstitched one. If there is no unstitched area, the
    // range is empty and the check holds.
    EXPECT_TRUE(std::all_of(firstUnstitched, areas.end(), [](const auto& a) {
        return (a->flags & CImageArea::kNoStitches) != 0;
    }));

    // Border kind: only background and layer areas, the layers stitched in colour 0.
    p.quickType = 2;
    // Both lists still hold the first kind's results when they are passed in again, so the checks
    // below also cover what this run leaves in them.
    ASSERT_TRUE(SetupImageAreasForExpressTypes(*picture, {}, prefs, p, threads, areas));
    EXPECT_EQ(CountWith(areas, CImageArea::kUnderlayLayer), 0u);
    for (const auto& a : areas)
        EXPECT_EQ(a->colourIndex, (a->flags & CImageArea::kBackground) != 0 ? 1u : 0u);

    auto display = CreateDisplayBitmap(*picture, 0x00ABCDEFu, areas, threads, p);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetSize(), picture->GetSize());
    // Kind 0 gets no display bitmap, even with areas and threads at hand.
    p.quickType = 0;
    EXPECT_EQ(CreateDisplayBitmap(*picture, 0x00ABCDEFu, areas, threads, p), nullptr);
}

TEST(PictureToAreas, ResizingAndSizing)
{
    CColourMap32bit unchanged(1000, 800);
    // The picture is resized in place and the result is the new size over the old: 3000 pixels
    // become 1500, a factor of 0.5. With the flag set, 100 by 50 grows to 1000 by 500, a factor of
    // 10.
    EXPECT_EQ(ResizeImageForQuickDesign(unchanged, false), 1.0);
    EXPECT_EQ(unchanged.GetSize(), (SizeI{1000, 800}));
    CColourMap32bit wide(3000, 1000);
    EXPECT_DOUBLE_EQ(ResizeImageForQuickDesign(wide, false), 0.5);
    EXPECT_EQ(wide.GetSize(), (SizeI{1500, 500}));
    CColourMap32bit small(100, 50);
    small.Fill(kRed);
    EXPECT_DOUBLE_EQ(ResizeImageForQuickDesign(small, true), 10.0);
    EXPECT_EQ(small.GetSize(), (SizeI{1000, 500}));
    CColourMap32bit empty;
    // Without a size there is nothing to scale, so the neutral factor comes back.
    EXPECT_EQ(ResizeImageForQuickDesign(empty, true), 1.0);

    CColourMap32bit picture(200, 100);
    StitchParameters::StitchSizing sizing;
    sizing.size = 1234;
    sizing.sizeByWidth = true;
    sizing.boxHeight = 777;
    CITCParameters p;
    SetStitchSizingParameters(sizing, picture, p);
    // The requested 1234 is raised to 1240, a multiple of ten; that is 124 mm over 200 pixels, or
    // 0.62 mm per pixel. The height is the box height as given, not the 620 that the picture's
    // proportions would yield.
    EXPECT_EQ(p.designWidth, optional<uint32_t>(1240u));
    EXPECT_EQ(p.designHeight, optional<uint32_t>(777u));
    EXPECT_TRUE(p.sizeByWidth);
    EXPECT_DOUBLE_EQ(p.mmPerPixel, 124.0 / 200.0);

    sizing.fitToBox = true;
    sizing.boxWidth = 1000;
    sizing.boxHeight = 1000; // the width controls a wide picture
    SetStitchSizingParameters(sizing, picture, p);
    EXPECT_TRUE(p.sizeByWidth);
    // 100 mm of box width over 200 pixels gives 0.5. Going by the height would give 1 mm per pixel
    // and a picture 200 mm wide, twice the box.
    EXPECT_DOUBLE_EQ(p.mmPerPixel, 0.5);
    EXPECT_EQ(p.designHeight, optional<uint32_t>(1000u));
}
