/*
 * Tests the filters that work on a pixel's neighbourhood: 3 x 3 kernels, Gaussian and bilateral
 * blur, subtraction and edge enhancement. Flat pictures serve as the main probe, since a filter
 * that handles borders and alpha properly has a known result on them, and a single differing pixel
 * shows whether anything ran at all. Most filters change the picture in place; the bilateral one
 * returns a new picture and leaves its source alone. The Gaussian is also held to checksums of its
 * exact output.
 */
#include "Graphics/ImageEnhance.h"
#include "Graphics/tests/Pictures.h"

#include <gtest/gtest.h>

using namespace QorSoftware::Graphics;
using Testing::PictureChecksum;
using Testing::SeededPhoto;
using Testing::Uniform;

namespace {

uint32_t At(const CColourMap32bit& p, int x, int y) { return p.GetData()[y * p.GetSize().width + x]; }

} // namespace

TEST(Convolution, MeanKernelCompensatesBordersAndTransparency)
{
    auto pic = Uniform(4, 4, 0xFF505050u);
    CImageEnhance::ApplyConvolutionFilters(pic.get(), CImageEnhance::eConvMean, false);
    // A corner has only 4 of the 9 cells inside the picture; without compensation it would fall
    // from 80 to 80 * 4 / 9 = 35.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(pic->GetData()[i], 0xFF505050u) << i;
    auto clear = Uniform(3, 3, 0x00808080u);
    CImageEnhance::Conv3x3(clear.get(), CConvMatrix{{1, 1, 1, 1, 1, 1, 1, 1, 1}, 9, 0});
    // With alpha 0 everywhere the weights add up to nothing, so the pixel is kept instead of being
    // divided by zero.
    EXPECT_EQ(clear->GetData()[4], 0x00808080u);
    CConvMatrix zero{{1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, 0};
    auto same = Uniform(3, 3, 0xFF101010u);
    // One white pixel in the corner would be averaged away if the zero divisor were not refused.
    same->GetData()[0] = 0xFFFFFFFFu;
    CImageEnhance::Conv3x3(same.get(), zero);
    EXPECT_EQ(same->GetData()[0], 0xFFFFFFFFu);
}

TEST(Convolution, WeightedProductIsTruncatedAsAWhole)
{
    // Red 10 at alpha 128 weighs 10 * 128/255 = 5.0196; times 100 is 501.96, truncated to
    // 501 (not 100 * 5); 501 * 9 / 27 = 167.
    auto pic = Uniform(1, 1, 0x8000000Au);
    // The factor 9 scales the single cell inside this 1 x 1 picture up to the kernel's nine.
    // Truncating the weighted red first would give 500 * 9 / 27 = 166 (0xA6), one less than
    // expected.
    CImageEnhance::Conv3x3(pic.get(), CConvMatrix{{0, 0, 0, 0, 100, 0, 0, 0, 0}, 27, 0});
    EXPECT_EQ(pic->GetData()[0], 0x800000A7u);
}

TEST(Convolution, StrongSharpenBrightensEdgesAndCorners)
{
    auto pic = Uniform(5, 5, 0xFF202020u); // v = 32
    CImageEnhance::ApplyConvolutionFilters(pic.get(), CImageEnhance::eConvStrongSharpen, false);
    // On a flat picture the inner pixels stay put; at the rim the neighbours outside are missing
    // from the sum, which brightens edges and corners by different factors.
    EXPECT_EQ(At(*pic, 2, 2), 0xFF202020u);
    EXPECT_EQ(At(*pic, 2, 0), 0xFF505050u); // 2.5 v = 80
    EXPECT_EQ(At(*pic, 0, 0), 0xFFA8A8A8u); // 5.25 v = 168
    auto none = Uniform(2, 2, 0xFF202020u);
    none->GetData()[0] = 0xFFFFFFFFu;
    CImageEnhance::ApplyConvolutionFilters(none.get(), CImageEnhance::eConvNone, false);
    EXPECT_EQ(none->GetData()[0], 0xFFFFFFFFu);
    CImageEnhance::ApplyConvolutionFilters(none.get(), CImageEnhance::ConvFilterType(14), false);
    EXPECT_EQ(none->GetData()[0], 0xFFFFFFFFu); // identity kernel
}

TEST(Convolution, GaussianLeavesTheBorderBandAndSmallPictures)
{
    auto narrow = Uniform(6, 20, 0xFF000000u);
    // The white pixel would spread if the blur ran; the height of 20 is ample, so the width alone
    // stops it.
    narrow->GetData()[10 * 6 + 3] = 0xFFFFFFFFu;
    auto before = narrow->Clone();
    CImageEnhance::GaussianBlur(*narrow, 1.0f); // r = 3: 2r is not below the width
    EXPECT_TRUE(std::equal(narrow->GetData(), narrow->GetData() + 120, before->GetData()));

    auto pic = Uniform(15, 15, 0xFF000000u);
    pic->GetData()[7 * 15 + 7] = 0xFFFFFFFFu;
    CImageEnhance::GaussianBlur(*pic, 1.0f);
    EXPECT_LT(At(*pic, 7, 7) & 0xFF, 255u);
    EXPECT_GT(At(*pic, 8, 7) & 0xFF, 0u);
    EXPECT_EQ(At(*pic, 0, 0), 0xFF000000u);
    EXPECT_EQ(At(*pic, 7, 7) >> 24, 0xFFu);
}

TEST(Convolution, GaussianGoldenChecksums)
{
    struct Case {
        uint32_t width, height;
        float sigma;
        uint64_t checksum;
    };
    // 31 wide with sigma 5 (r = 15) blurs a single column.
    const Case cases[] = {{123, 87, 5.0f, 0xcfedd23138a0e91full},
                          {123, 87, 1.0f, 0xb2701012407b8f82ull},
                          {123, 87, 2.3f, 0x2a2ab66b000aa2eeull},
                          {31, 40, 5.0f, 0x7f09cecb44395c36ull}};
    for (const Case& c : cases) {
        auto pic = SeededPhoto(c.width, c.height, 7);
        CImageEnhance::GaussianBlur(*pic, c.sigma);
        EXPECT_EQ(PictureChecksum(*pic), c.checksum) << c.width << " " << c.sigma;
    }
}

TEST(Convolution, BilateralSmoothsAndMakesVisiblePixelsOpaque)
{
    auto pic = Uniform(6, 6, 0xFF808080u);
    pic->GetData()[14] = 0x80808080u;
    // A window of 1 returns an equal copy, even for the half-transparent pixel; with 3 that same
    // pixel comes out opaque.
    auto same = CImageEnhance::ApplyBilateralFilter(*pic, 1, 10, 10);
    EXPECT_TRUE(std::equal(same->GetData(), same->GetData() + 36, pic->GetData()));
    auto out = CImageEnhance::ApplyBilateralFilter(*pic, 3, 20, 5);
    EXPECT_EQ(out->GetData()[0], 0xFF808080u);
    EXPECT_EQ(out->GetData()[14], 0xFF808080u);
    EXPECT_EQ(pic->GetData()[14], 0x80808080u); // source unchanged
}

TEST(Convolution, SubtractionAndEdgeEnhancement)
{
    auto target = Uniform(3, 3, 0xFF101010u);
    auto source = Uniform(3, 3, 0xFF303030u);
    source->GetData()[4] = 0xFF303030u;
    CImageEnhance::BitmapSubstractFrom(target.get(), source.get(), true);
    // The target ends up as source minus target: 0x30 - 0x10 = 0x20.
    EXPECT_EQ(target->GetData()[4], 0xFF202020u);
    EXPECT_EQ(target->GetData()[0], 0xFF303030u); // border: the source pixel

    auto thin = Uniform(1, 4, 0xFF000000u);
    auto src = Uniform(1, 4, 0xFF123456u);
    CImageEnhance::BitmapSubstractFrom(thin.get(), src.get(), false);
    // At a width of 1 each pixel is border, so the source is taken over throughout.
    EXPECT_EQ(thin->GetData()[2], 0xFF123456u);

    auto flat = Uniform(5, 5, 0xFF606060u);
    CImageEnhance::ApplyEdgeEnhance1(flat.get());
    EXPECT_EQ(At(*flat, 2, 2), 0xFF606060u); // no edges: nothing subtracted
}
