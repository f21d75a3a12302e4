// The image stages of the quick satin tracer: notch and pinhole filling, clean-up,
// acute-angle emphasis, the parallel thinning and the pattern simplification.
#include "CanFileManager/SatinTrace/QuickSatin.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace QorSoftware {

namespace {

// Prepares an ink map for tracing: fills notches and pinholes, trims loose pixels, deepens acute
// notches, thins strokes to lines and removes leftover pixels by pattern. The patterns are drawn
// as pictures and turned into lookup tables. Clean-up, acute emphasis and the plain thinning mark
// pixels first and let ZSPurge erase them together, so each decision in a pass reads an unchanged
// map. Filling and simplification edit in place, so there earlier changes influence later ones.
// The two thinning routines apply the same rules, one by full scans and one by a list of border
// pixels.
constexpr int32_t kWindow = 3;
constexpr int32_t kWindowCells = kWindow * kWindow;
constexpr int32_t kAcuteSize = CQuickSatin::kAcuteElementSide;
constexpr int32_t kAcuteCells = kAcuteSize * kAcuteSize;
constexpr int32_t kAcuteElements = 10;
// Elements tried again after a first emphasis removed something.
constexpr int32_t kAcuteSecondRound = 6;

// The thinning's iteration limit: the map's larger side over this, clamped, times the
// trace type's factor.
constexpr double kLimitSideDivisor = 700.0;
constexpr double kLimitMinScale = 0.6;
constexpr double kLimitMaxScale = 3.0;
constexpr double kLimitFactorLong = 100.0; // satin line and motif traces
constexpr double kLimitFactorShort = 15.0;
// Thinning keeps pixels with fewer or more ink neighbours than these.
constexpr int32_t kThinMinNeighbours = 3;
// Both limits are inclusive. An end pixel with one neighbour and the middle of a line with two
// stay, which keeps finished lines from being eaten away.
constexpr int32_t kThinMaxNeighbours = 6;

// '#' ink (1), '.' background (0), '?' either (2), three rows of three.
using SimpRow = std::array<std::string_view, kWindow>;
// The order matters, as Simplify can be told to use only the first few elements. The centre is ink
// in each picture, which lets it pass over background pixels.
constexpr std::array<SimpRow, CQuickSatin::kElementCount> kSimplifyPictures = {{
    {"...", "###", ".#."}, {".#.", "###", "..."}, {".#.", "##.", ".#."}, {".#.", ".##", ".#."},
    {"?..", "##.", "?#?"}, {"..?", ".##", "?#?"}, {"?#?", ".##", "..?"}, {"?#?", "##.", "?.."},
    {"...", ".##", "..#"}, {"...", ".#.", "##."}, {"#..", "##.", "..."}, {".##", ".#.", "..."},
    {"##.", ".#.", "..."}, {"..#", ".##", "..."}, {"...", ".#.", ".##"}, {"...", "##.", "#.."},
    {"...", ".#.", "###"}, {"###", ".#.", "..."}, {"..#", ".##", "..#"}, {"#..", "##.", "#.."},
    {"...", "##.", ".#."}, {".#.", ".##", "..."}, {".#.", "##.", "..."}, {"...", ".##", ".#."},
    {"##.", ".#.", "..."}, {".##", ".#.", "..."}, {"...", ".#.", ".##"}, {"...", ".#.", "##."},
    {"###", "##.", "?#."}, {"?#.", "##.", "###"}, {"###", ".##", ".#?"}, {".#?", ".##", "###"},
    {"##?", "###", "#.."}, {"?##", "###", "..#"}, {"..#", "###", "?##"}, {"#..", "###", "##?"},
    {"...", ".#.", "?#?"}, {"?#?", ".#.", "..."}, {"..?", ".##", "..?"}, {"?..", "##.", "?.."},
}};

// '#' ink (1), '.' background (2), '?' either (0), five rows of five.
using AcuteRows = std::array<std::string_view, kAcuteSize>;
// Each picture shows a notch reaching the pixel next to the centre; removing the centre deepens it
// by one. The second round uses only the leading entries, so the order matters.
constexpr std::array<AcuteRows, kAcuteElements> kAcutePictures = {{
    {"##.##", "##.##", "#####", "#####", "?###?"},
    {"#..##", "##.##", "#####", "#####", "?###?"},
    {"##..#", "##.##", "#####", "#####", "?###?"},
    {"?###?", "#####", "#####", "##.##", "##.##"},
    {"?###?", "#####", "#####", "##.##", "#..##"},
    {"?###?", "#####", "#####", "##.##", "##..#"},
    {"#..##", "#..##", "#####", "#####", "?###?"},
    {"##..#", "##..#", "#####", "#####", "?###?"},
    {"?###?", "#####", "#####", "#..##", "#..##"},
    {"?###?", "#####", "#####", "##..#", "##..#"},
}};

// One row of nine values per element, top-left first. Here 0 asks for background and 2 for
// nothing, unlike in the acute table.
struct SimplifyTable {
    std::array<std::array<int32_t, kWindowCells>, CQuickSatin::kElementCount> rows{};
};

constexpr SimplifyTable MakeSimplifyTable()
{
    SimplifyTable table;
    for (size_t e = 0; e < table.rows.size(); ++e)
        for (size_t r = 0; r < kWindow; ++r)
            for (size_t c = 0; c < kWindow; ++c) {
                const char ch = kSimplifyPictures[e][r][c];
                // The picture row "?#." becomes 2, 1, 0.
                table.rows[e][r * kWindow + c] = ch == '#' ? 1 : ch == '.' ? 0 : 2;
            }
    return table;
}

// Twenty-five values per element, in the coding elMatch reads: 0 asks for nothing and 2 for
// background.
struct AcuteTable {
    std::array<std::array<int32_t, kAcuteCells>, kAcuteElements> rows{};
};

constexpr AcuteTable MakeAcuteTable()
{
    AcuteTable table;
    for (size_t e = 0; e < table.rows.size(); ++e)
        for (size_t r = 0; r < kAcuteSize; ++r)
            for (size_t c = 0; c < kAcuteSize; ++c) {
                const char ch = kAcutePictures[e][r][c];
                // The picture row "?###?" becomes 0, 1, 1, 1, 0.
                table.rows[e][r * kAcuteSize + c] = ch == '#' ? 1 : ch == '.' ? 2 : 0;
            }
    return table;
}

// Built at compile time and kept for the whole run, so the pointers handed out by the getters stay
// valid.
constexpr SimplifyTable kSimplifyTable = MakeSimplifyTable();
constexpr AcuteTable kAcuteTable = MakeAcuteTable();

// The five basic notch and pinhole neighbourhoods, as pictures read bit 8 first.
constexpr std::array<std::string_view, 5> kPreProcessBasics = {
    "111101011", // ### / #.# / .##
    "111101111", // ### / #.# / ###
    "011101110", // .## / #.# / ##.
    "110101101", // ##. / #.# / #.#
    "011100111", // .## / #.. / ###
};

// Swaps the outer columns of the 3×3 code and leaves the middle one: ##. / #.# / #.# becomes .## /
// #.# / #.#.
int32_t MirrorLeftRight(int32_t code)
{
    CQuickSatin::SwapBits(code, 1, 3);
    CQuickSatin::SwapBits(code, 4, 6);
    CQuickSatin::SwapBits(code, 7, 9);
    return code;
}

// Swaps the outer rows and leaves the middle one.
int32_t FlipTopBottom(int32_t code)
{
    CQuickSatin::SwapBits(code, 1, 7);
    CQuickSatin::SwapBits(code, 2, 8);
    CQuickSatin::SwapBits(code, 3, 9);
    return code;
}

// Built on first use from each basic picture, its mirror image, its flip and both together, then
// reused.
const std::vector<int32_t>& PreProcessCodes()
{
    static const std::vector<int32_t> codes = [] {
        std::vector<int32_t> all;
        for (std::string_view basic : kPreProcessBasics) {
            const int32_t f = CQuickSatin::ToBinary(std::string(basic));
            const int32_t h = MirrorLeftRight(f);
            all.insert(all.end(), {f, h, FlipTopBottom(h), FlipTopBottom(f)});
        }
        // Sorted because ProcessForGoodThinning looks codes up by binary search. Symmetric
        // pictures repeat themselves: the full ring yields the same code four times, of which one
        // is kept.
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        return all;
    }();
    return codes;
}

// The fewest of the four edge neighbours (code bits 7, 5, 3 and 1) any code of the
// notch and pinhole table has ink.
int32_t PreProcessMinEdgeNeighbours()
{
    static const int32_t fewest = [] {
        int32_t least = 4;
        for (int32_t code : PreProcessCodes()) {
            // ##. / #.# / #.# lacks the south neighbour and .## / #.. / ### the east one, giving 3
            // each; the other basics have all four. Mirroring and flipping do not change the
            // count, so the result is 3.
            const int32_t edges = ((code >> 7) & 1) + ((code >> 5) & 1) + ((code >> 3) & 1) + ((code >> 1) & 1);
            least = std::min(least, edges);
        }
        return least;
    }();
    return fewest;
}

// What the thinning asks of a pixel, by its eight neighbours (bit 7 N, then clockwise:
// NE, E, SE, S, SW, W, NW at bit 0): whether each sub-pass may delete it.
struct ThinningRule {
    bool first = false;
    bool second = false;
};

// Works out the decision for each of the 256 neighbour masks once. It has to agree with
// ZSDeletable, and its bit order with the mask made in ZSThinning.
const std::array<ThinningRule, 256>& ThinningRules()
{
    static const std::array<ThinningRule, 256> rules = [] {
        std::array<ThinningRule, 256> table{};
        for (int32_t m = 0; m < 256; ++m) {
            const auto on = [m](int32_t bit) { return ((m >> bit) & 1) != 0; };
            const bool n = on(7), ne = on(6), e = on(5), se = on(4), s = on(3), sw = on(2), w = on(1), nw = on(0);
            const int32_t count = n + ne + e + se + s + sw + w + nw;
            // E, SE, S, SW, W, NW, N, NE and back to E.
            const bool ring[9] = {e, se, s, sw, w, nw, n, ne, e};
            // Counts the steps from background to ink around the ring. Exactly one means the ink
            // neighbours form a single run, so removing the pixel does not cut them apart.
            int32_t crossings = 0;
            for (int32_t i = 0; i < 8; ++i)
                crossings += !ring[i] && ring[i + 1] ? 1 : 0;
            const bool shape = count >= kThinMinNeighbours && count <= kThinMaxNeighbours && crossings == 1;
            // A pixel on the left border of a stroke, with N, NE, E, SE and S ink, has mask 0xF8:
            // five neighbours and one crossing. The first sub-pass may delete it; the second may
            // not, because S, E and N are all ink.
            table[size_t(m)].first = shape && !(s && w && n) && !(w && e && n);
            table[size_t(m)].second = shape && !(w && s && e) && !(s && e && n);
        }
        return table;
    }();
    return rules;
}

// Halves go upwards for negative values too: 2.5 gives 3 and -2.5 gives -2, where std::round would
// give -3.
int32_t RoundHalfUp(double v) { return int32_t(std::floor(v + 0.5)); }

} // namespace

