// Tajima DST: a 512-byte text header, then 3-byte triplets with the moves in balanced
// ternary. No colour table, stop or trim: stops travel as colour changes and trims as
// three small jumps that return to the same point.
#include "StitchFormats/FormatTable.h"
#include "StitchFormats/MachinePalettes.h"
#include "StitchFormats/PecStitchData.h"
#include "StitchFormats/ReaderChecks.h"
#include "StitchFormats/SaveInformation.h"
#include "StitchFormats/StitchRuns.h"
#include "StitchFormats/Stitches.h"
#include "Fundamentals/ByteReader.h"

#include "Fundamentals/ArchiverStream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace QorSoftware::StitchFormats {

namespace {

constexpr int kWeights[5] = {1, 3, 9, 27, 81};

// Bits of the plus and minus digit of each weight: {byte index, plus mask, minus mask}.
struct DigitBits {
    int byte;
    std::uint8_t plus, minus;
};
constexpr DigitBits kYBits[5] = {{0, 0x80, 0x40}, {1, 0x80, 0x40}, {0, 0x20, 0x10}, {1, 0x20, 0x10}, {2, 0x20, 0x10}};
constexpr DigitBits kXBits[5] = {{0, 0x01, 0x02}, {1, 0x01, 0x02}, {0, 0x04, 0x08}, {1, 0x04, 0x08}, {2, 0x04, 0x08}};

constexpr void EncodeAxis(int v, const DigitBits* bits, std::uint8_t* b)
{
    for (int i = 0; i < 5; ++i) {
        int d = v % 3; // balanced ternary digit
        v /= 3;
        if (d == 2) {
            d = -1;
            ++v;
        } else if (d == -2) {
            d = 1;
            --v;
        }
        if (d == 1)
            b[bits[i].byte] |= bits[i].plus;
        else if (d == -1)
            b[bits[i].byte] |= bits[i].minus;
    }
}

int DecodeAxis(const std::uint8_t* b, const DigitBits* bits)
{
    int v = 0;
    for (int i = 0; i < 5; ++i) {
        if (b[bits[i].byte] & bits[i].plus)
            v += kWeights[i];
        if (b[bits[i].byte] & bits[i].minus)
            v -= kWeights[i];
    }
    return v;
}

// Every digit lies in one byte, so an axis is the sum of what each byte gives on its own:
// x + 256 in the low half of a word and y + 256 in the high half, so that the three
// words of a triplet add up without a carry between the halves.
constexpr std::uint32_t kDigitBias = 0x100;
struct ByteDigits {
    std::uint32_t xy[3][256];
    ByteDigits()
    {
        for (int j = 0; j < 3; ++j)
            for (int v = 0; v < 256; ++v) {
                std::uint8_t b[3] = {0, 0, 0};
                b[j] = static_cast<std::uint8_t>(v);
                xy[j][v] = static_cast<std::uint32_t>(DecodeAxis(b, kXBits) + static_cast<int>(kDigitBias)) |
                           static_cast<std::uint32_t>(DecodeAxis(b, kYBits) + static_cast<int>(kDigitBias)) << 16;
            }
    }
};

// The bits of every value from -kMaxTripletMove to kMaxTripletMove, for x and for y,
// indexed by value + kMaxTripletMove.
struct TernaryTable {
    std::uint8_t x[2 * kMaxTripletMove + 1][3] = {};
    std::uint8_t y[2 * kMaxTripletMove + 1][3] = {};
    constexpr TernaryTable()
    {
        for (int v = -kMaxTripletMove; v <= kMaxTripletMove; ++v) {
            std::uint8_t bx[3] = {0, 0, 0}, by[3] = {0, 0, 0};
            EncodeAxis(v, kXBits, bx);
            EncodeAxis(v, kYBits, by);
            for (int i = 0; i < 3; ++i) {
                x[v + kMaxTripletMove][i] = bx[i];
                y[v + kMaxTripletMove][i] = by[i];
            }
        }
    }
};

// Built by the compiler: no guard on the encoder's path.
constexpr TernaryTable kTernary;

// The same as the three bytes of a triplet in one word (byte 0 lowest), x and y apart.
struct TernaryWords {
    std::uint32_t x[2 * kMaxTripletMove + 1] = {};
    std::uint32_t y[2 * kMaxTripletMove + 1] = {};
    constexpr TernaryWords()
    {
        for (int v = 0; v < 2 * kMaxTripletMove + 1; ++v) {
            x[v] = kTernary.x[v][0] | kTernary.x[v][1] << 8 | kTernary.x[v][2] << 16;
            y[v] = kTernary.y[v][0] | kTernary.y[v][1] << 8 | kTernary.y[v][2] << 16;
        }
    }
};
constexpr TernaryWords kTernaryWords;

const TernaryTable& Ternary()
{
    return kTernary;
}

inline std::uint8_t* PutTriplet(std::uint8_t* out, int dx, int dy, bool jump)
{
    const TernaryTable& t = Ternary();
    const std::uint8_t* bx = t.x[dx + kMaxTripletMove];
    const std::uint8_t* by = t.y[dy + kMaxTripletMove];
    out[0] = static_cast<std::uint8_t>(bx[0] | by[0]);
    out[1] = static_cast<std::uint8_t>(bx[1] | by[1]);
    out[2] = static_cast<std::uint8_t>(bx[2] | by[2] | 0x03 | (jump ? 0x80 : 0));
    return out + 3;
}

void PutTriplet(ByteWriter& out, int dx, int dy, bool jump)
{
    PutTriplet(out.Extend(3), dx, dy, jump);
}

inline std::uint8_t* ConvertStitch(std::uint8_t* out, int dx, int dy, bool jump)
{
    if (dx < -kMaxTripletMove || dx > kMaxTripletMove || dy < -kMaxTripletMove || dy > kMaxTripletMove) {
        out = PutTriplet(out, dx / 2, dy / 2, jump);
        return PutTriplet(out, dx - dx / 2, dy - dy / 2, jump);
    }
    return PutTriplet(out, dx, dy, jump);
}

// A header line: the label, the number right-aligned in its places, cut to the line.
void PutNumberLine(ByteWriter& out, const char* label, int places, long value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%s%*ld", label, places, value);
    std::string line(text);
    const size_t length = std::string(label).size() + static_cast<size_t>(places);
    line.resize(length, ' ');
    out.Put(line);
    out.Put8(0x0D);
}

int TajimaSave(CStitches& s, IArchiverRetriever& retriever, const ISaveInformation* options)
{
    IArchiverStream* stream = retriever.GetArchiver();
    if (!retriever.IsArchiverValid() || stream == nullptr)
        return SaveCannotWrite;
    char name[9] = {};
    std::string path;
    if (options != nullptr && options->GetStringParameter(SaveKeys::kFilename, path))
        PutName(name, path);

    s.SizeDesign();
    ByteWriter out;
    char label[24];
    std::snprintf(label, sizeof label, "LA:%-16s", name);
    out.Put(label, 19);
    out.Put8(0x0D);
    PutNumberLine(out, "ST:", 7, s.GetCount());
    // A stop travels as a colour change: counted as one, the count is what a reader of
    // the file finds, so the file of that reading is the same file.
    long stops = 0;
    for (long i = 0; i < s.GetCount(); ++i)
        stops += s.Records()[i].type == kStitchStop ? 1 : 0;
    PutNumberLine(out, "CO:", 3, s.GetNumberColours() + stops);
    PutNumberLine(out, "+X:", 5, static_cast<std::int16_t>(s.GetMaxX()));
    PutNumberLine(out, "-X:", 5, -static_cast<std::int16_t>(s.GetMinX()));
    PutNumberLine(out, "+Y:", 5, static_cast<std::int16_t>(s.GetMaxY()));
    PutNumberLine(out, "-Y:", 5, -static_cast<std::int16_t>(s.GetMinY()));
    PutNumberLine(out, "AX:+", 5, 0);
    PutNumberLine(out, "AY:", 6, 0);
    PutNumberLine(out, "MX:+", 5, 0);
    PutNumberLine(out, "MY:+", 5, 0);
    out.Put(std::string("PD:******"));
    out.Put8(0x0D);
    out.Put8(0x1A);
    out.Fill(' ', 387);

    PutTriplet(out, 0, 0, true);
    // The triplets are written in place: at most nine bytes a record, and a spare byte
    // for the usual stitch's word.
    const CStitch* records = s.Records();
    WriteRecordBlocks(out, s.GetCount(), 3, 9, 1, [records](long i, long stop, ByteCursor& cursor) {
        std::uint8_t* w = cursor.p;
        for (; i < stop; ++i) {
            const CStitch r = records[i];
            const int dx = r.dx, dy = r.dy;
            if (r.type == kStitchNormal && dx >= -kMaxTripletMove && dx <= kMaxTripletMove && dy >= -kMaxTripletMove && dy <= kMaxTripletMove) [[likely]] {
                // The usual stitch: one word, whose fourth byte the next triplet
                // overwrites.
                const std::uint32_t word = kTernaryWords.x[dx + kMaxTripletMove] | kTernaryWords.y[dy + kMaxTripletMove] | 0x030000u;
                ByteOrder::StoreLE(w, word);
                w += 3;
                continue;
            }
            if (r.type == kStitchEnd) {
                i = std::numeric_limits<long>::max();
                break;
            }
            switch (r.type) {
            case kStitchNormal:
                w = ConvertStitch(w, dx, dy, false);
                break;
            case kStitchJump:
                w = ConvertStitch(w, dx, dy, true);
                break;
            case kStitchStop:
            case kStitchColour:
                w[0] = 0x00, w[1] = 0x00, w[2] = 0xC3;
                w += 3;
                break;
            case kStitchTrim:
                w = PutTriplet(w, 3, 0, true);
                w = PutTriplet(w, -2, 0, true);
                w = PutTriplet(w, -1, 0, true);
                break;
            default:
                break;
            }
        }
        cursor.p = w;
        return i;
    });
    // The end triplet and the end-of-file byte.
    const std::uint8_t tail[4] = {0x00, 0x00, 0xF3, 0x1A};
    out.Put(tail, 4);
    return out.MoveTo(*stream) ? SaveOk : SaveCannotWrite;
}

constexpr std::uint32_t kZeroMove = 3 * kDigitBias | 3 * kDigitBias << 16;

// How many of the jump records that the triplets from b make follow each other, up to
// three (InsertTrim's run).
int JumpRecordsAt(const std::uint8_t* b, const std::uint8_t* end, const ByteDigits& digits)
{
    int run = 0;
    for (; b != end && run < CStitches::kJumpsBeforeTrim; b += 3) {
        if ((b[2] & 0xC0) == 0xC0 || (b[2] & 0x80) == 0)
            break;
        run += digits.xy[0][b[0]] + digits.xy[1][b[1]] + digits.xy[2][b[2]] != kZeroMove;
    }
    return run;
}

int TajimaLoad(CStitches& s, IArchiverStream& in)
{
    if (IsCanFileData(in))
        return LoadCorrupt;
    ByteReader bytes = ByteReader::WholeStream(in);
    // A header without a single triplet behind it holds no design.
    if (bytes.Size() < 512 + 3)
        return LoadCorrupt;
    // At most one record a triplet, a trim for every three jumps, and the end: written
    // in place, never cleared.
    const size_t triplets = (bytes.Size() - 512) / 3;
    StitchRecords records(triplets + triplets / 3 + 1);
    CStitch* const first = records.data();
    CStitch* w = first;
    static const ByteDigits digits;
    // The trims InsertTrim would add put in on the way, with no call in the loop, so that
    // its state stays in registers; measured a slice at a time behind it, while the
    // slice's records are in cache.
    CStitches::RecordWalk walk;
    CStitch* measured = first;
    bool afterBreak = true;
    const std::uint8_t* b = bytes.Data() + 512;
    const std::uint8_t* const end = b + 3 * triplets;
    constexpr std::ptrdiff_t kSlice = 3 * 4096;
    bool ended = false;
    while (b != end && !ended) {
        walk.AddAll(measured, static_cast<size_t>(w - measured));
        measured = w;
        const std::uint8_t* const sliceEnd = b + std::min(kSlice, end - b);
        for (; b != sliceEnd; b += 3) {
            const unsigned b2 = b[2];
            const std::uint32_t sum = digits.xy[0][b[0]] + digits.xy[1][b[1]] + digits.xy[2][b2];
            if ((b2 & 0x80) == 0) [[likely]] {
                // A stitch: its record as one word, whose fourth byte the next record or
                // the end overwrites (the bias leaves the low byte of each half as it is).
                const std::uint32_t word = kStitchNormal | (sum & 0xFF) << 8 | (sum & 0xFF0000);
                std::memcpy(w++, &word, sizeof word);
                afterBreak = false;
                continue;
            }
            if ((b2 & 0xC0) == 0xC0) [[unlikely]] {
                if ((b2 & 0xF0) == 0xF0) {
                    ended = true;
                    break;
                }
                // One colour change for several in a row.
                if (w != first && w[-1].type == kStitchColour)
                    continue;
                *w++ = CStitch{kStitchColour, 0, 0};
                afterBreak = true;
                continue;
            }
            // A jump of length zero moves nothing.
            if (sum == kZeroMove)
                continue;
            if (CStitches::TrimGoesBefore(afterBreak, JumpRecordsAt(b, end, digits))) [[unlikely]] {
                *w++ = CStitch{kStitchTrim, 0, 0};
                afterBreak = true;
            }
            const auto rx = static_cast<std::int8_t>(static_cast<int>(sum & 0xFFFF) - static_cast<int>(3 * kDigitBias));
            const auto ry = static_cast<std::int8_t>(static_cast<int>(sum >> 16) - static_cast<int>(3 * kDigitBias));
            *w++ = CStitch{kStitchJump, rx, ry};
        }
    }
    *w++ = CStitch{kStitchEnd, 0, 0};
    walk.AddAll(measured, static_cast<size_t>(w - measured));
    // Every colour change gets its colour (the palette repeats every 28), up to the
    // system's colour limit.
    const long changes = walk.colourChanges;
    if (changes >= kMaxColours || !ValidateNumCols(static_cast<int>(changes) + 1))
        return LoadCorrupt;
    std::vector<unsigned> colours;
    for (long k = 0; k <= changes; ++k)
        colours.push_back(GetBrennRGB(static_cast<int>(k % 28) + 1));
    records.resize(static_cast<size_t>(w - first));
    s.SetLoadedDesign(std::move(records), colours, walk.Result());
    s.SizeDesign();
    return LoadOk;
}

} // namespace

const CStoreFormat& TajimaFileFormat()
{
    static const CStoreFunctionsFormat format(
        [](CStitches& s, IArchiverStream& in, const DesignDecodingSupport&, DesignInfo&) { return TajimaLoad(s, in); },
        [](CStitches& s, IArchiverRetriever& out, const ISaveInformation* options, const IHusVipCodec*) { return TajimaSave(s, out, options); });
    return format;
}

} // namespace QorSoftware::StitchFormats
