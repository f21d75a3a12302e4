#pragma once
// The one stitch of a FIX, STOP or CUT item of a sequence: no movement, the
// item's stitch command. Index 1 on it, 2 after stepping forward past it, 0 after
// stepping backward.
#include "Seamio/StitchIterators/RunTimeMonitor.h"
#include "Seamio/StitchIterators/SDS_StitchIteratorBase.h"

// The stitch commands that going to a stitch index does not count.
bool IsACommandToSkipInGoTo(SD_COMMAND command);

class SDS_StitchIteratorCommand : public SDS_StitchIteratorBase {
public:
    explicit SDS_StitchIteratorCommand(SD_CMD_PATTERN kind);
    explicit SDS_StitchIteratorCommand(SDS_StitchIteratorCommand const* source);

    SD_DYNAMIC_PROPERTIES GetDynamicProperties() const override;
    SD_GEOMETRIC_PROPERTIES GetGeometricProperties() const override { return {}; }
    SD_GEOMETRIC_PROPERTIES GetGeometricProperties(int& offset) const override
    {
        offset = 0;
        return {};
    }
    void First(SD_DIRECTION) override { stitchIndex = 1; }
    void GetCurrentStitch(ifcSDStitchXyz& stitch) const override;
    void GetCurrentStitch(SD_STITCH_UM& stitch) const override;
    unsigned int GetCurrentStitchIndex() const override { return stitchIndex; }
    Coordinate3D_T<int> GetCurrentStitchPosition() const override { return {}; }
    int GetScaleCenter() const override { return 0; }
    unsigned int GoToStitch(unsigned int) override
    {
        stitchIndex = 1;
        return 1;
    }
    unsigned int GoToStitch(ifcSDStitchIterator* other) override
    {
        return other ? GoToStitch(other->GetCurrentStitchIndex()) : 0;
    }
    int IsDone(SD_DIRECTION) const override { return stitchIndex != 1 ? 1 : 0; }
    int IsFirstStitch(SD_DIRECTION) const override { return stitchIndex == 1 ? 1 : 0; }
    bool FastNextStitch(SD_DIRECTION direction) override;
    void NeedleIsPositioned() override {}
    void Refresh() override {}
    void SetAutoRefreshMode(unsigned int) override {}
    void SetLengthBalanceMode(SD_BALANCE_MODE) override {}
    void SetWidthBalanceMode(SD_BALANCE_MODE) override {}
    SDS_IfcStitchIterator* Clone() const override { return new SDS_StitchIteratorCommand(this); }
    using SDS_StitchIteratorBase::copyTo;
    void copyTo(SDS_StitchIteratorCommand* target) const override
    {
        if (target) target->stitchIndex = stitchIndex;
    }

    SD_CMD_PATTERN getCommandKind() const { return commandKind; }
    // Stop 2, fix 1, anything else a cut (4).
    SD_COMMAND stitchCommand() const;

    static RTMId s_rtmClass;

private:
    SD_CMD_PATTERN commandKind = SD_CMD_FIX;
    unsigned int stitchIndex = 1;
};
