/*
 * Builds the penetration bitmap of a fill pattern, over a whole fill area with SetUpPattern or as
 * one repeat tile with GetPatternRepeat. Both turn the number into an index and branch on its
 * range: offset rows from a table, diagonals, or a page of the system database. Numbers above 500
 * read a user fill instead. Bitmap patterns are laid side by side over the area, while the others
 * are drawn row by row.
 */
#include "CanFileManager/FillPatternImpl.h"

#include "CanFileManager/SystemFills.h"
#include "CanFileManager/UserFills.h"

#include <algorithm>
#include <vector>

namespace QorSoftware {

using Graphics::BWMap;
using ShapeListObjects::ISystemFills;
using ShapeListObjects::IUserFills;

namespace {

constexpr int kUserFillBase = 500;
constexpr int kSameAsPattern3 = 491;
constexpr int kFallbackIndex = 2; // pattern 3
constexpr int kFirstDiagonal = 16;
constexpr int kFirstBitmapIndex = kFirstSystemFillPage;
constexpr int kFirstShiftless = 12;
// Row spacings beyond this (10 cm) are taken for damaged records: the repeat tile grows with it.
constexpr int kMaxRepeatDensity = 1000;

// Penetrations stand repeat pixels apart along a row. After density * rowFactor rows they move
// right by shift, and they go back to 0 once the offset reaches repeat.
struct OffsetPattern {
    int shift;
    int repeat;
    int rowFactor;
};
constexpr OffsetPattern kOffsetPatterns[16] = {
    {15, 30, 1}, {13, 39, 1}, {16, 48, 1}, {20, 60, 1}, {15, 30, 2}, {13, 39, 2}, {16, 48, 2}, {20, 60, 2},
    {15, 30, 4}, {13, 39, 4}, {16, 48, 4}, {20, 60, 4}, {0, 30, 1},  {0, 40, 1},  {0, 50, 1},  {0, 60, 1},
};
constexpr int kDiagonalRepeat[4] = {20, 30, 40, 50};

int SystemCount()
{
    ISystemFills::Lock lock;
    return lock.get()->GetNumberFillPatterns();
}

std::unique_ptr<BWMap> SystemBitmap(int index)
{
    ISystemFills::Lock lock;
    return lock.get()->GetBitmap(index);
}

int ResolveIndex(int pattern) { return ResolvePatternIndex(pattern, SystemCount()); }

// The tile's origin lands on origin; every copy is clipped to the map.
void Tile(BWMap& map, const BWMap& tile, PointI origin)
{
    // An empty tile would give a period of 0, which start below cannot divide by.
    const int tw = tile.GetSize().width, th = tile.GetSize().height;
    if (tw <= 0 || th <= 0)
        return;
    const int width = map.GetSize().width, height = map.GetSize().height;
    const size_t rowBytes = size_t(tile.GetBytesPerRow());
    std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(th));
    for (int i = 0; i < th; ++i)
        rows[size_t(i)].assign(tile.GetBits().begin() + ptrdiff_t(size_t(i) * rowBytes),
                               tile.GetBits().begin() + ptrdiff_t(size_t(i + 1) * rowBytes));
    // The first tile position at or before the map's edge that is in step with the origin. For
    // period 30, origin 5 gives -25 and origin -7 gives -7, so the tiles cover the map from pixel
    // 0 on.
    auto start = [](int o, int period) {
        const int m = ((o % period) + period) % period;
        return m == 0 ? 0 : m - period;
    };
    for (int y = start(origin.y, th); y < height; y += th)
        for (int x = start(origin.x, tw); x < width; x += tw)
            for (int i = 0; i < th && y + i < height; ++i)
                if (y + i >= 0)
                    map.SetLinePixelsFromData(x, x + tw - 1, y + i, rows[size_t(i)]);
}

void SetEvery(BWMap& map, int y, int first, int step)
{
    for (int x = first, w = map.GetSize().width; x < w; x += step)
        map.SetPixel(x, y);
}

} // namespace

FillPatternImpl::FillPatternImpl() : m_map(std::make_unique<BWMap>()) {}

FillPatternImpl::~FillPatternImpl() = default;

