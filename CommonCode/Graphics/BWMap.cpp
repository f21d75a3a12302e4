/*
 * Draws lines, rectangles, ellipses and polygons into a bitmap of one bit per pixel. Rows are
 * packed into whole bytes, with the leftmost pixel in the highest bit, and all rows lie one after
 * another in a single buffer. Filled shapes are broken into horizontal runs that WriteRun clips
 * and writes, while thin lines and outlines are plotted pixel by pixel. Thick lines are built from
 * parallel thin ones. Resize sets the dimensions that the other methods clip against, and clears
 * the map.
 */
#include "Graphics/BWMap.h"

#include "Maths/PixelLines.h"
#include "Maths/Rounding.h"
#include "Maths/ScanLineFill.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace QorSoftware::Graphics {

namespace {

// Longest constant run that is accepted, counted before clipping: 1048576 bytes, or 8388608
// pixels.
constexpr int64_t kConstantRunBytes = 1048576;

int Sign(int v) { return (v > 0) - (v < 0); }

// Bytes a run from x0 to x1 needs; 0 or less needs none.
int64_t RequiredRunBytes(int x0, int x1)
{
    // Widened to 64 bits before subtracting, so that far apart ends can't overflow. From 0 to 7
    // takes one byte, from 0 to 8 takes two.
    return (static_cast<int64_t>(x1) - x0) / 8 + 1;
}

[[noreturn]] void ThrowLineDataTooSmall() { throw std::runtime_error("lineData is too small."); }

} // namespace

void BWMap::Resize(int width, int height)
{
    // A negative size counts as 0 and gives an empty map.
    width = std::max(width, 0);
    height = std::max(height, 0);
    m_width = width;
    m_height = height;
    m_rows = height;
    // Rounds up to whole bytes: a width of 10 gives 17 >> 3 = 2. Unsigned arithmetic keeps the + 7
    // from overflowing at the largest widths.
    m_bytesPerRow = static_cast<int>((static_cast<unsigned>(width) + 7u) >> 3);
    // Clears every pixel; nothing of the former picture is kept, even at the same size.
    m_bits.assign(static_cast<size_t>(m_bytesPerRow) * static_cast<size_t>(height), 0);
}

void BWMap::ResetPixel(int x, int y) { PlotPixel(x, y, false); }

std::function<unsigned(int)> BWMap::MakePixelGetter(unsigned row) const
{
    // A row outside the map gives an empty function, which throws when called, so callers have to
    // test it first.
    if (row >= static_cast<unsigned>(m_height))
        return {};
    // The getter keeps a pointer into the buffer, so it must not be used after Resize or after the
    // map is gone. It expects x from 0 to the width less one: x = 10 reads byte 1 and shifts by 5.
    const uint8_t* line = m_bits.data() + static_cast<size_t>(row) * m_bytesPerRow;
    return [line](int x) -> unsigned { return (line[x >> 3] >> (7 - (x & 7))) & 1u; };
}

void BWMap::ExtractBitmapData(std::vector<int>& out, int& width, int& height) const
{
    width = m_width;
    height = m_height;
    // Row by row without padding: pixel (x, y) ends up at y * width + x.
    out.resize(static_cast<size_t>(m_width) * static_cast<size_t>(m_height));
    size_t i = 0;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            out[i++] = GetPixel(x, y) ? 1 : 0;
}

