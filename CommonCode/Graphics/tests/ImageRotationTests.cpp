/*
 * Checks the picture operations of CImageEnhance: rotation, cropping by fractions, resampling, and
 * the combined call that picks a scale from two limits. Small numbered pictures show where single
 * pixels go, uniform ones show that filtering leaves a flat colour alone, and checksums of a
 * seeded picture pin the exact resampling output. Results arrive as owning pointers, and null
 * means the input was refused, so most tests assert the pointer before reading through it.
 */
#include "Graphics/ImageEnhance.h"
#include "Graphics/tests/Pictures.h"

#include <gtest/gtest.h>

using namespace QorSoftware::Graphics;

namespace {

std::unique_ptr<CColourMap32bit> Numbered(uint32_t w, uint32_t h)
{
    // Alpha is 0xFF for each pixel, which matters because rotation treats non-opaque pixels
    // differently.
    auto p = std::make_unique<CColourMap32bit>(w, h);
    for (uint32_t i = 0; i < w * h; ++i)
        p->GetData()[i] = 0xFF000000u | (i * 0x030507u);
    return p;
}

} // namespace

TEST(ImageRotation, RotateSizeAndQuarterTurn)
{
    const SizeF s = CImageEnhance::GetRotateSize({40, 20}, 90);
    // A tolerance is used because the size is computed in floating point.
    EXPECT_NEAR(s.width, 20, 1e-3);
    EXPECT_NEAR(s.height, 40, 1e-3);
    auto pic = Numbered(4, 3);
    auto r = CImageEnhance::RotateBitmap2(*pic, 0, 90);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetSize(), (SizeI{3, 4}));
    EXPECT_EQ(r->GetData()[3 * 3 + 0], pic->GetData()[0]); // (0,0) -> (0, W-1)
    EXPECT_FALSE(r->premultiplied);
}

TEST(ImageRotation, NoRotationReplacesNonOpaquePixelsByTheFill)
{
    auto pic = Numbered(3, 3);
    // The colour is already white, so the replacement shows only in alpha: 0x80 becomes 0xFF.
    pic->GetData()[4] = 0x80FFFFFFu;
    auto same = CImageEnhance::RotateBitmap2(*pic, 0xFFFFFFFFu, 360.0f);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->GetSize(), (SizeI{3, 3}));
    EXPECT_EQ(same->GetData()[4], 0xFFFFFFFFu);
    EXPECT_EQ(same->GetData()[0], pic->GetData()[0]);
    auto tiny = CImageEnhance::RotateBitmap2(*pic, 0, -0.005f); // 359.995 goes through the shears
    ASSERT_TRUE(tiny);
    // Even through the shears the result keeps the source size, with no extra row or column.
    EXPECT_EQ(tiny->GetSize(), (SizeI{3, 3}));

    auto white = CImageEnhance::RotateBitmap2(*Numbered(10, 10), 0xFFFFFFFFu, 45);
    ASSERT_TRUE(white);
    EXPECT_EQ(white->GetData()[0], 0xFFFFFFFFu); // uncovered corner
    // With fill 0 the same corner comes out fully transparent, so the fill's alpha is kept as
    // well.
    auto clear = CImageEnhance::RotateBitmap2(*Numbered(10, 10), 0, 45);
    EXPECT_EQ(clear->GetData()[0], 0u);
    EXPECT_EQ(CImageEnhance::RotateBitmap(nullptr, 0, 10), nullptr);
}

TEST(ImageRotation, CropByFractionsIsClamped)
{
    auto pic = Numbered(10, 4);
    auto full = CImageEnhance::CropBitmap(pic.get(), {0, 0, 1, 1});
    ASSERT_TRUE(full);
    EXPECT_EQ(full->GetSize(), (SizeI{10, 4}));
    // The -1 is clamped to 0 and the 3 to 1. That leaves a quarter of the 10 columns, 2.5, and
    // half of the 4 rows, 2.
    auto clamped = CImageEnhance::CropBitmap(pic.get(), {-1, 0.5f, 0.25f, 3});
    ASSERT_TRUE(clamped);
    EXPECT_EQ(clamped->GetSize(), (SizeI{3, 2})); // 2.5 rounds to 3
    CColourMap32bit empty;
    EXPECT_EQ(CImageEnhance::CropBitmap(&empty, {0, 0, 1, 1}), nullptr);
}

