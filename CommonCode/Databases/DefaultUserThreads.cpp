/*
 * Seeds a thread database through an import function that is installed at run time and kept in one
 * process-wide slot; while the slot is empty, seeding leaves the database as it is.
 */
#include "Databases/DefaultUserThreads.h"

#include "Databases/ThreadColourDB.h"
#include "Fundamentals/InstalledSlot.h"

namespace QorSoftware::Data {

namespace {
InstalledSlot<DefaultUserThreadsImport>& Import()
{
    static InstalledSlot<DefaultUserThreadsImport> import;
    return import;
}
} // namespace

void SetDefaultUserThreadsImport(DefaultUserThreadsImport import)
{
    Import().Set(std::move(import));
}

void InitializeWithDefaultUserThreads(CThreadColourDB& db, bool force)
{
    if (!db.IsOpen())
        return;
    // Force skips both tests, so a forced import also runs on a database that already holds
    // threads.
    if (!force && (!db.UserThreadsAreEmpty() || db.IsReadOnly()))
        return;
    // Called outside the lock: the import may open databases of its own.
    const DefaultUserThreadsImport import = Import().Get();
    if (import)
        import(db);
}

void InitializeWithDefaultUserThreads(bool force)
{
    CThreadColourDB db;
    if (db.TryOpen(false))
        InitializeWithDefaultUserThreads(db, force);
}

} // namespace QorSoftware::Data
