#pragma once
// The outline pattern (SD type 32): outline data per work set, turned into
// stitches by the outline stitch generator on first use and after every length,
// mirror, density or fabric change, and cached. Width is applied as a scale of the
// needle axis by the properties, the covered area and the iterators, so the
// generated stitches are already mirrored and read as unmirrored.
#include "Seamio/Interfaces/ifcSDOutlinePattern.h"
#include "Seamio/Interfaces/ifcSDOutlinePatternCreate.h"
#include "Seamio/Interfaces/ifcSDOutlinePatternFactory.h"
#include "Seamio/OutlinePatterns/SDS_OutlinePatternWorkSet.h"
#include "Seamio/OutlinePatterns/SDS_OutlineStitchGenerator.h"
#include "Seamio/PatternModel/SDS_PartPatternHelper.h"
#include "Seamio/PatternModel/SDS_PatternForwarding.h"
#include "Seamio/PatternModel/SDS_TaperingHelper.h"

// Masks of the outline pattern's changes.
constexpr unsigned int SDS_STATUS_OUTLINE_LENGTH = 0x420;
constexpr unsigned int SDS_STATUS_OUTLINE_LENGTH_MIRROR = 0xA;
constexpr unsigned int SDS_STATUS_OUTLINE_WIDTH = 0x2440;
constexpr unsigned int SDS_STATUS_OUTLINE_WIDTH_MIRROR = 0xC;
constexpr unsigned int SDS_STATUS_OUTLINE_WIDTH_MIRROR_CENTRED = 0x4;
constexpr unsigned int SDS_STATUS_OUTLINE_DENSITY = 0x80420;
constexpr unsigned int SDS_STATUS_OUTLINE_NEEDLE_START = 0x6048;
constexpr unsigned int SDS_STATUS_OUTLINE_TWIN_NEEDLE = 0x6008;
constexpr unsigned int SDS_STATUS_OUTLINE_CONTROLLABLE = 0xA8426;
// Density index of a new outline pattern (750 um a feeding).
constexpr unsigned char SDS_OUTLINE_DEFAULT_DENSITY = 3;

// One 7-byte record of an outline creation chunk as stored.
struct SD_OUTLINE_CREATE_STITCH {
    unsigned int type = 0;
    unsigned short x = 0;
    unsigned short y = 0;
    unsigned char z = 0;
    unsigned char command = 0;
};

class SDS_OutlinePattern : public SDS_Pattern, public ifcSDOutlinePatternCreate, public ifcSDOutlinePattern {
public:
    static constexpr unsigned int kAutoRefreshMode = 0x71;
    // The outline creation chunk: container type 128 of 7-byte records.
    static constexpr unsigned int kCreationChunkType = 128;
    static constexpr unsigned int kCreationRecordSize = 7;
    static constexpr unsigned int kGroupOutline = 1;
    static constexpr unsigned int kGroupStitchRun = 2;
    static constexpr int kTwixtLineCount = 16;
    static constexpr int kNoAngle = 0x7FFFFFFF;
    static constexpr int kAboveEveryAngle = 36100;
    // Results of calculateLines.
    static constexpr int kLinesDone = 0;
    static constexpr int kLinesFailed = 1;
    static constexpr int kLinesEndedEarly = 2;

    // One record decoded: moves in micrometres.
    struct SDS_OUTLINE_CREATE_STITCH {
        unsigned int type = 0;
        int x = 0;
        int y = 0;
        unsigned char command = 0;
    };

    SDS_OutlinePattern();
    explicit SDS_OutlinePattern(SDS_OutlinePattern const* source);
    ~SDS_OutlinePattern() override;

    SDS_PATTERN_FORWARDERS(SDS_Pattern)

    // Outline data
    int AddObjectdata(SD_OUTLINE_OBJECT_DATA data) override;
    int AddObjectdata(SD_OUTLINE_STITCH_DATA data) override;
    // Outline objects from an outline creation chunk (container type 128).
    int AddStitchdata(SD_STITCH_DATA data) override;
    std::list<SD_OUTLINE_DATA> GetObjectdata() override;
    SDC_OutlineDataContainer* currentOutlineData() const;

    ifcSDPattern* Clone() override { return static_cast<ifcSDOutlinePatternCreate*>(new SDS_OutlinePattern(this)); }
    int CreateFabric(SD_FABRIC fabric) override { return createFabric<SDS_OutlinePatternWorkSet>(fabric); }
    int SelectFabric(SD_FABRIC fabric, int merge) override;

