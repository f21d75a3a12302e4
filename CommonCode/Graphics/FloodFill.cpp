#include "Graphics/FloodFill.h"

#include "Graphics/ImageEnhance.h"
#include "Graphics/PlatformImageBridge.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

namespace QorSoftware::Graphics {

namespace {

// Each byte's range of the seed: lowest value and width, so that a byte v is inside
// when uint8(v - low) <= width. Empty when some byte can be in no range.
struct ByteRanges {
    uint8_t low[4];
    uint8_t width[4];
    bool empty = false;
};

ByteRanges RangesAround(uint32_t seed, int tolerance)
{
    ByteRanges r;
    const int w = tolerance == 0 ? 0 : static_cast<int>(static_cast<double>(tolerance) / 100.0 * 255.0);
    for (int b = 0; b < 4; ++b) {
        const int v = (seed >> (8 * b)) & 0xFF;
        const int lo = std::max(v - w, 0), hi = std::min(v + w, 255);
        r.empty = r.empty || lo > hi;
        r.low[b] = uint8_t(std::clamp(lo, 0, 255));
        r.width[b] = uint8_t(std::clamp(hi - lo, 0, 255));
    }
    return r;
}

// False for no picture or a seed outside it; otherwise the fill colour as a word.
bool CanFill(const CColourMap32bit* image, uint32_t x, uint32_t y, RGBA colour, uint32_t& fill)
{
    if (image == nullptr)
        return false;
    const SizeI size = image->GetSize();
    if (x >= uint32_t(size.width) || y >= uint32_t(size.height) || image->GetData() == nullptr)
        return false;
    std::memcpy(&fill, &colour, 4);
    return true;
}

} // namespace

void CImageEnhance::FloodFill(CColourMap32bit* image, uint32_t x, uint32_t y, RGBA colour, int tolerance)
{
    uint32_t fill;
    if (!CanFill(image, x, y, colour, fill))
        return;
    const SizeI size = image->GetSize();
    uint32_t* px = image->GetData();
    const size_t width = size_t(size.width), n = width * size_t(size.height);
    // One pass marks every pixel inside the seed's ranges; the fill then runs over the
    // marks alone, clearing them as it goes, so that each pixel is tested once.
    const ByteRanges r = RangesAround(px[size_t(y) * width + x], tolerance);
    std::unique_ptr<uint8_t[]> mask(new uint8_t[n]);
    if (r.empty)
        std::memset(mask.get(), 0, n);
    else
        for (size_t i = 0; i < n; ++i) {
            const uint32_t v = px[i];
            mask[i] = uint8_t(uint8_t(uint8_t(v) - r.low[0]) <= r.width[0]) &
                      uint8_t(uint8_t(uint8_t(v >> 8) - r.low[1]) <= r.width[1]) &
                      uint8_t(uint8_t(uint8_t(v >> 16) - r.low[2]) <= r.width[2]) &
                      uint8_t(uint8_t(uint8_t(v >> 24) - r.low[3]) <= r.width[3]);
        }
    mask[size_t(y) * width + x] = 1; // the seed is filled whatever its ranges
    const int32_t w = size.width, h = size.height;
    std::vector<CommonTypes::PointI> pending{{int32_t(x), int32_t(y)}};
    while (!pending.empty()) {
        const auto seed = pending.back();
        pending.pop_back();
        uint8_t* marks = mask.get() + size_t(seed.y) * width;
        if (!marks[seed.x])
            continue;
        // Seeds sit at the left end of their run unless the run reaches past the span
        // that found it, so only the right end is searched for far.
        int32_t left = seed.x;
        while (left > 0 && marks[left - 1])
            --left;
        const void* end = std::memchr(marks + seed.x, 0, size_t(w - seed.x));
        const int32_t right = end ? int32_t(static_cast<const uint8_t*>(end) - marks) - 1 : w - 1;
        std::memset(marks + left, 0, size_t(right - left + 1));
        std::fill(px + size_t(seed.y) * width + left, px + size_t(seed.y) * width + right + 1, fill);
        // One seed per run of marks beside the span, found eight marks at a time: a run
        // starts at a mark whose left neighbour (within the span) is none.
        for (const int32_t row : {seed.y - 1, seed.y + 1}) {
            if (row < 0 || row >= h)
                continue;
            const uint8_t* beside = mask.get() + size_t(row) * width;
            uint64_t before = 0;
            int32_t i = left;
            for (; i + 8 <= right + 1; i += 8) {
                uint64_t marks8;
                std::memcpy(&marks8, beside + i, 8);
                static_assert(std::endian::native == std::endian::little);
                for (uint64_t starts = marks8 & ~(marks8 << 8 | before); starts != 0; starts &= starts - 1)
                    pending.push_back({i + int32_t(std::countr_zero(starts) / 8), row});
                before = marks8 >> 56;
            }
            for (; i <= right; ++i) {
                if (beside[i] && !before)
                    pending.push_back({i, row});
                before = beside[i];
            }
        }
    }
}

void CImageEnhance::FloodFillPlain(CColourMap32bit* image, uint32_t x, uint32_t y, RGBA colour, int tolerance)
{
    uint32_t fill;
    if (!CanFill(image, x, y, colour, fill))
        return;
    const SizeI size = image->GetSize();
    FloodFillImpl::SimplePixelReader<uint32_t> reader{image->GetData(), size.width};
    const uint32_t seed = FloodFillImpl::GetAt(reader, int32_t(x), int32_t(y));
    const CommonTypes::PointI start{int32_t(x), int32_t(y)};
    auto getScan = [](const FloodFillImpl::SimplePixelReader<uint32_t>& r, int32_t row) {
        return FloodFillImpl::GetScan(r, row);
    };
    auto getAt = [](FloodFillImpl::SimplePixelReader<uint32_t>& r, int32_t px, int32_t py) -> uint32_t& {
        return FloodFillImpl::GetAt(r, px, py);
    };
    if (tolerance == 0) {
        FloodFill4(reader, getScan, [seed](uint32_t p) { return p == seed; }, reader, getAt, start, 0, 0,
                   size.width - 1, size.height - 1, fill);
        return;
    }
    const int w = static_cast<int>(static_cast<double>(tolerance) / 100.0 * 255.0);
    int lo[4], hi[4];
    for (int b = 0; b < 4; ++b) {
        const int v = (seed >> (8 * b)) & 0xFF;
        lo[b] = v - w;
        hi[b] = v + w;
    }
    auto near = [lo, hi](uint32_t p) {
        for (int b = 0; b < 4; ++b) {
            const int v = (p >> (8 * b)) & 0xFF;
            if (v < lo[b] || v > hi[b])
                return false;
        }
        return true;
    };
    FloodFill4(reader, getScan, near, reader, getAt, start, 0, 0, size.width - 1, size.height - 1, fill);
}

} // namespace QorSoftware::Graphics
