#pragma once
// How a part pattern's properties follow from its parts: stitch data by number,
// effective repetition counts, one part's properties, the whole pattern's, and
// the raw properties with the extents that do not scale.
#include "Seamio/Containers/SDS_PatternProperties.h"
#include "Seamio/PatternModel/SDS_PartPatternWorkSet.h"

// The feed per density step (micrometres), by the density setting 0 .. 19.
constexpr int SDS_DENSITY_STEPS = 20;
extern const int SDS_DENSITY_INFO_TABLE[SDS_DENSITY_STEPS];

class SDS_PartPatternHelper {
public:
    virtual ~SDS_PartPatternHelper() = default;
    // 1 and the container with that 1-based number (an empty entry counts as none).
    int GetStitchData(const SDS_StitchDataList& list, unsigned int number, RCPtr<SDC_StitchDataContainer>& out) const;
    // A part following another's count follows its chain; a chain that comes back
    // to itself counts 0; the end of the list counts 1.
    unsigned int GetNumberOfRepetitions(const SDS_PartDataList& list, std::size_t position) const;
    void UpdatePropertiesPart(const SD_PART_DATA& part, const RCPtr<SDC_StitchDataContainer>& data,
        SDS_PatternProperties& out, int xOffset, Fraction fx, Fraction fy, unsigned int repetitions) const;
    void UpdatePropertiesWhole(const std::vector<SDS_PatternProperties*>& parts, SDS_PatternProperties& whole) const;
    // Without parts, or when the first part has no stitch data, nothing changes.
    void UpdateProperties(const SDS_PartDataList& parts, const SDS_StitchDataList& data, SDS_PatternProperties& out,
        int needleStart, Fraction fx, Fraction fy, unsigned short sdType, int& fixedWidth, int& fixedLength) const;
};
