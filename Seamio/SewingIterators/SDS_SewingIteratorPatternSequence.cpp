/*
 * Sews a list of pattern and command items as one run by pairing an item walker with a cache of
 * stitch iterators keyed by node id. FirstItem and NextItem choose the current item, set
 * itsSDS_IfcStitchIterator from the cache and keep running sums of stitch count and position; the
 * stitch calls work on that iterator and add the sums. Length mirroring reverses the order of
 * patterns but not that of commands. Changes in the pattern arrive as status bits and are taken
 * over at once or by Refresh. A method that takes both mutexes itself takes the shared one first.
 */
#include "Seamio/SewingIterators/SDS_SewingIteratorPatternSequence.h"

#include <algorithm>
#include <climits>

#include "Seamio/Framework/OMOSMutex.h"
#include "Seamio/Interfaces/ifcSDCommand.h"
#include "Seamio/Interfaces/ifcSDFontCharacterPattern.h"
#include "Seamio/Interfaces/ifcSDPattern.h"
#include "Seamio/Framework/LogError.h"
#include "Seamio/SewingIterators/SDS_IteratorGuard.h"

namespace {
constexpr const char* kUnit = "SDS_SewingIteratorPatternSequence";
constexpr SD_DIRECTION kForward = SD_DIRECTION_FORWARD;
constexpr SD_DIRECTION kBackward = SD_DIRECTION_BACKWARD;

// Status bits the sequence sends and the auto-refresh bits that take them over.
constexpr unsigned int kStatusMirrorLength = 0x2;
constexpr unsigned int kStatusMirrorWidth = 0x4;
constexpr unsigned int kStatusLength = 0x20;
constexpr unsigned int kStatusWidth = 0x40;
// These two have no auto-refresh bit: they stay pending until Refresh rebuilds the cache.
constexpr unsigned int kStatusInserted = 0x800;
constexpr unsigned int kStatusDeleted = 0x1000;
constexpr unsigned int kStatusNeedleStart = 0x2000;
constexpr unsigned int kStatusLengthBalance = 0x400000;
constexpr unsigned int kStatusWidthBalance = 0x800000;
// The positions differ from the status bits, so the pairs are matched by name in
// NotifyPropertyStatusChanged: kStatusWidth is 0x40 and its partner kAutoWidth 0x1.
constexpr unsigned int kAutoWidth = 0x1;
constexpr unsigned int kAutoLength = 0x2;
constexpr unsigned int kAutoMirrorWidth = 0x4;
constexpr unsigned int kAutoMirrorLength = 0x8;
constexpr unsigned int kAutoNeedleStart = 0x10;
constexpr unsigned int kAutoLengthBalance = 0x20;
constexpr unsigned int kAutoWidthBalance = 0x40;

SD_DIRECTION opposite(SD_DIRECTION d) { return d == kForward ? kBackward : kForward; }

bool isConnection(ifcSDPattern* p) { return p && p->GetStaticParameters().sdType == SD_TYPE_DIVIVIRIONPATTERN; }

// Only start x and the stitch length stay of a command item's borrowed geometry.
void keepPositionOnly(SD_GEOMETRIC_PROPERTIES& g)
{
    // The other fields return to their defaults, so a neighbour's stitch count and end are not
    // added to the running sums when NextItem leaves the command.
    SD_GEOMETRIC_PROPERTIES kept;
    kept.startPosition = g.startPosition;
    kept.totalStitchLength = g.totalStitchLength;
    g = kept;
}
} // namespace

RTMId SDS_SewingIteratorPatternSequence::s_rtmClass {-1};

OMOSMutex* SDS_SewingIteratorPatternSequence::shared() const
{
    return sharedMutex.get() ? sharedMutex->GetTheMutex() : nullptr;
}

SDS_SewingIteratorPatternSequence::SDS_SewingIteratorPatternSequence(SDS_IfcPattern* pattern,
    SDS_IfcPatternIterator* patternIterator, RCPtr<SharedMutex> mutexOfModel, unsigned int flags)
    : creationFlags(flags), sharedMutex(mutexOfModel)
{
    itsSDS_IfcPattern = pattern;
    itsSDS_IfcPatternIterator = patternIterator;
    if (creationFlags & kObserving) mutex = OMOSFactory::instance()->createOMOSMutex();
    if (itsSDS_IfcPattern && (creationFlags & kObserving)) itsSDS_IfcPattern->AttachInternalObserver(this);
    {
        QORGuard guardShared(shared());
        QORGuard guardOwn(mutex);
        updateStitchIterators();
    }
    // The cache has just been built, so the bits that would make Refresh build it again are
    // dropped. Refresh still works if another bit is pending, and returns at once if none is.
    pendingChanges &= ~(kStatusInserted | kStatusDeleted);
    Refresh();
    // Refresh needed the pattern to read mirroring, needle start and balance. From here on a
    // non-observing iterator must not touch it, since no NotifyDelete would announce its end.
    if (!(creationFlags & kObserving)) itsSDS_IfcPattern = nullptr;
    RTMRegister(s_rtmClass, kUnit, {});
}

SDS_SewingIteratorPatternSequence::SDS_SewingIteratorPatternSequence(SDS_SewingIteratorPatternSequence const* src)
    : SDS_SewingIteratorBase(src)
{
    if (!src) {
        LogError(kUnit, __LINE__, "src == NULL");
        return;
    }
    if (!src->itsSDS_IfcPatternIterator) {
        LogError(kUnit, __LINE__, "src pattern iterator == NULL");
        return;
    }
    {
        // The source's own mutex is let go before this one's is taken: copyTo takes
        // them the other way round.
        QORGuard sourceShared(src->shared());
        QORGuard sourceOwn(src->mutex);
        // itsSDS_IfcStitchIterator is not taken over, as it points into the source's cache; this
        // object gets a cache of its own below, and copyTo or FirstItem picks the current entry.
        itsSDS_IfcPattern = src->itsSDS_IfcPattern;
        itsSDS_IfcPatternIterator = src->itsSDS_IfcPatternIterator->Clone();
        itsSDS_LengthBalanceFilter = src->itsSDS_LengthBalanceFilter;
        itsSDS_PatternProperties = src->itsSDS_PatternProperties;
        itsSDS_WidthBalanceFilter.SetTo(&src->itsSDS_WidthBalanceFilter);
        jumpStitchPending = src->jumpStitchPending;
        stitchIndexBase = src->stitchIndexBase;
        itemOrigin = src->itemOrigin;
        lengthBalanceMode = src->lengthBalanceMode;
        lengthMirrored = src->lengthMirrored;
        widthMirrored = src->widthMirrored;
        creationFlags = src->creationFlags;
        needleStartPos = src->needleStartPos;
        autoRefreshMode = src->autoRefreshMode;
        pendingChanges = src->pendingChanges;
        jumpStitch = src->jumpStitch;
        sharedMutex = src->sharedMutex;
        widthBalanceMode = src->widthBalanceMode;
    }
    if (creationFlags & kObserving) mutex = OMOSFactory::instance()->createOMOSMutex();
    QORGuard guardShared(shared());
    QORGuard own(mutex);
    if (itsSDS_IfcPattern && (creationFlags & kObserving)) itsSDS_IfcPattern->AttachInternalObserver(this);
    // Must follow the copying above: new stitch iterators are made with the copied creation flags,
    // refresh mode and balance modes.
    updateStitchIterators();
}

