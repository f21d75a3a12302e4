#pragma once
// Base64 text of bytes: standard alphabet, '=' padding, no line breaks.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::Foundation {

std::string Base64Encode(const std::vector<std::uint8_t>& bytes);
// Nothing for text that is not well-formed padded Base64 (white space included).
std::optional<std::vector<std::uint8_t>> Base64Decode(const std::string& text);

} // namespace QorPlatform::Foundation
