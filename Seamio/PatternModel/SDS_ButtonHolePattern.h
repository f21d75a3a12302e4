#pragma once
// Buttonholes: part patterns whose columns are repeated to fit a slit size. The
// user picks the slit; a lookup per stitch density maps whole millimetres of slit
// to column repetitions. Bars close the ends and count into the slit by a factor.
#include <map>
#include <vector>

#include "Seamio/Interfaces/ifcSDButtonHolePattern.h"
#include "Seamio/Interfaces/ifcSDButtonHolePatternCreate.h"
#include "Seamio/PatternModel/SDS_PartPatternGen.h"

// A user's slit sends the repetition bits; a refit the density-change bits too.
constexpr unsigned int SDS_STATUS_SLIT_BY_USER = SDS_STATUS_REPETITIONS;
constexpr unsigned int SDS_STATUS_SLIT_REFIT = SDS_STATUS_DENSITY_CHANGE;
constexpr unsigned int SDS_STATUS_BUTTONHOLE_CONTROLLABLE = 0x080A8440;
constexpr unsigned int SDS_AUTO_REFRESH_BUTTONHOLE = 0x62;
constexpr unsigned int SDS_FABRIC_STATUS_SLIT_FACTORS = 0x80;
// Bar size factors are millionths of the bar that lies in the slit.
constexpr unsigned int SDS_SLIT_FACTOR_WHOLE = 1000000;
// A new buttonhole's largest density index: stitch steps of at most 3000 um.
constexpr unsigned char SDS_BUTTONHOLE_DENSITY_MAX = 13;
// The density a buttonhole gets when its data gives no column to measure.
constexpr unsigned char SDS_BUTTONHOLE_DENSITY_DEFAULT = 3;

class SDS_ButtonHolePatternWorkSet : public SDS_PartPatternWorkSet {
public:
    // A root holds both factors (0); a fabric's work set inherits them.
    SDS_ButtonHolePatternWorkSet(unsigned int id, SDS_PatternWorkSet const* parent);
    SDS_ButtonHolePatternWorkSet(SDS_ButtonHolePatternWorkSet const* source, SDS_PatternWorkSet const* parent);
    SDS_PatternWorkSet* Clone(SDS_PatternWorkSet* parent) override
    {
        return new SDS_ButtonHolePatternWorkSet(this, parent);
    }

    void SetSlitLowerSizeFactor(unsigned int value)
    {
        m_lowerFactor = value;
        m_holdsLower = true;
    }
    void SetSlitUpperSizeFactor(unsigned int value)
    {
        m_upperFactor = value;
        m_holdsUpper = true;
    }
    // The nearest holder's factor (its id to holder when given); 0 when none holds one.
    unsigned int GetSlitLowerSizeFactor(unsigned int* holder = nullptr) const;
    unsigned int GetSlitUpperSizeFactor(unsigned int* holder = nullptr) const;

private:
    unsigned int factor(unsigned int SDS_ButtonHolePatternWorkSet::*value, bool SDS_ButtonHolePatternWorkSet::*held,
        unsigned int* holder) const;
    const SDS_ButtonHolePatternWorkSet* parent() const
    {
        return dynamic_cast<const SDS_ButtonHolePatternWorkSet*>(getItsSDS_PatternWorkSet());
    }

    unsigned int m_lowerFactor = 0;
    bool m_holdsLower = false;
    unsigned int m_upperFactor = 0;
    bool m_holdsUpper = false;
};

