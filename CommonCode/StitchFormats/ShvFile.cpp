/*
 * Reads and writes SHV embroidery designs, converting between the file's big-endian two-byte
 * stitch words and the design's stitch records. Loading goes from ShvLoad to ReadShvImages, which
 * first checks and sizes the images, then has ReadShvFile decode them into one shared record list
 * and hands that to the store with its measurements. Saving picks a hoop, settles the thread
 * colours, draws the picture, then writes the header, colour records and stitch words in one walk.
 * File y runs opposite to record y, so dy is negated in both directions. A header too short for
 * its contents raises BadSeekException, which ReadShvImages turns into LoadCorrupt.
 */
#include "StitchFormats/ShvFile.h"

#include "StitchFormats/FormatTable.h"
#include "Fundamentals/ArchiverStream.h"
#include "StitchList/ColourData.h"
#include "StitchFormats/MachinePalettes.h"
#include "StitchFormats/MoveLimits.h"
#include "StitchFormats/ReaderChecks.h"
#include "StitchFormats/SaveInformation.h"
#include "StitchFormats/ShvImage.h"
#include "StitchFormats/Stitches.h"
#include "StitchFormats/ThreadChartColours.h"
#include "Fundamentals/ByteReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace QorSoftware::Shv {
using namespace StitchFormats;

const char* const c_pszShvSignature = kShvSignatureText;

namespace {

// Bytes reserved for the signature. ShvSave pads the text with zeros up to this length, and the
// byte behind it holds the name length, so both directions depend on the same value.
constexpr size_t kSignatureLength = 86;

// Card colour number for each Brenn palette index; index 13, for example, gives card 33. The
// numbers after index 12 do not rise in order, so the way back in CardToBrennCol is a search. No
// number appears twice, which keeps that search unambiguous.
constexpr int kCardCol[NumBrennCols] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 33, 34,
                                        35, 19, 36, 20, 37, 21, 38, 22, 41, 25, 42, 26, 43, 27};

// Bounds-checked big-endian reads of a design image; a read past the end throws.
struct ImageIn {
    // Held by reference, so the vector must outlive the reader and must not be resized meanwhile.
    const std::vector<std::uint8_t>& bytes;
    template <class T>
    T Get(size_t at) const
    {
        T v;
        if (!ByteOrder::PeekBE(bytes, at, v))
            throw BadSeekException();
        return v;
    }
    std::uint8_t U8(size_t at) const { return Get<std::uint8_t>(at); }
    unsigned U16(size_t at) const { return Get<std::uint16_t>(at); }
    std::uint32_t U32(size_t at) const { return Get<std::uint32_t>(at); }
};

// Offset of the colour count behind the name and the picture, from the design base.
size_t HeaderOffset(const ImageIn& in, size_t base, int& nameLength)
{
    // The name length byte itself must exist; the reads after it are checked one by one.
    if (base + kSignatureLength >= in.bytes.size())
        throw BadSeekException();
    nameLength = in.U8(base + 86);
    size_t at = base + 87 + static_cast<size_t>(nameLength);
    size_t block;
    // Two 0xFF bytes mark the wide header: a three-byte prefix and six 16-bit values, 15 bytes,
    // against six single bytes in the narrow one. The picture packs two rows into w bytes and an
    // odd last row takes a full set, so w = 40 and h = 43 give 22 * 40 = 880 bytes. ShvSave must
    // write the same two forms.
    if (in.U8(at) == 0xFF && in.U8(at + 1) == 0xFF) {
        const size_t w = in.U16(at + 3), h = in.U16(at + 5);
        block = 15 + (h + 1) / 2 * w;
    } else {
        const size_t w = in.U8(at), h = in.U8(at + 1);
        block = 6 + (h + 1) / 2 * w;
    }
    return at + block;
}

