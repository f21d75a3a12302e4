/*
 * Turns the stitches of an inner iterator into tapered ones by tracking where the untapered walk
 * stands. NextStitch, NextItem and the seeks keep currentX and currentY in step with the inner
 * iterator, and the getters derive narrowed steps and positions from them and the zones. The
 * activation methods place the zones on that feed scale; checkTaperingDeactivate retires them as
 * the walk passes. Where both mutexes are taken, the shared one comes before the own one.
 */
#include "Seamio/SewingIterators/SDS_SewingIteratorTaperingDecorator.h"

#include <algorithm>

#include "Seamio/Containers/SDC_StitchDataContainer.h"
#include "Seamio/Framework/OMOSMutex.h"
#include "Seamio/Framework/LogError.h"
#include "Seamio/Services/FloatingPointUtility.h"

namespace {
using SeamioDetail::add32;
using SeamioDetail::sub32;
constexpr const char* kUnit = "SDS_SewingIteratorTaperingDecorator";
OMOSMutex* mutexOf(RCPtr<SharedMutex> const& m) { return m.get() ? m->GetTheMutex() : nullptr; }
int toInt(float v) { return FloatingPointUtility::ToInt32(v); }
} // namespace

RTMId SDS_SewingIteratorTaperingDecorator::s_rtmClass {-1};
RTMId SDS_SewingIteratorTaperingDecorator::s_rtmFunction_GoToStitch {-1};

// The zones must exist before Refresh writes shapes and angles into them. pendingStatus starts
// with all bits set, so this Refresh does not return early. It guards the same two mutexes again,
// so one thread must be able to lock them twice.
SDS_SewingIteratorTaperingDecorator::SDS_SewingIteratorTaperingDecorator(SDS_IfcSewingIterator* innerIterator,
    SDS_IfcPattern* pattern, RCPtr<SharedMutex> mutex)
    : sharedMutex(mutex)
{
    initRelations();
    itsSDS_IfcPattern = pattern;
    inner = innerIterator;
    ownMutex = OMOSFactory::instance()->createOMOSMutex();
    QORGuard shared(mutexOf(sharedMutex));
    QORGuard own(ownMutex);
    if (itsSDS_IfcPattern) itsSDS_IfcPattern->AttachInternalObserver(this);
    Refresh();
    RTMRegister(s_rtmClass, kUnit, {{&s_rtmFunction_GoToStitch, "GoToStitch"}});
}

// The inner iterator is cloned and the zones are copied by value, so the two walks are independent
// afterwards. With no source, or a source without inner iterator, inner and ownMutex stay null and
// the walking methods return 0.
SDS_SewingIteratorTaperingDecorator::SDS_SewingIteratorTaperingDecorator(SDS_SewingIteratorTaperingDecorator const* src)
    : SDS_SewingIteratorBase(src)
{
    initRelations();
    if (!src) {
        LogError(kUnit, __LINE__, "src == NULL");
        return;
    }
    if (!src->inner) {
        LogError(kUnit, __LINE__, "src sewing iterator == NULL");
        return;
    }
    QORGuard sourceShared(mutexOf(src->sharedMutex));
    QORGuard sourceOwn(src->ownMutex);
    itsSDS_IfcPattern = src->itsSDS_IfcPattern;
    inner = src->inner->Clone();
    *begin = *src->begin;
    *end = *src->end;
    maxYReached = src->maxYReached;
    autoRefreshMode = src->autoRefreshMode;
    pendingStatus = src->pendingStatus;
    repetitionsLeft = src->repetitionsLeft;
    jumpStitch = src->jumpStitch;
    jumpStitchValid = src->jumpStitchValid;
    currentX = src->currentX;
    currentY = src->currentY;
    beginStitchIndex = src->beginStitchIndex;
    ownMutex = OMOSFactory::instance()->createOMOSMutex();
    sharedMutex = src->sharedMutex;
    QORGuard own(ownMutex);
    if (itsSDS_IfcPattern) itsSDS_IfcPattern->AttachInternalObserver(this);
}

