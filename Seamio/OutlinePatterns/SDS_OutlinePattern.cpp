/*
 * Keeps an outline pattern's objects in a container of the current work set and turns them into
 * stitches when they are asked for. updateStitchData settles the sizes, has the generator make a
 * chunk at the set length but the outline's own width, and stores it in generatedStitches.
 * updateProperties then derives the pattern's properties from those stitches, scaled to the set
 * width. Getters that depend on fresh stitches call generateWhenOutdated first. The generator
 * holds a plain pointer to the container, so code that switches containers must also point the
 * generator at the new one.
 */
#include "Seamio/OutlinePatterns/SDS_OutlinePattern.h"

#include <algorithm>

#include "Seamio/PatternModel/SDLibraryLimits.h"
#include "Seamio/PatternModel/SDS_BalanceFilters.h"
#include "Seamio/PatternModel/SDS_PartPatternHelper.h"
#include "Seamio/PatternModel/ifcSDStitchDataContainerFactory.h"
#include "Seamio/Services/FloatingPointUtility.h"

namespace {
using SeamioDetail::add32;
using SeamioDetail::sub32;
// Null until a maker is installed; CreateStitchIterator returns null until then.
SDS_OutlineStitchIteratorMaker gOutlineStitchIteratorMaker = nullptr;

int round32(float f) { return FloatingPointUtility::ToInt32(f); }

// The feed of a density index; a stored index beyond the table is taken at its end.
int densityFeed(unsigned char density) { return SDS_DENSITY_INFO_TABLE[std::min<int>(density, SDS_DENSITY_STEPS - 1)]; }

// Ratio of the set width to the stitches' own: 6000 over an extent of 4000 gives 1.5. Stitches
// without sideways extent get 1, which avoids a division by zero.
float widthFactor(unsigned int width, SD_GEOMETRIC_PROPERTIES const& g)
{
    long long extent = static_cast<long long>(g.maxX) - g.minX;
    return extent > 0 ? static_cast<float>(width) / static_cast<float>(extent) : 1.0f;
}
} // namespace

void SDS_InstallOutlineStitchIteratorMaker(SDS_OutlineStitchIteratorMaker maker) { gOutlineStitchIteratorMaker = maker; }

// Builds the root work set, id 0, completely before adding it and making it current. The default
// density goes into both the settings and the user settings, since updateStitchData takes the
// density from the user settings.
SDS_OutlinePattern::SDS_OutlinePattern()
{
    initRelations();
    auto* root = new SDS_OutlinePatternWorkSet(0u, nullptr);
    SD_PATTERN_STATIC_PARAMETERS p = root->GetStaticParameters();
    p.sdType = SD_TYPE_OUTLINE;
    root->SetStaticParameters(p, 0);
    SD_SETTING s = root->GetSettings();
    s.density = SDS_OUTLINE_DEFAULT_DENSITY;
    root->SetSettings(s, 0);
    SD_SETTING u = root->GetUserSettings();
    u.density = SDS_OUTLINE_DEFAULT_DENSITY;
    root->SetUserSettings(u, 0);
    root->SetOutlineData(new SDC_OutlineDataContainer());
    itsSDS_OutlineStitchGenerator->setItsSDC_OutlineDataContainer(root->GetOutlineData());
    addItsSDS_PatternWorkSet(0, root);
    setItsCurrentWorkSet(root);
}

SDS_OutlinePattern::SDS_OutlinePattern(SDS_OutlinePattern const* source) : SDS_Pattern(source)
{
    initRelations();
    // The generator must work on this pattern's container, which is known only once the base class
    // has copied the source.
    itsSDS_OutlineStitchGenerator->setItsSDC_OutlineDataContainer(currentOutlineData());
}

SDS_OutlinePattern::~SDS_OutlinePattern() { cleanUpRelations(); }

void SDS_OutlinePattern::cleanUpRelations()
{
    delete itsSDS_OutlineStitchGenerator;
    itsSDS_OutlineStitchGenerator = nullptr;
}

SDC_OutlineDataContainer* SDS_OutlinePattern::currentOutlineData() const
{
    SDS_OutlinePatternWorkSet* w = currentOutlineWorkSet();
    return w ? w->GetOutlineData() : nullptr;
}

