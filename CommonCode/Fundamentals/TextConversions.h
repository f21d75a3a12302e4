#pragma once
// The small UTF-8 / wide-text conversions every module uses. Wide strings have
// 32-bit elements: either one code point each or UTF-16 code units, as each
// function says.
#include <string>

namespace QorSoftware {

// Appends the UTF-8 bytes of one code point; surrogates and values above
// 0x10FFFF are encoded as they are, never refused.
void AppendUtf8(unsigned int codePoint, std::string& out);

// UTF-16 code units (one per element) to UTF-8: surrogate pairs are joined,
// unpaired surrogates dropped. A one-element text is encoded as it is.
std::string Utf16ToUtf8(const std::wstring& text);

// UTF-8 to one element per sequence. Continuation bytes are not checked; a stray
// continuation byte or 0xF8-0xFF becomes one element of its own value.
std::wstring ExpandUtf8(const std::string& text);

// A platform string (UTF-8 text, or null for "nil") to code-point wide text.
std::wstring makeWString(const char* platformString);
std::wstring makeWString(const std::string& platformString);

// Replaces every occurrence left to right, never searching inserted text again;
// returns the number of replacements. An empty search text replaces nothing.
int findAndReplace(std::wstring& text, const std::wstring& find, const std::wstring& replacement);

} // namespace QorSoftware
