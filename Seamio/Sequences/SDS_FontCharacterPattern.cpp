/*
 * Keeps a font character's computed properties in step with its stitch data and settings. Stitches
 * enter through AddStitchdata and are kept in the current work set; updateProperties reads their
 * raw extents, works out a width and a length factor, and lets sized place and scale the result
 * before it is stored. Fabric changes and twin needle changes end in the same recomputation.
 * Kerning takes the same path but writes to the caller's records instead. Stitch iterators come
 * from a maker function that has to be installed before the first one is requested.
 */
#include "Seamio/Sequences/SDS_FontCharacterPattern.h"

#include <algorithm>

#include "Seamio/PatternModel/SDLibraryLimits.h"
#include "Seamio/PatternModel/SDS_BalanceFilters.h"
#include "Seamio/PatternModel/ifcSDStitchDataContainerFactory.h"
#include "Seamio/PatternModel/SDS_UpdatePropertiesForKerning.h"
#include "Seamio/Services/FloatingPointUtility.h"

namespace {
using SeamioDetail::add32;
using SeamioDetail::sub32;
// Shared by all font characters and null until installed; until then CreateStitchIterator answers
// null.
SDS_FontCharacterStitchIteratorMaker gFontCharacterStitchIteratorMaker = nullptr;

int round32(float f) { return FloatingPointUtility::ToInt32(f); }
} // namespace

// Replaces the maker installed before; passing null takes it out again.
void SDS_InstallFontCharacterStitchIteratorMaker(SDS_FontCharacterStitchIteratorMaker maker)
{
    gFontCharacterStitchIteratorMaker = maker;
}

SDS_FontCharacterPattern::SDS_FontCharacterPattern()
{
    // The work set starts without stitch data, so a new character has default properties until
    // AddStitchdata brings some.
    installRootWorkSet(new SDS_NormalPatternWorkSet(0u, nullptr), SD_TYPE_FONTCHAR_SEW);
}

SDS_FontCharacterPattern::SDS_FontCharacterPattern(SDS_FontCharacterPattern const* source) : SDS_Pattern(source)
{
    // A null source leaves what the base constructor built, with default font parameters and no
    // recomputation.
    if (!source) return;
    fontCharParameters = source->fontCharParameters;
    if (getItsCurrentWorkSet()) updateProperties();
}

RCPtr<SDC_StitchDataContainer> SDS_FontCharacterPattern::currentStitchData() const
{
    // Empty both when there is no current work set and when it is of another kind; the other
    // methods here rely on testing for that.
    SDS_NormalPatternWorkSet* w = currentNormalWorkSet();
    return w ? w->GetStitchData() : RCPtr<SDC_StitchDataContainer>();
}

SD_STITCH_DATA SDS_FontCharacterPattern::GetStitchdata() const
{
    RCPtr<SDC_StitchDataContainer> data = currentStitchData();
    return data.get() ? data->GetStitchDataInfo() : SD_STITCH_DATA();
}

int SDS_FontCharacterPattern::AddStitchdata(SD_STITCH_DATA data)
{
    ifcSDStitchDataContainerFactory* factory = ifcSDStitchDataContainerFactory::Instance();
    RCPtr<SDC_StitchDataContainer> container = factory ? factory->Create(data) : RCPtr<SDC_StitchDataContainer>();
    // A chunk no container takes leaves the character's stitch data as it was.
    if (container.get() && currentNormalWorkSet()) currentNormalWorkSet()->SetStitchData(container);
    // Runs even when the new data was not taken, so the stored properties match whichever stitches
    // are now current.
    updateProperties();
    // The twin needle offset depends on the needle range of the stitches, so new stitches call for
    // working it out again.
    replayTwinNeedle();
    return 1;
}

void SDS_FontCharacterPattern::replayTwinNeedle()
{
    if (!GetMachineSettingsAwareness()) return;
    SDS_IfcMachineSettings* machine = SDS_IfcMachineSettings::Instance();
    int distance = machine ? machine->GetSDTwinNeedleDistance() : 0;
    if (distance > 0) NotifyTwinNeedleChanged(distance);
}

// Both callers test for baselines 1 and 2 first and use the middle of the needle range otherwise,
// so the final 0 is not what centres a character.
int SDS_FontCharacterPattern::widthBaselineEdge(SD_GEOMETRIC_PROPERTIES const& g) const
{
    unsigned int b = GetStaticParameters().widthBaseline;
    if (b == 2) return g.maxNeedleX;
    if (b == 1) return g.minNeedleX;
    return 0;
}

