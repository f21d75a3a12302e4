/*
 * Keeps a list of designs for readers and writers, and for each one a relative form: small byte
 * moves with colours and extents, encoded from absolute stitches. Designs enter through AddDesign
 * or AddOutputDesign, either as private copies or as borrowed pointers flagged in m_borrowed.
 * CalculateRelativeStitches then encodes those that have no relative form yet, and the colour,
 * stitch and extent queries read the result. In the other direction, AppendRecordsAsStitches turns
 * the records of a file being read back into absolute stitches. The per-design lists are matched
 * by index, so a design and its flag are added together and ForgetDesigns empties all the lists at
 * once.
 */
#include "StitchFormats/ReadWriteBase.h"

#include "StitchFormats/Export/MergedNotes.h"
#include "StitchFormats/PecThumbnails.h"
#include "StitchFormats/RelativeStitchEncoder.h"
#include "StitchFormats/StitchRuns.h"
#include "StitchFormats/ThreadChartColours.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <limits>
#include <type_traits>

namespace QorSoftware::StitchFormats {

// An empty set gives the starting values unchanged, a rectangle with left above right. A single
// position such as (5, -3) gives 5, -3, 5, -3, which has no width or height.
RectI StitchBounds::DesignRectangle() const
{
    RectI r{0x1FFFFFFF, 0x1FFFFFFF, int32_t(0xC0000000), int32_t(0xC0000000)};
    if (Empty())
        return r;
    r.left = static_cast<int>(std::min<long long>(r.left, minX));
    r.top = static_cast<int>(std::min<long long>(r.top, minY));
    r.right = static_cast<int>(std::max<long long>(r.right, maxX));
    r.bottom = static_cast<int>(std::max<long long>(r.bottom, maxY));
    return r;
}

// Replaces the colours, records and extents held so far. The bounds are only widened, so a caller
// that wants this design alone passes fresh ones.
void CRelativeStitches::ConvertFromAbsolute(const IDesign& design, bool noTrailingJump, bool stopsAsColourChanges,
                                            StitchBounds* bounds, bool* inOrder)
{
    m_colours.clear();
    const size_t stitches = design.GetStitchCount();
    std::vector<EncodedColour> blocks;
    RelativeEncoding options;
    options.noTrailingJump = noTrailingJump;
    options.stopsAsColourChanges = stopsAsColourChanges;
    // Room the encoder rarely outgrows (a long move takes a record per 8 mm): untouched
    // room costs no memory, growing copies every record. The encoder keeps the records
    // and measures them on the way; they are taken over at the end.
    RelativeStitchEncoder encoder(options, 2 * stitches, blocks);
    // A colour change may name an index past the colour list; it then encodes as a default colour
    // instead of reading outside the list.
    const auto colourOf = [&](unsigned long index) {
        return index < design.GetColourCount() ? RelativeStitchEncoder::Encode(design.GetColour(index)) : EncodedColour{};
    };
    // A change is in order when its colour index equals the number of changes before it: indices
    // 0, 1, 2 pass, while 0, 0 fails at the second, where 1 is expected.
    std::uint32_t changes = 0;
    bool ordered = true;
    if (const CSimpleDesign* plain = CSimpleDesign::AsPlain(design)) {
        // Straight over the list: no virtual calls per stitch.
        int minX = std::numeric_limits<int>::max(), minY = minX;
        int maxX = std::numeric_limits<int>::min(), maxY = maxX;
        const CAbsStitch* const first = plain->GetStitches().data();
        const CAbsStitch* const last = first + plain->GetStitches().size();
        // One pass: the encoder measures the plain stitches' extremes as it encodes them.
        for (const CAbsStitch* p = first; p != last;) {
            // Takes a run of plain stitches and returns the first one it did not take. That one
            // goes through Add below, which also guarantees progress when no stitch was taken.
            p = encoder.AddPlainStitches(p, last, minX, maxX, minY, maxY);
            if (p == last)
                break;
            minX = std::min(minX, p->position.x);
            maxX = std::max(maxX, p->position.x);
            minY = std::min(minY, p->position.y);
            maxY = std::max(maxY, p->position.y);
            if (p->command == uint8_t(EAbsStitchCommand::ColourChange)) {
                ordered = ordered && p->colourIndex == changes;
                ++changes;
            }
            encoder.Add(*p, colourOf);
            ++p;
        }
        // With no stitches the extremes still hold their int starting values, so the caller's
        // bounds are left alone.
        if (bounds != nullptr && !plain->GetStitches().empty()) {
            bounds->minX = std::min<long long>(bounds->minX, minX);
            bounds->minY = std::min<long long>(bounds->minY, minY);
            bounds->maxX = std::max<long long>(bounds->maxX, maxX);
            bounds->maxY = std::max<long long>(bounds->maxY, maxY);
        }
    } else {
        // The slower way through the reader interface does not measure bounds;
        // CalculateRelativeStitches therefore uses them for a CSimpleDesign and no other kind.
        for (StitchReader it = design.GetStitchReader(); !it->IsDone(); it->Next()) {
            const CAbsStitch s = it->GetCurrentItem();
            if (s.command == uint8_t(EAbsStitchCommand::ColourChange)) {
                ordered = ordered && s.colourIndex == changes;
                ++changes;
            }
            encoder.Add(s, colourOf);
        }
    }
    // The counts must match too: two changes in order in a design with three colours still give
    // false, as one colour record is left without a change.
    if (inOrder != nullptr)
        *inOrder = ordered && changes == design.GetColourCount();
    // The encoder fills blocks while it works, so the colours are read after it has finished.
    encoder.Finish();
    // Using the current count as the index makes SetColInfo grow the list by one each time, which
    // keeps the colours in encoding order.
    for (const EncodedColour& c : blocks)
        SetColInfo(GetColorCount(), c.rgb, c.manufacturer);
    // What GetRect's walk would find (the measure starts at the origin too).
    const CStitches::Measures m = encoder.Measures();
    m_records = encoder.TakeRecords();
    m_minX = static_cast<int>(m.minX);
    m_maxX = static_cast<int>(m.maxX);
    m_minY = static_cast<int>(m.minY);
    m_maxY = static_cast<int>(m.maxY);
}

// Appends the records for one move from (x0, y0) to (x1, y1), split by the shared CStitches
// routine according to maxLength.
void CRelativeStitches::StitchOutPut(int x0, int y0, int x1, int y1, std::uint8_t longType, std::uint8_t lastType,
                                     double maxLength)
{
    // The pieces only depend on whether a record comes before: a stand-in for them.
    const size_t before = m_records.empty() ? 0 : 1;
    // Holds one default record when m_records has any, and none otherwise. The insertion below
    // skips it, so just the new pieces are appended.
    std::vector<CStitch> pieces(before);
    CStitches::StitchOutPut(x0, y0, x1, y1, longType, lastType, maxLength, pieces);
    m_records.insert(m_records.end(), pieces.begin() + static_cast<std::ptrdiff_t>(before), pieces.end());
    // All zeros means not measured: the next GetRect walks the records again.
    m_minX = m_minY = m_maxX = m_maxY = 0;
}

// An index past the end grows the list, and the gap gets default entries: setting 3 in an empty
// list makes four, the first three with manufacturer 1 and colour 0. Negative indices are ignored.
void CRelativeStitches::SetColInfo(int i, unsigned colour, int manufacturer)
{
    if (i < 0)
        return;
    if (static_cast<size_t>(i) >= m_colours.size())
        m_colours.resize(static_cast<size_t>(i) + 1);
    m_colours[static_cast<size_t>(i)] = ColInfo{manufacturer, colour};
}

// Measures on demand and keeps the result, which is why it is not const. Extents without width or
// height count as unmeasured, so a straight horizontal line is walked on each call, with the same
// result.
RectI CRelativeStitches::GetRect()
{
    if (!(m_minX < m_maxX && m_minY < m_maxY) && !m_records.empty()) {
        // The kept extents never exclude the origin, which the measure counts too.
        const CStitches::Measures m = CStitches::MeasureRecords(m_records.data(), m_records.size());
        m_minX = std::min(m_minX, static_cast<int>(m.minX));
        m_maxX = std::max(m_maxX, static_cast<int>(m.maxX));
        m_minY = std::min(m_minY, static_cast<int>(m.minY));
        m_maxY = std::max(m_maxY, static_cast<int>(m.maxY));
    }
    return RectI{m_minX, m_minY, m_maxX, m_maxY};
}

std::uint32_t CRelativeStitches::GetStitch(int i) const
{
    if (i < 0 || i >= static_cast<int>(m_records.size()))
        return 0;
    // Each move becomes an unsigned byte before it is widened; otherwise the sign bits of a
    // negative dx would spill over dy. With dx = -2 and dy = 3 the result is 0x03FE00 plus the
    // type.
    const CStitch& r = m_records[static_cast<size_t>(i)];
    return static_cast<std::uint32_t>(r.type) | (static_cast<std::uint32_t>(static_cast<std::uint8_t>(r.dx)) << 8) |
           (static_cast<std::uint32_t>(static_cast<std::uint8_t>(r.dy)) << 16);
}

// Turning by half a circle negates both moves and leaves types, order and colours as they are. The
// kept extents no longer fit and are dropped for GetRect to measure again.
void CRelativeStitches::Rotate180()
{
    for (CStitch& r : m_records) {
        r.dx = static_cast<std::int8_t>(-r.dx);
        r.dy = static_cast<std::int8_t>(-r.dy);
    }
    m_minX = m_minY = m_maxX = m_maxY = 0;
}

// Null entries are skipped, so index k here can differ from the index in the caller's list. The
// designs are added first, as the relative forms are built from m_designs.
CBaseReadWrite::CBaseReadWrite(const std::vector<std::shared_ptr<IDesign>>& designs)
{
    for (const auto& d : designs)
        if (d)
            AddDesign(d);
    CalculateRelativeStitches();
}

// A null pointer gives an object without designs, whose counts and extents are zero.
CBaseReadWrite::CBaseReadWrite(const std::shared_ptr<IDesign>& design)
{
    if (design)
        AddDesign(design);
    CalculateRelativeStitches();
}

// A plain reference gives no share in the design's lifetime, so this way in makes a copy.
CBaseReadWrite::CBaseReadWrite(const IDesign& design)
{
    AddDesign(design);
    CalculateRelativeStitches();
}

// The relative form and rectangle are not made here; CalculateRelativeStitches catches up with
// designs added since its last run.
void CBaseReadWrite::AddDesign(const IDesign& design)
{
    auto copy = std::make_shared<CSimpleDesign>();
    CSimpleDesign::Copy(design, *copy, true);
    m_designs.push_back(copy);
    m_borrowed.push_back(false);
}

// The pointer must not be null. A borrowed design stays shared with the caller, so it must not be
// changed before OwnDesign has replaced it.
void CBaseReadWrite::AddDesign(const std::shared_ptr<IDesign>& design)
{
    if (CSimpleDesign::AsPlain(*design) == nullptr) {
        AddDesign(*design);
        return;
    }
    m_designs.push_back(design);
    m_borrowed.push_back(true);
}

// Copy on write: swaps a borrowed design for a private copy and leaves the caller's object
// untouched. A design already owned, or an index out of range, is left as it is, so repeated calls
// cost nothing.
void CBaseReadWrite::OwnDesign(size_t k)
{
    if (k >= m_borrowed.size() || !m_borrowed[k])
        return;
    auto copy = std::make_shared<CSimpleDesign>();
    CSimpleDesign::Copy(*m_designs[k], *copy, true);
    m_designs[k] = copy;
    m_borrowed[k] = false;
}

void CBaseReadWrite::CalculateRelativeStitches()
{
    m_rects.resize(m_designs.size());
    // Starts after the designs already encoded: with two relative forms and three designs, just
    // the design at index 2 is converted.
    for (size_t i = m_relative.size(); i < m_designs.size(); ++i) {
        auto form = std::make_shared<CRelativeStitches>();
        StitchBounds bounds;
        bool inOrder = true;
        form->ConvertFromAbsolute(*m_designs[i], true, true, &bounds, &inOrder);
        if (!inOrder && i < m_borrowed.size() && m_borrowed[i]) {
            // Encoded from the copy it would have been encoded from.
            OwnDesign(i);
            // The first pass has already widened the bounds, and widening cannot shrink them, so
            // they start afresh for the copy.
            bounds = StitchBounds{};
            form->ConvertFromAbsolute(*m_designs[i], true, true, &bounds, nullptr);
        }
        // For other kinds of design the bounds were not measured. Their entry stays without a
        // value, and DesignRectangle asks the design itself.
        if (CSimpleDesign::AsPlain(*m_designs[i]) != nullptr)
            m_rects[i] = bounds.DesignRectangle();
        m_relative.push_back(form);
    }
    CalculateRelativeRect();
}

// Extents that already have width and height are kept. The members start at zero, so the union
// includes the origin.
void CBaseReadWrite::CalculateRelativeRect()
{
    if (m_minX < m_maxX && m_minY < m_maxY)
        return;
    for (const auto& r : m_relative) {
        const RectI rect = r->GetRect();
        m_minX = std::min(m_minX, rect.left);
        m_minY = std::min(m_minY, rect.top);
        m_maxX = std::max(m_maxX, rect.right);
        m_maxY = std::max(m_maxY, rect.bottom);
    }
}

#if QOR_SSE2
namespace {

// The stitches of the plain records that open the sixteen at p (turned: each move negated
// as a byte), from (x, y) on, written to w (all sixteen slots, of which the first
// `taken` hold them): gives taken, none when fewer than four open the run. The needle
// ends up at the last of them, and the extremes take them in. Positions within 2^30 of
// the origin cannot wrap on the way.
template <bool kTurned>
[[gnu::always_inline]] inline int PlainStitchesOfRun(const CStitch* p, CAbsStitch* w, int& x, int& y, int& minX,
                                                     int& maxX, int& minY, int& maxY, std::uint32_t colourIndex,
                                                     std::uint32_t tail)
{
    // The stores below write a stitch as four 32-bit words: x, y, colour index, and a tail with
    // command, mark and visible in its low three bytes. Another layout would scramble the fields.
    static_assert(sizeof(CAbsStitch) == 16 && offsetof(CAbsStitch, colourIndex) == 8 &&
                  offsetof(CAbsStitch, command) == 12 && offsetof(CAbsStitch, markFlag) == 13 &&
                  offsetof(CAbsStitch, visible) == 14);
    constexpr int kNear = 1 << 30, kLeast = 4;
    // Sixteen moves of at most 128 add up to 2048, so from inside this range the 32-bit sums stay
    // far from overflow. Outside it the caller's scalar loop does the work.
    if (x < -kNear || x >= kNear || y < -kNear || y >= kNear)
        return 0;
    __m128i types, dx, dy;
    SplitRun(p, types, dx, dy);
    const unsigned plain =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(types, _mm_set1_epi8(static_cast<char>(kStitchNormal)))));
    // Counts the unbroken plain records from the start. A mask of 0x002F gives 4: bit 4 is clear,
    // and the plain record at bit 5 behind it does not count.
    const int taken = std::countr_zero(~plain); // at most sixteen
    if (taken < kLeast)
        return 0;
    // The moves past the plain ones count as none: every lane after them holds the last
    // position, which the extremes already take.
    const __m128i lanes = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    // Lanes below taken become all ones and the rest zero; with taken = 5, lanes 0 to 4 keep their
    // moves.
    const __m128i keep = _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(taken)), lanes);
    dx = _mm_and_si128(dx, keep);
    dy = _mm_and_si128(dy, keep);
    if constexpr (kTurned) {
        // Byte subtraction wraps, so -128 stays -128, just as the cast in the scalar loop gives.
        // Both ways must agree on every record.
        dx = _mm_sub_epi8(_mm_setzero_si128(), dx);
        dy = _mm_sub_epi8(_mm_setzero_si128(), dy);
    }
    // Running sums of the moves: 3, 3, -1 becomes 3, 6, 5. The second eight start from the last
    // sum of the first eight, and no sum passes 2048 in size, so 16 bits are enough.
    const __m128i sx0 = LaneSums16(LowBytes16(dx)), sy0 = LaneSums16(LowBytes16(dy));
    const __m128i sx1 = _mm_add_epi16(LastLane16(sx0), LaneSums16(HighBytes16(dx)));
    const __m128i sy1 = _mm_add_epi16(LastLane16(sy0), LaneSums16(HighBytes16(dy)));
    // y runs down: the positions are y less the sums.
    minX = std::min(minX, x + LowestLane16(_mm_min_epi16(sx0, sx1)));
    maxX = std::max(maxX, x + HighestLane16(_mm_max_epi16(sx0, sx1)));
    // As the sums are subtracted, the highest sum gives the lowest y: from y = 100, sums between 5
    // and 20 give extremes of 80 and 95.
    minY = std::min(minY, y - HighestLane16(_mm_max_epi16(sy0, sy1)));
    maxY = std::max(maxY, y - LowestLane16(_mm_min_epi16(sy0, sy1)));
    const __m128i baseX = _mm_set1_epi32(x), baseY = _mm_set1_epi32(y);
    // Both 64-bit halves hold the same colour index and tail pair, ready to follow any x, y pair.
    const __m128i ct = _mm_unpacklo_epi32(_mm_set1_epi32(static_cast<int>(colourIndex)),
                                          _mm_set1_epi32(static_cast<int>(tail)));
    auto* out = reinterpret_cast<__m128i*>(w);
    for (const auto& [sx, sy] : {std::pair{sx0, sy0}, std::pair{sx1, sy1}}) {
        // Doubling each 16-bit sum into a 32-bit lane and shifting right arithmetically by 16
        // widens it with its sign.
        const __m128i xs[2] = {_mm_srai_epi32(_mm_unpacklo_epi16(sx, sx), 16), _mm_srai_epi32(_mm_unpackhi_epi16(sx, sx), 16)};
        const __m128i ys[2] = {_mm_srai_epi32(_mm_unpacklo_epi16(sy, sy), 16), _mm_srai_epi32(_mm_unpackhi_epi16(sy, sy), 16)};
        for (int q = 0; q < 2; ++q) {
            const __m128i px = _mm_add_epi32(baseX, xs[q]), py = _mm_sub_epi32(baseY, ys[q]);
            const __m128i low = _mm_unpacklo_epi32(px, py), high = _mm_unpackhi_epi32(px, py);
            // low holds x0, y0, x1, y1; joining its halves with ct gives two whole stitches, and
            // high gives the next two in record order.
            _mm_storeu_si128(out++, _mm_unpacklo_epi64(low, ct));
            _mm_storeu_si128(out++, _mm_unpackhi_epi64(low, ct));
            _mm_storeu_si128(out++, _mm_unpacklo_epi64(high, ct));
            _mm_storeu_si128(out++, _mm_unpackhi_epi64(high, ct));
        }
    }
    // The masked lanes add nothing, so the last sum is the total of the moves taken. The extracted
    // lane comes zero-extended, and the cast restores its sign.
    x += static_cast<std::int16_t>(_mm_extract_epi16(sx1, 7));
    y -= static_cast<std::int16_t>(_mm_extract_epi16(sy1, 7));
    return taken;
}

} // namespace
#endif

