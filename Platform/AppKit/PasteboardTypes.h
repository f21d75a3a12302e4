#pragma once
// The one table of pasteboard type identifiers and the desktop's MIME types, used by
// every backend so that any two programs of the suite agree on what they exchange, and
// the forms of the types the desktop knows (text, URI lists).
#include "Platform/Foundation/Url.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace QorPlatform::AppKit {

inline constexpr const char* kPasteboardTypeString = "public.utf8-plain-text";
inline constexpr const char* kStringPboardType = "NSStringPboardType";
inline constexpr const char* kPasteboardTypePNG = "public.png";
inline constexpr const char* kPasteboardTypeTIFF = "public.tiff";
inline constexpr const char* kPasteboardTypeFileURL = "public.file-url";
inline constexpr const char* kURLPboardType = "NSURLPboardType";
// Reads as a property-list array of paths.
inline constexpr const char* kFilenamesPboardType = "NSFilenamesPboardType";
inline constexpr const char* kEmbroideryClipboardType = "com.skeinhub.dirozarida1.embroideryClipboard";

inline constexpr const char* kMimeText = "text/plain;charset=utf-8";
inline constexpr const char* kMimePlainText = "text/plain";
inline constexpr const char* kMimeUriList = "text/uri-list";
// Types without a row travel as this prefix and the identifier percent-escaped.
inline constexpr const char* kMimeTypePrefix = "application/x-skeinhub-type.";

// Each type's data is refused beyond this many bytes (a log line says so).
constexpr std::size_t kMaxPasteboardDataBytes = std::size_t(256) << 20;

// The desktop's name of a type: the table's, else the escaped form.
std::string MimeTypeForPasteboardType(std::string_view type);
// The type a desktop format stands for; nothing for formats the suite does not read.
// "text/plain" reads as text; the URI list as file URLs.
std::optional<std::string> PasteboardTypeForMimeType(std::string_view mime);
// Whether the type travels in the desktop's URI list (file URLs, URLs, file names).
bool IsUriListType(std::string_view type);
bool IsTextType(std::string_view type);

// Text for the model: bytes that are not UTF-8 become U+FFFD.
std::string SanitisedUtf8(std::span<const uint8_t> bytes);

// A text/uri-list: lines split at LF or CR LF, comments and blank lines skipped, lines
// that are no absolute URL (relative, badly escaped) dropped; paths keep their bytes.
std::vector<Foundation::Url> ParseUriList(std::string_view text);
// CR LF after each URL.
std::string FormatUriList(const std::vector<Foundation::Url>& urls);

} // namespace QorPlatform::AppKit
