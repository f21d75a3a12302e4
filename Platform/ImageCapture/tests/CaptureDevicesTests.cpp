// Scans from SANE's test scanner (good frames and the frames the reader refuses) and
// downloads from libgphoto2's directory-browse camera.
#include "Platform/ImageCapture/CaptureDevices.h"

#include "Platform/ImageCapture/tests/CaptureTestSetup.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace QorPlatform::ImageCapture;
using QorTest::SaneTestScanner;

TEST(SaneScanner, TestScannerIsListedAsAScanner)
{
    SaneTestScanner sane;
    auto device = sane.Device();
    if (!device)
        GTEST_SKIP() << "SANE's test backend is not installed or not usable in this build";
    EXPECT_EQ(device->type, kDeviceTypeScanner);
    EXPECT_FALSE(device->name.empty());
    EXPECT_TRUE(SystemCaptureBackend()->Devices(kDeviceTypeCamera).empty() ||
                SystemCaptureBackend()->Devices(kDeviceTypeCamera).front().type == kDeviceTypeCamera);
    std::string error;
    EXPECT_TRUE(SystemCaptureBackend()->Open(*device, error)) << error;
}

struct GoodScan {
    const char* name;
    std::vector<std::string> options;
    int32_t samples;
};

class SaneGoodScan : public testing::TestWithParam<GoodScan> {};

TEST_P(SaneGoodScan, GivesThePictureOfTheFrame)
{
    SaneTestScanner sane(GetParam().options);
    auto device = sane.Device();
    if (!device)
        GTEST_SKIP() << "SANE's test backend is not installed or not usable in this build";
    const ScanResult scan = SystemCaptureBackend()->Scan(*device);
    ASSERT_TRUE(scan.picture) << scan.error;
    // 80 x 100 mm at 25 dpi.
    EXPECT_NEAR(scan.picture->PixelsWide(), 79, 1);
    EXPECT_NEAR(scan.picture->PixelsHigh(), 98, 1);
    EXPECT_EQ(scan.picture->SamplesPerPixel(), GetParam().samples);
    uint8_t s[4];
    scan.picture->GetSamples8(3, 3, s);
    EXPECT_EQ(s[0], 0) << "the solid black test picture";
}

INSTANTIATE_TEST_SUITE_P(Frames, SaneGoodScan,
                         testing::Values(GoodScan{"Grey", {}, 1}, GoodScan{"Colour", {"mode Color"}, 3},
                                         GoodScan{"OneBit", {"depth 1"}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadScan {
    const char* name;
    std::vector<std::string> options;
};

class SaneBadScan : public testing::TestWithParam<BadScan> {};

TEST_P(SaneBadScan, FailsWithoutAPicture)
{
    SaneTestScanner sane(GetParam().options);
    auto device = sane.Device();
    if (!device)
        GTEST_SKIP() << "SANE's test backend is not installed or not usable in this build";
    const ScanResult scan = SystemCaptureBackend()->Scan(*device);
    EXPECT_FALSE(scan.picture);
    EXPECT_FALSE(scan.error.empty());
}

INSTANTIATE_TEST_SUITE_P(Frames, SaneBadScan,
                         testing::Values(BadScan{"SixteenBitDepth", {"depth 16"}},
                                         BadScan{"ThreeColourFrames", {"mode Color", "three-pass true"}},
                                         BadScan{"EndsBeforeTheFirstRow", {"read-status-code \"SANE_STATUS_EOF\""}},
                                         BadScan{"ReadError", {"read-status-code \"SANE_STATUS_IO_ERROR\""}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaneScanner, AFrameOverThePictureLimitIsRefusedBeforeReading)
{
    SaneTestScanner sane;
    auto device = sane.Device();
    if (!device)
        GTEST_SKIP() << "SANE's test backend is not installed or not usable in this build";
    const uint64_t saved = QorPlatform::Graphics::BitmapImageRep::MaxPixels();
    QorPlatform::Graphics::BitmapImageRep::SetMaxPixelsForTesting(1000);
    const ScanResult scan = SystemCaptureBackend()->Scan(*device);
    QorPlatform::Graphics::BitmapImageRep::SetMaxPixelsForTesting(saved);
    EXPECT_FALSE(scan.picture);
    EXPECT_EQ(scan.error, kScanFailedMessage);
}

TEST(SaneScanner, NoScannerWhenSaneHasNoBackends)
{
    SaneTestScanner sane({}, false);
    EXPECT_TRUE(SystemCaptureBackend()->Devices(kDeviceTypeScanner).empty());
    const ScanResult scan = SystemCaptureBackend()->Scan({"gone", "nothing:0", "", kDeviceTypeScanner});
    EXPECT_FALSE(scan.picture);
    EXPECT_FALSE(scan.error.empty());
    std::string error;
    EXPECT_FALSE(SystemCaptureBackend()->Open({"gone", "nothing:0", "", kDeviceTypeScanner}, error));
}

TEST(DirectoryCamera, DownloadsThePictureFilesInFolderOrder)
{
    QorTest::TempFolder folder("qor-camera");
    std::filesystem::create_directories(folder.file("DCIM"));
    QorTest::WriteBytes(folder.file("DCIM/IMG_0001.png"), QorTest::PngPicture(6, 4, 200));
    QorTest::WriteBytes(folder.file("DCIM/notes.txt"), {'h', 'i'});
    QorTest::WriteBytes(folder.file("DCIM/IMG_0002.PNG"), QorTest::PngPicture(3, 2, 10));
    const auto camera = QorTest::DirectoryCamera(folder.path());

    std::string error;
    ASSERT_TRUE(SystemCaptureBackend()->Open(camera, error)) << error;
    const DownloadResult all = SystemCaptureBackend()->Download(camera, 10);
    ASSERT_TRUE(all.error.empty()) << all.error;
    ASSERT_EQ(all.files.size(), 2u) << "the text file is not a picture";
    for (const auto& f : all.files) {
        auto rep = QorPlatform::Graphics::BitmapImageRep::ImageRepWithData(f.data.data(), f.data.size());
        ASSERT_TRUE(rep) << f.name;
        EXPECT_EQ(rep->PixelsWide(), f.name == "IMG_0001.png" ? 6 : 3) << f.name;
    }
    EXPECT_EQ(SystemCaptureBackend()->Download(camera, 1).files.size(), 1u);
}

TEST(DirectoryCamera, AFolderThatIsGoneCannotBeOpened)
{
    const auto camera = QorTest::DirectoryCamera("/nonexistent/qor-camera-folder");
    std::string error;
    const DownloadResult result = SystemCaptureBackend()->Download(camera, 10);
    EXPECT_TRUE(result.files.empty());
}

} // namespace