SDS_SewingIteratorPatternSequence::~SDS_SewingIteratorPatternSequence()
{
    // Held to the end of the body, so the observer is detached and the items are freed under the
    // shared mutex. The sharedMutex member is destroyed after the body, so the guard still has its
    // mutex when it lets go.
    QORGuard guardShared(shared());
    if (itsSDS_IfcPattern) itsSDS_IfcPattern->DetachInternalObserver(this);
    itsSDS_IfcStitchIterator = nullptr;
    delete itsSDS_IfcPatternIterator;
    itsSDS_IfcPatternIterator = nullptr;
    for (auto& entry : itsSDS_PatternStitchIterator) delete entry.second;
    itsSDS_PatternStitchIterator.clear();
    delete mutex;
    mutex = nullptr;
    itsSDS_IfcPattern = nullptr;
}

// Cache

SDS_PatternStitchIterator* SDS_SewingIteratorPatternSequence::getItsSDS_PatternStitchIterator(unsigned short nodeId) const
{
    auto at = itsSDS_PatternStitchIterator.find(nodeId);
    return at == itsSDS_PatternStitchIterator.end() ? nullptr : at->second;
}

void SDS_SewingIteratorPatternSequence::deleteCacheEntry(std::map<unsigned short, SDS_PatternStitchIterator*>::iterator at)
{
    // The current item may be the one that went: no stitch call may reach its
    // iterator once the entry is deleted.
    if (at->second && at->second->getItsSDS_IfcStitchIterator() == itsSDS_IfcStitchIterator)
        itsSDS_IfcStitchIterator = nullptr;
    delete at->second;
    itsSDS_PatternStitchIterator.erase(at);
}

// Brings the cache in line with the items in three passes: drop entries whose node id is gone,
// create those that are missing, then hand font characters their kerning. Entries that stay keep
// their stitch iterators and so their positions. It moves the pattern iterator and sends it back
// to the remembered node at the end; callers hold both mutexes.
void SDS_SewingIteratorPatternSequence::updateStitchIterators()
{
    SDS_IfcPatternIterator* items = itsSDS_IfcPatternIterator;
    if (!items) return;
    unsigned short remembered = items->GetCurrentNodeId();
    for (auto at = itsSDS_PatternStitchIterator.begin(); at != itsSDS_PatternStitchIterator.end();) {
        // Taken before a possible erase, which makes at unusable.
        auto next = std::next(at);
        if (!items->GoToNodeId(at->first)) deleteCacheEntry(at);
        at = next;
    }
    bool fontCharacters = false;
    for (items->First(kForward); !items->IsDone(kForward); items->Next(kForward)) {
        unsigned short id = items->GetCurrentNodeId();
        if (ifcSDPattern* p = items->GetPatternIfc())
            if (p->GetFontCharacterPatternIfc()) fontCharacters = true;
        if (itsSDS_PatternStitchIterator.count(id)) continue;
        ifcSDStitchIterator* made = items->CreateSDS_IfcStitchIterator(creationFlags);
        SDS_IfcStitchIterator* own = SDS_StitchIteratorOf(made);
        if (!own) {
            // One item that cannot be sewn leaves the others sewn.
            delete made;
            LogError(kUnit, __LINE__, "Failed creating stitch iterator");
            continue;
        }
        // A latecomer gets the modes that the setters gave to the others earlier.
        own->SetAutoRefreshMode(autoRefreshMode);
        own->SetLengthBalanceMode(lengthBalanceMode);
        own->SetWidthBalanceMode(widthBalanceMode);
        itsSDS_PatternStitchIterator[id] = new SDS_PatternStitchIterator(id, own);
    }
    if (fontCharacters) {
        bool havePrevious = false;
        int previous = 0;
        // Backward, because a character's kerning needs the one that follows it. With A (before 1,
        // after 3) and B (before 2, after 4), B is met first and gets 0, then A gets 3 + 2 = 5.
        for (items->First(kBackward); !items->IsDone(kBackward); items->Next(kBackward)) {
            ifcSDPattern* p = items->GetPatternIfc();
            ifcSDFontCharacterPattern* f = p ? p->GetFontCharacterPatternIfc() : nullptr;
            if (!f) {
                // A command or another kind of pattern breaks the run, so the character ahead of
                // it gets 0.
                havePrevious = false;
                continue;
            }
            SD_FONT_CHARACTER_PARAMETERS fc = f->GetFontCharParameters();
            int kerning = havePrevious ? fc.kerningAfter + previous : 0;
            if (SDS_PatternStitchIterator* entry = getItsSDS_PatternStitchIterator(p->GetNodeId()))
                entry->SetKerningValue(kerning);
            previous = fc.kerningBefore;
            havePrevious = true;
        }
    }
    items->GoToNodeId(remembered);
}

// Picks from the cache and creates nothing: the entry of the item under the pattern iterator
// becomes current. The result is null beyond either end and for an item whose stitch iterator
// could not be made.
void SDS_SewingIteratorPatternSequence::createNewStitchIterator()
{
    if (!itsSDS_IfcPatternIterator) {
        LogError(kUnit, __LINE__, "no valid pattern iterator");
        itsSDS_IfcStitchIterator = nullptr;
        return;
    }
    if (itsSDS_IfcPatternIterator->IsDone(kForward) || itsSDS_IfcPatternIterator->IsDone(kBackward)) {
        itsSDS_IfcStitchIterator = nullptr;
        return;
    }
    SDS_PatternStitchIterator* entry = getItsSDS_PatternStitchIterator(itsSDS_IfcPatternIterator->GetCurrentNodeId());
    itsSDS_IfcStitchIterator = entry ? entry->getItsSDS_IfcStitchIterator() : nullptr;
}

// Starts with the item the pattern iterator stands on, so callers step first when they want the
// next one. Items without a stitch iterator are passed over; on false the pattern iterator, if
// there is one, stands past the end and no item is current.
bool SDS_SewingIteratorPatternSequence::findItem(SD_DIRECTION direction)
{
    itsSDS_IfcStitchIterator = nullptr;
    if (!itsSDS_IfcPatternIterator) return false;
    while (true) {
        if (itsSDS_IfcPatternIterator->IsDone(direction)) return false;
        createNewStitchIterator();
        if (itsSDS_IfcStitchIterator) return true;
        itsSDS_IfcPatternIterator->Next(direction);
    }
}

