#include "StitchFormats/PecThumbnails.h"

#include "Graphics/BWMap.h"
#include "Maths/Rounding.h"
#include "StitchFormats/ReadWriteBase.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <type_traits>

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

namespace {

// The rows of the short-line canvas: a power of two at least 4 wider than the picture,
// so that a pixel and the move to another one pack into single numbers.
int CanvasShift(int W)
{
    return std::bit_width(static_cast<unsigned>(std::max(W, 0)) + 3u);
}

// How design positions map onto the pixels of a framed W x H thumbnail; the same for
// every colour block of a design.
class CardPixels {
public:
    CardPixels(int W, int H, int minX, int minY, int maxX, int maxY, const int* areaWidthMm, const int* areaHeightMm)
    {
        const bool area = areaWidthMm != nullptr && areaHeightMm != nullptr;
        const double dw = area ? 10.0 * *areaWidthMm : static_cast<double>(maxX - minX);
        const double dh = area ? 10.0 * *areaHeightMm : static_cast<double>(maxY - minY);
        int aw = W - 9, ah = H - 7;
        // An empty extent gives infinite or undefined ratios; the saturating truncation
        // keeps them defined.
        if (dw / dh > static_cast<double>(aw) / ah)
            ah = Maths::TruncateToInt(aw * dh / dw);
        else
            aw = Maths::TruncateToInt(ah * dw / dh);
        if (ah % 2 != 0)
            --ah;
        if (aw % 2 != 0)
            --aw;
        m_offX = (W - aw) / 2 - 1;
        m_offY = (H - ah) / 2 - 1;
        m_sx = aw / dw;
        m_sy = ah / dh;
        m_left = area ? -5.0 * *areaWidthMm : minX;
        m_top = area ? 5.0 * *areaHeightMm : maxY;
        m_columns = AxisPixels(minX, maxX, [this](int v) { return PixelX(v); });
        m_rows = AxisPixels(minY, maxY, [this](int v) { return PixelY(v); });
        const auto within = [](const AxisPixels& a, int n) {
            return a.Size() > 0 && std::all_of(a.Table(), a.Table() + a.Size(), [n](int p) { return p >= 0 && p < n; });
        };
        m_inside = within(m_columns, W) && within(m_rows, H);
        if (m_inside) {
            const int shift = CanvasShift(W);
            m_packedRows.resize(m_rows.Size());
            for (size_t k = 0; k < m_rows.Size(); ++k)
                m_packedRows[k] = static_cast<unsigned>(m_rows.Table()[k]) << shift;
        }
    }
    // Whether every tabled position lies in the picture; then PackedRows holds the
    // rows' pixels shifted as the canvas packs them.
    bool Inside() const { return m_inside; }
    const unsigned* PackedRows() const { return m_packedRows.data(); }
    // The tables of the positions within the extents, and the pixel of any position.
    const AxisPixels& Columns() const { return m_columns; }
    const AxisPixels& Rows() const { return m_rows; }
    int PixelX(int vx) const { return Offset(Maths::TruncateToInt((vx - m_left) * m_sx + 0.5), m_offX); }
    int PixelY(int vy) const { return Offset(Maths::TruncateToInt((m_top - vy) * m_sy + 0.5), m_offY); }

private:
    // A saturated pixel (an empty extent scales by infinity) wraps as the machine adds.
    static int Offset(int pixel, int offset)
    {
        return static_cast<int>(static_cast<unsigned>(pixel) + static_cast<unsigned>(offset));
    }
    int m_offX = 0, m_offY = 0;
    double m_sx = 0, m_sy = 0, m_left = 0, m_top = 0;
    AxisPixels m_columns{0, -1, [](int) { return 0; }}, m_rows{0, -1, [](int) { return 0; }};
    bool m_inside = false;
    std::vector<unsigned> m_packedRows;
};

// Lines reaching at most this far along each axis are drawn from a table.
constexpr int kShortReach = 3;
constexpr int kShortSpan = 2 * kShortReach + 1;
static_assert(kShortSpan * kShortSpan <= 64, "one bit per short line end");

// The pixels a short line sets, as offsets from its start: every pixel but its end (a
// line to its own start sets that one), wherever it starts. Taken from the map's line
// drawing itself; unused places repeat the start.
struct ShortLinePixels {
    std::array<std::array<std::pair<int, int>, kShortReach>, kShortSpan * kShortSpan> offsets{};
};

const ShortLinePixels& ShortLines()
{
    static const ShortLinePixels table = [] {
        ShortLinePixels t;
        for (int dy = -kShortReach; dy <= kShortReach; ++dy)
            for (int dx = -kShortReach; dx <= kShortReach; ++dx) {
                Graphics::BWMap m(kShortSpan, kShortSpan);
                m.DrawOnePixelLine(kShortReach, kShortReach, kShortReach + dx, kShortReach + dy, true, true);
                auto& slot = t.offsets[static_cast<size_t>((dy + kShortReach) * kShortSpan + dx + kShortReach)];
                size_t n = 0;
                for (int py = 0; py < kShortSpan; ++py)
                    for (int px = 0; px < kShortSpan; ++px)
                        if (m.GetPixelUnchecked(px, py) && n < slot.size())
                            slot[n++] = {px - kShortReach, py - kShortReach};
            }
        return t;
    }();
    return table;
}

// The short lines of one picture: per start pixel, one bit per offset to the end. The
// pixels are set at the end (the lines only set pixels, so the order of drawing does
// not matter): a large design draws the same few lines over and over.
class ShortLineCanvas {
public:
    ShortLineCanvas(int W, int H)
        : m_w(static_cast<unsigned>(std::max(W, 0))), m_h(static_cast<unsigned>(std::max(H, 0))),
          m_shift(static_cast<unsigned>(CanvasShift(W))), m_lines(static_cast<size_t>(m_h) << m_shift, 0)
    {
    }
    void Clear() { std::fill(m_lines.begin(), m_lines.end(), 0); }
    // What the walk keeps in registers; the line bits of pixel (x, y) are at
    // lines[(y << shift) + x].
    struct Raw {
        std::uint64_t* lines;
        unsigned w, h, shift;
    };
    Raw GetRaw() { return Raw{m_lines.data(), m_w, m_h, m_shift}; }
    // Sets the drawn pixels in rows of bytesPerRow bytes, most significant bit leftmost.
    void AddTo(std::uint8_t* bits, int bytesPerRow) const
    {
        const auto& table = ShortLines();
        for (unsigned py = 0; py < m_h; ++py)
            for (unsigned px = 0; px < m_w; ++px)
                for (std::uint64_t m = m_lines[(static_cast<size_t>(py) << m_shift) + px]; m != 0; m &= m - 1) {
                    const auto& line = table.offsets[static_cast<size_t>(std::countr_zero(m))];
                    for (const auto& [dx, dy] : line) {
                        const unsigned x = px + static_cast<unsigned>(dx), y = py + static_cast<unsigned>(dy);
                        if (x < m_w && y < m_h)
                            bits[static_cast<size_t>(y) * static_cast<size_t>(bytesPerRow) + (x >> 3)] |=
                                static_cast<std::uint8_t>(0x80u >> (x & 7));
                    }
                }
    }

private:
    unsigned m_w, m_h, m_shift;
    std::vector<std::uint64_t> m_lines;
};

void DrawFrame(Graphics::BWMap& map, int W, int H)
{
    const int frame[9][2] = {{1, 4},         {4, 1},         {W - 5, 1}, {W - 2, 4}, {W - 2, H - 5},
                             {W - 5, H - 2}, {4, H - 2},     {1, H - 5}, {1, 4}};
    for (int i = 0; i < 8; ++i)
        map.DrawOnePixelLine(frame[i][0], frame[i][1], frame[i + 1][0], frame[i + 1][1], true, true);
}

// The lines of the walks below: short ones starting in the picture into the canvas,
// others into the map, each drawn once while it comes again.
class LinePen {
public:
    LinePen(Graphics::BWMap& map, const ShortLineCanvas::Raw& canvas) : m_map(map), m_canvas(canvas) {}
    void Line(int x0, int y0, int x1, int y1)
    {
        const unsigned ox = static_cast<unsigned>(x1) - static_cast<unsigned>(x0) + kShortReach;
        const unsigned oy = static_cast<unsigned>(y1) - static_cast<unsigned>(y0) + kShortReach;
        if (static_cast<unsigned>(x0) < m_canvas.w && static_cast<unsigned>(y0) < m_canvas.h && ox < kShortSpan &&
            oy < kShortSpan)
            m_canvas.lines[(static_cast<size_t>(y0) << m_canvas.shift) + static_cast<unsigned>(x0)] |=
                std::uint64_t{1} << (oy * kShortSpan + ox);
        else
            LongLine(x0, y0, x1, y1);
    }
    void LongLine(int x0, int y0, int x1, int y1)
    {
        if (!m_drawn)
            m_drawn.emplace();
        if (m_drawn->IsNew(x0, y0, x1, y1))
            m_map.DrawOnePixelLine(x0, y0, x1, y1, true, true);
    }

private:
    Graphics::BWMap& m_map;
    ShortLineCanvas::Raw m_canvas;
    std::optional<DrawnLines> m_drawn;
};

// The bit of each short line in a canvas of rows 1 << Shift wide, by the move between
// its packed pixels plus the bias; at least 64 for a move that is not short.
template <unsigned Shift>
struct ShortEnds {
    static constexpr unsigned kBias = (unsigned{kShortReach} << Shift) + kShortReach;
    static constexpr unsigned kSize = unsigned{kShortSpan} << Shift;
    static constexpr std::array<std::uint8_t, kSize> kBits = [] {
        std::array<std::uint8_t, kSize> bits{};
        for (unsigned u = 0; u < kSize; ++u) {
            const unsigned dx = u & ((1u << Shift) - 1);
            bits[u] = static_cast<std::uint8_t>(dx < kShortSpan ? (u >> Shift) * kShortSpan + dx : 0xFF);
        }
        return bits;
    }();
    // The same as one-bit masks, zero for a move that is not short.
    static constexpr std::array<std::uint64_t, kSize> kMasks = [] {
        std::array<std::uint64_t, kSize> masks{};
        for (unsigned u = 0; u < kSize; ++u)
            masks[u] = kBits[u] < 64 ? std::uint64_t{1} << kBits[u] : 0;
        return masks;
    }();
};

// The records from i on while their positions stay in the tables and their lines are
// short, every one tabled and in the picture (so each pixel packs as (y << Shift) + x
// into pl); returns where it stopped. With StopAtColour a colour change after the
// first record ends the walk. Out of line, with pointers: the loop's values stay in
// registers.
template <unsigned Shift, bool StopAtColour>
[[gnu::noinline]] int DrawTabled(const CStitch* r, int i, int first, int end, const int* colT, std::size_t colN,
                                 const unsigned* rowP, std::size_t rowN, std::uint64_t* lines, unsigned& xRef,
                                 unsigned& yRef, unsigned& plRef)
{
    using Ends = ShortEnds<Shift>;
    static_assert(Ends::kMasks[Ends::kSize - 1] == 0, "the last place stands for every longer line");
    const CStitch* p = r + i;
    const CStitch* const e = r + end;
    const CStitch* const f = r + first;
    unsigned xr = xRef, yr = yRef, pl = plRef;
    for (; p != e; ++p) {
        const CStitch s = *p;
        const unsigned nxr = xr + static_cast<unsigned>(static_cast<int>(s.dx));
        const unsigned nyr = yr + static_cast<unsigned>(static_cast<int>(s.dy));
        if (nxr >= colN || nyr >= rowN)
            break;
        const unsigned pn = static_cast<unsigned>(colT[nxr]) + rowP[nyr];
        if (s.type == kStitchNormal) {
            const std::uint64_t mask = Ends::kMasks[std::min(pn - pl + Ends::kBias, Ends::kSize - 1)];
            if (mask == 0)
                break;
            lines[pl] |= mask;
        } else if (s.type == kStitchJump) {
            // A long move comes as a run of jumps: only where it ends is looked up.
            const CStitch* q = p + 1;
            unsigned jxr = nxr, jyr = nyr;
            for (; q != e && q->type == kStitchJump; ++q) {
                const unsigned kx = jxr + static_cast<unsigned>(static_cast<int>(q->dx));
                const unsigned ky = jyr + static_cast<unsigned>(static_cast<int>(q->dy));
                if (kx >= colN || ky >= rowN)
                    break;
                jxr = kx;
                jyr = ky;
            }
            p = q - 1;
            xr = jxr;
            yr = jyr;
            pl = static_cast<unsigned>(colT[xr]) + rowP[yr];
            continue;
        } else if (StopAtColour && s.type == kStitchColour && p != f) {
            break;
        }
        xr = nxr;
        yr = nyr;
        pl = pn;
    }
    xRef = xr;
    yRef = yr;
    plRef = pl;
    return static_cast<int>(p - r);
}

// Walks records [first, end) from design position (x, y), as RecordPen draws them, and
// returns where it stopped: with StopAtColour at the first colour change after first.
// Positions are kept relative to the tables' first coordinates (modulo 2^32), so that
// the loop's values fit in registers.
template <bool DrawAfterJump, bool StopAtColour, class Records>
int DrawRecords(const Records& recs, int first, int end, const CardPixels& pixels, Graphics::BWMap& map,
                ShortLineCanvas& canvas, int& xRef, int& yRef)
{
    const Records r = recs;
    const int* const colT = pixels.Columns().Table();
    const std::size_t colN = pixels.Columns().Size();
    const unsigned colLo = static_cast<unsigned>(pixels.Columns().Low());
    const int* const rowT = pixels.Rows().Table();
    const std::size_t rowN = pixels.Rows().Size();
    const unsigned rowLo = static_cast<unsigned>(pixels.Rows().Low());
    const ShortLineCanvas::Raw c = canvas.GetRaw();
    LinePen pen(map, c);
    unsigned xr = static_cast<unsigned>(xRef) - colLo, yr = static_cast<unsigned>(yRef) - rowLo;
    const auto pixelX = [&](unsigned v) {
        return v < colN ? colT[v] : pixels.PixelX(static_cast<int>(v + colLo));
    };
    const auto pixelY = [&](unsigned v) {
        return v < rowN ? rowT[v] : pixels.PixelY(static_cast<int>(v + rowLo));
    };
    const auto stops = [first](int i, const CStitch& s) { return StopAtColour && s.type == kStitchColour && i != first; };
    int i = first;
    // The thumbnails' widths (48 and 88 pixels) with every tabled position in the
    // picture: the walk through the tables, each record leaving them or drawing a
    // longer line the general way.
    if (std::is_pointer_v<Records> && DrawAfterJump && pixels.Inside() && (c.shift == 6 || c.shift == 7)) {
        const unsigned* const rowP = pixels.PackedRows();
        bool tabled = xr < colN && yr < rowN;
        unsigned pl = tabled ? static_cast<unsigned>(colT[xr]) + rowP[yr] : 0;
        while (i < end) {
            if (tabled) {
                if constexpr (std::is_pointer_v<Records>)
                    i = c.shift == 6
                            ? DrawTabled<6, StopAtColour>(r, i, first, end, colT, colN, rowP, rowN, c.lines, xr, yr, pl)
                            : DrawTabled<7, StopAtColour>(r, i, first, end, colT, colN, rowP, rowN, c.lines, xr, yr, pl);
                if (i >= end)
                    break;
            }
            const CStitch s = r[static_cast<size_t>(i)];
            if (stops(i, s))
                break;
            const int lx = pixelX(xr), ly = pixelY(yr);
            xr += static_cast<unsigned>(static_cast<int>(s.dx));
            yr += static_cast<unsigned>(static_cast<int>(s.dy));
            if (s.type == kStitchNormal)
                pen.Line(lx, ly, pixelX(xr), pixelY(yr));
            tabled = xr < colN && yr < rowN;
            pl = tabled ? static_cast<unsigned>(colT[xr]) + rowP[yr] : 0;
            ++i;
        }
    } else {
        int lx = pixelX(xr), ly = pixelY(yr);
        bool afterJump = false;
        for (; i < end; ++i) {
            const CStitch s = r[static_cast<size_t>(i)];
            if (stops(i, s))
                break;
            xr += static_cast<unsigned>(static_cast<int>(s.dx));
            yr += static_cast<unsigned>(static_cast<int>(s.dy));
            const int nx = pixelX(xr), ny = pixelY(yr);
            if (s.type == kStitchNormal) {
                if (DrawAfterJump || !afterJump)
                    pen.Line(lx, ly, nx, ny);
                afterJump = false;
            } else if (s.type == kStitchJump) {
                afterJump = true;
            }
            lx = nx;
            ly = ny;
        }
    }
    xRef = static_cast<int>(xr + colLo);
    yRef = static_cast<int>(yr + rowLo);
    return i;
}

template <class Records>
void DrawRecords(const Records& recs, int first, int end, bool drawAfterJump, const CardPixels& pixels,
                 Graphics::BWMap& map, ShortLineCanvas& canvas, int& x, int& y)
{
    if (drawAfterJump)
        DrawRecords<true, false>(recs, first, end, pixels, map, canvas, x, y);
    else
        DrawRecords<false, false>(recs, first, end, pixels, map, canvas, x, y);
}

// Records read with the design's own check, for ranges beyond its records.
template <class Design>
struct CheckedRecords {
    Design& design;
    CStitch operator[](size_t i) const { return PecDesignAccess<Design>::At(design, static_cast<int>(i)); }
};

} // namespace

