#pragma once
// The library's own faces of a pattern sequence and of what walks it: items by
// position and node id, the observers that follow inserts and deletes, and the
// internal pattern iterator.
#include <list>
#include <vector>

#include "Seamio/Interfaces/ifcSDPatternIterator.h"
#include "Seamio/Interfaces/ifcSDPatternSequence.h"

class SDS_SequenceItem;
class SDS_IfcStitchIterator;
class ifcSDStitchIterator;

// One item as observers and lookups see it.
struct SDS_PATTERN_SEQUENCE_ITEM {
    unsigned short nodeId = 0;
    unsigned short sdType = 0;
    bool operator==(const SDS_PATTERN_SEQUENCE_ITEM&) const = default;
};

// True for the SD types of command items.
inline bool SDS_IsCommandType(unsigned short sdType)
{
    return sdType == SD_TYPE_FIX || sdType == SD_TYPE_STOP || sdType == SD_TYPE_CUT;
}

class SDS_IfcPatternSequenceObserver {
public:
    virtual ~SDS_IfcPatternSequenceObserver() = default;
    virtual void NotifyDelete() = 0;
    virtual void NotifyItemDelete(unsigned int index, unsigned short nodeId) = 0;
    virtual void NotifyItemInsert(unsigned int index, SDS_PATTERN_SEQUENCE_ITEM item) = 0;
};

// Mode bits of pattern iterators.
constexpr unsigned int SD_PATTERN_ITERATOR_SEQUENCE_NOT_VOLATILE = 0x40;
constexpr unsigned int SD_PATTERN_ITERATOR_NOT_MULTI_THREADED = 0x80;
constexpr unsigned int SD_PATTERN_ITERATOR_FIXED_POSITION = 0x100;

class SDS_IfcPatternIterator : public ifcSDPatternIterator {
public:
    virtual SDS_IfcPatternIterator* Clone() const = 0;
    virtual ifcSDStitchIterator* CreateSDS_IfcStitchIterator(unsigned int mode) = 0;
    virtual unsigned short GetCurrentType() const = 0;
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
};

class SDS_IfcPatternSequence {
public:
    virtual ~SDS_IfcPatternSequence() = default;
    virtual void AttachSequenceObserver(SDS_IfcPatternSequenceObserver* observer) = 0;
    virtual SDS_IfcPatternIterator* CreateSDS_IfcPatternIterator(unsigned int mode) const = 0;
    virtual SDS_IfcPatternIterator* CreateSDS_IfcPatternIteratorSetAt(unsigned int mode, unsigned short nodeId) const = 0;
    virtual void DetachSequenceObserver(SDS_IfcPatternSequenceObserver* observer) = 0;
    virtual SDS_SequenceItem* GetItemAt(unsigned int index) const = 0;
    virtual SDS_SequenceItem* GetItemWith(unsigned short nodeId) const = 0;
    virtual void GetItems(std::list<SDS_PATTERN_SEQUENCE_ITEM>& items) const = 0;
    virtual void GetItems(std::vector<SDS_PATTERN_SEQUENCE_ITEM>& items) const = 0;
    virtual unsigned int GetNumItems() const = 0;
    virtual unsigned int GetPositionFor(unsigned short nodeId) const = 0;
};
