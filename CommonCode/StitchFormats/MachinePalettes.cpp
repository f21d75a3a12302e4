/*
 * Keeps the fixed machine palettes as constant tables and answers two questions about them: which
 * colour an index stands for, and which entry lies nearest to a given colour. The nearest-colour
 * lookups run through one template, Nearest, which reads a table through a small getter and
 * measures with ColourDistance, so they share the same tie and cut-off rules. Results are table
 * positions, so the order of the entries is part of the contract. The only data built at run time
 * are the Brother code digits and label bitmaps, made once on first use and then shared.
 */
#include "StitchFormats/MachinePalettes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace QorSoftware::StitchFormats {
namespace {

// Red comes first here, while an rgbData word holds red in its lowest byte; ToWord converts. For
// example {255, 128, 0} becomes 0x0080FF.
struct Rgb {
    std::uint8_t r, g, b;
};

constexpr Rgb kBrennCols[NumBrennCols] = {
    {0, 0, 0},       {0, 0, 255},     {0, 255, 0},     {255, 0, 0},    {255, 0, 255},   {255, 255, 0},
    {128, 128, 128}, {0, 128, 255},   {0, 255, 128},   {255, 128, 0},  {255, 160, 180}, {192, 64, 0},
    {255, 255, 255}, {0, 0, 128},     {0, 128, 0},     {160, 0, 0},    {255, 120, 120}, {128, 0, 128},
    {255, 128, 255}, {192, 192, 0},   {255, 255, 160}, {64, 64, 64},   {192, 192, 192}, {228, 64, 0},
    {255, 174, 64},  {255, 90, 120},  {255, 208, 208}, {128, 32, 0},   {230, 96, 36},
};

struct BrotherEntry {
    Rgb rgb;
    const char* code; // three digits; null for the appliqué colours and the grey
};

// The entries with a code must stay together at the front: the nearest search and the label
// builder run over the first NumBrotherCols entries only, and the builder reads each code without
// a null test. A new coded entry goes before the null ones, and both counts grow with it.
constexpr BrotherEntry kBrotherCols[NumBrotherColsAll] = {
    {{14, 31, 124}, "007"},    {{10, 85, 163}, "405"},    {{0, 135, 119}, "534"},   {{75, 107, 175}, "070"},
    {{237, 23, 31}, "800"},    {{209, 92, 0}, "337"},     {{145, 54, 151}, "620"},  {{228, 154, 203}, "810"},
    {{145, 95, 172}, "612"},   {{158, 214, 125}, "502"},  {{232, 169, 0}, "214"},   {{254, 186, 53}, "208"},
    {{255, 255, 0}, "205"},    {{112, 188, 31}, "513"},   {{186, 152, 0}, "328"},   {{168, 168, 168}, "005"},
    {{125, 111, 0}, "330"},    {{255, 255, 179}, "010"},  {{79, 85, 86}, "704"},    {{0, 0, 0}, "900"},
    {{11, 61, 145}, "406"},    {{119, 1, 118}, "869"},    {{41, 49, 51}, "707"},    {{42, 19, 1}, "058"},
    {{246, 74, 138}, "086"},   {{178, 118, 36}, "323"},   {{252, 187, 196}, "079"}, {{254, 55, 15}, "030"},
    {{240, 240, 240}, "001"},  {{106, 28, 138}, "613"},   {{168, 221, 196}, "542"}, {{37, 132, 187}, "019"},
    {{254, 179, 67}, "126"},   {{255, 240, 141}, "812"},  {{208, 166, 96}, "348"},  {{209, 84, 0}, "339"},
    {{102, 186, 73}, "509"},   {{19, 74, 70}, "415"},     {{135, 135, 135}, "817"}, {{216, 204, 198}, "399"},
    {{67, 86, 7}, "517"},      {{254, 227, 197}, "307"},  {{249, 147, 188}, "085"}, {{0, 56, 34}, "808"},
    {{178, 175, 212}, "804"},  {{104, 106, 176}, "607"},  {{239, 227, 185}, "843"}, {{247, 56, 102}, "807"},
    {{181, 76, 100}, "333"},   {{19, 43, 26}, "519"},     {{199, 1, 86}, "107"},    {{254, 158, 50}, "209"},
    {{168, 222, 235}, "017"},  {{0, 103, 62}, "507"},     {{78, 41, 144}, "614"},   {{47, 126, 32}, "515"},
    {{253, 217, 222}, "124"},  {{255, 217, 17}, "206"},   {{9, 91, 166}, "420"},    {{240, 249, 112}, "202"},
    {{227, 243, 91}, "027"},   {{255, 200, 100}, nullptr}, {{255, 200, 150}, nullptr}, {{255, 200, 200}, nullptr},
    {{220, 220, 220}, nullptr},
};

// Digit cells of the code labels: 9 rows, 6 shown pixels per row (the seventh is clear).
constexpr const char* kDigitFont[10][9] = {
    {".###..", "#...#.", "#...#.", "#...#.", "#...#.", "#...#.", "#...#.", "#...#.", ".###.."},
    {"...#..", ".###..", "...#..", "...#..", "...#..", "...#..", "...#..", "...#..", "...#.."},
    {".###..", "#...#.", "#...#.", "....#.", "...#..", "..#...", ".#....", "#.....", "#####."},
    {".###..", "#...#.", "....#.", "....#.", "..##..", "....#.", "#...#.", "#...#.", ".###.."},
    {"...##.", "..#.#.", "..#.#.", ".#..#.", ".#..#.", "#...#.", "######", "....#.", "....#."},
    {"#####.", "#.....", "#.....", "####..", "#...#.", "....#.", "#...#.", "#...#.", ".###.."},
    {".###..", "#...#.", "#.....", "####..", "#...#.", "#...#.", "#...#.", "#...#.", ".###.."},
    {"#####.", "#...#.", "....#.", "...#..", "...#..", "...#..", "..#...", "..#...", "..#..."},
    {".###..", "#...#.", "#...#.", "#...#.", ".###..", "#...#.", "#...#.", "#...#.", ".###.."},
    {".###..", "#...#.", "#...#.", "#...#.", "#...#.", ".####.", "....#.", "#...#.", ".###.."},
};

// The digits are values 0 to 9, not characters. The label is a one-bit image of 9 rows, 3 bytes
// per row, with the leftmost pixel in the lowest bit of a row's first byte.
struct BrotherCode {
    std::uint8_t digits[3];
    std::uint8_t label[27];
};

std::vector<BrotherCode> MakeBrotherCodes()
{
    std::vector<BrotherCode> codes(NumBrotherCols);
    for (int i = 0; i < NumBrotherCols; ++i) {
        BrotherCode& bc = codes[i];
        // The label bits are ORed in below, so the record has to start at zero.
        std::memset(&bc, 0, sizeof bc);
        for (int d = 0; d < 3; ++d) {
            // The digit picks a row of the font table unchecked, so each code must be three
            // decimal digits; "405" gives 4, 0, 5.
            const int digit = kBrotherCols[i].code[d] - '0';
            bc.digits[d] = static_cast<std::uint8_t>(digit);
            for (int row = 0; row < 9; ++row) {
                for (int col = 0; col < 6; ++col) {
                    if (kDigitFont[digit][row][col] != '#')
                        continue;
                    // Each digit cell is 7 pixels wide after one clear pixel at the left, so the
                    // digits cover pixels 1 to 6, 8 to 13 and 15 to 20 of the 24 in a row; the
                    // others stay clear.
                    const int pixel = 1 + 7 * d + col;
                    // For row 3 and pixel 15 this is byte 3 * 3 + 15 / 8 = 10, bit 7.
                    bc.label[row * 3 + pixel / 8] |= static_cast<std::uint8_t>(1u << (pixel % 8));
                }
            }
        }
    }
    return codes;
}

const std::vector<BrotherCode>& BrotherCodes()
{
    // A local static is initialised once, even when several threads make the first call together.
    static const std::vector<BrotherCode> codes = MakeBrotherCodes();
    return codes;
}

constexpr Rgb kSewCols[NumSewColsNew] = {
    {0, 0, 0},       {255, 255, 255}, {255, 255, 16},  {255, 96, 0},    {47, 80, 47},    {31, 111, 48},
    {96, 191, 192},  {160, 80, 144},  {240, 96, 159},  {255, 0, 0},     {175, 111, 79},  {0, 47, 128},
    {224, 191, 95},  {64, 16, 0},     {175, 159, 192}, {255, 239, 144}, {240, 144, 176}, {240, 175, 127},
    {192, 160, 127}, {144, 0, 47},    {159, 176, 207}, {127, 191, 31},  {224, 224, 224}, {128, 144, 144},
    {144, 208, 191}, {175, 223, 223}, {48, 128, 159},  {79, 127, 160},  {48, 96, 143},   {0, 16, 79},
    {240, 144, 159}, {240, 96, 96},   {223, 47, 31},   {223, 159, 128}, {176, 144, 112}, {224, 207, 144},
    {255, 192, 0},   {223, 175, 208}, {191, 0, 127},   {127, 0, 64},    {80, 0, 111},    {175, 0, 32},
    {192, 223, 191}, {128, 144, 80},  {95, 144, 16},   {0, 47, 16},     {95, 175, 144},  {79, 191, 143},
    {0, 112, 111},   {80, 80, 95},    {255, 255, 239}, {175, 80, 16},   {192, 128, 0},   {144, 111, 127},
    {144, 96, 47},   {79, 48, 16},    {79, 47, 0},     {47, 31, 0},     {79, 48, 144},   {15, 31, 127},
    {31, 112, 175},  {175, 223, 79},  {239, 48, 128},  {223, 96, 159},  {144, 63, 95},   {79, 80, 15},
    {79, 128, 31},   {224, 223, 112}, {192, 128, 16},  {192, 159, 31},  {255, 144, 0},   {255, 175, 80},
    {255, 224, 0},   {239, 47, 31},   {16, 128, 47},   {48, 111, 175},  {223, 192, 176}, {223, 175, 127},
};

constexpr Rgb kPcsCols[16] = {
    {0, 0, 0},     {0, 0, 128},   {0, 0, 255},   {0, 128, 128}, {0, 255, 255},   {128, 0, 128},
    {255, 0, 255}, {128, 0, 0},   {255, 0, 0},   {0, 128, 0},   {0, 255, 0},     {128, 128, 0},
    {255, 255, 0}, {128, 128, 128}, {192, 192, 192}, {255, 255, 255},
};

rgbData ToWord(const Rgb& c)
{
    return MakeRgb(c.r, c.g, c.b);
}

template <class Get>
int Nearest(double r, double g, double b, int n, Get get)
{
    // The search starts at 255 instead of infinity, so an entry that far away or farther is never
    // taken. Pure red against black measures about 299.5, so a table holding only far colours
    // answers 0, as does an empty one; 0 therefore doesn't prove a close match.
    double best = 255.0;
    int index = 0;
    for (int i = 0; i < n; ++i) {
        const Rgb p = get(i);
        const double d = ColourDistance(r, g, b, p.r, p.g, p.b);
        // The strict comparison keeps the first of equally near entries.
        if (d < best) {
            best = d;
            index = i;
        }
    }
    return index;
}

} // namespace

