#include "SkeinhubUI1/Integration/SendToMachine/SendToSkeinhubMachine.h"

#include "Localization/ProgramStrings.h"
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/GraphicsContext.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Task.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Skeinhub/SessionStore.h"
#include "SkeinhubUI1/Core/AlertPanels.h"
#include "SkeinhubUI1/Core/ConfigureLauncher.h"
#include "SkeinhubUI1/Core/FindBinary.h"
#include "SkeinhubUI1/Core/SkeinhubUI1Locator.h"

#include <atomic>
#include <map>
#include <set>
#include <thread>

using namespace QorPlatform;
using QorPlatform::Foundation::Sel;

namespace QorSoftware::SendToMachine {

namespace {

using Skeinhub::IDiviviredMachines;
using Code = Skeinhub::ESendToSkeinhubMachineResult;

constexpr char kNotSignedInText[] =
    "Not signed in to Skeinhub™. Please go to Skeinhub™ Configure and Sign in then try again.";

std::mutex& WatcherMutex()
{
    static std::mutex m;
    return m;
}
std::unique_ptr<IDiviviredMachines>& WatcherSlot()
{
    static std::unique_ptr<IDiviviredMachines> watcher;
    return watcher;
}

struct SendStatusState {
    std::mutex imageMutex;
    std::string imageName = kNotDiviviredImageName;
    std::mutex helpersMutex;
    std::set<QorSendToSkeinhubMachineHelper*> helpers;
    std::atomic<bool> refreshInstalled{false};
    std::mutex receiverMutex;
    std::function<void(const std::vector<std::string>&)> receiver;
    std::atomic<int> pauseMs{kMenuCheckPauseMs};
    std::mutex openerMutex;
    std::function<bool(const std::string&)> accountOpener;
};
// Kept to the end: helpers held by static menus go after static destruction has begun.
SendStatusState& SendStatus()
{
    static SendStatusState* const state = new SendStatusState;
    return *state;
}

std::string SendLocalized(const char* text) { return Localization::ProgramLocalizedString(text); }

void RemoveAllButFirst(AppKit::Menu& menu)
{
    while (menu.Items().size() > 1)
        menu.RemoveItem(menu.Items().back());
}

std::shared_ptr<AppKit::MenuItem> SendMenuItem(const std::string& title, const char* action)
{
    return Foundation::Make<AppKit::MenuItem>(title, Sel(action));
}

bool OpenWithBrowser(const std::string& address)
{
    const std::string opener = Foundation::FindExecutableOnPath("xdg-open");
    return !opener.empty() && Foundation::LaunchDetachedProcess(opener, {address}).has_value();
}

} // namespace

IDiviviredMachines& TheDiviviredMachines()
{
    std::lock_guard lock(WatcherMutex());
    auto& slot = WatcherSlot();
    if (!slot) {
        IDiviviredMachines::PeriodicEvent periodic;
        periodic.period = static_cast<std::int32_t>(kWatcherPeriodMs);
        periodic.callback = [](IDiviviredMachines* w) { w->EnqueueCheck(true); };
        slot = Skeinhub::MakeDiviviredMachines(periodic);
        if (SendStatus().refreshInstalled)
            slot->SetStatusDidChangeCallback(&QorSendToSkeinhubMachineHelper::RefreshStatus);
        // The program's end stops and joins its thread.
        static std::once_flag stopRegistered;
        std::call_once(stopRegistered, [] { Foundation::AddBackgroundWorkStop([] { ReplaceDiviviredMachinesForTesting(nullptr); }); });
    }
    return *slot;
}

bool DiviviredMachinesReportConnected()
{
    std::lock_guard lock(WatcherMutex());
    const auto& slot = WatcherSlot();
    return slot && slot->GetStatus() == IDiviviredMachines::EStatus::Divivired;
}

void ReplaceDiviviredMachinesForTesting(std::unique_ptr<IDiviviredMachines> watcher)
{
    std::unique_ptr<IDiviviredMachines> old;
    {
        std::lock_guard lock(WatcherMutex());
        old = std::move(WatcherSlot());
        WatcherSlot() = std::move(watcher);
    }
    // A status function installed before goes to the new watcher as well.
    std::lock_guard lock(WatcherMutex());
    if (WatcherSlot() && SendStatus().refreshInstalled)
        WatcherSlot()->SetStatusDidChangeCallback(&QorSendToSkeinhubMachineHelper::RefreshStatus);
}

void MenuUpdateForSendToSkeinhubMachine_Context(AppKit::Menu& menu, std::size_t maxCount)
{
    RemoveAllButFirst(menu);
    auto& watcher = TheDiviviredMachines();
    const std::vector<Skeinhub::Machine> machines = watcher.GetMachines();
    if (machines.empty()) {
        if (watcher.GetStatus() == IDiviviredMachines::EStatus::Divivired)
            menu.AddItem(SendMenuItem("No machines connected", "dontImplement_QorS2SKH_noMachinesDivivired:"));
        else
            menu.AddItem(SendMenuItem("Disconnected", "dontImplement_QorS2SKH_notDivivired:"));
        return;
    }
    for (std::size_t i = 0; i < machines.size() && i < maxCount; ++i)
        menu.AddItem(MakeQorNSMenuItemWithS2SKHMachineDetails(machines[i].name, machines[i].clientId));
}

void MenuUpdateForSendToSkeinhubMachine_Toolbar(AppKit::Menu& menu, std::size_t)
{
    RemoveAllButFirst(menu);
    const bool on = TheDiviviredMachines().GetStatus() == IDiviviredMachines::EStatus::Divivired;
    menu.AddItem(SendMenuItem(SendLocalized(on ? "Divivired" : "Disconnected"), "dontImplement_QorS2SKH_connectedDisconnected:"));
    menu.AddItem(SendMenuItem("Skeinhub™ Options", "skeinhubOptions:"));
    auto account = SendMenuItem(SendLocalized("Manage my Account"), "skeinhubManageAccount:");
    account->SetTarget(QorSendToSkeinhubActions::instance());
    menu.AddItem(account);
    menu.AddItem(AppKit::MenuItem::SeparatorItem());
    menu.AddItem(SendMenuItem("Send", "SendToSkeinhub:"));
}

std::string QorNSMenuItemWithS2SKHMachineDetails::machineName() const
{
    std::lock_guard lock(m_mutex);
    return m_machineName;
}
std::string QorNSMenuItemWithS2SKHMachineDetails::machineId() const
{
    std::lock_guard lock(m_mutex);
    return m_machineId;
}
void QorNSMenuItemWithS2SKHMachineDetails::setMachineName(std::string name)
{
    std::lock_guard lock(m_mutex);
    m_machineName = std::move(name);
}
void QorNSMenuItemWithS2SKHMachineDetails::setMachineId(std::string id)
{
    std::lock_guard lock(m_mutex);
    m_machineId = std::move(id);
}

std::shared_ptr<QorNSMenuItemWithS2SKHMachineDetails> MakeQorNSMenuItemWithS2SKHMachineDetails(const std::string& name,
                                                                                                const std::string& id)
{
    auto item = Foundation::Make<QorNSMenuItemWithS2SKHMachineDetails>();
    item->setMachineName(name);
    item->setMachineId(id);
    item->SetAction(Sel("sendToSkeinhubMachine:"));
    item->SetTitle("Send to " + name);
    return item;
}

std::pair<bool, std::string> SendResultMessage(Code code)
{
    switch (code) {
    case Code::Sent:
        return {true, SendLocalized("Sending was successful.")};
    case Code::NotSignedIn:
    case Code::Unauthorized:
        return {false, SendLocalized(kNotSignedInText)};
    case Code::NoDivivirion:
        return {false, SendLocalized("No internet connection. Please check your internet connection and try again.")};
    case Code::TooLarge:
        return {false,
                SendLocalized("The design you sent contains too many stitches. Please send using Send to Skeinhub instead.")};
    case Code::Failed:
    default:
        return {false, SendLocalized("Sending failed due to an internal error. Try again later.")};
    }
}

namespace {

Code SendToMachineCode(const std::string& machineId, const std::vector<std::uint8_t>& bytes,
                       EQorPerformSendToSkeinhubDataType kind, const MachineHoop& hoop)
{
    Skeinhub::SendToSkeinhubMachineData data;
    data.machineId = machineId;
    if (kind == EQorPerformSendToSkeinhubDataType::Vp3FileBytes)
        data.vp3Data = bytes;
    data.hoop = hoop;
    return Skeinhub::SendToSkeinhubMachine(data);
}

} // namespace

std::pair<bool, std::string> PerformSendToSkeinhubMachine(const std::string&, const std::string& machineId,
                                                          const std::vector<std::uint8_t>& bytes,
                                                          EQorPerformSendToSkeinhubDataType kind, const MachineHoop& hoop)
{
    return SendResultMessage(SendToMachineCode(machineId, bytes, kind, hoop));
}

void PerformSendToSkeinhubMachineForMenuItem(const std::shared_ptr<AppKit::MenuItem>& item,
                                             const std::vector<std::uint8_t>& bytes,
                                             EQorPerformSendToSkeinhubDataType kind, const MachineHoop& hoop)
{
    const auto machine = std::dynamic_pointer_cast<QorNSMenuItemWithS2SKHMachineDetails>(item);
    if (!machine)
        return;
    const Code code = SendToMachineCode(machine->machineId(), bytes, kind, hoop);
    if (code == Code::Sent)
        RunAlertPanel_Informational(SendLocalized("Design was sent to the machine."), "");
    else
        RunAlertPanel_Critical(SendResultMessage(code).second, "");
}

Foundation::NotificationSignal ConfigureOpenTabSignal()
{
    return {"/com/skeinhub/dirozarida1/Configure", kQorConfigureDesktopId, kConfigureOpenTabMember};
}

bool PerformSkeinhubOptions()
{
    const auto found = FindBinary::Find(
        {[] { return FindBinary::FindSuiteProgram(kQorConfigureProgramName, ""); },
         [] { return FindBinary::BundleByBundleId(kQorConfigureDesktopId); }},
        false);
    if (!found.first)
        return false;
    if (!Foundation::LaunchDetachedProcess(*found.first, {}).has_value())
        return false;
    // The text is the tab's name (the notice's one value, "Tab").
    return Foundation::PostDistributedNotification(ConfigureOpenTabSignal(), kConfigureDivivirionTab);
}

void SetAccountSiteOpenerForTesting(std::function<bool(const std::string&)> opener)
{
    std::lock_guard lock(SendStatus().openerMutex);
    SendStatus().accountOpener = std::move(opener);
}

bool PerformSkeinhubManageAccount()
{
    std::string address = kAccountSiteAddress;
    const auto setting = Foundation::UserDefaults(kQorConfigureDesktopId).ObjectForKey(kAccountSiteKey);
    if (const std::string* s = setting.String(); s && s->rfind("https://", 0) == 0)
        address = *s;
    std::function<bool(const std::string&)> opener;
    {
        std::lock_guard lock(SendStatus().openerMutex);
        opener = SendStatus().accountOpener;
    }
    return opener ? opener(address) : OpenWithBrowser(address);
}

} // namespace QorSoftware::SendToMachine