// Takes offsets as dx, dy pairs, so the array must hold twice count numbers. A negative count
// empties the element, and null values leave zeros.
void CStructuringElement::Set(int32_t count, const int32_t* offsets, const int32_t* values)
{
    const size_t n = size_t(std::max(count, 0));
    m_offsets.assign(n, {});
    m_values.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        m_offsets[i] = {offsets[2 * i], offsets[2 * i + 1]};
        if (values != nullptr)
            m_values[i] = values[i];
    }
}

// Lays out the 3×3 window row by row around the centre: index 0 is (-1, -1), 5 is (1, 0) and 8 is
// (1, 1). The values stay zero until SetInfo.
void CStructuringElement::SetSimple()
{
    std::array<int32_t, 2 * kWindowCells> offsets{};
    for (int32_t i = 0; i < kWindowCells; ++i) {
        offsets[size_t(2 * i)] = i % kWindow - 1;
        offsets[size_t(2 * i + 1)] = i / kWindow - 1;
    }
    Set(kWindowCells, offsets.data(), nullptr);
}

// Copies as many values as the element has cells, so Set or SetSimple must come first. Null leaves
// the values as they are.
void CStructuringElement::SetInfo(const int32_t* values)
{
    if (values == nullptr)
        return;
    std::copy(values, values + m_values.size(), m_values.begin());
}

