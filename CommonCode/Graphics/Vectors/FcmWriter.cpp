/*
 * Builds a complete FCM file in memory and then writes it in order: header, cut data, pieces.
 * WriteFCM gets the point groups from MakeFcmPointSequenceGroups, draws their outlines into the
 * thumbnail that the header embeds, and encodes each group as one piece. Pieces are finished
 * before the cut data because that block lists their sizes as running offsets. Length fields are
 * written as zero and patched once the size is known, so adding or removing a field means
 * adjusting the fixed patch offsets.
 */
#include "Graphics/Vectors/FcmWriter.h"

#include "Fundamentals/TextEncodings.h"
#include "Graphics/Vectors/VectorShape.h"
#include "Maths/Rounding.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace QorSoftware::Graphics {

namespace {

// Little-endian byte builder for the header, the pieces and the cut data.
class Bytes {
public:
    void U8(uint8_t v) { m_bytes.push_back(v); }
    void U16(uint16_t v)
    {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            U8(static_cast<uint8_t>(v >> (8 * i)));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v)
    {
        // Copies the bit pattern through memcpy, since reading a float through an integer pointer
        // would be undefined behaviour.
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    void Append(const std::vector<uint8_t>& more) { m_bytes.insert(m_bytes.end(), more.begin(), more.end()); }
    // Overwrites four bytes that must already exist; it neither grows the buffer nor checks the
    // offset.
    void PatchU32(size_t offset, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes[offset + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    size_t Size() const { return m_bytes.size(); }
    const std::vector<uint8_t>& Get() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// Hexadecimal digits of the text, two per byte; anything else is skipped.
void WriteCharsFromHex(Bytes& out, const char* text)
{
    if (text == nullptr)
        return;
    std::vector<uint8_t> bytes;
    size_t k = 0;
    for (const char* c = text; *c; ++c) {
        int v;
        if (*c >= '0' && *c <= '9')
            v = *c - '0';
        else if (*c >= 'A' && *c <= 'F')
            v = *c - 'A' + 10;
        else if (*c >= 'a' && *c <= 'f')
            v = *c - 'a' + 10;
        else
            continue;
        // k counts digits, not characters, so spaces between pairs do not upset the pairing. The
        // first digit of a pair fills the high half: "84" gives 8 << 4, then | 4, which is 0x84.
        if (k % 2 == 0)
            bytes.push_back(static_cast<uint8_t>(v << 4));
        else
            bytes.back() |= static_cast<uint8_t>(v);
        ++k;
    }
    out.Append(bytes);
}

// Rounds halves away from zero in single precision: 2.5 gives 3 and -2.5 gives -3. NaN becomes 0.
int32_t RoundSingle(float v)
{
    if (!(v == v))
        return 0;
    const float r = v > 0 ? v + 0.5f : 0.5f - v;
    // r is the rounded magnitude. Converting a float outside the int32_t range is undefined, so
    // large values and infinities stop at the limits here.
    if (!(r < 2147483648.0f))
        return v > 0 ? INT32_MAX : INT32_MIN;
    const int32_t t = static_cast<int32_t>(r);
    return v > 0 ? t : -t;
}

int32_t RoundDouble(float v) { return Maths::RoundHalfAwayFromZero(static_cast<double>(v)); }

// Thumbnail pixels beyond this are dropped anyway; the bound keeps absurd coordinates
// from turning one line into billions of steps.
int64_t ClampPixel(int32_t v) { return std::clamp<int64_t>(v, -(1 << 20), 1 << 20); }

// Integer line stepping along the longer axis, both end points included. From (0,0) to (4,2) the
// error starts at 0 and sets (0,0), (1,1), (2,1), (3,2) and (4,2).
void DrawThumbnailLine(Fcm::IBitmap& bitmap, int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
    const int64_t dx = x1 - x0, dy = y1 - y0;
    const int64_t sx = (dx > 0) - (dx < 0);
    int64_t sy = (dy > 0) - (dy < 0);
    // Equal end points take the y branch below. With a zero step its loop would end before
    // drawing; a step of 1 sets exactly one pixel.
    if (dx == 0 && dy == 0)
        sy = 1;
    const int64_t ax = std::llabs(dx), ay = std::llabs(dy);
    auto set = [&](int64_t x, int64_t y) {
        // Tested while still signed, because a negative coordinate would turn into a huge one in
        // the cast to uint32_t.
        if (x >= 0 && y >= 0 && x < 92 && y < 100)
            bitmap.SetPixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y), true);
    };
    int64_t x = x0, y = y0;
    if (2 * ax > 2 * ay) {
        int64_t error = 2 * ay - ax;
        while (x != x1 + sx) {
            set(x, y);
            if (error >= 0) {
                y += sy;
                error += 2 * ay - 2 * ax;
            } else {
                error += 2 * ay;
            }
            x += sx;
        }
    } else {
        int64_t error = 2 * ax - ay;
        while (y != y1 + sy) {
            set(x, y);
            if (error >= 0) {
                x += sx;
                error += 2 * ax - 2 * ay;
            } else {
                error += 2 * ax;
            }
            y += sy;
        }
    }
}

std::vector<uint8_t> DrawThumbnail(const std::vector<FcmPointSequenceGroup>& groups)
{
    Fcm::Bitmap bitmap;
    for (const FcmPointSequenceGroup& group : groups) {
        // Reset for each group so that no line joins one outline to the next. An outline of a
        // single point draws nothing.
        bool havePrevious = false;
        int64_t px0 = 0, py0 = 0;
        for (const PointF& p : group.outline) {
            // Scales the cutting area to 90 pixels each way plus a margin: its middle, (14833.5,
            // 14940), lands on pixel (50, 46).
            const int64_t px = ClampPixel(RoundSingle(p.x / 29667.0f * 90.0f + 5.0f));
            const int64_t py = ClampPixel(RoundSingle(p.y / 29880.0f * 90.0f + 1.0f));
            if (havePrevious)
                DrawThumbnailLine(bitmap, px0, py0, px, py);
            px0 = px;
            py0 = py;
            havePrevious = true;
        }
    }
    return bitmap.Finish();
}

std::vector<uint8_t> MakeHeader(const std::string& name, const std::vector<uint8_t>& thumbnail)
{
    Bytes h;
    for (char c : std::string("#FCM0100"))
        h.U8(static_cast<uint8_t>(c));
    WriteCharsFromHex(h, "01 84 d7 17");
    WriteCharsFromHex(h, "00 00 00 00"); // length, patched below
    // The short name takes the first eight printable ASCII characters other than space and is
    // padded with zeros: "My Rose_01.fcm" becomes "MyRose_0".
    uint8_t shortName[8] = {};
    size_t n = 0;
    for (unsigned char c : name)
        if (c >= 0x21 && c <= 0x7E && n < 8)
            shortName[n++] = c;
    for (uint8_t c : shortName)
        h.U8(c);
    std::vector<uint16_t> longName;
    for (wchar_t unit : Utf8ToUtf16(name)) {
        const auto u = static_cast<uint32_t>(unit);
        // Surrogates are left out singly, so a character that UTF-16 encodes as a pair disappears
        // from the name.
        if (u >= 0xD800 && u <= 0xDFFF)
            continue;
        // The count goes out as one byte, so 255 units is the most it can express.
        if (longName.size() == 255)
            break;
        longName.push_back(static_cast<uint16_t>(u));
    }
    h.U8(static_cast<uint8_t>(longName.size()));
    for (uint16_t u : longName)
        h.U16(u);
    WriteCharsFromHex(h, "01 20 00 01 20 00 03 03");
    h.U32(static_cast<uint32_t>(thumbnail.size()));
    h.Append(thumbnail);
    // Offset 12 follows the 8-byte signature and 4 more bytes. The length counts everything after
    // the signature, its own field included, so it can be set only after the thumbnail has been
    // appended.
    h.PatchU32(12, static_cast<uint32_t>(h.Size() - 8));
    return h.Get();
}

std::vector<std::vector<uint8_t>> CreateVectorChunks(const std::vector<FcmPointSequenceGroup>& groups)
{
    std::vector<std::vector<uint8_t>> pieces;
    uint32_t counter = 0;
    for (const FcmPointSequenceGroup& group : groups) {
        VectorBounds b;
        for (const PointF& p : group.outline)
            b.Add(p);
        const int32_t minX = RoundDouble(b.left), minY = RoundDouble(b.top);
        const int32_t maxX = RoundDouble(b.left + b.width), maxY = RoundDouble(b.top + b.height);
        // The sum is taken in 64 bits because two large int32_t edges could overflow. Points are
        // stored relative to this whole-number centre, which the piece carries as the last two of
        // its six floats.
        const auto cxi = static_cast<int32_t>((static_cast<int64_t>(minX) + maxX) / 2);
        const auto cyi = static_cast<int32_t>((static_cast<int64_t>(minY) + maxY) / 2);
        const float cx = static_cast<float>(cxi), cy = static_cast<float>(cyi);

        Bytes piece;
        piece.U32(0);
        piece.U32(0);
        piece.I32(static_cast<int32_t>(static_cast<int64_t>(maxX) - minX));
        piece.I32(static_cast<int32_t>(static_cast<int64_t>(maxY) - minY));
        piece.U32(1);
        for (float f : {1.0f, 0.0f, 0.0f, 1.0f, cx, cy})
            piece.F32(f);
        for (uint32_t v : {0u, 0u, 4u, 4u})
            piece.U32(v);
        // Labels run from A01 to A99, then B01, and so on. Counter 98 gives A99, 99 gives B01, and
        // 2573 gives Z99, after which the count restarts at A01.
        const uint32_t q = counter / 99, r = counter % 99 + 1;
        piece.U8(0x01);
        piece.U8(static_cast<uint8_t>('A' + q));
        piece.U8(static_cast<uint8_t>('0' + r / 10));
        piece.U8(static_cast<uint8_t>('0' + r % 10));
        counter = counter == 2573 ? 0 : counter + 1;
        piece.U32(1);
        piece.U32(0); // length, patched below
        piece.U32(4);
        // Relies on outline never being empty, which MakeFcmPointSequenceGroups ensures.
        const PointF& first = group.outline.front();
        const PointF& last = group.outline.back();
        // Closure is an exact comparison of the first and last outline points; even a tiny gap
        // makes the piece open.
        piece.U32(first.x == last.x && first.y == last.y ? 6 : 3);
        piece.U32(static_cast<uint32_t>(group.sequences.size()));
        piece.U32(0);
        piece.U32(0);
        piece.I32(RoundSingle(group.start.x - cx));
        piece.I32(RoundSingle(group.start.y - cy));
        for (const FcmPointSequence& sequence : group.sequences) {
            piece.U32(static_cast<uint32_t>(sequence.kind));
            // Curves are counted in segments of three points, lines in points: six curve points
            // are written with a count of 2.
            const size_t count = sequence.kind == 1 ? sequence.points.size() / 3 : sequence.points.size();
            piece.U32(static_cast<uint32_t>(count));
            for (const PointF& p : sequence.points) {
                piece.I32(RoundSingle(p.x - cx));
                piece.I32(RoundSingle(p.y - cy));
            }
        }
        // The fields before the length take 68 bytes and the length itself 4, so the value counts
        // what follows it.
        piece.PatchU32(68, static_cast<uint32_t>(piece.Size() - 72));
        pieces.push_back(piece.Get());
    }
    return pieces;
}

} // namespace

namespace Fcm {

Bitmap::Bitmap()
{
    // The fixed 62 bytes precede the pixels: 100 rows of 12 bytes, as 92 bits need 11.5 bytes and
    // BMP rows are padded to a multiple of four.
    static const uint8_t kHeader[62] = {
        0x42, 0x4D, 0xEE, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3E, 0x00, 0x00, 0x00, 0x28, 0x00,
        0x00, 0x00, 0x5C, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC4, 0x0E, 0x00, 0x00, 0xC4, 0x0E, 0x00, 0x00, 0x02, 0x00,
        0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    };
    m_bytes.assign(kHeader, kHeader + 62);
    m_bytes.resize(62 + 1200, 0xFF);
}

void Bitmap::SetPixel(uint32_t x, uint32_t y, bool on)
{
    if (x >= m_width || y >= m_height)
        return;
    // Rows are stored from the bottom up and the leftmost pixel is the highest bit. Pixel (10, 0)
    // is in byte 62 + 99 * 12 + 1 = 1251 under mask 0x20.
    const size_t index = m_dataOffset + static_cast<size_t>(m_height - 1 - y) * m_stride + x / 8;
    const auto mask = static_cast<uint8_t>(0x80u >> (x % 8));
    if (on)
        m_bytes[index] &= static_cast<uint8_t>(~mask);
    else
        m_bytes[index] |= mask;
}

} // namespace Fcm

bool WriteFCM(const FCMPointSource& source, IArchiverStream& out, const std::string& name)
{
    // Gives each point a flag of 1, so the overload below writes the outlines as straight lines.
    // The lists are chosen in the same order as in MakeFcmPointSequenceGroups, which keeps flags
    // and points paired.
    std::vector<std::vector<int32_t>> flags;
    if (source.intPointLists != nullptr) {
        for (const auto& list : *source.intPointLists)
            flags.emplace_back(list.size(), 1);
    } else if (source.floatPointLists != nullptr) {
        for (const auto& list : *source.floatPointLists)
            flags.emplace_back(list.size(), 1);
    }
    return WriteFCM(source, flags, out, name);
}

bool WriteFCM(const FCMPointSource& source, const std::vector<std::vector<int32_t>>& cornerFlags,
              IArchiverStream& out, const std::string& name)
{
    const auto groups = MakeFcmPointSequenceGroups(source, cornerFlags);
    // Without usable outlines the file is still written, with an empty thumbnail and no pieces.
    const std::vector<uint8_t> thumbnail = groups.empty() ? std::vector<uint8_t>{} : DrawThumbnail(groups);
    const std::vector<uint8_t> header = MakeHeader(name, thumbnail);
    const auto pieces = CreateVectorChunks(groups);

    Bytes cut;
    WriteCharsFromHex(cut, "31 57 45 42 64 00 00 00 10 00 00 00");
    cut.U32(0);
    cut.U32(29667);
    cut.U32(29880);
    cut.U32(700);
    const auto n = static_cast<uint32_t>(pieces.size());
    cut.U32(n);
    // The table has n + 1 entries, a leading 0 and then the end of each piece: pieces of 200 and
    // 150 bytes give 0, 200, 350.
    uint64_t offset = 0;
    cut.U32(0);
    for (const auto& piece : pieces) {
        offset += piece.size();
        cut.U32(static_cast<uint32_t>(offset));
    }
    cut.U32(n);
    for (uint32_t i = 0; i < n; ++i)
        cut.U16(static_cast<uint16_t>(i));

    bool ok = out.Write(header.data(), header.size()) == header.size();
    // The write comes before && ok, so later blocks are attempted even after an earlier one
    // failed.
    ok = out.Write(cut.Get().data(), cut.Size()) == cut.Size() && ok;
    for (const auto& piece : pieces)
        ok = out.Write(piece.data(), piece.size()) == piece.size() && ok;
    return ok;
}

} // namespace QorSoftware::Graphics
