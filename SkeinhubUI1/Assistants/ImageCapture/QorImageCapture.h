#pragma once
// One import of a picture from a camera or a scanner: the chosen device's view as a sheet,
// the first camera file kept until Done, a scan finishing the import by itself. Without a
// chosen device the device browser's open panel stands in for the picture taker.
#include "SkeinhubUI1/Assistants/ImageCapture/QorDeviceBrowser.h"

#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/Foundation/RunLoop.h"

class QorImageCapture;

// The camera or scanner view of the window: two buttons and a line of status.
class QorCaptureDeviceView : public QorPlatform::AppKit::View {
    QOR_OBJECT(QorCaptureDeviceView, QorPlatform::AppKit::View)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorCaptureDeviceView>& c);
    explicit QorCaptureDeviceView(QorPlatform::Foundation::Rect frame = {});
    void setUp(bool scanner, const std::string& first, const std::string& second);
    std::shared_ptr<QorCaptureDevice> device() const { return m_device; }
    void setDevice(std::shared_ptr<QorCaptureDevice> d) { m_device = std::move(d); }
    void setDelegate(const std::shared_ptr<QorImageCapture>& d) { m_delegate = d; }
    const std::shared_ptr<QorPlatform::AppKit::Button>& firstButton() const { return m_first; }
    const std::shared_ptr<QorPlatform::AppKit::Button>& secondButton() const { return m_second; }
    std::string statusText() const;
    // Scan, or download all (first) or the first file (second).
    void pressedFirst(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void pressedSecond(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);

private:
    void Run(bool all);
    bool m_scanner = false;
    std::shared_ptr<QorCaptureDevice> m_device;
    std::weak_ptr<QorImageCapture> m_delegate;
    std::shared_ptr<QorPlatform::AppKit::Button> m_first, m_second;
    std::shared_ptr<QorPlatform::AppKit::TextField> m_status;
};

class QorImageCapture : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(QorImageCapture, QorPlatform::AppKit::WindowController)
public:
    static constexpr const char* kLayoutName = "QorImageCapture";
    // Device lists are read again this often while a device's sheet is open.
    static constexpr double kDeviceWatchInterval = 2.0;
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorImageCapture>& c);
    QorImageCapture();
    ~QorImageCapture() override;

    static std::shared_ptr<QorPlatform::AppKit::Menu> findImportImageMenu(long index);
    void setImageCaptureMenu(std::shared_ptr<QorPlatform::AppKit::Menu> menu, QorPlatform::Foundation::Selector action,
                             const std::shared_ptr<QorPlatform::Foundation::Object>& target);
    std::vector<std::string> getDeviceNames() const;
    std::vector<std::string> getCameraNames() const;
    std::vector<std::string> getScannerNames() const;
    bool selectDeviceByName(const std::optional<std::string>& name);
    std::optional<std::string> getSelectedDeviceName() const;

    void getImageWithCompletion(QorPlatform::Foundation::Selector completion,
                                const std::shared_ptr<QorPlatform::Foundation::Object>& target);
    void openWindow(const std::shared_ptr<QorCaptureDevice>& device);
    void pressedDoneAction(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void pressedHelpAction(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
    void callCompletion(const std::shared_ptr<QorPlatform::Graphics::Image>& picture);
    void unsetViews();
    std::shared_ptr<QorPlatform::AppKit::Window> getSheetWindow();
    static std::string getDeviceName(const std::shared_ptr<QorCaptureDevice>& device);
    std::shared_ptr<QorPlatform::AppKit::Alert> doOKAlert(const std::string& message);
    std::shared_ptr<QorPlatform::AppKit::Alert> doAlert(const std::string& message, const std::optional<std::string>& buttonTitle);

    // Device view calls: a downloaded camera file, a finished scan, a failure.
    void cameraDidDownloadFile(const std::vector<uint8_t>& data, const std::string& error);
    void scannerDidScan(const std::shared_ptr<QorPlatform::Graphics::Image>& picture, const std::string& error);
    void deviceViewDidEncounterError();
    // Data, else a picture ready made, else the file at the path.
    void didImportToURL(const std::string& path, const std::vector<uint8_t>& data,
                        const std::shared_ptr<QorPlatform::Graphics::Image>& picture, const std::string& error, bool close);
    // Device calls.
    void deviceDidOpenSession(const std::shared_ptr<QorCaptureDevice>& device, const std::optional<std::string>& error);
    void didRemoveDevice(const std::shared_ptr<QorCaptureDevice>& device);

    long alertResponseCode() const { return m_alertResponseCode; }
    const std::shared_ptr<QorPlatform::Graphics::Image>& image() const { return m_image; }
    std::shared_ptr<QorPlatform::AppKit::Button> doneButton() const { return m_doneButton; }
    std::shared_ptr<QorCaptureDeviceView> scannerView() const { return m_scannerView; }
    std::shared_ptr<QorCaptureDeviceView> cameraView() const { return m_cameraView; }

private:
    void EndSession(const std::shared_ptr<QorCaptureDevice>& device);

    QorPlatform::Foundation::Selector m_completion;
    std::shared_ptr<QorPlatform::Foundation::Object> m_target;
    long m_alertResponseCode = 1;
    std::shared_ptr<QorPlatform::Graphics::Image> m_image;
    std::shared_ptr<QorCaptureDevice> m_sessionDevice;
    std::shared_ptr<QorPlatform::Foundation::Timer> m_watch;
    std::shared_ptr<QorPlatform::AppKit::Button> m_doneButton, m_helpButton;
    std::shared_ptr<QorCaptureDeviceView> m_scannerView, m_cameraView;
};
