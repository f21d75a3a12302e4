#include "Databases/ThreadLookup.h"

#include "Fundamentals/InstalledSlot.h"

namespace QorSoftware::Data {

namespace {
InstalledSlot<ThreadLookupFactory>& Factory()
{
    static InstalledSlot<ThreadLookupFactory> factory;
    return factory;
}
} // namespace

void SetThreadLookupFactory(ThreadLookupFactory factory)
{
    Factory().Set(std::move(factory));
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
    const ThreadLookupFactory factory = Factory().Get();
    return factory ? factory(paths) : nullptr;
}

} // namespace QorSoftware::Data
