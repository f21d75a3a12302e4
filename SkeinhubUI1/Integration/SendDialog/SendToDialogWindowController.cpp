/*
 * Runs the dialog that sends a design either to the cloud file area or to a chosen machine. The
 * layout is built in code and wired by name to the outlets and actions in Describe; WindowDidLoad
 * then attaches the table and registers the dialog to receive machine lists. User events and list
 * updates meet in textFieldUpdated and SelectionDidChange, which decide whether Send is enabled.
 * Pressing Send hands name, machine and a completion to the owner's block, and the completion
 * gives the buttons back. Setters queue their control changes on the main queue through OnMain, so
 * the controls may lag behind the stored values.
 */
#include "SkeinhubUI1/Integration/SendDialog/SendToDialogWindowController.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Layout.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Log.h"
#include "SkeinhubUI1/Core/LibraryLayouts.h"
#include "SkeinhubUI1/Integration/SendDialog/SendToSkeinhubCloudHelper.h"
#include "SkeinhubUI1/Integration/SendToMachine/SendToSkeinhubMachine.h"

#include <algorithm>
#include <mutex>

using namespace QorPlatform;
using Foundation::MakeRect;

namespace {

constexpr char kSendDialogHelpDomain[] = "com.skeinhub.dirozarida1.embroidery";

// The strings given to Connect and SetAction must match the names in Describe, or a control stays
// unwired.
void BuildSendDialog(AppKit::LayoutContext& ctx)
{
    auto window = ctx.Make<AppKit::Window>(MakeRect(0, 0, 460, 380));
    window->SetTitle("Send to Skeinhub");
    auto content = window->ContentView();
    // Both radios send the same action, and the tag tells the handler which was chosen. The helper
    // adds the button to the window itself, so the radios are missing from the list of views added
    // later.
    auto radio = [&](const char* title, double y, std::int64_t tag) {
        auto b = ctx.Make<AppKit::Button>(MakeRect(16, y, 300, 20), AppKit::ButtonType::Radio);
        b->SetTitle(title);
        b->SetTag(tag);
        ctx.SetAction(b, "sendToSelectionChanged:", ctx.Owner());
        content->AddSubview(b);
        return b;
    };
    auto toCloud = radio("Send to my Skeinhub file area", 344, kSendToCloudTag);
    // Starts on the cloud choice, in step with m_cloudOrExpress being false once the window has
    // loaded.
    toCloud->SetState(1);
    auto nameLabel = AppKit::TextField::Label("File name:", MakeRect(36, 316, 80, 20));
    auto name = ctx.Make<AppKit::TextField>(MakeRect(120, 312, 320, 24));
    name->SetIdentifier("fileName");
    auto toDevice = radio("Send to a machine", 282, kSendToMachineTag);
    auto scroll = ctx.Make<AppKit::ScrollView>(MakeRect(36, 128, 404, 148));
    auto table = ctx.Make<AppKit::TableView>(MakeRect(0, 0, 404, 148));
    table->SetIdentifier("machines");
    auto column = Foundation::Make<AppKit::TableColumn>("name");
    column->SetWidth(400);
    table->AddTableColumn(column);
    scroll->SetDocumentView(table);
    auto status = AppKit::TextField::Label("", MakeRect(16, 76, 428, 44));
    status->SetIdentifier("status");
    auto closeWhenDone = ctx.Make<AppKit::Button>(MakeRect(16, 52, 300, 20), AppKit::ButtonType::Switch);
    closeWhenDone->SetTitle("Close when completed");
    closeWhenDone->SetState(1);
    auto help = ctx.Make<AppKit::Button>(MakeRect(16, 12, 24, 24));
    help->SetTitle("?");
    help->SetIdentifier("help");
    ctx.SetAction(help, "qorUiFrameworkActnShowHelp:", ctx.Owner());
    auto close = ctx.Make<AppKit::Button>(MakeRect(244, 12, 96, 28));
    close->SetTitle("Close");
    ctx.SetAction(close, "closeDialog:", ctx.Owner());
    auto send = ctx.Make<AppKit::Button>(MakeRect(344, 12, 96, 28));
    send->SetTitle("Send");
    ctx.SetAction(send, "sendButtonPressed:", ctx.Owner());
    for (const std::shared_ptr<AppKit::View>& v : std::initializer_list<std::shared_ptr<AppKit::View>>{
             nameLabel, name, scroll, status, closeWhenDone, help, close, send})
        content->AddSubview(v);
    window->SetDefaultButton(send);
    ctx.Connect("window", window);
    ctx.Connect("sendToCloudSelectedButton", toCloud);
    ctx.Connect("sendToDeviceSelectedButton", toDevice);
    ctx.Connect("fileNameTextField", name);
    ctx.Connect("listTableView", table);
    ctx.Connect("statusField", status);
    ctx.Connect("closeWhenCompletedCheckButton", closeWhenDone);
    ctx.Connect("sendButton", send);
    ctx.Connect("closeButton", close);
}

void RegisterSendDialogLayout()
{
    static std::once_flag once;
    std::call_once(once, [] { AddQorUIFrameworkLayouts({{kSendDialogLayout, BuildSendDialog}}); });
}

// Holds the dialog weakly, so being registered does not keep a closed dialog alive.
struct RegisteredSendDialog {
    std::mutex mutex;
    std::weak_ptr<SendToDialogWindowController> dialog;
};

RegisteredSendDialog& TheRegisteredSendDialog()
{
    static RegisteredSendDialog registered;
    return registered;
}

} // namespace

