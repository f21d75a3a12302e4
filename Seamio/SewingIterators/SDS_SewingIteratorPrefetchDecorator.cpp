/*
 * Keeps a window of stitches fetched ahead, so that the current stitch and those after it can be
 * read without moving an iterator. In head-and-tail mode the tail stays at the current place while
 * the head runs in front, across item ends and into the next repetition; in the other mode the
 * tail itself runs ahead within one item. Queries read the oldest window entry and turn to the
 * tail while the window is empty. Refresh shows the order a larger change needs: rewind, change
 * the tail, bring the head to it, fill the window, restart the thread portions. Change
 * notifications set a flag that Refresh works off.
 */
#include "Seamio/SewingIterators/SDS_SewingIteratorPrefetchDecorator.h"

#include "Seamio/Framework/OMOSMutex.h"
#include "Seamio/Framework/LogError.h"
#include "Seamio/Services/FloatingPointUtility.h"
#include "Seamio/Interfaces/ServiceLayer.h"
#include "Seamio/SewingIterators/SDS_IteratorGuard.h"
#include "Seamio/SewingIterators/SDS_PrefetchProgrammingHandler.h"
#include "Seamio/SewingIterators/SDS_SewingIteratorPrefetchFacade.h"

extern "C" {
// -1 has all bits set, so the facade is handed out by default. AllocatePrefetchIterator tests the
// bit with value 2: a mask of 1 makes it return a clone instead.
int SDS_SewingIteratorPrefetchMask = -1;
}

namespace {
constexpr const char* kUnit = "SDS_SewingIteratorPrefetchDecorator";
constexpr SD_DIRECTION kForward = SD_DIRECTION_FORWARD;
constexpr SD_DIRECTION kBackward = SD_DIRECTION_BACKWARD;
// Thread-portion and thread-tension changes need no rebuild of the window.
constexpr unsigned int kStatusThreadOnly = 0x20000;

// A stitch's move in fixed point, converted once for both positions.
struct FixedMove {
    explicit FixedMove(ifcSDStitchXyz const& s) : x(s.GetX()), y(s.GetY()), z(s.GetZ()) {}
    VFIXED x, y, z;
};

// Sums in fixed point, since a position built up over many stitches would drift if each move were
// cut to a whole number first: three moves of 0.5 make 1.5 here, but 0 when each is truncated to
// int.
Coordinate3D_T<VFIXED> advanced(Coordinate3D_T<VFIXED> p, FixedMove const& m)
{
    VFIXED x = p.getX(), y = p.getY(), z = p.getZ();
    x += m.x;
    y += m.y;
    z += m.z;
    return Coordinate3D_T<VFIXED>(x, y, z);
}
} // namespace

// The ids are static, one set for all decorators, and stay at -1 until registerAtMonitor passes
// their addresses on.
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmClass {-1};
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_copyTo {-1};
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_DeleteNewest {-1};
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_DeleteOldest {-1};
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_FastNextStitch {-1};
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_FirstItem {-1};
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_FirstStitch {-1};
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_GoToNodeId {-1};
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_GoToStitchInItem {-1};
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_GoToStitchInSewing {-1};
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_IsDoneStitch {-1};
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_NeedleIsPositioned {-1};
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_NextItem {-1};
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_NotifyPropertyStatusChanged {-1};
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_PrefetchCurrent_Common {-1};
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_PrefetchCurrent_New {-1};
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_PrefetchCurrent_PreviousOk {-1};
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_PrefetchFastForward {-1};
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_PrefetchFetchCurrent {-1};
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_PrefetchInvertSewingDirection {-1};
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_PrefetchRewind {-1};
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_PrefetchSignificantChangeAtTail {-1};
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_Refresh {-1};
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_Refresh_First {-1};
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_SetSewingDirection {-1};
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_StoreNewest {-1};
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_TaperingBeginActivate {-1};
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_TaperingEndActivate {-1};
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_TaperingEndActivateEndOfRep {-1};
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_ThreadPortionCalculationRestart {-1};
RTMId SDS_SewingIteratorPrefetchDecorator::s_rtmFunction_ThreadPortionCalculationStepOneStep {-1};

// Called from the constructor that takes a head iterator and not from the copying one, as a copy
// needs a source that was built before it. A new id must be entered in this list besides being
// defined above, or it keeps its -1.
void SDS_SewingIteratorPrefetchDecorator::registerAtMonitor()
{
    RTMRegister(s_rtmClass, kUnit,
        {{&s_rtmFunction_copyTo, "copyTo"}, {&s_rtmFunction_DeleteNewest, "DeleteNewest"},
            {&s_rtmFunction_DeleteOldest, "DeleteOldest"}, {&s_rtmFunction_FastNextStitch, "FastNextStitch"},
            {&s_rtmFunction_FirstItem, "FirstItem"}, {&s_rtmFunction_FirstStitch, "FirstStitch"},
            {&s_rtmFunction_GoToNodeId, "GoToNodeId"}, {&s_rtmFunction_GoToStitchInItem, "GoToStitchInItem"},
            {&s_rtmFunction_GoToStitchInSewing, "GoToStitchInSewing"}, {&s_rtmFunction_IsDoneStitch, "IsDoneStitch"},
            {&s_rtmFunction_NeedleIsPositioned, "NeedleIsPositioned"}, {&s_rtmFunction_NextItem, "NextItem"},
            {&s_rtmFunction_NotifyPropertyStatusChanged, "NotifyPropertyStatusChanged"},
            {&s_rtmFunction_PrefetchCurrent_Common, "PrefetchCurrent_Common"},
            {&s_rtmFunction_PrefetchCurrent_New, "PrefetchCurrent_New"},
            {&s_rtmFunction_PrefetchCurrent_PreviousOk, "PrefetchCurrent_PreviousOk"},
            {&s_rtmFunction_PrefetchFastForward, "PrefetchFastForward"},
            {&s_rtmFunction_PrefetchFetchCurrent, "PrefetchFetchCurrent"},
            {&s_rtmFunction_PrefetchInvertSewingDirection, "PrefetchInvertSewingDirection"},
            {&s_rtmFunction_PrefetchRewind, "PrefetchRewind"},
            {&s_rtmFunction_PrefetchSignificantChangeAtTail, "PrefetchSignificantChangeAtTail"},
            {&s_rtmFunction_Refresh, "Refresh"}, {&s_rtmFunction_Refresh_First, "Refresh_First"},
            {&s_rtmFunction_SetSewingDirection, "SetSewingDirection"}, {&s_rtmFunction_StoreNewest, "StoreNewest"},
            {&s_rtmFunction_TaperingBeginActivate, "TaperingBeginActivate"},
            {&s_rtmFunction_TaperingEndActivate, "TaperingEndActivate"},
            {&s_rtmFunction_TaperingEndActivateEndOfRep, "TaperingEndActivateEndOfRep"},
            {&s_rtmFunction_ThreadPortionCalculationRestart, "ThreadPortionCalculationRestart"},
            {&s_rtmFunction_ThreadPortionCalculationStepOneStep, "ThreadPortionCalculationStepOneStep"}});
}

