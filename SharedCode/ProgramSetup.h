#pragma once
// What every program of the suite does before it reads a design, and the small file
// chores they share.
#include <cstdint>
#include <optional>
#include <string>

namespace QorSoftware::Services {

// Installs the engine pieces that programs wire up explicitly (the long-stitch
// finder behind the design model). Calling it again is harmless.
void InstallProgramServices();

// Creates the folder and its parents (mode 0777 before the umask); true when a folder
// is there afterwards.
bool MakeFolders(const std::string& path);

// Caps the process: address space in bytes (skipped under the sanitizers, which
// reserve far more) and CPU seconds; SIGALRM after `seconds` of wall time ends the
// process with `exitCode` and a one-line message.
void CapResources(std::uint64_t addressSpaceBytes, unsigned seconds, int exitCode, const char* programName);

// The command-line conventions every program keeps.
// "qor-convert 0.1.0" on standard output; returns 0.
int PrintVersion(const char* programName);
// The error on one line and a pointer to --help on the next, on standard error;
// returns the usage exit status, 2.
int UsageError(const char* programName, const std::string& error);
// "--name=value" as name and value; other arguments as they are, with no value.
struct OptionArgument {
    std::string name;
    std::optional<std::string> value;
};
OptionArgument SplitOption(const std::string& argument);

} // namespace QorSoftware::Services
