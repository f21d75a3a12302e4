#pragma once
// Finding another program of the suite: a list of candidate places tried in order, the
// program a desktop id names, and the program of a name on the search path.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::FindBinary {

// A place to try; nothing skips it.
using Candidate = std::function<std::optional<std::string>()>;

// The first candidate's path that exists and is a folder (folder true) or a plain file
// (folder false), with the candidate's index; nothing and 0 when none qualifies.
__attribute__((visibility("default"))) std::pair<std::optional<std::string>, std::size_t>
Find(const std::vector<Candidate>& candidates, bool folder);

// The program that the desktop entry "<desktopId>.desktop" starts, from the first
// applications folder holding one ($XDG_DATA_HOME, then $XDG_DATA_DIRS, then the
// install's share/): its Exec program as an absolute path, a bare name found on PATH.
// Nothing when no entry is there, it is hidden, or its program cannot be found.
__attribute__((visibility("default"))) std::optional<std::string> BundleByBundleId(const std::string& desktopId);

// A candidate that always yields the path.
__attribute__((visibility("default"))) Candidate Location_AbsolutePath(std::string path);

// The suite's program folder: <prefix>/bin beside the install's share/ (where the
// running program is).
std::string SuiteProgramFolder();

// Another program of the suite: the copy in the suite's program folder (installed with
// the suite, it wins over one registered elsewhere), else the program of the desktop
// id's entry, else the name on PATH. Nothing when none is found or the first found may
// not be run.
__attribute__((visibility("default"))) std::optional<std::string> FindSuiteProgram(const std::string& programName,
                                                                                   const std::string& desktopId);
// Starts that program without a shell and leaves it to run (it is reaped when it
// ends). False when none is found or it cannot start.
__attribute__((visibility("default"))) bool LaunchSuiteProgram(const std::string& programName,
                                                              const std::string& desktopId);

} // namespace QorSoftware::FindBinary
