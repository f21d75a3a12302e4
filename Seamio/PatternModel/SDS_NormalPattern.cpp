/*
 * Serves a block of fixed stitches at the length, width and mirroring its settings ask for. Stitch
 * data is kept in work sets linked to parents, and a work set without its own uses the nearest
 * ancestor's. The stitch data handler is initialised with that data, and updateProperties then
 * settles the sizes, scales and mirrors the handler's properties and stores the result for the
 * getters. The handler must therefore be initialised before updateProperties runs, and the twin
 * needle distance is sent again last, because its offset depends on the new needle bounds.
 */
#include "Seamio/PatternModel/SDS_NormalPattern.h"

#include <algorithm>

#include "Seamio/Framework/LogError.h"
#include "Seamio/PatternModel/SDLibraryLimits.h"
#include "Seamio/PatternModel/SDS_BalanceFilters.h"
#include "Seamio/PatternModel/ifcSDStitchDataContainerFactory.h"
#include "Seamio/Services/FloatingPointUtility.h"
#include "Seamio/Interfaces/ServiceLayer.h"

SEAMIO_FACTORY_REGISTRATION_BODY(ifcSDDivivirionPatternFactory)

namespace {
using SeamioDetail::add32;
using SeamioDetail::sub32;
// Null until SDS_InstallNormalStitchIteratorMaker runs; until then CreateStitchIterator returns
// null. A later installation replaces the earlier one.
SDS_NormalStitchIteratorMaker gNormalStitchIteratorMaker = nullptr;
constexpr unsigned int kWidthFixedRefresh = 0x11;
constexpr unsigned int kTaperingMode = 0x08;

int scaled(int v, float factor) { return FloatingPointUtility::ToInt32(static_cast<float>(v) * factor); }

// A size of 6000 over bounds of -2000 to 2000 gives 1.5. The subtraction is widened to long long
// because the distance between two ints can overflow an int.
float factorOf(unsigned int size, int minimum, int maximum)
{
    // Data without an extent has nothing to stretch, and the division below would be by zero.
    if (maximum == minimum) return 1.0f;
    return static_cast<float>(size) / static_cast<float>(static_cast<long long>(maximum) - minimum);
}

ifcSDNormalPatternCreate* stamped(SDS_NormalPattern* pattern)
{
    return SDS_WithMachineBrand<ifcSDNormalPatternCreate>(pattern);
}
} // namespace

float SDS_SizeFactor(unsigned int size, int minimum, int maximum) { return factorOf(size, minimum, maximum); }

void SDS_ScaleAndMirrorProperties(SD_GEOMETRIC_PROPERTIES& g, SD_DYNAMIC_PROPERTIES& d, float wf, float lf,
    bool mirrorWidth, bool mirrorLength)
{
    // Scaling goes first so that the length mirror shifts the bounds by an endX and endZ that
    // already have their final size.
    SDS_ScaleProperties(g, d, [wf](int v) { return scaled(v, wf); }, [lf](int v) { return scaled(v, lf); });
    SDS_MirrorProperties(g, d, mirrorWidth, mirrorLength);
}