// Continues from current and writes the new state back, so a design can be read in several calls.
// Without addJumps a jump still moves the needle but leaves no stitch, and unknown record types
// are passed over along with their moves.
void CBaseReadWrite::AppendRecordsAsStitches(const std::vector<CStitch>& records, bool turn,
                                             const std::vector<unsigned>& colours, CAbsStitch& current, bool addJumps,
                                             std::vector<CAbsStitch>& stitches, std::vector<ColourData>& colourList,
                                             StitchBounds* bounds) const
{
    if (records.empty())
        return;
    // The walk keeps the needle state in locals: the byte stores of the stitches may
    // alias anything, which would send every field of current through memory.
    int x = current.position.x, y = current.position.y;
    std::uint32_t colourIndex = current.colourIndex;
    std::uint8_t command = current.command;
    const std::uint8_t mark = current.markFlag, visible = current.visible;
    int minX = std::numeric_limits<int>::max(), minY = minX;
    int maxX = std::numeric_limits<int>::min(), maxY = maxX;
    // The stitches of a slice of records go through a local buffer (at most one stitch a
    // record, and the first colour change) and then into the vector in one copy: no store
    // goes through the vector's bookkeeping, and none of its room is cleared first.
    constexpr size_t kSlice = 256;
    CAbsStitch buffer[kSlice + 1];
    // A record gives at most one stitch, plus the opening colour change, so the insertions below
    // do not have to reallocate.
    stitches.reserve(stitches.size() + records.size() + 1);
    // Gives where the next stitch goes.
    const auto addColour = [this, &colours, &colourList](CAbsStitch* w, int px, int py, std::uint32_t index) {
        ColourData c;
        // A colour missing from the list is looked up as 0, so each change still gets a colour
        // record.
        GetNearestColourData(c, index < colours.size() ? colours[index] : 0, m_defaultManufacturer);
        CAbsStitch s;
        s.position = PointI{px, py};
        // The stitch names its place in colourList, not the index looked up in colours. The size
        // is read before the push, so with two entries already there the new change names 2.
        s.colourIndex = static_cast<std::uint32_t>(colourList.size());
        s.command = uint8_t(EAbsStitchCommand::ColourChange);
        s.markFlag = 0;
        s.visible = 1;
        *w++ = s;
        colourList.push_back(c);
        return w;
    };
    const auto widen = [&](int px, int py) __attribute__((always_inline)) {
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    };
    // Asked before anything is inserted: only a list that starts empty gets an opening colour
    // change, and later calls for the same design do not repeat it.
    const bool first = stitches.empty();
    // One loop per case, so the common one neither multiplies nor tests addJumps; gives
    // where the next stitch goes.
    const auto walk = [&](CAbsStitch* w, const CStitch* from, const CStitch* to, auto turned, auto withJumps)
                          __attribute__((always_inline)) {
#if QOR_SSE2
        const bool vector = Simd::VectorKernels();
        // The bytes lie in memory as command, mark, visible and a zero, matching the last word of
        // a CAbsStitch.
        const std::uint32_t tail = uint8_t(EAbsStitchCommand::Stitch) | std::uint32_t{mark} << 8 |
                                   std::uint32_t{visible} << 16;
#endif
        for (const CStitch* p = from; p != to; ++p) {
#if QOR_SSE2
            // Plain stitches sixteen records at a time (the buffer has room for all sixteen
            // slots while sixteen records are left).
            if (vector && to - p >= kStitchRun && p->type == kStitchNormal) {
                // All sixteen slots are written, but w moves on by the stitches taken, so the
                // surplus is overwritten or left out of the copy. The loop itself adds one to p,
                // hence taken - 1.
                if (const int taken = PlainStitchesOfRun<turned>(p, w, x, y, minX, maxX, minY, maxY, colourIndex, tail)) {
                    w += taken;
                    p += taken - 1;
                    command = uint8_t(EAbsStitchCommand::Stitch);
                    continue;
                }
            }
#endif
            const CStitch record = *p;
            const std::uint8_t type = record.type;
            if (type == kStitchNormal || type == kStitchJump) {
                if constexpr (turned) {
                    // Negated as a byte, as the record itself would be.
                    x += static_cast<std::int8_t>(-record.dx);
                    y -= static_cast<std::int8_t>(-record.dy);
                } else {
                    // Records count y upwards and stitches count it downwards, so dx is added and
                    // dy subtracted: from (10, 10), a move of (3, 4) leads to (13, 6).
                    x += record.dx;
                    y -= record.dy;
                }
                if (type == kStitchJump) {
                    // The position has already moved, so the next stitch lands beyond the jump;
                    // command keeps its earlier value.
                    if constexpr (!withJumps)
                        continue;
                    command = uint8_t(EAbsStitchCommand::Jump);
                } else {
                    command = uint8_t(EAbsStitchCommand::Stitch);
                }
            } else if (type == kStitchStop) {
                // Stops and trims do not move the needle. They give a stitch at the current
                // position, and the record's own dx and dy are not used.
                command = uint8_t(EAbsStitchCommand::Stop);
            } else if (type == kStitchTrim) {
                command = uint8_t(EAbsStitchCommand::Trim);
            } else if (type == kStitchColour) {
                // The index goes up before the lookup, because the colour at the starting index
                // belongs to the opening change. The stitches that follow carry the new index.
                ++colourIndex;
                w = addColour(w, x, y, colourIndex);
                widen(x, y);
                continue;
            } else {
                continue;
            }
            CAbsStitch s;
            s.position = PointI{x, y};
            s.colourIndex = colourIndex;
            s.command = command;
            s.markFlag = mark;
            s.visible = visible;
            *w++ = s;
            widen(x, y);
        }
        return w;
    };
    using Yes = std::true_type;
    using No = std::false_type;
    const CStitch* const all = records.data();
    // 600 records go through as slices of 256, 256 and 88. Needle, colour index and command live
    // outside the walk and carry over from slice to slice.
    for (size_t at = 0, n = 0; at < records.size(); at += n) {
        n = std::min(kSlice, records.size() - at);
        CAbsStitch* w = buffer;
        if (at == 0 && first) {
            w = addColour(w, x, y, colourIndex);
            widen(x, y);
        }
        const CStitch* const from = all + at;
        // The flags are passed as types, so each of the four walks is compiled with its case fixed
        // and tests neither of them per record.
        if (turn)
            w = addJumps ? walk(w, from, from + n, Yes{}, Yes{}) : walk(w, from, from + n, Yes{}, No{});
        else
            w = addJumps ? walk(w, from, from + n, No{}, Yes{}) : walk(w, from, from + n, No{}, No{});
        stitches.insert(stitches.end(), buffer, w);
    }
    current.position = PointI{x, y};
    current.colourIndex = colourIndex;
    current.command = command;
    // If no stitch came out, the minimums still lie above the maximums, and bounds that were empty
    // stay empty.
    if (bounds != nullptr) {
        bounds->minX = std::min<long long>(bounds->minX, minX);
        bounds->minY = std::min<long long>(bounds->minY, minY);
        bounds->maxX = std::max<long long>(bounds->maxX, maxX);
        bounds->maxY = std::max<long long>(bounds->maxY, maxY);
    }
}

