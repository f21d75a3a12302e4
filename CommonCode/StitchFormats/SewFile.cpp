// Janome SEW: at most twelve colours and 122 x 89 mm, a 7544-byte header with one-bit
// pictures for the machine's screen, and the two-byte stitch words of JEF. Larger
// colour counts are written as several files of at most twelve colours each.
#include "StitchFormats/FormatTable.h"
#include "Graphics/BWMap.h"
#include "Maths/Rounding.h"
#include "StitchFormats/JanomeJef.h"
#include "StitchFormats/MachinePalettes.h"
#include "StitchFormats/PecStitchData.h"
#include "StitchFormats/PecThumbnails.h"
#include "StitchFormats/ReaderChecks.h"
#include "StitchFormats/StitchBuildingArray.h"
#include "StitchFormats/StitchRuns.h"
#include "StitchFormats/Stitches.h"

#include "Fundamentals/ArchiverStream.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <utility>

namespace QorSoftware::StitchFormats {

namespace {

constexpr int kMaxColoursPerFile = 12;
constexpr std::size_t kDataOffset = 7544;

void AddVerticalLine(int bytesPerRow, int x, int firstRow, int rowCount, int width, std::vector<std::uint8_t>& bmp)
{
    if (x >= 8 * bytesPerRow)
        return;
    const int rows = static_cast<int>(bmp.size()) / bytesPerRow;
    for (int y = firstRow; y < firstRow + rowCount; ++y)
        for (int px = x; px < x + width; ++px)
            if (y >= 0 && y < rows && px >= 0 && px < 8 * bytesPerRow)
                bmp[static_cast<size_t>(y * bytesPerRow + px / 8)] |= static_cast<std::uint8_t>(0x80u >> (px % 8));
}

void AddHorizontalLine(int rows, int bytesPerRow, int x, int y, int length, int thickness, std::vector<std::uint8_t>& bmp)
{
    if (y >= rows || length <= 0 || thickness <= 0)
        return;
    for (int row = y; row < y + thickness && row < rows; ++row)
        for (int px = x; px < x + length; ++px)
            if (row >= 0 && px >= 0 && px < 8 * bytesPerRow)
                bmp[static_cast<size_t>(row * bytesPerRow + px / 8)] |= static_cast<std::uint8_t>(0x80u >> (px % 8));
}

bool GetBitmapExtremes(int& left, int& top, int& right, int& bottom, const std::vector<std::uint8_t>& bmp,
                       int bytesPerRow, int rows)
{
    left = top = 1 << 30;
    right = bottom = -1;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < 8 * bytesPerRow; ++x)
            if (bmp[static_cast<size_t>(y * bytesPerRow + x / 8)] & (0x80u >> (x % 8))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right >= 0;
}

void PutPicture(ByteWriter& out, int bytesPerRow, int rows, const std::vector<std::uint8_t>& bmp)
{
    out.Put8(static_cast<unsigned>(bytesPerRow));
    out.Put8(static_cast<unsigned>(rows));
    out.Put(bmp.data(), bmp.size());
}

// The pixel of each design position in a picture with the design centred in the box
// (x0, y0)-(x1, y1); the coordinates within the design's extents are looked up.
class CardPixels {
public:
    CardPixels(CStitches& d, int x0, int y0, int x1, int y1)
        : m_D(std::max(std::abs(d.GetMaxX()), std::abs(d.GetMinX()))),
          m_C(std::max(std::abs(d.GetMaxY()), std::abs(d.GetMinY()))), m_H(Scale(m_D, m_C, x0, y0, x1, y1)),
          m_xb(Maths::TruncateToInt(m_D * m_H) + (x0 + x1) / 2), m_yb((y0 + y1) / 2 - Maths::TruncateToInt(m_C * m_H)),
          m_columns(Table(d.GetMinX(), d.GetMaxX(), [this](int v) { return PixelX(v); })),
          m_rows(Table(d.GetMinY(), d.GetMaxY(), [this](int v) { return PixelY(v); }))
    {
    }
    int PixelX(int x) const { return Maths::TruncateToInt((x - m_D) * m_H + 0.5) + m_xb; }
    int PixelY(int y) const { return Maths::TruncateToInt((m_C - y) * m_H + 0.5) + m_yb; }
    // The pixels of coordinates minX + i and minY + i.
    const std::vector<int>& Columns() const { return m_columns; }
    const std::vector<int>& Rows() const { return m_rows; }

private:
    static double Scale(int D, int C, int x0, int y0, int x1, int y1)
    {
        double F, G;
        if (D > 610 || C > 445) {
            F = 2.0 * D;
            G = (y1 - y0) / (2.0 * C);
        } else {
            F = 1220.0;
            G = (y1 - y0) / 890.0;
        }
        return std::min((x1 - x0) / F, G);
    }
    template <class ToPixel>
    static std::vector<int> Table(int lo, int hi, ToPixel toPixel)
    {
        std::vector<int> t;
        t.reserve(lo <= hi ? static_cast<size_t>(static_cast<long long>(hi) - lo + 1) : 0);
        for (long long v = lo; v <= hi; ++v)
            t.push_back(toPixel(static_cast<int>(v)));
        return t;
    }

