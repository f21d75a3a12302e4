#pragma once
// Small pieces the content enumerators share.
#include "Fundamentals/SettingsProvider/Singleton.h"

#include <boost/filesystem.hpp>

#include <string>

namespace QorSoftware::QorResources {

// The keyed path of the settings provider, empty when it has none.
std::wstring SettingsRoot(SettingsProvider::Singleton::Lock& lock, const char* key);
// The platform path of a wide path.
boost::filesystem::path ToFsPath(const std::wstring& wide);
// Whether a regular file with the extension ".qorres" (any letter case) lies directly in the folder.
bool HasQorresFile(const boost::filesystem::path& folder);
// The text lower-cased with MakeLower.
std::wstring Lowercased(std::wstring text);

} // namespace QorSoftware::QorResources
