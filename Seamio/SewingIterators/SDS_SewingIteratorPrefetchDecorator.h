#pragma once
// Wraps a sewing iterator and keeps a window of prefetched stitches in front of
// the current one, for look-ahead (GetStitchAt). In the head-and-tail mode (mask
// bit 0 set) the tail stays on the current stitch and the head, a clone, runs
// ahead filling the window, around the end of the pattern into its next
// repetition; in the head-only mode the tail alone walks ahead and is walked
// back to rewind. It owns the facade it hands out as look-ahead iterator and,
// over a part pattern, the programming handler that programs its tail.
#include <atomic>

#include "Seamio/Containers/SDS_ThreadPortionCalculator.h"
#include "Seamio/Framework/OMOSMutex.h"
#include "Seamio/Interfaces/ifcSDPatternObserver.h"
#include "Seamio/Interfaces/ifcSDPrefetchIterator.h"
#include "Seamio/PatternModel/SDS_IfcPattern.h"
#include "Seamio/SewingIterators/SDS_IteratorGuard.h"
#include "Seamio/SewingIterators/SDS_PrefetchHandler.h"
#include "Seamio/SewingIterators/SDS_SewingIteratorBase.h"
#include "Seamio/StitchIterators/RunTimeMonitor.h"

class SDS_PrefetchProgrammingHandler;
class SDS_SewingIteratorPrefetchFacade;

// Bit 0: head-and-tail mode; bit 1: AllocatePrefetchIterator hands out the facade.
extern "C" int SDS_SewingIteratorPrefetchMask;

