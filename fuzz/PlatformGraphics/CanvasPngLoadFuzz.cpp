// PNG bytes through the canvas picture loader, which reads from a file.
#include "Platform/Graphics/Canvas2D.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/canvas-png-fuzz-" + std::to_string(::getpid()) + ".png";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
        const auto image = QorPlatform::Graphics::LoadPng(path);
        if (image && image->pixels.size() != size_t(image->width) * size_t(image->height))
            __builtin_trap();
        std::remove(path.c_str());
    }
    return 0;
}
