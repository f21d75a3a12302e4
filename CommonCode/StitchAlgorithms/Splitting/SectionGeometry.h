#pragma once
// What both hoop splitters share: the settings, the default cut lines, the hoop and
// grown section rectangle of every section, and the four edges of a section.
#include "StitchAlgorithms/Splitting/AlignmentMarks.h"
#include "StitchAlgorithms/Splitting/Cuts.h"
#include "StitchAlgorithms/Splitting/MultiHoops.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QorSoftware::StitchAlgorithms::Splitting {

using CommonTypes::SizeI;

// 0: cuts follow gaps in the design; any other value: straight cuts.
enum SplitMethod : int { SplitAutomatic = 0, SplitStraight = 1 };
// Sections grow by 2c units at every interior edge.
enum SplitCompensation : int { CompensationNone = 0, CompensationLow = 1, CompensationHigh = 2 };
// 0: the elements of a cut piece are joined by jumps; otherwise by running stitches along the cut.
enum splitDivivirion : int { ConnectByJump = 0, ConnectAlongCut = 1 };

template <class Design>
struct CSplitDesignT {
    std::shared_ptr<Design> design;
    std::vector<PointI> leftEdge;
    std::vector<PointI> topEdge;
    std::vector<PointI> rightEdge;
    std::vector<PointI> bottomEdge;
    std::wstring name;
    RectI hoopRect{};
};

// Appends to points the automatic cut line through strip (the design's own gap finder).
using AutoSplitLine = std::function<void(const RectI& strip, bool vertical, std::vector<PointI>& points)>;

// The default cuts of layout into cuts: straight ones, or for SplitAutomatic lines that
// follow the design's gaps inside strips narrowed across the cut.
void SetDefaultCuts(const CMultiHoops& layout, SplitMethod method, SplitCompensation compensation,
                    const AutoSplitLine& autoLine, CCuts& cuts);

// Calls position (index, hoop, section) for every section in row order; section is the
// hoop grown by 2 x compensation at every interior edge.
void ForEachSectionRectangle(const CMultiHoops& layout, SplitCompensation compensation,
                             const std::function<void(size_t index, RectI hoop, RectI section)>& position);

// Appends the four edges of section (col, row); vertical edges run downwards, horizontal ones rightwards.
void GetSectionEdges(const CMultiHoops& layout, const CCuts& cuts, int col, int row, std::vector<PointI>& left,
                     std::vector<PointI>& top, std::vector<PointI>& right, std::vector<PointI>& bottom);

// Fills the edges of every section of out, row by row.
template <class Record>
void GetAllSectionEdges(const CMultiHoops& layout, const CCuts& cuts, std::vector<Record>& out)
{
    const int A = layout.Across(), D = layout.Down();
    for (int r = 0; r < D; ++r)
        for (int c = 0; c < A; ++c) {
            Record& s = out.at(size_t(c + r * A));
            GetSectionEdges(layout, cuts, c, r, s.leftEdge, s.topEdge, s.rightEdge, s.bottomEdge);
        }
}

// Scale factors from one rectangle to the other and the point they scale about: an edge
// that both share stays put, otherwise the centre of from.
struct RescaleAbout {
    double sx = 1;
    double sy = 1;
    PointI anchor{};
};
RescaleAbout GetRescale(RectI from, RectI to);

} // namespace QorSoftware::StitchAlgorithms::Splitting