// Makes the given dialog the one that gets machine lists, replacing an earlier one; null also
// removes the receiver.
void SetSendToDialogWindowController(const std::shared_ptr<SendToDialogWindowController>& dialog)
{
    auto& r = TheRegisteredSendDialog();
    {
        std::lock_guard lock(r.mutex);
        r.dialog = dialog;
    }
    if (!dialog) {
        QorSendToSkeinhubMachineHelper::SetMachineListReceiver(nullptr);
        return;
    }
    // The refresh's own list holds this computer too: the dialog gets the send snapshot's.
    QorSendToSkeinhubMachineHelper::SetMachineListReceiver([](const std::vector<std::string>&) {
        std::shared_ptr<SendToDialogWindowController> d;
        {
            auto& reg = TheRegisteredSendDialog();
            std::lock_guard lock(reg.mutex);
            // Takes a strong reference under the lock and uses it after the lock is released, so
            // the dialog stays alive during setDeviceList while the registry remains free.
            d = reg.dialog.lock();
        }
        if (d)
            d->setDeviceList(QorSoftware::SendToMachine::setupMachinesInfo()->names);
    });
}

std::uint64_t SendToDialogTableViewSource::NumberOfRows(AppKit::TableView&)
{
    // An empty list still counts one row, which holds the notice that there are no machines.
    return deviceList.empty() ? 1 : deviceList.size();
}

Foundation::Value SendToDialogTableViewSource::ObjectValueFor(AppKit::TableView&, AppKit::TableColumn&, std::uint64_t row)
{
    if (deviceList.empty())
        return row == 0 ? Foundation::Value(std::string(kNoMachinesDiviviredRow)) : Foundation::Value();
    // setDeviceList replaces the list before its queued reload runs, so the table may still ask by
    // the old count. After going from three names to one, row 2 yields an empty value instead of
    // reading past the end.
    return row < deviceList.size() ? Foundation::Value(deviceList[row]) : Foundation::Value();
}

void SendToDialogWindowController::Describe(Foundation::ClassBuilder<SendToDialogWindowController>& c)
{
    using D = SendToDialogWindowController;
    using Sender = const std::shared_ptr<Foundation::Object>&;
    c.Outlet("closeWhenCompletedCheckButton", &D::m_closeWhenDone)
        .Outlet("sendButton", &D::m_sendButton)
        .Outlet("closeButton", &D::m_closeButton)
        .Outlet("sendToDeviceSelectedButton", &D::m_toDevice)
        .Outlet("sendToCloudSelectedButton", &D::m_toCloud)
        .Outlet("fileNameTextField", &D::m_fileNameField)
        .Outlet("statusField", &D::m_statusField)
        .Outlet("listTableView", &D::m_table)
        .Action("sendToSelectionChanged:", [](D& d, Sender sender) {
            // The tag lives on the view, so a sender of another kind is ignored.
            if (auto view = std::dynamic_pointer_cast<AppKit::View>(sender))
                d.sendToSelectionChanged(view->Tag());
        })
        .Action("sendButtonPressed:", [](D& d, Sender) { d.sendButtonPressed(); })
        .Action("closeDialog:", [](D& d, Sender) { d.closeDialog(); })
        .Action("qorUiFrameworkActnShowHelp:", [](D& d, Sender) { d.showHelp(); })
        .Action("controlTextDidChange:", [](D& d, Sender) { d.textFieldUpdated(); });
}

