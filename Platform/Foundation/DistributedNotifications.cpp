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

struct Observer {
    DistributedObserverId id = 0;
    sd_bus_slot* slot = nullptr;
    std::shared_ptr<std::function<void(const std::string&)>> callback;
};

// The receiving connection is watched by the main run loop. Signals read while the
// lock is held are only collected; observers run after it is released, so they may
// add and remove observers themselves.
struct Receiver {
    std::recursive_mutex mutex;
    sd_bus* bus = nullptr;
    MainLoopSourceId source = 0;
    DistributedObserverId nextId = 1;
    std::map<DistributedObserverId, Observer> observers;
    std::vector<std::pair<DistributedObserverId, std::string>> pending;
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
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            if (result < 0) {
                // A lost bus would keep its descriptor readable for ever: stop watching
                // it. Observers added later open a new connection.
                Log("DistributedNotifications - session bus failed: %s\n", strerror(-result));
                RemoveMainLoopFdSource(r.source);
                r.source = 0;
                sd_bus_flush_close_unref(r.bus);
                r.bus = nullptr;
            }
            more = result > 0;
        }
    }
    DeliverPending();
    // Messages already read into sd-bus's queue do not make the descriptor readable.
    if (more)
        DispatchAsyncMain(ProcessIncoming);
}

void DeliverPending()
{
    auto& r = receiver();
    std::vector<std::pair<DistributedObserverId, std::string>> batch;
    {
        std::lock_guard<std::recursive_mutex> guard(r.mutex);
        batch.swap(r.pending);
    }
    for (auto& [id, text] : batch) {
        std::shared_ptr<std::function<void(const std::string&)>> callback;
        {
            std::lock_guard<std::recursive_mutex> guard(r.mutex);
            const auto it = r.observers.find(id);
            if (it == r.observers.end())
                continue; // removed by an earlier observer of this batch
            callback = it->second.callback;
        }
        (*callback)(text);
    }
}

int OnSignal(sd_bus_message* message, void* userdata, sd_bus_error*)
{
    const char* text = nullptr;
    if (sd_bus_message_read(message, "s", &text) < 0 || text == nullptr) {
        Log("DistributedNotifications - dropped a signal without a text argument\n");
        return 0;
    }
    auto& r = receiver();
    r.pending.emplace_back(static_cast<DistributedObserverId>(reinterpret_cast<std::uintptr_t>(userdata)), text);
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
    auto& r = receiver();
    std::lock_guard<std::recursive_mutex> guard(r.mutex);
    if (!EnsureReceiver(r))
        return 0;
    const DistributedObserverId id = r.nextId++;
    Observer entry;
    entry.id = id;
    entry.callback = std::make_shared<std::function<void(const std::string&)>>(std::move(observer));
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