// Works on raw, unscaled properties and changes only the two records passed in. The factors have
// to come from the same raw extents.
void SDS_FontCharacterPattern::sized(SD_GEOMETRIC_PROPERTIES& g, SD_DYNAMIC_PROPERTIES& d, float wf, float lf) const
{
    g.startPosition = GetNeedleStartPos();
    bool safety = false;
    if (GetMachineSettingsAwareness()) {
        SDS_IfcMachineSettings* machine = SDS_IfcMachineSettings::Instance();
        safety = machine && machine->GetSDWidthSafetyMode();
    }
    // Scaling about zero would move the reference point r, so the start position makes up for it.
    // With a needle range of -20 to 40 and no baseline, r is 10; at factor 0.5 it scales to 5 and
    // the shift of 5 brings it back to 10. With baseline 2, r is 40 and the shift is 20. In width
    // safety mode no shift is added.
    if (!safety) {
        unsigned int b = GetStaticParameters().widthBaseline;
        float r = b == 1 || b == 2 ? static_cast<float>(widthBaselineEdge(g))
                                   : (static_cast<float>(g.minNeedleX) + static_cast<float>(g.maxNeedleX)) / 2.0f;
        g.startPosition = add32(g.startPosition, round32((1.0f - wf) * r));
    }
    // Scaling comes last because the shift above needs the unscaled needle range.
    SDS_ScaleAndMirrorProperties(g, d, wf, lf, GetMirrorWidth() != 0, GetMirrorLength() != 0);
}

void SDS_FontCharacterPattern::updateProperties()
{
    SDS_PatternWorkSet* ws = getItsCurrentWorkSet();
    RCPtr<SDC_StitchDataContainer> data = currentStitchData();
    // Without stitches the stored properties are reset, so values of earlier data do not linger.
    if (!ws || !data.get()) {
        getItsSDS_PatternProperties()->SetGeometricProperties(SD_GEOMETRIC_PROPERTIES());
        getItsSDS_PatternProperties()->SetDynamicProperties(SD_DYNAMIC_PROPERTIES());
        return;
    }
    SD_GEOMETRIC_PROPERTIES g = data->GetGeometricProperties();
    SD_DYNAMIC_PROPERTIES d = data->GetDynamicProperties();
    // The Y span goes first and the X span second, the reverse of the factor order in the next
    // call.
    ws->SettleSizes(sub32(g.maxY, g.minY), sub32(g.maxX, g.minX), true);
    sized(g, d, SDS_SizeFactor(GetWidth(), g.minX, g.maxX), SDS_SizeFactor(GetLength(), g.minY, g.maxY));
    getItsSDS_PatternProperties()->SetGeometricProperties(g);
    getItsSDS_PatternProperties()->SetDynamicProperties(d);
}

// Fills the caller's records and leaves the stored properties alone; without stitch data both are
// set to defaults.
void SDS_FontCharacterPattern::GetPropertiesWithKerning(int kerning, SD_GEOMETRIC_PROPERTIES& g, SD_DYNAMIC_PROPERTIES& d) const
{
    RCPtr<SDC_StitchDataContainer> data = currentStitchData();
    if (!data.get()) {
        g = SD_GEOMETRIC_PROPERTIES();
        d = SD_DYNAMIC_PROPERTIES();
        return;
    }
    g = data->GetGeometricProperties();
    d = data->GetDynamicProperties();
    // Taken before the kerning is applied, so the scale follows the letter's own extents and not
    // the kerned ones.
    float wf = SDS_SizeFactor(GetWidth(), g.minX, g.maxX);
    float lf = SDS_SizeFactor(GetLength(), g.minY, g.maxY);
    if (kerning != 0) SDS_UpdatePropertiesForKerning(kerning, &data, g, d);
    sized(g, d, wf, lf);
}

unsigned int SDS_FontCharacterPattern::GetControllableProperties() const { return SDS_StitchDataControllable(this, SDS_STATUS_FONT_CHARACTER_CONTROLLABLE); }

unsigned int SDS_FontCharacterPattern::GetCurrentFabricDataStatus() const
{
    unsigned int status = SDS_Pattern::GetCurrentFabricDataStatus();
    SDS_NormalPatternWorkSet* w = currentNormalWorkSet();
    if (!w) return status;
    // Starts as a value that cannot equal the id: for id 5 it is 0xFFFFFFFA. The bit is set only
    // if data is found and GetStitchData reports this very work set as its owner; an answer of 0
    // for work set 5 leaves it off.
    unsigned int owner = ~w->GetId();
    if (w->GetStitchData(&owner).get() && owner == w->GetId()) status |= 0x40;
    return status;
}

void SDS_FontCharacterPattern::GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area)
{
    RCPtr<SDC_StitchDataContainer> data = currentStitchData();
    // Without stitches the caller's area stays as it was.
    if (!data.get()) return;
    AffineTransform t(transform);
    SD_GEOMETRIC_PROPERTIES g = data->GetGeometricProperties();
    float sx = SDS_SizeFactor(GetWidth(), g.minX, g.maxX);
    float sy = SDS_SizeFactor(GetLength(), g.minY, g.maxY);
    // Mirroring is a negative scale: a factor of 0.5 becomes -0.5, so one Scale call does both on
    // a copy of the caller's transform.
    if (GetMirrorWidth()) sx = -sx;
    if (GetMirrorLength()) sy = -sy;
    t.Scale(sx, sy);
    data->GetCoveredArea(t, area);
}

