/*
 * Combines the font-character interfaces with the shared pattern base. Property getters return
 * what updateProperties last stored, so a change that affects size has to go through resized,
 * which recomputes before it tells observers; told is for changes that only need the notice.
 * Stitch data is reached through currentStitchData, which follows the selected fabric's work set.
 * GetPropertiesWithKerning computes apart from the stored values.
 */
#pragma once
// One character of a sewing font (SD type 18): a pattern of fixed stitches with
// its font, code point and kerning, whose properties are computed straight from
// the current work set's stitch data, optionally with a kerning applied.
#include "Seamio/Interfaces/ifcSDFontCharacterPattern.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPatternCreate.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPatternFactory.h"
#include "Seamio/PatternModel/SDS_NormalPattern.h"

// What WidthMirror announces to observers, after the properties have been recomputed.
constexpr unsigned int SDS_STATUS_FONT_CHARACTER_WIDTH_MIRROR = 0x600C;
// The mask GetControllableProperties passes on together with this pattern.
constexpr unsigned int SDS_STATUS_FONT_CHARACTER_CONTROLLABLE = 0x28426;

class SDS_FontCharacterPattern : public ifcSDFontCharacterPattern, public ifcSDFontCharacterPatternCreate, public SDS_Pattern {
public:
    static constexpr unsigned int kAutoRefreshMode = 0x71;
    static constexpr unsigned int kTaperingRefresh = 0x80;

    SDS_FontCharacterPattern();
    explicit SDS_FontCharacterPattern(SDS_FontCharacterPattern const* source);
    ~SDS_FontCharacterPattern() override = default;

    SDS_PATTERN_FORWARDERS(SDS_Pattern)

    // Font character
    SD_FONT_CHARACTER_PARAMETERS GetFontCharParameters() const override { return fontCharParameters; }
    // Neither recomputes nor notifies: the computed properties do not depend on these parameters.
    int SetFontCharParameters(SD_FONT_CHARACTER_PARAMETERS parameters) override
    {
        fontCharParameters = parameters;
        return 1;
    }
    SD_STITCH_DATA GetStitchdata() const override;
    SD_STITCH_DATA GetStitchData() const override { return GetStitchdata(); }
    // Returns a counted reference to the container, not a copy of the stitches, and an empty one
    // when there is nothing to refer to.
    RCPtr<SDC_StitchDataContainer> currentStitchData() const;
    RCPtr<SDC_StitchDataContainer> GetStitchDataContainer() const override { return currentStitchData(); }
    // The properties as they are with the kerning applied; nothing changes.
    void GetPropertiesWithKerning(int kerning, SD_GEOMETRIC_PROPERTIES& g, SD_DYNAMIC_PROPERTIES& d) const;
    // Always 1: the record's buffer is taken over when a container takes it.
    int AddStitchdata(SD_STITCH_DATA data) override;
    ifcSDPattern* Clone() override
    {
        // The copying constructor does the work; the cast picks the base through which the copy is
        // handed out.
        return static_cast<ifcSDFontCharacterPatternCreate*>(new SDS_FontCharacterPattern(this));
    }
    // Fabrics must get this kind of work set, because currentNormalWorkSet casts to it and would
    // otherwise find no stitch data.
    int CreateFabric(SD_FABRIC fabric) override { return createFabric<SDS_NormalPatternWorkSet>(fabric); }
    int SelectFabric(SD_FABRIC fabric, int merge) override;

    // Faces: only the font-character one.
    ifcSDPatternCreate* GetPatternCreateIfc() override { return this; }
    ifcSDFontCharacterPatternCreate* GetFontCharacterPatternCreateIfc() override { return this; }
    ifcSDFontCharacterPattern* GetFontCharacterPatternIfc() override { return this; }
    // This face and the others below that answer null tell callers which kinds of pattern this is
    // not, so they must be tested before use.
    ifcSDNormalPatternCreate* GetNormalPatternCreateIfc() override { return nullptr; }
    ifcSDNormalPattern* GetNormalPatternIfc() override { return nullptr; }
    ifcSDOutlinePatternCreate* GetOutlinePatternCreateIfc() override { return nullptr; }
    ifcSDOutlinePattern* GetOutlinePatternIfc() override { return nullptr; }
    ifcSDPartPatternCreate* GetPartPatternCreateIfc() override { return nullptr; }
    ifcSDPartPattern* GetPartPatternIfc() override { return nullptr; }
    ifcSDPatternSequence* GetPatternSequenceIfc() override { return nullptr; }
    // While its stitch data may be tapered.
    ifcSDTaperingPattern* GetTaperingPatternIfc() override;
    void GetTaperingSettings(SD_GEOMETRIC_PROPERTIES const& g, SD_TAPERING_SHAPE_TYPE& beginShape,
        SD_TAPERING_SHAPE_TYPE& endShape, unsigned short& beginAngle, unsigned short& endAngle,
        unsigned int& beginLength, unsigned int& endLength) const override
    {
        itsSDS_TaperingHelper.GetTaperingSettings(g, beginShape, endShape, beginAngle, endAngle, beginLength, endLength);
    }

