#pragma once
// The pattern of fixed stitches: one block of stitch data per work set, served
// through the stitch data handler, scaled to the pattern's length and width and
// mirrored as the settings say. SD type 6 (plain), 26 (stapling) or 33 (divivirion).
#include "Seamio/Interfaces/ifcSDNormalPattern.h"
#include "Seamio/Interfaces/ifcSDNormalPatternCreate.h"
#include "Seamio/Interfaces/ifcSDNormalPatternFactory.h"
#include "Seamio/PatternModel/SDS_PatternForwarding.h"
#include "Seamio/PatternModel/SDS_StitchDataHandler.h"
#include "Seamio/PatternModel/SDS_TaperingHelper.h"

class SDS_NormalPatternWorkSet : public SDS_PatternWorkSet {
public:
    SDS_NormalPatternWorkSet(unsigned int id, SDS_PatternWorkSet const* parent) : SDS_PatternWorkSet(id, parent) {}
    // The source's own stitch data is cloned, never shared.
    SDS_NormalPatternWorkSet(SDS_NormalPatternWorkSet const* source, SDS_PatternWorkSet const* parent);
    SDS_PatternWorkSet* Clone(SDS_PatternWorkSet* parent) override { return new SDS_NormalPatternWorkSet(this, parent); }

    void SetStitchData(RCPtr<SDC_StitchDataContainer> data)
    {
        hasOwnStitchData = 1;
        stitchData = data;
    }
    // The nearest holder's stitch data (its id to owner); empty when none holds any.
    RCPtr<SDC_StitchDataContainer> GetStitchData(unsigned int* owner = nullptr) const;

private:
    RCPtr<SDC_StitchDataContainer> stitchData;
    int hasOwnStitchData = 0;
};

// Masks of the normal pattern's changes.
constexpr unsigned int SDS_STATUS_LENGTH_MIRROR = 0xA;
constexpr unsigned int SDS_STATUS_WIDTH_CHANGE = 0x2440;
constexpr unsigned int SDS_STATUS_WIDTH_MIRROR_CENTRED = 0x4;
constexpr unsigned int SDS_STATUS_NEEDLE_START = 0x6048;
constexpr unsigned int SDS_STATUS_NORMAL_CONTROLLABLE = 0x28404;

class SDS_NormalPattern : public ifcSDNormalPatternCreate, public SDS_Pattern, public ifcSDNormalPattern {
public:
    static constexpr unsigned int kAutoRefreshMode = 0x71;

    explicit SDS_NormalPattern(unsigned short sdType);
    explicit SDS_NormalPattern(SDS_NormalPattern const* source);
    ~SDS_NormalPattern() override = default;

    SDS_PATTERN_FORWARDERS(SDS_Pattern)

    // Building and reading
    // 0 when the record builds no stitch data: the pattern keeps what it had.
    int AddStitchdata(SD_STITCH_DATA data) override;
    SD_STITCH_DATA GetStitchdata() const override;
    SD_STITCH_DATA GetStitchData() const override;
    RCPtr<SDC_StitchDataContainer> GetAdaptedStitchData() const { return itsSDS_StitchDataHandler.GetStitchData(); }
    RCPtr<SDC_StitchDataContainer> GetStitchDataContainer() const override { return GetAdaptedStitchData(); }
    ifcSDPattern* Clone() override { return static_cast<ifcSDNormalPatternCreate*>(new SDS_NormalPattern(this)); }
    int CreateFabric(SD_FABRIC fabric) override { return createFabric<SDS_NormalPatternWorkSet>(fabric); }
    int SelectFabric(SD_FABRIC fabric, int merge) override;

    // Faces
    ifcSDPatternCreate* GetPatternCreateIfc() override { return this; }
    ifcSDNormalPatternCreate* GetNormalPatternCreateIfc() override { return this; }
    ifcSDNormalPattern* GetNormalPatternIfc() override { return this; }
    ifcSDFontCharacterPatternCreate* GetFontCharacterPatternCreateIfc() override { return nullptr; }
    ifcSDFontCharacterPattern* GetFontCharacterPatternIfc() override { return nullptr; }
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
    ifcSDStitchIterator* CreateStitchIterator() override { return CreateStitchIterator(0xFFFFFFFFu); }
    ifcSDStitchIterator* CreateStitchIterator(unsigned int mode) override;

    // Settings that cannot change
    int DensityInc() override { return 0; }
    int DensityDec() override { return 0; }
    void DensityLimit(int& low, int& high) const override { low = high = 1; }