void FillPatternImpl::SetUpPattern(int pattern, int density, SizeI size, PointI origin, bool)
{
    if (pattern > kUserFillBase) {
        SetUpUserPattern(pattern, size, origin);
        return;
    }
    // A density from a damaged record must not divide by zero.
    density = std::max(density, 1);
    m_map->Resize(size.width, size.height);
    const int index = ResolveIndex(pattern);
    const int height = m_map->GetSize().height;
    if (index >= kFirstBitmapIndex) {
        if (const auto tile = SystemBitmap(index))
            Tile(*m_map, *tile, origin);
    } else if (index >= kFirstDiagonal) {
        const int w = kDiagonalRepeat[index - kFirstDiagonal];
        int c = w;
        for (int r = 0; r < height; ++r) {
            // The column moves one pixel left every density rows and wraps from 1 back to w. For w
            // 20 and density 3, row 0 starts at 20, rows 1 to 3 at 19 and rows 4 to 6 at 18.
            if (r % density == 1)
                c = c < 2 ? w : c - 1;
            SetEvery(*m_map, r, c, w);
        }
    } else {
        const OffsetPattern& o = kOffsetPatterns[index];
        const int64_t d = int64_t(density) * o.rowFactor;
        int p = 0;
        int64_t counter = 0;
        for (int r = 0; r < height; ++r) {
            SetEvery(*m_map, r, p, o.repeat);
            // The shift is applied after the row is drawn, so the first band is one row longer
            // than the rest. Pattern 1 at density 4 starts rows 0 to 4 at 0, rows 5 to 8 at 15 and
            // rows 9 to 12 at 0 again.
            if (counter >= d) {
                p += o.shift;
                if (p >= o.repeat)
                    p = 0;
                counter = 0;
            }
            ++counter;
        }
    }
}

bool FillPatternImpl::SetUpUserPattern(int pattern, SizeI size, PointI origin)
{
    m_map->Resize(size.width, size.height);
    if (const auto tile = GetUserFillPattern(pattern - kUserFillBase))
        Tile(*m_map, *tile, origin);
    return true;
}

std::unique_ptr<BWMap> FillPatternImpl::GetUserFillPattern(int userFillNumber)
{
    IUserFills::Lock lock;
    return lock.get()->GetBitmap(userFillNumber, true);
}

int ResolvePatternIndex(int pattern, int systemCount)
{
    const int number = pattern == kSameAsPattern3 ? 3 : pattern;
    // With 120 system patterns, 25 gives 24, and both 491 and 300 give 2. Number 0 would give -1,
    // which the last line lifts to 0.
    const int index = number <= systemCount ? number - 1 : kFallbackIndex;
    return std::max(index, 0);
}

std::unique_ptr<BWMap> GetPatternRepeat(int pattern, int density)
{
    density = std::clamp(density, 1, kMaxRepeatDensity);
    if (pattern > kUserFillBase) {
        if (auto user = FillPatternImpl::GetUserFillPattern(pattern - kUserFillBase))
            return user;
        pattern = 3;
    }
    const int index = ResolveIndex(pattern);
    if (index >= kFirstBitmapIndex)
        return SystemBitmap(index);
    if (index >= kFirstDiagonal) {
        const int w = kDiagonalRepeat[index - kFirstDiagonal];
        auto tile = std::make_unique<BWMap>(w, w * density);
        for (int r = 0; r < w * density; ++r)
            tile->SetPixel(density >= 2 ? (w - 1 - (r / density) % w) : w - 1, r);
        return tile;
    }
    const OffsetPattern& o = kOffsetPatterns[index];
    // These patterns have a shift of 0, so they must leave before the division by shift below; one
    // row is their whole repeat.
    if (index >= kFirstShiftless) {
        auto tile = std::make_unique<BWMap>(o.repeat, 1);
        tile->SetPixel(0, 0);
        return tile;
    }
    // One phase is the run of rows that share an offset. Pattern 2 (shift 13, repeat 39) at
    // density 4 has 39 / 13 = 3 phases of 4 rows: a tile of 39 by 12 with penetrations at 0, 13
    // and 26.
    const int phaseRows = density * o.rowFactor;
    auto tile = std::make_unique<BWMap>(o.repeat, (o.repeat / o.shift) * phaseRows);
    for (int r = 0, h = tile->GetSize().height; r < h; ++r)
        tile->SetPixel(o.shift * (r / phaseRows), r);
    return tile;
}

} // namespace QorSoftware
