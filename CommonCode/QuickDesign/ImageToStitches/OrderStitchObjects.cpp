// The ordering state: the two rectangles, progress in stages, the whole-area map and
// the connection matrix.
#include "QuickDesign/ImageToStitches/OrderStitchObjects.h"

#include <algorithm>

namespace QorSoftware {

namespace {

bool IsEmpty(const RectI& r) { return r.left >= r.right || r.top >= r.bottom; }

// Takes both rectangles at face value, so callers must seed r with a real rectangle first; an
// empty default one would pull the origin into the union.
void Widen(RectI& r, const RectI& by)
{
    r.left = std::min(r.left, by.left);
    r.top = std::min(r.top, by.top);
    r.right = std::max(r.right, by.right);
    r.bottom = std::max(r.bottom, by.bottom);
}

// The first stage ends at this many tenths of a percent.
constexpr uint32_t kFirstStageEnd = 50;

} // namespace

RectI COrderStitchObjects::AreaRect(const CImageArea& area)
{
    // Right and bottom are exclusive. An area without a bitmap yields an empty rectangle at its
    // offset.
    const SizeI size = area.bitmap ? area.bitmap->GetSize() : SizeI{};
    return {area.offset.x, area.offset.y, area.offset.x + size.width, area.offset.y + size.height};
}

COrderStitchObjects::COrderStitchObjects(ImageAreaList& list, const std::vector<ColourData>& colourList)
    : colours(&colourList), areas(&list)
{
    // The total rectangle must be set before MapPixels, which derives the map size from it. Both
    // lists are kept by pointer and have to outlive this object.
    totalRect = GetAreaTotalRect();
    stitchableRect = GetStitchableAreaTotalRect();
    areaMap.resize(MapPixels());
}

size_t COrderStitchObjects::MapPixels() const
{
    const int64_t w = int64_t(totalRect.right) - totalRect.left;
    const int64_t h = int64_t(totalRect.bottom) - totalRect.top;
    // Zero stands for "no map", both for an empty rectangle and for one above the pixel limit; the
    // map's users test for it.
    if (w <= 0 || h <= 0 || w * h > kMostMapPixels)
        return 0;
    return size_t(w * h);
}

RectI COrderStitchObjects::GetAreaTotalRect() const
{
    RectI r;
    bool first = true;
    for (const auto& area : *areas) {
        const RectI a = AreaRect(*area);
        if (first)
            r = a;
        else
            Widen(r, a);
        first = false;
    }
    return r;
}

RectI COrderStitchObjects::GetStitchableAreaTotalRect() const
{
    RectI r;
    for (const auto& area : *areas) {
        if (area->flags & CImageArea::kNoStitches)
            continue;
        const RectI a = AreaRect(*area);
        // Replaces the result for as long as it is empty, so the default rectangle and areas of
        // zero size do not widen it.
        if (IsEmpty(r))
            r = a;
        else
            Widen(r, a);
    }
    return r;
}

// Must be called at the start of each stage. Limits are in tenths of a percent: the first stage
// covers 0 to 50, and a second stage of 20 percent would cover 50 to 250. After the last stage the
// range no longer changes.
void COrderStitchObjects::SetProgressNextStage()
{
    if (stageIndex == 0) {
        stageStart = 0;
        stageEnd = kFirstStageEnd;
    } else if (stageIndex < kStageCount) {
        stageStart = stageEnd;
        stageEnd = stageStart + 10 * s_StagePct[stageIndex];
    }
    if (stageIndex < kStageCount)
        ++stageIndex;
    SetProgress(stageStart);
}

void COrderStitchObjects::SetProgress(uint32_t done, uint32_t count)
{
    if (count < 2)
        return;
    // done runs from 0 to count - 1, which reaches the stage's end exactly. In a stage from 50 to
    // 250, step 2 of 5 gives 50 + 2 * 200 / 4 = 150, reported as 15 percent. A count below 2 would
    // divide by zero and has returned already.
    const uint32_t value = stageStart + uint32_t(uint64_t(done) * (stageEnd - stageStart) / (count - 1));
    if (int32_t(value) == lastProgress)
        return;
    lastProgress = int32_t(value);
    SetProgress(value);
}

void COrderStitchObjects::SetProgress(uint32_t value)
{
    if (progress)
        progress->SetProgress(int(value / 10));
}

int COrderStitchObjects::AreaMapAt(int x, int y) const
{
    if (x < totalRect.left || x >= totalRect.right || y < totalRect.top || y >= totalRect.bottom)
        return -1;
    const size_t w = size_t(totalRect.right - totalRect.left);
    const size_t at = size_t(y - totalRect.top) * w + size_t(x - totalRect.left);
    // The size test also covers a map that was never allocated; like a gap between areas, it reads
    // as -1.
    return at < areaMap.size() ? areaMap[at] : -1;
}

void COrderStitchObjects::SetupWholeAreaBitmap()
{
    const size_t pixels = MapPixels();
    areaMap.assign(pixels, -1);
    if (pixels == 0)
        return;
    const int w = totalRect.right - totalRect.left;
    const int h = totalRect.bottom - totalRect.top;
    for (size_t i = 0; i < areas->size(); ++i) {
        const CImageArea& area = *(*areas)[i];
        if (!area.bitmap)
            continue;
        const SizeI size = area.bitmap->GetSize();
        for (int y = 0; y < size.height; ++y) {
            const int row = area.offset.y + y - totalRect.top;
            if (row < 0 || row >= h)
                continue;
            for (int x = 0; x < size.width; ++x) {
                const int column = area.offset.x + x - totalRect.left;
                // Where areas overlap, the later one in the list owns the pixel. Values are list
                // positions, so the map has to be rebuilt after the list is reordered.
                if (column >= 0 && column < w && area.bitmap->GetPixelUnchecked(x, y))
                    areaMap[size_t(row) * size_t(w) + size_t(column)] = int32_t(i);
            }
        }
    }
}

// Fills a symmetric n by n table, supplied by the caller, with 1 for areas that touch in the map,
// diagonally included. SetupWholeAreaBitmap must have run before.
void COrderStitchObjects::CheckAreaDivivirions(uint8_t* matrix) const
{
    const size_t n = areas->size();
    if (n == 0 || matrix == nullptr)
        return;
    // Cleared before the map is checked, so without a usable map the caller gets a table with no
    // connections.
    std::fill(matrix, matrix + n * n, uint8_t(0));
    if (areaMap.empty() || areaMap.size() != MapPixels())
        return;
    const int w = totalRect.right - totalRect.left;
    const int h = totalRect.bottom - totalRect.top;
    const auto at = [&](int c, int r) { return areaMap[size_t(r) * size_t(w) + size_t(c)]; };
    const auto mark = [&](int a, int b) {
        // Gaps (-1) connect nothing, so two areas with a blank pixel between them stay
        // unconnected. With n = 3, areas 0 and 2 set bytes 2 and 6.
        if (a != b && a >= 0 && b >= 0 && size_t(a) < n && size_t(b) < n) {
            matrix[size_t(a) * n + size_t(b)] = 1;
            matrix[size_t(b) * n + size_t(a)] = 1;
        }
    };
    bool any = false;
    int lastTL = -1, lastTR = -1, lastBL = -1, lastBR = -1;
    for (int r = 0; r + 1 < h; ++r)
        for (int c = 1; c < w; ++c) {
            const int tl = at(c - 1, r), tr = at(c, r), bl = at(c - 1, r + 1), br = at(c, r + 1);
            if (tl == tr && tl == bl && tl == br)
                continue;
            // The two pairs of br with its direct neighbours are not marked here: its pair with tr
            // is the tl/bl pair of the window one column on, and its pair with bl is the tl/tr
            // pair of the window one row down.
            mark(tl, tr);
            mark(tl, bl);
            mark(tl, br);
            mark(tr, bl);
            any = true;
            lastTL = tl, lastTR = tr, lastBL = bl, lastBR = br;
        }
    // The last mixed window gets its br pairs from the remembered values.
    if (any) {
        mark(lastBR, lastTL);
        mark(lastBR, lastTR);
        mark(lastBR, lastBL);
    }
}

} // namespace QorSoftware
