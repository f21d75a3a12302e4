#pragma once
// Notices to the user through the desktop's notification server
// (org.freedesktop.Notifications on the session bus).
#include <string>

namespace QorPlatform::Foundation {

// How long a notice may wait for the server's answer.
inline constexpr unsigned kDesktopNotificationTimeoutMs = 2000;

// Shows a notice; false, and nothing said, when no server answers (no session bus, no
// notification server, texts that are not UTF-8).
bool ShowDesktopNotification(const std::string& appName, const std::string& summary, const std::string& body);

} // namespace QorPlatform::Foundation
