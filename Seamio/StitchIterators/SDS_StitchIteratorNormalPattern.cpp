/*
 * Walks the encoded stitch records of a container and presents each stitch kerned, scaled,
 * mirrored and balanced as the pattern asks. First sets the record pointer, the index and the
 * unscaled position; fastNext moves them together with the filters, and presentedStitch turns the
 * current record into output. Pattern changes are applied at once in NotifyPropertyStatusChanged
 * or kept in pendingStatus until Refresh. A change of width or needle start in mid-walk is
 * remembered, so that the next stitch can start where the last one ended. The shared mutex is
 * taken before the iterator's own.
 */
#include "Seamio/StitchIterators/SDS_StitchIteratorNormalPattern.h"

#include <algorithm>
#include <functional>

#include "Seamio/Framework/OMOSMutex.h"
#include "Seamio/Interfaces/ifcSDStitchXyz.h"
#include "Seamio/Framework/LogError.h"
#include "Seamio/PatternModel/SDS_NormalPattern.h"
#include "Seamio/PatternModel/SDS_UpdatePropertiesForKerning.h"

namespace {
using SeamioDetail::add32;
using SeamioDetail::sub32;
constexpr const char* kUnit = "SDS_StitchIteratorNormalPattern";
constexpr const char* kNotPositioned = "current position not initialized";

OMOSMutex* mutexOf(RCPtr<SharedMutex> const& m) { return m.get() ? m->GetTheMutex() : nullptr; }

// Cuts toward zero, so 2.7 becomes 2 and -2.7 becomes -2.
int truncated(float v) { return static_cast<int>(v); }
} // namespace

RTMId SDS_StitchIteratorNormalPattern::s_rtmClass {-1};
RTMId SDS_StitchIteratorNormalPattern::s_rtmFunction_Refresh {-1};

SDS_StitchIteratorNormalPattern::SDS_StitchIteratorNormalPattern(SDS_IfcPattern* pattern,
    RCPtr<SharedMutex> mutex, unsigned int adjustType, unsigned int mode)
    : flags(mode), sharedMutex(mutex), widthAdjustType(adjustType), itsSDS_IfcPattern(pattern)
{
    RTMRegister(s_rtmClass, kUnit, {{&s_rtmFunction_Refresh, "Refresh"}});
    itsSDS_PatternProperties = new SDS_PatternProperties();
    if (flags & SDS_ITERATOR_DYNAMIC) ownMutex = OMOSFactory::instance()->createOMOSMutex();
    {
        QORGuard shared(mutexOf(sharedMutex));
        OwnGuard own(this);
        if (itsSDS_IfcPattern && (flags & SDS_ITERATOR_DYNAMIC)) itsSDS_IfcPattern->AttachInternalObserver(this);
        Refresh();
        // A static iterator lets go of the pattern here and lives on its copied settings and the
        // stitch container it refers to.
        if (!(flags & SDS_ITERATOR_DYNAMIC)) itsSDS_IfcPattern = nullptr;
    }
    // What the first refresh noted as a change is no change.
    clearScaleMemories();
    needleOffset = nextNeedleOffset = 0;
    // With command 11 in the data the masked changes are not applied on notification; their bits
    // wait for Refresh.
    if (GetGeometricProperties().hasCommand11) autoRefreshMode &= ~SDS_REFRESH_NOT_WITH_COMMAND_11;
}

SDS_StitchIteratorNormalPattern::SDS_StitchIteratorNormalPattern(SDS_StitchIteratorNormalPattern const* src)
{
    itsSDS_PatternProperties = new SDS_PatternProperties();
    if (!src) {
        LogError(kUnit, __LINE__, "src == NULL");
        return;
    }
    // The model's mutex before any iterator's own.
    QORGuard shared(mutexOf(src->sharedMutex));
    OwnGuard sourceLock(src);
    // A pointer into the stitch data; it holds for the copy because stitchData below refers to the
    // same container.
    currentStitchData = src->currentStitchData;
    positioned = src->positioned;
    stitchIndex = src->stitchIndex.load();
    position = src->position;
    stitchFetched = src->stitchFetched;
    blankCharacter = src->blankCharacter;
    kerning = src->kerning;
    mirrorLength = src->mirrorLength;
    mirrorWidth = src->mirrorWidth;
    flags = src->flags;
    needleOffset = src->needleOffset;
    nextNeedleOffset = src->nextNeedleOffset;
    needleStartPosition = src->needleStartPosition;
    fetchedScale = src->fetchedScale;
    startScale = src->startScale;
    nextStartScale = src->nextStartScale;
    scaleMemories = src->scaleMemories;
    autoRefreshMode = src->autoRefreshMode;
    pendingStatus = src->pendingStatus;
    baselineX = src->baselineX;
    lengthScale = src->lengthScale;
    widthScale = src->widthScale;
    sharedMutex = src->sharedMutex;
    stitchData = src->stitchData;
    widthAdjustType = src->widthAdjustType;
    widthSafetyActive = src->widthSafetyActive;
    itsSDS_IfcPattern = src->itsSDS_IfcPattern;
    itsSDS_LengthBalanceFilter = src->itsSDS_LengthBalanceFilter;
    itsSDS_WidthBalanceFilter.SetTo(&src->itsSDS_WidthBalanceFilter);
    *itsSDS_PatternProperties = *src->itsSDS_PatternProperties;
    if (flags & SDS_ITERATOR_DYNAMIC) ownMutex = OMOSFactory::instance()->createOMOSMutex();
    if (itsSDS_IfcPattern) {
        OwnGuard own(this);
        itsSDS_IfcPattern->AttachInternalObserver(this);
    }
}

