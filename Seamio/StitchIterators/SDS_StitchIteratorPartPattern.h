/*
 * Declares an iterator that is at once a stitch walker, an observer of its pattern and a view for
 * programming the parts, all working on the same part iterator. That iterator and the SDS_Part
 * objects belong to the class, while the pattern and the current stitch iterator are only pointed
 * to. The state of a walk is the current part, stitchIndexBase, partOrigin and
 * onNeedleStartStitch, which have to agree with each other and which copyTo hands over as a set.
 * Const getters may still recalculate the properties when propertiesStale is set.
 */
#pragma once
// Walks the stitches of a part pattern: the parts in the order its part iterator
// visits parts and repetitions, each repetition one pass of that part's own
// stitch iterator, placed where the previous one ended, with a needle start
// stitch where a part starts at its own position. Scaling is done by the parts;
// mirroring and balance here. It is also the pattern's programming view.
#include <map>

#include "Seamio/Interfaces/ifcSDPatternObserver.h"
#include "Seamio/Interfaces/ifcSDProgrammableIterator.h"
#include "Seamio/Interfaces/ifcSDStitchXyz.h"
#include "Seamio/PatternModel/SDS_BalanceFilters.h"
#include "Seamio/PatternModel/SDS_IfcPattern.h"
#include "Seamio/PatternModel/SDS_PartPatternWorkSet.h"
#include "Seamio/StitchIterators/RunTimeMonitor.h"
#include "Seamio/StitchIterators/SDS_Part.h"
#include "Seamio/StitchIterators/SDS_StitchIteratorBase.h"

class OMOSMutex;

