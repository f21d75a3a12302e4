// Appliqué pieces drawn with their fabric, hit tests, cut-out settings and colour bridges.
#include "Fundamentals/ArchiverStream.h"
#include "Graphics/OSX/ImageIO.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/tests/ScopedConfigFolder.h"
#include "Platform/Graphics/ColorArchive.h"
#include "Qh4/Drawing/AppliqueRendering.h"
#include "Qh4/Drawing/Cocoa/AppliqueSurfaces.h"
#include "Qh4/Drawing/Cocoa/PlatformColour.h"
#include "Qh4/Drawing/CutOutFill.h"
#include "Qh4/Emb/AppliquePointRounding.h"
#include "Qh4/Emb/EmbSubDesign.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>

using namespace QorSoftware;
using namespace QorSoftware::Qh4;
using CommonTypes::PointF;

namespace {

// A closed outline: the first corner is repeated at the end. No picture data is set, so a test
// that needs some adds it.
AppliqueData Square(float left, float top, float size)
{
    AppliqueData piece;
    piece.shapes = {{{{left, top}, true},
                     {{left + size, top}, true},
                     {{left + size, top + size}, true},
                     {{left, top + size}, true},
                     {{left, top}, true}}};
    piece.type = AppliqueType::FabricApplique;
    piece.imageType = AppliqueData::ImageType::Png;
    piece.renderingSize = {10, 10};
    return piece;
}

// A 4 x 4 opaque picture with a different colour in every pixel, as PNG bytes.
std::vector<uint8_t> CheckerPng(std::vector<uint32_t>& words)
{
    // Pixel 5, for example, has the bytes 80, 175 and 35 from the lowest up, which makes
    // 0xFF23AF50. Every channel stays within a byte up to pixel 15.
    words.clear();
    for (uint32_t i = 0; i < 16; ++i)
        words.push_back(0xFF000000u | (i * 16) | (255 - i * 16) << 8 | (i * 7) << 16);
    QorSoftware::Graphics::CColourMap32bit map;
    map.SetData(words.data(), 4, 4);
    Archivers::MemoryStreamRW stream;
    EXPECT_TRUE(QorSoftware::Graphics::SaveAsPng(map, stream, {}));
    return stream.GetBytes();
}

// Takes design coordinates, not buffer positions. For a block from -1 to 21 the row length is 22,
// so (-1, -1) is index 0 and (10, 10) is 11 * 22 + 11 = 253.
uint32_t At(const std::vector<uint32_t>& px, const LTRB& r, int x, int y)
{
    return px[size_t(y - r.top) * size_t(r.right - r.left) + size_t(x - r.left)];
}

} // namespace

TEST(AppliqueRendering, ColourSurfacePaintsTheWholeOutline)
{
    AppliqueData piece = Square(0, 0, 20);
    // A single byte is no readable picture, but the piece now has data; the colour passed below is
    // what gets painted.
    piece.imageData = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{1});
    // Old contents of another size, which the call has to replace.
    std::vector<uint32_t> px(3, 77u);
    LTRB r;
    ASSERT_TRUE(MakeImageOfAppliqueDrawing(piece, BitmapFromDesignTransform(), px, r, Drawing::CutOutFill(),
                                           optional<uint32_t>(0x00336699u)));
    // The block is one pixel larger than the outline on each side, so 0 to 20 becomes -1 to 21.
    EXPECT_EQ(r.left, -1);
    EXPECT_EQ(r.right, 21);
    // The colour is given without alpha and comes out fully opaque.
    EXPECT_EQ(At(px, r, 10, 10), 0xFF336699u);
    EXPECT_EQ(At(px, r, 1, 18), 0xFF336699u);
    EXPECT_EQ(At(px, r, -1, -1), 0u); // outside the outline
}

