#pragma once
// Notifications between the programs of the user: signals on the D-Bus session bus,
// each carrying one text. Every process that observes a signal receives it, the
// sender included. Observers are called on the main thread when it pumps its run
// loop (Dispatch.h).
#include <cstdint>
#include <functional>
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

} // namespace QorPlatform::Foundation