SendToDialogWindowController::SendToDialogWindowController()
    : WindowController(kSendDialogLayout), m_source(Foundation::Make<SendToDialogTableViewSource>())
{
    RegisterSendDialogLayout();
}

SendToDialogWindowController::~SendToDialogWindowController()
{
    if (m_disableTimer)
        m_disableTimer->Invalidate();
}

std::shared_ptr<SendToDialogWindowController> SendToDialogWindowController::instantiate()
{
    return Foundation::Make<SendToDialogWindowController>();
}

// With a parent the dialog opens as a sheet; without one it runs as a modal window before the
// dialog is returned. m_isRunModalForWindow records which, because closeDialog must end the two
// differently.
std::shared_ptr<SendToDialogWindowController> SendToDialogWindowController::presentInWindow(
    const std::shared_ptr<AppKit::Window>& parent)
{
    auto dialog = instantiate();
    auto window = dialog->GetWindow();
    if (parent) {
        dialog->m_isRunModalForWindow = false;
        // A strong reference here could make the window keep itself alive through its own sheet
        // handler.
        std::weak_ptr<AppKit::Window> weakWindow = window;
        parent->BeginSheet(window, [weakWindow](long) {
            if (auto w = weakWindow.lock())
                w->OrderOut();
        });
    } else {
        dialog->m_isRunModalForWindow = true;
        AppKit::Application::Shared()->RunModalForWindow(window);
    }
    return dialog;
}

// Queues the job even when called on the main thread, so its effect is not visible when the call
// returns. The job is dropped if the dialog has gone by then. It needs shared_from_this, so it
// cannot be used from the constructor.
void SendToDialogWindowController::OnMain(std::function<void(SendToDialogWindowController&)> job)
{
    std::weak_ptr<SendToDialogWindowController> weak =
        std::static_pointer_cast<SendToDialogWindowController>(shared_from_this());
    Foundation::DispatchAsyncMain([weak, job = std::move(job)] {
        if (auto d = weak.lock())
            job(*d);
    });
}

void SendToDialogWindowController::WindowDidLoad()
{
    auto self = std::static_pointer_cast<SendToDialogWindowController>(shared_from_this());
    if (auto table = m_table.lock()) {
        table->SetDataSource(m_source);
        table->SetDelegate(self);
        table->SetAllowsEmptySelection(false);
        table->SetAllowsMultipleSelection(false);
        table->SetEnabled(false);
    }
    if (auto field = m_fileNameField.lock())
        field->SetDelegate(self);
    m_cloudOrExpress = false;
    // Both flags may have been set before the window loaded, when there were no controls to
    // change; calling the setters with their own values applies them now.
    setDisableSendExpress(m_disableSendExpress);
    setDisableFileNameEdit(m_disableFileNameEdit);
    if (auto table = m_table.lock())
        table->ReloadData();
    // Registers last, so a machine list that arrives finds the table and its source already
    // connected.
    SetSendToDialogWindowController(self);
}

void SendToDialogWindowController::SetSendEnabled(bool on)
{
    if (auto b = m_sendButton.lock())
        b->SetEnabled(on);
}

void SendToDialogWindowController::enableFileNameField(bool on)
{
    OnMain([on](SendToDialogWindowController& d) {
        if (auto f = d.m_fileNameField.lock()) {
            f->SetEnabled(on);
            f->SetEditable(on);
        }
    });
}

