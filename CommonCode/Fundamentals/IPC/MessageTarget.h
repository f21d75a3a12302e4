#pragma once
// Byte messages broadcast between the programs of the suite. A message target is
// this process's end of one channel: it hands every message that arrives on the
// channel (this process's own included) to the observers registered here. Delivery
// and order across processes are not guaranteed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::IPC {

using MessageBytes = std::vector<std::uint8_t>;

enum class EMessageTarget : std::int32_t {
    Server = 0,
    ManyToMany = 1,
};

// "com.skeinhub.message-target.server", "com.skeinhub.message-target.many-to-many",
// and the empty name for any other value.
std::string MessageTargetNotificationName(EMessageTarget target);

// Who posted a message, as the bus tells it (the bytes can claim anything).
struct MessageSender {
    std::string busName;   // empty when unknown
    std::uint32_t pid = 0; // 0 when unknown
};

class IMessageTarget {
public:
    using Observer = std::function<void(const MessageBytes&, const MessageSender&)>;

    virtual ~IMessageTarget() = default;
    // At once when called on the main thread, otherwise queued for it.
    virtual void CallAsyncOnMainThread(std::function<void()> work) = 0;
    virtual EMessageTarget GetTargetType() const = 0;
    // Observers run on the main thread. The first id is 1; ids are never reused.
    virtual std::uint32_t AddObserver(Observer observer) = 0;
    virtual void RemoveObserver(std::uint32_t id) = 0;
};

// The observer list of one target. No lock is held while observers run, so an
// observer may add or remove observers (itself included) or end its session. Once
// RemoveObserver returns on another thread, the removed observer is not running.
class MessageTargetObservers {
public:
    MessageTargetObservers();
    ~MessageTargetObservers();
    MessageTargetObservers(const MessageTargetObservers&) = delete;
    MessageTargetObservers& operator=(const MessageTargetObservers&) = delete;

    std::uint32_t AddObserver(IMessageTarget::Observer observer);
    // Removes every observer with the id; an unknown id changes nothing.
    void RemoveObserver(std::uint32_t id);
    // Calls the observers in order of registration; one added meanwhile waits for the
    // next message, one removed meanwhile is skipped. An exception of an observer
    // propagates and the later observers are not called.
    void FireObservers(const MessageBytes& bytes, const MessageSender& sender = {});

private:
    struct Private;
    std::unique_ptr<Private> m;
};

// The process's target for the channel, made on first use; valid until the clean-up.
IMessageTarget* GetMessageTargetMac(EMessageTarget target);
// Broadcasts on the channel from any thread; needs no target of this process.
void SendMessageToTarget(EMessageTarget target, const MessageBytes& bytes);
// Unregisters and destroys every target of the process (at shutdown, on the main thread).
void CleanupAllMessageTargetMacSingletonInstances();

} // namespace QorSoftware::IPC