SDS_StitchIteratorNormalPattern::~SDS_StitchIteratorNormalPattern()
{
    {
        QORGuard shared(mutexOf(sharedMutex));
        if (itsSDS_IfcPattern) itsSDS_IfcPattern->DetachInternalObserver(this);
        itsSDS_IfcPattern = nullptr;
    }
    delete ownMutex;
    ownMutex = nullptr;
    delete itsSDS_PatternProperties;
    itsSDS_PatternProperties = nullptr;
}

bool SDS_StitchIteratorNormalPattern::notPositioned(int line) const
{
    // First sets positioned, and a refresh that replaces the container clears it. Without it
    // isDone answers 1 and fastNext fails.
    if (positioned) return false;
    LogError(kUnit, line, kNotPositioned);
    return true;
}

Fraction SDS_StitchIteratorNormalPattern::scaleOf(unsigned int size, int low, int high)
{
    int extent = sub32(high, low);
    // An extent of 0 would make a zero denominator, so it counts as unscaled. Otherwise a width of
    // 60 over x from -10 to 20 gives 60/30.
    if (extent == 0) return Fraction(1, 1);
    return Fraction(static_cast<int>(size), extent);
}

// Walking

bool SDS_StitchIteratorNormalPattern::decodeAt(unsigned char* p, SD_STITCH_UM& stitch, bool* last,
    unsigned char** next) const
{
    // The last decoded record is kept, so asking again for the same address costs no decoding.
    // Both ends are tested before the data is read, as a pointer standing beyond an end has no
    // record behind it.
    if (!p || p != decodedAt) {
        if (containerDone(p, SD_DIRECTION_FORWARD) || containerDone(p, SD_DIRECTION_BACKWARD)) return false;
        unsigned char* q = p;
        if (stitchData->GetNextStitchForward(q, decoded)) return false;
        decodedAt = p;
        decodedNext = q;
    }
    stitch = decoded;
    if (last) *last = containerDone(decodedNext, SD_DIRECTION_FORWARD);
    if (next) *next = decodedNext;
    return true;
}

VFIXED SDS_StitchIteratorNormalPattern::times(Fraction const& f, VFIXED v, int slot) const
{
    constexpr int kFactorMax = 524287;
    int num = f.getM_num(), den = f.getM_den();
    // Numerators outside -524288 to 524287 use the Fraction product. Within that range the
    // quotient is kept per slot, 0 for length and 1 for width, and divided anew when numerator or
    // denominator changes; x and z share slot 1.
    if (num > kFactorMax || num < -kFactorMax - 1) return f * v;
    Factor& k = factors[slot];
    if (num != k.num || den != k.den) {
        k.num = num;
        k.den = den;
        k.value = VFIXED(num) / den;
    }
    return k.value * v;
}

bool SDS_StitchIteratorNormalPattern::isLastRecord(unsigned char* recordStart) const
{
    SD_STITCH_UM scratch;
    bool last = false;
    return decodeAt(recordStart, scratch, &last) && last;
}

void SDS_StitchIteratorNormalPattern::applyKerning(SD_STITCH_UM& s, unsigned char* recordStart, bool lastTest) const
{
    // Kerning replaces the y of a kerning stitch instead of adding to it, before scaling. With
    // lastTest set, that happens on the last record alone; blank characters are left as they are.
    if (kerning == 0 || blankCharacter || s.command != SDS_KERNING_STITCH_COMMAND) return;
    if (lastTest && !isLastRecord(recordStart)) return;
    s.y = VFIXED(kerning);
}

