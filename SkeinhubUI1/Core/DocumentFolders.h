#pragma once
// The folders the editors' open and save panels start in, kept in the program's
// defaults under a key: the folder of the last file, else the user's Skeinhub folders.
#include "Platform/Foundation/Url.h"

#include <string>

namespace QorSoftware::ObjC {

inline constexpr const char* kSkeinhubFolder = "/Skeinhub/";
inline constexpr const char* kMyDesignsFolder = "/Skeinhub/My Designs/";

// The URL's folder stored under the key (an empty URL is ignored).
void setURLForKey(const QorPlatform::Foundation::Url& url, const std::string& key);
// The stored folder while it exists, else ~/Skeinhub/.
QorPlatform::Foundation::Url samplesURLforKey(const std::string& key);
// The stored folder while it exists, else ~/Skeinhub/My Designs/ (made when missing).
QorPlatform::Foundation::Url myDesignsURLforKey(const std::string& key);

} // namespace QorSoftware::ObjC
