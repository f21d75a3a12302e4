#pragma once
// Cuts a legacy stitch list into the sections of a multi-hoop layout, grows each
// section by the compensation and sews the alignment marks into the section itself.
#include "StitchAlgorithms/Splitting/SectionGeometry.h"
#include "StitchList/SimpleDesign.h"

#include <memory>
#include <vector>

namespace QorSoftware::StitchAlgorithms::Splitting {

using CSplitDesign = CSplitDesignT<IDesign>;

RectI GetDesignRectangle(const IDesign& d);

class CSplitting {
public:
    // Works on the caller's design: DesignSplit and CenterDesignInHoop move it.
    explicit CSplitting(IDesign* design);
    virtual ~CSplitting() = default;

    int DesignSplit(SizeI hoop, int across, int down, int overlap, SplitMethod method, SplitAlignment alignment,
                    SplitCompensation compensation, splitDivivirion connection, std::vector<CSplitDesign>& out);
    // Cuts a copy of the design with the default cuts; out must hold across x down records.
    bool SplitDesign(std::vector<CSplitDesign>& out);
    void AdjustSplits(std::vector<CSplitDesign>& out);
    void GetSplitCuts(int col, int row, std::vector<PointI>& left, std::vector<PointI>& top,
                      std::vector<PointI>& right, std::vector<PointI>& bottom) const;
    void SetCuts();
    // One cut: index < 0 cuts work into the left part (work) and the rest (rest); index >= 0
    // gives the upper part to section index and keeps the lower part in work.
    bool Split(std::unique_ptr<IDesign>& work, std::unique_ptr<IDesign>& rest, int index, const PointI* cut,
               int count, std::vector<CSplitDesign>& sections) const;
    void PositionDesign(CSplitDesign& s, RectI hoop, RectI section, SplitAlignment kind, int overlap) const;
    static void Rescale(IDesign& d, RectI from, RectI to);
    static void RescaleStitches(IDesign& d, PointI anchor, double sx, double sy);
    void CenterDesignInHoop();
    static void GetHoopsRequired(SizeI hoop, RectI design, int overlap, int& across, int& down, int& acrossTurned,
                                 int& downTurned)
    {
        Splitting::GetHoopsRequired(hoop, design, overlap, across, down, acrossTurned, downTurned);
    }

    // The marks, sewn in the colours of the stitches around them.
    static void AddCross(IDesign& d);
    static void AddAlignmentStitches(IDesign& d, RectI hoop, SplitAlignment kind, int overlap);
    static void AddAlignmentStitch(std::vector<CAbsStitch>& stitches, PointI p, int index);
    static void AddCorner(std::vector<CAbsStitch>& stitches, PointI p, int corner);
    static void AddBaste(std::vector<CAbsStitch>& stitches, PointI p);

    void Setup(SizeI hoop, int across, int down, int overlap) { m_layout.Setup(hoop, across, down, overlap); }
    void SetMethod(SplitMethod method) { m_method = method; }
    void SetCompensation(SplitCompensation compensation) { m_compensation = compensation; }
    const CMultiHoops& Layout() const { return m_layout; }
    const CCuts& Cuts() const { return *m_cuts; }

private:
    CMultiHoops m_layout;
    SplitMethod m_method = SplitAutomatic;
    SplitAlignment m_alignment = AlignNone;
    SplitCompensation m_compensation = CompensationNone;
    splitDivivirion m_connection = ConnectAlongCut;
    std::unique_ptr<CCuts> m_cuts;
    IDesign* m_design = nullptr;
};

} // namespace QorSoftware::StitchAlgorithms::Splitting