std::string Upper(const std::string& s)
{
    std::string u = s;
    for (char& c : u)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// The design name of a "Filename" option: the file's name without folder or extension.
std::string NameFromPath(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    // A dot in first place is part of the name, so ".shv" is not cut down to nothing, while
    // "rose.v2.shv" becomes "rose.v2".
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    // The file stores the name length in one byte.
    if (name.size() > 255)
        name.resize(255);
    return name;
}

// Reads the digits at the start of a thread code and stops at the first other character: "1234A"
// gives 1234, and a code that starts with a letter gives 0.
unsigned LeadingNumber(const char* text)
{
    unsigned n = 0;
    for (int i = 0; i < 14 && text[i] >= '0' && text[i] <= '9'; ++i)
        n = n * 10 + static_cast<unsigned>(text[i] - '0');
    return n;
}

// What the colour record of a block names: the nearest thread of its chart, the chart
// byte, and the colour a reader takes for the block (the chart's colour of that thread
// where the byte names a chart, else the block's own), which the card and the picture
// show, so that the next save writes the same bytes.
struct ThreadWritten {
    unsigned number = 0;
    int chartByte = 0;
    unsigned shown = 0;
};

ThreadWritten WrittenThread(unsigned colour, int manufacturer)
{
    ColourData data;
    GetNearestColourData(data, colour, manufacturer);
    ThreadWritten t;
    t.number = LeadingNumber(data.code);
    // The chart byte is the manufacturer index plus one, matching the m - 1 in ReadShvFile. A
    // manufacturer of -1 becomes 0, which names no chart and makes the reader fall back to the
    // card colour.
    t.chartByte = static_cast<int>(static_cast<unsigned>(manufacturer + 1) & 0xFF);
    // Three BCD bytes keep six digits, so the lookup uses the number as it will be read back:
    // 1234567 is looked up as 234567.
    t.shown = t.chartByte >= 1 && t.chartByte <= 9 ? GetOldColourRGB(t.chartByte - 1, static_cast<int>(t.number % 1000000))
                                                   : colour;
    return t;
}

} // namespace

int CardCol(int brennIndex)
{
    return brennIndex >= 0 && brennIndex < NumBrennCols ? kCardCol[brennIndex] : 0;
}

// Inverse of CardCol by linear search. Card numbers outside 1 to 43, and numbers missing from the
// table such as 13, give 0. The search starts at 1 because index 0 is also the answer for "not
// found".
int CardToBrennCol(int cardIndex)
{
    if (cardIndex < 1 || cardIndex > 43)
        return 0;
    for (int b = 1; b < NumBrennCols; ++b)
        if (kCardCol[b] == cardIndex)
            return b;
    return 0;
}

int GetCardIndexFromRGB(unsigned colour)
{
    return CardCol(StitchFormats::GetClosestBrennToRGB(colour));
}