void SDS_MirrorProperties(SD_GEOMETRIC_PROPERTIES& g, SD_DYNAMIC_PROPERTIES& d, bool mirrorWidth, bool mirrorLength)
{
    if (mirrorWidth) {
        // Negating a range swaps its ends: -1000 to 3000 becomes -3000 to 1000. The old minimums
        // are saved because they are overwritten before the maximums are computed from them.
        int minX = g.minX, minNeedle = g.minNeedleX;
        g.minX = sub32(0, g.maxX);
        g.maxX = sub32(0, minX);
        g.minNeedleX = sub32(0, g.maxNeedleX);
        g.maxNeedleX = sub32(0, minNeedle);
        g.startPosition = sub32(0, g.startPosition);
        g.endX = sub32(0, g.endX);
        g.endZ = sub32(0, g.endZ);
    }
    // Runs after the width mirror, so endX and endZ may already be negated; with both mirrors they
    // end up with their first sign again.
    if (mirrorLength) {
        // Sewn backwards, the pattern starts where it ended.
        int advance = add32(g.endX, g.endZ);
        // The start and the needle bounds move by endX alone, the x bounds by endX plus endZ. With
        // endX 500 and endZ 200, x bounds of 0 to 900 become -700 to 200. These lines must come
        // before endX and endZ are negated below.
        g.startPosition = add32(g.startPosition, g.endX);
        g.minX = sub32(g.minX, advance);
        g.maxX = sub32(g.maxX, advance);
        g.minNeedleX = sub32(g.minNeedleX, g.endX);
        g.maxNeedleX = sub32(g.maxNeedleX, g.endX);
        // Each y becomes endY minus y, which swaps the ends: -100 to 4000 with endY 3000 becomes
        // -1000 to 3100. endY itself stays as it is.
        int minY = g.minY;
        g.minY = sub32(g.endY, g.maxY);
        g.maxY = sub32(g.endY, minY);
        g.endX = sub32(0, g.endX);
        g.endZ = sub32(0, g.endZ);
        std::swap(d.firstFeed, d.lastFeed);
    }
}

void SDS_InstallNormalStitchIteratorMaker(SDS_NormalStitchIteratorMaker maker) { gNormalStitchIteratorMaker = maker; }

SDS_NormalPatternWorkSet::SDS_NormalPatternWorkSet(SDS_NormalPatternWorkSet const* source, SDS_PatternWorkSet const* parent)
    : SDS_PatternWorkSet(source, parent)
{
    if (!source) {
        LogError("SDS_NormalPatternWorkSet", 35, "src == NULL");
        return;
    }
    // The flag is copied even if the container is empty, so the copy ends the search in
    // GetStitchData at the same place as its source.
    hasOwnStitchData = source->hasOwnStitchData;
    if (hasOwnStitchData && source->stitchData.get()) stitchData = RCPtr<SDC_StitchDataContainer>(source->stitchData->Clone());
}

RCPtr<SDC_StitchDataContainer> SDS_NormalPatternWorkSet::GetStitchData(unsigned int* owner) const
{
    const SDS_PatternWorkSet* w = this;
    while (w) {
        const auto* normal = dynamic_cast<const SDS_NormalPatternWorkSet*>(w);
        // The flag decides, not the pointer: a holder with an empty container still ends the
        // search. Work sets of another type are stepped over.
        if (normal && normal->hasOwnStitchData) {
            if (owner) *owner = normal->GetId();
            return normal->stitchData;
        }
        w = w->getItsSDS_PatternWorkSet();
    }
    // owner is left untouched here, so a caller that reads it must set it beforehand.
    return RCPtr<SDC_StitchDataContainer>();
}

SDS_NormalPattern::SDS_NormalPattern(unsigned short sdType) { installRootWorkSet(new SDS_NormalPatternWorkSet(0u, nullptr), sdType); }

SDS_NormalPattern::SDS_NormalPattern(SDS_NormalPattern const* source) : SDS_Pattern(source)
{
    if (!source || !getItsCurrentWorkSet()) return;
    // The handler is initialised afresh because Init takes a pointer to the pattern it works for,
    // which must be this one and not the source.
    initHandler(currentNormalWorkSet()->GetStitchData());
    updateProperties();
}

int SDS_NormalPattern::AddStitchdata(SD_STITCH_DATA data)
{
    ifcSDStitchDataContainerFactory* factory = ifcSDStitchDataContainerFactory::Instance();
    RCPtr<SDC_StitchDataContainer> container = factory ? factory->Create(data) : RCPtr<SDC_StitchDataContainer>();
    // An unknown container type or a record without data: the old stitch data stays.
    if (!container.get()) return 0;
    // The handler comes first because updateProperties reads from it. The work set keeps the same
    // container so that SelectFabric can later give it to the handler again.
    initHandler(container);
    currentNormalWorkSet()->SetStitchData(container);
    updateProperties();
    replayTwinNeedle();
    return 1;
}

