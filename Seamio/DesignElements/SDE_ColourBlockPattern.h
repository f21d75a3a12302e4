#pragma once
// The one colour block of a pattern design. Its stitches come from the design's
// pattern: generated when first asked for after a change, encoded in whole
// micrometres and kept until the pattern changes again. It takes no stitch data
// from outside, and its properties come from the pattern's geometry.
#include "Seamio/DesignElements/SDE_ColourBlockBase.h"

class SDE_PatternDesign;
class ifcSDPattern;

class SDE_ColourBlockPattern : public SDE_ColourBlockBase {
public:
    SDE_ColourBlockPattern(SDE_PatternDesign* design, RCPtr<SharedMutex> mutex);
    ~SDE_ColourBlockPattern() override;

    unsigned int AddStitchData(SD_STITCH_DATA, SD_STITCH_DATA_TYPE) override { return 0; }
    // Type 0 only: the generated stitches.
    SD_STITCH_DATA GetStitchdata(SD_STITCH_DATA_TYPE type) override;
    // The design's transform and the offset apply when the stitches are read.
    void ApplyTransform(AffineTransform const&) override {}
    SDE_StitchIteratorColourBlock* CreateStitchIterator() override;
    RCPtr<SDC_StitchDataContainer> GetStitchData(SD_STITCH_DATA_TYPE type) override;
    bool IsPatternColourBlock() override { return true; }
    // Generates the stitches first when they no longer match the pattern.
    RCPtr<SDC_StitchDataContainer> getPresentStitchData() override;
    void updateProperties() override;

    using SDE_ColourBlockBase::Copy;
    // The base copy; current stitches go along, otherwise the target generates its own.
    virtual void Copy(SDE_ColourBlockPattern* target);
    virtual unsigned int SetStitchData(RCPtr<SDC_StitchDataContainer>&, SD_STITCH_DATA_TYPE) { return 0; }

    // The pattern changed: the stitches are generated again when next asked for.
    void PatternUpdated();
    void generateStitchDataFromPattern();
    ifcSDPattern* getItsIfcSDPattern() const;
    SDE_PatternDesign* getItsSDE_PatternDesign() const { return itsSDE_PatternDesign; }
    void setItsSDE_PatternDesign(SDE_PatternDesign* design) { itsSDE_PatternDesign = design; }
    void cleanUpRelations() { itsSDE_PatternDesign = nullptr; }
    bool IsStitchDataOutdated() const { return m_stitchDataOutdated; }

private:
    bool m_stitchDataOutdated = true;
    RCPtr<SDC_StitchDataContainer> m_patternStitchData;
    // The owning design; not owned.
    SDE_PatternDesign* itsSDE_PatternDesign = nullptr;
};
