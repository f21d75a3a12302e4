/*
 * Measures colour distances with the graphics library and finds the closest entry of a list. The C
 * entry point unpacks its records through a callback and hands over to CdbGetNearestColour2, which
 * gathers the colours into one array for the library's search. No state is kept between calls.
 */
#include "Databases/NearestColour.h"

#include "Graphics/CIELabColours.h"

#include <algorithm>
#include <vector>

namespace {
constexpr std::size_t kPackedEntries = 4;
constexpr std::uint32_t kByteMax = 0xFF;

std::uint32_t Pack(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return std::uint32_t(red) | std::uint32_t(green) << 8 | std::uint32_t(blue) << 16;
}
} // namespace

extern "C" double CdbCompareColours(std::uint32_t a, std::uint32_t b)
{
    return QorSoftware::Graphics::CompareColours(a, b);
}

extern "C" int CdbGetNearestColour(const QorSoftware::ColourData* target, const QorSoftware::ColourData* table,
                                   unsigned int count)
{
    // A null table is accepted when count is 0, since CdbGetNearestColour2 then returns -1 before
    // it calls the callback.
    if (target == nullptr || (table == nullptr && count != 0))
        return -1;
    const std::uint32_t colour = target->colours[0];
    return QorSoftware::Data::CdbGetNearestColour2(
        colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF,
        [table](unsigned int i, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) {
            const std::uint32_t c = table[i].colours[0];
            red = c & 0xFF;
            green = (c >> 8) & 0xFF;
            blue = (c >> 16) & 0xFF;
        },
        count);
}

namespace QorSoftware::Data {

std::uint32_t CompareVariegatedColours(const std::uint32_t* colours1, std::size_t count1,
                                       const std::uint32_t* colours2, std::size_t count2)
{
    const std::size_t k = std::min({count1, count2, kPackedEntries});
    std::uint32_t packed = 0;
    for (std::size_t i = 0; i < kPackedEntries; ++i) {
        std::uint32_t byte = kByteMax;
        if (i < k) {
            // Adding 0.5 rounds to the nearest byte: a distance of 0.5 gives 128, or 0x80. If that
            // is the only pair, the result is 0x80FFFFFF. The cap below keeps a distance above 1
            // from spilling into the neighbouring byte.
            const double scaled = CdbCompareColours(colours1[i], colours2[i]) * kByteMax + 0.5;
            byte = std::min(static_cast<std::uint32_t>(scaled), kByteMax);
        }
        packed |= byte << (24 - 8 * i);
    }
    return packed;
}

int CdbGetNearestColour2(std::uint8_t red, std::uint8_t green, std::uint8_t blue, const ColourSource& source,
                         unsigned int count)
{
    if (count == 0)
        return -1;
    std::vector<std::uint32_t> colours(count);
    for (unsigned int i = 0; i < count; ++i) {
        // Reset for each entry, so a component the source leaves unset counts as 0, not as the
        // previous entry's value.
        std::uint8_t r = 0, g = 0, b = 0;
        source(i, r, g, b);
        colours[i] = Pack(r, g, b);
    }
    const std::uint32_t target = Pack(red, green, blue);
    return static_cast<int>(Graphics::FindBestMatchingColour_Custom(target, colours.data(), count));
}

} // namespace QorSoftware::Data