void SDS_StitchIteratorNormalPattern::First(SD_DIRECTION direction)
{
    OwnGuard own(this);
    stitchFetched = 0;
    clearScaleMemories();
    needleOffset = nextNeedleOffset = 0;
    SD_DIRECTION cdir = containerDirection(direction);
    currentStitchData = stitchData.get() ? stitchData->GetFirstStitchData(cdir) : nullptr;
    positioned = true;
    if (flags & SDS_ITERATOR_LENGTH_BALANCE) itsSDS_LengthBalanceFilter.Reset();
    if (flags & SDS_ITERATOR_WIDTH_BALANCE) itsSDS_WidthBalanceFilter.Reset();
    if (direction == SD_DIRECTION_FORWARD) {
        stitchIndex = 1;
        position.set(0, 0, 0);
        return;
    }
    // position is where the current stitch starts, in unscaled units. For a backward walk that is
    // the end of the data less the stitch it begins with: with endX 12 and a stitch of 3 it is 9,
    // or -12 + 3 = -9 when mirrored.
    stitchIndex = static_cast<unsigned int>(itsSDS_PatternProperties->GetGeometricProperties().stitchCount);
    SD_GEOMETRIC_PROPERTIES g = stitchData.get() ? stitchData->GetGeometricProperties() : SD_GEOMETRIC_PROPERTIES();
    position.set(g.endX, g.endY, g.endZ);
    SD_STITCH_UM s;
    if (!decodeAt(currentStitchData, s)) s = SD_STITCH_UM();
    applyKerning(s, currentStitchData, false);
    float sx = s.x, sy = s.y, sz = s.z;
    if (mirrored()) {
        position.set(sub32(0, position.x), position.y, sub32(0, position.z));
        sx = -sx;
        sz = -sz;
    }
    position.set(sub32(position.x, truncated(sx)), sub32(position.y, truncated(sy)), sub32(position.z, truncated(sz)));
}

void SDS_StitchIteratorNormalPattern::stepFiltersAndPosition(SD_STITCH_UM& s, SD_DIRECTION direction,
    SD_DIRECTION cdir, unsigned char* recordStart)
{
    if (flags & SDS_ITERATOR_LENGTH_BALANCE) itsSDS_LengthBalanceFilter.Step(cdir);
    applyKerning(s, recordStart, true);
    if (mirrored()) {
        s.x = -s.x;
        s.z = -s.z;
    }
    if (flags & SDS_ITERATOR_WIDTH_BALANCE) itsSDS_WidthBalanceFilter.Step(direction);
    int dx = s.x, dy = s.y, dz = s.z;
    if (direction == SD_DIRECTION_FORWARD) {
        stitchIndex = stitchIndex + 1;
        position.set(add32(position.x, dx), add32(position.y, dy), add32(position.z, dz));
    } else {
        // Backward, the stitch subtracted is the one just reached, which puts position back at its
        // start.
        stitchIndex = stitchIndex - 1;
        position.set(sub32(position.x, dx), sub32(position.y, dy), sub32(position.z, dz));
    }
}

bool SDS_StitchIteratorNormalPattern::FastNextStitch(SD_DIRECTION direction)
{
    OwnGuard own(this);
    return fastNext(direction);
}

bool SDS_StitchIteratorNormalPattern::fastNext(SD_DIRECTION direction)
{
    if (notPositioned(__LINE__)) return false;
    SD_DIRECTION cdir = containerDirection(direction);
    // At the end nothing moves and the result is still true, so a caller has to ask IsDone.
    if (containerDone(currentStitchData, cdir)) return true;
    stitchFetched = 0;
    // The memories move on by one stitch: the scale at which the last one ended becomes the start
    // scale of this one. If none was noted, startScale is undefined and the bookkeeping is
    // switched off.
    if (scaleMemories) {
        startScale = nextStartScale;
        nextStartScale = fetchedScale = SDS_SCALE_FACTOR_UNDEFINED;
        scaleMemories = defined(startScale);
    }
    // A needle start change that came after the last stitch was fetched takes effect in this one.
    needleOffset = nextNeedleOffset;
    nextNeedleOffset = 0;
    unsigned char* before = currentStitchData;
    SD_STITCH_UM s;
    bool good;
    if (cdir == SD_DIRECTION_FORWARD) {
        // Forward in the data the stitch taken is the record at the pointer, in
        // either presented order.
        unsigned char* next = nullptr;
        good = decodeAt(currentStitchData, s, nullptr, &next);
        currentStitchData = good ? next : currentStitchData;
        // Presented backward, the stitch to undo is the one arrived at; when there is none, the
        // walk has run off the data and ends below.
        if (good && mirrorLength) good = decodeAt(currentStitchData, s);
    } else {
        // Backward in the data. Presented backward, the stitch is the record arrived at; with
        // mirrorLength the walk is presented forward, so the record being left is read before the
        // pointer moves.
        SD_STITCH_UM scratch;
        if (!mirrorLength) {
            good = !stitchData->GetNextStitch(currentStitchData, cdir, s);
        } else {
            good = decodeAt(currentStitchData, s);
            good = !stitchData->GetNextStitch(currentStitchData, cdir, scratch) && good;
        }
    }
    if (!good) {
        // A record that does not decode ends the walk there, as the end of the data does.
        currentStitchData = stitchData->GetDoneStitchData(cdir);
        // Position and filters stay as they were; the unsigned index stops at 0 instead of
        // wrapping.
        stitchIndex = direction == SD_DIRECTION_FORWARD ? stitchIndex + 1 : (stitchIndex ? stitchIndex - 1 : 0);
        return true;
    }
    // The kerning test needs the record that s came from: the one left when going forward, the one
    // reached when going backward.
    stepFiltersAndPosition(s, direction, cdir, direction == SD_DIRECTION_FORWARD ? before : currentStitchData);
    return true;
}

