#pragma once
// A resource locator as the platform hands it out: a scheme and, for file URLs, the
// UTF-8 path of the file or folder.
#include <optional>
#include <string>
#include <string_view>

namespace QorPlatform::Foundation {

// "%XX" escapes decoded; nothing for a bad or cut escape or a decoded NUL byte.
std::optional<std::string> PercentDecoded(std::string_view text);
// Every byte for which `keep` is false as "%XX" (upper-case hex).
std::string PercentEncoded(std::string_view text, bool (*keep)(unsigned char));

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
    // The reverse of AbsoluteString: "scheme://rest" with the rest percent-decoded (its
    // bytes kept as they are, UTF-8 or not). A file URL names a local path
    // ("file:///p" or "file://localhost/p"). Nothing for relative references, other
    // hosts of file URLs, bad escapes and decoded NUL bytes.
    static std::optional<Url> UrlWithString(std::string_view text);
    bool IsFileUrl() const { return scheme == "file"; }
    bool operator==(const Url&) const = default;
};

} // namespace QorPlatform::Foundation
