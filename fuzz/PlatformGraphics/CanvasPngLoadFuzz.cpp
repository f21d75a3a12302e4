// PNG bytes through the canvas picture loader, which reads from a file. A small
// pixel limit keeps each input quick and is itself checked: nothing larger loads.
#include "Platform/Graphics/BitmapImageRep.h"
#include "Platform/Graphics/Canvas2D.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr uint64_t kFuzzMaxPixels = 1u << 20;
    QorPlatform::Graphics::BitmapImageRep::SetMaxPixelsForTesting(kFuzzMaxPixels);
    static const std::string path = "/tmp/canvas-png-fuzz-" + std::to_string(::getpid()) + ".png";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
        const auto image = QorPlatform::Graphics::LoadPng(path);
        if (image && (image->pixels.size() != size_t(image->width) * size_t(image->height) ||
                      image->pixels.size() > kFuzzMaxPixels))
            __builtin_trap();
        std::remove(path.c_str());
    }
    return 0;
}
