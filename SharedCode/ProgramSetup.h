#pragma once
// What every program of the suite does before it reads a design, and the small file
// chores they share.
#include <cstdint>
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

} // namespace QorSoftware::Services
