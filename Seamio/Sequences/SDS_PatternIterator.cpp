/*
 * Walks one pattern sequence by moving an integer position over a cached item list, while real
 * item objects are fetched from the sequence itself. Construction attaches the iterator as an
 * observer and then fills the cache; the insert and delete notifications shift cache and position
 * together. With the fixed-position flag, refreshCache looks up one item by node id instead, and
 * most queries answer from that held item. Public walk methods take walkMutex and hand over to
 * unguarded twins. Where both locks are needed, the shared mutex is taken before the iterator's
 * own.
 */
#include "Seamio/Sequences/SDS_PatternIterator.h"

#include "Seamio/Interfaces/ifcSDStitchIterator.h"
#include "Seamio/Framework/LogError.h"
#include "Seamio/Sequences/SDS_SequenceItem.h"

SDS_PatternIterator::SDS_PatternIterator(SDS_IfcPatternSequence const* sequence, RCPtr<SharedMutex> mutex,
    unsigned int flags)
    : SDS_PatternCommandProxy(mutex),
      iteratorFlags(flags),
      iteratorMutex(OMOSFactory::instance()->createOMOSMutex()),
      itsSDS_IfcPatternSequence(const_cast<SDS_IfcPatternSequence*>(sequence))
{
    attach();
    refreshCache();
}

SDS_PatternIterator::SDS_PatternIterator(SDS_IfcPatternSequence const* sequence, RCPtr<SharedMutex> mutex,
    unsigned int flags, unsigned short nodeId)
    : SDS_PatternCommandProxy(mutex),
      iteratorFlags(flags),
      iteratorMutex(OMOSFactory::instance()->createOMOSMutex()),
      itsSDS_IfcPatternSequence(const_cast<SDS_IfcPatternSequence*>(sequence))
{
    attach();
    // Must be set before refreshCache, which looks the item up by this id. Without the
    // fixed-position flag the id is stored but not looked up, and the position stays at -1.
    fixedNodeId = nodeId;
    refreshCache();
}

// Copies the place and flags but not the cache, which refreshCache reads again from the sequence.
// The copy gets its own mutex and its own observer registration, so either iterator can be
// destroyed without touching the other's.
SDS_PatternIterator::SDS_PatternIterator(SDS_PatternIterator const* source) : SDS_PatternCommandProxy(source)
{
    if (!source) {
        LogError("SDS_PatternIterator", 75, "src == NULL");
        return;
    }
    itsSDS_IfcPatternSequence = source->itsSDS_IfcPatternSequence;
    position = source->position;
    fixedNodeId = source->fixedNodeId;
    fixedItemCount = source->fixedItemCount;
    iteratorFlags = source->iteratorFlags;
    iteratorMutex = OMOSFactory::instance()->createOMOSMutex();
    attach();
    refreshCache();
}

SDS_PatternIterator::~SDS_PatternIterator()
{
    QORGuard guard(sharedMutex());
    // Detaching comes before the mutex is deleted, because the notifications lock that mutex.
    // After NotifyDelete the pointer is null and there is nothing left to detach from.
    if (itsSDS_IfcPatternSequence) itsSDS_IfcPatternSequence->DetachSequenceObserver(this);
    delete iteratorMutex;
    iteratorMutex = nullptr;
    itsSDS_IfcPatternSequence = nullptr;
    itsSDS_SequenceItem = nullptr;
}

void SDS_PatternIterator::attach()
{
    if (itsSDS_IfcPatternSequence) itsSDS_IfcPatternSequence->AttachSequenceObserver(this);
}

void SDS_PatternIterator::refreshCache()
{
    QORGuard shared(sharedMutex());
    QORGuard own(iteratorMutex);
    itemCache.clear();
    if (!itsSDS_IfcPatternSequence) return;
    // A fixed iterator leaves the cache empty and holds the item, its position and the item count
    // instead. That is why the done tests need a separate branch for it.
    if (isIteratorAtFixedPosition()) {
        itsSDS_SequenceItem = itsSDS_IfcPatternSequence->GetItemWith(fixedNodeId);
        position = static_cast<int>(itsSDS_IfcPatternSequence->GetPositionFor(fixedNodeId));
        fixedItemCount = static_cast<int>(itsSDS_IfcPatternSequence->GetNumItems());
        // The id is not in the sequence: forget it and use -1, the same position a fresh iterator
        // has.
        if (!itsSDS_SequenceItem) {
            fixedNodeId = 0;
            position = -1;
        }
    } else {
        itsSDS_IfcPatternSequence->GetItems(itemCache);
    }
}

