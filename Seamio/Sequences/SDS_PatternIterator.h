/*
 * Declares an iterator that joins three roles: it receives change notices as an observer, answers
 * walk calls as an iterator, and forwards pattern and command calls as a proxy. The proxy finds
 * its target through getCurrentPatternIfc and getCurrentCommandIfc, so moving the position changes
 * what those calls act on. The flags given at construction choose locking, cache upkeep and
 * fixed-item mode.
 */
#pragma once
// Walks the items of one pattern sequence forwards, backwards or in the order a
// length-mirrored sequence is sewn, over a private copy of the item list that it
// keeps up to date as the sequence tells it of inserts and deletes. Standing on
// an item, it is that item's pattern or command (through the proxy faces). An
// iterator may also follow one item, named by node id.
#include <memory>
#include <vector>

#include "Seamio/Sequences/SDS_IfcPatternSequence.h"
#include "Seamio/Sequences/SDS_PatternCommandProxy.h"

class SDS_PatternIterator : public SDS_IfcPatternSequenceObserver, public SDS_PatternCommandProxy, public SDS_IfcPatternIterator {
public:
    SDS_PatternIterator(SDS_IfcPatternSequence const* sequence, RCPtr<SharedMutex> mutex, unsigned int flags);
    SDS_PatternIterator(SDS_IfcPatternSequence const* sequence, RCPtr<SharedMutex> mutex, unsigned int flags,
        unsigned short nodeId);
    // Takes a pointer because Clone passes this. Clone returns a new object that the caller must
    // delete.
    explicit SDS_PatternIterator(SDS_PatternIterator const* source);
    // Copying is barred because the mutex is owned through a raw pointer and the sequence knows
    // each observer by its address.
    SDS_PatternIterator(const SDS_PatternIterator&) = delete;
    SDS_PatternIterator& operator=(const SDS_PatternIterator&) = delete;
    ~SDS_PatternIterator() override;

    // SDS_IfcPatternSequenceObserver
    void NotifyDelete() override;
    void NotifyItemDelete(unsigned int index, unsigned short nodeId) override;
    void NotifyItemInsert(unsigned int index, SDS_PATTERN_SEQUENCE_ITEM item) override;

    // SDS_IfcPatternIterator
    SDS_IfcPatternIterator* Clone() const override { return new SDS_PatternIterator(this); }
    ifcSDStitchIterator* CreateSDS_IfcStitchIterator(unsigned int mode) override;
    void First(SD_DIRECTION direction) override;
    void FirstLengthMirrored() override;
    ifcSDCommand* GetCommandIfc() override;
    unsigned short GetCurrentNodeId() const override;
    unsigned short GetCurrentType() const override;
    void GetNodes(unsigned short* nodes, unsigned int maxNodes, int lengthMirrored) override;
    ifcSDPattern* GetPatternIfc() override;
    unsigned int GetPosition() const override;
    int GoToNodeId(unsigned short nodeId) override;
    int IsCurrentCommand() const override;
    int IsCurrentPattern() const override;
    int IsDone(SD_DIRECTION direction) const override;
    int IsDoneLengthMirrored() const override;
    int IsFirst(SD_DIRECTION direction) const override;
    int IsFirstLengthMirrored() const;
    // Lets a caller keep the iterator still over several calls; each Lock needs its Unlock. It
    // takes the mutex whatever the threading flag says.
    void Lock() override
    {
        if (iteratorMutex) iteratorMutex->lock();
    }
    void Next(SD_DIRECTION direction) override;
    void NextLengthMirrored() override;
    void Unlock() override
    {
        if (iteratorMutex) iteratorMutex->unlock();
    }

    // Both faces have these; the proxy's go to the current item.
    using SDS_PatternCommandProxy::GetNodeId;

    bool isIteratorAtFixedPosition() const { return (iteratorFlags & SD_PATTERN_ITERATOR_FIXED_POSITION) != 0; }
    // This flag and the next are negative, so flags of 0 mean multi-threaded use, a changing
    // sequence and no fixed item.
    bool isIteratorUsageMultiThreaded() const { return (iteratorFlags & SD_PATTERN_ITERATOR_NOT_MULTI_THREADED) == 0; }
    bool isSequenceVolatile() const { return (iteratorFlags & SD_PATTERN_ITERATOR_SEQUENCE_NOT_VOLATILE) == 0; }
    SDS_IfcPatternSequence* getItsSDS_IfcPatternSequence() const { return itsSDS_IfcPatternSequence; }
    SDS_SequenceItem* getItsSDS_SequenceItem() const { return itsSDS_SequenceItem; }

protected:
    ifcSDCommand* getCurrentCommandIfc() const override;
    ifcSDPattern* getCurrentPatternIfc() const override;

private:
    void refreshCache();
    void attach();
    // Null for single-threaded use, so the walk methods then lock nothing. Notifications and
    // refreshCache take iteratorMutex directly instead.
    OMOSMutex* walkMutex() const { return isIteratorUsageMultiThreaded() ? iteratorMutex : nullptr; }
    SDS_SequenceItem* currentItem() const;
    int size() const { return static_cast<int>(itemCache.size()); }
    // The unguarded methods take no lock themselves; the caller holds walkMutex where one is
    // needed.
    bool unguardedIsPattern(int i) const;
    bool unguardedIsCommand(int i) const;
    // Outside the list both this and cacheIsPattern return false, so a false here does not mean
    // the item is a pattern.
    bool cacheIsCommand(int i) const { return i >= 0 && i < size() && SDS_IsCommandType(itemCache[static_cast<std::size_t>(i)].sdType); }
    bool cacheIsPattern(int i) const { return i >= 0 && i < size() && !cacheIsCommand(i); }
    void unguardedFirst(SD_DIRECTION direction);
    void unguardedNext(SD_DIRECTION direction);
    int unguardedIsDone(SD_DIRECTION direction) const;
    int unguardedIsFirst(SD_DIRECTION direction) const;
    void unguardedFirstLengthMirrored();
    void unguardedNextLengthMirrored();
    int unguardedIsDoneLengthMirrored() const;
    void stepBackOverCommands(bool toMinusOne);

    // Ids and types in sequence order; refreshCache leaves it empty for a fixed iterator.
    std::vector<SDS_PATTERN_SEQUENCE_ITEM> itemCache;
    // Runs from -1, before the first item, to size(), after the last.
    int position = -1;
    unsigned short fixedNodeId = 0;
    // Stands in for size() in fixed mode; read from the sequence by refreshCache.
    int fixedItemCount = 0;
    unsigned int iteratorFlags = 0;
    // Owned, and deleted in the destructor.
    OMOSMutex* iteratorMutex = nullptr;
    // Not owned; null once the sequence has announced its deletion.
    SDS_IfcPatternSequence* itsSDS_IfcPatternSequence = nullptr;
    // Not owned, and set in fixed mode only; null when the item is not found or has been removed.
    SDS_SequenceItem* itsSDS_SequenceItem = nullptr;
};
