// Settings of a pattern sequence: its own (balances, tension, portion, presser
// foot, repetitions) in its work sets, and those it carries to every pattern item
// (length, width, mirrors, density, needle start, fabric, awareness) inside one
// lock and notification bracket, taken by all items or by none.
#include <algorithm>
#include <vector>

#include "Seamio/PatternModel/SDLibraryLimits.h"
#include "Seamio/Sequences/SDS_PatternSequence.h"
#include "Seamio/Interfaces/ServiceLayer.h"

namespace {
constexpr float kScaleSteps = 18.0f;
// Smallest step as a size. lengthStep and widthStep convert it to a scale through the maximum
// size.
constexpr float kMinimumStep = 500.0f;
// Tolerance for comparing scales, so that rounding does not leave a tiny last step before 1 or a
// limit.
constexpr float kScaleSlack = 0.01f;
constexpr unsigned short kWingNeedle = 4;
// Flag bits that a later pattern can add to the first one's recommendations.
constexpr unsigned short kRecommendationsKept = 0x15;
constexpr unsigned short kRecommendationsCleared = 0x2 | 0x8;

unsigned char presserFootForFabric(SD_FABRIC fabric)
{
    switch (fabric) {
    case 3:
    case 6:
    case 7: return 45;
    case 4:
    case 5: return 30;
    default: return 60;
    }
}
} // namespace

// Applies a change to the patterns in list order. When one refuses, those already changed are
// undone in reverse order and the result is 0; the refusing pattern itself is not undone, so its
// change must leave it as it was. Commands are skipped, and a sequence without patterns returns 1.
// The callers hold the sequence lock around the call.
template <class Change, class Undo>
int SDS_PatternSequence::forEveryPattern(Change change, Undo undo)
{
    std::vector<ifcSDPattern*> changed;
    for (SDS_SequenceItem* item : itsSDS_SequenceItemPos) {
        ifcSDPattern* p = item ? item->GetPatternIfc() : nullptr;
        if (!p) continue;
        if (!change(item, p)) {
            for (auto it = changed.rbegin(); it != changed.rend(); ++it) undo(*it);
            return 0;
        }
        changed.push_back(p);
    }
    return 1;
}

// The machine's safety mode counts only while the sequence is aware of machine settings and a
// settings object exists.
bool SDS_PatternSequence::widthSafety() const
{
    if (!GetMachineSettingsAwareness()) return false;
    SDS_IfcMachineSettings* machine = SDS_IfcMachineSettings::Instance();
    return machine && machine->GetSDWidthSafetyMode();
}

// Share of the needle range left when two needles sew side by side. With a range of 100 and a
// distance of 25 it is 0.75. Without awareness or a settings object the factor is 1.
float SDS_PatternSequence::twinNeedleFactor() const
{
    if (!GetMachineSettingsAwareness()) return 1.0f;
    SDS_IfcMachineSettings* machine = SDS_IfcMachineSettings::Instance();
    int d = machine ? machine->GetSDTwinNeedleDistance() : 0;
    int range = SD_NEEDLE_POS_MAX - SD_NEEDLE_POS_MIN;
    return static_cast<float>(range - d) / static_cast<float>(range);
}

// Records

SD_SETTING SDS_PatternSequence::GetSettings() const
{
    updateIfDirty();
    return SDS_Pattern::GetSettings();
}

SD_PATTERN_STATIC_PARAMETERS SDS_PatternSequence::GetStaticParameters() const
{
    updateIfDirty();
    return SDS_Pattern::GetStaticParameters();
}

unsigned int SDS_PatternSequence::GetLength() const
{
    updateIfDirty();
    return GetUserSettings().length;
}

unsigned int SDS_PatternSequence::GetWidth() const
{
    updateIfDirty();
    return SDS_Pattern::GetWidth();
}

int SDS_PatternSequence::GetNeedleStartPos() const
{
    updateIfDirty();
    // In width safety mode the stored needle start is kept but reported as 0.
    return widthSafety() ? 0 : GetUserSettings().needleStartPos;
}

// The first pattern in the list decides, whether or not the sequence is mirrored.
int SDS_PatternSequence::GetScaleCenter() const
{
    for (SDS_SequenceItem* item : itsSDS_SequenceItemPos)
        if (item && item->GetPatternIfc()) return item->GetPatternIfc()->GetScaleCenter();
    return 0;
}

