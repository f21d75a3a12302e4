/*
 * Creates and deletes the mutex that guards each object's reference count, and destroys the object
 * when that count returns to zero.
 */
#include "Seamio/Services/RCObject.h"

RCObject::RCObject() : m_guardMutex(OMOSFactory::instance()->createOMOSMutex()) {}

RCObject::RCObject(int priority)
    : m_guardMutex(OMOSFactory::instance()->createOMOSMutex(priority)), m_priority(priority)
{
}

// The copy gets its own mutex and starts with a count of 0.
RCObject::RCObject(const RCObject& other)
    : m_guardMutex(other.getPriority() >= 0 ? OMOSFactory::instance()->createOMOSMutex(other.getPriority())
                                            : OMOSFactory::instance()->createOMOSMutex())
{
}

RCObject::~RCObject() { delete m_guardMutex; }

void RCObject::addReference()
{
    QORGuard guard(m_guardMutex);
    ++m_nRC;
}

void RCObject::removeReference()
{
    // Decided under the lock, so just one thread sees the count reach zero.
    bool last = false;
    {
        QORGuard guard(m_guardMutex);
        --m_nRC;
        last = m_nRC == 0;
    }
    // The count's mutex dies with the object, so delete after the lock is gone.
    if (last) delete this;
}

RCPtr<SharedMutex> SharedMutex::CreateModelMutex()
{
    // Two mutexes arise here: this one for the model, and another made by RCObject for the count.
    return RCPtr<SharedMutex>(new SharedMutex(OMOSFactory::instance()->createOMOSMutex(101), 101));
}