const int32_t* CQuickSatin::GetSimpInitInfoList(int32_t i)
{
    if (i < 0 || i >= kElementCount)
        return nullptr;
    return kSimplifyTable.rows[size_t(i)].data();
}

const int32_t* CQuickSatin::GetAcuteElement(int32_t i)
{
    if (i < 0 || i >= kAcuteElements)
        return nullptr;
    return kAcuteTable.rows[size_t(i)].data();
}

// Gives a sorted half-open range that stays valid for the whole run.
void CQuickSatin::GetPreProcess3x3Filter(const int32_t*& begin, const int32_t*& end)
{
    const std::vector<int32_t>& codes = PreProcessCodes();
    begin = codes.data();
    end = codes.data() + codes.size();
}

// Packs the window row by row, the top-left pixel in bit 8, the centre in bit 4 and the
// bottom-right in bit 0. Ink in the middle row alone gives 000111000, or 56.
int32_t CQuickSatin::NeighbourhoodCode(int32_t x, int32_t y) const
{
    int32_t code = 0;
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
            code = (code << 1) | (IsInk(x + dx, y + dy) ? 1 : 0);
    return code;
}

int32_t CQuickSatin::Neighbours(int32_t x, int32_t y) const
{
    int32_t n = 0;
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
            n += IsInk(x + dx, y + dy) ? 1 : 0;
    // Takes off the centre, which is assumed to be ink; callers test that first, as a background
    // pixel would come out one too low.
    return n - 1;
}

