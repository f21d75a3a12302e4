#pragma once
// A pattern made of parts: each part sews one numbered stitch-data container one
// or more times in a row. Its size follows from the parts, their repetitions and
// the user's length, width, density and needle settings.
#include <list>
#include <vector>

#include "Seamio/Interfaces/ifcSDPartPattern.h"
#include "Seamio/Interfaces/ifcSDProgrammablePattern.h"
#include "Seamio/PatternModel/SDS_PartPatternHelper.h"
#include "Seamio/PatternModel/SDS_Pattern.h"

// Property-status bits a repetition change sends, and a twin-needle offset change.
constexpr unsigned int SDS_STATUS_REPETITIONS = 0x08000420;
constexpr unsigned int SDS_STATUS_TWIN_NEEDLE_OFFSET = 0x6008;

class SDS_PartPattern : public SDS_Pattern, public ifcSDProgrammablePattern, public ifcSDPartPattern {
public:
    ~SDS_PartPattern() override;

    // Building
    virtual unsigned int AddPartStitchdata(SD_PART_STITCH_DATA data);
    virtual unsigned int AddPartdata(SD_PART_DATA data);

    // Parts, 1-based (0 names the first part where a count is read or set)
    unsigned int GetNumberOfParts() const override;
    virtual unsigned int GetNumberOfStitchData() const;
    virtual int GetPartData(unsigned int part, SD_PART_DATA& data) const;
    std::list<SD_PART_DATA> GetPartdata() override;
    std::list<SD_PART_STITCH_DATA> GetPartStitchdata() override;
    virtual int GetStitchData(unsigned int number, RCPtr<SDC_StitchDataContainer>& container) const;
    SD_STITCH_DATA GetStitchData() const override { return SD_STITCH_DATA(); }
    unsigned int GetNumberOfRepetitions(unsigned int part) const override;
    void SetNumberOfRepetitions(unsigned int part, unsigned int count) override;
    int GetPartRepetitionSizeY(unsigned int part) const override;
    int GetPartArrow(unsigned int part) const override;

    // Properties, brought up to date first
    SD_GEOMETRIC_PROPERTIES GetGeometricProperties() const override;
    SD_DYNAMIC_PROPERTIES GetDynamicProperties() const override;
    SD_GEOMETRIC_PROPERTIES GetGeometricProperties(unsigned int part) const override;
    SD_DYNAMIC_PROPERTIES GetDynamicProperties(unsigned int part) const override;
    SD_GEOMETRIC_PROPERTIES GetRawGeometricProperties() const;
    unsigned int GetLength() const override;
    unsigned int GetWidth() const override;
    virtual void GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area);
    ifcSDProgrammablePattern* GetProgrammablePatternIfc() override { return this; }
    unsigned int GetCurrentFabricDataStatus() const override;
    void NotifyWidthSafetyModeChanged(int mode) override;

    // The density step nearest to a feed (a tie goes to the larger).
    static int findDensityIndex(int value);

    Fraction getM_lengthScale() const { return m_lengthScale; }
    Fraction getM_widthScale() const { return m_widthScale; }
    int getM_fixedWidth() const { return m_fixedWidth; }
    int getM_fixedLength() const { return m_fixedLength; }
    int getM_densityReferenceLength() const { return m_densityReferenceLength; }

protected:
    SDS_PartPattern();
    explicit SDS_PartPattern(SDS_PartPattern const* source);

    void calculateTwinNeedleStartOffset(int distance) override;
    void updateProperties() override;
    void ensureProperties() const;
    void markOutdated()
    {
        m_propertiesOutdated = 1;
        m_rawPropertiesOutdated = 1;
    }
    SDS_PartPatternWorkSet* currentPartWorkSet() const;
    const SDS_PartDataList& parts() const;
    const SDS_StitchDataList& stitchData() const;

    int m_propertiesOutdated = 1;
    int m_rawPropertiesOutdated = 1;
    int m_densityReferenceLength = 0;
    int m_fixedWidth = 0;
    int m_fixedLength = 0;
    Fraction m_lengthScale {1, 1};
    Fraction m_widthScale {1, 1};
    SDS_PartPatternHelper* itsSDS_PartPatternHelper;
    std::vector<SDS_PatternProperties*> itsSDS_PatternPropertiesPart;
    SDS_PatternProperties* itsSDS_PatternPropertiesRaw;

private:
    // The pattern's width in force: 0 while width safety is on.
    unsigned int userWidth() const { return SDS_Pattern::GetWidth(); }
};