// Gives nullptr when the decorator has no shared mutex. The guards take the result as it is, while
// copyTo turns away a target without a shared mutex.
OMOSMutex* SDS_SewingIteratorPrefetchDecorator::shared() const
{
    return sharedMutex.get() ? sharedMutex->GetTheMutex() : nullptr;
}

// Takes headIterator over: the destructor deletes it together with the tail cloned from it. The
// window is not filled here, so until the first fill the queries are answered by the tail. With a
// null headIterator there is no tail either, and the navigation methods return early.
SDS_SewingIteratorPrefetchDecorator::SDS_SewingIteratorPrefetchDecorator(SDS_IfcSewingIterator* headIterator,
    SDS_IfcPattern* pattern, RCPtr<SharedMutex> mutex)
    : sharedMutex(mutex), itsSDS_IfcPattern(pattern), head(headIterator)
{
    initRelations();
    if (head) tail = head->Clone();
    // Has to follow the clone, because the handler wraps the programmable interface of the tail.
    makeProgrammingHandler();
    if (itsSDS_IfcPattern) itsSDS_IfcPattern->AttachInternalObserver(this);
    registerAtMonitor();
}

// Copies a decorator together with its window. A missing source, or one without both iterators, is
// logged and leaves just the facade in place: no iterators, no observer link, no programming
// handler.
SDS_SewingIteratorPrefetchDecorator::SDS_SewingIteratorPrefetchDecorator(SDS_SewingIteratorPrefetchDecorator const* src)
    : SDS_SewingIteratorBase(src)
{
    initRelations();
    if (!src) {
        LogError(kUnit, __LINE__, "src == NULL");
        return;
    }
    if (!src->tail) {
        LogError(kUnit, __LINE__, "src sewing iterator tail == NULL");
        return;
    }
    if (!src->head) {
        LogError(kUnit, __LINE__, "src sewing iterator head == NULL");
        return;
    }
    itsSDS_IfcPattern = src->itsSDS_IfcPattern;
    tail = src->tail->Clone();
    head = src->head->Clone();
    // The window can be taken as it is because the cloned iterators stand where the source's
    // iterators stand; filling goes on from there.
    window = src->window;
    endNeedlePositionValid = src->endNeedlePositionValid;
    endNeedlePosition = src->endNeedlePosition;
    // A source that waits for a refresh holds outdated stitches, and so does the copied window, so
    // the pending state has to come along.
    refreshPending = src->refreshPending.load();
    sharedMutex = src->sharedMutex;
    threadPortionRestartEnabled = src->threadPortionRestartEnabled;
    makeProgrammingHandler();
    QORGuard guard(shared());
    if (itsSDS_IfcPattern) itsSDS_IfcPattern->AttachInternalObserver(this);
    // The copy gets a calculator of its own, linked to itself, and never shares the one of the
    // source.
    if (src->calculator) threadPortionCalculationEnable(true);
}

// The guard is a local, so it releases the shared mutex at the end of the body, before the member
// that holds the reference to that mutex is destroyed.
SDS_SewingIteratorPrefetchDecorator::~SDS_SewingIteratorPrefetchDecorator()
{
    QORGuard guard(shared());
    // Detached first, so that the pattern no longer notifies an object whose iterators are being
    // deleted.
    if (itsSDS_IfcPattern) itsSDS_IfcPattern->DetachInternalObserver(this);
    delete tail;
    tail = nullptr;
    delete head;
    head = nullptr;
    // Held in a local while its relations are undone, so the delete does not depend on what
    // happens to the member meanwhile.
    if (SDS_PrefetchProgrammingHandler* gone = programming) {
        gone->cleanUpRelations();
        delete gone;
    }
    threadPortionCalculationEnable(false);
    cleanUpRelations();
}

// The facade is linked from its own side; the member facade gets its value in
// _setItsSDS_SewingIteratorPrefetchFacade and not here.
void SDS_SewingIteratorPrefetchDecorator::initRelations()
{
    auto* made = new SDS_SewingIteratorPrefetchFacade();
    made->setItsSDS_SewingIteratorPrefetchDecorator(this);
}

// Deletes the facade but merely forgets the head, the tail, the programming handler and the
// calculator. Their owner code must have deleted them before, as the destructor does; called
// earlier, this would lose them.
void SDS_SewingIteratorPrefetchDecorator::cleanUpRelations()
{
    if (SDS_SewingIteratorPrefetchFacade* gone = facade) {
        gone->_clearItsSDS_SewingIteratorPrefetchDecorator();
        facade = nullptr;
        delete gone;
    }
    window.Clear();
    itsSDS_IfcPattern = nullptr;
    head = nullptr;
    tail = nullptr;
    if (programming) programming->_clearItsSDS_SewingIteratorPrefetchDecorator();
    programming = nullptr;
    if (calculator) calculator->_clearItsSDS_SewingIteratorPrefetchDecorator();
    calculator = nullptr;
}

// Leaves programming unset when there is no tail or the tail has no programmable interface;
// GetProgrammableIteratorIfc then returns null.
void SDS_SewingIteratorPrefetchDecorator::makeProgrammingHandler()
{
    if (!tail) return;
    if (ifcSDProgrammableIterator* face = tail->GetProgrammableIteratorIfc()) {
        auto* made = new SDS_PrefetchProgrammingHandler(face);
        made->setItsSDS_SewingIteratorPrefetchDecorator(this);
    }
}

// A facade linked earlier is told to let go first, so that two facades never both point to this
// decorator. Setting the same one again leaves the link alone.
void SDS_SewingIteratorPrefetchDecorator::_setItsSDS_SewingIteratorPrefetchFacade(SDS_SewingIteratorPrefetchFacade* f)
{
    if (facade && facade != f) facade->__setItsSDS_SewingIteratorPrefetchDecorator(nullptr);
    facade = f;
}

void SDS_SewingIteratorPrefetchDecorator::_setItsSDS_PrefetchProgrammingHandler(SDS_PrefetchProgrammingHandler* h)
{
    if (programming && programming != h) programming->__setItsSDS_SewingIteratorPrefetchDecorator(nullptr);
    programming = h;
}

ifcSDProgrammableIterator* SDS_SewingIteratorPrefetchDecorator::GetProgrammableIteratorIfc() { return programming; }

// Returns either the facade, which is one object with one cursor for all callers, or a new clone
// for the caller alone. As the caller cannot tell which, the result has to go back through
// FreePrefetchIterator and must not be deleted directly.
ifcSDSewingIterator* SDS_SewingIteratorPrefetchDecorator::AllocatePrefetchIterator() const
{
    if ((SDS_SewingIteratorPrefetchMask & 2) && facade) return facade;
    if (tail) return tail->Clone();
    return head ? head->Clone() : nullptr;
}

void SDS_SewingIteratorPrefetchDecorator::FreePrefetchIterator(ifcSDSewingIterator* iterator) const
{
    // The facade stays with this decorator.
    if (!iterator || iterator == static_cast<ifcSDSewingIterator*>(facade)) return;
    delete iterator;
}

