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

using AnswerCallback = std::function<std::string(const std::string&)>;

// A claimed name: the object its method lives on and who answers it.
struct ClaimedName {
    std::string name;
    NotificationSignal method;
    sd_bus_slot* slot = nullptr;
    std::shared_ptr<AnswerCallback> answer;
};

// A method call read under the lock, answered after it is released.
struct PendingCall {
    std::uint64_t claim = 0;
    sd_bus_message* message = nullptr; // referenced
    std::string text;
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
    std::uint64_t nextClaim = 1;
    std::map<std::uint64_t, ClaimedName> claims;
    std::vector<PendingCall> calls;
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
                for (auto& [id, claim] : r.claims)
                    claim.slot = sd_bus_slot_unref(claim.slot);
                for (PendingCall& call : r.calls)
                    sd_bus_message_unref(call.message);
                r.calls.clear();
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
    std::vector<PendingCall> calls;
    bool askedBus = false;
    {
        std::lock_guard<std::recursive_mutex> guard(r.mutex);
        batch.swap(r.pending);
        calls.swap(r.calls);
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
    for (PendingCall& call : calls) {
        std::shared_ptr<AnswerCallback> answer;
        {
            std::lock_guard<std::recursive_mutex> guard(r.mutex);
            const auto it = r.claims.find(call.claim);
            if (it != r.claims.end())
                answer = it->second.answer;
        }
        const std::string text = answer ? (*answer)(call.text) : std::string();
        std::lock_guard<std::recursive_mutex> guard(r.mutex);
        // A connection lost meanwhile has dropped its messages' bus: nothing to answer on.
        if (r.bus != nullptr && sd_bus_message_get_bus(call.message) == r.bus) {
            const int result = answer ? sd_bus_reply_method_return(call.message, "s", text.c_str())
                                      : sd_bus_reply_method_errorf(call.message, SD_BUS_ERROR_UNKNOWN_OBJECT,
                                                                   "The name is no longer held");
            if (result >= 0)
                sd_bus_flush(r.bus);
        }
        sd_bus_message_unref(call.message);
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

int OnMethodCall(sd_bus_message* message, void* userdata, sd_bus_error*)
{
    auto& r = receiver();
    const auto id = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(userdata));
    const auto it = r.claims.find(id);
    const char* destination = sd_bus_message_get_destination(message);
    // Names claimed on one connection share it: a call belongs to the name it is sent to.
    if (it == r.claims.end() || destination == nullptr || it->second.name != destination ||
        !sd_bus_message_is_method_call(message, it->second.method.interfaceName.c_str(),
                                       it->second.method.memberName.c_str()))
        return 0; // not ours: sd-bus answers that no such method exists
    const char* text = nullptr;
    if (sd_bus_message_read(message, "s", &text) < 0 || text == nullptr)
        return sd_bus_reply_method_errorf(message, SD_BUS_ERROR_INVALID_ARGS, "One text is expected");
    r.calls.push_back({id, sd_bus_message_ref(message), text});
    return 1;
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

std::shared_ptr<void> ClaimBusName(const std::string& name, const NotificationSignal& method,
                                   std::function<std::string(const std::string& text)> answer, BusNameClaim& claim)
{
    auto& r = receiver();
    std::lock_guard<std::recursive_mutex> guard(r.mutex);
    claim = BusNameClaim::NoBus;
    if (!EnsureReceiver(r))
        return nullptr;
    const std::uint64_t id = r.nextClaim++;
    ClaimedName entry{name, method, nullptr, std::make_shared<AnswerCallback>(std::move(answer))};
    int result = sd_bus_add_object(r.bus, &entry.slot, method.objectPath.c_str(), OnMethodCall,
                                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)));
    if (result >= 0)
        result = sd_bus_request_name(r.bus, name.c_str(), 0);
    if (result < 0) {
        sd_bus_slot_unref(entry.slot);
        if (result == -EEXIST || result == -EALREADY) {
            claim = BusNameClaim::OwnedByAnother;
        } else {
            Log("DistributedNotifications - cannot hold the name %s: %s\n", name.c_str(), strerror(-result));
        }
        return nullptr;
    }
    claim = BusNameClaim::Owned;
    r.claims.emplace(id, std::move(entry));
    // A token of its own, so that a held name is a token that is not null.
    struct Held {
        explicit Held(std::uint64_t claimId) : id(claimId) {}
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        std::uint64_t id;
        ~Held()
        {
            auto& r = receiver();
            std::lock_guard<std::recursive_mutex> guard(r.mutex);
            const auto it = r.claims.find(id);
            if (it == r.claims.end())
                return;
            if (r.bus != nullptr) {
                sd_bus_release_name(r.bus, it->second.name.c_str());
                sd_bus_flush(r.bus);
            }
            sd_bus_slot_unref(it->second.slot);
            r.claims.erase(it);
        }
    };
    return std::make_shared<Held>(id);
}

BusCallResult CallBusNameHolder(const std::string& name, const NotificationSignal& method, const std::string& text,
                                std::chrono::milliseconds hungOwnerWait, std::string* answer)
{
    sd_bus* bus = OpenSessionBus();
    if (bus == nullptr)
        return BusCallResult::NoBus;
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    int result = sd_bus_message_new_method_call(bus, &call, name.c_str(), method.objectPath.c_str(),
                                                method.interfaceName.c_str(), method.memberName.c_str());
    // Nothing is started for the name: without a holder the bus says so at once.
    if (result >= 0)
        result = sd_bus_message_set_auto_start(call, 0);
    if (result >= 0)
        result = sd_bus_message_append(call, "s", text.c_str());
    const auto wait = std::max<std::chrono::milliseconds::rep>(1, hungOwnerWait.count());
    if (result >= 0)
        result = sd_bus_call(bus, call, static_cast<std::uint64_t>(wait) * 1000, &error, &reply);
    BusCallResult outcome = BusCallResult::Answered;
    if (result >= 0) {
        const char* answered = nullptr;
        if (answer != nullptr && sd_bus_message_read(reply, "s", &answered) >= 0 && answered != nullptr)
            *answer = answered;
    } else if (!sd_bus_is_open(bus)) {
        outcome = BusCallResult::NoBus;
    } else {
        // Whether the holder lives tells a gone one (no holder yet, or it left without
        // answering) from one that did not answer.
        sd_bus_creds* creds = nullptr;
        const bool held = sd_bus_get_name_creds(bus, name.c_str(), 0, &creds) >= 0;
        sd_bus_creds_unref(creds);
        outcome = held ? BusCallResult::NoAnswer : BusCallResult::NoOwner;
        if (held && result != -ETIMEDOUT)
            Log("DistributedNotifications - calling %s failed: %s\n", name.c_str(),
                sd_bus_error_is_set(&error) ? error.message : strerror(-result));
    }
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_message_unref(call);
    sd_bus_flush_close_unref(bus);
    return outcome;
}

} // namespace QorPlatform::Foundation