class SDS_ButtonHolePattern : public SDS_PartPatternKindOf<ifcSDButtonHolePatternCreate>,
                              public ifcSDButtonHolePattern {
public:
    using Kind = SDS_PartPatternKindOf<ifcSDButtonHolePatternCreate>;
    using SlitSizeLookup = std::map<unsigned int, unsigned int>;
    static constexpr unsigned int kNotMeasured = 0xFFFFFFFFu;

    ~SDS_ButtonHolePattern() override = default;

    // Faces
    ifcSDButtonHolePatternCreate* GetButtonHolePatternCreateIfc() override { return this; }
    ifcSDButtonHolePattern* GetButtonHolePatternIfc() override { return this; }

    // Building
    void SetSlitLowerSizeFactor(unsigned int factor) override;
    void SetSlitUpperSizeFactor(unsigned int factor) override;
    void SetUserSettings(SD_SETTING s) override;
    void SetSettings(SD_SETTING s) override;
    void SetScaleSettings(SD_SCALE_SETTINGS s) override;
    void SetStaticParameters(SD_PATTERN_STATIC_PARAMETERS p) override;
    int CreateFabric(SD_FABRIC fabric) override { return createFabric<SDS_ButtonHolePatternWorkSet>(fabric); }

    // Properties
    SD_GEOMETRIC_PROPERTIES GetGeometricProperties() const override { return SDS_PartPattern::GetGeometricProperties(); }
    SD_DYNAMIC_PROPERTIES GetDynamicProperties() const override { return SDS_PartPattern::GetDynamicProperties(); }
    using SDS_PartPattern::GetDynamicProperties;
    using SDS_PartPattern::GetGeometricProperties;
    unsigned int GetControllableProperties() const override;
    unsigned int GetCurrentFabricDataStatus() const override;

    // The slit
    int GetPartSize(unsigned int part) const override;
    unsigned int GetSlitLowerSizeFactor() const override;
    int GetSlitSize() const override;
    unsigned int GetSlitUpperSizeFactor() const override;
    int GetUserSetColumnLength() const override;
    int SlitSizeDec(unsigned int step) override;
    int SlitSizeInc(unsigned int step) override;
    void SlitSizeLimit(unsigned int step, int& atLower, int& atUpper) override;
    int SlitSizeSet(unsigned int size, int nextLarger) override { return slitSizeSet(size, nextLarger != 0, true); }

    // Settings a buttonhole fixes
    int LengthInc() override { return 0; }
    int LengthDec() override { return 0; }
    void LengthLimit(int& low, int& high) const override { low = high = 1; }

    // Settings that remeasure
    int WidthInc() override { return remeasured(SDS_PartPattern::WidthInc(), SDS_STATUS_WIDTH); }
    int WidthDec() override { return remeasured(SDS_PartPattern::WidthDec(), SDS_STATUS_WIDTH); }
    int WidthDefault() override { return remeasured(SDS_PartPattern::WidthDefault(), SDS_STATUS_WIDTH); }
    int WidthMirror() override { return remeasured(SDS_PartPattern::WidthMirror(), SDS_STATUS_WIDTH_MIRROR); }
    void WidthLimit(int& low, int& high) const override { SDS_PartPattern::WidthLimit(low, high); }

    // Density steps refit the columns to the user's slit.
    int DensityInc() override { return densityStep(SDS_PATTERN_OPERATION_INC); }
    int DensityDec() override { return densityStep(SDS_PATTERN_OPERATION_DEC); }
    void DensityLimit(int& low, int& high) const override;

    int SelectFabric(SD_FABRIC fabric, int merge) override;
    ifcSDStitchIterator* CreateStitchIterator(unsigned int mode) override;
    using Kind::CreateStitchIterator;

    // The slit size a column of length P gives between the bars (deductions and
    // extents of the upper and lower bar; F the feed of one non-scalable repetition).
    virtual int slitSizeGet(int P, int upperDeduction, int upperExtent, int lowerDeduction, int lowerExtent,
        int unused, int F) const = 0;
    // Whether the data's density must be derived from its columns.
    virtual bool needToCalculateDensity(SD_SETTING const& settings, SD_SETTING const& userSettings) const = 0;
    // Whether the size function needs a non-scalable column's feed.
    virtual bool needsColumnFeed() const = 0;

    // Fits the columns to a slit size of the lookup; 0 when nothing changed.
    int slitSizeSet(unsigned int size, bool nextLarger, bool byUser);
    // The lookup entry of a density, built when empty; false when it finds nothing.
    bool constructSlitSizeLookup(unsigned int density);
    int getBestSlitSizeMatch(unsigned int density, bool nextLarger, bool remember, unsigned int& size,
        unsigned int& count);
    void resetSlitSizeLookup();
    const SlitSizeLookup& lookup(unsigned int density) const { return m_lookup.at(density); }

protected:
    explicit SDS_ButtonHolePattern(unsigned short sdType);
    explicit SDS_ButtonHolePattern(SDS_ButtonHolePattern const* source);

    void updateProperties() override;
    unsigned int autoRefreshMode() const override { return SDS_AUTO_REFRESH_BUTTONHOLE; }
    SDS_ButtonHolePatternWorkSet* currentButtonHoleWorkSet() const
    {
        return dynamic_cast<SDS_ButtonHolePatternWorkSet*>(getItsCurrentWorkSet());
    }

private:
    int remeasured(int result, unsigned int status)
    {
        if (result) {
            m_propertiesOutdated = 1;
            notifyPropertyStatusChanged(status);
        }
        return result;
    }
    int densityStep(SDS_PATTERN_OPERATION operation);
    void calculateSlitSize(const SDS_PartDataList& parts, unsigned int& slitSize) const;
    unsigned char derivedDensity(const SDS_PartDataList& parts, const SDS_StitchDataList& data) const;
    // |end y| of a part's own container; false when it has none.
    bool columnFeed(const SD_PART_DATA& part, int& feed) const;

    int m_lowerBarAllowance = 0;
    int m_upperBarAllowance = 0;
    unsigned int m_slitSize = kNotMeasured;
    std::vector<SlitSizeLookup> m_lookup;
    unsigned int m_userSetColumnLength = kNotMeasured;
};