void SDS_SewingIteratorPrefetchDecorator::NotifyPropertyStatusChanged(unsigned int status)
{
    // Masks out the thread bit before testing: status 0x20000 leaves 0 and is ignored, 0x20001
    // leaves 1 and asks for a rebuild. The rebuild itself waits for Refresh, so the notifying call
    // stays short.
    if (status & ~kStatusThreadOnly) refreshPending = true;
}

// Window maintenance

void SDS_SewingIteratorPrefetchDecorator::prefetchDeleteOldest()
{
    // Every removal of the oldest entry should go through here: the facade keeps an offset into
    // the window and has to hear of the removal to stay on its stitch.
    RunTimeMonitor::Function scope(RTMIdOf(s_rtmFunction_DeleteOldest));
    window.DeleteOldest();
    if (facade) facade->PrefetchDeletedOldest();
}

void SDS_SewingIteratorPrefetchDecorator::prefetchDeleteNewest()
{
    RunTimeMonitor::Function scope(RTMIdOf(s_rtmFunction_DeleteNewest));
    window.DeleteNewest();
    if (facade) facade->PrefetchDeletedNewest();
}

void SDS_SewingIteratorPrefetchDecorator::prefetchStoreNewest(SDS_PrefetchStitch& entry)
{
    RunTimeMonitor::Function scope(RTMIdOf(s_rtmFunction_StoreNewest));
    window.StoreNewest(entry);
}

// Uses FastNextStitch, so the end of an item is not reported from here; the fill loops test
// IsDoneStitch before they fetch.
int SDS_SewingIteratorPrefetchDecorator::step(SDS_IfcSewingIterator* it, SD_DIRECTION direction)
{
    RunTimeMonitor::Function scope(RTMIdOf(s_rtmFunction_FastNextStitch));
    return it->FastNextStitch(direction);
}

// Empties the window and leaves the tail on the stitch that was current. With head and tail the
// tail has stayed there, so clearing is enough; the head is then out of place until
// prefetchSignificantChangeAtTail moves it. The kept end needle position belongs to the old window
// and goes with it.
void SDS_SewingIteratorPrefetchDecorator::prefetchRewind()
{
    RunTimeMonitor::Function scope(RTMIdOf(s_rtmFunction_PrefetchRewind));
    if (headAndTail()) {
        window.Clear();
        endNeedlePositionValid = false;
        endNeedlePosition = 0;
        return;
    }
    if (!tail) return;
    // Here the tail has run ahead by one step per entry and is walked back by as many: after
    // storing stitches 5, 6 and 7 it stands on 8, and three backward steps return it to 5.
    while (!window.IsEmpty()) {
        prefetchDeleteNewest();
        step(tail, kBackward);
    }
}

// Puts the head on the tail's stitch, so that the next fill starts with the current stitch.
// Refresh calls this with the shared mutex already held, so that lock must allow nesting within
// one thread.
void SDS_SewingIteratorPrefetchDecorator::prefetchSignificantChangeAtTail()
{
    if (!headAndTail() || !head || !tail) return;
    RunTimeMonitor::Function scope(RTMIdOf(s_rtmFunction_PrefetchSignificantChangeAtTail));
    QORGuard guard(shared());
    SDS_IteratorGuard iterators(static_cast<SDS_IfcSewingIterator*>(this));
    head->GoToStitch(tail);
}

void SDS_SewingIteratorPrefetchDecorator::prefetchFetchCurrent(SDS_PrefetchStitch& stitch)
{
    if (!headAndTail()) headOnlyFetchCurrent(stitch);
    else if (head) headAndTailFetchCurrent(stitch, head->IsDoneStitch(prefetchDirection));
}

// Describes the tail's stitch. The fill stops at the end of an item, so an entry already in the
// window belongs to the same item, and its item fields can be reused without asking the tail.
void SDS_SewingIteratorPrefetchDecorator::headOnlyFetchCurrent(SDS_PrefetchStitch& stitch)
{
    if (!tail) return;
    RunTimeMonitor::Function scope(RTMIdOf(s_rtmFunction_PrefetchFetchCurrent));
    SDS_PrefetchStitch previous;
    bool havePrevious = window.GetNewest(previous);
    ifcSDStitchXyz s;
    tail->GetCurrentStitch(s);
    stitch.SetCurrentStitch(s);
    stitch.SetTaperingBeginActive(tail->TaperingBeginActive());
    stitch.SetTaperingEndActive(tail->TaperingEndActive());
    RunTimeMonitor::Function common(RTMIdOf(s_rtmFunction_PrefetchCurrent_Common));
    if (havePrevious) {
        RunTimeMonitor::Function branch(RTMIdOf(s_rtmFunction_PrefetchCurrent_PreviousOk));
        stitch.SetCurrentNodeId(previous.GetCurrentNodeId());
        stitch.SetCurrentType(previous.GetCurrentType());
        stitch.SetCurrentItemIndex(previous.GetCurrentItemIndex());
        stitch.SetScaleCentre(previous.GetScaleCentre());
        stitch.SetIsDoneItem(previous.IsDoneItem());
        stitch.SetIsFirstItem(previous.IsFirstItem());
        // The fill loop has checked that the tail is not done, and an entry before this one means
        // it cannot be the first stitch.
        stitch.SetIsDoneStitch(0);
        stitch.SetIsFirstStitch(0);
        stitch.SetCurrentStitchInItemIndex(previous.GetCurrentStitchInItemIndex() + 1);
        stitch.SetCurrentStitchInSewingIndex(previous.GetCurrentStitchInSewingIndex() + 1);
        Coordinate3D_T<VFIXED> item, sewing;
        previous.GetCurrentStitchInItemPosition(item);
        previous.GetCurrentStitchInSewingPosition(sewing);
        FixedMove move(s);
        stitch.SetCurrentStitchInItemPosition(advanced(item, move));
        stitch.SetCurrentStitchInSewingPosition(advanced(sewing, move));
        // The jump stitch belongs to the item's first stitch only; carried on, it
        // would be sewn again before every later stitch of the item.
        stitch.ClearJumpStitch();
        return;
    }
    // An empty window has nothing to count on from, so everything is read from the tail. The first
    // flags and the done item flag are taken for prefetchDirection, the direction in which the
    // window is read.
    RunTimeMonitor::Function branch(RTMIdOf(s_rtmFunction_PrefetchCurrent_New));
    stitch.SetCurrentNodeId(tail->GetCurrentNodeId());
    stitch.SetCurrentType(tail->GetCurrentType());
    stitch.SetCurrentItemIndex(tail->GetCurrentItemIndex());
    stitch.SetScaleCentre(tail->GetScaleCenter());
    stitch.SetIsDoneItem(tail->IsDoneItem(prefetchDirection));
    stitch.SetIsFirstItem(tail->IsFirstItem(prefetchDirection));
    stitch.SetIsDoneStitch(0);
    stitch.SetIsFirstStitch(tail->IsFirstStitch(prefetchDirection));
    stitch.SetCurrentStitchInItemIndex(tail->GetCurrentStitchInItemIndex());
    stitch.SetCurrentStitchInSewingIndex(tail->GetCurrentStitchInSewingIndex());
    stitch.SetCurrentStitchInItemPosition(tail->GetCurrentStitchInItemPosition());
    stitch.SetCurrentStitchInSewingPosition(tail->GetCurrentStitchInSewingPosition());
    ifcSDStitchXyz jump;
    if (tail->GetJumpStitch(jump)) stitch.SetJumpStitch(jump, SDS_JUMP_STITCH_TYPE_JUMP);
}

