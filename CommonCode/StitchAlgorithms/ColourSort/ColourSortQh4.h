#pragma once
// Colour sort of a sub-design: colour blocks of the same thread are brought together
// wherever no block that overlaps them on the fabric lies between, and neighbouring
// blocks of one thread are joined into one colour block.
#include "Fundamentals/CommonTypes.h"
#include "Fundamentals/SubThreadProgress.h"
#include "Qh4/Emb/EmbSubDesign.h"
#include "StitchAlgorithms/ColourSort/ColourSortCommon.h"

#include <cstdint>
#include <vector>

namespace QorSoftware::StitchAlgorithms {

class CColorSortQh4 : public CColorSortCommon<CColorSortQh4, size_t, false> {
public:
    struct ColBlock {
        size_t firstStitch = 0; // index into m_stitches of the colour-change stitch
        int32_t stitchCount = 0;
        CommonTypes::RectI bounds{0, 0, 0, 0};
        bool hasApplique = false;
    };

    // map[k]: the first thread that is the same thread as thread k.
    CColorSortQh4() { m_overlaps = std::make_unique<COverlapArray>(this); }

    static void GetColourMappingTable(const Qh4::IEmbSubDesign& design, std::vector<int32_t>& map);

    void GetColourData(const Qh4::IEmbSubDesign& design);
    void SplitColBlocks();
    bool OverlapBlock(size_t a, size_t b);
    void GetOptimalColourOrdering(int* order);
    void RecombineDesignBlocks(Qh4::IEmbSubDesign* design, const int32_t* order, int32_t count,
                               const ProgressBlock* block);
    bool ColourSortDesign(Qh4::IEmbSubDesign& design, ISubThreadProgress* progress);
    // Blocks sewn with a cutwork, twin or wing needle keep their place.
    void PinBlocks();

    std::vector<Qh4::CEmbStitch> m_stitches;
    std::vector<Qh4::CEmbThread> m_threads;
    std::vector<ColBlock> m_blocks;

private:
    bool BlockSegmentsCross(const ColBlock& a, const ColBlock& b) const;
    bool AppliquesOverlap(const ColBlock& a, const ColBlock& b, size_t ia, size_t ib);
};

// True when sorted or nothing to sort; false (design unchanged) when asked to stop.
bool ColourSortDesign(Qh4::IEmbSubDesign& design, ISubThreadProgress* progress);

} // namespace QorSoftware::StitchAlgorithms
