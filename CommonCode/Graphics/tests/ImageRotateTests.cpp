/*
 * Checks the rotation of 32-bit pictures held in raw buffers: the turn by zero, the exact quarter
 * turns, free angles, and the single-row shear that free angles are built on. Exact expectations
 * are worked out by hand for a 3 x 2 picture. The shears and whole rotations are instead run twice
 * on the same random input, with the vector code and with the plain code, and must agree bit for
 * bit. Results come back in buffers the caller owns, so the tests give them to
 * AllocatePolicyStdNew::Free.
 */
#include "Graphics/ImageRotate.h"

#include "Fundamentals/Simd.h"

#include <gtest/gtest.h>

#include <vector>

using namespace QorSoftware::Graphics;
using Rot = ImageRotateBmp;

namespace {

// Opaque pixels that all differ for small n, so a misplaced pixel shows up. The product stays
// within the 24 colour bits up to i = 25; past that the OR still leaves alpha at 0xFF.
std::vector<uint32_t> Numbered(uint32_t n)
{
    std::vector<uint32_t> v(n);
    for (uint32_t i = 0; i < n; ++i)
        v[i] = 0xFF000000u | (i * 0x0A0B0Cu);
    return v;
}

bool AbortAtOnce(double) { return false; }

// Two rotations of the same size and pixels; both are freed.
void ExpectSameAndFree(Rot::Img a, Rot::Img b)
{
    ASSERT_TRUE(a.data && b.data);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    // The pixel ranges are built only for equal sizes, and a size mismatch still reaches the two
    // Free calls. Taking width * height words in one run relies on rows without padding.
    if (a.width == b.width && a.height == b.height) {
        EXPECT_EQ(std::vector<uint32_t>(a.data, a.data + a.width * a.height),
                  std::vector<uint32_t>(b.data, b.data + b.width * b.height));
    }
    AllocatePolicyStdNew::Free(a.data);
    AllocatePolicyStdNew::Free(b.data);
}

} // namespace

TEST(ImageRotate, ZeroAngleCopiesIntoABufferOneLargerWithFill)
{
    std::vector<uint32_t> px = Numbered(6);
    // The last member is the row pitch in bytes: 3 pixels x 4 = 12.
    Rot::Img src{px.data(), 3, 2, 12};
    Rot::Img out = Rot::AllocAndRotate(src, 0x11223344u, 0, nullptr);
    ASSERT_TRUE(out.data);
    EXPECT_EQ(out.width, 4u);
    EXPECT_EQ(out.height, 3u);
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 3; ++x)
            EXPECT_EQ(out.Row(y)[x], px[y * 3 + x]);
    // Column 3 and row 2 have no source pixel, so they must hold the fill.
    EXPECT_EQ(out.Row(0)[3], 0x11223344u);
    EXPECT_EQ(out.Row(2)[0], 0x11223344u);
    AllocatePolicyStdNew::Free(out.data);
}

TEST(ImageRotate, QuarterTurnsAreExact)
{
    std::vector<uint32_t> px = Numbered(6);
    Rot::Img src{px.data(), 3, 2, 12};
    Rot::Img r90 = Rot::Rotate90(src, nullptr);
    EXPECT_EQ(r90.width, 2u);
    EXPECT_EQ(r90.height, 3u);
    EXPECT_EQ(r90.Row(2)[0], px[0]); // (0,0) -> (0, W-1)
    EXPECT_EQ(r90.Row(0)[1], px[5]); // (2,1) -> (1, 0)
    // A source pixel (x, y) lands at (H-1-y, x), so with H = 2 the first one goes to column 1 of
    // row 0.
    Rot::Img r270 = Rot::Rotate270(src, nullptr);
    EXPECT_EQ(r270.Row(0)[1], px[0]); // (0,0) -> (H-1, 0)
    Rot::Img r180 = Rot::Rotate180(src, nullptr);
    EXPECT_EQ(r180.Row(1)[2], px[0]);
    // The general entry point must give the same pixels as the direct quarter turn.
    Rot::Img full = Rot::AllocAndRotate(src, 0, 90, nullptr);
    ASSERT_TRUE(full.data);
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 2; ++x)
            EXPECT_EQ(full.Row(y)[x], r90.Row(y)[x]);
    for (auto* p : {r90.data, r270.data, r180.data, full.data})
        AllocatePolicyStdNew::Free(p);
}