// Writes the head's stitch into an entry, either by counting on from the newest entry or, at the
// start of an item or of the window, by asking the head. The caller passes done in, since it has
// tested the head already.
void SDS_SewingIteratorPrefetchDecorator::headAndTailFetchCurrent(SDS_PrefetchStitch& stitch, int done)
{
    RunTimeMonitor::Function scope(RTMIdOf(s_rtmFunction_PrefetchFetchCurrent));
    const SDS_PrefetchStitch* newest = window.PeekNewest();
    // After an end marker the newest entry belongs to the item before, so counting on from it
    // would carry over the wrong node id, type and index.
    bool previousOk = !window.IsNewItemMarked() && newest;
    // The entry can be a window slot filled in place; a jump stitch left in it would otherwise be
    // sewn with this stitch.
    stitch.ClearJumpStitch();
    stitch.SetIsDoneStitch(done);
    ifcSDStitchXyz s;
    // When the head is done there is no stitch to read, and the default one is stored with the
    // done flag.
    if (!done) head->GetCurrentStitch(s);
    stitch.SetCurrentStitch(s);
    stitch.SetTaperingBeginActive(head->TaperingBeginActive());
    stitch.SetTaperingEndActive(head->TaperingEndActive());
    RunTimeMonitor::Function common(RTMIdOf(s_rtmFunction_PrefetchCurrent_Common));
    if (previousOk) {
        RunTimeMonitor::Function branch(RTMIdOf(s_rtmFunction_PrefetchCurrent_PreviousOk));
        const SDS_PrefetchStitch& previous = *newest;
        stitch.SetCurrentNodeId(previous.GetCurrentNodeId());
        stitch.SetCurrentType(previous.GetCurrentType());
        stitch.SetCurrentItemIndex(previous.GetCurrentItemIndex());
        stitch.SetScaleCentre(previous.GetScaleCentre());
        stitch.SetIsFirstItem(previous.IsFirstItem());
        stitch.SetIsDoneItem(previous.IsDoneItem());
        stitch.SetIsFirstStitch(0);
        stitch.SetCurrentStitchInItemIndex(previous.GetCurrentStitchInItemIndex() + 1);
        stitch.SetCurrentStitchInSewingIndex(previous.GetCurrentStitchInSewingIndex() + 1);
        ifcSDStitchXyz p;
        // A stitch's position is where it starts, so the move to add is the previous entry's and
        // not the new one's: a previous entry with index 7 at x 40 and a move of 10 gives index 8
        // at x 50.
        previous.GetCurrentStitch(p);
        Coordinate3D_T<VFIXED> item, sewing;
        previous.GetCurrentStitchInItemPosition(item);
        previous.GetCurrentStitchInSewingPosition(sewing);
        FixedMove move(p);
        stitch.SetCurrentStitchInItemPosition(advanced(item, move));
        stitch.SetCurrentStitchInSewingPosition(advanced(sewing, move));
    } else {
        RunTimeMonitor::Function branch(RTMIdOf(s_rtmFunction_PrefetchCurrent_New));
        stitch.SetCurrentNodeId(head->GetCurrentNodeId());
        stitch.SetCurrentType(head->GetCurrentType());
        stitch.SetCurrentItemIndex(head->GetCurrentItemIndex());
        stitch.SetScaleCentre(head->GetScaleCenter());
        stitch.SetIsFirstItem(head->IsFirstItem(prefetchDirection));
        stitch.SetIsFirstStitch(head->IsFirstStitch(prefetchDirection));
        stitch.SetIsDoneItem(head->IsDoneItem(prefetchDirection));
        stitch.SetCurrentStitchInItemIndex(head->GetCurrentStitchInItemIndex());
        stitch.SetCurrentStitchInSewingIndex(head->GetCurrentStitchInSewingIndex());
        stitch.SetCurrentStitchInItemPosition(head->GetCurrentStitchInItemPosition());
        stitch.SetCurrentStitchInSewingPosition(head->GetCurrentStitchInSewingPosition());
    }
    ifcSDStitchXyz jump;
    // Asked for on both paths. Once taken into the entry, the jump is cleared in the head, so the
    // next fetch does not find the same jump again.
    if (head->GetJumpStitch(jump)) {
        stitch.SetJumpStitch(jump, SDS_JUMP_STITCH_TYPE_JUMP);
        head->ClearJumpStitch();
    }
}

// The window is filled in prefetchDirection; a call for the other direction changes neither the
// window nor the iterators. The parameter advanceTail matters with head and tail, where the tail
// must follow the removal of the oldest entry. In the other mode the fill itself moves the tail.
void SDS_SewingIteratorPrefetchDecorator::prefetchFastForward(SD_DIRECTION direction, bool advanceTail)
{
    if (direction != prefetchDirection) return;
    RunTimeMonitor::Function scope(RTMIdOf(s_rtmFunction_PrefetchFastForward));
    if (headAndTail()) headAndTailFastForward(advanceTail);
    else headOnlyFastForward();
}

// Stops at the end of the item and stores no end marker. As the window is used up, the queries
// reach the tail, which then stands at the end and reports done.
void SDS_SewingIteratorPrefetchDecorator::headOnlyFastForward()
{
    if (!tail) return;
    while (!window.IsFull() && !tail->IsDoneStitch(prefetchDirection)) {
        SDS_PrefetchStitch entry;
        prefetchFetchCurrent(entry);
        prefetchStoreNewest(entry);
        step(tail, prefetchDirection);
    }
}

