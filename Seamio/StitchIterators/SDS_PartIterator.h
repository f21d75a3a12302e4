/*
 * Declares a walk whose place is plain numbers: partNumber indexes the copied part list from 1,
 * with 0 and the list size + 1 as the ends, and the repetition counters belong to that part.
 * Private helpers translate between number and record. The const getters work on the copies and on
 * a cached set of properties, so they do not call the pattern.
 */
#pragma once
// The part iterator of a part pattern: copies of its part records and stitch-data
// pointers, the current part and repetition, steps in both directions, the
// programming mode and the properties of the pattern or of its selected part. A
// dynamic iterator (mode 0x01) follows the pattern and re-reads it at Refresh;
// a static one is a snapshot.
#include "Seamio/Interfaces/ifcSDPatternObserver.h"
#include "Seamio/PatternModel/SDS_PartPatternHelper.h"

class OMOSMutex;
class SDS_PartPattern;

class SDS_PartIterator : public ifcSDPatternObserver, public SDS_IfcPartIterator {
public:
    // The part number GetPartData reads as the current part.
    static constexpr unsigned int kCurrentPart = 0xFFFFFFFFu;
    // For this pattern type updateProperties computes the selected part alone.
    static constexpr unsigned short kFourDirection = 22;

    SDS_PartIterator(SDS_PartPattern* pattern, RCPtr<SharedMutex> sharedMutex, unsigned int widthAdjustType,
        unsigned int flags);
    explicit SDS_PartIterator(SDS_PartIterator const* source);
    ~SDS_PartIterator() override;
    // Not copyable by value: the object owns its list entries and its mutex, and a linked pattern
    // knows it by address as an observer.
    SDS_PartIterator(const SDS_PartIterator&) = delete;
    SDS_PartIterator& operator=(const SDS_PartIterator&) = delete;

    void NotifyDelete() override;
    void NotifyPropertyStatusChanged(unsigned int status) override;

    void CalculateProperties(SDS_PatternProperties* out, int offset, Fraction widthScale, Fraction lengthScale,
        int noAdjust) override;
    SDS_IfcPartIterator* Clone() const override { return new SDS_PartIterator(this); }
    void First(SD_DIRECTION direction) override;
    int GetNeedleStartPosition(SD_DIRECTION direction) const override;
    unsigned int GetNumberOfParts() const override;
    unsigned int GetNumberOfRepetitions(unsigned int part) const override;
    int GetPartAndStitchData(unsigned int part, SD_PART_DATA& data, RCPtr<SDC_StitchDataContainer>& stitches) const override;
    int GetPartData(unsigned int part, SD_PART_DATA& data) const override;
    unsigned int GetPartNr() const override { return static_cast<unsigned int>(partNumber); }
    int GetProgramming() const override { return programming; }
    void GetRawProperties(SDS_PatternProperties& out) const override;
    int GetStitchData(unsigned int part, RCPtr<SDC_StitchDataContainer>& stitches) const override;
    void GoTo(SDS_IfcPartIterator* other) override;
    int IsDone(SD_DIRECTION direction) const override;
    int IsFirst(SD_DIRECTION direction) const override;
    void Next(SD_DIRECTION direction) override;
    void Refresh() override;
    void SetNumberOfRepetitions(unsigned int part, unsigned int count) override;
    void SetProgramming(int on) override;
    // Sets a request that Next acts on in a programmable part during programming; the walk does
    // not move here.
    void StepToNextPart(SD_DIRECTION) override { stepRequest = 1; }
    virtual void nextPart(SD_DIRECTION direction);
    // Leaves the current part whatever its repetitions (a part without stitches).
    void SkipPart(SD_DIRECTION direction);

    unsigned int getRepetitionInPart() const { return repetitionInPart; }
    int getSelectedPart() const { return selectedPart; }
    SDS_PartPattern* getItsSDS_PartPattern() const { return itsSDS_PartPattern; }
    const SDS_PartDataList& getPartDataList() const { return partDataList; }

private:
    bool backward(SD_DIRECTION d) const { return d == SD_DIRECTION_BACKWARD; }
    int partCount() const { return static_cast<int>(partDataList.size()); }
    // Null for both ends of the walk as well as for an empty list, so callers test the result
    // instead of the number.
    const SD_PART_DATA* record(int number) const
    {
        return number >= 1 && number <= partCount() ? partDataList[static_cast<std::size_t>(number - 1)] : nullptr;
    }
    static bool programmable(const SD_PART_DATA& p) { return p.notRepeatable == 0 && p.associatedPart == -1; }
    bool currentProgrammable() const
    {
        const SD_PART_DATA* p = record(partNumber);
        return p && programmable(*p);
    }
    unsigned int storedCount(int number) const;
    void setUpRepetitions(SD_DIRECTION direction);
    bool repetitionsDone(SD_DIRECTION direction) const;
    void afterPartStep(SD_DIRECTION direction);
    void updatePropertiesFor(int number) const;
    void updateProperties() const;
    void clearOldPartData();
    void clearOldStitchData();

    // Owned through raw pointers: clearOldPartData deletes the records, so pointers taken from
    // getPartDataList end with the next rebuild.
    SDS_PartDataList partDataList;
    SDS_StitchDataList stitchDataList;
    unsigned int stepRequest = 1;
    int programming = 0;
    // Counts from 1 within the part and goes up in both directions, unlike repetitionCounter.
    unsigned int repetitionInPart = 1;
    unsigned int flags = 0;
    unsigned short sdType = 0;
    mutable bool propertiesStale = true;
    // Starts with its bits set so that the first Refresh reads the pattern.
    unsigned int pendingStatus = 0xFFFFFFFFu;
    // 0 means no selection; otherwise First goes to this part and the computed properties describe
    // it.
    int selectedPart = 0;
    // Created when mode bit 0x01 is set, null otherwise; taken after the shared mutex and locked
    // again in nested calls.
    OMOSMutex* ownMutex = nullptr;
    RCPtr<SharedMutex> sharedMutex;
    unsigned int widthAdjustType = 0;
    int partNumber = 0;
    int repetitionCounter = 0;
    int numberOfRepetitions = 0;
    SDS_PartPattern* itsSDS_PartPattern = nullptr;
    SDS_PartPatternHelper itsSDS_PartPatternHelper;
    mutable SDS_PatternProperties itsSDS_PatternProperties;
};