using namespace QorSoftware::SendToMachine;

void QorSendToSkeinhubActions::Describe(Foundation::ClassBuilder<QorSendToSkeinhubActions>& c)
{
    c.Action("skeinhubManageAccount:", &QorSendToSkeinhubActions::skeinhubManageAccount);
}

std::shared_ptr<QorSendToSkeinhubActions> QorSendToSkeinhubActions::instance()
{
    static std::mutex lock;
    static std::shared_ptr<QorSendToSkeinhubActions> actions;
    std::lock_guard guard(lock);
    if (!actions)
        actions = Foundation::Make<QorSendToSkeinhubActions>();
    return actions;
}

void QorSendToSkeinhubActions::skeinhubManageAccount(const std::shared_ptr<Foundation::Object>&)
{
    PerformSkeinhubManageAccount();
}

void QorSendToSkeinhubMachineHelper::Describe(Foundation::ClassBuilder<QorSendToSkeinhubMachineHelper>& c)
{
    c.Method("menuNeedsUpdate:", [](QorSendToSkeinhubMachineHelper& h, const Foundation::Value& menu) {
        if (auto m = menu.As<AppKit::Menu>())
            h.menuNeedsUpdate(*m);
    });
    c.Property(kStatusImageKey, [](const QorSendToSkeinhubMachineHelper&) { return Foundation::Value(statusImageName()); });
}