// Needed after the stitch data changes, since the start offset is computed from its needle bounds.
// A distance of 0, also used when there is no machine object, sends nothing.
void SDS_NormalPattern::replayTwinNeedle()
{
    if (!GetMachineSettingsAwareness()) return;
    SDS_IfcMachineSettings* machine = SDS_IfcMachineSettings::Instance();
    int distance = machine ? machine->GetSDTwinNeedleDistance() : 0;
    if (distance > 0) NotifyTwinNeedleChanged(distance);
}

// Reads the work set chain, whereas GetStitchData, which differs in one capital letter, reads what
// the handler serves.
SD_STITCH_DATA SDS_NormalPattern::GetStitchdata() const
{
    RCPtr<SDC_StitchDataContainer> data = currentNormalWorkSet()->GetStitchData();
    return data.get() ? data->GetStitchDataInfo() : SD_STITCH_DATA();
}

SD_STITCH_DATA SDS_NormalPattern::GetStitchData() const
{
    RCPtr<SDC_StitchDataContainer> data = itsSDS_StitchDataHandler.GetStitchData();
    return data.get() ? data->GetStitchDataInfo() : SD_STITCH_DATA();
}

void SDS_NormalPattern::updateProperties()
{
    SDS_PatternWorkSet* ws = getItsCurrentWorkSet();
    RCPtr<SDC_StitchDataContainer> added = itsSDS_StitchDataHandler.GetStitchdata();
    if (!ws || !added.get()) {
        // Defaults replace the stored properties so that those of earlier stitch data do not
        // linger.
        getItsSDS_PatternProperties()->SetGeometricProperties(SD_GEOMETRIC_PROPERTIES());
        getItsSDS_PatternProperties()->SetDynamicProperties(SD_DYNAMIC_PROPERTIES());
        return;
    }
    SD_GEOMETRIC_PROPERTIES A = added->GetGeometricProperties();
    int xExtent = sub32(A.maxX, A.minX), yExtent = sub32(A.maxY, A.minY);
    // Must precede the GetWidth and GetLength calls below, which feed the scale factors. The
    // length extent is passed before the width extent.
    ws->SettleSizes(yExtent, xExtent, true);

    SD_GEOMETRIC_PROPERTIES g = itsSDS_StitchDataHandler.GetGeometricProperties();
    SD_DYNAMIC_PROPERTIES d = itsSDS_StitchDataHandler.GetDynamicProperties();
    // Both factors are computed from the unscaled g before the call changes it. A width of 6000
    // over x bounds of -1500 to 1500 gives 2, and so -3000 to 3000.
    SDS_ScaleAndMirrorProperties(g, d, factorOf(GetWidth(), g.minX, g.maxX), factorOf(GetLength(), g.minY, g.maxY),
        GetMirrorWidth() != 0, GetMirrorLength() != 0);
    getItsSDS_PatternProperties()->SetGeometricProperties(g);
    getItsSDS_PatternProperties()->SetDynamicProperties(d);
}

int SDS_NormalPattern::WidthMirror()
{
    int changed = SDS_Pattern::WidthMirror();
    if (changed) {
        updateProperties();
        // The start is read after updateProperties has recomputed it. A start of 0 is its own
        // mirror image and does not move, hence the separate mask.
        notifyPropertyStatusChanged(GetGeometricProperties().startPosition != 0 ? SDS_STATUS_WIDTH_MIRROR
                                                                                : SDS_STATUS_WIDTH_MIRROR_CENTRED);
    }
    return changed;
}

