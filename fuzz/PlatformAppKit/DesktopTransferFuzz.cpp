// Desktop payloads as another program hands them over: the bytes as a URI list, as text
// and as a MIME name; every URL read writes and reads back the same.
#include "Platform/AppKit/PasteboardTypes.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace QorPlatform::AppKit;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto urls = ParseUriList(text);
    const auto again = ParseUriList(FormatUriList(urls));
    if (again != urls)
        __builtin_trap();
    const std::string sane = SanitisedUtf8({data, size});
    if (SanitisedUtf8({reinterpret_cast<const uint8_t*>(sane.data()), sane.size()}) != sane)
        __builtin_trap(); // the output is UTF-8
    if (const auto type = PasteboardTypeForMimeType(text))
        (void)MimeTypeForPasteboardType(*type);
    return 0;
}
