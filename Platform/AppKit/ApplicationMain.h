#pragma once
// Program start-up: the delegate's will-finish and did-finish launching, then the files
// named on the command line (the delegate's "application:openFiles:" or
// "application:openFile:", else the document controller), else an untitled document
// when "applicationShouldOpenUntitledFile:" allows it ("applicationOpenUntitledFile:",
// else the document controller); then the main loop.
#include "Platform/Foundation/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {

// The file arguments: absolute paths of everything after the program name that is not
// an option ("-x", "--x"; after "--" every argument is a file). Paths keep their bytes.
std::vector<std::string> FileArguments(int argc, const char* const* argv);

// Launches and opens; the run loop is not started (tests drive it).
void LaunchApplication(const std::vector<std::string>& files, const std::shared_ptr<Foundation::Object>& delegate);

// "applicationShouldHandleReopen:" with whether windows show: when it answers true (or
// is not answered) and no window shows, an untitled document opens as at launch.
void HandleReopen();

// Starts of one program (one defaults domain) on the session bus: a later start hands
// its files to the running one. False when none answered within `waitSeconds` or the
// bus cannot be reached; the files then open here.
bool HandFilesToRunningStart(const std::string& domain, const std::vector<std::string>& files, double waitSeconds = 0.5);
// The running start answers later starts and opens the files they hand over, checked
// as command-line arguments are; while the token lives.
[[nodiscard]] std::shared_ptr<void> AcceptFilesFromLaterStarts(const std::string& domain);
// Files handed over in one message are capped at this.
constexpr std::size_t kMaxHandedOverFiles = 1000;

// Launches with the file arguments and runs the main loop; the exit status. With a
// defaults domain set, a second start hands its files to the first and ends with 0.
int ApplicationMain(int argc, const char* const* argv, const std::shared_ptr<Foundation::Object>& delegate);

} // namespace QorPlatform::AppKit
