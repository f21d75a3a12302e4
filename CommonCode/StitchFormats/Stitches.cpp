/*
 * Holds a design as relative three-byte records and converts between those and absolute stitches.
 * On the way in, Load picks a format's reader to fill the store and ConvertToAbsolute adds the
 * moves up into positions; on the way out, ConvertFromAbsolute encodes positions into records and
 * Save hands the store to a writer. The records are the master copy: the separate columns and the
 * measured extents are caches, and code that alters records reports it through RecordsChanged.
 * m_count may be smaller than the record array but not larger. The header's extents are a further
 * copy, refreshed by SizeDesign.
 */
#include "StitchFormats/Stitches.h"

#include "StitchFormats/FormatTable.h"
#include "StitchFormats/LongMoves.h"
#include "StitchFormats/Export/OldColourRules.h"
#include "StitchFormats/RelativeStitchEncoder.h"

#include "StitchList/SimpleDesign.h"
#include "StitchFormats/StitchRuns.h"
#include "StitchFormats/ThreadChartColours.h"
#include "Maths/Rounding.h"
#include "StitchFormats/MachinePalettes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "Fundamentals/Simd.h"

namespace QorSoftware::StitchFormats {

namespace {

// One walk over records: positions from the origin and the colour changes.
template <class At>
CStitches::Measures WalkRecords(size_t n, At&& at)
{
    CStitches::RecordWalk walk;
    // Calls at once per index in ascending order, so a caller may fill its own array from inside
    // at, as AssignRecords and AssignColumns do.
    for (size_t i = 0; i < n; ++i)
        walk.Add(at(i));
    return walk.Result();
}

} // namespace


CStitches::CStitches(int defaultManufacturer) : m_defaultManufacturer(defaultManufacturer)
{
}

CStitches::~CStitches()
{
    ClearStitches();
}

void CStitches::RecordsChanged(const Measures* measured, bool columnsInStep)
{
    if (measured != nullptr)
        m_extents = *measured;
    else
        m_extents.valid = false;
    // Passing true keeps the flag as it was and does not turn it on; code that has just built the
    // columns sets m_columnsValid itself.
    if (!columnsInStep)
        m_columnsValid = false;
}

// Returns 0 when room was made and 1 when the store already holds records, which then stay as they
// are; ClearStitches makes it usable again. A zero or negative n gives an empty store and still
// returns 0.
int CStitches::AllocStorage(int n)
{
    if (m_count > 0) {
        RecordsChanged(nullptr, true);
        return 1;
    }
    const size_t size = n > 0 ? static_cast<size_t>(n) : 0;
    // The fill value is passed explicitly because this vector's allocator leaves
    // default-constructed records uncleared.
    m_records.assign(size, CStitch{});
    RecordsChanged();
    m_count = static_cast<long>(size);
    return 0;
}

void CStitches::SetCount(int n)
{
    // Records past a lowered count stay in the array, so the count can be raised again later; the
    // columns span the whole array and need no change.
    RecordsChanged(nullptr, true);
    // Never claims more records than the arrays hold.
    m_count = std::clamp<long>(n, 0, static_cast<long>(m_records.size()));
}

void CStitches::MakeColumns() const
{
    // Sized by the array and not by m_count, so the columns still match after SetCount moves the
    // count.
    const size_t n = m_records.size();
    m_types.resize(n);
    m_dx.resize(n);
    m_dy.resize(n);
    // The signed columns are filled as raw bytes, which keeps the bit pattern: a byte of 0xFF
    // reads back as -1.
    SplitRecords(m_records.data(), n, m_types.data(), reinterpret_cast<std::uint8_t*>(m_dx.data()),
                 reinterpret_cast<std::uint8_t*>(m_dy.data()));
    m_columnsValid = true;
}

// Returns 0 when stored and 1 when i lies outside the count, in which case no record changes. The
// extents are dropped either way, so the next Measure walks the records again.
int CStitches::PutStitch(int i, CStitch s)
{
    RecordsChanged(nullptr, true);
    if (i < 0 || i >= m_count)
        return 1;
    m_records[static_cast<size_t>(i)] = s;
    // Columns that were already made are patched in place, which spares a full split after a
    // single change.
    if (m_columnsValid) {
        m_types[i] = s.type;
        m_dx[i] = s.dx;
        m_dy[i] = s.dy;
    }
    return 0;
}

// Takes one growth step at most. With 10 records and a grow of 5, index 12 is stored and the count
// becomes 15, while index 20 also brings the count to 15 but returns 1. The slots between the old
// end of the array and i hold zero records until written.
int CStitches::PutStitchRealloc(int i, CStitch s, unsigned grow)
{
    if (grow != 0 && i >= m_count && i >= 0) {
        // The record count grows by the step as before; the arrays themselves grow
        // geometrically (std::vector) so that appending stays linear.
        const size_t wanted = static_cast<size_t>(m_count) + grow;
        m_records.resize(wanted, CStitch{});
        // The columns must reach the new size before PutStitch runs, since it writes to them at
        // index i.
        if (m_columnsValid) {
            m_types.resize(wanted, 0);
            m_dx.resize(wanted, 0);
            m_dy.resize(wanted, 0);
        }
        m_count = static_cast<long>(wanted);
    }
    return PutStitch(i, s);
}

// Empties the records and both colour tables. The header, notes, hoop size and default
// manufacturer are kept.
void CStitches::ClearStitches()
{
    m_records.clear();
    m_types.clear();
    m_dx.clear();
    m_dy.clear();
    RecordsChanged();
    m_colours.clear();
    m_manufacturers.clear();
    m_count = 0;
}

void CStitches::AssignRecords(const CStitch* records, size_t n)
{
    // New elements are left uncleared here, which is fine because the walk below writes all n of
    // them before anything reads one. The source must not lie inside this store's own array, as
    // the resize may move it.
    m_records.resize(n);
    CStitch* to = m_records.data();
    const CStitch* from = records;
    // Measured on the way: SizeDesign nearly always follows.
    const Measures measured = WalkRecords(n, [&](size_t i) {
        const CStitch r = from[i];
        to[i] = r;
        return r;
    });
    RecordsChanged(&measured);
    m_count = static_cast<long>(n);
}

void CStitches::AssignRecords(StitchRecords&& records)
{
    m_records = std::move(records);
    // Nothing is measured here; the walk is put off until Measure or SizeDesign asks for it.
    RecordsChanged();
    m_count = static_cast<long>(m_records.size());
}

void CStitches::AssignRecords(StitchRecords&& records, const Measures& measures)
{
    m_records = std::move(records);
    // The measures are taken on trust, so they must describe exactly these records; a set with
    // valid false just leaves the walk for later.
    RecordsChanged(&measures);
    m_count = static_cast<long>(m_records.size());
}

void CStitches::AssignColumns(std::vector<std::uint8_t> types, const std::vector<std::uint8_t>& dx,
                              const std::vector<std::uint8_t>& dy)
{
    m_types = std::move(types);
    // The bytes become signed moves on the way: 0xFE turns into -2.
    m_dx.assign(dx.begin(), dx.end());
    m_dy.assign(dy.begin(), dy.end());
    // The types set the number of records. A shorter dx or dy is filled up with zero moves and a
    // longer one is cut, which keeps the walk below in range.
    const size_t n = m_types.size();
    // The columns are the callers' own: of equal length.
    m_dx.resize(n, 0);
    m_dy.resize(n, 0);
    m_records.resize(n);
    CStitch* to = m_records.data();
    const std::uint8_t* t = m_types.data();
    const std::int8_t* x = m_dx.data();
    const std::int8_t* y = m_dy.data();
    // Measured on the way: the reader's checks follow.
    const Measures measured = WalkRecords(n, [&](size_t i) {
        const CStitch r{t[i], x[i], y[i]};
        to[i] = r;
        return r;
    });
    // The records were built from these very columns, so they are in step and Types, Dx and Dy
    // need no split.
    m_columnsValid = true;
    RecordsChanged(&measured, true);
    m_count = static_cast<long>(n);
}

void CStitches::SetLoadedColours(const std::vector<unsigned>& colours)
{
    // Sizes both tables before they are indexed; the manufacturer 1 it fills in is then
    // overwritten by the default.
    SetNumberColours(static_cast<int>(colours.size()));
    for (size_t k = 0; k < colours.size(); ++k) {
        m_colours[k] = colours[k];
        m_manufacturers[k] = m_defaultManufacturer;
    }
}

void CStitches::SetLoadedDesign(const CStitch* records, size_t count, const std::vector<unsigned>& colours)
{
    AssignRecords(records, count);
    SetLoadedColours(colours);
    // Comes after AssignRecords because it copies that call's measures into the header; no second
    // walk is needed.
    SizeDesign();
}

void CStitches::SetLoadedDesign(StitchRecords&& records, const std::vector<unsigned>& colours)
{
    AssignRecords(std::move(records));
    SetLoadedColours(colours);
    // The records came without measures, so the walk over them happens inside this call.
    SizeDesign();
}

void CStitches::SetLoadedDesign(StitchRecords&& records, const std::vector<unsigned>& colours,
                                const Measures& measures)
{
    AssignRecords(std::move(records), measures);
    SetLoadedColours(colours);
    SizeDesign();
}

void CStitches::SetColoursFromBlocks(const std::vector<EncodedColour>& blocks, int colourSlots)
{
    // Gives black and manufacturer 1 to slots that have no block: with 5 slots and 3 blocks, slots
    // 3 and 4 keep those values.
    SetNumberColours(colourSlots);
    for (int slot = 0; slot < colourSlots && slot < static_cast<int>(blocks.size()); ++slot) {
        m_colours[slot] = blocks[slot].rgb;
        m_manufacturers[slot] = blocks[slot].manufacturer;
    }
}

// Unlike SetLoadedDesign, this leaves the header's extents as they were; call SizeDesign before
// reading them.
void CStitches::SetEncodedDesign(const CStitch* records, size_t count, const std::vector<EncodedColour>& blocks,
                                 int colourSlots)
{
    SetColoursFromBlocks(blocks, colourSlots);
    // A store that already holds records gets the new ones in their place.
    AssignRecords(records, count);
}

void CStitches::SetEncodedDesign(StitchRecords&& records, const std::vector<EncodedColour>& blocks, int colourSlots)
{
    SetColoursFromBlocks(blocks, colourSlots);
    AssignRecords(std::move(records));
}

void CStitches::SetEncodedDesign(StitchRecords&& records, const std::vector<EncodedColour>& blocks, int colourSlots,
                                 const Measures& measures)
{
    SetColoursFromBlocks(blocks, colourSlots);
    AssignRecords(std::move(records), measures);
}

void CStitches::AppendRecord(CStitch s)
{
    RecordsChanged(nullptr, true);
    // Cuts off records left beyond a lowered count, so that the new one lands at index m_count and
    // not behind them.
    m_records.resize(static_cast<size_t>(m_count));
    m_records.push_back(s);
    if (m_columnsValid) {
        m_types.resize(static_cast<size_t>(m_count));
        m_dx.resize(static_cast<size_t>(m_count));
        m_dy.resize(static_cast<size_t>(m_count));
        m_types.push_back(s.type);
        m_dx.push_back(s.dx);
        m_dy.push_back(s.dy);
    }
    ++m_count;
}

// Wipes the colours already set, even when the size stays the same; ResizeColours is the one that
// keeps them.
void CStitches::SetNumberColours(int n)
{
    const size_t size = n > 0 ? static_cast<size_t>(n) : 0;
    m_colours.assign(size, 0);
    m_manufacturers.assign(size, 1);
}

void CStitches::ResizeColours(int n)
{
    const size_t size = n > 0 ? static_cast<size_t>(n) : 0;
    m_colours.resize(size, 0);
    m_manufacturers.resize(size, 1);
}

void CStitches::SetColour(int i, unsigned colour)
{
    if (i >= 0 && i < GetNumberColours())
        m_colours[i] = colour;
}

// An index outside the table reads as black, and SetColour ignores such an index, so neither can
// run past the end.
unsigned CStitches::GetColour(int i) const
{
    return i >= 0 && i < GetNumberColours() ? m_colours[i] : 0;
}

void CStitches::SetManufacturer(int i, int code)
{
    if (i >= 0 && i < GetNumberColours())
        m_manufacturers[i] = code;
}

int CStitches::GetManufacturer(int i) const
{
    return i >= 0 && i < GetNumberColours() ? m_manufacturers[i] : 1;
}

// Counts the colour changes among the records, whatever the size of the colour table. The opening
// colour has no record of its own, so a design sewn in three blocks gives 2.
int CStitches::GetActualColourCount() const
{
    int n = 0;
    for (long i = 0; i < m_count; ++i)
        if (m_records[static_cast<size_t>(i)].type == kStitchColour)
            ++n;
    return n;
}

void CStitches::SetNotes(const char* name)
{
    std::memset(m_header.name, 0, sizeof m_header.name);
    m_header.afterName &= 0xFF00; // the byte after the name ends an 8-character name
    // Names longer than 8 characters are cut, and one of 8 or more gets no terminator inside the
    // field. A null name leaves the field cleared.
    if (name != nullptr)
        std::strncpy(m_header.name, name, sizeof m_header.name);
}

// The buffer must have room for 9 bytes: up to 8 characters and the closing zero.
void CStitches::GetNotes(char* out) const
{
    size_t n = 0;
    while (n < sizeof m_header.name && m_header.name[n] != 0)
        ++n;
    std::memcpy(out, m_header.name, n);
    out[n] = 0;
}

void CStitches::ClearNotes()
{
    std::memset(m_header.name, 0, sizeof m_header.name);
    m_header.afterName &= 0xFF00;
}

int CStitches::JumpRun(long i) const
{
    const CStitch* r = m_records.data();
    int run = 0;
    for (long j = i; j < m_count && r[j].type == kStitchJump; ++j) {
        // A jump that goes nowhere ends the run, so jump, jump, zero jump, jump counts as 2 and
        // earns no trim.
        if (r[j].dx == 0 && r[j].dy == 0)
            break;
        ++run;
    }
    return run;
}

void CStitches::InsertTrim()
{
    // Where the trims go first; the records are then copied a run at a time, and not at
    // all when no trim is needed (most files).
    std::vector<long> at;
    // Starts as if after a break, so jumps that lead to the first stitch get no trim.
    bool afterBreak = true;
    const CStitch* r = m_records.data();
    for (long i = 0; i < m_count; ++i) {
        const std::uint8_t type = r[i].type;
        if (type == kStitchColour) {
            afterBreak = true;
        } else if (type == kStitchJump) {
            if (TrimGoesBefore(afterBreak, JumpRun(i))) {
                at.push_back(i);
                // Without this a run of five jumps would get three trims, because its second and
                // third jumps still have four and three jumps ahead of them.
                afterBreak = true;
            }
        } else if (type != kStitchNormal ||
                   StitchEndsBreak(i > 0 && r[i - 1].type == kStitchColour, r[i].dx, r[i].dy)) {
            // A zero-length stitch straight after a colour change does not get here, so that pair
            // followed by three jumps gains no trim.
            afterBreak = false;
        }
    }
    InsertTrimsAt(at);
}

// The indexes must ascend and lie below the count; each trim goes in front of the record at its
// index. With 8 records and indexes 1 and 5 the result has 10, the old record 1 moving to place 2
// and the old record 5 to place 7.
void CStitches::InsertTrimsAt(const std::vector<long>& at)
{
    // Trims do not move: the extents stay as they are.
    if (at.empty())
        return;
    const CStitch* r = m_records.data();
    const size_t n = static_cast<size_t>(m_count) + at.size();
    // Left uncleared: the copied runs and the trims together fill exactly n slots.
    StitchRecords records(n);
    size_t w = 0;
    long from = 0;
    const auto copyTo = [&](long end) {
        std::copy(r + from, r + end, records.data() + w);
        w += static_cast<size_t>(end - from);
        from = end;
    };
    for (long i : at) {
        copyTo(i);
        records[w++] = CStitch{kStitchTrim, 0, 0};
    }
    // Copies what follows the last trim; without it the tail would stay unwritten.
    copyTo(m_count);
    // If the extents were not valid they are passed on as not valid, and the walk is merely put
    // off.
    const Measures extents = m_extents;
    AssignRecords(std::move(records), extents);
}

void CStitches::SetHoopSize(int halfWidth, int halfHeight)
{
    m_hoopHalfWidth = halfWidth;
    m_hoopHalfHeight = halfHeight;
}

// Returns 1 when the design does not fit and 0 when it does. Each side is measured from the
// origin, not from the design's centre, and touching the edge still fits: with a half-width of
// 500, a maxX of 500 passes and 501 does not.
int CStitches::CheckFitHoop() const
{
    return (m_header.maxX > m_hoopHalfWidth || m_header.maxY > m_hoopHalfHeight || m_header.minX < -m_hoopHalfWidth ||
            m_header.minY < -m_hoopHalfHeight)
               ? 1
               : 0;
}

// The origin counts as a visited point, so the minimums are at most 0 and the maximums at least 0.
// Two moves of (5, 0) give minX 0 and maxX 10.
CStitches::Measures CStitches::MeasureRecords(const CStitch* records, size_t count)
{
    RecordWalk walk;
    walk.AddAll(records, count);
    return walk.Result();
}

void CStitches::RecordWalk::AddAll(const CStitch* records, size_t n)
{
    RecordWalk w = *this;
    size_t i = 0;
#if QOR_SSE2
    // Sixteen records a step: the moves as 16-bit lanes, their running sums by shifted
    // adds, lane-wise extremes. Positions are kept from a group's start, so that 256
    // records of at most 128 stay within 16 bits; the group's extremes then go into the walk.
    constexpr size_t kGroup = 256;
    // The last position so far in every lane, then the eight positions of the moves.
    const auto advance = [](__m128i at, __m128i moves) { return _mm_add_epi16(LastLane16(at), LaneSums16(moves)); };
    const __m128i colour = _mm_set1_epi8(static_cast<char>(kStitchColour));
    // Whole runs only: 1000 records give 992 here and leave 8 for the plain loop at the end.
    // Without vector kernels this is 0 and that loop does all the work.
    const size_t vectorEnd = Simd::VectorKernels() ? n / kStitchRun * kStitchRun : 0;
    while (i < vectorEnd) {
        // Moves run from -128 to 127, so 256 of them reach -32768 or 32512 at the furthest, which
        // just fits a signed 16-bit lane; one more run of 16 could wrap.
        const size_t groupEnd = std::min(vectorEnd, i + kGroup);
        // The extremes start at 0, the group's starting point. The walk has already counted that
        // position, so including it again cannot widen the result.
        __m128i x = _mm_setzero_si128(), y = x, lowX = x, highX = x, lowY = x, highY = x;
        for (; i < groupEnd; i += kStitchRun) {
            __m128i types, dx, dy;
            SplitRun(records + i, types, dx, dy);
            // The mask has one bit per record, so its set bits are the number of colour changes in
            // this run.
            if (const int changes = _mm_movemask_epi8(_mm_cmpeq_epi8(types, colour)); changes != 0) [[unlikely]]
                w.colourChanges += std::popcount(static_cast<unsigned>(changes));
            // The moves as 16-bit lanes, eight at a time.
            const __m128i x0 = advance(x, LowBytes16(dx));
            // Continues from the last lane of x0, so the low eight moves must be added first. x0
            // holds the positions after moves 1 to 8 and x those after 9 to 16.
            x = advance(x0, HighBytes16(dx));
            const __m128i y0 = advance(y, LowBytes16(dy));
            y = advance(y0, HighBytes16(dy));
            lowX = _mm_min_epi16(lowX, _mm_min_epi16(x0, x));
            highX = _mm_max_epi16(highX, _mm_max_epi16(x0, x));
            lowY = _mm_min_epi16(lowY, _mm_min_epi16(y0, y));
            highY = _mm_max_epi16(highY, _mm_max_epi16(y0, y));
        }
        // The lanes are offsets from w.x and w.y as they stood when the group began, so these four
        // lines must run before the position moves on below.
        w.minX = std::min(w.minX, w.x + LowestLane16(lowX));
        w.maxX = std::max(w.maxX, w.x + HighestLane16(highX));
        w.minY = std::min(w.minY, w.y + LowestLane16(lowY));
        w.maxY = std::max(w.maxY, w.y + HighestLane16(highY));
        // Lane 7 is the group's last position. The extract gives it without a sign, so the cast is
        // needed: -3 arrives as 65533.
        w.x += static_cast<std::int16_t>(_mm_extract_epi16(x, 7));
        w.y += static_cast<std::int16_t>(_mm_extract_epi16(y, 7));
    }
#endif
    for (; i < n; ++i)
        w.Add(records[i]);
    *this = w;
}

const CStitches::Measures& CStitches::Measure()
{
    // Walks just the counted records. The returned reference is to the cached member, so its
    // contents change with the next change and measure.
    if (!m_extents.valid)
        m_extents = MeasureRecords(m_records.data(), static_cast<size_t>(m_count));
    return m_extents;
}

// CheckFitHoop and the width, height and min and max getters read the header, so this has to run
// after the records change and before they are used.
int CStitches::SizeDesign()
{
    const Measures& m = Measure();
    m_header.minX = static_cast<std::int16_t>(m.minX);
    m_header.maxX = static_cast<std::int16_t>(m.maxX);
    m_header.minY = static_cast<std::int16_t>(m.minY);
    m_header.maxY = static_cast<std::int16_t>(m.maxY);
    return static_cast<int>(m.endX + m.endY);
}

void CStitches::StitchOutPut(int x0, int y0, int x1, int y1, std::uint8_t longType, std::uint8_t lastType,
                             double maxLength, std::vector<CStitch>& out)
{
    // A move that goes nowhere yields no record, so lastType is not stored for it either.
    if (x0 == x1 && y0 == y1)
        return;
    // Widened before subtracting, so that the difference and its squares are not computed in int.
    const long long ddx = static_cast<long long>(x1) - x0, ddy = static_cast<long long>(y1) - y0;
    // The square limit belongs to the standard maximum length, so another maxLength goes through
    // the split even for a short move. A move taken here gets lastType; longType is not used.
    if (maxLength == kMaxMoveLength && ddx * ddx + ddy * ddy < kShortMoveSquareLimit) {
        // Shorter than one piece: the move itself (the usual case, kept off the slow path).
        out.push_back(CStitch{lastType, static_cast<std::int8_t>(ddx), static_cast<std::int8_t>(ddy)});
        return;
    }
    // The fold minimum depends on whether out already holds records, so the same move can split
    // differently at the start of a list.
    const LongMoveSplit split = SplitLongMove(WrappedDifference(x1, x0), WrappedDifference(y1, y0), maxLength,
                                              StoreFoldMinimum(!out.empty()));
    PutLongMove(split, longType, lastType,
                [&out](std::uint8_t type, int dx, int dy) {
                    out.push_back(CStitch{type, static_cast<std::int8_t>(dx), static_cast<std::int8_t>(dy)});
                });
}

template <class Sink>
int CStitches::ConvertToAbsoluteInto(Sink& sink, std::vector<ColourData>& colours, PointI start,
                                     bool manufacturersFromFile, bool addJumps) const
{
    // A local copy (the sinks are small and hold references): its state stays in
    // registers instead of being reloaded after every stitch stored.
    Sink out = sink;
    auto addColourStitch = [&](const ColourData& c, PointI p) {
        CAbsStitch s;
        s.position = p;
        s.colourIndex = static_cast<std::uint32_t>(colours.size());
        s.command = uint8_t(EAbsStitchCommand::ColourChange);
        out(s);
        colours.push_back(c);
    };
    const int fallback = manufacturersFromFile ? 1 : m_defaultManufacturer;
    ColourData colour;
    // With manufacturers from the file, the table's code is used and 1 stands in where the table
    // is too short; otherwise the store's default applies to all blocks.
    const int firstManufacturer =
        (manufacturersFromFile && GetNumberColours() > 0) ? m_manufacturers[0] : fallback;
    GetNearestColourData(colour, GetNumberColours() > 0 ? m_colours[0] : 0, firstManufacturer);
    // The opening colour is emitted before any record is read, which is why even an empty store
    // yields one colour change and returns 1.
    addColourStitch(colour, start);

    CAbsStitch current;
    current.position = start;
    current.colourIndex = 0;
    current.command = uint8_t(EAbsStitchCommand::Stitch);
    current.markFlag = 0;
    current.visible = 1;
    if (m_count == 0)
        return 1;
    int k = 1;
    // A local pointer: the byte fields stored per stitch could alias the vector's own.
    const CStitch* records = m_records.data();
    const long count = m_count;
    for (long i = 0; i < count; ++i) {
        const CStitch r = records[i];
        if (r.type == kStitchNormal) {
            // Most records: kept off the jump table.
            current.position.x += r.dx;
            // Records count y upward and absolute stitches downward, hence the minus: from (10,
            // 10) a record of (3, 2) leads to (13, 8).
            current.position.y -= r.dy;
            current.command = uint8_t(EAbsStitchCommand::Stitch);
            out(current);
            continue;
        }
        switch (r.type) {
        case kStitchJump:
            current.position.x += r.dx;
            current.position.y -= r.dy;
            // The position has moved even when the jump is not emitted, so the next stitch still
            // lands in the right place.
            if (addJumps) {
                current.command = uint8_t(EAbsStitchCommand::Jump);
                out(current);
            }
            break;
        case kStitchStop:
            current.command = uint8_t(EAbsStitchCommand::Stop);
            out(current);
            break;
        case kStitchTrim:
            current.command = uint8_t(EAbsStitchCommand::Trim);
            out(current);
            break;
        case kStitchColour: {
            // More colour changes than table entries is allowed: the extra blocks come out black.
            const unsigned rgb = k < GetNumberColours() ? m_colours[k] : 0;
            const int manufacturer = manufacturersFromFile ? (k < GetNumberColours() ? m_manufacturers[k] : 1) : fallback;
            GetNearestColourData(colour, rgb, manufacturer);
            current.colourIndex = static_cast<std::uint32_t>(k);
            addColourStitch(colour, current.position);
            // Raised after use: the first colour record takes table entry 1, since entry 0 opened
            // the design, and the final k is the number of blocks.
            ++k;
            break;
        }
        // End records and unknown types are passed over without ending the walk, so records behind
        // them are still converted.
        default:
            break;
        }
    }
    return k;
}

int CStitches::ConvertToAbsolute(std::vector<CAbsStitch>& out, std::vector<ColourData>& colours, PointI start,
                                 bool manufacturersFromFile, bool addJumps)
{
    // A record gives at most one stitch, and the extra place is for the opening colour change.
    out.reserve(out.size() + static_cast<size_t>(m_count) + 1);
    const auto append = [&out](const CAbsStitch& s) { out.push_back(s); };
    return ConvertToAbsoluteInto(append, colours, start, manufacturersFromFile, addJumps);
}

void CStitches::ConvertToAbsoluteUnderNewColourRules(std::vector<CAbsStitch>& out, std::vector<ColourData>& colours,
                                                     bool manufacturersFromFile) const
{
    out.reserve(out.size() + static_cast<size_t>(m_count) + 1);
    StitchAlgorithms::NewColourRulesFilter filter(out);
    ConvertToAbsoluteInto(filter, colours, PointI{0, 0}, manufacturersFromFile, false);
}

int CStitches::ConvertToAbsolute(IDesign& out, PointI start, bool manufacturersFromFile, bool addJumps)
{
    std::vector<CAbsStitch> stitches;
    std::vector<ColourData> colours;
    const int k = ConvertToAbsolute(stitches, colours, start, manufacturersFromFile, addJumps);
    size_t next = 0;
    for (const CAbsStitch& s : stitches) {
        // Colour changes and colour records are produced in pairs, so the running index next finds
        // the colour that belongs to this change.
        if (s.command == uint8_t(EAbsStitchCommand::ColourChange))
            out.AddColourStitch(colours[next++], s.position, false);
        else
            out.AddStitch(s);
    }
    return k;
}

void CStitches::ConvertFromAbsolute(const std::vector<CAbsStitch>& stitches, const std::vector<ColourData>& colourRecords,
                                    bool noTrailingJump)
{
    // The colour table gets one slot per colour record given, however many blocks the encoder ends
    // up making.
    const int n = static_cast<int>(colourRecords.size());
    std::vector<EncodedColour> blocks;
    RelativeEncoding options;
    options.noTrailingJump = noTrailingJump;
    options.startAtFirstColour = true;
    RelativeStitchEncoder encoder(options, stitches.size() + stitches.size() / 8, blocks);
    const auto colourOf = [&](unsigned long index) {
        // A stitch whose colour index lies past the list gets a default colour instead of a read
        // out of range.
        return index < colourRecords.size() ? RelativeStitchEncoder::Encode(colourRecords[index]) : EncodedColour{};
    };
    for (const CAbsStitch& s : stitches)
        encoder.Add(s, colourOf);
    // Must come before the records, blocks and measures are collected, so that the encoder has
    // completed them.
    encoder.Finish();
    // The arguments may be evaluated in either order, so the encoder's measures must not depend on
    // its records still being there.
    SetEncodedDesign(encoder.TakeRecords(), blocks, n, encoder.Measures());
}

void CStitches::ConvertFromAbsolute(const IDesign& in, bool noTrailingJump)
{
    std::vector<CAbsStitch> stitches;
    ReadAllStitches(in, stitches);
    std::vector<ColourData> colours;
    CSimpleDesign::GrabColours(in, std::back_inserter(colours));
    ConvertFromAbsolute(stitches, colours, noTrailingJump);
}

// The format table chooses the reader, which fills this store and supplies the result; a format
// without an entry leaves the store untouched.
int CStitches::Load(IArchiverStream& in, Format format, const DesignDecodingSupport& support, DesignInfo& info)
{
    const CStoreFormat* reader = FindStoreFormat(format);
    return reader != nullptr ? reader->Read(*this, in, support, info) : LoadUnrecognizedExtension;
}

int CStitches::Save(IArchiverRetriever& out, Format format, const ISaveInformation* options, const IHusVipCodec* codec)
{
    // Checked before the format, so an empty store reports nothing to save even when the format is
    // unsupported too.
    if (m_count == 0)
        return SaveNothingToSave;
    const CStoreFormat* writer = FindStoreFormat(format);
    return writer != nullptr ? writer->Write(*this, out, options, codec) : SaveUnsupportedFormat;
}

void CStitches::ReduceMolnePalette(CStitches& design, std::vector<unsigned>& colours)
{
    const int n = design.GetNumberColours();
    colours.assign(design.m_colours.begin(), design.m_colours.end());
    // Room for n entries is enough, since n colours cannot have more than n distinct values.
    std::vector<rgbData> distinct(static_cast<size_t>(n));
    const int count = NumberDistinctRGB(design.m_colours.data(), n, distinct.data());
    if (count <= 15)
        return;
    // Reached with 16 or more distinct colours. The first 15 of the list become the palette and
    // the rest take the nearest of them; the design's own table is not changed.
    for (int i = 0; i < n; ++i)
        colours[i] = distinct[GetNearestColourA(colours[i], 15, distinct.data())];
}

void CStitches::ConvertRGBOut(CStitches& design, std::vector<unsigned>& colours, ConvertType type)
{
    const int n = design.GetNumberColours();
    // Handled apart from the loop because this reduction looks at all the colours together, while
    // the other targets convert them one by one.
    if (type == ConvertMolne) {
        ReduceMolnePalette(design, colours);
        return;
    }
    // Starts from a copy, so a target without a case below, such as ConvertNone, returns the
    // colours unchanged.
    colours.assign(design.m_colours.begin(), design.m_colours.end());
    for (int i = 0; i < n; ++i) {
        const unsigned c = colours[i];
        switch (type) {
        case ConvertBrother:
        case ConvertBrotherPes:
        case ConvertBrotherPec:
            colours[i] = GetBrotherRGB(GetClosestBrotherToRGB(c, nullptr, nullptr, nullptr));
            break;
        case ConvertBrennmark:
            colours[i] = GetBrennRGB(GetClosestBrennToRGB(c));
            break;
        case ConvertSewJef:
            colours[i] = GetExtendedSewRGB(GetClosestSewToRGB(c));
            break;
        default:
            break;
        }
    }
}

void CStitches::ConvertRGBToFormat(ConvertType type)
{
    // A separate vector is needed because ConvertRGBOut reads m_colours while it fills its output.
    std::vector<unsigned> colours;
    ConvertRGBOut(*this, colours, type);
    for (int i = 0; i < GetNumberColours(); ++i) {
        m_colours[i] = colours[i];
        // The manufacturer is reset for every slot, even where the colour itself did not change.
        m_manufacturers[i] = m_defaultManufacturer;
    }
}

} // namespace QorSoftware::StitchFormats