// Packs two decimal digits into each byte, filling from the last byte backwards: 1234 in three
// bytes becomes 00 12 34 in hex. Digits that do not fit are dropped from the front, and short
// numbers get leading zeros.
void NumberToBcd(unsigned number, std::uint8_t* bytes, int byteCount)
{
    for (int i = byteCount - 1; i >= 0; --i) {
        const unsigned low = number % 10;
        number /= 10;
        const unsigned high = number % 10;
        number /= 10;
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
}

// Reverses NumberToBcd. Half-bytes above 9 are not rejected but carried into the sum, so hex 1A
// counts as 10 + 10 = 20.
unsigned BcdToNumber(const std::uint8_t* bytes, int byteCount)
{
    unsigned n = 0;
    for (int i = 0; i < byteCount; ++i)
        n = n * 100 + (bytes[i] >> 4) * 10 + (bytes[i] & 0x0F);
    return n;
}

// Tries the hoops from small to large and returns the type code of the first one the design fits.
// The trial sizes are set on the design itself, which therefore keeps the fitting hoop, or the
// last one tried when none fits and the result is 0.
int GetShvHoopType(CStitches& design, const std::string& name)
{
    const std::string upper = Upper(name);
    // A name starting with P1, P2 or P3, in either case, selects a numbered variant of the hoop: a
    // design that fits 500 by 500 gets 0x71 when named "p1rose" and 0x30 when named "rose".
    const auto variant = [&](int base, int plain) {
        if (upper.rfind("P1", 0) == 0)
            return base + 1;
        if (upper.rfind("P2", 0) == 0)
            return base + 2;
        if (upper.rfind("P3", 0) == 0)
            return base + 3;
        return plain;
    };
    struct Hoop {
        int halfWidth, halfHeight, type, named;
    };
    // Order matters, since the first fit wins: no hoop is smaller in either direction than the one
    // before it. A named value of 0 means the hoop has no P1 to P3 variants.
    static const Hoop hoops[] = {
        {200, 200, 0x10, 0x70}, {500, 500, 0x30, 0x70}, {750, 750, 0x50, 0xB0}, {750, 1200, 0x90, 0xB0},
        {750, 1800, 0xB7, 0}};
    for (const Hoop& h : hoops) {
        design.SetHoopSize(h.halfWidth, h.halfHeight);
        if (design.CheckFitHoop() == 0)
            return h.named != 0 ? variant(h.named, h.type) : h.type;
    }
    return 0;
}

// Joins a run of jumps, and the needle point behind it if there is one, into a single long move.
// Returns the number of two-byte words written and leaves index on the last record used, because
// the caller's loop steps past it. Jumps (100,20) and (100,20) followed by stitch (5,-3) write the
// move 205, -37 and then a zero word, five words in all.
int ConvertJumpToLine(const CStitches& design, ByteCursor& out, int& index, int& sumX, int& sumY)
{
    const int count = static_cast<int>(design.GetCount());
    const CStitch* const records = design.Records();
    int x = 0, y = 0;
    while (index < count && records[index].type == kStitchJump) {
        x += records[index].dx;
        y += records[index].dy;
        ++index;
    }
    // Jumps that cancel out write nothing. The needle point after them is left for the caller to
    // write as an ordinary stitch.
    if (x == 0 && y == 0) {
        --index;
        return 0;
    }
    const bool landing = index < count && records[index].type == kStitchNormal;
    if (landing) {
        x += records[index].dx;
        y += records[index].dy;
    } else {
        --index;
    }
    std::uint8_t* p = out.p;
    p[0] = 0x80;
    p[1] = 0x01;
    ByteOrder::StoreBE(p + 2, static_cast<std::uint16_t>(static_cast<unsigned>(x) & 0xFFFF));
    ByteOrder::StoreBE(p + 4, static_cast<std::uint16_t>(static_cast<unsigned>(-y) & 0xFFFF));
    p[6] = 0x80;
    p[7] = 0x02;
    // The running position is kept in file direction, hence the minus for y; ShvSave stores it as
    // the start of the next colour block.
    sumX += x;
    sumY -= y;
    if (!landing) {
        out.p += 8;
        return 4;
    }
    // The needle point the jump lands on, for readers that take the jump as a move only.
    p[8] = 0x00;
    p[9] = 0x00;
    out.p += 10;
    return 5;
}

// Writes the points of one line from slot index onwards, growing the vector where needed. On
// return index is the slot of the last point written, so a connected line passed the same index
// puts its first point over the shared corner instead of doubling it.
void GetPixelsInLine(int x0, int y0, int x1, int y1, std::vector<std::pair<int, int>>& points, int& index)
{
    int i = index;
    ForEachLinePoint(x0, y0, x1, y1, [&](int x, int y) {
        if (static_cast<size_t>(i) >= points.size())
            points.resize(static_cast<size_t>(i) + 1);
        points[static_cast<size_t>(i)] = {x, y};
        ++i;
    });
    index = i - 1;
}

// Adds one image's estimates to the running totals, so the caller must start both at zero. The
// result serves to reserve memory; the added 1000 is slack for records that have no word of their
// own.
void GetSizes(const std::vector<std::uint8_t>& file, std::size_t base, long& recordCount, int& colourCount)
{
    const ImageIn in{file};
    int nameLength = 0;
    const size_t o = HeaderOffset(in, base, nameLength);
    if (o + 19 >= file.size())
        throw BadSeekException();
    colourCount += in.U8(o);
    // The word total is the file's claim; the records really read decide the size.
    const std::uint32_t total = in.U32(o + 15);
    recordCount += static_cast<long>(std::min<std::uint32_t>(total, static_cast<std::uint32_t>(file.size()))) + 1000;
}

} // namespace QorSoftware::Shv

