// Compucon XXX: a 256-byte header, 2-byte stitches with escapes for long moves, jumps,
// trims and colour changes, and a trailer with up to 20 thread colours.
#include "StitchFormats/FormatTable.h"
#include "Maths/LinePrimitives.h"
#include "StitchFormats/MachinePalettes.h"
#include "StitchFormats/ReaderChecks.h"
#include "StitchFormats/StitchBuildingArray.h"
#include "StitchFormats/StitchRuns.h"
#include "StitchFormats/Stitches.h"
#include "Fundamentals/ByteReader.h"

#include "Fundamentals/ArchiverStream.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace QorSoftware::StitchFormats {

namespace {

constexpr int kSlots = 20;

unsigned SlotCode(int slot)
{
    if (slot <= 10)
        return static_cast<unsigned>(slot + 9);
    if (slot <= 13)
        return static_cast<unsigned>(slot + 14);
    return static_cast<unsigned>(slot + 31);
}

// The slot a colour code names; -2 for "the next slot" (0x08), -1 for no colour code.
int SlotOfCode(std::uint8_t code)
{
    if (code == 0x08)
        return -2;
    if (code >= 0x09 && code <= 0x13)
        return code - 9;
    if (code >= 0x19 && code <= 0x1B)
        return code - 14;
    if (code >= 0x2D && code <= 0x32)
        return code - 31;
    return -1;
}

// The short form holds moves from -127 to 120 on each axis.
constexpr int kShortFormEnd = 121;

bool NeedsLongForm(int dx, int dy)
{
    return dx >= kShortFormEnd || dy >= kShortFormEnd || dx < -kMaxByteMove || dy < -kMaxByteMove;
}

// Whether all records of the run are stitches in the short form.
bool UsualStitches(const CStitch* run)
{
    // kShortFormEnd to 127 and -128 (0x79 to 0x80) take the long form.
    return RunAllOfType(run, kStitchNormal) && !RunHasMoveIn(run, 0x79);
}

// The escape, then x and y as 16-bit little-endian values.
void PutLong(ByteCursor& out, unsigned escape, int x, int y)
{
    out.Put8(escape);
    out.Put8(static_cast<unsigned>(x) & 0xFF);
    out.Put8((static_cast<unsigned>(x) >> 8) & 0xFF);
    out.Put8(static_cast<unsigned>(y) & 0xFF);
    out.Put8((static_cast<unsigned>(y) >> 8) & 0xFF);
}

// The records as they are decoded: room for one a word of what is left to read is kept
// ahead at all times (no short form gives more), so only long moves check and grow it.
class XxxRecords {
public:
    explicit XxxRecords(size_t bytes) : m_capacity(bytes / 2 + 8), m_data(m_capacity), w(m_data.data()) {}

