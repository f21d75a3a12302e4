#include "Fundamentals/IPC/EditingProgramLauncher.h"

#include "Fundamentals/IPC/EditEmbInZudizoRuzodeSession.h"
#include "Fundamentals/IPC/EmbDigEditingEmbroidery.h"

#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/StandardFolders.h"
#include "Platform/Foundation/Task.h"

#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace QorSoftware::IPC {

namespace pf = QorPlatform::Foundation;

namespace {

bool IsExecutableFile(const std::string& path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string FindInstalled(const std::string& name)
{
    const std::string beside = pf::ExecutableFolder() + "/" + name;
    if (IsExecutableFile(beside))
        return beside;
    return pf::FindExecutableOnPath(name);
}

// A running process of this user whose program file has the name.
optional<std::uint32_t> FindRunning(const std::string& name)
{
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr)
        return nullopt;
    optional<std::uint32_t> found;
    while (const dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const unsigned long pid = std::strtoul(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || pid == static_cast<unsigned long>(::getpid()))
            continue;
        const std::string exe = std::string("/proc/") + entry->d_name + "/exe";
        struct stat st{};
        if (::lstat(exe.c_str(), &st) != 0 || st.st_uid != ::geteuid())
            continue;
        std::error_code error;
        const auto target = std::filesystem::read_symlink(exe, error);
        if (!error && target.filename() == name) {
            found = static_cast<std::uint32_t>(pid);
            break;
        }
    }
    ::closedir(proc);
    return found;
}

} // namespace

EditingProgram StitchEditorProgram()
{
    return {"qor-modify", kEditInZudizoRuzodeLocationVariable, {kEditQh4InStitchEditorLaunchOption}};
}

EditingProgram DigitizerProgram(bool editExisting)
{
    return {"digitizing", kEditInDigitizingLocationVariable,
            {editExisting ? kEditExistingVodLaunchOption : kCreateNewVodLaunchOption}};
}

optional<std::uint32_t> LaunchEditingProgram(const EditingProgram& program)
{
    const char* setting = std::getenv(program.locationVariable.c_str());
    const std::string location = setting != nullptr ? setting : "";
    if (location == "nil") {
        pf::Log("EditingProgram - %s says there is no editing program\n", program.locationVariable.c_str());
        return nullopt;
    }
    if (location == "<existing-instance>") {
        const auto running = FindRunning(program.installedName);
        if (!running)
            pf::Log("EditingProgram - no running %s\n", program.installedName.c_str());
        return running;
    }
    std::string path = location;
    if (path.empty())
        path = FindInstalled(program.installedName);
    else if (path[0] != '/') {
        pf::Log("EditingProgram - %s is not an absolute path\n", program.locationVariable.c_str());
        return nullopt;
    }
    if (path.empty() || !IsExecutableFile(path)) {
        pf::Log("EditingProgram - cannot find the program %s\n",
                path.empty() ? program.installedName.c_str() : path.c_str());
        return nullopt;
    }
    // Nobody waits for the editor: it is reaped when it ends, whether a session still watches it or not.
    const auto pid = pf::LaunchDetachedProcess(path, program.arguments);
    if (!pid || *pid <= 0)
        return nullopt;
    return static_cast<std::uint32_t>(*pid);
}

} // namespace QorSoftware::IPC
