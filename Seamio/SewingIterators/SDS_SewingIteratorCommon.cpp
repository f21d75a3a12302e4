/*
 * Walks a run of a single item by keeping an item index and passing stitch work to one stitch
 * iterator. FirstItem and NextItem move the index, and the stitch end tests answer as finished
 * while it is not 1. NextItem also moves the stitch iterator past its end when the item is left,
 * so that the index and position within the sewing still make sense there. The observed pattern or
 * command may vanish before this object, which is why the delete notifications clear the pointers
 * the destructor detaches from.
 */
#include "Seamio/SewingIterators/SDS_SewingIteratorCommon.h"

#include "Seamio/Framework/LogError.h"

namespace {
constexpr const char* kUnit = "SDS_SewingIteratorCommon";
} // namespace

RTMId SDS_SewingIteratorCommon::s_rtmClass {-1};

SDS_SewingIteratorCommon::SDS_SewingIteratorCommon(ifcSDPattern* pattern, ifcSDCommand* command,
    SDS_IfcStitchIterator* stitches)
    : itsIfcSDCommand(command), itsIfcSDPattern(pattern), itsSDS_IfcStitchIterator(stitches)
{
    attach();
    RTMRegister(s_rtmClass, kUnit, {});
}

// A failed copy stays empty and unattached: the pointers keep their null defaults, which the
// destructor and the stitch calls accept. The stitch iterator is cloned because each object
// deletes its own, while pattern and command are shared and attached to once per copy.
SDS_SewingIteratorCommon::SDS_SewingIteratorCommon(SDS_SewingIteratorCommon const* src)
    : SDS_PatternCommandProxy(), SDS_SewingIteratorBase(src)
{
    if (!src) {
        LogError(kUnit, __LINE__, "src == NULL");
        return;
    }
    if (!src->itsSDS_IfcStitchIterator) {
        LogError(kUnit, __LINE__, "src stitch iterator == NULL");
        return;
    }
    itsIfcSDCommand = src->itsIfcSDCommand;
    itsSDS_IfcStitchIterator = src->itsSDS_IfcStitchIterator->Clone();
    itsIfcSDPattern = src->itsIfcSDPattern;
    itemIndex = src->itemIndex;
    attach();
}

void SDS_SewingIteratorCommon::attach()
{
    // The casts choose the observer base; the destructor passes the same ones, so Detach gets the
    // pointer that was attached.
    if (itsIfcSDCommand) itsIfcSDCommand->Attach(static_cast<ifcSDCommandObserver*>(this));
    if (itsIfcSDPattern) itsIfcSDPattern->Attach(static_cast<ifcSDPatternObserver*>(this));
}

SDS_SewingIteratorCommon::~SDS_SewingIteratorCommon()
{
    delete itsSDS_IfcStitchIterator;
    // A subject that was deleted earlier has nulled its pointer through NotifyDelete and is
    // skipped.
    if (itsIfcSDPattern) itsIfcSDPattern->Detach(static_cast<ifcSDPatternObserver*>(this));
    if (itsIfcSDCommand) itsIfcSDCommand->Detach(static_cast<ifcSDCommandObserver*>(this));
    cleanUpRelations();
}

SD_DYNAMIC_PROPERTIES SDS_SewingIteratorCommon::GetDynamicProperties() const
{
    return itsSDS_IfcStitchIterator ? itsSDS_IfcStitchIterator->GetDynamicProperties() : SD_DYNAMIC_PROPERTIES();
}

SD_GEOMETRIC_PROPERTIES SDS_SewingIteratorCommon::GetGeometricProperties() const
{
    return itsSDS_IfcStitchIterator ? itsSDS_IfcStitchIterator->GetGeometricProperties() : SD_GEOMETRIC_PROPERTIES();
}

int SDS_SewingIteratorCommon::GetScaleCenter() const
{
    return itsSDS_IfcStitchIterator ? itsSDS_IfcStitchIterator->GetScaleCenter() : 0;
}

void SDS_SewingIteratorCommon::FirstItem(SD_DIRECTION direction)
{
    if (!itsSDS_IfcStitchIterator) return;
    // One item is the first from both ends, so the index is 1 for either direction; direction
    // decides at which end the stitches start.
    itemIndex = 1;
    itsSDS_IfcStitchIterator->First(direction);
}

