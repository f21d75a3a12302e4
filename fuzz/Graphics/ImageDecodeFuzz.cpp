// Picture bytes of any kind (PNG, JPEG, TIFF) through the codec, both alpha forms.
#include "Graphics/OSX/ImageIO.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > UINT32_MAX)
        return 0;
    auto io = QorSoftware::Graphics::MakeImageIO();
    for (bool premultiplied : {false, true}) {
        QorSoftware::Graphics::DIB_ARGB dib;
        dib.premultiplied = premultiplied;
        if (io->CreateDIBFromImageFileBytes(data, uint32_t(size), dib) &&
            dib.pixels.size() != size_t(dib.width) * dib.height)
            __builtin_trap();
    }
    return 0;
}