template <class Design>
void MakeCardBmp(Design& design, int rows, int bytesPerRow, int first, int end, int x, int y, int* endX, int* endY,
                 bool drawAll, std::uint8_t* dest, const int* areaWidthMm, const int* areaHeightMm)
{
    using A = PecDesignAccess<Design>;
    const int W = 8 * bytesPerRow, H = rows;
    Graphics::BWMap map(W, H);
    DrawFrame(map, W, H);
    ShortLineCanvas canvas(W, H);
    if (first < end) {
        int minX, minY, maxX, maxY;
        A::Extents(design, minX, minY, maxX, maxY);
        const CardPixels pixels(W, H, minX, minY, maxX, maxY, areaWidthMm, areaHeightMm);
        if (first >= 0 && end <= A::Count(design))
            DrawRecords(RecordsOf(design), first, end, drawAll, pixels, map, canvas, x, y);
        else
            DrawRecords(CheckedRecords<Design>{design}, first, end, drawAll, pixels, map, canvas, x, y);
    }
    if (endX)
        *endX = x;
    if (endY)
        *endY = y;
    const std::vector<std::uint8_t>& bits = map.GetBits();
    std::memcpy(dest, bits.data(), static_cast<std::size_t>(rows) * static_cast<std::size_t>(bytesPerRow));
    canvas.AddTo(dest, bytesPerRow);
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
    // Every block in one walk over the records, with one mapping onto the pixels.
    const int W = 8 * bytesPerRow, H = rows;
    int minX, minY, maxX, maxY;
    A::Extents(design, minX, minY, maxX, maxY);
    const CardPixels pixels(W, H, minX, minY, maxX, maxY, areaWidthMm, areaHeightMm);
    ShortLineCanvas canvas(W, H);
    const auto recs = RecordsOf(design);
    int start = 0;
    for (;;) {
        Graphics::BWMap map(W, H);
        DrawFrame(map, W, H);
        canvas.Clear();
        // The block: up to the next colour change.
        const int stop = DrawRecords<true, true>(recs, start, count, pixels, map, canvas, x, y);
        std::memcpy(block.data(), map.GetBits().data(), size);
        canvas.AddTo(block.data(), bytesPerRow);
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
