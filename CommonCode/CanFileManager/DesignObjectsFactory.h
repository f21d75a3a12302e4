#pragma once
// The map from object type id to the creator of an empty object of that class.
#include "CanFileManager/MyObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>

namespace ShapeListObjects::Factory {

using Creator = std::unique_ptr<MyObject> (*)();

// Holds the factory's one process-wide critical section for its lifetime.
class FactoryLock {
public:
    FactoryLock();
    ~FactoryLock();
    FactoryLock(const FactoryLock&) = delete;
    FactoryLock& operator=(const FactoryLock&) = delete;
};

// Registers a package's classes; called with the factory lock held.
using Registrar = void (*)(const FactoryLock& lock);

class FactorySingleton {
public:
    // Created on first use, when the registrars run; never destroyed.
    static FactorySingleton& instance();

    // A second registration of an id is ignored. The caller holds a FactoryLock.
    void Register(uint32_t id, Creator creator);
    void UnRegister(uint32_t id);
    // Null for an id that is not registered.
    std::unique_ptr<MyObject> Create(uint32_t id, bool unused = false);
    std::set<uint32_t> RegisteredTypes() const;

    // A package above this one installs its registrar; it runs at once when the
    // factory already exists, else with the others on first use. Installing the same
    // registrar twice runs it once.
    static void AddRegistrar(Registrar registrar);

private:
    FactorySingleton() = default;
    std::map<uint32_t, Creator> m_creators;
};

// The creator of T; classes whose constructor takes the use-default value get it.
template <class T>
std::unique_ptr<MyObject> ProductCreatorT()
{
    if constexpr (requires { T::kConstructWithUseDefault; })
        return std::make_unique<T>(kUseDefaultValue);
    else
        return std::make_unique<T>();
}

} // namespace ShapeListObjects::Factory

namespace ShapeListObjects {
// Registers every stitch object type; the factory makes its one instance on first use.
class RegisterCanTypes {
public:
    RegisterCanTypes();
};
} // namespace ShapeListObjects