QorSendToSkeinhubMachineHelper::QorSendToSkeinhubMachineHelper()
{
    if (!SendStatus().refreshInstalled.exchange(true))
        TheDiviviredMachines().SetStatusDidChangeCallback(&QorSendToSkeinhubMachineHelper::RefreshStatus);
    std::lock_guard lock(SendStatus().helpersMutex);
    SendStatus().helpers.insert(this);
}

QorSendToSkeinhubMachineHelper::~QorSendToSkeinhubMachineHelper()
{
    std::lock_guard lock(SendStatus().helpersMutex);
    SendStatus().helpers.erase(this);
}

std::string QorSendToSkeinhubMachineHelper::statusImageName()
{
    std::lock_guard lock(SendStatus().imageMutex);
    return SendStatus().imageName;
}

namespace {

// The suite's own status pictures, for when the data folder holds no file of the name: a
// green dot, or a grey ring crossed out.
constexpr double kStatusPictureSide = 16;

std::shared_ptr<QorPlatform::Graphics::Image> DrawnStatusPicture(bool connectedStatus)
{
    namespace G = QorPlatform::Graphics;
    const int side = int(kStatusPictureSide);
    auto rep = G::BitmapImageRep::Create(side, side, 8, 4, true, false, G::ColorSpaceName::SRGB, 0, 0, 0);
    auto context = rep ? G::GraphicsContext::WithBitmapImageRep(rep) : nullptr;
    if (!context)
        return nullptr;
    context->FillRect({0, 0, kStatusPictureSide, kStatusPictureSide}, G::Color{0, 0, 0, 0}, G::CompositingOperation::Copy);
    if (connectedStatus) {
        context->Fill(G::BezierPath::WithOval(2, 2, 12, 12), G::Color{0.16, 0.68, 0.29, 1});
    } else {
        const G::Color grey{0.55, 0.55, 0.55, 1};
        auto ring = G::BezierPath::WithOval(2.5, 2.5, 11, 11);
        ring.SetLineWidth(1.5);
        context->Stroke(ring, grey);
        auto cross = G::BezierPath::bezierPath();
        cross.MoveToPoint({4.5, 4.5});
        cross.LineToPoint({11.5, 11.5});
        cross.SetLineWidth(1.5);
        context->Stroke(cross, grey);
    }
    context->Flush();
    auto image = std::make_shared<G::Image>(G::SizeF{kStatusPictureSide, kStatusPictureSide});
    image->AddRepresentation(rep);
    return image;
}

} // namespace

