// Bytes as the SQLite file of every store that opens one: the thread database (as the
// user's file, read-only and writable, and as the system file), the motif databases,
// the user fill patterns and the chosen hoops. A damaged file is refused or read as far
// as it goes; never a crash, a hang or an allocation beyond the caps.
#include "Databases/MotifDatabase.h"
#include "Databases/MyHoops.h"
#include "Databases/ThreadColourDB.h"
#include "Databases/UserFills.h"
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/tests/ResourceTestFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Each input gets files of its own: a connection must not see pages of the one before.
std::string WriteInput(const std::string& name, const uint8_t* data, size_t size)
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/qor-fuzz-sqlite-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (made == nullptr)
            std::abort();
        return std::string(made);
    }();
    const std::string path = folder + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || (size > 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0)
        std::abort();
    return path;
}

void ListThreads(QorSoftware::Data::CThreadColourDB& db)
{
    if (!db.IsOpen())
        return;
    for (const auto& range : db.EnumerateManufacturers()) {
        db.EnumerateThreads(range.id, range.whichDb);
        if (range.whichDb != 0)
            db.EnumerateUserThreadsInfo(range.id);
    }
    db.EnumerateManufacturerCollections();
    db.EnumerateMyThreadRanges(true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace QorSoftware;
    using namespace QorSoftware::Data;
    const std::string user = WriteInput("user.sqlite", data, size);
    const std::string system = WriteInput("system.sqlite", data, size);
    const std::string motifs = WriteInput("motifs.sqlite", data, size);
    const std::string fills = WriteInput("fills.sqlite", data, size);
    QorTest::InstallSettings({{"UserThreadsDb", makeWString(user)},
                              {"SystemThreadsDb", makeWString(system)},
                              {"SystemMotifsDb", makeWString(motifs)},
                              {"UserMotifsDb", makeWString(motifs)},
                              {"UserFillsDb", makeWString(fills)}});
    for (const bool readOnly : {true, false}) {
        CThreadColourDB threads;
        threads.TryOpen(readOnly);
        ListThreads(threads);
    }
    MyHoops_GetIdsOrders();
    {
        CMotifDBEx motifDb;
        if (motifDb.OpenSystemDb()) {
            delete[] motifDb.EnumerateCategories();
            MTFDb_FreeMotifs(&motifDb, motifDb.EnumerateMotifs(nullptr));
        }
    }
    {
        CUserFills userFills;
        if (userFills.TryOpen(true))
            userFills.EnumerateUserFills();
    }
    QorTest::InstallSettings({});
    for (const std::string& path : {user, system, motifs, fills})
        std::remove(path.c_str());
    return 0;
}
