/*
 * Stands in front of the sequence of a design's current pattern and tells the design when items
 * are added or removed. The sequence is looked up on each call through the pattern wrapper, so a
 * change of pattern is followed without any update here. Iterators are handed out wrapped, and the
 * live ones are listed so that they can be cut loose when this object is destroyed.
 */
#include "Seamio/DesignIteration/SDE_PatternSequenceWrapper.h"

#include <algorithm>

#include "Seamio/DesignIteration/SDE_PatternIteratorWrapper.h"
#include "Seamio/DesignIteration/SDE_PatternWrapper.h"

namespace {
// These bits must not collide with the property flags in the iterator wrapper's source, as both go
// through HelperIteratorStatusChanged().
constexpr unsigned int kItemsAdded = 0x800;
constexpr unsigned int kItemsRemoved = 0x1000;
}

SDE_PatternSequenceWrapper::SDE_PatternSequenceWrapper(RCPtr<SharedMutex> mutex) { m_mutex = mutex; }

SDE_PatternSequenceWrapper::~SDE_PatternSequenceWrapper()
{
    // DesignGone() does not take the wrapper off the list, so the loop stays valid. The wrappers
    // themselves are not deleted; they belong to whoever asked for them.
    for (SDE_PatternIteratorWrapper* wrapper : m_iterators) wrapper->DesignGone();
    m_iterators.clear();
    itsSDE_PatternWrapper = nullptr;
}

void SDE_PatternSequenceWrapper::_removeItsSDE_PatternIteratorWrapper(SDE_PatternIteratorWrapper* wrapper)
{
    // A wrapper that is not listed is ignored.
    auto found = std::find(m_iterators.begin(), m_iterators.end(), wrapper);
    if (found != m_iterators.end()) m_iterators.erase(found);
}

// Carries both the iterator wrappers' property flags and this class's own item flags up to the
// design.
void SDE_PatternSequenceWrapper::HelperIteratorStatusChanged(unsigned int flags)
{
    if (itsSDE_PatternWrapper) itsSDE_PatternWrapper->HelperSequenceStatusChanged(flags);
}

ifcSDPatternSequence* SDE_PatternSequenceWrapper::sequence() const
{
    ifcSDPattern* pattern = itsSDE_PatternWrapper ? itsSDE_PatternWrapper->getItsIfcSDPattern() : nullptr;
    return pattern ? pattern->GetPatternSequenceIfc() : nullptr;
}

// Reported whatever the sequence answered, refusals too.
template <class Call>
int SDE_PatternSequenceWrapper::changing(unsigned int flags, Call&& call)
{
    ifcSDPatternSequence* s = sequence();
    // Without a sequence the answer is 1 and nothing is reported, whereas the iterator wrapper's
    // changing() answers 0 without an item.
    if (!s) return 1;
    const int result = call(s);
    HelperIteratorStatusChanged(flags);
    return result;
}

void SDE_PatternSequenceWrapper::Clear()
{
    // The lambda returns 0 only because changing() needs an int; Clear() drops it, as both
    // PushBack() calls do.
    changing(kItemsRemoved, [](ifcSDPatternSequence* s) { s->Clear(); return 0; });
}

// The caller must delete the result. Null means there is no sequence; if the sequence itself gives
// a null iterator, the caller still gets a wrapper, which answers as done.
ifcSDPatternIterator* SDE_PatternSequenceWrapper::CreatePatternIterator(unsigned int options) const
{
    ifcSDPatternSequence* s = sequence();
    if (!s) return nullptr;
    return new SDE_PatternIteratorWrapper(this, s->CreatePatternIterator(options));
}

ifcSDPatternIterator* SDE_PatternSequenceWrapper::CreatePatternIteratorSetAt(unsigned int options, unsigned short nodeId) const
{
    ifcSDPatternSequence* s = sequence();
    if (!s) return nullptr;
    return new SDE_PatternIteratorWrapper(this, s->CreatePatternIteratorSetAt(options, nodeId));
}

// The iterator is passed on as given, so one made by CreatePatternIterator() reaches the sequence
// as the wrapper, not as its inner iterator.
int SDE_PatternSequenceWrapper::Delete(ifcSDPatternIterator* at)
{
    return changing(kItemsRemoved, [&](ifcSDPatternSequence* s) { return s->Delete(at); });
}

int SDE_PatternSequenceWrapper::Duplicate(ifcSDPatternIterator* at, unsigned int count)
{
    return changing(kItemsAdded, [&](ifcSDPatternSequence* s) { return s->Duplicate(at, count); });
}

unsigned int SDE_PatternSequenceWrapper::GetNumberOfItems() const
{
    ifcSDPatternSequence* s = sequence();
    return s ? s->GetNumberOfItems() : 0u;
}

SD_RELATIVE_PROPERTIES SDE_PatternSequenceWrapper::GetRelativeProperties(ifcSDPatternIterator* at) const
{
    ifcSDPatternSequence* s = sequence();
    return s ? s->GetRelativeProperties(at) : SD_RELATIVE_PROPERTIES{};
}

int SDE_PatternSequenceWrapper::InsertCommand(SD_CMD_PATTERN command, ifcSDPatternIterator* at)
{
    return changing(kItemsAdded, [&](ifcSDPatternSequence* s) { return s->InsertCommand(command, at); });
}

int SDE_PatternSequenceWrapper::InsertCommand(SD_CMD_PATTERN command, unsigned int index)
{
    return changing(kItemsAdded, [&](ifcSDPatternSequence* s) { return s->InsertCommand(command, index); });
}

int SDE_PatternSequenceWrapper::InsertPattern(ifcSDPattern* pattern, ifcSDPatternIterator* at)
{
    return changing(kItemsAdded, [&](ifcSDPatternSequence* s) { return s->InsertPattern(pattern, at); });
}

int SDE_PatternSequenceWrapper::InsertPattern(ifcSDPattern* pattern, unsigned int index)
{
    return changing(kItemsAdded, [&](ifcSDPatternSequence* s) { return s->InsertPattern(pattern, index); });
}

void SDE_PatternSequenceWrapper::PushBack(ifcSDPattern* pattern)
{
    changing(kItemsAdded, [&](ifcSDPatternSequence* s) { s->PushBack(pattern); return 0; });
}

void SDE_PatternSequenceWrapper::PushBack(SD_CMD_PATTERN command)
{
    changing(kItemsAdded, [&](ifcSDPatternSequence* s) { s->PushBack(command); return 0; });
}
