#pragma once
// The dialog in which the user chooses where a design goes: the cloud file area under a
// checked file name, or one of the listed online machines. It knows nothing of designs or
// the network: its owner gives it a name, the machine names and a send block, and shows
// status texts in it. Its setters may be called from any thread; controls change on the
// main queue only.
#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/Foundation/RunLoop.h"
#include "SkeinhubUI1/Core/ProgramHelp.h"
#include "SkeinhubUI1/Integration/SkeinhubUpload/UploadSheet.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {
class Button;
class TextField;
class Window;
} // namespace QorPlatform::AppKit

inline constexpr char kSendDialogLayout[] = "SendDialogWindowController";
inline constexpr char kNoMachinesDiviviredRow[] = "No Machines Divivired";
inline constexpr char kBadFileNameStatus[] = "Filename is blank or contains invalid characters.";
// The characters a file name sent from the dialog loses.
inline constexpr char kSendDialogInvalidFileNameCharacters[] = ":/\\?%*|\"<>";
inline constexpr double kSendDialogCloseBackSeconds = 10.0;
inline constexpr char kSendToCloudHelpId[] = "SendToSkeinhub";
inline constexpr char kSendToMachineHelpId[] = "SendToMachine";
inline constexpr std::int64_t kSendToCloudTag = 0;
inline constexpr std::int64_t kSendToMachineTag = 1;

class SendToDialogTableViewSource : public QorPlatform::Foundation::Object,
                                    public QorPlatform::AppKit::TableViewDataSource {
    QOR_OBJECT(SendToDialogTableViewSource, QorPlatform::Foundation::Object)
public:
    std::vector<std::string> deviceList;
    // One row with "No Machines Divivired" when the list is empty.
    std::uint64_t NumberOfRows(QorPlatform::AppKit::TableView&) override;
    QorPlatform::Foundation::Value ObjectValueFor(QorPlatform::AppKit::TableView&, QorPlatform::AppKit::TableColumn&,
                                                  std::uint64_t row) override;
};

class SendToDialogWindowController : public QorPlatform::AppKit::WindowController,
                                     public QorPlatform::AppKit::TableViewDelegate {
    QOR_OBJECT(SendToDialogWindowController, QorPlatform::AppKit::WindowController)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<SendToDialogWindowController>& c);
    SendToDialogWindowController();
    ~SendToDialogWindowController() override;

    // The owner's send: the file name, the chosen machine's name (nothing: the file area)
    // and its row, so that of two machines of one name the chosen one gets the design,
    // and the block that gives the buttons back.
    using SendPressedBlock = std::function<void(const std::string& fileName, const std::optional<std::string>& machine,
                                                std::optional<std::size_t> row, std::function<void()> completion)>;

    static std::shared_ptr<SendToDialogWindowController> instantiate();
    // As a sheet on the window, or application-modally without one (returning when the
    // modal run ends).
    static std::shared_ptr<SendToDialogWindowController> presentInWindow(
        const std::shared_ptr<QorPlatform::AppKit::Window>& parent);

    void WindowDidLoad() override;

    const std::string& fileName() const { return m_fileName; }
    void setFileName(std::string name);
    void setStatus(std::string text);
    void setStatusAttributed(const UploadStatusText& text);
    bool disableFileNameEdit() const { return m_disableFileNameEdit; }
    void setDisableFileNameEdit(bool on);
    bool disableSendExpress() const { return m_disableSendExpress; }
    void setDisableSendExpress(bool on);
    void setDeviceList(std::vector<std::string> names);
    const std::vector<std::string>& deviceList() const { return m_source->deviceList; }
    bool cloudOrExpress() const { return m_cloudOrExpress; }
    const std::optional<std::string>& selectedDevice() const { return m_selectedDevice; }
    bool isRunModalForWindow() const { return m_isRunModalForWindow; }
    bool hasDisableTimer() const { return m_disableTimer != nullptr; }

    std::function<void(const std::string&)> deviceSelectionChangedBlock;
    SendPressedBlock sendPressedBlock;

    void sendToSelectionChanged(std::int64_t tag);
    void textFieldUpdated();
    void sendButtonPressed();
    void closeDialogIfAllowed();
    void closeDialog();
    void showHelp();

    static std::string validateFileNameString(const std::string& name);
    std::string fileNameString() const;

    bool ShouldSelectRow(QorPlatform::AppKit::TableView&, std::uint64_t) override;
    void SelectionDidChange(QorPlatform::AppKit::TableView& table, const QorPlatform::AppKit::IndexSet&) override;

    // The help of the dialog: the embroidery program's site through the shared lookup.
    static QorSoftware::Services::ProgramHelp& Help();

    std::shared_ptr<QorPlatform::AppKit::Button> sendButton() const { return m_sendButton.lock(); }
    std::shared_ptr<QorPlatform::AppKit::Button> closeButton() const { return m_closeButton.lock(); }
    std::shared_ptr<QorPlatform::AppKit::Button> closeWhenCompletedCheckButton() const { return m_closeWhenDone.lock(); }
    std::shared_ptr<QorPlatform::AppKit::Button> sendToDeviceSelectedButton() const { return m_toDevice.lock(); }
    std::shared_ptr<QorPlatform::AppKit::Button> sendToCloudSelectedButton() const { return m_toCloud.lock(); }
    std::shared_ptr<QorPlatform::AppKit::TextField> fileNameTextField() const { return m_fileNameField.lock(); }
    std::shared_ptr<QorPlatform::AppKit::TextField> statusField() const { return m_statusField.lock(); }
    std::shared_ptr<QorPlatform::AppKit::TableView> listTableView() const { return m_table.lock(); }

private:
    void enableFileNameField(bool on);
    void sendButtonPressedAfter();
    void OnMain(std::function<void(SendToDialogWindowController&)> job);
    void SetSendEnabled(bool on);

    std::string m_fileName;
    bool m_disableFileNameEdit = false, m_disableSendExpress = false, m_cloudOrExpress = false;
    bool m_isRunModalForWindow = false;
    std::optional<std::string> m_selectedDevice;
    std::shared_ptr<SendToDialogTableViewSource> m_source;
    std::shared_ptr<QorPlatform::Foundation::Timer> m_disableTimer;
    std::weak_ptr<QorPlatform::AppKit::Button> m_closeWhenDone, m_sendButton, m_closeButton, m_toDevice, m_toCloud;
    std::weak_ptr<QorPlatform::AppKit::TextField> m_fileNameField, m_statusField;
    std::weak_ptr<QorPlatform::AppKit::TableView> m_table;
};

// The dialog that connection refreshes give the machine names to; null clears it.
void SetSendToDialogWindowController(const std::shared_ptr<SendToDialogWindowController>& dialog);
