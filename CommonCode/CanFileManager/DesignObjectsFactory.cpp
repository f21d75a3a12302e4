#include "CanFileManager/DesignObjectsFactory.h"

#include "CanFileManager/DesignObjectsArea.h"

#include "CanFileManager/DesignObjects1.h"
#include "CanFileManager/DesignObjectsLegacyColumns.h"
#include "CanFileManager/DesignObjectsFillType.h"
#include "CanFileManager/DesignObjectsSatinType.h"
#include "CanFileManager/DesignObjects_AppliqueDrawing.h"
#include "CanFileManager/GroupObject.h"
#include "CanFileManager/LineObjects.h"
#include "Fundamentals/CriticalSection.h"

#include <algorithm>
#include <vector>

namespace ShapeListObjects::Factory {

namespace {

// Built on first use rather than by a static initialiser, so a lock taken during
// another library's static initialisation finds it ready.
QorSoftware::CriticalSection& Section()
{
    static QorSoftware::CriticalSection section("ShapeListObjects::Factory");
    return section;
}

std::vector<Registrar>& Registrars()
{
    static std::vector<Registrar> registrars;
    return registrars;
}

FactorySingleton* g_instance = nullptr;

} // namespace

FactoryLock::FactoryLock() { Section().enter(); }

FactoryLock::~FactoryLock() { Section().leave(); }

FactorySingleton& FactorySingleton::instance()
{
    // The section is recursive, so registrars may take their own FactoryLock.
    FactoryLock lock;
    if (!g_instance) {
        g_instance = new FactorySingleton;
        RegisterCanTypes(lock);
        for (Registrar r : Registrars())
            r(lock);
    }
    return *g_instance;
}

void FactorySingleton::AddRegistrar(Registrar registrar)
{
    FactoryLock lock;
    auto& list = Registrars();
    if (std::find(list.begin(), list.end(), registrar) != list.end())
        return;
    list.push_back(registrar);
    if (g_instance)
        registrar(lock);
}

void FactorySingleton::Register(uint32_t id, Creator creator)
{
    if (creator)
        m_creators.emplace(id, creator);
}

void FactorySingleton::UnRegister(uint32_t id) { m_creators.erase(id); }

std::unique_ptr<MyObject> FactorySingleton::Create(uint32_t id, bool)
{
    FactoryLock lock;
    const auto it = m_creators.find(id);
    if (it == m_creators.end())
        return nullptr;
    return it->second();
}

std::set<uint32_t> FactorySingleton::RegisteredTypes() const
{
    std::set<uint32_t> ids;
    for (const auto& [id, creator] : m_creators)
        ids.insert(id);
    return ids;
}

} // namespace ShapeListObjects::Factory

namespace ShapeListObjects {

void RegisterCanTypes(const Factory::FactoryLock& lock)
{
    // The object core's own classes; the others come through registrars.
    RegisterSimpleObjects(lock);
    RegisterLineObjects(lock);
    RegisterGroupObjects(lock);
    RegisterLegacyObjects(lock);
    RegisterFillObjects(lock);
    RegisterDecorativeFillObjects(lock);
    RegisterSatinObjects(lock);
    RegisterAppliqueDrawing(lock);
    RegisterAreaObjects(lock);
}

} // namespace ShapeListObjects