// Send follows the stored name here, not the text in the field. The job reads that name when it
// runs, so a setFileName made straight after this call on the main thread is taken into account.
void SendToDialogWindowController::setDisableFileNameEdit(bool on)
{
    m_disableFileNameEdit = on;
    OnMain([](SendToDialogWindowController& d) { d.SetSendEnabled(!d.m_fileName.empty()); });
    enableFileNameField(!on);
}

// Turning the flag on disables the machine radio and sets the cloud radio; turning it off merely
// enables the machine radio again and leaves the radios' states alone.
void SendToDialogWindowController::setDisableSendExpress(bool on)
{
    m_disableSendExpress = on;
    OnMain([on](SendToDialogWindowController& d) {
        if (auto b = d.m_toDevice.lock())
            b->SetEnabled(!on);
        if (auto b = d.m_toCloud.lock(); b && on)
            b->SetState(1);
    });
}

void SendToDialogWindowController::setFileName(std::string name)
{
    m_fileName = std::move(name);
    // The job carries its own copy of the name, so each queued call shows the name it was given
    // and the last one queued stays.
    OnMain([name = m_fileName](SendToDialogWindowController& d) {
        if (auto f = d.m_fileNameField.lock())
            f->SetStringValue(name);
    });
}

void SendToDialogWindowController::setStatus(std::string text)
{
    OnMain([text = std::move(text)](SendToDialogWindowController& d) {
        if (auto f = d.m_statusField.lock())
            f->SetStringValue(text);
    });
}

// The model's fields hold plain text: the bold message and the regular informative text
// are not told apart.
void SendToDialogWindowController::setStatusAttributed(const UploadStatusText& text) { setStatus(text.Text()); }

// Replaces the machines while keeping the user's choice by name, since the same machine may sit at
// another row in the new list.
void SendToDialogWindowController::setDeviceList(std::vector<std::string> names)
{
    // An unchanged list returns here, which spares the table a reload and leaves the selection as
    // it is.
    if (names == m_source->deviceList)
        return;
    std::optional<std::string> remembered;
    if (auto table = m_table.lock()) {
        const std::int64_t row = table->SelectedRow();
        // With no machines the table can still report row 0, the notice, so the row is checked
        // against the list before a name is taken.
        if (row >= 0 && std::uint64_t(row) < m_source->deviceList.size())
            remembered = m_source->deviceList[std::size_t(row)];
    }
    m_source->deviceList = std::move(names);
    OnMain([remembered](SendToDialogWindowController& d) {
        auto table = d.m_table.lock();
        if (!table)
            return;
        table->ReloadData();
        const auto& list = d.m_source->deviceList;
        if (!remembered || list.empty())
            return;
        // With A, B, C and B remembered, a new list A, C, B selects row 2. If the new list is A,
        // C, then B is not found and row 0, A, is selected instead.
        const auto it = std::find(list.begin(), list.end(), *remembered);
        const std::uint64_t row = it == list.end() ? 0 : std::uint64_t(it - list.begin());
        // Read before selecting, since afterwards the rows would match anyway. Going from a list
        // of just B to a list of just A can leave row 0 selected while the machine behind it
        // differs.
        const bool unchanged = table->SelectedRow() == std::int64_t(row);
        table->SelectRowIndexes(Foundation::IndexSet(row), false);
        // The same row under a new name tells the table of no change: the chosen machine
        // is still the row's, so Send never goes to a machine that left the list.
        if (unchanged)
            d.SelectionDidChange(*table, table->SelectedRowIndexes());
    });
}

// Switches between the two destinations; a tag that is neither of them changes nothing.
void SendToDialogWindowController::sendToSelectionChanged(std::int64_t tag)
{
    auto table = m_table.lock();
    if (tag == kSendToCloudTag) {
        if (table)
            table->SetEnabled(false);
        m_cloudOrExpress = false;
        // Coming back to the cloud makes the name editable again unless the owner has fixed it.
        enableFileNameField(!m_disableFileNameEdit);
        textFieldUpdated();
    } else if (tag == kSendToMachineTag) {
        m_cloudOrExpress = true;
        enableFileNameField(false);
        // A machine must be selected before Send is enabled. Once one is, textFieldUpdated enables
        // Send without looking at the name, because m_cloudOrExpress is already true.
        if (table && table->SelectedRow() >= 0)
            textFieldUpdated();
        else
            SetSendEnabled(false);
        if (table) {
            table->SetEnabled(true);
            if (auto w = GetWindow())
                w->MakeFirstResponder(table);
        }
    }
}

