/*
 * Checks a colour matrix that is built up by scaling, translating, saturating and rotating hue,
 * then applied to packed colour words or to a vector of four doubles. Each matrix is Reset to the
 * identity before operations are combined into it, with Append or Prepend deciding which acts
 * first. The last test holds TransformColors against TransformColorsPlain, which must give
 * identical words.
 */
#include "Graphics/ColorMatrix.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>
#include <vector>

using namespace QorSoftware::Graphics;

namespace {

uint32_t Apply(const ColorMatrix& m, uint32_t w)
{
    m.TransformColors(&w, 1);
    return w;
}

} // namespace

TEST(ColorMatrix, BuildersGiveTheExpectedChannels)
{
    ColorMatrix m;
    m.Reset();
    EXPECT_EQ(Apply(m, 0x80C86432u), 0x80C86432u);
    EXPECT_EQ(Apply(m, 0x00FFFFFFu), 0x00FFFFFFu);

    ColorMatrix t;
    t.Reset();
    t.Translate(0.5, 0, 0, 0, ColorMatrix::Append);
    // 0.5 * 255 is 127.5, which rounds up to 128. In the next check 200 + 127.5 passes the top of
    // the range and is held at 255.
    EXPECT_EQ(Apply(t, 0xFF000000u) & 0xFF, 128u);
    EXPECT_EQ(Apply(t, 0xFF0000C8u) & 0xFF, 255u);

    ColorMatrix s;
    s.Reset();
    s.Scale(2, 2, 2, 1, ColorMatrix::Prepend);
    // Blue 200 doubles to 400 and is held at 255, green goes from 50 to 100, and red from 100 to
    // 200.
    EXPECT_EQ(Apply(s, 0xFFC83264u), 0xFFFF64C8u);

    ColorMatrix grey;
    grey.Reset();
    grey.SetSaturation(0, ColorMatrix::Append);
    EXPECT_EQ(Apply(grey, 0xFF0000FFu), 0xFF4F4F4Fu); // 0.3086 x 255 = 78.69
}

TEST(ColorMatrix, OrderMattersAndNullArgumentsAreRefused)
{
    ColorMatrix a;
    a.Reset();
    a.Scale(2, 2, 2, 1, ColorMatrix::Append);
    // Append acts after the scale: 10 * 2 + 25.5. Prepend, below, acts before it, so the offset is
    // doubled too: (10 + 25.5) * 2.
    a.Translate(0.1, 0.1, 0.1, 0, ColorMatrix::Append);
    double v[4] = {10, 0, 0, 255};
    a.TransformVector(v);
    EXPECT_NEAR(v[0], 20 + 25.5, 1e-9);
    ColorMatrix b;
    b.Reset();
    b.Scale(2, 2, 2, 1, ColorMatrix::Append);
    b.Translate(0.1, 0.1, 0.1, 0, ColorMatrix::Prepend);
    double u[4] = {10, 0, 0, 255};
    b.TransformVector(u);
    EXPECT_NEAR(u[0], 20 + 51, 1e-9);

    // Null arguments are reported by the status 2; success is 0.
    EXPECT_EQ(b.Multiply(nullptr, ColorMatrix::Append), 2);
    EXPECT_EQ(b.TransformVector(nullptr), 2);
    EXPECT_EQ(b.TransformColors(nullptr, 3), 2);
}

TEST(ColorMatrix, HueRotationByWholeTurnsKeepsColoursAndInitialisesOnce)
{
    std::vector<std::thread> threads;
    // Four threads start the initialisation together, and all are joined before a matrix uses hue
    // rotation.
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([] { ColorMatrix::InitHue(); });
    for (auto& t : threads)
        t.join();
    for (double angle : {0.0, 360.0}) {
        ColorMatrix m;
        m.Reset();
        m.RotateHue(angle);
        for (uint32_t w : {0xFF0000FFu, 0xFF336699u, 0xFFFFFFFFu, 0xFF000000u})
            EXPECT_EQ(Apply(m, w), w) << angle;
    }
    ColorMatrix half;
    half.Reset();
    // Guards against a rotation that does nothing, which would pass the whole-turn checks above.
    half.RotateHue(180);
    EXPECT_NE(Apply(half, 0xFF0000FFu), 0xFF0000FFu);
}

TEST(ColorMatrix, ChannelTablesGiveTheWordsOfThePlainForm)
{
    // Levels (scale and offset per channel) go through tables from the table minimum
    // on; a saturation mixes channels and stays on the plain form. Both against it.
    ColorMatrix levels;
    levels.Reset();
    levels.Translate(0.37, -0.12, 1.0 / 3, 0, ColorMatrix::Prepend);
    // Prepended last, so it acts first: channels are scaled, then offset. Bright reds overshoot
    // 255 and dark greens fall below 0, which tries the clamping at both ends.
    levels.Scale(254.0 / 117, 0.8, 1.7, 1, ColorMatrix::Prepend);
    ColorMatrix alpha;
    alpha.Reset();
    alpha.Scale(1, 1, 1, 0.5, ColorMatrix::Append);
    ColorMatrix saturation;
    saturation.Reset();
    saturation.SetSaturation(1.6, ColorMatrix::Append);
    std::mt19937 rng(9);
    for (const ColorMatrix* m : {&levels, &alpha, &saturation})
        for (const int32_t count : {ColorMatrix::kTransformTableMinimum - 1, ColorMatrix::kTransformTableMinimum, 5000}) {
            std::vector<uint32_t> words(static_cast<size_t>(count));
            for (auto& w : words)
                w = rng() % 5 == 0 ? uint32_t(rng()) & 0xFFFFFFu : uint32_t(rng()); // some of alpha 0
            auto plain = words;
            EXPECT_EQ(m->TransformColors(words.data(), count), 0);
            EXPECT_EQ(m->TransformColorsPlain(plain.data(), count), 0);
            EXPECT_EQ(words, plain) << count;
        }
}