void CBaseReadWrite::AddOutputDesign(const IDesign& design)
{
    AddDesign(design);
}

// The pointer must not be null. A CSimpleDesign is taken over and marked as owned, which lets
// TakeDesigns hand it on without a copy; another kind is converted by copying.
void CBaseReadWrite::AddOutputDesign(std::unique_ptr<IDesign> design)
{
    if (CSimpleDesign::AsPlain(*design) != nullptr) {
        m_designs.push_back(std::shared_ptr<IDesign>(std::move(design)));
        m_borrowed.push_back(false);
    } else {
        AddDesign(*design);
    }
}

void CBaseReadWrite::GetDesigns(std::vector<std::shared_ptr<IDesign>>& out) const
{
    for (size_t k = 0; k < m_designs.size(); ++k)
        GetDesigns(out, k);
}

// Hands out a separate copy, so the receiver may change it without affecting the design kept here.
// The index must be in range.
void CBaseReadWrite::GetDesigns(std::vector<std::shared_ptr<IDesign>>& out, size_t k) const
{
    auto copy = std::make_shared<CSimpleDesign>();
    CSimpleDesign::Copy(*m_designs[k], *copy, true);
    out.push_back(copy);
}

// Merges the designs into out in the order they were added, on top of what it already holds.
void CBaseReadWrite::GetDesign(IDesign& out) const
{
    for (const auto& d : m_designs)
        CSimpleDesign::MergeDesign(out, *d, true, false);
}

