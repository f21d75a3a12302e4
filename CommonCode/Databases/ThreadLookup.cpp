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

optional<Qh4::CEmbThread> IThreadLookup::GetNearestThread(const Qh4::CEmbThread& thread)
{
    if (thread.colours.empty())
        return nullopt;
    const std::uint32_t rgb = thread.colours.front().rgb;
    Qh4::CEmbThread nearest;
    if (!GetNearestThread(static_cast<std::uint8_t>(rgb), static_cast<std::uint8_t>(rgb >> 8),
                          static_cast<std::uint8_t>(rgb >> 16), thread.manufacturerName, nearest))
        return nullopt;
    return nearest;
}

std::unique_ptr<IThreadLookup> MakeThreadLookupForPlatform(const optional<ThreadDatabasePaths>& paths)
{
    const ThreadLookupFactory factory = Factory()([](const ThreadLookupFactory& slot) { return slot; });
    return factory ? factory(paths) : nullptr;
}

} // namespace QorSoftware::Data
