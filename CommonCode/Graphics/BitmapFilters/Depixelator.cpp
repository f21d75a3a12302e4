/*
 * Despeckles a picture by painting small areas in the colour they border most. Depixelate scans a
 * scratch copy of the map; for each area MergeArea first marks the pixels there and counts the
 * live colours along the edge, then fills the marked pixels again, either recolouring them in the
 * live map or leaving them as they are. Both ways end with the area dead in the scratch copy, so
 * the scan passes over it afterwards. ApplyCleaningAutoDespeckle repeats this for up to three
 * rounds.
 */
#include "Graphics/BitmapFilters/Depixelator.h"

#include <algorithm>

namespace QorSoftware::Graphics {

namespace {
constexpr int32_t kPassLimit = 300;
}

// Spreads right, left and down by recursion and up by the loop. A pixel that does not match is a
// border: when collecting, it adds its live colour to the histogram once for each side touched,
// unless it already carries the mark. In the other modes the scratch pixel becomes dead even when
// the target is the live map; otherwise it would match again and the fill would not end.
void FloodFill(int x, int y, DepixelatorParams& params, const CMyRGB& from, const CMyRGB& to)
{
    CMyRGB* scratch = *params.scratch;
    for (;;) {
        const size_t i = static_cast<size_t>(y) * params.width + x;
        if (!(scratch[i] == from)) {
            if (!params.collecting || params.target[i] == to)
                return;
            const CMyRGB& colour = (*params.live)[i];
            auto it = std::find_if(params.histogram.begin(), params.histogram.end(),
                                   [&](const auto& entry) { return entry.first == colour; });
            if (it != params.histogram.end())
                ++it->second;
            else
                params.histogram.emplace_back(colour, 1);
            return;
        }
        // A seed may be parked twice or be filled before its turn comes; its word then no longer
        // matches and the call returns at once.
        if (params.passCount == kPassLimit) {
            params.pending.push_back(PointI{x, y});
            return;
        }
        params.target[i] = to;
        if (!params.collecting)
            scratch[i] = params.dead;
        ++params.passCount;
        if (x + 1 < params.width)
            FloodFill(x + 1, y, params, from, to);
        if (x >= 1)
            FloodFill(x - 1, y, params, from, to);
        if (y + 1 < params.height)
            FloodFill(x, y + 1, params, from, to);
        if (y < 1)
            return;
        --y;
    }
}

bool FillController(int x, int y, const CMyRGB& from, const CMyRGB& to, DepixelatorParams& params,
                    ProcessingMode mode)
{
    params.collecting = mode == MODE_COLLECT;
    params.target = mode == MODE_RECOLOUR ? *params.live : *params.scratch;
    if (mode == MODE_COLLECT)
        params.histogram.clear();
    // A copy, so the colour sought stays fixed even if from refers to something the fill
    // overwrites.
    const CMyRGB source = from;
    params.passCount = 0;
    FloodFill(x, y, params, source, to);
    // Taken before the parked seeds run, because they reset the counter. An area of 1000 pixels
    // gives 300, which is not below a threshold of 20; a threshold above 300 makes every area
    // count as small.
    const int32_t size = params.passCount;
    while (!params.pending.empty()) {
        const PointI seed = params.pending.back();
        params.pending.pop_back();
        params.passCount = 0;
        FloodFill(seed.x, seed.y, params, source, to);
    }
    return size < params.threshold;
}

namespace {

// One area from (x, y); true when it was painted in another colour.
bool MergeArea(int x, int y, DepixelatorParams& params, const CMyRGB& background)
{
    // Pixels not yet dead hold the same word in both maps, so the live word also finds the area in
    // the scratch copy.
    const CMyRGB s = (*params.live)[static_cast<size_t>(y) * params.width + x];
    const bool small = FillController(x, y, s, params.marker, params, MODE_COLLECT);
    if (!small || params.histogram.empty()) {
        // A large area, or one with no neighbour at all, stays as it is.
        FillController(x, y, params.marker, params.dead, params, MODE_DISCARD);
        return false;
    }
    size_t best = 0;
    for (size_t k = 0; k < params.histogram.size(); ++k) {
        auto& entry = params.histogram[k];
        // Rounding up keeps a count of 1 at 1. With 7 for the background and 4 for another colour,
        // the background drops to 4, and the tie goes to the colour met first.
        if (entry.first == background)
            entry.second = (entry.second + 1) / 2;
    }
    for (size_t k = 1; k < params.histogram.size(); ++k)
        if (params.histogram[k].second > params.histogram[best].second)
            best = k;
    const CMyRGB chosen = params.histogram[best].first;
    FillController(x, y, params.marker, chosen, params, MODE_RECOLOUR);
    return true;
}

// A word that no pixel holds, tried from the given one through its flag values.
CMyRGB UnusedWord(const std::vector<CMyRGB>& map, CMyRGB candidate, const CMyRGB& avoid)
{
    for (int attempt = 0; attempt < 256 * 256; ++attempt) {
        if (!(candidate == avoid) && std::find(map.begin(), map.end(), candidate) == map.end())
            return candidate;
        if (++candidate.flag == 0)
            ++candidate.green;
    }
    return candidate;
}

} // namespace

bool Depixelate(std::vector<CMyRGB>& map, int width, int height, int threshold, const CMyRGB& background,
                bool keepBackground)
{
    if (width <= 0 || height <= 0 || map.size() < static_cast<size_t>(width) * height)
        return false;
    std::vector<CMyRGB> scratch = map;
    CMyRGB* livePtr = map.data();
    CMyRGB* scratchPtr = scratch.data();
    DepixelatorParams params;
    params.threshold = threshold;
    params.width = width;
    params.height = height;
    params.live = &livePtr;
    params.scratch = &scratchPtr;
    if (keepBackground) {
        // An area of exactly the marker word would be filled without end, and pixels of
        // the dead word would never be looked at.
        params.marker = UnusedWord(map, MARKER_RGB, background);
        params.dead = UnusedWord(map, DEAD_RGB, params.marker);
    }
    bool merged = false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const CMyRGB& p = scratch[static_cast<size_t>(y) * width + x];
            if (p == params.dead || (keepBackground && p == background))
                continue;
            // The call stands before || so that an earlier merge does not skip it.
            merged = MergeArea(x, y, params, background) || merged;
        }
    return merged;
}