    int m_D, m_C;
    double m_H;
    int m_xb, m_yb;
    std::vector<int> m_columns, m_rows;
};

// Short lines, moves of -7..8 pixels per axis, are set from shapes found beforehand:
// shape (dy + 7) * 16 + dx + 7.
constexpr int kShapeBack = 7;
constexpr int kShapeSide = 16;
constexpr int kShapeCentre = 8;

// The pixels each short line sets (its end keeps its state) as moves from its first
// pixel, drawn once by the bitmap's own line drawer.
const std::vector<std::vector<std::pair<int, int>>>& LineShapeMoves()
{
    static const auto moves = [] {
        std::vector<std::vector<std::pair<int, int>>> all(kShapeSide * kShapeSide);
        for (int sy = 0; sy < kShapeSide; ++sy)
            for (int sx = 0; sx < kShapeSide; ++sx) {
                Graphics::BWMap map(2 * kShapeCentre + 1, 2 * kShapeCentre + 1);
                map.DrawOnePixelLine(kShapeCentre, kShapeCentre, kShapeCentre + sx - kShapeBack,
                                     kShapeCentre + sy - kShapeBack, true, true);
                auto& pixels = all[static_cast<size_t>(sy * kShapeSide + sx)];
                for (int y = 0; y <= 2 * kShapeCentre; ++y)
                    for (int x = 0; x <= 2 * kShapeCentre; ++x)
                        if (map.GetPixelUnchecked(x, y))
                            pixels.emplace_back(x - kShapeCentre, y - kShapeCentre);
            }
        return all;
    }();
    return moves;
}

// Where each picture keeps the short lines it has yet to draw: one mark per line, at
// (picture << 22) + (shape << 14) + its first pixel, drawn when the block ends. Marking
// is one byte store, where drawing takes a store per pixel and the finding of the
// shape; at card resolution most lines are drawn many times over.
constexpr int kMarkCellBits = 14;
constexpr int kMarkPictureBits = kMarkCellBits + 8;
// Below this many records the lines are drawn as they come: looking through the marks
// would cost more than it saves.
constexpr long kMarkingFrom = 1 << 17;

struct FreeMarks {
    void operator()(std::uint8_t* p) const { std::free(p); }
};

// One picture type drawn over the whole design with one pen: into a single picture, or
// with perBlock one picture per colour block of the first `blocks` (later blocks draw
// nothing). Pixels go one byte each into `dots`; lines that leave the picture or reach
// further than the shapes are drawn by the bitmap into `spill`.
class PicturePainter {
public:
    PicturePainter(CStitches& d, int rows, int bytesPerRow, int x0, int y0, int x1, int y1, bool perBlock, int blocks)
        : m_pixels(d, x0, y0, x1, y1), m_width(8 * bytesPerRow), m_height(rows), m_perBlock(perBlock),
          m_blocks(perBlock ? blocks : 1), m_dots(static_cast<size_t>(m_blocks + 1) * m_width * m_height, 0),
          m_spill(static_cast<size_t>(m_blocks + 1)), m_minX(d.GetMinX()), m_minY(d.GetMinY()),
          m_lastX(m_pixels.PixelX(0)), m_lastY(m_pixels.PixelY(0))
    {
        const auto& moves = LineShapeMoves();
        for (size_t k = 0; k < moves.size(); ++k) {
            Shape& s = m_shapes[k];
            s.count = static_cast<int>(moves[k].size());
            for (int j = 0; j < s.count; ++j)
                s.offsets[j] = static_cast<std::int16_t>(moves[k][static_cast<size_t>(j)].second * m_width +
                                                         moves[k][static_cast<size_t>(j)].first);
        }
    }

    // Records with positions (minX + xs[i], minY + ys[i]) after them, one picture type at
    // a time (where the packed pixels do not serve); inTables when every position lies
    // within the design's extents.
    template <bool inTables>
    void Paint(const unsigned* xs, const unsigned* ys, const CStitch* records, int n)
    {
        const int* const columns = m_pixels.Columns().data();
        const int* const rows = m_pixels.Rows().data();
        int lastX = m_lastX, lastY = m_lastY;
        for (int i = 0; i < n; ++i) {
            int px, py;
            if constexpr (inTables) {
                px = columns[xs[i]];
                py = rows[ys[i]];
            } else {
                px = m_pixels.PixelX(static_cast<int>(xs[i] + static_cast<unsigned>(m_minX)));
                py = m_pixels.PixelY(static_cast<int>(ys[i] + static_cast<unsigned>(m_minY)));
            }
            if (records[i].type == kStitchNormal)
                Line(lastX, lastY, px, py);
            else
                Special(records[i].type);
            lastX = px;
            lastY = py;
        }
        m_lastX = lastX;
        m_lastY = lastY;
    }

    // The picture of block k (0 without perBlock), leftmost pixel in the top bit; the
    // marked lines drawn first.
    std::vector<std::uint8_t> Bits(int k) const
    {
        std::vector<std::uint8_t> bits = m_spill[static_cast<size_t>(k)]
                                             ? m_spill[static_cast<size_t>(k)]->GetBits()
                                             : std::vector<std::uint8_t>(static_cast<size_t>(m_width / 8 * m_height), 0);
        const std::uint8_t* dots = m_dots.data() + static_cast<size_t>(k) * m_width * m_height;
        for (size_t b = 0; b < bits.size(); ++b, dots += 8) {
            unsigned v = 0;
            for (int j = 0; j < 8; ++j)
                v = v << 1 | dots[j];
            bits[b] |= static_cast<std::uint8_t>(v);
        }
        return bits;
    }

private:
    friend class CardPictures;

    struct alignas(32) Shape {
        std::int16_t offsets[8] = {}; // beyond count: the first pixel again
        int count = 0;
    };

    // Two, four or eight stores: a loop over the pixel count would mispredict its end
    // at almost every line, where lines of one picture mostly fall in one of these.
    static void SetShape(std::uint8_t* at, const Shape& s)
    {
        at[s.offsets[0]] = 1;
        at[s.offsets[1]] = 1;
        if (s.count > 2) {
            at[s.offsets[2]] = 1;
            at[s.offsets[3]] = 1;
            if (s.count > 4) {
                at[s.offsets[4]] = 1;
                at[s.offsets[5]] = 1;
                at[s.offsets[6]] = 1;
                at[s.offsets[7]] = 1;
            }
        }
    }