int SDS_StitchIteratorNormalPattern::NextStitch(SD_DIRECTION direction)
{
    OwnGuard own(this);
    return fastNext(direction) && !isDone(direction) ? 1 : 0;
}

int SDS_StitchIteratorNormalPattern::IsDone(SD_DIRECTION direction) const
{
    OwnGuard own(this);
    return isDone(direction);
}

int SDS_StitchIteratorNormalPattern::isDone(SD_DIRECTION direction) const
{
    if (notPositioned(__LINE__)) return 1;
    return containerDone(currentStitchData, containerDirection(direction)) ? 1 : 0;
}

int SDS_StitchIteratorNormalPattern::IsFirstStitch(SD_DIRECTION direction) const
{
    OwnGuard own(this);
    if (notPositioned(__LINE__)) return 0;
    if (!hasData()) return 0;
    return stitchData->IsFirstStitch(currentStitchData, containerDirection(direction)) ? 1 : 0;
}

Coordinate3D_T<int> SDS_StitchIteratorNormalPattern::GetCurrentStitchPosition() const
{
    OwnGuard own(this);
    return Coordinate3D_T<int>(widthScale * position.x, lengthScale * position.y, widthScale * position.z);
}

bool SDS_StitchIteratorNormalPattern::presentedStitch(SD_STITCH_UM& out) const
{
    if (notPositioned(__LINE__)) return false;
    SD_STITCH_UM s;
    if (!decodeAt(currentStitchData, s)) {
        out = SD_STITCH_UM();
        out.command = 0;
        return false;
    }
    // From here on a change of width or needle start belongs to the next stitch, since this one
    // has been handed out.
    stitchFetched = 1;
    applyKerning(s, currentStitchData, true);
    out.command = s.command;
    out.y = times(lengthScale, s.y, 0);
    // This stitch starts where an older width scale put the needle and ends where the new scale
    // does. With a start 10 from baselineX, x of 4, old scale 1 and new scale 2, the result is 2 *
    // 14 - 1 * 10 = 18. fetchedScale, when defined, keeps a repeated call at the scale already
    // handed out.
    if (scaleMemories && defined(startScale)) {
        int rel = sub32(position.x, baselineX);
        int a = startScale * rel;
        Fraction const& scale = defined(fetchedScale) ? fetchedScale : widthScale;
        out.x = VFIXED(sub32(scale * add32(static_cast<int>(s.x), rel), a));
        out.z = times(scale, s.z, 1);
    } else {
        // If the width changed after this stitch was fetched, nextStartScale holds the scale it
        // was given with, and fetching again returns the same x.
        Fraction const& scale = scaleMemories && defined(nextStartScale) ? nextStartScale : widthScale;
        out.x = times(scale, s.x, 1);
        out.z = times(scale, s.z, 1);
    }
    // The offset is not subject to the width scale, so it is added after scaling; mirroring then
    // turns it together with x.
    out.x = VFIXED(add32(static_cast<int>(out.x), needleOffset));
    if (mirrored()) {
        out.x = -out.x;
        out.z = -out.z;
    }
    return true;
}

