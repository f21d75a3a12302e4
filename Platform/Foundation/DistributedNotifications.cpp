#include "Platform/Foundation/DistributedNotifications.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Log.h"

#include <systemd/sd-bus.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string.h>
#include <vector>

namespace QorPlatform::Foundation {

namespace {

sd_bus* OpenSessionBus()
{
    sd_bus* bus = nullptr;
    const int r = sd_bus_open_user(&bus);
    if (r < 0) {
        Log("DistributedNotifications - cannot reach the session bus: %s\n", strerror(-r));
        return nullptr;
    }
    return bus;
}

// Posting may come from any thread, so it has a connection of its own.
struct Sender {
    std::mutex mutex;
    sd_bus* bus = nullptr;
};

Sender& sender()
{
    static Sender* instance = new Sender;
    return *instance;
}

using SenderCallback = std::function<void(const std::string&, const NotificationSender&)>;

struct Observer {
    DistributedObserverId id = 0;
    sd_bus_slot* slot = nullptr;
    std::shared_ptr<SenderCallback> callback;
};

struct PendingSignal {
    DistributedObserverId id = 0;
    std::string text;
    NotificationSender sender;
};

// Unique names are never reused on one bus, so a looked-up pid stays right; the cache
// is emptied when it grows past this or the connection is made again.
constexpr size_t kMaxCachedSenders = 1024;

// The receiving connection is watched by the main run loop. Signals read while the
// lock is held are only collected; observers run after it is released, so they may
// add and remove observers themselves.
struct Receiver {
    std::recursive_mutex mutex;
    sd_bus* bus = nullptr;
    MainLoopSourceId source = 0;
    DistributedObserverId nextId = 1;
    std::map<DistributedObserverId, Observer> observers;
    std::vector<PendingSignal> pending;
    std::map<std::string, std::uint32_t> senderPids;
};

Receiver& receiver()
{
    static Receiver* instance = new Receiver;
    return *instance;
}

void DeliverPending();

void ProcessIncoming()
{
    auto& r = receiver();
    bool more = false;
    {
        std::lock_guard<std::recursive_mutex> guard(r.mutex);
        if (r.bus == nullptr)
            return;
        more = true;
        for (int i = 0; i < 1000 && more; ++i) {
            const size_t before = r.pending.size();
            const int result = sd_bus_process(r.bus, nullptr);
            // One message may match several observers: call them in registration order.
            std::stable_sort(r.pending.begin() + static_cast<std::ptrdiff_t>(before), r.pending.end(),
                             [](const auto& a, const auto& b) { return a.id < b.id; });
            if (result < 0) {
                // A lost bus would keep its descriptor readable for ever: stop watching
                // it. Observers added later open a new connection.
                Log("DistributedNotifications - session bus failed: %s\n", strerror(-result));
                RemoveMainLoopFdSource(r.source);
                r.source = 0;
                sd_bus_flush_close_unref(r.bus);
                r.bus = nullptr;
                r.senderPids.clear();
            }
            more = result > 0;
        }
    }
    DeliverPending();
    // Messages already read into sd-bus's queue do not make the descriptor readable.
    if (more)
        DispatchAsyncMain(ProcessIncoming);
}

// Asks the bus for the process behind a connection; 0 when it cannot tell. Under the lock.
std::uint32_t SenderPid(Receiver& r, const std::string& uniqueName, bool& askedBus)
{
    if (uniqueName.empty() || r.bus == nullptr)
        return 0;
    const auto known = r.senderPids.find(uniqueName);
    if (known != r.senderPids.end())
        return known->second;
    askedBus = true;
    sd_bus_creds* creds = nullptr;
    pid_t pid = 0;
    const int result = sd_bus_get_name_creds(r.bus, uniqueName.c_str(), SD_BUS_CREDS_PID, &creds);
    if (result < 0 || sd_bus_creds_get_pid(creds, &pid) < 0 || pid <= 0) {
        sd_bus_creds_unref(creds);
        return 0; // not cached: a name whose owner is gone stays unknown anyway
    }
    sd_bus_creds_unref(creds);
    if (r.senderPids.size() >= kMaxCachedSenders)
        r.senderPids.clear();
    r.senderPids.emplace(uniqueName, static_cast<std::uint32_t>(pid));
    return static_cast<std::uint32_t>(pid);
}

void DeliverPending()
{
    auto& r = receiver();
    std::vector<PendingSignal> batch;
    bool askedBus = false;
    {
        std::lock_guard<std::recursive_mutex> guard(r.mutex);
        batch.swap(r.pending);
        for (PendingSignal& signal : batch)
            signal.sender.pid = SenderPid(r, signal.sender.uniqueName, askedBus);
    }
    for (const PendingSignal& signal : batch) {
        std::shared_ptr<SenderCallback> callback;
        {
            std::lock_guard<std::recursive_mutex> guard(r.mutex);
            const auto it = r.observers.find(signal.id);
            if (it == r.observers.end())
                continue; // removed by an earlier observer of this batch
            callback = it->second.callback;
        }
        (*callback)(signal.text, signal.sender);
    }
    // Signals read while waiting for the bus's answer sit in sd-bus's queue.
    if (askedBus)
        DispatchAsyncMain(ProcessIncoming);
}

int OnSignal(sd_bus_message* message, void* userdata, sd_bus_error*)
{
    const char* text = nullptr;
    if (sd_bus_message_read(message, "s", &text) < 0 || text == nullptr) {
        Log("DistributedNotifications - dropped a signal without a text argument\n");
        return 0;
    }
    auto& r = receiver();
    PendingSignal signal;
    signal.id = static_cast<DistributedObserverId>(reinterpret_cast<std::uintptr_t>(userdata));
    signal.text = text;
    if (const char* name = sd_bus_message_get_sender(message))
        signal.sender.uniqueName = name;
    r.pending.push_back(std::move(signal));
    return 0;
}

bool EnsureReceiver(Receiver& r)
{
    if (r.bus != nullptr)
        return true;
    r.bus = OpenSessionBus();
    if (r.bus == nullptr)
        return false;
    const int fd = sd_bus_get_fd(r.bus);
    r.source = AddMainLoopFdSource(fd, ProcessIncoming);
    return true;
}

} // namespace

bool PostDistributedNotification(const NotificationSignal& signal, const std::string& text)
{
    auto& s = sender();
    std::lock_guard<std::mutex> guard(s.mutex);
    if (s.bus == nullptr)
        s.bus = OpenSessionBus();
    if (s.bus == nullptr)
        return false;
    int r = sd_bus_emit_signal(s.bus, signal.objectPath.c_str(), signal.interfaceName.c_str(),
                               signal.memberName.c_str(), "s", text.c_str());
    if (r >= 0)
        r = sd_bus_flush(s.bus);
    if (r < 0) {
        Log("DistributedNotifications - cannot post %s.%s: %s\n", signal.interfaceName.c_str(),
            signal.memberName.c_str(), strerror(-r));
        if (!sd_bus_is_open(s.bus)) {
            sd_bus_flush_close_unref(s.bus); // the next post connects again
            s.bus = nullptr;
        }
        return false;
    }
    // Nothing is read on this connection; drop what the bus sends it (its name).
    while (sd_bus_process(s.bus, nullptr) > 0) {
    }
    return true;
}

DistributedObserverId AddDistributedNotificationObserver(const NotificationSignal& signal,
                                                         std::function<void(const std::string& text)> observer)
{
    return AddDistributedNotificationObserver(
        signal, [observer = std::move(observer)](const std::string& text, const NotificationSender&) { observer(text); });
}

DistributedObserverId AddDistributedNotificationObserver(
    const NotificationSignal& signal,
    std::function<void(const std::string& text, const NotificationSender& sender)> observer)
{
    auto& r = receiver();
    std::lock_guard<std::recursive_mutex> guard(r.mutex);
    if (!EnsureReceiver(r))
        return 0;
    const DistributedObserverId id = r.nextId++;
    Observer entry;
    entry.id = id;
    entry.callback = std::make_shared<SenderCallback>(std::move(observer));
    const int result = sd_bus_match_signal(r.bus, &entry.slot, nullptr, signal.objectPath.c_str(),
                                           signal.interfaceName.c_str(), signal.memberName.c_str(), OnSignal,
                                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)));
    if (result < 0) {
        Log("DistributedNotifications - cannot observe %s.%s: %s\n", signal.interfaceName.c_str(),
            signal.memberName.c_str(), strerror(-result));
        return 0;
    }
    r.observers.emplace(id, std::move(entry));
    // Adding the match is a call on the bus; signals read meanwhile wait in sd-bus's queue.
    DispatchAsyncMain(ProcessIncoming);
    return id;
}

void RemoveDistributedNotificationObserver(DistributedObserverId id)
{
    auto& r = receiver();
    std::lock_guard<std::recursive_mutex> guard(r.mutex);
    const auto it = r.observers.find(id);
    if (it == r.observers.end())
        return;
    sd_bus_slot_unref(it->second.slot);
    r.observers.erase(it);
}

} // namespace QorPlatform::Foundation
