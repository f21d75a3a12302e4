#pragma once
// A growable list of relative records that readers fill while decoding, with long
// moves split into 8 mm pieces.
#include "StitchFormats/Stitches.h"

#include <vector>

namespace QorSoftware::StitchFormats {

// Appends the move (dx, dy) split into jumps of at most maxLength (step rounded half
// away from zero); the remainder becomes a record of lastType, or folds into the last
// jump when it lies within 5 units and a jump was added. A zero move adds one
// (lastType, 0, 0) record only with addZeroMove.
void AppendLongMoveAnyLength(std::vector<CStitch>& records, int dx, int dy, double maxLength, std::uint8_t lastType,
                             bool addZeroMove);
void AppendLongMoveAnyLength(StitchRecords& records, int dx, int dy, double maxLength, std::uint8_t lastType,
                             bool addZeroMove);
inline void AppendLongMove(std::vector<CStitch>& records, int dx, int dy, double maxLength, std::uint8_t lastType,
                           bool addZeroMove)
{
    // A move shorter than the usual 8 mm piece, inline: nearly every record of a file.
    if ((dx != 0 || dy != 0) && maxLength == kMaxMoveLength && static_cast<long long>(dx) * dx + static_cast<long long>(dy) * dy < kShortMoveSquareLimit) {
        records.push_back(CStitch{lastType, static_cast<std::int8_t>(dx), static_cast<std::int8_t>(dy)});
        return;
    }
    AppendLongMoveAnyLength(records, dx, dy, maxLength, lastType, addZeroMove);
}

// The moves from (x0, y0) to (x1, y1) of the XXX, ART, JEF and SEW readers.
inline void LongStitchPut(std::vector<CStitch>& records, int x0, int y0, int x1, int y1, double maxLength)
{
    AppendLongMove(records, x1 - x0, y1 - y0, maxLength, kStitchNormal, false);
}
inline void LongJumpStitchPut(std::vector<CStitch>& records, int x0, int y0, int x1, int y1, double maxLength)
{
    AppendLongMove(records, x1 - x0, y1 - y0, maxLength, kStitchJump, false);
}

class CStitchBuildingArray {
public:
    virtual ~CStitchBuildingArray() = default;

    // Capacity hint and growth step; storage grows geometrically whatever the step.
    void SetSize(int capacity, int growthStep);
    void Add(CStitch record) { m_records.push_back(record); }
    void Resize() { m_records.reserve(m_records.capacity() + static_cast<size_t>(m_growthStep)); }
    void ClearStitches() { m_records.clear(); }
    int GetCount() const { return static_cast<int>(m_records.size()); }
    const std::vector<CStitch>& Records() const { return m_records; }
    std::vector<CStitch>& Records() { return m_records; }

    // Adds the move from (x0, y0) to (x1, y1): jumps of at most maxLength, the last
    // piece of lastType (a remainder within 5 units folds into the last jump).
    void AddLongStitch(int x0, int y0, int x1, int y1, double maxLength, std::uint8_t lastType, bool addZeroMove)
    {
        AppendLongMove(m_records, x1 - x0, y1 - y0, maxLength, lastType, addZeroMove);
    }
    // Sum of the moves of normal stitches and jumps.
    void GetNeedlePosition(int& x, int& y) const;
    void RemoveInitialJumpStitches();
    void Rotate180Degree();
    void SetMask(int width, int height)
    {
        m_maskWidth = width;
        m_maskHeight = height;
    }
    int GetMaskX() const { return m_maskWidth; }
    int GetMaskY() const { return m_maskHeight; }
    // Whether the block's data opened with the jump from its mask's corner.
    void SetStartJump(bool present) { m_startJump = present; }
    bool HasStartJump() const { return m_startJump; }

private:
    std::vector<CStitch> m_records;
    int m_growthStep = 4000;
    int m_maskWidth = 0;
    int m_maskHeight = 0;
    bool m_startJump = false;
};

} // namespace QorSoftware::StitchFormats
