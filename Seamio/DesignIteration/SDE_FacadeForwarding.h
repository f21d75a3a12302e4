#pragma once
// The rule every facade of an iteration follows: under the model's mutex, look
// up what the owning iterator stands on now and pass the call on to it, or give
// the fixed default when there is nothing. Nothing is kept between calls.
#include "Seamio/Services/RCObject.h"

// The framework mutex behind a model's shared mutex, or none.
inline OMOSMutex* ModelMutexOf(RCPtr<SharedMutex> const& mutex) { return mutex.get() ? mutex->GetTheMutex() : nullptr; }

template <class Lookup, class Result, class Call>
Result ForwardToCurrent(RCPtr<SharedMutex> const& mutex, Lookup&& lookup, Result fallback, Call&& call)
{
    QORGuard guard(ModelMutexOf(mutex));
    auto* current = lookup();
    if (!current) return fallback;
    return call(current);
}

// The same for operations without a result.
template <class Lookup, class Call>
void ForwardToCurrent(RCPtr<SharedMutex> const& mutex, Lookup&& lookup, Call&& call)
{
    QORGuard guard(ModelMutexOf(mutex));
    if (auto* current = lookup()) call(current);
}

class SDE_ColourBlockIteratorBase;
class SDE_DesignIteratorBase;

// What every facade keeps: the model's mutex and its owning iterator, with the
// link's generated accessors. Only the iterator sets the link and the mutex.
template <class Iterator>
class SDE_FacadeLink {
public:
    explicit SDE_FacadeLink(RCPtr<SharedMutex> mutex) : m_mutex(mutex) {}
    void SetMutex(RCPtr<SharedMutex> mutex) { m_mutex = mutex; }

protected:
    RCPtr<SharedMutex> m_mutex;
    Iterator* m_iterator = nullptr;
};

// The link to a design iterator.
class SDE_DI_FacadeLink : public SDE_FacadeLink<SDE_DesignIteratorBase> {
public:
    using SDE_FacadeLink::SDE_FacadeLink;
    SDE_DesignIteratorBase* getItsSDE_DesignIterator() const { return m_iterator; }
    void setItsSDE_DesignIterator(SDE_DesignIteratorBase* iterator) { _setItsSDE_DesignIterator(iterator); }
    void _setItsSDE_DesignIterator(SDE_DesignIteratorBase* iterator) { __setItsSDE_DesignIterator(iterator); }
    void __setItsSDE_DesignIterator(SDE_DesignIteratorBase* iterator) { m_iterator = iterator; }
    void _clearItsSDE_DesignIterator() { m_iterator = nullptr; }
    void cleanUpRelations() { m_iterator = nullptr; }
};

// The link to a colour-block iterator; the facades clear the iterator's side.
class SDE_CI_FacadeLink : public SDE_FacadeLink<SDE_ColourBlockIteratorBase> {
public:
    using SDE_FacadeLink::SDE_FacadeLink;
    SDE_ColourBlockIteratorBase* getItsSDE_ColourBlockIterator() const { return m_iterator; }
    void setItsSDE_ColourBlockIterator(SDE_ColourBlockIteratorBase* iterator) { _setItsSDE_ColourBlockIterator(iterator); }
    void _setItsSDE_ColourBlockIterator(SDE_ColourBlockIteratorBase* iterator) { __setItsSDE_ColourBlockIterator(iterator); }
    void __setItsSDE_ColourBlockIterator(SDE_ColourBlockIteratorBase* iterator) { m_iterator = iterator; }
    void _clearItsSDE_ColourBlockIterator() { m_iterator = nullptr; }
};
