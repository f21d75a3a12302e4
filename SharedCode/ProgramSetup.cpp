#include "SharedCode/ProgramSetup.h"

#include "MotifManager/MotifManager.h"
#include "StitchAlgorithms/JumpStitchRemoverQh4.h"
#include "StitchCreation/Beads/BeadStitches.h"

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// The sanitizers reserve address space far beyond any cap of ours.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QOR_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QOR_UNDER_SANITIZER 1
#endif
#endif

namespace QorSoftware::Services {

namespace {

int g_timeoutExitCode = 1;
char g_timeoutMessage[128] = "timed out\n";

extern "C" void OnAlarm(int)
{
    const ssize_t ignored = ::write(STDERR_FILENO, g_timeoutMessage, std::strlen(g_timeoutMessage));
    (void)ignored;
    ::_exit(g_timeoutExitCode);
}

} // namespace

void InstallProgramServices()
{
    StitchAlgorithms::InstallIrrelevantLongStitchFinder();
    // Exports mark bead decorations with these stitches.
    StitchCreation::Beads::InstallStitchesForBeadsMaker();
    // Motif lines and the motif source of the stitch objects.
    MotifRun::InstallMotifManager();
}

bool MakeFolders(const std::string& path)
{
    if (path.empty())
        return false;
    std::string partial;
    std::size_t at = 0;
    while (at != std::string::npos) {
        at = path.find('/', at + 1);
        partial = path.substr(0, at);
        if (partial.empty())
            continue;
        if (::mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

void CapResources(std::uint64_t addressSpaceBytes, unsigned seconds, int exitCode, const char* programName)
{
#ifndef QOR_UNDER_SANITIZER
    if (addressSpaceBytes != 0) {
        const rlimit limit{addressSpaceBytes, addressSpaceBytes};
        ::setrlimit(RLIMIT_AS, &limit);
    }
#else
    (void)addressSpaceBytes;
#endif
    if (seconds == 0)
        return;
    const rlimit cpu{seconds, seconds + 1};
    ::setrlimit(RLIMIT_CPU, &cpu);
    g_timeoutExitCode = exitCode;
    std::string text = std::string(programName) + ": gave up after " + std::to_string(seconds) + " seconds\n";
    text.resize(std::min(text.size(), sizeof(g_timeoutMessage) - 1));
    std::memcpy(g_timeoutMessage, text.c_str(), text.size() + 1);
    struct sigaction action {};
    action.sa_handler = OnAlarm;
    ::sigaction(SIGALRM, &action, nullptr);
    ::sigaction(SIGXCPU, &action, nullptr);
    ::alarm(seconds);
}

int PrintVersion(const char* programName)
{
    std::printf("%s %s\n", programName, QOR_SUITE_VERSION);
    return 0;
}

int UsageError(const char* programName, const std::string& error)
{
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", programName, error.c_str(), programName);
    return 2;
}

OptionArgument SplitOption(const std::string& argument)
{
    const auto equals = argument.find('=');
    if (argument.compare(0, 2, "--") != 0 || equals == std::string::npos)
        return {argument, std::nullopt};
    return {argument.substr(0, equals), argument.substr(equals + 1)};
}

} // namespace QorSoftware::Services
