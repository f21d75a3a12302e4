/*
 * Resolves fixed keys to full paths below two root folders, which are searched for once, at
 * construction. A lookup asks the inherited cache first, then the key table, and joins root and
 * relative path through CacheAndReturn, so the text it returns belongs to the provider. The
 * existence check builds on that lookup. A root that was not found stays empty and makes its keys
 * resolve to null.
 */
#include "Fundamentals/SettingsProvider/DefaultSettingsProvider.h"

#include "Fundamentals/TextConversions.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/StandardFolders.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace QorSoftware::SettingsProvider {

namespace Fnd = QorPlatform::Foundation;

namespace {

enum class PathType { User = 0, System = 1 };

struct KeyRow {
    const char* key;
    PathType root;
    const wchar_t* relativePath;
};

// Searched from the top with the first match winning, so a key must appear only once. Relative
// paths start with a slash because they are appended directly to the root. Several keys may share
// one path, as the three user databases do.
constexpr KeyRow kKeyTable[] = {
    {"UserFillsDb", PathType::User, L"/System/user.sqlite"},
    {"SystemMotifsDb", PathType::System, L"/System/system_mtf.sqlite"},
    {"UserMotifsDb", PathType::User, L"/System/user.sqlite"},
    {"SystemThreadsDb", PathType::System, L"/System/system_cdb2.sqlite"},
    {"UserThreadsDb", PathType::User, L"/System/user.sqlite"},
    {"UsrFontsRootFolder", PathType::User, L"/Fonts"},
    {"UserMonogramUserDefault", PathType::User, L"/System/user.emng"},
    {"UsrSystemRootFolder", PathType::User, L"/System"},
    {"BeadsSystemRootFolder", PathType::System, L"/Decorations"},
    {"UsrBackgroundRootFolder", PathType::User, L"/Backgrounds"},
    {"UsrTapestrixFontsRootFolder", PathType::User, L"/Cross/Fonts"},
    {"UsrTapestrixPatternsRootFolder", PathType::User, L"/Cross/Patterns"},
    {"SysProjITH_SuperDesignsRootFolder", PathType::System, L"/ProjectDesigns"},
    {"SysProjITH_QorresRootFolder", PathType::System, L"/ProjectInTheHoop"},
    {"SysAlternativeColours", PathType::System, L"/System/AlternativeColour.txt"},
    {"BorderShapes", PathType::System, L"/System/BorderShapes.bdr"},
    {"DireveShapes", PathType::System, L"/System/DireveShapes.bdr"},
    {"SystemFills", PathType::System, L"/System/SystemFills.bin"},
    {"SysFillsIconify", PathType::System, L"/System/SystemFillsIconify.txt"},
    {"SysFontsRootFolder", PathType::System, L"/Fonts"},
    {"SysFramesRootFolder", PathType::System, L"/Frames"},
    {"SysFlourishesRootFolder", PathType::System, L"/Flourishes"},
    {"SysSuperDesignsRootFolder", PathType::System, L"/SuperDesigns"},
    {"SysBackgroundRootFolder", PathType::System, L"/Backgrounds"},
    {"BeadsDesignsSystemRootFolder", PathType::System, L"/DecorationDesigns"},
    {"RibbonDesignsSystemRootFolder", PathType::System, L"/RibbonDesigns"},
    {"SysMonogramDefault", PathType::System, L"/System/Default.emng"},
    {"SysMiniPicsFolder", PathType::System, L"/MiniPics"},
    {"SysTapestrixFontsRootFolder", PathType::System, L"/Cross/Fonts"},
    {"SysTapestrixPatternsRootFolder", PathType::System, L"/Cross/Patterns"},
    {"SysPocoHttpsCertificatesFilePath", PathType::System, L"/System/curl-ca-bundle.crt"},
    {"PearlDesignsSystemRootFolder", PathType::System, L"/StringOfBeadsDesigns"},
    {"YarnDesignsSystemRootFolder", PathType::System, L"/YarnDesigns"},
};

// An empty base stays empty, so callers can still tell that no folder was found. Both "/a" and
// "/a/" give "/a/Skeinhub/Dirozarida1".
std::string withSuiteComponents(const std::string& base)
{
    if (base.empty())
        return {};
    std::string p = base;
    if (p.back() != '/')
        p += '/';
    return p + "Skeinhub/Dirozarida1";
}

// The root folder of one kind as UTF-8, or empty (logged) when none is found.
std::string findRoot(PathType type)
{
    if (type == PathType::System) {
        // A readable folder named by the environment wins over the installed one and is used as it
        // stands, without the suite components. An unset, empty or unreadable value falls through
        // to the installed folder.
        const char* env = std::getenv("QOR_COMMONCODE_TESTFILES");
        if (env != nullptr && env[0] != '\0' && Fnd::IsReadable(env))
            return env;
        std::string installed = withSuiteComponents(Fnd::InstallDataFolder());
        if (Fnd::IsReadable(installed))
            return installed;
    } else {
        std::string user = withSuiteComponents(Fnd::UserDataFolder());
        // Without this test an empty base would make the next call create "/System" at the top of
        // the file system.
        if (!user.empty()) {
            // On a fresh account the candidate would not exist yet.
            Fnd::CreateDirectories(user + "/System");
            if (Fnd::IsReadable(user))
                return user;
        }
    }
    Fnd::Log("INFO: SettingProvider - couldn't create / find %s folder\n",
             type == PathType::User ? "<UsrAppSupport>" : "<SysAppSupport>");
    return {};
}

// Takes each wchar_t as a whole code point and does not join surrogate pairs. This matches
// ExpandUtf8, which stores each decoded code point in one wide character.
std::string toUtf8(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        AppendUtf8(static_cast<unsigned int>(c), out);
    return out;
}

} // namespace