    std::uint8_t* Dots() { return m_dots.data() + static_cast<size_t>(m_block) * m_width * m_height; }
    // A record other than a normal stitch: a colour change starts the next block.
    void Special(int type)
    {
        if (type == kStitchColour && m_perBlock && m_block < m_blocks) {
            DrawMarks();
            ++m_block;
        }
    }
    // The line from pixel (x0, y0) to (x1, y1).
    void Line(int x0, int y0, int x1, int y1)
    {
        const unsigned sx = static_cast<unsigned>(x1 - x0 + kShapeBack);
        const unsigned sy = static_cast<unsigned>(y1 - y0 + kShapeBack);
        if (Inside(x0, y0) && Inside(x1, y1) && sx < kShapeSide && sy < kShapeSide)
            SetShape(Dots() + y0 * m_width + x0, m_shapes[sy * kShapeSide + sx]);
        else
            Spill(x0, y0, x1, y1);
    }
    bool Inside(int x, int y) const
    {
        return static_cast<unsigned>(x) < static_cast<unsigned>(m_width) &&
               static_cast<unsigned>(y) < static_cast<unsigned>(m_height);
    }
    // Lines that leave the picture or reach further than the shapes.
    [[gnu::noinline]] void Spill(int x0, int y0, int x1, int y1)
    {
        auto& spill = m_spill[static_cast<size_t>(m_block)];
        if (!spill)
            spill.emplace(m_width, m_height);
        spill->DrawOnePixelLine(x0, y0, x1, y1, true, true);
    }

    // The marked lines into the current block, or with draw false only dropped; their
    // marks cleared. Only the shapes within the moves seen are looked at.
    [[gnu::noinline]] void DrawMarks(bool draw = true)
    {
        if (m_marks == nullptr || m_moveLow[0] > m_moveHigh[0])
            return;
        const int cells = m_width * m_height;
        std::uint8_t* const dots = Dots();
        for (int sy = m_moveLow[1]; sy <= m_moveHigh[1]; ++sy)
            for (int sx = m_moveLow[0]; sx <= m_moveHigh[0]; ++sx) {
                const Shape& shape = m_shapes[static_cast<size_t>(sy * kShapeSide + sx)];
                std::uint8_t* const marks = m_marks + (static_cast<size_t>(sy * kShapeSide + sx) << kMarkCellBits);
                for (int c = 0; c < cells; c += 8) {
                    std::uint64_t word;
                    std::memcpy(&word, marks + c, sizeof word);
                    if (word == 0)
                        continue;
                    for (int j = c; j < c + 8; ++j)
                        if (marks[j] && draw)
                            SetShape(dots + j, shape);
                    std::memset(marks + c, 0, 8);
                }
            }
        m_moveLow = {kShapeSide, kShapeSide};
        m_moveHigh = {-1, -1};
    }
    // Widens the moves seen (shape nibbles) to take in x and y.
    void SeeMoves(int x, int y)
    {
        m_moveLow = {std::min(m_moveLow[0], x), std::min(m_moveLow[1], y)};
        m_moveHigh = {std::max(m_moveHigh[0], x), std::max(m_moveHigh[1], y)};
    }

    CardPixels m_pixels;
    int m_width, m_height;
    bool m_perBlock;
    int m_blocks;
    int m_block = 0;
    std::vector<std::uint8_t> m_dots;
    std::vector<std::optional<Graphics::BWMap>> m_spill;
    int m_minX, m_minY;
    int m_lastX, m_lastY;
    std::array<Shape, kShapeSide * kShapeSide> m_shapes;
    std::uint8_t* m_marks = nullptr; // this picture's marks, cells padded to 1 << kMarkCellBits
    std::array<int, 2> m_moveLow{kShapeSide, kShapeSide}, m_moveHigh{-1, -1};
};

// The four picture types of a file, drawn in one walk over the records (a million of
// them cost far more to walk than to draw). Where every position maps into every
// picture, the pixels of all four come packed in one word per position, 16 bits each as
// x + (y << 8): one subtraction gives every move and one test whether shapes cover them.
class CardPictures {
public:
    static constexpr int kTypes = 4;

    CardPictures(CStitches& d, std::array<PicturePainter*, kTypes> painters)
        : m_d(d), m_painters(painters), m_marks(d.GetCount() >= kMarkingFrom ? Marks() : nullptr)
    {
        const size_t nx = painters[0]->m_pixels.Columns().size(), ny = painters[0]->m_pixels.Rows().size();
        m_nx = static_cast<unsigned>(nx);
        m_ny = static_cast<unsigned>(ny);
        m_columns.assign(nx + 2 * kMargin, kOffColumn);
        m_rows.assign(ny + 2 * kMargin, kOffRow);
        std::fill_n(m_columns.begin() + kMargin, nx, 0);
        std::fill_n(m_rows.begin() + kMargin, ny, 0);
        for (int k = 0; k < kTypes; ++k) {
            PicturePainter& p = *painters[static_cast<size_t>(k)];
            m_packed = m_packed && p.m_width * p.m_height <= (1 << kMarkCellBits);
            if (m_marks)
                p.m_marks = m_marks + (static_cast<size_t>(k) << kMarkPictureBits);
            m_widths[k] = static_cast<std::uint16_t>(p.m_width);
            for (size_t i = 0; i < nx; ++i) {
                const int v = p.m_pixels.Columns()[i];
                m_packed = m_packed && v >= 0 && v < p.m_width && v < kPixelLimit;
                m_columns[kMargin + i] |= static_cast<std::uint64_t>(v & 0x7F) << (16 * k);
            }
            for (size_t i = 0; i < ny; ++i) {
                const int v = p.m_pixels.Rows()[i];
                m_packed = m_packed && v >= 0 && v < p.m_height && v < kPixelLimit;
                m_rows[kMargin + i] |= static_cast<std::uint64_t>(v & 0x7F) << (16 * k + 8);
            }
        }
    }
    // The marks table is shared by every save on the thread: left all clear, also when a
    // drawing fails part way.
    ~CardPictures()
    {
        for (PicturePainter* p : m_painters) {
            p->DrawMarks(false);
            p->m_marks = nullptr;
        }
    }
    CardPictures(const CardPictures&) = delete;
    CardPictures& operator=(const CardPictures&) = delete;