TEST(AppliqueRendering, TiledPictureRepeatsPixelForPixelAndScales)
{
    std::vector<uint32_t> words;
    AppliqueData piece = Square(0, 0, 16);
    piece.imageData = std::make_shared<const std::vector<uint8_t>>(CheckerPng(words));
    // Equal to the picture's size, so one picture pixel covers one bitmap pixel.
    piece.renderingSize = {4, 4};
    std::vector<uint32_t> px;
    LTRB r;
    ASSERT_TRUE(MakeImageOfAppliqueDrawing(piece, BitmapFromDesignTransform(), px, r, Drawing::CutOutFill(), {}));
    // The loop leaves out the outermost pixels along the outline. Tiles start at the design
    // origin: pixel (5, 6) shows column 1 of row 2, which is words[9].
    for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 15; ++x)
            ASSERT_EQ(At(px, r, x, y), words[size_t(y % 4) * 4 + size_t(x % 4)]) << x << "," << y;

    piece.renderingSize = {8, 8}; // each picture pixel becomes 2 x 2
    ASSERT_TRUE(MakeImageOfAppliqueDrawing(piece, BitmapFromDesignTransform(), px, r, Drawing::CutOutFill(), {}));
    for (int y = 1; y < 15; ++y)
        for (int x = 1; x < 15; ++x)
            ASSERT_EQ(At(px, r, x, y), words[size_t((y / 2) % 4) * 4 + size_t((x / 2) % 4)]) << x << "," << y;

    piece.opacity = 0.5f;
    ASSERT_TRUE(MakeImageOfAppliqueDrawing(piece, BitmapFromDesignTransform(), px, r, Drawing::CutOutFill(), {}));
    // At 2 x 2 pixels each, position (2, 2) shows picture pixel (1, 1), which is words[5].
    const uint32_t full = words[5], half = At(px, r, 2, 2);
    // Opacity scales the alpha and the colour channels alike and cuts the fraction off: 255
    // becomes 127, 175 becomes 87 and 35 becomes 17.
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ((half >> (8 * c)) & 0xFF, uint32_t(float((full >> (8 * c)) & 0xFF) * 0.5f)) << c;
}

TEST(AppliqueRendering, PrintedPictureFitsAndCentres)
{
    std::vector<uint32_t> words;
    AppliqueData piece = Square(0, 0, 50);
    piece.type = AppliqueType::PictureApplique;
    piece.imageData = std::make_shared<const std::vector<uint8_t>>(CheckerPng(words));
    // Twice as wide as high, so fitting it into the 50 x 50 piece gives 50 x 25.
    piece.renderingSize = {200, 100};
    std::vector<uint32_t> px;
    LTRB r;
    ASSERT_TRUE(MakeImageOfAppliqueDrawing(piece, BitmapFromDesignTransform(), px, r, Drawing::CutOutFill(), {}));
    EXPECT_EQ(r.left, -1);
    EXPECT_EQ(r.bottom, 51);
    // 50 x 25 pixels centred vertically: rows 12.5 .. 37.5 of the 52-row block.
    EXPECT_EQ(At(px, r, 25, 5), 0u);
    // Only the middle band is painted. The samples above and below it stay transparent, which
    // shows that the picture is not tiled like fabric.
    EXPECT_NE(At(px, r, 25, 25), 0u);
    EXPECT_EQ(At(px, r, 25, 45), 0u);
}

TEST(AppliqueRendering, PiecesWithoutPictureOrShapesDrawNothing)
{
    std::vector<uint32_t> px;
    LTRB r;
    // A fabric piece needs picture data, and this one has none.
    AppliqueData none = Square(0, 0, 10);
    EXPECT_FALSE(MakeImageOfAppliqueDrawing(none, BitmapFromDesignTransform(), px, r, Drawing::CutOutFill(), {}));

    // A cut-out piece needs no picture, since the fill decides: (0, 8) draws nothing, while (0xFF,
    // 0) paints an opaque area.
    AppliqueData cutOut = Square(0, 0, 10);
    cutOut.type = AppliqueType::CutOutApplique;
    EXPECT_FALSE(MakeImageOfAppliqueDrawing(cutOut, BitmapFromDesignTransform(), px, r, Drawing::CutOutFill(0, 8), {}));
    EXPECT_TRUE(MakeImageOfAppliqueDrawing(cutOut, BitmapFromDesignTransform(), px, r, Drawing::CutOutFill(0xFF, 0), {}));
    EXPECT_EQ(At(px, r, 5, 5) >> 24, 255u);

    // Only the beginning of a PNG signature, so decoding must fail.
    AppliqueData broken = Square(0, 0, 10);
    broken.imageData = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{0x89, 'P', 'N', 'G'});
    // The cut-out above filled px. Without clearing it, the check for an empty result would test
    // old pixels.
    px.clear();
    MakeImageOfAppliqueDrawing(broken, BitmapFromDesignTransform(), px, r, Drawing::CutOutFill(), {});
    EXPECT_TRUE(px.empty());

    std::vector<uint32_t> target(16, 5u);
    // The second argument is the row length in bytes: 4 pixels of 4 bytes.
    Drawing::DibPmaRenderer renderer(target.data(), 16, 4, 4, 0, 0, 0, 0, 1, 1);
    // The unreadable picture must leave every pixel of the target as it was.
    RenderTex(renderer, broken, BitmapFromDesignTransform(), Drawing::CutOutFill(), {});
    EXPECT_EQ(target, std::vector<uint32_t>(16, 5u));
}

