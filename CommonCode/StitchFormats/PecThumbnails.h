#pragma once
// The one-bit thumbnails behind the PEC stitch data, their outline filter and the bit
// routines the SEW and JEF pictures share.
#include "Graphics/BWMap.h"
#include "StitchFormats/PecStitchData.h"

#include <array>
#include <cstdint>
#include <utility>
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

// The pixel of every design coordinate in [lo, hi] along one axis, computed once by
// toPixel (the thumbnails map a million stitches onto a few hundred coordinates);
// coordinates outside are computed each time.
class AxisPixels {
public:
    template <class ToPixel>
    AxisPixels(int lo, int hi, ToPixel toPixel) : m_lo(lo)
    {
        if (lo > hi || static_cast<long long>(hi) - lo > 65535)
            return;
        m_pixels.resize(static_cast<size_t>(hi - lo) + 1);
        for (int v = lo; v <= hi; ++v)
            m_pixels[static_cast<size_t>(v - lo)] = toPixel(v);
    }
    template <class ToPixel>
    int operator()(int v, ToPixel toPixel) const
    {
        const unsigned long long i = static_cast<unsigned long long>(static_cast<long long>(v) - m_lo);
        return i < m_pixels.size() ? m_pixels[static_cast<size_t>(i)] : toPixel(v);
    }

    // The table itself: the pixel of lo + i for i < Size().
    int Low() const { return m_lo; }
    const int* Table() const { return m_pixels.data(); }
    std::size_t Size() const { return m_pixels.size(); }

private:
    int m_lo;
    std::vector<int> m_pixels;
};

// The lines drawn lately. The thumbnails' lines only set pixels (the end pixel keeps
// its state), so the picture does not depend on their order and drawing a line again
// changes nothing: a large design repeats the same few-pixel lines over and over.
class DrawnLines {
public:
    DrawnLines() { m_keys.fill(~0ull); } // the key of a line outside every picture
    bool IsNew(int x0, int y0, int x1, int y1)
    {
        const auto fits = [](int v) { return v >= -32768 && v <= 32767; };
        if (!fits(x0) || !fits(y0) || !fits(x1) || !fits(y1))
            return true;
        const unsigned long long key = static_cast<unsigned long long>(static_cast<std::uint16_t>(x0)) |
                                       static_cast<unsigned long long>(static_cast<std::uint16_t>(y0)) << 16 |
                                       static_cast<unsigned long long>(static_cast<std::uint16_t>(x1)) << 32 |
                                       static_cast<unsigned long long>(static_cast<std::uint16_t>(y1)) << 48;
        unsigned long long& slot = m_keys[static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 52)];
        if (slot == key)
            return false;
        slot = key;
        return true;
    }

private:
    std::array<unsigned long long, 4096> m_keys;
};

// The pen of one picture: its last pixel, whether a jump came last and the lines drawn
// lately, so several pictures can be drawn in one walk over the records.
class RecordPen {
public:
    RecordPen(std::pair<int, int> pixel, bool drawAfterJump)
        : m_lastX(pixel.first), m_lastY(pixel.second), m_drawAfterJump(drawAfterJump)
    {
    }
    // Moves to pixel (nx, ny) for a record of the given type; a normal stitch draws a line
    // from the last pixel when `draw` is set (with drawAfterJump clear, not directly after a jump).
    void MoveTo(Graphics::BWMap& map, int type, int nx, int ny, bool draw)
    {
        if (draw && type == kStitchNormal && (m_drawAfterJump || !m_afterJump)) {
            // A line to the pixel itself or a neighbour sets its first pixel only (the end
            // keeps its state): most lines of a thumbnail.
            if (nx - m_lastX >= -1 && nx - m_lastX <= 1 && ny - m_lastY >= -1 && ny - m_lastY <= 1)
                map.SetPixel(m_lastX, m_lastY);
            else if (m_drawn.IsNew(m_lastX, m_lastY, nx, ny))
                map.DrawOnePixelLine(m_lastX, m_lastY, nx, ny, true, true);
        }
        if (type == kStitchNormal)
            m_afterJump = false;
        else if (type == kStitchJump)
            m_afterJump = true;
        m_lastX = nx;
        m_lastY = ny;
    }

private:
    int m_lastX, m_lastY;
    bool m_drawAfterJump;
    bool m_afterJump = false;
    DrawnLines m_drawn;
};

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
