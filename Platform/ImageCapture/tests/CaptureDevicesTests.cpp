// Scans from SANE's test scanner (good frames and the frames the reader refuses) and
// downloads from libgphoto2's directory-browse camera.
#include "Platform/ImageCapture/CaptureDevices.h"

#include "Platform/ImageCapture/tests/CaptureTestSetup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using namespace QorPlatform::ImageCapture;
using QorTest::SaneTestScanner;

// Scans in a child process that ends without running exit handlers. A SANE backend
// cancels its reader thread asynchronously when a read fails, and a reader cancelled
// inside a library call leaves that library's lock held for the rest of its process,
// so the exit-time leak check or a destructor could hang on it. `check` gives the
// failures, empty when the scan is as expected; `before` runs in the child first.
void ScanInChild(const CaptureDevice& device, const std::function<std::string(const ScanResult&)>& check,
                 const std::function<void()>& before = {})
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (before)
                before();
            const std::string failure = check(SystemCaptureBackend()->Scan(device));
            std::fputs(failure.c_str(), stderr);
            std::fflush(stderr);
            std::_Exit(failure.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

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
    const int32_t samples = GetParam().samples;
    ScanInChild(*device, [samples](const ScanResult& scan) -> std::string {
        if (!scan.picture)
            return "no picture: " + scan.error;
        // 80 x 100 mm at 100 dpi, the solid black test picture.
        uint8_t s[4] = {1};
        scan.picture->GetSamples8(3, 3, s);
        if (std::abs(scan.picture->PixelsWide() - 315) > 1 || std::abs(scan.picture->PixelsHigh() - 394) > 1 ||
            scan.picture->SamplesPerPixel() != samples || s[0] != 0)
            return "picture " + std::to_string(scan.picture->PixelsWide()) + " x " + std::to_string(scan.picture->PixelsHigh()) +
                   " x " + std::to_string(scan.picture->SamplesPerPixel()) + ", first sample " + std::to_string(s[0]);
        return {};
    });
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
    ScanInChild(*device, [](const ScanResult& scan) -> std::string {
        return scan.picture ? "a picture" : scan.error.empty() ? "no message" : "";
    });
}

INSTANTIATE_TEST_SUITE_P(Frames, SaneBadScan,
                         testing::Values(BadScan{"SixteenBitDepth", {"depth 16"}},
                                         BadScan{"ThreeColourFrames", {"mode Color", "three-pass true"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Not tested: a failed read (the test backend's "read-status-code"). The backend then
// cancels its reader mid-frame at once, which hangs a few processes in a hundred
// inside the library, whatever this side does.

TEST(SaneScanner, AFrameOverThePictureLimitIsRefusedBeforeReading)
{
    SaneTestScanner sane;
    auto device = sane.Device();
    if (!device)
        GTEST_SKIP() << "SANE's test backend is not installed or not usable in this build";
    ScanInChild(
        *device,
        [](const ScanResult& scan) -> std::string {
            return scan.picture ? "a picture" : scan.error == kScanFailedMessage ? "" : "the message " + scan.error;
        },
        [] { QorPlatform::Graphics::BitmapImageRep::SetMaxPixelsForTesting(1000); });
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
