// Draws whatever the VOD loader accepts as the object preview picture, at a small and
// at an odd size; any input ends in a picture or none.
#include "CanFileManager/Drawing/DrawingContext.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using QorSoftware::CanFileManager::Drawing::VODToImage;
    (void)VODToImage(data, size, 32, 32);
    (void)VODToImage(data, size, 7, 301);
    return 0;
}