SDS_SewingIteratorTaperingDecorator::~SDS_SewingIteratorTaperingDecorator()
{
    {
        QORGuard shared(mutexOf(sharedMutex));
        // Detached before the zones go, so that the pattern does not notify a half-dismantled
        // object. After NotifyDelete the pointer is null and this is skipped.
        if (itsSDS_IfcPattern) itsSDS_IfcPattern->DetachInternalObserver(this);
        delete inner;
        inner = nullptr;
        delete ownMutex;
        ownMutex = nullptr;
        cleanUpRelations();
    }
}

void SDS_SewingIteratorTaperingDecorator::initRelations()
{
    helper = new SDS_TaperingHelper(nullptr);
    begin = new SDS_TaperingZone();
    end = new SDS_TaperingZone();
}

// Frees zones and helper but just drops inner, which is owned and therefore has to be deleted
// beforehand, as the destructor does.
void SDS_SewingIteratorTaperingDecorator::cleanUpRelations()
{
    delete end;
    end = nullptr;
    delete begin;
    begin = nullptr;
    delete helper;
    helper = nullptr;
    itsSDS_IfcPattern = nullptr;
    inner = nullptr;
}

// Settings

void SDS_SewingIteratorTaperingDecorator::NotifyDelete()
{
    QORGuard own(ownMutex);
    // With the pointer gone, neither the destructor nor a later settings change calls into the
    // pattern.
    itsSDS_IfcPattern = nullptr;
}

// Callers check the pattern first. Shape and angle are both set before the adjustment that
// reconciles them.
void SDS_SewingIteratorTaperingDecorator::takeOverSettings(SD_GEOMETRIC_PROPERTIES const& g)
{
    SD_TAPERING_SHAPE_TYPE bs, es;
    unsigned short ba, ea;
    unsigned int bl, el;
    itsSDS_IfcPattern->GetTaperingSettings(g, bs, es, ba, ea, bl, el);
    begin->SetShape(bs);
    begin->SetAngle(ba);
    SDS_TaperingHelper::AdjustShapeToAngleInCaseOfMismatch(*begin);
    end->SetShape(es);
    end->SetAngle(ea);
    SDS_TaperingHelper::AdjustShapeToAngleInCaseOfMismatch(*end);
}

// Shifts scale centres and tracked x against the movement of the needle start, from which x is
// counted. A start going from 100 to 130 gives delta -30, so centre and currentX drop by 30.
// Repeating the call changes nothing, as active zones then already hold the new start.
void SDS_SewingIteratorTaperingDecorator::followNeedleStart(SD_GEOMETRIC_PROPERTIES const& g)
{
    int s = g.startPosition;
    int delta = 0;
    if (begin->IsActive() && begin->GetXPosStart() != s) {
        delta = sub32(begin->GetXPosStart(), s);
        begin->IncrementScaleCentre(delta);
        begin->SetXPosStart(s);
    }
    if (end->IsActive() && end->GetXPosStart() != s) {
        int endDelta = sub32(end->GetXPosStart(), s);
        if (delta != 0 && endDelta != delta) LogError(kUnit, __LINE__, "Different startPos delta for begin and end");
        delta = endDelta;
        end->IncrementScaleCentre(delta);
        end->SetXPosStart(s);
    }
    currentX = add32(currentX, delta);
}

// Acts at once on the changes that the auto-refresh mode covers; bits left in pendingStatus wait
// for the next Refresh.
void SDS_SewingIteratorTaperingDecorator::NotifyPropertyStatusChanged(unsigned int status)
{
    QORGuard own(ownMutex);
    pendingStatus |= status;
    if (!inner) return;
    SD_GEOMETRIC_PROPERTIES g = inner->GetGeometricProperties();
    if ((autoRefreshMode & SDS_REFRESH_TAPERING) && (status & (SDS_STATUS_TAPERING_BEGIN | SDS_STATUS_TAPERING_END))) {
        if (itsSDS_IfcPattern) takeOverSettings(g);
        pendingStatus &= ~(SDS_STATUS_TAPERING_BEGIN | SDS_STATUS_TAPERING_END);
    }
    if (((autoRefreshMode & 0x01) && (status & 0x40)) || ((autoRefreshMode & 0x10) && (status & 0x2000))) {
        followNeedleStart(g);
        pendingStatus &= ~0x40u;
    }
}

