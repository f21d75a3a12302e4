#pragma once
// Program start-up: the delegate's will-finish and did-finish launching, then the files
// named on the command line (the delegate's "application:openFiles:" or
// "application:openFile:", else the document controller), else an untitled document
// when "applicationShouldOpenUntitledFile:" allows it ("applicationOpenUntitledFile:",
// else the document controller); then the main loop.
#include "Platform/Foundation/DistributedNotifications.h"
#include "Platform/Foundation/Object.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::AppKit {

// The file arguments: absolute paths of everything after the program name that is not
// an option ("-x", "--x"; after "--" every argument is a file). Paths keep their bytes.
std::vector<std::string> FileArguments(int argc, const char* const* argv);

// Every argument after the program name as given, options too (empty ones skipped).
std::vector<std::string> RawArguments(int argc, const char* const* argv);

// Launches and opens; the run loop is not started (tests drive it).
void LaunchApplication(const std::vector<std::string>& files, const std::shared_ptr<Foundation::Object>& delegate);

// "applicationShouldHandleReopen:" with whether windows show: when it answers true (or
// is not answered) and no window shows, an untitled document opens as at launch.
void HandleReopen();

// Starts of one program (one defaults domain) on the session bus: the running start
// holds the domain's name there, and a later start hands its files to it.
enum class HandOver {
    Handed,         // the running start took the files
    NoRunningStart, // nobody holds the name (or its holder ended before answering)
    NoAnswer,       // the holder lives but did not answer within the wait
    NoBus,
};
// How long a later start waits for a running one that lives but does not answer.
constexpr std::chrono::milliseconds kHungStartWait{30000};
// Hands the files to the start holding the domain's name and waits for its answer as
// long as it holds the name, no longer than `hungWait`.
HandOver HandFilesToRunningStart(const std::string& domain, const std::vector<std::string>& files,
                                 std::chrono::milliseconds hungWait = kHungStartWait);
// Takes the domain's name; while the token lives, files later starts hand over open
// here, checked as command-line arguments are. `claim` tells whether another start
// holds the name or there is no bus (the token is then null).
[[nodiscard]] std::shared_ptr<void> AcceptFilesFromLaterStarts(const std::string& domain,
                                                               Foundation::BusNameClaim& claim);
// Files handed over in one message are capped at this.
constexpr std::size_t kMaxHandedOverFiles = 1000;
// A start of a program one of whose starts runs at a time: takes the domain's name
// (`accepting`, held for the program's life) and returns nothing, so this start runs;
// or hands its files to the running start and returns the exit status this start ends
// with: 0 once handed over, 1 (said on stderr, naming `programName`) when the running
// one does not answer. Without a session bus it runs on its own.
std::optional<int> HandOverOrAcceptLaterStarts(const std::string& domain, const std::vector<std::string>& files,
                                               std::shared_ptr<void>& accepting, const std::string& programName);

// Launches with the file arguments and runs the main loop, then stops background work
// (Dispatch.h); the exit status. With a
// defaults domain set, a second start hands its files to the first and ends with 0.
int ApplicationMain(int argc, const char* const* argv, const std::shared_ptr<Foundation::Object>& delegate);

} // namespace QorPlatform::AppKit
