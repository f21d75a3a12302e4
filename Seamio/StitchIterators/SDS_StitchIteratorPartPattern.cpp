/*
 * Steps through a part pattern stitch by stitch in either direction, turning positions inside one
 * part into stitch indexes and coordinates of the whole pattern. A part iterator picks part and
 * repetition, and the SDS_Part kept for that number supplies the stitch iterator for the pass.
 * fastNext moves both and carries stitchIndexBase and partOrigin along, which the index and
 * position getters add to the part's own values. Pattern changes take effect in
 * NotifyPropertyStatusChanged or wait in pendingStatus for Refresh. A walk begins with First and
 * steps until IsDone. Where both mutexes are taken, sharedMutex comes before ownMutex.
 */
#include "Seamio/StitchIterators/SDS_StitchIteratorPartPattern.h"

#include <algorithm>

#include "Seamio/Containers/SDS_MachineSettings.h"
#include "Seamio/Framework/OMOSMutex.h"
#include "Seamio/Framework/LogError.h"
#include "Seamio/PatternModel/SDS_NormalPattern.h"
#include "Seamio/StitchIterators/SDS_PartIterator.h"

namespace {
using SeamioDetail::add32;
using SeamioDetail::sub32;
constexpr const char* kUnit = "SDS_StitchIteratorPartPattern";
// Gives null for an empty pointer, and ownMutex is null without flag 0x01, so the guards in this
// class are also built on null mutexes.
OMOSMutex* mutexOf(RCPtr<SharedMutex> const& m) { return m.get() ? m->GetTheMutex() : nullptr; }
bool backwardOf(SD_DIRECTION d) { return d == SD_DIRECTION_BACKWARD; }
Coordinate3D_T<int> endOf(SD_GEOMETRIC_PROPERTIES const& g) { return Coordinate3D_T<int>(g.endX, g.endY, g.endZ); }
Coordinate3D_T<int> plus(Coordinate3D_T<int> const& a, Coordinate3D_T<int> const& b)
{
    return Coordinate3D_T<int>(add32(a.x, b.x), add32(a.y, b.y), add32(a.z, b.z));
}
Coordinate3D_T<int> minus(Coordinate3D_T<int> const& a, Coordinate3D_T<int> const& b)
{
    return Coordinate3D_T<int>(sub32(a.x, b.x), sub32(a.y, b.y), sub32(a.z, b.z));
}
} // namespace

RTMId SDS_StitchIteratorPartPattern::s_rtmClass {-1};

// Flag 0x01 decides whether the iterator keeps following the pattern. With it there is an own
// mutex and an observer link. Without it the pattern is read once by Refresh and then forgotten,
// so later changes don't arrive and the destructor has nothing to detach from.
SDS_StitchIteratorPartPattern::SDS_StitchIteratorPartPattern(SDS_IfcPattern* pattern, SDS_IfcPartIterator* parts,
    RCPtr<SharedMutex> mutex, unsigned int adjust, unsigned int mode)
    : flags(mode), sharedMutex(mutex), widthAdjustType(adjust), itsSDS_IfcPartIterator(parts), itsSDS_IfcPattern(pattern)
{
    itsSDS_PatternProperties = new SDS_PatternProperties();
    if (flags & 0x01) ownMutex = OMOSFactory::instance()->createOMOSMutex();
    // The parts are built with scales of 1/1 here. If there is a pattern, Refresh below hands them
    // its values, because pendingStatus starts with every bit set.
    updateParts();
    QORGuard shared(mutexOf(sharedMutex));
    QORGuard own(ownMutex);
    if ((flags & 0x01) && itsSDS_IfcPattern) itsSDS_IfcPattern->AttachInternalObserver(this);
    Refresh();
    // Only after Refresh, which needs the pattern to read scales, mirroring and needle start
    // position.
    if (!(flags & 0x01)) itsSDS_IfcPattern = nullptr;
    RTMRegister(s_rtmClass, kUnit, {});
}

