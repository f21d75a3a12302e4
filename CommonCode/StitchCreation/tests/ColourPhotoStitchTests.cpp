/*
 * Runs ZizidUzavevColour on small synthetic pictures and checks the design it fills. Most tests go
 * through Colour, which fixes the cell size and stitch lengths, then read the result back from a
 * CSimpleDesign as colours, stitch positions or a hash. Receiver takes the progress reports and
 * can ask for a stop after a chosen number of them. The CBmpStCreator helpers for intensity, layer
 * order and fabric colour are also called directly with small inputs.
 */
#include "StitchCreation/BmpStCreator.h"
#include "StitchCreation/ZizidUzavev.h"

#include "Fundamentals/OneOrManyDesigns.h"
#include "Qh4/Drawing/DesignBitmap.h"
#include "Qh4/Drawing/EmbStitchDrawingParams.h"
#include "Qh4/Emb/LegacyDesignConversion.h"
#include "StitchListHash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace QorSoftware::StitchCreation {
namespace {

using Testing::Stitches;

// The lowest byte is red, as in the test pictures, so 0x0000D0 is a red thread and not a blue one.
ColourData Thread(uint32_t colour)
{
    ColourData c;
    c.colours[0] = colour;
    return c;
}

struct Receiver : ISubThreadProgress {
    std::vector<int> seen;
    // A negative value never asks for a stop; 0 asks at the first poll, before any report has
    // arrived.
    int stopAfter = -1; // stop once this many reports were seen
    void SetProgress(int p) override { seen.push_back(p); }
    bool IsStopRequested() override { return stopAfter >= 0 && int(seen.size()) >= stopAfter; }
};

// The assistant's call: density 1 gives cell 4, stitches 1 to 4 mm.
bool Colour(IDesign& out, const Graphics::CColourMap32bit* picture, const std::vector<ColourData>& palette,
            SizeI size = SizeI{256, 256}, unsigned* fabric = nullptr, ISubThreadProgress* progress = nullptr,
            bool skipTransparent = true)
{
    // Lengths are in tenths of a millimetre, so 10 and 40 are the 1 and 4 mm limits. An empty
    // palette passes a count of 0, and fabric and progress may be null.
    return ZizidUzavevColour(&out, skipTransparent, 4, 10, 40, picture, size, true, palette.data(),
                             int(palette.size()), fabric, progress);
}

TEST(ColourPhotoStitch, LayersRunFromTheDarkestThreadAndTheResultIsCentred)
{
    // Four 32 by 32 quarters, each close to one palette thread but equal to none, so the nearest
    // thread has to be found.
    auto picture = Testing::MakePicture(64, 64, [](int x, int y) {
        if (y < 32)
            return x < 32 ? 0xFF202020u : 0xFF2020E0u; // near black, red
        return x < 32 ? 0xFFE0E0E0u : 0xFF20E020u;      // near white, green
    });
    // Palette in light-to-dark order: white, green, red, black.
    const std::vector<ColourData> palette{Thread(0xF0F0F0), Thread(0x00C000), Thread(0x0000D0), Thread(0x101010)};
    CSimpleDesign d;
    ASSERT_TRUE(Colour(d, picture.get(), palette));
    std::vector<uint32_t> colours;
    for (unsigned long i = 0; i < d.GetColourCount(); ++i)
        colours.push_back(d.GetColour(i).colours[0]);
    // Ordered by the largest colour byte: black 0x10, then 0xC0, 0xD0 and 0xF0.
    ASSERT_FALSE(colours.empty());
    EXPECT_EQ(colours.front(), 0x101010u);
    EXPECT_TRUE(std::is_sorted(colours.begin(), colours.end(), [](uint32_t a, uint32_t b) {
        auto big = [](uint32_t c) { return std::max({c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF}); };
        return big(a) < big(b);
    }));
    const RectI r = d.GetDesignRectangle();
    // A size of 256 centred on the origin covers -128 to 127, which is why the right and bottom
    // checks are strict.
    EXPECT_GE(r.left, -128);
    EXPECT_GE(r.top, -128);
    EXPECT_LT(r.right, 128);
    EXPECT_LT(r.bottom, 128);
    // The black layer's stitches lie in the top-left quarter.
    const auto s = Stitches(d);
    int blackOutside = 0, blackCount = 0;
    for (const CAbsStitch& st : s) {
        // Index 0 is the black layer, because the first colour was checked above to be 0x101010.
        if (st.colourIndex != 0)
            continue;
        ++blackCount;
        // 64 pixels over 256 units make 4 units a pixel, so the black quarter ends at 0 on both
        // axes. The margin of 8 allows two cells of spill.
        if (st.position.x > 8 || st.position.y > 8)
            ++blackOutside;
    }
    EXPECT_GT(blackCount, 50);
    // Integer division: with 100 black stitches the limit is 5, so at most 4 may lie outside.
    EXPECT_LT(blackOutside, blackCount / 20);
}

TEST(ColourPhotoStitch, SyntheticPicturesGiveTheSameStitchesEveryRun)
{
    const std::vector<ColourData> palette{Thread(0x000000), Thread(0x808080), Thread(0xFFFFFF)};
    struct Case {
        const char* name;
        std::unique_ptr<Graphics::CColourMap32bit> picture;
        uint64_t pin;
    };
    // Trip-wires: any change of the dither, the route or the stitch rules moves them.
    Case cases[] = {{"gradient", Testing::GradientPicture(), 0xc20b11e07c709c6bull},
                    {"checkerboard", Testing::CheckerboardPicture(), 0x1c7e16d7b6814c08ull}};
    // Taken by reference because Case owns its picture through a unique_ptr and cannot be copied.
    for (Case& c : cases) {
        CSimpleDesign a, b;
        ASSERT_TRUE(Colour(a, c.picture.get(), palette)) << c.name;
        ASSERT_TRUE(Colour(b, c.picture.get(), palette)) << c.name;
        // Equal hashes from two fresh designs show that nothing carries over from one run to the
        // next. The pin below also catches a change that alters both runs alike.
        EXPECT_EQ(Testing::HashStitches(a), Testing::HashStitches(b)) << c.name;
        EXPECT_EQ(Testing::HashStitches(a), c.pin) << c.name << " " << std::hex << Testing::HashStitches(a);
    }
}

TEST(ColourPhotoStitch, ProgressOfOneThreadAndTheFinishedMark)
{
    auto picture = Testing::GradientPicture();
    Receiver receiver;
    CSimpleDesign d;
    ASSERT_TRUE(Colour(d, picture.get(), {Thread(0)}, SizeI{256, 256}, nullptr, &receiver));
    // The whole sequence is compared, so the repeated 30 counts too.
    EXPECT_EQ(receiver.seen, (std::vector<int>{10, 30, 30, 100}));
    EXPECT_EQ(receiver.m_state, 2);
}

TEST(ColourPhotoStitch, StopOrFailureLeavesTheDesignAndIsNotFinished)
{
    auto picture = Testing::GradientPicture();
    CSimpleDesign d;
    // One stitch and a note stand for existing work that a stopped run must not touch.
    d.AddColourStitch(Thread(0x123456), PointI{7, 7}, false);
    d.SetDesignNotes(L"mine");
    for (int stopAfter : {0, 1, 2, 3}) {
        // A fresh receiver each round, since seen and m_state would otherwise keep the previous
        // round's values.
        Receiver receiver;
        receiver.stopAfter = stopAfter;
        EXPECT_FALSE(Colour(d, picture.get(), {Thread(0), Thread(0xFFFFFF)}, SizeI{256, 256}, nullptr, &receiver));
        // 100 is reported even after a stop, so it does not signal success; only m_state equal to
        // 2 does.
        EXPECT_EQ(receiver.seen.back(), 100);
        EXPECT_NE(receiver.m_state, 2);
    }
    EXPECT_EQ(d.GetStitchCount(), 1u);
    EXPECT_EQ(d.GetDesignNotes(), L"mine");
}

TEST(ColourPhotoStitch, FabricColourJoinsTheDitherOnlyWhenNoThreadIsAsLight)
{
    auto picture = Testing::GradientPicture();
    // A fabric as light as a thread is not added; that thread yields no layer.
    unsigned fabric = 0xFFFFFF;
    CSimpleDesign d;
    ASSERT_TRUE(Colour(d, picture.get(), {Thread(0x000000), Thread(0xFEFEFE)}, SizeI{256, 256}, &fabric));
    // Must hold before GetColour(0) is read. Only black remains, as the 0xFEFEFE thread counts as
    // the fabric.
    ASSERT_EQ(d.GetColourCount(), 1u);
    EXPECT_EQ(d.GetColour(0).colours[0], 0u);
    // Lightness 254 against 255 is a match, while 252 on the next line is not. The temporary
    // vector lives until the end of the full expression, so its data pointer stays valid during
    // the call.
    EXPECT_TRUE(CBmpStCreator::IsFabricColourInUse(std::vector<ColourData>{Thread(0xFEFEFE)}.data(), 1, fabric));
    EXPECT_FALSE(CBmpStCreator::IsFabricColourInUse(std::vector<ColourData>{Thread(0xFCFCFC)}.data(), 1, fabric));

    // A picture all of the fabric's colour: every cell goes to the fabric, nothing is stitched.
    auto white = Testing::MakePicture(32, 32, [](int, int) { return 0xFFFFFFFFu; });
    CSimpleDesign e;
    EXPECT_FALSE(Colour(e, white.get(), {Thread(0x000000)}, SizeI{256, 256}, &fabric));
    EXPECT_EQ(e.GetStitchCount(), 0u);
}

TEST(ColourPhotoStitch, TransparentPixelsAreNeverStitched)
{
    // Black colour bytes, alpha 0: they match the thread but must stay unstitched.
    auto clear = Testing::MakePicture(32, 32, [](int, int) { return 0x00000000u; });
    CSimpleDesign d;
    EXPECT_FALSE(Colour(d, clear.get(), {Thread(0x000000)}));
    auto half = Testing::MakePicture(64, 64, [](int x, int) { return x < 32 ? 0x00000000u : 0xFF000000u; });
    ASSERT_TRUE(Colour(d, half.get(), {Thread(0x000000)}));
    // The opaque half starts at pixel 32, which maps to x = 0; the limit of -6 leaves one and a
    // half cells of overhang.
    for (const CAbsStitch& s : Stitches(d))
        EXPECT_GE(s.position.x, -6) << s.position.y;
}

TEST(ColourPhotoStitch, AwkwardPicturesAndSettingsGiveFalseOrADesign)
{
    const std::vector<ColourData> palette{Thread(0), Thread(0xFFFFFF)};
    auto one = Testing::MakePicture(1, 1, [](int, int) { return 0xFF000000u; });
    auto wide = Testing::MakePicture(16385, 2, [](int, int) { return 0xFF000000u; });
    auto grey = Testing::MakePicture(16, 16, [](int, int) { return Testing::Grey(128); });
    CSimpleDesign d;
    Colour(d, one.get(), palette); // either is fine; it must return
    EXPECT_FALSE(Colour(d, wide.get(), palette));
    EXPECT_FALSE(Colour(d, nullptr, palette));
    EXPECT_FALSE(Colour(d, grey.get(), {}));
    // 3 by 3 units is smaller than a single cell of 4.
    EXPECT_FALSE(Colour(d, grey.get(), palette, SizeI{3, 3}));
    // Called directly because Colour always passes a cell of 4, and here the cell is 0.
    EXPECT_FALSE(ZizidUzavevColour(&d, true, 0, 10, 40, grey.get(), SizeI{100, 100}, true, palette.data(), 2,
                                   nullptr, nullptr));
    // 40 units with a cell of 4 still give 10 cells a side, enough for a design.
    EXPECT_TRUE(Colour(d, grey.get(), palette, SizeI{40, 40}));
}

TEST(ColourPhotoStitch, ResultIsDrawnByTheStitchRenderer)
{
    // A red disc of radius 20 pixels (20 squared is 400) on a near-white ground.
    auto picture = Testing::MakePicture(64, 64, [](int x, int y) {
        return (x - 32) * (x - 32) + (y - 32) * (y - 32) < 400 ? 0xFF1010C0u : 0xFFF0F0F0u;
    });
    CSimpleDesign d;
    ASSERT_TRUE(Colour(d, picture.get(), {Thread(0x0000C0), Thread(0xF0F0F0)}));
    Qh4::CEmbSubDesign sub;
    Qh4::Convert_IDesignToEmbSubDesign(d, sub);
    ASSERT_EQ(sub.GetStitchCount(), d.GetStitchCount());
    const auto params = Qh4::Drawing::EmbStitchDrawingParams::Make3D(Qh4::Drawing::CutOutFill(), -1,
                                                                     Qh4::Drawing::EmbStitchDrawingFlags{}, {});
    std::vector<uint32_t> pixels;
    SizeI size;
    // Drawn at half scale on a fully transparent background, so a non-zero alpha marks a pixel
    // that thread has covered.
    Make3dBitmapFromDesigns(Qh4::COneOrManyDesigns(sub), params, 0.5f, pixels, size, 0x00000000u, nullptr);
    const RectI r = d.GetDesignRectangle();
    // The bitmap adds 8 design units to the width before scaling: a design 248 wide gives (248 +
    // 8) * 0.5 = 128 pixels, give or take 2.
    EXPECT_NEAR(size.width, (r.right - r.left + 8) * 0.5, 2);
    // Stops the test on a mismatch, because the centre pixel is indexed below as row times width
    // plus column.
    ASSERT_EQ(pixels.size(), size_t(size.width) * size_t(size.height));
    const auto drawn = std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 24) != 0; });
    EXPECT_GT(drawn, int64_t(pixels.size()) / 4);
    // Red thread in the middle of the picture.
    const uint32_t centre = pixels[size_t(size.height / 2) * size_t(size.width) + size_t(size.width / 2)];
    EXPECT_GT(centre >> 24, 0u);
}