// The inner iterator is refreshed in any case. One pending bit is enough for a full take-over of
// settings and needle start, so the whole mask can be cleared.
void SDS_SewingIteratorTaperingDecorator::Refresh()
{
    if (!inner) return;
    inner->Refresh();
    if (pendingStatus == 0) return;
    QORGuard shared(mutexOf(sharedMutex));
    QORGuard own(ownMutex);
    SD_GEOMETRIC_PROPERTIES g = inner->GetGeometricProperties();
    if (itsSDS_IfcPattern) takeOverSettings(g);
    followNeedleStart(g);
    pendingStatus = 0;
}

void SDS_SewingIteratorTaperingDecorator::SetAutoRefreshMode(unsigned int flags)
{
    QORGuard own(ownMutex);
    autoRefreshMode = flags;
    if (inner) inner->SetAutoRefreshMode(flags);
}

// Own mutex first, then the inner iterator; Unlock runs in reverse. Both test the same pointers,
// so a Lock that did nothing pairs with an Unlock that does nothing.
void SDS_SewingIteratorTaperingDecorator::Lock()
{
    if (!ownMutex || !inner) return;
    ownMutex->lock();
    inner->Lock();
}

void SDS_SewingIteratorTaperingDecorator::Unlock()
{
    if (!ownMutex || !inner) return;
    inner->Unlock();
    ownMutex->unlock();
}

// The target keeps its own inner iterator, which seeks to this one's place. With different
// patterns nothing is copied, since zones and positions would not fit.
void SDS_SewingIteratorTaperingDecorator::copyTo(SDS_SewingIteratorTaperingDecorator* target) const
{
    if (!target || target == this) return;
    QORGuard targetShared(mutexOf(target->sharedMutex));
    QORGuard targetOwn(target->ownMutex);
    QORGuard own(ownMutex);
    if (target->itsSDS_IfcPattern != itsSDS_IfcPattern) return;
    if (target->inner && inner) target->inner->GoToStitch(inner);
    *target->begin = *begin;
    *target->end = *end;
    target->maxYReached = maxYReached;
    target->autoRefreshMode = autoRefreshMode;
    target->pendingStatus = pendingStatus;
    target->repetitionsLeft = repetitionsLeft;
    target->jumpStitch = jumpStitch;
    target->jumpStitchValid = jumpStitchValid;
    target->currentX = currentX;
    target->currentY = currentY;
    target->beginStitchIndex = beginStitchIndex;
}

// The source picks the copyTo overload for this class and so decides what it hands over. If the
// argument yields no source, the walk stays put and the unchanged index is returned.
int SDS_SewingIteratorTaperingDecorator::GoToStitch(ifcSDSewingIterator* other)
{
    if (SDS_IfcSewingIterator* source = SDS_SewingIteratorOf(other)) {
        RunTimeMonitor::Caller caller(this, RTMIdOf(s_rtmClass), RTMIdOf(s_rtmFunction_GoToStitch));
        source->copyTo(this);
    }
    return static_cast<int>(GetCurrentStitchInSewingIndex());
}

// Zone rules

float SDS_SewingIteratorTaperingDecorator::getTaperingScaleFactor(int y) const
{
    // In the begin zone the factor grows with y: length 40 gives 0.25 at y 10 and 1 at y 40. In
    // the end zone it falls: end 240 and length 40 give 0.25 at y 230, and 0 beyond the end. The
    // begin zone is tested first and wins where the two overlap.
    int at = y >= 0 ? y : 0;
    if (begin->IsActive() && at <= begin->GetLength()) {
        return begin->GetLength() == 0 ? 0.0f : static_cast<float>(at) / static_cast<float>(begin->GetLength());
    }
    if (end->IsActive() && at >= end->GetYPosStart()) {
        if (at <= end->GetYPosEnd() && end->GetLength() != 0)
            return static_cast<float>(sub32(end->GetYPosEnd(), at)) / static_cast<float>(end->GetLength());
        return 0.0f;
    }
    return 1.0f;
}

