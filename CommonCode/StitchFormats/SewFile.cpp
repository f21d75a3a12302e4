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
#include "StitchFormats/Stitches.h"

#include "Fundamentals/ArchiverStream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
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

// The pixel of each design position in a rows x 8*bytesPerRow picture with the design
// centred in the box (x0, y0)-(x1, y1).
class CardPixels {
public:
    CardPixels(CStitches& d, int x0, int y0, int x1, int y1)
        : m_D(std::max(std::abs(d.GetMaxX()), std::abs(d.GetMinX()))),
          m_C(std::max(std::abs(d.GetMaxY()), std::abs(d.GetMinY()))), m_H(Scale(m_D, m_C, x0, y0, x1, y1)),
          m_xb(Maths::TruncateToInt(m_D * m_H) + (x0 + x1) / 2), m_yb((y0 + y1) / 2 - Maths::TruncateToInt(m_C * m_H)),
          m_columns(d.GetMinX(), d.GetMaxX(), [this](int x) { return PixelX(x); }),
          m_rows(d.GetMinY(), d.GetMaxY(), [this](int y) { return PixelY(y); })
    {
    }
    std::pair<int, int> operator()(int x, int y) const
    {
        return {m_columns(x, [this](int v) { return PixelX(v); }), m_rows(y, [this](int v) { return PixelY(v); })};
    }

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
    int PixelX(int x) const { return Maths::TruncateToInt((x - m_D) * m_H + 0.5) + m_xb; }
    int PixelY(int y) const { return Maths::TruncateToInt((m_C - y) * m_H + 0.5) + m_yb; }

    int m_D, m_C;
    double m_H;
    int m_xb, m_yb;
    AxisPixels m_columns, m_rows;
};

// Pictures of record ranges [first, end) placed alike; the ranges ascend and do not overlap.
struct PictureSeries {
    PictureSeries(CStitches& d, int rows, int bytesPerRow, int x0, int y0, int x1, int y1,
                  std::vector<std::pair<int, int>> ranges)
        : pixels(d, x0, y0, x1, y1), ranges(std::move(ranges)),
          maps(this->ranges.size(), Graphics::BWMap(8 * bytesPerRow, rows))
    {
    }
    std::vector<std::uint8_t> Bits(size_t k) const { return maps[k].GetBits(); }

    CardPixels pixels;
    std::vector<std::pair<int, int>> ranges;
    std::vector<Graphics::BWMap> maps;
    size_t current = 0;
    std::optional<RecordPen> pen;
};

// Draws every picture in one walk over the records (a million of them cost far more to
// walk than to draw), each with its own pen; lines after jumps are drawn.
void DrawPictures(CStitches& d, std::vector<PictureSeries*> series)
{
    const int count = static_cast<int>(d.GetCount());
    int x = 0, y = 0;
    for (int i = 0; i < count; ++i) {
        const CStitch r = d.Record(i);
        const int nx = x + r.dx, ny = y + r.dy;
        for (PictureSeries* s : series) {
            while (s->current < s->ranges.size() && i >= s->ranges[s->current].second) {
                s->pen.reset();
                ++s->current;
            }
            if (s->current == s->ranges.size() || i < s->ranges[s->current].first)
                continue;
            if (!s->pen)
                s->pen.emplace(s->pixels(x, y), true);
            const auto [px, py] = s->pixels(nx, ny);
            s->pen->MoveTo(s->maps[s->current], r.type, px, py, true);
        }
        x = nx;
        y = ny;
    }
}

