#pragma once
// Operating-system services of the run-time framework: recursive mutexes made by
// one factory. Every framework mutex is recursive: the holder may lock it again,
// and each lock needs its own unlock.
#include <memory>

class OMOSMutex {
public:
    virtual ~OMOSMutex() = default;
    virtual void lock() = 0;
    virtual void unlock() = 0;
    // The priority asked for at creation; -1 for none. The framework gives it no meaning.
    virtual int getPriority() const = 0;
};

class OMOSFactory {
public:
    virtual ~OMOSFactory() = default;
    // The process-wide factory; it lives for the whole process, so it never dangles.
    static OMOSFactory* instance();
    virtual OMOSMutex* createOMOSMutex();
    virtual OMOSMutex* createOMOSMutex(int priority);
};