TEST(ImageRotate, NegativeAnglesWrapAndAbortFreesEverything)
{
    std::vector<uint32_t> px(20 * 10, 0xFF808080u);
    Rot::Img src{px.data(), 20, 10, 80};
    ExpectSameAndFree(Rot::AllocAndRotate(src, 0, -30, nullptr), Rot::AllocAndRotate(src, 0, 330, nullptr));

    // The callback is passed as the address of a function pointer, hence the local variable.
    // Returning false asks the rotation to stop, which gives null data.
    bool (*abort)(double) = AbortAtOnce;
    Rot::Img none = Rot::AllocAndRotate(src, 0, 100, &abort);
    EXPECT_EQ(none.data, nullptr);
    // A null source gives null data too, yet the result still carries the source width.
    Rot::Img nullSource = Rot::AllocAndRotate(Rot::Img{nullptr, 5, 4, 20}, 0, 30, nullptr);
    EXPECT_EQ(nullSource.data, nullptr);
    EXPECT_EQ(nullSource.width, 5u);
}

// The vector forms of the shears against the plain ones: random rows, offsets
// before, inside and past the target, every weight, lengths around the four-pixel steps.
TEST(ImageRotate, ShearVectorFormsMatchThePlainOnes)
{
    uint32_t seed = 20261228;
    // Unsigned wrap-around keeps this generator well defined, and the fixed seed repeats the same
    // cases in each run.
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    auto shear = [](const std::vector<uint32_t>& in, uint32_t dstLen, int64_t k, uint8_t w, uint32_t fill) {
        // The target starts with a marker value, so a pixel that only one of the two forms writes
        // makes the results differ.
        std::vector<uint32_t> src = in, out(dstLen, 0xDEADBEEFu);
        Rot::Img s{src.data(), uint32_t(src.size()), 1, uint32_t(src.size()) * 4};
        Rot::Img d{out.data(), dstLen, 1, dstLen * 4};
        Rot::HorizSkew(s, d, 0, k, w, fill);
        return out;
    };
    int compared = 0;
    for (uint32_t srcLen : {0u, 1u, 3u, 4u, 5u, 8u, 13u, 37u})
        for (uint32_t extra : {0u, 1u, 6u})
            for (int64_t k : {-40, -5, -1, 0, 1, 2, 3, 7, 60})
                for (int weight : {0, 1, 2, 127, 128, 129, 254, 255}) {
                    std::vector<uint32_t> row(srcLen);
                    for (uint32_t& p : row)
                        p = next();
                    // Edge words: all channels at the ends of their range.
                    if (srcLen > 2) {
                        row[0] = 0;
                        row[1] = 0xFFFFFFFFu;
                    }
                    // Fills alternate between all ones, all zeros and random, to reach both ends
                    // of the channel range.
                    const uint32_t fill = (compared % 3 == 0) ? 0xFFFFFFFFu : (compared % 3 == 1) ? 0u : next();
                    const uint32_t dstLen = srcLen + extra;
                    const auto vector = shear(row, dstLen, k, uint8_t(weight), fill);
                    std::vector<uint32_t> plain;
                    {
                        // The plain code is in force while this object lives; the block ends it
                        // before the next vector run.
                        QorSoftware::Simd::PlainKernels scalar;
                        plain = shear(row, dstLen, k, uint8_t(weight), fill);
                    }
                    ASSERT_EQ(vector, plain) << srcLen << " into " << dstLen << " at " << k << " weight " << weight;
                    ++compared;
                }
    // The loops make 8 x 3 x 9 x 8 = 1728 cases; this catches lists cut down by mistake.
    EXPECT_GT(compared, 1000);
    // Whole rotations of random pictures at angles that use every shear: the vertical
    // shear's vector form too, with columns left over from its four-column steps.
    for (const auto& [width, height] : {std::pair{61u, 47u}, {1u, 1u}, {2u, 7u}, {7u, 2u}, {64u, 64u}, {5u, 33u}})
    for (double angle : {0.1, 7.5, 30.0, 44.9, 100.0, 200.0, 300.0, 359.9}) {
        // The comparison happens inside a helper, so the trace is what names the failing size and
        // angle.
        SCOPED_TRACE(testing::Message() << width << " x " << height << " by " << angle);
        std::vector<uint32_t> px(size_t(width) * height);
        for (uint32_t& p : px)
            p = next();
        Rot::Img src{px.data(), width, height, width * 4};
        Rot::Img a = Rot::AllocAndRotate(src, 0x12345678u, angle, nullptr);
        Rot::Img b;
        {
            QorSoftware::Simd::PlainKernels scalar;
            b = Rot::AllocAndRotate(src, 0x12345678u, angle, nullptr);
        }
        ExpectSameAndFree(a, b);
    }
}
