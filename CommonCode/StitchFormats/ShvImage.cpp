#include "StitchFormats/ShvImage.h"

#include "Fundamentals/ArchiverStream.h"
#include "StitchFormats/MachinePalettes.h"
#include "StitchFormats/Stitches.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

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
    m_stride = m_width + 3;
    m_origin = m_stride + 1;
    m_clipLeft = 0;
    m_clipRight = m_width;
    m_clipTop = 0;
    m_clipBottom = m_height;
    m_pixels.assign(static_cast<size_t>(m_stride) * static_cast<size_t>(m_height + 3), 0);
    return m_bytesPerRow;
}

void CShvImage::ClearScreen()
{
    std::fill(m_pixels.begin(), m_pixels.end(), 0);
}

void CShvImage::SetPixel(int x, int y, int value)
{
    if (x < m_clipLeft || x > m_clipRight || y < m_clipTop || y > m_clipBottom)
        return;
    m_pixels[m_origin + static_cast<size_t>(y) * static_cast<size_t>(m_stride) + static_cast<size_t>(x)] =
        static_cast<std::uint8_t>(value & 15);
}

int CShvImage::GetPixel(int x, int y) const
{
    if (x < m_clipLeft || x > m_clipRight || y < m_clipTop || y > m_clipBottom)
        return 0;
    return m_pixels[m_origin + static_cast<size_t>(y) * static_cast<size_t>(m_stride) + static_cast<size_t>(x)];
}

int CShvImage::GetMachineColour(unsigned colour)
{
    return kColourTable[StitchFormats::GetClosestBrennToRGB(colour)];
}