// Fills the window from the head beyond item ends. At the end of an item it stores a marker entry
// with the done flag, moves the head to the next item, or to the start again after the last one,
// and goes on with the stitches there. On return the head stands behind the newest entry, where
// the next fill continues.
void SDS_SewingIteratorPrefetchDecorator::headAndTailFastForward(bool advanceTail)
{
    if (!head || !tail) return;
    // A forward step has removed the oldest entry, so the tail moves on to what is now the oldest.
    // Refresh passes false, as its tail is already in place.
    if (advanceTail) step(tail, prefetchDirection);
    // Stitches are fetched into the window in place. An end marker keeps the
    // fields of the entry stored last in this fill (the defaults before any).
    bool storedInFill = false;
    ifcSDStitchXyz gapStitch;
    bool pendingGap = false;
    while (!window.IsFull()) {
        int done = head->IsDoneStitch(prefetchDirection);
        if (done) {
            SDS_PrefetchStitch working, previous;
            bool havePrevious = window.GetNewest(previous);
            if (storedInFill) working = previous;
            working.SetIsDoneStitch(1);
            int doneItem = 0;
            // With an empty window the fill begins at an end already reached, so the head is asked
            // whether the sequence is over. With entries in the window the result of NextItem
            // decides.
            if (!havePrevious) doneItem = head->IsDoneItem(prefetchDirection);
            working.SetTaperingEndActive(previous.TaperingEndActive());
            if (doneItem == 0 && head->NextItem(prefetchDirection)) {
                head->FirstStitch(prefetchDirection);
            } else {
                // The pattern ended: the head starts it again.
                Coordinate3D_T<int> end = head->GetCurrentStitchInSewingPosition();
                // Position and stitch are read before FirstItem moves the head away from the end.
                head->GetCurrentStitch(gapStitch);
                head->FirstItem(prefetchDirection);
                // After an end tapering no jump back is made; the x reached is kept for
                // GetCurrentStitchNeedlePosition, as the head can no longer tell it once it has
                // started again.
                if (havePrevious && previous.TaperingEndActive()) {
                    endNeedlePositionValid = true;
                    endNeedlePosition = end.getX();
                } else {
                    // The distance from the point where the last stitch ends to the start of the
                    // repetition. With the last stitch at x 120 and a move of 30, a start at 0
                    // gives 0 - (120 + 30) = -150, while a start at 150 gives 0 and needs no jump.
                    int gap = head->GetCurrentStitchInSewingPosition().getX()
                        - (end.getX() + FloatingPointUtility::ToInt32(gapStitch.GetX()));
                    if (gap != 0) {
                        // Made anew, so that y and z of the last stitch do not get into the jump.
                        gapStitch = ifcSDStitchXyz();
                        gapStitch.setM_x(static_cast<float>(gap));
                        pendingGap = true;
                    }
                }
                // Set for the end of the whole sequence. A marker between two items keeps 0, and
                // this is how NextItem and IsDoneItem tell the two apart.
                doneItem = 1;
            }
            working.SetIsDoneItem(doneItem);
            prefetchStoreNewest(working);
            // Makes the next fetch read the item fields from the head instead of counting on from
            // the marker.
            window.MarkNewItem();
            storedInFill = true;
            if (window.IsFull()) break;
            // The head has moved to another item, so the value from the top of the loop no longer
            // holds.
            done = head->IsDoneStitch(prefetchDirection);
        }
        SDS_PrefetchStitch& entry = window.NewestSlot();
        headAndTailFetchCurrent(entry, done);
        // The stitch fetched next carries the jump, so it is made before the first stitch of the
        // new repetition.
        if (pendingGap) {
            entry.SetJumpStitch(gapStitch, SDS_JUMP_STITCH_TYPE_ITEM_CHANGE);
            pendingGap = false;
        }
        {
            RunTimeMonitor::Function scope(RTMIdOf(s_rtmFunction_StoreNewest));
            window.StoreNewestSlot();
        }
        storedInFill = true;
        step(head, prefetchDirection);
    }
}

// Navigation

void SDS_SewingIteratorPrefetchDecorator::FirstItem(SD_DIRECTION direction)
{
    if (!tail) return;
    // With the end marker of the sequence as the current entry, the stitches of the next
    // repetition already follow it in the window. The tail catches up, the marker is dropped, and
    // nothing is fetched again. A pending refresh rules this out, because those stitches are
    // outdated.
    if (direction == kForward && !refreshPending && window.IsFull() && IsDoneItem(kForward) && IsDoneStitch(kForward)) {
        // The head already stands in the next repetition: the end marker goes.
        tail->FirstItem(direction);
        prefetchDeleteOldest();
        return;
    }
    resyncLocked(s_rtmFunction_FirstItem, [&] { tail->FirstItem(direction); });
}

int SDS_SewingIteratorPrefetchDecorator::NextItem(SD_DIRECTION direction)
{
    if (!tail) return 0;
    // The short way from an end marker into the next item, whose stitches are already in the
    // window.
    if (direction == kForward && window.IsFull() && IsDoneStitch(direction)) {
        tail->NextItem(direction);
        // The window is unchanged up to here, so this reads the end marker. If it marks the end of
        // the sequence, it stays as the current entry and 0 is returned; FirstItem removes it when
        // the next repetition begins.
        bool done = IsDoneItem(direction) != 0;
        if (!done) prefetchDeleteOldest();
        return done ? 0 : 1;
    }
    resyncLocked(s_rtmFunction_NextItem, [&] { tail->NextItem(direction); });
    return IsDoneItem(direction) ? 0 : 1;
}

void SDS_SewingIteratorPrefetchDecorator::FirstStitch(SD_DIRECTION direction)
{
    if (!tail) return;
    resyncLocked(s_rtmFunction_FirstStitch, [&] { tail->FirstStitch(direction); }, direction);
}

// One step to the next stitch. The return value is 1 in every case and does not tell whether a
// stitch is left; NextStitch or IsDoneStitch does.
int SDS_SewingIteratorPrefetchDecorator::FastNextStitch(SD_DIRECTION direction)
{
    if (!tail) {
        // Without a tail nothing can be fetched, but entries still in the window can be used up.
        if (direction == kForward) {
            prefetchDeleteOldest();
            threadPortionCalculationStepOneStitch();
        }
        return 1;
    }
    // The window holds what lies ahead, so a step back has to move the tail and rebuild the
    // window.
    if (direction != kForward) {
        resyncLocked(s_rtmFunction_FastNextStitch, [&] { tail->FastNextStitch(direction); });
        return 1;
    }
    // The forward step of every stitch opens no caller scope: a scope costs about
    // as much as the step, and its inner scopes count only under a caller.
    QORGuard guard(shared());
    SDS_IteratorGuard iterators(static_cast<SDS_IfcSewingIterator*>(this));
    // Removing comes first because it makes the room for the fill: a full window with stitches 10
    // to 17 loses 10, the tail moves to 11, the head adds 18. The calculator follows last, when
    // the window is complete again.
    prefetchDeleteOldest();
    prefetchFastForward(kForward, true);
    threadPortionCalculationStepOneStitch();
    return 1;
}

int SDS_SewingIteratorPrefetchDecorator::NextStitch(SD_DIRECTION direction)
{
    if (!FastNextStitch(direction)) return 0;
    // Looks at the new current entry: 1 while it is a stitch, 0 when it is an end marker.
    return IsDoneStitch(direction) ? 0 : 1;
}

// The tail does the move, and its answer is carried out of the lambda through reached.
// GoToStitchInItem and GoToNodeId work the same way; without a tail they return 0.
int SDS_SewingIteratorPrefetchDecorator::GoToStitchInSewing(unsigned int index)
{
    if (!tail) return 0;
    int reached = 0;
    resyncLocked(s_rtmFunction_GoToStitchInSewing, [&] { reached = tail->GoToStitchInSewing(index); });
    return reached;
}

int SDS_SewingIteratorPrefetchDecorator::GoToStitchInItem(unsigned int index)
{
    if (!tail) return 0;
    int reached = 0;
    resyncLocked(s_rtmFunction_GoToStitchInItem, [&] { reached = tail->GoToStitchInItem(index); });
    return reached;
}

