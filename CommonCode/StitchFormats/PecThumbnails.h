#pragma once
// The one-bit thumbnails behind the PEC stitch data, their outline filter and the bit
// routines the SEW and JEF pictures share.
#include "Graphics/BWMap.h"
#include "StitchFormats/PecStitchData.h"

#include <cstdint>
#include <vector>

namespace QorSoftware::StitchFormats {

void ReverseBits(std::uint8_t& byte);
void ReverseBitArray(std::uint8_t* bytes, std::size_t n);
bool CheckBitSet(std::uint8_t byte, int bit);
void SetBit(std::uint8_t& byte, int bit);

// Draws records [first, end) into a framed rows x 8*bytesPerRow bitmap (leftmost pixel
// in the most significant bit) and copies it to dest; x, y is the design position
// before the first record and comes back as the position after the last.
template <class Design>
void MakeCardBmp(Design& design, int rows, int bytesPerRow, int first, int end, int x, int y, int* endX, int* endY,
                 bool drawAll, std::uint8_t* dest, const int* areaWidthMm, const int* areaHeightMm);

// Walks records [0, end) from design position (x, y), each new position mapped to a
// pixel; normal stitches from index `first` on draw a line from the previous pixel
// (with drawAfterJump clear, not those directly after a jump).
template <class RecordAt, class ToPixel>
void DrawRecordLines(Graphics::BWMap& map, RecordAt recordAt, int start, int first, int end, int& x, int& y,
                     ToPixel toPixel, bool drawAfterJump)
{
    auto [lastX, lastY] = toPixel(x, y);
    bool afterJump = false;
    for (int i = start; i < end; ++i) {
        const CStitch r = recordAt(i);
        x += r.dx;
        y += r.dy;
        const auto [nx, ny] = toPixel(x, y);
        if (i >= first && r.type == kStitchNormal && (drawAfterJump || !afterJump))
            map.DrawOnePixelLine(lastX, lastY, nx, ny, true, true);
        if (r.type == kStitchNormal)
            afterJump = false;
        else if (r.type == kStitchJump)
            afterJump = true;
        lastX = nx;
        lastY = ny;
    }
}

// Replaces the bitmap (most significant bit leftmost) by the outline of its runs.
void GetOutline(std::uint8_t* image, int rows, int bytesPerRow);

// Appends the combined thumbnail (outlines of every colour block) and, with perColour,
// one picture per block, each stored least significant bit leftmost.
template <class Design>
bool WriteDisplayData(Design& design, int rows, int bytesPerRow, bool perColour, ByteWriter& out,
                      const int* areaWidthMm, const int* areaHeightMm);

extern template void MakeCardBmp<CStitches>(CStitches&, int, int, int, int, int, int, int*, int*, bool,
                                            std::uint8_t*, const int*, const int*);
extern template bool WriteDisplayData<CStitches>(CStitches&, int, int, bool, ByteWriter&, const int*, const int*);

} // namespace QorSoftware::StitchFormats
