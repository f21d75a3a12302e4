#pragma once
// Sending designs to the user's online machines and showing the cloud connection: the
// process's one connected-machines watcher, the two send menus rebuilt each time they
// open, the machine menu item and the two send operations, the status image, and the
// "Skeinhub™ Options" and "Manage my Account" commands.
#include "Platform/AppKit/Menu.h"
#include "Platform/Foundation/DistributedNotifications.h"
#include "Skeinhub/Machines.h"
#include "Skeinhub/SendToMachine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace QorPlatform::Graphics {
class Image;
}

namespace QorSoftware::SendToMachine {

inline constexpr std::int64_t kToolbarSendMenuTag = 1746;
inline constexpr std::int64_t kContextSendMenuTag = 1747;
inline constexpr std::uint32_t kWatcherPeriodMs = 30000;
inline constexpr int kMenuCheckPauseMs = 250;
inline constexpr std::size_t kMenuMachineCount = 5;
inline constexpr char kDiviviredImageName[] = "SkeinhubDivivired";
inline constexpr char kNotDiviviredImageName[] = "SkeinhubNotDivivired";
inline constexpr char kStatusImageKey[] = "imageForDiviviredStatus";
// The account site (a setting of the library: the suite's defaults key overrides it).
inline constexpr char kAccountSiteAddress[] = "https://account.skeinhub.com";
inline constexpr char kAccountSiteKey[] = "SkeinhubAccountSiteURL";
inline constexpr char kConfigureOpenTabMember[] = "QorDistributedNotificationName_Skeinhub1Configure_OpenTab";
inline constexpr char kConfigureDivivirionTab[] = "Divivirion";

enum class EQorPerformSendToSkeinhubDataType : std::int32_t { Vp3FileBytes = 0 };
using MachineHoop = Skeinhub::SendToSkeinhubMachineData::Hoop;

// Made once, with a forced check every 30 seconds.
Skeinhub::IDiviviredMachines& TheDiviviredMachines();
// Whether the running watcher reports a connection; never starts it, so that validating
// menus (in every document window) starts no thread: opening the send menu does.
bool DiviviredMachinesReportConnected();
// Tests put a scripted watcher in its place (the old one is stopped and destroyed); null
// leaves none until the next use makes one.
void ReplaceDiviviredMachinesForTesting(std::unique_ptr<Skeinhub::IDiviviredMachines> watcher);

void MenuUpdateForSendToSkeinhubMachine_Context(QorPlatform::AppKit::Menu& menu, std::size_t maxCount);
void MenuUpdateForSendToSkeinhubMachine_Toolbar(QorPlatform::AppKit::Menu& menu, std::size_t count);

class QorNSMenuItemWithS2SKHMachineDetails : public QorPlatform::AppKit::MenuItem {
    QOR_OBJECT(QorNSMenuItemWithS2SKHMachineDetails, QorPlatform::AppKit::MenuItem)
public:
    QorNSMenuItemWithS2SKHMachineDetails() = default;
    std::string machineName() const;
    std::string machineId() const;
    void setMachineName(std::string name);
    void setMachineId(std::string id);

private:
    mutable std::mutex m_mutex;
    std::string m_machineName, m_machineId;
};

std::shared_ptr<QorNSMenuItemWithS2SKHMachineDetails> MakeQorNSMenuItemWithS2SKHMachineDetails(const std::string& name,
                                                                                                const std::string& id);

// Synchronous on the calling thread; shows nothing. The message addresses the id alone.
std::pair<bool, std::string> PerformSendToSkeinhubMachine(const std::string& machineName, const std::string& machineId,
                                                          const std::vector<std::uint8_t>& bytes,
                                                          EQorPerformSendToSkeinhubDataType kind, const MachineHoop& hoop);
// Sends to the machine of a machine item and shows the outcome in a modal alert; other
// items are left alone.
void PerformSendToSkeinhubMachineForMenuItem(const std::shared_ptr<QorPlatform::AppKit::MenuItem>& item,
                                             const std::vector<std::uint8_t>& bytes,
                                             EQorPerformSendToSkeinhubDataType kind, const MachineHoop& hoop);
// The code's flag and (localized) message.
std::pair<bool, std::string> SendResultMessage(Skeinhub::ESendToSkeinhubMachineResult code);

// The configuration program's notice to show a tab.
QorPlatform::Foundation::NotificationSignal ConfigureOpenTabSignal();
// Starts the configuration program (the suite's copy, else the one its desktop id names)
// and asks it for its Divivirion tab. False when none was found or it did not start.
bool PerformSkeinhubOptions();
// Opens the account site in the browser (xdg-open, no shell).
bool PerformSkeinhubManageAccount();
// Tests see what would be opened instead of a browser.
void SetAccountSiteOpenerForTesting(std::function<bool(const std::string&)> opener);

} // namespace QorSoftware::SendToMachine

class QorSendToSkeinhubActions : public QorPlatform::Foundation::Object {
    QOR_OBJECT(QorSendToSkeinhubActions, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorSendToSkeinhubActions>& c);
    static std::shared_ptr<QorSendToSkeinhubActions> instance();
    void skeinhubManageAccount(const std::shared_ptr<QorPlatform::Foundation::Object>& sender);
};

// The delegate of the send menus, and what tool bars bind their status image to.
class QorSendToSkeinhubMachineHelper : public QorPlatform::Foundation::Object {
    QOR_OBJECT(QorSendToSkeinhubMachineHelper, QorPlatform::Foundation::Object)
public:
    static void Describe(QorPlatform::Foundation::ClassBuilder<QorSendToSkeinhubMachineHelper>& c);
    QorSendToSkeinhubMachineHelper();
    ~QorSendToSkeinhubMachineHelper() override;

    static std::shared_ptr<QorPlatform::Graphics::Image> imageForDiviviredStatusOfProcess();
    std::shared_ptr<QorPlatform::Graphics::Image> imageForDiviviredStatus() const;
    // "SkeinhubDivivired" or "SkeinhubNotDivivired".
    static std::string statusImageName();
    static std::shared_ptr<QorPlatform::Graphics::Image> connected();
    static std::shared_ptr<QorPlatform::Graphics::Image> notDivivired();
    static std::shared_ptr<QorPlatform::Graphics::Image> imageByName(const std::string& name);
    // Told the machine names after each refresh (the send dialog registers here); null clears it.
    static void SetMachineListReceiver(std::function<void(const std::vector<std::string>&)> receiver);

    void menuNeedsUpdate(QorPlatform::AppKit::Menu& menu);
    // The watcher's status-change function (moves its work to the main queue).
    static void RefreshStatus();
    // Tests skip the 250 ms pause.
    static void SetMenuPauseForTesting(int milliseconds);
};
