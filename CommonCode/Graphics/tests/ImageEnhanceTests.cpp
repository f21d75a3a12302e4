/*
 * Pins the results of the picture corrections to exact words on tiny pictures, most of them
 * uniform, so that the expected value can be worked out by hand. Each test builds a picture,
 * changes single pixels through GetData, runs one correction in place and reads words back. The
 * cases sit at the limits: neutral parameters, thresholds 0 and 255, a uniform picture, an empty
 * selection and sharpness beyond its range.
 */
#include "Graphics/ImageEnhance.h"
#include "Graphics/tests/Pictures.h"

#include <gtest/gtest.h>

using namespace QorSoftware;
using namespace QorSoftware::Graphics;
using Testing::Uniform;

namespace {


} // namespace

TEST(ImageEnhance, NeutralParametersLeaveThePictureBitForBit)
{
    auto pic = Uniform(3, 3, 0x80123456u);
    // A clear pixel that still carries colour: a trip through premultiplied values would lose it,
    // so a neutral call has to leave the words alone.
    pic->GetData()[4] = 0x00ABCDEFu;
    auto copy = pic->Clone();
    CImageEnhance::ProcessImage(pic.get(), {});
    EXPECT_TRUE(std::equal(pic->GetData(), pic->GetData() + 9, copy->GetData()));
}

TEST(ImageEnhance, GammaContrastAndGrey)
{
    auto pic = Uniform(1, 3, 0xFF808080u);
    pic->GetData()[1] = 0xFF000000u;
    pic->GetData()[2] = 0xFFFFFFFFu;
    CImageEnhance::ImageEnhanceParams p;
    p.gamma = 2;
    CImageEnhance::ProcessImage(pic.get(), p);
    EXPECT_EQ(pic->GetData()[0], 0xFF404040u); // 255 x (128/255)^2 = 64.25
    EXPECT_EQ(pic->GetData()[1], 0xFF000000u);
    EXPECT_EQ(pic->GetData()[2], 0xFFFFFFFFu);

    auto flat = Uniform(2, 1, 0xFF0A64C8u);
    CImageEnhance::ImageEnhanceParams c;
    c.contrast = -100;
    ApplyColourCorrection(*flat, c);
    EXPECT_EQ(flat->GetData()[0], 0xFF808080u); // everything to 127.5, rounded

    auto red = Uniform(1, 1, 0xFF0000FFu);
    CImageEnhance::MakeGrayscaleBitmap(red.get());
    // 0x4F is 79, about 31 % of 255, where a plain average of the three channels would give 85.
    EXPECT_EQ(red->GetData()[0], 0xFF4F4F4Fu);
}

TEST(ImageEnhance, MonochromeThresholds)
{
    auto pic = Uniform(2, 1, 0xFFFFFFFFu);
    pic->GetData()[1] = 0x00000000u; // transparent black becomes opaque black
    // White needs a value above the threshold: at 255 even white turns black, while at 0 a grey of
    // 1 turns white and 0 stays black.
    CImageEnhance::MakeMonochromeBitmap(pic.get(), 255);
    EXPECT_EQ(pic->GetData()[0], 0xFF000000u);
    EXPECT_EQ(pic->GetData()[1], 0xFF000000u);
    auto grey = Uniform(2, 1, 0xFF010101u);
    grey->GetData()[1] = 0xFF000000u;
    CImageEnhance::MakeMonochromeBitmap(grey.get(), 0);
    EXPECT_EQ(grey->GetData()[0], 0xFFFFFFFFu);
    EXPECT_EQ(grey->GetData()[1], 0xFF000000u);
}

TEST(ImageEnhance, AutoColourStretchesAndLeavesFullRangesAlone)
{
    auto uniform = Uniform(10, 10, 0xFF646464u);
    // The grey is 100, so the range becomes 99 to 101 and 100 lands in its middle: 255 x 1/2 =
    // 127.5, rounded to 128. Widening the range avoids a division by zero.
    CImageEnhance::ApplyAutoColour(*uniform, nullopt, true);
    EXPECT_EQ(uniform->GetData()[0], 0xFF808080u); // low v - 1, high v + 1

    auto full = Uniform(10, 10, 0xFF000000u);
    for (int i = 50; i < 100; ++i)
        full->GetData()[i] = 0xFFFFFFFFu;
    // Black and white already span the full range, so this grey must come out as it went in.
    full->GetData()[7] = 0xFF404040u;
    CImageEnhance::ApplyAutoColour(*full, nullopt, false);
    EXPECT_EQ(full->GetData()[7], 0xFF404040u);

    auto masked = Uniform(10, 10, 0xFF646464u);
    CImageEnhance::ApplyAutoColour(*masked, EffectMask{std::vector<uint8_t>(100, 0), 255}, true);
    EXPECT_EQ(masked->GetData()[0], 0xFF646464u); // no pixel selected
}

TEST(ImageEnhance, ColorizeTintsAndKeepsTransparentPremultipliedPixelsBlack)
{
    auto pic = Uniform(2, 1, 0xFFFFFFFFu);
    // With alpha 0 a premultiplied pixel has no room for colour, so the tint must not reach it.
    pic->GetData()[1] = 0x00000000u;
    pic->premultiplied = true;
    CImageEnhance::Colorize(*pic, 0x0000FF, 0.0f, 1.0f); // solid red
    EXPECT_EQ(pic->GetData()[0], 0xFF0000FFu);
    EXPECT_EQ(pic->GetData()[1], 0x00000000u);
}

TEST(ImageEnhance, SharpnessIsClampedSoTheDivisorStaysPositive)
{
    const CConvMatrix at100 = CImageEnhance::SharpnessKernel(100);
    EXPECT_EQ(at100.weights[4], 12);
    EXPECT_EQ(at100.divisor, 4);
    const CConvMatrix beyond = CImageEnhance::SharpnessKernel(150);
    EXPECT_EQ(beyond.divisor, 4);
    const CConvMatrix blur = CImageEnhance::SharpnessKernel(-100);
    EXPECT_EQ(blur.weights[4], 1);
    EXPECT_EQ(blur.divisor, 9);
    EXPECT_EQ(CImageEnhance::SharpnessKernel(-1000).divisor, 9);
    // Weights that add up to the divisor keep flat areas at their own level.
    int sum = 0;
    for (int w : CImageEnhance::SharpnessKernel(37).weights)
        sum += w;
    EXPECT_EQ(sum, CImageEnhance::SharpnessKernel(37).divisor);

    auto pic = Uniform(5, 5, 0xFF808080u);
    pic->GetData()[12] = 0xFFFFFFFFu;
    CImageEnhance::ImageEnhanceParams p;
    p.sharpness = 120;
    CImageEnhance::ProcessImage(pic.get(), p);
    // The centre gives (12 x 255 - 2 x 4 x 128) / 4 = 509, which is cut to 255.
    EXPECT_EQ(pic->GetData()[12], 0xFFFFFFFFu);
    // (12 x 128 - 2 x (128 + 255 + 128 + 128)) / 4 = 64: the kernel of sharpness 100.
    EXPECT_EQ(pic->GetData()[11], 0xFF404040u);
}
