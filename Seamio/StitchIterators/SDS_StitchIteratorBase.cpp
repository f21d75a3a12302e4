#include "Seamio/StitchIterators/SDS_StitchIteratorBase.h"

#include "Seamio/OutlinePatterns/LogError.h"

namespace {
void refuse() { LogError("SDS_StitchIteratorBase", __LINE__, "copyTo() not supported for these iterators"); }
} // namespace

void SDS_StitchIteratorBase::copyTo(SDS_StitchIteratorPatternSequence*) const { refuse(); }
void SDS_StitchIteratorBase::copyTo(SDS_StitchIteratorNormalPattern*) const { refuse(); }
void SDS_StitchIteratorBase::copyTo(SDS_StitchIteratorPartPattern*) const { refuse(); }
void SDS_StitchIteratorBase::copyTo(SDS_StitchIteratorCommand*) const { refuse(); }
