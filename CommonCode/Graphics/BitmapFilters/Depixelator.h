#pragma once
// Merging small areas (4-connected pixels of one word) into the colour that surrounds
// them most, with a flood fill that parks its seeds after 300 pixels per pass so the
// recursion stays shallow.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/Optional.h"
#include "Graphics/BitmapFilters/IpBmp.h"
#include "Graphics/EffectMask.h"

#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace QorSoftware::Graphics {

// Reserved words of the fill (flag 0): the area being looked at, and areas done.
inline const CMyRGB MARKER_RGB{0, 254, 0, 0};
inline const CMyRGB DEAD_RGB{0, 0, 254, 0};

enum ProcessingMode : int32_t { MODE_COLLECT = 0, MODE_RECOLOUR = 1, MODE_DISCARD = 2 };

struct DepixelatorParams {
    int32_t threshold = 0;
    int32_t width = 0;
    int32_t height = 0;
    CMyRGB* const* live = nullptr;
    CMyRGB* const* scratch = nullptr;
    int32_t passCount = 0;
    bool collecting = false;
    std::deque<PointI> pending;
    CMyRGB* target = nullptr;
    std::vector<std::pair<CMyRGB, int32_t>> histogram;
    // The reserved words of this run.
    CMyRGB marker = MARKER_RGB;
    CMyRGB dead = DEAD_RGB;
};

// Fills the area of `from` around (x, y) in the scratch map with `to` in the mode's
// target map; true when the area (its first pass, at most 300 pixels) is below the threshold.
bool FillController(int x, int y, const CMyRGB& from, const CMyRGB& to, DepixelatorParams& params,
                    ProcessingMode mode);
void FloodFill(int x, int y, DepixelatorParams& params, const CMyRGB& from, const CMyRGB& to);

// Merges every small area of the map in raster order. With keepBackground areas of the
// background colour are never merged, and the background's neighbour count is halved
// either way. With keepBackground the fill uses reserved words that do not occur in the
// map, so no picture colour is mistaken for a mark. True when an area was merged.
bool Depixelate(std::vector<CMyRGB>& map, int width, int height, int threshold, const CMyRGB& background,
                bool keepBackground);

// The automatic despeckle effect: a new picture, the source unchanged.
std::unique_ptr<CColourMap32bit> ApplyCleaningAutoDespeckle(const CColourMap32bit& picture, int size,
                                                           optional<EffectMask> mask);

// Shifts pixels of one colour (alpha ignored) to another for the length of an effect,
// and puts back those still holding the shifted colour.
class AutoDespeckleColourFixer {
public:
    explicit AutoDespeckleColourFixer(CColourMap32bit& picture) : m_picture(picture) {}
    void ShiftColours(uint8_t red1, uint8_t green1, uint8_t blue1, uint8_t red2, uint8_t green2, uint8_t blue2);
    void Restore();

private:
    struct Shift {
        uint32_t before;
        uint32_t shifted;
        std::vector<uint32_t> indices;
    };
    CColourMap32bit& m_picture;
    std::vector<Shift> m_shifts;
};

} // namespace QorSoftware::Graphics