// As findItem, but commands are passed over as well. The inner loop has its own end test, so a
// list that ends in commands stops the search.
bool SDS_SewingIteratorPatternSequence::findPatternItem(SD_DIRECTION direction)
{
    itsSDS_IfcStitchIterator = nullptr;
    if (!itsSDS_IfcPatternIterator) return false;
    while (true) {
        while (itsSDS_IfcPatternIterator->GetCommandIfc() && !itsSDS_IfcPatternIterator->IsDone(direction))
            itsSDS_IfcPatternIterator->Next(direction);
        if (itsSDS_IfcPatternIterator->IsDone(direction)) return false;
        createNewStitchIterator();
        if (itsSDS_IfcStitchIterator) return true;
        itsSDS_IfcPatternIterator->Next(direction);
    }
}

// Locks and forwarders

void SDS_SewingIteratorPatternSequence::Lock()
{
    if (!itsSDS_IfcPatternIterator) {
        LogError(kUnit, __LINE__, "iterator NULL");
        return;
    }
    // Stays held after the return until Unlock, which releases in the reverse order. A call
    // refused for lack of a pattern iterator touches neither lock, in both methods.
    if (mutex) mutex->lock();
    itsSDS_IfcPatternIterator->Lock();
}

void SDS_SewingIteratorPatternSequence::Unlock()
{
    if (!itsSDS_IfcPatternIterator) {
        LogError(kUnit, __LINE__, "iterator NULL");
        return;
    }
    itsSDS_IfcPatternIterator->Unlock();
    if (mutex) mutex->unlock();
}

unsigned short SDS_SewingIteratorPatternSequence::GetCurrentType() const
{
    return itsSDS_IfcPatternIterator ? itsSDS_IfcPatternIterator->GetCurrentType() : 0;
}

ifcSDPattern* SDS_SewingIteratorPatternSequence::GetCurrentPattern()
{
    return itsSDS_IfcPatternIterator ? itsSDS_IfcPatternIterator->GetPatternIfc() : nullptr;
}

unsigned short SDS_SewingIteratorPatternSequence::GetCurrentNodeId() const
{
    return itsSDS_IfcPatternIterator ? itsSDS_IfcPatternIterator->GetCurrentNodeId() : 0;
}

unsigned int SDS_SewingIteratorPatternSequence::GetCurrentItemIndex() const
{
    return itsSDS_IfcPatternIterator ? itsSDS_IfcPatternIterator->GetPosition() : 0;
}

ifcSDCommand* SDS_SewingIteratorPatternSequence::GetCurrentCommand()
{
    return itsSDS_IfcPatternIterator ? itsSDS_IfcPatternIterator->GetCommandIfc() : nullptr;
}

// Items

void SDS_SewingIteratorPatternSequence::getAdjustedDirections(SD_DIRECTION dir, SD_DIRECTION& w, SD_DIRECTION& b) const
{
    // Mirroring flips the walk over the items: when mirrored, forward gives w backward and b
    // forward, and backward gives w forward. Stitches inside an item are walked with dir itself.
    bool backward = (lengthMirrored != 0) != (dir == kBackward);
    w = backward ? kBackward : kForward;
    b = opposite(w);
}

// Puts the pattern iterator just before the first item in walking order and lets NextItem step
// onto it, so the choice of item, with its rules for mirrored commands, is made in one place.
void SDS_SewingIteratorPatternSequence::FirstItem(SD_DIRECTION dir)
{
    QORGuard guardShared(shared());
    QORGuard guardOwn(mutex);
    if (!itsSDS_IfcPatternIterator) {
        LogError(kUnit, __LINE__, "not valid pattern iterator");
        return;
    }
    SD_DIRECTION w, b;
    getAdjustedDirections(dir, w, b);
    itsSDS_IfcPatternIterator->First(w);
    itsSDS_IfcPatternIterator->Next(b);
    // Null tells NextItem that no item is being left, so no jump is computed.
    itsSDS_IfcStitchIterator = nullptr;
    NextItem(dir);
    if (creationFlags & kLengthBalance) itsSDS_LengthBalanceFilter.Reset();
    if (creationFlags & kWidthBalance) itsSDS_WidthBalanceFilter.Reset();
    if (!itsSDS_IfcStitchIterator) return;
    itsSDS_IfcStitchIterator->First(dir);
    if (dir == kForward) {
        stitchIndexBase = 0;
        itemOrigin = Coordinate3D_T<int>();
    } else {
        SD_GEOMETRIC_PROPERTIES s = GetGeometricProperties();
        SD_GEOMETRIC_PROPERTIES c = itsSDS_IfcStitchIterator->GetGeometricProperties();
        // From the back, the sums start at the total less the last item: with 16 stitches in all
        // and 6 in that item the base is 10, and its sixth stitch is number 16 of the sewing.
        stitchIndexBase = static_cast<unsigned int>(s.stitchCount - c.stitchCount);
        itemOrigin = Coordinate3D_T<int>(s.endX - c.endX, s.endY - c.endY, s.endZ - c.endZ);
    }
}

