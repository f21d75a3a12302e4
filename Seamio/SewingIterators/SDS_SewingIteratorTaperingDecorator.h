/*
 * Declares the tapering layer around an inner iterator. Plain queries are forwarded, with fixed
 * answers if there is no inner iterator, while stitches, sewing positions and geometry are
 * computed with the zones. Steps have to be made through this object and not on the inner
 * iterator, or the tracked position falls behind. As a pattern observer it hears of changed
 * settings, and what it does not take over at once waits for Refresh.
 */
#pragma once
// Wraps a sewing iterator and narrows the pattern over a begin and an end zone:
// while a zone is active it tracks the untapered position (x, and a feed
// coordinate y that runs on across passes) and hands every stitch out with its x
// step drawn towards the zone's scale centre by the width factor at its start and
// end. Outside the zones stitches pass unchanged. The end zone may sit at the end
// of the last of several passes through the pattern.
#include "Seamio/Interfaces/ifcSDPatternObserver.h"
#include "Seamio/Interfaces/ifcSDStitchXyz.h"
#include "Seamio/PatternModel/SDS_IfcPattern.h"
#include "Seamio/Services/RCObject.h"
#include "Seamio/SewingIterators/SDS_SewingIteratorBase.h"
#include "Seamio/PatternModel/SDS_TaperingHelper.h"
#include "Seamio/StitchIterators/RunTimeMonitor.h"

class OMOSMutex;

// Auto-refresh flag of the decorator: take over changed tapering settings at once.
constexpr unsigned int SDS_REFRESH_TAPERING = 0x80;

class SDS_SewingIteratorTaperingDecorator : public ifcSDPatternObserver, public SDS_SewingIteratorBase {
public:
    // Owns inner from here on.
    SDS_SewingIteratorTaperingDecorator(SDS_IfcSewingIterator* inner, SDS_IfcPattern* pattern, RCPtr<SharedMutex> mutex);
    // The copy behind Clone: zones, position and inner iterator are duplicated, while pattern and
    // shared mutex stay common to both.
    explicit SDS_SewingIteratorTaperingDecorator(SDS_SewingIteratorTaperingDecorator const* source);
    ~SDS_SewingIteratorTaperingDecorator() override;
    // A memberwise copy would leave two objects deleting the same zones, inner iterator and mutex.
    SDS_SewingIteratorTaperingDecorator(const SDS_SewingIteratorTaperingDecorator&) = delete;
    SDS_SewingIteratorTaperingDecorator& operator=(const SDS_SewingIteratorTaperingDecorator&) = delete;

    void NotifyDelete() override;
    void NotifyPropertyStatusChanged(unsigned int status) override;

    void ClearJumpStitch() override { jumpStitchValid = 0; }
    // The new iterator walks independently of this one and belongs to the caller.
    SDS_IfcSewingIterator* Clone() const override { return new SDS_SewingIteratorTaperingDecorator(this); }
    int FastNextStitch(SD_DIRECTION direction) override
    {
        // There is no short cut here, because the position has to follow stitch by stitch. The
        // result is 1 even if nothing moved, so a loop must end on IsDoneStitch.
        NextStitch(direction);
        return 1;
    }
    void FirstItem(SD_DIRECTION direction) override;
    void FirstStitch(SD_DIRECTION direction) override;
    ifcSDCommand* GetCurrentCommand() override { return inner ? inner->GetCurrentCommand() : nullptr; }
    unsigned int GetCurrentItemIndex() const override { return inner ? inner->GetCurrentItemIndex() : 0; }
    unsigned short GetCurrentNodeId() const override { return inner ? inner->GetCurrentNodeId() : 0; }
    ifcSDPattern* GetCurrentPattern() override { return inner ? inner->GetCurrentPattern() : nullptr; }
    using SDS_SewingIteratorBase::GetCurrentStitch;
    void GetCurrentStitch(ifcSDStitchXyz& stitch) const override;
    void GetCurrentStitch(SD_STITCH_UM& stitch) const override;
    unsigned int GetCurrentStitchInItemIndex() const override { return inner ? inner->GetCurrentStitchInItemIndex() : 0; }
    Coordinate3D_T<int> GetCurrentStitchInItemPosition() const override
    {
        // Handed through without narrowing, unlike the position in the sewing.
        return inner ? inner->GetCurrentStitchInItemPosition() : Coordinate3D_T<int>();
    }
    unsigned int GetCurrentStitchInSewingIndex() const override
    {
        return inner ? inner->GetCurrentStitchInSewingIndex() : 0;
    }
    Coordinate3D_T<int> GetCurrentStitchInSewingPosition() const override;
    unsigned short GetCurrentType() const override { return inner ? inner->GetCurrentType() : 0; }
    SD_DYNAMIC_PROPERTIES GetDynamicProperties() const override
    {
        return inner ? inner->GetDynamicProperties() : SD_DYNAMIC_PROPERTIES();
    }
    SD_GEOMETRIC_PROPERTIES GetGeometricProperties() const override;
    using SDS_SewingIteratorBase::GetJumpStitch;
    int GetJumpStitch(ifcSDStitchXyz& stitch) const override;
    int GetJumpStitch(SD_STITCH_UM& stitch) const override;
    ifcSDProgrammableIterator* GetProgrammableIteratorIfc() override
    {
        return inner ? inner->GetProgrammableIteratorIfc() : nullptr;
    }
    int GetScaleCenter() const override { return inner ? inner->GetScaleCenter() : 0; }
    int GoToNodeId(unsigned short nodeId) override;
    int GoToStitch(ifcSDSewingIterator* other) override;
    int GoToStitchInItem(unsigned int index) override { return inner ? inner->GoToStitchInItem(index) : 0; }
    int GoToStitchInSewing(unsigned int index) override;
    // Without an inner iterator both directions count as done, so a walking loop ends at once.
    int IsDoneItem(SD_DIRECTION d) const override { return inner ? inner->IsDoneItem(d) : 1; }
    int IsDoneStitch(SD_DIRECTION d) const override { return inner ? inner->IsDoneStitch(d) : 1; }
    int IsFirstItem(SD_DIRECTION d) const override { return inner ? inner->IsFirstItem(d) : 1; }
    int IsFirstStitch(SD_DIRECTION d) const override { return inner ? inner->IsFirstStitch(d) : 1; }
    void Lock() override;
    void NeedleIsPositioned() override
    {
        if (inner) inner->NeedleIsPositioned();
    }
    int NextItem(SD_DIRECTION direction) override;
    int NextStitch(SD_DIRECTION direction) override;
    void Refresh() override;
    void SetAutoRefreshMode(unsigned int flags) override;
    void SetLengthBalanceMode(SD_BALANCE_MODE mode) override
    {
        if (inner) inner->SetLengthBalanceMode(mode);
    }
    void SetSewingDirection(SD_DIRECTION direction) override
    {
        // Inner iterator and base are both told, so that they do not hold different directions.
        if (inner) inner->SetSewingDirection(direction);
        SDS_SewingIteratorBase::SetSewingDirection(direction);
    }
    void SetThreadPortionCalculation(unsigned int on, unsigned int off) override
    {
        SDS_SewingIteratorBase::SetThreadPortionCalculation(on, off);
        if (inner) inner->SetThreadPortionCalculation(on, off);
    }
    void SetWidthBalanceMode(SD_BALANCE_MODE mode) override
    {
        if (inner) inner->SetWidthBalanceMode(mode);
    }
    int TaperingActive() const override { return TaperingBeginActive() || TaperingEndActive() ? 1 : 0; }
    int TaperingBeginActivate() override;
    // The constructors create the zones before anything else and the destructor frees them, so
    // they are not tested for null.
    int TaperingBeginActive() const override { return begin->IsActive() ? 1 : 0; }
    int TaperingEndActivate() override;
    int TaperingEndActivateEndOfRep(unsigned int repetitions) override;
    int TaperingEndActive() const override { return end->IsActive() ? 1 : 0; }
    void Unlock() override;
    using SDS_SewingIteratorBase::copyTo;
    void copyTo(SDS_SewingIteratorTaperingDecorator* target) const override;