// The three weights sum to 1, so for greys the brightness term is half the difference in level.
// Two greys 10 apart measure 0.5 * 10 + sqrt(300), about 22.3. The result can exceed 255, which
// matters to the cut-off in Nearest.
double ColourDistance(double r1, double g1, double b1, double r2, double g2, double b2)
{
    const double l1 = 0.349 * r1 + 0.537 * g1 + 0.114 * b1;
    const double l2 = 0.349 * r2 + 0.537 * g2 + 0.114 * b2;
    const double dr = r1 - r2, dg = g1 - g2, db = b1 - b2;
    return 0.5 * std::fabs(l1 - l2) + std::sqrt(dr * dr + dg * dg + db * db);
}

int GetNearestColour(double red, double green, double blue, int n, const std::uint8_t* entries)
{
    return Nearest(red, green, blue, n, [&](int i) {
        return Rgb{entries[3 * i], entries[3 * i + 1], entries[3 * i + 2]};
    });
}

int GetNearestColourA(rgbData colour, int n, const rgbData* entries)
{
    // This pass compares whole words, including the top byte, which the distance ignores. An entry
    // identical to the colour thus wins over an earlier one that differs in the top byte alone.
    for (int i = 0; i < n; ++i)
        if (entries[i] == colour)
            return i;
    return Nearest(RedOf(colour), GreenOf(colour), BlueOf(colour), n, [&](int i) {
        return Rgb{static_cast<std::uint8_t>(RedOf(entries[i])), static_cast<std::uint8_t>(GreenOf(entries[i])),
                   static_cast<std::uint8_t>(BlueOf(entries[i]))};
    });
}

