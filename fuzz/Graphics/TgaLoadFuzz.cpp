// TGA bytes through the reader.
#include "Graphics/TgaFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QorSoftware::Graphics::CColourMap32bit image;
    if (QorSoftware::Graphics::LoadFromTgaARGB32(image, data, size)) {
        const auto s = image.GetSize();
        // An accepted picture must fit its input: 18 header bytes plus four a pixel, so 2 by 2
        // needs 34, multiplied in 64 bits.
        if (uint64_t(s.width) * uint64_t(s.height) * 4 + 18 > size)
            __builtin_trap();
    }
    return 0;
}
