#pragma once
// Helpers of the pattern-kind tests: part stitch data from bytes, an observer that
// records the status masks it is told, a bare part pattern and part records.
#include <string>
#include <vector>

#include "Seamio/Interfaces/ifcSDPatternObserver.h"
#include "Seamio/Framework/LogError.h"
#include "Seamio/PatternModel/SDS_PartPattern.h"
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

// A part pattern of its own root work set, without faces or sewing iterators.
class TestPartPattern : public SDS_PartPattern {
public:
    TestPartPattern()
    {
        auto* base = new SDS_PartPatternWorkSet(0u, nullptr);
        addItsSDS_PatternWorkSet(0, base);
        setItsCurrentWorkSet(base);
    }
    explicit TestPartPattern(const TestPartPattern* source) : SDS_PartPattern(source) {}
    ifcSDPatternCreate* GetPatternCreateIfc() override { return nullptr; }
    ifcSD4DirPattern* Get4DirPatternIfc() override { return nullptr; }
    ifcSDButtonHolePattern* GetButtonHolePatternIfc() override { return nullptr; }
    ifcSDSewButtonPattern* GetSewButtonPatternIfc() override { return nullptr; }
    using SDS_PartPattern::updateProperties;
    using SDS_PartPattern::calculateTwinNeedleStartOffset;

protected:
    SDS_IfcSewingIterator* createSewingIterator(unsigned int) override { return nullptr; }
};

inline SD_PART_DATA PartRecord(unsigned int data, unsigned int repetitions, unsigned int notRepeatable = 0, int associated = -1)
{
    SD_PART_DATA p;
    p.stitchDataNumber = data;
    p.numberOfRepetitions = repetitions;
    p.notRepeatable = notRepeatable;
    p.associatedPart = associated;
    return p;
}