namespace {
// The current work set's own container, made when it holds none itself.
SDC_OutlineDataContainer* ownContainer(SDS_OutlinePatternWorkSet* w, SDS_OutlineStitchGenerator* generator)
{
    // GetOutlineData may answer with a container held by another work set; holder receives that
    // set's id.
    unsigned int holder = ~0u;
    SDC_OutlineDataContainer* c = w->GetOutlineData(&holder);
    // Adding to a container held elsewhere would change that other work set as well, so this one
    // gets a new, empty container. Objects of the other container are not carried over.
    if (!c || holder != w->GetId()) {
        c = new SDC_OutlineDataContainer();
        w->SetOutlineData(c);
        // Otherwise the generator would go on reading the previous container.
        generator->setItsSDC_OutlineDataContainer(c);
    }
    return c;
}
} // namespace

// Returns 0 without a current work set. Adding does not generate stitches by itself, so several
// objects can be added in a row.
int SDS_OutlinePattern::AddObjectdata(SD_OUTLINE_OBJECT_DATA data)
{
    SDS_OutlinePatternWorkSet* w = currentOutlineWorkSet();
    if (!w) return 0;
    return ownContainer(w, itsSDS_OutlineStitchGenerator)->AddObject(data);
}

int SDS_OutlinePattern::AddObjectdata(SD_OUTLINE_STITCH_DATA data)
{
    SDS_OutlinePatternWorkSet* w = currentOutlineWorkSet();
    if (!w) return 0;
    return ownContainer(w, itsSDS_OutlineStitchGenerator)->AddObject(data);
}

std::list<SD_OUTLINE_DATA> SDS_OutlinePattern::GetObjectdata()
{
    std::list<SD_OUTLINE_DATA> result;
    if (SDC_OutlineDataContainer* c = currentOutlineData()) {
        for (SDC_OutlineObject* object : c->objects())
            if (object) result.push_back(object->GetObjectDataInfo());
    }
    return result;
}

// The machine's width safety mode counts only while the pattern heeds machine settings.
bool SDS_OutlinePattern::widthSafetyActive() const
{
    if (!GetMachineSettingsAwareness()) return false;
    SDS_IfcMachineSettings* machine = SDS_IfcMachineSettings::Instance();
    return machine && machine->GetSDWidthSafetyMode();
}

