#pragma once
// Turns the file manager's brand lock off for its lifetime, so patterns inside a
// container keep the brand stored with them, and then restores it.
#include "Seamio/Storage/ifcSDFileManager.h"

class SDF_StorageBrandUnlocker {
public:
    SDF_StorageBrandUnlocker() : SDF_StorageBrandUnlocker(ifcSDFileManager::Instance()) {}
    explicit SDF_StorageBrandUnlocker(ifcSDFileManager* manager)
        : m_manager(manager), m_previous(manager ? manager->SetBrandLock(false) : false)
    {
    }
    ~SDF_StorageBrandUnlocker()
    {
        if (m_manager) m_manager->SetBrandLock(m_previous);
    }
    SDF_StorageBrandUnlocker(const SDF_StorageBrandUnlocker&) = delete;
    SDF_StorageBrandUnlocker& operator=(const SDF_StorageBrandUnlocker&) = delete;

private:
    ifcSDFileManager* m_manager;
    bool m_previous;
};
