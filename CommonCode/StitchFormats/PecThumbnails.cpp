#include "StitchFormats/PecThumbnails.h"

#include "Graphics/BWMap.h"
#include "Maths/Rounding.h"
#include "StitchFormats/ReadWriteBase.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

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
    }
    int X(int vx) const
    {
        return m_columns(vx, [this](int v) { return PixelX(v); });
    }
    int Y(int vy) const
    {
        return m_rows(vy, [this](int v) { return PixelY(v); });
    }

    const AxisPixels& Columns() const { return m_columns; }
    const AxisPixels& Rows() const { return m_rows; }
    int PixelX(int vx) const { return Maths::TruncateToInt((vx - m_left) * m_sx + 0.5) + m_offX; }
    int PixelY(int vy) const { return Maths::TruncateToInt((m_top - vy) * m_sy + 0.5) + m_offY; }

private:

    int m_offX = 0, m_offY = 0;
    double m_sx = 0, m_sy = 0, m_left = 0, m_top = 0;
    AxisPixels m_columns{0, -1, [](int) { return 0; }}, m_rows{0, -1, [](int) { return 0; }};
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
          m_lines(static_cast<size_t>(m_w) * m_h, 0)
    {
    }
    void Clear() { std::fill(m_lines.begin(), m_lines.end(), 0); }
    // What the walk keeps in registers.
    struct Raw {
        std::uint64_t* lines;
        unsigned w, h;
    };
    Raw GetRaw() { return Raw{m_lines.data(), m_w, m_h}; }
    // Sets the drawn pixels in rows of bytesPerRow bytes, most significant bit leftmost.
    void AddTo(std::uint8_t* bits, int bytesPerRow) const
    {
        const auto& table = ShortLines();
        for (unsigned py = 0; py < m_h; ++py)
            for (unsigned px = 0; px < m_w; ++px)
                for (std::uint64_t m = m_lines[py * m_w + px]; m != 0; m &= m - 1) {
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
    unsigned m_w, m_h;
    std::vector<std::uint64_t> m_lines;
};

void DrawFrame(Graphics::BWMap& map, int W, int H)
{
    const int frame[9][2] = {{1, 4},         {4, 1},         {W - 5, 1}, {W - 2, 4}, {W - 2, H - 5},
                             {W - 5, H - 2}, {4, H - 2},     {1, H - 5}, {1, 4}};
    for (int i = 0; i < 8; ++i)
        map.DrawOnePixelLine(frame[i][0], frame[i][1], frame[i + 1][0], frame[i + 1][1], true, true);
}

// Walks records [first, end) from design position (x, y), as RecordPen draws them.
// Positions are kept relative to the tables' first coordinates (modulo 2^32), so that
// the loop's values fit in registers.
template <bool DrawAfterJump, class Records>
void DrawRecords(const Records& recs, int first, int end, const CardPixels& pixels, Graphics::BWMap& map,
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
    unsigned xr = static_cast<unsigned>(xRef) - colLo, yr = static_cast<unsigned>(yRef) - rowLo;
    const auto pixelX = [&](unsigned v) {
        return v < colN ? colT[v] : pixels.PixelX(static_cast<int>(v + colLo));
    };
    const auto pixelY = [&](unsigned v) {
        return v < rowN ? rowT[v] : pixels.PixelY(static_cast<int>(v + rowLo));
    };
    int lx = pixelX(xr), ly = pixelY(yr);
    bool afterJump = false;
    std::optional<DrawnLines> drawn;
    for (int i = first; i < end; ++i) {
        const CStitch s = r[static_cast<size_t>(i)];
        xr += static_cast<unsigned>(static_cast<int>(s.dx));
        yr += static_cast<unsigned>(static_cast<int>(s.dy));
        const int nx = pixelX(xr), ny = pixelY(yr);
        if (s.type == kStitchNormal) {
            if (DrawAfterJump || !afterJump) {
                const unsigned ox = static_cast<unsigned>(nx) - static_cast<unsigned>(lx) + kShortReach;
                const unsigned oy = static_cast<unsigned>(ny) - static_cast<unsigned>(ly) + kShortReach;
                if (static_cast<unsigned>(lx) < c.w && static_cast<unsigned>(ly) < c.h && ox < kShortSpan &&
                    oy < kShortSpan) {
                    c.lines[static_cast<size_t>(ly) * c.w + static_cast<unsigned>(lx)] |= std::uint64_t{1}
                                                                                        << (oy * kShortSpan + ox);
                } else {
                    if (!drawn)
                        drawn.emplace();
                    if (drawn->IsNew(lx, ly, nx, ny))
                        map.DrawOnePixelLine(lx, ly, nx, ny, true, true);
                }
            }
            if (!DrawAfterJump)
                afterJump = false;
        } else if (!DrawAfterJump && s.type == kStitchJump) {
            afterJump = true;
        }
        lx = nx;
        ly = ny;
    }
    xRef = static_cast<int>(xr + colLo);
    yRef = static_cast<int>(yr + rowLo);
}

template <class Records>
void DrawRecords(const Records& recs, int first, int end, bool drawAfterJump, const CardPixels& pixels,
                 Graphics::BWMap& map, ShortLineCanvas& canvas, int& x, int& y)
{
    if (drawAfterJump)
        DrawRecords<true>(recs, first, end, pixels, map, canvas, x, y);
    else
        DrawRecords<false>(recs, first, end, pixels, map, canvas, x, y);
}

// The first colour change in [from, end), or end.
int NextColour(const StoreRecords& recs, int from, int end)
{
    if (from >= end)
        return end;
    const void* at = std::memchr(recs.types + from, kStitchColour, static_cast<size_t>(end - from));
    return at == nullptr ? end : static_cast<int>(static_cast<const std::uint8_t*>(at) - recs.types);
}
int NextColour(const CStitch* recs, int from, int end)
{
    while (from < end && recs[from].type != kStitchColour)
        ++from;
    return from;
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
        const int stop = NextColour(recs, start + 1, count);
        DrawRecords(recs, start, stop, true, pixels, map, canvas, x, y);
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
