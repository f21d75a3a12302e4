/*
 * Checks the tone operations, the box blur and the colour reduction on small computed pictures.
 * Most tests run an operation on a fresh copy of the same varied picture and compare the resulting
 * words with the original, with another run or with values worked out by hand. The operations
 * change the picture in place, so starting afresh keeps one result from feeding into the next.
 * Fully transparent pixels get special attention, because the operations do not all treat them
 * alike.
 */
#include "Graphics/ToneEffects.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace QorSoftware::Graphics;

namespace {

std::unique_ptr<CColourMap32bit> Picture(int w, int h, std::function<uint32_t(int, int)> word)
{
    std::vector<uint32_t> words;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            words.push_back(word(x, y));
    auto p = std::make_unique<CColourMap32bit>();
    p->SetData(words.data(), w, h);
    return p;
}

std::unique_ptr<CColourMap32bit> Varied()
{
    return Picture(6, 5, [](int x, int y) {
        // The factors keep the channels within a byte on 6 x 5 pixels: at most 200 red, 200 green
        // and 180 blue. The pixel at (0, 0) is fully transparent and the others are opaque, so
        // both kinds take part in each comparison.
        return uint32_t(x * 40) | uint32_t(y * 50) << 8 | uint32_t((x + y) * 20) << 16 |
               (x == 0 && y == 0 ? 0u : 0xFF000000u);
    });
}

std::vector<uint32_t> Words(const CColourMap32bit& p)
{
    const auto s = p.GetSize();
    return std::vector<uint32_t>(p.GetData(), p.GetData() + s.width * s.height);
}

std::vector<uint32_t> After(const std::function<void(CColourMap32bit&)>& op)
{
    auto p = Varied();
    op(*p);
    return Words(*p);
}

} // namespace

TEST(ToneEffects, NeutralParametersChangeNothing)
{
    const auto original = Words(*Varied());
    EXPECT_EQ(After([](auto& p) { ApplyBrightnessOperation(p, 0); }), original);
    EXPECT_EQ(After([](auto& p) { ApplyContrastOperation(p, 0); }), original);
    // Gamma and saturation are factors, so 1 is their neutral value where the others use 0.
    EXPECT_EQ(After([](auto& p) { ApplyGammaOperation(p, 1); }), original);
    EXPECT_EQ(After([](auto& p) { ApplySaturationOperation(p, 1); }), original);
    EXPECT_EQ(After([](auto& p) { ApplyHueOperation(p, 0); }), original);
    EXPECT_EQ(After([](auto& p) { ApplyBlurOldOperation(p, 0); }), original);
    // A negative strength counts as none. Monochrome likewise does nothing at 127, although 128 in
    // a later test does split the picture into black and white.
    EXPECT_EQ(After([](auto& p) { ApplySharpenOperation(p, -3); }), original);
    EXPECT_EQ(After([](auto& p) { ApplyMonochromeOperation(p, 127); }), original);
}

TEST(ToneEffects, ParametersAreClamped)
{
    EXPECT_EQ(After([](auto& p) { ApplyBrightnessOperation(p, 300); }),
              After([](auto& p) { ApplyBrightnessOperation(p, 255); }));
    EXPECT_EQ(After([](auto& p) { ApplyGammaOperation(p, 10); }), After([](auto& p) { ApplyGammaOperation(p, 4); }));
    EXPECT_EQ(After([](auto& p) { ApplySharpenOperation(p, 150); }),
              After([](auto& p) { ApplySharpenOperation(p, 100); }));
    // Without this, the comparison above would also pass if sharpening did nothing at all.
    EXPECT_NE(After([](auto& p) { ApplySharpenOperation(p, 100); }), Words(*Varied()));
    EXPECT_EQ(After([](auto& p) { ApplyBlurOldOperation(p, 500); }),
              After([](auto& p) { ApplyBlurOldOperation(p, 100); }));
}

