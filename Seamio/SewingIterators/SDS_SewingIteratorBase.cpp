/*
 * Answers, for iterators without a richer layer, the calls they cannot serve: such a call logs an
 * error and leaves its output arguments alone. The copyTo overloads do the same until a derived
 * class overrides the one it can serve. What can be computed here, the needle position and the
 * feed sign, is built from the derived iterator's own answers.
 */
#include "Seamio/SewingIterators/SDS_SewingIteratorBase.h"

#include "Seamio/Interfaces/ifcSDStitchXyz.h"
#include "Seamio/Framework/LogError.h"

namespace {
constexpr const char* kUnit = "SDS_SewingIteratorBase";
void refuse() { LogError(kUnit, __LINE__, "copyTo() not supported for these iterators"); }
} // namespace

SDS_SewingIteratorBase::SDS_SewingIteratorBase(SDS_SewingIteratorBase const* source)
{
    if (!source) {
        LogError(kUnit, __LINE__, "src == NULL");
        return;
    }
    // The direction is the state this class holds, so a null source leaves the default, forward.
    sewingBackward = source->sewingBackward;
}

void SDS_SewingIteratorBase::GetCurrentStitch(ifcSDStitchXyz&, SD_STITCH_INFO&) const
{
    LogError(kUnit, __LINE__, "GetCurrentStitch(stitch,info) requires prefetch and TPC");
}

int SDS_SewingIteratorBase::GetJumpStitch(ifcSDStitchXyz&, SD_STITCH_INFO&) const
{
    LogError(kUnit, __LINE__, "GetJumpStitch(stitch,info) requires prefetch and TPC");
    return 0;
}

int SDS_SewingIteratorBase::GetCurrentStitchNeedlePosition() const
{
    return SeamioDetail::add32(GetCurrentStitchInSewingPosition().getX(), GetGeometricProperties().startPosition);
}

void SDS_SewingIteratorBase::SetThreadPortionCalculation(unsigned int on, unsigned int)
{
    // A call with bit 0 of on clear passes silently, and the second argument is not looked at.
    if (on & 1u) LogError(kUnit, __LINE__, "SetThreadPortionCalculation() requires prefetch and TPC");
}

void SDS_SewingIteratorBase::handleSewingDirection(ifcSDStitchXyz& stitch) const
{
    if (sewingBackward) stitch.setM_y(-stitch.GetY());
}

void SDS_SewingIteratorBase::copyTo(SDS_SewingIteratorTaperingDecorator*) const { refuse(); }
void SDS_SewingIteratorBase::copyTo(SDS_SewingIteratorCommon*) const { refuse(); }
void SDS_SewingIteratorBase::copyTo(SDS_SewingIteratorPatternSequence*) const { refuse(); }
void SDS_SewingIteratorBase::copyTo(SDS_SewingIteratorPrefetchDecorator*) const { refuse(); }