// Builds a separate walker at the source's position: the part iterator is cloned and the parts are
// built anew, while pattern and sharedMutex are those of the source. A null source, or one without
// a part iterator, leaves an object without parts, recognisable by its null part iterator.
SDS_StitchIteratorPartPattern::SDS_StitchIteratorPartPattern(SDS_StitchIteratorPartPattern const* src)
{
    // Allocated before the early returns, since the property getters dereference it even when
    // there is no part iterator to calculate from.
    itsSDS_PatternProperties = new SDS_PatternProperties();
    if (!src) {
        LogError(kUnit, __LINE__, "src == NULL");
        return;
    }
    if (!src->itsSDS_IfcPartIterator) {
        LogError(kUnit, __LINE__, "src part iterator == NULL");
        return;
    }
    QORGuard sourceShared(mutexOf(src->sharedMutex));
    QORGuard sourceOwn(src->ownMutex);
    itsSDS_IfcPartIterator = src->itsSDS_IfcPartIterator->Clone();
    itsSDS_IfcPattern = src->itsSDS_IfcPattern;
    itsSDS_LengthBalanceFilter = src->itsSDS_LengthBalanceFilter;
    itsSDS_WidthBalanceFilter.SetTo(&src->itsSDS_WidthBalanceFilter);
    *itsSDS_PatternProperties = *src->itsSDS_PatternProperties;
    onNeedleStartStitch = src->onNeedleStartStitch;
    propertiesStale = src->propertiesStale;
    stitchIndexBase = src->stitchIndexBase;
    partOrigin = src->partOrigin;
    mirrorLength = src->mirrorLength;
    mirrorWidth = src->mirrorWidth;
    flags = src->flags;
    needleStartPosition = src->needleStartPosition;
    autoRefreshMode = src->autoRefreshMode;
    pendingStatus = src->pendingStatus;
    lengthScale = src->lengthScale;
    widthScale = src->widthScale;
    needleStartStitch = src->needleStartStitch;
    sharedMutex = src->sharedMutex;
    widthAdjustType = src->widthAdjustType;
    widthSafetyActive = src->widthSafetyActive;
    if (flags & 0x01) ownMutex = OMOSFactory::instance()->createOMOSMutex();
    QORGuard own(ownMutex);
    if (itsSDS_IfcPattern && (flags & 0x01)) itsSDS_IfcPattern->AttachInternalObserver(this);
    // Scales, needle start position and refresh mode have to be copied by now, as updateParts
    // passes them to each new part. It also clears the stitch iterator pointer, so the lookup and
    // the move to the source's stitch come after it.
    updateParts();
    createNewStitchIterator();
    if (itsSDS_IfcStitchIterator && src->itsSDS_IfcStitchIterator)
        itsSDS_IfcStitchIterator->GoToStitch(static_cast<ifcSDStitchIterator*>(src->itsSDS_IfcStitchIterator));
}

SDS_StitchIteratorPartPattern::~SDS_StitchIteratorPartPattern()
{
    QORGuard shared(mutexOf(sharedMutex));
    deleteParts();
    delete itsSDS_IfcPartIterator;
    itsSDS_IfcPartIterator = nullptr;
    // The link has to go before ownMutex does, because the notification methods lock ownMutex.
    if (itsSDS_IfcPattern) itsSDS_IfcPattern->DetachInternalObserver(this);
    itsSDS_IfcPattern = nullptr;
    delete ownMutex;
    ownMutex = nullptr;
    delete itsSDS_PatternProperties;
    itsSDS_PatternProperties = nullptr;
    itsSDS_IfcStitchIterator = nullptr;
}

// Parts

void SDS_StitchIteratorPartPattern::deleteParts()
{
    for (auto& [number, part] : itsSDS_Part) delete part;
    itsSDS_Part.clear();
    // It points into one of the deleted parts. A caller that wants to stay on the current part has
    // to set it again with createNewStitchIterator.
    itsSDS_IfcStitchIterator = nullptr;
}

// Rebuilds the map with part numbers from 1 as keys. A part whose data can't be fetched gets no
// entry: with data missing for part 2 of 3, the keys are 1 and 3, and looking up 2 gives null,
// which enterPart takes as a part to skip.
void SDS_StitchIteratorPartPattern::updateParts()
{
    if (!itsSDS_IfcPartIterator) {
        LogError(kUnit, __LINE__, "no valid part to create iterator from");
        return;
    }
    deleteParts();
    unsigned int n = itsSDS_IfcPartIterator->GetNumberOfParts();
    for (unsigned int i = 1; i <= n; ++i) {
        SD_PART_DATA record;
        RCPtr<SDC_StitchDataContainer> data;
        if (!itsSDS_IfcPartIterator->GetPartAndStitchData(i, record, data) || !data.get()) continue;
        auto* part = new SDS_Part(i, record, data, flags);
        itsSDS_Part.emplace(i, part);
        part->GetStitchIterator()->SetAutoRefreshMode(autoRefreshMode);
        part->SetNeedleStartPos(needleStartPosition);
        part->SetScaleLength(lengthScale);
        part->SetScaleWidth(widthScale);
        // Comes last so that the part's iterator refreshes with the scales and start position just
        // set.
        part->GetStitchIterator()->Refresh();
    }
}

SDS_Part* SDS_StitchIteratorPartPattern::getItsSDS_Part(unsigned int number) const
{
    auto at = itsSDS_Part.find(number);
    return at == itsSDS_Part.end() ? nullptr : at->second;
}

// Looks up the current part's iterator rather than making one; the part keeps it. The result is
// null when the part number has no entry in the map.
void SDS_StitchIteratorPartPattern::createNewStitchIterator()
{
    SDS_Part* part = itsSDS_IfcPartIterator ? getItsSDS_Part(itsSDS_IfcPartIterator->GetPartNr()) : nullptr;
    itsSDS_IfcStitchIterator = part ? part->GetStitchIterator() : nullptr;
}

