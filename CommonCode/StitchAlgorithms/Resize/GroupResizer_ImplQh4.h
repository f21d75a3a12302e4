#pragma once
// The group resizer on a sub-design: the stitches are cut into blocks at their command
// stitches, each block's runs are resampled and its satin and fill sections laid again,
// and the command stitches are put back at their new places.
#include "Qh4/Emb/EmbSubDesign.h"
#include "StitchAlgorithms/Resize/GroupResizerCore.h"
#include "StitchAlgorithms/Resize/StitchGroupsQh4.h"

#include <list>
#include <vector>

namespace QorSoftware {

struct t_stitchBlockQh4 {
    std::vector<t_stitchQh4> stitches;
    int count = 0;
    int firstIndex = 0;
};

class CGroupResizer_ImplQh4;

struct GroupResizerQh4Traits {
    using Stitch = t_stitchQh4;
    using Analysis = CStitchGroupsQh4;
    using OutStitch = Qh4::CEmbStitch;
    using StitchList = std::list<Qh4::CEmbStitch>;
    static constexpr bool kLegacy = false;
    static PointI Pos(const Qh4::CEmbStitch& s) { return s.pt; }
};

class CGroupResizer_ImplQh4 : public CGroupResizerCore<CGroupResizer_ImplQh4, GroupResizerQh4Traits> {
public:
    using CGroupResizerStitchListQh4 = std::list<Qh4::CEmbStitch>;

    void Resize(Qh4::IEmbSubDesign& design, double sx, double sy, PointI centre, int setting1, int setting2,
                int setting3, int setting4, int setting5);
    void Resize(CGroupResizerStitchListQh4* list, double sx, double sy, PointI centre, int setting1, int setting2,
                int setting3, int setting4, int setting5);
    bool CreateStitchBlock(t_stitchBlockQh4* block, CGroupResizerStitchListQh4::iterator& position);
    void ResizeStitchBlock(t_stitchQh4* stitches, int count) { ProcessBlock(stitches, count); }
    // The analysis of the current stitch array, kept for inspection.
    void MakeGroups(int count);

    Qh4::CEmbStitch MadeStitch(PointI p, int /*command*/, bool visible) const
    {
        return Qh4::CEmbStitch(p, Qh4::EmbStitchType::Stitch, true, visible);
    }
    void BeforeSection(PointI) {}

private:
    void MergeMeetingStitches();
    Qh4::CEmbStitch m_head; // the head of the block being read
};

} // namespace QorSoftware
