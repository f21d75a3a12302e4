#include "Platform/AppKit/NamedImages.h"
#include "Platform/Foundation/tests/TempFolder.h"
#include "Platform/Graphics/BitmapImageRep.h"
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

    auto small = ImageCopyOfSize(*gear, {8, 8});
    EXPECT_EQ(small->Size().height, 8);
    EXPECT_EQ(gear->Size().height, 16);
    SetImageName(small, "MadeHere");
    EXPECT_EQ(ImageNamed("MadeHere"), small);
    SetImageName(nullptr, "MadeHere");
    EXPECT_EQ(ImageNamed("MadeHere"), nullptr);
}

} // namespace