// Tests the zones in the same order as getTaperingScaleFactor, so that factor and centre belong
// together. The 0 outside the zones has no effect, because the factor there is 1.
int SDS_SewingIteratorTaperingDecorator::getTaperingScaleCenter(int y) const
{
    int at = y >= 0 ? y : 0;
    if (begin->IsActive() && at <= begin->GetLength()) return begin->GetScaleCentre();
    if (end->IsActive() && at >= end->GetYPosStart()) return end->GetScaleCentre();
    return 0;
}

// Draws x towards the centre: centre 50, factor 0.25 and x 90 give 50 + 0.25 * 40 = 60.
float SDS_SewingIteratorTaperingDecorator::taperedX(int x, int y) const
{
    int c = getTaperingScaleCenter(y);
    return static_cast<float>(c) + getTaperingScaleFactor(y) * static_cast<float>(sub32(x, c));
}

// Activation

int SDS_SewingIteratorTaperingDecorator::TaperingBeginActivate()
{
    // Starts the zone at the current stitch, even if a begin zone was active before, and drops an
    // end zone.
    QORGuard own(ownMutex);
    if (!inner) return 0;
    SD_GEOMETRIC_PROPERTIES g = inner->GetGeometricProperties();
    if (!SDS_TaperingHelper::IsTaperingAllowed(g)) return 0;
    Coordinate3D_T<int> pos = inner->GetCurrentStitchInSewingPosition();
    currentX = pos.x;
    currentY = sub32(pos.y, g.minY);
    // At this stitch the needle still stands at the untapered x, which GetCurrentStitch has to
    // know.
    beginStitchIndex = static_cast<int>(inner->GetCurrentStitchInSewingIndex());
    begin->SetXPosStart(g.startPosition);
    begin->SetYPosStart(currentY);
    begin->Activate(false);
    end->Deactivate();
    SDS_TaperingHelper::CalculateTaperingZoneValues(g.minX, g.maxX, *begin);
    return 1;
}

int SDS_SewingIteratorTaperingDecorator::TaperingEndActivate()
{
    QORGuard own(ownMutex);
    if (!inner) return 0;
    SD_GEOMETRIC_PROPERTIES g = inner->GetGeometricProperties();
    if (!SDS_TaperingHelper::IsTaperingAllowed(g) || end->IsActive()) return 0;
    end->Activate(false);
    end->SetXPosStart(g.startPosition);
    repetitionsLeft = 1;
    if (begin->IsActive()) {
        // The end zone waits for the begin zone: length 40 and currentY 25 give a start at 40, so
        // they do not overlap.
        end->SetYPosStart(std::max(begin->GetLength(), currentY));
    } else {
        currentX = inner->GetCurrentStitchInSewingPosition().x;
        // With no begin zone the feed scale can restart, and the end zone begins right at the
        // current stitch.
        currentY = 0;
        end->SetYPosStart(0);
    }
    SDS_TaperingHelper::CalculateTaperingZoneValues(g.minX, g.maxX, *end);
    return 1;
}

