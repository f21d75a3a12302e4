#include "Databases/ThreadLookup.h"

#include <mutex>

namespace QorSoftware::Data {

namespace {
std::mutex& FactoryMutex()
{
    static std::mutex mutex;
    return mutex;
}
ThreadLookupFactory& Factory()
{
    static ThreadLookupFactory factory;
    return factory;
}
} // namespace

void SetThreadLookupFactory(ThreadLookupFactory factory)
{
    std::lock_guard lock(FactoryMutex());
    Factory() = std::move(factory);
}

std::unique_ptr<IThreadLookup> MakeThreadLookupForPlatform(const optional<ThreadDatabasePaths>& paths)
{
    ThreadLookupFactory factory;
    {
        std::lock_guard lock(FactoryMutex());
        factory = Factory();
    }
    return factory ? factory(paths) : nullptr;
}

} // namespace QorSoftware::Data
