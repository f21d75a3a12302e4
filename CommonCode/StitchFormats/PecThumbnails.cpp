#include "StitchFormats/PecThumbnails.h"

#include "Graphics/BWMap.h"
#include "Maths/Rounding.h"
#include "StitchFormats/ReadWriteBase.h"

#include <cstring>

namespace QorSoftware::StitchFormats {

void ReverseBits(std::uint8_t& b)
{
    std::uint8_t r = 0;
    for (int i = 0; i < 8; ++i)
        if (b & (1u << i))
            r |= static_cast<std::uint8_t>(0x80u >> i);
    b = r;
}

void ReverseBitArray(std::uint8_t* bytes, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        ReverseBits(bytes[i]);
}

bool CheckBitSet(std::uint8_t byte, int bit)
{
    if (bit >= 8)
        return true;
    return (byte & (1u << (bit <= 0 ? 0 : bit))) != 0;
}

void SetBit(std::uint8_t& byte, int bit)
{
    if (bit >= 8)
        return;
    byte |= static_cast<std::uint8_t>(1u << (bit <= 0 ? 0 : bit));
}

template <class Design>
void MakeCardBmp(Design& design, int rows, int bytesPerRow, int first, int end, int x, int y, int* endX, int* endY,
                 bool drawAll, std::uint8_t* dest, const int* areaWidthMm, const int* areaHeightMm)
{
    using A = PecDesignAccess<Design>;
    const int W = 8 * bytesPerRow, H = rows;
    Graphics::BWMap map(W, H);
    const int frame[9][2] = {{1, 4},         {4, 1},         {W - 5, 1}, {W - 2, 4}, {W - 2, H - 5},
                             {W - 5, H - 2}, {4, H - 2},     {1, H - 5}, {1, 4}};
    for (int i = 0; i < 8; ++i)
        map.DrawOnePixelLine(frame[i][0], frame[i][1], frame[i + 1][0], frame[i + 1][1], true, true);
    const bool area = areaWidthMm != nullptr && areaHeightMm != nullptr;
    int minX, minY, maxX, maxY;
    A::Extents(design, minX, minY, maxX, maxY);
    const double dw = area ? 10.0 * *areaWidthMm : static_cast<double>(maxX - minX);
    const double dh = area ? 10.0 * *areaHeightMm : static_cast<double>(maxY - minY);
    int aw = W - 9, ah = H - 7;
    // An empty extent gives infinite or undefined ratios; the saturating truncation
    // keeps them defined.
    if (dw / dh > static_cast<double>(aw) / ah)
        ah = Maths::TruncateToInt(aw * dh / dw);
    else
        aw = Maths::TruncateToInt(ah * dw / dh);
    if (first < end) {
        if (ah % 2 != 0)
            --ah;
        if (aw % 2 != 0)
            --aw;
        const int offX = (W - aw) / 2 - 1, offY = (H - ah) / 2 - 1;
        const double sx = aw / dw, sy = ah / dh;
        const double left = area ? -5.0 * *areaWidthMm : minX;
        const double top = area ? 5.0 * *areaHeightMm : maxY;
        const auto pixelX = [&](int vx) { return Maths::TruncateToInt((vx - left) * sx + 0.5) + offX; };
        const auto pixelY = [&](int vy) { return Maths::TruncateToInt((top - vy) * sy + 0.5) + offY; };
        const AxisPixels columns(minX, maxX, pixelX), rowsOf(minY, maxY, pixelY);
        auto toPixel = [&](int vx, int vy) { return std::pair{columns(vx, pixelX), rowsOf(vy, pixelY)}; };
        DrawRecordLines(map, [&](int i) { return A::At(design, i); }, first, first, end, x, y, toPixel, drawAll);
    }
    if (endX)
        *endX = x;
    if (endY)
        *endY = y;
    const std::vector<std::uint8_t>& bits = map.GetBits();
    std::memcpy(dest, bits.data(), static_cast<std::size_t>(rows) * static_cast<std::size_t>(bytesPerRow));
}

void GetOutline(std::uint8_t* image, int rows, int bytesPerRow)
{
    const int W = 8 * bytesPerRow;
    auto get = [&](int px, int py) { return (image[py * bytesPerRow + px / 8] & (0x80u >> (px % 8))) != 0; };
    std::vector<std::uint8_t> marks(static_cast<std::size_t>(rows) * static_cast<std::size_t>(bytesPerRow), 0);
    auto mark = [&](int px, int py) { marks[static_cast<size_t>(py * bytesPerRow + px / 8)] |= static_cast<std::uint8_t>(0x80u >> (px % 8)); };
    for (int py = 0; py < rows; ++py)
        for (int px = 0; px < W; ++px) {
            if (!get(px, py))
                continue;
            if (px == 0 || !get(px - 1, py))
                mark(px, py);
            if (px + 1 < W && !get(px + 1, py))
                mark(px, py);
        }
    for (int px = 0; px < W; ++px)
        for (int py = 0; py < rows; ++py) {
            if (!get(px, py))
                continue;
            if (py == 0 || !get(px, py - 1))
                mark(px, py);
            if (py + 1 < rows && !get(px, py + 1))
                mark(px, py);
        }
    std::memcpy(image, marks.data(), marks.size());
}

template <class Design>
bool WriteDisplayData(Design& design, int rows, int bytesPerRow, bool perColour, ByteWriter& out,
                      const int* areaWidthMm, const int* areaHeightMm)
{
    using A = PecDesignAccess<Design>;
    const std::size_t size = static_cast<std::size_t>(rows) * static_cast<std::size_t>(bytesPerRow);
    std::vector<std::uint8_t> combined(size, 0), block(size, 0);
    const int count = A::Count(design);
    int x = 0, y = 0;
    if (A::ColourCount(design) == 1) {
        MakeCardBmp(design, rows, bytesPerRow, 0, count, x, y, &x, &y, true, block.data(), areaWidthMm, areaHeightMm);
        ReverseBitArray(block.data(), size);
        out.Put(block.data(), size);
        if (perColour)
            out.Put(block.data(), size);
        return true;
    }
    const std::size_t placeholder = out.Size();
    out.Put(combined.data(), size);
    int start = 0;
    while (start < count || start == 0) {
        int stop = start + 1;
        while (stop < count && A::At(design, stop).type != kStitchColour)
            ++stop;
        if (stop > count)
            stop = count;
        MakeCardBmp(design, rows, bytesPerRow, start, stop, x, y, &x, &y, true, block.data(), areaWidthMm,
                    areaHeightMm);
        if (perColour) {
            ReverseBitArray(block.data(), size);
            out.Put(block.data(), size);
            ReverseBitArray(block.data(), size);
        }
        GetOutline(block.data(), rows, bytesPerRow);
        for (std::size_t i = 0; i < size; ++i)
            combined[i] |= block[i];
        if (stop >= count)
            break;
        start = stop;
    }
    ReverseBitArray(combined.data(), size);
    std::memcpy(out.Bytes().data() + placeholder, combined.data(), size);
    return true;
}

template void MakeCardBmp<CStitches>(CStitches&, int, int, int, int, int, int, int*, int*, bool, std::uint8_t*,
                                     const int*, const int*);
template bool WriteDisplayData<CStitches>(CStitches&, int, int, bool, ByteWriter&, const int*, const int*);
template void MakeCardBmp<CRelativeStitches>(CRelativeStitches&, int, int, int, int, int, int, int*, int*, bool,
                                             std::uint8_t*, const int*, const int*);
template bool WriteDisplayData<CRelativeStitches>(CRelativeStitches&, int, int, bool, ByteWriter&, const int*,
                                                  const int*);

} // namespace QorSoftware::StitchFormats