int SDS_SewingIteratorTaperingDecorator::TaperingEndActivateEndOfRep(unsigned int repetitions)
{
    // Places the end zone so that it closes at the highest y of the last pass. The calculation
    // needs the zone activated, and 0 is returned if it is inactive afterwards.
    QORGuard own(ownMutex);
    if (!inner) return 0;
    SD_GEOMETRIC_PROPERTIES g = inner->GetGeometricProperties();
    if (!SDS_TaperingHelper::IsTaperingAllowed(g) || end->IsActive()) return 0;
    end->Activate(true);
    end->SetXPosStart(g.startPosition);
    SDS_TaperingHelper::CalculateTaperingZoneValues(g.minX, g.maxX, *end);
    if (!end->IsActive()) return 0;
    // In 64 bits: the end of the last pass of a repetition count from a file may lie
    // far beyond what a feed coordinate holds; such a zone is not activated.
    const long long pass = g.endY;
    long long py = inner->GetCurrentStitchInSewingPosition().y;
    // Distance from here to the start of the taper: maxY 100, endY 100, 2 repetitions, length 40
    // and py 30 give 100 - 100 + 200 - 40 - 30 = 130.
    long long start = static_cast<long long>(g.maxY) - pass + pass * repetitions - end->GetLength() - py;
    long long left = repetitions;
    // Passes are added until the zone fits (pass > 0: tapering is allowed).
    if (start < 0) {
        // Rounds up to whole passes: start -180 and pass 100 give (180 + 99) / 100 = 2, so start
        // becomes 20 and left grows by 2.
        long long passes = (-start + pass - 1) / pass;
        start += passes * pass;
        left += passes;
    }
    // With one pass left and a higher y already reached than the present one, the walk has been
    // beyond this point in the pass, so the zone moves one pass on.
    if (left <= 1 && maxYReached > py) {
        start += pass;
        left += 1;
    }
    if (begin->IsActive()) {
        // With an active begin zone the feed scale runs on, so the distance is added to currentY.
        // A start inside that zone moves on by whole passes: length 150, start 130 and pass 100
        // give 230.
        start += currentY;
        if (start < begin->GetLength()) {
            long long passes = (begin->GetLength() - start + pass - 1) / pass;
            start += passes * pass;
            left += passes;
        }
    }
    if (start > INT32_MAX || start < INT32_MIN || left > UINT32_MAX) {
        // The zone was activated above, so a refusal has to take that back.
        end->Deactivate();
        return 0;
    }
    end->SetYPosStart(static_cast<int>(start));
    repetitionsLeft = static_cast<unsigned int>(left);
    if (!begin->IsActive()) {
        // The start was computed as a distance from here, which fits a feed scale that restarts at
        // 0.
        currentY = 0;
        currentX = inner->GetCurrentStitchInSewingPosition().x;
    }
    return 1;
}

int SDS_SewingIteratorTaperingDecorator::innerStitchY() const
{
    ifcSDStitchXyz s;
    inner->GetCurrentStitch(s);
    return toInt(s.GetY());
}

// Runs after a move. An end zone goes from tapering to ending and becomes inactive at the next
// call at the earliest, not in the same one.
void SDS_SewingIteratorTaperingDecorator::checkTaperingDeactivate()
{
    if (!inner) return;
    bool haveProperties = false;
    SD_GEOMETRIC_PROPERTIES g;
    if (end->IsTapering()) {
        bool passed;
        if (end->ShallHitEndOfRepetition()) {
            g = inner->GetGeometricProperties();
            haveProperties = true;
            // Computed in 64 bits so that the product does not wrap. With 12 stitches and 2
            // repetitions left the limit is index 24; once NextItem has lowered the count to 1, it
            // is 12.
            unsigned long long last = static_cast<unsigned long long>(static_cast<unsigned int>(g.stitchCount))
                * repetitionsLeft;
            passed = last <= inner->GetCurrentStitchInSewingIndex();
        } else {
            passed = end->GetYPosEnd() <= add32(currentY, innerStitchY());
        }
        if (passed) {
            begin->Deactivate();
            end->Ending();
        }
    } else if (end->IsEnding()) {
        end->Deactivate();
        maxYReached = 0;
    }
    if (begin->IsTapering()) {
        if (!haveProperties) g = inner->GetGeometricProperties();
        // The zone stays on for one pattern height past its end, so that stitches feeding back by
        // up to that height still meet it. End 40 and height 100 keep it until y 140.
        if (add32(begin->GetYPosEnd(), sub32(g.maxY, g.minY)) <= add32(currentY, innerStitchY())) begin->Deactivate();
    }
}

