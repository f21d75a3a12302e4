// Reading Compucon XXX: the stitch data up to its end code, then the colour trailer when
// the file has one (else the old machine palette by slot).
#include "StitchFormats/XxxFile.h"
#include "StitchFormats/FormatTable.h"
#include "StitchFormats/MachinePalettes.h"
#include "StitchFormats/ReaderChecks.h"
#include "StitchFormats/StitchBuildingArray.h"
#include "StitchFormats/StitchRuns.h"
#include "Fundamentals/ByteReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace QorSoftware::StitchFormats {

namespace CompuconXxx {

namespace {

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
        // A jump: a byte pair, or a long jump behind its byte.
        if (p == end)
            return false;
        const std::uint8_t a = *p++;
        if (a == kLongJump) {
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
            RunWordsStartWithNone<kLongStitch, kLongJump, kEscape>(p)) {
            // A run of stitches, read without a branch a byte pair.
            GetRunStitches(p, records.w);
            records.w += kStitchRun;
            p += 2 * kStitchRun;
            continue;
        }
        if (records.Count() > limit)
            return false;
        const std::uint8_t a = *p++;
        if (a == kLongStitch || a == kLongJump) {
            int x = 0, y = 0;
            if (!get16s(x) || !get16s(y))
                break;
            records.PutLong(x, y, a == kLongStitch ? kStitchNormal : kStitchJump, static_cast<size_t>(end - p));
            continue;
        }
        if (p == end)
            break;
        const std::uint8_t b = *p++;
        if (a != kEscape) {
            // A stitch of length zero is a needle point too (the first one at the start,
            // the one a jump or trim lands on).
            records.Put(CStitch{kStitchNormal, static_cast<std::int8_t>(a), static_cast<std::int8_t>(b)});
            continue;
        }
        if (b == kEndCode)
            break;
        if (b == kJumpCode) {
            if (!jumpAfter())
                break;
        } else if (b == kTrimCode) {
            records.Put(CStitch{kStitchTrim, 0, 0});
            if (!jumpAfter())
                break;
        } else {
            const int slot = SlotOfCode(b);
            if (slot == -1)
                continue; // other escapes carry nothing
            codes.push_back(slot == -2 ? 0 : slot + 1);
            const std::uint8_t next = p == end ? 0 : *p;
            if (next == kLongStitch || next == kLongJump) {
                records.PutColour();
                ++p;
                int x = 0, y = 0;
                if (!get16s(x) || !get16s(y))
                    break;
                records.PutLong(x, y, next == kLongStitch ? kStitchNormal : kStitchJump, static_cast<size_t>(end - p));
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

} // namespace

int Load(CStitches& store, IArchiverStream& in)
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
            colours.push_back(GetBrennRGB(q % kBrennCycle + 1));
        }
    } else {
        std::uint32_t n = 0;
        // The trailer's mark, then its colour count and colours.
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
    // records close up in place. A change to the thread that is sewing is a stop and
    // stays (the format table's reading turns it back into one).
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
                const bool afterStop =
                    blockColours.size() >= 2 && blockColours.back() == blockColours[blockColours.size() - 2];
                if (kept > 0 && first[kept - 1].type == kStitchColour && !afterStop) {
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

} // namespace CompuconXxx

const CStoreFormat& XxxFileFormat()
{
    static const CStoreFunctionsFormat format(
        [](CStitches& s, IArchiverStream& in, const DesignDecodingSupport&, DesignInfo&) { return CompuconXxx::Load(s, in); },
        [](CStitches& s, IArchiverRetriever& out, const ISaveInformation*, const IHusVipCodec*) { return CompuconXxx::Save(s, out); });
    return format;
}

} // namespace QorSoftware::StitchFormats
