#include "StitchFormats/ShvImage.h"

#include "Fundamentals/ArchiverStream.h"
#include "StitchFormats/MachinePalettes.h"
#include "StitchFormats/Stitches.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace QorSoftware::Shv {
using namespace StitchFormats;

namespace {
// Pixel value of each Brennmark palette entry.
constexpr int kColourTable[NumBrennCols] = {1, 3, 6,  7,  8, 9, 10, 4,  6,  11, 13, 15, 2, 3, 5,
                                            15, 13, 8, 8, 12, 9, 1, 10, 11, 12, 13, 14, 15, 11};
} // namespace

int sign(int v)
{
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

int CShvImage::Create(int width, int height)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_widthMod8 = m_width % 8;
    m_bytesPerRow = (m_width + 7) / 8;
    m_bytesPerRow += m_bytesPerRow % 2;
    m_stride = (m_width + 1 + 7) / 8;
    m_clipLeft = 0;
    m_clipRight = m_width;
    m_clipTop = 0;
    m_clipBottom = m_height;
    for (auto& plane : m_planes)
        plane.assign(static_cast<size_t>(m_stride) * static_cast<size_t>(m_height + 1), 0);
    return m_bytesPerRow;
}

void CShvImage::ClearScreen()
{
    for (auto& plane : m_planes)
        std::fill(plane.begin(), plane.end(), 0);
}

// The four planes as plain pointers, with the clip and the row stride: what setting a
// pixel needs, held where the byte stores cannot make it be read again.
struct CShvImage::PlaneView {
    std::uint8_t* planes[4];
    std::size_t stride;
    int left, right, top, bottom;

    void Set(int x, int y, int value) const
    {
        if (x < left || x > right || y < top || y > bottom)
            return;
        const size_t at = static_cast<size_t>(y) * stride + static_cast<size_t>(x / 8);
        const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
        const std::uint8_t keep = static_cast<std::uint8_t>(~bit);
        // Plane 0 holds the value's bit 8, plane 3 its bit 1.
        planes[0][at] = static_cast<std::uint8_t>((planes[0][at] & keep) | ((value & 8) ? bit : 0));
        planes[1][at] = static_cast<std::uint8_t>((planes[1][at] & keep) | ((value & 4) ? bit : 0));
        planes[2][at] = static_cast<std::uint8_t>((planes[2][at] & keep) | ((value & 2) ? bit : 0));
        planes[3][at] = static_cast<std::uint8_t>((planes[3][at] & keep) | ((value & 1) ? bit : 0));
    }
};

CShvImage::PlaneView CShvImage::View()
{
    return PlaneView{{m_planes[0].data(), m_planes[1].data(), m_planes[2].data(), m_planes[3].data()},
                     static_cast<std::size_t>(m_stride),
                     m_clipLeft,
                     m_clipRight,
                     m_clipTop,
                     m_clipBottom};
}

void CShvImage::SetPixel(int x, int y, int value)
{
    View().Set(x, y, value);
}

int CShvImage::GetPixel(int x, int y) const
{
    if (x < m_clipLeft || x > m_clipRight || y < m_clipTop || y > m_clipBottom)
        return 0;
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(m_stride) + static_cast<size_t>(x / 8);
    const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
    static const int bits[4] = {8, 4, 2, 1};
    int v = 0;
    for (int p = 0; p < 4; ++p)
        if (m_planes[p][at] & bit)
            v |= bits[p];
    return v;
}

int CShvImage::GetMachineColour(unsigned colour)
{
    return kColourTable[StitchFormats::GetClosestBrennToRGB(colour)];
}

void CShvImage::DrawLine(int x0, int y0, int x1, int y1, int value)
{
    const PlaneView view = View();
    ForEachLinePoint(x0, y0, x1, y1, [view, value](int x, int y) { view.Set(x, y, value); });
}