SD_SEW_RECOMMENDATIONS SDS_PatternSequence::GetRecommendations() const
{
    // The recommendations are a cache filled on demand, so this const getter has to cast const
    // away to refresh it.
    if (recommendationsDirty) const_cast<SDS_PatternSequence*>(this)->updateRecommendations();
    return SDS_Pattern::GetRecommendations();
}

// Starts from the first pattern's recommendations and reconciles the others with them, by rules
// that depend on the machine brand. On other brands the first pattern's foot and needle stand.
// Without a pattern it returns early and the dirty flag stays set, so the next request tries
// again.
void SDS_PatternSequence::updateRecommendations()
{
    auto first = std::find_if(itsSDS_SequenceItemPos.begin(), itsSDS_SequenceItemPos.end(),
        [](SDS_SequenceItem* i) { return i && i->GetPatternIfc(); });
    if (first == itsSDS_SequenceItemPos.end()) return;
    SD_FABRIC fabric = GetCurrentFabric();
    SD_SEW_RECOMMENDATIONS r = (*first)->GetPatternIfc()->GetRecommendations();
    int P = static_cast<int>(r.presserFoot);
    for (auto it = first + 1; it != itsSDS_SequenceItemPos.end(); ++it) {
        ifcSDPattern* p = *it ? (*it)->GetPatternIfc() : nullptr;
        if (!p) continue;
        SD_SEW_RECOMMENDATIONS o = p->GetRecommendations();
        int q = static_cast<int>(o.presserFoot);
        ifcHWInfo* hw = theHWInfo();
        int brand = hw ? hw->GetProductBrand() : 0;
        if (brand == SL_PRODUCT_BRAND_BC) {
            // Different feet are replaced by one for both: 6 wins over the others, otherwise
            // fabrics 6 and 7 lead to 4 and the rest to 1.
            if (q != P) P = (q == 6 || P == 6) ? 6 : ((fabric == 6 || fabric == 7) ? 4 : 1);
            // A wing needle gives way here: the last later pattern that wants another type
            // decides. In the other branch a wing needle wins instead.
            if (o.needleType != kWingNeedle) r.needleType = o.needleType;
        } else if (brand == SL_PRODUCT_BRAND_MOLNE) {
            if (q != P) {
                // The order of the tests matters. Feet 0 and 10 agree on 0 and feet 3 and 5 on 5
                // before the single feet 6 and then 1 take precedence; other pairs fall back to 0.
                // P carries on to the next pattern, so 0, 10 and 6 end at 6.
                if ((q == 0 || q == 10) && (P == 0 || P == 10)) P = 0;
                else if ((q == 5 || q == 3) && (P == 5 || P == 3)) P = 5;
                else if (q == 6 || P == 6) P = 6;
                else if (q == 1 || P == 1) P = 1;
                else P = 0;
            }
            if (o.needleType == kWingNeedle) r.needleType = kWingNeedle;
        }
        r.flags = static_cast<unsigned short>(r.flags | (o.flags & kRecommendationsKept));
    }
    // Cleared after the merge, because the first pattern's flags came in unfiltered.
    r.flags = static_cast<unsigned short>(r.flags & ~kRecommendationsCleared);
    r.presserFoot = static_cast<SD_P_FOOT_TYPE>(P);
    getItsCurrentWorkSet()->SetRecommendations(r, 0);
    recommendationsDirty = 0;
}

// Length and width steps

