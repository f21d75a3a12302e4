#include "SkeinhubUI1/Integration/SkeinhubUpload/UploadSheet.h"

#include "Localization/ProgramStrings.h"
#include "Platform/AppKit/Alert.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/Theme.h"
#include "Platform/AppKit/Window.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/StringFormat.h"
#include "Databases/HoopCatalogue.h"
#include "Qh4/Emb/EmbIO.h"
#include "Qh4/Emb/OptimizeDesign.h"
#include "Qh4/Emb/Qh4DesignData.h"
#include "Skeinhub/SessionStore.h"
#include "StitchFormats/Vp3/Vp3Records.h"
#include "StitchFormatsExport/ExportDesigns.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

using namespace QorPlatform;
using QorSoftware::Skeinhub::Sender::EEndReasons;

namespace {

std::string SheetLocalized(const char* text) { return QorSoftware::Localization::ProgramLocalizedString(text); }

constexpr char kSignInAgainText[] = "Please go to Skeinhub™ Configure and Sign in then try again.";

bool HoldsInvalidSendCharacter(const std::string& name)
{
    return name.find_first_of(kInvalidSendNameCharacters) != std::string::npos;
}

// The name without its extension (the part after the last dot of its last component).
std::string WithoutExtension(const std::string& name)
{
    const auto dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

UploadStatusText SignInStatus(const std::string& message) { return {message, SheetLocalized(kSignInAgainText)}; }

} // namespace

UploadStatusText UploadStatusForEndReason(EEndReasons why, const std::optional<std::string>& fileName)
{
    const std::string failed = fileName ? Foundation::LocalizedStringWithFormat(SheetLocalized("Sending %@ failed."), {Foundation::Value(*fileName)})
                                        : SheetLocalized("Sending failed.");
    switch (why) {
    case EEndReasons::Cancelled:
    case EEndReasons::OverwriteDeclined:
        return {SheetLocalized("Sending was canceled."), {}};
    case EEndReasons::Succeeded:
        return {SheetLocalized("Sending was successful."), {}};
    case EEndReasons::LoginFailed:
        return {failed, SheetLocalized(kSignInAgainText)};
    case EEndReasons::NoFileArea:
        return {failed, SheetLocalized("Your Skeinhub™ account does not have a file area.")};
    case EEndReasons::QuotaExceeded:
        return {failed, SheetLocalized("Your Skeinhub™ account has run out of storage. Remove some files and try again.")};
    case EEndReasons::Other:
    default:
        return {failed, SheetLocalized("Please check your internet connection and try again.")};
    }
}

// --- The status field ------------------------------------------------------------------

namespace {

constexpr double kStatusFieldInset = 10, kStatusFieldMinWidth = 10;

} // namespace

AppKit::Size QorS2SKTextField::IntrinsicContentSize() const
{
    const std::string text = StringValue();
    if (!wraps)
        return AppKit::Theme::MeasureText(text, GetTextStyle());
    const double width = Frame().size.width;
    return {std::max(width - kStatusFieldInset, kStatusFieldMinWidth),
            AppKit::Theme::MeasureText(text, GetTextStyle(), width).height};
}

void QorS2SKTextField::SetObjectValue(const Foundation::Value& v)
{
    TextField::SetObjectValue(v);
    if (!wraps)
        return;
    auto frame = Frame();
    const double height = std::max(frame.size.height, IntrinsicContentSize().height);
    frame.origin.y -= height - frame.size.height;
    frame.size.height = height;
    SetFrame(frame);
}

// --- The sheet ---------------------------------------------------------------------------

namespace {

void BuildUploadSheet(AppKit::LayoutContext& ctx)
{
    using Foundation::MakeRect;
    auto window = ctx.Make<AppKit::Window>(MakeRect(0, 0, 420, 170));
    window->SetTitle("Send to Skeinhub");
    auto content = window->ContentView();
    auto label = AppKit::TextField::Label(SheetLocalized("File name:"), MakeRect(16, 132, 80, 20));
    auto name = ctx.Make<AppKit::TextField>(MakeRect(100, 128, 304, 24));
    name->SetIdentifier("filename");
    auto status = ctx.Make<QorS2SKTextField>(MakeRect(16, 56, 388, 40));
    status->SetEditable(false);
    status->SetBezeled(false);
    status->SetDrawsBackground(false);
    status->SetIdentifier("status");
    auto help = ctx.Make<AppKit::Button>(MakeRect(16, 12, 24, 24));
    help->SetTitle("?");
    auto close = ctx.Make<AppKit::Button>(MakeRect(208, 12, 96, 28));
    close->SetTitle(SheetLocalized("Close"));
    ctx.SetAction(close, "actionClose:", ctx.Owner());
    auto send = ctx.Make<AppKit::Button>(MakeRect(308, 12, 96, 28));
    send->SetIdentifier("sendCancel");
    ctx.SetAction(send, "actionSend:", ctx.Owner());
    for (const std::shared_ptr<AppKit::View>& v :
         std::initializer_list<std::shared_ptr<AppKit::View>>{label, name, status, help, close, send})
        content->AddSubview(v);
    window->SetDefaultButton(send);
    ctx.Bind(name, "value", ctx.Owner(), "filename");
    ctx.Bind(send, "title", ctx.Owner(), "titleForSendCancelButton");
    ctx.Connect("window", window);
    ctx.Connect("tfFilename", name);
    ctx.Connect("tfStatus", status);
    ctx.Connect("btnSendClose", send);
    ctx.Connect("btnHelp", help);
}

void RegisterUploadSheetLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{kUploadSheetLayout, BuildUploadSheet}}); });
}

} // namespace