int SDS_SewingIteratorPrefetchDecorator::GoToNodeId(unsigned short nodeId)
{
    if (!tail) return 0;
    int reached = 0;
    resyncLocked(s_rtmFunction_GoToNodeId, [&] { reached = tail->GoToNodeId(nodeId); });
    return reached;
}

void SDS_SewingIteratorPrefetchDecorator::NeedleIsPositioned()
{
    if (!tail) return;
    resyncLocked(s_rtmFunction_NeedleIsPositioned, [&] { tail->NeedleIsPositioned(); });
}

// Lets the source copy itself here, so its own type selects the right copyTo. If other gives no
// such iterator, the place stays as it was. The result is the stitch index now current, so 0 can
// also mean the first stitch and is no sign of failure.
int SDS_SewingIteratorPrefetchDecorator::GoToStitch(ifcSDSewingIterator* other)
{
    if (SDS_IfcSewingIterator* source = SDS_SewingIteratorOf(other)) source->copyTo(this);
    return static_cast<int>(GetCurrentStitchInSewingIndex());
}

// Both iterators have to turn, or later fetches would not match the stitches at hand. The stitches
// already fetched are inverted inside the window instead of being fetched again, and the thread
// portions are calculated anew because they were based on the old stitches.
void SDS_SewingIteratorPrefetchDecorator::SetSewingDirection(SD_DIRECTION direction)
{
    if (!head || !tail || direction == GetSewingDirection()) return;
    QORGuard guard(shared());
    SDS_IteratorGuard iterators(static_cast<SDS_IfcSewingIterator*>(this));
    RunTimeMonitor::Caller caller(this, RTMIdOf(s_rtmClass), RTMIdOf(s_rtmFunction_SetSewingDirection));
    head->SetSewingDirection(direction);
    tail->SetSewingDirection(direction);
    {
        RunTimeMonitor::Function scope(RTMIdOf(s_rtmFunction_PrefetchInvertSewingDirection));
        window.InvertSewingDirection();
    }
    threadPortionCalculationRestart();
    SDS_SewingIteratorBase::SetSewingDirection(direction);
}

// Rebuilds the window after a change of the pattern, and returns at once when none is pending. The
// order matters, since each step relies on where the one before has left the tail.
void SDS_SewingIteratorPrefetchDecorator::Refresh()
{
    if (!tail || !refreshPending) return;
    QORGuard guard(shared());
    SDS_IteratorGuard iterators(static_cast<SDS_IfcSewingIterator*>(this));
    RunTimeMonitor::Caller caller(this, RTMIdOf(s_rtmClass), RTMIdOf(s_rtmFunction_Refresh));
    // The facade's cursor stays on its stitch: an end marker or a jump stitch in
    // front of it is not rebuilt.
    if (facade) {
        // Read once, so both tests use the offset from before the facade was told anything. Entry
        // 0 lies before the cursor from offset 1 on, entry 1 from offset 2 on.
        unsigned int n = facade->getWindowOffset();
        SDS_PrefetchStitch e;
        if (n != 0 && window.GetAt(0, false, e) && e.IsAllDone()) facade->PrefetchDeletedOldest();
        if (n > 1 && window.GetAt(1, false, e) && e.IsAnyJumpStitch()) facade->PrefetchDeletedOldest();
    }
    // Has to precede the refresh of the iterators: a tail that has run ahead must be back on the
    // current stitch, and the steps back should run over the stitches it came by.
    prefetchRewind();
    {
        RunTimeMonitor::Function scope(RTMIdOf(s_rtmFunction_Refresh));
        tail->Refresh();
        if (head) head->Refresh();
    }
    {
        RunTimeMonitor::Function scope(RTMIdOf(s_rtmFunction_Refresh_First));
        // At index 0 nothing has been sewn yet, so the tail starts the item again from the
        // refreshed pattern. Further on it keeps its place.
        if (tail->GetCurrentStitchInSewingIndex() == 0) tail->FirstStitch(prefetchDirection);
    }
    prefetchSignificantChangeAtTail();
    prefetchFastForward(prefetchDirection, false);
    threadPortionCalculationRestart();
    refreshPending = false;
}

// Turns the current entry from its jump to its stitch; the entry itself stays. The calculator
// counts the jump as a step of its own, so it moves on here as it does in FastNextStitch. Without
// a jump nothing happens, so a second call does not move the calculator.
void SDS_SewingIteratorPrefetchDecorator::ClearJumpStitch()
{
    const SDS_PrefetchStitch* o = window.PeekOldest();
    if (o && o->IsAnyJumpStitch()) {
        window.ClearJumpStitch();
        threadPortionCalculationStepOneStitch();
    }
}

// Queries

void SDS_SewingIteratorPrefetchDecorator::GetCurrentStitch(ifcSDStitchXyz& stitch) const
{
    // The oldest entry is the current stitch. The order of the tests matters: in the mode without
    // a head the tail has run ahead, and while the window holds entries it would give a later
    // stitch. The queries below follow the same pattern.
    const SDS_PrefetchStitch* o = window.PeekOldest();
    if (o) o->GetCurrentStitch(stitch);
    else if (tail) tail->GetCurrentStitch(stitch);
}

void SDS_SewingIteratorPrefetchDecorator::GetCurrentStitch(SD_STITCH_UM& stitch) const
{
    const SDS_PrefetchStitch* o = window.PeekOldest();
    if (o) o->GetCurrentStitch(stitch);
    else if (tail) tail->GetCurrentStitch(stitch);
}

int SDS_SewingIteratorPrefetchDecorator::GetJumpStitch(ifcSDStitchXyz& stitch) const
{
    const SDS_PrefetchStitch* o = window.PeekOldest();
    if (o) return o->GetJumpStitch(stitch);
    return tail ? tail->GetJumpStitch(stitch) : 0;
}

int SDS_SewingIteratorPrefetchDecorator::GetJumpStitch(SD_STITCH_UM& stitch) const
{
    const SDS_PrefetchStitch* o = window.PeekOldest();
    if (o) return o->GetJumpStitch(stitch);
    return tail ? tail->GetJumpStitch(stitch) : 0;
}

unsigned short SDS_SewingIteratorPrefetchDecorator::GetCurrentType() const
{
    const SDS_PrefetchStitch* o = window.PeekOldest();
    if (o) return o->GetCurrentType();
    return tail ? tail->GetCurrentType() : 0;
}

unsigned short SDS_SewingIteratorPrefetchDecorator::GetCurrentNodeId() const
{
    const SDS_PrefetchStitch* o = window.PeekOldest();
    if (o) return o->GetCurrentNodeId();
    return tail ? tail->GetCurrentNodeId() : 0;
}

unsigned int SDS_SewingIteratorPrefetchDecorator::GetCurrentItemIndex() const
{
    const SDS_PrefetchStitch* o = window.PeekOldest();
    if (o) return o->GetCurrentItemIndex();
    return tail ? tail->GetCurrentItemIndex() : 0;
}

int SDS_SewingIteratorPrefetchDecorator::GetScaleCenter() const
{
    const SDS_PrefetchStitch* o = window.PeekOldest();
    if (o) return o->GetScaleCentre();
    return tail ? tail->GetScaleCenter() : 0;
}

