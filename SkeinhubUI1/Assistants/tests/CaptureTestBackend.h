#pragma once
// Cameras and scanners of the test's own for the device browser: the devices it lists,
// the scan and the camera files they give, and an error for opening a session.
#include "SkeinhubUI1/Assistants/ImageCapture/QorDeviceBrowser.h"

#include "Platform/Foundation/Dispatch.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace CaptureTests {

namespace IC = QorPlatform::ImageCapture;

// Set by the test on the main thread while the browser lists devices on a worker.
class DeviceList {
public:
    DeviceList& operator=(std::vector<IC::CaptureDevice> devices)
    {
        std::lock_guard lock(m_mutex);
        m_devices = std::move(devices);
        return *this;
    }
    void clear() { *this = std::vector<IC::CaptureDevice>{}; }
    std::vector<IC::CaptureDevice> Copy() const
    {
        std::lock_guard lock(m_mutex);
        return m_devices;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<IC::CaptureDevice> m_devices;
};

class FakeBackend : public IC::ICaptureBackend {
public:
    DeviceList devices;
    std::string openError;
    IC::ScanResult scan;
    IC::DownloadResult download;

    std::vector<IC::CaptureDevice> Devices(uint32_t mask) override
    {
        std::vector<IC::CaptureDevice> out;
        for (const auto& d : devices.Copy())
            if (d.type & mask)
                out.push_back(d);
        return out;
    }
    bool Open(const IC::CaptureDevice&, std::string& error) override
    {
        error = openError;
        return openError.empty();
    }
    IC::ScanResult Scan(const IC::CaptureDevice&) override { return scan; }
    IC::DownloadResult Download(const IC::CaptureDevice&, std::size_t maxFiles) override
    {
        auto d = download;
        if (d.files.size() > maxFiles)
            d.files.resize(maxFiles);
        return d;
    }
};

// The browser uses the backend for the guard's life. Pages that load their view make
// the image-capture controller, which lists devices: without a fake one, SANE would probe
// every backend and keep the system's configuration for the rest of the process.
class BackendInUse {
public:
    explicit BackendInUse(std::shared_ptr<IC::ICaptureBackend> backend) { QorDeviceBrowser::SetBackendForTesting(std::move(backend)); }
    ~BackendInUse()
    {
        // No listing may still run on a worker when the program ends.
        QorPlatform::Foundation::RunMainLoopUntil([] { return !QorDeviceBrowser::getDeviceBrowser()->isListing(); },
                                                  std::chrono::seconds(20));
        QorDeviceBrowser::SetBackendForTesting(nullptr);
    }
    BackendInUse(const BackendInUse&) = delete;
    BackendInUse& operator=(const BackendInUse&) = delete;
};

inline IC::CaptureDevice Camera(const std::string& name) { return {name, "usb:" + name, "Model", IC::kDeviceTypeCamera}; }
inline IC::CaptureDevice Scanner(const std::string& name) { return {name, "fake:" + name, "", IC::kDeviceTypeScanner}; }

} // namespace CaptureTests