    // Returns how many records are other than normal stitches.
    long Draw()
    {
        const long count = m_d.GetCount();
        unsigned x = 0u - static_cast<unsigned>(m_d.GetMinX()), y = 0u - static_cast<unsigned>(m_d.GetMinY());
        for (long at = 0; at < count;) {
            if (m_packed && x < m_nx && y < m_ny && PensInside())
                at = m_marks ? MarkFrom<false>(at, x, y) : MarkFrom<true>(at, x, y);
            if (at < count)
                at = PaintRun(at, x, y);
        }
        for (PicturePainter* p : m_painters)
            p->DrawMarks();
        return m_others;
    }

private:
    static constexpr int kRun = 256;
    static constexpr std::uint64_t kBias = 0x0707070707070707ull;   // kShapeBack in every byte
    static constexpr std::uint64_t kOutside = 0xF0F0F0F0F0F0F0F0ull; // moves beyond the shapes
    // The tables' margins: pixels 128, too far from any pen below kPixelLimit.
    static constexpr unsigned kMargin = 256;
    static constexpr int kPixelLimit = 120;
    static constexpr std::uint64_t kOffColumn = 0x0080008000800080ull, kOffRow = kOffColumn << 8;
    static_assert(0x80 + kShapeBack - (kPixelLimit - 1) > 0xF);
    static_assert(kShapeBack == 7 && kShapeSide == 16, "packed moves are one nibble per axis");

    // Up to kRun records from `at` on, position (x, y) before them, each picture type on
    // its own; where they end.
    long PaintRun(long at, unsigned& x, unsigned& y)
    {
        unsigned xs[kRun], ys[kRun];
        const int n = static_cast<int>(std::min<long>(kRun, m_d.GetCount() - at));
        const CStitch* const records = m_d.Records() + at;
        const unsigned nx = m_nx, ny = m_ny;
        bool outside = false;
        for (int i = 0; i < n; ++i) {
            x += static_cast<unsigned>(records[i].dx);
            y += static_cast<unsigned>(records[i].dy);
            xs[i] = x;
            ys[i] = y;
            outside |= (x >= nx) | (y >= ny);
        }
        for (int i = 0; i < n; ++i)
            m_others += records[i].type != kStitchNormal;
        for (PicturePainter* p : m_painters) {
            if (outside)
                p->Paint<false>(xs, ys, records, n);
            else
                p->Paint<true>(xs, ys, records, n);
        }
        return at + n;
    }

    // The records from `at` on, position (x, y) before them, while their positions map
    // into the pictures: short normal stitches marked, other records drawn. Where they
    // end.
    template <bool direct>
    [[gnu::noinline]] long MarkFrom(long at, unsigned& penX, unsigned& penY)
    {
        // In locals: stores through the references would be kept in every step.
        unsigned x = penX, y = penY;
        const long count = m_d.GetCount();
        const CStitch* const records = m_d.Records();
        const std::uint64_t* const columns = m_columns.data();
        const std::uint64_t* const rows = m_rows.data();
        const unsigned nx = m_nx, ny = m_ny;
        Marker<direct> marker(*this);
        std::uint64_t last = Pens();
        while (at < count) {
            // Two short normal stitches at a time.
            for (; at + 2 <= count; at += 2) {
                const CStitch a = records[at], b = records[at + 1];
                const unsigned x0 = x + static_cast<unsigned>(a.dx), y0 = y + static_cast<unsigned>(a.dy);
                const unsigned x1 = x0 + static_cast<unsigned>(b.dx), y1 = y0 + static_cast<unsigned>(b.dy);
                // Two records move at most 256 either way: from inside the tables they
                // stay within the margins, whose pixels fail the moves' test.
                const std::uint64_t q0 = columns[x0 + kMargin] + rows[y0 + kMargin];
                const std::uint64_t q1 = columns[x1 + kMargin] + rows[y1 + kMargin];
                if ((a.type != kStitchNormal) | (b.type != kStitchNormal) |
                    ((((q0 + kBias - last) | (q1 + kBias - q0)) & kOutside) != 0))
                    break;
                marker.Two(last, q0, q1);
                last = q1;
                x = x1;
                y = y1;
            }
            if (at >= count)
                break;
            // One record by itself.
            const CStitch r = records[at];
            const unsigned nextX = x + static_cast<unsigned>(r.dx), nextY = y + static_cast<unsigned>(r.dy);
            if (nextX >= nx || nextY >= ny)
                break;
            const std::uint64_t q = columns[nextX + kMargin] + rows[nextY + kMargin];
            m_others += r.type != kStitchNormal;
            if (r.type == kStitchNormal && ((q + kBias - last) & kOutside) == 0) {
                marker.One(last, q);
            } else {
                // A record other than a normal stitch, or a line beyond the shapes; a
                // colour change draws the block's marks, so the moves go to the painters
                // first.
                marker.Hand();
                for (int k = 0; k < kTypes; ++k) {
                    PicturePainter& p = *m_painters[static_cast<size_t>(k)];
                    if (r.type != kStitchNormal)
                        p.Special(r.type);
                    else
                        p.Line(PixelX(last, k), PixelY(last, k), PixelX(q, k), PixelY(q, k));
                }
                marker.FindBlocks();
            }
            last = q;
            x = nextX;
            y = nextY;
            ++at;
        }
        marker.Hand();
        for (int k = 0; k < kTypes; ++k) {
            m_painters[static_cast<size_t>(k)]->m_lastX = PixelX(last, k);
            m_painters[static_cast<size_t>(k)]->m_lastY = PixelY(last, k);
        }
        penX = x;
        penY = y;
        return at;
    }