int SDS_PatternSequence::scaleItems(bool length, float n, float old)
{
    QORGuard guard(sequenceMutex());
    // The merged geometry and positions depend on the items' sizes, so they must be rebuilt at the
    // next read.
    propertiesDirty = 1;
    SDS_PatternNotificationSilencer batch(this);
    auto factor = [length](SDS_SequenceItem* item) {
        return (length ? item->GetDefaultLengthFactor() : item->GetDefaultWidthFactor()).GetFloat();
    };
    auto& items = itsSDS_SequenceItemPos;
    // The undo receives the pattern alone, while the default factor belongs to its item, so the
    // item is searched for in the list.
    auto itemOf = [&items](ifcSDPattern* p) {
        for (SDS_SequenceItem* i : items)
            if (i && i->GetPatternIfc() == p) return i;
        return static_cast<SDS_SequenceItem*>(nullptr);
    };
    int ok = forEveryPattern(
        [&](SDS_SequenceItem* item, ifcSDPattern* p) {
            float f = factor(item) * n;
            return length ? p->LengthScale(f) : p->WidthScale(f);
        },
        [&](ifcSDPattern* p) {
            float f = factor(itemOf(p)) * old;
            if (length) p->LengthScale(f);
            else p->WidthScale(f);
        });
    if (ok) (length ? lengthScale : widthScale) = n;
    return ok;
}

// Moves the length scale one step, stopping at 1 and at the limits. It returns 0 when the scale is
// already at the limit, which includes a sequence without length, where the scales are 0.
int SDS_PatternSequence::lengthStep(bool up)
{
    updateIfDirty();
    unsigned int M = GetScaleSettings().lengthMax;
    if (up ? !(lengthScale < lengthScaleMax) : !(lengthScale > lengthScaleMin)) return 0;
    float s = (lengthScaleMax - lengthScaleMin) / kScaleSteps;
    // Lifts the step to at least the minimum size. With scales from 0.5 to 2 the plain step is
    // about 0.083; with a maximum length of 4000 the smallest step is 2 * 500 / 4000 = 0.25, so
    // 0.25 is used.
    if (M != 0) s = std::max(s, lengthScaleMax * kMinimumStep / static_cast<float>(M));
    float n = 0.0f;
    if (up) {
        n = lengthScale + s;
        // A step that would cross 1, or end just short of it, lands on 1 so that the default size
        // can be reached again: 0.95 plus 0.083 becomes 1. A maximum below 1 is used instead.
        if (lengthScale < 1.0f && n + kScaleSlack > 1.0f) n = lengthScaleMax > 1.0f ? 1.0f : lengthScaleMax;
        else if (n + kScaleSlack > lengthScaleMax) n = lengthScaleMax;
    } else {
        n = lengthScale - s;
        if (lengthScale > 1.0f && n - kScaleSlack < 1.0f) n = lengthScaleMin < 1.0f ? 1.0f : lengthScaleMin;
        else if (n - kScaleSlack < lengthScaleMin) n = lengthScaleMin;
    }
    return scaleItems(true, n, lengthScale);
}

// Works like lengthStep, but against a maximum reduced for a twin needle, and does nothing in
// width safety mode.
int SDS_PatternSequence::widthStep(bool up)
{
    updateIfDirty();
    if (widthSafety()) return 0;
    float k = twinNeedleFactor();
    float top = widthScaleMax * k;
    unsigned int W = GetScaleSettings().widthMax;
    if (up ? !(top > widthScale + kScaleSlack) : !(widthScale > widthScaleMin)) return 0;
    float s = (top - widthScaleMin) / kScaleSteps;
    if (W != 0) s = std::max(s, widthScaleMax * kMinimumStep / static_cast<float>(W));
    float n = 0.0f;
    if (up) {
        n = widthScale + s;
        if (widthScale < 1.0f && n + kScaleSlack > 1.0f) n = std::min(top, 1.0f);
        else if (n + kScaleSlack > top) n = top;
    } else {
        // The present scale may lie above the reduced maximum, for instance after a twin needle
        // distance was set. One step down then goes at least to that maximum: from 1.5 with a step
        // of 0.1 and a top of 1.2 the result is 1.2, not 1.4.
        n = std::min(widthScale - s, top);
        if (widthScale > 1.0f && n - kScaleSlack < 1.0f) n = widthScaleMin < 1.0f ? 1.0f : widthScaleMin;
        else if (n - kScaleSlack < widthScaleMin) n = widthScaleMin;
    }
    return scaleItems(false, n, widthScale);
}

// Returns to scale 1, or to the twin needle maximum if that is lower.
int SDS_PatternSequence::WidthDefault()
{
    updateIfDirty();
    if (widthSafety()) return 0;
    return scaleItems(false, std::min(widthScaleMax * twinNeedleFactor(), 1.0f), widthScale);
}