    // Faces
    ifcSDPatternCreate* GetPatternCreateIfc() override { return this; }
    ifcSDOutlinePatternCreate* GetOutlinePatternCreateIfc() override { return this; }
    ifcSDOutlinePattern* GetOutlinePatternIfc() override { return this; }
    ifcSDNormalPatternCreate* GetNormalPatternCreateIfc() override { return nullptr; }
    ifcSDNormalPattern* GetNormalPatternIfc() override { return nullptr; }
    ifcSDFontCharacterPatternCreate* GetFontCharacterPatternCreateIfc() override { return nullptr; }
    ifcSDFontCharacterPattern* GetFontCharacterPatternIfc() override { return nullptr; }
    ifcSDPartPatternCreate* GetPartPatternCreateIfc() override { return nullptr; }
    ifcSDPartPattern* GetPartPatternIfc() override { return nullptr; }
    ifcSDPatternSequence* GetPatternSequenceIfc() override { return nullptr; }
    // While its stitches may be tapered.
    ifcSDTaperingPattern* GetTaperingPatternIfc() override
    {
        return SDS_TaperingHelper::IsTaperingAllowed(GetGeometricProperties()) ? &itsSDS_TaperingHelper : nullptr;
    }
    void GetTaperingSettings(SD_GEOMETRIC_PROPERTIES const& g, SD_TAPERING_SHAPE_TYPE& beginShape,
        SD_TAPERING_SHAPE_TYPE& endShape, unsigned short& beginAngle, unsigned short& endAngle,
        unsigned int& beginLength, unsigned int& endLength) const override
    {
        itsSDS_TaperingHelper.GetTaperingSettings(g, beginShape, endShape, beginAngle, endAngle, beginLength, endLength);
    }

    // Getters
    unsigned int GetLength() const override;
    SD_STITCH_DATA GetStitchData() const override;
    RCPtr<SDC_StitchDataContainer> GetGeneratedStitches() const;
    RCPtr<SDC_StitchDataContainer> GetStitchDataContainer() const override { return GetGeneratedStitches(); }
    int GetMirrorLength() const override { return 0; }
    int GetMirrorWidth() const override { return 0; }
    int GetNeedleStartPos() const override;
    unsigned int GetWidthBaseline() const override;
    SD_GEOMETRIC_PROPERTIES GetGeometricProperties() const override;
    SD_DYNAMIC_PROPERTIES GetDynamicProperties() const override;
    unsigned int GetControllableProperties() const override;
    unsigned int GetCurrentFabricDataStatus() const override;
    void GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area) override;
    int getOutlineNeedleStartPos() const { return outlineNeedleStartPos; }
    bool isStitchDataOutdated() const { return stitchDataOutdated != 0; }

    // Iterators
    // The refresh flags the pattern gives its iterators.
    unsigned int getAutoRefreshMode() const { return autoRefreshMode; }
    ifcSDStitchIterator* CreateStitchIterator() override { return CreateStitchIterator(0xFFFFFFFFu); }
    ifcSDStitchIterator* CreateStitchIterator(unsigned int mode) override;

    // Settings
    int LengthInc() override { return regenerated(SDS_Pattern::LengthInc(), SDS_STATUS_OUTLINE_LENGTH); }
    int LengthDec() override { return regenerated(SDS_Pattern::LengthDec(), SDS_STATUS_OUTLINE_LENGTH); }
    int LengthScale(float f) override { return regenerated(SDS_Pattern::LengthScale(f), SDS_STATUS_OUTLINE_LENGTH); }
    int LengthMirror() override { return regenerated(SDS_Pattern::LengthMirror(), SDS_STATUS_OUTLINE_LENGTH_MIRROR); }
    int WidthInc() override { return reproperty(SDS_Pattern::WidthInc(), SDS_STATUS_OUTLINE_WIDTH); }
    int WidthDec() override { return reproperty(SDS_Pattern::WidthDec(), SDS_STATUS_OUTLINE_WIDTH); }
    int WidthDefault() override { return reproperty(SDS_Pattern::WidthDefault(), SDS_STATUS_OUTLINE_WIDTH); }
    int WidthScale(float f) override { return reproperty(SDS_Pattern::WidthScale(f), SDS_STATUS_OUTLINE_WIDTH); }
    int WidthMirror() override;
    // An index at the table's end goes no further.
    int DensityInc() override
    {
        if (GetUserSettings().density >= SDS_DENSITY_STEPS - 1) return 0;
        return regenerated(densityOperation(SDS_PATTERN_OPERATION_INC) ? 1 : 0, SDS_STATUS_OUTLINE_DENSITY);
    }
    int DensityDec() override
    {
        return regenerated(densityOperation(SDS_PATTERN_OPERATION_DEC) ? 1 : 0, SDS_STATUS_OUTLINE_DENSITY);
    }
    int NeedleStartPosInc() override { return movedNeedle(SDS_Pattern::NeedleStartPosInc(), SDS_Pattern::kNeedleStartStep); }
    int NeedleStartPosDec() override { return movedNeedle(SDS_Pattern::NeedleStartPosDec(), -SDS_Pattern::kNeedleStartStep); }
    SDS_PATTERN_TOLD_ADJUSTMENTS(SDS_Pattern)
    void LengthLimit(int& l, int& h) const override { SDS_Pattern::LengthLimit(l, h); }
    void WidthLimit(int& l, int& h) const override { SDS_Pattern::WidthLimit(l, h); }
    void DensityLimit(int& l, int& h) const override { SDS_Pattern::DensityLimit(l, h); }
    void NeedleStartPosLimit(int& l, int& h) const override { SDS_Pattern::NeedleStartPosLimit(l, h); }

    // The outline of a group's records: its lines, start and end side, and where the
    // next object starts when the outline ended early (its records taken from the front).
    virtual int calculateLines(std::vector<SDS_OUTLINE_CREATE_STITCH>& records, std::vector<SD_OUTLINE_POINT>& left,
        std::vector<SD_OUTLINE_POINT>& right, std::vector<std::vector<SD_OUTLINE_POINT>>& twixtLines,
        unsigned char& start, unsigned char& end, SD_OUTLINE_POINT& endOffset, int& xOffset);
    static void minimizeLine(std::vector<SD_OUTLINE_POINT>& line);
    static int interpolate(std::vector<SD_OUTLINE_POINT> const& line, int y)
    {
        return SDOutlineInterpolate(line.begin(), line.end(), y);
    }
    // A direction without its sense, in hundredths of a degree (0 to 18000).
    static int getAngle(int dx, int dy);
    static const unsigned char* unpackOutlineCreateStitch(const unsigned char* at, SD_OUTLINE_CREATE_STITCH& raw);

    // Regenerates the stitches from the outline data and the current settings.
    void updateStitchData();
    void updateProperties() override;