class SDS_StitchIteratorPartPattern : public ifcSDProgrammableIterator, public ifcSDPatternObserver,
                                      public SDS_StitchIteratorBase {
public:
    // Owns parts from here on.
    SDS_StitchIteratorPartPattern(SDS_IfcPattern* pattern, SDS_IfcPartIterator* parts, RCPtr<SharedMutex> mutex,
        unsigned int widthAdjustType, unsigned int flags);
    // Used by Clone. The ordinary copy is deleted, since a member by member copy would have two
    // objects deleting the same parts.
    explicit SDS_StitchIteratorPartPattern(SDS_StitchIteratorPartPattern const* source);
    ~SDS_StitchIteratorPartPattern() override;
    SDS_StitchIteratorPartPattern(const SDS_StitchIteratorPartPattern&) = delete;
    SDS_StitchIteratorPartPattern& operator=(const SDS_StitchIteratorPartPattern&) = delete;

    // Programming view
    unsigned int GetNumberOfParts() const override;
    unsigned int GetNumberOfRepetitions(unsigned int part) const override;
    int GetPartArrow() const override;
    unsigned int GetPartNr() const override;
    int GetProgrammingMode() const override;
    int IsFirstStitchInPart(SD_DIRECTION direction) const override;
    int IsPartProgrammable(unsigned int part) const override;
    void NextPart(SD_DIRECTION direction) override;
    void SetNumberOfRepetitions(unsigned int part, unsigned int count) override;
    int SetProgrammingMode(int on) override;

    // Observer
    void NotifyDelete() override;
    void NotifyPropertyStatusChanged(unsigned int status) override;

    // Stitch iterator
    SDS_IfcStitchIterator* Clone() const override { return new SDS_StitchIteratorPartPattern(this); }
    bool FastNextStitch(SD_DIRECTION direction) override;
    void First(SD_DIRECTION direction) override;
    void GetCurrentStitch(ifcSDStitchXyz& stitch) const override;
    void GetCurrentStitch(SD_STITCH_UM& stitch) const override;
    unsigned int GetCurrentStitchIndex() const override;
    Coordinate3D_T<int> GetCurrentStitchPosition() const override;
    SD_DYNAMIC_PROPERTIES GetDynamicProperties() const override;
    SD_GEOMETRIC_PROPERTIES GetGeometricProperties() const override;
    SD_GEOMETRIC_PROPERTIES GetGeometricProperties(int& offset) const override;
    ifcSDProgrammableIterator* GetProgrammableIteratorIfc() override { return this; }
    int GetScaleCenter() const override;
    unsigned int GoToStitch(unsigned int index) override;
    unsigned int GoToStitch(ifcSDStitchIterator* other) override;
    int IsDone(SD_DIRECTION direction) const override;
    int IsFirstStitch(SD_DIRECTION direction) const override;
    void Lock() override;
    void NeedleIsPositioned() override;
    int NextStitch(SD_DIRECTION direction) override;
    void Refresh() override;
    void SetAutoRefreshMode(unsigned int mode) override;
    void SetLengthBalanceMode(SD_BALANCE_MODE mode) override { itsSDS_LengthBalanceFilter.SetMode(mode); }
    void SetWidthBalanceMode(SD_BALANCE_MODE mode) override { itsSDS_WidthBalanceFilter.SetMode(mode); }
    void Unlock() override;
    using SDS_StitchIteratorBase::copyTo;
    void copyTo(SDS_StitchIteratorPartPattern* target) const override;

    SDS_IfcPartIterator* getItsSDS_IfcPartIterator() const { return itsSDS_IfcPartIterator; }
    SDS_Part* getItsSDS_Part(unsigned int number) const;
    std::size_t partCount() const { return itsSDS_Part.size(); }
    // Scaled but not mirrored, unlike GetCurrentStitchPosition, which turns x and z when
    // mirrorWidth is set.
    Coordinate3D_T<int> getPartOrigin() const { return partOrigin; }
    Fraction getWidthScale() const { return widthScale; }
    bool isOnNeedleStartStitch() const { return onNeedleStartStitch != 0; }

    static RTMId s_rtmClass;

private:
    void updateParts();
    void deleteParts();
    void createNewStitchIterator();
    // Only clears the pointer, because the iterator belongs to its SDS_Part and serves that part's
    // next repetition too.
    void deleteOldStitchIterator() { itsSDS_IfcStitchIterator = nullptr; }
    // Enters the part the part iterator stands on, skipping parts without stitches.
    bool enterPart(SD_DIRECTION direction);
    void stepFilters(SD_DIRECTION direction);
    // isDone and fastNext take no lock themselves; the public methods lock ownMutex and then call
    // them.
    bool isDone(SD_DIRECTION direction) const;
    bool fastNext(SD_DIRECTION direction);
    void computeScales(Fraction& width, Fraction& length) const;
    void rescaleOrigin(Fraction const& oldWidth, Fraction const& oldLength);
    void updateWidthSafety();
    void updateProperties() const;
    bool mirroredStitch() const { return (mirrorWidth != 0) != (mirrorLength != 0); }

    // While this is 1, the stitch iterator already stands in the part being entered, but its
    // stitch isn't reported until the next step.
    int onNeedleStartStitch = 0;
    mutable int propertiesStale = 1;
    // Stitches before the current pass, needle start stitches included: index 3 in a pass with
    // base 20 is stitch 23 of the pattern.
    int stitchIndexBase = 0;
    Coordinate3D_T<int> partOrigin;
    int mirrorLength = 0;
    int mirrorWidth = 0;
    // Bit 0x01 follows the pattern as observer with an own mutex, 0x02 uses the length balance
    // filter and 0x04 the width balance filter. The value also goes to each SDS_Part.
    unsigned int flags = 0;
    int needleStartPosition = 0;
    // Its bits let pattern changes take effect in NotifyPropertyStatusChanged instead of waiting
    // for Refresh. By default all of them are set.
    unsigned int autoRefreshMode = 0xFFFFFFFFu;
    // Status bits not yet applied. It starts full so that the first Refresh reads everything from
    // the pattern.
    unsigned int pendingStatus = 0xFFFFFFFFu;
    Fraction lengthScale {1, 1};
    Fraction widthScale {1, 1};
    ifcSDStitchXyz needleStartStitch;
    OMOSMutex* ownMutex = nullptr;
    RCPtr<SharedMutex> sharedMutex;
    unsigned int widthAdjustType = 0;
    int widthSafetyActive = 0;
    SDS_IfcPartIterator* itsSDS_IfcPartIterator = nullptr;
    // Null after NotifyDelete, and without flag 0x01 as soon as the constructor is through.
    SDS_IfcPattern* itsSDS_IfcPattern = nullptr;
    // Points into the SDS_Part of the current part, or is null when that part has no entry or the
    // parts have run out.
    SDS_IfcStitchIterator* itsSDS_IfcStitchIterator = nullptr;
    mutable SDS_LengthBalanceFilter itsSDS_LengthBalanceFilter;
    // Keyed by part number from 1, with gaps for parts without stitch data. deleteParts deletes
    // the objects.
    std::map<unsigned int, SDS_Part*> itsSDS_Part;
    SDS_PatternProperties* itsSDS_PatternProperties = nullptr;
    mutable SDS_WidthBalanceFilter itsSDS_WidthBalanceFilter;
};