    // Properties
    SD_GEOMETRIC_PROPERTIES GetGeometricProperties() const override { return SDS_Pattern::GetGeometricProperties(); }
    SD_DYNAMIC_PROPERTIES GetDynamicProperties() const override { return SDS_Pattern::GetDynamicProperties(); }
    unsigned int GetControllableProperties() const override;
    unsigned int GetCurrentFabricDataStatus() const override;
    void GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area) override;

    // Iterators
    // The refresh flags the pattern gives its iterators.
    unsigned int getAutoRefreshMode() const { return autoRefreshMode; }
    // Passes a mode with all 32 bits set, unchanged, to the installed maker.
    ifcSDStitchIterator* CreateStitchIterator() override { return CreateStitchIterator(0xFFFFFFFFu); }
    ifcSDStitchIterator* CreateStitchIterator(unsigned int mode) override;

    // Settings
    int DensityInc() override { return 0; }
    int DensityDec() override { return 0; }
    void DensityLimit(int& low, int& high) const override { low = high = 1; }
    SDS_PATTERN_TOLD_ADJUSTMENTS(SDS_Pattern)
    SDS_PATTERN_RESIZED_ADJUSTMENTS(SDS_Pattern)
    int LengthMirror() override { return resized(SDS_Pattern::LengthMirror(), SDS_STATUS_LENGTH_MIRROR); }
    int WidthMirror() override { return resized(SDS_Pattern::WidthMirror(), SDS_STATUS_FONT_CHARACTER_WIDTH_MIRROR); }
    // A needle start step counts as a size change here because sized derives the start position
    // from it.
    int NeedleStartPosInc() override { return resized(SDS_Pattern::NeedleStartPosInc(), SDS_STATUS_NEEDLE_START); }
    int NeedleStartPosDec() override { return resized(SDS_Pattern::NeedleStartPosDec(), SDS_STATUS_NEEDLE_START); }

    void updateProperties() override;

protected:
    void calculateTwinNeedleStartOffset(int distance) override;
    SDS_IfcSewingIterator* createSewingIterator(unsigned int mode) override;

private:
    // A dynamic_cast of null is null, so a missing work set and one of another type look the same
    // to callers.
    SDS_NormalPatternWorkSet* currentNormalWorkSet() const
    {
        return dynamic_cast<SDS_NormalPatternWorkSet*>(getItsCurrentWorkSet());
    }
    // The needle start step and the size step on properties read from the stitch data.
    void sized(SD_GEOMETRIC_PROPERTIES& g, SD_DYNAMIC_PROPERTIES& d, float wf, float lf) const;
    // Needs the unscaled needle range; gives 0 for baselines other than 1 and 2.
    int widthBaselineEdge(SD_GEOMETRIC_PROPERTIES const& g) const;
    void replayTwinNeedle();
    // Passes the base call's result through and notifies only if it is not 0. Nothing is
    // recomputed, so a change that affects the stored properties must use resized.
    int told(int changed, unsigned int status)
    {
        if (changed) notifyPropertyStatusChanged(status);
        return changed;
    }
    // Recomputes before notifying, so an observer that reads the properties in its callback gets
    // the new values. A result of 0 does neither.
    int resized(int changed, unsigned int status)
    {
        if (changed) {
            updateProperties();
            notifyPropertyStatusChanged(status);
        }
        return changed;
    }

    // Copied explicitly by the copying constructor, since the base knows nothing of it.
    SD_FONT_CHARACTER_PARAMETERS fontCharParameters;
    // Handed to the sewing iterator; a copied pattern starts from the default again.
    unsigned int autoRefreshMode = kAutoRefreshMode;
    // Bound to this very object, so a copied pattern gets a helper of its own rather than the
    // source's.
    SDS_TaperingHelper itsSDS_TaperingHelper {this};
};

// Stitch iterators over a font character come from the iterators' part of the library.
using SDS_FontCharacterStitchIteratorMaker = ifcSDStitchIterator* (*)(SDS_FontCharacterPattern* pattern, unsigned int mode);
// One maker serves all font characters; install it before asking for stitch or sewing iterators.
void SDS_InstallFontCharacterStitchIteratorMaker(SDS_FontCharacterStitchIteratorMaker maker);

class SDS_FontCharacterPatternFactory : public ifcSDFontCharacterPatternFactory {
public:
    SDS_FontCharacterPatternFactory() = default;
    // The new character holds no stitches yet; the caller adds them through the returned
    // interface.
    ifcSDFontCharacterPatternCreate* Create() override;
};
