#pragma once
// The work set of a pattern sequence: a root of SD type 4 with the sequence's own
// length and width step ranges.
#include "Seamio/PatternModel/SDS_PatternWorkSet.h"

class SDS_PatternSequenceWorkSet : public SDS_PatternWorkSet {
public:
    SDS_PatternSequenceWorkSet(unsigned int id, SDS_PatternWorkSet const* parent);
    SDS_PatternSequenceWorkSet(SDS_PatternSequenceWorkSet const* source, SDS_PatternWorkSet const* parent)
        : SDS_PatternWorkSet(source, parent)
    {
    }
    SDS_PatternWorkSet* Clone(SDS_PatternWorkSet* parent) override { return new SDS_PatternSequenceWorkSet(this, parent); }
};