    // Settings that notify their change
    SDS_PATTERN_TOLD_ADJUSTMENTS(SDS_Pattern)
    SDS_PATTERN_RESIZED_ADJUSTMENTS(SDS_Pattern)
    int LengthMirror() override { return resized(SDS_Pattern::LengthMirror(), SDS_STATUS_LENGTH_MIRROR); }
    int WidthMirror() override;
    int NeedleStartPosInc() override { return resized(SDS_Pattern::NeedleStartPosInc() ? 1 : 0, SDS_STATUS_NEEDLE_START); }
    int NeedleStartPosDec() override { return resized(SDS_Pattern::NeedleStartPosDec() ? 1 : 0, SDS_STATUS_NEEDLE_START); }

    void updateProperties() override;

protected:
    void calculateTwinNeedleStartOffset(int distance) override;
    SDS_IfcSewingIterator* createSewingIterator(unsigned int mode) override;

private:
    SDS_NormalPatternWorkSet* currentNormalWorkSet() const
    {
        return dynamic_cast<SDS_NormalPatternWorkSet*>(getItsCurrentWorkSet());
    }
    void initHandler(RCPtr<SDC_StitchDataContainer> data)
    {
        itsSDS_StitchDataHandler.Init(data, this, GetStaticParameters().widthBaseline);
    }
    int told(int changed, unsigned int status)
    {
        if (changed) notifyPropertyStatusChanged(status);
        return changed;
    }
    int resized(int changed, unsigned int status)
    {
        if (changed) {
            updateProperties();
            notifyPropertyStatusChanged(status);
        }
        return changed;
    }
    void replayTwinNeedle();

    unsigned int autoRefreshMode = kAutoRefreshMode;
    SDS_StitchDataHandler itsSDS_StitchDataHandler;
    SDS_TaperingHelper itsSDS_TaperingHelper {this};
};

// The size over the stitch data's extent (1 without an extent).
float SDS_SizeFactor(unsigned int size, int minimum, int maximum);
// Properties of stitch data at a width and length factor, then mirrored in width and
// (sewn backwards) in length: the one size step of the stitch-data patterns.
void SDS_ScaleAndMirrorProperties(SD_GEOMETRIC_PROPERTIES& g, SD_DYNAMIC_PROPERTIES& d, float wf, float lf,
    bool mirrorWidth, bool mirrorLength);
// The scaling of that step with any rule of scaling a value across and along.
template <class Width, class Length>
void SDS_ScaleProperties(SD_GEOMETRIC_PROPERTIES& g, SD_DYNAMIC_PROPERTIES& d, Width ws, Length ls)
{
    auto pair = [](int& lo, int& hi, auto scale) {
        int span = SeamioDetail::sub32(hi, lo);
        lo = scale(lo);
        hi = SeamioDetail::add32(lo, scale(span));
    };
    pair(g.minX, g.maxX, ws);
    pair(g.minNeedleX, g.maxNeedleX, ws);
    g.endX = ws(g.endX);
    g.endZ = ws(g.endZ);
    pair(g.minY, g.maxY, ls);
    g.endY = ls(g.endY);
    d.maxStepX = ws(d.maxStepX);
    d.maxStepXRepeated = ws(d.maxStepXRepeated);
    d.minSideStep = ws(d.minSideStep);
    d.maxSideStep = ws(d.maxSideStep);
    d.maxFeedChange = ls(d.maxFeedChange);
    d.maxFeedChangeRepeated = ls(d.maxFeedChangeRepeated);
    d.maxForwardFeed = ls(d.maxForwardFeed);
    d.maxBackwardFeed = ls(d.maxBackwardFeed);
    d.firstFeed = ls(d.firstFeed);
    d.lastFeed = ls(d.lastFeed);
}
// The mirroring of that step alone: across, and sewn backwards in length.
void SDS_MirrorProperties(SD_GEOMETRIC_PROPERTIES& g, SD_DYNAMIC_PROPERTIES& d, bool mirrorWidth, bool mirrorLength);

// Stitch iterators over a normal pattern come from the iterators' part of the library.
using SDS_NormalStitchIteratorMaker = ifcSDStitchIterator* (*)(SDS_NormalPattern* pattern, unsigned int mode);
void SDS_InstallNormalStitchIteratorMaker(SDS_NormalStitchIteratorMaker maker);

class ifcSDDivivirionPatternFactory {
    SEAMIO_FACTORY_REGISTRATION(ifcSDDivivirionPatternFactory)
    virtual ifcSDNormalPatternCreate* Create() = 0;
};

class SDS_NormalPatternFactory : public ifcSDNormalPatternFactory {
public:
    SDS_NormalPatternFactory() = default;
    ifcSDNormalPatternCreate* Create() override;
    // Designs come with the design elements of the library; until then none is made.
    ifcSDNormalPatternCreate* Create(ifcSDDesign* design) override;
};

class SDS_DivivirionPatternFactory : public ifcSDDivivirionPatternFactory {
public:
    SDS_DivivirionPatternFactory() = default;
    ifcSDNormalPatternCreate* Create() override;
};
