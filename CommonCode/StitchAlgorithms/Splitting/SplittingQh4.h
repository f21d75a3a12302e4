/*
 * Declares the class that holds the layout, settings, cut lines and a clone of the design, and the
 * record it fills for each section. A caller either makes one DesignSplit call, or calls Setup and
 * then the separate steps, which read what Setup stored. Results go to a vector indexed by column
 * + row * across. The cut lines stay in the object, so GetSplitCuts has lines to report only after
 * a split or SetCuts.
 */
#pragma once
// Cuts one sub-design into the sections of a multi-hoop layout: fixes the cut lines,
// cuts column by column and row by row with the cut-line splitter, grows each
// section by the compensation, adds the alignment marks and records its edges.
#include "Qh4/Emb/EmbSubDesign.h"
#include "StitchAlgorithms/Splitting/SectionGeometry.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::StitchAlgorithms::Splitting {

// The inherited design is the section itself. CSplittingQh4 fills beforeDesign and afterDesign in
// aligner mode 1 only, and crossDesign just for a section with too little to sew.
struct CSplitDesignQh4 : CSplitDesignT<Qh4::IEmbSubDesign> {
    std::shared_ptr<Qh4::IEmbSubDesign> beforeDesign;
    std::shared_ptr<Qh4::IEmbSubDesign> afterDesign;
    std::shared_ptr<Qh4::IEmbSubDesign> crossDesign;
};

using SubDesignPtr = std::unique_ptr<Qh4::IEmbSubDesign>;

// (split, (inside, outside)): a vertical cut keeps the left side inside, a horizontal one the upper side.
std::pair<bool, std::pair<SubDesignPtr, SubDesignPtr>> SplitImpl(const Qh4::IEmbSubDesign& d, const PointI* cut,
                                                                 int count, splitDivivirion connection, bool rows);
// On success work holds the left part and rest the right one. A null work returns false.
bool SplitColumns(SubDesignPtr& work, SubDesignPtr& rest, const PointI* cut, int count, splitDivivirion connection);
// Afterwards work is the part below the cut, ready for the next row.
bool SplitRows(SubDesignPtr& work, const PointI* cut, int count, CSplitDesignQh4& section,
               splitDivivirion connection);
RectI GetDesignRectangle(const Qh4::IEmbSubDesign& d);

class CSplittingQh4 {
public:
    explicit CSplittingQh4(const Qh4::IEmbSubDesign& design);
    virtual ~CSplittingQh4() = default;

    // Call this before the sections are positioned, since marks and crosses are made with the
    // thread at that point.
    void SetThreadForAlignments(const Qh4::CEmbThread& thread) { *m_alignmentThread = thread; }
    void Setup(SizeI hoop, int across, int down, int overlap, SplitAlignment alignment,
               SplitCompensation compensation, splitDivivirion connection);
    int DesignSplit(SizeI hoop, int across, int down, int overlap, SplitMethod method, SplitAlignment alignment,
                    SplitCompensation compensation, splitDivivirion connection, std::vector<CSplitDesignQh4>& out);
    bool SplitDesign(std::vector<CSplitDesignQh4>& out) { return SplitDesignImpl(out, nullptr); }
    bool SplitDesignForAligner(std::vector<CSplitDesignQh4>& out, const CCuts& cuts);
    bool SplitDesignImpl(std::vector<CSplitDesignQh4>& out, const CCuts* cuts);
    void SetCuts();
    void AdjustSplits(std::vector<CSplitDesignQh4>& out);
    void PositionDesign(CSplitDesignQh4& s, RectI hoop, RectI section, SplitAlignment kind, int overlap);
    static void Rescale(Qh4::IEmbSubDesign& d, RectI from, RectI to);
    void GetSplitCuts(int col, int row, std::vector<PointI>& left, std::vector<PointI>& top,
                      std::vector<PointI>& right, std::vector<PointI>& bottom) const;
    void CenterDesignInHoop();
    static void GetHoopsRequired(SizeI hoop, RectI design, int overlap, int& across, int& down, int& acrossTurned,
                                 int& downTurned)
    {
        Splitting::GetHoopsRequired(hoop, design, overlap, across, down, acrossTurned, downTurned);
    }

    void SetMethod(SplitMethod method) { m_method = method; }
    // 1 keeps the marks in separate before and after designs; other values merge them into the
    // section's design.
    void SetAlignerMode(int mode) { m_alignerMode = mode; }
    const CMultiHoops& Layout() const { return m_layout; }
    const CCuts& Cuts() const { return *m_cuts; }
    const Qh4::IEmbSubDesign& Design() const { return *m_design; }

private:
    void CopyTextsAndEdges(std::vector<CSplitDesignQh4>& out) const;

    CMultiHoops m_layout;
    // Setup leaves this alone; SetMethod or DesignSplit sets it.
    SplitMethod m_method = SplitAutomatic;
    SplitAlignment m_alignment = AlignNone;
    SplitCompensation m_compensation = CompensationNone;
    splitDivivirion m_connection = ConnectAlongCut;
    int m_alignerMode = 0;
    std::unique_ptr<CCuts> m_cuts;
    std::unique_ptr<Qh4::IEmbSubDesign> m_design;
    std::unique_ptr<Qh4::CEmbThread> m_alignmentThread;
};

} // namespace QorSoftware::StitchAlgorithms::Splitting
