/*
 * Sits between the sewing-iterator interface and its concrete kinds. Derived classes supply Clone,
 * FastNextStitch and IsDoneStitch, and the base builds prefetch allocation and NextStitch on them.
 * Its single piece of state is the sewing direction, which is separate from the walking direction
 * passed to the step calls. A derived GetCurrentStitch calls handleSewingDirection once after its
 * fetch to apply it.
 */
#pragma once
// The defaults every sewing-iterator kind keeps where it has nothing better: the
// sewing direction, no prefetch, thread-portion calculation or tapering, no lock,
// copyTo refused, and the sewing direction applied to a fetched stitch.
#include "Seamio/Containers/SDC_StitchDataContainer.h"
#include "Seamio/PatternModel/SDS_IfcSewingIterator.h"

class ifcSDStitchXyz;

class SDS_SewingIteratorBase : public SDS_IfcSewingIterator {
public:
    SDS_SewingIteratorBase() = default;
    explicit SDS_SewingIteratorBase(SDS_SewingIteratorBase const* source);

    // The clone belongs to the caller until it comes back through FreePrefetchIterator, which
    // deletes it.
    ifcSDSewingIterator* AllocatePrefetchIterator() const override { return Clone(); }
    void FreePrefetchIterator(ifcSDSewingIterator* iterator) const override { delete iterator; }
    void GetCurrentStitch(ifcSDStitchXyz& stitch, SD_STITCH_INFO& info) const override;
    using ifcSDSewingIterator::GetCurrentStitch;
    int GetCurrentStitchNeedlePosition() const override;
    int GetJumpStitch(ifcSDStitchXyz& stitch, SD_STITCH_INFO& info) const override;
    using ifcSDSewingIterator::GetJumpStitch;
    ifcSDPrefetchIterator* GetPrefetchIteratorIfc() override { return nullptr; }
    ifcSDProgrammableIterator* GetProgrammableIteratorIfc() override { return nullptr; }
    SD_DIRECTION GetSewingDirection() const override
    {
        return sewingBackward ? SD_DIRECTION_BACKWARD : SD_DIRECTION_FORWARD;
    }
    ifcSDSewingIterator* GetTaperingIteratorIfc() override { return nullptr; }
    // FastNextStitch, then the end test.
    int NextStitch(SD_DIRECTION direction) override
    {
        // The step is taken before the test, so a 0 can mean that the iterator now stands past its
        // last stitch, not that it stayed put.
        return FastNextStitch(direction) && !IsDoneStitch(direction) ? 1 : 0;
    }
    // A value other than backward counts as forward.
    void SetSewingDirection(SD_DIRECTION direction) override { sewingBackward = direction == SD_DIRECTION_BACKWARD; }
    void SetThreadPortionCalculation(unsigned int on, unsigned int off) override;
    int TaperingActive() const override { return 0; }
    int TaperingBeginActivate() override { return 0; }
    int TaperingBeginActive() const override { return 0; }
    int TaperingEndActivate() override { return 0; }
    int TaperingEndActivateEndOfRep(unsigned int) override { return 0; }
    int TaperingEndActive() const override { return 0; }
    void Lock() override {}
    void Unlock() override {}
    void copyTo(SDS_SewingIteratorTaperingDecorator* target) const override;
    void copyTo(SDS_SewingIteratorCommon* target) const override;
    void copyTo(SDS_SewingIteratorPatternSequence* target) const override;
    void copyTo(SDS_SewingIteratorPrefetchDecorator* target) const override;

    // Backward sewing turns the feed round.
    void handleSewingDirection(SD_STITCH_UM& stitch) const
    {
        // Turning twice cancels out: y = 300 becomes -300, then 300 again, so a fetch applies this
        // once.
        if (sewingBackward) stitch.y = -stitch.y;
    }
    void handleSewingDirection(ifcSDStitchXyz& stitch) const;

    bool getSewingBackward() const { return sewingBackward; }

private:
    bool sewingBackward = false;
};
