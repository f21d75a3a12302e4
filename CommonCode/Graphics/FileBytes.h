#pragma once
// Whole-file reading for the picture loaders.
#include <cstdint>
#include <string>
#include <vector>

namespace QorSoftware::Graphics {

// False when the file cannot be opened or read, or is longer than limit bytes.
bool ReadFileBytes(const std::string& utf8Path, std::vector<uint8_t>& bytes, uint64_t limit);

} // namespace QorSoftware::Graphics