void CBaseReadWrite::TakeDesigns(std::vector<std::shared_ptr<IDesign>>& out)
{
    for (size_t k = 0; k < m_designs.size(); ++k) {
        // A borrowed design still belongs to the caller too, so it is copied rather than handed
        // over. The pointers moved out are null until ForgetDesigns clears the list.
        if (!m_borrowed[k] && CSimpleDesign::AsPlain(*m_designs[k]) != nullptr)
            out.push_back(std::move(m_designs[k]));
        else
            GetDesigns(out, k);
    }
    ForgetDesigns();
}

// The whole-design move needs a single owned source with stitches and a different target without
// any; the other cases go through the merge in GetDesign.
void CBaseReadWrite::TakeDesign(IDesign& out)
{
    CSimpleDesign* target = CSimpleDesign::AsPlain(out);
    CSimpleDesign* source = m_designs.size() == 1 && !m_borrowed[0] ? CSimpleDesign::AsPlain(*m_designs[0]) : nullptr;
    // Merged into an empty design, the one design read becomes it whole.
    if (target != nullptr && source != nullptr && target != source && out.GetStitchCount() == 0 &&
        source->GetStitchCount() != 0) {
        // The notes are merged before the move, which replaces the target's own notes along with
        // everything else in it.
        const std::wstring notes = MakeMergedNotes(out.GetDesignNotes(), source->GetDesignNotes(), false);
        *target = std::move(*source);
        target->SetDesignNotes(notes);
    } else {
        GetDesign(out);
    }
    ForgetDesigns();
}