// Reads the item being left, moves to the next one in walking order, then updates the sums; the
// geometry of the old item must be read before its iterator is replaced. Returns 0 with no current
// item when the run is over. When mirrored, patterns run in w while commands keep their order and
// their leading or trailing place: fix, A, B, cut is sewn fix, B, A, cut.
int SDS_SewingIteratorPatternSequence::NextItem(SD_DIRECTION dir)
{
    QORGuard guardShared(shared());
    QORGuard guardOwn(mutex);
    SDS_IfcPatternIterator* items = itsSDS_IfcPatternIterator;
    if (!items) return 0;
    bool moved = false, hadItem = false, isCommand = false;
    // INT_MAX marks that no x is known for the item left, and suppresses the jump.
    int p = INT_MAX, q = INT_MAX, offsetPrev = 0, offsetNew = 0;
    bool mirrored = lengthMirrored != 0;
    SD_DIRECTION w, b;
    getAdjustedDirections(dir, w, b);
    SD_GEOMETRIC_PROPERTIES gPrev, gNew;

    // The item being left.
    if (itsSDS_IfcStitchIterator) {
        gPrev = itsSDS_IfcStitchIterator->GetGeometricProperties(offsetPrev);
        hadItem = true;
        isCommand = items->GetCommandIfc() != nullptr;
        if (!isCommand) {
            p = gPrev.startPosition;
            // p + q is the x at which the item ends, with the stitch iterator's offset taken out.
            q = gPrev.endX - offsetPrev;
            if (isConnection(items->GetPatternIfc())) {
                int steps = 0;
                while (true) {
                    // A connection is measured from the nearest other pattern behind it: p becomes
                    // that pattern's start plus its end. Each step back is counted so that the
                    // loop below can return to the connection.
                    items->Next(b);
                    bool found = findItem(b);
                    ++steps;
                    if (!found) break;
                    ifcSDPattern* before = items->GetPatternIfc();
                    if (before && !isConnection(before)) {
                        SD_GEOMETRIC_PROPERTIES withOffset = itsSDS_IfcStitchIterator->GetGeometricProperties(offsetPrev);
                        p = withOffset.startPosition + itsSDS_IfcStitchIterator->GetGeometricProperties().endX - offsetPrev;
                        break;
                    }
                }
                // findItem runs on each step, since it skips the same items as on the way back and
                // makes the connection's stitch iterator current once more.
                for (int i = 0; i < steps; ++i) {
                    items->Next(w);
                    findItem(w);
                }
            }
        } else if (getCommandItemProperties(items->GetCommandIfc()->GetCommandType(), mirrored, w, b, offsetPrev, gPrev)) {
            // A command has no travel, so its borrowed start is also its end.
            p = gPrev.startPosition;
            q = 0;
        }
    }

    auto commandKind = [&]() { return items->GetCommandIfc() ? items->GetCommandIfc()->GetCommandType() : SD_CMD_FIX; };
    auto takeCommand = [&](SD_CMD_PATTERN kind) {
        moved = true;
        getCommandItemProperties(kind, mirrored, w, b, offsetNew, gNew);
    };
    auto takePattern = [&]() {
        moved = true;
        gNew = itsSDS_IfcStitchIterator->GetGeometricProperties();
    };

    // Moving.
    if (isCommand && w != dir) {
        // Mirrored and on a command: look in dir for another command of the same group and take
        // it. If a pattern follows instead, the group is finished, and the walk goes on with the
        // nearest pattern in w.
        items->Next(dir);
        if (findItem(dir)) {
            if (items->GetCommandIfc()) takeCommand(commandKind());
            else {
                items->Next(w);
                if (findPatternItem(w)) takePattern();
                else {
                    // No pattern on that side means that the leading commands are done: the
                    // patterns begin at the far end.
                    items->First(w);
                    if (findPatternItem(w)) takePattern();
                }
            }
        } else {
            // No item follows in dir: standing past the end in w makes IsDoneItem answer 1, since
            // it tests w.
            items->First(dir);
            items->Next(w);
        }
    } else if (!hadItem && w != dir) {
        // Mirrored and entering from outside: commands at the dir end of the list are sewn first,
        // so look there before turning to the patterns at the w end.
        items->First(dir);
        if (findItem(dir)) {
            if (items->GetCommandIfc()) {
                SD_CMD_PATTERN kind = commandKind();
                // The neighbours are looked up from the w end, where the walk over the patterns
                // begins. That moves the pattern iterator and the current stitch iterator, so both
                // are set back to the command afterwards.
                items->First(w);
                moved = true;
                getCommandItemProperties(kind, mirrored, w, b, offsetNew, gNew);
                items->First(dir);
                findItem(dir);
            } else {
                items->First(w);
                if (findPatternItem(w)) takePattern();
            }
        }
    } else {
        // Unmirrored, or leaving a pattern: the next item in w is the candidate. It is taken
        // directly when it is a pattern or when w equals dir.
        items->Next(w);
        if (findItem(w)) {
            if (!items->GetCommandIfc()) takePattern();
            else {
                SD_CMD_PATTERN kind = commandKind();
                if (w == dir) takeCommand(kind);
                else {
                    itsSDS_IfcStitchIterator = nullptr;
                    // Mirrored, and a group of commands was met from its far side: go past it to
                    // the pattern beyond, then one step back in dir, to start at the group's first
                    // command. P, x1, x2, Q walked from Q gives x1, then x2, then P.
                    if (findPatternItem(w)) {
                        items->Next(dir);
                        if (findItem(dir)) takeCommand(kind);
                    } else {
                        // These were the leading commands, sewn already. What is left is a
                        // trailing group at the w end, or nothing.
                        items->First(w);
                        findItem(w);
                        if (items->GetCommandIfc()) {
                            if (findPatternItem(w)) {
                                items->Next(dir);
                                if (findItem(dir)) takeCommand(kind);
                            }
                        } else {
                            items->First(dir);
                            items->Next(w);
                            itsSDS_IfcStitchIterator = nullptr;
                        }
                    }
                }
            }
        } else if (w != dir) {
            // The patterns are used up without meeting a leading command; a trailing group may
            // still be due.
            items->First(w);
            if (findItem(w)) {
                if (items->GetCommandIfc()) {
                    SD_CMD_PATTERN kind = commandKind();
                    if (findPatternItem(w)) {
                        itsSDS_IfcStitchIterator = nullptr;
                        items->Next(dir);
                        if (findItem(dir)) takeCommand(kind);
                    }
                } else {
                    items->First(dir);
                    items->Next(w);
                    itsSDS_IfcStitchIterator = nullptr;
                }
            }
        }
    }
    // The searches above may have left a stitch iterator current although no item was taken; the
    // stitch calls must see none.
    if (!moved) itsSDS_IfcStitchIterator = nullptr;

    // Bookkeeping.
    ifcSDPattern* newPattern = moved ? items->GetPatternIfc() : nullptr;
    bool newIsConnection = isConnection(newPattern);
    if (moved && hadItem) {
        itsSDS_IfcStitchIterator->First(dir);
        bool noJump = p == INT_MAX || newIsConnection;
        int jump;
        if (dir == kForward) {
            // An item from x 100 with travel 20 ends at 120, so a next start of 150 gives a jump
            // of 30. Backward the same pair gives 150 - (100 + 20) = 30, which then comes off the
            // origin.
            jump = noJump ? 0 : gNew.startPosition - (p + q);
            stitchIndexBase += static_cast<unsigned int>(gPrev.stitchCount);
            itemOrigin = itemOrigin + Coordinate3D_T<int>(gPrev.endX + jump, gPrev.endY, gPrev.endZ);
        } else {
            jump = noJump ? 0 : p - (gNew.startPosition + gNew.endX);
            stitchIndexBase -= static_cast<unsigned int>(gNew.stitchCount);
            itemOrigin = itemOrigin - Coordinate3D_T<int>(gNew.endX + jump, gNew.endY, gNew.endZ);
        }
        jumpStitchPending = jump != 0 ? 1 : 0;
        if (jumpStitchPending) {
            // The jump counts as one stitch of the sewing, and the balance filters step for it
            // too.
            if (dir == kForward) stitchIndexBase += 1;
            else stitchIndexBase -= 1;
            jumpStitch = ifcSDStitchXyz();
            jumpStitch.setM_x(static_cast<float>(jump));
            if (creationFlags & kLengthBalance) itsSDS_LengthBalanceFilter.Step(w);
            if (creationFlags & kWidthBalance) itsSDS_WidthBalanceFilter.Step(w);
        }
    } else if (moved) {
        itsSDS_IfcStitchIterator->First(dir);
        jumpStitchPending = 0;
        // Entered from outside: going forward the sums already hold for the first item, while
        // going backward the new item's share comes off them.
        if (dir == kBackward) {
            stitchIndexBase -= static_cast<unsigned int>(gNew.stitchCount);
            itemOrigin = itemOrigin - Coordinate3D_T<int>(gNew.endX, gNew.endY, gNew.endZ);
        }
    } else if (hadItem) {
        jumpStitchPending = 0;
        // Run off the end: the sums take in the last item, so that entering again backward can
        // subtract it.
        if (dir == kForward) {
            stitchIndexBase += static_cast<unsigned int>(gPrev.stitchCount);
            itemOrigin = itemOrigin + Coordinate3D_T<int>(gPrev.endX, gPrev.endY, gPrev.endZ);
        }
    }
    return moved ? 1 : 0;
}

