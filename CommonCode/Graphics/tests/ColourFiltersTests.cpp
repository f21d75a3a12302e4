/*
 * Pins down the rules that turn a grey level into a colour, the hue helpers, and the operations
 * that run them over whole pictures. Rule looks up one rule and applies it at once, while Picture
 * and Words carry pixel lists into and out of one-row pictures, so an operation is checked by
 * comparing complete lists. Words hold red in the lowest byte and alpha in the highest. Each list
 * starts with an alpha-0 word that has to come back unchanged.
 */
#include "Graphics/ColourFilters.h"

#include <gtest/gtest.h>

using namespace QorSoftware::Graphics;
using Private::RGBA;

namespace {

RGBA Rule(ColourFilterType t, uint8_t v) { return GetPixelValueForColourEffectFunction(t)(v); }

std::unique_ptr<CColourMap32bit> Picture(const std::vector<uint32_t>& words)
{
    auto p = std::make_unique<CColourMap32bit>();
    p->SetData(words.data(), static_cast<uint32_t>(words.size()), 1);
    return p;
}

// Reads one row's worth of pixels, so it fits only pictures of height 1 such as Picture builds.
std::vector<uint32_t> Words(const CColourMap32bit& p)
{
    return std::vector<uint32_t>(p.GetData(), p.GetData() + p.GetSize().width);
}

uint32_t Grey(int g) { return 0xFF000000u | uint32_t(g) | uint32_t(g) << 8 | uint32_t(g) << 16; }

} // namespace

TEST(ColourFilters, RampsThroughTheirStops)
{
    // The ramp has a stop in the middle and truncates: 1 * 255 / 128 = 1.99 gives 1, and 129, one
    // step past the middle, gives 255 / 127 = 2 for green and blue.
    EXPECT_EQ(Rule(ColourFilterType::Red, 1), (RGBA{1, 0, 0, 0}));
    EXPECT_EQ(Rule(ColourFilterType::Red, 127), (RGBA{253, 0, 0, 0}));
    EXPECT_EQ(Rule(ColourFilterType::Red, 129), (RGBA{255, 2, 2, 0}));
    EXPECT_EQ(Rule(ColourFilterType::Sepia, 39), (RGBA{78, 43, 15, 0}));
    EXPECT_EQ(Rule(ColourFilterType::Sepia, 139), (RGBA{216, 167, 132, 0}));
    EXPECT_EQ(Rule(ColourFilterType::Sepia, 140), (RGBA{218, 169, 134, 0}));
    const RGBA first[] = {{39, 32, 30, 0}, {0, 0, 0, 0},  {0, 0, 0, 0},  {0, 0, 0, 0},
                          {0, 0, 0, 0},    {0, 0, 0, 0},  {0, 0, 0, 0},  {0, 80, 0, 0},
                          {80, 0, 0, 0},   {80, 45, 0, 0}, {0, 0, 72, 0}};
    const RGBA last[] = {{254, 250, 245, 0}, {255, 255, 255, 0}, {255, 255, 255, 0}, {255, 255, 255, 0},
                         {255, 255, 255, 0}, {255, 255, 255, 0}, {255, 255, 255, 0}, {255, 255, 114, 0},
                         {255, 206, 166, 0}, {255, 234, 153, 0}, {255, 255, 255, 0}};
    // The numeric value of the type indexes both tables, so reordering the enumerators means
    // reordering the rows.
    for (uint8_t t = 0; t <= 10; ++t) {
        EXPECT_EQ(Rule(ColourFilterType(t), 0), first[t]) << int(t);
        EXPECT_EQ(Rule(ColourFilterType(t), 255), last[t]) << int(t);
    }
    EXPECT_FALSE(GetPixelValueForColourEffectFunction(ColourFilterType(11)));
}

TEST(ColourFilters, HueColours)
{
    EXPECT_EQ(GetColourFilterOfSelectedHue(60), 0xFF00FFFFu);  // yellow
    // Hues out of range are clamped, not wrapped: 400 wrapped would be 40, an orange.
    EXPECT_EQ(GetColourFilterOfSelectedHue(-10), 0xFF0000FFu); // red
    EXPECT_EQ(GetColourFilterOfSelectedHue(400), 0xFF0000FFu);
    EXPECT_EQ(GetColourFilterOfSelectedHue(120), 0xFF00FF00u);
    EXPECT_EQ(GetColourFilterOfSelectedHue(240), 0xFFFF0000u);
    EXPECT_EQ(hsvToRgb(0, 1, 1), 0xFF0000FFu);
    // Hue is a fraction of the full turn here, so 0.5 is 180 degrees, cyan.
    EXPECT_EQ(hsvToRgb(0.5f, 1, 1), 0xFFFFFF00u);
    EXPECT_EQ(hsvToRgb(0.3f, 0, 0.5f), 0xFF808080u);
}

TEST(ColourFilters, OperationsSkipTransparentPixels)
{
    const std::vector<uint32_t> words{0x00123456u, Grey(128), Grey(64), Grey(192), Grey(0), Grey(255)};
    auto colourized = Picture(words);
    ApplyColorizeOperation(*colourized, 0);
    // Black runs through the pure hue at 128 to white: 64 gives red 64 * 255 / 128 = 127 (0x7F),
    // and 192 keeps red at 255 and lifts the others to 128.
    EXPECT_EQ(Words(*colourized), (std::vector<uint32_t>{0x00123456u, 0xFF0000FFu, 0xFF00007Fu, 0xFF8080FFu,
                                                         0xFF000000u, 0xFFFFFFFFu}));

    auto multiply = Picture({0x00123456u, 0xFF405060u});
    ApplyColorFilter1Operation(*multiply, 120);
    // Multiplying by pure green keeps green 0x50 and clears red and blue; the screen below does
    // the reverse, filling green and keeping the others.
    EXPECT_EQ(Words(*multiply), (std::vector<uint32_t>{0x00123456u, 0xFF005000u}));
    auto screen = Picture({0x00123456u, 0xFF405060u});
    ApplyColorFilter2Operation(*screen, 120);
    EXPECT_EQ(Words(*screen), (std::vector<uint32_t>{0x00123456u, 0xFF40FF60u}));

    auto sepia = Picture({0x00123456u, Grey(140)});
    ApplyColourFilterOperation(*sepia, ColourFilterType::Sepia);
    EXPECT_EQ(Words(*sepia), (std::vector<uint32_t>{0x00123456u, 0xFF86A9DAu}));
    auto unknown = Picture(words);
    ApplyColourFilterOperation(*unknown, ColourFilterType(11));
    EXPECT_EQ(Words(*unknown), words);
}
