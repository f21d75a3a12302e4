#pragma once
// One bit per pixel, rows of packed bytes, leftmost pixel in the most significant bit.
// Positions outside the map read as set, so tracers see a solid border around it.
#include "Fundamentals/CommonTypes.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace QorSoftware::Graphics {

class IValueArchiver;

using CommonTypes::PointI;
using CommonTypes::SizeI;

// 0 bridges spans only between crossings at most 1 pixel apart; any other value up
// to 2 pixels, closing one-pixel gaps in thin shapes.
enum EDrawFilledPolygonGapHandling : int32_t {
    eDrawFilledPolygonJoinTouching = 0,
    eDrawFilledPolygonBridgeGaps = 1,
};

class BWMap {
public:
    BWMap() = default;
    BWMap(int width, int height) { Resize(width, height); }

    // All pixels unset afterwards.
    void Resize(int width, int height);
    SizeI GetSize() const { return SizeI{m_width, m_height}; }
    int GetBytesPerRow() const { return m_bytesPerRow; }
    const std::vector<uint8_t>& GetBits() const { return m_bits; }

    // Clear for any position outside the map. Inline: the fill router reads its shape
    // and pattern maps pixel by pixel.
    bool GetPixel(int x, int y) const { return GetPixelOr(x, y, false); }
    // Set for any position outside the map: a solid border for readers that walk off it
    // (the fill router's shape and pattern maps).
    bool GetPixelSolidBorder(int x, int y) const { return GetPixelOr(x, y, true); }
    bool GetPixelUnchecked(int x, int y) const
    {
        return (m_bits[static_cast<size_t>(y) * m_bytesPerRow + (x >> 3)] & (0x80u >> (x & 7))) != 0;
    }
    void SetPixel(int x, int y) { PlotPixel(x, y, true); }
    void ResetPixel(int x, int y);
    // Reads column x of the row without checking x; empty for a row past the end.
    std::function<unsigned(int)> MakePixelGetter(unsigned row) const;
    void ExtractBitmapData(std::vector<int>& out, int& width, int& height) const;

    // Runs of one row. Refused with std::runtime_error("lineData is too small.") when
    // data holds fewer than (x1 - x0) / 8 + 1 bytes; the map is then unchanged.
    void SetLinePixels(int x0, int x1, int y, bool set);
    void SetLinePixels_Old(int x0, int x1, int y, bool set);
    // Pixel x takes bit (x - x0) of data, counted from the top bit of data[0].
    void SetLinePixelsFromData(int x0, int x1, int y, const std::vector<uint8_t>& data);
    void SetLinePixelsFromData_Old(int x0, int x1, int y, const std::vector<uint8_t>& data);
    void SetLinePixelsFrom01Data_(const std::function<bool()>& next, unsigned y);
    void SetLinePixelsFrom01Data(const int* first, const int* last, unsigned y);

    void DrawParallelLine(int x, int y, int dx, int dy, int initialError, bool set);
    void DrawOnePixelLine(int x0, int y0, int x1, int y1, bool keepEnd, bool set);
    void DrawPolyline(const PointI* points, int count, bool set);
    void DrawPolylineNoGap(const PointI* points, int count, bool set);
    void DrawThickenedLine(int x0, int y0, int x1, int y1, double thickness, bool set);
    void DrawRectangle(int x0, int y0, int x1, int y1, double thickness);
    void DrawFilledRectangle(int x0, int y0, int x1, int y1);
    void DrawEllipse(int x0, int y0, int x1, int y1);
    void DrawFilledEllipse(int x0, int y0, int x1, int y1);
    void DrawFilledPolygon(const PointI* points, int count, EDrawFilledPolygonGapHandling gapHandling, bool set,
                           bool outline);

    // Stored form: width, height, byte count (32-bit little-endian each), the bits.
    // Loading refuses, with std::runtime_error and the map unchanged, a size beyond
    // the int range or a byte count that does not match the size.
    void Serialize(IValueArchiver& archiver);

    friend bool operator==(const BWMap&, const BWMap&) = default;

private:
    bool GetPixelOr(int x, int y, bool outside) const
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return outside;
        const size_t index = static_cast<size_t>(y) * m_bytesPerRow + static_cast<size_t>(x >> 3);
        if (index >= m_bits.size())
            return outside;
        return (m_bits[index] & (0x80u >> (x & 7))) != 0;
    }
    // Inline: the line drawers call it for every pixel.
    void PlotPixel(int x, int y, bool set)
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return;
        const size_t index = static_cast<size_t>(y) * m_bytesPerRow + static_cast<size_t>(x >> 3);
        if (index >= m_bits.size())
            return;
        const uint8_t mask = static_cast<uint8_t>(0x80u >> (x & 7));
        if (set)
            m_bits[index] |= mask;
        else
            m_bits[index] &= static_cast<uint8_t>(~mask);
    }
    void WriteRun(int x0, int x1, int y, const uint8_t* data, size_t dataSize, bool constant, bool set);

    std::vector<uint8_t> m_bits;
    int m_width = 0;
    int m_height = 0;
    int m_bytesPerRow = 0;
    int m_rows = 0;
};

} // namespace QorSoftware::Graphics