void SDS_PatternSequence::LengthLimit(int& low, int& high) const
{
    updateIfDirty();
    low = lengthScale <= lengthScaleMin;
    high = lengthScale >= lengthScaleMax;
}

void SDS_PatternSequence::WidthLimit(int& low, int& high) const
{
    // With the width locked both limits are reported as reached, matching widthStep, which refuses
    // both directions.
    if (widthSafety()) {
        low = high = 1;
        return;
    }
    updateIfDirty();
    // The same comparison as in widthStep, so the limit is reported exactly when a step up would
    // be refused.
    high = widthScaleMax * twinNeedleFactor() <= widthScale + kScaleSlack;
    low = widthScale <= widthScaleMin;
}

// Mirrors, density, needle start

int SDS_PatternSequence::mirrorOperation(int operation)
{
    bool length = operation == SDS_PATTERN_OPERATION_MIRROR_LENGTH;
    if (!length && operation != SDS_PATTERN_OPERATION_MIRROR_WIDTH) return 0;
    int ok = 0;
    {
        QORGuard guard(sequenceMutex());
        propertiesDirty = 1;
        notifyLock();
        auto toggle = [length](ifcSDPattern* p) { return length ? p->LengthMirror() : p->WidthMirror(); };
        ok = forEveryPattern([&](SDS_SequenceItem*, ifcSDPattern* p) { return toggle(p); },
            [&](ifcSDPattern* p) { toggle(p); });
        // The sequence's flag changes only with its items'.
        if (ok) {
            SD_SETTING u = GetUserSettings();
            if (length) u.lengthMirrored = u.lengthMirrored ? 0 : 1;
            else u.widthMirrored = u.widthMirrored ? 0 : 1;
            getItsCurrentWorkSet()->SetUserSettings(u, 0);
        }
    }
    notifyUnlock();
    return ok;
}

int SDS_PatternSequence::sequenceDensity(int operation)
{
    SD_SETTING u = GetUserSettings();
    SD_PATTERN_STATIC_PARAMETERS sp = SDS_Pattern::GetStaticParameters();
    updateIfDirty();
    bool up = operation == SDS_PATTERN_OPERATION_INC;
    if (operation != SDS_PATTERN_OPERATION_INC && operation != SDS_PATTERN_OPERATION_DEC) return 0;
    // The range comes from the pattern with the least room, so the step is refused as soon as that
    // pattern would leave its limits. A sequence without controllable density has nothing to step.
    if (u.density == SD_DENSITY_NOT_SET || (up ? !(u.density < sp.densityMax) : !(sp.densityMin < u.density))) return 0;
    {
        QORGuard guard(sequenceMutex());
        propertiesDirty = 1;
        notifyLock();
        for (SDS_SequenceItem* item : itsSDS_SequenceItemPos) {
            ifcSDPattern* p = item ? item->GetPatternIfc() : nullptr;
            if (!p) continue;
            if (up) p->DensityInc();
            else p->DensityDec();
        }
    }
    notifyUnlock();
    return 1;
}

void SDS_PatternSequence::DensityLimit(int& low, int& high) const
{
    updateIfDirty();
    unsigned char v = GetUserSettings().density;
    SD_PATTERN_STATIC_PARAMETERS sp = SDS_Pattern::GetStaticParameters();
    low = v <= sp.densityMin;
    high = v >= sp.densityMax;
}

// One pattern at its limit puts the sequence at that limit, since the patterns move together. The
// loop ends early once both limits are reached; without patterns neither is.
void SDS_PatternSequence::NeedleStartPosLimit(int& low, int& high) const
{
    QORGuard guard(sequenceMutex());
    low = high = 0;
    for (SDS_SequenceItem* item : itsSDS_SequenceItemPos) {
        ifcSDPattern* p = item ? item->GetPatternIfc() : nullptr;
        if (!p) continue;
        int l = 0, h = 0;
        p->NeedleStartPosLimit(l, h);
        low |= l;
        high |= h;
        if (low && high) return;
    }
}