bool SendToDialogWindowController::ShouldSelectRow(AppKit::TableView&, std::uint64_t)
{
    // The one row of an empty list is a notice, not a machine, so it cannot be chosen.
    return !m_source->deviceList.empty();
}

void SendToDialogWindowController::SelectionDidChange(AppKit::TableView& table, const Foundation::IndexSet&)
{
    const std::int64_t row = table.SelectedRow();
    // For an empty list row 0 fails this test, as 0 is not below 0, and the stored machine is
    // cleared together with Send.
    if (row >= 0 && std::uint64_t(row) < m_source->deviceList.size()) {
        m_selectedDevice = m_source->deviceList[std::size_t(row)];
        // The owner is told even when the machine is the same as before; setDeviceList may also
        // bring the call here directly.
        if (deviceSelectionChangedBlock)
            deviceSelectionChangedBlock(*m_selectedDevice);
        textFieldUpdated();
    } else {
        m_selectedDevice.reset();
        SetSendEnabled(false);
    }
}

// Drops the forbidden characters rather than replacing them, so a name made up of nothing else
// comes out empty. Callers have to handle that.
std::string SendToDialogWindowController::validateFileNameString(const std::string& name)
{
    std::string out;
    out.reserve(name.size());
    for (const char ch : name)
        if (std::string_view(kSendDialogInvalidFileNameCharacters).find(ch) == std::string_view::npos)
            out.push_back(ch);
    return out;
}

std::string SendToDialogWindowController::fileNameString() const
{
    auto f = m_fileNameField.lock();
    // Without a field the stored name is used, and it is cleaned in the same way.
    return validateFileNameString(f ? f->DisplayedText() : m_fileName);
}

// Decides Send from the current destination and name. A name of forbidden characters alone counts
// as empty, so it turns Send off and shows the bad-name status.
void SendToDialogWindowController::textFieldUpdated()
{
    auto status = m_statusField.lock();
    // Clears just its own message; a text put there by setStatus stays.
    if (status && status->StringValue() == kBadFileNameStatus)
        status->SetStringValue("");
    // A fixed name is not the user's to correct, and a send to a machine does not depend on the
    // name, so neither is checked.
    if (m_disableFileNameEdit || m_cloudOrExpress) {
        SetSendEnabled(true);
        return;
    }
    const bool empty = fileNameString().empty();
    SetSendEnabled(!empty);
    if (empty && status)
        status->SetStringValue(kBadFileNameStatus);
}

// Locks Send and Close while a send runs. The timer gives back Close alone, so the user can leave
// even if the completion never comes, while Send waits for the completion.
void SendToDialogWindowController::sendButtonPressedAfter()
{
    SetSendEnabled(false);
    if (auto b = m_closeButton.lock())
        b->SetEnabled(false);
    // A timer left from an earlier send would otherwise enable Close too early in this one.
    if (m_disableTimer)
        m_disableTimer->Invalidate();
    // The dialog owns the timer, so a strong reference in the timer's block would keep the dialog
    // alive until the timer goes.
    std::weak_ptr<SendToDialogWindowController> weak =
        std::static_pointer_cast<SendToDialogWindowController>(shared_from_this());
    m_disableTimer = Foundation::Timer::Scheduled(kSendDialogCloseBackSeconds, false, [weak](Foundation::Timer&) {
        Foundation::DispatchAsyncMain([weak] {
            if (auto d = weak.lock())
                if (auto b = d->m_closeButton.lock())
                    b->SetEnabled(true);
        });
    });
}

