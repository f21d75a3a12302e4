#pragma once
// The group resizer on the legacy stitch list: the stitches are cut into colour blocks,
// jumps, stops and trims staying inside them, and the colour changes are made again
// where the colour index of consecutive stitches changes.
#include "StitchAlgorithms/Resize/GroupResizerCore.h"
#include "StitchAlgorithms/Resize/StitchGroups.h"
#include "StitchList/AbsStitchList.h"
#include "StitchList/SimpleDesign.h"

#include <vector>

namespace QorSoftware {

struct t_colourBlock {
    std::vector<t_stitch> stitches;
    int count = 0;
    int colour = 0;
};

struct GroupResizerTraits {
    using Stitch = t_stitch;
    using Analysis = CStitchGroups;
    using OutStitch = CAbsStitch;
    using StitchList = CAbsStitchList;
    static constexpr bool kLegacy = true;
    static PointI Pos(const CAbsStitch& s) { return s.position; }
};

class CGroupResizer_Impl : public CGroupResizerCore<CGroupResizer_Impl, GroupResizerTraits> {
public:
    using CGroupResizerStitchList = CAbsStitchList;

    void Resize(IDesign& design, double sx, double sy, PointI centre, int setting1, int setting2, int setting3,
                int setting4, int setting5);
    void Resize(CGroupResizerStitchList* list, double sx, double sy, PointI centre, int setting1, int setting2,
                int setting3, int setting4, int setting5);
    bool MakeColourBlockFromAbs(t_colourBlock* block, CGroupResizerStitchList::iterator& position);
    void ResizeColour(t_stitch* stitches, int colour);
    void MakeGroups();
    void MakeObjectGroups() {}
    void InsertJump(PointI p);
    void InsertColour(int colour, PointI p);
    void InsertColourChanges();

    CAbsStitch MadeStitch(PointI p, int command, bool visible) const
    {
        CAbsStitch s;
        s.position = p;
        s.colourIndex = uint32_t(m_colour);
        s.command = uint8_t(command);
        s.markFlag = 0;
        s.visible = visible ? 1 : 0;
        return s;
    }
    void BeforeSection(PointI p) { InsertJump(p); }

    int m_blockStitchCount = 0;
    int m_colour = 0;

private:
    void MergeMeetingStitches();
};

} // namespace QorSoftware
