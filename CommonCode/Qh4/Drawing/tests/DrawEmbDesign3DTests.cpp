// The realistic thread drawer and the premultiplied bitmap renderer.
#include "Qh4/Drawing/DD3DRenderer.h"
#include "Qh4/Drawing/DrawEmbDesign3D.h"
#include "Qh4/Drawing/SpecularPower.h"
#include "Qh4Values/ColourEffect.h"
#include "Fundamentals/Simd.h"
#include "RecordingRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <random>

using namespace QorSoftware::Qh4;
using namespace QorSoftware::Qh4::Drawing;
using QorSoftware::CommonTypes::PointI;
using QorTest::RecordingRenderer;

namespace {

// Colours here are packed with red in the low byte, as the Albedo test below shows with 0x0000FF
// giving r = 255. The default 0x3060C0 is therefore red 192, green 96, blue 48.
CEmbThread Weighted(uint8_t weight, uint32_t colour = 0x3060C0)
{
    CEmbThread t;
    t.threadWeight = weight;
    t.colours = {{colour, 1}};
    return t;
}

// Red then blue, ten each. The two entries let the tests see the colour iterator move, which a
// thread of one colour would not need. The weight stays at the default, which the stitch tests
// rely on to give squares 4 wide.
CEmbThread Variegated()
{
    CEmbThread t;
    t.colours = {{0x0000FF, 10}, {0xFF0000, 10}};
    return t;
}

} // namespace

TEST(DibPmaRenderer, CoverageWeightsPartlyCoveredPixels)
{
    std::vector<uint32_t> px(4 * 4, 0);
    // The second argument is the row length in bytes, not pixels: 4 pixels x 4 bytes = 16.
    DibPmaRenderer r(px.data(), 16, 4, 4, 0, 0, 0, 0, 1, 1);
    // The square runs from x = 0.5 to 2.5, so it covers half of pixel 0, all of pixel 1 and half
    // of pixel 2. Pixel 3 must stay untouched.
    r(0.5f, 0.0f, 2.0f, 1.0f, 255, 0, 0);
    // Premultiplied form: at half coverage both alpha (high byte) and red (low byte) come to 128,
    // rather than red staying at 255.
    EXPECT_EQ(px[0], 0x80000080u); // half covered: (128 x 255 + 128) / 256 = 128
    EXPECT_EQ(px[1], 0xFF0000FFu);
    EXPECT_EQ(px[2], 0x80000080u);
    EXPECT_EQ(px[3], 0u);

    std::vector<uint32_t> one(1, 0);
    DibPmaRenderer s(one.data(), 4, 1, 1, 0, 0, 0, 0, 1, 1);
    // With eight arguments the alpha comes before the three colour channels. White at alpha 128 is
    // stored as 128 in all four bytes.
    s(0.0f, 0.0f, 1.0f, 1.0f, 128, 255, 255, 255); // (128 x 256 x 256 + 32512) / 65536 = 128
    EXPECT_EQ(one[0], 0x80808080u);
    s(0.0f, 0.0f, 0.0f, 1.0f, 255, 0, 0); // empty
    EXPECT_EQ(one[0], 0x80808080u);
}