// One writer for constant and data runs: partial bytes bit by bit, whole bytes between.
void BWMap::WriteRun(int x0, int x1, int y, const uint8_t* data, size_t dataSize, bool constant, bool set)
{
    // A row off the map is ignored before the length is checked, so it doesn't throw.
    if (y < 0 || y >= m_height)
        return;
    // Counted on the run as given, before clipping: data has to cover the pixels that fall off the
    // map as well. Throwing here leaves the map unchanged.
    const int64_t required = RequiredRunBytes(x0, x1);
    if (constant ? required > kConstantRunBytes : required > static_cast<int64_t>(dataSize))
        ThrowLineDataTooSmall();
    const int start = std::max(x0, 0);
    const int end = std::min(x1, m_width - 1);
    if (start > end)
        return;
    uint8_t* line = m_bits.data() + static_cast<size_t>(y) * m_bytesPerRow;
    if (constant) {
        // Whole bytes at once: the fill router paints every scan line of its shape.
        const int firstByte = start >> 3, lastByte = end >> 3;
        // Masks for the partly covered bytes at both ends. A run from 10 to 20 gives 0xFF >> 2 =
        // 0x3F in byte 1 and 0xFF << 3, cut to 0xF8, in byte 2.
        const uint8_t head = static_cast<uint8_t>(0xFFu >> (start & 7));
        const uint8_t tail = static_cast<uint8_t>(0xFFu << (7 - (end & 7)));
        auto apply = [&](int b, uint8_t mask) {
            if (set)
                line[b] |= mask;
            else
                line[b] &= static_cast<uint8_t>(~mask);
        };
        // Start and end share a byte, so only bits in both masks may change: from 2 to 5 gives
        // 0x3F & 0xFC = 0x3C.
        if (firstByte == lastByte) {
            apply(firstByte, static_cast<uint8_t>(head & tail));
            return;
        }
        apply(firstByte, head);
        // The end of the range is exclusive, so the last byte is left to its mask, and
        // neighbouring first and last bytes give an empty range.
        std::fill(line + firstByte + 1, line + lastByte, static_cast<uint8_t>(set ? 0xFF : 0x00));
        apply(lastByte, tail);
        return;
    }
    auto bitOf = [&](int x) -> bool {
        if (constant)
            return set;
        // Data bits count from x0, not from the clipped start: with x0 = -3 pixel 0 takes bit 3.
        const int64_t k = static_cast<int64_t>(x) - x0;
        return (data[k >> 3] >> (7 - (k & 7))) & 1u;
    };
    auto writeBit = [&](int x, bool on) {
        const uint8_t mask = static_cast<uint8_t>(0x80u >> (x & 7));
        if (on)
            line[x >> 3] |= mask;
        else
            line[x >> 3] &= static_cast<uint8_t>(~mask);
    };
    int x = start;
    // Goes bit by bit up to a byte boundary of the row, so that the next loop can store whole
    // bytes without touching neighbouring pixels.
    while (x <= end && (x & 7) != 0)
        writeBit(x, bitOf(x)), ++x;
    while (x + 7 <= end) {
        uint8_t byte;
        if (constant) {
            byte = set ? 0xFF : 0x00;
        } else {
            // The row is aligned now, but the data may not be. With x0 = 3 and x = 8, k is 5: the
            // last three bits of data[0] and the first five of data[1] make up the byte. Reading
            // data[i + 1] stays within the data, because pixel x + 7 is still in the run and takes
            // its bit from there.
            const int64_t k = static_cast<int64_t>(x) - x0;
            const int64_t i = k >> 3;
            const int shift = static_cast<int>(k & 7);
            byte = shift == 0 ? data[i]
                              : static_cast<uint8_t>((data[i] << shift) | (data[i + 1] >> (8 - shift)));
        }
        line[x >> 3] = byte;
        x += 8;
    }
    while (x <= end)
        writeBit(x, bitOf(x)), ++x;
}

void BWMap::SetLinePixels(int x0, int x1, int y, bool set)
{
    // The null data is not read, since a constant run returns before the data is used.
    WriteRun(x0, x1, y, nullptr, 0, true, set);
}

void BWMap::SetLinePixels_Old(int x0, int x1, int y, bool set)
{
    if (y < 0 || y >= m_height)
        return;
    const int start = std::max(x0, 0);
    const int end = std::min(x1, m_width - 1);
    if (start > end)
        return;
    // Mask of the covered bytes, then OR or AND-NOT into the row.
    const int firstByte = start >> 3, lastByte = end >> 3;
    // One byte for each covered byte of the row, sized after clipping, so there is no limit on the
    // length of the run as SetLinePixels has.
    std::vector<uint8_t> mask(static_cast<size_t>(lastByte - firstByte + 1), 0);
    for (int x = start; x <= end; ++x)
        mask[(x >> 3) - firstByte] |= static_cast<uint8_t>(0x80u >> (x & 7));
    uint8_t* line = m_bits.data() + static_cast<size_t>(y) * m_bytesPerRow;
    for (int b = firstByte; b <= lastByte; ++b) {
        if (set)
            line[b] |= mask[b - firstByte];
        else
            line[b] &= static_cast<uint8_t>(~mask[b - firstByte]);
    }
}

void BWMap::SetLinePixelsFromData(int x0, int x1, int y, const std::vector<uint8_t>& data)
{
    WriteRun(x0, x1, y, data.data(), data.size(), false, false);
}