// Zero extents also tell CalculateRelativeRect to measure again for designs added later.
void CBaseReadWrite::ForgetDesigns()
{
    m_designs.clear();
    m_borrowed.clear();
    m_rects.clear();
    m_relative.clear();
    m_minX = m_minY = m_maxX = m_maxY = 0;
}

void CBaseReadWrite::OffsetDesigns(int dx, int dy)
{
    for (size_t k = 0; k < m_designs.size(); ++k) {
        // The shift changes the stitches in place, so a borrowed design is first replaced by a
        // private copy; otherwise the caller's design would move as well.
        OwnDesign(k);
        CSimpleDesign::Offset(*m_designs[k], dx, dy);
    }
    // The kept rectangles describe the old positions. Without a value, DesignRectangle measures
    // the design anew.
    m_rects.assign(m_rects.size(), std::nullopt);
}

RectI CBaseReadWrite::DesignRectangle(size_t k) const
{
    if (k < m_rects.size() && m_rects[k])
        return *m_rects[k];
    return m_designs[k]->GetDesignRectangle();
}

RectI CBaseReadWrite::GetDesignRectangle() const
{
    RectI result{0, 0, 0, 0};
    bool first = true;
    for (size_t k = 0; k < m_designs.size(); ++k) {
        const RectI r = DesignRectangle(k);
        // A result still without width or height is replaced rather than joined, so the inverted
        // rectangle of an empty design does not distort the union. With no designs at all the
        // result is all zeros.
        if (first || !(result.left < result.right && result.top < result.bottom)) {
            result = r;
            first = false;
            continue;
        }
        result.left = std::min(result.left, r.left);
        result.top = std::min(result.top, r.top);
        result.right = std::max(result.right, r.right);
        result.bottom = std::max(result.bottom, r.bottom);
    }
    return result;
}

