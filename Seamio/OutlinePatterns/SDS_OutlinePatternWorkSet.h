#pragma once
// An outline pattern's work set: the pattern's settings plus, optionally, its own
// outline data; without its own it reads its base's.
#include "Seamio/OutlinePatterns/SDC_OutlineDataContainer.h"
#include "Seamio/PatternModel/SDS_PatternWorkSet.h"

class SDS_OutlinePatternWorkSet : public SDS_PatternWorkSet {
public:
    SDS_OutlinePatternWorkSet(unsigned int id, SDS_PatternWorkSet const* parent) : SDS_PatternWorkSet(id, parent) {}
    // Holds a deep copy of the outline data the source holds itself.
    SDS_OutlinePatternWorkSet(SDS_OutlinePatternWorkSet const* source, SDS_PatternWorkSet const* parent);
    ~SDS_OutlinePatternWorkSet() override;
    SDS_PatternWorkSet* Clone(SDS_PatternWorkSet* parent) override { return new SDS_OutlinePatternWorkSet(this, parent); }

    // Takes the container over, deleting the one held so far.
    void SetOutlineData(SDC_OutlineDataContainer* container);
    // The nearest holder's outline data (its id to holder); null when none holds any.
    SDC_OutlineDataContainer* GetOutlineData(unsigned int* holder = nullptr) const;

    SDC_OutlineDataContainer* getItsSDC_OutlineDataContainer() const { return itsSDC_OutlineDataContainer; }
    void setItsSDC_OutlineDataContainer(SDC_OutlineDataContainer* c) { itsSDC_OutlineDataContainer = c; }
    void cleanUpRelations() { itsSDC_OutlineDataContainer = nullptr; }

private:
    SDC_OutlineDataContainer* itsSDC_OutlineDataContainer = nullptr;
};
