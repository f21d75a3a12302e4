// The outline picture and its thickened forms, made once and extended pass by pass.
#include "SkeinhubUI1/Assistants/OutlineFinder/OutlineImageFinder.h"

#include <gtest/gtest.h>

#include <vector>

using QorSoftware::COutlineImageFinder;
using QorSoftware::Graphics::CColourMap32bit;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFF0000FFu;

// A white picture with a red square in the middle, small enough that a few dilation
// passes still change it.
std::unique_ptr<CColourMap32bit> Square(uint32_t outside = kWhite)
{
    auto p = std::make_unique<CColourMap32bit>(60, 60);
    p->Fill(outside);
    for (uint32_t y = 25; y < 35; ++y)
        for (uint32_t x = 25; x < 35; ++x)
            p->GetData()[y * 60 + x] = kRed;
    return p;
}

std::vector<uint32_t> Pixels(const CColourMap32bit& p)
{
    const auto s = p.GetSize();
    return std::vector<uint32_t>(p.GetData(), p.GetData() + size_t(s.width) * size_t(s.height));
}

std::vector<uint32_t> FreshExpansion(int n)
{
    COutlineImageFinder finder;
    const auto source = Square();
    finder.SetSourceImage(source.get());
    return Pixels(*finder.GetExpandedImage(n));
}

} // namespace

TEST(OutlineImageFinder, WithoutSourceEveryPictureIsEmpty)
{
    COutlineImageFinder finder;
    EXPECT_EQ(finder.GetSourceImage(), nullptr);
    EXPECT_EQ(finder.GetOutlinedImage(), nullptr);
    EXPECT_EQ(finder.GetExpandedImage(3), nullptr);
    EXPECT_EQ(finder.GetExpandCount(), 0);
    finder.SetSourceImage(nullptr);
    EXPECT_EQ(finder.GetOutlinedImage(), nullptr);
}

TEST(OutlineImageFinder, OutlineIsMadeOnceAndDiffersFromThePicture)
{
    COutlineImageFinder finder;
    const auto source = Square();
    finder.SetSourceImage(source.get());
    const auto outline = finder.GetOutlinedImage();
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(finder.GetOutlinedImage(), outline);
    EXPECT_NE(Pixels(*outline), Pixels(*source));
    // The source copy is private: changing the caller's picture changes nothing.
    source->Fill(0xFF000000u);
    EXPECT_NE(Pixels(*finder.GetSourceImage()), Pixels(*source));
}

TEST(OutlineImageFinder, PassCountingExtendsOrRebuilds)
{
    const auto two = FreshExpansion(2), three = FreshExpansion(3), five = FreshExpansion(5);
    ASSERT_NE(three, five); // the passes still change the picture at this size
    ASSERT_NE(two, three);

    COutlineImageFinder finder;
    const auto source = Square();
    finder.SetSourceImage(source.get());
    const auto afterThree = finder.GetExpandedImage(3);
    EXPECT_EQ(Pixels(*afterThree), three);
    const auto afterFive = finder.GetExpandedImage(5);
    // Two more passes on top of three, and the picture handed out before is untouched.
    EXPECT_EQ(Pixels(*afterFive), five);
    EXPECT_EQ(Pixels(*afterThree), three);
    EXPECT_EQ(finder.GetExpandCount(), 5);
    // The same count again is the same shared picture.
    EXPECT_EQ(finder.GetExpandedImage(5), afterFive);
    // A smaller count starts again from the outline.
    EXPECT_EQ(Pixels(*finder.GetExpandedImage(2)), two);
    EXPECT_EQ(finder.GetExpandCount(), 2);
    // None or fewer: the outline itself, as a copy.
    const auto zero = finder.GetExpandedImage(0);
    EXPECT_EQ(Pixels(*zero), Pixels(*finder.GetOutlinedImage()));
    EXPECT_NE(zero, finder.GetOutlinedImage());
    EXPECT_EQ(finder.GetExpandCount(), 0);
}

TEST(OutlineImageFinder, NewSourceStartsAgain)
{
    COutlineImageFinder finder;
    const auto source = Square();
    finder.SetSourceImage(source.get());
    const auto first = finder.GetExpandedImage(4);
    finder.SetSourceImage(source.get());
    EXPECT_EQ(finder.GetExpandCount(), 0);
    const auto again = finder.GetExpandedImage(4);
    EXPECT_NE(again, first);
    EXPECT_EQ(Pixels(*again), Pixels(*first));
}

TEST(OutlineImageFinder, TransparentAreasAreOutlinedOverWhite)
{
    COutlineImageFinder overWhite, overClear;
    const auto white = Square(kWhite), clear = Square(0x00000000u);
    overWhite.SetSourceImage(white.get());
    overClear.SetSourceImage(clear.get());
    EXPECT_EQ(Pixels(*overClear.GetOutlinedImage()), Pixels(*overWhite.GetOutlinedImage()));
}
