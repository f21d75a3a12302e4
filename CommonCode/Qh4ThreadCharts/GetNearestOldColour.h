#pragma once
// The nine built-in thread charts of older thread ranges, the table that ties each to
// its manufacturer text, material and weight, and the nearest-thread lookup.
#include "Qh4Values/EmbThread.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace QorSoftware {

struct SThreadDbRGB {
    std::string code;
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::string name;
};

enum OldManufacturers : unsigned {
    MadeiraRayon = 0,
    SulkyRayon = 1,
    IsafilRayon = 2,
    RARayon = 3,
    RAPoly = 4,
    StickmaPoly = 5,
    MadeiraPoly = 6,
    IsacordPoly = 7,
    AlcazarRayon = 8,
};

extern const std::vector<SThreadDbRGB> MadeiraRayonColours;
extern const std::vector<SThreadDbRGB> SulkyRayonColours;
extern const std::vector<SThreadDbRGB> IsafilRayonColours;
extern const std::vector<SThreadDbRGB> RARayonColours;
extern const std::vector<SThreadDbRGB> RAPolyColours;
extern const std::vector<SThreadDbRGB> StickmaPolyColours;
extern const std::vector<SThreadDbRGB> MadeiraPolyColours;
extern const std::vector<SThreadDbRGB> IsacordPolyColours;
extern const std::vector<SThreadDbRGB> AlcazarRayonColours;

// chart, manufacturer text, material, weight; indexed by OldManufacturers.
using ThreadTableEntry = std::tuple<const std::vector<SThreadDbRGB>&, std::string, Qh4::MaterialType, std::uint8_t>;
extern const std::vector<ThreadTableEntry> ThreadTables;

// The entry a chart value selects: 0 to 8 as they are, anything else Sulky Rayon 40.
const ThreadTableEntry& GetThreadTableEntry(unsigned chart);

// The first row with exactly the colour (0x00BBGGRR), otherwise the nearest row by
// 0.5 |dL| + RGB distance (L = 0.349 R + 0.537 G + 0.114 B), ties to the earlier row;
// -1 when no row comes closer than 255.
int FindNearestChartRow(const std::vector<SThreadDbRGB>& chart, std::uint32_t colour);

// The chart's thread nearest to the colour; the chart's first row when none is near.
Qh4::CEmbThread GetNearestOldColour(std::uint32_t colour, OldManufacturers chart);

} // namespace QorSoftware
