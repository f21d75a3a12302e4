/*
 * Keeps one process-wide table of texts by key, with a single mutex held through every set, lookup
 * and clear.
 */
#include "Platform/Foundation/ProgramInformation.h"

#include <map>
#include <mutex>

namespace QorPlatform::Foundation {

namespace {
// Built on first call, so code running during static initialisation can already use the table.
std::mutex& InformationMutex()
{
    static std::mutex m;
    return m;
}
std::map<std::string, std::string>& InformationTable()
{
    static std::map<std::string, std::string> table;
    return table;
}
} // namespace

void SetProgramInformation(const std::string& key, const std::string& value)
{
    std::lock_guard lock(InformationMutex());
    if (value.empty())
        InformationTable().erase(key);
    else
        InformationTable()[key] = value;
}

std::optional<std::string> ProgramInformation(const std::string& key)
{
    std::lock_guard lock(InformationMutex());
    const auto it = InformationTable().find(key);
    if (it == InformationTable().end())
        return std::nullopt;
    // The text is copied out while the lock is held, so a later set or clear can't change it.
    return it->second;
}

void ClearProgramInformation()
{
    std::lock_guard lock(InformationMutex());
    InformationTable().clear();
}

} // namespace QorPlatform::Foundation
