#pragma once
// Base64 text of bytes: standard alphabet, '=' padding, no line breaks.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QorPlatform::Foundation {

std::string Base64Encode(const std::uint8_t* bytes, std::size_t length);
std::string Base64Encode(const std::vector<std::uint8_t>& bytes);
// Nothing for text that is not well-formed padded Base64 (white space included).
std::optional<std::vector<std::uint8_t>> Base64Decode(const std::string& text);
// Never fails: every byte outside the alphabet ('=' and white space included) is
// skipped wherever it stands, and a trailing group of k < 4 digits gives k - 1 bytes.
std::vector<std::uint8_t> Base64DecodeLenient(const std::string& text);

} // namespace QorPlatform::Foundation