void BWMap::SetLinePixelsFromData_Old(int x0, int x1, int y, const std::vector<uint8_t>& data)
{
    if (y < 0 || y >= m_height)
        return;
    const int start = std::max(x0, 0);
    const int end = std::min(x1, m_width - 1);
    // Check first so that a refused run leaves the map unchanged.
    for (int x = start; x <= end; ++x) {
        // Only pixels that land on the map need data here, unlike in WriteRun. On a map 8 wide a
        // run from 0 to 100 passes with one byte, where WriteRun asks for 13.
        const int64_t k = static_cast<int64_t>(x) - x0;
        if (static_cast<uint64_t>(k >> 3) >= data.size())
            ThrowLineDataTooSmall();
        if (static_cast<size_t>(y) * m_bytesPerRow + static_cast<size_t>(x >> 3) >= m_bits.size())
            throw std::runtime_error("Internal error.");
    }
    for (int x = start; x <= end; ++x) {
        const int64_t k = static_cast<int64_t>(x) - x0;
        PlotPixel(x, y, (data[k >> 3] >> (7 - (k & 7))) & 1u);
    }
}

void BWMap::SetLinePixelsFrom01Data_(const std::function<bool()>& next, unsigned y)
{
    std::vector<uint8_t> buffer(static_cast<size_t>(m_bytesPerRow), 0);
    // Takes one value for every column before the row is checked, so the source moves on by the
    // same amount even when y lies outside the map.
    for (int x = 0; x < m_width; ++x)
        if (next())
            buffer[x >> 3] |= static_cast<uint8_t>(0x80u >> (x & 7));
    if (y >= static_cast<unsigned>(m_height))
        return;
    SetLinePixelsFromData(0, m_width - 1, static_cast<int>(y), buffer);
}

void BWMap::SetLinePixelsFrom01Data(const int* first, const int* last, unsigned y)
{
    // The start is captured by reference so that each call moves it on. A short list is filled up
    // with zeros, and values beyond the width are not read.
    SetLinePixelsFrom01Data_(
        [&first, last]() {
            if (first == last)
                return false;
            return *first++ != 0;
        },
        y);
}

void BWMap::DrawParallelLine(int x, int y, int dx, int dy, int initialError, bool set)
{
    // The sign follows the direction, so that strands started with the same error keep matching
    // steps in all quadrants.
    int error = ((dx >= 0 && dy >= 0) || (dx <= 0 && dy <= 0)) ? -initialError : initialError;
    const int sx = Sign(dx), sy = Sign(dy);
    const int ax = std::abs(dx), ay = std::abs(dy);
    // Steps once per pixel along the longer axis and draws both ends, so a line has max(ax, ay) +
    // 1 pixels.
    if (ax < ay) {
        const int threshold = ay - 2 * ax;
        for (int i = 0; i <= ay; ++i) {
            PlotPixel(x, y, set);
            y += sy;
            if (error > threshold) {
                x += sx;
                error += 2 * ax - 2 * ay;
            } else {
                error += 2 * ax;
            }
        }
    } else {
        const int threshold = ax - 2 * ay;
        for (int i = 0; i <= ax; ++i) {
            PlotPixel(x, y, set);
            x += sx;
            // For a step of (4, 1) the threshold is 2 and the error runs 0, 2, 4, then -2 and 0: y
            // moves after the third pixel, giving (0,0), (1,0), (2,0), (3,1), (4,1).
            if (error > threshold) {
                y += sy;
                error += 2 * ay - 2 * ax;
            } else {
                error += 2 * ay;
            }
        }
    }
}

void BWMap::DrawOnePixelLine(int x0, int y0, int x1, int y1, bool keepEnd, bool set)
{
    if (x0 == x1 && y0 == y1) {
        PlotPixel(x0, y0, set);
        return;
    }
    // Read before drawing, because the line itself overwrites the end pixel. With keepEnd it gets
    // its former value back; a line of a single point ignores keepEnd.
    const bool endWasSet = GetPixel(x1, y1);
    DrawParallelLine(x0, y0, x1 - x0, y1 - y0, 0, set);
    if (keepEnd)
        PlotPixel(x1, y1, endWasSet);
}

void BWMap::DrawPolyline(const PointI* points, int count, bool set)
{
    // Fewer than two points draw nothing, and the polyline isn't closed unless the last point
    // repeats the first.
    for (int i = 0; i + 1 < count; ++i)
        DrawOnePixelLine(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, false, set);
}