void SendToDialogWindowController::sendButtonPressed()
{
    // The field shows the cleaned name; a pending edit ends with it.
    const std::string cleaned = fileNameString();
    if (auto f = m_fileNameField.lock()) {
        if (auto w = GetWindow(); w && f->IsEditing())
            w->MakeFirstResponder(nullptr);
        f->SetStringValue(cleaned);
    }
    m_fileName = cleaned;
    std::weak_ptr<SendToDialogWindowController> weak =
        std::static_pointer_cast<SendToDialogWindowController>(shared_from_this());
    // The owner may call this after the dialog has gone, in which case it does nothing. The
    // controls are changed through OnMain, so the call need not come from the main thread.
    auto completion = [weak] {
        auto d = weak.lock();
        if (!d)
            return;
        if (d->m_disableTimer) {
            d->m_disableTimer->Invalidate();
            d->m_disableTimer.reset();
        }
        d->OnMain([](SendToDialogWindowController& dialog) {
            dialog.SetSendEnabled(true);
            if (auto b = dialog.m_closeButton.lock())
                b->SetEnabled(true);
            // Comes after Send is enabled, so that it can turn Send off again if the name has
            // become empty in the meantime.
            dialog.textFieldUpdated();
        });
    };
    // Leaves before the buttons are disabled, since without a block no completion would come to
    // enable Send again.
    if (!sendPressedBlock)
        return;
    if (m_cloudOrExpress) {
        std::optional<std::size_t> row;
        // The row is read from the table now, while the machine's name was stored by the last
        // SelectionDidChange; the row stays empty when nothing is selected.
        if (auto table = m_table.lock(); table && table->SelectedRow() >= 0)
            row = std::size_t(table->SelectedRow());
        // Must run before the block: a completion called from inside the block then finds the
        // timer and can stop it.
        sendButtonPressedAfter();
        // The block may be replaced while it runs.
        auto block = sendPressedBlock;
        block(m_fileName, m_selectedDevice, row, completion);
        return;
    }
    // An empty name stops a cloud send unless the owner has fixed the name, in which case the
    // empty name is passed on.
    if (m_fileName.empty() && !m_disableFileNameEdit)
        return;
    sendButtonPressedAfter();
    auto block = sendPressedBlock;
    // The two empty values tell the owner that no machine is meant.
    block(m_fileName, std::nullopt, std::nullopt, completion);
}

// Reads the check box when the queued job runs, so a change the user makes up to that moment still
// counts.
void SendToDialogWindowController::closeDialogIfAllowed()
{
    OnMain([](SendToDialogWindowController& d) {
        if (auto b = d.m_closeWhenDone.lock(); b && b->State() == 1)
            d.closeDialog();
    });
}

void SendToDialogWindowController::closeDialog()
{
    // Unregisters first, so that machine list updates stop reaching the dialog while it is being
    // taken down.
    SetSendToDialogWindowController(nullptr);
    // The owner's block holds the owner, which holds the dialog: a closed dialog sends no
    // more, so both go.
    sendPressedBlock = nullptr;
    deviceSelectionChangedBlock = nullptr;
    auto window = GetWindow();
    if (m_isRunModalForWindow) {
        // Stopping the modal run does not hide the window, so that is done here. For a sheet, the
        // handler given to BeginSheet in presentInWindow hides it.
        AppKit::Application::Shared()->StopModal();
        window->OrderOut();
        return;
    }
    AppKit::EndSheetOf(window, 0);
}

// One help object serves all dialogs in the process and is created at first use.
QorSoftware::Services::ProgramHelp& SendToDialogWindowController::Help()
{
    static QorSoftware::Services::ProgramHelp help(QorSoftware::Services::ELaunchSkeinhubHelpApplication::Embroidery,
                                                   kSendDialogHelpDomain);
    return help;
}

void SendToDialogWindowController::showHelp()
{
    if (Help().IsLoggingEnabled())
        Foundation::Log("QorEnableHelpLogging: Help came through %s", "-[SendToDialogWindowController qorUiFrameworkActnShowHelp:]");
    auto cloud = m_toCloud.lock();
    // Help follows the cloud radio's state; if that radio is off or absent, the machine page is
    // shown.
    Help().ShowHelpWithIdentifier(cloud && cloud->State() == 1 ? kSendToCloudHelpId : kSendToMachineHelpId);
}
