// Netpbm grey and colour pictures through the texture reader: whatever it accepts has
// exactly one level a pixel and stays within its side limit.
#include "Platform/Graphics/GreyMap.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto map = QorPlatform::Graphics::ReadGreyMap({data, size});
    if (map && (map->width < 1 || map->height < 1 || map->width > QorPlatform::Graphics::kMaxGreyMapSide ||
                map->height > QorPlatform::Graphics::kMaxGreyMapSide ||
                map->levels.size() != size_t(map->width) * size_t(map->height)))
        __builtin_trap();
    return 0;
}
