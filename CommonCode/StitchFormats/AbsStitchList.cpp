/*
 * Copies a design's stitches into the list, directly from a plain design's stored stitches when
 * possible and through the design's reader otherwise.
 */
#include "StitchFormats/AbsStitchList.h"

namespace QorSoftware {

CAbsStitchList::CAbsStitchList(const IDesign& design)
{
    if (const CSimpleDesign* plain = CSimpleDesign::AsPlain(design)) {
        for (const CAbsStitch& s : plain->GetStitches())
            push_back(s);
        return;
    }
    StitchReader reader = design.GetStitchReader();
    for (reader->First(); !reader->IsDone(); reader->Next())
        push_back(reader->GetCurrentItem());
}

} // namespace QorSoftware
