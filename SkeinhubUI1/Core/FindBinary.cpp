/*
 * Locates another installed program by trying places in order, and starts it. FindSuiteProgram
 * lists the places as functions that Find calls one at a time, so a later lookup does not run once
 * an earlier one has hit. A desktop id is resolved by reading its entry file from the applications
 * folders, cutting the program out of its Exec line and turning that into a path. This code keeps
 * no results between calls, and a step that fails gives an empty result.
 */
#include "SkeinhubUI1/Core/FindBinary.h"

#include "Platform/Foundation/StandardFolders.h"
#include "Platform/Foundation/Task.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace QorSoftware::FindBinary {

namespace {

namespace fs = std::filesystem;

// Desktop entries are a few lines; anything larger is no entry of ours.
constexpr std::uintmax_t kMaxDesktopEntryBytes = 64 * 1024;

std::vector<std::string> ApplicationFolders()
{
    std::vector<std::string> folders;
    if (const std::string home = QorPlatform::Foundation::UserDataFolder(); !home.empty())
        folders.push_back(home + "/applications");
    // Unset and empty both mean the two default folders. Empty and relative items of the list are
    // skipped: "/usr/share::data" adds only "/usr/share/applications".
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    std::stringstream in(list);
    for (std::string dir; std::getline(in, dir, ':');)
        if (!dir.empty() && dir.front() == '/')
            folders.push_back(dir + "/applications");
    if (const std::string share = QorPlatform::Foundation::InstallDataFolder(); !share.empty())
        folders.push_back(share + "/applications");
    return folders;
}

struct DesktopEntry {
    std::string exec;
    bool hidden = false;
};

// The keys of the [Desktop Entry] group that matter here.
std::optional<DesktopEntry> ReadDesktopEntry(const fs::path& file)
{
    std::error_code ec;
    // The size is asked only of a regular file. When it cannot be read, the error code rejects the
    // file.
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) > kMaxDesktopEntryBytes || ec)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    DesktopEntry entry;
    bool inGroup = false;
    for (std::string line; std::getline(in, line);) {
        // Drops the carriage return of a CRLF file, which would otherwise spoil the heading
        // comparison and end up in the Exec value.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '[') {
            // Any other heading closes the group, so the Exec line of a later action group does
            // not replace the main one.
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inGroup)
            continue;
        if (line.rfind("Exec=", 0) == 0)
            entry.exec = line.substr(5);
        else if (line == "Hidden=true")
            entry.hidden = true;
    }
    return entry;
}

// The program of an Exec line: its first word, quoted or not.
std::string ExecProgram(const std::string& exec)
{
    std::size_t i = exec.find_first_not_of(" \t");
    if (i == std::string::npos)
        return {};
    // A quoted program may hold spaces: "/opt/my app/run" %f gives /opt/my app/run. Without a
    // closing quote the result is empty.
    if (exec[i] == '"') {
        const std::size_t end = exec.find('"', i + 1);
        return end == std::string::npos ? std::string() : exec.substr(i + 1, end - i - 1);
    }
    // An unquoted program ends at the first blank, which drops arguments and field codes: run %F
    // gives run.
    const std::size_t end = exec.find_first_of(" \t", i);
    return exec.substr(i, end == std::string::npos ? std::string::npos : end - i);
}

} // namespace

std::pair<std::optional<std::string>, std::size_t> Find(const std::vector<Candidate>& candidates, bool folder)
{
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        // Calling an empty std::function would throw.
        if (!candidates[i])
            continue;
        const std::optional<std::string> path = candidates[i]();
        if (!path || path->empty())
            continue;
        std::error_code ec;
        // The status follows symbolic links, so a link to a program counts as a plain file.
        const fs::file_status status = fs::status(*path, ec);
        if (ec)
            continue;
        if (folder ? fs::is_directory(status) : fs::is_regular_file(status))
            return {path, i};
    }
    // Index 0 is also the first candidate's index, so callers must test the path to tell success
    // from failure.
    return {std::nullopt, 0};
}

std::optional<std::string> BundleByBundleId(const std::string& desktopId)
{
    // The id has to be a bare file name; a slash would make it a path leading elsewhere.
    if (desktopId.empty() || desktopId.find('/') != std::string::npos)
        return std::nullopt;
    for (const std::string& folder : ApplicationFolders()) {
        const fs::path file = fs::path(folder) / (desktopId + ".desktop");
        std::error_code ec;
        if (!fs::exists(file, ec))
            continue;
        // The first entry of the id decides, as the desktop's own lookup does.
        const auto entry = ReadDesktopEntry(file);
        // A hidden or unreadable entry ends the search instead of passing on to the next folder,
        // so a hidden entry in the user's folder masks a system one of the same id.
        if (!entry || entry->hidden)
            return std::nullopt;
        const std::string program = ExecProgram(entry->exec);
        if (program.empty())
            return std::nullopt;
        // A relative path such as bin/run would depend on the working directory, so only an
        // absolute one is accepted. Whether it exists is left to the caller; FindSuiteProgram has
        // Find check it.
        if (program.find('/') != std::string::npos)
            return program.front() == '/' ? std::optional<std::string>(program) : std::nullopt;
        const std::string found = QorPlatform::Foundation::FindExecutableOnPath(program);
        return found.empty() ? std::nullopt : std::optional<std::string>(found);
    }
    return std::nullopt;
}

Candidate Location_AbsolutePath(std::string path)
{
    return [path = std::move(path)]() -> std::optional<std::string> { return path; };
}

std::string SuiteProgramFolder()
{
    const std::string share = QorPlatform::Foundation::InstallDataFolder();
    // With share at /usr/share this gives /usr/bin. It relies on the path having no trailing
    // slash, as parent_path would then remove only the slash.
    return share.empty() ? std::string() : (fs::path(share).parent_path() / "bin").string();
}

std::optional<std::string> FindSuiteProgram(const std::string& programName, const std::string& desktopId)
{
    std::vector<Candidate> candidates;
    if (const std::string folder = SuiteProgramFolder(); !folder.empty())
        candidates.push_back(Location_AbsolutePath(folder + "/" + programName));
    candidates.push_back([desktopId] { return BundleByBundleId(desktopId); });
    candidates.push_back([programName]() -> std::optional<std::string> {
        std::string path = QorPlatform::Foundation::FindExecutableOnPath(programName);
        return path.empty() ? std::nullopt : std::optional<std::string>(std::move(path));
    });
    auto found = Find(candidates, false).first;
    // Find looks only at the file type, so the right to execute is checked here, on the chosen
    // path alone.
    if (found && ::access(found->c_str(), X_OK) != 0)
        return std::nullopt;
    return found;
}

bool LaunchSuiteProgram(const std::string& programName, const std::string& desktopId)
{
    const auto found = FindSuiteProgram(programName, desktopId);
    return found && QorPlatform::Foundation::LaunchDetachedProcess(*found, {});
}

} // namespace QorSoftware::FindBinary