int SDS_SewingIteratorPatternSequence::IsFirstItem(SD_DIRECTION dir) const
{
    QORGuard guardShared(shared());
    QORGuard guardOwn(mutex);
    if (!itsSDS_IfcPatternIterator) return 0;
    SD_DIRECTION w, b;
    getAdjustedDirections(dir, w, b);
    return itsSDS_IfcPatternIterator->IsFirst(w);
}

int SDS_SewingIteratorPatternSequence::IsDoneItem(SD_DIRECTION dir) const
{
    QORGuard guardShared(shared());
    QORGuard guardOwn(mutex);
    if (!itsSDS_IfcPatternIterator) return 1;
    SD_DIRECTION w, b;
    getAdjustedDirections(dir, w, b);
    return itsSDS_IfcPatternIterator->IsDone(w);
}

int SDS_SewingIteratorPatternSequence::GoToNodeId(unsigned short nodeId)
{
    QORGuard guardShared(shared());
    QORGuard guardOwn(mutex);
    SDS_PatternStitchIterator* entry = getItsSDS_PatternStitchIterator(nodeId);
    if (!entry) return 0;
    SDS_IfcStitchIterator* wanted = entry->getItsSDS_IfcStitchIterator();
    // Walks from the front instead of jumping to the node, because index, origin and jump are
    // built up by passing the items in between. An id without a cache entry is refused before
    // anything moves.
    FirstItem(kForward);
    while (itsSDS_IfcStitchIterator != wanted && !IsDoneItem(kForward)) NextItem(kForward);
    return IsDoneItem(kForward) ? 0 : 1;
}

// Looks from the current item past commands for the nearest pattern, reads its geometry, and
// returns by the same number of steps, so position and current stitch iterator end as they began.
// stoppedAtCommand is set but not cleared here; the caller starts it at false.
bool SDS_SewingIteratorPatternSequence::getNeighbourPatternProperties(SD_DIRECTION ahead, SD_DIRECTION behind,
    bool stopAtStopOrCut, int& offset, SD_GEOMETRIC_PROPERTIES& geometry, bool& stoppedAtCommand, unsigned int& skipped)
{
    SDS_IfcPatternIterator* items = itsSDS_IfcPatternIterator;
    unsigned int count = 0;
    bool found = false;
    items->Next(ahead);
    while (findItem(ahead)) {
        ifcSDCommand* c = items->GetCommandIfc();
        if (!c) break;
        if (stopAtStopOrCut && c->GetCommandType() != SD_CMD_FIX) {
            stoppedAtCommand = true;
            break;
        }
        ++count;
        items->Next(ahead);
    }
    skipped = count;
    if (itsSDS_IfcStitchIterator && !items->IsDone(ahead) && !items->GetCommandIfc()) {
        geometry = itsSDS_IfcStitchIterator->GetGeometricProperties(offset);
        found = true;
    }
    // With x0, x1, P and x0 current, skipped is 1: this step back reaches x1 and the counted one
    // reaches x0. findItem also makes the stitches of x0 current again.
    items->Next(behind);
    while (findItem(behind) && count > 0) {
        --count;
        items->Next(behind);
    }
    return found;
}

// Gives a command the x of a neighbouring pattern, as it has none itself. A fix takes the start of
// the pattern ahead; a stop or cut takes the end of the one behind, so a start of 100 and an endX
// of 40 put it at 140. Unmirrored, the other side is used when that one has no pattern. Mirrored
// commands at an edge of the list take the matching edge of the merged sequence.
bool SDS_SewingIteratorPatternSequence::getCommandItemProperties(SD_CMD_PATTERN kind, bool mirrored, SD_DIRECTION ahead,
    SD_DIRECTION behind, int& offset, SD_GEOMETRIC_PROPERTIES& geometry)
{
    if (!itsSDS_IfcStitchIterator) {
        LogError(kUnit, __LINE__, "stitch iterator == NULL");
        return false;
    }
    if (!itsSDS_IfcPatternIterator) {
        LogError(kUnit, __LINE__, "pattern iterator == NULL");
        return false;
    }
    SD_GEOMETRIC_PROPERTIES merged = itsSDS_PatternProperties.GetGeometricProperties();
    bool hit = false;
    unsigned int skipped = 0;
    bool result = false;
    if (kind == SD_CMD_FIX) {
        bool found = getNeighbourPatternProperties(ahead, behind, true, offset, geometry, hit, skipped);
        // A stop or cut stands before the next pattern: the fix is placed by the stop rule, with
        // the two directions exchanged.
        if (hit) return getCommandItemProperties(SD_CMD_STOP, mirrored, behind, ahead, offset, geometry);
        if (!found) {
            if (mirrored) {
                geometry = merged;
                result = true;
            } else {
                result = getNeighbourPatternProperties(behind, ahead, false, offset, geometry, hit, skipped);
                geometry.startPosition += geometry.endX;
            }
        } else if (!mirrored) {
            result = true;
        } else {
            int offset2 = 0;
            SD_GEOMETRIC_PROPERTIES geometry2, scratch;
            // Fixed list directions, not ahead and behind: the question is whether the command
            // lies before the first or after the last pattern of the list.
            bool e = getNeighbourPatternProperties(kBackward, kForward, false, offset2, geometry2, hit, skipped);
            if (!e) geometry = merged;
            else {
                int offset3 = 0;
                bool f = getNeighbourPatternProperties(kForward, kBackward, false, offset3, scratch, hit, skipped);
                if (!f) {
                    geometry = merged;
                    geometry.startPosition += geometry.endX;
                } else if (skipped != 0 && ahead == kBackward) {
                    geometry = geometry2;
                }
            }
            result = true;
        }
    } else if (kind == SD_CMD_STOP || kind == SD_CMD_CUT) {
        bool found = getNeighbourPatternProperties(behind, ahead, false, offset, geometry, hit, skipped);
        geometry.startPosition += geometry.endX;
        if (!found) {
            if (mirrored) {
                geometry = merged;
                geometry.startPosition += geometry.endX;
                result = true;
            } else {
                result = getNeighbourPatternProperties(ahead, behind, false, offset, geometry, hit, skipped);
            }
        } else if (!mirrored) {
            result = true;
        } else {
            int offset2 = 0;
            SD_GEOMETRIC_PROPERTIES scratch;
            bool e = getNeighbourPatternProperties(kBackward, kForward, false, offset2, scratch, hit, skipped);
            if (!e) geometry = merged;
            else {
                bool f = getNeighbourPatternProperties(kForward, kBackward, false, offset2, scratch, hit, skipped);
                if (!f) {
                    geometry = merged;
                    geometry.startPosition += geometry.endX;
                }
            }
            result = true;
        }
    } else {
        return false;
    }
    // Must come last, since endX was still needed to work out the start.
    keepPositionOnly(geometry);
    return result;
}