void SDS_StitchIteratorNormalPattern::GetCurrentStitch(SD_STITCH_UM& out) const
{
    OwnGuard own(this);
    // Starts as the caller's stitch, so that a walk without a position leaves it unchanged; beyond
    // the data the caller gets an empty stitch.
    SD_STITCH_UM s = out;
    if (!presentedStitch(s)) {
        if (positioned) out = s;
        return;
    }
    if (flags & SDS_ITERATOR_LENGTH_BALANCE) s.y = VFIXED(itsSDS_LengthBalanceFilter.Apply(static_cast<float>(s.y)));
    if (flags & SDS_ITERATOR_WIDTH_BALANCE) s.z = VFIXED(itsSDS_WidthBalanceFilter.Apply(static_cast<float>(s.z)));
    out = s;
}

void SDS_StitchIteratorNormalPattern::GetCurrentStitch(ifcSDStitchXyz& out) const
{
    OwnGuard own(this);
    SD_STITCH_UM s;
    if (!presentedStitch(s)) {
        if (positioned) out = ifcSDStitchXyz();
        return;
    }
    float y = s.y, z = s.z;
    if (flags & SDS_ITERATOR_LENGTH_BALANCE) y = itsSDS_LengthBalanceFilter.Apply(y);
    if (flags & SDS_ITERATOR_WIDTH_BALANCE) z = itsSDS_WidthBalanceFilter.Apply(z);
    out.setM_command(s.command);
    out.setM_x(static_cast<float>(s.x));
    out.setM_y(y);
    out.setM_z(z);
}

unsigned int SDS_StitchIteratorNormalPattern::GoToStitch(unsigned int index)
{
    OwnGuard own(this);
    unsigned int n = static_cast<unsigned int>(GetGeometricProperties().stitchCount);
    // Brings the index into 1 to stitchCount: with 50 stitches, 0 becomes 1 and 80 becomes 50. An
    // empty pattern gives 1.
    unsigned int target = index <= 1 ? 1 : std::max(1u, std::min(index, n));
    // Position and filters are built up step by step, so even a stitch just behind the current one
    // is reached from the start.
    First(SD_DIRECTION_FORWARD);
    // A walk that ends before the count says stops at its end.
    while (stitchIndex != target && !isDone(SD_DIRECTION_FORWARD)) fastNext(SD_DIRECTION_FORWARD);
    return stitchIndex;
}

unsigned int SDS_StitchIteratorNormalPattern::GoToStitch(ifcSDStitchIterator* other)
{
    SDS_IfcStitchIterator* source = SDS_StitchIteratorOf(other);
    if (!source) return 0;
    // The source's own kind decides whether it can copy to this one. A refusal logs an error, and
    // this iterator's unchanged index is returned.
    source->copyTo(this);
    return GetCurrentStitchIndex();
}

void SDS_StitchIteratorNormalPattern::copyTo(SDS_StitchIteratorNormalPattern* target) const
{
    if (!target || target == this) return;
    // Both locks in one order whichever way the copy goes, so that two threads
    // copying between the same pair in opposite directions cannot deadlock.
    const SDS_StitchIteratorNormalPattern* first = std::less<const void*>()(this, target) ? this : target;
    const SDS_StitchIteratorNormalPattern* second = first == this ? target : this;
    OwnGuard a(first);
    OwnGuard b(second);
    // Has to precede the assignments below: it runs First, which clears the scales and offsets and
    // resets the filters in use.
    target->GoToStitch(GetCurrentStitchIndex());
    target->stitchFetched = stitchFetched;
    target->fetchedScale = fetchedScale;
    target->startScale = startScale;
    target->nextStartScale = nextStartScale;
    target->scaleMemories = scaleMemories;
    target->needleOffset = needleOffset;
    target->nextNeedleOffset = nextNeedleOffset;
    target->itsSDS_LengthBalanceFilter.SetTo(&itsSDS_LengthBalanceFilter);
    target->itsSDS_WidthBalanceFilter.SetTo(&itsSDS_WidthBalanceFilter);
}

void SDS_StitchIteratorNormalPattern::Lock()
{
    if (ownMutex) ownMutex->lock();
}

void SDS_StitchIteratorNormalPattern::Unlock()
{
    if (ownMutex) ownMutex->unlock();
}

void SDS_StitchIteratorNormalPattern::SetKerning(int value)
{
    OwnGuard own(this);
    if (value == kerning) return;
    kerning = value;
    recomputeProperties();
}

// Following the pattern

