/*
 * Turns any colour into a thread of one of the built-in charts. GetThreadTableEntry picks the
 * chart with its manufacturer text, material and weight, FindNearestChartRow searches its rows by
 * exact match and then by distance, and GetNearestOldColour joins both results into one thread.
 * ThreadTables must keep the order of OldManufacturers, because the enum value is used as the
 * index.
 */
#include "Qh4ThreadCharts/GetNearestOldColour.h"

#include <cmath>

namespace QorSoftware {

// Holds references only, so it may be built before the charts it names.
const std::vector<ThreadTableEntry> ThreadTables = {
    ThreadTableEntry{MadeiraRayonColours, "Madeira Rayon 40", Qh4::MaterialType::Rayon, 40},
    ThreadTableEntry{SulkyRayonColours, "Sulky Rayon 40", Qh4::MaterialType::Rayon, 40},
    ThreadTableEntry{IsafilRayonColours, "Isafil Rayon 40", Qh4::MaterialType::Rayon, 40},
    ThreadTableEntry{RARayonColours, "Robison-Anton Rayon 40", Qh4::MaterialType::Rayon, 40},
    ThreadTableEntry{RAPolyColours, "Robison-Anton Poly 40", Qh4::MaterialType::Poly, 40},
    ThreadTableEntry{StickmaPolyColours, "Sulky Poly Stickma 40", Qh4::MaterialType::Poly, 40},
    ThreadTableEntry{MadeiraPolyColours, "Madeira Poly Neon 40", Qh4::MaterialType::Poly, 40},
    ThreadTableEntry{IsacordPolyColours, "Icord Poly 40", Qh4::MaterialType::Poly, 40},
    ThreadTableEntry{AlcazarRayonColours, "Coats-Alcazar Rayon 40", Qh4::MaterialType::Rayon, 40},
};

const ThreadTableEntry& GetThreadTableEntry(unsigned chart)
{
    return ThreadTables[chart < ThreadTables.size() ? chart : 1u];
}

int FindNearestChartRow(const std::vector<SThreadDbRGB>& chart, std::uint32_t colour)
{
    // Red sits in the lowest byte, so 0x00192428 reads as (40, 36, 25); the top byte is dropped.
    const unsigned red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
    for (size_t i = 0; i < chart.size(); ++i)
        if (chart[i].r == red && chart[i].g == green && chart[i].b == blue)
            return static_cast<int>(i);
    const double R = red, G = green, B = blue;
    const double l = 0.349 * R + 0.537 * G + 0.114 * B;
    // A row at 255 or farther cannot win, so index stays -1 if every row is that far or the chart
    // is empty.
    double best = 255.0;
    int index = -1;
    for (size_t i = 0; i < chart.size(); ++i) {
        const double r = chart[i].r, g = chart[i].g, b = chart[i].b;
        const double squared = (r - R) * (r - R) + (g - G) * (g - G) + (b - B) * (b - B);
        // The distance is at least the root of the squared one: a row clearly past the best
        // so far cannot win, so its root is not taken (the margin covers rounding).
        if (squared > best * best * (1.0 + 1e-9))
            continue;
        const double lr = 0.349 * r + 0.537 * g + 0.114 * b;
        // For (100, 100, 100) a row of (130, 100, 100) scores 0.5 * 10.47 + 30 = 35.235.
        const double d = 0.5 * std::fabs(l - lr) + std::sqrt(squared);
        if (d < best) {
            best = d;
            index = static_cast<int>(i);
        }
    }
    return index;
}

Qh4::CEmbThread GetNearestOldColour(std::uint32_t colour, OldManufacturers chart)
{
    const ThreadTableEntry& entry = GetThreadTableEntry(chart);
    const std::vector<SThreadDbRGB>& rows = std::get<0>(entry);
    const int found = FindNearestChartRow(rows, colour);
    // A result of -1 falls back to row 0, which needs a chart with at least one row.
    const SThreadDbRGB& row = rows[found < 0 ? 0 : static_cast<size_t>(found)];
    return Qh4::MakeEmbThread(row.r, row.g, row.b, std::get<3>(entry), std::get<2>(entry), std::get<1>(entry), row.code,
                              row.name);
}

} // namespace QorSoftware
