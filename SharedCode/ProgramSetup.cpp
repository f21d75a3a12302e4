/*
 * Wires up the engine's installable parts, caps the process's resources, reads command lines and
 * turns standard input into a file. The option helpers share the caller's index into argv:
 * SplitOption takes one argument apart, TakeOptionValue may step the index on to a following
 * value, and TakePositionalArgument judges what no option took. A spooled path is usable only
 * while its folder exists, so a PrivateFolder holding it must outlive the reading. The time limit
 * keeps its message and exit code in file-level variables, because the signal handler is passed
 * nothing but the signal number.
 */
#include "SharedCode/ProgramSetup.h"

#include "Databases/ThreadStockImport.h"
#include "SharedCode/FileTypes.h"
#include "Platform/Foundation/Dispatch.h"
#include "EmbroideryEditing/EmbroideryDocument.h"
#include "MotifManager/MotifManager.h"
#include "QuickDesign/OutlineToSatin/OutlineSatinConverter.h"
#include "SkeinhubUI1/Pickers/ThreadSelector/ThreadSelectorViewController.h"
#include "Skeinhub/CloudRequest.h"
#include "StitchAlgorithms/JumpStitchRemoverQh4.h"
#include "StitchCreation/Beads/BeadStitches.h"
#include "ThreadLookup/ThreadLookup.h"

#include <cerrno>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// The sanitizers reserve address space far beyond any cap of ours.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QOR_UNDER_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// Compilers with __has_feature, such as Clang, report their sanitizers this way; GCC defines the
// macros tested above.
#define QOR_UNDER_SANITIZER 1
#endif
#endif

namespace QorSoftware::Services {

namespace {

int g_timeoutExitCode = 1;
char g_timeoutMessage[128] = "timed out\n";

// Serves both the wall-clock alarm and the CPU limit. Only async-signal-safe calls are allowed
// here, hence write and _exit and a message formatted beforehand; static destructors do not run
// and stdio buffers are not flushed.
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
    // A new user thread database starts with the default threads and chosen ranges.
    Data::InstallDefaultUserThreadsImport();
    // Colour matching to thread ranges reads the thread databases.
    Data::InstallThreadLookup();
    // Automatic digitizing measures and makes satin areas through the outline converter.
    InstallOutlineSatinConverter();
    // Downloads and cloud calls go through the cloud client's request object.
    Skeinhub::InstallSkeinhubUrlRequest();
    // Project-in-the-hoop results open and save designs through a document without a window.
    EmbroideryEditing::InstallWindowlessEmbroideryDocument();
    // The colour tables of the shared interface open the thread selector and show the
    // effect icons.
    InstallThreadSelector();
}

ProgramLifetime::ProgramLifetime()
{
    InstallProgramServices();
}

ProgramLifetime::~ProgramLifetime()
{
    QorPlatform::Foundation::StopBackgroundWork();
}

bool MakeFolders(const std::string& path)
{
    if (path.empty())
        return false;
    std::string partial;
    std::size_t at = 0;
    while (at != std::string::npos) {
        // The search starts one past the last slash, so a leading slash yields no empty name:
        // "/a/b" gives "/a", then the whole path once find returns npos.
        at = path.find('/', at + 1);
        partial = path.substr(0, at);
        if (partial.empty())
            continue;
        if (::mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    // mkdir reports EEXIST for a plain file too, so only this check proves that the path is a
    // folder or a link to one.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<std::string> OutputFolderProblem(const std::string& folder)
{
    const std::string shown = folder.empty() ? std::string(".") : folder;
    struct stat info {};
    if (::stat(shown.c_str(), &info) != 0)
        return "the folder " + shown + " does not exist";
    if (!S_ISDIR(info.st_mode))
        return shown + " is not a folder";
    return std::nullopt;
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
    // Zero leaves out both the CPU limit and the alarm; the address space cap above still holds.
    if (seconds == 0)
        return;
    // Reaching the soft limit sends SIGXCPU, which OnAlarm answers with the message; at the hard
    // limit, one second later, the kernel kills a process that is still running.
    const rlimit cpu{seconds, seconds + 1};
    ::setrlimit(RLIMIT_CPU, &cpu);
    g_timeoutExitCode = exitCode;
    std::string text = std::string(programName) + ": gave up after " + std::to_string(seconds) + " seconds\n";
    // Cut to 127 characters, so that the copy below fits the 128-byte buffer with its terminating
    // zero. The text must be complete before the handler is installed.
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

// Only the first equals sign splits: "--a=b=c" gives "--a" and "b=c", and "--a=" gives an empty
// value that still counts as given. A single-dash argument such as "-a=b" stays whole.
OptionArgument SplitOption(const std::string& argument)
{
    const auto equals = argument.find('=');
    if (argument.compare(0, 2, "--") != 0 || equals == std::string::npos)
        return {argument, std::nullopt};
    return {argument.substr(0, equals), argument.substr(equals + 1)};
}

std::optional<std::string> TakeOptionValue(const OptionArgument& option, int argc, char** argv, int& i)
{
    if (option.value)
        return option.value;
    if (i + 1 >= argc)
        return std::nullopt;
    // The next argument is taken whatever it looks like, even when it starts with a dash.
    return std::string(argv[++i]);
}

std::optional<int> TakePositionalArgument(const char* programName, const std::string& argument, int argc,
                                          char** argv, int& i, std::vector<std::string>& positional)
{
    if (argument == "--") {
        for (++i; i < argc; ++i)
            positional.push_back(argv[i]);
        return std::nullopt;
    }
    if (argument.size() > 1 && argument[0] == '-')
        return UsageError(programName, "unknown option " + argument);
    positional.push_back(argument);
    return std::nullopt;
}

PrivateFolder::PrivateFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    // A relative TMPDIR is passed over for /tmp. mkdtemp overwrites the six X characters in place,
    // so on success the pattern holds the real path.
    std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/qor-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr)
        m_path = pattern;
}

PrivateFolder::~PrivateFolder()
{
    if (m_path.empty())
        return;
    // With an error code, a failed removal is reported there instead of thrown, which a destructor
    // must not do.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::optional<std::string> SpoolStandardInput(const std::string& folder, std::uint64_t maxBytes, std::string& error)
{
    if (folder.empty()) {
        error = "no room for standard input: cannot create a temporary folder";
        return std::nullopt;
    }
    const std::string path = folder + "/stdin";
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        error = "no room for standard input: " + std::string(std::strerror(errno));
        return std::nullopt;
    }
    constexpr std::size_t kChunk = 1u << 16;
    std::vector<char> chunk(kChunk);
    std::uint64_t total = 0;
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, chunk.data(), chunk.size());
        // A signal arriving before any data interrupts the read; that is no failure, so it is
        // tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = "cannot read standard input: " + std::string(std::strerror(errno));
            ok = false;
            break;
        }
        if (got == 0)
            break;
        total += std::uint64_t(got);
        // Checked before the write, so the file never grows past maxBytes, while input of exactly
        // maxBytes is accepted. The shift in the message turns bytes into MB: 67108864 shows as
        // 64.
        if (total > maxBytes) {
            error = "standard input is larger than " + std::to_string(maxBytes >> 20) + " MB, which no design is";
            ok = false;
            break;
        }
        if (std::fwrite(chunk.data(), 1, std::size_t(got), out) != std::size_t(got)) {
            error = "no room for standard input: " + std::string(std::strerror(errno));
            ok = false;
            break;
        }
    }
    // Buffered bytes may be written only on closing, so a full disk can first show here. An
    // earlier error keeps its own message.
    if (std::fclose(out) != 0 && ok) {
        error = "no room for standard input: " + std::string(std::strerror(errno));
        ok = false;
    }
    if (!ok) {
        std::remove(path.c_str());
        return std::nullopt;
    }
    return path;
}