// Returns true with the stitch iterator on the first stitch of the pass as seen in the given
// direction. When the part iterator runs out before a usable part turns up, it returns false with
// a null stitch iterator, and GetCurrentStitchIndex then gives stitchIndexBase alone.
bool SDS_StitchIteratorPartPattern::enterPart(SD_DIRECTION direction)
{
    // A part without stitch data (a number out of range in a file) is skipped.
    while (!itsSDS_IfcPartIterator->IsDone(direction)) {
        createNewStitchIterator();
        if (itsSDS_IfcStitchIterator) {
            itsSDS_IfcStitchIterator->First(direction);
            return true;
        }
        if (auto* walker = dynamic_cast<SDS_PartIterator*>(itsSDS_IfcPartIterator)) walker->SkipPart(direction);
        else itsSDS_IfcPartIterator->Next(direction);
    }
    itsSDS_IfcStitchIterator = nullptr;
    return false;
}

// Walking

void SDS_StitchIteratorPartPattern::First(SD_DIRECTION direction)
{
    QORGuard own(ownMutex);
    if (!itsSDS_IfcPartIterator) return;
    itsSDS_IfcPartIterator->First(direction);
    deleteOldStitchIterator();
    enterPart(direction);
    onNeedleStartStitch = 0;
    // The filters are stepped along with the stitches, so a new walk has to start them over.
    if (flags & 0x02) itsSDS_LengthBalanceFilter.Reset();
    if (flags & 0x04) itsSDS_WidthBalanceFilter.Reset();
    if (!backwardOf(direction) || !itsSDS_IfcStitchIterator) {
        stitchIndexBase = 0;
        partOrigin.set(0, 0, 0);
        return;
    }
    // A backward walk starts in the last pass, so its base is what lies before that pass. With 30
    // stitches in the pattern and 10 in the last pass, stitchIndexBase becomes 20.
    SD_GEOMETRIC_PROPERTIES p = itsSDS_IfcStitchIterator->GetGeometricProperties();
    SD_GEOMETRIC_PROPERTIES t = GetGeometricProperties();
    stitchIndexBase = sub32(t.stitchCount, p.stitchCount);
    // partOrigin is kept unmirrored, but updateProperties has mirrored the pattern's end, so the
    // sign is turned back first. A mirrored endX of -300 becomes 300, and with a part ending at
    // 100 the origin lies at 200.
    int tx = mirrorWidth ? sub32(0, t.endX) : t.endX;
    int tz = mirrorWidth ? sub32(0, t.endZ) : t.endZ;
    partOrigin.set(sub32(tx, p.endX), sub32(t.endY, p.endY), sub32(tz, p.endZ));
}

void SDS_StitchIteratorPartPattern::stepFilters(SD_DIRECTION direction)
{
    if (flags & 0x02) itsSDS_LengthBalanceFilter.Step(direction);
    if (flags & 0x04) itsSDS_WidthBalanceFilter.Step(direction);
}

bool SDS_StitchIteratorPartPattern::FastNextStitch(SD_DIRECTION direction)
{
    QORGuard own(ownMutex);
    return fastNext(direction);
}

