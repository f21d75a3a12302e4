/*
 * Checks the built-in fabric tables, the recolouring of one table level with a chosen colour, and
 * the tiles made from both. A tile has 128 x 128 pixels, one for each of a table's 16384 levels in
 * the same order, so the last test can rebuild it from the first two parts. Colours are packed
 * with red in the low byte, and a recolourer keeps state between calls, which is why shared and
 * new ones are compared.
 */
#include "Graphics/Textures/FabricBackground.h"
#include "Graphics/Textures/Textures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace QorSoftware::Graphics;

namespace {

// Red goes into the low byte and the top byte stays 0, so Rgb(255, 0, 0) is 0x000000FF.
uint32_t Rgb(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

} // namespace

TEST(FabricTextures, BuiltInTablesHaveTheirStatedFigures)
{
    struct Figures {
        FabricTypes type;
        int smallest, largest;
        double mean;
        uint8_t first[8];
    };
    const Figures figures[] = {
        {Aida, 48, 80, 68.05, {0x36, 0x4C, 0x50, 0x3D, 0x33, 0x50, 0x50, 0x42}},
        {Canvas, 26, 102, 67.44, {0x49, 0x53, 0x3F, 0x59, 0x3B, 0x41, 0x5F, 0x3F}},
        {Fleece, 40, 107, 72.16, {0x48, 0x40, 0x44, 0x4F, 0x42, 0x3B, 0x42, 0x47}},
        {Knit, 43, 133, 65.79, {0x2D, 0x2C, 0x57, 0x56, 0x63, 0x33, 0x30, 0x3B}},
        {Sheer, 21, 141, 77.17, {0x44, 0x6C, 0x43, 0x6F, 0x49, 0x71, 0x49, 0x70}},
        {Silk, 47, 100, 69.55, {0x4B, 0x45, 0x49, 0x4C, 0x4A, 0x47, 0x4C, 0x50}},
        {Towelling, 49, 99, 70.55, {0x49, 0x4C, 0x45, 0x4A, 0x50, 0x58, 0x4A, 0x4B}},
        {Woven, 45, 85, 69.23, {0x49, 0x4D, 0x39, 0x4F, 0x34, 0x2D, 0x3B, 0x40}},
    };
    for (const Figures& f : figures) {
        // Starting at the opposite ends lets the first level set both figures.
        int lo = 255, hi = 0;
        double sum = 0;
        for (unsigned i = 0; i < 16384; ++i) {
            const int v = FabricTextureLevel(f.type, i);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            sum += v;
        }
        EXPECT_EQ(lo, f.smallest) << f.type;
        EXPECT_EQ(hi, f.largest) << f.type;
        // The means are given to two decimals, so half of the last place is the rounding allowed.
        EXPECT_NEAR(sum / 16384, f.mean, 0.005) << f.type;
        // Smallest, largest and mean do not depend on order; the first eight levels catch a table
        // that is shifted or belongs to another type.
        for (unsigned i = 0; i < 8; ++i)
            EXPECT_EQ(FabricTextureLevel(f.type, i), f.first[i]) << f.type << " byte " << i;
    }
}

TEST(FabricTextures, NamesInTypeOrder)
{
    const wchar_t* names[] = {L"Aida", L"Canvas", L"Fleece", L"Knit", L"Sheer", L"Silk", L"Terrycloth", L"Woven"};
    // The position in the list is the type's value, so reordering either one breaks the match.
    for (uint16_t t = 0; t < 8; ++t)
        EXPECT_EQ(GetTextureName(static_cast<FabricTypes>(t)), names[t]);
    // The first value past the last type and the largest 16-bit value both fall back to the first
    // name.
    EXPECT_EQ(GetTextureName(static_cast<FabricTypes>(8)), L"Aida");
    EXPECT_EQ(GetTextureName(static_cast<FabricTypes>(65535)), L"Aida");
}

TEST(FabricTextures, RecolourKeepsHueAndFollowsTheLevel)
{
    CSystem8Recolour recolour;
    // White: saturation 0, grey n = v + 179 clamped.
    EXPECT_EQ(recolour(68, Rgb(255, 255, 255)), Rgb(246, 246, 246));
    // n is 0 + 179, yet the result is 178, which agrees with a trip through 240 steps that cuts
    // off fractions: 179 x 240 / 255 gives 168, and 168 x 255 / 240 gives 178.
    EXPECT_EQ(recolour(0, Rgb(255, 255, 255)), Rgb(178, 178, 178));
    EXPECT_EQ(recolour(120, 0xAA000000u | Rgb(255, 255, 255)), Rgb(255, 255, 255)); // top byte ignored
    // Black: n = v - 50.
    EXPECT_EQ(recolour(50, 0), 0u);
    // Here n is 68 - 50 = 18, which becomes step 16 and then 17.
    EXPECT_EQ(recolour(68, 0), Rgb(17, 17, 17));
    // Pure red: hue 0, lightness 127, saturation 255; level 68 gives n 132, s 250.
    EXPECT_EQ(recolour(68, Rgb(255, 0, 0)), Rgb(253, 11, 11));
}

TEST(FabricTextures, RecolourTableOfTheHueLightnessSaturationModel)
{
    // Worked out from the 240-step model by an independent script; the comment gives
    // the colour's hue, lightness and saturation (0 ... 255 for the last two).
    struct Case {
        int rgb[3];
        // The second index follows the levels array below, so the two must keep the same order.
        int tints[6][3]; // at levels 0, 40, 68, 128, 200, 255
    };
    const Case cases[] = {
        {{255, 255, 255}, {{178, 178, 178}, {218, 218, 218}, {246, 246, 246}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}}}, // 160 255 0
        {{0, 0, 0}, {{0, 0, 0}, {0, 0, 0}, {17, 17, 17}, {77, 77, 77}, {149, 149, 149}, {204, 204, 204}}}, // 160 0 0
        {{255, 0, 0}, {{112, 16, 16}, {197, 10, 10}, {253, 11, 11}, {238, 145, 145}, {255, 255, 255}, {255, 255, 255}}}, // 0 127 255
        {{0, 255, 0}, {{16, 112, 16}, {10, 197, 10}, {11, 253, 11}, {145, 238, 145}, {255, 255, 255}, {255, 255, 255}}}, // 80 127 255
        {{0, 0, 255}, {{16, 16, 112}, {10, 10, 197}, {11, 11, 253}, {145, 145, 238}, {255, 255, 255}, {255, 255, 255}}}, // 160 127 255
        {{200, 30, 60}, {{77, 26, 34}, {151, 32, 53}, {204, 34, 64}, {216, 143, 156}, {253, 251, 251}, {255, 255, 255}}}, // 233 114 188
        {{12, 200, 180}, {{16, 73, 68}, {17, 153, 139}, {16, 209, 190}, {121, 223, 213}, {241, 248, 247}, {255, 255, 255}}}, // 116 106 226
        {{250, 240, 10}, {{113, 108, 19}, {197, 187, 14}, {247, 235, 21}, {237, 233, 150}, {255, 255, 255}, {255, 255, 255}}}, // 38 129 244
        {{128, 128, 128}, {{63, 63, 63}, {103, 103, 103}, {131, 131, 131}, {191, 191, 191}, {255, 255, 255}, {255, 255, 255}}}, // 160 127 0
        {{90, 60, 200}, {{55, 46, 86}, {79, 56, 154}, {98, 69, 199}, {184, 175, 211}, {255, 255, 255}, {255, 255, 255}}}, // 169 129 142
        {{255, 0, 255}, {{112, 16, 112}, {197, 10, 197}, {253, 11, 253}, {238, 145, 238}, {255, 255, 255}, {255, 255, 255}}}, // 200 127 255
        {{1, 2, 3}, {{0, 0, 0}, {0, 0, 0}, {11, 18, 26}, {64, 79, 94}, {150, 150, 150}, {205, 205, 205}}}, // 140 2 127
    };
    const int levels[6] = {0, 40, 68, 128, 200, 255};
    // One recolourer across colour changes, and a new one for each case: the cache
    // must not carry one colour's model into the next.
    CSystem8Recolour shared;
    for (const Case& c : cases) {
        CSystem8Recolour fresh;
        const uint32_t colour = Rgb(c.rgb[0], c.rgb[1], c.rgb[2]);
        for (int i = 0; i < 6; ++i) {
            const uint32_t want = Rgb(c.tints[i][0], c.tints[i][1], c.tints[i][2]);
            EXPECT_EQ(fresh(levels[i], colour), want) << c.rgb[0] << "," << c.rgb[1] << "," << c.rgb[2] << " @" << levels[i];
            // The same recolourer has just served another colour, so a result that differs from
            // the new one's points to state left over from it.
            EXPECT_EQ(shared(levels[i], colour), want);
        }
    }
    // The first call converts its colour, black included.
    CSystem8Recolour first;
    // A remembered colour that merely starts at 0 would match black and skip the conversion, so
    // black is the telling first colour.
    EXPECT_EQ(first(68, 0), Rgb(17, 17, 17));
}

