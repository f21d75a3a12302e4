/*
 * Presents a sewing iterator, which walks items and the stitches in them, as one continuous run
 * with jump stitches between the items. Property, balance and refresh calls go straight to the
 * sewing iterator. What is added is jumpOffset: when it isn't 0, the current stitch is the jump
 * stitch beside the one the sewing iterator stands on, and stitch, index and position are worked
 * out from there. First clears it, FastNextStitch and GoToStitch set or clear it, and copyTo
 * carries it over.
 */
#include "Seamio/StitchIterators/SDS_StitchIteratorPatternSequence.h"

#include "Seamio/Interfaces/ifcSDStitchXyz.h"
#include "Seamio/Framework/LogError.h"
#include "Seamio/Services/VFIXED.h"

namespace {
constexpr const char* kUnit = "SDS_StitchIteratorPatternSequence";
} // namespace

RTMId SDS_StitchIteratorPatternSequence::s_rtmClass {-1};

// Takes over the sewing iterator although it comes as const: the walk moves it and the destructor
// deletes it, so the caller must not delete it as well.
SDS_StitchIteratorPatternSequence::SDS_StitchIteratorPatternSequence(SDS_IfcSewingIterator const* sewing)
    : itsSDS_IfcSewingIterator(const_cast<SDS_IfcSewingIterator*>(sewing))
{
    RTMRegister(s_rtmClass, kUnit, {});
}

// Clones the sewing iterator so that both objects can be moved and deleted independently. After a
// null source the pointer stays null, which is why the methods test it.
SDS_StitchIteratorPatternSequence::SDS_StitchIteratorPatternSequence(SDS_StitchIteratorPatternSequence const* src)
{
    if (!src) {
        LogError(kUnit, __LINE__, "src == NULL");
        return;
    }
    if (!src->itsSDS_IfcSewingIterator) {
        LogError(kUnit, __LINE__, "src sewing iterator == NULL");
        return;
    }
    itsSDS_IfcSewingIterator = src->itsSDS_IfcSewingIterator->Clone();
    jumpOffset = src->jumpOffset;
}

SDS_StitchIteratorPatternSequence::~SDS_StitchIteratorPatternSequence()
{
    delete itsSDS_IfcSewingIterator;
    itsSDS_IfcSewingIterator = nullptr;
}

SD_DYNAMIC_PROPERTIES SDS_StitchIteratorPatternSequence::GetDynamicProperties() const
{
    return itsSDS_IfcSewingIterator ? itsSDS_IfcSewingIterator->GetDynamicProperties() : SD_DYNAMIC_PROPERTIES();
}

SD_GEOMETRIC_PROPERTIES SDS_StitchIteratorPatternSequence::GetGeometricProperties() const
{
    return itsSDS_IfcSewingIterator ? itsSDS_IfcSewingIterator->GetGeometricProperties() : SD_GEOMETRIC_PROPERTIES();
}

SD_GEOMETRIC_PROPERTIES SDS_StitchIteratorPatternSequence::GetGeometricProperties(int& offset) const
{
    offset = 0;
    return GetGeometricProperties();
}

int SDS_StitchIteratorPatternSequence::GetScaleCenter() const
{
    return itsSDS_IfcSewingIterator ? itsSDS_IfcSewingIterator->GetScaleCenter() : 0;
}

ifcSDProgrammableIterator* SDS_StitchIteratorPatternSequence::GetProgrammableIteratorIfc()
{
    return itsSDS_IfcSewingIterator ? itsSDS_IfcSewingIterator->GetProgrammableIteratorIfc() : nullptr;
}

void SDS_StitchIteratorPatternSequence::NeedleIsPositioned()
{
    if (itsSDS_IfcSewingIterator) itsSDS_IfcSewingIterator->NeedleIsPositioned();
}

void SDS_StitchIteratorPatternSequence::Refresh()
{
    if (itsSDS_IfcSewingIterator) itsSDS_IfcSewingIterator->Refresh();
}

void SDS_StitchIteratorPatternSequence::SetAutoRefreshMode(unsigned int options)
{
    if (itsSDS_IfcSewingIterator) itsSDS_IfcSewingIterator->SetAutoRefreshMode(options);
}

void SDS_StitchIteratorPatternSequence::SetLengthBalanceMode(SD_BALANCE_MODE mode)
{
    if (itsSDS_IfcSewingIterator) itsSDS_IfcSewingIterator->SetLengthBalanceMode(mode);
}

void SDS_StitchIteratorPatternSequence::SetWidthBalanceMode(SD_BALANCE_MODE mode)
{
    if (itsSDS_IfcSewingIterator) itsSDS_IfcSewingIterator->SetWidthBalanceMode(mode);
}

void SDS_StitchIteratorPatternSequence::First(SD_DIRECTION direction)
{
    jumpOffset = 0;
    if (itsSDS_IfcSewingIterator) itsSDS_IfcSewingIterator->FirstItem(direction);
}

bool SDS_StitchIteratorPatternSequence::FastNextStitch(SD_DIRECTION direction)
{
    // The sewing iterator already stands on the stitch beyond the jump, so finishing the jump only
    // drops the offset.
    if (jumpOffset != 0) {
        jumpOffset = 0;
        return true;
    }
    if (!itsSDS_IfcSewingIterator) return false;
    if (itsSDS_IfcSewingIterator->NextStitch(direction)) return true;
    // The end of an item isn't the end of the walk; false here means that no further item follows.
    if (!itsSDS_IfcSewingIterator->NextItem(direction)) return false;
    ifcSDStitchXyz jump;
    // Forward, the sewing iterator is now one stitch past the jump stitch, backward one before it,
    // hence 1 and -1. The jump read here only shows that there is one; GetCurrentStitch fetches it
    // again.
    if (itsSDS_IfcSewingIterator->GetJumpStitch(jump)) jumpOffset = direction == SD_DIRECTION_FORWARD ? 1 : -1;
    return true;
}