TEST(AppliqueRendering, CompositesIntoTheBitmap)
{
    AppliqueData piece = Square(2, 2, 4);
    piece.imageData = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{1});
    std::vector<uint32_t> target(8 * 8, 0xFF000000u);
    // 8 pixels of 4 bytes make a row of 32 bytes.
    Drawing::DibPmaRenderer renderer(target.data(), 32, 8, 8, 0, 0, 0, 0, 1, 1);
    RenderTex(renderer, piece, BitmapFromDesignTransform(), Drawing::CutOutFill(), optional<uint32_t>(0x0000FF00u));
    // Row 4, column 4 lies inside the piece, which covers 2 to 6; the corner pixel lies outside
    // and keeps the background.
    EXPECT_EQ(target[4 * 8 + 4], 0xFF00FF00u);
    EXPECT_EQ(target[0], 0xFF000000u);
}

TEST(AppliqueHitTest, SamplesAroundThePoint)
{
    const AppliqueData piece = Square(0, 0, 100);
    EXPECT_TRUE(HitTestApplique(piece, 50, 50, 0));
    EXPECT_FALSE(HitTestApplique(piece, -5, 50, 0));
    EXPECT_TRUE(HitTestApplique(piece, -5, 50, 10)); // the sample at x + 0.5 tolerance
    // Half the tolerance moves the sample only to -15, still left of the square.
    EXPECT_FALSE(HitTestApplique(piece, -20, 50, 10));
    EXPECT_FALSE(HitTestApplique(AppliqueData(), 0, 0, 5));
    // Two points enclose no area, so even a point on the line between them is a miss.
    AppliqueData flat;
    flat.shapes = {{{{0, 0}, true}, {{10, 0}, true}}};
    EXPECT_FALSE(HitTestApplique(flat, 5, 0, 5));
}

// Points read from a file may be NaN or huge: they are skipped or clamped to design
// coordinates, never converted unchecked (UndefinedBehaviorSanitizer watches).
TEST(AppliqueHitTest, PointsThatAreNotFiniteOrHugeAreSafe)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    AppliqueData piece = Square(0, 0, 100);
    // The NaN point goes between the first two corners. Once it is skipped the plain square
    // remains, so the centre still hits.
    piece.shapes[0].insert(piece.shapes[0].begin() + 1, {{nan, 5}, true});
    EXPECT_TRUE(HitTestApplique(piece, 50, 50, 5));
    // A NaN in the point or in the tolerance is a miss, as is a point far outside the design
    // range.
    EXPECT_FALSE(HitTestApplique(piece, nan, 50, 5));
    EXPECT_FALSE(HitTestApplique(piece, 50, 50, nan));
    EXPECT_FALSE(HitTestApplique(piece, 1e30f, -1e30f, 5));
    AppliqueData huge;
    huge.shapes = {{{{-1e30f, -1e30f}, true}, {{1e30f, -1e30f}, true}, {{1e30f, 1e30f}, true}, {{-1e30f, 1e30f}, true}}};
    // The clamped corners still surround the origin.
    EXPECT_TRUE(HitTestApplique(huge, 0, 0, 5));

    struct Case {
        CommonTypes::PointF in;
        bool kept;
        CommonTypes::PointI out;
    };
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. Huge values stop at 32767
    // either way. One coordinate that is NaN or infinite rejects the whole point.
    for (const Case& c : {Case{{2.5f, -2.5f}, true, {3, -3}}, Case{{1e30f, -1e30f}, true, {32767, -32767}},
                          Case{{nan, 0}, false, {}}, Case{{0, INFINITY}, false, {}}}) {
        CommonTypes::PointI out{};
        EXPECT_EQ(RoundAppliquePoint(c.in, out), c.kept);
        // The output is compared only for points that are kept.
        if (c.kept) {
            EXPECT_EQ(out, c.out);
        }
    }
}

TEST(AppliqueSurfaces, SetupKeepsACachedSurfaceAndClonesThePiece)
{
    std::vector<uint32_t> words;
    AppliqueData piece = Square(0, 0, 16);
    piece.imageData = std::make_shared<const std::vector<uint8_t>>(CheckerPng(words));
    CEmbSubDesign d;
    // This is stitch 0, the colour change, which is why the appliqué is found at stitches[1]
    // below.
    d.AddColourStitch(CEmbThread(), {0, 0}, true, true);
    CEmbStitch s({0, 0}, EmbStitchType::Applique, true, true);
    s.stitchData = std::make_unique<AppliqueData>(piece);
    d.AddStitch(std::move(s));
    Qh4::Graphics::SetupImageSurfacesInAppliqueDatas(d);
    // Looks the surface up in the piece that the stitch holds at the time of the call, so it
    // follows the replacement of the piece. The shared pointer keeps the surface alive for the
    // comparison, and stays null when nothing is cached.
    const auto cached = [&] {
        std::shared_ptr<const void> surface;
        static_cast<const AppliqueData*>(d.stitches[1].GetEmbStitchData())->renderCache([&](const auto& cache) {
            const auto it = cache.find(Qh4::Graphics::kCachedBitmapImageKey);
            if (it != cache.end())
                surface = it->second;
        });
        return surface;
    };
    const auto first = cached();
    ASSERT_TRUE(first);
    // The cached picture is the decoded PNG, equal to the words it was made from.
    EXPECT_EQ(static_cast<const Qh4::Graphics::ICachedSurface*>(first.get())->image.pixels, words);
    // Kept only to compare addresses.
    const void* before = d.stitches[1].GetEmbStitchData();
    Qh4::Graphics::SetupImageSurfacesInAppliqueDatas(d);
    // The second setup must reuse the decoded surface although the stitch now holds a different
    // piece object.
    EXPECT_EQ(cached(), first);
    EXPECT_NE(d.stitches[1].GetEmbStitchData(), before);
}