void BWMap::DrawPolylineNoGap(const PointI* points, int count, bool set)
{
    for (int i = 0; i + 1 < count; ++i) {
        DrawOnePixelLine(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y, false, set);
        // A tie is broken differently in each direction: (0,0) to (2,1) passes (1,0), the way back
        // passes (1,1). Drawing both closes the diagonal step between them.
        DrawOnePixelLine(points[i + 1].x, points[i + 1].y, points[i].x, points[i].y, false, set);
    }
}

void BWMap::DrawThickenedLine(int x0, int y0, int x1, int y1, double thickness, bool set)
{
    const int dx = x1 - x0, dy = y1 - y0;
    const int sx = Sign(dx), sy = Sign(dy);
    const int ax = std::abs(dx), ay = std::abs(dy);
    const double len = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    // The target for w, which grows by twice the longer side for each step across. Both carry the
    // factor 2 × length, so no division is needed in the loop.
    const double D = 2.0 * thickness * len;
    // Written as a negation so that a NaN thickness is turned away too, along with zero, negative
    // thickness and equal end points, which would divide by zero below.
    if (!(D > 0))
        return;
    const double half = thickness * 0.5;
    // Half the thickness at right angles to the segment, to start at one edge. For (10, 0) and
    // thickness 4 it is (0, 2): w takes 0, 20, 40 and 60 against D = 80, so four strands cover y0
    // - 2 to y0 + 1.
    const int ox = Maths::TruncateToInt(dy * half / len);
    const int oy = Maths::TruncateToInt(dx * half / len);
    // Strands are drawn along the segment while stepping across it.
    int64_t p = 0, s = 0, w = 0;
    if (ax < ay) {
        int x = x0 - ox, y = y0 + oy;
        const int64_t threshold = ay - 2 * static_cast<int64_t>(ax);
        do {
            DrawParallelLine(x, y, dx, dy, static_cast<int>(s), set);
            // p tracks the step across the segment and s the error each strand starts with. When p
            // passes the threshold the start also moves back along the segment, which keeps the
            // ends square to it.
            if (p >= threshold) {
                w += 2 * ax;
                y -= sx;
                if (s < threshold) {
                    s += 2 * ax;
                } else {
                    if (D < static_cast<double>(w))
                        break;
                    s += 2 * ax - 2 * ay;
                    DrawParallelLine(x, y, dx, dy, static_cast<int>(s), set);
                }
                p += 2 * ax - 2 * ay;
            } else {
                p += 2 * ax;
            }
            x += sy;
            w += 2 * ay;
        } while (static_cast<double>(w) < D);
    } else {
        int x = x0 + ox, y = y0 - oy;
        const int64_t threshold = ax - 2 * static_cast<int64_t>(ay);
        do {
            DrawParallelLine(x, y, dx, dy, static_cast<int>(s), set);
            if (p >= threshold) {
                w += 2 * ay;
                x -= sy;
                if (s < threshold) {
                    s += 2 * ay;
                } else {
                    if (D < static_cast<double>(w))
                        break;
                    s += 2 * ay - 2 * ax;
                    // The start has just moved diagonally, which would leave holes between two
                    // strands; this extra one fills them.
                    DrawParallelLine(x, y, dx, dy, static_cast<int>(s), set);
                }
                p += 2 * ay - 2 * ax;
            } else {
                p += 2 * ay;
            }
            y += sx;
            w += 2 * ax;
        } while (static_cast<double>(w) < D);
    }
}

void BWMap::DrawRectangle(int x0, int y0, int x1, int y1, double thickness)
{
    // Only exactly 1 takes the direct way with runs and pixels; other values draw four thick lines
    // around the box.
    if (thickness != 1.0) {
        DrawThickenedLine(x0, y0, x1, y0, thickness, true);
        DrawThickenedLine(x1, y0, x1, y1, thickness, true);
        DrawThickenedLine(x1, y1, x0, y1, thickness, true);
        DrawThickenedLine(x0, y1, x0, y0, thickness, true);
        return;
    }
    SetLinePixels(x0, x1, y0, true);
    SetLinePixels(x0, x1, y1, true);
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
        PlotPixel(x0, y, true);
        PlotPixel(x1, y, true);
    }
}