int SDS_StitchIteratorPatternSequence::IsFirstStitch(SD_DIRECTION direction) const
{
    if (!itsSDS_IfcSewingIterator) return 1;
    return itsSDS_IfcSewingIterator->IsFirstItem(direction) && itsSDS_IfcSewingIterator->IsFirstStitch(direction) ? 1 : 0;
}

int SDS_StitchIteratorPatternSequence::IsDone(SD_DIRECTION direction) const
{
    // Without a sewing iterator the walk counts as done, so a loop that waits for IsDone ends.
    if (!itsSDS_IfcSewingIterator) return 1;
    return itsSDS_IfcSewingIterator->IsDoneItem(direction) && itsSDS_IfcSewingIterator->IsDoneStitch(direction) ? 1 : 0;
}

void SDS_StitchIteratorPatternSequence::GetCurrentStitch(ifcSDStitchXyz& stitch) const
{
    if (!itsSDS_IfcSewingIterator) return;
    if (jumpOffset != 0) itsSDS_IfcSewingIterator->GetJumpStitch(stitch);
    else itsSDS_IfcSewingIterator->GetCurrentStitch(stitch);
}

void SDS_StitchIteratorPatternSequence::GetCurrentStitch(SD_STITCH_UM& stitch) const
{
    if (!itsSDS_IfcSewingIterator) return;
    if (jumpOffset != 0) itsSDS_IfcSewingIterator->GetJumpStitch(stitch);
    else itsSDS_IfcSewingIterator->GetCurrentStitch(stitch);
}

unsigned int SDS_StitchIteratorPatternSequence::GetCurrentStitchIndex() const
{
    if (!itsSDS_IfcSewingIterator) return 0;
    // With the sewing iterator on 9 and an offset of 1 the index is 8. With it on 7 and an offset
    // of -1, the unsigned subtraction wraps around and gives 8 as well.
    return itsSDS_IfcSewingIterator->GetCurrentStitchInSewingIndex() - static_cast<unsigned int>(jumpOffset);
}

Coordinate3D_T<int> SDS_StitchIteratorPatternSequence::GetCurrentStitchPosition() const
{
    if (!itsSDS_IfcSewingIterator) return {};
    Coordinate3D_T<int> p = itsSDS_IfcSewingIterator->GetCurrentStitchInSewingPosition();
    if (jumpOffset == 0) return p;
    ifcSDStitchXyz s;
    // The position wanted is where the jump begins. Forward, the sewing position is where it ends,
    // so the jump is taken off: 100 with a jump of 30 gives 70.
    if (jumpOffset == 1) {
        itsSDS_IfcSewingIterator->GetJumpStitch(s);
        return p - Coordinate3D_T<int>(SeamioDetail::truncToInt32(s.GetX()), SeamioDetail::truncToInt32(s.GetY()),
                       SeamioDetail::truncToInt32(s.GetZ()));
    }
    // Backward, the sewing iterator stands on the stitch before the jump, whose end is where the
    // jump begins: 60 plus a stitch of 10 gives the same 70.
    itsSDS_IfcSewingIterator->GetCurrentStitch(s);
    return p + Coordinate3D_T<int>(SeamioDetail::truncToInt32(s.GetX()), SeamioDetail::truncToInt32(s.GetY()),
                   SeamioDetail::truncToInt32(s.GetZ()));
}

unsigned int SDS_StitchIteratorPatternSequence::GoToStitch(unsigned int index)
{
    if (!itsSDS_IfcSewingIterator) return 0;
    unsigned int reached = static_cast<unsigned int>(itsSDS_IfcSewingIterator->GoToStitchInSewing(index));
    // The first stitch has no jump stitch before it, whatever index was asked for.
    if (index == 0) {
        // Without this case, landing on 1 for index 0 would match the next test and be taken for a
        // jump stitch.
        jumpOffset = 0;
        return reached;
    }
    // Landing one beside the index is taken to mean that the index is that of a jump stitch. Asked
    // for 8 and landed on 9, the offset is 1; landed on 7, it is -1. Either way
    // GetCurrentStitchIndex then gives 8.
    if (reached == index + 1) {
        jumpOffset = 1;
        return index;
    }
    if (reached + 1 == index) {
        jumpOffset = -1;
        return index;
    }
    jumpOffset = 0;
    return reached;
}

unsigned int SDS_StitchIteratorPatternSequence::GoToStitch(ifcSDStitchIterator* other)
{
    if (!other) return 0;
    if (SDS_IfcStitchIterator* source = SDS_StitchIteratorOf(other)) source->copyTo(this);
    return GetCurrentStitchIndex();
}

void SDS_StitchIteratorPatternSequence::copyTo(SDS_StitchIteratorPatternSequence* target) const
{
    if (!target) return;
    if (target->itsSDS_IfcSewingIterator && itsSDS_IfcSewingIterator)
        target->itsSDS_IfcSewingIterator->GoToStitch(static_cast<ifcSDSewingIterator*>(itsSDS_IfcSewingIterator));
    // The sewing position alone isn't enough, as the same stitch can be current itself or stand
    // beside a current jump stitch.
    target->jumpOffset = jumpOffset;
}
