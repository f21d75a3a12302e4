/*
 * Remembers, per key, the folder of the file last used and supplies a starting folder for file
 * panels. Storing reduces a file's URL to its folder and saves it as text in the program's
 * defaults. Both lookups parse that text again and check it against the disk, falling back to a
 * folder under the user's home.
 */
#include "SkeinhubUI1/Core/DocumentFolders.h"

#include "Platform/AppKit/Application.h"
#include "Platform/Foundation/UserDefaults.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace QorSoftware::ObjC {

using namespace QorPlatform;

namespace {

Foundation::UserDefaults* ProgramDefaults() { return AppKit::Application::Shared()->Defaults(); }

std::string UserHomeFolder()
{
    const char* home = std::getenv("HOME");
    return home && *home ? home : "/";
}

// A stored folder URL that still names a folder.
std::optional<Foundation::Url> StoredFolderForKey(const std::string& key)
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
    // The error-code form gives false instead of throwing, so a folder since deleted or
    // unreachable simply leads to the caller's fallback.
    std::error_code ec;
    if (!std::filesystem::is_directory(url->path, ec))
        return std::nullopt;
    return url;
}

} // namespace

void setURLForKey(const Foundation::Url& url, const std::string& key)
{
    auto* defaults = ProgramDefaults();
    if (!defaults || url.path.empty())
        return;
    Foundation::Url folder = url;
    // "/a/b/rose.x" gives "/a/b", and the slash is put back below. A path already ending in a
    // slash, such as "/a/b/", keeps its own folder, because parent_path drops only the empty last
    // part.
    folder.path = std::filesystem::path(url.path).parent_path().string();
    if (!folder.path.ends_with('/'))
        folder.path += '/';
    defaults->SetObject(key, Foundation::Value(folder.AbsoluteString()));
}

Foundation::Url samplesURLforKey(const std::string& key)
{
    if (auto stored = StoredFolderForKey(key))
        return *stored;
    return Foundation::Url::FileUrlWithPath(UserHomeFolder() + kSkeinhubFolder);
}

Foundation::Url myDesignsURLforKey(const std::string& key)
{
    if (auto stored = StoredFolderForKey(key))
        return *stored;
    const std::string folder = UserHomeFolder() + kMyDesignsFolder;
    // Not reported when it cannot be made: the panel then starts where it can.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return Foundation::Url::FileUrlWithPath(folder);
}

} // namespace QorSoftware::ObjC
