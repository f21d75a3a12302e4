#include "Graphics/ImageRotate.h"

#include <gtest/gtest.h>

#include <vector>

using namespace QorSoftware::Graphics;
using Rot = ImageRotateBmp;

namespace {

std::vector<uint32_t> Numbered(uint32_t n)
{
    std::vector<uint32_t> v(n);
    for (uint32_t i = 0; i < n; ++i)
        v[i] = 0xFF000000u | (i * 0x0A0B0Cu);
    return v;
}

bool AbortAtOnce(double) { return false; }

} // namespace

TEST(ImageRotate, ZeroAngleCopiesIntoABufferOneLargerWithFill)
{
    std::vector<uint32_t> px = Numbered(6);
    Rot::Img src{px.data(), 3, 2, 12};
    Rot::Img out = Rot::AllocAndRotate(src, 0x11223344u, 0, nullptr);
    ASSERT_TRUE(out.data);
    EXPECT_EQ(out.width, 4u);
    EXPECT_EQ(out.height, 3u);
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 3; ++x)
            EXPECT_EQ(out.Row(y)[x], px[y * 3 + x]);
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
    Rot::Img r270 = Rot::Rotate270(src, nullptr);
    EXPECT_EQ(r270.Row(0)[1], px[0]); // (0,0) -> (H-1, 0)
    Rot::Img r180 = Rot::Rotate180(src, nullptr);
    EXPECT_EQ(r180.Row(1)[2], px[0]);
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
    Rot::Img a = Rot::AllocAndRotate(src, 0, -30, nullptr);
    Rot::Img b = Rot::AllocAndRotate(src, 0, 330, nullptr);
    ASSERT_TRUE(a.data && b.data);
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    EXPECT_EQ(std::vector<uint32_t>(a.data, a.data + a.width * a.height),
              std::vector<uint32_t>(b.data, b.data + b.width * b.height));
    AllocatePolicyStdNew::Free(a.data);
    AllocatePolicyStdNew::Free(b.data);

    bool (*abort)(double) = AbortAtOnce;
    Rot::Img none = Rot::AllocAndRotate(src, 0, 100, &abort);
    EXPECT_EQ(none.data, nullptr);
    Rot::Img nullSource = Rot::AllocAndRotate(Rot::Img{nullptr, 5, 4, 20}, 0, 30, nullptr);
    EXPECT_EQ(nullSource.data, nullptr);
    EXPECT_EQ(nullSource.width, 5u);
}
