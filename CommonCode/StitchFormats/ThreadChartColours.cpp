/*
 * Maps between packed colours, rows of the built-in thread charts and the text fields of a colour
 * record. One path starts from a colour and fills a record from the closest row, another goes from
 * a record's manufacturer text back to a chart and a colour, and the last finds a row by its code
 * number. All of them take their rows from GetThreadTableEntry and fall back to a default chart
 * when the request fits none. Nothing is kept between calls.
 */
#include "StitchFormats/ThreadChartColours.h"

#include "Qh4ThreadCharts/GetNearestOldColour.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace QorSoftware::StitchFormats {

namespace {

// Zeroes the whole field first, so a short text leaves no old bytes and a long one, cut to size -
// 1, still ends in a zero. size must be at least 1, as size - 1 would wrap.
void CopyText(char* field, size_t size, const std::string& text)
{
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

// Red goes in the low byte: r 0x12, g 0x34, b 0x56 give 0x563412.
unsigned RowColour(const SThreadDbRGB& row)
{
    return static_cast<unsigned>(row.r) | (static_cast<unsigned>(row.g) << 8) | (static_cast<unsigned>(row.b) << 16);
}

bool IsExact(const SThreadDbRGB& row, unsigned colour)
{
    // The mask drops the top byte of the colour, which a row never sets.
    return RowColour(row) == (colour & 0x00FFFFFF);
}

} // namespace

void GetNearestColourData(ColourData& out, unsigned colour, int manufacturer)
{
    out = ColourData{};
    out.materialType = 0;
    out.weightIndex = 0;
    const unsigned chart = manufacturer >= 0 && manufacturer <= 8 ? static_cast<unsigned>(manufacturer) : 1u;
    const ThreadTableEntry& entry = GetThreadTableEntry(chart);
    const std::vector<SThreadDbRGB>& rows = std::get<0>(entry);
    const int found = FindNearestChartRow(rows, colour);
    if (found < 0)
        return;
    const SThreadDbRGB& row = rows[static_cast<size_t>(found)];
    // The record keeps the colour asked for, not the row's; the row supplies only the texts.
    out.colours[0] = colour;
    out.materialType = static_cast<std::uint32_t>(std::get<2>(entry));
    out.weightIndex = 5; // weight 40
    CopyText(out.code, sizeof out.code, row.code);
    CopyText(out.manufacturer, sizeof out.manufacturer, std::get<1>(entry));
    CopyText(out.name, sizeof out.name, row.name);
}

int GetVipFormatColours(unsigned& colour, const ColourData& record)
{
    const std::string m(record.manufacturer, strnlen(record.manufacturer, sizeof record.manufacturer));
    // Looks for the record's text inside the chart name, not the reverse, so a partial text can
    // match several charts.
    auto in = [&](const char* chartName) { return std::string(chartName).find(m) != std::string::npos; };
    int chart = (!in("Madeira Rayon 40") || in("Sulky Rayon 40")) ? 1 : 0;
    static const char* const kLater[] = {"Isafil Rayon 40",       "Robison-Anton Rayon 40", "Robison-Anton Poly 40",
                                         "Sulky Poly Stickma 40", "Madeira Poly Neon 40",   "Icord Poly 40",
                                         "Coats-Alcazar Rayon 40"};
    // A later match replaces an earlier one: "Rayon 40" starts at chart 1, matches i = 0, 1 and 6,
    // and ends as chart 8.
    for (int i = 0; i < 7; ++i)
        if (in(kLater[i]))
            chart = i + 2;
    const std::vector<SThreadDbRGB>& rows = std::get<0>(GetThreadTableEntry(static_cast<unsigned>(chart)));
    const int found = FindNearestChartRow(rows, record.colours[0]);
    // Without a row, colour keeps the caller's value while the chart is still returned.
    if (found >= 0) {
        const SThreadDbRGB& row = rows[static_cast<size_t>(found)];
        // A thread read from a file names its nearest row and keeps the file's colour.
        const bool named = record.code[0] != 0 && row.code == std::string(record.code, strnlen(record.code, sizeof record.code));
        colour = IsExact(row, record.colours[0]) || named ? record.colours[0] : RowColour(row);
    }
    return chart;
}

unsigned GetOldColourRGB(int chart, int number)
{
    number = std::clamp(number, 0, 99999);
    char text[16];
    // These charts are first searched with four digits: 640 becomes "0640", and the second pass
    // below tries "640".
    if ((chart == 1 || chart == 2 || chart == 7) && number < 1000)
        std::snprintf(text, sizeof text, "%04d", number);
    else
        std::snprintf(text, sizeof text, "%d", number);
    const unsigned table = chart >= 0 && chart <= 8 ? static_cast<unsigned>(chart) : 1u;
    const std::vector<SThreadDbRGB>& rows = std::get<0>(GetThreadTableEntry(table));
    for (const SThreadDbRGB& row : rows)
        if (row.code == text)
            return RowColour(row);
    // Codes below 1000 that a chart keeps without the leading zero ("640"), which the
    // writers' thread numbers name all the same.
    const std::string plain = std::to_string(number);
    for (const SThreadDbRGB& row : rows)
        if (row.code == plain)
            return RowColour(row);
    return 0xFF0000;
}

} // namespace QorSoftware::StitchFormats