void SDS_StitchIteratorNormalPattern::rememberOldWidthScale(Fraction const& old)
{
    scaleMemories = true;
    // If the stitch is not fetched yet, it will start at the old scale; if it is, it was handed
    // out at the old scale and the next one starts there. The defined tests keep the oldest of
    // several changes: going from 1 to 2 to 3 before a fetch, the start scale stays 1 and the
    // stitch ends at 3.
    if (!stitchFetched) {
        if (!defined(startScale)) startScale = old;
    } else if (!defined(startScale)) {
        if (!defined(nextStartScale)) nextStartScale = old;
    } else {
        if (!defined(fetchedScale)) fetchedScale = old;
        nextStartScale = fetchedScale;
    }
}

void SDS_StitchIteratorNormalPattern::needleStartChange(int oldValue, int newValue)
{
    if (oldValue == newValue) return;
    // Changes add up until the stitch is fetched: a start going from 5 to 8 and then to 6 gives an
    // offset of 3, then 1.
    int delta = sub32(newValue, oldValue);
    if (stitchFetched) nextNeedleOffset = add32(nextNeedleOffset, delta);
    else needleOffset = add32(needleOffset, delta);
}

void SDS_StitchIteratorNormalPattern::lengthMirrorChange(SDC_StitchDataContainer* container,
    SD_GEOMETRIC_PROPERTIES const& g, bool wasMirrored)
{
    SD_STITCH_UM s;
    if (!positioned || !container || container != stitchData.get() || !decodeAt(currentStitchData, s)) s = SD_STITCH_UM();
    applyKerning(s, currentStitchData, true);
    // The same record stays current but is counted from the other side: stitch 3 of 10 becomes 10
    // - 3 + 1 = 8.
    stitchIndex = static_cast<unsigned int>(sub32(g.stitchCount, static_cast<int>(stitchIndex.load())) + 1);
    // What is left of the walk becomes what lies before the stitch, taken in the
    // stored orientation and turned into the new one (across only when mirrored).
    int oldX = wasMirrored ? sub32(0, position.x) : position.x;
    int oldZ = wasMirrored ? sub32(0, position.z) : position.z;
    // With endY 100, position 30 and a stitch of 10, 60 remain, and that is the new y.
    // mirrorLength has to hold its new value by now, as mirrored() is asked for the new
    // orientation.
    int x = sub32(sub32(g.endX, oldX), truncated(s.x));
    int y = sub32(sub32(g.endY, position.y), truncated(s.y));
    int z = sub32(sub32(g.endZ, oldZ), truncated(s.z));
    if (mirrored()) {
        x = sub32(0, x);
        z = sub32(0, z);
    }
    position.set(x, y, z);
}

void SDS_StitchIteratorNormalPattern::refreshAll()
{
    SDS_IfcMachineSettings* machine = SDS_IfcMachineSettings::Instance();
    widthSafetyActive = machine ? machine->GetSDWidthSafetyMode() : 0;
    if (itsSDS_IfcPattern) {
        SDS_IfcPattern* p = itsSDS_IfcPattern;
        widthSafetyActive = widthSafetyActive && p->GetMachineSettingsAwareness() != 0;
        RCPtr<SDC_StitchDataContainer> d = p->GetStitchDataContainer();
        int ml = p->GetMirrorLength();
        int mw = p->GetMirrorWidth();
        SD_GEOMETRIC_PROPERTIES g = d.get() ? d->GetGeometricProperties() : SD_GEOMETRIC_PROPERTIES();
        widthAdjustType = p->GetWidthBaseline();
        if (mirrorWidth != mw) {
            mirrorWidth = mw;
            // position is kept in the presented orientation, so x and z turn over with the mirror.
            position.set(sub32(0, position.x), position.y, sub32(0, position.z));
        }
        // Handled before a new container is taken over, since the conversion needs the record and
        // data the walk still stands in.
        if (mirrorLength != ml) {
            bool was = mirrored();
            mirrorLength = ml;
            lengthMirrorChange(d.get(), g, was);
        }
        if (d != stitchData) {
            setStitchData(d);
            currentStitchData = nullptr;
            // The old pointer means nothing in the new data; First has to be called before the
            // walk goes on.
            positioned = false;
            stitchIndex = 0;
            position.set(0, 0, 0);
        }
        int oldStart = needleStartPosition;
        needleStartPosition = p->GetNeedleStartPos();
        needleStartChange(oldStart, needleStartPosition);
        if (flags & SDS_ITERATOR_LENGTH_BALANCE) itsSDS_LengthBalanceFilter.SetValue(p->GetLengthBalance());
        if (flags & SDS_ITERATOR_WIDTH_BALANCE) itsSDS_WidthBalanceFilter.SetValue(p->GetWidthBalance());
        Fraction old = widthScale;
        widthScale = scaleOf(p->GetWidth(), g.minX, g.maxX);
        if (widthScale != old) rememberOldWidthScale(old);
        lengthScale = scaleOf(p->GetLength(), g.minY, g.maxY);
    }
    recomputeProperties();
    pendingStatus = 0;
}

