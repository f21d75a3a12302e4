#pragma once
// The motif a new user motif database starts with, and the one the system motif
// database ships: an arch of 146 points in the point-run stored form (a signed 32-bit
// count, then x, y (signed 32-bit) and a corner byte per point, little-endian).
#include <cstdint>
#include <string>
#include <vector>

namespace QorSoftware::Data {

inline constexpr int kDefaultMotifPointCount = 146;
inline constexpr int kDefaultMotifWidth = 318;
inline constexpr int kDefaultMotifHeight = 173;

std::vector<std::uint8_t> MakeDefaultMotifData();
// Its plain Base64 text, as stored in the DataArray column.
const std::string& DefaultMotifText();

} // namespace QorSoftware::Data