TEST(ToneEffects, NegativeAndGreyIncludeTransparentPixelsMonochromeDoesNot)
{
    auto p = Picture(3, 1, [](int x, int) {
        const uint32_t words[] = {0x00102030u, 0xFF808080u, 0xFF818181u};
        return words[x];
    });
    // A clone for each operation, so that all three start from the same pixels.
    auto negative = p->Clone();
    ApplyNegativeOperation(*negative);
    // Colours become 255 minus themselves (0x30 gives 0xCF) and alpha is kept, even on the
    // transparent first pixel.
    EXPECT_EQ(Words(*negative), (std::vector<uint32_t>{0x00EFDFCFu, 0xFF7F7F7Fu, 0xFF7E7E7Eu}));
    auto grey = p->Clone();
    ApplyGrayscaleOperation(*grey);
    // 0.3086 * 0x30 + 0.6094 * 0x20 + 0.082 * 0x10 = 35.6 -> 36
    EXPECT_EQ(Words(*grey)[0], 0x00242424u);
    auto mono = p->Clone();
    ApplyMonochromeOperation(*mono, 128);
    // The threshold itself counts as dark: 0x80 = 128 turns black and 0x81 = 129 turns white,
    // while the transparent pixel keeps its colour.
    EXPECT_EQ(Words(*mono), (std::vector<uint32_t>{0x00102030u, 0xFF000000u, 0xFFFFFFFFu}));
}

TEST(ToneEffects, BoxBlurKeepsUniformAreasAndHandlesAlpha)
{
    auto uniform = Picture(5, 4, [](int, int) { return 0xFF3C6E99u; });
    const auto original = Words(*uniform);
    EXPECT_EQ(Words(*BoxBlur(uniform->Clone(), false)), original);
    // With keepAlpha the sums are always divided by 9, so only inner pixels are exact.
    const auto kept = Words(*BoxBlur(uniform->Clone(), true));
    // A corner has just four of its nine neighbourhood pixels inside the picture, so dividing by 9
    // changes it. The loops leave out the outermost rows and columns for that reason.
    for (int y = 1; y < 3; ++y)
        for (int x = 1; x < 4; ++x)
            EXPECT_EQ(kept[y * 5 + x], original[y * 5 + x]);

    auto mixed = Picture(4, 4, [](int x, int y) { return x == 1 && y == 1 ? 0x00FFFFFFu : (x * 60u) | 0x80000000u; });
    const auto keep = Words(*BoxBlur(mixed->Clone(), true));
    const auto loose = Words(*BoxBlur(mixed->Clone(), false));
    // Index 5 is the transparent white pixel at (1, 1). It comes out as zero in both modes, its
    // white colour cleared too.
    EXPECT_EQ(keep[5], 0u);
    EXPECT_EQ(loose[5], 0u);
    for (int i = 0; i < 16; ++i) {
        if (i != 5) {
            // The neighbours of the transparent pixel must keep alpha 0x80 and not take on part of
            // its zero. This is asked of the keepAlpha result alone.
            EXPECT_EQ(keep[i] >> 24, 0x80u) << i;
        }
    }

    auto blurred = Varied();
    ApplyBlurOperation(*blurred);
    EXPECT_FALSE(blurred->premultiplied);
    EXPECT_NE(Words(*blurred), Words(*Varied()));
}

TEST(ToneEffects, SemiTransparencyAndColourCounts)
{
    auto p = Picture(2, 1, [](int x, int) { return x == 0 ? 0x7F112233u : 0x80112233u; });
    AdjustSemiTransparentPixels(*p);
    // The cut lies between 127 and 128: alpha 0x7F becomes 0 and 0x80 becomes 0xFF, with the
    // colours left as they were.
    EXPECT_EQ(Words(*p), (std::vector<uint32_t>{0x00112233u, 0xFF112233u}));

    auto four = Picture(8, 8, [](int x, int y) {
        const uint32_t c[] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFF000000u};
        // Four quadrants of 4 x 4 pixels, each in one colour; x / 4 picks the column and y / 4 the
        // row of quadrants.
        return c[(x / 4) + 2 * (y / 4)];
    });
    const auto [recommended, total] = GetRecommendedAndTotalColourCount(*four);
    EXPECT_EQ(recommended, total);
    // The total is checked as a range, not as exactly four, so the test does not depend on how the
    // count groups colours.
    EXPECT_LE(total, 10u);
    EXPECT_GE(total, 1u);
    const auto reduced = GetImageOfReducedColourCount(*four, 2);
    ASSERT_TRUE(reduced);
    // A set keeps one copy of each word, so its size is the number of distinct colours among the
    // 64 pixels.
    std::set<uint32_t> colours(reduced->GetData(), reduced->GetData() + 64);
    EXPECT_LE(colours.size(), 2u);

    auto clear = Picture(3, 3, [](int, int) { return 0u; });
    // With no visible pixels both counts come back as 255, not 0, so a caller cannot take them as
    // a real count; the reduction of such a picture gives null.
    EXPECT_EQ(GetRecommendedAndTotalColourCount(*clear), (std::pair<uint64_t, uint64_t>{255, 255}));
    EXPECT_FALSE(GetImageOfReducedColourCount(*clear, 4));
}