DefaultSettingsProvider::DefaultSettingsProvider(bool flag)
    : m_flag(flag)
{
    m_systemRoot = ExpandUtf8(findRoot(PathType::System));
    m_userRoot = ExpandUtf8(findRoot(PathType::User));

    // When no folder is reported for the library, the current directory stands in.
    auto library = Fnd::LoadedLibraryFolder("SkeinhubUI1");
    m_frameworksFolder = library ? ExpandUtf8(*library) : std::wstring(L".");

    if (!m_userRoot.empty()) {
        // The folder has to exist before the file can be created in it. UserFillsDb, UserMotifsDb
        // and UserThreadsDb all resolve to this one file.
        const std::string system = toUtf8(m_userRoot) + "/System";
        Fnd::CreateDirectories(system);
        Fnd::CreateEmptyFileIfMissing(system + "/user.sqlite");
    }
}

// Null comes back for a null key, an unknown key or a missing root, and none of these results is
// cached. With the root "/data/", "SysFontsRootFolder" is joined to "/data//Fonts" and returned as
// "/data/Fonts".
const wchar_t* DefaultSettingsProvider::GetSystemFilePathW(const char* key)
{
    if (key == nullptr)
        return nullptr;
    // std::map keeps its nodes in place, so pointers handed out earlier stay valid while further
    // keys are added.
    auto cached = m_cache.find(key);
    if (cached != m_cache.end())
        return cached->second.c_str();
    for (const KeyRow& row : kKeyTable) {
        if (std::strcmp(row.key, key) != 0)
            continue;
        const std::wstring& root = row.root == PathType::User ? m_userRoot : m_systemRoot;
        // Without a root the key would name a folder at the top of the file system.
        if (root.empty())
            return nullptr;
        return CacheAndReturn(key, root, row.relativePath);
    }
    return nullptr;
}

// Opens the path and closes it again, so a file that exists but may not be read counts as missing.
bool DefaultSettingsProvider::CheckFileExistsB(const char* key)
{
    const wchar_t* path = GetSystemFilePathW(key);
    if (path == nullptr || path[0] == L'\0')
        return false;
    std::string utf8 = toUtf8(path);
    FILE* f = std::fopen(utf8.c_str(), "r");
    if (f == nullptr)
        return false;
    std::fclose(f);
    return true;
}

// The constructor searches for the roots and prepares the user folder again; the assignments then
// replace its findings, so both providers agree even if the environment has changed since. The
// cache is not copied: the clone resolves keys anew and hands out pointers of its own.
ISettingsProvider* DefaultSettingsProvider::Clone() const
{
    auto* clone = new DefaultSettingsProvider(m_flag);
    clone->m_systemRoot = m_systemRoot;
    clone->m_userRoot = m_userRoot;
    return clone;
}

// Only for providers made with new, as Clone and MakeSettingsProvider do. One on the stack must
// not be released.
void DefaultSettingsProvider::Release() { delete this; }

ISettingsProvider* MakeSettingsProvider(bool flag) { return new DefaultSettingsProvider(flag); }

} // namespace QorSoftware::SettingsProvider
