#pragma once
// The one-call split of a design, and optionally a second design laid over it, into
// self-contained records, one per section of a multi-hoop layout.
#include "StitchAlgorithms/Splitting/MultiHoops.h"
#include "StitchAlgorithms/Splitting/SplittingQh4.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QorSoftware::StitchAlgorithms::SplitWizard {

using CommonTypes::PointI;
using CommonTypes::RectI;
using CommonTypes::SizeI;

struct CSettings {
    Splitting::splitDivivirion connection = Splitting::ConnectAlongCut;
    Splitting::SplitAlignment alignment = Splitting::AlignNone;
    Splitting::SplitCompensation compensation = Splitting::CompensationNone;
    bool followDesign = true;
    bool alignmentThreadGiven = false;
    Qh4::CEmbThread alignmentThread;
    bool regenerateBeads = false;
    int beadOption = 0; // 0: placement stitches along each bead, else at its centre
};

struct CDesignData {
    int sectionX = 0; // column
    int sectionY = 0; // row
    PointI hoopCentre{};
    std::unique_ptr<Qh4::IEmbSubDesign> beforeDesign;
    std::unique_ptr<Qh4::IEmbSubDesign> design;
    std::unique_ptr<Qh4::IEmbSubDesign> afterDesign;
    std::unique_ptr<Qh4::IEmbSubDesign> secondDesign;
    std::vector<PointI> leftEdge;
    std::vector<PointI> topEdge;
    std::vector<PointI> rightEdge;
    std::vector<PointI> bottomEdge;
    std::wstring name;

    std::unique_ptr<CDesignData> Clone() const;
    // Copies of the sub-designs present, in sewing order: before, design, after, second.
    std::vector<std::shared_ptr<Qh4::IEmbSubDesign>> AsVShDesigns() const;
    // Hides the long stitches of no use in this section, in each sub-design.
    void HideIrrelevantLongStitches();
};

// ok is false when neither design was given or neither could be split; the records
// then still carry their positions and hoop centres.
std::pair<bool, std::vector<std::shared_ptr<CDesignData>>> Split(std::unique_ptr<Qh4::IEmbSubDesign> first,
                                                                 std::unique_ptr<Qh4::IEmbSubDesign> second,
                                                                 const Splitting::CMultiHoops& layout,
                                                                 const CSettings& settings);

std::unique_ptr<Qh4::IEmbSubDesign> ToUqIEmbSubDesign(const std::shared_ptr<Qh4::IEmbSubDesign>& design);

// The name of section number `counter` of `count`: zero-padded to the digits of count, at least 2.
std::wstring SectionName(int counter, size_t count);

} // namespace QorSoftware::StitchAlgorithms::SplitWizard