// Makes one step and keeps stitchIndexBase at the number of stitches passed before the current
// place in the part, and partOrigin at the matching point. It starts from one of three states: no
// stitch iterator, a needle start stitch, or a stitch inside a pass. The result is true even at
// the end of the walk, so callers have to ask IsDone.
bool SDS_StitchIteratorPartPattern::fastNext(SD_DIRECTION direction)
{
    if (!itsSDS_IfcPartIterator) return true;
    bool back = backwardOf(direction);
    int step = 0;
    // Without a stitch iterator the step goes straight to the next usable part. Backward, the
    // entered pass is taken off both totals at once, since they have to describe its start.
    if (!itsSDS_IfcStitchIterator) {
        itsSDS_IfcPartIterator->Next(direction);
        if (enterPart(direction) && back) {
            SD_GEOMETRIC_PROPERTIES p = itsSDS_IfcStitchIterator->GetGeometricProperties();
            step = p.stitchCount;
            partOrigin = minus(partOrigin, endOf(p));
        }
    } else if (onNeedleStartStitch) {
        // enterPart placed the stitch iterator when the needle start stitch was set, so leaving
        // that stitch moves no iterator. Forward, the stitch itself is counted: with a base of 8
        // it had index 9, and the base becomes 9 for the part that follows.
        onNeedleStartStitch = 0;
        if (back) {
            // Backward, the pass is about to be walked from its last stitch, so its whole count
            // and its end are subtracted. A base of 8 and a pass of 8 stitches give 0.
            SD_GEOMETRIC_PROPERTIES p = itsSDS_IfcStitchIterator->GetGeometricProperties();
            step = p.stitchCount;
            partOrigin = minus(partOrigin, endOf(p));
        } else {
            step = 1;
            partOrigin.x = add32(partOrigin.x, static_cast<int>(needleStartStitch.GetX()));
        }
        stepFilters(direction);
    } else {
        // Asked before NextStitch, which can change the answer: the filters step only if the pass
        // wasn't already done.
        if (!itsSDS_IfcStitchIterator->IsDone(direction)) stepFilters(direction);
        if (!itsSDS_IfcStitchIterator->NextStitch(direction)) {
            int shift = 0;
            // The pass has ended. Its properties and the part's record are read here because Next
            // may move the part iterator to another part.
            SD_GEOMETRIC_PROPERTIES finished = itsSDS_IfcStitchIterator->GetGeometricProperties();
            unsigned int leaving = itsSDS_IfcPartIterator->GetPartNr();
            SD_PART_DATA left;
            bool known = itsSDS_IfcPartIterator->GetPartData(SDS_PartIterator::kCurrentPart, left) != 0;
            // The forward totals grow before the next part is entered, so they also hold if there
            // is none: after passes of 8 and 5 stitches the base stays at 13, which is then the
            // current index.
            if (!back) {
                step = finished.stitchCount;
                partOrigin = plus(partOrigin, endOf(finished));
            }
            itsSDS_IfcPartIterator->Next(direction);
            if (!back) {
                // Read after Next, so it is the start position for what is entered now, brought to
                // the pattern's width scale.
                shift = widthScale * itsSDS_IfcPartIterator->GetNeedleStartPosition(SD_DIRECTION_FORWARD);
            } else if (known && itsSDS_IfcPartIterator->GetPartNr() != leaving) {
                // Backward the needle start stitch comes where the forward walk has
                // it: before the part's first repetition, as the part is left.
                shift = widthScale * left.startPositionX;
            }
            deleteOldStitchIterator();
            if (enterPart(direction)) {
                if (shift != 0) {
                    // The needle start stitch is reported before the stitch on which the stitch
                    // iterator already stands. Backward, base and origin step back over it at
                    // once: a base of 9 becomes 8 and the needle start stitch gets index 9, the
                    // same as in a forward walk.
                    onNeedleStartStitch = 1;
                    needleStartStitch.setM_x(static_cast<float>(shift));
                    if (back) {
                        step = 1;
                        partOrigin.x = sub32(partOrigin.x, shift);
                    }
                } else if (back) {
                    // With no needle start stitch the entered pass is subtracted right away;
                    // otherwise that waits for the step that leaves the needle start stitch.
                    SD_GEOMETRIC_PROPERTIES p = itsSDS_IfcStitchIterator->GetGeometricProperties();
                    step = p.stitchCount;
                    partOrigin = minus(partOrigin, endOf(p));
                }
            }
        }
    }
    stitchIndexBase = back ? sub32(stitchIndexBase, step) : add32(stitchIndexBase, step);
    return true;
}

int SDS_StitchIteratorPartPattern::NextStitch(SD_DIRECTION direction)
{
    QORGuard own(ownMutex);
    // fastNext has to run first, as isDone is asked about the new position. Since fastNext returns
    // true, isDone decides the result.
    return fastNext(direction) && !isDone(direction) ? 1 : 0;
}

bool SDS_StitchIteratorPartPattern::isDone(SD_DIRECTION direction) const
{
    // Both levels have to be finished. A missing stitch iterator counts as finished, as enterPart
    // leaves none once the parts run out.
    if (!itsSDS_IfcPartIterator) return true;
    return itsSDS_IfcPartIterator->IsDone(direction)
        && (!itsSDS_IfcStitchIterator || itsSDS_IfcStitchIterator->IsDone(direction));
}

int SDS_StitchIteratorPartPattern::IsDone(SD_DIRECTION direction) const
{
    QORGuard own(ownMutex);
    return isDone(direction) ? 1 : 0;
}

int SDS_StitchIteratorPartPattern::IsFirstStitch(SD_DIRECTION direction) const
{
    QORGuard own(ownMutex);
    if (!itsSDS_IfcPartIterator) return 0;
    return itsSDS_IfcPartIterator->IsFirst(direction)
        && (!itsSDS_IfcStitchIterator || itsSDS_IfcStitchIterator->IsFirstStitch(direction)) ? 1 : 0;
}

unsigned int SDS_StitchIteratorPartPattern::GetCurrentStitchIndex() const
{
    QORGuard own(ownMutex);
    // The part's own index is left out here, because the stitch iterator already stands on a
    // stitch that isn't current yet.
    if (onNeedleStartStitch) return static_cast<unsigned int>(stitchIndexBase + 1);
    int inPart = itsSDS_IfcStitchIterator ? static_cast<int>(itsSDS_IfcStitchIterator->GetCurrentStitchIndex()) : 0;
    return static_cast<unsigned int>(add32(stitchIndexBase, inPart));
}

