/*
 * A pure virtual face for reading a pattern's settings, sizes and stitch data and for telling
 * observers of changes, independent of the pattern's kind. The stitch data container query has a
 * default body that returns an empty pointer, so callers must test the result before use.
 */
#pragma once
// The library's own view of a pattern, used by its iterators, parts and sequences.
#include "Seamio/Containers/SDC_StitchDataContainer.h"
#include "Seamio/PatternModel/SDPatternRecords.h"

class ifcSDPatternCreate;
class ifcSDPatternObserver;

class SDS_IfcPattern {
public:
    virtual ~SDS_IfcPattern() = default;
    virtual void AttachInternalObserver(ifcSDPatternObserver* observer) = 0;
    virtual void DetachInternalObserver(ifcSDPatternObserver* observer) = 0;
    virtual int GetFabricSettings(SD_FABRIC fabric, SD_SETTING& settings, SD_SETTING& userSettings,
        SD_SEW_RECOMMENDATIONS& recommendations, SD_SCALE_SETTINGS& scale,
        SD_PATTERN_STATIC_PARAMETERS& parameters) const = 0;
    virtual unsigned int GetLength() const = 0;
    virtual int GetLengthBalance() const = 0;
    virtual int GetMachineSettingsAwareness() const = 0;
    virtual int GetMirrorLength() const = 0;
    virtual int GetMirrorWidth() const = 0;
    virtual int GetNeedleStartPos() const = 0;
    // Another face of the same object, not a new one: the normal pattern returns itself here.
    virtual ifcSDPatternCreate* GetPatternCreateIfc() = 0;
    virtual SD_STITCH_DATA GetStitchData() const = 0;
    // The container the pattern's stitches are walked from; empty for kinds that
    // have no single one.
    virtual RCPtr<SDC_StitchDataContainer> GetStitchDataContainer() const { return RCPtr<SDC_StitchDataContainer>(); }
    // The results come back through the six non-const references. The normal pattern hands the
    // call to its tapering helper with the caller's properties, not its own stored ones.
    virtual void GetTaperingSettings(SD_GEOMETRIC_PROPERTIES const& properties, SD_TAPERING_SHAPE_TYPE& beginShape,
        SD_TAPERING_SHAPE_TYPE& endShape, unsigned short& beginAngle, unsigned short& endAngle,
        unsigned int& beginLength, unsigned int& endLength) const = 0;
    virtual unsigned int GetWidth() const = 0;
    virtual int GetWidthBalance() const = 0;
    virtual unsigned int GetWidthBaseline() const = 0;
    // The status is a bit mask, so several changed properties can be told in one call.
    virtual void notifyPropertyStatusChanged(unsigned int status) = 0;
};
