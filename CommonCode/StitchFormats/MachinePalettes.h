#pragma once
// The machine makers' fixed palettes (Brennmark, Brother, Janome SEW/JEF, PCS) and the
// one colour distance every lookup uses. Colours are 0x00BBGGRR words.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace QorSoftware::StitchFormats {

using rgbData = std::uint32_t;

constexpr int NumBrennCols = 29;
constexpr int NumBrotherColsAll = 65;
constexpr int NumBrotherCols = 61; // the entries with a thread code; the rest are never chosen
constexpr int NumSewColsNew = 78;

constexpr rgbData MakeRgb(unsigned r, unsigned g, unsigned b)
{
    return (b << 16) | (g << 8) | r;
}
constexpr unsigned RedOf(rgbData c) { return c & 0xFF; }
constexpr unsigned GreenOf(rgbData c) { return (c >> 8) & 0xFF; }
constexpr unsigned BlueOf(rgbData c) { return (c >> 16) & 0xFF; }

// d = 0.5 |L(c) - L(p)| + Euclidean RGB distance, L = 0.349 R + 0.537 G + 0.114 B.
double ColourDistance(double r1, double g1, double b1, double r2, double g2, double b2);

// Index of the nearest of n entries (3 bytes each: red, green, blue). Ties keep the
// lower index; when no entry comes closer than 255 the answer is 0.
int GetNearestColour(double red, double green, double blue, int n, const std::uint8_t* entries);
// The first entry equal to the colour, otherwise the nearest.
int GetNearestColourA(rgbData colour, int n, const rgbData* entries);
// Number of distinct colours; with an output, the distinct ones in order of first appearance.
int NumberDistinctRGB(const rgbData* colours, int n, rgbData* distinct);

rgbData GetBrennRGB(int index);
int GetClosestBrennToRGB(rgbData colour);
// Formats that name no threads give colour k the old machine palette's entry
// k % kBrennCycle + 1 (its first entries, over and over).
inline constexpr int kBrennCycle = NumBrennCols - 1;
std::vector<rgbData> CycledBrennColours(long count);

rgbData GetBrotherRGB(int index);
// Index 0 to 60 of the nearest coded Brother entry; each output given receives its
// colour (3 bytes), code digits (3 bytes) and 27-byte label bitmap.
int GetClosestBrotherToRGB(rgbData colour, std::uint8_t* rgbOut, std::uint8_t* codeOut, std::uint8_t* labelOut);

rgbData GetExtendedSewRGB(int code);
int GetClosestSewToRGB(rgbData colour);

// The 16 default PCS entries, 4 bytes each (red, green, blue, 0).
void SetToPcsCols(std::uint8_t* buffer64);

} // namespace QorSoftware::StitchFormats