unsigned int SDS_StitchIteratorPartPattern::GoToStitch(unsigned int index)
{
    // First, GetGeometricProperties and GetCurrentStitchIndex take ownMutex again while it is held
    // here, so its holder has to be able to lock it again.
    QORGuard own(ownMutex);
    // The target is limited to the range from 1 to the stitch count: with 30 stitches, 0 gives 1
    // and 50 gives 30. The place is found by walking from the first stitch, so the cost grows with
    // the index.
    unsigned int count = static_cast<unsigned int>(GetGeometricProperties().stitchCount);
    // A pattern without stitches still has its first: stitch 0 is never reached.
    unsigned int target = std::max(1u, std::min(index, count));
    First(SD_DIRECTION_FORWARD);
    // The walk may end before the count says: it stops at its end. A part being
    // programmed repeats until told to stop, so the walk stops at the target or past it.
    while (GetCurrentStitchIndex() < target && !isDone(SD_DIRECTION_FORWARD)) fastNext(SD_DIRECTION_FORWARD);
    return GetCurrentStitchIndex();
}

unsigned int SDS_StitchIteratorPartPattern::GoToStitch(ifcSDStitchIterator* other)
{
    if (SDS_IfcStitchIterator* source = SDS_StitchIteratorOf(other)) source->copyTo(this);
    return GetCurrentStitchIndex();
}

// Brings the target to the same place by handing over part position, totals and filters; the
// target keeps its own scales and mirroring. Nothing happens when either side lacks a part
// iterator or the target is this object.
void SDS_StitchIteratorPartPattern::copyTo(SDS_StitchIteratorPartPattern* target) const
{
    if (!target || target == this || !target->itsSDS_IfcPartIterator || !itsSDS_IfcPartIterator) return;
    QORGuard own(ownMutex);
    // Has to be compared before GoTo moves the target. Another part calls for another stitch
    // iterator, while within the same part the one in use is kept and moved.
    bool changed = target->GetPartNr() != GetPartNr();
    target->itsSDS_IfcPartIterator->GoTo(itsSDS_IfcPartIterator);
    if (changed || !target->itsSDS_IfcStitchIterator) target->createNewStitchIterator();
    target->onNeedleStartStitch = onNeedleStartStitch;
    target->stitchIndexBase = stitchIndexBase;
    target->partOrigin = partOrigin;
    target->needleStartStitch = needleStartStitch;
    if (target->itsSDS_IfcStitchIterator && itsSDS_IfcStitchIterator)
        target->itsSDS_IfcStitchIterator->GoToStitch(static_cast<ifcSDStitchIterator*>(itsSDS_IfcStitchIterator));
    target->itsSDS_LengthBalanceFilter.SetTo(&itsSDS_LengthBalanceFilter);
    target->itsSDS_WidthBalanceFilter.SetTo(&itsSDS_WidthBalanceFilter);
}

void SDS_StitchIteratorPartPattern::NeedleIsPositioned()
{
    QORGuard own(ownMutex);
    if (itsSDS_IfcStitchIterator) itsSDS_IfcStitchIterator->NeedleIsPositioned();
}

void SDS_StitchIteratorPartPattern::Lock()
{
    if (ownMutex) ownMutex->lock();
}

void SDS_StitchIteratorPartPattern::Unlock()
{
    if (ownMutex) ownMutex->unlock();
}

// Output

void SDS_StitchIteratorPartPattern::GetCurrentStitch(SD_STITCH_UM& out) const
{
    QORGuard own(ownMutex);
    if (!itsSDS_IfcStitchIterator) return;
    // The needle start stitch moves in x only. Its other fields keep the values of a new stitch,
    // and the balance filters don't apply to it.
    if (onNeedleStartStitch) {
        out = SD_STITCH_UM();
        out.x = VFIXED(needleStartStitch.GetX());
        out.command = 0;
    } else {
        itsSDS_IfcStitchIterator->GetCurrentStitch(out);
        if (flags & 0x02) out.y = VFIXED(itsSDS_LengthBalanceFilter.Apply(static_cast<float>(out.y)));
        if (flags & 0x04) out.z = VFIXED(itsSDS_WidthBalanceFilter.Apply(static_cast<float>(out.z)));
    }
    // Mirroring comes after balance, so the width balance filter works on the unmirrored z.
    if (mirroredStitch()) {
        out.x = out.x * VFIXED(-1);
        out.z = out.z * VFIXED(-1);
    }
}