void SDS_StitchIteratorNormalPattern::Refresh()
{
    RunTimeMonitor::Caller caller(this, RTMIdOf(s_rtmClass), RTMIdOf(s_rtmFunction_Refresh));
    RunTimeMonitor::Function function(RTMIdOf(s_rtmFunction_Refresh));
    QORGuard shared(mutexOf(sharedMutex));
    OwnGuard own(this);
    if (pendingStatus != 0) refreshAll();
}

void SDS_StitchIteratorNormalPattern::NotifyPropertyStatusChanged(unsigned int status)
{
    OwnGuard own(this);
    SD_GEOMETRIC_PROPERTIES g = stitchData.get() ? stitchData->GetGeometricProperties() : SD_GEOMETRIC_PROPERTIES();
    if (!itsSDS_IfcPattern) {
        LogError(kUnit, __LINE__, "notified w/o having a link to the pattern");
        return;
    }
    SDS_IfcPattern* p = itsSDS_IfcPattern;
    bool changed = false;
    // The bits are noted first and taken out again as changes are applied below; those that
    // autoRefreshMode holds back wait for Refresh.
    pendingStatus |= status;
    SDS_IfcMachineSettings* machine = SDS_IfcMachineSettings::Instance();
    widthSafetyActive = p->GetMachineSettingsAwareness() != 0 && machine && machine->GetSDWidthSafetyMode() != 0;
    if ((autoRefreshMode & SDS_REFRESH_WIDTH) && (status & SDS_CHANGE_WIDTH)) {
        rememberOldWidthScale(widthScale);
        widthScale = scaleOf(p->GetWidth(), g.minX, g.maxX);
        changed = true;
        pendingStatus &= ~SDS_CHANGE_WIDTH;
    }
    if ((autoRefreshMode & SDS_REFRESH_LENGTH) && (status & SDS_CHANGE_LENGTH)) {
        lengthScale = scaleOf(p->GetLength(), g.minY, g.maxY);
        changed = true;
        pendingStatus &= ~SDS_CHANGE_LENGTH;
    }
    if ((autoRefreshMode & SDS_REFRESH_WIDTH_MIRROR) && (status & SDS_CHANGE_WIDTH_MIRROR)) {
        widthAdjustType = p->GetWidthBaseline();
        int mw = p->GetMirrorWidth();
        if (mw != mirrorWidth) {
            mirrorWidth = mw;
            position.set(sub32(0, position.x), position.y, sub32(0, position.z));
            changed = true;
            pendingStatus &= ~SDS_CHANGE_WIDTH_MIRROR;
        }
    }
    if ((autoRefreshMode & SDS_REFRESH_LENGTH_MIRROR) && (status & SDS_CHANGE_LENGTH_MIRROR)) {
        int ml = p->GetMirrorLength();
        if (ml != mirrorLength) {
            bool was = mirrored();
            mirrorLength = ml;
            lengthMirrorChange(stitchData.get(), g, was);
            changed = true;
            pendingStatus &= ~SDS_CHANGE_LENGTH_MIRROR;
        }
    }
    if ((autoRefreshMode & SDS_REFRESH_NEEDLE_START) && (status & SDS_CHANGE_NEEDLE_START)) {
        int old = needleStartPosition;
        needleStartPosition = p->GetNeedleStartPos();
        if (old != needleStartPosition) {
            needleStartChange(old, needleStartPosition);
            changed = true;
        }
        pendingStatus &= ~SDS_CHANGE_NEEDLE_START;
    }
    if (!(flags & SDS_ITERATOR_LENGTH_BALANCE)) {
        // Without the filter a balance change has no effect on the walk, so nothing is left to
        // wait for.
        pendingStatus &= ~SDS_CHANGE_LENGTH_BALANCE;
    } else if ((autoRefreshMode & SDS_REFRESH_LENGTH_BALANCE) && (status & SDS_CHANGE_LENGTH_BALANCE)) {
        itsSDS_LengthBalanceFilter.SetValue(p->GetLengthBalance());
        pendingStatus &= ~SDS_CHANGE_LENGTH_BALANCE;
    }
    if (!(flags & SDS_ITERATOR_WIDTH_BALANCE)) {
        pendingStatus &= ~SDS_CHANGE_WIDTH_BALANCE;
    } else if ((autoRefreshMode & SDS_REFRESH_WIDTH_BALANCE) && (status & SDS_CHANGE_WIDTH_BALANCE)) {
        itsSDS_WidthBalanceFilter.SetValue(p->GetWidthBalance());
        pendingStatus &= ~SDS_CHANGE_WIDTH_BALANCE;
    }
    if (changed) recomputeProperties();
}