    CStitch* First() { return m_data.data(); }
    size_t Count() const { return static_cast<size_t>(w - m_data.data()); }
    bool Empty() const { return w == m_data.data(); }
    // The first count records, handed over.
    StitchRecords Take(size_t count)
    {
        m_data.resize(count);
        return std::move(m_data);
    }
    CStitch& Back() const { return w[-1]; }
    void Put(CStitch r) { *w++ = r; }
    // A colour change; notes when it follows another one.
    void PutColour()
    {
        if (!Empty() && Back().type == kStitchColour)
            m_adjacentColours = true;
        *w++ = CStitch{kStitchColour, 0, 0};
        ++m_colourChanges;
    }
    void PopBack()
    {
        --w;
        if (w->type == kStitchColour)
            --m_colourChanges;
    }
    // Whether two colour changes ever stood side by side (records only come and go at the end).
    bool AdjacentColours() const { return m_adjacentColours; }
    size_t ColourChanges() const { return m_colourChanges; }
    // The move split into 8 mm pieces, keeping the room for the bytes still to read.
    void PutLong(int x, int y, std::uint8_t lastType, size_t bytesLeft)
    {
        m_pieces.clear();
        AppendLongMove(m_pieces, x, y, kMaxMoveLength, lastType, false);
        const size_t used = Count(), need = used + m_pieces.size() + bytesLeft / 2 + 8;
        if (need > m_capacity) {
            m_capacity = std::max(need, 2 * m_capacity);
            GrowRecords(m_data, used, m_capacity);
            w = m_data.data() + used;
        }
        w = std::copy(m_pieces.begin(), m_pieces.end(), w);
    }

private:
    size_t m_capacity;
    StitchRecords m_data;
    std::vector<CStitch> m_pieces;
    bool m_adjacentColours = false;
    size_t m_colourChanges = 0;

public:
    CStitch* w;
};

// One pass over the stitch data from p; false when the record limit is passed. Leaves p
// where the reading stopped (the colour table follows there).
bool ReadXXXStitches(const std::uint8_t*& p, const std::uint8_t* end, XxxRecords& records, std::vector<int>& codes)
{
    // A 16-bit value, p unmoved when it is not all there.
    auto get16s = [&](int& v) {
        if (end - p < 2)
            return false;
        v = static_cast<std::int16_t>(p[0] | (p[1] << 8));
        p += 2;
        return true;
    };
    auto jumpAfter = [&]() {
        // A jump: a byte pair, or a long jump behind 0x7E.
        if (p == end)
            return false;
        const std::uint8_t a = *p++;
        if (a == 0x7E) {
            int x = 0, y = 0;
            if (!get16s(x) || !get16s(y))
                return false;
            records.PutLong(x, y, kStitchJump, static_cast<size_t>(end - p));
            return true;
        }
        if (p == end)
            return false;
        const std::uint8_t b = *p++;
        if (a != 0 || b != 0)
            records.Put(CStitch{kStitchJump, static_cast<std::int8_t>(a), static_cast<std::int8_t>(b)});
        return true;
    };
    const size_t limit = static_cast<size_t>(kMaxStitchRecords);
    while (p != end) {
        if (end - p >= 2 * kStitchRun && records.Count() + kStitchRun - 1 <= limit &&
            RunWordsStartWithNone<0x7D, 0x7E, 0x7F>(p)) {
            // A run of stitches, read without a branch a byte pair.
            GetRunStitches(p, records.w);
            records.w += kStitchRun;
            p += 2 * kStitchRun;
            continue;
        }
        if (records.Count() > limit)
            return false;
        const std::uint8_t a = *p++;
        if (a == 0x7D || a == 0x7E) {
            int x = 0, y = 0;
            if (!get16s(x) || !get16s(y))
                break;
            records.PutLong(x, y, a == 0x7D ? kStitchNormal : kStitchJump, static_cast<size_t>(end - p));
            continue;
        }
        if (p == end)
            break;
        const std::uint8_t b = *p++;
        if (a != 0x7F) {
            // A stitch of length zero is a needle point too (the first one at the start,
            // the one a jump or trim lands on).
            records.Put(CStitch{kStitchNormal, static_cast<std::int8_t>(a), static_cast<std::int8_t>(b)});
            continue;
        }
        if (b == 0x7F)
            break;
        if (b == 0x01) {
            if (!jumpAfter())
                break;
        } else if (b == 0x03) {
            records.Put(CStitch{kStitchTrim, 0, 0});
            if (!jumpAfter())
                break;
        } else {
            const int slot = SlotOfCode(b);
            if (slot == -1)
                continue; // other escapes carry nothing
            codes.push_back(slot == -2 ? 0 : slot + 1);
            const std::uint8_t next = p == end ? 0 : *p;
            if (next == 0x7D || next == 0x7E) {
                records.PutColour();
                ++p;
                int x = 0, y = 0;
                if (!get16s(x) || !get16s(y))
                    break;
                records.PutLong(x, y, next == 0x7D ? kStitchNormal : kStitchJump, static_cast<size_t>(end - p));
                continue;
            }
            if (end - p < 2) {
                records.PutColour();
                break;
            }
            const CStitch jump{kStitchJump, static_cast<std::int8_t>(p[0]), static_cast<std::int8_t>(p[1])};
            const bool zero = p[0] == 0 && p[1] == 0;
            p += 2;
            if (slot == -2 && !zero)
                records.Put(jump);
            records.PutColour();
            if (slot != -2 && !zero)
                records.Put(jump);
        }
    }
    // A zero stitch closing the data is dropped, unless it is the needle point a jump
    // landed on.
    if (!records.Empty() && records.Back().type == kStitchNormal && records.Back().dx == 0 && records.Back().dy == 0 &&
        !(records.Count() >= 2 && records.w[-2].type == kStitchJump))
        records.PopBack();
    if (!records.Empty() && records.Back().type == kStitchColour) {
        records.PopBack();
        if (codes.size() > 1)
            codes.pop_back();
    }
    records.Put(CStitch{kStitchEnd, 0, 0});
    return ValidateStitchCount(static_cast<int>(std::min<size_t>(records.Count(), 0x7FFFFFFF)));
}

int xxxSave(CStitches& store, IArchiverRetriever& retriever)
{
    IArchiverStream* stream = retriever.GetArchiver();
    if (!retriever.IsArchiverValid() || stream == nullptr)
        return SaveCannotWrite;
    const int n = store.GetNumberColours();
    std::vector<rgbData> distinct(static_cast<size_t>(std::max(n, 1)));
    const int d = std::min(NumberDistinctRGB(store.Colours().data(), n, distinct.data()), kSlots);
    std::vector<std::uint32_t> useCount(kSlots, 0);

    ByteWriter out;
    out.Fill(0, 256);
    const unsigned records = static_cast<unsigned>(std::max<long>(store.GetCount() - 1, 0));
    out.Poke24(23, records);
    out.Poke16(45, static_cast<unsigned>(std::abs(store.GetDesignWidth())) & 0xFFFF);
    out.Poke16(47, static_cast<unsigned>(std::abs(store.GetDesignHeight())) & 0xFFFF);

    int slot = 0;
    int next = 1;
    bool walking = true;
    // At most seven bytes a record (a long jump and the needle point it lands on), in
    // room made a block of records at a time, so that little of it is cleared in vain.
    const long count = store.GetCount();
    const CStitch* const recs = store.Records();
    std::uint32_t* const uses = useCount.data();
    out.Bytes().reserve(out.Size() + 2 * static_cast<size_t>(count) + 4096);
    constexpr long kBlock = 4096;
    for (long i = 0; i < count && walking;) {
        const long stop = std::min(count, i + kBlock);
        ByteCursor w = out.Room(7 * static_cast<size_t>(stop - i));
        for (; i < stop && walking; ++i) {
            if (stop - i >= kStitchRun && UsualStitches(recs + i)) {
                // A run of usual stitches: their bytes side by side.
                w.p = PutRunPairs(w.p, recs + i);
                uses[slot] += kStitchRun;
                i += kStitchRun - 1;
                continue;
            }
            const int dx = recs[i].dx, dy = recs[i].dy;
            if (recs[i].type == kStitchNormal && !NeedsLongForm(dx, dy)) {
                // The usual stitch, off the switch.
                w.Put8(static_cast<unsigned>(dx) & 0xFF);
                w.Put8(static_cast<unsigned>(dy) & 0xFF);
                ++uses[slot];
                continue;
            }
            switch (recs[i].type) {
            case kStitchJump: {
                int jx = dx, jy = dy;
                long last = i;
                while (last + 1 < count &&
                       (recs[last + 1].type == kStitchNormal || recs[last + 1].type == kStitchJump)) {
                    const PointI on{jx + recs[last + 1].dx, jy + recs[last + 1].dy};
                    if (Maths::GetInternalAngleAtMidPoint(PointI{0, 0}, PointI{jx, jy}, on) < 175.0)
                        break;
                    jx = on.x;
                    jy = on.y;
                    ++last;
                }
                if (last > i) {
                    // A run that lands on a needle point is the long jump and that point, so
                    // that readers taking every long form as a move keep it.
                    PutLong(w, 0x7E, jx, jy);
                    if (recs[last].type == kStitchNormal) {
                        w.Put8(0), w.Put8(0);
                        ++useCount[static_cast<size_t>(slot)];
                    }
                    i = last;
                } else if (NeedsLongForm(dx, dy)) {
                    PutLong(w, 0x7E, dx, dy);
                } else {
                    w.Put8(0x7F), w.Put8(0x01);
                    w.Put8(static_cast<unsigned>(dx) & 0xFF), w.Put8(static_cast<unsigned>(dy) & 0xFF);
                }
                break;
            }
            case kStitchNormal:
                if (NeedsLongForm(dx, dy)) {
                    PutLong(w, 0x7D, dx, dy);
                } else {
                    w.Put8(static_cast<unsigned>(dx) & 0xFF);
                    w.Put8(static_cast<unsigned>(dy) & 0xFF);
                }
                break;
            case kStitchStop:
                w.Put8(0x7F), w.Put8(SlotCode(slot)), w.Put8(0), w.Put8(0);
                break;
            case kStitchColour: {
                const int newSlot = d > 0 ? GetNearestColourA(store.GetColour(next), d, distinct.data()) : 0;
                w.Put8(0x7F);
                w.Put8(newSlot == slot + 1 ? 0x08 : SlotCode(newSlot));
                w.Put8(0), w.Put8(0);
                slot = newSlot;
                ++next;
                break;
            }
            case kStitchTrim:
                w.Put8(0x7F), w.Put8(0x03), w.Put8(0), w.Put8(0);
                break;
            default:
                walking = false;
                continue;
            }
            ++useCount[static_cast<size_t>(slot)];
        }
        out.Commit(w);
    }
    out.Poke32(252, static_cast<std::uint32_t>(out.Size()));
    std::uint32_t total = 0;
    for (std::uint32_t c : useCount)
        total += c;
    if (total != records) {
        out.Poke24(23, total);
    }
    out.Put8(0x7F), out.Put8(0x7F);
    out.Put8(0x03);
    out.Put32(kSlots);
    for (int s = 0; s < kSlots; ++s)
        out.Put32(s < d ? distinct[static_cast<size_t>(s)] : 0);
    out.Put32(0);
    out.Put32(0x00FFFFFF);
    out.Put32(1);
    out.Fill(0, 90);
    for (int s = 0; s < kSlots; ++s) {
        out.Fill(0, 8);
        out.Put32(s < d ? useCount[static_cast<size_t>(s)] : 0);
        out.Fill(0, 50);
    }
    out.Fill(0, 400);
    out.Put32(10);
    out.Fill(0, 40);
    return out.MoveTo(*stream) ? SaveOk : SaveCannotWrite;
}

int xxxLoad(CStitches& store, IArchiverStream& in)
{
    if (IsCanFileData(in))
        return LoadCorrupt;
    ByteReader bytes = ByteReader::WholeStream(in);
    std::uint32_t trailer = 0;
    bytes.SetPos(252);
    if (!bytes.Get32(trailer))
        trailer = 0;
    if (trailer == 0)
        trailer = static_cast<std::uint32_t>(std::min<size_t>(bytes.Size(), 0xFFFFFFFF));
    if (trailer > 5000000)
        return LoadCorrupt;
    const std::uint8_t* p = bytes.Data() + std::min<size_t>(256, bytes.Size());
    XxxRecords records(static_cast<size_t>(bytes.Data() + bytes.Size() - p));
    std::vector<int> codes{0};
    // Nothing but the end record: no design, as for the other formats.
    if (!ReadXXXStitches(p, bytes.Data() + bytes.Size(), records, codes) || records.Count() <= 1)
        return LoadCorrupt;
    bytes.SetPos(static_cast<size_t>(p - bytes.Data()));

    std::vector<unsigned> colours;
    colours.reserve(codes.size());
    if (bytes.AtEnd()) {
        int q = 0;
        for (size_t i = 0; i < codes.size(); ++i) {
            if (i > 0)
                q = codes[i] == 0 ? q + 1 : codes[i] - 1;
            colours.push_back(GetBrennRGB(q % 28 + 1));
        }
    } else {
        std::uint32_t n = 0;
        if (!bytes.Skip(1) || !bytes.Get32(n) || n == 0 || n > bytes.Remaining() / 4)
            return LoadCorrupt;
        std::vector<unsigned> table(n);
        for (auto& c : table)
            bytes.Get32(c);
        std::uint32_t s = 0;
        for (size_t i = 0; i < codes.size(); ++i) {
            if (i > 0)
                s = codes[i] == 0 ? (s + 1) % n : static_cast<std::uint32_t>(codes[i] - 1) % n;
            colours.push_back(table[s]);
        }
    }
    // A colour change straight after another one gives its colour to the block: the
    // records close up in place.
    CStitch* const first = records.First();
    size_t kept = records.Count();
    std::vector<unsigned> blockColours{colours.empty() ? 0u : colours[0]};
    auto colourOf = [&](size_t change) { return change < colours.size() ? colours[change] : 0u; };
    if (!records.AdjacentColours()) {
        for (size_t change = 1; change <= records.ColourChanges(); ++change)
            blockColours.push_back(colourOf(change));
    } else {
        const size_t count = kept;
        size_t change = 0;
        kept = 0;
        for (size_t i = 0; i < count; ++i) {
            const CStitch r = first[i];
            if (r.type == kStitchColour) {
                const unsigned c = colourOf(++change);
                if (kept > 0 && first[kept - 1].type == kStitchColour) {
                    blockColours.back() = c;
                    continue;
                }
                blockColours.push_back(c);
            }
            first[kept++] = r;
        }
    }
    if (!ValidateNumCols(static_cast<int>(blockColours.size())))
        return LoadCorrupt;
    store.SetLoadedDesign(records.Take(kept), blockColours);
    return LoadOk;
}

} // namespace

const CStoreFormat& XxxFileFormat()
{
    static const CStoreFunctionsFormat format(
        [](CStitches& s, IArchiverStream& in, const DesignDecodingSupport&, DesignInfo&) { return xxxLoad(s, in); },
        [](CStitches& s, IArchiverRetriever& out, const ISaveInformation*, const IHusVipCodec*) { return xxxSave(s, out); });
    return format;
}

} // namespace QorSoftware::StitchFormats