class SDS_SewingIteratorPrefetchDecorator final : public SDS_SewingIteratorBase, public ifcSDPrefetchIterator,
                                            public ifcSDPatternObserver {
public:
    // Owns head from here on.
    SDS_SewingIteratorPrefetchDecorator(SDS_IfcSewingIterator* head, SDS_IfcPattern* pattern, RCPtr<SharedMutex> mutex);
    explicit SDS_SewingIteratorPrefetchDecorator(SDS_SewingIteratorPrefetchDecorator const* src);
    ~SDS_SewingIteratorPrefetchDecorator() override;
    SDS_SewingIteratorPrefetchDecorator(const SDS_SewingIteratorPrefetchDecorator&) = delete;
    SDS_SewingIteratorPrefetchDecorator& operator=(const SDS_SewingIteratorPrefetchDecorator&) = delete;

    SDS_IfcSewingIterator* Clone() const override { return new SDS_SewingIteratorPrefetchDecorator(this); }
    // The facade (mask bit 1) or a clone of the current position.
    ifcSDSewingIterator* AllocatePrefetchIterator() const override;
    void FreePrefetchIterator(ifcSDSewingIterator* iterator) const override;
    void ClearJumpStitch() override;
    void FirstItem(SD_DIRECTION direction) override;
    void FirstStitch(SD_DIRECTION direction) override;
    ifcSDCommand* GetCurrentCommand() override;
    unsigned int GetCurrentItemIndex() const override;
    unsigned short GetCurrentNodeId() const override;
    ifcSDPattern* GetCurrentPattern() override;
    using SDS_SewingIteratorBase::GetCurrentStitch;
    void GetCurrentStitch(ifcSDStitchXyz& stitch) const override;
    void GetCurrentStitch(SD_STITCH_UM& stitch) const override;
    unsigned int GetCurrentStitchInItemIndex() const override;
    Coordinate3D_T<int> GetCurrentStitchInItemPosition() const override;
    unsigned int GetCurrentStitchInSewingIndex() const override;
    Coordinate3D_T<int> GetCurrentStitchInSewingPosition() const override;
    unsigned short GetCurrentType() const override;
    SD_DYNAMIC_PROPERTIES GetDynamicProperties() const override;
    SD_GEOMETRIC_PROPERTIES GetGeometricProperties() const override;
    using SDS_SewingIteratorBase::GetJumpStitch;
    int GetJumpStitch(ifcSDStitchXyz& stitch) const override;
    int GetJumpStitch(SD_STITCH_UM& stitch) const override;
    ifcSDPrefetchIterator* GetPrefetchIteratorIfc() override { return this; }
    ifcSDProgrammableIterator* GetProgrammableIteratorIfc() override;
    int GetScaleCenter() const override;
    // At a tapered pattern end, the needle position recorded there.
    int GetCurrentStitchNeedlePosition() const override;
    int GoToNodeId(unsigned short nodeId) override;
    int GoToStitch(ifcSDSewingIterator* other) override;
    int GoToStitchInItem(unsigned int index) override;
    int GoToStitchInSewing(unsigned int index) override;
    int IsDoneItem(SD_DIRECTION direction) const override;
    int IsDoneStitch(SD_DIRECTION direction) const override;
    int IsFirstItem(SD_DIRECTION direction) const override;
    int IsFirstStitch(SD_DIRECTION direction) const override;
    void NeedleIsPositioned() override;
    int NextItem(SD_DIRECTION direction) override;
    int NextStitch(SD_DIRECTION direction) override;
    int FastNextStitch(SD_DIRECTION direction) override;
    void Refresh() override;
    void SetAutoRefreshMode(unsigned int) override {}
    void SetLengthBalanceMode(SD_BALANCE_MODE mode) override;
    void SetSewingDirection(SD_DIRECTION direction) override;
    void SetWidthBalanceMode(SD_BALANCE_MODE mode) override;
    int TaperingActive() const override;
    int TaperingBeginActivate() override;
    int TaperingBeginActive() const override;
    int TaperingEndActivate() override;
    int TaperingEndActivateEndOfRep(unsigned int repetitions) override;
    int TaperingEndActive() const override;

    // Thread portions: bit 0 the calculation, bit 1 keeping its state over repositioning.
    void SetThreadPortionCalculation(unsigned int on, unsigned int off) override;
    void GetCurrentStitch(ifcSDStitchXyz& stitch, SD_STITCH_INFO& info) const override;
    int GetJumpStitch(ifcSDStitchXyz& stitch, SD_STITCH_INFO& info) const override;
    bool isThreadPortionCalculationEnabled() const { return calculator != nullptr; }
    SDS_ThreadPortionCalculator* getItsSDS_ThreadPortionCalculator() const { return calculator; }
    void Lock() override;
    void Unlock() override;
    void copyTo(SDS_SewingIteratorTaperingDecorator* target) const override;
    void copyTo(SDS_SewingIteratorCommon* target) const override;
    void copyTo(SDS_SewingIteratorPatternSequence* target) const override;
    void copyTo(SDS_SewingIteratorPrefetchDecorator* target) const override;

    // Look-ahead: index 0 is the current stitch, or the jump stitch in front of it.
    int GetStitchAt(unsigned int index, ifcSDStitchXyz& stitch) const override;
    int GetStitchAt(unsigned int index, SD_STITCH_UM& stitch) const override;

    void NotifyDelete() override { itsSDS_IfcPattern = nullptr; }
    void NotifyPropertyStatusChanged(unsigned int status) override;

    SDS_IfcSewingIterator* getItsSDS_IfcSewingIteratorHead() const { return head; }
    SDS_IfcSewingIterator* getItsSDS_IfcSewingIteratorTail() const { return tail; }
    const SDS_PrefetchHandler& getItsSDS_PrefetchHandler() const { return window; }
    bool isRefreshPending() const { return refreshPending; }
    bool isEndNeedlePositionValid() const { return endNeedlePositionValid; }

    SDS_SewingIteratorPrefetchFacade* getItsSDS_SewingIteratorPrefetchFacade() const { return facade; }
    void _setItsSDS_SewingIteratorPrefetchFacade(SDS_SewingIteratorPrefetchFacade* f);
    void __setItsSDS_SewingIteratorPrefetchFacade(SDS_SewingIteratorPrefetchFacade* f) { facade = f; }
    SDS_PrefetchProgrammingHandler* getItsSDS_PrefetchProgrammingHandler() const { return programming; }
    void _setItsSDS_PrefetchProgrammingHandler(SDS_PrefetchProgrammingHandler* h);
    void __setItsSDS_PrefetchProgrammingHandler(SDS_PrefetchProgrammingHandler* h) { programming = h; }

    static RTMId s_rtmClass;
    static RTMId s_rtmFunction_copyTo;
    static RTMId s_rtmFunction_DeleteNewest;
    static RTMId s_rtmFunction_DeleteOldest;
    static RTMId s_rtmFunction_FastNextStitch;
    static RTMId s_rtmFunction_FirstItem;
    static RTMId s_rtmFunction_FirstStitch;
    static RTMId s_rtmFunction_GoToNodeId;
    static RTMId s_rtmFunction_GoToStitchInItem;
    static RTMId s_rtmFunction_GoToStitchInSewing;
    static RTMId s_rtmFunction_IsDoneStitch;
    static RTMId s_rtmFunction_NeedleIsPositioned;
    static RTMId s_rtmFunction_NextItem;
    static RTMId s_rtmFunction_NotifyPropertyStatusChanged;
    static RTMId s_rtmFunction_PrefetchCurrent_Common;
    static RTMId s_rtmFunction_PrefetchCurrent_New;
    static RTMId s_rtmFunction_PrefetchCurrent_PreviousOk;
    static RTMId s_rtmFunction_PrefetchFastForward;
    static RTMId s_rtmFunction_PrefetchFetchCurrent;
    static RTMId s_rtmFunction_PrefetchInvertSewingDirection;
    static RTMId s_rtmFunction_PrefetchRewind;
    static RTMId s_rtmFunction_PrefetchSignificantChangeAtTail;
    static RTMId s_rtmFunction_Refresh;
    static RTMId s_rtmFunction_Refresh_First;
    static RTMId s_rtmFunction_SetSewingDirection;
    static RTMId s_rtmFunction_StoreNewest;
    static RTMId s_rtmFunction_TaperingBeginActivate;
    static RTMId s_rtmFunction_TaperingEndActivate;
    static RTMId s_rtmFunction_TaperingEndActivateEndOfRep;
    static RTMId s_rtmFunction_ThreadPortionCalculationRestart;
    static RTMId s_rtmFunction_ThreadPortionCalculationStepOneStep;

private:
    friend class SDS_PrefetchProgrammingHandler;

    // The calculator's view of this decorator: the look-ahead and the current index.
    class ThreadPortionFace : public SDS_IfcThreadPortionDecorator {
    public:
        explicit ThreadPortionFace(SDS_SewingIteratorPrefetchDecorator* owner) : owner(owner) {}
        int GetStitchAt(unsigned int i, ifcSDStitchXyz& s) const override { return owner->GetStitchAt(i, s); }
        int GetStitchAt(unsigned int i, SD_STITCH_UM& s) const override { return owner->GetStitchAt(i, s); }
        int GetCurrentStitchInSewingIndex() const override
        {
            return static_cast<int>(owner->GetCurrentStitchInSewingIndex());
        }
        SDS_ThreadPortionCalculator* getItsSDS_ThreadPortionCalculator() const override { return owner->calculator; }
        void __setItsSDS_ThreadPortionCalculator(SDS_ThreadPortionCalculator* c) override { owner->calculator = c; }
        void _setItsSDS_ThreadPortionCalculator(SDS_ThreadPortionCalculator* c) override
        {
            if (owner->calculator && owner->calculator != c) owner->calculator->__setItsSDS_SewingIteratorPrefetchDecorator(nullptr);
            owner->calculator = c;
        }

    private:
        SDS_SewingIteratorPrefetchDecorator* owner;
    };
    void threadPortionCalculationEnable(bool on);
    void threadPortionCalculationRestart();
    void threadPortionCalculationStepOneStitch();
    static bool headAndTail() { return (SDS_SewingIteratorPrefetchMask & 1) != 0; }
    OMOSMutex* shared() const;
    static void registerAtMonitor();
    void initRelations();
    void cleanUpRelations();
    // A programming handler when the tail offers a programmable face.
    void makeProgrammingHandler();
    // Rewind, the tail operation, head to tail, refill.
    template <class TailStep>
    void resync(TailStep step, SD_DIRECTION fill = SD_DIRECTION_FORWARD)
    {
        prefetchRewind();
        step();
        prefetchSignificantChangeAtTail();
        prefetchFastForward(fill, false);
        threadPortionCalculationRestart();
    }
    // The same under the model's shared mutex and then the iterators' guard, in a
    // run-time monitor caller scope of caller's.
    template <class TailStep>
    void resyncLocked(const void* caller, unsigned int callerClass, unsigned int callerFunction, TailStep step,
        SD_DIRECTION fill = SD_DIRECTION_FORWARD)
    {
        QORGuard guard(shared());
        SDS_IteratorGuard iterators(static_cast<SDS_IfcSewingIterator*>(this));
        RunTimeMonitor::Caller scope(caller, callerClass, callerFunction);
        resync(step, fill);
    }
    template <class TailStep>
    void resyncLocked(const RTMId& function, TailStep step, SD_DIRECTION fill = SD_DIRECTION_FORWARD)
    {
        resyncLocked(this, RTMIdOf(s_rtmClass), RTMIdOf(function), step, fill);
    }
    void prefetchRewind();
    void prefetchDeleteOldest();
    void prefetchDeleteNewest();
    void prefetchStoreNewest(SDS_PrefetchStitch& entry);
    // One move of a wrapped iterator inside a rewind or a fill.
    static int step(SDS_IfcSewingIterator* it, SD_DIRECTION direction);
    void prefetchFetchCurrent(SDS_PrefetchStitch& stitch);
    void prefetchFastForward(SD_DIRECTION direction, bool advanceTail);
    void prefetchSignificantChangeAtTail();
    void headOnlyFetchCurrent(SDS_PrefetchStitch& stitch);
    // done: the head's IsDoneStitch, which the fill has just asked.
    void headAndTailFetchCurrent(SDS_PrefetchStitch& stitch, int done);
    void headOnlyFastForward();
    void headAndTailFastForward(bool advanceTail);

    const SD_DIRECTION prefetchDirection = SD_DIRECTION_FORWARD;
    bool endNeedlePositionValid = false;
    int endNeedlePosition = 0;
    // Set by notifications from the thread that changes the pattern.
    std::atomic<bool> refreshPending {false};
    RCPtr<SharedMutex> sharedMutex;
    SDS_IfcPattern* itsSDS_IfcPattern = nullptr;
    SDS_IfcSewingIterator* head = nullptr;
    SDS_IfcSewingIterator* tail = nullptr;
    SDS_PrefetchHandler window;
    bool threadPortionRestartEnabled = true;
    SDS_ThreadPortionCalculator* calculator = nullptr;
    SDS_PrefetchProgrammingHandler* programming = nullptr;
    SDS_SewingIteratorPrefetchFacade* facade = nullptr;
    ThreadPortionFace threadPortionFace {this};
};
