#pragma once
// The base of every design factory: it makes the one shared mutex that all
// design elements of the process lock. The first factory must be made before
// any other is made on another thread.
#include "Seamio/Services/RCObject.h"

class SDE_Design;

class SDE_Factory {
public:
    SDE_Factory();
    virtual ~SDE_Factory() = default;

    // The new element, or null (the element deleted) when no node id was left for it.
    template <class T>
    static T* Complete(T* design)
    {
        if (design && !HasNodeId(design)) {
            delete design;
            return nullptr;
        }
        return design;
    }

    static int m_isFirstInstance;
    static RCPtr<SharedMutex> m_theSharedMutex;

private:
    static bool HasNodeId(SDE_Design const* design);
};
