#pragma once
// The sheet's side of storing the current design as a file in the root of the user's
// file area: the proposed and checked file name, the bytes chosen by the name's
// extension, the send on the sender thread with its overwrite question, cancel and the
// outcome's status text, and the same send for a caller with its own status display.
#include "SkeinhubUI1/Integration/SkeinhubUpload/SenderThread.h"

#include "Platform/AppKit/Controllers.h"
#include "Platform/AppKit/TextField.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorSoftware::Qh4 {
class IEmbSubDesign;
}
namespace QorSoftware::Hoops {
struct HoopRef;
}

inline constexpr char kBadSendNameErrorDomain[] = "net.qorsoftware.zarezidiru12.skeinhub.error.badsendname";
inline constexpr char kUploadSheetHelpIdentifier[] = "Send_SkeinhubSheet";
inline constexpr char kUploadSheetLayout[] = "QorSkeinhubUploadSheet";
// The characters a name in the file area may not hold.
inline constexpr char kInvalidSendNameCharacters[] = "/\\:*?\"<>|";
// Refused before they are looked at: no file area takes longer names.
inline constexpr std::size_t kMaxSendNameBytes = 1024;

// The status field's text: the message in bold, then (after U+2028) the informative text.
struct UploadStatusText {
    std::string message;
    std::string informative;
    // The whole text as shown.
    std::string Text() const { return informative.empty() ? message : message + "\u2028" + informative; }
    // Half the system font size, cut to a whole number.
    static double LineSpacing(double systemFontSize) { return static_cast<double>(static_cast<long>(systemFontSize / 2)); }
    friend bool operator==(const UploadStatusText&, const UploadStatusText&) = default;
};

// The outcome's texts; `fileName` set gives the standalone form "Sending %@ failed.".
UploadStatusText UploadStatusForEndReason(QorSoftware::Skeinhub::Sender::EEndReasons why,
                                          const std::optional<std::string>& fileName = std::nullopt);

struct BadSendNameError {
    std::string domain = kBadSendNameErrorDomain;
    long code = 0;
    std::string description = "Filename is blank or contains invalid characters.";
    std::string failureReason = "The filename was empty or invalid.";
    std::string recoverySuggestion; // localized "Please type in a valid filename and try again."
};

namespace QorPlatform::AppKit {
class Button;
}

// The status field: a wrapping one asks for the height its text needs at its width, so
// the sheet grows with a two-line status.
class QorS2SKTextField : public QorPlatform::AppKit::TextField {
    QOR_OBJECT(QorS2SKTextField, QorPlatform::AppKit::TextField)
public:
    using TextField::TextField;
    bool wraps = true;
    QorPlatform::AppKit::Size IntrinsicContentSize() const;
    // Each new text sizes the field again (its top edge stays).
    void SetObjectValue(const QorPlatform::Foundation::Value& v) override;
};

class QorSkeinhubUploadSheet : public QorPlatform::AppKit::WindowController {
    QOR_OBJECT(QorSkeinhubUploadSheet, QorPlatform::AppKit::WindowController)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorSkeinhubUploadSheet>& c);
    QorSkeinhubUploadSheet();
    ~QorSkeinhubUploadSheet() override;

    std::vector<std::uint8_t> vp3FileBytes, qh4FileBytes, genericFileBytes;
    std::string genericFileExtension;
    std::function<void(QorSkeinhubUploadSheet&)> shouldEnd;

    void setStartFilename(const std::optional<std::string>& name);
    const std::string& startFilename() const { return m_startFilename; }
    // A file path's last component without its extension.
    void setStartFilenameWithFileURL(const std::string& fileUrl);
    const std::string& filename() const { return m_filename; }
    void setFilename(std::string name) { QorPlatform::Foundation::SetObserved(*this, "filename", m_filename, std::move(name)); }
    bool isSending() const { return m_isSending; }
    const std::string& titleForSendCancelButton() const { return m_buttonTitle; }
    const UploadStatusText& status() const { return m_status; }
    std::shared_ptr<QorS2SKTextField> tfStatus() const { return m_tfStatus.lock(); }
    std::shared_ptr<QorPlatform::AppKit::Button> btnSendClose() const { return m_btnSendClose.lock(); }
    std::shared_ptr<QorPlatform::AppKit::TextField> tfFilename() const { return m_tfFilename.lock(); }

    // "vp3", "qh4", the generic extension or "vp3".
    std::string extensionNoDot() const;
    // The bytes of that same kind, so the name and the bytes always agree.
    std::vector<std::uint8_t> ChosenBytes() const;
    // The proposed name; WindowDidLoad runs it with the window's help button.
    void windowDidLoad();
    void WindowDidLoad() override;
    // The name with the sheet's extension, or the refusal.
    bool validateFilename(std::string& value, BadSendNameError* error) const;

    void actionSend();
    void actionCancel();
    void actionClose();
    void setupButtonsForSending();
    void setupButtonsForCancellation();
    void deleteSender();

    // VP3 bytes of the sub-designs through the suite's VP3 writer; nothing when it fails.
    static std::optional<std::vector<std::uint8_t>> vp3FileBytesFromDesigns(
        const std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>& designs);
    // Container bytes of the sub-designs with the hoop (none: the design's default hoop),
    // each sub-design optimised for size when asked; nothing when the save fails.
    static std::optional<std::vector<std::uint8_t>> qh4FileBytesFromDesigns(
        const std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>& designs, bool optimizeFileSize,
        const QorSoftware::Hoops::HoopRef* hoop);

    static void actionSendStandalone(const std::shared_ptr<QorSkeinhubUploadSheet>& sheet, const std::string& filename,
                                     std::function<void(const UploadStatusText&)> statusSetter,
                                     std::function<void(bool)> isDone);
    // The sheet's callbacks hold it weakly; the question is an application-modal alert.
    static bool AskOverwrite();

private:
    void SetStatus(UploadStatusText status);
    // Ends the name field's edit into `filename`; false when the field keeps it.
    bool EndNameEditing();
    std::weak_ptr<QorS2SKTextField> m_tfStatus;
    std::weak_ptr<QorPlatform::AppKit::Button> m_btnSendClose, m_btnHelp;
    std::weak_ptr<QorPlatform::AppKit::TextField> m_tfFilename;
    std::unique_ptr<QorSoftware::Skeinhub::Sender::SenderThread> m_sender;
    bool m_isSending = false;
    std::string m_startFilename, m_filename, m_buttonTitle;
    UploadStatusText m_status;
};

namespace QorSoftware::SendToMachine {

// The two writers a send hands its dialog's callbacks: VP3 bytes for a machine, container
// bytes (optimised when asked, with the hoop) for the file area. Tests give their own.
using SendDesigns = std::vector<std::shared_ptr<Qh4::IEmbSubDesign>>;
using Vp3Writer = std::function<std::optional<std::vector<std::uint8_t>>(const SendDesigns&)>;
using Qh4Writer =
    std::function<std::optional<std::vector<std::uint8_t>>(const SendDesigns&, bool optimize, const Hoops::HoopRef* hoop)>;
// The writer given, or the upload sheet's own when none is.
Vp3Writer Vp3WriterOrDefault(Vp3Writer writer);
Qh4Writer Qh4WriterOrDefault(Qh4Writer writer);

} // namespace QorSoftware::SendToMachine