// Stitches

void SDS_SewingIteratorPatternSequence::FirstStitch(SD_DIRECTION dir)
{
    QORGuard guardOwn(mutex);
    if (itsSDS_IfcStitchIterator) itsSDS_IfcStitchIterator->First(dir);
}

int SDS_SewingIteratorPatternSequence::NextStitch(SD_DIRECTION dir)
{
    QORGuard guardOwn(mutex);
    // One guard spans step and test, so they refer to the same position. The nested calls lock
    // again, so the mutex must let its holder take it twice.
    return FastNextStitch(dir) && !IsDoneStitch(dir) ? 1 : 0;
}

int SDS_SewingIteratorPatternSequence::FastNextStitch(SD_DIRECTION dir)
{
    QORGuard guardOwn(mutex);
    if (!itsSDS_IfcStitchIterator) return 0;
    SDS_IteratorGuard guard(itsSDS_IfcStitchIterator);
    // An item already past its end does not step the filters, which keeps them in line with the
    // stitches.
    if ((creationFlags & (kLengthBalance | kWidthBalance)) && !itsSDS_IfcStitchIterator->IsDone(dir)) {
        SD_DIRECTION w, b;
        getAdjustedDirections(dir, w, b);
        if (creationFlags & kLengthBalance) itsSDS_LengthBalanceFilter.Step(w);
        if (creationFlags & kWidthBalance) itsSDS_WidthBalanceFilter.Step(w);
    }
    itsSDS_IfcStitchIterator->FastNextStitch(dir);
    return 1;
}

int SDS_SewingIteratorPatternSequence::IsFirstStitch(SD_DIRECTION dir) const
{
    QORGuard guardOwn(mutex);
    return itsSDS_IfcStitchIterator ? (itsSDS_IfcStitchIterator->IsFirstStitch(dir) ? 1 : 0) : 1;
}

int SDS_SewingIteratorPatternSequence::IsDoneStitch(SD_DIRECTION dir) const
{
    QORGuard guardOwn(mutex);
    return itsSDS_IfcStitchIterator ? (itsSDS_IfcStitchIterator->IsDone(dir) ? 1 : 0) : 1;
}

void SDS_SewingIteratorPatternSequence::NeedleIsPositioned()
{
    QORGuard guardOwn(mutex);
    if (itsSDS_IfcStitchIterator) itsSDS_IfcStitchIterator->NeedleIsPositioned();
}

void SDS_SewingIteratorPatternSequence::applyBalance(float& y, float& z) const
{
    if (creationFlags & kLengthBalance) y = itsSDS_LengthBalanceFilter.Apply(y);
    if (creationFlags & kWidthBalance) z = itsSDS_WidthBalanceFilter.Apply(z);
}

void SDS_SewingIteratorPatternSequence::GetCurrentStitch(SD_STITCH_UM& s) const
{
    QORGuard guardOwn(mutex);
    if (itsSDS_IfcStitchIterator) {
        itsSDS_IfcStitchIterator->GetCurrentStitch(s);
        float y = s.y, z = s.z;
        applyBalance(y, z);
        // Written back for the balanced axes alone, so the others keep their value without a round
        // trip through float.
        if (creationFlags & kLengthBalance) s.y = VFIXED(y);
        if (creationFlags & kWidthBalance) s.z = VFIXED(z);
        if (s.command == 8) s.command = 0;
    }
    // After the balance, so that the filter sees y before its sign is turned.
    handleSewingDirection(s);
}

void SDS_SewingIteratorPatternSequence::GetCurrentStitch(ifcSDStitchXyz& s) const
{
    QORGuard guardOwn(mutex);
    if (itsSDS_IfcStitchIterator) {
        itsSDS_IfcStitchIterator->GetCurrentStitch(s);
        float y = s.GetY(), z = s.GetZ();
        applyBalance(y, z);
        if (creationFlags & kLengthBalance) s.setM_y(y);
        if (creationFlags & kWidthBalance) s.setM_z(z);
        if (s.GetCommand() == 8) s.setM_command(0);
    }
    handleSewingDirection(s);
}

int SDS_SewingIteratorPatternSequence::GetJumpStitch(SD_STITCH_UM& s) const
{
    QORGuard guardOwn(mutex);
    // Without a jump s is left untouched. Reading leaves the jump pending; NextItem sets it anew
    // at the next change of item.
    if (!jumpStitchPending) return 0;
    s.x = VFIXED(jumpStitch.GetX());
    s.y = VFIXED(jumpStitch.GetY());
    s.z = VFIXED(jumpStitch.GetZ());
    s.command = jumpStitch.GetCommand();
    return 1;
}

int SDS_SewingIteratorPatternSequence::GetJumpStitch(ifcSDStitchXyz& s) const
{
    QORGuard guardOwn(mutex);
    if (!jumpStitchPending) return 0;
    s.setM_x(jumpStitch.GetX());
    s.setM_y(jumpStitch.GetY());
    s.setM_z(jumpStitch.GetZ());
    s.setM_command(jumpStitch.GetCommand());
    return 1;
}

unsigned int SDS_SewingIteratorPatternSequence::GetCurrentStitchInItemIndex() const
{
    QORGuard guardOwn(mutex);
    return itsSDS_IfcStitchIterator ? itsSDS_IfcStitchIterator->GetCurrentStitchIndex() : 0;
}

unsigned int SDS_SewingIteratorPatternSequence::GetCurrentStitchInSewingIndex() const
{
    QORGuard guardOwn(mutex);
    // Without a current item the answer is one past the sum: after a single item of 10 stitches is
    // left forward, 10 + 1 = 11.
    return stitchIndexBase + (itsSDS_IfcStitchIterator ? itsSDS_IfcStitchIterator->GetCurrentStitchIndex() : 1);
}

Coordinate3D_T<int> SDS_SewingIteratorPatternSequence::GetCurrentStitchInItemPosition() const
{
    QORGuard guardOwn(mutex);
    return itsSDS_IfcStitchIterator ? itsSDS_IfcStitchIterator->GetCurrentStitchPosition() : Coordinate3D_T<int>();
}

Coordinate3D_T<int> SDS_SewingIteratorPatternSequence::GetCurrentStitchInSewingPosition() const
{
    QORGuard guardOwn(mutex);
    return GetCurrentStitchInItemPosition() + itemOrigin;
}

int SDS_SewingIteratorPatternSequence::GetScaleCenter() const
{
    QORGuard guardOwn(mutex);
    return itsSDS_IfcStitchIterator ? itsSDS_IfcStitchIterator->GetScaleCenter() : 0;
}

