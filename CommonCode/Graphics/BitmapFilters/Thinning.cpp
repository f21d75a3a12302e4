/*
 * Thins lines of one colour by peeling their pixels from four sides in turn. MarkPass flags
 * removable pixels without touching colours, so its tests all see the same picture, and SSPurge
 * then recolours them. SStripping repeats this round until a direction finds nothing to remove.
 */
#include "Graphics/BitmapFilters/IpBmp.h"

namespace QorSoftware::Graphics {

namespace {
// Must equal the value given to SetAllMarkFlags; marks themselves are 0 to 3.
constexpr uint8_t kUnmarked = 255;
// Where a removed pixel takes its colour from, by mark.
constexpr int kFromX[4] = {0, -1, 0, 1};
constexpr int kFromY[4] = {-1, 0, 1, 0};
} // namespace

void CIpBmp::SThin(uint32_t colour)
{
    m_thinColour = CMyRGB(colour);
    SStripping();
}

// Matches an upper edge: object here and below, none above. The next three do the same for the
// left, lower and right edges.
bool CIpBmp::SSM1(int x, int y) const { return IsObject(x, y) && IsObject(x, y + 1) && !IsObject(x, y - 1); }
bool CIpBmp::SSM2(int x, int y) const { return IsObject(x, y) && IsObject(x + 1, y) && !IsObject(x - 1, y); }
bool CIpBmp::SSM3(int x, int y) const { return IsObject(x, y) && IsObject(x, y - 1) && !IsObject(x, y + 1); }
bool CIpBmp::SSM4(int x, int y) const { return IsObject(x, y) && IsObject(x - 1, y) && !IsObject(x + 1, y); }

int CIpBmp::Neighbours(int x, int y) const
{
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            n += IsObject(x + dx, y + dy);
    // The loop counts the centre too, which callers have already found to be object.
    return n - 1;
}

// Counts the steps from object to non-object around the ring. One means the neighbours form a
// single run, so removal does not break the line; a pixel with object just left and right gives 2
// and stays.
int CIpBmp::SSConectivity(int x, int y) const
{
    static constexpr int nx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static constexpr int ny[8] = {0, -1, -1, -1, 0, 1, 1, 1};
    bool object[8];
    for (int k = 0; k < 8; ++k)
        object[k] = IsObject(x + nx[k], y + ny[k]);
    int c = 0;
    for (int k = 0; k < 8; ++k)
        c += object[k] && !object[(k + 1) % 8];
    return c;
}

void CIpBmp::MarkPass(int mark, int y0, int y1, int x0, int x1)
{
    const int sy = y0 <= y1 ? 1 : -1, sx = x0 <= x1 ? 1 : -1;
    if (m_W < 7 || m_H < 7)
        return;
    // Both ends are included, and the direction follows from their order.
    for (int y = y0; y != y1 + sy; y += sy)
        for (int x = x0; x != x1 + sx; x += sx) {
            const bool match = mark == 0 ? SSM1(x, y) : mark == 1 ? SSM2(x, y) : mark == 2 ? SSM3(x, y) : SSM4(x, y);
            // At least two neighbours are required so that line ends, which have one, are not
            // eaten away.
            if (match && Neighbours(x, y) >= 2 && SSConectivity(x, y) == 1)
                m_map[static_cast<size_t>(y) * m_W + x].flag = static_cast<uint8_t>(mark);
        }
}

// Gives each marked pixel the colour of the non-object neighbour on the side it was peeled from,
// and returns true if nothing was marked.
bool CIpBmp::SSPurge()
{
    bool any = false;
    for (int y = 0; y < m_H; ++y)
        for (int x = 0; x < m_W; ++x) {
            CMyRGB& p = m_map[static_cast<size_t>(y) * m_W + x];
            if (p.flag == kUnmarked)
                continue;
            const int fx = x + kFromX[p.flag & 3], fy = y + kFromY[p.flag & 3];
            if (Inside(fx, fy)) {
                const CMyRGB from = At(fx, fy);
                p.red = from.red;
                p.green = from.green;
                p.blue = from.blue;
            }
            p.flag = kUnmarked;
            any = true;
        }
    return !any;
}

void CIpBmp::SStripping()
{
    const int W = m_W, H = m_H;
    // Every purge that finds marks lowers the number of object pixels, so the loop ends.
    for (;;) {
        bool idle = false;
        MarkPass(0, 3, H - 4, 3, W - 4);
        idle = SSPurge() || idle;
        MarkPass(1, H - 3, 3, 3, W - 4);
        idle = SSPurge() || idle;
        MarkPass(2, H - 3, 3, W - 3, 3);
        idle = SSPurge() || idle;
        MarkPass(3, 3, H - 4, W - 3, 3);
        idle = SSPurge() || idle;
        if (idle)
            return;
    }
}

} // namespace QorSoftware::Graphics