int SDS_FontCharacterPattern::SelectFabric(SD_FABRIC fabric, int merge)
{
    unsigned int previous = 0;
    int result = 0;
    // When the switch does not go through, the caller gets the result switchFabric filled in and
    // nothing is recomputed.
    if (!switchFabric(fabric, previous, result)) return result;
    unsigned int key = getItsCurrentWorkSet()->GetId();
    // Lives to the end of the method, so it spans both the property notice and the twin needle
    // call.
    SDS_PatternNotificationSilencer batch(this);
    if (currentStitchData().get()) {
        // Merging comes before the recomputation, so the sizes are worked out from the merged
        // settings.
        if (merge) mergeFabricSettings(previous, key);
        updateProperties();
        notifyPropertyStatusChanged(SDS_STATUS_EVERYTHING);
    }
    if (GetMachineSettingsAwareness()) {
        SDS_IfcMachineSettings* machine = SDS_IfcMachineSettings::Instance();
        int distance = machine ? machine->GetSDTwinNeedleDistance() : 0;
        if (distance != 0) NotifyTwinNeedleChanged(distance);
    }
    return 1;
}

// Maps the user's start position onto a needle range narrowed by half the distance on each side
// and stores the difference. If the range were 0 to 100 and the distance 20, position 0 gives a =
// 10, b = 0 and offset 10; position 50 gives 10 + 40 and offset 0; position 100 gives 10 + 80 and
// offset -10, each with c at 0.
void SDS_FontCharacterPattern::calculateTwinNeedleStartOffset(int distance)
{
    RCPtr<SDC_StitchDataContainer> data = currentStitchData();
    SD_GEOMETRIC_PROPERTIES g = data.get() ? data->GetGeometricProperties() : SD_GEOMETRIC_PROPERTIES();
    int old = m_twinNeedleStartOffset;
    int s = GetUserSettings().needleStartPos;
    const int W = SD_NEEDLE_POS_MAX - SD_NEEDLE_POS_MIN;
    int a = SD_NEEDLE_POS_MIN + distance / 2;
    int b = round32(static_cast<float>(static_cast<long long>(s) - SD_NEEDLE_POS_MIN) * static_cast<float>(W - distance)
        / static_cast<float>(W));
    int c = 0;
    // Takes off the shift (1 - f) * r, the form sized uses: f = 0.8 and r = 10 give 2. A needle
    // range of no width, or no stitch data, leaves c at 0.
    if (g.maxNeedleX != g.minNeedleX) {
        float f = std::clamp(static_cast<float>(W - distance) / static_cast<float>(W), 0.0f, 1.0f);
        unsigned int baseline = GetStaticParameters().widthBaseline;
        float r = baseline == 1 || baseline == 2 ? static_cast<float>(widthBaselineEdge(g))
                                                 : (static_cast<float>(g.minNeedleX) + static_cast<float>(g.maxNeedleX)) / 2.0f;
        c = round32((1.0f - f) * r);
    }
    int offset = sub32(sub32(add32(a, b), c), s);
    // Stored before the recomputation so that it can be picked up there; an unchanged offset
    // causes neither work nor a notice.
    m_twinNeedleStartOffset = offset;
    if (offset != old) {
        updateProperties();
        notifyPropertyStatusChanged(0x6008);
    }
}

ifcSDStitchIterator* SDS_FontCharacterPattern::CreateStitchIterator(unsigned int mode)
{
    return gFontCharacterStitchIteratorMaker ? gFontCharacterStitchIteratorMaker(this, mode) : nullptr;
}

SDS_IfcSewingIterator* SDS_FontCharacterPattern::createSewingIterator(unsigned int mode)
{
    RCPtr<SDC_StitchDataContainer> data = currentStitchData();
    // The same test as in GetTaperingPatternIfc, on the raw stitch geometry, so the iterator and
    // the tapering face agree.
    bool taper = data.get() && SDS_TaperingHelper::IsTaperingAllowed(data->GetGeometricProperties());
    return SDS_MakeSewingIterator(this, static_cast<ifcSDFontCharacterPatternCreate*>(this), CreateStitchIterator(mode),
        autoRefreshMode, mode, taper);
}

ifcSDTaperingPattern* SDS_FontCharacterPattern::GetTaperingPatternIfc()
{
    RCPtr<SDC_StitchDataContainer> data = currentStitchData();
    // Points into this pattern: the caller must not delete it, and it is valid only as long as the
    // pattern is.
    return data.get() && SDS_TaperingHelper::IsTaperingAllowed(data->GetGeometricProperties()) ? &itsSDS_TaperingHelper
                                                                                                : nullptr;
}

ifcSDFontCharacterPatternCreate* SDS_FontCharacterPatternFactory::Create()
{
    return SDS_WithMachineBrand<ifcSDFontCharacterPatternCreate>(new SDS_FontCharacterPattern());
}
