#pragma once
// The engine's names for Base64; the codec is the platform's one.
#include "Platform/Foundation/Base64.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QorSoftware::Data {

// Standard alphabet with '=' padding, one line.
inline std::string base64_encode(const unsigned char* bytes, std::uint32_t length)
{
    return QorPlatform::Foundation::Base64Encode(bytes, length);
}

// Lenient: bytes outside the alphabet are skipped, '=' anywhere included, and a
// trailing partial group gives what it can. Never fails.
inline std::vector<std::uint8_t> base64_decode(const std::string& text)
{
    return QorPlatform::Foundation::Base64DecodeLenient(text);
}

} // namespace QorSoftware::Data
