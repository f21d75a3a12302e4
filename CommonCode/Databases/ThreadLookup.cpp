#include "Databases/ThreadLookup.h"

#include "Fundamentals/Synchronized.h"

namespace QorSoftware::Data {

namespace {
Synchronized<ThreadLookupFactory>& Factory()
{
    static Synchronized<ThreadLookupFactory> factory;
    return factory;
}
} // namespace

void SetThreadLookupFactory(ThreadLookupFactory factory)
{
    Factory()([&factory](ThreadLookupFactory& slot) { slot = std::move(factory); });
}

std::unique_ptr<IThreadLookup> MakeThreadLookupForPlatform(const optional<ThreadDatabasePaths>& paths)
{
    const ThreadLookupFactory factory = Factory()([](const ThreadLookupFactory& slot) { return slot; });
    return factory ? factory(paths) : nullptr;
}

} // namespace QorSoftware::Data