protected:
    void calculateTwinNeedleStartOffset(int distance) override;
    SDS_IfcSewingIterator* createSewingIterator(unsigned int mode) override;

private:
    SDS_OutlinePatternWorkSet* currentOutlineWorkSet() const
    {
        return dynamic_cast<SDS_OutlinePatternWorkSet*>(getItsCurrentWorkSet());
    }
    void generateWhenOutdated() const
    {
        if (stitchDataOutdated) const_cast<SDS_OutlinePattern*>(this)->updateStitchData();
    }
    int told(int changed, unsigned int status)
    {
        if (changed) notifyPropertyStatusChanged(status);
        return changed;
    }
    int regenerated(int changed, unsigned int status)
    {
        if (changed) {
            updateStitchData();
            notifyPropertyStatusChanged(status);
        }
        return changed;
    }
    int reproperty(int changed, unsigned int status)
    {
        if (changed) {
            generateWhenOutdated();
            updateProperties();
            notifyPropertyStatusChanged(status);
        }
        return changed;
    }
    int movedNeedle(int changed, int by);
    int addStitchRun(std::vector<SDS_OUTLINE_CREATE_STITCH> const& group, SD_OUTLINE_POINT origin, SD_STITCH_DATA const& chunk);
    int addOutlines(std::vector<SDS_OUTLINE_CREATE_STITCH>& group, SD_OUTLINE_POINT origin);
    bool widthSafetyActive() const;
    void initRelations() { itsSDS_OutlineStitchGenerator = new SDS_OutlineStitchGenerator(); }
    void cleanUpRelations();

    unsigned int autoRefreshMode = kAutoRefreshMode;
    SDS_TaperingHelper itsSDS_TaperingHelper {this};
    RCPtr<SDC_StitchDataContainer> generatedStitches;
    unsigned int stitchDataOutdated = 1;
    int outlineNeedleStartPos = 0;
    SDS_OutlineStitchGenerator* itsSDS_OutlineStitchGenerator = nullptr;
};

// Stitch iterators over an outline pattern come from the iterators' part of the library.
using SDS_OutlineStitchIteratorMaker = ifcSDStitchIterator* (*)(SDS_OutlinePattern* pattern, unsigned int mode);
void SDS_InstallOutlineStitchIteratorMaker(SDS_OutlineStitchIteratorMaker maker);

class SDS_OutlinePatternFactory : public ifcSDOutlinePatternFactory {
public:
    SDS_OutlinePatternFactory() = default;
    ifcSDOutlinePatternCreate* Create() override;
};
