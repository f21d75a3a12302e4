#pragma once
// The desktop's light or dark preference as the settings portal on the session bus gives
// it ("color-scheme" of "org.freedesktop.appearance"), for desktops whose toolkit theme
// does not reach Qt. Observers are called on the main thread when it pumps its run loop.
#include <cstdint>
#include <functional>
#include <optional>

namespace QorPlatform::Foundation {

enum class ColorSchemePreference { None, Dark, Light };

// Nullopt when no portal answers within a second (none running, no session bus).
std::optional<ColorSchemePreference> ReadDesktopColorScheme();

using ColorSchemeObserverId = std::uint64_t;
// Called at each change the portal announces; 0 (with a log line) without a session bus.
ColorSchemeObserverId ObserveDesktopColorScheme(std::function<void(ColorSchemePreference)> changed);
// After it returns the observer is not called again.
void RemoveDesktopColorSchemeObserver(ColorSchemeObserverId id);

} // namespace QorPlatform::Foundation
