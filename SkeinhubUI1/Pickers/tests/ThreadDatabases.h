#pragma once
// Thread databases written through the project's database code: a system and a user
// database in a folder, installed as the program's settings. For the tests and the
// benchmarks of the pickers.
#include "Databases/DefaultUserThreads.h"
#include "Databases/Sqlite3Scope.h"
#include "Databases/ThreadColourDB.h"
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Qh4Values/EmbThread.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace PickersTest {

using QorSoftware::Qh4::CEmbThread;

inline CEmbThread Thread(const std::string& range, const std::string& code, uint32_t bgr, const std::string& name = "Colour")
{
    CEmbThread t;
    t.colours = {{bgr, 1}};
    t.manufacturerName = range;
    t.serialNumber = code;
    t.nickName = name;
    return t;
}

inline uint32_t Bgr(uint8_t r, uint8_t g, uint8_t b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }

struct RangeSpec {
    std::string name;
    bool user = false;
    std::vector<CEmbThread> threads;
    // The place among the user's chosen ranges (1 first); 0: not chosen.
    int chosen = 0;
};

// Threads "<prefix>1" ... of a range, colours running from dark to light red.
inline std::vector<CEmbThread> Threads(const std::string& range, int count, const std::string& prefix = "")
{
    std::vector<CEmbThread> threads;
    for (int i = 0; i < count; ++i)
        threads.push_back(Thread(range, prefix + std::to_string(i + 1), Bgr(uint8_t(40 + i * 200 / std::max(count, 1)), 30, 30),
                                 "Thread " + std::to_string(i + 1)));
    return threads;
}

// Points the settings at folders that cannot hold a database file.
inline void InstallNoThreadDatabases(const QorTest::ScratchFolder& folder)
{
    QorSoftware::Data::SetDefaultUserThreadsImport(nullptr);
    QorTest::InstallSettings({{"UserThreadsDb", folder.wpath("none/none/user.sqlite")},
                              {"SystemThreadsDb", folder.wpath("none/none/system.sqlite")}});
    std::filesystem::create_directories(folder.path("none"));
    std::ofstream(folder.path("none/none")) << "a file, not a folder";
}

// Writes both databases with the ranges and installs them; the first failure as text,
// empty when all went in.
inline std::string WriteThreadDatabases(const QorTest::ScratchFolder& folder, const std::vector<RangeSpec>& ranges)
{
    using namespace QorSoftware::Data;
    SetDefaultUserThreadsImport(nullptr);
    const std::string system = folder.path("system_cdb2.sqlite"), user = folder.path("user.sqlite");
    {
        Sqlite3Scope scope(system.c_str());
        if (!CreateSystemThreadTables(scope.Get()) ||
            !Execute(scope.Get(), "INSERT INTO Cdb_ManufacturerCollections VALUES (1, 'Makers')"))
            return "system tables";
    }
    QorTest::InstallSettings({{"UserThreadsDb", QorSoftware::makeWString(user)}, {"SystemThreadsDb", QorSoftware::makeWString(system)}});
    CThreadColourDB db;
    if (!db.TryOpen(false) || !db.BeginTransaction())
        return "open";
    std::map<int, std::pair<int32_t, int32_t>> chosen; // place -> (id, whichDb)
    int uuid = 0;
    for (const RangeSpec& range : ranges) {
        int32_t id = 0;
        if (range.user) {
            // Straight into the user's file: its ranges may share names with the
            // system's, as those the thread stock program makes do.
            if (!Execute(db.GetSqlite3DB(),
                         "INSERT INTO 'main'.'Cdb_Manufacturers' (ManufacturerName, ManufacturerCollectionID) VALUES (?, 0)",
                         {range.name}))
                return "user range " + range.name;
            id = int32_t(sqlite3_last_insert_rowid(db.GetSqlite3DB()));
            for (const CEmbThread& t : range.threads)
                if (!db.AddUserThread(t, range.name, {}))
                    return "user thread " + range.name + " " + t.serialNumber;
        } else {
            const auto added = db.AddManufacturer(range.name, 0, 1);
            if (!added)
                return "range " + range.name;
            id = *added;
            for (const CEmbThread& t : range.threads)
                if (!db.AddSystemThread(id, t, "uuid-" + std::to_string(++uuid)))
                    return "thread " + range.name + " " + t.serialNumber;
        }
        if (range.chosen > 0)
            chosen[range.chosen] = {id, range.user ? 1 : 0};
    }
    for (const auto& [place, range] : chosen)
        if (!db.AddMyThreadRange(range.first, range.second))
            return "chosen range";
    return db.CommitTransaction() ? std::string() : "commit";
}

} // namespace PickersTest
