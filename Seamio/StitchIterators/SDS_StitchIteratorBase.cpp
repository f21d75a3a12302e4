/*
 * Finds the x that width scaling leaves in place, and supplies the copyTo overloads that log an
 * error and leave the target as it is.
 */
#include "Seamio/StitchIterators/SDS_StitchIteratorBase.h"

#include "Seamio/Framework/LogError.h"
#include "Seamio/Services/VFIXED.h"

namespace {
void refuse() { LogError("SDS_StitchIteratorBase", __LINE__, "copyTo() not supported for these iterators"); }
} // namespace

int SDS_ScaleCenterOf(SD_GEOMETRIC_PROPERTIES const& g, unsigned int widthAdjustType, bool mirrorWidth)
{
    // Unmirrored, with start 100 and needle x from -4 to 10, type 1 gives 96, type 2 gives 110 and
    // other types 103.
    int centre;
    if (widthAdjustType == 1) centre = mirrorWidth ? g.maxNeedleX : g.minNeedleX;
    else if (widthAdjustType == 2) centre = mirrorWidth ? g.minNeedleX : g.maxNeedleX;
    else centre = static_cast<int>((static_cast<long long>(g.minNeedleX) + g.maxNeedleX) / 2);
    return SeamioDetail::add32(g.startPosition, centre);
}

void SDS_StitchIteratorBase::copyTo(SDS_StitchIteratorPatternSequence*) const { refuse(); }
void SDS_StitchIteratorBase::copyTo(SDS_StitchIteratorNormalPattern*) const { refuse(); }
void SDS_StitchIteratorBase::copyTo(SDS_StitchIteratorPartPattern*) const { refuse(); }
void SDS_StitchIteratorBase::copyTo(SDS_StitchIteratorCommand*) const { refuse(); }
