#pragma once
// Serves a normal pattern's stitch data for its current width and needle start:
// data without width-fixed (command 11) stitches as added, data with them as a
// cached SDC001 copy whose x positions already follow the width, the width-fixed
// stitches moved but not scaled.
#include "Seamio/Containers/SDC_StitchDataContainer.h"

class SDS_IfcPattern;

class SDS_StitchDataHandler {
public:
    // The command whose stitches keep their own needle movement.
    static constexpr SD_COMMAND kWidthFixed = 0xB;

    SDS_StitchDataHandler() = default;
    SDS_StitchDataHandler(const SDS_StitchDataHandler&) = delete;
    SDS_StitchDataHandler& operator=(const SDS_StitchDataHandler&) = delete;
    virtual ~SDS_StitchDataHandler() { cleanUpRelations(); }

    virtual SD_DYNAMIC_PROPERTIES GetDynamicProperties() const;
    // With the start x computed for the current settings.
    virtual SD_GEOMETRIC_PROPERTIES GetGeometricProperties() const;
    virtual RCPtr<SDC_StitchDataContainer> GetStitchData() const;
    virtual RCPtr<SDC_StitchDataContainer> GetStitchdata() const { return addedStitchData; }

    void Init(RCPtr<SDC_StitchDataContainer> data, SDS_IfcPattern* pattern, unsigned int widthBaseline);
    RCPtr<SDC_StitchDataContainer> getStitchData(int& start) const;

    SDS_IfcPattern* getItsSDS_IfcPattern() const { return itsSDS_IfcPattern; }
    void setItsSDS_IfcPattern(SDS_IfcPattern* pattern) { itsSDS_IfcPattern = pattern; }

private:
    void cleanUpRelations() { itsSDS_IfcPattern = nullptr; }
    // The width-adapted SDC001 copy; empty when the data cannot be rebuilt.
    RCPtr<SDC_StitchDataContainer> buildAdapted(int p, int r, int start, float d) const;

    mutable RCPtr<SDC_StitchDataContainer> adaptedStitchData;
    RCPtr<SDC_StitchDataContainer> addedStitchData;
    unsigned int widthBaseline = 0;
    SDS_IfcPattern* itsSDS_IfcPattern = nullptr;
};