int SDS_SewingIteratorCommon::NextItem(SD_DIRECTION direction)
{
    // Forward the index runs 0, 1, 2 and backward 2, 1, 0; at the outer value the call changes
    // nothing and returns 0.
    if (direction == SD_DIRECTION_FORWARD && itemIndex <= 1) ++itemIndex;
    else if (direction == SD_DIRECTION_BACKWARD && itemIndex != 0) --itemIndex;
    else return 0;
    if (!itsSDS_IfcStitchIterator) return 0;
    if (itemIndex == 1) {
        itsSDS_IfcStitchIterator->First(direction);
        return 1;
    }
    // Left the item: its stitches stand past their end in the walking direction.
    if (itsSDS_IfcStitchIterator->IsDone(direction)) return 0;
    SD_DIRECTION other = direction == SD_DIRECTION_FORWARD ? SD_DIRECTION_BACKWARD : SD_DIRECTION_FORWARD;
    // Going to the last stitch as seen in the walking direction and stepping once more lands just
    // past it: when walking forward, First(backward) picks the final stitch and one forward step
    // leaves it.
    itsSDS_IfcStitchIterator->First(other);
    itsSDS_IfcStitchIterator->FastNextStitch(direction);
    return 0;
}

int SDS_SewingIteratorCommon::IsDoneItem(SD_DIRECTION direction) const
{
    if (direction == SD_DIRECTION_FORWARD) return itemIndex > 1 ? 1 : 0;
    return itemIndex == 0 ? 1 : 0;
}

int SDS_SewingIteratorCommon::FastNextStitch(SD_DIRECTION direction)
{
    if (!onItem() || !itsSDS_IfcStitchIterator) return 0;
    itsSDS_IfcStitchIterator->FastNextStitch(direction);
    // Tells that a step was passed on, not that a stitch is there; NextStitch adds the end test.
    return 1;
}

int SDS_SewingIteratorCommon::IsDoneStitch(SD_DIRECTION direction) const
{
    if (!onItem() || !itsSDS_IfcStitchIterator) return 1;
    return itsSDS_IfcStitchIterator->IsDone(direction) ? 1 : 0;
}

int SDS_SewingIteratorCommon::IsFirstStitch(SD_DIRECTION direction) const
{
    if (!onItem() || !itsSDS_IfcStitchIterator) return 1;
    return itsSDS_IfcStitchIterator->IsFirstStitch(direction) ? 1 : 0;
}

void SDS_SewingIteratorCommon::GetCurrentStitch(ifcSDStitchXyz& stitch) const
{
    if (onItem() && itsSDS_IfcStitchIterator) itsSDS_IfcStitchIterator->GetCurrentStitch(stitch);
    // The sign is turned after the fetch: a y of 250 comes out as -250 when sewing backward.
    handleSewingDirection(stitch);
}

void SDS_SewingIteratorCommon::GetCurrentStitch(SD_STITCH_UM& stitch) const
{
    if (onItem() && itsSDS_IfcStitchIterator) itsSDS_IfcStitchIterator->GetCurrentStitch(stitch);
    handleSewingDirection(stitch);
}

ifcSDPattern* SDS_SewingIteratorCommon::GetCurrentPattern()
{
    // The face is this object itself, so it lives no longer than the iterator and must not be
    // deleted by the caller.
    return onItem() ? static_cast<ifcSDPattern*>(this) : nullptr;
}

ifcSDCommand* SDS_SewingIteratorCommon::GetCurrentCommand()
{
    return onItem() ? static_cast<ifcSDCommand*>(this) : nullptr;
}

unsigned short SDS_SewingIteratorCommon::GetCurrentNodeId() const
{
    return onItem() ? static_cast<const ifcSDPattern*>(this)->GetNodeId() : 0;
}

unsigned short SDS_SewingIteratorCommon::GetCurrentType() const
{
    if (!onItem()) return SD_TYPE_INVALID;
    // A pattern takes precedence; the command kind is consulted when no pattern is set.
    if (itsIfcSDPattern) return static_cast<const ifcSDPattern*>(this)->GetStaticParameters().sdType;
    if (itsIfcSDCommand) {
        switch (static_cast<const ifcSDCommand*>(this)->GetCommandType()) {
        case SD_CMD_FIX: return SD_TYPE_FIX;
        case SD_CMD_STOP: return SD_TYPE_STOP;
        case SD_CMD_CUT: return SD_TYPE_CUT;
        default: return SD_TYPE_INVALID;
        }
    }
    return SD_TYPE_INVALID;
}

