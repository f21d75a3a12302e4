#pragma once
// The defaults every stitch-iterator kind keeps where it has nothing better: no
// programming face, no kerning face, no lock, and copyTo refused.
#include "Seamio/StitchIterators/SDS_IfcStitchIterator.h"

// The x that stays when the width is scaled: start x plus the minimum needle x
// (type 1), the maximum (type 2) or their middle, the sides swapped when mirrored.
int SDS_ScaleCenterOf(SD_GEOMETRIC_PROPERTIES const& g, unsigned int widthAdjustType, bool mirrorWidth);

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