void QorSkeinhubUploadSheet::Describe(Foundation::ClassBuilder<QorSkeinhubUploadSheet>& c)
{
    using S = QorSkeinhubUploadSheet;
    using Sender = const std::shared_ptr<Foundation::Object>&;
    c.Property("filename", &S::filename, [](S& s, std::string name) { s.setFilename(std::move(name)); });
    c.Property("isSending", &S::isSending);
    c.Property("titleForSendCancelButton", &S::titleForSendCancelButton);
    c.Outlet("tfStatus", &S::m_tfStatus)
        .Outlet("btnSendClose", &S::m_btnSendClose)
        .Outlet("btnHelp", &S::m_btnHelp)
        .Outlet("tfFilename", &S::m_tfFilename)
        .Action("actionSend:", [](S& s, Sender) { s.actionSend(); })
        .Action("actionCancel:", [](S& s, Sender) { s.actionCancel(); })
        .Action("actionClose:", [](S& s, Sender) { s.actionClose(); });
}

QorSkeinhubUploadSheet::QorSkeinhubUploadSheet() : WindowController(kUploadSheetLayout), m_buttonTitle(SheetLocalized("Send"))
{
    RegisterUploadSheetLayout();
}

void QorSkeinhubUploadSheet::WindowDidLoad()
{
    windowDidLoad();
    if (auto help = m_btnHelp.lock()) {
        help->SetIdentifier(kUploadSheetHelpIdentifier);
        // Along the responder chain to the program's help lookup.
        help->SetTarget(nullptr);
        help->SetAction(Foundation::Sel("qorUiFrameworkActnShowHelp:"));
    }
}

void QorSkeinhubUploadSheet::SetStatus(UploadStatusText status)
{
    m_status = std::move(status);
    if (auto field = m_tfStatus.lock())
        field->SetStringValue(m_status.Text());
}

bool QorSkeinhubUploadSheet::EndNameEditing()
{
    if (!IsWindowLoaded())
        return true;
    auto window = GetWindow();
    return window->MakeFirstResponder(window);
}

QorSkeinhubUploadSheet::~QorSkeinhubUploadSheet() = default;

void QorSkeinhubUploadSheet::setStartFilename(const std::optional<std::string>& name)
{
    if (!name) {
        m_startFilename.clear();
        return;
    }
    std::string safe = *name;
    for (char& ch : safe)
        if (std::string_view(kInvalidSendNameCharacters).find(ch) != std::string_view::npos)
            ch = '_';
    m_startFilename = std::move(safe);
}

void QorSkeinhubUploadSheet::setStartFilenameWithFileURL(const std::string& fileUrl)
{
    constexpr std::string_view kScheme = "file://";
    if (fileUrl.rfind(kScheme, 0) != 0 && (fileUrl.empty() || fileUrl[0] != '/'))
        return; // file addresses only
    const std::string path = fileUrl.rfind(kScheme, 0) == 0 ? fileUrl.substr(kScheme.size()) : fileUrl;
    setStartFilename(std::filesystem::path(path).stem().string());
}

std::string QorSkeinhubUploadSheet::extensionNoDot() const
{
    if (!vp3FileBytes.empty())
        return "vp3";
    if (!qh4FileBytes.empty())
        return "qh4";
    if (!genericFileExtension.empty())
        return genericFileExtension;
    return "vp3";
}