unsigned int SDS_NormalPattern::GetControllableProperties() const
{
    unsigned short type = GetStaticParameters().sdType;
    // Bits are added to a fixed base. A plain pattern with differing width limits, no side motion
    // and no command 11 gets 0x2A466 before the balance bits.
    unsigned int mask = SDS_STATUS_NORMAL_CONTROLLABLE;
    if (type != SD_TYPE_STAPLING) mask |= 0x22;
    if (SDS_LengthBalanceFilter::IsFilterApplicable(this)) mask |= SDS_STATUS_LENGTH_BALANCE;
    if (SDS_WidthBalanceFilter::IsFilterApplicable(this)) mask |= SDS_STATUS_WIDTH_BALANCE;
    SD_SCALE_SETTINGS scale = GetScaleSettings();
    if (scale.widthMax != scale.widthMin) mask |= 0x40;
    SD_GEOMETRIC_PROPERTIES g = GetGeometricProperties();
    if (type != SD_TYPE_DIVIVIRIONPATTERN && !g.hasSideMotion && !g.hasCommand11) mask |= 0x2000;
    return mask;
}

unsigned int SDS_NormalPattern::GetCurrentFabricDataStatus() const
{
    unsigned int status = SDS_Pattern::GetCurrentFabricDataStatus();
    SDS_NormalPatternWorkSet* w = currentNormalWorkSet();
    // The complement can't equal the id, so the test below succeeds only if the search reports
    // this very work set. Inherited data reports an ancestor's id and leaves the bit alone.
    unsigned int owner = ~w->GetId();
    if (w->GetStitchData(&owner).get() && owner == w->GetId()) status |= 0x40;
    return status;
}

void SDS_NormalPattern::GetCoveredArea(AffineTransform const& transform, Rect_T<int>& area)
{
    RCPtr<SDC_StitchDataContainer> data = itsSDS_StitchDataHandler.GetStitchData();
    // Without stitch data the caller's area stays unchanged.
    if (!data.get()) return;
    AffineTransform t(transform);
    SD_GEOMETRIC_PROPERTIES g = data->GetGeometricProperties();
    float sx = factorOf(GetWidth(), g.minX, g.maxX);
    float sy = factorOf(GetLength(), g.minY, g.maxY);
    bool mirrorLength = GetMirrorLength() != 0;
    // Walking backwards already mirrors x, so two mirrors cancel.
    if ((GetMirrorWidth() != 0) != mirrorLength) sx = -sx;
    // sy stays positive even for a mirrored length, because the backward direction passed below
    // accounts for it.
    t.Scale(sx, sy);
    data->GetCoveredArea(t, area, mirrorLength ? SD_DIRECTION_BACKWARD : SD_DIRECTION_FORWARD);
}

void SDS_NormalPattern::calculateTwinNeedleStartOffset(int distance)
{
    SD_GEOMETRIC_PROPERTIES g = itsSDS_StitchDataHandler.GetGeometricProperties();
    int previous = m_twinNeedleStartOffset;
    int p = GetUserSettings().needleStartPos;
    const int range = SD_NEEDLE_POS_MAX - SD_NEEDLE_POS_MIN;
    // Squeezes the start position into the range left for two needles: the lowest position moves
    // up by half the distance, the highest moves down by about half, and the middle stays put.
    int c = add32(SD_NEEDLE_POS_MIN + distance / 2,
        FloatingPointUtility::ToInt32(static_cast<float>(static_cast<long long>(p) - SD_NEEDLE_POS_MIN)
            * static_cast<float>(range - distance) / static_cast<float>(range)));
    int r = 0;
    int a = g.minNeedleX, b = g.maxNeedleX;
    if (a != b) {
        // The clamp keeps the share at 0 when the distance exceeds the whole needle range.
        float share = std::clamp(static_cast<float>(range - distance) / static_cast<float>(range), 0.0f, 1.0f);
        // r is the reference point minus its value after shrinking to share. With share 0.75 and
        // needle bounds of -1000 to 3000, baseline 2 gives 750, baseline 1 gives -250 and other
        // values give 250, from the middle.
        unsigned int baseline = GetStaticParameters().widthBaseline;
        if (baseline == 2) r = FloatingPointUtility::ToInt32((1.0f - share) * static_cast<float>(b));
        else if (baseline == 1) r = FloatingPointUtility::ToInt32((1.0f - share) * static_cast<float>(a));
        else {
            long long sum = static_cast<long long>(a) + b;
            r = FloatingPointUtility::ToInt32((1.0f - share) * static_cast<float>(sum) / 2.0f);
        }
    }
    int offset = sub32(sub32(c, r), p);
    // An unchanged offset notifies nobody, so sending the same distance again is harmless.
    if (offset != previous) {
        m_twinNeedleStartOffset = offset;
        updateProperties();
        notifyPropertyStatusChanged(0x6008);
    }
}

