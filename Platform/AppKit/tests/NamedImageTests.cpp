/*
 * Checks that pictures are found by name, whether read from a folder, built in or named by code,
 * and that template pictures can be tinted. The first test writes its files, gives their folder to
 * the lookup and then compares pointers to see that a repeated request yields the same object. The
 * second takes a built-in template, tints it and reads the pixels of the result.
 */
#include "Platform/AppKit/NamedImages.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/Image.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace QorPlatform;
using namespace QorPlatform::AppKit;

namespace {

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(NamedImages, RegisteredShippedAndDrawnPicturesAreFoundAndKept)
{
    QorTest::TempFolder folder{"qor-named-images"};
    auto rep = Graphics::BitmapImageRep::Create(3, 2, 8, 4, true, false, Graphics::ColorSpaceName::SRGB, 0, 0, 0);
    WriteBytes(folder.path().string() + "/ShippedTemplate.png", rep->RepresentationUsingType(Graphics::BitmapFileType::Png, {}));
    // The file begins like a PNG but holds no picture, so it is found by name and still gives
    // null, the same answer as for a missing file.
    WriteBytes(folder.path().string() + "/Broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
    AddNamedImageFolder(folder.path().string());

    EXPECT_EQ(ImageNamed("NoSuchPicture"), nullptr);
    EXPECT_EQ(ImageNamed("Broken"), nullptr);
    EXPECT_EQ(ImageNamed(""), nullptr);
    EXPECT_EQ(ImageNamed("../ShippedTemplate"), nullptr);
    auto shipped = ImageNamed("ShippedTemplate");
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(shipped->Size().width, 3);
    EXPECT_EQ(ImageNamed("ShippedTemplate"), shipped);

    auto gear = ImageNamed(kImageNameActionTemplate);
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(gear->Size().width, 16);
    EXPECT_EQ(ImageNamed(kImageNameActionTemplate), gear);

    // ImageNamed hands out one shared object, so resizing has to work on a copy: the gear stays 16
    // high.
    auto small = ImageCopyOfSize(*gear, {8, 8});
    EXPECT_EQ(small->Size().height, 8);
    EXPECT_EQ(gear->Size().height, 16);
    SetImageName(small, "MadeHere");
    EXPECT_EQ(ImageNamed("MadeHere"), small);
    // Setting a null image takes the name out again.
    SetImageName(nullptr, "MadeHere");
    EXPECT_EQ(ImageNamed("MadeHere"), nullptr);
}

TEST(NamedImages, ATemplateIsDrawnInTheColourAskedForWithItsAlphaKept)
{
    auto gear = ImageNamed(kImageNameActionTemplate);
    ASSERT_NE(gear, nullptr);
    EXPECT_TRUE(IsTemplateImage(*gear));
    // The copy has the same size but loses the template mark, which has to be set anew.
    auto plain = ImageCopyOfSize(*gear, {16, 16});
    EXPECT_FALSE(IsTemplateImage(*plain));
    SetImageTemplate(plain, true);
    EXPECT_TRUE(IsTemplateImage(*plain));

    const Graphics::Color label{0.9, 0.2, 0.1, 1};
    auto tinted = TintedTemplateImage(gear, label);
    ASSERT_NE(tinted, nullptr);
    // One tinted picture is kept for each pairing of image and colour, so another colour gives
    // another object.
    EXPECT_EQ(TintedTemplateImage(gear, label), tinted) << "made once";
    EXPECT_NE(TintedTemplateImage(gear, Graphics::Color{1, 1, 1, 1}), tinted);
    const auto* rep = dynamic_cast<const Graphics::BitmapImageRep*>(tinted->BestRepresentation());
    ASSERT_NE(rep, nullptr);
    // The gear's body at the middle of its ring is opaque in the colour; its hole is clear.
    const int wide = rep->PixelsWide();
    // Row and column are both taken from the width, which relies on a square picture. If it is 16
    // pixels wide, this is row 8, column 12, at 4 bytes a pixel.
    const uint8_t* ring = rep->BitmapData() + std::size_t(wide / 2) * std::size_t(rep->BytesPerRow()) + std::size_t(wide / 2 + wide / 4) * 4;
    EXPECT_EQ(ring[3], 255);
    // The colour parts are scaled to 255 and rounded: 0.9 gives 229.5 and so 230, 0.2 gives 51,
    // and 0.1 gives 25.5 and so 26.
    EXPECT_EQ(ring[0], 230);
    EXPECT_EQ(ring[1], 51);
    EXPECT_EQ(ring[2], 26);
    const uint8_t* hole = rep->BitmapData() + std::size_t(wide / 2) * std::size_t(rep->BytesPerRow()) + std::size_t(wide / 2) * 4;
    EXPECT_EQ(hole[3], 0);
}

} // namespace