void SDS_StitchIteratorPartPattern::GetCurrentStitch(ifcSDStitchXyz& out) const
{
    QORGuard own(ownMutex);
    if (!itsSDS_IfcStitchIterator) return;
    if (onNeedleStartStitch) {
        out = ifcSDStitchXyz();
        out.setM_x(needleStartStitch.GetX());
    } else {
        itsSDS_IfcStitchIterator->GetCurrentStitch(out);
        if (flags & 0x02) out.setM_y(itsSDS_LengthBalanceFilter.Apply(out.GetY()));
        if (flags & 0x04) out.setM_z(itsSDS_WidthBalanceFilter.Apply(out.GetZ()));
    }
    if (mirroredStitch()) {
        out.setM_x(-out.GetX());
        out.setM_z(-out.GetZ());
    }
}

Coordinate3D_T<int> SDS_StitchIteratorPartPattern::GetCurrentStitchPosition() const
{
    QORGuard own(ownMutex);
    Coordinate3D_T<int> p;
    // On the needle start stitch the position is partOrigin itself, which doesn't contain the
    // shift yet. Otherwise the part's position is added: 15 on an origin of 200 gives 215, and
    // mirrorWidth then turns the sum into -215.
    if (itsSDS_IfcStitchIterator && !onNeedleStartStitch) p = itsSDS_IfcStitchIterator->GetCurrentStitchPosition();
    p = plus(p, partOrigin);
    if (mirrorWidth) p.set(sub32(0, p.x), p.y, sub32(0, p.z));
    return p;
}

// Called by const getters when propertiesStale is set, so several changes in a row cost one
// calculation. Mirroring goes into the geometry only; the dynamic properties passed along are a
// throwaway. Without a part iterator propertiesStale stays set and the getters return the values
// held so far.
void SDS_StitchIteratorPartPattern::updateProperties() const
{
    if (!itsSDS_IfcPartIterator) return;
    itsSDS_IfcPartIterator->CalculateProperties(itsSDS_PatternProperties, needleStartPosition, widthScale, lengthScale,
        widthSafetyActive);
    if (mirrorWidth) {
        SD_GEOMETRIC_PROPERTIES g = itsSDS_PatternProperties->GetGeometricProperties();
        SD_DYNAMIC_PROPERTIES d;
        SDS_MirrorProperties(g, d, true, false);
        itsSDS_PatternProperties->SetGeometricProperties(g);
    }
    propertiesStale = 0;
}

SD_GEOMETRIC_PROPERTIES SDS_StitchIteratorPartPattern::GetGeometricProperties() const
{
    QORGuard own(ownMutex);
    if (propertiesStale) updateProperties();
    return itsSDS_PatternProperties->GetGeometricProperties();
}

SD_GEOMETRIC_PROPERTIES SDS_StitchIteratorPartPattern::GetGeometricProperties(int& offset) const
{
    offset = 0;
    return GetGeometricProperties();
}

SD_DYNAMIC_PROPERTIES SDS_StitchIteratorPartPattern::GetDynamicProperties() const
{
    QORGuard own(ownMutex);
    if (propertiesStale) updateProperties();
    return itsSDS_PatternProperties->GetDynamicProperties();
}

int SDS_StitchIteratorPartPattern::GetScaleCenter() const
{
    QORGuard own(ownMutex);
    SD_GEOMETRIC_PROPERTIES g = itsSDS_PatternProperties->GetGeometricProperties();
    return SDS_ScaleCenterOf(g, widthAdjustType, mirrorWidth != 0);
}

// Following the pattern

void SDS_StitchIteratorPartPattern::computeScales(Fraction& width, Fraction& length) const
{
    // The scale is the pattern's size over the raw extent of its parts: a width of 600 over a span
    // of 400 gives 600/400. A span of zero can't be a denominator and gives 1/1. Without a pattern
    // both arguments stay as the caller set them.
    SDS_PatternProperties raw;
    if (itsSDS_IfcPartIterator) itsSDS_IfcPartIterator->GetRawProperties(raw);
    SD_GEOMETRIC_PROPERTIES r = raw.GetGeometricProperties();
    int w = sub32(r.maxX, r.minX), l = sub32(r.maxY, r.minY);
    if (itsSDS_IfcPattern) {
        width = w != 0 ? Fraction(static_cast<int>(itsSDS_IfcPattern->GetWidth()), w) : Fraction(1, 1);
        length = l != 0 ? Fraction(static_cast<int>(itsSDS_IfcPattern->GetLength()), l) : Fraction(1, 1);
    }
}

// partOrigin holds scaled values, so a change of scale in mid-walk takes the old scale out and
// puts the new one in. With the width scale going from 2/1 to 3/1, an x of 40 becomes 20 and then
// 60. z follows the width scale too. Callers have to save the old scales before overwriting them.
void SDS_StitchIteratorPartPattern::rescaleOrigin(Fraction const& oldWidth, Fraction const& oldLength)
{
    Fraction iw = oldWidth.Inv(), il = oldLength.Inv();
    partOrigin.set(widthScale * (iw * partOrigin.x), lengthScale * (il * partOrigin.y), widthScale * (iw * partOrigin.z));
}

