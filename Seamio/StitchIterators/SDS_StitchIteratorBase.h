#pragma once
// The defaults every stitch-iterator kind keeps where it has nothing better: no
// programming face, no kerning face, no lock, and copyTo refused.
#include "Seamio/StitchIterators/SDS_IfcStitchIterator.h"

class SDS_StitchIteratorBase : public SDS_IfcStitchIterator {
public:
    ifcSDProgrammableIterator* GetProgrammableIteratorIfc() override { return nullptr; }
    SDS_IfcKerningIterator* GetSDS_IfcKerningIterator() override { return nullptr; }
    void Lock() override {}
    void Unlock() override {}
    void copyTo(SDS_StitchIteratorPatternSequence* target) const override;
    void copyTo(SDS_StitchIteratorNormalPattern* target) const override;
    void copyTo(SDS_StitchIteratorPartPattern* target) const override;
    void copyTo(SDS_StitchIteratorCommand* target) const override;
    // FastNextStitch, then the end test.
    int NextStitch(SD_DIRECTION direction) override
    {
        return FastNextStitch(direction) && !IsDone(direction) ? 1 : 0;
    }
};