// Walking

int SDS_SewingIteratorTaperingDecorator::NextStitch(SD_DIRECTION direction)
{
    QORGuard own(ownMutex);
    if (!inner) return 0;
    bool track = TaperingActive() && !inner->IsDoneStitch(direction);
    // The tracked position is the start of the current stitch. Forward, the stitch being left is
    // added before the move; backward, the stitch arrived at is subtracted after it. Both use the
    // inner stitch, because the position is untapered.
    if (track && direction == SD_DIRECTION_FORWARD) {
        SD_STITCH_UM s;
        inner->GetCurrentStitch(s);
        currentX = add32(currentX, static_cast<int>(s.x));
        currentY = add32(currentY, static_cast<int>(s.y));
    }
    int result = 0;
    if (inner->NextStitch(direction)) {
        if (track && direction == SD_DIRECTION_BACKWARD) {
            SD_STITCH_UM s;
            inner->GetCurrentStitch(s);
            currentX = sub32(currentX, static_cast<int>(s.x));
            currentY = sub32(currentY, static_cast<int>(s.y));
        }
        checkTaperingDeactivate();
        result = 1;
    }
    // Kept up without tapering too, because TaperingEndActivateEndOfRep needs to know how far the
    // pass has come.
    maxYReached = std::max(maxYReached, inner->GetCurrentStitchInSewingPosition().y);
    return result;
}

int SDS_SewingIteratorTaperingDecorator::NextItem(SD_DIRECTION direction)
{
    if (!inner) return 0;
    // Bounded by the stitches there are: a step that does not move ends the loop.
    while (!inner->IsDoneStitch(direction)) {
        if (!NextStitch(direction)) break;
    }
    int result = 0;
    bool reachedEnd = false;
    if (direction == SD_DIRECTION_FORWARD) {
        if (inner->NextItem(direction)) {
            QORGuard own(ownMutex);
            checkTaperingDeactivate();
            jumpStitchValid = inner->GetJumpStitch(jumpStitch);
            if (jumpStitchValid) {
                currentX = add32(currentX, toInt(jumpStitch.GetX()));
                // currentX has taken the full jump; the one handed out is narrowed by the factor
                // at its start, so this comes before currentY moves.
                jumpStitch.setM_x(getTaperingScaleFactor(currentY) * jumpStitch.GetX());
                currentY = add32(currentY, toInt(jumpStitch.GetY()));
            }
            result = 1;
        } else {
            jumpStitchValid = 0;
            reachedEnd = true;
        }
    } else {
        ifcSDStitchXyz j;
        // Read before the move, because going backward it is the jump into the present item that
        // is undone.
        int valid = inner->GetJumpStitch(j);
        if (inner->NextItem(direction)) {
            QORGuard own(ownMutex);
            checkTaperingDeactivate();
            jumpStitchValid = valid;
            if (valid) {
                currentX = sub32(currentX, toInt(j.GetX()));
                j.setM_x(getTaperingScaleFactor(currentY) * j.GetX());
                jumpStitch = j;
                currentY = sub32(currentY, toInt(j.GetY()));
            }
            result = 1;
        } else {
            reachedEnd = true;
        }
    }
    // The count stops at 1, so that the limit in checkTaperingDeactivate still covers the last
    // pass.
    if (reachedEnd && repetitionsLeft > 1 && end->ShallHitEndOfRepetition()) --repetitionsLeft;
    return result;
}

