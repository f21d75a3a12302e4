#pragma once
// A legacy colour record that starts as the default thread (one colour, default
// weight and material, empty texts), or is made from a colour, weight, material and
// three texts; with the named threads the tools need.
#include "StitchList/ColourData.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace QorSoftware {

struct ColourDataEx : ColourData {
    ColourDataEx() = default;
    // One colour 0x00BBGGRR; the texts go to manufacturer, code and name, each cut to
    // its field less one byte. Every byte not set is 0.
    ColourDataEx(uint8_t red, uint8_t green, uint8_t blue, uint32_t weight, uint32_t material,
                 std::string_view first, std::string_view second, std::string_view third);
    // The thread the splitter marks empty sections with.
    static ColourDataEx MakeSoldierBlue();
    // The fixed-width copy: at most width - 1 bytes, the rest of the field 0.
    template <std::size_t N> static void Copy(char (&field)[N], std::string_view text)
    {
        const std::size_t n = text.size() < N - 1 ? text.size() : N - 1;
        std::memcpy(field, text.data(), n);
        std::memset(field + n, 0, N - n);
    }
};

} // namespace QorSoftware
