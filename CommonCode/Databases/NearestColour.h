#pragma once
// Thread colour distances and the nearest colour of a list. Colours are 0x00BBGGRR;
// the top byte is ignored.
#include "StitchList/ColourData.h"

#include <cstddef>
#include <cstdint>
#include <functional>

extern "C" {
// 0 for equal colours, 1 for black against white (the graphics library's distance).
double CdbCompareColours(std::uint32_t a, std::uint32_t b);
// The index of the record whose first colour is nearest to the target's; -1 for none.
int CdbGetNearestColour(const QorSoftware::ColourData* target, const QorSoftware::ColourData* table,
                        unsigned int count);
}

namespace QorSoftware::Data {

// Up to four entry distances, position by position, each scaled to a byte, from the
// most significant byte down; 0xFF where either list has no entry.
std::uint32_t CompareVariegatedColours(const std::uint32_t* colours1, std::size_t count1,
                                       const std::uint32_t* colours2, std::size_t count2);

// Sets red, green and blue of the entry at the index.
using ColourSource = std::function<void(unsigned int index, std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue)>;

// Asks the source once for every entry, in order, then picks the nearest with the
// graphics library's best-match search (first of equals); -1 when count is 0.
int CdbGetNearestColour2(std::uint8_t red, std::uint8_t green, std::uint8_t blue, const ColourSource& source,
                         unsigned int count);

} // namespace QorSoftware::Data