// Notifications

void SDS_PatternIterator::NotifyItemInsert(unsigned int index, SDS_PATTERN_SEQUENCE_ITEM item)
{
    // An iterator flagged for a sequence that does not change keeps the list it read at
    // construction.
    if (!isSequenceVolatile()) return;
    QORGuard own(iteratorMutex);
    // Widened to a signed type so that a position of -1 compares as less than index 0. Compared as
    // unsigned, -1 would be the largest value and would be shifted by mistake.
    long long at = static_cast<long long>(index);
    // Stay on the same item: with position 2, an insert at 2 or before moves it to 3, while an
    // insert at 3 leaves it alone.
    if (position >= at) ++position;
    if (index < itemCache.size()) itemCache.insert(itemCache.begin() + static_cast<std::ptrdiff_t>(index), item);
    else itemCache.push_back(item);
}

void SDS_PatternIterator::NotifyItemDelete(unsigned int index, unsigned short nodeId)
{
    if (isSequenceVolatile()) {
        QORGuard own(iteratorMutex);
        // Only deletions before the position shift it. From position 3, deleting index 1 gives 2;
        // deleting index 3 itself keeps 3, which now names the item that followed.
        if (static_cast<long long>(index) < position) --position;
        if (index < itemCache.size()) itemCache.erase(itemCache.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // Drop the held pointer once its item leaves the sequence. This runs whether or not the
    // sequence is flagged as volatile.
    if (isIteratorAtFixedPosition() && nodeId == fixedNodeId) itsSDS_SequenceItem = nullptr;
}

void SDS_PatternIterator::NotifyDelete()
{
    QORGuard own(iteratorMutex);
    // Clearing the pointer keeps the destructor from detaching from a sequence that is gone. A
    // non-volatile iterator keeps its cache, so positions, ids and types can still be read from
    // it.
    itsSDS_IfcPatternSequence = nullptr;
    itsSDS_SequenceItem = nullptr;
    if (isSequenceVolatile()) itemCache.clear();
}

// Item tests

bool SDS_PatternIterator::unguardedIsPattern(int i) const
{
    // A fixed iterator ignores the index and asks the held item; otherwise the cached type
    // decides.
    if (isIteratorAtFixedPosition()) return itsSDS_SequenceItem && itsSDS_SequenceItem->GetPatternIfc();
    return cacheIsPattern(i);
}

bool SDS_PatternIterator::unguardedIsCommand(int i) const
{
    if (isIteratorAtFixedPosition()) return itsSDS_SequenceItem && itsSDS_SequenceItem->GetCommandIfc();
    return cacheIsCommand(i);
}

int SDS_PatternIterator::IsCurrentPattern() const
{
    QORGuard own(walkMutex());
    return unguardedIsPattern(position) ? 1 : 0;
}

int SDS_PatternIterator::IsCurrentCommand() const
{
    QORGuard own(walkMutex());
    return unguardedIsCommand(position) ? 1 : 0;
}

// Plain walk

void SDS_PatternIterator::unguardedFirst(SD_DIRECTION direction)
{
    position = direction == SD_DIRECTION_FORWARD ? 0 : size() - 1;
}

// Moves at most one step outside the list, so the position stays between -1 and size(). With 3
// items, going forward stops at 3 and going backward stops at -1.
void SDS_PatternIterator::unguardedNext(SD_DIRECTION direction)
{
    if (direction == SD_DIRECTION_BACKWARD) {
        if (position >= 0) --position;
    } else if (direction == SD_DIRECTION_FORWARD) {
        if (position < size()) ++position;
    }
}

// The two directions test opposite ends: a position of -1 is done when walking backward but not
// when walking forward.
int SDS_PatternIterator::unguardedIsDone(SD_DIRECTION direction) const
{
    if (isIteratorAtFixedPosition()) {
        if (direction == SD_DIRECTION_BACKWARD) return position < 0;
        return position >= fixedItemCount;
    }
    if (itemCache.empty()) return 1;
    if (direction == SD_DIRECTION_BACKWARD) return position < 0;
    return position >= size();
}

int SDS_PatternIterator::unguardedIsFirst(SD_DIRECTION direction) const
{
    if (direction == SD_DIRECTION_FORWARD) return position == 0;
    // Unsigned: an empty cache with the position before the first item counts as first.
    if (static_cast<unsigned int>(position) == static_cast<unsigned int>(itemCache.size()) - 1u) return 1;
    // Walking backward, an item also counts as first when only commands follow it. For pattern,
    // command, command, position 0 scans 1 and 2, reaches 3 and returns 1; a pattern in between
    // would stop the scan and return 0.
    int i = position + 1;
    while (i < size() && cacheIsCommand(i)) ++i;
    return i >= size() ? 1 : 0;
}

void SDS_PatternIterator::First(SD_DIRECTION direction)
{
    QORGuard own(walkMutex());
    unguardedFirst(direction);
}

void SDS_PatternIterator::Next(SD_DIRECTION direction)
{
    QORGuard own(walkMutex());
    unguardedNext(direction);
}

int SDS_PatternIterator::IsDone(SD_DIRECTION direction) const
{
    QORGuard own(walkMutex());
    return unguardedIsDone(direction);
}

int SDS_PatternIterator::IsFirst(SD_DIRECTION direction) const
{
    QORGuard own(walkMutex());
    return unguardedIsFirst(direction);
}

// Length-mirrored walk: patterns from last to first, each run of commands kept
// between the same two patterns and walked in its own order.

void SDS_PatternIterator::stepBackOverCommands(bool toMinusOne)
{
    while (cacheIsCommand(position) && (toMinusOne ? position >= 0 : position > 0)) --position;
}

// A sequence that opens with commands starts at index 0, so those commands come first. Otherwise
// the start is the last pattern, and commands after it are left for the end. For P0 C1 P2 C3 C4
// the walk starts at 2 and goes on 1, 0, 3, 4.
void SDS_PatternIterator::unguardedFirstLengthMirrored()
{
    position = 0;
    if (cacheIsPattern(position)) {
        position = size() - 1;
        stepBackOverCommands(false);
    }
}

// Inside a run of commands this goes forward, and between patterns it goes backward. The type
// tests return false outside the list, so stepping to -1 or size() before testing is allowed.
void SDS_PatternIterator::unguardedNextLengthMirrored()
{
    if (cacheIsCommand(position)) {
        ++position;
        // The run has ended at a pattern that was already visited. Go back over the whole run to
        // the pattern before it: in P0 C1 P2, leaving C1 leads to 0.
        if (cacheIsPattern(position)) {
            --position;
            stepBackOverCommands(true);
            // The run opened the sequence, so no pattern precedes it. Jump to the last pattern: C0
            // P1 C2 P3 goes from 0 to 3.
            if (position == -1) {
                position = size() - 1;
                stepBackOverCommands(true);
            }
        }
    } else if (cacheIsPattern(position)) {
        --position;
        // Commands lie before this pattern: go to the start of their run, so that they are walked
        // in their own order. If another pattern lies directly before, the decrement alone was the
        // step.
        if (cacheIsCommand(position) || position == -1) {
            stepBackOverCommands(true);
            ++position;
            // Index 0 here means the front was reached, with any opening commands already walked
            // at the start. What remains is the run after the last pattern; without such a run the
            // position becomes size() and the walk is done.
            if (position == 0) {
                position = size() - 1;
                if (cacheIsCommand(position)) stepBackOverCommands(true);
                ++position;
            }
        }
    }
}

int SDS_PatternIterator::unguardedIsDoneLengthMirrored() const
{
    // This walk can end beyond either end, so both bounds are tested without a direction.
    if (isIteratorAtFixedPosition()) return position < 0 || position >= fixedItemCount;
    return itemCache.empty() || position < 0 || position >= size();
}

void SDS_PatternIterator::FirstLengthMirrored()
{
    QORGuard own(walkMutex());
    unguardedFirstLengthMirrored();
}

void SDS_PatternIterator::NextLengthMirrored()
{
    QORGuard own(walkMutex());
    unguardedNextLengthMirrored();
}

int SDS_PatternIterator::IsDoneLengthMirrored() const
{
    QORGuard own(walkMutex());
    return unguardedIsDoneLengthMirrored();
}

int SDS_PatternIterator::IsFirstLengthMirrored() const
{
    QORGuard own(walkMutex());
    // The backward test skips trailing commands, so it holds for the last pattern, where the
    // mirrored walk begins if item 0 is a pattern.
    return unguardedIsFirst(SD_DIRECTION_BACKWARD);
}

// Lookups

int SDS_PatternIterator::GoToNodeId(unsigned short nodeId)
{
    QORGuard own(walkMutex());
    // A miss leaves the position where it was.
    for (std::size_t i = 0; i < itemCache.size(); ++i) {
        if (itemCache[i].nodeId == nodeId) {
            position = static_cast<int>(i);
            return 1;
        }
    }
    return 0;
}

// Uses the iterator's own walk and leaves it where the walk stopped; the earlier position is not
// restored. First and Next may lock iteratorMutex again while it is held here, so the mutex must
// allow that on one thread.
void SDS_PatternIterator::GetNodes(unsigned short* nodes, unsigned int maxNodes, int lengthMirrored)
{
    QORGuard shared(sharedMutex());
    QORGuard own(iteratorMutex);
    if (!itsSDS_IfcPatternSequence) return;
    if (lengthMirrored) FirstLengthMirrored();
    else First(SD_DIRECTION_FORWARD);
    for (unsigned int i = 0; i < itemCache.size() && i < maxNodes; ++i) {
        // A slot whose item is missing is not written, so callers cannot rely on each entry being
        // set.
        if (SDS_SequenceItem* item = position >= 0 ? itsSDS_IfcPatternSequence->GetItemAt(static_cast<unsigned int>(position)) : nullptr)
            if (nodes) nodes[i] = item->GetNodeId();
        if (lengthMirrored) NextLengthMirrored();
        else Next(SD_DIRECTION_FORWARD);
    }
}

// Counts from 1: the first item gives 1, and a position of -1 gives 0.
unsigned int SDS_PatternIterator::GetPosition() const
{
    QORGuard own(walkMutex());
    return static_cast<unsigned int>(position + 1);
}

unsigned short SDS_PatternIterator::GetCurrentNodeId() const
{
    QORGuard own(walkMutex());
    if (isIteratorAtFixedPosition()) return itsSDS_SequenceItem ? itsSDS_SequenceItem->GetNodeId() : 0;
    return position >= 0 && position < size() ? itemCache[static_cast<std::size_t>(position)].nodeId : 0;
}

unsigned short SDS_PatternIterator::GetCurrentType() const
{
    QORGuard own(walkMutex());
    if (isIteratorAtFixedPosition()) {
        if (!itsSDS_SequenceItem) return 0;
        // A pattern carries its type in its static parameters, while a command's type has to be
        // converted to the same numbering.
        if (ifcSDPattern* p = itsSDS_SequenceItem->GetPatternIfc()) return p->GetStaticParameters().sdType;
        return SDTypeOfCommand(itsSDS_SequenceItem->GetCommandType());
    }
    return position >= 0 && position < size() ? itemCache[static_cast<std::size_t>(position)].sdType : 0;
}

// Returns the iterator itself, not the item. The pointer therefore follows later moves and lives
// only as long as the iterator.
ifcSDPattern* SDS_PatternIterator::GetPatternIfc()
{
    QORGuard own(walkMutex());
    return unguardedIsPattern(position) ? static_cast<ifcSDPattern*>(this) : nullptr;
}

ifcSDCommand* SDS_PatternIterator::GetCommandIfc()
{
    QORGuard own(walkMutex());
    return unguardedIsCommand(position) ? static_cast<ifcSDCommand*>(this) : nullptr;
}

// Reads the live sequence rather than the cache, which holds only ids and types. The public
// callers take the shared mutex first.
SDS_SequenceItem* SDS_PatternIterator::currentItem() const
{
    if (isIteratorAtFixedPosition()) return itsSDS_SequenceItem;
    if (!itsSDS_IfcPatternSequence || position < 0) return nullptr;
    return itsSDS_IfcPatternSequence->GetItemAt(static_cast<unsigned int>(position));
}

ifcSDPattern* SDS_PatternIterator::getCurrentPatternIfc() const
{
    QORGuard shared(sharedMutex());
    SDS_SequenceItem* item = currentItem();
    return item ? item->GetPatternIfc() : nullptr;
}

ifcSDCommand* SDS_PatternIterator::getCurrentCommandIfc() const
{
    QORGuard shared(sharedMutex());
    SDS_SequenceItem* item = currentItem();
    return item ? item->GetCommandIfc() : nullptr;
}

ifcSDStitchIterator* SDS_PatternIterator::CreateSDS_IfcStitchIterator(unsigned int mode)
{
    // Held across lookup and creation; the two lookups lock the same mutex again. The mode applies
    // to patterns only, and null is returned when the position has no item.
    QORGuard shared(sharedMutex());
    if (ifcSDPattern* p = getCurrentPatternIfc()) return p->CreateStitchIterator(mode);
    if (ifcSDCommand* c = getCurrentCommandIfc()) return c->CreateStitchIterator();
    return nullptr;
}
