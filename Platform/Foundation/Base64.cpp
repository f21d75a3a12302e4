#include "Platform/Foundation/Base64.h"

namespace QorPlatform::Foundation {

namespace {
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kGroupBytes = 3;
constexpr std::size_t kGroupDigits = 4;

// The value of each alphabet byte, -1 for every other byte. Indexed by the byte as
// unsigned, so bytes above 127 are never alphabet bytes.
struct Alphabet {
    signed char value[256];
    constexpr Alphabet() : value{}
    {
        for (int i = 0; i < 256; ++i)
            value[i] = -1;
        for (int i = 0; i < 64; ++i)
            value[static_cast<unsigned char>(kLetters[i])] = static_cast<signed char>(i);
    }
};
constexpr Alphabet kAlphabet;

int ValueOf(char c) { return kAlphabet.value[static_cast<unsigned char>(c)]; }
} // namespace

std::string Base64Encode(const std::uint8_t* bytes, std::size_t length)
{
    std::string text((length + kGroupBytes - 1) / kGroupBytes * kGroupDigits, '=');
    char* out = text.data();
    std::size_t i = 0;
    for (; i + kGroupBytes <= length; i += kGroupBytes) {
        const std::uint32_t bits = std::uint32_t(bytes[i]) << 16 | std::uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        out[0] = kLetters[bits >> 18];
        out[1] = kLetters[(bits >> 12) & 0x3F];
        out[2] = kLetters[(bits >> 6) & 0x3F];
        out[3] = kLetters[bits & 0x3F];
        out += kGroupDigits;
    }
    const std::size_t left = length - i;
    if (left > 0) { // the group completed with zero bytes, '=' for the digits past the data
        std::uint32_t bits = std::uint32_t(bytes[i]) << 16;
        if (left == 2)
            bits |= std::uint32_t(bytes[i + 1]) << 8;
        out[0] = kLetters[bits >> 18];
        out[1] = kLetters[(bits >> 12) & 0x3F];
        if (left == 2)
            out[2] = kLetters[(bits >> 6) & 0x3F];
    }
    return text;
}

std::string Base64Encode(const std::vector<std::uint8_t>& bytes) { return Base64Encode(bytes.data(), bytes.size()); }

// Strict form only: whole groups of four, at most two '=' at the end.
std::optional<std::vector<std::uint8_t>> Base64Decode(const std::string& text)
{
    if (text.size() % kGroupDigits != 0)
        return std::nullopt;
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    const size_t digits = text.size() - padding;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(digits * 3 / 4);
    std::uint32_t bits = 0;
    for (size_t i = 0; i < digits; ++i) {
        const int v = ValueOf(text[i]);
        if (v < 0)
            return std::nullopt;
        bits = (bits << 6) | std::uint32_t(v);
        if (i % 4 == 3) {
            bytes.push_back(std::uint8_t(bits >> 16));
            bytes.push_back(std::uint8_t(bits >> 8));
            bytes.push_back(std::uint8_t(bits));
        }
    }
    if (padding == 2) // two digits left: one byte
        bytes.push_back(std::uint8_t(bits >> 4));
    else if (padding == 1) { // three digits left: two bytes
        bytes.push_back(std::uint8_t(bits >> 10));
        bytes.push_back(std::uint8_t(bits >> 2));
    }
    return bytes;
}

std::vector<std::uint8_t> Base64DecodeLenient(const std::string& text)
{
    std::vector<std::uint8_t> bytes(text.size() / kGroupDigits * kGroupBytes + kGroupBytes);
    std::uint8_t* out = bytes.data();
    std::uint32_t bits = 0;
    unsigned digits = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end) {
        // Whole groups of four alphabet bytes at a group boundary go in one step; any
        // other byte takes the path below.
        if (digits == 0 && end - p >= std::ptrdiff_t(kGroupDigits)) {
            const int v0 = ValueOf(p[0]), v1 = ValueOf(p[1]), v2 = ValueOf(p[2]), v3 = ValueOf(p[3]);
            if ((v0 | v1 | v2 | v3) >= 0) {
                const std::uint32_t group = std::uint32_t(v0) << 18 | std::uint32_t(v1) << 12 | std::uint32_t(v2) << 6 |
                                            std::uint32_t(v3);
                out[0] = std::uint8_t(group >> 16);
                out[1] = std::uint8_t(group >> 8);
                out[2] = std::uint8_t(group);
                out += kGroupBytes;
                p += kGroupDigits;
                continue;
            }
        }
        const int v = ValueOf(*p++);
        if (v < 0)
            continue;
        bits = (bits << 6) | std::uint32_t(v);
        if (++digits == kGroupDigits) {
            out[0] = std::uint8_t(bits >> 16);
            out[1] = std::uint8_t(bits >> 8);
            out[2] = std::uint8_t(bits);
            out += kGroupBytes;
            bits = 0;
            digits = 0;
        }
    }
    // A partial group, completed with zero digits, gives its first digits - 1 bytes.
    if (digits >= 2) {
        bits <<= 6 * (kGroupDigits - digits);
        out[0] = std::uint8_t(bits >> 16);
        if (digits == 3)
            out[1] = std::uint8_t(bits >> 8);
        out += digits - 1;
    }
    bytes.resize(std::size_t(out - bytes.data()));
    return bytes;
}

} // namespace QorPlatform::Foundation
