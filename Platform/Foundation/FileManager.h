#pragma once
// The few file-manager questions the engine asks of the platform, on UTF-8 paths.
#include <string>

namespace QorPlatform::Foundation {

bool IsReadable(const std::string& path);
bool IsDirectory(const std::string& path);
bool FileExists(const std::string& path);
// Creates the folder with all missing intermediate folders; true when it exists afterwards.
bool CreateDirectories(const std::string& path);
// Creates an empty file unless one of that name exists; true when it exists afterwards.
bool CreateEmptyFileIfMissing(const std::string& path);

} // namespace QorPlatform::Foundation