TEST(FabricTextures, TilesAreOpaqueAndAlwaysTheTileSize)
{
    // Starts at an unrelated size, so the tile size checked below can only come from MakeTexture.
    CColourMap32bit image(3, 7);
    MakeTexture(image, Rgb(200, 30, 60), Silk);
    // These must stop the test on failure, because the loop below reads 16384 pixels.
    ASSERT_EQ(image.GetSize().width, 128);
    ASSERT_EQ(image.GetSize().height, 128);
    CSystem8Recolour recolour;
    for (unsigned i = 0; i < 16384; ++i) {
        ASSERT_EQ(image.GetData()[i] >> 24, 0xFFu);
        // The recolourer returns no alpha, so colour is compared without the top byte, and opacity
        // is checked on its own above.
        ASSERT_EQ(image.GetData()[i] & 0xFFFFFFu, recolour(FabricTextureLevel(Silk, i), Rgb(200, 30, 60)));
    }
    CColourMap32bit unknown, aida;
    // Type 9 does not exist and must give the same tile as Aida, in line with the fallback of the
    // names.
    MakeTexture(unknown, Rgb(10, 200, 10), static_cast<FabricTypes>(9));
    MakeTexture(aida, Rgb(10, 200, 10), Aida);
    EXPECT_TRUE(std::equal(unknown.GetData(), unknown.GetData() + 16384, aida.GetData()));
}