// Starts a pass anew: currentX returns to 0 while currentY runs on, since a zone may lie several
// passes ahead.
void SDS_SewingIteratorTaperingDecorator::FirstItem(SD_DIRECTION direction)
{
    if (inner) {
        if (begin->IsActive() && (beginStitchIndex == 0 || beginStitchIndex == 1)
            && inner->GetCurrentStitchInSewingIndex() == 1) {
            QORGuard own(ownMutex);
            beginStitchIndex = 0;
            SD_GEOMETRIC_PROPERTIES g = inner->GetGeometricProperties();
            begin->SetXPosStart(g.startPosition);
            SDS_TaperingHelper::CalculateTaperingZoneValues(g.minX, g.maxX, *begin);
        } else {
            // No stitch index matches -1, so stitches now start from the tapered x. Values up to 0
            // also tell the position getters that the start of the pass is narrowed.
            beginStitchIndex = -1;
        }
        inner->FirstItem(direction);
        checkTaperingDeactivate();
        jumpStitchValid = 0;
        currentX = 0;
        maxYReached = 0;
    }
    // An ending zone that is down to width 0 is finished; left on, it would draw the new pass onto
    // its centre.
    if (end->IsEnding() && getTaperingScaleFactor(currentY) <= 0.0f) end->Deactivate();
}

void SDS_SewingIteratorTaperingDecorator::FirstStitch(SD_DIRECTION direction)
{
    if (inner) inner->FirstStitch(direction);
}

// The caller reads the position before its seek. Applying the difference keeps the feed of earlier
// passes: currentY 230 at inner y 30 becomes 270 after a seek to y 70.
void SDS_SewingIteratorTaperingDecorator::followSeek(Coordinate3D_T<int> const& before)
{
    // The tracked position moves with the inner one, so that stitches after a seek
    // are shaped from where the walk now stands.
    if (!TaperingActive()) return;
    Coordinate3D_T<int> after = inner->GetCurrentStitchInSewingPosition();
    currentX = add32(currentX, sub32(after.x, before.x));
    currentY = add32(currentY, sub32(after.y, before.y));
}

int SDS_SewingIteratorTaperingDecorator::GoToStitchInSewing(unsigned int index)
{
    if (!inner) return 0;
    QORGuard own(ownMutex);
    Coordinate3D_T<int> before = inner->GetCurrentStitchInSewingPosition();
    int result = inner->GoToStitchInSewing(index);
    // The stored jump belongs to the place just left, so it is replaced.
    jumpStitchValid = inner->GetJumpStitch(jumpStitch);
    followSeek(before);
    return result;
}

int SDS_SewingIteratorTaperingDecorator::GoToNodeId(unsigned short nodeId)
{
    if (!inner) return 0;
    QORGuard own(ownMutex);
    Coordinate3D_T<int> before = inner->GetCurrentStitchInSewingPosition();
    int result = inner->GoToNodeId(nodeId);
    jumpStitchValid = inner->GetJumpStitch(jumpStitch);
    followSeek(before);
    return result;
}

// Shaping

void SDS_SewingIteratorTaperingDecorator::GetCurrentStitch(SD_STITCH_UM& s) const
{
    // The x step is the narrowed end minus the narrowed start. With centre 0, begin length 40,
    // currentX 40 and currentY 10, a stitch of x 40 and y 10 runs from 0.25 * 40 = 10 to 0.5 * 80
    // = 40 and is handed out as 30.
    if (!inner) return;
    inner->GetCurrentStitch(s);
    if (!TaperingActive()) return;
    QORGuard own(ownMutex);
    // Where tapering began the needle stands at the full x, so that step also has to bridge the
    // gap to the tapered line.
    float prev = beginStitchIndex == static_cast<int>(inner->GetCurrentStitchInSewingIndex())
        ? static_cast<float>(currentX)
        : taperedX(currentX, currentY);
    int y1 = add32(currentY, static_cast<int>(s.y));
    int c1 = getTaperingScaleCenter(y1);
    float next = static_cast<float>(c1)
        + getTaperingScaleFactor(y1) * (static_cast<float>(sub32(currentX, c1)) + static_cast<float>(s.x));
    s.x = VFIXED(next - prev);
}

