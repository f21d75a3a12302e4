#include "Graphics/Textures/FabricBackground.h"
#include "Graphics/Textures/Textures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace QorSoftware::Graphics;

namespace {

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
        EXPECT_NEAR(sum / 16384, f.mean, 0.005) << f.type;
        for (unsigned i = 0; i < 8; ++i)
            EXPECT_EQ(FabricTextureLevel(f.type, i), f.first[i]) << f.type << " byte " << i;
    }
}

TEST(FabricTextures, NamesInTypeOrder)
{
    const wchar_t* names[] = {L"Aida", L"Canvas", L"Fleece", L"Knit", L"Sheer", L"Silk", L"Terrycloth", L"Woven"};
    for (uint16_t t = 0; t < 8; ++t)
        EXPECT_EQ(GetTextureName(static_cast<FabricTypes>(t)), names[t]);
    EXPECT_EQ(GetTextureName(static_cast<FabricTypes>(8)), L"Aida");
    EXPECT_EQ(GetTextureName(static_cast<FabricTypes>(65535)), L"Aida");
}

TEST(FabricTextures, RecolourKeepsHueAndFollowsTheLevel)
{
    CSystem8Recolour recolour;
    // White: saturation 0, grey n = v + 179 clamped.
    EXPECT_EQ(recolour(68, Rgb(255, 255, 255)), Rgb(246, 246, 246));
    EXPECT_EQ(recolour(0, Rgb(255, 255, 255)), Rgb(178, 178, 178));
    EXPECT_EQ(recolour(120, 0xAA000000u | Rgb(255, 255, 255)), Rgb(255, 255, 255)); // top byte ignored
    // Black: n = v - 50.
    EXPECT_EQ(recolour(50, 0), 0u);
    EXPECT_EQ(recolour(68, 0), Rgb(17, 17, 17));
    // Pure red: hue 0, lightness 127, saturation 255; level 68 gives n 132, s 250.
    EXPECT_EQ(recolour(68, Rgb(255, 0, 0)), Rgb(253, 11, 11));
}

TEST(FabricTextures, TilesAreOpaqueAndAlwaysTheTileSize)
{
    CColourMap32bit image(3, 7);
    MakeTexture(image, Rgb(200, 30, 60), Silk);
    ASSERT_EQ(image.GetSize().width, 128);
    ASSERT_EQ(image.GetSize().height, 128);
    CSystem8Recolour recolour;
    for (unsigned i = 0; i < 16384; ++i) {
        ASSERT_EQ(image.GetData()[i] >> 24, 0xFFu);
        ASSERT_EQ(image.GetData()[i] & 0xFFFFFFu, recolour(FabricTextureLevel(Silk, i), Rgb(200, 30, 60)));
    }
    CColourMap32bit unknown, aida;
    MakeTexture(unknown, Rgb(10, 200, 10), static_cast<FabricTypes>(9));
    MakeTexture(aida, Rgb(10, 200, 10), Aida);
    EXPECT_TRUE(std::equal(unknown.GetData(), unknown.GetData() + 16384, aida.GetData()));
}
