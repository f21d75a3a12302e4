#include "FontDataManager/FontDatabaseTracker.h"

#include <new>

namespace QorSoftware {

namespace FontDataManager {

std::unique_ptr<CFontDatabase> TryOpenUnencryptedFontDatabase(const std::wstring& path, bool longLived)
{
    std::unique_ptr<CFontDatabase> database;
    try {
        database = std::make_unique<CFontDatabase>();
        if (longLived)
            database->OpenFontDatabase_ReadOnly_Long(path);
        else
            database->OpenFontDatabase(path, true);
    } catch (...) {
        return nullptr;
    }
    if (!database->IsOpen())
        return nullptr;
    return database;
}

} // namespace FontDataManager

CFontDatabaseTracker::CFontDatabaseTracker(Centre* centre) : m_centre(centre)
{
    if (!m_centre)
        return;
    m_observerId = m_centre->AddObserver([this] {
        std::lock_guard<std::mutex> lock(mutex);
        for (auto& entry : entries)
            entry.second = EFontValidity::Invalid;
    });
    m_observing = true;
}

CFontDatabaseTracker::~CFontDatabaseTracker()
{
    if (m_observing)
        m_centre->RemoveObserver(m_observerId);
}

void CFontDatabaseTracker::Add(const std::shared_ptr<CFontDatabase>& database)
{
    if (!database)
        return;
    std::lock_guard<std::mutex> lock(mutex);
    std::erase_if(entries, [](const auto& entry) { return entry.first.expired(); });
    entries.emplace(database, EFontValidity::Valid);
}

namespace {
// Made at load time, gone at exit.
std::mutex g_trackerMutex;
std::weak_ptr<CFontDatabaseTracker> g_tracker;
} // namespace

std::shared_ptr<CFontDatabaseTracker> theFontDbTracker(CFontDatabaseTracker::Centre* centre)
{
    std::lock_guard<std::mutex> lock(g_trackerMutex);
    if (auto current = g_tracker.lock())
        return current;
    auto made = std::make_shared<CFontDatabaseTracker>(centre);
    g_tracker = made;
    return made;
}

} // namespace QorSoftware
