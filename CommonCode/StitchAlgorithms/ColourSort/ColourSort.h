#pragma once
// Colour sort of the legacy stitch list: the same blocks, matrix and ordering as the
// sub-design sort, on command stitches and colour records.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/SubThreadProgress.h"
#include "StitchAlgorithms/ColourSort/ColourSortCommon.h"
#include "StitchList/AbsStitchList.h"
#include "StitchList/SimpleDesign.h"

#include <cstdint>
#include <vector>

namespace QorSoftware {

// Whether two colour records stand for the same thread: material, weight, colours and,
// for two or more colours, blending and lengths; with texts also code and manufacturer.
bool IsThreadMatch(const ColourData& a, const ColourData& b, bool compareTexts);

} // namespace QorSoftware

namespace QorSoftware::StitchAlgorithms {

class CColorSort : public CColorSortCommon<CColorSort, int, true> {
public:
    struct ColBlock {
        CAbsStitchList::iterator firstStitch{};
        int32_t stitchCount = 0;
        CommonTypes::RectI bounds{0, 0, 0, 0};
    };

    CColorSort() { m_overlaps = std::make_unique<COverlapArray>(this); }

    static void GetColourMappingTable(const IDesign& design, std::vector<int32_t>& map);

    void GetColourData(const IDesign& design);
    void SplitColBlocks();
    bool OverlapBlock(size_t a, size_t b);
    // Runs the older and the current method, keeps the current one's order and traces
    // how the two compare.
    void GetOptimalColourOrdering(int* order);
    void RecombineDesignBlocks(IDesign* design, const int32_t* order, int32_t count, const ProgressBlock* block);
    bool ColourSortDesign(IDesign* design, ISubThreadProgress* progress);
    // The legacy sort pins no block.
    void PinBlocks() {}

    CAbsStitchList m_stitchList;
    std::vector<ColourData> m_colours;
    std::vector<ColBlock> m_blocks;
    // The two methods' colour-run counts of the last ordering.
    int32_t m_legacyRunCount = 0;
    int32_t m_currentRunCount = 0;
};

bool ColourSortDesign(IDesign* design, ISubThreadProgress* progress);

} // namespace QorSoftware::StitchAlgorithms
