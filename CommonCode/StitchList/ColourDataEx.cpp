/*
 * Builds complete colour records from separate parts, clearing the whole record before any field
 * is set.
 */
#include "StitchList/ColourDataEx.h"

#include <cstring>

namespace QorSoftware {

ColourDataEx::ColourDataEx(uint8_t red, uint8_t green, uint8_t blue, uint32_t weight, uint32_t material,
                           std::string_view first, std::string_view second, std::string_view third)
{
    // Padding included: the record is written out byte for byte.
    std::memset(static_cast<void*>(static_cast<ColourData*>(this)), 0, sizeof(ColourData));
    // The clearing also wiped the member defaults, so the counts must be set again.
    colourCount = 1;
    // Red is the lowest byte: 0, 67, 177 gives 0x00B14300.
    colours[0] = uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16;
    materialType = material;
    weightIndex = weight;
    lengths[0] = 1;
    Copy(code, second);
    Copy(name, third);
    Copy(manufacturer, first);
}

ColourDataEx ColourDataEx::MakeSoldierBlue()
{
    // A default record supplies the weight and material, keeping them in step with ColourData.
    return ColourDataEx(0, 67, 177, ColourData().weightIndex, ColourData().materialType, "Robison-Anton Rayon 40", "2527",
                        "Soldier Blue");
}

} // namespace QorSoftware
