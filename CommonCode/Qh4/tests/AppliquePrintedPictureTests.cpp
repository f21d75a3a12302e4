/*
 * Checks that a picture, given as bytes or as a file path, turns applique data into a picture
 * applique, and that unusable input is refused without changing the record. The pictures are
 * encoded on the spot from a tiny bitmap, and files go to a temporary folder shared by the tests.
 */
#include "Graphics/OSX/ImageIO.h"
#include "Qh4/Emb/AppliqueData.h"
#include "Platform/Foundation/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace QorSoftware;
using namespace QorSoftware::Qh4;

namespace {
// Two pixels of four bytes each, so a row takes the 8 bytes passed to the encoders.
const uint8_t kPixels[8] = {0, 0, 255, 255, 0, 255, 0, 255}; // 2 x 1

std::vector<uint8_t> Png() { return Graphics::MakeImageIO()->EncodedPngBytesFromARGB(2, 1, kPixels, 8, false, {}); }

std::filesystem::path Write(const std::string& name, const std::vector<uint8_t>& bytes)
{
    // Static, so the folder is created at the first call and shared by later ones until the
    // program ends.
    static const QorTest::TempFolder folder("qh4_applique");
    const auto path = folder.file(name);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before its path is returned.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    return path;
}
} // namespace

TEST(AppliquePrintedPicture, PngBytesAndFilesBecomePictureAppliques)
{
    AppliqueData fromBytes;
    ASSERT_TRUE(SetAppliqueDataToPrintedApplique(fromBytes, Png()));
    EXPECT_EQ(fromBytes.type, AppliqueType::PictureApplique);
    EXPECT_EQ(fromBytes.imageType, AppliqueData::ImageType::Png);
    // No size was passed in; 2 by 1 has to come from the PNG itself.
    EXPECT_EQ(fromBytes.renderingSize, (CommonTypes::SizeF{2, 1}));
    // The encoded bytes are kept as given. The comparison relies on the encoder producing the same
    // bytes at each call.
    EXPECT_EQ(*fromBytes.imageData, Png());

    const auto path = Write("picture.png", Png());
    AppliqueData fromFile;
    EXPECT_TRUE(SetAppliqueDataToPrintedApplique(fromFile, path.wstring()));
    EXPECT_EQ(fromFile.imageData->size(), Png().size());
    std::filesystem::remove(path);
}

TEST(AppliquePrintedPicture, UnreadableOrOtherPicturesChangeNothing)
{
    // An intact picture in another format, so its refusal is about the format and not about
    // damage. The ASSERT below makes sure it exists before it is dereferenced.
    const auto tiff = Graphics::MakeImageIO()->EncodedTiffBytesFromPixelData(
        2, 1, Graphics::ePixelData_RGBA_Straight, kPixels, 8, {});
    ASSERT_TRUE(tiff.has_value());
    const auto empty = Write("empty.png", {});
    const auto garbage = Write("garbage.png", {1, 2, 3, 4});
    // One record goes through all five refusals, so the checks at the end catch a change made by
    // any of them.
    AppliqueData a;
    EXPECT_FALSE(SetAppliqueDataToPrintedApplique(a, *tiff));
    EXPECT_FALSE(SetAppliqueDataToPrintedApplique(a, std::vector<uint8_t>{}));
    EXPECT_FALSE(SetAppliqueDataToPrintedApplique(a, std::wstring(L"/no/such/picture.png")));
    EXPECT_FALSE(SetAppliqueDataToPrintedApplique(a, empty.wstring()));
    EXPECT_FALSE(SetAppliqueDataToPrintedApplique(a, garbage.wstring()));
    EXPECT_EQ(a.type, AppliqueType::QuickApplique);
    EXPECT_FALSE(a.imageData);
    std::filesystem::remove(empty);
    std::filesystem::remove(garbage);
}
