/*
 * Checks the conversion of packed colour words to XYZ and Lab, the colour differences built on
 * them, and the palette searches that return the index of the nearest entry. Fixed reference
 * values pin the conversions, while the faster variants are compared with the plain ones: the Lab
 * estimate over every 24-bit colour, the prepared palette search over seeded random palettes. The
 * searches must agree on the index and not just the distance, so the first of equal entries has to
 * win everywhere.
 */
#include "Graphics/CIELabColours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

using namespace QorSoftware::Graphics;

TEST(CIELabColours, ConversionsGiveTheReferenceValues)
{
    double L, a, b;
    CCIELabColours::RGBtoLABv2(0xFFFFFFu, L, a, b);
    EXPECT_NEAR(L, 100.0, 1e-3);
    EXPECT_NEAR(a, 0.0053, 1e-3);
    EXPECT_NEAR(b, -0.0104, 1e-3);
    // Red sits in the lowest byte of the word, so 0x0000FF is pure red and 0xFF0000 is blue.
    CCIELabColours::RGBtoLABv2(0x0000FFu, L, a, b);
    EXPECT_NEAR(L, 53.23, 0.01);
    EXPECT_NEAR(a, 80.11, 0.01);
    EXPECT_NEAR(b, 67.22, 0.01);
    CCIELabColours::RGBtoLABv2(0, L, a, b);
    EXPECT_DOUBLE_EQ(L, 0);

    double X, Y, Z;
    CCIELabColours::RGBtoXYZv1(255, 255, 255, X, Y, Z);
    EXPECT_NEAR(X, 0.951, 1e-9);
    EXPECT_NEAR(Z, 1.089, 1e-9);
    CCIELabColours::RGBtoLABv1(0xFFFFFFu, L, a, b);
    EXPECT_NEAR(L, 100, 1e-9);
    // White is not neutral in this version. The values are those of cube roots taken without
    // dividing by the white point: 500 * (cbrt(0.951) - 1) is about -8.30.
    EXPECT_NEAR(a, -8.30, 0.01);
    EXPECT_NEAR(b, -5.77, 0.01);

    // The linear branch at exactly the threshold (the test is strictly greater).
    // 0.8855999999999999 / 100 is exactly the double nearest 0.008856.
    CCIELabColours::XYZtoLABv2(95.047, 0.8855999999999999, 108.883, L, a, b);
    // L is about 7.99955 here. The cube root branch would differ by roughly 4e-5, far more than
    // the tolerance, so the test tells the two branches apart.
    EXPECT_NEAR(L, 116.0 * (7.787 * 0.008856 + 16.0 / 116.0) - 16.0, 1e-9);
}

// Every colour: the estimate's bound is what the error diffusion's rough search relies on.
TEST(CIELabColours, EstimateStaysWithinItsBoundForEveryColour)
{
    double worst[3] = {0, 0, 0};
    uint32_t worstColour = 0;
    for (uint32_t c = 0; c < 0x1000000u; ++c) {
        double L, a, b, eL, ea, eb;
        CCIELabColours::RGBtoLABv2(c, L, a, b);
        CCIELabColours::RGBtoLABv2Estimate(c, eL, ea, eb);
        const double d[3] = {std::abs(L - eL), std::abs(a - ea), std::abs(b - eb)};
        for (int k = 0; k < 3; ++k)
            if (d[k] > worst[k]) {
                worst[k] = d[k];
                worstColour = c;
            }
    }
    EXPECT_LE(worst[0], 1e-10) << std::hex << worstColour;
    EXPECT_LE(worst[1], 1e-10) << std::hex << worstColour;
    EXPECT_LE(worst[2], 1e-10) << std::hex << worstColour;
    // The worst is far inside the bound: a broken root would not be.
    EXPECT_LT(std::max({worst[0], worst[1], worst[2]}), 1e-11);
}

TEST(CIELabColours, Delta94IsAsymmetricAndCachesByWholeWord)
{
    CCIELabColours c;
    EXPECT_NEAR(c.ColourDifference(0x0000FFu, 0xFF0000u), 70.58, 0.01);
    // The same pair swapped gives another value, so callers must keep the argument order.
    EXPECT_NEAR(c.ColourDifference(0xFF0000u, 0x0000FFu), 61.24, 0.01);
    EXPECT_EQ(c.ColourDifference(0x123456u, 0x123456u), 0.0);
    // The two words differ only in the top byte, which the cache key includes but the difference
    // ignores.
    c.SetLookupColour(0x00123456u);
    c.SetLookupColour(0xFF123456u);
    EXPECT_EQ(c.ColourDifference(0x00123456u, 0xFF123456u), 0.0);
    EXPECT_EQ(CompareColours(0x123456u, 0x123456u), 0.0);
    EXPECT_NEAR(CompareColours(0x000000u, 0xFFFFFFu), 1.0, 1e-4);
}

TEST(CIELabColours, SearchesPickTheFirstOfEqualMatches)
{
    const uint32_t palette[] = {0x000000u, 0x3366CCu, 0x3366CCu, 0xFFFFFFu};
    EXPECT_EQ(FindBestMatchingColour_CIELab(0x3366CCu, palette, 4), 1u);
    EXPECT_EQ(FindBestMatchingColour_RGB(0x3366CCu, palette, 4), 1u);
    // An empty palette also returns 0, which looks like a match at entry 0, so callers must check
    // the count themselves.
    EXPECT_EQ(FindBestMatchingColour_CIELab(0x3366CCu, palette, 0), 0u);
    EXPECT_EQ(FindBestMatchingColour_RGB(0x3366CCu, nullptr, 0), 0u);
}

namespace {
uint32_t Near(uint32_t centre, std::mt19937& random)
{
    uint32_t c = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        // Moves each channel by -3 to 3. The clamp below keeps a channel from spilling into its
        // neighbour's bits.
        const int channel = int((centre >> shift) & 0xFF) + int(random() % 7) - 3;
        c |= uint32_t(std::clamp(channel, 0, 255)) << shift;
    }
    return c;
}
} // namespace

TEST(CIELabColours, PaletteSearchEqualsThePlainSearch)
{
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        // Sizes run from 1 to 300, so front() below always has an entry.
        std::vector<uint32_t> palette(1 + random() % 300);
        // Odd rounds crowd the palette round one colour, so that many entries lie near
        // the best one and the early rejections are tried at their edges.
        const uint32_t centre = random() & 0xFFFFFFu;
        for (uint32_t& c : palette)
            c = round % 2 ? Near(centre, random) : random() & 0xFFFFFFu;
        if (round % 5 == 0)
            palette[palette.size() / 2] = palette.front(); // equal entries: the first wins
        const LabPalette prepared = MakeLabPalette(palette.data(), palette.size());
        for (int t = 0; t < 40; ++t) {
            // The first target is a palette entry itself, which tries an exact match at distance
            // zero.
            const uint32_t target = t == 0 ? palette.front() : round % 2 ? Near(centre, random) : random() & 0xFFFFFFu;
            EXPECT_EQ(FindBestMatchingColour_Custom(target, prepared),
                      FindBestMatchingColour_Custom(target, palette.data(), palette.size()));
        }
    }
    EXPECT_EQ(FindBestMatchingColour_Custom(0x102030u, MakeLabPalette(nullptr, 0)), 0u);
}
