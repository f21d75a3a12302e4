/*
 * Drives PerspectiveTransform, its size estimates, the bilinear weight table and the convexity
 * check with small pictures whose results can be worked out by hand. Corners are source positions,
 * and the size of the output comes from the PerspectiveParams, either directly or through an
 * aspect ratio. A refused request shows as a null result. One test has no expected pixels of its
 * own: it makes the same call twice, the second time with a PlainKernels object alive, and demands
 * equal words.
 */
#include "Graphics/PerspectiveTransform.h"

#include "PictureWords.h"

#include "Fundamentals/Simd.h"

#include <gtest/gtest.h>

using namespace QorSoftware::Graphics;

namespace {

std::unique_ptr<CColourMap32bit> Gradient(int w, int h)
{
    // Red grows by 20 per column and green by 30 per row, with no masking. The factors keep an 8 x
    // 6 picture within a byte per channel (at most 140 and 150) and make its pixels distinct;
    // columns from 13 on would spill red into green.
    std::vector<uint32_t> words;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            words.push_back(0xFF000000u | uint32_t(x * 20) | uint32_t(y * 30) << 8);
    return Testing::PictureOf(w, h, words);
}

std::vector<uint32_t> Words(const CColourMap32bit& p) { return Testing::WordsOf(p); }

PerspectiveParams Sized(int w, int h, int interpolation = 0)
{
    PerspectiveParams p;
    p.interpolation = interpolation;
    p.targetSize = SizeI{w, h};
    return p;
}

} // namespace

TEST(PerspectiveTransform, IdentityCornersReproduceTheSource)
{
    const auto src = Gradient(8, 6);
    // The corners lie at 8 and 6, not 7 and 5: they mark the outer edges of the picture, so an
    // output of the same size steps exactly one source pixel at a time.
    const auto out = PerspectiveTransform(*src, {{{0, 0}, {8, 0}, {8, 6}, {0, 6}}}, Sized(8, 6));
    ASSERT_TRUE(out);
    EXPECT_EQ(Words(*out), Words(*src));
    EXPECT_FALSE(out->premultiplied);
    const auto bilinear = PerspectiveTransform(*src, {{{0, 0}, {8, 0}, {8, 6}, {0, 6}}}, Sized(8, 6, 1));
    ASSERT_TRUE(bilinear);
    EXPECT_EQ(bilinear->GetData()[0], src->GetData()[0]);
}

TEST(PerspectiveTransform, RulesAndRefusals)
{
    const auto src = Gradient(8, 6);
    const PerspectiveCorners c{{{0, 0}, {100, 0}, {100, 50}, {0, 50}}}; // area 5000
    // Interpolation 2 is refused; the tests use 0 and 1. The next call is refused because default
    // parameters give neither a target size nor an aspect ratio.
    EXPECT_FALSE(PerspectiveTransform(*src, c, Sized(4, 4, 2)));
    EXPECT_FALSE(PerspectiveTransform(*src, c, PerspectiveParams{}));
    PerspectiveParams aspect;
    aspect.aspectRatio = 2.0;
    const auto byAspect = PerspectiveTransform(*src, c, aspect);
    ASSERT_TRUE(byAspect);
    // An area of 5000 at ratio 2 gives a height of sqrt(5000 / 2) = 50 and a width of 100; the
    // expected size is one more in both directions.
    EXPECT_EQ(byAspect->GetSize(), (SizeI{101, 51}));
    aspect.aspectRatio = -1.0;
    EXPECT_FALSE(PerspectiveTransform(*src, c, aspect));
    CColourMap32bit empty;
    EXPECT_FALSE(PerspectiveTransform(empty, c, Sized(4, 4)));
    // Outside the source: the nearest edge pixel.
    const auto far = PerspectiveTransform(*src, {{{-10, -10}, {20, -10}, {20, 20}, {-10, 20}}}, Sized(3, 3));
    EXPECT_EQ(far->GetData()[0], src->GetData()[0]);
    // The last output pixel samples beyond column 7 and row 5, so it takes the bottom right source
    // pixel, index 47.
    EXPECT_EQ(far->GetData()[8], src->GetData()[6 * 8 - 1]);
}

TEST(PerspectiveTransform, SizeEstimates)
{
    const PerspectiveCorners rect{{{0, 0}, {200, 0}, {200, 100}, {0, 100}}};
    PerspectiveSizeAuto automatic;
    EXPECT_EQ(automatic.CalculateTargetImageSize(rect, {}), (SizeI{200, 100}));
    automatic.bias = 0.5f;
    const SizeI wide = automatic.CalculateTargetImageSize(rect, {});
    EXPECT_GT(wide.width, 200);
    EXPECT_LT(wide.height, 100);
    // The bias trades height for width and keeps the area near 200 x 100 = 20000; the tolerance of
    // 400 leaves room for rounding to whole pixels.
    EXPECT_NEAR(double(wide.width) * wide.height, 20000, 400);

    EXPECT_EQ(EstimateDestImageSize(rect, {100, 50}), (SizeI{200, 100}));
    // Corners that all coincide have no sides to measure, yet the estimate is still a usable size,
    // 100 x 100, and not the 100 x 50 passed in.
    EXPECT_EQ(EstimateDestImageSize({{{5, 5}, {5, 5}, {5, 5}, {5, 5}}}, {100, 50}), (SizeI{100, 100}));
}

