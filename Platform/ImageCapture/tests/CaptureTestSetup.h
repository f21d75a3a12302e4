#pragma once
// Devices for tests: SANE's "test" scanner configured in a temporary folder (SANE reads
// SANE_CONFIG_DIR at each use), and libgphoto2's directory-browse camera over a folder of
// picture files.
#include "Platform/Foundation/tests/TempFolder.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/ImageCapture/CaptureDevices.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace QorTest {

// SANE keeps the first SANE_CONFIG_DIR it sees for the whole process, so every test
// writes its configuration into one folder made on first use.
inline const std::filesystem::path& SaneConfigFolder()
{
    static TempFolder folder("qor-sane");
    static const bool set = [] {
        // The test backend's reader thread may still hold its buffer when a scan is
        // cancelled; kept loaded, the leak checker can name (and pass over) it.
        for (const char* dir : {"/usr/lib/x86_64-linux-gnu/sane", "/usr/lib/aarch64-linux-gnu/sane", "/usr/lib/sane", "/usr/lib64/sane"})
            if (::dlopen((std::string(dir) + "/libsane-test.so.1").c_str(), RTLD_NOW | RTLD_LOCAL))
                break;
        // Without a trailing colon SANE reads no other folder.
        return ::setenv("SANE_CONFIG_DIR", folder.path().c_str(), 1) == 0;
    }();
    (void)set;
    return folder.path();
}

class SaneTestScanner {
public:
    // Lines of test.conf ("mode Color", "depth 16", ...) after one device of 8-bit grey;
    // withBackend false leaves SANE without backends.
    explicit SaneTestScanner(const std::vector<std::string>& options = {}, bool withBackend = true)
    {
        const auto& folder = SaneConfigFolder();
        std::ofstream(folder / "dll.conf") << (withBackend ? "test\n" : "\n");
        std::ofstream conf(folder / "test.conf");
        // Frames larger than a pipe's buffer, so a reader cancelled mid-frame is
        // blocked on its pipe; the first data is waited for on the select descriptor.
        conf << "number_of_devices 1\nmode Gray\ndepth 8\nresolution 100\nselect-fd true\n";
        for (const auto& o : options)
            conf << o << "\n";
    }

    // The test scanner, or nothing when SANE's test backend is not installed. Under
    // ThreadSanitizer nothing either: the backend's forked reader can hang in a child of
    // the instrumented process, so scans are tested by the other builds.
    std::optional<QorPlatform::ImageCapture::CaptureDevice> Device() const
    {
#if defined(__SANITIZE_THREAD__)
        return std::nullopt;
#endif
        for (auto& d : QorPlatform::ImageCapture::SystemCaptureBackend()->Devices(QorPlatform::ImageCapture::kDeviceTypeScanner))
            if (d.identifier.rfind("test", 0) == 0)
                return d;
        return std::nullopt;
    }
};

// A folder the directory-browse camera shows.
inline QorPlatform::ImageCapture::CaptureDevice DirectoryCamera(const std::filesystem::path& folder)
{
    return {"Folder Camera", "disk:" + folder.string(), "Directory Browse", QorPlatform::ImageCapture::kDeviceTypeCamera};
}

// A small RGB picture as PNG bytes.
inline std::vector<uint8_t> PngPicture(int32_t width, int32_t height, uint8_t red)
{
    using namespace QorPlatform::Graphics;
    auto rep = BitmapImageRep::Create(width, height, 8, 3, false, false, ColorSpaceName::DeviceRGB, 0, 0, 0);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = rep->BitmapData() + y * rep->BytesPerRow() + x * 3;
            p[0] = red;
            p[1] = uint8_t(x);
            p[2] = uint8_t(y);
        }
    return rep->RepresentationUsingType(BitmapFileType::Png, {});
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace QorTest