// With a pattern, width safety needs both the pattern's awareness of machine settings and a
// machine mode other than 0. Without one, the machine's mode alone decides, and missing machine
// settings count as mode 0.
void SDS_StitchIteratorPartPattern::updateWidthSafety()
{
    SDS_IfcMachineSettings* machine = SDS_IfcMachineSettings::Instance();
    int safety = machine ? machine->GetSDWidthSafetyMode() : 0;
    if (itsSDS_IfcPattern) widthSafetyActive = itsSDS_IfcPattern->GetMachineSettingsAwareness() != 0 && safety != 0;
    else widthSafetyActive = safety;
}

void SDS_StitchIteratorPartPattern::Refresh()
{
    QORGuard shared(mutexOf(sharedMutex));
    QORGuard own(ownMutex);
    updateWidthSafety();
    if (itsSDS_IfcPartIterator) itsSDS_IfcPartIterator->Refresh();
    // Width safety and the part iterator are brought up to date on every call; the rest runs only
    // when a status bit is waiting.
    if (pendingStatus == 0) return;
    Fraction oldWidth = widthScale, oldLength = lengthScale;
    if (SDS_IfcPattern* p = itsSDS_IfcPattern) {
        if (flags & 0x02) itsSDS_LengthBalanceFilter.SetValue(p->GetLengthBalance());
        if (flags & 0x04) itsSDS_WidthBalanceFilter.SetValue(p->GetWidthBalance());
        mirrorWidth = p->GetMirrorWidth();
        mirrorLength = p->GetMirrorLength();
        needleStartPosition = p->GetNeedleStartPos();
        // Follows the part iterator's refresh above, since the scales rest on the raw properties
        // that iterator gives.
        computeScales(widthScale, lengthScale);
        for (auto& [number, part] : itsSDS_Part) {
            part->SetScaleWidth(widthScale);
            part->SetScaleLength(lengthScale);
            part->SetNeedleStartPos(needleStartPosition);
            part->GetStitchIterator()->Refresh();
        }
        rescaleOrigin(oldWidth, oldLength);
    }
    propertiesStale = 1;
    pendingStatus = 0;
}

// Applies a change at once where autoRefreshMode allows it and leaves the rest in pendingStatus
// for Refresh. With status 0x60 and autoRefreshMode 0x01, the width scale changes and 0x40 is
// cleared, while 0x20 waits and the old length scale stays in use.
void SDS_StitchIteratorPartPattern::NotifyPropertyStatusChanged(unsigned int status)
{
    QORGuard own(ownMutex);
    if (!itsSDS_IfcPattern) {
        LogError(kUnit, __LINE__, "notified w/o having a link to the pattern");
        return;
    }
    if (!itsSDS_IfcPartIterator) {
        LogError(kUnit, __LINE__, "notified w/o having a link to the part iterator");
        return;
    }
    SDS_IfcPattern* p = itsSDS_IfcPattern;
    pendingStatus |= status;
    updateWidthSafety();
    auto applies = [&](unsigned int refresh, unsigned int bit) { return (autoRefreshMode & refresh) && (status & bit); };
    // Has to precede computeScales, which reads raw properties from the part iterator.
    if (applies(0x02, 0x20)) {
        propertiesStale = 1;
        itsSDS_IfcPartIterator->Refresh();
    }
    Fraction oldWidth = widthScale, oldLength = lengthScale;
    // Computed into locals, because only a scale whose bit applies may be taken over.
    Fraction width = widthScale, length = lengthScale;
    computeScales(width, length);
    bool changed = false;
    if (applies(0x01, 0x40)) {
        widthScale = width;
        for (auto& [number, part] : itsSDS_Part) part->SetScaleWidth(widthScale);
        pendingStatus &= ~0x40u;
        changed = true;
    }
    if (applies(0x02, 0x20)) {
        lengthScale = length;
        for (auto& [number, part] : itsSDS_Part) part->SetScaleLength(lengthScale);
        pendingStatus &= ~0x20u;
        changed = true;
    }
    if (applies(0x04, 0x4)) {
        mirrorWidth = p->GetMirrorWidth();
        pendingStatus &= ~0x4u;
        changed = true;
    }
    if (applies(0x08, 0x2)) {
        mirrorLength = p->GetMirrorLength();
        pendingStatus &= ~0x2u;
        changed = true;
    }
    if (applies(0x10, 0x2000)) {
        needleStartPosition = p->GetNeedleStartPos();
        for (auto& [number, part] : itsSDS_Part) part->SetNeedleStartPos(needleStartPosition);
        pendingStatus &= ~0x2000u;
        changed = true;
    }
    // Without the filter there is nothing to set, so the bit is dropped. Left waiting, it would
    // make the next Refresh do its full work.
    if (!(flags & 0x02)) {
        pendingStatus &= ~0x400000u;
    } else if (applies(0x20, 0x400000)) {
        itsSDS_LengthBalanceFilter.SetValue(p->GetLengthBalance());
        pendingStatus &= ~0x400000u;
    }
    if (!(flags & 0x04)) {
        pendingStatus &= ~0x800000u;
    } else if (applies(0x40, 0x800000)) {
        itsSDS_WidthBalanceFilter.SetValue(p->GetWidthBalance());
        pendingStatus &= ~0x800000u;
    }
    // A balance change alone leaves changed false, so neither partOrigin nor the properties are
    // recalculated for it.
    if (changed) {
        rescaleOrigin(oldWidth, oldLength);
        propertiesStale = 1;
    }
}

