#pragma once
// Cameras and scanners connected to the computer: scanners through SANE, cameras through
// libgphoto2. Every call blocks (run scans and downloads on a worker); each library is
// used by one call at a time.
#include "Platform/Graphics/BitmapImageRep.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::ImageCapture {

// Device type bits, and the mask of the kinds at every location.
inline constexpr uint32_t kDeviceTypeCamera = 0x1;
inline constexpr uint32_t kDeviceTypeScanner = 0x2;
inline constexpr uint32_t kDeviceTypeMaskAll = 0xFF03;

// Camera files larger than this are not downloaded.
inline constexpr uint64_t kMaxCameraFileBytes = 256ull << 20;

struct CaptureDevice {
    std::string name;       // what the user sees
    std::string identifier; // SANE device name, or the camera's port
    std::string model;      // camera model for libgphoto2 (empty for scanners)
    uint32_t type = 0;
    bool operator==(const CaptureDevice&) const = default;
};

struct ScanResult {
    std::shared_ptr<Graphics::BitmapImageRep> picture; // null on failure
    std::string error;
};

struct CameraFile {
    std::string name;
    std::vector<uint8_t> data;
};

struct DownloadResult {
    std::vector<CameraFile> files;
    std::string error; // empty on success
};

// What the image-capture classes call; tests install their own.
class ICaptureBackend {
public:
    virtual ~ICaptureBackend() = default;
    // The devices whose type shares a bit with the mask, scanners after cameras.
    virtual std::vector<CaptureDevice> Devices(uint32_t typeMask) = 0;
    // Whether the device can be reached now; false with the reason in error.
    virtual bool Open(const CaptureDevice& device, std::string& error) = 0;
    virtual ScanResult Scan(const CaptureDevice& device) = 0;
    // Up to maxFiles picture files of the camera, in the camera's order.
    virtual DownloadResult Download(const CaptureDevice& device, std::size_t maxFiles) = 0;
};

// SANE and libgphoto2.
std::shared_ptr<ICaptureBackend> SystemCaptureBackend();

// The scan message for a frame the reader cannot take.
inline constexpr const char* kScanFailedMessage = "The scanner sent a picture that cannot be read.";

} // namespace QorPlatform::ImageCapture
