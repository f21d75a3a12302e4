#pragma once
// Intrusive reference counting, the model's shared mutex and scoped locks over
// framework mutexes (which are recursive, so nested guards in one thread pass).
#include "Seamio/Framework/OMOSMutex.h"

class QORGuard {
public:
    explicit QORGuard(OMOSMutex* mutex) : theMutex(mutex)
    {
        if (theMutex) theMutex->lock();
    }
    virtual ~QORGuard()
    {
        if (theMutex) theMutex->unlock();
    }
    QORGuard(const QORGuard&) = delete;
    QORGuard& operator=(const QORGuard&) = delete;
    OMOSMutex* getTheMutex() const { return theMutex; }
    void setTheMutex(OMOSMutex* mutex) { theMutex = mutex; }

private:
    OMOSMutex* theMutex;
};

// Deletes itself when the last RCPtr lets go; a count is never copied.
class RCObject {
public:
    RCObject();
    explicit RCObject(int priority);
    RCObject(const RCObject& other);
    RCObject& operator=(const RCObject&) { return *this; }
    virtual ~RCObject();

    void addReference();
    void removeReference();
    bool isShared() const { return m_nRC > 1; }
    int getPriority() const { return m_priority; }

    int getM_nRC() const { return m_nRC; }
    void setM_nRC(int n) { m_nRC = n; }
    int getM_priority() const { return m_priority; }
    void setM_priority(int p) { m_priority = p; }
    OMOSMutex* getM_guardMutex() const { return m_guardMutex; }
    void setM_guardMutex(OMOSMutex* m) { m_guardMutex = m; }

private:
    OMOSMutex* m_guardMutex;
    int m_nRC = 0;
    int m_priority = -1;
};

template <class T>
class RCPtr {
public:
    RCPtr(T* pointer = nullptr) : m_pointee(pointer) { doInitialize(); }
    RCPtr(const RCPtr& other) : m_pointee(other.m_pointee) { doInitialize(); }
    ~RCPtr() { release(); }
    RCPtr& operator=(const RCPtr& other)
    {
        if (m_pointee != other.m_pointee) {
            T* old = m_pointee;
            m_pointee = other.m_pointee;
            doInitialize();
            // Released after the new reference is taken, so a chain that holds the
            // new pointee through the old one survives.
            if (old) static_cast<RCObject*>(old)->removeReference();
        }
        return *this;
    }
    T* operator->() const { return m_pointee; }
    T& operator*() const { return *m_pointee; }
    T* get() const { return m_pointee; }
    bool operator==(const T* pointer) const { return m_pointee == pointer; }
    bool operator!=(const T* pointer) const { return m_pointee != pointer; }
    bool operator==(const RCPtr& other) const { return m_pointee == other.m_pointee; }
    bool operator!=(const RCPtr& other) const { return m_pointee != other.m_pointee; }

private:
    void doInitialize()
    {
        if (m_pointee) static_cast<RCObject*>(m_pointee)->addReference();
    }
    void release()
    {
        if (m_pointee) static_cast<RCObject*>(m_pointee)->removeReference();
    }

    T* m_pointee;
};

// Owns the framework mutex that all elements of one model lock.
class SharedMutex : public RCObject {
public:
    explicit SharedMutex(OMOSMutex* mutex) : m_theMutex(mutex) {}
    SharedMutex(OMOSMutex* mutex, int priority) : RCObject(priority), m_theMutex(mutex) {}
    ~SharedMutex() override { delete m_theMutex; }
    SharedMutex(const SharedMutex&) = delete;
    SharedMutex& operator=(const SharedMutex&) = delete;

    OMOSMutex* GetTheMutex() const { return m_theMutex; }
    OMOSMutex* getM_theMutex() const { return m_theMutex; }
    void setM_theMutex(OMOSMutex* m) { m_theMutex = m; }

    // The model's mutex: priority 101, held at once by the returned pointer.
    static RCPtr<SharedMutex> CreateModelMutex();

private:
    OMOSMutex* m_theMutex;
};