int SDS_SewingIteratorPatternSequence::GoToStitchInSewing(unsigned int index)
{
    QORGuard guardShared(shared());
    QORGuard guardOwn(mutex);
    unsigned int count = static_cast<unsigned int>(std::max(0, GetGeometricProperties().stitchCount));
    // Stitches count from 1, so 0 and 1 both mean the first; a larger index is cut to the total.
    unsigned int target = index < 2 ? 1 : std::min(index, count);
    FirstItem(kForward);
    // Steps to the end of the item, then on to the next item. A jump takes a number of its own, so
    // the walk can end one above the target: after 10 stitches and a jump the next item starts at
    // 12, also for target 11.
    while (GetCurrentStitchInSewingIndex() < target) {
        if (NextStitch(kForward)) continue;
        if (NextItem(kForward)) continue;
        break;
    }
    return static_cast<int>(GetCurrentStitchInSewingIndex());
}

int SDS_SewingIteratorPatternSequence::GoToStitchInItem(unsigned int index)
{
    QORGuard guardOwn(mutex);
    // Without a current item there is nothing to walk in.
    if (!itsSDS_IfcStitchIterator) return 0;
    unsigned int count = static_cast<unsigned int>(std::max(0, itsSDS_IfcStitchIterator->GetGeometricProperties().stitchCount));
    unsigned int target = index < 2 ? 1 : std::min(index, count);
    // Walks from the nearer end: with 10 stitches, target 6 is reached from the back and 5 from
    // the front.
    if (count / 2 < target) {
        FirstStitch(kBackward);
        while (GetCurrentStitchInItemIndex() > target)
            if (!NextStitch(kBackward)) break;
    } else {
        FirstStitch(kForward);
        while (GetCurrentStitchInItemIndex() < target)
            if (!NextStitch(kForward)) break;
    }
    return static_cast<int>(GetCurrentStitchInItemIndex());
}

int SDS_SewingIteratorPatternSequence::GoToStitch(ifcSDSewingIterator* other)
{
    QORGuard guardShared(shared());
    QORGuard guardOwn(mutex);
    // Both mutexes of this object are held here because copyTo writes into its target and itself
    // locks just the source's own mutex.
    if (SDS_IfcSewingIterator* source = SDS_SewingIteratorOf(other)) source->copyTo(this);
    return static_cast<int>(GetCurrentStitchInSewingIndex());
}

void SDS_SewingIteratorPatternSequence::copyTo(SDS_SewingIteratorPatternSequence* target) const
{
    QORGuard guardOwn(mutex);
    if (!target || !target->itsSDS_IfcPatternIterator || !itsSDS_IfcPatternIterator) return;
    unsigned int position = itsSDS_IfcPatternIterator->GetPosition();
    if (target->itsSDS_IfcPatternIterator->GetPosition() == position) {
        target->jumpStitchPending = jumpStitchPending;
        target->stitchIndexBase = stitchIndexBase;
        target->itemOrigin = itemOrigin;
        target->jumpStitch = jumpStitch;
        // A fresh copy stands on the item without having made it current.
        if (!target->itsSDS_IfcStitchIterator && itsSDS_IfcStitchIterator) target->createNewStitchIterator();
    } else {
        // On another item the sums are rebuilt by walking there rather than copied, so they come
        // from the target's own items and mirroring.
        target->FirstItem(kForward);
        while (target->itsSDS_IfcPatternIterator->GetPosition() != position && !target->IsDoneItem(kForward))
            target->NextItem(kForward);
    }
    if (target->itsSDS_IfcStitchIterator && itsSDS_IfcStitchIterator)
        target->itsSDS_IfcStitchIterator->GoToStitch(static_cast<ifcSDStitchIterator*>(itsSDS_IfcStitchIterator));
    // Last, because the walk above can reset and step the target's filters.
    target->itsSDS_LengthBalanceFilter.SetTo(&itsSDS_LengthBalanceFilter);
    target->itsSDS_WidthBalanceFilter.SetTo(&itsSDS_WidthBalanceFilter);
}

// Properties, notifications and modes

SD_GEOMETRIC_PROPERTIES SDS_SewingIteratorPatternSequence::GetGeometricProperties() const
{
    QORGuard guardOwn(mutex);
    return itsSDS_PatternProperties.GetGeometricProperties();
}

SD_DYNAMIC_PROPERTIES SDS_SewingIteratorPatternSequence::GetDynamicProperties() const
{
    QORGuard guardOwn(mutex);
    return itsSDS_PatternProperties.GetDynamicProperties();
}

// Merges the geometry and dynamics of the patterns, in walking order, into
// itsSDS_PatternProperties. The first pattern with a stitch iterator sets the values and the later
// ones are merged into them; commands add no geometry, just the stop and cut marks. The pattern
// iterator is moved for this and then sent back to the remembered item.
void SDS_SewingIteratorPatternSequence::updateProperties()
{
    SDS_IfcPatternIterator* items = itsSDS_IfcPatternIterator;
    if (!items) return;
    SD_DIRECTION w = lengthMirrored ? kBackward : kForward;
    unsigned short remembered = items->GetCurrentNodeId();
    bool stopSeen = false, cutSeen = false;
    // A command item reports its own SD type.
    auto noteCommand = [&]() {
        unsigned short t = items->GetCurrentType();
        if (t == SD_TYPE_CUT) cutSeen = true;
        if (t == SD_TYPE_STOP) stopSeen = true;
    };
    SDS_IfcStitchIterator* first = nullptr;
    items->First(w);
    while (!first && !items->IsDone(w)) {
        if (items->IsCurrentPattern()) {
            if (SDS_PatternStitchIterator* e = getItsSDS_PatternStitchIterator(items->GetCurrentNodeId()))
                first = e->getItsSDS_IfcStitchIterator();
        } else if (items->IsCurrentCommand()) {
            noteCommand();
        }
        items->Next(w);
    }
    // Stays at its defaults when there is no pattern, so a list of commands still reports its
    // stops and cuts.
    SD_DYNAMIC_PROPERTIES d;
    if (first) {
        itsSDS_PatternProperties.SetGeometricProperties(first->GetGeometricProperties());
        itsSDS_PatternProperties.SetDynamicProperties(first->GetDynamicProperties());
        for (; !items->IsDone(w); items->Next(w)) {
            if (items->IsCurrentPattern()) {
                SDS_PatternStitchIterator* e = getItsSDS_PatternStitchIterator(items->GetCurrentNodeId());
                SDS_IfcStitchIterator* it = e ? e->getItsSDS_IfcStitchIterator() : nullptr;
                if (!it) continue;
                SD_GEOMETRIC_PROPERTIES g = it->GetGeometricProperties();
                if (items->GetCurrentType() == SD_TYPE_DIVIVIRIONPATTERN) {
                    SD_GEOMETRIC_PROPERTIES m = itsSDS_PatternProperties.GetGeometricProperties();
                    // A connection is placed where the patterns merged so far end: a start of 100
                    // and an endX of 40 give it 140.
                    g.startPosition = m.startPosition + m.endX;
                }
                itsSDS_PatternProperties.MergeProperties(g, it->GetDynamicProperties());
            } else if (items->IsCurrentCommand()) {
                noteCommand();
            }
        }
        d = itsSDS_PatternProperties.GetDynamicProperties();
    } else {
        itsSDS_PatternProperties.SetGeometricProperties(SD_GEOMETRIC_PROPERTIES());
    }
    d.hasCommand2 |= stopSeen ? 1 : 0;
    d.hasCommand4 |= cutSeen ? 1 : 0;
    // GetCurrentStitch replaces command 8 by 0, so the summary must not announce it.
    d.hasCommand8 = 0;
    itsSDS_PatternProperties.SetDynamicProperties(d);
    items->GoToNodeId(remembered);
}