int SDS_SewingIteratorCommon::GoToNodeId(unsigned short nodeId)
{
    unsigned short id;
    if (itsIfcSDPattern) id = itsIfcSDPattern->GetNodeId();
    else if (itsIfcSDCommand) id = itsIfcSDCommand->GetNodeId();
    else return 0;
    // A foreign id leaves the position untouched; a match restarts the item, even from outside it.
    if (id != nodeId) return 0;
    FirstItem(SD_DIRECTION_FORWARD);
    return 1;
}

int SDS_SewingIteratorCommon::GoToStitch(ifcSDSewingIterator* other)
{
    // The type of this picks the copyTo overload, so the source decides whether it can place such
    // a target. The index returned is the present one even if nothing moved.
    if (SDS_IfcSewingIterator* source = SDS_SewingIteratorOf(other)) source->copyTo(this);
    return static_cast<int>(GetCurrentStitchInSewingIndex());
}

int SDS_SewingIteratorCommon::GoToStitchInSewing(unsigned int index)
{
    FirstItem(SD_DIRECTION_FORWARD);
    return itsSDS_IfcStitchIterator ? static_cast<int>(itsSDS_IfcStitchIterator->GoToStitch(index)) : 0;
}

int SDS_SewingIteratorCommon::GoToStitchInItem(unsigned int index)
{
    if (!onItem() || !itsSDS_IfcStitchIterator) return 0;
    return static_cast<int>(itsSDS_IfcStitchIterator->GoToStitch(index));
}

unsigned int SDS_SewingIteratorCommon::GetCurrentStitchInSewingIndex() const
{
    // Asked off the item too: after the run is left forward the stitch iterator stands past its
    // end, and its index tells so.
    return itsSDS_IfcStitchIterator ? itsSDS_IfcStitchIterator->GetCurrentStitchIndex() : 0;
}

unsigned int SDS_SewingIteratorCommon::GetCurrentStitchInItemIndex() const
{
    return onItem() && itsSDS_IfcStitchIterator ? itsSDS_IfcStitchIterator->GetCurrentStitchIndex() : 0;
}

Coordinate3D_T<int> SDS_SewingIteratorCommon::GetCurrentStitchInSewingPosition() const
{
    return itsSDS_IfcStitchIterator ? itsSDS_IfcStitchIterator->GetCurrentStitchPosition() : Coordinate3D_T<int>();
}

ifcSDProgrammableIterator* SDS_SewingIteratorCommon::GetProgrammableIteratorIfc()
{
    return itsSDS_IfcStitchIterator ? itsSDS_IfcStitchIterator->GetProgrammableIteratorIfc() : nullptr;
}

void SDS_SewingIteratorCommon::NeedleIsPositioned()
{
    if (itsSDS_IfcStitchIterator) itsSDS_IfcStitchIterator->NeedleIsPositioned();
}

void SDS_SewingIteratorCommon::Refresh()
{
    if (itsSDS_IfcStitchIterator) itsSDS_IfcStitchIterator->Refresh();
}

void SDS_SewingIteratorCommon::SetAutoRefreshMode(unsigned int flags)
{
    if (itsSDS_IfcStitchIterator) itsSDS_IfcStitchIterator->SetAutoRefreshMode(flags);
}

void SDS_SewingIteratorCommon::SetLengthBalanceMode(SD_BALANCE_MODE mode)
{
    if (itsSDS_IfcStitchIterator) itsSDS_IfcStitchIterator->SetLengthBalanceMode(mode);
}

void SDS_SewingIteratorCommon::SetWidthBalanceMode(SD_BALANCE_MODE mode)
{
    if (itsSDS_IfcStitchIterator) itsSDS_IfcStitchIterator->SetWidthBalanceMode(mode);
}

void SDS_SewingIteratorCommon::Lock()
{
    if (!itsSDS_IfcStitchIterator) {
        LogError(kUnit, __LINE__, "iterator NULL");
        return;
    }
    itsSDS_IfcStitchIterator->Lock();
}

void SDS_SewingIteratorCommon::Unlock()
{
    if (!itsSDS_IfcStitchIterator) {
        LogError(kUnit, __LINE__, "iterator NULL");
        return;
    }
    itsSDS_IfcStitchIterator->Unlock();
}

void SDS_SewingIteratorCommon::copyTo(SDS_SewingIteratorCommon* target) const
{
    if (!target || !target->itsSDS_IfcStitchIterator || !itsSDS_IfcStitchIterator) return;
    // The target's own stitch iterator takes over the position, so the two objects keep separate
    // ones. The sewing direction stays as the target has it.
    target->itsSDS_IfcStitchIterator->GoToStitch(static_cast<ifcSDStitchIterator*>(itsSDS_IfcStitchIterator));
    target->itemIndex = itemIndex;
}