void CShvImage::DrawLine(int x0, int y0, int x1, int y1, int value)
{
    // The line rule may step one past the far end on the minor axis: into the margin
    // around the clip rectangle, which nothing reads.
    const bool inside = std::min(x0, x1) >= m_clipLeft && std::max(x0, x1) <= m_clipRight &&
                        std::min(y0, y1) >= m_clipTop && std::max(y0, y1) <= m_clipBottom;
    if (!inside) {
        ForEachLinePoint(x0, y0, x1, y1, [this, value](int x, int y) { SetPixel(x, y, value); });
        return;
    }
    std::uint8_t* const pixels = m_pixels.data() + m_origin;
    const std::ptrdiff_t stride = m_stride;
    const std::uint8_t v = static_cast<std::uint8_t>(value & 15);
    ForEachLinePoint(x0, y0, x1, y1, [pixels, stride, v](int x, int y) { pixels[y * stride + x] = v; });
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

namespace {

// Cosines of the angles a degree and a hundredth either side of a limit, and their
// squares, so the cosine of two legs is compared without a square root.
struct AngleLimit {
    int degrees;
    double cosBelow, cosAbove, below2, above2;
    explicit AngleLimit(int d)
        : degrees(d), cosBelow(std::cos((d - 1.01) * 3.14159265358979 / 180.0)),
          cosAbove(std::cos((d + 1.01) * 3.14159265358979 / 180.0)), below2(cosBelow * cosBelow),
          above2(cosAbove * cosAbove)
    {
    }
};

const AngleLimit kBelow130(130), kBelow131(131), kBelow46(46);

// Whether GetJumpAngle's turn at a point is below limit, from its legs back to the
// point before (u) and on to the point after (v): the rule sees only those. Its turn
// lies within a degree of the true angle between the legs (its 269 against 270), so
// the cosine from the dot product settles all but near ties, which the rule decides.
[[gnu::always_inline]] inline bool TurnBelow(long long ux, long long uy, long long vx, long long vy,
                                             const AngleLimit& limit)
{
    if (vx == 0 && vy == 0) {
        vx = -ux;
        vy = -uy;
    } else if (ux == 0 && uy == 0) {
        ux = -vx;
        uy = -vy;
    }
    // Legs on one line (the pieces of a long move): the rule's turn is 0 one way and
    // within a degree and a rounding of 180 the other.
    if (ux * vy == uy * vx) {
        const long long dot = ux * vx + uy * vy;
        if (dot > 0 && limit.degrees > 0)
            return true;
        if (dot < 0 && limit.degrees < 178)
            return false;
    }
    const double dux = static_cast<double>(ux), duy = static_cast<double>(uy), dvx = static_cast<double>(vx),
                 dvy = static_cast<double>(vy);
    const double uv = (dux * dux + duy * duy) * (dvx * dvx + dvy * dvy);
    if (uv != 0) {
        // dot / sqrt(uv) against each cosine, by sign and square.
        const double dot = dux * dvx + duy * dvy, dot2 = dot * dot;
        const bool overBelow = limit.cosBelow >= 0 ? dot > 0 && dot2 > limit.below2 * uv
                                                   : dot >= 0 || dot2 < limit.below2 * uv;
        if (overBelow)
            return true;
        const bool underAbove = limit.cosAbove >= 0 ? dot < 0 || dot2 < limit.above2 * uv
                                                    : dot < 0 && dot2 > limit.above2 * uv;
        if (underAbove)
            return false;
    }
    return CShvImage::GetJumpAngle(static_cast<int>(ux), static_cast<int>(uy), 0, 0, static_cast<int>(vx),
                                   static_cast<int>(vy)) < limit.degrees;
}

// The first point k from `from` on and before `last` whose turn is below limit, or
// last (at least from) when there is none.
template <class Below>
int FirstBelow(const Below& below, int from, int last, const AngleLimit& limit)
{
    int k = from;
    while (k < last && !below(k, limit))
        ++k;
    return std::max(k, from);
}

// The run of jumps starting at the jump a (2 <= a < n): returns where the next run may
// start, and sets drawnEnd when the jumps a to drawnEnd - 1 are drawn like stitches.
// below(k, limit) tells whether the turn at point k is below limit; firstBelow(from,
// last, limit) finds the first such point as FirstBelow does.
template <class Below, class First>
int JumpRun(const Below& below, const First& firstBelow, int a, int n, int& drawnEnd)
{
    if (below(a, kBelow130) || !below(a - 1, kBelow46))
        return a + 1;
    // The run goes on to the first sharper turn, or to the end.
    const int i = firstBelow(a + 1, n - 1, kBelow131);
    const bool end = i >= n - 1;
    if (!end && i - a <= 3 && below(i, kBelow46))
        drawnEnd = i;
    return i + 1;
}

} // namespace

void CShvImage::ProcessJumps(Jump* j, int n)
{
    const auto below = [j](int k, const AngleLimit& limit) {
        return TurnBelow(static_cast<long long>(j[k - 1].x) - j[k].x, static_cast<long long>(j[k - 1].y) - j[k].y,
                         static_cast<long long>(j[k + 1].x) - j[k].x, static_cast<long long>(j[k + 1].y) - j[k].y,
                         limit);
    };
    int a = 2;
    while (a < n) {
        if (j[a].type != kStitchJump) {
            ++a;
            continue;
        }
        int drawnEnd = a;
        const int next = JumpRun(
            below, [&below](int from, int last, const AngleLimit& limit) { return FirstBelow(below, from, last, limit); },
            a, n, drawnEnd);
        for (int k = a; k < drawnEnd; ++k)
            j[k].type = kStitchNormal;
        a = next;
    }
}

namespace {

// The points of every short line (either move at most Reach pixels) as byte offsets
// from its first point, padded to a fixed count with its last point: drawing one is a
// fixed run of stores, setting the last point again where the line is shorter.
template <int Reach>
struct ShortLines {
    static constexpr int kSide = 2 * Reach + 1;
    static constexpr int kPoints = Reach + 1;
    struct Line {
        std::int32_t offsets[kPoints];
    };
    Line lines[kSide * kSide];

    explicit ShortLines(std::ptrdiff_t stride)
    {
        for (int dy = -Reach; dy <= Reach; ++dy)
            for (int dx = -Reach; dx <= Reach; ++dx) {
                Line& l = lines[(dy + Reach) * kSide + dx + Reach];
                int k = 0;
                ForEachLinePoint(0, 0, dx, dy,
                                 [&](int x, int y) { l.offsets[k++] = static_cast<std::int32_t>(y * stride + x); });
                for (; k < kPoints; ++k)
                    l.offsets[k] = l.offsets[k - 1];
            }
    }

    // Draws the line of move (mx, my), both within Reach, from the pixel at first; both
    // ends lie inside the clip rectangle, so every point lies inside its margin.
    [[gnu::always_inline]] void Draw(std::uint8_t* first, int mx, int my, std::uint8_t v) const
    {
        const Line& l = lines[(my + Reach) * kSide + mx + Reach];
#pragma GCC unroll 8
        for (int k = 0; k < kPoints; ++k)
            first[l.offsets[k]] = v;
    }
};

// The run of jumps at a, out of the drawing loop: where the next run may start.
// The turns come from the records' moves: the leg back from point k is the reverse of
// its record's move, the leg on is the next record's (none after the last).
[[gnu::noinline]] int NextRun(const CStitch* records, int n, int a, int& drawnEnd)
{
    const auto below = [records, n](int k, const AngleLimit& limit) {
        const CStitch back = records[k];
        const CStitch on = k + 1 < n ? records[k + 1] : CStitch{kStitchEnd, 0, 0};
        return TurnBelow(-back.dx, -back.dy, on.dx, on.dy, limit);
    };
    // Equal moves one after the other (a long move's pieces) run straight on: no limit
    // below 178 degrees is met there, so the walk passes them on two bytes.
    const auto firstBelow = [records](int from, int last, const AngleLimit& limit) {
        int k = from;
        for (; k < last; ++k) {
            const CStitch back = records[k], on = records[k + 1];
            if (on.dx == back.dx && on.dy == back.dy && (back.dx != 0 || back.dy != 0) && limit.degrees < 178)
                continue;
            if (TurnBelow(-back.dx, -back.dy, on.dx, on.dy, limit))
                break;
        }
        return std::max(k, from);
    };
    return JumpRun(below, firstBelow, a, n, drawnEnd);
}

// The pixel of a position: (v + 5) / 10, by the cheaper unsigned division where it
// gives the same.
inline int Tenth(int v)
{
    return v >= -5 ? static_cast<int>(static_cast<unsigned>(v + 5) / 10u) : (v + 5) / 10;
}

} // namespace

void CShvImage::DrawImage(CStitches& design)
{
    DrawImage(design, design.Colours());
}

void CShvImage::DrawImage(CStitches& design, const std::vector<unsigned>& shown)
{
    const auto colourOf = [&](int k) {
        return static_cast<size_t>(k) < shown.size() ? shown[static_cast<size_t>(k)] : design.GetColour(k);
    };
    Create((design.GetDesignWidth() + 9) / 10, (design.GetDesignHeight() + 9) / 10);
    const int n = static_cast<int>(design.GetCount());
    const int ox = std::abs(design.GetMinX()), oy = std::abs(design.GetMinY());
    const CStitch* const records = design.Records();
    // Most stitches are a few pixels long, and neighbouring ones alike: the shorter
    // table writes fewer bytes for them.
    const ShortLines<4> shortLines(m_stride);
    const ShortLines<7> longerLines(m_stride);
    // Held in locals: the pixel stores could otherwise alias them.
    std::uint8_t* const pixels = m_pixels.data() + m_origin;
    const std::ptrdiff_t stride = m_stride;
    const unsigned right = static_cast<unsigned>(m_clipRight), bottom = static_cast<unsigned>(m_clipBottom);
    int value = GetMachineColour(colourOf(0));
    std::uint8_t v = static_cast<std::uint8_t>(value & 15);
    int x = ox, y = oy;
    int px = Tenth(ox), py = Tenth(oy);
    bool wasInside = static_cast<unsigned>(px) <= right && static_cast<unsigned>(py) <= bottom;
    const CStitches::Measures& extents = design.Measure();
    const bool allInside = ox + extents.minX >= -5 && (ox + extents.maxX + 5) / 10 <= right &&
                           oy + extents.minY >= -5 && (oy + extents.maxY + 5) / 10 <= bottom;
    int u = 1;
    // Draws the line from the last point to (qx, qy).
    const auto line = [&](int qx, int qy, bool inside) {
        const int mx = qx - px, my = qy - py;
        if (inside && wasInside) {
            if (static_cast<unsigned>(mx + 4) <= 8 && static_cast<unsigned>(my + 4) <= 8) {
                shortLines.Draw(pixels + py * stride + px, mx, my, v);
                return;
            }
            if (static_cast<unsigned>(mx + 7) <= 14 && static_cast<unsigned>(my + 7) <= 14) {
                longerLines.Draw(pixels + py * stride + px, mx, my, v);
                return;
            }
        }
        DrawLine(px, py, qx, qy, value);
    };
    // The jump runs as ProcessJumps finds them, decided as the walk reaches them.
    int nextRun = 2, drawnEnd = 0;
    long jumpRuns = 0, colourChanges = 0;
    for (int i = 0; i < n;) {
        if (records[i].type == kStitchNormal && allInside && wasInside) {
            // A needle point is drawn whatever run it stands in, and no run starts on
            // one: a run of them goes through without the jump rule. Every position lies
            // inside the picture: clamping changes none, and would keep a wrong measure
            // from writing outside it.
            do {
                const CStitch r = records[i];
                x += r.dx;
                y += r.dy;
                const int qx = static_cast<int>(std::min(static_cast<unsigned>(x + 5) / 10u, right));
                const int qy = static_cast<int>(std::min(static_cast<unsigned>(y + 5) / 10u, bottom));
                const int mx = qx - px, my = qy - py;
                if (static_cast<unsigned>(mx + 4) <= 8 && static_cast<unsigned>(my + 4) <= 8)
                    shortLines.Draw(pixels + py * stride + px, mx, my, v);
                else if (static_cast<unsigned>(mx + 7) <= 14 && static_cast<unsigned>(my + 7) <= 14)
                    longerLines.Draw(pixels + py * stride + px, mx, my, v);
                else
                    DrawLine(px, py, qx, qy, value);
                px = qx;
                py = qy;
            } while (++i < n && records[i].type == kStitchNormal);
            nextRun = std::max(nextRun, i);
            continue;
        }
        if (records[i].type == kStitchNormal) {
            do {
                const CStitch r = records[i];
                x += r.dx;
                y += r.dy;
                const int qx = Tenth(x), qy = Tenth(y);
                const bool inside = static_cast<unsigned>(qx) <= right && static_cast<unsigned>(qy) <= bottom;
                line(qx, qy, inside);
                px = qx;
                py = qy;
                wasInside = inside;
            } while (++i < n && records[i].type == kStitchNormal);
            nextRun = std::max(nextRun, i);
            continue;
        }
        const CStitch r = records[i];
        x += r.dx;
        y += r.dy;
        jumpRuns += r.type == kStitchJump && (i == 0 || records[i - 1].type != kStitchJump);
        colourChanges += r.type == kStitchColour;
        if (i == nextRun)
            nextRun = r.type == kStitchJump ? NextRun(records, n, i, drawnEnd) : i + 1;
        // Every record of a run drawn like stitches counts as a stitch, a colour change too.
        const bool inRun = i < drawnEnd;
        if (r.type == kStitchJump && !inRun) {
            // The jumps after it, up to where the next run may start, only move.
            const int last = std::min(n, nextRun) - 1;
            while (i < last && records[i + 1].type == kStitchJump) {
                ++i;
                x += records[i].dx;
                y += records[i].dy;
            }
        }
        const int qx = Tenth(x), qy = Tenth(y);
        const bool inside = static_cast<unsigned>(qx) <= right && static_cast<unsigned>(qy) <= bottom;
        if (r.type == kStitchColour && !inRun) {
            value = GetMachineColour(colourOf(u++));
            v = static_cast<std::uint8_t>(value & 15);
        }
        if (r.type != kStitchJump || inRun)
            line(qx, qy, inside);
        px = qx;
        py = qy;
        wasInside = inside;
        ++i;
    }
    m_jumpRuns = jumpRuns;
    m_colourChanges = colourChanges;
    m_endColumn = n > 0 ? (x + 5) / 10 : 0;
    m_endRow = n > 0 ? (y + 5) / 10 : 0;
}

void CShvImage::AppendTo(std::vector<std::uint8_t>& out) const
{
    const size_t rows = static_cast<size_t>(m_height + 1) / 2;
    const size_t stride = static_cast<size_t>(m_stride);
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(m_width) * rows);
    std::uint8_t* o = out.data() + at;
    // Row H is inside the clip rectangle: an odd height ends on it.
    for (int x = 0; x < m_width; ++x)
        for (size_t k = 0; k < rows; ++k) {
            const std::uint8_t* p = m_pixels.data() + m_origin + 2 * k * stride + static_cast<size_t>(x);
            *o++ = static_cast<std::uint8_t>(p[0] * 16 + p[stride]);
        }
}

bool CShvImage::Write(IArchiverStream& stream) const
{
    std::vector<std::uint8_t> bytes;
    AppendTo(bytes);
    return bytes.empty() || stream.Write(bytes.data(), bytes.size()) == bytes.size();
}

} // namespace QorSoftware::Shv
