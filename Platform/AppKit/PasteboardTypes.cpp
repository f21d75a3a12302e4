/*
 * Translates between pasteboard type identifiers and desktop MIME types, and converts the text and
 * URI-list forms that travel with them. One table drives both directions: a type takes the MIME
 * type of its row, and a MIME type reads as the first row that carries it. A type without a row
 * goes out as the common prefix plus its percent-escaped name, and the reverse lookup undoes that.
 * The text helpers keep no state.
 */
#include "Platform/AppKit/PasteboardTypes.h"

#include <algorithm>
#include <array>

namespace QorPlatform::AppKit {

namespace {

struct TypeRow {
    const char* type;
    const char* mime;
};

// The first row of a MIME type is the type it reads as.
constexpr std::array kTypeTable{
    TypeRow{kPasteboardTypeString, kMimeText},
    TypeRow{kStringPboardType, kMimeText},
    TypeRow{kPasteboardTypePNG, "image/png"},
    TypeRow{kPasteboardTypeTIFF, "image/tiff"},
    TypeRow{kPasteboardTypeFileURL, kMimeUriList},
    TypeRow{kURLPboardType, kMimeUriList},
    TypeRow{kFilenamesPboardType, kMimeUriList},
    TypeRow{kEmbroideryClipboardType, "application/x-skeinhub-embroidery-clipboard"},
};

// Shared by the encoder and the check on incoming names, so both agree on what may stand
// unescaped. '%' is left out, so a literal one in a type is itself escaped.
bool StaysInMimeName(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
           c == '_';
}

// Bytes of one UTF-8 sequence at `p`, or 0 when it is not one (overlong, surrogate,
// beyond U+10FFFF or cut short).
size_t SequenceLength(const uint8_t* p, size_t left)
{
    const uint8_t c = p[0];
    if (c < 0x80)
        return 1;
    size_t n;
    uint32_t cp;
    // C0 and C1 could only start overlong forms, and leads above F4 lie beyond U+10FFFF, so
    // neither range is listed.
    if (c >= 0xC2 && c <= 0xDF)
        n = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4, cp = c & 0x07;
    else
        return 0;
    if (left < n)
        return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // The lead byte alone does not rule these out: E0 80 80 decodes to 0, which is overlong, and
    // ED A0 80 to the surrogate D800.
    if ((n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
        return 0;
    return n;
}

} // namespace

std::string MimeTypeForPasteboardType(std::string_view type)
{
    for (const TypeRow& row : kTypeTable)
        if (type == row.type)
            return row.mime;
    return kMimeTypePrefix + Foundation::PercentEncoded(type, StaysInMimeName);
}

std::optional<std::string> PasteboardTypeForMimeType(std::string_view mime)
{
    for (const TypeRow& row : kTypeTable)
        if (mime == row.mime)
            return std::string(row.type);
    if (mime == kMimePlainText)
        return std::string(kPasteboardTypeString);
    const std::string_view prefix = kMimeTypePrefix;
    // The prefix alone names no type, so it is refused like a foreign format.
    if (mime.substr(0, prefix.size()) != prefix || mime.size() == prefix.size())
        return std::nullopt;
    const std::string_view escaped = mime.substr(prefix.size());
    if (!std::all_of(escaped.begin(), escaped.end(), [](char c) { return c == '%' || StaysInMimeName(uint8_t(c)); }))
        return std::nullopt;
    return Foundation::PercentDecoded(escaped);
}

bool IsUriListType(std::string_view type)
{
    return type == kPasteboardTypeFileURL || type == kURLPboardType || type == kFilenamesPboardType;
}

bool IsTextType(std::string_view type) { return type == kPasteboardTypeString || type == kStringPboardType; }

std::string SanitisedUtf8(std::span<const uint8_t> bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        const size_t n = SequenceLength(&bytes[i], bytes.size() - i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Skipping a single byte lets decoding resume at the next valid lead: E2 82 41 gives
            // two U+FFFD and then "A".
            ++i;
            continue;
        }
        out.append(reinterpret_cast<const char*>(&bytes[i]), n);
        i += n;
    }
    return out;
}

std::vector<Foundation::Url> ParseUriList(std::string_view text)
{
    std::vector<Foundation::Url> urls;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        // The last line may lack a LF; the clamp then empties the text and ends the loop.
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        if (auto url = Foundation::Url::UrlWithString(line))
            urls.push_back(std::move(*url));
    }
    return urls;
}

std::string FormatUriList(const std::vector<Foundation::Url>& urls)
{
    std::string out;
    for (const auto& url : urls)
        out += url.AbsoluteString() + "\r\n";
    return out;
}

} // namespace QorPlatform::AppKit
