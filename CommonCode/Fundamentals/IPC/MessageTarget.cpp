/*
 * Carries byte messages between processes as Base64 text in session-bus notifications. Sending
 * encodes the bytes and posts them on the channel's signal; receiving runs the other way, from the
 * platform observer through a size check and decoding to the observer list. Targets live in a
 * process-wide registry, one per channel value, created on first request and destroyed by the
 * clean-up, which ends the pointers handed out before. The registry has one mutex and each
 * observer list has its own, which is released while an observer runs.
 */
#include "Fundamentals/IPC/MessageTarget.h"

#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/DistributedNotifications.h"
#include "Platform/Foundation/Log.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace QorSoftware::IPC {

namespace pf = QorPlatform::Foundation;

namespace {

// Both notification names live as members of one interface on the session bus; the
// signal's one argument is the Base64 text of the message.
const char kObjectPath[] = "/com/skeinhub/MessageTarget";
const char kInterface[] = "com.skeinhub.MessageTarget";

struct Channel {
    const char* notificationName;
    const char* signalMember;
};

// Returns null for a value outside the enum, so callers test the result before using it. The
// channels are static, so the pointer stays valid for the whole program.
const Channel* ChannelFor(EMessageTarget target)
{
    static const Channel kServer{"com.skeinhub.message-target.server", "Server"};
    static const Channel kManyToMany{"com.skeinhub.message-target.many-to-many", "ManyToMany"};
    switch (target) {
    case EMessageTarget::Server:
        return &kServer;
    case EMessageTarget::ManyToMany:
        return &kManyToMany;
    }
    return nullptr;
}

pf::NotificationSignal SignalFor(const Channel& channel) { return {kObjectPath, kInterface, channel.signalMember}; }

// Any process of the user can post; a text this long is no message of ours.
constexpr size_t kMaxMessageText = 256u * 1024 * 1024;

} // namespace

std::string MessageTargetNotificationName(EMessageTarget target)
{
    const Channel* channel = ChannelFor(target);
    return channel != nullptr ? channel->notificationName : "";
}

// ---- observer list ----

struct MessageTargetObservers::Private {
    // Held by shared_ptr so that a FireObservers snapshot keeps the function alive after the entry
    // has left the list.
    struct Entry {
        IMessageTarget::Observer function;
        std::uint32_t id = 0;
        bool removed = false;
        // Holds one element per running call, so a thread appears twice when an observer fires the
        // same list again from inside its call.
        std::vector<std::thread::id> callers; // threads inside the function now
    };

    std::mutex mutex;
    std::condition_variable callEnded;
    std::atomic<std::uint32_t> counter{0};
    std::vector<std::shared_ptr<Entry>> entries;
};

MessageTargetObservers::MessageTargetObservers() : m(std::make_unique<Private>()) {}
MessageTargetObservers::~MessageTargetObservers() = default;

std::uint32_t MessageTargetObservers::AddObserver(IMessageTarget::Observer observer)
{
    auto entry = std::make_shared<Private::Entry>();
    entry->function = std::move(observer);
    std::lock_guard<std::mutex> guard(m->mutex);
    entry->id = ++m->counter;
    // Read before the move below leaves entry null.
    const std::uint32_t id = entry->id;
    m->entries.push_back(std::move(entry));
    return id;
}

// Marks and unlinks the entry, then waits for calls already running elsewhere. The caller must not
// hold a lock that the observer needs to finish, or the wait cannot end.
void MessageTargetObservers::RemoveObserver(std::uint32_t id)
{
    const auto self = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(m->mutex);
    std::vector<std::shared_ptr<Private::Entry>> removed;
    for (auto& entry : m->entries)
        if (entry->id == id) {
            // Erasing from the list is not enough: a snapshot taken earlier still holds the entry,
            // and this flag is what makes FireObservers skip it.
            entry->removed = true;
            removed.push_back(entry);
        }
    m->entries.erase(std::remove_if(m->entries.begin(), m->entries.end(),
                                    [id](const auto& entry) { return entry->id == id; }),
                     m->entries.end());
    // A call running on another thread must end before the caller frees what the
    // observer uses; one running on this thread is the caller's own frame.
    m->callEnded.wait(lock, [&] {
        // With callers {A, B}, a removal on thread A waits until B has left; with {A} alone, or
        // with no entry found, it returns at once. Waiting releases the mutex, which the leaving
        // thread needs.
        return std::all_of(removed.begin(), removed.end(), [&](const auto& entry) {
            return std::all_of(entry->callers.begin(), entry->callers.end(),
                               [&](const std::thread::id& caller) { return caller == self; });
        });
    });
}

