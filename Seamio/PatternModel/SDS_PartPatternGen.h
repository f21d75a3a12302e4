/*
 * Wraps the width and length adjustments of a generated part pattern so that a successful one also
 * marks the calculated properties outdated and tells the observers which properties moved. Each
 * wrapper lets SDS_PartPattern do the step and passes the result to changed(), which does nothing
 * more for a refused step. The two limit queries go straight through because they alter nothing.
 * Bartack and darning each get a factory interface with one implementation.
 */
#pragma once
// Darning and bartack patterns: part patterns generated from a few repeatable
// parts, whose repetition counts follow the pattern's length and density.
#include "Seamio/PatternModel/SDS_4DirPattern.h"

constexpr unsigned int SDS_STATUS_WIDTH = 0x440;
constexpr unsigned int SDS_STATUS_LENGTH = 0x420;
// Contains every bit of SDS_STATUS_LENGTH (0x420) and SDS_STATUS_DENSITY (0x80000), plus
// 0x8000000, so an observer that tests for length bits also reacts to a density change.
constexpr unsigned int SDS_STATUS_DENSITY_CHANGE = 0x8080420;
constexpr unsigned int SDS_STATUS_GENERATED_CONTROLLABLE = 0x28444;
constexpr unsigned int SDS_STATUS_DENSITY = 0x80000;

class SDS_PartPatternGen : public SDS_PartPatternKind {
public:
    explicit SDS_PartPatternGen(unsigned short sdType);
    explicit SDS_PartPatternGen(SDS_PartPatternGen const* source) : SDS_PartPatternKind(source) {}

    ifcSDPattern* Clone() override;
    // Declaring these names here hides the base overloads of the same name; the using declarations
    // below make those callable again.
    SD_GEOMETRIC_PROPERTIES GetGeometricProperties() const override { return SDS_PartPattern::GetGeometricProperties(); }
    SD_DYNAMIC_PROPERTIES GetDynamicProperties() const override { return SDS_PartPattern::GetDynamicProperties(); }
    using SDS_PartPattern::GetDynamicProperties;
    using SDS_PartPattern::GetGeometricProperties;
    unsigned int GetControllableProperties() const override;

    int DensityInc() override;
    int DensityDec() override;
    void DensityLimit(int& low, int& high) const override;
    // Each free repeatable part keeps its length at the new density.
    void densityChange();

    int WidthInc() override { return changed(SDS_PartPattern::WidthInc(), SDS_STATUS_WIDTH); }
    int WidthDec() override { return changed(SDS_PartPattern::WidthDec(), SDS_STATUS_WIDTH); }
    int WidthDefault() override { return changed(SDS_PartPattern::WidthDefault(), SDS_STATUS_WIDTH); }
    int WidthMirror() override { return changed(SDS_PartPattern::WidthMirror(), SDS_STATUS_WIDTH_MIRROR); }
    int LengthInc() override { return changed(SDS_PartPattern::LengthInc(), SDS_STATUS_LENGTH); }
    int LengthDec() override { return changed(SDS_PartPattern::LengthDec(), SDS_STATUS_LENGTH); }
    void WidthLimit(int& low, int& high) const override { SDS_PartPattern::WidthLimit(low, high); }
    void LengthLimit(int& low, int& high) const override { SDS_PartPattern::LengthLimit(low, high); }

protected:
    void updateProperties() override;

private:
    // Passes the result of the base call through unchanged. The outdated mark is set before the
    // notification, so an observer that reads the pattern from inside its callback already finds
    // it set.
    int changed(int result, unsigned int status)
    {
        if (result) {
            m_propertiesOutdated = 1;
            notifyPropertyStatusChanged(status);
        }
        return result;
    }
    // True for a part whose count is its own and whose length scales. A part with an association
    // takes its count from another part, so it is left out; only -1 passes here.
    bool freeRepeatable(const SD_PART_DATA& part) const
    {
        return part.notRepeatable == 0 && part.associatedPart == -1 && part.scaleYDisabled == 0;
    }
};

class ifcSDBartackPatternFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDBartackPatternFactory)
    virtual ifcSDPartPatternCreate* Create() = 0;
};

class SDS_BartackPatternFactory : public ifcSDBartackPatternFactory {
public:
    SDS_BartackPatternFactory() = default;
    ifcSDPartPatternCreate* Create() override;
};

class ifcSDDarningPatternFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDDarningPatternFactory)
    virtual ifcSDPartPatternCreate* Create() = 0;
};

class SDS_DarningPatternFactory : public ifcSDDarningPatternFactory {
public:
    SDS_DarningPatternFactory() = default;
    ifcSDPartPatternCreate* Create() override;
};