void SDS_StitchIteratorNormalPattern::NotifyDelete()
{
    OwnGuard own(this);
    // The walk can go on with the stitch container it refers to; later notifications are refused
    // and Refresh keeps the settings.
    itsSDS_IfcPattern = nullptr;
}

void SDS_StitchIteratorNormalPattern::SetAutoRefreshMode(unsigned int mode)
{
    OwnGuard own(this);
    autoRefreshMode = mode;
    if (GetGeometricProperties().hasCommand11) autoRefreshMode &= ~SDS_REFRESH_NOT_WITH_COMMAND_11;
}

void SDS_StitchIteratorNormalPattern::NeedleIsPositioned()
{
    OwnGuard own(this);
    // The needle now stands where the current scale and start put it, so the corrections meant for
    // coming stitches are dropped.
    clearScaleMemories();
    needleOffset = nextNeedleOffset = 0;
}

void SDS_StitchIteratorNormalPattern::recomputeProperties()
{
    SD_GEOMETRIC_PROPERTIES g;
    SD_DYNAMIC_PROPERTIES d;
    if (stitchData.get()) {
        g = stitchData->GetGeometricProperties();
        d = stitchData->GetDynamicProperties();
    }
    // Kerning goes in before scaling, in the same order as in presentedStitch.
    if (kerning != 0 && stitchData.get()) SDS_UpdatePropertiesForKerning(kerning, &stitchData, g, d);
    Fraction const& ws = widthScale;
    Fraction const& ls = lengthScale;
    // The start is chosen so that baselineX stays put when the width is scaled: needle start 0,
    // baselineX 10 and scale 2 give 0 + 10 - 20 = -10, and the scaled baseline 20 lands at 10
    // again. With width safety active the needle start is taken as it is; with command 11 the
    // container's start is not replaced here.
    if (g.hasCommand11 == 0) {
        if (widthAdjustType == 2) baselineX = g.maxNeedleX;
        else if (widthAdjustType == 1) baselineX = g.minNeedleX;
        else baselineX = static_cast<int>((static_cast<long long>(g.minNeedleX) + g.maxNeedleX) / 2);
        g.startPosition = needleStartPosition;
        if (widthSafetyActive == 0) g.startPosition = sub32(add32(needleStartPosition, baselineX), ws * baselineX);
    }
    SDS_ScaleProperties(g, d, [&ws](int v) { return ws * v; }, [&ls](int v) { return ls * v; });
    SDS_MirrorProperties(g, d, mirrorWidth != 0, mirrorLength != 0);
    itsSDS_PatternProperties->SetGeometricProperties(g);
    itsSDS_PatternProperties->SetDynamicProperties(d);
    // A short pattern that begins with a kerning stitch counts as blank, and applyKerning then
    // leaves its y alone.
    if (g.stitchCount <= SDS_KERNING_SHORT_CHARACTER) {
        SD_STITCH_UM first;
        blankCharacter = hasData() && decodeAt(stitchData->GetFirstStitchData(SD_DIRECTION_FORWARD), first)
            && first.command == SDS_KERNING_STITCH_COMMAND;
    }
}

SD_GEOMETRIC_PROPERTIES SDS_StitchIteratorNormalPattern::GetGeometricProperties() const
{
    OwnGuard own(this);
    return itsSDS_PatternProperties->GetGeometricProperties();
}

SD_DYNAMIC_PROPERTIES SDS_StitchIteratorNormalPattern::GetDynamicProperties() const
{
    OwnGuard own(this);
    return itsSDS_PatternProperties->GetDynamicProperties();
}

SD_GEOMETRIC_PROPERTIES SDS_StitchIteratorNormalPattern::GetGeometricProperties(int& offset) const
{
    OwnGuard own(this);
    // Sum of the corrections for the current and the next stitch, with the sign that x has after
    // mirroring.
    offset = add32(needleOffset, nextNeedleOffset);
    if (mirrored()) offset = sub32(0, offset);
    return itsSDS_PatternProperties->GetGeometricProperties();
}

int SDS_StitchIteratorNormalPattern::GetScaleCenter() const
{
    OwnGuard own(this);
    SD_GEOMETRIC_PROPERTIES g = itsSDS_PatternProperties->GetGeometricProperties();
    return SDS_ScaleCenterOf(g, widthAdjustType, mirrorWidth != 0);
}