// Regenerates the stitches from the outline and brings the properties into line. The order
// matters: sizes are settled before the generator is set up, the bounds are corrected before they
// are mirrored, and the twin needle step comes last because it needs the finished properties.
void SDS_OutlinePattern::updateStitchData()
{
    SDS_OutlinePatternWorkSet* ws = currentOutlineWorkSet();
    if (!ws) return;
    SD_SETTING U = ws->GetUserSettings();
    SD_SCALE_SETTINGS S = ws->GetScaleSettings();
    SDC_OutlineDataContainer* C = ws->GetOutlineData();
    int minX = SDC_OutlineDataContainer::kEmptyBoundaryMin, maxX = SDC_OutlineDataContainer::kEmptyBoundaryMax;
    int minY = minX, maxY = maxX;
    if (C) C->GetBoundary(minX, maxX, minY, maxY);
    // A flat outline or none at all has no extent to scale by: it keeps its own length.
    bool hasExtent = C && !C->empty();
    int EL = hasExtent ? std::max(0, sub32(maxY, minY)) : 0;
    int EW = hasExtent ? std::max(0, sub32(maxX, minX)) : 0;
    U = ws->SettleSizes(EL, EW, true);
    // Read again because SettleSizes has run since the first reading.
    S = ws->GetScaleSettings();
    SD_SETTING T = ws->GetSettings();

    SDS_OutlineStitchGenerator* gen = itsSDS_OutlineStitchGenerator;
    gen->Lock();
    gen->setItsSDC_OutlineDataContainer(C);
    gen->setM_densityFeed(densityFeed(U.density));
    gen->setM_needleStartPos(T.needleStartPos);
    gen->setM_mirrorLength(U.lengthMirrored);
    gen->setM_mirrorWidth(U.widthMirrored);
    // Length is scaled inside the generator: an outline 20000 long set to 30000 gets 1.5. Width is
    // not; it is applied later as a factor on the finished stitches.
    gen->setM_scaleLength(EL > 0 ? static_cast<float>(U.length) / static_cast<float>(EL) : 1.0f);
    SD_STITCH_DATA chunk;
    gen->Generate(chunk, outlineNeedleStartPos);
    // The generator was given the needle start from the settings. The difference to the user's own
    // value is added here: 0 in T and 500 in U move the start by 500.
    outlineNeedleStartPos = add32(outlineNeedleStartPos, sub32(U.needleStartPos, T.needleStartPos));
    gen->UnLock();

    ifcSDStitchDataContainerFactory* factory = ifcSDStitchDataContainerFactory::Instance();
    RCPtr<SDC_StitchDataContainer> made = factory ? factory->Create(chunk) : RCPtr<SDC_StitchDataContainer>();
    if (!made.get()) {
        // Without a container factory the chunk has no taker.
        delete[] chunk.data;
    }
    // Assigned even when no container was made, so stitches of an earlier state do not linger.
    generatedStitches = made;
    if (generatedStitches.get()) {
        SD_GEOMETRIC_PROPERTIES G = generatedStitches->getItsSDS_PatternProperties()->GetGeometricProperties();
        SD_OUTLINE_POINT P;
        if (C) {
            // Bounds are measured from where sewing begins, which is the outline's end when the
            // length is mirrored.
            if (U.lengthMirrored) C->GetEndPos(P);
            else C->GetStartPos(P);
        }
        if (hasExtent) {
            // Sets the bounds to the outline's own, relative to P. For an outline from 0 to 4000
            // with P.x 1000 they should be -1000 to 3000; a generated minX of -950 gives d = 50
            // and is moved to -1000. Without side motion the needle bounds move by the same
            // amount.
            int d = sub32(G.minX, sub32(minX, P.x));
            if (d != 0) {
                G.minX = sub32(G.minX, d);
                if (!G.hasSideMotion) G.minNeedleX = sub32(G.minNeedleX, d);
            }
            d = sub32(G.maxX, sub32(maxX, P.x));
            if (d != 0) {
                G.maxX = sub32(G.maxX, d);
                if (!G.hasSideMotion) G.maxNeedleX = sub32(G.maxNeedleX, d);
            }
        }
        // Mirroring negates the bounds and swaps them: -1000 to 3000 becomes -3000 to 1000. The
        // old minimum is saved first because it is overwritten before it is needed.
        if (U.widthMirrored) {
            int a = G.minX;
            G.minX = sub32(0, G.maxX);
            G.maxX = sub32(0, a);
            if (!G.hasSideMotion) {
                a = G.minNeedleX;
                G.minNeedleX = sub32(0, G.maxNeedleX);
                G.maxNeedleX = sub32(0, a);
            }
        }
        generatedStitches->getItsSDS_PatternProperties()->SetGeometricProperties(G);
    }
    // Cleared before the steps below, since calculateTwinNeedleStartOffset calls
    // generateWhenOutdated and would otherwise find the stitches still outdated.
    stitchDataOutdated = 0;
    updateProperties();

    if (GetMachineSettingsAwareness()) {
        SDS_IfcMachineSettings* machine = SDS_IfcMachineSettings::Instance();
        int t = machine ? machine->GetSDTwinNeedleDistance() : 0;
        if (t > 0) {
            calculateTwinNeedleStartOffset(t);
            const int range = SD_NEEDLE_POS_MAX - SD_NEEDLE_POS_MIN;
            // A second needle at distance t takes that much from the needle range, and the widest
            // allowed setting shrinks in proportion: if t is a quarter of the range, three
            // quarters of widthMax remain. A wider setting falls back to the default width.
            int allowed = round32(static_cast<float>(range - t) / static_cast<float>(range) * static_cast<float>(S.widthMax));
            if (static_cast<long long>(U.width) > allowed) WidthDefault();
        }
    }
}

// Starts from the generated stitches' unscaled properties each time, so repeated calls do not
// multiply the width factor. Lengths are left alone because the generator has already scaled them.
void SDS_OutlinePattern::updateProperties()
{
    if (!generatedStitches.get()) {
        getItsSDS_PatternProperties()->SetGeometricProperties(SD_GEOMETRIC_PROPERTIES());
        getItsSDS_PatternProperties()->SetDynamicProperties(SD_DYNAMIC_PROPERTIES());
        return;
    }
    SD_GEOMETRIC_PROPERTIES G = generatedStitches->GetGeometricProperties();
    SD_DYNAMIC_PROPERTIES D = generatedStitches->GetDynamicProperties();
    float f = widthFactor(GetWidth(), G);
    G.startPosition = GetNeedleStartPos();
    // Scaling works about x 0, so the start is moved to hold the baseline in place. With baseline
    // 2, f 0.5 and maxNeedleX 2000 the correction is 1000: the right edge shrinks to 1000 and ends
    // at 2000 again. Baseline 1 holds the left edge, other values the middle.
    if (!widthSafetyActive()) {
        unsigned int b = GetWidthBaseline();
        int correction = 0;
        if (b == 2) correction = round32((1.0f - f) * static_cast<float>(G.maxNeedleX));
        else if (b == 1) correction = round32((1.0f - f) * static_cast<float>(G.minNeedleX));
        else correction = round32((1.0f - f) * static_cast<float>(add32(G.minNeedleX, G.maxNeedleX)) / 2.0f);
        G.startPosition = add32(G.startPosition, correction);
    }
    // Scales the low edge and the extent, not both edges, so the rounded size of a range does not
    // depend on where it lies.
    auto scalePair = [f](int& lo, int& hi) {
        int w = sub32(hi, lo);
        lo = round32(static_cast<float>(lo) * f);
        hi = add32(lo, round32(static_cast<float>(w) * f));
    };
    scalePair(G.minX, G.maxX);
    scalePair(G.minNeedleX, G.maxNeedleX);
    G.endX = round32(static_cast<float>(G.endX) * f);
    G.endZ = round32(static_cast<float>(G.endZ) * f);
    D.maxStepX = round32(static_cast<float>(D.maxStepX) * f);
    D.maxStepXRepeated = round32(static_cast<float>(D.maxStepXRepeated) * f);
    D.minSideStep = round32(static_cast<float>(D.minSideStep) * f);
    D.maxSideStep = round32(static_cast<float>(D.maxSideStep) * f);
    getItsSDS_PatternProperties()->SetGeometricProperties(G);
    getItsSDS_PatternProperties()->SetDynamicProperties(D);
}

