#pragma once
// A part pattern's work set: its part records and stitch-data containers, held
// here or read through the base work set until something is added here.
#include <vector>

#include "Seamio/Containers/SDC_StitchDataContainer.h"
#include "Seamio/PatternModel/SDS_PatternWorkSet.h"
#include "Seamio/Services/Fraction.h"

class SDS_PatternProperties;

struct SD_PART_DATA {
    unsigned int stitchDataNumber = 0;
    int startPositionX = 0;
    unsigned int scaleXDisabled = 0;
    unsigned int scaleYDisabled = 0;
    unsigned int numberOfRepetitions = 0;
    unsigned int notRepeatable = 0;
    int associatedPart = -1;
    unsigned char positionAndDirection = 0;
    bool operator==(const SD_PART_DATA&) const = default;
};

struct SD_PART_STITCH_DATA {
    unsigned int stitchDataNumber = 0;
    SD_STITCH_DATA stitchData;
};

// Arrow bits of a part: two left/right pairs.
constexpr unsigned char SD_ARROW_LEFT_1 = 0x04;
constexpr unsigned char SD_ARROW_RIGHT_1 = 0x08;
constexpr unsigned char SD_ARROW_LEFT_2 = 0x40;
constexpr unsigned char SD_ARROW_RIGHT_2 = 0x80;

using SDS_PartDataList = std::vector<SD_PART_DATA*>;
using SDS_StitchDataList = std::vector<RCPtr<SDC_StitchDataContainer>*>;

// The part iterator's face, implemented by the sewing iterators' part iterator.
class SDS_IfcPartIterator {
public:
    virtual ~SDS_IfcPartIterator() = default;
    virtual void CalculateProperties(SDS_PatternProperties* properties, int x, Fraction fx, Fraction fy, int mode) = 0;
    virtual SDS_IfcPartIterator* Clone() const = 0;
    virtual void First(SD_DIRECTION direction) = 0;
    virtual int GetNeedleStartPosition(SD_DIRECTION direction) const = 0;
    virtual unsigned int GetNumberOfParts() const = 0;
    virtual unsigned int GetNumberOfRepetitions(unsigned int part) const = 0;
    virtual int GetPartAndStitchData(unsigned int part, SD_PART_DATA& data,
        RCPtr<SDC_StitchDataContainer>& container) const = 0;
    virtual int GetPartData(unsigned int part, SD_PART_DATA& data) const = 0;
    virtual unsigned int GetPartNr() const = 0;
    virtual int GetProgramming() const = 0;
    virtual void GetRawProperties(SDS_PatternProperties& properties) const = 0;
    virtual int GetStitchData(unsigned int number, RCPtr<SDC_StitchDataContainer>& container) const = 0;
    virtual void GoTo(SDS_IfcPartIterator* other) = 0;
    virtual int IsDone(SD_DIRECTION direction) const = 0;
    virtual int IsFirst(SD_DIRECTION direction) const = 0;
    virtual void Next(SD_DIRECTION direction) = 0;
    virtual void Refresh() = 0;
    virtual void SetNumberOfRepetitions(unsigned int part, unsigned int count) = 0;
    virtual void SetProgramming(int programming) = 0;
    virtual void StepToNextPart(SD_DIRECTION direction) = 0;
};

class SDS_PartPatternWorkSet : public SDS_PatternWorkSet {
public:
    // A root (null base) owns its empty lists; any other reads through.
    SDS_PartPatternWorkSet(unsigned int id, SDS_PatternWorkSet const* base);
    // Copies the lists the source owns; containers are cloned, never shared.
    SDS_PartPatternWorkSet(SDS_PartPatternWorkSet const* source, SDS_PatternWorkSet const* base);
    ~SDS_PartPatternWorkSet() override;
    SDS_PatternWorkSet* Clone(SDS_PatternWorkSet* base) override { return new SDS_PartPatternWorkSet(this, base); }

    // The nearest owner's list (its id to owner when given); null when none owns one.
    const SDS_PartDataList* GetPartData(unsigned int* owner = nullptr) const;
    const SDS_StitchDataList* GetStitchData(unsigned int* owner = nullptr) const;
    SDS_PartDataList* GetPartDataForChange(unsigned int* owner = nullptr);
    // The first addition starts a list of this work set's own.
    void AddPartData(SD_PART_DATA* part);
    void AddStitchData(RCPtr<SDC_StitchDataContainer>* container);
    bool ownsPartData() const { return m_ownsPartData; }
    bool ownsStitchData() const { return m_ownsStitchData; }

private:
    const SDS_PartPatternWorkSet* base() const
    {
        return dynamic_cast<const SDS_PartPatternWorkSet*>(getItsSDS_PatternWorkSet());
    }

    SDS_PartDataList m_partDataList;
    bool m_ownsPartData = false;
    SDS_StitchDataList m_stitchDataList;
    bool m_ownsStitchData = false;
};
