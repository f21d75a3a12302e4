#pragma once
// The sequence face of a pattern design's current pattern. Holds no sequence:
// every call goes through the pattern wrapper; changes of the item list are
// reported to the design, and the iterators it hands out are wrapped so that
// item changes made through them reach the design too.
#include <list>

#include "Seamio/Interfaces/ifcSDPatternSequence.h"
#include "Seamio/Services/RCObject.h"

class SDE_PatternIteratorWrapper;
class SDE_PatternWrapper;

class SDE_PatternSequenceWrapper : public ifcSDPatternSequence {
public:
    explicit SDE_PatternSequenceWrapper(RCPtr<SharedMutex> mutex);
    SDE_PatternSequenceWrapper(SDE_PatternSequenceWrapper const&) = delete;
    SDE_PatternSequenceWrapper& operator=(SDE_PatternSequenceWrapper const&) = delete;
    // Detaches the iterator wrappers still alive; their callers own them.
    ~SDE_PatternSequenceWrapper() override;

    void Clear() override;
    ifcSDPatternIterator* CreatePatternIterator(unsigned int options) const override;
    ifcSDPatternIterator* CreatePatternIteratorSetAt(unsigned int options, unsigned short nodeId) const override;
    ifcSDPatternSelection* CreatePatternSelection() const override { return nullptr; }
    int Delete(ifcSDPatternIterator* at) override;
    int Duplicate(ifcSDPatternIterator* at, unsigned int count) override;
    unsigned int GetNumberOfItems() const override;
    SD_RELATIVE_PROPERTIES GetRelativeProperties(ifcSDPatternIterator* at) const override;
    int InsertCommand(SD_CMD_PATTERN command, ifcSDPatternIterator* at) override;
    int InsertCommand(SD_CMD_PATTERN command, unsigned int index) override;
    int InsertPattern(ifcSDPattern* pattern, ifcSDPatternIterator* at) override;
    int InsertPattern(ifcSDPattern* pattern, unsigned int index) override;
    void PushBack(ifcSDPattern* pattern) override;
    void PushBack(SD_CMD_PATTERN command) override;

    SDE_PatternWrapper* getItsSDE_PatternWrapper() const { return itsSDE_PatternWrapper; }
    void __setItsSDE_PatternWrapper(SDE_PatternWrapper* wrapper) { itsSDE_PatternWrapper = wrapper; }
    void _clearItsSDE_PatternWrapper() { itsSDE_PatternWrapper = nullptr; }
    std::list<SDE_PatternIteratorWrapper*>::const_iterator getItsSDE_PatternIteratorWrapper() const { return m_iterators.begin(); }
    std::list<SDE_PatternIteratorWrapper*>::const_iterator getItsSDE_PatternIteratorWrapperEnd() const { return m_iterators.end(); }
    void _addItsSDE_PatternIteratorWrapper(SDE_PatternIteratorWrapper* wrapper) { m_iterators.push_back(wrapper); }
    void _removeItsSDE_PatternIteratorWrapper(SDE_PatternIteratorWrapper* wrapper);
    void HelperIteratorStatusChanged(unsigned int flags);
    void SetMutex(RCPtr<SharedMutex> mutex) { m_mutex = mutex; }

private:
    ifcSDPatternSequence* sequence() const;
    template <class Call>
    int changing(unsigned int flags, Call&& call);

    RCPtr<SharedMutex> m_mutex;
    std::list<SDE_PatternIteratorWrapper*> m_iterators;
    SDE_PatternWrapper* itsSDE_PatternWrapper = nullptr;
};
