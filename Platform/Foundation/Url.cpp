#include "Platform/Foundation/Url.h"

#include <filesystem>
#include <system_error>

namespace QorPlatform::Foundation {

namespace {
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
} // namespace

Url Url::FileUrlWithFileSystemPath(const std::string& utf8Path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path path = fs::path(utf8Path);
    if (path.is_relative()) {
        const fs::path absolute = fs::absolute(path, error);
        if (!error)
            path = absolute;
    }
    std::string text = path.string();
    if (!text.empty() && text.back() != '/' && fs::is_directory(path, error))
        text += '/';
    return FileUrlWithPath(std::move(text));
}

std::string Url::AbsoluteString() const
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = scheme + "://";
    for (unsigned char c : path) {
        if (StaysInPath(c)) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

} // namespace QorPlatform::Foundation