void AutoDespeckleColourFixer::ShiftColours(uint8_t red1, uint8_t green1, uint8_t blue1, uint8_t red2,
                                            uint8_t green2, uint8_t blue2)
{
    // Red sits in the low byte: 254, 0, 0 gives 0x0000FE for before, and 255, 0, 0 gives
    // 0xFF0000FF for shifted, which is opaque.
    Shift shift{uint32_t(red1) | uint32_t(green1) << 8 | uint32_t(blue1) << 16,
                uint32_t(red2) | uint32_t(green2) << 8 | uint32_t(blue2) << 16 | 0xFF000000u,
                {}};
    shift.indices.reserve(1000);
    const SizeI size = m_picture.GetSize();
    uint32_t* px = m_picture.GetData();
    const size_t n = px ? static_cast<size_t>(size.width) * size.height : 0;
    for (size_t i = 0; i < n; ++i)
        if ((px[i] & 0xFFFFFFu) == shift.before) {
            shift.indices.push_back(static_cast<uint32_t>(i));
            px[i] = shift.shifted;
        }
    m_shifts.push_back(std::move(shift));
}

// Pixels painted in another colour since the shift no longer match and keep it; those put back
// become opaque. Positions are kept as indices, so the picture must not change size between
// ShiftColours and this call.
void AutoDespeckleColourFixer::Restore()
{
    uint32_t* px = m_picture.GetData();
    for (const Shift& shift : m_shifts)
        for (uint32_t i : shift.indices)
            if (px[i] == shift.shifted)
                px[i] = shift.before | 0xFF000000u;
}

std::unique_ptr<CColourMap32bit> ApplyCleaningAutoDespeckle(const CColourMap32bit& picture, int size,
                                                           optional<EffectMask> mask)
{
    // A mask that does not fit the picture selects nothing; the framework alone would
    // despeckle the whole picture.
    const SizeI extent = picture.GetSize();
    if (mask.has_value() && mask->mask.size() != uint64_t(uint32_t(extent.width)) * uint32_t(extent.height))
        return picture.Clone();
    return CreateImageWithEffectApplied(picture, std::move(mask), [size](CColourMap32bit& p) {
        uint32_t found = 0;
        const CMyRGB background = p.FindBackgroundColor(found) ? CMyRGB(found) : CMyRGB(0, 0, 0, 0);
        const SizeI s = p.GetSize();
        uint32_t* px = p.GetData();
        if (px == nullptr)
            return;
        const size_t n = static_cast<size_t>(s.width) * s.height;
        for (size_t i = 0; i < n; ++i)
            if ((px[i] >> 24) < 255)
                px[i] = background.ToColour();
        AutoDespeckleColourFixer fixer(p);
        fixer.ShiftColours(254, 0, 0, 255, 0, 0);
        fixer.ShiftColours(0, 254, 0, 0, 255, 0);
        // Each round starts from a fresh scratch copy, so areas that joined through recolouring
        // are now measured as one. A size of 20 merges areas of up to 19 pixels.
        for (int round = 0; round < 3; ++round) {
            std::vector<CMyRGB> live(n);
            for (size_t i = 0; i < n; ++i)
                live[i] = (px[i] >> 24) < 255 ? background : CMyRGB(px[i]);
            // A round that merges nothing would only repeat itself, so the loop ends.
            if (!Depixelate(live, s.width, s.height, size, background, false))
                break;
            for (size_t i = 0; i < n; ++i)
                px[i] = live[i].ToColour();
        }
        fixer.Restore();
    });
}

} // namespace QorSoftware::Graphics