    bool PensInside() const
    {
        return std::all_of(m_painters.begin(), m_painters.end(),
                           [](const PicturePainter* p) { return p->Inside(p->m_lastX, p->m_lastY); });
    }
    std::uint64_t Pens() const
    {
        std::uint64_t pens = 0;
        for (int k = 0; k < kTypes; ++k) {
            const PicturePainter& p = *m_painters[static_cast<size_t>(k)];
            pens |= static_cast<std::uint64_t>(p.m_lastX) << (16 * k) | static_cast<std::uint64_t>(p.m_lastY) << (16 * k + 8);
        }
        return pens;
    }

    static int PixelX(std::uint64_t q, int k) { return static_cast<int>(q >> (16 * k) & 0x7F); }
    static int PixelY(std::uint64_t q, int k) { return static_cast<int>(q >> (16 * k + 8) & 0x7F); }

    // Marks short lines, two at a time in vector code: the moves and first pixels of both
    // in one go, the least and greatest moves (as shape nibbles) kept in registers until
    // handed to the painters.
    template <bool direct>
    class Marker {
        static_assert(std::endian::native == std::endian::little, "lanes are the words' 16-bit parts");
        static_assert(kMarkCellBits == 14 && kMarkPictureBits == 22);
        using Lanes = std::uint16_t __attribute__((vector_size(16)));
        using Bytes = std::uint8_t __attribute__((vector_size(16)));
        using Words = std::uint64_t __attribute__((vector_size(16)));

    public:
        explicit Marker(CardPictures& pictures) : m_pictures(pictures), m_base(pictures.m_marks)
        {
            for (int j = 0; j < 8; ++j) {
                m_widths[j] = pictures.m_widths[j % kTypes];
                m_picture[j] = static_cast<std::uint16_t>((j % kTypes) << (kMarkPictureBits - 16));
            }
            FindBlocks();
        }
        // Where lines drawn at once go, again after a record that may start a block.
        void FindBlocks()
        {
            if constexpr (direct) {
                for (int k = 0; k < kTypes; ++k) {
                    PicturePainter& p = *m_pictures.m_painters[static_cast<size_t>(k)];
                    m_dots[k] = p.Dots();
                    m_shapes[k] = p.m_shapes.data();
                }
            }
        }
        // The lines from `from` to a and from a to b.
        void Two(std::uint64_t from, std::uint64_t a, std::uint64_t b) { Mark<8>(Words{from, a}, Words{a, b}); }
        // The line from `from` to a.
        void One(std::uint64_t from, std::uint64_t a) { Mark<4>(Words{from, from}, Words{a, from}); }
        // The moves seen so far to the painters.
        void Hand()
        {
            if constexpr (direct)
                return;
            std::uint8_t lo[16], hi[16];
            std::memcpy(lo, &m_low, sizeof lo);
            std::memcpy(hi, &m_high, sizeof hi);
            for (int k = 0; k < kTypes; ++k) {
                PicturePainter& p = *m_pictures.m_painters[static_cast<size_t>(k)];
                if (lo[2 * k] <= hi[2 * k])
                    p.SeeMoves(lo[2 * k], lo[2 * k + 1]);
                if (lo[2 * k + 8] <= hi[2 * k + 8])
                    p.SeeMoves(lo[2 * k + 8], lo[2 * k + 9]);
                if (lo[2 * k] <= hi[2 * k])
                    p.SeeMoves(hi[2 * k], hi[2 * k + 1]);
                if (lo[2 * k + 8] <= hi[2 * k + 8])
                    p.SeeMoves(hi[2 * k + 8], hi[2 * k + 9]);
            }
            m_low = ~Bytes{};
            m_high = Bytes{};
        }

    private:
        // Lines from the first of each lane group to the second; the first `marks` set.
        template <int marks>
        [[gnu::always_inline]] void Mark(Words fromWords, Words toWords)
        {
            const Lanes from = std::bit_cast<Lanes>(fromWords), to = std::bit_cast<Lanes>(toWords);
            const Lanes v = to + 0x0707 - from;
            const Bytes moves = std::bit_cast<Bytes>(v);
            if constexpr (direct) {
            } else if constexpr (marks == 8) {
                m_low = m_low < moves ? m_low : moves;
                m_high = m_high > moves ? m_high : moves;
            } else {
                // The second group is no line: only the first is taken in.
                const Bytes firstOnly = {0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
                m_low = m_low < (moves | firstOnly) ? m_low : (moves | firstOnly);
                m_high = m_high > (moves & ~firstOnly) ? m_high : (moves & ~firstOnly);
            }
            const Lanes shape = (v & 0x000F) | ((v >> 4) & 0x00F0);
            const Lanes cell = (from & 0x00FF) + (from >> 8) * m_widths;
            // A mark's low and high halves, interleaved into 32-bit marks.
            const Lanes lowHalves = cell | shape << kMarkCellBits;
            const Lanes highHalves = m_picture | shape >> (16 - kMarkCellBits);
            const Words first = std::bit_cast<Words>(__builtin_shufflevector(lowHalves, highHalves, 0, 8, 1, 9, 2, 10, 3, 11));
            Set(static_cast<std::uint32_t>(first[0]));
            Set(first[0] >> 32);
            Set(static_cast<std::uint32_t>(first[1]));
            Set(first[1] >> 32);
            if constexpr (marks == 8) {
                const Words second =
                    std::bit_cast<Words>(__builtin_shufflevector(lowHalves, highHalves, 4, 12, 5, 13, 6, 14, 7, 15));
                Set(static_cast<std::uint32_t>(second[0]));
                Set(second[0] >> 32);
                Set(static_cast<std::uint32_t>(second[1]));
                Set(second[1] >> 32);
            }
        }

        // The line of mark m: marked, or drawn at once.
        void Set(std::uint64_t m)
        {
            if constexpr (direct) {
                const size_t k = m >> kMarkPictureBits;
                PicturePainter::SetShape(m_dots[k] + (m & ((1u << kMarkCellBits) - 1)), m_shapes[k][m >> kMarkCellBits & 0xFF]);
            } else {
                m_base[m] = 1;
            }
        }

        CardPictures& m_pictures;
        std::uint8_t* const m_base;
        std::uint8_t* m_dots[kTypes] = {};
        const PicturePainter::Shape* m_shapes[kTypes] = {};
        Lanes m_widths, m_picture;
        Bytes m_low = ~Bytes{}, m_high = {};
    };

