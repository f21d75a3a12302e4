#pragma once
// Span filling of the 4-connected area around a seed, generic over the pixel type: the
// caller supplies how to read a row, the inside test, and how to reach a pixel to write.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace QorSoftware::Graphics {

namespace FloodFillImpl {

template <class Pixel>
struct SimplePixelReader {
    Pixel* pixels = nullptr;
    int32_t width = 0;
};

template <class Pixel>
Pixel* GetScan(const SimplePixelReader<Pixel>& reader, int32_t y)
{
    return reader.pixels + static_cast<std::ptrdiff_t>(y) * reader.width;
}

template <class Pixel>
Pixel& GetAt(const SimplePixelReader<Pixel>& reader, int32_t x, int32_t y)
{
    return GetScan(reader, y)[x];
}

} // namespace FloodFillImpl

// Fills, within the inclusive bounds, every pixel 4-connected to the seed through
// pixels that pass the inside test. Each run of inside pixels beside a span is queued
// once, at its rightmost pixel; a filled span is marked done, so a fill whose colour
// itself passes the inside test still ends after one sweep over the area.
template <class Reader, class RowAccessor, class Predicate, class Writer, class PixelAccessor, class FillValue>
void FloodFill4(const Reader& reader, RowAccessor getScan, Predicate inside, Writer& writer, PixelAccessor getAt,
                CommonTypes::PointI seed, int32_t left, int32_t top, int32_t right, int32_t bottom,
                const FillValue& fill)
{
    if (right < left || bottom < top || seed.x < left || seed.x > right || seed.y < top || seed.y > bottom)
        return;
    const int64_t w = int64_t(right) - left + 1;
    std::vector<uint8_t> visited(static_cast<size_t>(w * (int64_t(bottom) - top + 1)), 0);
    auto done = [&](int32_t x, int32_t y) -> uint8_t& {
        return visited[static_cast<size_t>((int64_t(y) - top) * w + (x - left))];
    };
    std::deque<std::pair<int32_t, int32_t>> queue;
    queue.emplace_back(seed.x, seed.y);
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        if (done(x, y))
            continue;
        const auto* row = getScan(reader, y);
        int32_t lx = x - 1;
        while (lx >= left && inside(row[lx]))
            --lx;
        int32_t rx = x + 1;
        while (rx <= right && inside(row[rx]))
            ++rx;
        const auto* above = y > top ? getScan(reader, y - 1) : nullptr;
        const auto* below = y < bottom ? getScan(reader, y + 1) : nullptr;
        bool aboveRun = false, belowRun = false;
        for (int32_t i = rx - 1; i > lx; --i) {
            getAt(writer, i, y) = fill;
            done(i, y) = 1;
            if (above) {
                const bool in = !done(i, y - 1) && inside(above[i]);
                if (in && !aboveRun)
                    queue.emplace_back(i, y - 1);
                aboveRun = in;
            }
            if (below) {
                const bool in = !done(i, y + 1) && inside(below[i]);
                if (in && !belowRun)
                    queue.emplace_back(i, y + 1);
                belowRun = in;
            }
        }
    }
}

} // namespace QorSoftware::Graphics
