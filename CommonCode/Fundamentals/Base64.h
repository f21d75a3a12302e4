#pragma once
// The engine's name for decoding Base64 text; the decoder is the platform's one.
#include "Platform/Foundation/Base64.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QorSoftware::Data {

// No bytes for text that is not well-formed padded Base64.
inline std::vector<std::uint8_t> base64_decode(const std::string& text)
{
    auto bytes = QorPlatform::Foundation::Base64Decode(text);
    return bytes ? std::move(*bytes) : std::vector<std::uint8_t>{};
}

} // namespace QorSoftware::Data
