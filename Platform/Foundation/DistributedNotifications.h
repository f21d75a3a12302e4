#pragma once
// Notifications between the programs of the user: signals on the D-Bus session bus,
// each carrying one text. Every process that observes a signal receives it, the
// sender included. Observers are called on the main thread when it pumps its run
// loop (Dispatch.h).
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace QorPlatform::Foundation {

// Where a notification name lives on the bus.
struct NotificationSignal {
    std::string objectPath;
    std::string interfaceName;
    std::string memberName;
};

// Broadcasts the text; false (with a log line) when the bus cannot be reached or the
// signal names are not valid D-Bus names. Callable from any thread.
bool PostDistributedNotification(const NotificationSignal& signal, const std::string& text);

// Who posted a notification, as the bus tells it: any process of the user can post,
// so a receiver that trusts only one program checks this rather than the text.
struct NotificationSender {
    std::string uniqueName; // the poster's connection, ":1.42"; empty when unknown
    std::uint32_t pid = 0;  // 0 when the bus could not tell (the poster may be gone)
};

using DistributedObserverId = std::uint64_t;
// Registers an observer of every process's posts of the signal; returns 0 (with a log
// line) when the bus cannot be reached. The match is in place when this returns.
DistributedObserverId AddDistributedNotificationObserver(const NotificationSignal& signal,
                                                         std::function<void(const std::string& text)> observer);
DistributedObserverId AddDistributedNotificationObserver(
    const NotificationSignal& signal,
    std::function<void(const std::string& text, const NotificationSender& sender)> observer);
// After it returns the observer is not started again.
void RemoveDistributedNotificationObserver(DistributedObserverId id);

// A well-known name on the session bus that one process of the user holds, with one
// method that takes a text and answers one. The method is named like a signal.
enum class BusNameClaim {
    Owned,          // this process holds the name
    OwnedByAnother, // another process holds it
    NoBus,          // the bus cannot be reached (with a log line)
};
// Asks for the name without queueing behind its holder. While the returned token lives,
// the name is held and each call of the method is answered by `answer`, on the main
// thread when it pumps its run loop; the token is null unless `claim` is Owned.
[[nodiscard]] std::shared_ptr<void> ClaimBusName(const std::string& name, const NotificationSignal& method,
                                                 std::function<std::string(const std::string& text)> answer,
                                                 BusNameClaim& claim);

enum class BusCallResult {
    Answered,
    NoOwner,  // nobody holds the name, or its holder left before answering
    NoAnswer, // the holder lives but did not answer within the wait
    NoBus,
};
// Calls the method of the name's holder and waits for its answer as long as the holder
// lives, but no longer than `hungOwnerWait`; the answer's text in `answer`. Blocks the
// calling thread, which may be any.
BusCallResult CallBusNameHolder(const std::string& name, const NotificationSignal& method, const std::string& text,
                                std::chrono::milliseconds hungOwnerWait, std::string* answer = nullptr);

} // namespace QorPlatform::Foundation