// Gives the number of separate ink runs around the pixel: 1 at a line's end, 2 in its middle. Both
// an isolated pixel and one with eight ink neighbours give 0.
int32_t CQuickSatin::SSConectivity(int32_t x, int32_t y) const
{
    // E, SE, S, SW, W, NW, N, NE, back to E.
    static constexpr int32_t kRing[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    int32_t crossings = 0;
    for (int32_t i = 0; i < 8; ++i) {
        const bool here = IsInk(x + kRing[i][0], y + kRing[i][1]);
        const bool next = IsInk(x + kRing[(i + 1) % 8][0], y + kRing[(i + 1) % 8][1]);
        if (!here && next)
            ++crossings;
    }
    return crossings;
}

// Conditions 1 and 2 guard the first sub-pass, keeping pixels whose only open edge is east or
// south. Conditions 3 and 4 guard the second, keeping those open only to the north or west.
// Opposite borders therefore go in different sub-passes.
bool CQuickSatin::ZSCondition1(int32_t x, int32_t y) const
{
    return !(IsInk(x, y + 1) && IsInk(x - 1, y) && IsInk(x, y - 1));
}

bool CQuickSatin::ZSCondition2(int32_t x, int32_t y) const
{
    return !(IsInk(x - 1, y) && IsInk(x + 1, y) && IsInk(x, y - 1));
}

bool CQuickSatin::ZSCondition3(int32_t x, int32_t y) const
{
    return !(IsInk(x - 1, y) && IsInk(x, y + 1) && IsInk(x + 1, y));
}

bool CQuickSatin::ZSCondition4(int32_t x, int32_t y) const
{
    return !(IsInk(x, y + 1) && IsInk(x + 1, y) && IsInk(x, y - 1));
}

// Erases the marked pixels and resets their marks for the next pass. Note the sense of the result:
// true means nothing was erased.
bool CQuickSatin::ZSPurge()
{
    bool nothing = true;
    for (int32_t y = m_top + 1; y <= m_bottom - 2; ++y)
        for (int32_t x = m_left + 1; x <= m_right - 2; ++x) {
            uint8_t& mark = MarkAt(x, y);
            if (mark != kUnmarked) {
                mark = kUnmarked;
                MapAt(x, y) = kBackground;
                nothing = false;
            }
        }
    return nothing;
}

// Compares a window centred on the pixel with values in the acute coding: 0 is skipped, 1 wants
// ink and anything else background. Rows of the simplify table use another coding and do not fit
// here.
bool CQuickSatin::elMatch(const int32_t* values, int32_t width, int32_t height, int32_t x, int32_t y) const
{
    const int32_t x0 = x - width / 2;
    const int32_t y0 = y - height / 2;
    for (int32_t r = 0; r < height; ++r)
        for (int32_t c = 0; c < width; ++c) {
            const int32_t v = values[r * width + c];
            if (v == 0)
                continue;
            const bool ink = IsInk(x0 + c, y0 + r);
            if (v == 1 ? !ink : ink)
                return false;
        }
    return true;
}

void CQuickSatin::ProcessForGoodThinning()
{
    const int32_t* begin = nullptr;
    const int32_t* end = nullptr;
    GetPreProcess3x3Filter(begin, end);
    const int32_t minEdges = PreProcessMinEdgeNeighbours();
    for (int32_t y = m_top; y <= m_bottom; ++y)
        for (int32_t x = m_left; x <= m_right; ++x) {
            if (IsInk(x, y))
                continue;
            // Every code of the table has this many of N, W, E and S ink: most of the
            // background fails that before its code is made.
            const int32_t edges = int32_t(IsInk(x, y - 1)) + IsInk(x - 1, y) + IsInk(x + 1, y) + IsInk(x, y + 1);
            // A pinhole in solid ink has code 111101111, or 495, which is in the table.
            if (edges < minEdges || !std::binary_search(begin, end, NeighbourhoodCode(x, y)))
                continue;
            MapAt(x, y) = kInk;
            // The filled pixel may complete a pattern in the row above or to the left.
            y = std::max(m_top, y - 1);
            // The loop's increment brings x back to m_left, so the scan resumes at the start of
            // the previous row. It ends because pixels only turn from background to ink.
            x = m_left - 1;
        }
}

// Removes isolated pixels, line ends and corners whose two neighbours touch. The middle of a line
// also has two neighbours, but in two runs, so it stays. With the marks purged together, a line
// loses just its end pixels in one call instead of being eaten along its length.
void CQuickSatin::clean()
{
    for (int32_t y = m_top; y <= m_bottom - 1; ++y)
        for (int32_t x = m_left; x <= m_right - 1; ++x)
            if (IsInk(x, y) && Neighbours(x, y) <= 2 && SSConectivity(x, y) <= 1)
                MarkAt(x, y) = kMarked;
    ZSPurge();
}

void CQuickSatin::acuteAngleEmphasis()
{
    const auto markMatches = [this](int32_t elements) {
        for (int32_t y = m_top; y <= m_bottom - 1; ++y)
            for (int32_t x = m_left; x <= m_right - 1; ++x) {
                // Every element wants its centre row ink and exactly one of the pixels
                // above and below the centre background: most pixels fail at once.
                if (!IsInk(x, y) || IsInk(x, y - 1) == IsInk(x, y + 1) || !IsInk(x - 1, y) || !IsInk(x + 1, y))
                    continue;
                // One matching element is enough. The pixel is only marked, so the windows after
                // it still see the original ink.
                for (int32_t e = 0; e < elements; ++e)
                    if (elMatch(kAcuteTable.rows[size_t(e)].data(), kAcuteSize, kAcuteSize, x, y)) {
                        MarkAt(x, y) = kMarked;
                        break;
                    }
            }
    };
    markMatches(kAcuteElements);
    // The second round runs only if the first erased something, since an unchanged map would give
    // the same matches.
    if (!ZSPurge()) {
        markMatches(kAcuteSecondRound);
        ZSPurge();
    }
}

// A larger side of 700 gives a scale of 1 and a limit of 100 or 15. A side of 350 is raised to
// 0.6, giving 60 or 9, and one of 4000 is held at 3, giving 300 or 45.
int32_t CQuickSatin::ThinningLimit() const
{
    const double side = double(std::max(m_mapWidth, m_mapHeight));
    const double s = std::clamp(side / kLimitSideDivisor, kLimitMinScale, kLimitMaxScale);
    const bool longLimit = m_traceType == kTraceSatinLine || m_traceType == kTraceMotif;
    return RoundHalfUp(s * (longLimit ? kLimitFactorLong : kLimitFactorShort));
}

// The plain form of the test stored in ThinningRules; a change to one has to be made in the other.
// Ink is tested first, as Neighbours relies on it.
bool CQuickSatin::ZSDeletable(int32_t x, int32_t y, bool first) const
{
    if (!IsInk(x, y))
        return false;
    const bool sides = first ? ZSCondition1(x, y) && ZSCondition2(x, y) : ZSCondition3(x, y) && ZSCondition4(x, y);
    if (!sides)
        return false;
    const int32_t n = Neighbours(x, y);
    return n >= kThinMinNeighbours && n <= kThinMaxNeighbours && SSConectivity(x, y) == 1;
}

// Marks from the unchanged map, then erases. On an upright stroke two pixels wide, the first
// sub-pass takes the left column and keeps the right one, whose S, W and N are ink; that column
// then has two neighbours per pixel and survives. True means something was deleted.
bool CQuickSatin::ZSSubPass(bool first)
{
    for (int32_t y = m_top + 1; y <= m_bottom - 2; ++y)
        for (int32_t x = m_left + 1; x <= m_right - 2; ++x)
            if (ZSDeletable(x, y, first))
                MarkAt(x, y) = kMarked;
    return !ZSPurge();
}

bool CQuickSatin::ZSThinningPlain()
{
    const int32_t limit = ThinningLimit();
    for (int32_t i = 0;; ++i) {
        const bool firstDeleted = ZSSubPass(true);
        // Run before either result is tested, so a round always includes both sub-passes.
        const bool secondDeleted = ZSSubPass(false);
        // One idle sub-pass is enough to stop. The result is true only if that happens within the
        // first limit rounds: with a limit of 9, stopping in the tenth round, where i is 9, gives
        // false.
        if (!firstDeleted || !secondDeleted)
            return i < limit;
        if (i >= limit)
            return false;
    }
}

bool CQuickSatin::ZSThinning()
{
    // The plain scan visits every pixel of the box in every sub-pass; only ink pixels
    // with a background neighbour can go (a pixel with eight ink neighbours fails the
    // neighbour range), so these candidates are kept in a list that each purge updates
    // with the ink neighbours of what it deleted. Marking reads the map unchanged, so
    // the order of the list does not matter. The conditions come from a table over the
    // eight neighbours, built from the same rules as ZSDeletable.
    const int32_t limit = ThinningLimit();
    const std::array<ThinningRule, 256>& rules = ThinningRules();
    const size_t w = size_t(m_mapWidth);
    // The range ZSSubPass scans. It leaves a margin, so the neighbours of a pixel inside it still
    // lie within the box.
    const auto inner = [this](int32_t x, int32_t y) {
        return x >= m_left + 1 && x <= m_right - 2 && y >= m_top + 1 && y <= m_bottom - 2;
    };
    // Builds the mask in the bit order of ThinningRules. It reads the map directly with no bounds
    // test, so it is meant for inner pixels only.
    const auto neighbourhood = [this, w](int32_t x, int32_t y) {
        const uint8_t* c = m_map.data() + size_t(y) * w + size_t(x);
        const uint8_t* up = c - w;
        const uint8_t* down = c + w;
        return (up[0] == kInk ? 0x80 : 0) | (up[1] == kInk ? 0x40 : 0) | (c[1] == kInk ? 0x20 : 0) |
               (down[1] == kInk ? 0x10 : 0) | (down[0] == kInk ? 0x08 : 0) | (down[-1] == kInk ? 0x04 : 0) |
               (c[-1] == kInk ? 0x02 : 0) | (up[-1] == kInk ? 0x01 : 0);
    };
    // Tells which pixels are in candidates, so that one next to several deleted pixels is added
    // once.
    std::vector<uint8_t> listed(size_t(m_pixelCount), 0);
    std::vector<PointI> candidates;
    for (int32_t y = m_top + 1; y <= m_bottom - 2; ++y)
        for (int32_t x = m_left + 1; x <= m_right - 2; ++x)
            if (IsInk(x, y) && neighbourhood(x, y) != 0xFF) {
                candidates.push_back({x, y});
                listed[size_t(y) * w + size_t(x)] = 1;
            }
    std::vector<PointI> deleted;
    const auto subPass = [&](bool first) {
        deleted.clear();
        // Decisions are gathered before anything is erased; erasing at once would change the masks
        // of the pixels still to be tested.
        for (const PointI& p : candidates) {
            const ThinningRule& rule = rules[size_t(neighbourhood(p.x, p.y))];
            if (first ? rule.first : rule.second)
                deleted.push_back(p);
        }
        for (const PointI& p : deleted)
            MapAt(p.x, p.y) = kBackground;
        // Closes the gaps in place. The write index never passes the read position, so no entry is
        // lost.
        size_t kept = 0;
        for (const PointI& p : candidates) {
            if (IsInk(p.x, p.y))
                candidates[kept++] = p;
            else
                listed[size_t(p.y) * w + size_t(p.x)] = 0;
        }
        candidates.resize(kept);
        // Deleting a pixel exposes its neighbours. Ink that had eight ink neighbours, and so was
        // not listed, becomes a candidate for the next sub-pass.
        for (const PointI& p : deleted)
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    const int32_t x = p.x + dx;
                    const int32_t y = p.y + dy;
                    if (!inner(x, y))
                        continue;
                    const size_t n = size_t(y) * w + size_t(x);
                    if (!listed[n] && m_map[n] == kInk) {
                        listed[n] = 1;
                        candidates.push_back({x, y});
                    }
                }
        return !deleted.empty();
    };
    // Counts rounds and stops exactly as ZSThinningPlain does.
    for (int32_t i = 0;; ++i) {
        const bool firstDeleted = subPass(true);
        const bool secondDeleted = subPass(false);
        if (!firstDeleted || !secondDeleted)
            return i < limit;
        if (i >= limit)
            return false;
    }
}

