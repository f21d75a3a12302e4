#pragma once
// A resource locator as the platform hands it out: a scheme and, for file URLs, the
// UTF-8 path of the file or folder.
#include <string>

namespace QorPlatform::Foundation {

struct Url {
    std::string scheme;
    std::string path;

    static Url FileUrlWithPath(std::string path) { return Url{"file", std::move(path)}; }
    // The file URL of a path taken relative to the current folder when it is relative;
    // an existing folder gets a trailing "/". The path is not otherwise normalised.
    static Url FileUrlWithFileSystemPath(const std::string& utf8Path);
    // scheme://path with every path byte outside the unreserved characters, the
    // sub-delimiters, ':', '@' and '/' percent-encoded ('%', '?', '#', blanks and every
    // non-ASCII byte among them).
    std::string AbsoluteString() const;
    bool IsFileUrl() const { return scheme == "file"; }
    bool operator==(const Url&) const = default;
};

} // namespace QorPlatform::Foundation
