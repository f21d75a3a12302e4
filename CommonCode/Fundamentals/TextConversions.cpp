#include "Fundamentals/TextConversions.h"

namespace QorSoftware {

void AppendUtf8(unsigned int cp, std::string& out)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        // Values past 0x1FFFFF keep only what fits the four-byte pattern.
        out += static_cast<char>(0xF0 | ((cp >> 18) & 0x07));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Utf16ToUtf8(const std::wstring& text)
{
    std::string out;
    if (text.size() < 2) {
        for (wchar_t c : text)
            AppendUtf8(static_cast<unsigned int>(c), out);
        return out;
    }
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned int>(text[i]);
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 < text.size()) {
                const auto low = static_cast<unsigned int>(text[i + 1]);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    AppendUtf8(0x10000 + (c - 0xD800) * 0x400 + (low - 0xDC00), out);
                    ++i;
                }
            }
            continue;
        }
        if (c >= 0xDC00 && c <= 0xDFFF)
            continue;
        AppendUtf8(c, out);
    }
    return out;
}

std::wstring ExpandUtf8(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const auto b = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        unsigned int value = b;
        if (b >= 0xC0 && b <= 0xDF) {
            extra = 1;
            value = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            value = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF7) {
            extra = 3;
            value = b & 0x07;
        }
        ++i;
        // A sequence cut off by the end of the text takes the bytes that remain.
        for (size_t k = 0; k < extra && i < n; ++k, ++i)
            value = (value << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        out += static_cast<wchar_t>(value);
    }
    return out;
}

std::wstring makeWString(const char* platformString)
{
    if (platformString == nullptr)
        return {};
    return ExpandUtf8(platformString);
}

std::wstring makeWString(const std::string& platformString) { return ExpandUtf8(platformString); }

int findAndReplace(std::wstring& text, const std::wstring& find, const std::wstring& replacement)
{
    if (find.empty())
        return 0;
    int count = 0;
    size_t pos = 0;
    while ((pos = text.find(find, pos)) != std::wstring::npos) {
        text.replace(pos, find.size(), replacement);
        pos += replacement.size();
        ++count;
    }
    return count;
}

} // namespace QorSoftware
