#include "Databases/DefaultUserThreads.h"

#include "Databases/ThreadColourDB.h"

#include <mutex>

namespace QorSoftware::Data {

namespace {
std::mutex& ImportMutex()
{
    static std::mutex mutex;
    return mutex;
}
DefaultUserThreadsImport& Import()
{
    static DefaultUserThreadsImport import;
    return import;
}
} // namespace

void SetDefaultUserThreadsImport(DefaultUserThreadsImport import)
{
    std::lock_guard lock(ImportMutex());
    Import() = std::move(import);
}

void InitializeWithDefaultUserThreads(CThreadColourDB& db, bool force)
{
    if (!db.IsOpen())
        return;
    if (!force && (!db.UserThreadsAreEmpty() || db.IsReadOnly()))
        return;
    DefaultUserThreadsImport import;
    {
        std::lock_guard lock(ImportMutex());
        import = Import();
    }
    if (import)
        import(db);
}

} // namespace QorSoftware::Data
