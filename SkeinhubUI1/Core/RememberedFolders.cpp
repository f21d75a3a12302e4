/*
 * Remembers folders in the program's user defaults, one per key, and supplies a starting folder
 * when none is usable. RememberFolderOfUrl writes a folder as URL text, which SamplesFolderUrl and
 * MyDesignsFolderUrl read back through StoredFolderUrl before falling back to a folder under the
 * home folder.
 */
#include "SkeinhubUI1/Core/RememberedFolders.h"

#include "Platform/AppKit/Application.h"
#include "Platform/Foundation/UserDefaults.h"
#include "SkeinhubUI1/Core/AlertPanels.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace QorSoftware {

using namespace QorPlatform;

namespace {

// May give null; each caller tests for it and then stores nothing or uses its fallback.
Foundation::UserDefaults* ProgramDefaults() { return AppKit::Application::Shared()->Defaults(); }

std::string HomeFolderPath()
{
    // An unset and an empty HOME are treated alike, both giving the root folder.
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/";
}

// A stored folder URL that still names a folder.
std::optional<Foundation::Url> StoredFolderUrl(const std::string& key)
{
    auto* defaults = ProgramDefaults();
    if (!defaults)
        return std::nullopt;
    const Foundation::Value stored = defaults->ObjectForKey(key);
    const std::string* text = stored.String();
    if (!text)
        return std::nullopt;
    auto url = Foundation::Url::UrlWithString(*text);
    if (!url || !url->IsFileUrl())
        return std::nullopt;
    // With an error code, is_directory answers false for a missing or unreadable path instead of
    // throwing.
    std::error_code ec;
    if (!std::filesystem::is_directory(url->path, ec))
        return std::nullopt;
    return url;
}

} // namespace

void RememberFolderOfUrl(const Foundation::Url& url, const std::string& key)
{
    auto* defaults = ProgramDefaults();
    if (!defaults || url.path.empty())
        return;
    Foundation::Url folder = url;
    // Drops the last component: /a/b/rose.qh4 gives /a/b, stored as /a/b/. The check below keeps a
    // file directly under the root from giving two slashes.
    folder.path = std::filesystem::path(url.path).parent_path().string();
    if (!folder.path.ends_with('/'))
        folder.path += '/';
    defaults->SetObject(key, Foundation::Value(folder.AbsoluteString()));
}

Foundation::Url SamplesFolderUrl(const std::string& key)
{
    if (auto stored = StoredFolderUrl(key))
        return *stored;
    // Unlike the designs folder, this one is neither created nor checked for existence.
    return Foundation::Url::FileUrlWithPath(HomeFolderPath() + kSkeinhubHomeFolder);
}

Foundation::Url MyDesignsFolderUrl(const std::string& key)
{
    if (auto stored = StoredFolderUrl(key))
        return *stored;
    const std::string folder = HomeFolderPath() + kMyDesignsHomeFolder;
    // Not reported when it cannot be made: the panel then starts where it can.
    CreateFolderIfNotExist(folder, false);
    return Foundation::Url::FileUrlWithPath(folder);
}

std::string StoredPathOrMyDesignsFolder(const std::string& key)
{
    // Any non-empty stored text is returned as it stands, with no folder check or URL parsing.
    if (auto* defaults = ProgramDefaults())
        if (const Foundation::Value stored = defaults->ObjectForKey(key); stored.String() && !stored.String()->empty())
            return *stored.String();
    const std::string home = HomeFolderPath();
    // Here a failure is reported, and the home folder is returned instead.
    if (auto made = CreateFolderIfNotExist(home + kMyDesignsHomeFolder, true))
        return *made;
    return home;
}

namespace ObjC {
void QorInitializeNavLastRootDirectory(const std::string& folder)
{
    auto* defaults = ProgramDefaults();
    // Any value already stored stays, so only the first call with no value present sets the
    // folder.
    if (!defaults || !defaults->ObjectForKey(kNavLastRootDirectoryKey).IsNil())
        return;
    defaults->SetObject(kNavLastRootDirectoryKey, Foundation::Value(folder));
    defaults->Synchronize();
}
} // namespace ObjC

} // namespace QorSoftware
