/*
 * Checks that a platform colour with floating-point components becomes four bytes, each scaled by
 * 256, truncated and clamped, with opaque grey for null.
 */
#include "Graphics/ColourWords.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace QorSoftware::Graphics;

namespace {

uint32_t Word(RGBA c)
{
    uint32_t w = 0;
    static_assert(sizeof(RGBA) == 4);
    // Copying the bytes shows the memory layout without breaking the aliasing rules.
    std::memcpy(&w, &c, 4);
    return w;
}

} // namespace

TEST(ColourWords, NullColourIsOpaqueGrey)
{
    const RGBA c = NSColorToRGBA(nullptr);
    EXPECT_EQ(c, (RGBA{128, 128, 128, 255}));
    EXPECT_EQ(Word(c), 0xFF808080u); // red in bits 0-7, alpha in bits 24-31
}

TEST(ColourWords, ComponentsScaleBy256AndClamp)
{
    const struct {
        double in;
        // Scaling by 256 rather than 255 shows at 0.5, which gives 128 and not 127; 1.0 would be
        // 256 and needs the clamp.
        uint8_t out;
    } cases[] = {{1.0, 255}, {0.5, 128}, {0.999, 255}, {0.0, 0}, {0.25, 64}, {1.5, 255}, {-0.2, 0}};
    for (const auto& c : cases) {
        const NSColor colour{c.in, 0.0, 1.0, c.in};
        const RGBA r = NSColorToRGBA(&colour);
        EXPECT_EQ(r.red, c.out) << c.in;
        EXPECT_EQ(r.alpha, c.out) << c.in;
        EXPECT_EQ(r.green, 0);
        EXPECT_EQ(r.blue, 255);
    }
    const NSColor mixed{0.1, 0.2, 0.3, 1.0};
    EXPECT_EQ(Word(NSColorToRGBA(&mixed)), 0xFF4C3319u); // 25, 51, 76, 255
}
