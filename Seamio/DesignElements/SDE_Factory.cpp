/*
 * The first factory constructed makes the mutex and clears the flag; later constructors return at
 * once, leaving both untouched.
 */
#include "Seamio/DesignElements/SDE_Factory.h"

#include "Seamio/DesignElements/SDE_Design.h"

int SDE_Factory::m_isFirstInstance = 1;
RCPtr<SharedMutex> SDE_Factory::m_theSharedMutex;

SDE_Factory::SDE_Factory()
{
    if (!m_isFirstInstance) return;
    m_isFirstInstance = 0;
    m_theSharedMutex = SharedMutex::CreateModelMutex();
}

bool SDE_Factory::HasNodeId(SDE_Design const* design) { return design->HasNodeId(); }