TEST(ImageRotation, ResampleKeepsAspectAndUniformColour)
{
    auto pic = std::make_unique<CColourMap32bit>(400, 200);
    pic->Fill(0xFF336699u);
    // Keeping the aspect takes the smaller ratio: min(100/400, 100/200) = 0.25, hence 100 x 50 and
    // not the 100 x 100 asked for.
    auto down = CImageEnhance::ResampleBitmap(pic.get(), {100, 100}, true, true);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->GetSize(), (SizeI{100, 50}));
    // A step of 37 shares no factor with the width of 100, so the samples move through different
    // columns.
    for (uint32_t i = 0; i < 100 * 50; i += 37)
        EXPECT_EQ(down->GetData()[i], 0xFF336699u) << i;
    // Without the aspect flag the picture is stretched to exactly the target size.
    auto up = CImageEnhance::ResampleBitmap(pic.get(), {800, 300}, false, true);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->GetSize(), (SizeI{800, 300}));
    EXPECT_EQ(up->GetData()[300 * 150 + 5], 0xFF336699u);
    auto same = CImageEnhance::ResampleBitmap(pic.get(), {400, 200}, false, false);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->GetData()[7], 0xFF336699u);
    CColourMap32bit wide(20000, 1);
    EXPECT_EQ(CImageEnhance::ResampleBitmap(&wide, {100, 1}, false, false), nullptr);
}

TEST(ImageRotation, BoxResampleOfTwoColumnsAveragesInLinearLight)
{
    auto pic = std::make_unique<CColourMap32bit>(2, 1);
    pic->GetData()[0] = 0xFF000000u;
    pic->GetData()[1] = 0xFFFFFFFFu;
    // A plain mean of the stored values would give about 127, far outside the tolerance of 1
    // around 172, so this tells the two ways of averaging apart.
    auto one = CImageEnhance::ResampleBitmap(pic.get(), {1, 1}, false, false);
    ASSERT_TRUE(one);
    // Mean of 0 and 1 in gamma 1.75 light: 0.5^(1/1.75) * 255 = 172.
    EXPECT_NEAR(int(one->GetData()[0] & 0xFF), 172, 1);
    EXPECT_EQ(one->GetData()[0] >> 24, 0xFFu);
}

TEST(ImageRotation, ResampleGoldenChecksums)
{
    struct Case {
        SizeI target;
        bool highQuality;
        uint64_t checksum;
    };
    // Tent and box minify; b-spline enlarges, also when only one side grows.
    const Case cases[] = {{{53, 39}, true, 0xf2ca34163b1c9821ull},
                          {{53, 39}, false, 0x985531f24f8804b8ull},
                          {{300, 170}, true, 0x489020a44c2d1029ull},
                          {{100, 200}, true, 0x903db2f400c7d7d5ull},
                          {{1, 1}, false, 0x7563812d600fff71ull}};
    const auto pic = Testing::SeededPhoto(211, 157, 3);
    for (const Case& c : cases) {
        auto out = CImageEnhance::ResampleBitmap(pic.get(), c.target, false, c.highQuality);
        ASSERT_TRUE(out);
        // The size is asserted first, so a checksum mismatch can only come from the pixels or the
        // checksum itself.
        ASSERT_EQ(out->GetSize(), c.target);
        EXPECT_EQ(Testing::PictureChecksum(*out), c.checksum) << c.target.width << "x" << c.target.height;
    }
}

TEST(ImageRotation, SizeFormPicksTheScaleFromTheLimits)
{
    struct Case {
        uint32_t w, h;
        SizeI expected;
    };
    // The expected sizes treat 500 as the limit for the shorter side and 1000 for the longer, and
    // the smaller ratio wins. For 100 x 150 that is min(5, 6.67) = 5, for 100 x 400 min(5, 2.5) =
    // 2.5, and for the landscape 3000 x 1500 both give 1/3.
    for (const Case& c : {Case{100, 150, {500, 750}}, Case{100, 400, {250, 1000}}, Case{3000, 1500, {1000, 500}}}) {
        auto pic = std::make_unique<CColourMap32bit>(c.w, c.h);
        pic->Fill(0xFF000000u);
        auto out = CImageEnhance::ScaleRotateAndCropImage(pic.get(), 0, 0, {0, 0, 1, 1}, 500, 1000);
        ASSERT_TRUE(out);
        EXPECT_EQ(out->GetSize(), c.expected) << c.w << "x" << c.h;
    }
}