unsigned int SDS_OutlinePattern::GetLength() const
{
    generateWhenOutdated();
    if (!generatedStitches.get()) return 0;
    SD_GEOMETRIC_PROPERTIES G = generatedStitches->GetGeometricProperties();
    return static_cast<unsigned int>(sub32(G.maxY, G.minY));
}

// Hands out the last generated stitches without bringing them up to date, unlike
// GetGeneratedStitches; empty data if there are none.
SD_STITCH_DATA SDS_OutlinePattern::GetStitchData() const
{
    return generatedStitches.get() ? generatedStitches->GetStitchDataInfo() : SD_STITCH_DATA();
}

RCPtr<SDC_StitchDataContainer> SDS_OutlinePattern::GetGeneratedStitches() const
{
    generateWhenOutdated();
    return generatedStitches;
}

// Under width safety the needle start is held at 0, whatever offsets are stored.
int SDS_OutlinePattern::GetNeedleStartPos() const
{
    if (widthSafetyActive()) return 0;
    return add32(outlineNeedleStartPos, m_twinNeedleStartOffset);
}

// Mirroring swaps the sides, so the baselines 1 and 2 change places; other values stay.
unsigned int SDS_OutlinePattern::GetWidthBaseline() const
{
    unsigned int b = GetStaticParameters().widthBaseline;
    if (GetUserSettings().widthMirrored) {
        if (b == 1) return 2;
        if (b == 2) return 1;
    }
    return b;
}

SD_GEOMETRIC_PROPERTIES SDS_OutlinePattern::GetGeometricProperties() const
{
    generateWhenOutdated();
    return SDS_Pattern::GetGeometricProperties();
}

SD_DYNAMIC_PROPERTIES SDS_OutlinePattern::GetDynamicProperties() const
{
    generateWhenOutdated();
    return SDS_Pattern::GetDynamicProperties();
}

// The stitches are regenerated before the status is chosen, because the choice depends on the new
// start position.
int SDS_OutlinePattern::WidthMirror()
{
    int changed = SDS_Pattern::WidthMirror();
    if (changed) {
        updateStitchData();
        notifyPropertyStatusChanged(GetGeometricProperties().startPosition != 0 ? SDS_STATUS_OUTLINE_WIDTH_MIRROR
                                                                                : SDS_STATUS_OUTLINE_WIDTH_MIRROR_CENTRED);
    }
    return changed;
}

// Pending generation is finished first because it changes outlineNeedleStartPos itself. A moved
// needle leaves the stitches as they are, so refreshing the properties is enough.
int SDS_OutlinePattern::movedNeedle(int changed, int by)
{
    if (!changed) return 0;
    generateWhenOutdated();
    outlineNeedleStartPos = add32(outlineNeedleStartPos, by);
    updateProperties();
    notifyPropertyStatusChanged(SDS_STATUS_OUTLINE_NEEDLE_START);
    return 1;
}

unsigned int SDS_OutlinePattern::GetControllableProperties() const { return SDS_StitchDataControllable(this, SDS_STATUS_OUTLINE_CONTROLLABLE); }

unsigned int SDS_OutlinePattern::GetCurrentFabricDataStatus() const
{
    unsigned int status = SDS_Pattern::GetCurrentFabricDataStatus();
    SDS_OutlinePatternWorkSet* w = currentOutlineWorkSet();
    if (w && w->getItsSDC_OutlineDataContainer()) status |= 0x40;
    return status;
}