unsigned int SDS_SewingIteratorPrefetchDecorator::GetCurrentStitchInSewingIndex() const
{
    const SDS_PrefetchStitch* o = window.PeekOldest();
    if (o) return o->GetCurrentStitchInSewingIndex();
    return tail ? tail->GetCurrentStitchInSewingIndex() : 0;
}

unsigned int SDS_SewingIteratorPrefetchDecorator::GetCurrentStitchInItemIndex() const
{
    const SDS_PrefetchStitch* o = window.PeekOldest();
    if (o) return o->GetCurrentStitchInItemIndex();
    return tail ? tail->GetCurrentStitchInItemIndex() : 0;
}

Coordinate3D_T<int> SDS_SewingIteratorPrefetchDecorator::GetCurrentStitchInSewingPosition() const
{
    const SDS_PrefetchStitch* o = window.PeekOldest();
    // Stays at its default when there is neither an entry nor a tail.
    Coordinate3D_T<int> p;
    if (o) o->GetCurrentStitchInSewingPosition(p);
    else if (tail) p = tail->GetCurrentStitchInSewingPosition();
    return p;
}

Coordinate3D_T<int> SDS_SewingIteratorPrefetchDecorator::GetCurrentStitchInItemPosition() const
{
    const SDS_PrefetchStitch* o = window.PeekOldest();
    Coordinate3D_T<int> p;
    if (o) o->GetCurrentStitchInItemPosition(p);
    else if (tail) p = tail->GetCurrentStitchInItemPosition();
    return p;
}

int SDS_SewingIteratorPrefetchDecorator::TaperingActive() const
{
    const SDS_PrefetchStitch* o = window.PeekOldest();
    if (o) return o->TaperingActive() ? 1 : 0;
    return tail ? tail->TaperingActive() : 0;
}

int SDS_SewingIteratorPrefetchDecorator::TaperingBeginActive() const
{
    const SDS_PrefetchStitch* o = window.PeekOldest();
    if (o) return o->TaperingBeginActive();
    return tail ? tail->TaperingBeginActive() : 0;
}

int SDS_SewingIteratorPrefetchDecorator::TaperingEndActive() const
{
    const SDS_PrefetchStitch* o = window.PeekOldest();
    if (o) return o->TaperingEndActive();
    return tail ? tail->TaperingEndActive() : 0;
}

// The flags in an entry were taken for the direction of the fill, so they answer for forward; for
// backward the tail is asked. Without any iterator the answer is 1, which ends a loop that waits
// for the end. The three queries below do the same.
int SDS_SewingIteratorPrefetchDecorator::IsDoneStitch(SD_DIRECTION direction) const
{
    const SDS_PrefetchStitch* o = window.PeekOldest();
    if (direction == kForward && o) return o->IsDoneStitch();
    return tail ? tail->IsDoneStitch(direction) : 1;
}

int SDS_SewingIteratorPrefetchDecorator::IsDoneItem(SD_DIRECTION direction) const
{
    const SDS_PrefetchStitch* o = window.PeekOldest();
    if (direction == kForward && o) return o->IsDoneItem();
    return tail ? tail->IsDoneItem(direction) : 1;
}

int SDS_SewingIteratorPrefetchDecorator::IsFirstStitch(SD_DIRECTION direction) const
{
    const SDS_PrefetchStitch* o = window.PeekOldest();
    if (direction == kForward && o) return o->IsFirstStitch();
    return tail ? tail->IsFirstStitch(direction) : 1;
}

int SDS_SewingIteratorPrefetchDecorator::IsFirstItem(SD_DIRECTION direction) const
{
    const SDS_PrefetchStitch* o = window.PeekOldest();
    if (direction == kForward && o) return o->IsFirstItem();
    return tail ? tail->IsFirstItem(direction) : 1;
}

// Reads the window and never the tail, so it reaches as far as stitches have been fetched. Beyond
// that the output is set to a default stitch, so no older value is left in it, and 0 is returned.
int SDS_SewingIteratorPrefetchDecorator::GetStitchAt(unsigned int index, ifcSDStitchXyz& stitch) const
{
    if (window.GetStitchAt(index, stitch)) return 1;
    stitch = ifcSDStitchXyz();
    return 0;
}

int SDS_SewingIteratorPrefetchDecorator::GetStitchAt(unsigned int index, SD_STITCH_UM& stitch) const
{
    ifcSDStitchXyz s;
    if (window.GetStitchAt(index, s)) {
        SDS_PrefetchStitch::ToFixed(s, stitch);
        return 1;
    }
    stitch = SD_STITCH_UM();
    return 0;
}

// A window entry holds the node id and type of the item, not the command object, so the call is
// logged and answered with nullptr.
ifcSDCommand* SDS_SewingIteratorPrefetchDecorator::GetCurrentCommand()
{
    LogError(kUnit, __LINE__, "GetCurrentCommand() is not possible for a prefetch iterator");
    return nullptr;
}

ifcSDPattern* SDS_SewingIteratorPrefetchDecorator::GetCurrentPattern()
{
    LogError(kUnit, __LINE__, "GetCurrentCommand() is not possible for a prefetch iterator");
    return nullptr;
}

// Taken from the tail, because the head may already be in a later item or in the next repetition.
SD_GEOMETRIC_PROPERTIES SDS_SewingIteratorPrefetchDecorator::GetGeometricProperties() const
{
    return tail ? tail->GetGeometricProperties() : SD_GEOMETRIC_PROPERTIES();
}

SD_DYNAMIC_PROPERTIES SDS_SewingIteratorPrefetchDecorator::GetDynamicProperties() const
{
    return tail ? tail->GetDynamicProperties() : SD_DYNAMIC_PROPERTIES();
}

// Both iterators get the mode, since the stitches the head fetches become current when the tail
// arrives there; with different modes the two would disagree on the same stitch.
void SDS_SewingIteratorPrefetchDecorator::SetLengthBalanceMode(SD_BALANCE_MODE mode)
{
    if (!head || !tail) return;
    head->SetLengthBalanceMode(mode);
    tail->SetLengthBalanceMode(mode);
}

void SDS_SewingIteratorPrefetchDecorator::SetWidthBalanceMode(SD_BALANCE_MODE mode)
{
    if (!head || !tail) return;
    head->SetWidthBalanceMode(mode);
    tail->SetWidthBalanceMode(mode);
}

// Does nothing unless both iterators exist. Unlock has the same test, so the pairs stay balanced,
// and it releases in the reverse order.
void SDS_SewingIteratorPrefetchDecorator::Lock()
{
    if (!head || !tail) return;
    head->Lock();
    tail->Lock();
}

void SDS_SewingIteratorPrefetchDecorator::Unlock()
{
    if (!head || !tail) return;
    tail->Unlock();
    head->Unlock();
}

// For a target of another kind the tail copies itself, as it answers for the current place while
// the head may be a whole window further on. The next two overloads do the same.
void SDS_SewingIteratorPrefetchDecorator::copyTo(SDS_SewingIteratorTaperingDecorator* target) const
{
    if (target && tail) tail->copyTo(target);
}