// From here on the walk goes on with the values last taken from the pattern, and the destructor no
// longer detaches.
void SDS_StitchIteratorPartPattern::NotifyDelete()
{
    QORGuard own(ownMutex);
    itsSDS_IfcPattern = nullptr;
}

void SDS_StitchIteratorPartPattern::SetAutoRefreshMode(unsigned int mode)
{
    QORGuard own(ownMutex);
    // Kept here as well as passed on, since updateParts gives it to parts built later.
    autoRefreshMode = mode;
    for (auto& [number, part] : itsSDS_Part) part->GetStitchIterator()->SetAutoRefreshMode(mode);
}

// Programming view

unsigned int SDS_StitchIteratorPartPattern::GetNumberOfParts() const
{
    return itsSDS_IfcPartIterator ? itsSDS_IfcPartIterator->GetNumberOfParts() : 0;
}

unsigned int SDS_StitchIteratorPartPattern::GetNumberOfRepetitions(unsigned int part) const
{
    return itsSDS_IfcPartIterator ? itsSDS_IfcPartIterator->GetNumberOfRepetitions(part) : 0;
}

unsigned int SDS_StitchIteratorPartPattern::GetPartNr() const
{
    return itsSDS_IfcPartIterator ? itsSDS_IfcPartIterator->GetPartNr() : 0;
}

int SDS_StitchIteratorPartPattern::GetProgrammingMode() const
{
    return itsSDS_IfcPartIterator ? itsSDS_IfcPartIterator->GetProgramming() : 0;
}

// Returns 1 when the mode was handed on and 0 when there is no part iterator to take it.
int SDS_StitchIteratorPartPattern::SetProgrammingMode(int on)
{
    if (!itsSDS_IfcPartIterator) return 0;
    itsSDS_IfcPartIterator->SetProgramming(on);
    return 1;
}

void SDS_StitchIteratorPartPattern::SetNumberOfRepetitions(unsigned int part, unsigned int count)
{
    if (itsSDS_IfcPartIterator) itsSDS_IfcPartIterator->SetNumberOfRepetitions(part, count);
}

int SDS_StitchIteratorPartPattern::IsPartProgrammable(unsigned int part) const
{
    SD_PART_DATA d;
    if (!itsSDS_IfcPartIterator || !itsSDS_IfcPartIterator->GetPartData(part, d)) return 0;
    // A part can be programmed only if it isn't marked as not repeatable and its associatedPart is
    // -1.
    return d.notRepeatable == 0 && d.associatedPart == -1 ? 1 : 0;
}

void SDS_StitchIteratorPartPattern::NextPart(SD_DIRECTION direction)
{
    QORGuard own(ownMutex);
    if (itsSDS_IfcPartIterator) itsSDS_IfcPartIterator->StepToNextPart(direction);
}

int SDS_StitchIteratorPartPattern::IsFirstStitchInPart(SD_DIRECTION direction) const
{
    QORGuard own(ownMutex);
    return itsSDS_IfcStitchIterator ? itsSDS_IfcStitchIterator->IsFirstStitch(direction) : 0;
}

int SDS_StitchIteratorPartPattern::GetPartArrow() const
{
    QORGuard own(ownMutex);
    if (!itsSDS_IfcPartIterator) {
        LogError(kUnit, __LINE__, "part iterator == NULL");
        return 0;
    }
    SD_PART_DATA d;
    if (!itsSDS_IfcPartIterator->GetPartData(SDS_PartIterator::kCurrentPart, d)) {
        LogError(kUnit, __LINE__, "no part data");
        return 0;
    }
    unsigned char a = d.positionAndDirection;
    if (mirrorWidth) {
        // Clears both bits of a pair before setting the new one, so LEFT_1 becomes RIGHT_1 and
        // bits outside the pair stay. The else keeps a bit that was just swapped from being
        // swapped back.
        auto swap = [&a](unsigned char one, unsigned char other) {
            if (a & one) a = static_cast<unsigned char>((a & ~(one | other)) | other);
            else if (a & other) a = static_cast<unsigned char>((a & ~(one | other)) | one);
        };
        swap(SD_ARROW_LEFT_1, SD_ARROW_RIGHT_1);
        swap(SD_ARROW_LEFT_2, SD_ARROW_RIGHT_2);
    }
    return a;
}
