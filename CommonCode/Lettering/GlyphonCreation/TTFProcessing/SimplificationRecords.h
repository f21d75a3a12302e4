#pragma once
// Records of the cutting of a region into pieces: cut lines, the two end lists the
// cut-line search keeps in step, and the stretches that make up a piece outline.
#include "Lettering/GlyphonCreation/TTFProcessing/OptimizedArray.h"
#include "Lettering/GlyphonCreation/TTFProcessing/PositionDef.h"

#include <list>

namespace BaseMathFns {

// One cut line; joinTag becomes the tag of the straight section it turns into.
struct CSimplificationPair {
    CPositionDef endA;
    CPositionDef endB;
    int joinTag = 0;
};

// One end of every cut line; two such lists are always changed at the same place.
struct CPositionDefList {
    std::list<CPositionDef> items;
    int GetCount() const { return int(items.size()); }
    // The smaller way round a contour of n sections to the nearest position on p's
    // contour, that position into closest when given; -1 when none lies there.
    double GetDistanceToClosest(const CPositionDef& p, int n, CPositionDef* closest) const;
};

struct CSimplificationPairList {
    std::list<CSimplificationPair> items;
    int GetCount() const { return int(items.size()); }
    // As for a position list, over the chosen end (0 endA, 1 endB) of every cut line.
    double GetDistanceToClosest(const CPositionDef& p, int n, CPositionDef* closest, int end) const;
    // The first cut line with an end equal to p (endA tested first), or items.end().
    std::list<CSimplificationPair>::const_iterator Find(CPositionDef p, int* end) const;
};

// A stretch of a piece outline: along one contour section, or straight across a cut.
struct CSectionBuildBlocks {
    enum BlockType : int { kAlongContour = 1, kCutLine = 2 };
    int blockType = kAlongContour;
    // 1: along increasing contour parameter; anything else against it.
    int direction = 1;
    CPositionDef start;
    CPositionDef end;
};

struct CSectionBuildList : COptimizedArray<CSectionBuildBlocks> {
    static constexpr int kReserve = 100;
    // 0: the trace left its first cut line from endA, 1 from endB; -1 unset.
    int startEnd = -1;
    int startPair = -1;

    CSectionBuildList()
    {
        growBy = kReserve;
        GrowToNewSize(kReserve);
    }
};

// A pair of cut-line ends.
struct CPositionDefPair {
    CPositionDef first;
    CPositionDef second;
};

} // namespace BaseMathFns