TEST(ColourPhotoStitch, IntensityAndOrderHelpers)
{
    // The second pixel gives (0 + 255) / 2 = 127.5, which rounds up to 128; the third gives (10 +
    // 40) / 2 = 25, its middle byte 30 having no effect.
    auto picture = Testing::MakePicture(3, 1, [](int x, int) {
        static const uint32_t px[3] = {0xFF000000u, 0x00FF0000u, 0xFF0A1E28u};
        return px[x];
    });
    std::vector<int> intensities;
    CBmpStCreator::MakeIntensityMap(picture.get(), intensities);
    // (smallest + largest) / 2 of the bytes; alpha plays no part.
    EXPECT_EQ(intensities, (std::vector<int>{0, 128, 25}));

    const std::vector<ColourData> palette{Thread(0x00FF00), Thread(0x101010), Thread(0x0000A0)};
    // Both start with a stray 9 to show that old contents are replaced, not appended to.
    std::vector<int> order{9}, values{9};
    CBmpStCreator::DecideStitchingOrder(palette.data(), 3, order, values);
    // Entries are palette indexes, darkest first, and values holds the matching largest bytes in
    // that same order. Green sorts last with 0xFF, although its lightness by the
    // smallest-and-largest rule would be only 128.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(values, (std::vector<int>{0x10, 0xA0, 0xFF}));
    CBmpStCreator::DecideStitchingOrder(palette.data(), 0, order, values);
    // A count of 0 does not clear the earlier order of three entries.
    EXPECT_EQ(order.size(), 3u);
    EXPECT_EQ(CBmpStCreator::ThreadLightness(0x0A1E28), 25);
}

} // namespace
} // namespace QorSoftware::StitchCreation
