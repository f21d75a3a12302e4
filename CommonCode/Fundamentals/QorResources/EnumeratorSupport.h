#pragma once
// Small pieces the content enumerators share.
#include "Fundamentals/SettingsProvider/Singleton.h"

#include <boost/filesystem.hpp>

#include <functional>
#include <string>

namespace QorSoftware::QorResources {

// The keyed path of the settings provider, empty when it has none.
std::wstring SettingsRoot(SettingsProvider::Singleton::Lock& lock, const char* key);
// The platform path of a wide path.
boost::filesystem::path ToFsPath(const std::wstring& wide);
// Whether a regular file with the extension ".qorres" (any letter case) lies directly in the folder.
bool HasQorresFile(const boost::filesystem::path& folder);
// Calls back with each sub-folder of the root (links followed) in listing order: its
// full path, its name and whether it holds a ".qorres" file; false stops. A root that
// is not a folder lists nothing.
using SubFolderCallback = std::function<bool(const std::wstring& path, const std::wstring& name, bool isEmpty)>;
void ForEachCategoryFolder(const std::wstring& root, const SubFolderCallback& callback);
// The user root as a path, created with its parents when missing (a folder that cannot
// be made is left missing); empty when the settings have none.
boost::filesystem::path MakeUserRoot(const std::wstring& root);
// The text lower-cased with MakeLower.
std::wstring Lowercased(std::wstring text);

} // namespace QorSoftware::QorResources
