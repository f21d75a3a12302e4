#pragma once
// Helpers of the pattern-kind tests: part stitch data from bytes and an observer
// that records the status masks it is told.
#include <vector>

#include "Seamio/Interfaces/ifcSDPatternObserver.h"
#include "Seamio/PatternModel/SDS_PartPatternWorkSet.h"
#include "StitchDataTestSupport.h"

class StatusRecorder : public ifcSDPatternObserver {
public:
    void NotifyDelete() override {}
    void NotifyPropertyStatusChanged(unsigned int s) override { seen.push_back(s); }
    std::vector<unsigned int> seen;
};

// SDC001 stitch data of 100 um units.
inline SD_PART_STITCH_DATA PartStitches(const std::vector<unsigned char>& bytes)
{
    SD_PART_STITCH_DATA d;
    d.stitchData = MakeStitchData(SD_STITCH_DATA_SDC001, bytes);
    return d;
}
