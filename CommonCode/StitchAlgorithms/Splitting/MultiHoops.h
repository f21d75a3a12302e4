#pragma once
// The grid of hoopings a large design is sewn in: how many hoops across and down it
// needs, and the geometry of a chosen grid centred on the design origin (hoop
// rectangles, default straight cuts and the overlap strips between hoopings).
#include "Fundamentals/CommonTypes.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::StitchAlgorithms::Splitting {

using CommonTypes::PointI;
using CommonTypes::RectI;
using CommonTypes::SizeI;

class CMultiHoops {
public:
    void Setup(SizeI hoop, int across, int down, int overlap);
    SizeI GetMultiHoopSize() const;
    PointI GetOffset() const;
    bool CheckInHoop(const RectI& r) const;
    // Throws std::out_of_range for a section past the last hoop.
    PointI GetHoopCentreForSection(unsigned col, unsigned row) const;
    // ends: 2 per cut, strips and vertical: 1 per cut; vertical may be null.
    void CalculateCutsAndOverlaps(PointI* ends, RectI* strips, bool* vertical) const;

    SizeI Hoop() const { return m_hoop; }
    int Across() const { return m_across; }
    int Down() const { return m_down; }
    int Overlap() const { return m_overlap; }
    int CutCount() const { return std::max(m_across - 1, 0) + std::max(m_down - 1, 0); }

    // Carried for the assistants; no layout operation reads them.
    bool flag = false;
    std::string name;
    std::string description;
    int value = 0;
    std::shared_ptr<void> reference;
    SizeI secondSize{1000, 1000};

private:
    SizeI m_hoop{1000, 1000};
    int m_across = 1;
    int m_down = 1;
    int m_overlap = 200;
};

// The grid for a design and the largest usable overlap (a multiple of 10). A hoop
// side no larger than minOverlap cannot step across the design: the result is then
// (0, 0), no grid, and overlap is left alone.
SizeI CalcAcrossAndDown(const RectI& design, const SizeI& hoop, int& overlap, int minOverlap);
// As CalcAcrossAndDown, also trying the hoop turned by 90 degrees; a turned winner
// toggles turned.
SizeI CalcOptimalAcrossAndDown(const RectI& design, const SizeI& hoop, int& overlap, bool& turned, int minOverlap);
// Counts for the hoop as it is and turned; all four are 0 (no grid) when a hoop side
// is no larger than the overlap.
void GetHoopsRequired(SizeI hoop, RectI design, int overlap, int& across, int& down, int& acrossTurned,
                      int& downTurned);

} // namespace QorSoftware::StitchAlgorithms::Splitting

namespace QorSoftware::StitchAlgorithms::SplitWizard {

struct CMultiHoopLayout {
    std::vector<CommonTypes::RectI> hoopRects; // row by row, columns fastest
    std::vector<CommonTypes::RectI> columnOverlaps;
    std::vector<CommonTypes::RectI> rowOverlaps;
    CommonTypes::RectI bounds{};
};

CMultiHoopLayout MultiHoopLayout(int w, int h, int across, int down, int overlap);

} // namespace QorSoftware::StitchAlgorithms::SplitWizard
