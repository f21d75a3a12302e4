#pragma once
// The machine-screen picture of SHV files: one pixel per millimetre, sixteen values
// per pixel, written two pixels per byte column by column.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace QorSoftware {
class IArchiverStream;
}

namespace QorSoftware::StitchFormats {
class CStitches;
}

namespace QorSoftware::Shv {
using namespace StitchFormats;

int sign(int v);

// The points from (x0, y0) to (x1, y1) by the picture's line rule, in order.
template <class F>
void ForEachLinePoint(int x0, int y0, int x1, int y1, F&& emit)
{
    const int dx = x1 - x0, dy = y1 - y0;
    const int adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const int major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    const int sx = sign(dx), sy = sign(dy);
    int x = x0, y = y0, e = 0;
    for (int i = 0; i <= major; ++i) {
        e += minor;
        if (e >= major && minor != 0) {
            if (xMajor)
                y += sy;
            else
                x += sx;
            e -= major;
        }
        emit(x, y);
        if (xMajor)
            x += sx;
        else
            y += sy;
    }
}

// Where a record ends, and its type: the path ProcessJumps reads.
struct Jump {
    int x;
    int y;
    std::uint8_t type;
};

class CShvImage {
public:
    // Sets the sizes and the clip rectangle (0 to W and 0 to H, both inclusive).
    int Create(int width, int height);
    void ClearScreen();
    void SetPixel(int x, int y, int value);
    int GetPixel(int x, int y) const;
    static int GetMachineColour(unsigned colour);
    void DrawLine(int x0, int y0, int x1, int y1, int value);
    static int GetJumpAngle(int x1, int y1, int x2, int y2, int x3, int y3);
    // The array holds count + 1 entries; the last one stands after the last record.
    static void ProcessJumps(Jump* jumps, int count);
    void DrawImage(CStitches& design);
    // The same in the colour each block shows in once read (by block index; the design's
    // own colour beyond them).
    void DrawImage(CStitches& design, const std::vector<unsigned>& shown);
    // W x ceil(H / 2) bytes.
    bool Write(IArchiverStream& stream) const;
    void AppendTo(std::vector<std::uint8_t>& out) const;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BytesPerRow() const { return m_bytesPerRow; }
    int EndColumn() const { return m_endColumn; }
    int EndRow() const { return m_endRow; }
    // Counted by DrawImage on its walk, for the room the stitch words take: the runs of
    // jumps and the colour changes among the records.
    long JumpRuns() const { return m_jumpRuns; }
    long ColourChanges() const { return m_colourChanges; }

private:
    // One byte per pixel for the clip rectangle (columns 0 to W, rows 0 to H) and a
    // margin of one pixel around it that lines may touch and nothing reads.
    std::vector<std::uint8_t> m_pixels;
    std::size_t m_origin = 0;
    int m_stride = 0;
    int m_width = 0;
    int m_height = 0;
    int m_widthMod8 = 0;
    int m_endColumn = 0;
    int m_endRow = 0;
    int m_bytesPerRow = 0;
    long m_jumpRuns = 0;
    long m_colourChanges = 0;
    int m_clipLeft = 0, m_clipRight = 0, m_clipTop = 0, m_clipBottom = 0;
};

} // namespace QorSoftware::Shv