    // One table per thread, all clear between saves: 16 MB of address space of which
    // only the pages of the shapes in use are ever touched.
    static std::uint8_t* Marks()
    {
        thread_local std::unique_ptr<std::uint8_t, FreeMarks> marks;
        if (!marks) {
            marks.reset(static_cast<std::uint8_t*>(std::calloc(size_t{1} << kMarkPictureBits, kTypes)));
            if (!marks)
                throw std::bad_alloc();
        }
        return marks.get();
    }

    CStitches& m_d;
    std::array<PicturePainter*, kTypes> m_painters;
    std::uint8_t* m_marks;
    bool m_packed = true;
    std::array<std::uint16_t, kTypes> m_widths{};
    std::vector<std::uint64_t> m_columns, m_rows; // kMargin entries either side
    unsigned m_nx = 0, m_ny = 0;
    long m_others = 0;
};

// The stitch words of records [first, count), of which at most `others` are other than
// normal stitches: two bytes for a normal stitch, four at most for others, written
// through a local cursor; where each colour change and the word after it start.
void PutStitchWords(CStitches& d, long first, long others, ByteWriter& out, std::vector<std::size_t>& changeAt,
                    std::vector<std::size_t>& afterChange)
{
    const long count = d.GetCount();
    const std::size_t base = out.Size();
    ByteCursor c = out.Room(2 * static_cast<std::size_t>(count - first + std::min(others, count - first)));
    std::uint8_t* const start = c.p;
    const CStitch* const records = d.Records();
    for (long i = first; i < count;) {
        // A run of normal stitches: their moves side by side.
        if (count - i >= kStitchRun && RunAllOfType(records + i, kStitchNormal)) {
            c.p = PutRunPairs(c.p, records + i);
            i += kStitchRun;
            continue;
        }
        const CStitch r = records[i];
        switch (r.type) {
        case kStitchNormal:
            c.Put8(static_cast<std::uint8_t>(r.dx));
            c.Put8(static_cast<std::uint8_t>(r.dy));
            break;
        case kStitchJump:
            c.Put(SewJumpStch, 2);
            c.Put8(static_cast<std::uint8_t>(r.dx));
            c.Put8(static_cast<std::uint8_t>(r.dy));
            break;
        case kStitchColour:
            changeAt.push_back(base + static_cast<std::size_t>(c.p - start));
            c.Put(SewColourStch, 2);
            afterChange.push_back(base + static_cast<std::size_t>(c.p - start));
            c.Put(SewZero, 2);
            break;
        default:
            break;
        }
        ++i;
    }
    out.Commit(c);
}

// The leading records that only travel to where the needle first goes down: the jumps
// from the start and, with landing, the stitch that ends them, whatever pieces a reader
// or a design made of that move. Returns how many there are, their sum in (x, y), and
// in lands whether a stitch ends them.
long TravelRecords(const CStitch* records, long count, bool landing, int& x, int& y, bool& lands)
{
    long i = 0;
    x = y = 0;
    while (i < count && records[i].type == kStitchJump) {
        x += records[i].dx;
        y += records[i].dy;
        ++i;
    }
    lands = landing && i < count && records[i].type == kStitchNormal;
    if (lands) {
        x += records[i].dx;
        y += records[i].dy;
        ++i;
    }
    return i;
}

// The design as the machine places it: the centre of the extents of its needle points
// (the travel from the start left out) on the origin, reached by jumps and marked by a
// stitch in place. Pictures and start offset then come out the same whichever file or
// design the records came from, so a re-save writes the bytes of the first save. Into
// `centred`, with the colours, in one copy of the records measured on one walk.
void CentreOnItsNeedlePoints(const CStitches& store, CStitches& centred)
{
    const long count = store.GetCount();
    const CStitch* const records = store.Records();
    int tx = 0, ty = 0;
    bool lands = false;
    const long travel = TravelRecords(records, count, true, tx, ty, lands);
    CStitches::RecordWalk walk;
    walk.x = walk.minX = walk.maxX = tx;
    walk.y = walk.minY = walk.maxY = ty;
    walk.AddAll(records + travel, static_cast<size_t>(count - travel));
    const int cx = static_cast<int>((walk.minX + walk.maxX) / 2), cy = static_cast<int>((walk.minY + walk.maxY) / 2);
    std::vector<CStitch> lead;
    AppendLongMoveAnyLength(lead, tx - cx, ty - cy, kMaxMoveLength, kStitchJump, false);
    if (lands)
        lead.push_back(CStitch{kStitchNormal, 0, 0});
    const size_t rest = static_cast<size_t>(count - travel);
    StitchRecords moved(lead.size() + rest);
    std::copy(lead.begin(), lead.end(), moved.begin());
    if (rest > 0)
        std::memcpy(moved.data() + lead.size(), records + travel, rest * sizeof(CStitch));
    // The lead walked from the origin, then the needle points' walk moved by the centre:
    // what a walk over the new records finds.
    CStitches::RecordWalk all;
    all.AddAll(lead.data(), lead.size());
    const long long sx = -static_cast<long long>(cx), sy = -static_cast<long long>(cy);
    all.minX = std::min(all.minX, walk.minX + sx), all.maxX = std::max(all.maxX, walk.maxX + sx);
    all.minY = std::min(all.minY, walk.minY + sy), all.maxY = std::max(all.maxY, walk.maxY + sy);
    all.x = walk.x + sx, all.y = walk.y + sy;
    all.colourChanges += walk.colourChanges;
    centred.AssignRecords(std::move(moved), all.Result());
    const int n = store.GetNumberColours();
    centred.SetNumberColours(n);
    for (int k = 0; k < n; ++k) {
        centred.SetColour(k, store.GetColour(k));
        centred.SetManufacturer(k, store.GetManufacturer(k));
    }
    centred.SizeDesign();
}

bool FitsSewLimits(CStitches& d)
{
    const FormatLimits& limits = FindFormatRow(Sew)->limits;
    return d.GetDesignWidth() <= limits.maxDesignWidth && d.GetDesignHeight() <= limits.maxDesignHeight;
}

static int SewSaveTwelveColDesign(CStitches& d, ByteWriter& out, int xOffset, int yOffset, bool offsetsGiven)
{
    const int n = std::min(d.GetNumberColours(), kMaxColoursPerFile);
    if (!FitsSewLimits(d))
        return SaveTooLarge;
    out.Put16(static_cast<unsigned>(n));
    for (int k = 0; k < kMaxColoursPerFile; ++k)
        out.Put16(k < n ? static_cast<unsigned>(GetClosestSewToRGB(d.GetColour(k)) + 1) : 0);
    for (int k = 0; k < kMaxColoursPerFile; ++k)
        out.Put16(k < n ? 7 : 0);
    const std::size_t countsAt = out.Size();
    out.Fill(0, 2 * kMaxColoursPerFile);

    const int count = static_cast<int>(d.GetCount());
    // The combined picture of the blocks is the union of the block pictures drawn alike.
    PicturePainter small(d, 32, 6, 3, 3, 45, 29, false, 1);
    PicturePainter smallBlocks(d, 22, 3, 0, 0, 23, 21, true, n);
    PicturePainter combinedBlocks(d, 48, 8, 2, 2, 61, 45, true, n);
    PicturePainter large(d, 88, 15, 1, 1, 118, 86, false, 1);
    const long others = CardPictures(d, {&small, &smallBlocks, &combinedBlocks, &large}).Draw();

    {
        auto bmp = small.Bits(0);
        AddVerticalLine(6, 1, 3, 27, 1, bmp);
        AddVerticalLine(6, 47, 3, 27, 1, bmp);
        AddHorizontalLine(32, 6, 3, 1, 43, 1, bmp);
        AddHorizontalLine(32, 6, 3, 31, 43, 1, bmp);
        for (auto [px, py] : {std::pair{2, 2}, std::pair{46, 2}, std::pair{2, 30}, std::pair{46, 30}})
            bmp[static_cast<size_t>(py * 6 + px / 8)] |= static_cast<std::uint8_t>(0x80u >> (px % 8));
        PutPicture(out, 6, 32, bmp);
    }
    {
        std::vector<std::uint8_t> last(66, 0);
        for (int k = 0; k < kMaxColoursPerFile; ++k) {
            if (k < n)
                last = smallBlocks.Bits(k);
            PutPicture(out, 3, 22, last);
        }
    }
    auto withSides = [&](std::vector<std::uint8_t> bmp) {
        AddVerticalLine(8, 0, 2, 45, 1, bmp);
        AddVerticalLine(8, 63, 2, 45, 1, bmp);
        return bmp;
    };
    std::vector<std::vector<std::uint8_t>> blockPictures;
    std::vector<std::uint8_t> combined(384, 0);
    for (int k = 0; k < n; ++k) {
        blockPictures.push_back(combinedBlocks.Bits(k));
        for (size_t b = 0; b < combined.size(); ++b)
            combined[b] |= blockPictures.back()[b];
    }
    PutPicture(out, 8, 48, withSides(combined));
    {
        std::vector<std::uint8_t> last(384, 0);
        for (int k = 0; k < kMaxColoursPerFile; ++k) {
            if (k < n)
                last = withSides(blockPictures[static_cast<size_t>(k)]);
            PutPicture(out, 8, 48, last);
        }
    }
    {
        auto bmp = large.Bits(0);
        GetOutline(bmp.data(), 88, 15);
        int left, top, right, bottom;
        if (GetBitmapExtremes(left, top, right, bottom, bmp, 15, 88)) {
            const int w = right / 8 - left / 8 + 1;
            const int rows = bottom - top + 3;
            std::vector<std::uint8_t> cropped(static_cast<size_t>(w * rows), 0);
            for (int y = top; y <= bottom; ++y)
                std::memcpy(cropped.data() + static_cast<size_t>((y - top + 1) * w),
                            bmp.data() + static_cast<size_t>(y * 15 + left / 8), static_cast<size_t>(w));
            PutPicture(out, w, rows, cropped);
        } else {
            PutPicture(out, 0, 0, {}); // nothing drawn: an empty picture
        }
    }
    out.Fill(0, kDataOffset - out.Size());

    // The start jump takes the leading jumps; a design placed by its own extents (a
    // whole file) the whole travel to its first needle point, which a stitch in place
    // then marks.
    int jx = 0, jy = 0;
    bool lands = false;
    const long i = TravelRecords(d.Records(), count, !offsetsGiven, jx, jy, lands);
    if (!offsetsGiven) {
        xOffset = 174 - (d.GetMinX() + d.GetMaxX()) / 2;
        yOffset = -100 - (d.GetMinY() + d.GetMaxY()) / 2;
    }
    InsertSewLongJump(out, jx + xOffset, jy + yOffset);
    if (lands)
        out.Put(SewZero, 2);
    std::vector<std::size_t> changeAt, afterChange;
    PutStitchWords(d, i, others, out, changeAt, afterChange);
    const std::size_t endAt = out.Size();
    out.Put(SewEndStch, 2);
    auto P = [&](int k) { return k < static_cast<int>(changeAt.size()) ? changeAt[static_cast<size_t>(k)] : endAt; };
    for (int k = 0; k < n; ++k) {
        unsigned words;
        if (k == 0) {
            words = static_cast<unsigned>(((P(0) - kDataOffset) & 0xFFFF) / 2);
        } else {
            const std::size_t q = k - 1 < static_cast<int>(afterChange.size()) ? afterChange[static_cast<size_t>(k - 1)] : endAt;
            words = static_cast<unsigned>(((P(k) - q) & 0xFFFF) / 2 - 1);
        }
        out.Poke16(countsAt + 2 * static_cast<size_t>(k), words & 0xFFFF);
    }
    return SaveOk;
}

int SewSave(CStitches& store, IArchiverRetriever& retriever)
{
    const int stops = CountStops(store);
    if (stops > 0) {
        CStitches copy(1);
        MakeStopless(store, copy, stops);
        return SewSave(copy, retriever);
    }
    const int n = store.GetNumberColours();
    if (n < kMaxColoursPerFile) {
        CStitches centred(1);
        CentreOnItsNeedlePoints(store, centred);
        if (!FitsSewLimits(centred))
            return SaveTooLarge;
        IArchiverStream* stream = retriever.GetArchiver();
        if (!retriever.IsArchiverValid() || stream == nullptr)
            return SaveCannotWrite;
        ByteWriter out;
        const int status = SewSaveTwelveColDesign(centred, out, 0, 0, false);
        if (status != SaveOk)
            return status;
        return out.WriteTo(*stream) ? SaveOk : SaveCannotWrite;
    }
    if (!FitsSewLimits(store))
        return SaveTooLarge;
    struct Part {
        long first, end;
        int x, y;
    };
    std::vector<Part> parts;
    long first = 0;
    int sx = 0, sy = 0, startX = 0, startY = 0, changes = 0;
    const CStitch* const records = store.Records();
    for (long i = 0; i < store.GetCount(); ++i) {
        if (records[i].type == kStitchNormal || records[i].type == kStitchJump) {
            sx += records[i].dx;
            sy += records[i].dy;
        } else if (records[i].type == kStitchColour && ++changes % kMaxColoursPerFile == 0) {
            parts.push_back(Part{first, i, startX, startY});
            first = i + 1;
            startX = sx;
            startY = sy;
        }
    }
    parts.push_back(Part{first, store.GetCount(), startX, startY});
    const int centreX = (store.GetMaxX() + store.GetMinX()) / 2, centreY = (store.GetMaxY() + store.GetMinY()) / 2;
    for (size_t p = 0; p < parts.size(); ++p) {
        CStitches part(1);
        StitchRecords partRecords(records + parts[p].first, records + parts[p].end);
        partRecords.push_back(CStitch{kStitchEnd, 0, 0});
        part.AssignRecords(std::move(partRecords));
        const int from = static_cast<int>(p) * kMaxColoursPerFile;
        const int colours = std::clamp(n - from, 0, kMaxColoursPerFile);
        part.SetNumberColours(colours);
        for (int k = 0; k < colours; ++k) {
            part.SetColour(k, store.GetColour(from + k));
            part.SetManufacturer(k, store.GetManufacturer(from + k));
        }
        part.SizeDesign();
        retriever.CreateAnotherArchiver(true);
        IArchiverStream* stream = retriever.GetArchiver();
        if (!retriever.IsArchiverValid() || stream == nullptr)
            return SaveCannotWrite;
        ByteWriter out;
        const int status = SewSaveTwelveColDesign(part, out, parts[p].x - centreX + 174, parts[p].y - centreY - 100, true);
        if (status != SaveOk)
            return status;
        if (!out.WriteTo(*stream))
            return SaveCannotWrite;
    }
    return SaveOk;
}

int SewLoad(CStitches& store, IArchiverStream& in)
{
    ByteReader bytes = ByteReader::WholeStream(in);
    std::uint16_t n = 0;
    if (!bytes.Get16(n) || n == 0 || n > kMaxColoursPerFile || IsCanFileData(in))
        return LoadCorrupt;
    std::vector<int> threads(kMaxColoursPerFile, 0);
    for (int& t : threads) {
        std::uint16_t v = 0;
        bytes.Get16(v);
        t = v;
    }
    if (bytes.Size() < kDataOffset)
        return LoadCorrupt;
    bytes.SetPos(kDataOffset);
    StitchRecords records;
    std::vector<unsigned> colours;
    // The machine's start offset (174, -100) comes off the leading jumps.
    if (!ReadSewBody(bytes, threads, -174, 100, records, colours))
        return LoadCorrupt;
    store.SetLoadedDesign(std::move(records), colours);
    return LoadOk;
}

} // namespace

const CStoreFormat& SewFileFormat()
{
    static const CStoreFunctionsFormat format(
        [](CStitches& s, IArchiverStream& in, const DesignDecodingSupport&, DesignInfo&) { return SewLoad(s, in); },
        [](CStitches& s, IArchiverRetriever& out, const ISaveInformation*, const IHusVipCodec*) { return SewSave(s, out); });
    return format;
}

} // namespace QorSoftware::StitchFormats