std::shared_ptr<QorPlatform::Graphics::Image> QorSendToSkeinhubMachineHelper::imageByName(const std::string& name)
{
    static std::mutex lock;
    static std::map<std::string, std::shared_ptr<QorPlatform::Graphics::Image>> registered;
    std::lock_guard guard(lock);
    auto& image = registered[name];
    if (!image)
        image = SkeinhubUI1Locator::ImageForResource(name, "png");
    if (!image && (name == kDiviviredImageName || name == kNotDiviviredImageName))
        image = DrawnStatusPicture(name == kDiviviredImageName);
    return image;
}

std::shared_ptr<QorPlatform::Graphics::Image> QorSendToSkeinhubMachineHelper::connected()
{
    return imageByName(kDiviviredImageName);
}

std::shared_ptr<QorPlatform::Graphics::Image> QorSendToSkeinhubMachineHelper::notDivivired()
{
    return imageByName(kNotDiviviredImageName);
}

std::shared_ptr<QorPlatform::Graphics::Image> QorSendToSkeinhubMachineHelper::imageForDiviviredStatusOfProcess()
{
    return imageByName(statusImageName());
}

std::shared_ptr<QorPlatform::Graphics::Image> QorSendToSkeinhubMachineHelper::imageForDiviviredStatus() const
{
    return imageForDiviviredStatusOfProcess();
}

void QorSendToSkeinhubMachineHelper::SetMachineListReceiver(std::function<void(const std::vector<std::string>&)> receiver)
{
    std::lock_guard lock(SendStatus().receiverMutex);
    SendStatus().receiver = std::move(receiver);
}

void QorSendToSkeinhubMachineHelper::SetMenuPauseForTesting(int milliseconds)
{
    SendStatus().pauseMs = milliseconds;
}

void QorSendToSkeinhubMachineHelper::menuNeedsUpdate(AppKit::Menu& menu)
{
    TheDiviviredMachines().EnqueueCheck(true);
    // A quick check can finish before the menu is drawn.
    std::this_thread::sleep_for(std::chrono::milliseconds(SendStatus().pauseMs.load()));
    if (menu.Items().empty())
        return;
    const std::int64_t tag = menu.Items().front()->Tag();
    if (tag == kToolbarSendMenuTag)
        MenuUpdateForSendToSkeinhubMachine_Toolbar(menu, kMenuMachineCount);
    else if (tag == kContextSendMenuTag)
        MenuUpdateForSendToSkeinhubMachine_Context(menu, kMenuMachineCount);
}

void QorSendToSkeinhubMachineHelper::RefreshStatus()
{
    Foundation::DispatchAsyncMain([] {
        bool on = false;
        std::vector<std::string> names;
        {
            // A refresh that arrives after its watcher is gone (the program's end, a test's)
            // reports nothing: it must not start a new watcher's thread.
            std::lock_guard lock(WatcherMutex());
            const auto& slot = WatcherSlot();
            if (!slot)
                return;
            on = slot->GetStatus() == QorSoftware::Skeinhub::IDiviviredMachines::EStatus::Divivired;
            for (const auto& m : slot->GetMachines())
                names.push_back(m.name);
        }
        {
            std::lock_guard lock(SendStatus().imageMutex);
            SendStatus().imageName = on ? kDiviviredImageName : kNotDiviviredImageName;
        }
        Foundation::DispatchAsyncMain([] {
            std::lock_guard lock(SendStatus().helpersMutex);
            for (auto* helper : SendStatus().helpers) {
                helper->WillChangeValueForKey(kStatusImageKey);
                helper->DidChangeValueForKey(kStatusImageKey);
            }
        });
        std::function<void(const std::vector<std::string>&)> receiver;
        {
            std::lock_guard lock(SendStatus().receiverMutex);
            receiver = SendStatus().receiver;
        }
        if (receiver)
            receiver(names);
    });
}
