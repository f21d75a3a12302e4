#pragma once
// Makes normal designs: empty, from the stitches of one tapering pattern, as
// the normal copy of a pattern design, and as an appliqué design on a shape
// (placement line, attachment stitches and a cover pattern repeated along the
// line). Each stitch list becomes one chunk in the S001 form and one colour
// block with a thread of one colour.
#include <deque>
#include <list>

#include "Seamio/DesignElements/SDE_Factory.h"
#include "Seamio/DesignElements/SDE_StitchBlock.h"
#include "Seamio/Interfaces/SDDesignSetting.h"
#include "Seamio/Interfaces/ifcSDNormalDesignFactory.h"

class SDE_NormalDesign;

class SDE_NormalDesignFactory : public ifcSDNormalDesignFactory, public SDE_Factory {
public:
    using StitchList = std::deque<SD_STITCH_UM>;
    // Length of the tie-in and tie-off stitches.
    static constexpr int kFixLength = 500;
    // The most repetitions a pattern is sewn with, and the most cover windows.
    static constexpr unsigned int kMaxRepetitions = 65535;

    SDE_NormalDesignFactory() = default;
    ~SDE_NormalDesignFactory() override = default;

    ifcSDDesignCreate* Create() override;
    ifcSDDesignCreate* Create(ifcSDPattern const* pattern) override;
    // The normal copy of a pattern design; null for any other design.
    ifcSDDesignCreate* Create(ifcSDDesign const* design) override;
    // An appliqué design on a copy of the shape: its blocks are the placement
    // line (with the flag), the attachment (kinds 0 to 2) and the cover pattern.
    ifcSDDesignCreate* Create(ifcSDEmbroideryShape const* shape, AffineTransform const& shapeTransform,
        ifcSDPattern const* pattern, AffineTransform const& patternTransform, bool placementLine,
        SD_APPLIQUE_ATTACHEMENT_TYPE const& attachment) override;

    virtual SDE_NormalDesign* create(ifcSDPattern const* pattern);
    // One colour block with the chunk, at the offset or centred on the origin.
    virtual bool insertColourBlockWithStitchData(SD_STITCH_DATA data, SDE_NormalDesign* design, Coordinate_T<int>* offset);

    // Four fix stitches of 500 µm along the first real move in front, four
    // along the last behind.
    void insertFixFirstAndLastIfNeeded(StitchList& stitches) const;
    // Appends the pattern's stitches as the installed image generator makes them.
    bool getStitchesFromPattern(ifcSDPattern const* pattern, StitchList& stitches) const;
    // The pattern's stitches laid into each window in turn.
    void getStitchesFromWindows(ifcSDPattern const* pattern, AffineTransform const& transform,
        std::list<Window_T<float>> const& windows, StitchList& stitches);

private:
    // Scratch space of getStitchesFromWindows.
    SDE_StitchBlock<StitchList> m_stitchBlock;
};