void MessageTargetObservers::FireObservers(const MessageBytes& bytes, const MessageSender& sender)
{
    const auto self = std::this_thread::get_id();
    std::vector<std::shared_ptr<Private::Entry>> snapshot;
    {
        std::lock_guard<std::mutex> guard(m->mutex);
        // Copies the pointers, not the entries, so observers can change the list without
        // disturbing this loop, while removals still show through the shared flag.
        snapshot = m->entries;
    }
    for (const auto& entry : snapshot) {
        {
            // The flag test and the entry into callers share one lock. A removal therefore either
            // comes first and the call is skipped, or comes later and sees this thread to wait
            // for.
            std::lock_guard<std::mutex> guard(m->mutex);
            if (entry->removed)
                continue;
            entry->callers.push_back(self);
        }
        auto leave = [&] {
            std::lock_guard<std::mutex> guard(m->mutex);
            // Takes out one occurrence only, so an outer call of the same thread stays recorded.
            entry->callers.erase(std::find(entry->callers.begin(), entry->callers.end(), self));
            m->callEnded.notify_all();
        };
        try {
            entry->function(bytes, sender);
        } catch (...) {
            // Without this, a throwing observer would stay recorded as running and a removal on
            // another thread would wait forever.
            leave();
            throw;
        }
        leave();
    }
}

// ---- the target ----

namespace {

class MessageTarget final : public IMessageTarget {
public:
    explicit MessageTarget(EMessageTarget target) : m_target(target)
    {
        const Channel* channel = ChannelFor(target);
        if (channel == nullptr)
            return; // the empty name: nothing to observe
        // The callback captures this, so the registration must end before the object does. It is
        // made in the constructor body, when m_observers already exists.
        m_platformObserver = pf::AddDistributedNotificationObserver(
            SignalFor(*channel), [this](const std::string& text, const pf::NotificationSender& sender) {
                ReceiveNotification(text, MessageSender{sender.uniqueName, sender.pid});
            });
    }
    ~MessageTarget() override { Unregister(); }

    // Our own safeguard: the platform must never call back into a destroyed target.
    void Unregister()
    {
        // Zero means not registered. Resetting the id lets the clean-up call this first and the
        // destructor call it again without a second removal.
        if (m_platformObserver != 0)
            pf::RemoveDistributedNotificationObserver(m_platformObserver);
        m_platformObserver = 0;
    }

    void CallAsyncOnMainThread(std::function<void()> work) override
    {
        if (pf::IsMainThread())
            work();
        else
            pf::DispatchAsyncMain(std::move(work));
    }
    EMessageTarget GetTargetType() const override { return m_target; }
    std::uint32_t AddObserver(Observer observer) override { return m_observers.AddObserver(std::move(observer)); }
    void RemoveObserver(std::uint32_t id) override { m_observers.RemoveObserver(id); }

private:
    void ReceiveNotification(const std::string& text, const MessageSender& sender)
    {
        // The limit counts Base64 characters: 268435456 of them carry about 192 MiB of bytes. It
        // is tested before decoding, so an oversized text costs no second buffer.
        if (text.size() > kMaxMessageText) {
            pf::Log("MessageTarget - dropped a message of %zu bytes of text\n", text.size());
            return;
        }
        // Text that is not Base64 gives an empty message, which every session rejects.
        const auto bytes = pf::Base64Decode(text);
        try {
            // The first observer that throws ends the round, so those registered after it miss
            // this message.
            m_observers.FireObservers(bytes ? *bytes : MessageBytes(), sender);
        } catch (const std::exception& e) {
            // Nothing above the run loop could handle it; the message is lost, the program goes on.
            pf::Log("MessageTarget - an observer failed: %s\n", e.what());
        }
    }

    EMessageTarget m_target;
    pf::DistributedObserverId m_platformObserver = 0;
    MessageTargetObservers m_observers;
};

struct Registry {
    std::mutex mutex;
    std::map<EMessageTarget, std::unique_ptr<MessageTarget>> targets;
};

Registry& registry()
{
    static Registry r;
    return r;
}

} // namespace

IMessageTarget* GetMessageTargetMac(EMessageTarget target)
{
    auto& r = registry();
    std::lock_guard<std::mutex> guard(r.mutex);
    // Indexing inserts an empty slot that is filled under the same lock, so two threads asking at
    // once get the same target. If construction throws, the slot stays empty and the next request
    // tries again.
    auto& slot = r.targets[target];
    if (!slot)
        slot = std::make_unique<MessageTarget>(target);
    return slot.get();
}

void SendMessageToTarget(EMessageTarget target, const MessageBytes& bytes)
{
    const Channel* channel = ChannelFor(target);
    if (channel == nullptr) {
        pf::Log("MessageTarget - no channel %d to send on\n", static_cast<int>(target));
        return;
    }
    pf::PostDistributedNotification(SignalFor(*channel), pf::Base64Encode(bytes));
}

void CleanupAllMessageTargetMacSingletonInstances()
{
    auto& r = registry();
    std::lock_guard<std::mutex> guard(r.mutex);
    // Every platform registration ends before the first target is destroyed. A later request would
    // find the map empty and build a new target.
    for (auto& [target, messageTarget] : r.targets)
        messageTarget->Unregister();
    r.targets.clear();
}

} // namespace QorSoftware::IPC