// Records what changed and takes over at once the parts that autoRefreshMode names; a bit handled
// here is cleared, and the rest waits for Refresh. Several changes in one status share a single
// recomputation at the end.
void SDS_SewingIteratorPatternSequence::NotifyPropertyStatusChanged(unsigned int status)
{
    QORGuard guardOwn(mutex);
    bool update = false;
    pendingChanges |= status;
    if ((autoRefreshMode & kAutoWidth) && (status & kStatusWidth)) {
        update = true;
        pendingChanges &= ~kStatusWidth;
    }
    if ((autoRefreshMode & kAutoLength) && (status & kStatusLength)) {
        update = true;
        pendingChanges &= ~kStatusLength;
    }
    if (status & kStatusDeleted) {
        // Recomputed whatever the refresh mode; the bit stays pending, because the cache is
        // brought in line by Refresh. The branches below set update again if they change more.
        updateProperties();
        update = false;
    }
    if (SDS_IfcPattern* p = itsSDS_IfcPattern) {
        if ((autoRefreshMode & kAutoMirrorWidth) && (status & kStatusMirrorWidth)) {
            widthMirrored = static_cast<unsigned int>(p->GetMirrorWidth());
            update = true;
            pendingChanges &= ~kStatusMirrorWidth;
        }
        if ((autoRefreshMode & kAutoMirrorLength) && (status & kStatusMirrorLength)) {
            unsigned int m = static_cast<unsigned int>(p->GetMirrorLength());
            if (m != lengthMirrored) {
                lengthMirrored = m;
                // The order is turned round, so the sum is taken from the other end: with 16
                // stitches a base of 10 becomes 6.
                stitchIndexBase = static_cast<unsigned int>(GetGeometricProperties().stitchCount) - stitchIndexBase;
                update = true;
                pendingChanges &= ~kStatusMirrorLength;
            }
        }
        if ((autoRefreshMode & kAutoNeedleStart) && (status & kStatusNeedleStart)) {
            needleStartPos = p->GetNeedleStartPos();
            update = true;
            pendingChanges &= ~kStatusNeedleStart;
        }
        if (!(creationFlags & kLengthBalance)) pendingChanges &= ~kStatusLengthBalance;
        else if ((autoRefreshMode & kAutoLengthBalance) && (status & kStatusLengthBalance)) {
            itsSDS_LengthBalanceFilter.SetValue(p->GetLengthBalance());
            pendingChanges &= ~kStatusLengthBalance;
        }
        if (!(creationFlags & kWidthBalance)) pendingChanges &= ~kStatusWidthBalance;
        else if ((autoRefreshMode & kAutoWidthBalance) && (status & kStatusWidthBalance)) {
            itsSDS_WidthBalanceFilter.SetValue(p->GetWidthBalance());
            pendingChanges &= ~kStatusWidthBalance;
        }
    }
    if (update) updateProperties();
}

void SDS_SewingIteratorPatternSequence::NotifyDelete()
{
    QORGuard guardOwn(mutex);
    // From now on the destructor does not detach and Refresh stops before reading the pattern.
    itsSDS_IfcPattern = nullptr;
}

void SDS_SewingIteratorPatternSequence::Refresh()
{
    if (pendingChanges == 0) return;
    QORGuard guardShared(shared());
    QORGuard guardOwn(mutex);
    SDS_IfcPattern* p = itsSDS_IfcPattern;
    // First, so that new stitch iterators are included in the loop and in the properties below.
    if (pendingChanges & (kStatusDeleted | kStatusInserted)) updateStitchIterators();
    for (auto& entry : itsSDS_PatternStitchIterator)
        if (SDS_IfcStitchIterator* it = entry.second->getItsSDS_IfcStitchIterator()) it->Refresh();
    // Needed before the mirror test, which uses the fresh stitch count, and repeated after it
    // because mirroring changes the order of merging.
    updateProperties();
    if (!p) return;
    unsigned int mirrorLength = static_cast<unsigned int>(p->GetMirrorLength());
    unsigned int mirrorWidth = static_cast<unsigned int>(p->GetMirrorWidth());
    int needleStart = p->GetNeedleStartPos();
    if (creationFlags & kLengthBalance) itsSDS_LengthBalanceFilter.SetValue(p->GetLengthBalance());
    if (creationFlags & kWidthBalance) itsSDS_WidthBalanceFilter.SetValue(p->GetWidthBalance());
    bool changed = false;
    if (mirrorLength != lengthMirrored) {
        lengthMirrored = mirrorLength;
        stitchIndexBase = static_cast<unsigned int>(GetGeometricProperties().stitchCount) - stitchIndexBase;
        changed = true;
    }
    if (mirrorWidth != widthMirrored) {
        widthMirrored = mirrorWidth;
        changed = true;
    }
    if (needleStart != needleStartPos) {
        needleStartPos = needleStart;
        changed = true;
    }
    if (changed) updateProperties();
    pendingChanges = 0;
}

void SDS_SewingIteratorPatternSequence::SetAutoRefreshMode(unsigned int mode)
{
    QORGuard guardOwn(mutex);
    // Kept as well as passed on, so that stitch iterators made later start with the same mode; the
    // two setters below do likewise.
    autoRefreshMode = mode;
    for (auto& entry : itsSDS_PatternStitchIterator)
        if (SDS_IfcStitchIterator* it = entry.second->getItsSDS_IfcStitchIterator()) it->SetAutoRefreshMode(mode);
}

void SDS_SewingIteratorPatternSequence::SetLengthBalanceMode(SD_BALANCE_MODE mode)
{
    QORGuard guardOwn(mutex);
    lengthBalanceMode = mode;
    itsSDS_LengthBalanceFilter.SetMode(mode);
    for (auto& entry : itsSDS_PatternStitchIterator)
        if (SDS_IfcStitchIterator* it = entry.second->getItsSDS_IfcStitchIterator()) it->SetLengthBalanceMode(mode);
}

void SDS_SewingIteratorPatternSequence::SetWidthBalanceMode(SD_BALANCE_MODE mode)
{
    QORGuard guardOwn(mutex);
    widthBalanceMode = mode;
    itsSDS_WidthBalanceFilter.SetMode(mode);
    for (auto& entry : itsSDS_PatternStitchIterator)
        if (SDS_IfcStitchIterator* it = entry.second->getItsSDS_IfcStitchIterator()) it->SetWidthBalanceMode(mode);
}
