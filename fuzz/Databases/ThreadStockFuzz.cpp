// Bytes as a thread stock document imported into an in-memory user thread database: a
// refused document leaves no thread behind.
#include "Databases/ThreadColourDB.h"
#include "Databases/ThreadStockImport.h"
#include "Fundamentals/tests/ResourceTestFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace QorSoftware::Data;
    static const bool installed = [] {
        QorTest::InstallSettings({{"UserThreadsDb", L":memory:"}});
        return true;
    }();
    (void)installed;
    CThreadColourDB db;
    if (!db.TryOpen(false))
        std::abort();
    const bool accepted = PopulateFromJson(db, std::string(reinterpret_cast<const char*>(data), size));
    if (!accepted && !db.UserThreadsAreEmpty())
        std::abort();
    return 0;
}