// Works on the map passed in, which must have the member map's width. Windows are read without
// bounds tests, so the box needs a row above it and a column to its left.
void CQuickSatin::Simplify(std::vector<uint8_t>& map, int32_t elements)
{
    // Each element as the bits of the nine-bit neighbourhood code it cares about and the
    // values it wants there; the elements are 3×3 windows.
    struct Masks {
        // For ?.. / ##. / ?#? care is 011111010, or 250, and want is 000110010, or 50. A cell in
        // care but not in want must be background.
        int32_t care = 0;
        int32_t want = 0;
    };
    const int32_t n = std::clamp(elements, 0, kElementCount);
    std::array<Masks, kElementCount> masks{};
    for (int32_t e = 0; e < n; ++e) {
        const CStructuringElement& element = m_elements[size_t(e)];
        for (int32_t k = 0; k < element.Count(); ++k) {
            const int32_t v = element.ValueAt(k);
            if (v == 2)
                continue;
            const CStructuringElement::Offset& o = element.OffsetAt(k);
            // Uses the bit order of the code built below: offset (-1, -1) is bit 8, the centre bit
            // 4 and (1, 1) bit 0.
            const int32_t bit = 1 << (8 - ((o.dy + 1) * kWindow + (o.dx + 1)));
            masks[size_t(e)].care |= bit;
            if (v == 1)
                masks[size_t(e)].want |= bit;
        }
    }
    const size_t w = size_t(m_mapWidth);
    for (int32_t y = m_top; y <= m_bottom - 1; ++y) {
        uint8_t* row = map.data() + size_t(y) * w;
        for (int32_t x = m_left; x <= m_right - 1; ++x) {
            if (row[x] != kInk)
                continue;
            // Read now, so that the removals earlier in the sweep count.
            int32_t code = 0;
            for (int32_t dy = -1; dy <= 1; ++dy) {
                const uint8_t* r = row + std::ptrdiff_t(dy) * std::ptrdiff_t(w);
                for (int32_t dx = -1; dx <= 1; ++dx)
                    code = (code << 1) | (r[x + dx] == kInk ? 1 : 0);
            }
            for (int32_t e = 0; e < n; ++e)
                if ((code & masks[size_t(e)].care) == masks[size_t(e)].want) {
                    // Erased at once, so the next window sees the gap. This keeps neighbours that
                    // match only while both are present from vanishing together.
                    row[x] = kBackground;
                    break;
                }
        }
    }
}

} // namespace QorSoftware
