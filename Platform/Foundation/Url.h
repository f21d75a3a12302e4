#pragma once
// A resource locator as the platform hands it out: a scheme and, for file URLs, the
// UTF-8 path of the file or folder.
#include <string>

namespace QorPlatform::Foundation {

struct Url {
    std::string scheme;
    std::string path;

    static Url FileUrlWithPath(std::string path) { return Url{"file", std::move(path)}; }
    bool IsFileUrl() const { return scheme == "file"; }
    bool operator==(const Url&) const = default;
};

} // namespace QorPlatform::Foundation