// Same rule as the overload above, with the difference kept as a float; a change to one belongs in
// both.
void SDS_SewingIteratorTaperingDecorator::GetCurrentStitch(ifcSDStitchXyz& s) const
{
    if (!inner) return;
    inner->GetCurrentStitch(s);
    if (!TaperingActive()) return;
    QORGuard own(ownMutex);
    float prev = beginStitchIndex == static_cast<int>(inner->GetCurrentStitchInSewingIndex())
        ? static_cast<float>(currentX)
        : taperedX(currentX, currentY);
    int y1 = add32(currentY, toInt(s.GetY()));
    int c1 = getTaperingScaleCenter(y1);
    float next = static_cast<float>(c1)
        + getTaperingScaleFactor(y1) * (static_cast<float>(sub32(currentX, c1)) + s.GetX());
    s.setM_x(next - prev);
}

// Answers from the stored jump, so that the narrowing done in NextItem is included. Without a
// valid jump the argument stays untouched.
int SDS_SewingIteratorTaperingDecorator::GetJumpStitch(ifcSDStitchXyz& stitch) const
{
    if (!jumpStitchValid) return 0;
    stitch = jumpStitch;
    return 1;
}

int SDS_SewingIteratorTaperingDecorator::GetJumpStitch(SD_STITCH_UM& stitch) const
{
    if (!jumpStitchValid) return 0;
    stitch.x = VFIXED(jumpStitch.GetX());
    stitch.y = VFIXED(jumpStitch.GetY());
    stitch.z = VFIXED(jumpStitch.GetZ());
    stitch.command = jumpStitch.GetCommand();
    return 1;
}

Coordinate3D_T<int> SDS_SewingIteratorTaperingDecorator::GetCurrentStitchInSewingPosition() const
{
    if (!inner) return {};
    QORGuard own(ownMutex);
    Coordinate3D_T<int> r = inner->GetCurrentStitchInSewingPosition();
    // Feed at which this pass began: currentY 230 at inner y 30 gives 200.
    int ys = sub32(currentY, r.y);
    float fs = getTaperingScaleFactor(ys), fc = getTaperingScaleFactor(currentY);
    int cs = getTaperingScaleCenter(ys), cc = getTaperingScaleCenter(currentY);
    int idx = static_cast<int>(inner->GetCurrentStitchInSewingIndex());
    if (fc != 1.0f && beginStitchIndex < idx) r.x = add32(cc, toInt(static_cast<float>(sub32(r.x, cc)) * fc));
    // Positions count from the start of the pass, whose own x 0 is narrowed to (1 - fs) * cs; that
    // offset is taken off, 50 for fs 0 and cs 50. If tapering began in mid-pass, the start was not
    // narrowed.
    if (fs != 1.0f && beginStitchIndex <= 0) r.x = sub32(r.x, toInt((1.0f - fs) * static_cast<float>(cs)));
    return r;
}

SD_GEOMETRIC_PROPERTIES SDS_SewingIteratorTaperingDecorator::GetGeometricProperties() const
{
    if (!inner) return {};
    QORGuard own(ownMutex);
    SD_GEOMETRIC_PROPERTIES p = inner->GetGeometricProperties();
    int ys = sub32(currentY, inner->GetCurrentStitchInSewingPosition().y);
    int ye = add32(ys, p.endY);
    float fs = getTaperingScaleFactor(ys), fe = getTaperingScaleFactor(ye);
    int cs = getTaperingScaleCenter(ys), ce = getTaperingScaleCenter(ye);
    if (fs != 1.0f && beginStitchIndex <= 0) {
        // Narrowing moves the needle start by d, and minX and maxX shift the other way. Centre 50
        // and factor 0.5 give d 25: start 100 becomes 125 and minX -10 becomes -35.
        int d = toInt((1.0f - fs) * static_cast<float>(cs));
        p.startPosition = add32(p.startPosition, d);
        p.minX = sub32(p.minX, d);
        p.maxX = sub32(p.maxX, d);
    }
    if (fe != 1.0f) p.endX = add32(ce, toInt(static_cast<float>(sub32(p.endX, ce)) * fe));
    return p;
}