TEST(DibPmaRenderer, VectorSquaresDrawTheSamePixelsAsThePlainForm)
{
    // Squares of one to a dozen columns at every sub-pixel offset, partly off each edge,
    // on a scaled bitmap, whole, in a row band and in a column window, over a noisy
    // background.
    constexpr int kWidth = 37, kHeight = 23;
    // A fixed seed, so a failing round number can be run again with the same squares.
    std::mt19937 rng(5);
    for (int round = 0; round < 40; ++round) {
        std::vector<uint32_t> background(size_t(kWidth) * kHeight);
        for (auto& v : background)
            v = uint32_t(rng());
        // Every fourth round runs unscaled; the others take a scale from 0.25 to 3.24.
        const float scale = round % 4 == 0 ? 1.0f : 0.25f + float(rng() % 300) / 100.0f;
        std::vector<std::vector<uint32_t>> pictures;
        for (const bool vector : {true, false}) {
            // Both passes start from a copy of the same noise, so a pixel that only one form
            // touches, or blends differently, shows in the comparison.
            std::vector<uint32_t> px = background;
            DibPmaRenderer r(px.data(), kWidth * 4, kWidth, kHeight, kWidth * 0.5f, kHeight * 0.5f, 0, 0, scale, scale);
            // The band and the window are chosen independently: round 1 has only the band, round 2
            // only the window, and round 7 (7 % 3 = 1, 7 % 5 = 2) has both at once.
            if (round % 3 == 1)
                r.SetRowBand(5, 17);
            if (round % 5 == 2)
                r.SetColumnWindow(7, 29);
            // Seeded by the round inside the pass loop, so that the vector pass and the plain pass
            // draw the same 300 squares in the same order.
            std::mt19937 draws{unsigned(round)};
            // The plain form is in force while this object lives. It is declared inside the pass
            // loop so that it ends with its pass, and the next round's vector pass runs without
            // it.
            std::unique_ptr<QorSoftware::Simd::PlainKernels> plain;
            if (!vector)
                plain = std::make_unique<QorSoftware::Simd::PlainKernels>();
            for (int k = 0; k < 300; ++k) {
                // Dividing by 97 and 89 spreads the corners over many sub-pixel offsets. x reaches
                // about 31 either side of the centre and y about 22, beyond the edges of a 37 x 23
                // bitmap at scale 1.
                const float x = float(int(draws() % 6000) - 3000) / 97.0f, y = float(int(draws() % 4000) - 2000) / 89.0f;
                // Width and height can be 0, so empty squares are among those drawn.
                const float w = float(draws() % 1300) / 100.0f, h = float(draws() % 1000) / 100.0f;
                const uint32_t c = uint32_t(draws());
                r.FillOpaque(x, y, w, h, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
            }
            pictures.push_back(px);
        }
        // EXPECT_TRUE on the comparison keeps a failure down to the round number; EXPECT_EQ would
        // also print pixels from both vectors.
        EXPECT_TRUE(pictures[0] == pictures[1]) << "round " << round;
    }
}

TEST(DibPmaRenderer, VectorSquareRunsDrawTheSamePixelsAsThePlainForm)
{
    // Runs of one size as a stitch's sections make them (overlapping, stepped along a
    // slant), of zero to a dozen columns, runs whose length leaves a tail past the last
    // group of four, squares off each edge, far off and not a number, on scaled and
    // mirrored bitmaps, whole, in a row band and in a column window, over noise.
    constexpr int kWidth = 41, kHeight = 29;
    std::mt19937 rng(17);
    const float far[] = {1.0e12f, -1.0e12f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity()};
    for (int round = 0; round < 60; ++round) {
        std::vector<uint32_t> background(size_t(kWidth) * kHeight);
        for (auto& v : background)
            v = uint32_t(rng());
        const float scale = round % 4 == 0 ? 1.0f : 0.25f + float(rng() % 300) / 100.0f;
        // A negative vertical scale mirrors the picture, in rounds 3, 10, 17 and so on.
        const float scaleY = round % 7 == 3 ? -scale : scale;
        // The squares of all runs lie end to end in xs, ys and words. runs holds each run's length
        // and sizes its one square size, so a run is found by adding up the lengths before it.
        std::vector<float> xs, ys;
        std::vector<uint32_t> words;
        std::vector<int32_t> runs;
        std::vector<float> sizes;
        std::mt19937 draws{unsigned(round)};
        for (int run = 0; run < 40; ++run) {
            // From 0 to 69 squares: empty runs, runs shorter than one group of four, and each
            // possible tail length can occur.
            const int32_t count = int32_t(draws() % 70);
            float x = float(int(draws() % 6000) - 3000) / 97.0f, y = float(int(draws() % 4000) - 2000) / 89.0f;
            const float sx = float(int(draws() % 700) - 350) / 100.0f, sy = float(int(draws() % 700) - 350) / 100.0f;
            // x and y advance even when an odd value is stored in place of x, so the run goes on
            // along its line after a far or NaN square.
            for (int32_t k = 0; k < count; ++k, x += sx, y += sy) {
                const bool odd = draws() % 97 == 0;
                xs.push_back(odd ? far[draws() % 4] : x);
                ys.push_back(y);
                // C++ does not fix the order in which a call's arguments are evaluated, so which
                // draw becomes which channel may vary by compiler. The two passes still agree,
                // because the word is stored once and both read it.
                words.push_back(DibPmaRenderer::OpaqueWord(draws() & 0xFF, draws() & 0xFF, draws() & 0xFF));
            }
            runs.push_back(count);
            sizes.push_back(float(draws() % 1300) / 100.0f);
        }
        std::vector<std::vector<uint32_t>> pictures;
        for (const bool vector : {true, false}) {
            std::vector<uint32_t> px = background;
            DibPmaRenderer r(px.data(), kWidth * 4, kWidth, kHeight, kWidth * 0.5f, kHeight * 0.5f, 0, 0, scale,
                             scaleY);
            if (round % 3 == 1)
                r.SetRowBand(5, 17);
            if (round % 5 == 2)
                r.SetColumnWindow(7, 29);
            std::unique_ptr<QorSoftware::Simd::PlainKernels> plain;
            if (!vector)
                plain = std::make_unique<QorSoftware::Simd::PlainKernels>();
            // Reset for each pass and moved on by each run's length, including 0, so that
            // positions, colours and sizes stay in step.
            size_t first = 0;
            for (size_t run = 0; run < runs.size(); ++run) {
                r.FillOpaqueSquares(xs.data() + first, ys.data() + first, words.data() + first, runs[run],
                                    sizes[run]);
                first += size_t(runs[run]);
            }
            pictures.push_back(px);
        }
        EXPECT_TRUE(pictures[0] == pictures[1]) << "round " << round;
    }
    // A run draws as FillOpaque of each square in turn.
    std::vector<uint32_t> run(16, 0xFF000000u), each(16, 0xFF000000u);
    DibPmaRenderer a(run.data(), 16, 4, 4, 0, 0, 0, 0, 1, 1), b(each.data(), 16, 4, 4, 0, 0, 0, 0, 1, 1);
    // Three 2 x 2 squares that overlap at fractional offsets, so the result depends on the order
    // of drawing as well as on the coverage of the edges.
    const float xs[] = {0.25f, 1.0f, 1.75f}, ys[] = {0.5f, 0.75f, 1.0f};
    const uint32_t words[] = {DibPmaRenderer::OpaqueWord(255, 0, 0), DibPmaRenderer::OpaqueWord(0, 255, 0),
                              DibPmaRenderer::OpaqueWord(0, 0, 255)};
    a.FillOpaqueSquares(xs, ys, words, 3, 2.0f);
    b.FillOpaque(0.25f, 0.5f, 2.0f, 2.0f, 255, 0, 0);
    b.FillOpaque(1.0f, 0.75f, 2.0f, 2.0f, 0, 255, 0);
    b.FillOpaque(1.75f, 1.0f, 2.0f, 2.0f, 0, 0, 255);
    EXPECT_EQ(run, each);
    // The last square spans x 1.75 to 3.75 and y 1 to 3, so it covers column 2 of row 2
    // completely. The pixel is pure blue whatever the earlier squares left there.
    EXPECT_EQ(run[2 * 4 + 2], 0xFFFF0000u); // covered whole by the last square
}

TEST(DrawEmbDesign3D, VectorNormalMapColoursEqualThePlainForm)
{
    // Steps of real stitches and of none, flat and steep heights, huge values whose squares
    // overflow, every tilt, and counts that leave a tail past the last group of four.
    std::mt19937 rng(11);
    // Maps a whole number from 0 to 1000000 onto lo to hi, both ends included. It avoids the
    // standard distributions, whose results for a given seed may differ between libraries.
    const auto uniform = [&rng](float lo, float hi) {
        return lo + (hi - lo) * float(rng() % 1000001) / 1000000.0f;
    };
    std::vector<float> e, w, q;
    // Enough that a single rounding out of order shows in some byte.
    for (int k = 0; k < 200000; ++k) {
        e.push_back(uniform(-12, 12));
        w.push_back(uniform(-6, 6));
        q.push_back(uniform(-6, 6));
    }
    // Squares of 1e-20 fall into the denormal range, three squares of 1e19 add up to 3e38 and just
    // fit a float, and 1e38 squared overflows to infinity. Both signs of zero are present as well.
    const float edges[] = {0.0f, -0.0f, 1e-6f, -1e-6f, 1e-20f, 3.0f, -3.0f, 1e19f, -1e19f, 1e38f};
    // Each triple of the ten values is added: 1000 steps after the 200000 random ones.
    for (float a : edges)
        for (float b : edges)
            for (float c : edges) {
                e.push_back(a);
                w.push_back(b);
                q.push_back(c);
            }
    for (const float ph : {-0.5f, -0.2f, 0.0f, 0.1f, 0.4f}) {
        // The full count, 201000, divides by four; 1, 2 and 3 are tails alone, 5 leaves one over
        // and 63 leaves three. The short counts read just the start of the same inputs.
        for (const int32_t count : {int32_t(e.size()), 1, 2, 3, 5, 63}) {
            const size_t n = static_cast<size_t>(count);
            std::vector<int32_t> vr(n), vg(n), vb(n), pr(n), pg(n), pb(n);
            NormalMapColours(e.data(), w.data(), q.data(), count, ph, vr.data(), vg.data(), vb.data());
            {
                // The inner braces limit the plain form to the second call; the first call above
                // has already run without it.
                QorSoftware::Simd::PlainKernels plain;
                NormalMapColours(e.data(), w.data(), q.data(), count, ph, pr.data(), pg.data(), pb.data());
            }
            EXPECT_EQ(vr, pr) << "ph " << ph << " count " << count;
            EXPECT_EQ(vg, pg) << "ph " << ph << " count " << count;
            EXPECT_EQ(vb, pb) << "ph " << ph << " count " << count;
        }
    }
    // A flat step along x: the normal points up, tilted across the stitch by the phase.
    int32_t r = 0, g = 0, b = 0;
    // No height change and a step along x only, with zero phase: the two sideways components are 0
    // and read 127, the middle of the range, while the upward one is full and reads 254.
    const float flat[] = {0.0f}, along[] = {3.0f}, across[] = {0.0f};
    NormalMapColours(flat, along, across, 1, 0.0f, &r, &g, &b);
    EXPECT_EQ(r, 127);
    EXPECT_EQ(g, 127);
    EXPECT_EQ(b, 254);
}

TEST(DibPmaRenderer, PixelAndRowOperations)
{
    std::vector<uint32_t> px(3, 0xFF000000u);
    DibPmaRenderer r(px.data(), 12, 3, 1, 0, 0, 0, 0, 1, 1);
    // The third argument is a weight where 256 means full: 10, 20, 30 are stored exactly as 0x0A,
    // 0x14, 0x1E, red lowest.
    r(int32_t(0), int32_t(0), 256u, 10u, 20u, 30u);
    EXPECT_EQ(px[0], 0xFF1E140Au);
    r(int32_t(5), int32_t(0), 256u, 1u, 1u, 1u); // outside
    // A weight of 0 must leave the pixel as it was, even with white as the colour.
    r(int32_t(1), int32_t(0), 0u, 255u, 255u, 255u);
    EXPECT_EQ(px[1], 0xFF000000u);

    // Four source pixels for a bitmap three wide: the last one falls past the right edge and must
    // be cut off. The first has alpha 0 but full colour bytes, so skipping it has to depend on
    // alpha alone.
    const uint32_t row[4] = {0x00FFFFFFu, 0x80808080u, 0xFF102030u, 0xFFFFFFFFu};
    r.SetPixelRow255_PMA(0, 4, row, 0);
    EXPECT_EQ(px[0], 0xFF1E140Au); // alpha 0 leaves the pixel
    EXPECT_EQ(px[1], 0xFF808080u); // a = 129: (128 x 256 + 0) / 256, alpha (129 x 256 + 255 x 127) / 256 -> 255
    EXPECT_EQ(px[2], 0xFF102030u);
    r.SetPixelRow255_PMA(0, 1, row + 3, 1); // row outside
    // Starting at column -1, row[2] is cut off and row[3] lands on column 0. The source has to
    // advance with the clipping, or pixel 0 would get 0x102030 instead of white.
    r.SetPixelRow255_PMA(-1, 2, row + 2, 0);
    EXPECT_EQ(px[0], 0xFFFFFFFFu);
}

TEST(DrawEmbDesign3D, WeightSetsSizeAndSections)
{
    struct Case {
        uint8_t weight;
        float size;
        int sectionsFor3;
    };
    // Weights sit in pairs on either side of each limit: 25 and 26, 35 and 36, 50 and 51. At size
    // 3 the sections lie closer together, so a stitch of 3 units needs two instead of one.
    const Case cases[] = {{25, 6, 1}, {26, 5, 1}, {35, 5, 1}, {36, 4, 1}, {40, 4, 1}, {50, 4, 1}, {51, 3, 2}, {60, 3, 2}};
    for (const Case& c : cases) {
        CDrawEmbDesign3D d(-1);
        d.SetThread(Weighted(c.weight));
        EXPECT_EQ(d.ThreadRenderSize(), c.size) << int(c.weight);
        EXPECT_EQ(d.GetNumberOfThreadSections({0, 0}, {3, 0}), c.sectionsFor3) << int(c.weight);
    }
}

TEST(DrawEmbDesign3D, StitchOfTenUnitsIsFourSquares)
{
    CDrawEmbDesign3D d(-1);
    RecordingRenderer r;
    d.m_renderer = &r;
    d.SetThread(Variegated());
    d.DrawStitch3D({0, 0}, {10, 0});
    ASSERT_EQ(r.squares.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        // Ten units in four sections is a step of 2.5. Square k is centred at the end of its
        // section, and half the width of 4 is taken off for the corner: 0.5, 3, 5.5 and 8. The
        // last square is centred on the end point, and none on the start point.
        EXPECT_FLOAT_EQ(r.squares[k].x, 2.5f * float(k + 1) - 2.0f);
        EXPECT_FLOAT_EQ(r.squares[k].y, -2.0f);
        EXPECT_EQ(r.squares[k].width, 4.0f);
    }
    EXPECT_EQ(d.ColourIterator()->GetPosition(), 1u); // 12 wraps in a cycle of 11
    // Shaded drawing takes noise from the generator, so its seed has left the starting value of 0.
    EXPECT_EQ(d.m_rand.m_seed != 0, true);

    // Equal points draw nothing and keep the iterator; counting gives 0.
    d.DrawStitch3D({5, 5}, {5, 5});
    EXPECT_EQ(r.squares.size(), 4u);
    EXPECT_EQ(d.ColourIterator()->GetPosition(), 1u);
    EXPECT_EQ(d.GetNumberOfThreadSections({5, 5}, {5, 5}), 0);
}

TEST(DrawEmbDesign3D, RendererSectionCountInShadedMode)
{
    for (int32_t own : {1, 0, -1}) {
        CDrawEmbDesign3D d(-1);
        RecordingRenderer r;
        // Gives the recorder a section count of its own, which replaces the four sections the
        // drawer would use for this stitch.
        r.ownCount = &own;
        d.m_renderer = &r;
        d.SetThread(Variegated());
        d.DrawStitch3D({0, 0}, {10, 0});
        // The iterator advances by the stitch's length, not by the squares drawn, so it ends at 1
        // for each count, just as with four sections.
        EXPECT_EQ(d.ColourIterator()->GetPosition(), 1u) << own;
        CDrawEmbDesign3D::Rand64 expected;
        // The generator is called once more than there are sections: twice for 1, once for 0 and
        // not at all for -1, where the seed keeps its starting value.
        for (int i = 0; i < own + 1; ++i)
            expected();
        EXPECT_EQ(d.m_rand.m_seed, expected.m_seed) << own;
        if (own == 1) {
            ASSERT_EQ(r.squares.size(), 1u);
            EXPECT_FLOAT_EQ(r.squares[0].x, 8.0f); // at the end point
        } else {
            EXPECT_TRUE(r.squares.empty()) << own;
        }
    }
}

TEST(DrawEmbDesign3D, WingNeedleDrawsHolesAtBothEnds)
{
    CEmbThread t = Weighted(40);
    t.colourEffect = std::make_shared<CE_WingNeedle>();
    for (int mode : {int(Shaded), int(Albedo), int(NormalMap)}) {
        CDrawEmbDesign3D d(-1);
        RecordingRenderer r;
        d.m_renderer = &r;
        d.m_renderMode = mode;
        d.SetThread(t);
        d.DrawStitch3D({0, 0}, {10, 0});
        // Still four squares: the holes take the place of the first and last squares and are not
        // added to them.
        ASSERT_EQ(r.squares.size(), 4u);
        const bool holes = mode != NormalMap;
        for (size_t k : {size_t(0), size_t(3)}) {
            // Compares two truth values: the end squares must be 5.5 wide in Shaded and Albedo,
            // and must not be in NormalMap.
            EXPECT_EQ(r.squares[k].width == 5.5f, holes) << mode;
            if (holes) {
                EXPECT_EQ(r.squares[k].r + r.squares[k].g + r.squares[k].b, 0u);
            }
        }
        EXPECT_EQ(r.squares[1].width, 4.0f);
    }
}

TEST(DrawEmbDesign3D, WhiteLitAboveOneSaturates)
{
    CDrawEmbDesign3D d(1.0f);
    RecordingRenderer r;
    d.m_renderer = &r;
    d.SetThread(Weighted(40, 0xFFFFFF));
    d.DrawStitch3D({0, 0}, {30, 0});
    // Without this check the loop below would pass on an empty list.
    ASSERT_FALSE(r.squares.empty());
    // A channel lit past 255 has to be held there. If it were merely cut to a byte, 306 would turn
    // into 50 and white thread would show dark specks.
    for (const auto& s : r.squares)
        EXPECT_EQ(s.r, 255u);
}

namespace {
// One stitch drawn in a mode; the squares and what the drawer kept.
struct OneStitch {
    std::vector<QorTest::Square> squares;
    uint32_t position = 0;
    uint32_t seed = 0;
};
// Uses a new drawer and recorder for each stitch, so position and seed start afresh and the
// results of different modes can be compared. What is needed is returned by value, since both
// objects end with the call.
OneStitch DrawOne(int mode, const CEmbThread& t, PointI from, PointI to)
{
    CDrawEmbDesign3D d(-1);
    RecordingRenderer r;
    d.m_renderer = &r;
    // Set before SetThread, because the curve that SetThread builds depends on the mode.
    d.m_renderMode = mode;
    d.SetThread(t);
    d.DrawStitch3D(from, to);
    return {r.squares, d.ColourIterator()->GetPosition(), d.m_rand.m_seed};
}
} // namespace

TEST(DrawEmbDesign3D, TextureModesWriteTheirChannels)
{
    CEmbThread t = Weighted(40, 0x0000FF);
    t.materialType = QorSoftware::Qh4::MaterialType::MetallicNormal;

    const OneStitch params = DrawOne(MaterialParams, t, {0, 0}, {10, 0});
    ASSERT_EQ(params.squares.size(), 4u);
    EXPECT_EQ(params.squares[0].r, 229u);
    EXPECT_EQ(params.squares[0].g, 178u);
    EXPECT_EQ(params.squares[0].b, 0u);
    EXPECT_EQ(params.seed, 0u); // texture modes use no noise

    const OneStitch height = DrawOne(HeightMap, t, {0, 10}, {0, 0}); // upward: direction negated
    ASSERT_EQ(height.squares.size(), 4u);
    // The stitch runs along (0, -1), which is turned into (0, 1). A component of 0 is written as
    // 127 and one of 1 as 254.
    EXPECT_EQ(height.squares[0].r, 127u);
    EXPECT_EQ(height.squares[0].g, 254u);
    EXPECT_GT(height.squares[1].b, 0u);

    const OneStitch albedo = DrawOne(Albedo, t, {0, 0}, {10, 0});
    EXPECT_EQ(albedo.squares[0].r, 255u);
    EXPECT_EQ(albedo.squares[0].b, 0u);

    // A mode number the drawer does not know. The iterator must still move, to the same position 1
    // as a drawn stitch of ten units gives, so that the colours of later stitches do not shift.
    const OneStitch unknown = DrawOne(7, Variegated(), {0, 0}, {10, 0}); // nothing drawn, iterator moves
    EXPECT_TRUE(unknown.squares.empty());
    EXPECT_EQ(unknown.position, 1u);
}

TEST(DrawEmbDesign3D, NormalMapPhaseRestartsPastAMillionSections)
{
    // Squares of a short stitch drawn after a stitch of `sections` sections (weight 40:
    // step 3, so 3 x sections units long).
    const auto after = [](int32_t sections) {
        // Passes squares on to the recorder only once switched on, so the long first stitch does
        // not store about a million of them.
        struct Quiet : RecordingRenderer {
            bool on = false;
            void operator()(float x, float y, float w, float h, unsigned r, unsigned g, unsigned b) override
            {
                if (on)
                    RecordingRenderer::operator()(x, y, w, h, r, g, b);
            }
        } r;
        CDrawEmbDesign3D d(-1);
        d.m_renderer = &r;
        d.m_renderMode = NormalMap;
        d.SetThread(Weighted(40));
        // Both stitches go through one drawer, since the phase is carried from stitch to stitch.
        // With 0 sections the long stitch is left out and the short one starts from a fresh phase.
        if (sections > 0)
            d.DrawStitch3D({0, 0}, {3 * sections, 0});
        r.on = true;
        d.DrawStitch3D({0, 0}, {10, 7});
        return r.squares;
    };
    const auto fresh = after(0);
    ASSERT_FALSE(fresh.empty());
    // Compares colours only, as that is where the phase shows. The size check comes first because
    // the loop indexes b by the length of a.
    const auto same = [](const std::vector<QorTest::Square>& a, const std::vector<QorTest::Square>& b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b)
                return false;
        return true;
    };
    EXPECT_TRUE(same(after(1000001), fresh)); // 0 + 1000001 exceeds 1000000: back to 0
    EXPECT_FALSE(same(after(999999), fresh)); // the phase stays at 999999
}