TEST(PerspectiveTransform, BilinearWeightTable)
{
    // The index is 8 * a + b, with a and b counted in sevenths, and the rows checked here sum to
    // 256. For t[36] both are 4/7: the weights truncate to 47, 62, 62 and 83, and the missing 2 go
    // to the largest, giving 85.
    const auto& t = CPerspectiveTransform::BilinearWeights();
    EXPECT_EQ(t[0], (std::array<uint16_t, 4>{256, 0, 0, 0}));
    EXPECT_EQ(t[1], (std::array<uint16_t, 4>{220, 0, 36, 0}));
    EXPECT_EQ(t[9], (std::array<uint16_t, 4>{189, 31, 31, 5}));
    EXPECT_EQ(t[36], (std::array<uint16_t, 4>{47, 62, 62, 85}));
    EXPECT_EQ(t[63], (std::array<uint16_t, 4>{0, 0, 0, 256}));
}

TEST(PerspectiveTransform, PremultipliedSourceToStraightOutput)
{
    std::vector<uint32_t> words{0x80404040u};
    CColourMap32bit src;
    src.SetData(words.data(), 1, 1);
    src.premultiplied = true;
    const auto out = PerspectiveTransform(src, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}, Sized(1, 1));
    ASSERT_TRUE(out);
    EXPECT_FALSE(out->premultiplied);
    EXPECT_EQ(out->GetData()[0], UnPremultiplyARGB(0x80404040u));
}

// The vector form of the bilinear blend against the plain one: random pictures of every
// alpha, premultiplied or not, random corners, both output forms.
TEST(PerspectiveTransform, BilinearVectorFormMatchesThePlainOne)
{
    uint32_t seed = 4242;
    // A fixed seed and wrapping unsigned arithmetic give the same pictures on each run, so a
    // failing round can be repeated.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    int compared = 0;
    for (int round = 0; round < 24; ++round) {
        const int w = 3 + int(next() % 40), h = 2 + int(next() % 30);
        std::vector<uint32_t> words(size_t(w) * h);
        for (uint32_t& word : words)
            word = round % 3 == 0 ? (next() | 0xFF000000u) : next();
        auto picture = Testing::PictureOf(w, h, words);
        picture->premultiplied = round % 2 == 1;
        // Colours are multiplied by their alpha here because random words could hold a colour
        // larger than its alpha, which is not a valid premultiplied pixel.
        if (picture->premultiplied)
            for (size_t i = 0; i < words.size(); ++i)
                picture->GetData()[i] = PremultiplyARGB(words[i]);
        PerspectiveCorners corners;
        // Random corners may cross or coincide, so some rounds can be refused. The whole-picture
        // corners of every fourth round make sure that ordinary shapes take part too.
        for (auto& c : corners)
            c = PointI{int32_t(next() % uint32_t(w)), int32_t(next() % uint32_t(h))};
        if (round % 4 == 0)
            corners = {PointI{0, 0}, PointI{w, 0}, PointI{w, h}, PointI{0, h}};
        for (const bool premultipliedOutput : {false, true}) {
            SCOPED_TRACE(testing::Message() << "round " << round << (premultipliedOutput ? " premultiplied out" : ""));
            PerspectiveParams params = Sized(5 + int(next() % 50), 5 + int(next() % 50), 1);
            params.premultipliedOutput = premultipliedOutput;
            auto vector = PerspectiveTransform(*picture, corners, params);
            std::unique_ptr<CColourMap32bit> plain;
            {
                // Lives just for this block, so the next pass of the loop starts with the vector
                // form again.
                QorSoftware::Simd::PlainKernels scalar;
                plain = PerspectiveTransform(*picture, corners, params);
            }
            // Both forms must also agree on which corners they refuse.
            ASSERT_EQ(vector == nullptr, plain == nullptr);
            if (!vector)
                continue;
            EXPECT_EQ(Words(*vector), Words(*plain));
            ++compared;
        }
    }
    // At most 24 * 2 = 48 comparisons are possible; this keeps the test from passing when nearly
    // all rounds were refused.
    EXPECT_GT(compared, 30);
}

TEST(PerspectiveTransform, OnlyCornersGoingRoundOneWayAreConvex)
{
    const struct {
        const char* name;
        PerspectiveCorners corners;
        bool convex;
    } cases[] = {
        {"rectangle clockwise", {{{0, 0}, {10, 0}, {10, 6}, {0, 6}}}, true},
        {"rectangle anticlockwise", {{{0, 0}, {0, 6}, {10, 6}, {10, 0}}}, true},
        {"trapezium", {{{2, 0}, {8, 0}, {10, 6}, {0, 6}}}, true},
        {"crossing", {{{0, 0}, {10, 6}, {10, 0}, {0, 6}}}, false},
        {"three on a line", {{{0, 0}, {5, 0}, {10, 0}, {0, 6}}}, false},
        {"all on a line", {{{0, 0}, {1, 1}, {2, 2}, {3, 3}}}, false},
        {"all at one point", {{{4, 4}, {4, 4}, {4, 4}, {4, 4}}}, false},
        {"dented", {{{0, 0}, {10, 0}, {3, 3}, {0, 10}}}, false},
    };
    // A straight corner already rules a shape out, as "three on a line" shows. The dented shape
    // turns the other way at (3, 3): the cross products of its successive edges are 30, -40, 30
    // and 100.
    for (const auto& c : cases)
        EXPECT_EQ(IsConvexQuadrilateral(c.corners), c.convex) << c.name;
}