// Whole words are compared, so a differing top byte makes a colour distinct. The output needs room
// for up to n words when all differ. It may be the input array itself, because the write position
// never passes the read position.
int NumberDistinctRGB(const rgbData* colours, int n, rgbData* distinct)
{
    std::vector<rgbData> seen;
    for (int i = 0; i < n; ++i) {
        bool found = false;
        for (rgbData s : seen)
            if (s == colours[i]) {
                found = true;
                break;
            }
        if (!found) {
            // The size of seen is the next free output slot, so this write has to come before the
            // push_back.
            if (distinct != nullptr)
                distinct[seen.size()] = colours[i];
            seen.push_back(colours[i]);
        }
    }
    return static_cast<int>(seen.size());
}

std::vector<rgbData> CycledBrennColours(long count)
{
    std::vector<rgbData> colours;
    // A negative count gives an empty list; without the clamp it would convert to a huge size and
    // the reserve would throw.
    colours.reserve(static_cast<size_t>(std::max(count, 0L)));
    // Entry 0, black, is skipped: k = 0 gives entry 1, k = 27 gives entry 28, and k = 28 starts
    // again at entry 1.
    for (long k = 0; k < count; ++k)
        colours.push_back(GetBrennRGB(static_cast<int>(k % kBrennCycle) + 1));
    return colours;
}