// The stitches still have the outline's own width, so the width factor is put into a copy of the
// transform. Without stitches the area is left as it was.
void SDS_OutlinePattern::GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area)
{
    generateWhenOutdated();
    if (!generatedStitches.get()) return;
    AffineTransform t(transform);
    t.Scale(widthFactor(GetWidth(), generatedStitches->GetGeometricProperties()), 1.0f);
    generatedStitches->GetCoveredArea(t, area);
}

void SDS_OutlinePattern::calculateTwinNeedleStartOffset(int t)
{
    int old = m_twinNeedleStartOffset;
    generateWhenOutdated();
    SD_GEOMETRIC_PROPERTIES G = generatedStitches.get() ? generatedStitches->GetGeometricProperties() : SD_GEOMETRIC_PROPERTIES();
    const int R = SD_NEEDLE_POS_MAX - SD_NEEDLE_POS_MIN;
    // Maps the needle range onto one that is shorter by t and centred in it. With t 2000, a start
    // at SD_NEEDLE_POS_MIN moves 1000 up and one at SD_NEEDLE_POS_MAX 1000 down, leaving room for
    // the second needle.
    int pos = add32(SD_NEEDLE_POS_MIN + t / 2,
        round32(static_cast<float>(static_cast<long long>(outlineNeedleStartPos) - SD_NEEDLE_POS_MIN)
            * static_cast<float>(R - t) / static_cast<float>(R)));
    int corr = 0;
    if (G.maxNeedleX != G.minNeedleX) {
        // Share of the needle extent that fits the shortened range, at most 1. The correction has
        // the form used in updateProperties, with k as the factor, but is subtracted here: k 0.5,
        // baseline 2 and maxNeedleX 2000 give 1000.
        float k = std::clamp(static_cast<float>(R - t) / static_cast<float>(static_cast<long long>(G.maxNeedleX) - G.minNeedleX),
            0.0f, 1.0f);
        unsigned int b = GetWidthBaseline();
        if (b == 2) corr = round32((1.0f - k) * static_cast<float>(G.maxNeedleX));
        else if (b == 1) corr = round32((1.0f - k) * static_cast<float>(G.minNeedleX));
        else corr = round32((1.0f - k) * static_cast<float>(add32(G.maxNeedleX, G.minNeedleX)) / 2.0f);
    }
    int offset = sub32(sub32(pos, corr), outlineNeedleStartPos);
    if (offset != old) {
        // Stored before regenerating, because updateStitchData comes back to this method; the
        // nested pass stops once it computes the offset already stored.
        m_twinNeedleStartOffset = offset;
        updateStitchData();
        notifyPropertyStatusChanged(SDS_STATUS_OUTLINE_TWIN_NEEDLE);
    }
}

// After the switch the new work set's container goes to the generator, and settings are merged
// before the stitches are made, so that they show in them. With no outline objects the switch
// still returns 1, but nothing is generated or notified.
int SDS_OutlinePattern::SelectFabric(SD_FABRIC fabric, int merge)
{
    unsigned int previous = 0;
    int result = 0;
    if (!switchFabric(fabric, previous, result)) return result;
    // Read after switchFabric, so it is the id of the newly current work set; previous comes from
    // the switch itself.
    unsigned int key = getItsCurrentWorkSet()->GetId();
    SDC_OutlineDataContainer* c = currentOutlineData();
    if (c && !c->empty()) {
        SDS_PatternNotificationSilencer batch(this);
        itsSDS_OutlineStitchGenerator->setItsSDC_OutlineDataContainer(c);
        if (merge) mergeFabricSettings(previous, key);
        updateStitchData();
        notifyPropertyStatusChanged(SDS_STATUS_EVERYTHING);
    }
    return 1;
}

ifcSDStitchIterator* SDS_OutlinePattern::CreateStitchIterator(unsigned int mode)
{
    generateWhenOutdated();
    return gOutlineStitchIteratorMaker ? gOutlineStitchIteratorMaker(this, mode) : nullptr;
}

SDS_IfcSewingIterator* SDS_OutlinePattern::createSewingIterator(unsigned int mode)
{
    // The requested modes do not reach the stitch iterator; tapering follows the
    // stitches, whatever the mode says.
    return SDS_MakeSewingIterator(this, static_cast<ifcSDOutlinePatternCreate*>(this), CreateStitchIterator(),
        autoRefreshMode, mode, SDS_TaperingHelper::IsTaperingAllowed(GetGeometricProperties()));
}

ifcSDOutlinePatternCreate* SDS_OutlinePatternFactory::Create()
{
    return SDS_WithMachineBrand<ifcSDOutlinePatternCreate>(new SDS_OutlinePattern());
}