std::vector<std::uint8_t> QorSkeinhubUploadSheet::ChosenBytes() const
{
    // The extension's order, so a sheet holding both never sends Qh4 bytes as ".vp3".
    if (!vp3FileBytes.empty())
        return vp3FileBytes;
    if (!qh4FileBytes.empty())
        return qh4FileBytes;
    return genericFileBytes;
}

void QorSkeinhubUploadSheet::windowDidLoad()
{
    setFilename(m_startFilename.empty() ? "send." + extensionNoDot()
                                        : WithoutExtension(m_startFilename) + "." + extensionNoDot());
}

bool QorSkeinhubUploadSheet::validateFilename(std::string& value, BadSendNameError* error) const
{
    if (value.empty() || value.size() > kMaxSendNameBytes || HoldsInvalidSendCharacter(value)) {
        if (error) {
            *error = BadSendNameError{};
            error->recoverySuggestion = SheetLocalized("Please type in a valid filename and try again.");
        }
        return false;
    }
    const std::string withExtension = WithoutExtension(value) + "." + extensionNoDot();
    if (withExtension != value)
        value = withExtension;
    return true;
}

void QorSkeinhubUploadSheet::setupButtonsForSending()
{
    Foundation::SetObserved(*this, "titleForSendCancelButton", m_buttonTitle, SheetLocalized("Send"));
    if (auto b = m_btnSendClose.lock())
        b->SetAction(Foundation::Sel("actionSend:"));
    Foundation::SetObserved(*this, "isSending", m_isSending, false);
}

void QorSkeinhubUploadSheet::setupButtonsForCancellation()
{
    Foundation::SetObserved(*this, "titleForSendCancelButton", m_buttonTitle, SheetLocalized("Cancel"));
    if (auto b = m_btnSendClose.lock())
        b->SetAction(Foundation::Sel("actionCancel:"));
    Foundation::SetObserved(*this, "isSending", m_isSending, true);
}

void QorSkeinhubUploadSheet::deleteSender() { m_sender.reset(); }

bool QorSkeinhubUploadSheet::AskOverwrite()
{
    auto alert = Foundation::Make<AppKit::Alert>();
    alert->SetMessageText(SheetLocalized("Sending will overwrite an existing file. Do you wish to continue?"));
    alert->SetStyle(AppKit::AlertStyle::Informational);
    alert->AddButton(SheetLocalized("Overwrite"));
    alert->AddButton(SheetLocalized("Cancel"));
    return alert->RunModal() == AppKit::kAlertFirstButtonReturn;
}

namespace {

QorSoftware::Skeinhub::Sender::Callbacks SheetCallbacks(std::function<void(EEndReasons)> onEndOnMain)
{
    QorSoftware::Skeinhub::Sender::Callbacks c;
    c.askOverwrite = &QorSkeinhubUploadSheet::AskOverwrite;
    c.runOnMainThread = [](std::function<void()> job) { Foundation::DispatchAsyncMain(std::move(job)); };
    c.onEnd = [onEndOnMain = std::move(onEndOnMain)](EEndReasons why) {
        Foundation::DispatchAsyncMain([onEndOnMain, why] { onEndOnMain(why); });
    };
    return c;
}

} // namespace

void QorSkeinhubUploadSheet::actionSend()
{
    if (!EndNameEditing())
        return;
    std::string name = m_filename;
    if (!validateFilename(name, nullptr))
        return;
    setFilename(name);
    const std::string token = QorSoftware::Skeinhub::RetrieveSessionToken();
    if (token.empty()) {
        SetStatus(SignInStatus(SheetLocalized("Sending failed.")));
        return;
    }
    SetStatus({SheetLocalized("Sending."), {}});
    std::weak_ptr<QorSkeinhubUploadSheet> weak = std::static_pointer_cast<QorSkeinhubUploadSheet>(shared_from_this());
    m_sender.reset();
    m_sender = std::make_unique<QorSoftware::Skeinhub::Sender::SenderThread>(
        m_filename, token, ChosenBytes(), SheetCallbacks([weak](EEndReasons why) {
            auto sheet = weak.lock();
            if (!sheet)
                return;
            sheet->SetStatus(UploadStatusForEndReason(why));
            sheet->deleteSender();
            sheet->setupButtonsForSending();
        }));
    setupButtonsForCancellation();
}

void QorSkeinhubUploadSheet::actionCancel()
{
    if (m_sender)
        m_sender->m_cancel.exchange(true);
}

void QorSkeinhubUploadSheet::actionClose()
{
    if (!EndNameEditing())
        return;
    std::string name = m_filename;
    if (!validateFilename(name, nullptr))
        return;
    if (shouldEnd)
        shouldEnd(*this);
    else if (IsWindowLoaded())
        AppKit::EndSheetOf(GetWindow(), 1);
}