int CShvImage::GetJumpAngle(int x1, int y1, int x2, int y2, int x3, int y3)
{
    if (x2 == x3 && y2 == y3) {
        x3 = 2 * x2 - x1;
        y3 = 2 * y2 - y1;
    } else if (x1 == x2 && y1 == y2) {
        x1 = 2 * x2 - x3;
        y1 = 2 * y2 - y3;
    }
    double a = std::atan2(static_cast<double>(x1 - x2), static_cast<double>(y1 - y2)) * 180.0 / 3.141592654;
    double b = std::atan2(static_cast<double>(x3 - x2), static_cast<double>(y3 - y2)) * 180.0 / 3.141592654;
    a = a <= 0 ? -90.0 - a : 269.0 - a;
    b = b <= 0 ? -90.0 - b : 269.0 - b;
    double d = b < a ? a - b : a - b + 360.0;
    if (d > 180.0)
        d -= 360.0;
    return std::abs(static_cast<int>(d));
}

void CShvImage::ProcessJumps(Jump* j, int n)
{
    const auto angle = [&](int p, int q, int r) {
        return GetJumpAngle(j[p].x, j[p].y, j[q].x, j[q].y, j[r].x, j[r].y);
    };
    int a = 2;
    while (a < n) {
        if (j[a].type != kStitchJump || angle(a - 1, a, a + 1) < 130 || angle(a - 2, a - 1, a) > 45) {
            ++a;
            continue;
        }
        int m = 0;
        int t = 0;
        bool end = false;
        for (;; ++m) {
            if (a + m + 1 >= n - 1) {
                end = true;
                break;
            }
            t = angle(a + m, a + m + 1, a + m + 2);
            if (t <= 130)
                break;
        }
        const int i = a + m + 1;
        if (!end && m + 1 <= 3 && t < 46)
            for (int k = a; k <= i - 1; ++k)
                j[k].type = kStitchNormal;
        a = i + 1;
    }
}

void CShvImage::DrawImage(CStitches& design)
{
    Create((design.GetDesignWidth() + 9) / 10, (design.GetDesignHeight() + 9) / 10);
    ClearScreen();
    const int n = static_cast<int>(design.GetCount());
    const int ox = std::abs(design.GetMinX()), oy = std::abs(design.GetMinY());
    std::vector<Jump> jumps(static_cast<size_t>(n) + 1);
    int x = ox, y = oy;
    for (int i = 0; i < n; ++i) {
        const CStitch s = *design.GetStitch(i);
        x += s.dx;
        y += s.dy;
        jumps[i] = Jump{x, y, s.type};
    }
    // What stands after the last record: its position, as an end record.
    jumps[n] = Jump{x, y, kStitchEnd};
    m_endColumn = n > 0 ? (x + 5) / 10 : 0;
    m_endRow = n > 0 ? (y + 5) / 10 : 0;
    ProcessJumps(jumps.data(), n);
    int value = GetMachineColour(design.GetColour(0));
    int px = (ox + 5) / 10, py = (oy + 5) / 10;
    int u = 1;
    for (int i = 0; i < n; ++i) {
        const int qx = (jumps[i].x + 5) / 10, qy = (jumps[i].y + 5) / 10;
        if (jumps[i].type == kStitchColour)
            value = GetMachineColour(design.GetColour(u++));
        if (jumps[i].type != kStitchJump)
            DrawLine(px, py, qx, qy, value);
        px = qx;
        py = qy;
    }
}

void CShvImage::AppendTo(std::vector<std::uint8_t>& out) const
{
    for (int x = 0; x < m_width; ++x)
        for (int k = 0; 2 * k < m_height; ++k)
            out.push_back(static_cast<std::uint8_t>(GetPixel(x, 2 * k) * 16 + GetPixel(x, 2 * k + 1)));
}

bool CShvImage::Write(IArchiverStream& stream) const
{
    std::vector<std::uint8_t> bytes;
    AppendTo(bytes);
    return bytes.empty() || stream.Write(bytes.data(), bytes.size()) == bytes.size();
}

} // namespace QorSoftware::Shv
