#pragma once
// Thread databases made by the tests through the project's database code: a system and
// a user database in a scratch folder, installed as the program's settings for as long
// as the fixture lives.
#include "Databases/DefaultUserThreads.h"
#include "Databases/Sqlite3Scope.h"
#include "Databases/ThreadColourDB.h"
#include "Databases/ThreadStockImport.h"
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Qh4Values/ColourEffect.h"
#include "Qh4Values/EmbThread.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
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

class ThreadDbFixture {
public:
    explicit ThreadDbFixture(const std::vector<RangeSpec>& ranges, bool withDatabase = true)
    {
        QorSoftware::Data::SetDefaultUserThreadsImport(nullptr);
        const std::string system = m_folder.path("system_cdb2.sqlite"), user = m_folder.path("user.sqlite");
        if (!withDatabase) {
            // Folders that cannot hold a database file.
            QorTest::InstallSettings({{"UserThreadsDb", m_folder.wpath("none/none/user.sqlite")},
                                      {"SystemThreadsDb", m_folder.wpath("none/none/system.sqlite")}});
            std::filesystem::create_directories(m_folder.path("none"));
            std::ofstream(m_folder.path("none/none")) << "a file, not a folder";
            return;
        }
        {
            QorSoftware::Data::Sqlite3Scope scope(system.c_str());
            EXPECT_TRUE(QorSoftware::Data::CreateSystemThreadTables(scope.Get()));
            EXPECT_TRUE(QorSoftware::Data::Execute(scope.Get(), "INSERT INTO Cdb_ManufacturerCollections VALUES (1, 'Makers')"));
        }
        QorTest::InstallSettings({{"UserThreadsDb", QorSoftware::makeWString(user)},
                                  {"SystemThreadsDb", QorSoftware::makeWString(system)}});
        QorSoftware::Data::CThreadColourDB db;
        EXPECT_TRUE(db.TryOpen(false));
        EXPECT_TRUE(db.BeginTransaction());
        std::map<int, std::pair<int32_t, int32_t>> chosen; // place -> (id, whichDb)
        int uuid = 0;
        for (const RangeSpec& range : ranges) {
            QorSoftware::optional<int32_t> id;
            if (range.user) {
                // Straight into the user's file: its ranges may share names with the
                // system's, as those the thread stock program makes do.
                EXPECT_TRUE(QorSoftware::Data::Execute(
                    db.GetSqlite3DB(),
                    "INSERT INTO 'main'.'Cdb_Manufacturers' (ManufacturerName, ManufacturerCollectionID) VALUES (?, 0)",
                    {range.name}));
                id = int32_t(sqlite3_last_insert_rowid(db.GetSqlite3DB()));
                for (const CEmbThread& t : range.threads)
                    EXPECT_TRUE(db.AddUserThread(t, range.name, {})) << range.name << " " << t.serialNumber;
            } else {
                id = db.AddManufacturer(range.name, 0, 1);
                EXPECT_TRUE(id) << range.name;
                if (!id)
                    continue;
                for (const CEmbThread& t : range.threads)
                    EXPECT_TRUE(db.AddSystemThread(*id, t, "uuid-" + std::to_string(++uuid)));
            }
            if (range.chosen > 0)
                chosen[range.chosen] = {*id, range.user ? 1 : 0};
        }
        for (const auto& [place, range] : chosen)
            EXPECT_TRUE(db.AddMyThreadRange(range.first, range.second));
        EXPECT_TRUE(db.CommitTransaction());
    }
    ~ThreadDbFixture()
    {
        QorTest::InstallSettings({});
        QorSoftware::Data::SetDefaultUserThreadsImport(nullptr);
    }
    const QorTest::ScratchFolder& folder() const { return m_folder; }

private:
    QorTest::ScratchFolder m_folder;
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

} // namespace PickersTest