void QorSkeinhubUploadSheet::actionSendStandalone(const std::shared_ptr<QorSkeinhubUploadSheet>& sheet,
                                                  const std::string& filename,
                                                  std::function<void(const UploadStatusText&)> statusSetter,
                                                  std::function<void(bool)> isDone)
{
    const std::string token = QorSoftware::Skeinhub::RetrieveSessionToken();
    if (token.empty()) {
        const UploadStatusText status = SignInStatus(Foundation::LocalizedStringWithFormat(SheetLocalized("Sending %@ failed."), {Foundation::Value(filename)}));
        Foundation::DispatchAsyncMain([statusSetter, status] {
            if (statusSetter)
                statusSetter(status);
        });
        return;
    }
    sheet->setFilename(filename);
    if (statusSetter)
        statusSetter({SheetLocalized("Sending."), {}});
    std::weak_ptr<QorSkeinhubUploadSheet> weak = sheet;
    sheet->m_sender = std::make_unique<QorSoftware::Skeinhub::Sender::SenderThread>(
        sheet->filename(), token, sheet->ChosenBytes(),
        SheetCallbacks([weak, filename, statusSetter, isDone](EEndReasons why) {
            const UploadStatusText status = UploadStatusForEndReason(why, filename);
            Foundation::DispatchAsyncMain([statusSetter, status] {
                if (statusSetter)
                    statusSetter(status);
            });
            if (auto s = weak.lock())
                s->deleteSender();
            if (isDone)
                isDone(why == EEndReasons::Succeeded);
        }));
}

std::optional<std::vector<std::uint8_t>> QorSkeinhubUploadSheet::vp3FileBytesFromDesigns(
    const std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>& designs)
{
    std::vector<std::uint8_t> bytes;
    if (QorSoftware::Vp3Lib::WriteVp3(designs, bytes, QorSoftware::Vp3Lib::Vp3Version::V0) != QorSoftware::Vp3Lib::Vp3Ok)
        return std::nullopt;
    return bytes;
}

std::optional<std::vector<std::uint8_t>> QorSkeinhubUploadSheet::qh4FileBytesFromDesigns(
    const std::vector<std::shared_ptr<QorSoftware::Qh4::IEmbSubDesign>>& designs, bool optimizeFileSize,
    const QorSoftware::Hoops::HoopRef* hoop)
{
    namespace Qh4 = QorSoftware::Qh4;
    Qh4::Qh4DesignData data;
    data.subDesigns = designs;
    // The record holds 16-bit sizes: a cut size would be another, wrong hoop.
    constexpr std::uint32_t kMaxRecordSide = 0xFFFF;
    if (hoop && hoop->width <= kMaxRecordSide && hoop->height <= kMaxRecordSide) {
        auto record = std::make_shared<QorSoftware::libQh4::Hoop>();
        record->ID = hoop->id;
        record->Orientation = static_cast<std::uint8_t>(hoop->orientation);
        record->Width = static_cast<std::uint16_t>(hoop->width);
        record->Height = static_cast<std::uint16_t>(hoop->height);
        record->UIHint = hoop->uiHint;
        data.hoop = std::move(record);
    }
    data.CalculateNotation();
    if (optimizeFileSize) {
        // Both leading switches on, the colour 36 A5 4E, fabric type 1, applied.
        const Qh4::OptimizeQh4Parameters parameters{true, true, 0x36, 0xA5, 0x4E, 1, true};
        for (auto& design : data.subDesigns)
            design = Qh4::OptimizeDesign(design, parameters);
    }
    std::vector<std::uint8_t> bytes;
    if (!Qh4::EmbIO::Save(bytes, data, Qh4::EmbIO::OverwriteCountsAndBounds))
        return std::nullopt;
    return bytes;
}

namespace QorSoftware::SendToMachine {

Vp3Writer Vp3WriterOrDefault(Vp3Writer writer)
{
    if (writer)
        return writer;
    return [](const SendDesigns& designs) { return QorSkeinhubUploadSheet::vp3FileBytesFromDesigns(designs); };
}

Qh4Writer Qh4WriterOrDefault(Qh4Writer writer)
{
    if (writer)
        return writer;
    return [](const SendDesigns& designs, bool optimize, const Hoops::HoopRef* hoop) {
        return QorSkeinhubUploadSheet::qh4FileBytesFromDesigns(designs, optimize, hoop);
    };
}

} // namespace QorSoftware::SendToMachine
