/*
 * Walks the path one UTF-8 sequence at a time before a URL is built from it. A null pointer, a
 * malformed path and an empty URL all end in the same result without a value.
 */
#include "Databases/UriEncodePath.h"

#include "Fundamentals/TextConversions.h"
#include "Platform/Foundation/Url.h"

namespace QorSoftware {

optional<std::string> UriEncodePath(const char* path)
{
    if (path == nullptr)
        return nullopt;
    const std::string text(path);
    for (std::size_t at = 0; at < text.size();) {
        char32_t codePoint = 0;
        const std::size_t length = DecodeUtf8Sequence(text, at, codePoint);
        if (length == 0)
            return nullopt;
        at += length;
    }
    std::string url = QorPlatform::Foundation::Url::FileUrlWithFileSystemPath(text).AbsoluteString();
    if (url.empty())
        return nullopt;
    return url;
}

} // namespace QorSoftware