void SDS_SewingIteratorPrefetchDecorator::copyTo(SDS_SewingIteratorCommon* target) const
{
    if (target && tail) tail->copyTo(target);
}

void SDS_SewingIteratorPrefetchDecorator::copyTo(SDS_SewingIteratorPatternSequence* target) const
{
    if (target && tail) tail->copyTo(target);
}

// Brings another decorator to the same state. It returns without a change unless both sides have a
// head and a tail and the target has a shared mutex.
void SDS_SewingIteratorPrefetchDecorator::copyTo(SDS_SewingIteratorPrefetchDecorator* dst) const
{
    if (!dst || !tail || !dst->tail || !head || !dst->head || !dst->sharedMutex.get()) return;
    QORGuard guard(dst->shared());
    SDS_IteratorGuard source(static_cast<SDS_IfcSewingIterator const*>(this));
    SDS_IteratorGuard target(static_cast<SDS_IfcSewingIterator*>(dst));
    RunTimeMonitor::Caller caller(this, RTMIdOf(s_rtmClass), RTMIdOf(s_rtmFunction_copyTo));
    // Both iterators are placed as in the source before the window is taken over, as its entries
    // fit just these two places: the oldest at the tail, the next to be fetched at the head.
    dst->tail->GoToStitch(tail);
    dst->head->GoToStitch(head);
    dst->window = window;
    dst->endNeedlePositionValid = endNeedlePositionValid;
    dst->endNeedlePosition = endNeedlePosition;
    dst->refreshPending = refreshPending.load();
    dst->threadPortionRestartEnabled = threadPortionRestartEnabled;
    // Copied when both sides calculate; a calculator is neither created nor removed in the target.
    if (calculator && dst->calculator) *dst->calculator = *calculator;
}

// Tapering through the window: the tail activates, the window is rebuilt.

int SDS_SewingIteratorPrefetchDecorator::TaperingBeginActivate()
{
    // Without a tail there is nothing to activate and 0 is returned; otherwise the tail's own
    // answer is passed on. The two methods below do the same.
    if (!tail) return 0;
    int result = 0;
    resyncLocked(s_rtmFunction_TaperingBeginActivate, [&] { result = tail->TaperingBeginActivate(); });
    return result;
}

int SDS_SewingIteratorPrefetchDecorator::TaperingEndActivate()
{
    if (!tail) return 0;
    int result = 0;
    resyncLocked(s_rtmFunction_TaperingEndActivate, [&] { result = tail->TaperingEndActivate(); });
    return result;
}

int SDS_SewingIteratorPrefetchDecorator::TaperingEndActivateEndOfRep(unsigned int repetitions)
{
    if (!tail) return 0;
    int result = 0;
    resyncLocked(s_rtmFunction_TaperingEndActivateEndOfRep, [&] { result = tail->TaperingEndActivateEndOfRep(repetitions); });
    return result;
}

int SDS_SewingIteratorPrefetchDecorator::GetCurrentStitchNeedlePosition() const
{
    // The x kept when the head started the pattern again counts just at the last entry, as tested
    // by IsLast(0). Before that the base works the position out from the current stitch.
    if (endNeedlePositionValid && window.IsLast(0)) return endNeedlePosition;
    return SDS_SewingIteratorBase::GetCurrentStitchNeedlePosition();
}

// Thread portions

void SDS_SewingIteratorPrefetchDecorator::SetThreadPortionCalculation(unsigned int on, unsigned int off)
{
    // A bit set in one of the two arguments is a request, while a bit set in both or in neither
    // changes nothing: on 3 with off 1 leaves the calculation as it is and handles bit 2 alone.
    // Where the calculation is not supported, asking for it removes an existing calculator.
    if ((on & 1u) && !(off & 1u)) threadPortionCalculationEnable(SDThreadPortionCalculationSupported());
    else if ((off & 1u) && !(on & 1u)) threadPortionCalculationEnable(false);
    // Works the other way round from bit 1: switching bit 2 on stops the restarts, switching it
    // off allows them again.
    if ((on & 2u) && !(off & 2u)) threadPortionRestartEnabled = false;
    else if ((off & 2u) && !(on & 2u)) threadPortionRestartEnabled = true;
}

// Can be called repeatedly: a second call with the same value changes nothing, so a running
// calculation is not lost.
void SDS_SewingIteratorPrefetchDecorator::threadPortionCalculationEnable(bool on)
{
    if (on && !calculator) {
        auto* made = new SDS_ThreadPortionCalculator();
        // Linked to the member threadPortionFace and not to the decorator itself; that member has
        // to live as long as the calculator.
        made->setItsSDS_SewingIteratorPrefetchDecorator(&threadPortionFace);
    } else if (!on && calculator) {
        SDS_ThreadPortionCalculator* gone = calculator;
        // Cleared before the delete, so the member never points to a deleted calculator.
        calculator = nullptr;
        gone->_clearItsSDS_SewingIteratorPrefetchDecorator();
        delete gone;
    }
}

// For changes after which earlier results no longer count; call it when the window is filled
// again. SetThreadPortionCalculation can switch the restarts off, and single steps through
// threadPortionCalculationStepOneStitch still go on then.
void SDS_SewingIteratorPrefetchDecorator::threadPortionCalculationRestart()
{
    if (!threadPortionRestartEnabled || !calculator) return;
    RunTimeMonitor::Function scope(RTMIdOf(s_rtmFunction_ThreadPortionCalculationRestart));
    calculator->Reset();
    calculator->Calculate();
}

void SDS_SewingIteratorPrefetchDecorator::threadPortionCalculationStepOneStitch()
{
    if (!calculator) return;
    RunTimeMonitor::Function scope(RTMIdOf(s_rtmFunction_ThreadPortionCalculationStepOneStep));
    calculator->Calculate();
}

void SDS_SewingIteratorPrefetchDecorator::GetCurrentStitch(ifcSDStitchXyz& stitch, SD_STITCH_INFO& info) const
{
    // Without a calculator there is no info to give, and neither output is written. The stitch
    // comes from the same source as in the plain overload, and info is filled after a stitch was
    // found.
    if (!calculator) return;
    const SDS_PrefetchStitch* o = window.PeekOldest();
    if (o) o->GetCurrentStitch(stitch);
    else if (tail) tail->GetCurrentStitch(stitch);
    else return;
    calculator->GetCurrentStitchInfo(info);
}

int SDS_SewingIteratorPrefetchDecorator::GetJumpStitch(ifcSDStitchXyz& stitch, SD_STITCH_INFO& info) const
{
    if (!calculator) return 0;
    const SDS_PrefetchStitch* o = window.PeekOldest();
    // Keeps the answer on the jump apart from the info: info is also filled when there is no jump
    // and result is 0.
    int result;
    if (o) result = o->GetJumpStitch(stitch);
    else if (tail) result = tail->GetJumpStitch(stitch);
    else return 0;
    calculator->GetCurrentStitchInfo(info);
    return result;
}
