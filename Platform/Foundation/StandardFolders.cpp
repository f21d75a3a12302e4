/*
 * Works out folders as plain path text and never creates them. The per-user folders come from
 * environment variables read afresh on each call, while the install folder comes from the
 * executable's location unless an override, shared under a mutex, replaces it. An unknown folder
 * is reported as empty text, or as nothing for a library that is not loaded.
 */
#include "Platform/Foundation/StandardFolders.h"

#include <cstdlib>
#include <filesystem>
#include <link.h>
#include <mutex>

namespace QorPlatform::Foundation {

namespace {

std::string absoluteEnv(const char* name)
{
    const char* v = std::getenv(name);
    // An empty or relative value counts as unset, so "data" gives empty text.
    if (v == nullptr || v[0] != '/')
        return {};
    return v;
}

std::string homeRelative(const char* xdgName, const char* fallback)
{
    std::string xdg = absoluteEnv(xdgName);
    if (!xdg.empty())
        return xdg;
    std::string home = absoluteEnv("HOME");
    if (home.empty())
        return {};
    // A HOME of "/" gives "/.config", not "//.config".
    if (home.back() != '/')
        home += '/';
    return home + fallback;
}

std::mutex& prefixMutex()
{
    static std::mutex m;
    return m;
}
std::string& prefixOverride()
{
    static std::string p;
    return p;
}

} // namespace

std::string UserDataFolder() { return homeRelative("XDG_DATA_HOME", ".local/share"); }

std::string UserConfigFolder() { return homeRelative("XDG_CONFIG_HOME", ".config"); }

std::string UserStateFolder() { return homeRelative("XDG_STATE_HOME", ".local/state"); }

std::string ExecutableFolder()
{
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return exe.parent_path().string();
}

std::string InstallDataFolder()
{
    {
        std::lock_guard<std::mutex> guard(prefixMutex());
        if (!prefixOverride().empty())
            return (std::filesystem::path(prefixOverride()) / "share").string();
    }
    std::string exeFolder = ExecutableFolder();
    if (exeFolder.empty())
        return {};
    // /opt/x/bin/tool gives /opt/x/bin as the folder, then /opt/x, then /opt/x/share.
    return (std::filesystem::path(exeFolder).parent_path() / "share").string();
}

void SetInstallPrefixForTesting(const std::string& prefix)
{
    std::lock_guard<std::mutex> guard(prefixMutex());
    prefixOverride() = prefix;
}

std::optional<std::string> LoadedLibraryFolder(const std::string& name)
{
    struct Search {
        std::string wanted;
        std::optional<std::string> found;
    } search{"lib" + name, std::nullopt};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) -> int {
            auto* s = static_cast<Search*>(data);
            // The main program is listed with an empty name and is passed over.
            if (info->dlpi_name == nullptr || info->dlpi_name[0] == '\0')
                return 0;
            std::filesystem::path p(info->dlpi_name);
            // A prefix match: "UI1" finds libUI1.so as well as libUI1.so.2, and the first match in
            // the listing wins.
            if (p.filename().string().rfind(s->wanted, 0) == 0) {
                s->found = p.parent_path().string();
                return 1;
            }
            return 0;
        },
        &search);
    return search.found;
}

} // namespace QorPlatform::Foundation
