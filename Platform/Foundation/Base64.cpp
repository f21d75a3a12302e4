#include "Platform/Foundation/Base64.h"

#include <Poco/Base64Encoder.h>

#include <sstream>

namespace QorPlatform::Foundation {

std::string Base64Encode(const std::vector<std::uint8_t>& bytes)
{
    std::ostringstream out;
    Poco::Base64Encoder encoder(out);
    encoder.rdbuf()->setLineLength(0);
    encoder.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    encoder.close();
    return out.str();
}

namespace {
// The value of each alphabet byte, -1 for every other byte.
struct Alphabet {
    signed char value[256];
    constexpr Alphabet() : value{}
    {
        const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 256; ++i)
            value[i] = -1;
        for (int i = 0; i < 64; ++i)
            value[static_cast<unsigned char>(letters[i])] = static_cast<signed char>(i);
    }
};
constexpr Alphabet kAlphabet;

int ValueOf(char c) { return kAlphabet.value[static_cast<unsigned char>(c)]; }
} // namespace

// Strict form only: whole groups of four, at most two '=' at the end. Decoded here in
// one pass; the stream decoder reads byte by byte and is too slow for large designs.
std::optional<std::vector<std::uint8_t>> Base64Decode(const std::string& text)
{
    if (text.size() % 4 != 0)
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

} // namespace QorPlatform::Foundation
