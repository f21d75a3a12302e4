/*
 * Converts between URL text and a scheme with a path that is held percent-decoded. UrlWithString
 * checks and decodes, AbsoluteString encodes again, and FileUrlWithFileSystemPath starts from a
 * path on disk. Malformed text gives nothing rather than a partly filled Url.
 */
#include "Platform/Foundation/Url.h"

#include <filesystem>
#include <system_error>

namespace QorPlatform::Foundation {

namespace {
// '%', '?' and '#' are not in the set, so a file named "100%" is written as "100%25" and decodes
// to the same name.
bool StaysInPath(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    switch (c) {
    case '-': case '.': case '_': case '~':                                   // unreserved
    case '!': case '$': case '&': case '\'': case '(': case ')': case '*':
    case '+': case ',': case ';': case '=':                                   // sub-delimiters
    case ':': case '@': case '/':
        return true;
    default:
        return false;
    }
}
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

std::optional<std::string> PercentDecoded(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // Two digits must follow, so "%4" at the end is rejected.
            if (i + 2 >= text.size())
                return std::nullopt;
            const int a = HexDigit(text[i + 1]), b = HexDigit(text[i + 2]);
            if (a < 0 || b < 0)
                return std::nullopt;
            // For "%2F" this is 2 * 16 + 15 = 47, the slash.
            c = char(a * 16 + b);
            i += 2;
        }
        // Catches a raw zero as well as "%00"; either would cut the path short where it is used as
        // a C string.
        if (c == '\0')
            return std::nullopt;
        out += c;
    }
    return out;
}

std::string PercentEncoded(std::string_view text, bool (*keep)(unsigned char))
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, so that bytes of 0x80 and above index the digits correctly: 0xC3 becomes "%C3".
    // Each byte of a UTF-8 character is encoded by itself.
    for (unsigned char c : text) {
        if (keep(c)) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::optional<Url> Url::UrlWithString(std::string_view text)
{
    const auto colon = text.find("://");
    if (colon == std::string_view::npos || colon == 0)
        return std::nullopt;
    Url url;
    for (char c : text.substr(0, colon)) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
                        c == '-' || c == '.';
        if (!ok)
            return std::nullopt;
        // Lowered while copying, so the scheme is in one form before IsFileUrl is asked.
        url.scheme += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    std::string_view rest = text.substr(colon + 3);
    if (url.IsFileUrl()) {
        // The local host may be named or left out: "localhost/tmp" and "/tmp" give the same path.
        // With another host the rest does not begin with a slash and is rejected.
        if (rest.substr(0, 9) == "localhost")
            rest.remove_prefix(9);
        if (rest.empty() || rest.front() != '/')
            return std::nullopt;
    }
    auto path = PercentDecoded(rest);
    if (!path)
        return std::nullopt;
    url.path = std::move(*path);
    return url;
}

Url Url::FileUrlWithFileSystemPath(const std::string& utf8Path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path path = fs::path(utf8Path);
    if (path.is_relative()) {
        // Resolved against the current directory; if that fails, the path stays as given.
        const fs::path absolute = fs::absolute(path, error);
        if (!error)
            path = absolute;
    }
    std::string text = path.string();
    // Asks the disk, so the slash is added only for a directory that exists now. The error
    // argument keeps a failed lookup from throwing.
    if (!text.empty() && text.back() != '/' && fs::is_directory(path, error))
        text += '/';
    return FileUrlWithPath(std::move(text));
}

std::string Url::AbsoluteString() const { return scheme + "://" + PercentEncoded(path, StaysInPath); }

} // namespace QorPlatform::Foundation