// The part roles a buttonhole tells apart.
inline bool SDS_IsBar(const SD_PART_DATA& p) { return p.notRepeatable != 0; }
inline bool SDS_IsProgrammableScalable(const SD_PART_DATA& p)
{
    return p.notRepeatable == 0 && p.associatedPart == -1 && p.scaleYDisabled == 0;
}
inline bool SDS_IsProgrammableNonScalable(const SD_PART_DATA& p)
{
    return p.notRepeatable == 0 && p.associatedPart == -1 && p.scaleYDisabled != 0;
}

// Four-part buttonholes: the slit is the column between the bars' allowances; a
// new count of the fourth part resnaps the slit to the lookup.
class SDS_ButtonHolePattern4Part : public SDS_ButtonHolePattern {
public:
    explicit SDS_ButtonHolePattern4Part(unsigned short sdType) : SDS_ButtonHolePattern(sdType) {}
    explicit SDS_ButtonHolePattern4Part(SDS_ButtonHolePattern4Part const* source) : SDS_ButtonHolePattern(source) {}
    ifcSDPattern* Clone() override;
    void SetNumberOfRepetitions(unsigned int part, unsigned int count) override;
    using SDS_ButtonHolePattern::GetNumberOfRepetitions;
    int slitSizeGet(int P, int uD, int uE, int lD, int lE, int unused, int F) const override
    {
        return Size(P, uD, uE, lD, lE, unused, F);
    }
    bool needToCalculateDensity(SD_SETTING const&, SD_SETTING const&) const override { return false; }
    bool needsColumnFeed() const override { return false; }
    static int Size(int P, int uD, int uE, int lD, int lE, int unused, int F);
};

// Six- and seven-part buttonholes: the column is whole repetitions of the
// non-scalable column; what is left over is taken from the bars.
class SDS_ButtonHolePatternStepped : public SDS_ButtonHolePattern {
public:
    // The density is the data's to give, else derived.
    bool needToCalculateDensity(SD_SETTING const& s, SD_SETTING const& u) const override
    {
        return s.density == SD_DENSITY_NOT_SET || u.density == SD_DENSITY_NOT_SET;
    }
    bool needsColumnFeed() const override { return true; }

protected:
    explicit SDS_ButtonHolePatternStepped(unsigned short sdType) : SDS_ButtonHolePattern(sdType) {}
    explicit SDS_ButtonHolePatternStepped(SDS_ButtonHolePattern const* source) : SDS_ButtonHolePattern(source) {}
};

// Six parts: a shorter column gives up the lower bar's extent twice over, a
// longer one the upper bar's.
class SDS_ButtonHolePattern6Part : public SDS_ButtonHolePatternStepped {
public:
    explicit SDS_ButtonHolePattern6Part(unsigned short sdType) : SDS_ButtonHolePatternStepped(sdType) {}
    explicit SDS_ButtonHolePattern6Part(SDS_ButtonHolePattern6Part const* source) : SDS_ButtonHolePatternStepped(source) {}
    ifcSDPattern* Clone() override;
    int slitSizeGet(int P, int uD, int uE, int lD, int lE, int unused, int F) const override
    {
        return Size(P, uD, uE, lD, lE, unused, F);
    }
    static int Size(int P, int uD, int uE, int lD, int lE, int unused, int F);
};

// Seven parts: the larger of the leftover and the bar's extent.
class SDS_ButtonHolePattern7Part : public SDS_ButtonHolePatternStepped {
public:
    explicit SDS_ButtonHolePattern7Part(unsigned short sdType) : SDS_ButtonHolePatternStepped(sdType) {}
    explicit SDS_ButtonHolePattern7Part(SDS_ButtonHolePattern7Part const* source) : SDS_ButtonHolePatternStepped(source) {}
    ifcSDPattern* Clone() override;
    int slitSizeGet(int P, int uD, int uE, int lD, int lE, int unused, int F) const override
    {
        return Size(P, uD, uE, lD, lE, unused, F);
    }
    static int Size(int P, int uD, int uE, int lD, int lE, int unused, int F);
};

class ifcSDButtonHole4PatternFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDButtonHole4PatternFactory)
    virtual ifcSDButtonHolePatternCreate* Create() = 0;
};

class SDS_ButtonHole4PatternFactory : public ifcSDButtonHole4PatternFactory {
public:
    SDS_ButtonHole4PatternFactory() = default;
    ifcSDButtonHolePatternCreate* Create() override;
};

class ifcSDButtonHole6PatternFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDButtonHole6PatternFactory)
    virtual ifcSDButtonHolePatternCreate* Create() = 0;
};

class SDS_ButtonHole6PatternFactory : public ifcSDButtonHole6PatternFactory {
public:
    SDS_ButtonHole6PatternFactory() = default;
    ifcSDButtonHolePatternCreate* Create() override;
};

class ifcSDButtonHole7PatternFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDButtonHole7PatternFactory)
    virtual ifcSDButtonHolePatternCreate* Create() = 0;
};

class SDS_ButtonHole7PatternFactory : public ifcSDButtonHole7PatternFactory {
public:
    SDS_ButtonHole7PatternFactory() = default;
    ifcSDButtonHolePatternCreate* Create() override;
};
