#pragma once
// Netpbm grey pictures: binary PGM ("P5"), and binary PPM ("P6") read as grey, with
// header comments, 8- or 16-bit samples scaled to 0 ... 255, and at most 4096 pixels
// a side. Anything else is refused with a short reason.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace QorPlatform::Graphics {

inline constexpr int32_t kMaxGreyMapSide = 4096;

struct GreyMap {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> levels; // rows from the top
};

// Bytes after the picture are ignored; *extraBytes tells how many there were.
std::optional<GreyMap> ReadGreyMap(std::span<const uint8_t> bytes, std::string* error = nullptr,
                                   std::size_t* extraBytes = nullptr);
// Reads no more of the file than the header asks for.
std::optional<GreyMap> ReadGreyMapFile(const std::string& path, std::string* error = nullptr,
                                       std::size_t* extraBytes = nullptr);

} // namespace QorPlatform::Graphics
