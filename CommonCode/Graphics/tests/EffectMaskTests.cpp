/*
 * Runs an image operation on a copy of a picture and checks how mask, opacity and alpha decide
 * what of the result is kept. The operation is handed straight colours even when the source is
 * premultiplied, and the source itself must stay unchanged because the tests share it.
 */
#include "Graphics/EffectMask.h"

#include <gtest/gtest.h>

#include <functional>

using namespace QorSoftware;
using namespace QorSoftware::Graphics;

namespace {

void MakeWhite(CColourMap32bit& image)
{
    EXPECT_FALSE(image.premultiplied);
    uint32_t* px = image.GetData();
    // Alpha is left alone, so a test can tell a changed colour from changed transparency.
    for (int i = 0; i < image.GetSize().width * image.GetSize().height; ++i)
        px[i] = (px[i] & 0xFF000000u) | 0x00FFFFFFu;
}

// Built on first use and shared by the tests, so no test may write to it.
CColourMap32bit* Source()
{
    static CColourMap32bit* image = [] {
        auto* p = new CColourMap32bit(2, 2);
        p->GetData()[0] = 0xFF000000u;
        p->GetData()[1] = 0x00123456u; // transparent
        p->GetData()[2] = 0xFF000000u;
        p->GetData()[3] = 0xFF000000u;
        return p;
    }();
    return image;
}

} // namespace

TEST(EffectMask, WithoutMaskTheOperationShowsEverywhere)
{
    auto out = CreateImageWithEffectApplied(*Source(), nullopt, MakeWhite);
    EXPECT_EQ(out->GetData()[0], 0xFFFFFFFFu);
    EXPECT_EQ(out->GetData()[1], 0x00FFFFFFu);
    EXPECT_EQ(Source()->GetData()[0], 0xFF000000u); // source unchanged
}

TEST(EffectMask, MaskAndOpacityBlendBackTowardsTheSource)
{
    EffectMask mask{{1, 1, 0, 1}, 128};
    auto out = CreateImageWithEffectApplied(*Source(), mask, MakeWhite);
    EXPECT_EQ(out->GetData()[0], 0xFF808080u);  // (255 x 128 + 127 x 0) / 255 = 128
    EXPECT_EQ(out->GetData()[1], 0x00123456u);  // transparent source pixels come back bit for bit
    EXPECT_EQ(out->GetData()[2], 0xFF000000u);  // not selected
    EffectMask none{{0, 0, 0, 0}, 255};
    EXPECT_EQ(CreateImageWithEffectApplied(*Source(), none, MakeWhite)->GetData()[3], 0xFF000000u);
    // Three cells do not fit four pixels: the mask is dropped together with its opacity of 0, and
    // the effect shows in full.
    EffectMask wrongLength{{1, 1, 1}, 0};
    EXPECT_EQ(CreateImageWithEffectApplied(*Source(), wrongLength, MakeWhite)->GetData()[3], 0xFFFFFFFFu);
}

TEST(EffectMask, PremultipliedSourcesComeBackPremultiplied)
{
    CColourMap32bit pm(1, 1);
    // Alpha is 128, so 0x20 becomes 32 x 255 / 128 = 64, which is 0x40, and must return to 0x20
    // afterwards.
    pm.GetData()[0] = 0x80201008u;
    pm.premultiplied = true;
    auto out = CreateImageWithEffectApplied(pm, nullopt, [](CColourMap32bit& straight) {
        EXPECT_EQ(straight.GetData()[0], 0x80402010u);
    });
    EXPECT_TRUE(out->premultiplied);
    EXPECT_EQ(out->GetData()[0], 0x80201008u);
    EXPECT_THROW(CreateImageWithEffectApplied(pm, nullopt, EffectOperation()), std::bad_function_call);
}
