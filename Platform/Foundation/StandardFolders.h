#pragma once
// Where the suite's folders are on Linux: the XDG rules stand for the per-user
// application-support and preferences folders; the machine-wide data lives in the
// install's share/ folder, found relative to the running executable.
#include <optional>
#include <string>

namespace QorPlatform::Foundation {

// $XDG_DATA_HOME if set and absolute, else $HOME/.local/share; empty when neither is known.
std::string UserDataFolder();
// $XDG_CONFIG_HOME if set and absolute, else $HOME/.config; empty when neither is known.
std::string UserConfigFolder();
// $XDG_STATE_HOME if set and absolute, else $HOME/.local/state; empty when neither is known.
std::string UserStateFolder();
// The folder of the running executable (from /proc/self/exe); empty if unknown.
std::string ExecutableFolder();
// <prefix>/share, where <prefix> is the parent of the executable's folder.
std::string InstallDataFolder();
// The folder of the loaded shared library whose file name starts with "lib<name>"
// (for example "SkeinhubUI1"), or nothing when no such library is loaded.
std::optional<std::string> LoadedLibraryFolder(const std::string& name);

// Tests point the install prefix somewhere of their own; an empty text restores it.
void SetInstallPrefixForTesting(const std::string& prefix);

} // namespace QorPlatform::Foundation