void BWMap::DrawFilledRectangle(int x0, int y0, int x1, int y1)
{
    const int left = std::min(x0, x1), right = std::max(x0, x1);
    // Rows are clipped here so that a box reaching far off the map doesn't loop over rows without
    // pixels; columns are clipped in WriteRun.
    const int top = std::max(std::min(y0, y1), 0), bottom = std::min(std::max(y0, y1), m_height - 1);
    for (int y = top; y <= bottom; ++y)
        SetLinePixels(left, right, y, true);
}

void BWMap::DrawEllipse(int x0, int y0, int x1, int y1)
{
    const int left = std::min(x0, x1), right = std::max(x0, x1);
    const int top = std::min(y0, y1), bottom = std::max(y0, y1);
    const int w = right - left, h = bottom - top;
    // Half of 1 is 0 in whole numbers, so such a box is drawn as a straight line in its left
    // column instead.
    if (w == 1) {
        if (h == 0)
            PlotPixel(left, top, true);
        else
            DrawOnePixelLine(left, top, left, bottom, false, true);
        return;
    }
    if (h == 1) {
        if (w == 0)
            PlotPixel(left, top, true);
        else
            DrawOnePixelLine(left, top, right, top, false, true);
        return;
    }
    std::vector<PointI> points;
    // Centre and half sizes are cut to whole numbers: a box from 0 to 5 gives centre 2 and half
    // size 2.
    Maths::GetPointsOfEllipse(&points, (left + right) / 2, (top + bottom) / 2, w / 2, h / 2);
    for (const PointI& p : points)
        PlotPixel(p.x, p.y, true);
}

void BWMap::DrawFilledEllipse(int x0, int y0, int x1, int y1)
{
    const int left = std::min(x0, x1), right = std::max(x0, x1);
    const int top = std::min(y0, y1), bottom = std::max(y0, y1);
    const int w = right - left, h = bottom - top;
    if (w == 1) {
        if (h == 0)
            PlotPixel(left, top, true);
        else
            DrawOnePixelLine(left, top, left, bottom, false, true);
        return;
    }
    // A box of height 0 has no vertical half size to divide by: it is the single row
    // the height-1 case draws.
    if (h == 1 || h == 0) {
        if (w == 0)
            PlotPixel(left, top, true);
        else
            DrawOnePixelLine(left, top, right, top, false, true);
        return;
    }
    const int cx = (left + right) / 2, cy = (top + bottom) / 2;
    // The height is at least 2 here, so b is at least 1 and can be divided by.
    const int a = w / 2, b = h / 2;
    for (int y = std::max(top, 0); y <= std::min(bottom, m_height - 1); ++y) {
        const double d = static_cast<double>(y - cy);
        // With an odd height the last row lies beyond b: from 0 to 5, row 5 is 3 from the centre
        // while b is 2. Skipping it keeps the root from a negative number.
        if (std::abs(d) > b)
            continue;
        // Half the row's width from the ellipse equation. With a = b = 4 and d = 2 it is 0.866 × 4
        // = 3.46, rounded to 3, so the run has 7 pixels.
        const int r = Maths::RoundHalfAwayFromZero(std::sqrt(1.0 - d * d / (static_cast<double>(b) * b)) * a);
        SetLinePixels(cx - r, cx + r, y, true);
    }
}

void BWMap::DrawFilledPolygon(const PointI* points, int count, EDrawFilledPolygonGapHandling gapHandling, bool set,
                              bool outline)
{
    if (count < 3)
        return;
    // A copy, because the closing point may have to be added and the caller's points are const.
    std::vector<PointI> contour(points, points + count);
    if (!(contour.back() == contour.front()))
        contour.push_back(contour.front());
    const std::vector<int32_t> types(contour.size(), 1);
    // A single entry: all points form one contour.
    const std::vector<int32_t> counts{static_cast<int32_t>(contour.size())};
    const auto pixels = Maths::GetShapePixelPointsOnQorCurves(contour, types, counts);
    std::vector<Maths::Sline> runs;
    const auto mode = gapHandling == 0 ? Maths::JoinTouchingPixelsOnly : Maths::BridgeSinglePixelGaps;
    // When no scan lines can be made, the map stays unchanged.
    if (!Maths::GetScanLinesToFillPolygon(pixels.first, pixels.second, runs, mode, outline))
        return;
    for (const Maths::Sline& run : runs)
        SetLinePixels(run.startX, run.endX, run.y, set);
}

} // namespace QorSoftware::Graphics