int SDS_NormalPattern::SelectFabric(SD_FABRIC fabric, int merge)
{
    unsigned int previous = 0;
    int result = 0;
    if (!switchFabric(fabric, previous, result)) return result;
    // Read after the switch, so it names the newly selected work set, while previous names the one
    // left behind.
    unsigned int key = getItsCurrentWorkSet()->GetId();
    // Lives until the function returns, so the notifications below and those from replayTwinNeedle
    // fall within its scope.
    SDS_PatternNotificationSilencer batch(this);
    RCPtr<SDC_StitchDataContainer> data = currentNormalWorkSet()->GetStitchData();
    if (data.get()) {
        // The handler gets the new fabric's data first, then the settings are merged, and
        // updateProperties comes last because it depends on both.
        initHandler(data);
        if (merge) mergeFabricSettings(previous, key);
        updateProperties();
        notifyPropertyStatusChanged(SDS_STATUS_EVERYTHING);
    }
    replayTwinNeedle();
    return 1;
}

ifcSDStitchIterator* SDS_NormalPattern::CreateStitchIterator(unsigned int mode)
{
    return gNormalStitchIteratorMaker ? gNormalStitchIteratorMaker(this, mode) : nullptr;
}

SDS_IfcSewingIterator* SDS_NormalPattern::createSewingIterator(unsigned int mode)
{
    unsigned int refresh = autoRefreshMode;
    SD_GEOMETRIC_PROPERTIES g = itsSDS_StitchDataHandler.GetGeometricProperties();
    // Works on a local copy, so the pattern's own flags stay intact: 0x71 becomes 0x60 for this
    // iterator.
    if (g.hasCommand11) refresh &= ~kWidthFixedRefresh;
    // Tapering needs the caller's mode bit, stitch data in the handler and properties that permit
    // it.
    bool taper = (mode & kTaperingMode) && itsSDS_StitchDataHandler.GetStitchData().get()
        && SDS_TaperingHelper::IsTaperingAllowed(g);
    return SDS_MakeSewingIterator(this, static_cast<ifcSDNormalPatternCreate*>(this), CreateStitchIterator(mode), refresh,
        mode, taper);
}

ifcSDTaperingPattern* SDS_NormalPattern::GetTaperingPatternIfc()
{
    // Points to a member, so it lives no longer than the pattern. New stitch data can change the
    // answer, so ask again after a change.
    return SDS_TaperingHelper::IsTaperingAllowed(itsSDS_StitchDataHandler.GetGeometricProperties()) ? &itsSDS_TaperingHelper
                                                                                                   : nullptr;
}

ifcSDNormalPatternCreate* SDS_NormalPatternFactory::Create() { return stamped(new SDS_NormalPattern(SD_TYPE_PATTERN)); }

ifcSDNormalPatternCreate* SDS_NormalPatternFactory::Create(ifcSDDesign*) { return nullptr; }

ifcSDNormalPatternCreate* SDS_DivivirionPatternFactory::Create()
{
    // Same class as the plain pattern; the type makes GetControllableProperties withhold bit
    // 0x2000.
    return stamped(new SDS_NormalPattern(SD_TYPE_DIVIVIRIONPATTERN));
}