std::optional<std::string> SpoolStandardInputArgument(std::vector<std::string>& arguments, const std::string& folder,
                                                      std::uint64_t maxBytes, std::string& error)
{
    std::string spool;
    for (std::string& argument : arguments) {
        if (argument != kStandardStream)
            continue;
        // A non-empty spool means an earlier "-" has already used up standard input.
        if (!spool.empty()) {
            error = "standard input (-) can be read only once";
            return std::nullopt;
        }
        const auto path = SpoolStandardInput(folder, maxBytes, error);
        if (!path)
            return std::nullopt;
        spool = *path;
        argument = spool;
    }
    return spool;
}

std::string ShowingStandardInput(std::string text, const std::string& spool)
{
    // An empty search text would match at every position, and the loop below would never end.
    if (spool.empty())
        return text;
    static const std::string kShown = "standard input";
    for (std::size_t at = text.find(spool); at != std::string::npos; at = text.find(spool, at + kShown.size()))
        text.replace(at, spool.size(), kShown);
    return text;
}

bool CopyFileToStandardOutput(const std::string& path)
{
    FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr)
        return false;
    char chunk[1 << 16];
    bool ok = true;
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, in);
        if (got > 0 && std::fwrite(chunk, 1, got, stdout) != got) {
            ok = false;
            break;
        }
        // A short read means end of file or an error, and ferror tells which. A file of exactly
        // 65536 bytes takes a second pass, which reads nothing and ends here.
        if (got < sizeof chunk) {
            ok = std::ferror(in) == 0;
            break;
        }
    }
    std::fclose(in);
    // The flush stands first so that it runs even after a failed copy; it also brings out write
    // errors that buffering had hidden.
    return std::fflush(stdout) == 0 && ok;
}

// Help, version and a --screenshot without a name set exitStatus and end the parse at once, so
// later arguments are not looked at; an unset exitStatus means the program goes on. These three
// are tested before ownOption, which therefore cannot take them over.
DocumentProgramCommandLine ParseDocumentProgramCommandLine(const char* programName, const char* usage, int argc,
                                                           char** argv,
                                                           const std::function<bool(const std::string&)>& ownOption)
{
    DocumentProgramCommandLine line;
    for (int i = 1; i < argc; ++i) {
        const OptionArgument option = SplitOption(argv[i]);
        const std::string& a = option.name;
        if (a == "-h" || a == "--help") {
            std::fputs(usage, stdout);
            line.exitStatus = 0;
            return line;
        }
        if (a == "--version") {
            line.exitStatus = PrintVersion(programName);
            return line;
        }
        if (a == "--screenshot") {
            const auto value = TakeOptionValue(option, argc, argv, i);
            if (!value || value->empty()) {
                line.exitStatus = UsageError(programName, "--screenshot needs a file name");
                return line;
            }
            line.screenshot = *value;
            continue;
        }
        // As the last argument, with no name after it, this falls through to the tests below.
        if (a == "-platform" && i + 1 < argc) {
            ++i; // Qt's own option
            continue;
        }
        // ownOption is given the name alone: for "--zoom=2" it sees "--zoom".
        if (ownOption && ownOption(a))
            continue;
        if (a == "--") {
            for (++i; i < argc; ++i)
                line.arguments.emplace_back(argv[i]);
            break;
        }
        // Options nobody took are dropped without an error, unlike in TakePositionalArgument; a
        // single "-" is kept as an argument.
        if (a.starts_with("-") && a != "-")
            continue;
        line.arguments.push_back(argv[i]);
    }
    return line;
}

} // namespace QorSoftware::Services