    // The width factor and the x it draws towards at a feed position.
    virtual int getTaperingScaleCenter(int y) const;
    // Factor and centre for one y must come from the same zone, so an override of one has to fit
    // the other.
    virtual float getTaperingScaleFactor(int y) const;

    SDS_IfcPattern* getItsSDS_IfcPattern() const { return itsSDS_IfcPattern; }
    SDS_IfcSewingIterator* getItsSDS_IfcSewingIterator() const { return inner; }
    // Zones and helper stay owned by this object; callers must not delete what these getters
    // return.
    SDS_TaperingZone* getItsSDS_TaperingZoneBegin() const { return begin; }
    SDS_TaperingZone* getItsSDS_TaperingZoneEnd() const { return end; }
    SDS_TaperingHelper* getItsSDS_TaperingHelper() const { return helper; }
    int getCurrentX() const { return currentX; }
    int getCurrentY() const { return currentY; }
    unsigned int getRepetitionsLeft() const { return repetitionsLeft; }
    unsigned int getPendingStatus() const { return pendingStatus; }

    // Both ids are -1 until the main constructor hands them to RTMRegister.
    static RTMId s_rtmClass;
    static RTMId s_rtmFunction_GoToStitch;

private:
    void initRelations();
    void cleanUpRelations();
    void takeOverSettings(SD_GEOMETRIC_PROPERTIES const& g);
    void followNeedleStart(SD_GEOMETRIC_PROPERTIES const& g);
    void checkTaperingDeactivate();
    int innerStitchY() const;
    void followSeek(Coordinate3D_T<int> const& before);
    float taperedX(int x, int y) const;

    // Highest inner y since FirstItem, or since an end zone was switched off.
    int maxYReached = 0;
    // All bits are set, so changes are taken over at once until SetAutoRefreshMode narrows this.
    unsigned int autoRefreshMode = 0xFFFFFFFFu;
    // Changes not yet taken over; all bits are set at first to force a full take-over.
    unsigned int pendingStatus = 0xFFFFFFFFu;
    // Passes until the end zone closes, the current one included; NextItem counts it down just for
    // a zone tied to the end of a repetition.
    unsigned int repetitionsLeft = 0;
    // Meaningful just while jumpStitchValid is set; NextItem stores it with x already narrowed.
    ifcSDStitchXyz jumpStitch;
    int jumpStitchValid = 0;
    // Untapered x at the start of the current stitch.
    int currentX = 0;
    // Feed on the scale of the zones; it is not the y within the pass, as FirstItem does not reset
    // it.
    int currentY = 0;
    // Index of the stitch at which the begin zone was switched on, or -1 once FirstItem has begun
    // another pass.
    int beginStitchIndex = 0;
    // Owned. It stays null in a copy whose source was null or had no inner iterator.
    OMOSMutex* ownMutex = nullptr;
    // Held jointly with clones, which lock the same mutex.
    RCPtr<SharedMutex> sharedMutex;
    // Not owned; NotifyDelete sets it to null.
    SDS_IfcPattern* itsSDS_IfcPattern = nullptr;
    // Owned; the destructor deletes it.
    SDS_IfcSewingIterator* inner = nullptr;
    SDS_TaperingHelper* helper = nullptr;
    SDS_TaperingZone* begin = nullptr;
    SDS_TaperingZone* end = nullptr;
};