int SDS_PatternSequence::needleStartPosOperation(int operation)
{
    int low = 0, high = 0;
    NeedleStartPosLimit(low, high);
    bool up = operation == SDS_PATTERN_OPERATION_INC;
    if ((operation != SDS_PATTERN_OPERATION_INC && operation != SDS_PATTERN_OPERATION_DEC) || (up ? high : low)) return 0;
    QORGuard guard(sequenceMutex());
    propertiesDirty = 1;
    SDS_PatternNotificationSilencer batch(this);
    // Each step is undone by the opposite step, so a refusal leaves the patterns that had moved
    // where they started.
    return forEveryPattern([&](SDS_SequenceItem*, ifcSDPattern* p) { return up ? p->NeedleStartPosInc() : p->NeedleStartPosDec(); },
        [&](ifcSDPattern* p) {
            if (up) p->NeedleStartPosDec();
            else p->NeedleStartPosInc();
        });
}

// Fabrics

int SDS_PatternSequence::CreateFabric(SD_FABRIC fabric)
{
    unsigned int key = static_cast<unsigned int>(SDFabricKey(fabric));
    SDS_PatternWorkSet* root = getItsSDS_PatternWorkSet(0);
    if (!root || getItsSDS_PatternWorkSet(key)) return 0;
    auto* w = new SDS_PatternSequenceWorkSet(key, root);
    SD_SETTING d = w->GetSettings(), u = w->GetUserSettings();
    d.presserFootPressure = u.presserFootPressure = presserFootForFabric(fabric);
    w->SetSettings(d, 0);
    w->SetUserSettings(u, 0);
    addItsSDS_PatternWorkSet(key, w);
    return 1;
}

// Moves the patterns and then the sequence to another fabric. The sequence changes its work set
// only if no pattern refused and CreateFabric has made a set for the key. Selecting the current
// fabric succeeds at once, without notifications.
int SDS_PatternSequence::SelectFabric(SD_FABRIC fabric, int merge)
{
    unsigned int key = static_cast<unsigned int>(SDFabricKey(fabric));
    unsigned int old = getItsCurrentWorkSet()->GetId();
    if (key == old) return 1;
    int result = 1;
    {
        QORGuard guard(sequenceMutex());
        notifyLock();
        for (SDS_SequenceItem* item : itsSDS_SequenceItemPos) {
            ifcSDPattern* p = item ? item->GetPatternIfc() : nullptr;
            if (!p) continue;
            // Sizes can differ between fabrics, so the old factors no longer hold. Marking them
            // undefined makes updateProperties take the new sizes as scale 1.
            if (p->SelectFabric(fabric, merge)) item->SetDefaultSizeFactor(SDS_SCALE_FACTOR_UNDEFINED, SDS_SCALE_FACTOR_UNDEFINED);
            else result = 0;
        }
        SDS_PatternWorkSet* target = getItsSDS_PatternWorkSet(key);
        if (result && target) {
            // The switch must come before the merge and the update, because updateProperties reads
            // and writes the current work set. It also takes the sequence lock that is already
            // held here, so that lock has to allow nesting in one thread.
            setItsCurrentWorkSet(target);
            if (merge) mergeFabricSettings(old, key);
            updateProperties();
            notifyPropertyStatusChanged(SDS_STATUS_EVERYTHING);
        } else {
            result = 0;
        }
    }
    // The foot rules in updateRecommendations depend on the fabric, so the cached result is
    // dropped.
    recommendationsDirty = 1;
    notifyUnlock();
    return result;
}

// Machine settings

void SDS_PatternSequence::SetMachineSettingsAwareness()
{
    {
        QORGuard guard(sequenceMutex());
        propertiesDirty = 1;
        SDS_PatternNotificationSilencer batch(this);
        for (SDS_SequenceItem* item : itsSDS_SequenceItemPos)
            if (item && item->GetPatternIfc()) item->GetPatternIfc()->SetMachineSettingsAwareness();
    }
    // The sequence's own awareness follows after its patterns have theirs and the lock is
    // released.
    SDS_Pattern::SetMachineSettingsAwareness();
}

void SDS_PatternSequence::NotifyTwinNeedleChanged(int)
{
    if (!GetMachineSettingsAwareness()) return;
    // Brings the width back to its default within the new twin needle limit and records whether
    // the patterns took it. In width safety mode WidthDefault returns 0, so the result is 0 as
    // well.
    m_twinNeedleAllowed = WidthDefault() ? 1 : 0;
}