static int SewSaveTwelveColDesign(CStitches& d, ByteWriter& out, int xOffset, int yOffset, bool offsetsGiven)
{
    const int n = std::min(d.GetNumberColours(), kMaxColoursPerFile);
    if (d.GetDesignWidth() > 1220 || d.GetDesignHeight() > 890)
        return SaveTooLarge;
    out.Put16(static_cast<unsigned>(n));
    for (int k = 0; k < kMaxColoursPerFile; ++k)
        out.Put16(k < n ? static_cast<unsigned>(GetClosestSewToRGB(d.GetColour(k)) + 1) : 0);
    for (int k = 0; k < kMaxColoursPerFile; ++k)
        out.Put16(k < n ? 7 : 0);
    const std::size_t countsAt = out.Size();
    out.Fill(0, 2 * kMaxColoursPerFile);

    const int count = static_cast<int>(d.GetCount());
    std::vector<int> starts{0}, ends;
    for (int i = 0; i < count; ++i)
        if (d.GetStitch(i)->type == kStitchColour) {
            ends.push_back(i);
            starts.push_back(i + 1);
        }
    ends.push_back(count);
    auto blockStart = [&](int k) { return k < static_cast<int>(starts.size()) ? starts[k] : count; };
    auto blockEnd = [&](int k) { return k < static_cast<int>(ends.size()) ? ends[k] : count; };

    std::vector<std::pair<int, int>> blocks;
    for (int k = 0; k < n; ++k)
        blocks.emplace_back(blockStart(k), blockEnd(k));
    PictureSeries small(d, 32, 6, 3, 3, 45, 29, {{0, count}});
    PictureSeries smallBlocks(d, 22, 3, 0, 0, 23, 21, blocks);
    PictureSeries combined(d, 48, 8, 2, 2, 61, 45, {{blockStart(0), blockEnd(n - 1)}});
    PictureSeries combinedBlocks(d, 48, 8, 2, 2, 61, 45, blocks);
    PictureSeries large(d, 88, 15, 1, 1, 118, 86, {{0, count}});
    DrawPictures(d, {&small, &smallBlocks, &combined, &combinedBlocks, &large});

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
                last = smallBlocks.Bits(static_cast<size_t>(k));
            PutPicture(out, 3, 22, last);
        }
    }
    auto withSides = [&](std::vector<std::uint8_t> bmp) {
        AddVerticalLine(8, 0, 2, 45, 1, bmp);
        AddVerticalLine(8, 63, 2, 45, 1, bmp);
        return bmp;
    };
    PutPicture(out, 8, 48, withSides(combined.Bits(0)));
    {
        std::vector<std::uint8_t> last(384, 0);
        for (int k = 0; k < kMaxColoursPerFile; ++k) {
            if (k < n)
                last = withSides(combinedBlocks.Bits(static_cast<size_t>(k)));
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

    int i = 0, jx = 0, jy = 0;
    while (i < count && d.GetStitch(i)->type == kStitchJump) {
        jx += d.GetStitch(i)->dx;
        jy += d.GetStitch(i)->dy;
        ++i;
    }
    if (!offsetsGiven) {
        xOffset = 174 - (d.GetMinX() + d.GetMaxX()) / 2;
        yOffset = -100 - (d.GetMinY() + d.GetMaxY()) / 2;
    }
    InsertSewLongJump(out, jx + xOffset, jy + yOffset);
    std::vector<std::size_t> changeAt, afterChange;
    for (; i < count; ++i) {
        const CStitch r = *d.GetStitch(i);
        switch (r.type) {
        case kStitchNormal:
            out.Put8(static_cast<unsigned>(r.dx) & 0xFF);
            out.Put8(static_cast<unsigned>(r.dy) & 0xFF);
            break;
        case kStitchJump:
            out.Put(SewJumpStch, 2);
            out.Put8(static_cast<unsigned>(r.dx) & 0xFF);
            out.Put8(static_cast<unsigned>(r.dy) & 0xFF);
            break;
        case kStitchColour: {
            changeAt.push_back(out.Size());
            out.Put(SewColourStch, 2);
            afterChange.push_back(out.Size());
            out.Put(SewZero, 2);
            break;
        }
        default:
            break;
        }
    }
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
    if (store.GetDesignWidth() > 1220 || store.GetDesignHeight() > 890)
        return SaveTooLarge;
    const int n = store.GetNumberColours();
    if (n < kMaxColoursPerFile) {
        IArchiverStream* stream = retriever.GetArchiver();
        if (!retriever.IsArchiverValid() || stream == nullptr)
            return SaveCannotWrite;
        ByteWriter out;
        const int status = SewSaveTwelveColDesign(store, out, 0, 0, false);
        if (status != SaveOk)
            return status;
        return out.WriteTo(*stream) ? SaveOk : SaveCannotWrite;
    }
    struct Part {
        long first, end;
        int x, y;
    };
    std::vector<Part> parts;
    long first = 0;
    int sx = 0, sy = 0, startX = 0, startY = 0, changes = 0;
    for (long i = 0; i < store.GetCount(); ++i) {
        if (store.Types()[i] == kStitchNormal || store.Types()[i] == kStitchJump) {
            sx += store.Dx()[i];
            sy += store.Dy()[i];
        } else if (store.Types()[i] == kStitchColour && ++changes % kMaxColoursPerFile == 0) {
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
        std::vector<CStitch> records;
        for (long i = parts[p].first; i < parts[p].end; ++i)
            records.push_back(CStitch{store.Types()[i], store.Dx()[i], store.Dy()[i]});
        records.push_back(CStitch{kStitchEnd, 0, 0});
        part.AssignRecords(records);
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
    std::vector<CStitch> records;
    std::vector<unsigned> colours;
    // The machine's start offset (174, -100) comes off the leading jumps.
    if (!ReadSewBody(bytes, threads, -174, 100, records, colours))
        return LoadCorrupt;
    store.SetLoadedDesign(records, colours);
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
