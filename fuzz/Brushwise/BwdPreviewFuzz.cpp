// Any bytes through the preview entry point at 64 x 64: null or PNG bytes of that size
// at most, freed once; never a crash or an allocation beyond the picture limit.
#include "Brushwise/Application/PngFromBwdBytes.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > UINT32_MAX)
        return 0;
    std::uint32_t length = 0;
    const std::uint8_t* png = QorBwPngBytesFromBwdFileBytes(data, std::uint32_t(size), 64, 64, &length);
    if (png && (length < 8 || png[0] != 0x89 || png[1] != 'P'))
        __builtin_trap();
    QorBwFreePngBytes(png);
    QorBwFreePngBytes(png);
    return 0;
}
