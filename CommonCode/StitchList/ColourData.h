#pragma once
// One thread colour of the legacy stitch list: a fixed-size plain record. Texts are
// Windows-1252, zero-terminated and zero-filled.
#include <cstdint>

namespace QorSoftware {

struct ColourData {
    uint32_t colourCount = 1;     // entries used in colours/lengths, 1 to 10
    uint32_t colours[10] = {};    // 0x00BBGGRR
    uint32_t materialType = 8;    // MaterialType code
    uint32_t weightIndex = 5;     // into 12, 18, 25, 30, 35, 40, 50, 60, 80
    uint8_t blended = 0;
    uint32_t lengths[10] = {1};
    char code[14] = {};
    char name[30] = {};
    char manufacturer[40] = {};
};

} // namespace QorSoftware
