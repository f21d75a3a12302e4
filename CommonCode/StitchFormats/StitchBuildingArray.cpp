/*
 * Builds and adjusts lists of relative stitch records. Moves too long for one record are split
 * before they are stored, and both list types go through one shared template. Since records hold
 * moves and not positions, the needle position is found by summing, and removing a record shifts
 * all that follows.
 */
#include "StitchFormats/StitchBuildingArray.h"

#include "StitchFormats/LongMoves.h"

#include <cmath>

namespace QorSoftware::StitchFormats {

// Empties the list but leaves the mask and start jump as they are. The growth step only matters to
// Resize.
void CStitchBuildingArray::SetSize(int capacity, int growthStep)
{
    m_records.clear();
    // Room made beforehand (by a reader that knows how many bytes the records come from)
    // is kept: growing copies every record.
    if (capacity > 0 && static_cast<size_t>(capacity) > m_records.capacity())
        m_records.reserve(static_cast<size_t>(capacity));
    m_growthStep = growthStep;
}

namespace {

template <class Records>
void AppendLongMoveTo(Records& records, int dx, int dy, double maxLength, std::uint8_t lastType, bool addZeroMove)
{
    if (dx == 0 && dy == 0) {
        if (addZeroMove)
            records.push_back(CStitch{lastType, 0, 0});
        return;
    }
    // Shorter than one piece (the usual case): the move itself, without the square root.
    // With a whole maximum, a squared length below its square gives no piece.
    if (maxLength >= 1.0 && maxLength <= 46340.0 && maxLength == std::floor(maxLength)) {
        // With a maximum of 80, (50, 60) gives 6100, below 6400, and is stored whole; (48, 64)
        // gives exactly 6400 and goes to the split.
        const long long m = static_cast<long long>(maxLength);
        if (static_cast<long long>(dx) * dx + static_cast<long long>(dy) * dy < m * m) {
            records.push_back(CStitch{lastType, static_cast<std::int8_t>(dx), static_cast<std::int8_t>(dy)});
            return;
        }
    }
    const LongMoveSplit split = SplitLongMove(dx, dy, maxLength, kBuildingArrayFoldMinimum);
    PutLongMove(split, kStitchJump, lastType, [&records](std::uint8_t type, int x, int y) {
        records.push_back(CStitch{type, static_cast<std::int8_t>(x), static_cast<std::int8_t>(y)});
    });
}

} // namespace

void AppendLongMoveAnyLength(std::vector<CStitch>& records, int dx, int dy, double maxLength, std::uint8_t lastType,
                             bool addZeroMove)
{
    AppendLongMoveTo(records, dx, dy, maxLength, lastType, addZeroMove);
}

void AppendLongMoveAnyLength(StitchRecords& records, int dx, int dy, double maxLength, std::uint8_t lastType,
                             bool addZeroMove)
{
    AppendLongMoveTo(records, dx, dy, maxLength, lastType, addZeroMove);
}

void CStitchBuildingArray::GetNeedlePosition(int& x, int& y) const
{
    x = 0;
    y = 0;
    // Records of other types do not count, even if their dx or dy is set.
    for (const CStitch& r : m_records) {
        if (r.type == kStitchNormal || r.type == kStitchJump) {
            x += r.dx;
            y += r.dy;
        }
    }
}

// The moves of the leading jumps are lost: a jump (10, 0) before a stitch (3, 4) takes the end
// position from (13, 4) to (3, 4). A list of jumps alone becomes empty.
void CStitchBuildingArray::RemoveInitialJumpStitches()
{
    size_t run = 0;
    while (run < m_records.size() && m_records[run].type == kStitchJump)
        ++run;
    m_records.erase(m_records.begin(), m_records.begin() + static_cast<std::ptrdiff_t>(run));
}

// Relative moves need no centre; negating both parts turns the path about its start.
void CStitchBuildingArray::Rotate180Degree()
{
    for (CStitch& r : m_records) {
        r.dx = static_cast<std::int8_t>(-r.dx);
        r.dy = static_cast<std::int8_t>(-r.dy);
    }
}

} // namespace QorSoftware::StitchFormats
