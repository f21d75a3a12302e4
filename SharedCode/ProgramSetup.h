#pragma once
// What every program of the suite does before it reads a design, and the small file
// chores they share.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace QorSoftware::Services {

// Installs the engine pieces that programs wire up explicitly (the long-stitch
// finder behind the design model). Calling it again is harmless.
void InstallProgramServices();

// A program's start and end in one order: made first in its main, it installs the
// program services; when main returns it stops background work (queues cancelled and
// their running work drained), so the catalogues and statics that work reads are
// destroyed only afterwards.
class ProgramLifetime {
public:
    ProgramLifetime();
    ~ProgramLifetime();
    ProgramLifetime(const ProgramLifetime&) = delete;
    ProgramLifetime& operator=(const ProgramLifetime&) = delete;
};

// Creates the folder and its parents (mode 0777 before the umask); true when a folder
// is there afterwards.
bool MakeFolders(const std::string& path);
// What stands in the way of writing into a folder the user named ("the folder X does
// not exist", "X is not a folder"); nothing when it is a folder. Programs create no
// folder the user names unless asked to.
std::optional<std::string> OutputFolderProblem(const std::string& folder);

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
// The option's value: what follows "=", else the next argument (moving `i` on to it);
// nothing when there is neither.
std::optional<std::string> TakeOptionValue(const OptionArgument& option, int argc, char** argv, int& i);
// The end of every argument loop, for an argument no option took: "--" makes all that
// follows positional (moving `i` to the end), any other argument that starts with "-"
// (but "-" alone) is a usage error "unknown option ...", the rest are positional. The
// usage exit status for an unknown option, else nothing.
std::optional<int> TakePositionalArgument(const char* programName, const std::string& argument, int argc,
                                          char** argv, int& i, std::vector<std::string>& positional);

// The command line of a window program: --help (the usage on standard output),
// --version, --screenshot FILE, Qt's "-platform NAME", "--" before files; `own` is asked
// first about every argument and answers whether it took it; other options (the
// desktop's, a later version's) are left alone. The files are checked here, each that
// cannot be read said once on standard error, the rest made absolute.
struct WindowProgramArguments {
    std::string screenshot;
    std::vector<std::string> files;
    // Set when the program ends at once with this status (help, version, usage error).
    std::optional<int> exitStatus;
};
WindowProgramArguments ParseWindowProgramArguments(int argc, char** argv, const char* programName, const char* usage,
                                                   const std::function<bool(const std::string&)>& own);

// "-" stands for standard input where a design is read and for standard output where
// one file is written.
inline constexpr const char* kStandardStream = "-";

// A folder of its own (mode 0700) under $TMPDIR or /tmp, removed with everything in it
// when this goes; path() is empty when it could not be made.
class PrivateFolder {
public:
    PrivateFolder();
    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// The programs read files by path, so standard input is first copied into `folder` as
// the file "stdin" (the kind then comes from its leading bytes). At most maxBytes are
// taken, and nothing is kept when there is more. The file's path, or nothing and the
// reason in `error`.
std::optional<std::string> SpoolStandardInput(const std::string& folder, std::uint64_t maxBytes, std::string& error);

// The arguments with the one "-" replaced by standard input spooled into `folder`: the
// spool's path, empty when no "-" is given; nothing and the reason in `error` when it
// is given twice or standard input cannot be read.
std::optional<std::string> SpoolStandardInputArgument(std::vector<std::string>& arguments, const std::string& folder,
                                                      std::uint64_t maxBytes, std::string& error);

// The text with every occurrence of the spool's path shown as "standard input".
std::string ShowingStandardInput(std::string text, const std::string& spool);

// The file's bytes onto standard output, flushed; false when it cannot be read or written.
bool CopyFileToStandardOutput(const std::string& path);

} // namespace QorSoftware::Services
