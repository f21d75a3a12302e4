#pragma once
// The picture loader the life view's owner gives its scene (bead surface pictures).
#include <cstdint>
#include <string>
#include <vector>

namespace QorSoftware {

struct LoadedImage {
    int32_t width = 0, height = 0, bitsPerPixel = 0, bytesPerRow = 0;
    std::vector<uint8_t> pixels;
};

class IImageLoader {
public:
    virtual ~IImageLoader() = default;
    // False when the file cannot be read as a picture.
    virtual bool Load(const std::string& path, LoadedImage& out) = 0;
};

} // namespace QorSoftware
