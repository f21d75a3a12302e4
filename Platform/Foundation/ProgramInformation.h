#pragma once
// The running program's information: its version texts by key, filled by the program at
// start and read by its About panel, help and update check.
#include <optional>
#include <string>

namespace QorPlatform::Foundation {

// The keys a program fills.
inline constexpr const char* kProgramShortVersionKey = "CFBundleShortVersionString";
inline constexpr const char* kProgramBuildKey = "CFBundleVersion";
inline constexpr const char* kProgramVerboseBuildKey = "NetQorSoftwareBuildNumberVerbose";
inline constexpr const char* kProgramNameKey = "CFBundleName";

// An empty value removes the key.
void SetProgramInformation(const std::string& key, const std::string& value);
std::optional<std::string> ProgramInformation(const std::string& key);
// Every key goes (tests).
void ClearProgramInformation();

} // namespace QorPlatform::Foundation
