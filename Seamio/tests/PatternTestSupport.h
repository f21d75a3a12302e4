#pragma once
// Helpers of the pattern-kind tests: part stitch data from bytes and an observer
// that records the status masks it is told.
#include <string>
#include <vector>

#include "Seamio/Interfaces/ifcSDPatternObserver.h"
#include "Seamio/OutlinePatterns/LogError.h"
#include "Seamio/PatternModel/SDS_PartPatternWorkSet.h"
#include "StitchDataTestSupport.h"

class StatusRecorder : public ifcSDPatternObserver {
public:
    void NotifyDelete() override {}
    void NotifyPropertyStatusChanged(unsigned int s) override { seen.push_back(s); }
    std::vector<unsigned int> seen;
};

// An error log that keeps every report as "file:line:text".
class RecordingErrorLog : public ifcErrorLog {
public:
    int Log(const char* file, int line, const char* message) override
    {
        lines.push_back(std::string(file) + ":" + std::to_string(line) + ":" + message);
        return 1;
    }
    std::vector<std::string> lines;
};

// SDC001 stitch data of 100 um units.
inline SD_PART_STITCH_DATA PartStitches(const std::vector<unsigned char>& bytes)
{
    SD_PART_STITCH_DATA d;
    d.stitchData = MakeStitchData(SD_STITCH_DATA_SDC001, bytes);
    return d;
}
