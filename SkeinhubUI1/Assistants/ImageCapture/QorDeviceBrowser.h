#pragma once
// The cameras and scanners the computer can reach, offered with "Photos..." in the
// programs' import-picture submenu (rebuilt each time it opens); the device the pointer
// rests on becomes current, and without one the open panel stands in for the picture taker.
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ImageCapture/CaptureDevices.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::Graphics {
class Image;
}

// One camera or scanner; its delegate hears the session open, close and the device leave.
class QorCaptureDevice : public QorPlatform::Foundation::Object {
    QOR_OBJECT(QorCaptureDevice, QorPlatform::Foundation::Object)
public:
    explicit QorCaptureDevice(QorPlatform::ImageCapture::CaptureDevice info = {}) : m_info(std::move(info)) {}
    const QorPlatform::ImageCapture::CaptureDevice& Info() const { return m_info; }
    const std::string& name() const { return m_info.name; }
    uint32_t type() const { return m_info.type; }
    std::shared_ptr<QorPlatform::Foundation::Object> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<QorPlatform::Foundation::Object>& d) { m_delegate = d; }
    bool hasOpenSession() const { return m_sessionOpen; }
    // The answer reaches the delegate from the main queue ("device:didOpenSessionWithError:"
    // with nil or the error text).
    void requestOpenSession();
    void requestCloseSession();

private:
    QorPlatform::ImageCapture::CaptureDevice m_info;
    std::weak_ptr<QorPlatform::Foundation::Object> m_delegate;
    bool m_sessionOpen = false;
};

class QorDeviceBrowser : public QorPlatform::Foundation::Object {
    QOR_OBJECT(QorDeviceBrowser, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorDeviceBrowser>& c);

    // The process-wide browser, browsing cameras and scanners at every location.
    static std::shared_ptr<QorDeviceBrowser> getDeviceBrowser();
    // Tests list their own devices; null brings SANE and libgphoto2 back. The device list
    // is read again.
    static void SetBackendForTesting(std::shared_ptr<QorPlatform::ImageCapture::ICaptureBackend> backend);
    static std::shared_ptr<QorPlatform::ImageCapture::ICaptureBackend> Backend();
    static std::shared_ptr<QorPlatform::Foundation::Object> getFirstDocument();
    static std::shared_ptr<QorPlatform::AppKit::Menu> findImportImageMenu(long index);

    uint32_t deviceTypeMask() const { return QorPlatform::ImageCapture::kDeviceTypeMaskAll; }
    std::shared_ptr<QorCaptureDevice> getCurrentDevice() const { return m_currentDevice; }
    std::optional<std::string> getSelectedDeviceName() const;
    void setCurrentDevice(std::shared_ptr<QorCaptureDevice> device);
    void unsetCurrentDevice();
    bool selectDeviceByName(const std::optional<std::string>& name);
    void updatePreferredDevice(const std::shared_ptr<QorCaptureDevice>& device);

    const std::vector<std::shared_ptr<QorCaptureDevice>>& getAllDevices() const { return m_devices; }
    std::vector<std::shared_ptr<QorCaptureDevice>> getDevicesOfType(uint32_t mask) const;
    static uint32_t getTypeMask(long kind);
    std::vector<std::string> getDeviceNamesOfType(long kind) const;
    std::vector<std::string> getDeviceNames() const { return getDeviceNamesOfType(0); }
    std::vector<std::string> getCameraNames() const { return getDeviceNamesOfType(1); }
    std::vector<std::string> getScannerNames() const { return getDeviceNamesOfType(2); }

    void setMenuDelegate(std::shared_ptr<QorPlatform::AppKit::Menu> menu, QorPlatform::Foundation::Selector action,
                         const std::shared_ptr<QorPlatform::Foundation::Object>& target);
    static std::shared_ptr<QorPlatform::AppKit::MenuItem>
    addMenuItem(const std::string& title, QorPlatform::AppKit::Menu& menu, QorPlatform::Foundation::Selector action,
                const std::shared_ptr<QorPlatform::Foundation::Object>& target);
    void addDevices(const std::vector<std::string>& names, QorPlatform::AppKit::Menu& menu,
                    const std::shared_ptr<QorPlatform::Foundation::Object>& target);
    static std::shared_ptr<QorPlatform::AppKit::Window> getSheetWindow();

    // The open panel of picture files as a sheet on getSheetWindow; a picture of non-zero
    // width goes to the target's completion (an ImageValue argument).
    void clickPictures(const std::shared_ptr<QorPlatform::Foundation::Object>& target,
                       QorPlatform::Foundation::Selector completion);
    // The panel's end: its picture, or null when it gave none.
    void pictureTakerFinished(const std::shared_ptr<QorPlatform::Graphics::Image>& picture);

    // Reads the device list again: arrivals and departures as the browser delegate calls.
    void refreshDevices();
    // The same on a worker (probing every scanner backend takes seconds), the changes
    // applied on the main queue; one listing at a time.
    void refreshDevicesLater();
    bool isListing() const { return m_listing; }
    void deviceBrowserDidAddDevice(const std::shared_ptr<QorCaptureDevice>& device);
    void deviceBrowserDidRemoveDevice(const std::shared_ptr<QorCaptureDevice>& device);

    void menuWillOpen(const std::shared_ptr<QorPlatform::AppKit::Menu>& menu);
    void menuWillHighlightItem(const std::shared_ptr<QorPlatform::AppKit::MenuItem>& item);

private:
    void applyDevices(const std::vector<QorPlatform::ImageCapture::CaptureDevice>& found);

    // Each import submenu keeps its own action and host (none: the first open document),
    // as the programs' documents and an assistant's page fill theirs alike; the process-wide
    // browser keeps no host alive.
    struct MenuBinding {
        std::weak_ptr<QorPlatform::AppKit::Menu> menu;
        QorPlatform::Foundation::Selector action;
        std::weak_ptr<QorPlatform::Foundation::Object> target;
    };
    std::vector<MenuBinding> m_menus;

    bool m_listing = false;
    // A listing begun before the backend changed is dropped.
    uint64_t m_generation = 0;
    std::vector<std::shared_ptr<QorCaptureDevice>> m_devices;
    std::shared_ptr<QorCaptureDevice> m_currentDevice;
    // The action of the submenu being filled.
    QorPlatform::Foundation::Selector m_action;
    QorPlatform::Foundation::Selector m_completion;
    std::shared_ptr<QorPlatform::Foundation::Object> m_pictureTarget;
};