namespace {

class CutOutSettings : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so this object lasts for one test only.
    QorTest::ScopedConfigFolder m_config;
    static void Store(const std::string& key, QorPlatform::Foundation::DefaultsValue value)
    {
        QorPlatform::Foundation::UserDefaults d("com.skeinhub.dirozarida1.configure");
        d.SetValue(key, std::move(value));
        // A failed ASSERT leaves only this helper; the calling test records the failure and runs
        // on.
        ASSERT_TRUE(d.Synchronize());
    }
};

} // namespace

TEST_F(CutOutSettings, DefaultsAndStoredValues)
{
    // Nothing has been stored at this point, so these are the built-in defaults.
    const Drawing::CutOutFill none{Drawing::CutOutFillOSX()};
    EXPECT_EQ(none.colour, 0x00D4B28Eu);
    EXPECT_EQ(none.texture, 7);

    // A number outside the range of textures becomes -1 and does not fall back to the default of
    // 7.
    for (auto [stored, expected] : {std::pair{3.0, 3}, {8.0, -1}, {-1.0, -1}}) {
        Store("QorCutoutTexture", stored);
        EXPECT_EQ(Drawing::CutOutFill(Drawing::CutOutFillOSX()).texture, expected) << stored;
    }
    // A text is not taken as a number, even when it reads like one, so the default applies.
    Store("QorCutoutTexture", std::string("3"));
    EXPECT_EQ(Drawing::CutOutFill(Drawing::CutOutFillOSX()).texture, 7);

    // Red ends up in the lowest byte, and 0.5 * 255 = 127.5 is cut to 0x7F.
    Store("QorCutoutTextureColor", QorPlatform::Graphics::ArchiveColor({1.0, 0.5, 0.0, 1.0}));
    EXPECT_EQ(Drawing::CutOutFill(Drawing::CutOutFillOSX()).colour, 0x00007FFFu);
    // Bytes that are no archived colour give the default colour.
    Store("QorCutoutTextureColor", std::vector<uint8_t>{'x'});
    EXPECT_EQ(Drawing::CutOutFill(Drawing::CutOutFillOSX()).colour, 0x00D4B28Eu);
}

TEST(PlatformColour, TranslucentColoursShowOverTheBackground)
{
    // Full alpha: the grey background has no influence on the result.
    const auto opaque = ObjC::NSColorToCOLORREF({1.0, 0.5, 0.0, 1.0}, false, 0x808080);
    ASSERT_TRUE(opaque);
    EXPECT_EQ(*opaque, 0x00007FFFu);
    const auto half = ObjC::NSColorToCOLORREF({1.0, 1.0, 1.0, 0.5}, false, 0x808080);
    ASSERT_TRUE(half);
    // Half of 255 and half of 128 make 191.5; the tolerance of 2 leaves room for rounding.
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(int((*half >> (8 * c)) & 0xFF), 192, 2) << c;
    // Alpha exactly 0.999 is not opaque: rendered, so a white at 0.999 over black is
    // just below full.
    const auto almost = ObjC::NSColorToCOLORREF({1.0, 1.0, 1.0, 0.999}, false, 0);
    ASSERT_TRUE(almost);
    EXPECT_GE(*almost & 0xFF, 254u);

    // Two pixels of four bytes each. The samples come back in the order of the bytes: the first
    // pixel has 0xFF in sample 0, the second in sample 2.
    const uint8_t bytes[8] = {0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0xFF};
    const auto image = dataToImageABGR(bytes, 2, 1);
    ASSERT_TRUE(image);
    uint8_t s[4];
    image->GetSamples8(0, 0, s);
    EXPECT_EQ(s[0], 0xFF);
    EXPECT_EQ(s[2], 0);
    image->GetSamples8(1, 0, s);
    EXPECT_EQ(s[2], 0xFF);
    // A width of zero gives no image.
    EXPECT_FALSE(dataToImageABGR(bytes, 0, 1));
}