namespace QorSoftware::StitchFormats {

namespace {

// Takes a move in file direction and appends the jumps that cover it, then a needle point at its
// end. A zero move yields just one needle point at the same place; the loop body does not run
// then, so the division by n cannot meet zero.
template <class Records>
void AppendJumpStitch(int dx, int dy, Records& records)
{
    const int tx = dx, ty = -dy;
    const int adx = std::abs(tx), ady = std::abs(ty);
    const int n = std::max(adx, ady);
    int lastX = 0, lastY = 0;
    // A jump ends at every kMaxShortMove-th point of the line walk (Shv::ForEachLinePoint) before
    // its last; point k lies k along the major axis and floor((k + 1) * minor / major)
    // along the minor one, so the walk itself is not needed.
    const bool xMajor = adx >= ady;
    const int minor = xMajor ? ady : adx;
    const int sx = QorSoftware::Shv::sign(tx), sy = QorSoftware::Shv::sign(ty);
    for (long long k = kMaxShortMove; k < n; k += kMaxShortMove) {
        const int m = static_cast<int>((k + 1) * minor / n);
        const int x = xMajor ? sx * static_cast<int>(k) : sx * m;
        const int y = xMajor ? sy * m : sy * static_cast<int>(k);
        // Steps are differences between absolute points, so rounding on the minor axis does not
        // build up and the pieces add up exactly to the whole move.
        records.push_back(CStitch{kStitchJump, static_cast<std::int8_t>(x - lastX), static_cast<std::int8_t>(y - lastY)});
        lastX = x;
        lastY = y;
    }
    records.push_back(CStitch{kStitchNormal, static_cast<std::int8_t>(tx - lastX), static_cast<std::int8_t>(ty - lastY)});
}

} // namespace

void ConvertToJumpStitch(int dx, int dy, std::vector<CStitch>& records)
{
    AppendJumpStitch(dx, dy, records);
}

namespace {

// Appends one SHV design image read at base, turned by (sine, cosine), mirrored and
// scaled; lastX/lastY give the move to its start and return its last position.
// Throws QorSoftware::Shv::BadSeekException when the image is too short for its header.
// The records added are measured into walk; walked counts those measured.
void ReadShvFile(CStitches& store, const std::vector<std::uint8_t>& file, std::size_t base, StitchRecords& records,
                 CStitches::RecordWalk& walk, size_t& walked, int& colourCount, int& lastX, int& lastY, std::wstring* name,
                 bool mirror, int sine, int cosine, double xScale, double yScale)
{
    const auto catchUp = [&] {
        // A local copy, with no call in the loop, stays in registers.
        CStitches::RecordWalk w = walk;
        // Measures records not yet seen by walk. Whatever appends to the list must either be
        // followed by this or measure its own records and advance walked, or the bounds passed to
        // AssignRecords would not match the records.
        for (; walked < records.size(); ++walked)
            w.Add(records[walked]);
        walk = w;
    };
    const QorSoftware::Shv::ImageIn in{file};
    int nameLength = 0;
    const size_t o = QorSoftware::Shv::HeaderOffset(in, base, nameLength);
    if (name != nullptr) {
        name->clear();
        for (int i = 0; i < nameLength; ++i)
            name->push_back(static_cast<wchar_t>(in.U8(base + 87 + static_cast<size_t>(i))));
    }
    if (o >= file.size() || o + 15 >= file.size() || o + 19 >= file.size())
        throw QorSoftware::Shv::BadSeekException();
    const int r = in.U8(o);
    std::vector<std::uint32_t> blockWords(static_cast<size_t>(r));
    size_t at = o + 19;
    for (int j = 0; j < r; ++j, at += 14) {
        // Colours continue behind those of earlier designs in the same load, so a second design
        // does not overwrite the palette of the first.
        const int g = colourCount + j;
        blockWords[j] = in.U32(at);
        const int card = in.U8(at + 4);
        const int m = in.U8(at + 5);
        std::uint8_t bcd[3] = {in.U8(at + 7), in.U8(at + 8), in.U8(at + 9)};
        unsigned colour;
        int manufacturer;
        // Chart bytes 1 to 9 name a thread chart and the BCD digits pick its thread. With other
        // values the card number decides the colour, and the store's default manufacturer is used.
        if (m >= 1 && m <= 9) {
            colour = GetOldColourRGB(m - 1, static_cast<int>(QorSoftware::Shv::BcdToNumber(bcd, 3)));
            manufacturer = m - 1;
        } else {
            colour = GetBrennRGB(QorSoftware::Shv::CardToBrennCol(card));
            manufacturer = store.GetDefaultManufacturer();
        }
        if (g >= store.GetNumberColours()) {
            store.ResizeColours(g + 1);
        }
        store.SetColour(g, colour);
        store.SetManufacturer(g, manufacturer);
        // Covers the tail of the record, which is not read here, and requires at least one byte
        // behind it.
        if (at + 14 >= file.size())
            throw QorSoftware::Shv::BadSeekException();
    }
    if (r == 0) {
        records.push_back(CStitch{kStitchEnd, 0, 0});
        catchUp();
        lastX = lastY = 0;
        return;
    }
    // Scales belong to the design's own axes. After a quarter turn (cosine 0) the output u comes
    // from the source y, so the two factors swap; the mirror below likewise flips vv instead of
    // uu, so that it is still the source x that is reversed.
    const double tx = cosine != 0 ? xScale : yScale;
    const double ty = cosine != 0 ? yScale : xScale;
    const bool plain = !mirror && sine == 0 && cosine == 1 && xScale == 1.0 && yScale == 1.0;
    int x = 0, y = 0, u = 0, v = 0;
    // Transforms the absolute position, not the single step, so truncation does not add up. At
    // scale 1.5, x positions 1, 2, 3 become 1, 3, 4, whereas truncating each step of one would end
    // at 3.
    const auto turned = [&](int& outU, int& outV) {
        double uu = cosine * x - sine * y;
        double vv = sine * x + cosine * y;
        if (mirror) {
            if (cosine != 0)
                uu = -uu;
            else
                vv = -vv;
        }
        outU = static_cast<int>(uu * tx);
        outV = static_cast<int>(vv * ty);
    };
    for (int j = 0; j < r; ++j) {
        const int g = colourCount + j;
        // A colour record separates blocks, so the very first block of the load gets none.
        if (g > 0)
            records.push_back(CStitch{kStitchColour, 0, 0});
        // The first design starts where the file does: no needle point is added there.
        if (j == 0 && (lastX != 0 || lastY != 0))
            AppendJumpStitch(lastX, lastY, records);
        catchUp();
        bool afterJump = false;
        std::uint64_t words = blockWords[j];
        // The block counts come from the file: reading stops at the end of its bytes.
        while (words > 0 && at + 1 < file.size()) {
            const std::uint8_t a = file[at], b = file[at + 1];
            // A second byte of 0x80 is -128, and its negation does not fit a signed byte, so such
            // a word goes to the general branch below, which can split the move.
            if (plain && a != 0x80 && b != 0x80 && !(a == 0 && b == 0 && afterJump)) {
                // Unturned and unscaled, each needle word of the run is one record as it
                // stands: the run's whole words are found, then written in place.
                afterJump = false;
                // The run may not pass the block's word count or the end of the bytes. Both allow
                // at least one word here, and that first word has just been tested, so the search
                // starts at 1.
                const size_t room = static_cast<size_t>(std::min<std::uint64_t>(words, (file.size() - at) / 2));
                const std::uint8_t* in = file.data() + at;
                size_t k = 1;
                while (k < room && in[2 * k] != 0x80 && in[2 * k + 1] != 0x80)
                    ++k;
                const size_t first = records.size();
                records.resize(first + k);
                CStitch* out = records.data() + first;
                int sx = 0, sy = 0;
                CStitches::RecordWalk w = walk;
                for (size_t q = 0; q < k; ++q) {
                    const std::uint8_t wa = in[2 * q], wb = in[2 * q + 1];
                    sx += static_cast<std::int8_t>(wa);
                    sy += static_cast<std::int8_t>(wb);
                    out[q] = CStitch{kStitchNormal, static_cast<std::int8_t>(wa),
                                     static_cast<std::int8_t>(-static_cast<std::int8_t>(wb))};
                    w.Move(out[q].dx, out[q].dy);
                }
                walk = w;
                // This path skips catchUp, so it counts its own records. That holds because walked
                // equals the list size whenever the loop reaches this point.
                walked += k;
                x += sx;
                y += sy;
                // Without turn or scale the output position equals the file position. Keeping u
                // and v current lets a later jump or general stitch measure from the right place.
                u = x;
                v = y;
                at += 2 * k;
                words -= k;
                continue;
            }
            if (a == 0 && b == 0 && afterJump) {
                // A long jump already ends on its needle point.
                afterJump = false;
                at += 2;
                --words;
            } else if (a != 0x80) {
                afterJump = false;
                x += static_cast<std::int8_t>(a);
                y += static_cast<std::int8_t>(b);
                int nu, nv;
                turned(nu, nv);
                // The y difference is taken the other way round to give record direction.
                // AppendJumpStitch negates y itself and so receives nv - v.
                const int ddx = nu - u, ddy = v - nv;
                // A scaled move beyond the record range becomes several equal stitches.
                const int pieces = std::max(1, (std::max(std::abs(ddx), std::abs(ddy)) + kMaxByteMove - 1) / kMaxByteMove);
                int doneX = 0, doneY = 0;
                for (int p = 1; p <= pieces; ++p) {
                    // Pieces are cut from the whole move rather than from a rounded step, so the
                    // last one lands exactly on the target: 201 in two pieces gives 100 and 101. A
                    // zero move still yields one stitch.
                    const int px = ddx * p / pieces, py = ddy * p / pieces;
                    records.push_back(
                        CStitch{kStitchNormal, static_cast<std::int8_t>(px - doneX), static_cast<std::int8_t>(py - doneY)});
                    doneX = px;
                    doneY = py;
                }
                u = nu;
                v = nv;
                at += 2;
                --words;
            } else if (b == 0x00 || b == 0x03) {
                afterJump = false;
                records.push_back(CStitch{b == 0x00 ? kStitchStop : kStitchTrim, 0, 0});
                at += 2;
                --words;
            } else if (b == 0x01) {
                afterJump = true;
                // A jump cut off by the end of the file ends the reading. Moving at to the end
                // also stops the blocks that follow.
                if (at + 7 >= file.size()) {
                    at = file.size();
                    break;
                }
                x += ByteOrder::LoadBE<std::int16_t>(file.data() + at + 2);
                y += ByteOrder::LoadBE<std::int16_t>(file.data() + at + 4);
                int nu, nv;
                turned(nu, nv);
                AppendJumpStitch(nu - u, nv - v, records);
                u = nu;
                v = nv;
                at += 8;
                // The jump takes eight bytes, four words. The count is unsigned, so a block
                // claiming fewer is set to 0 instead of wrapping round; the zero word behind a
                // jump is counted separately when it is met.
                words = words > 4 ? words - 4 : 0;
            } else {
                afterJump = false;
                at += 2;
                --words;
            }
            catchUp();
        }
    }
    records.push_back(CStitch{kStitchEnd, 0, 0});
    catchUp();
    colourCount += r;
    // The end position is relative to this design's own start, since x and y began at zero;
    // ReadShvImages adds the placement.
    lastX = u;
    lastY = v;
}

// Loads a file that holds a single image at offset 0 with no placement in front of it.
int ShvLoad(CStitches& store, IArchiverStream& in, std::wstring* name)
{
    if (IsCanFileData(in))
        return LoadCorrupt;
    const ByteReader whole = ByteReader::WholeStream(in);
    const std::vector<std::uint8_t> file(whole.Data(), whole.Data() + whole.Size());
    return ReadShvImages(store, file, {0}, false, name);
}

} // namespace

// Decodes one or more images into one design. With placed set, a placement header stands at each
// offset and the image follows seven bytes later. When name is given, each image replaces it, so
// the last design's name remains.
int ReadShvImages(CStitches& store, const std::vector<std::uint8_t>& file, const std::vector<std::uint32_t>& offsets,
                  bool placed, std::wstring* name)
{
    const size_t skip = placed ? 7 : 0;
    try {
        long records = 0;
        int colours = 0;
        // Sizing runs over the whole set before decoding, so an image too short for its header is
        // found before the store is changed.
        for (std::uint32_t a : offsets)
            QorSoftware::Shv::GetSizes(file, static_cast<size_t>(a) + skip, records, colours);
        StitchRecords out;
        CStitches::RecordWalk walk;
        size_t walked = 0;
        // The estimate is capped by the file size as well, because many offsets into the same
        // bytes would otherwise add up to a huge reservation.
        out.reserve(static_cast<size_t>(std::min<long>(records, 4 * static_cast<long>(file.size()) + 1000)));
        int count = 0, prevX = 0, prevY = 0, lastU = 0, lastV = 0;
        for (std::uint32_t a : offsets) {
            bool mirror = false;
            int sine = 0, cosine = 1, x = 0, y = 0;
            double xs = 1, ys = 1;
            if (placed)
                QorSoftware::Shv::ReadDesignHeader(file, a, mirror, sine, cosine, x, y, xs, ys);
            // The move from the end of the previous design to this one's placed start.
            int lastX = x - prevX - lastU, lastY = y - prevY - lastV;
            ReadShvFile(store, file, static_cast<size_t>(a) + skip, out, walk, walked, count, lastX, lastY, name, mirror, sine,
                        cosine, xs, ys);
            prevX = x;
            prevY = y;
            lastU = lastX;
            lastV = lastY;
            if (!ValidateStitchCount(static_cast<int>(std::min<size_t>(out.size(), 0x7FFFFFFF))))
                return LoadCorrupt;
        }
        store.AssignRecords(std::move(out), walk.Result());
        // Cuts the palette to the colours read, dropping entries the store held beyond them.
        store.ResizeColours(count);
    } catch (const QorSoftware::Shv::BadSeekException&) {
        store.ClearStitches();
        return LoadCorrupt;
    }
    store.SizeDesign();
    return LoadOk;
}

namespace {

// Writes the design, or returns SaveCannotWrite if there is no usable stream, no file name to take
// the design name from, or more than 255 colours. The store's hoop size changes on the way,
// through GetShvHoopType.
int ShvSave(CStitches& store, IArchiverRetriever& out, const ISaveInformation* options)
{
    IArchiverStream* stream = out.GetArchiver();
    if (stream == nullptr || !out.IsArchiverValid())
        return SaveCannotWrite;
    std::string path;
    if (options == nullptr || !options->GetStringParameter(SaveKeys::kFilename, path) || path.empty())
        return SaveCannotWrite;
    const std::string name = QorSoftware::Shv::NameFromPath(path);
    // One byte holds the colour count.
    if (name.empty() || store.GetNumberColours() > 255)
        return SaveCannotWrite;
    const int hoopType = QorSoftware::Shv::GetShvHoopType(store, name);
    std::vector<QorSoftware::Shv::ThreadWritten> threads;
    std::vector<unsigned> shown;
    for (int k = 0; k < store.GetNumberColours(); ++k) {
        // Threads are settled before the picture is drawn, so picture, card index and chart entry
        // use the same colour.
        threads.push_back(QorSoftware::Shv::WrittenThread(store.GetColour(k), store.GetManufacturer(k)));
        shown.push_back(threads.back().shown);
    }
    QorSoftware::Shv::CShvImage image;
    image.DrawImage(store, shown);

    ByteWriter w;
    w.Put(QorSoftware::Shv::c_pszShvSignature, std::strlen(QorSoftware::Shv::c_pszShvSignature));
    w.Fill(0, QorSoftware::Shv::kSignatureLength - std::strlen(QorSoftware::Shv::c_pszShvSignature));
    w.Put8(static_cast<unsigned>(name.size()));
    w.Put(name);
    const int values[6] = {image.Width(),
                           image.Height(),
                           (std::abs(store.GetMinX()) + 5) / 10,
                           (std::abs(store.GetMinY()) + 5) / 10,
                           image.EndColumn(),
                           image.EndRow()};
    // The largest hoop uses the wide header, whose leading 0xFF pair HeaderOffset recognises.
    if (hoopType == 0xB7) {
        w.Put8(0xFF);
        w.Put8(0xFF);
        w.Put8(0x01);
        for (int v : values)
            w.Put16BE(static_cast<unsigned>(v) & 0xFFFF);
    } else {
        for (int v : values)
            w.Put8(static_cast<unsigned>(v) & 0xFF);
    }
    image.AppendTo(w.Bytes());
    w.Put8(static_cast<unsigned>(store.GetNumberColours()));
    w.Put8(0xC4);
    w.Put8(0x28);
    w.Put8(0x00);
    w.Put8(static_cast<unsigned>(hoopType));
    w.Put8(0);
    w.Put8(0);
    for (int v : {store.GetMaxX(), store.GetMaxY(), store.GetMinX(), store.GetMinY()})
        w.Put16BE(static_cast<unsigned>(v) & 0xFFFF);
    // The word total is known after the stitch walk, so its place is noted here and filled at the
    // end.
    const size_t totalAt = w.Size();
    w.Put32BE(0);

    const int count = static_cast<int>(store.GetCount());
    const CStitch* const recs = store.Records();
    // The colour records stand before the stitch words, which are written behind them
    // in the same walk: a word takes two bytes, a run of jumps at most eight more.
    const size_t colourRecords = static_cast<size_t>(image.ColourChanges()) + 1;
    ByteCursor stitches =
        w.Room(14 * colourRecords + 2 * static_cast<size_t>(count) + 8 * static_cast<size_t>(image.JumpRuns()));
    // Two cursors fill one reserved area: colour records at the front, stitch words behind them.
    // The split relies on the number of colour changes counted by the image, so DrawImage must
    // have run on the same records.
    ByteCursor records{stitches.p, stitches.p + 14 * colourRecords};
    stitches.p += 14 * colourRecords;
    std::uint32_t c = 0, total = 0;
    int sx = 0, sy = 0, bx = 0, by = 0, k = 0;
    // Writes the record of the block just finished: its word count, thread and starting position.
    // It therefore runs when the block ends, while c, bx and by still describe it.
    const auto colourRecord = [&]() {
        const QorSoftware::Shv::ThreadWritten t =
            static_cast<size_t>(k) < threads.size()
                ? threads[static_cast<size_t>(k)]
                : QorSoftware::Shv::WrittenThread(store.GetColour(k), store.GetManufacturer(k));
        std::uint8_t* r = records.p;
        ByteOrder::StoreBE(r, c);
        r[4] = static_cast<std::uint8_t>(QorSoftware::Shv::GetCardIndexFromRGB(t.shown));
        r[5] = static_cast<std::uint8_t>(t.chartByte);
        r[6] = 0;
        QorSoftware::Shv::NumberToBcd(t.number, r + 7, 3);
        ByteOrder::StoreBE(r + 10, static_cast<std::uint16_t>(static_cast<unsigned>(bx) & 0xFFFF));
        ByteOrder::StoreBE(r + 12, static_cast<std::uint16_t>(static_cast<unsigned>(by) & 0xFFFF));
        records.p += 14;
    };
    std::uint8_t* o = stitches.p;
    for (int i = 0; i < count; ++i) {
        const CStitch r = recs[i];
        switch (r.type) {
        case kStitchNormal: {
            // Runs of needle points, the most of a design, in a loop of their own.
            int dx = 0, dy = 0, e = i;
            do {
                const CStitch s = recs[e];
                o[0] = static_cast<std::uint8_t>(s.dx);
                o[1] = static_cast<std::uint8_t>(-s.dy);
                o += 2;
                dx += s.dx;
                dy += s.dy;
            } while (++e < count && recs[e].type == kStitchNormal);
            sx += dx;
            sy -= dy;
            c += static_cast<std::uint32_t>(e - i);
            // The loop header adds one, so i must stop on the last record of the run.
            i = e - 1;
            break;
        }
        case kStitchJump:
            // The local pointer and the cursor must be matched before the call and again after it,
            // as ConvertJumpToLine writes through the cursor.
            stitches.p = o;
            c += static_cast<std::uint32_t>(QorSoftware::Shv::ConvertJumpToLine(store, stitches, i, sx, sy));
            o = stitches.p;
            break;
        case kStitchStop:
            o[0] = 0x80;
            o[1] = 0x00;
            o += 2;
            ++c;
            break;
        case kStitchTrim:
            o[0] = 0x80;
            o[1] = 0x03;
            o += 2;
            ++c;
            break;
        case kStitchColour:
            colourRecord();
            // A colour change takes no stitch word. The finished block joins the total, and the
            // next one starts counting from zero at the current position.
            total += c;
            ++k;
            bx = sx;
            by = sy;
            c = 0;
            break;
        // Other records, the end record among them, write nothing; the word counts tell a reader
        // where the stitches stop.
        default:
            break;
        }
    }
    // No colour change follows the last block, so its record is written here and its words are
    // added when the total is filled in: blocks of 120 and 80 words give 120 + 80 = 200.
    colourRecord();
    stitches.p = o;
    w.Commit(stitches);
    w.Poke32BE(totalAt, total + c);
    return w.MoveTo(*stream) ? SaveOk : SaveCannotWrite;
}

} // namespace

// Returns the one format object, built on the first call, that ties ShvLoad and ShvSave to the
// common format interface. The design name is passed on when loading succeeds, and the codec
// argument is not used.
const CStoreFormat& ShvFileFormat()
{
    static const CStoreFunctionsFormat format(
        [](CStitches& s, IArchiverStream& in, const DesignDecodingSupport&, DesignInfo& info) {
            std::wstring name;
            const int result = ShvLoad(s, in, &name);
            if (result == LoadOk)
                info.designName = name; // the machine's own name for the design
            return result;
        },
        [](CStitches& s, IArchiverRetriever& out, const ISaveInformation* options, const IHusVipCodec*) { return ShvSave(s, out, options); },
        true,  // each colour record names its thread chart
        true); // the machine places the design by the file's start and the hoop type
    return format;
}

} // namespace QorSoftware::StitchFormats