TEST(DrawEmbDesign3D, SameCallsGiveTheSamePicture)
{
    // Builds the bitmap, renderer and drawer anew on each call. Equal pictures then mean that the
    // noise and the colour position start from the drawer's own state and carry nothing over from
    // an earlier drawer.
    const auto draw = [] {
        std::vector<uint32_t> px(32 * 32, 0);
        // Rows of 128 bytes for 32 pixels, with the origin at the centre (16, 16), so x from -12
        // to 12 falls on columns 4 to 28.
        DibPmaRenderer renderer(px.data(), 128, 32, 32, 16, 16, 0, 0, 1, 1);
        CDrawEmbDesign3D d(-1);
        d.m_renderer = &renderer;
        d.SetThread(Variegated());
        d.DrawStitch3D({-12, -5}, {12, 6});
        d.DrawStitch3D({12, 6}, {-12, 9});
        return px;
    };
    EXPECT_EQ(draw(), draw());
}

// The multiplied power must give pow's float bit for bit: over the shading's range and
// beyond, near 1 (where the products' error matters most), at the materials' powers and
// at the ends of the multiplied range and past them.
TEST(DrawEmbDesign3D, MultipliedSpecularPowerEqualsPowBitForBit)
{
    // Comparing the bits is stricter than ==, which takes 0.0 and -0.0 as equal, and it also
    // allows a NaN to match itself, which == never does.
    const auto bits = [](float f) {
        uint32_t b;
        std::memcpy(&b, &f, 4);
        return b;
    };
    std::mt19937 random(252);
    std::uniform_real_distribution<float> shading(0.0f, 1.5f), nearOne(0.999f, 1.001f);
    std::vector<float> inputs = {0.0f, -0.0f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
                                 1.0f, std::nextafter(1.0f, 0.0f), std::nextafter(1.0f, 2.0f), 0.5f, 2.0f, 3.4e38f, -0.5f,
                                 std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
    for (int i = 0; i < 40000; ++i) {
        inputs.push_back(shading(random));
        inputs.push_back(nearOne(random));
    }
    for (const int32_t power : {-3, 0, 1, 2, 3, 8, 36, 64, 100, 128, 1023, 1024, 1025, 5000}) {
        // Differences are counted and checked once per power, so a fault gives one line with a
        // total instead of up to 80013 separate failures.
        int differing = 0;
        for (const float s : inputs)
            differing += bits(SpecularPower(s, power)) != bits(SpecularPowerPlain(s, power));
        EXPECT_EQ(differing, 0) << "power " << power;
    }
}

TEST(DrawEmbDesign3D, AThreadsCurveIsTheSameWhateverThreadCameBefore)
{
    CEmbThread rayon = Weighted(40), metal = Weighted(40), puffy = Weighted(40);
    rayon.materialType = QorSoftware::Qh4::MaterialType::Rayon;
    metal.materialType = QorSoftware::Qh4::MaterialType::MetallicNormal;
    puffy.colourEffect = std::make_shared<CE_PuffyFoam>();
    // Includes the same thread twice running and returns to an earlier thread after others, the
    // cases where a kept curve could be wrongly reused or wrongly left in place.
    const CEmbThread sequence[] = {rayon, metal, metal, puffy, rayon, rayon, puffy, metal};
    for (int32_t mode : {int32_t(Shaded), int32_t(Albedo)}) {
        CDrawEmbDesign3D reused(-1);
        reused.m_renderMode = mode;
        std::vector<std::vector<PointI>> curves;
        for (const CEmbThread& t : sequence) {
            reused.SetThread(t);
            // A drawer that has seen no other thread gives the reference curve for this one.
            CDrawEmbDesign3D fresh(-1);
            fresh.m_renderMode = mode;
            fresh.SetThread(t);
            EXPECT_EQ(reused.Curve().m_points, fresh.Curve().m_points) << mode;
            EXPECT_EQ(reused.Curve().m_count, fresh.Curve().m_count) << mode;
            curves.push_back(fresh.Curve().m_points);
        }
        // Shaded threads of other materials have curves of their own; flat ones share one.
        const bool differ = std::any_of(curves.begin(), curves.end(), [&](const auto& c) { return c != curves[0]; });
        // In Shaded mode at least one curve must differ from the first; in Albedo mode none may.
        EXPECT_EQ(differ, mode == Shaded) << mode;
    }
    // A change of mode between threads of one material builds the curve again.
    CDrawEmbDesign3D d(-1), flat(-1);
    d.SetThread(rayon);
    d.m_renderMode = Albedo;
    // Same thread, new mode: if only the material were compared, the drawer would keep the shaded
    // curve here and differ from flat, which was in Albedo from the start.
    d.SetThread(rayon);
    flat.m_renderMode = Albedo;
    flat.SetThread(rayon);
    EXPECT_EQ(d.Curve().m_points, flat.Curve().m_points);
}
