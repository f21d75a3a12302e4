#pragma once
// The user's machines that are online at the cloud service: the list call, and a
// watcher that keeps a current copy on its own worker thread, refreshed on request and
// on a timer, and tells its owner when the list or the connection status changed.
#include "Skeinhub/CloudJson.h"
#include "Skeinhub/IdentityService.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace QorSoftware::Skeinhub {

struct Machine {
    std::string timestamp;
    std::string userId;
    std::string productId;
    std::string clientUser;
    std::string name;
    std::string clientId; // the id the service addresses the machine by
    std::string clientType;
    std::uint8_t online = 255; // 1 online, 0 not, 255 not yet read
    std::optional<std::set<EMachineDesignCapability>> capabilities;
};

// The online machines, those matching "Qor_SkeinhubMachineFilter" (read once) first.
StepResult<ECloudCallStatus, std::vector<Machine>> Hub_MachineList(const SessionToken& token);
// The machines of an HTTP 200 answer's body: Ok with the online ones (unordered), or
// UnexpectedAnswer and nothing when any client lacks a member or the body is not JSON.
StepResult<ECloudCallStatus, std::vector<Machine>> ReadMachineListAnswer(const std::string& body);
// Moves the machines whose "productId;name;clientType" holds the filter text to the
// front; both groups keep their order. Nothing changes for an empty filter.
void OrderByMachineFilter(std::vector<Machine>& machines, const std::string& filter);

enum class QItem : std::int32_t {
    Check = 0,
    CheckAndRestartTimer = 1,
    Stop = 2,
};

class IDiviviredMachines {
public:
    enum class EStatus : std::int32_t {
        NoDivivirion = 0,
        NotSignedIn = 1,
        Unauthorized = 2,
        Divivired = 3,
        Failed = 4,
    };
    struct PeriodicEvent {
        std::int32_t period = 0; // milliseconds
        std::function<void(IDiviviredMachines*)> callback;
    };

    virtual ~IDiviviredMachines() = default;
    virtual EStatus GetStatus() const = 0;
    virtual std::vector<Machine> GetMachines() const = 0;
    // Called on the worker after every refresh; set it before the first refresh ends.
    virtual void SetStatusDidChangeCallback(std::function<void()> callback) = 0;
    virtual void EnqueueCheck(bool restartTimer) = 0;
};

// How the worker keeps time; tests drive the clock and shorten the idle wait.
struct WatcherTiming {
    std::chrono::milliseconds idleWait{1000};
    // Monotonic milliseconds; the steady clock when empty.
    std::function<std::int64_t()> now;
};

std::unique_ptr<IDiviviredMachines> MakeDiviviredMachines(std::optional<IDiviviredMachines::PeriodicEvent> periodic,
                                                           WatcherTiming timing = {});

} // namespace QorSoftware::Skeinhub