int CBaseReadWrite::GetDesignWidth() const
{
    const RectI r = GetDesignRectangle();
    return r.right - r.left;
}

int CBaseReadWrite::GetDesignHeight() const
{
    const RectI r = GetDesignRectangle();
    return r.bottom - r.top;
}

int CBaseReadWrite::GetColorCount() const
{
    int n = 0;
    for (const auto& r : m_relative)
        n += r->GetColorCount();
    return n;
}

// The index runs through the designs in turn: with three colours in the first and two in the
// second, 4 becomes index 1 of the second. An index outside gives 0.
unsigned CBaseReadWrite::GetColorRGB(int i) const
{
    for (const auto& r : m_relative) {
        if (i < r->GetColorCount())
            return r->GetColorRGB(i);
        i -= r->GetColorCount();
    }
    return 0;
}

// Counts relative records, which can differ from the number of absolute stitches because a long
// move takes several records. This is the range GetStitch accepts.
int CBaseReadWrite::GetStitchCount() const
{
    int n = 0;
    for (const auto& r : m_relative)
        n += static_cast<int>(r->Records().size());
    return n;
}

// Finds the record the way GetColorRGB finds a colour, and returns it packed as in
// CRelativeStitches::GetStitch. A negative index reaches the first design, which answers 0.
std::uint32_t CBaseReadWrite::GetStitch(int i) const
{
    for (const auto& r : m_relative) {
        const int n = static_cast<int>(r->Records().size());
        if (i < n)
            return r->GetStitch(i);
        i -= n;
    }
    return 0;
}

} // namespace QorSoftware::StitchFormats