// An index outside the table gives 0, the same word as the black entry 0, so a caller that must
// tell them apart has to check the range first. The Brother and SEW getters below also give 0 out
// of range.
rgbData GetBrennRGB(int index)
{
    return index >= 0 && index < NumBrennCols ? ToWord(kBrennCols[index]) : 0;
}

// Unlike the cycled colours, the search includes entry 0, so black can be the answer.
int GetClosestBrennToRGB(rgbData colour)
{
    return Nearest(RedOf(colour), GreenOf(colour), BlueOf(colour), NumBrennCols,
                   [](int i) { return kBrennCols[i]; });
}

// Accepts the entries without a code too, although GetClosestBrotherToRGB never returns their
// indices.
rgbData GetBrotherRGB(int index)
{
    return index >= 0 && index < NumBrotherColsAll ? ToWord(kBrotherCols[index].rgb) : 0;
}

int GetClosestBrotherToRGB(rgbData colour, std::uint8_t* rgbOut, std::uint8_t* codeOut, std::uint8_t* labelOut)
{
    // The bound NumBrotherCols keeps the result, including the fallback 0, within the table of
    // digits and labels read below.
    const int i = Nearest(RedOf(colour), GreenOf(colour), BlueOf(colour), NumBrotherCols,
                          [](int k) { return kBrotherCols[k].rgb; });
    if (rgbOut != nullptr) {
        rgbOut[0] = kBrotherCols[i].rgb.r;
        rgbOut[1] = kBrotherCols[i].rgb.g;
        rgbOut[2] = kBrotherCols[i].rgb.b;
    }
    if (codeOut != nullptr)
        std::memcpy(codeOut, BrotherCodes()[i].digits, 3);
    if (labelOut != nullptr)
        std::memcpy(labelOut, BrotherCodes()[i].label, 27);
    return i;
}

rgbData GetExtendedSewRGB(int code)
{
    // Every code of the SEW/JEF palette equals its index.
    return code >= 0 && code < NumSewColsNew ? ToWord(kSewCols[code]) : 0;
}

int GetClosestSewToRGB(rgbData colour)
{
    return Nearest(RedOf(colour), GreenOf(colour), BlueOf(colour), NumSewColsNew, [](int i) { return kSewCols[i]; });
}

// The buffer must have room for 64 bytes; all of them are written, the fourth of each entry as
// zero.
void SetToPcsCols(std::uint8_t* buffer64)
{
    for (int i = 0; i < 16; ++i) {
        buffer64[4 * i] = kPcsCols[i].r;
        buffer64[4 * i + 1] = kPcsCols[i].g;
        buffer64[4 * i + 2] = kPcsCols[i].b;
        buffer64[4 * i + 3] = 0;
    }
}

} // namespace QorSoftware::StitchFormats
