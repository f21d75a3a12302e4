#include "Graphics/BitmapFilters/Effects.h"

#include "PictureWords.h"

#include <gtest/gtest.h>

using namespace QorSoftware::Graphics;

namespace {

const auto Picture = Testing::PictureOf;
std::vector<uint32_t> Words(const CColourMap32bit& p) { return Testing::WordsOf(p); }

EffectMask Mask(std::vector<uint8_t> cells)
{
    EffectMask m;
    m.mask = std::move(cells);
    m.opacity = 255;
    return m;
}

const uint32_t kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu, kRed = 0xFF0000FFu;

} // namespace

TEST(Effects, MaskSelectsWhereTheEffectApplies)
{
    const auto p = Picture(2, 2, {0xFF102030u, 0xFF102030u, 0xFF102030u, 0xFF102030u});
    EXPECT_EQ(Words(*ApplyNegative(*p, {})), std::vector<uint32_t>(4, 0xFFEFDFCFu));
    EXPECT_EQ(Words(*ApplyNegative(*p, Mask({1, 0, 0, 1}))),
              (std::vector<uint32_t>{0xFFEFDFCFu, 0xFF102030u, 0xFF102030u, 0xFFEFDFCFu}));
    // A mask of the wrong length selects nothing rather than everything.
    EXPECT_EQ(Words(*ApplyNegative(*p, Mask({1, 1, 1}))), Words(*p));
    EXPECT_EQ(Words(*ApplyAutoLevel(*p, Mask({1}))), Words(*p));
    EXPECT_EQ(Words(*ApplyBrightness(*p, 0, {})), Words(*p));
    EXPECT_EQ(Words(*ApplyColourFilter(*p, ColourFilterType(11), {})), Words(*p));
}

TEST(Effects, CleaningWrappers)
{
    const std::vector<uint32_t> words{kWhite, kWhite, kWhite, kWhite, kBlack, kWhite, kWhite, kWhite, 0x00000000u};
    const auto p = Picture(3, 3, words);
    // No passes: unchanged.
    EXPECT_EQ(Words(*ApplyCleaningOutlineExpander(*p, 0, kBlack, kWhite, {})), words);
    EXPECT_EQ(Words(*ApplyCleaningForegroundExpander(*p, -1, kBlack, kWhite, {})), words);
    // Without a mask the finder's result is opaque everywhere.
    for (uint32_t w : Words(*ApplyCleaningOutlineFinder(*p, kWhite, {})))
        EXPECT_EQ(w >> 24, 0xFFu);
    for (uint32_t w : Words(*ApplyCleaningOutlineThinner(*p, kBlack, {})))
        EXPECT_EQ(w >> 24, 0xFFu);
    // With a mask the pixels that were transparent stay so.
    EXPECT_EQ(Words(*ApplyCleaningOutlineFinder(*p, kWhite, Mask(std::vector<uint8_t>(9, 1))))[8], 0u);
}

TEST(Effects, ForegroundExpanderKeepsTransparencyOutOfReach)
{
    // Black object, white background, a transparent pixel far away and one next to it.
    const std::vector<uint32_t> words{kBlack, kWhite, kWhite, 0x00000000u, kWhite, kWhite, kWhite,
                                      kWhite, 0x00FF00FFu};
    const auto p = Picture(3, 3, words);
    const auto out = Words(*ApplyCleaningForegroundExpander(*p, 1, kBlack, kWhite, {}));
    EXPECT_EQ(out[1], kBlack);
    EXPECT_EQ(out[3], kBlack); // reached: opaque now
    EXPECT_EQ(out[4], kBlack);
    EXPECT_EQ(out[8], 0x00FF00FFu); // out of reach: as it was
    EXPECT_EQ(out[5], kWhite);

    // The key is the first colour not in the picture: (1, 0, 0) here, not black.
    const auto keyed = Picture(2, 1, {kBlack, 0x00000000u});
    const auto kept = Words(*ApplyCleaningForegroundExpander(*keyed, 1, kRed, kWhite, {}));
    EXPECT_EQ(kept[1], 0x00000000u);
}

TEST(Effects, DespeckleWrapperMergesSpecks)
{
    const auto p = Picture(3, 3, {kRed, kRed, kRed, kRed, kBlack, kRed, kRed, kRed, kRed});
    EXPECT_EQ(Words(*ApplyCleaningDespeckle(*p, 2, kBlack, kWhite, {})), std::vector<uint32_t>(9, kRed));
}
