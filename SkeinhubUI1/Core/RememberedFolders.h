#pragma once
// The folders the programs remember in their defaults (the last save's, the last
// insert's) and the suite's folders in the user's home they fall back on.
#include "Platform/Foundation/Url.h"

#include <string>

namespace QorSoftware {

inline constexpr const char* kSkeinhubHomeFolder = "/Skeinhub/";
inline constexpr const char* kMyDesignsHomeFolder = "/Skeinhub/My Designs/";

// Stores the URL's parent folder under the key in the program's defaults; a URL
// without a path is ignored.
__attribute__((visibility("default"))) void RememberFolderOfUrl(const QorPlatform::Foundation::Url& url,
                                                                const std::string& key);
// The stored folder when it is a file URL of a folder that exists, else ~/Skeinhub/
// (not made).
__attribute__((visibility("default"))) QorPlatform::Foundation::Url SamplesFolderUrl(const std::string& key);
// The stored folder, else ~/Skeinhub/My Designs/, made first when missing.
__attribute__((visibility("default"))) QorPlatform::Foundation::Url MyDesignsFolderUrl(const std::string& key);

// The folder path stored under the key as plain text when it is not empty, else
// ~/Skeinhub/My Designs/ (made first), else the home folder when that cannot be made.
__attribute__((visibility("default"))) std::string StoredPathOrMyDesignsFolder(const std::string& key);

namespace ObjC {
// The open and save panels' first folder: "NSNavLastRootDirectory" set to the path and
// written at once when the program's defaults hold none; a value there stays.
__attribute__((visibility("default"))) void QorInitializeNavLastRootDirectory(const std::string& folder);
inline constexpr const char* kNavLastRootDirectoryKey = "NSNavLastRootDirectory";
} // namespace ObjC

} // namespace QorSoftware
