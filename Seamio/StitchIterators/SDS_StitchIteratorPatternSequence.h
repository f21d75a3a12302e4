#pragma once
// The stitches of a whole pattern sequence as one list with one running index:
// a sewing iterator over the sequence (owned) is driven item by item, and the
// jump stitch it reports between two items is served as a stitch of its own,
// before the first stitch reached in the new item, in either direction.
#include "Seamio/PatternModel/SDS_IfcSewingIterator.h"
#include "Seamio/StitchIterators/RunTimeMonitor.h"
#include "Seamio/StitchIterators/SDS_StitchIteratorBase.h"

class SDS_StitchIteratorPatternSequence : public SDS_StitchIteratorBase {
public:
    // Owns sewing from here on.
    explicit SDS_StitchIteratorPatternSequence(SDS_IfcSewingIterator const* sewing);
    explicit SDS_StitchIteratorPatternSequence(SDS_StitchIteratorPatternSequence const* src);
    ~SDS_StitchIteratorPatternSequence() override;
    SDS_StitchIteratorPatternSequence(const SDS_StitchIteratorPatternSequence&) = delete;
    SDS_StitchIteratorPatternSequence& operator=(const SDS_StitchIteratorPatternSequence&) = delete;

    SD_DYNAMIC_PROPERTIES GetDynamicProperties() const override;
    SD_GEOMETRIC_PROPERTIES GetGeometricProperties() const override;
    void First(SD_DIRECTION direction) override;
    void GetCurrentStitch(ifcSDStitchXyz& stitch) const override;
    void GetCurrentStitch(SD_STITCH_UM& stitch) const override;
    unsigned int GetCurrentStitchIndex() const override;
    Coordinate3D_T<int> GetCurrentStitchPosition() const override;
    ifcSDProgrammableIterator* GetProgrammableIteratorIfc() override;
    int GetScaleCenter() const override;
    unsigned int GoToStitch(unsigned int index) override;
    unsigned int GoToStitch(ifcSDStitchIterator* other) override;
    int IsDone(SD_DIRECTION direction) const override;
    int IsFirstStitch(SD_DIRECTION direction) const override;
    void NeedleIsPositioned() override;
    int NextStitch(SD_DIRECTION direction) override { return FastNextStitch(direction) && !IsDone(direction) ? 1 : 0; }
    void Refresh() override;
    void SetAutoRefreshMode(unsigned int options) override;
    void SetLengthBalanceMode(SD_BALANCE_MODE mode) override;
    void SetWidthBalanceMode(SD_BALANCE_MODE mode) override;
    SDS_IfcStitchIterator* Clone() const override { return new SDS_StitchIteratorPatternSequence(this); }
    bool FastNextStitch(SD_DIRECTION direction) override;
    SD_GEOMETRIC_PROPERTIES GetGeometricProperties(int& offset) const override;
    using SDS_StitchIteratorBase::copyTo;
    void copyTo(SDS_StitchIteratorPatternSequence* target) const override;

    SDS_IfcSewingIterator* getItsSDS_IfcSewingIterator() const { return itsSDS_IfcSewingIterator; }
    int getJumpOffset() const { return jumpOffset; }

    static RTMId s_rtmClass;

private:
    // 0 on the sewing iterator's stitch; 1 or -1 on the jump stitch before it,
    // entered forward or backward.
    int jumpOffset = 0;
    SDS_IfcSewingIterator* itsSDS_IfcSewingIterator = nullptr;
};
