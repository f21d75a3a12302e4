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

// Launches with the file arguments and runs the main loop; the exit status.
int ApplicationMain(int argc, const char* const* argv, const std::shared_ptr<Foundation::Object>& delegate);

} // namespace QorPlatform::AppKit
