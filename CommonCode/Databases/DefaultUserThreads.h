#pragma once
// Seeding of a new user thread database with the default user threads and chosen
// ranges. The import itself is installed by the engine set-up; until then there is none.
#include <functional>

namespace QorSoftware::Data {

class CThreadColourDB;

// Imports the default user threads (and then the default chosen ranges) when the
// database is open and either force is set or it holds no user thread and is writable;
// otherwise does nothing.
void InitializeWithDefaultUserThreads(CThreadColourDB& db, bool force);
// The same over the user database at its default place, closed again on return.
void InitializeWithDefaultUserThreads(bool force);

using DefaultUserThreadsImport = std::function<void(CThreadColourDB& db)>;
void SetDefaultUserThreadsImport(DefaultUserThreadsImport import);

} // namespace QorSoftware::Data
