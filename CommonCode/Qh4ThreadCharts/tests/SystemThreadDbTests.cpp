// The system thread database the build writes from the charts.
#include "Databases/ThreadColourDB.h"
#include "Databases/ThreadStockImport.h"
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Qh4ThreadCharts/GetNearestOldColour.h"
#include "Qh4Values/ColourEffect.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace QorSoftware;
using namespace QorSoftware::Data;

namespace {
// Points the settings at the built system database and at a user database in a scratch folder,
// then opens db on them. The folder is declared before db, so it is destroyed after it.
struct SystemThreadDb : ::testing::Test {
    QorTest::ScratchFolder folder;
    CThreadColourDB db;
    void SetUp() override
    {
        QorTest::InstallSettings({{"UserThreadsDb", folder.wpath("user.sqlite")},
                                  {"SystemThreadsDb", makeWString(std::string(QOR_SYSTEM_THREAD_DB))}});
        ASSERT_TRUE(db.TryOpen(true));
    }
    void TearDown() override { QorTest::InstallSettings({}); }
    // Finds a system range (whichDb 0) by its exact name. The pointer leads into the caller's
    // vector, which must outlive it.
    const ThreadDBTypes::Manufacturer* Range(const std::vector<ThreadDBTypes::Manufacturer>& ranges,
                                             const std::string& name)
    {
        for (const auto& m : ranges)
            if (m.whichDb == 0 && m.name == name)
                return &m;
        return nullptr;
    }
};
} // namespace

// Walks the charts of the table and compares each row with the stored thread at the same position,
// so a changed order fails as well as a changed value.
TEST_F(SystemThreadDb, HoldsEveryChartRowInCardOrder)
{
    // sqlite3_db_readonly gives 0 for a writable database and -1 for an unknown name, so 1 also
    // shows that SysDB is attached.
    EXPECT_EQ(sqlite3_db_readonly(db.GetSqlite3DB(), "SysDB"), 1);
    const auto ranges = db.EnumerateManufacturers();
    std::set<std::string> uuids;
    for (const auto& [chart, name, material, weight] : ThreadTables) {
        const auto* range = Range(ranges, name);
        ASSERT_NE(range, nullptr) << name;
        const auto threads = db.EnumerateThreads(range->id, 0);
        ASSERT_EQ(threads.size(), chart.size()) << name;
        for (std::size_t i = 0; i < chart.size(); ++i) {
            const auto& t = threads[i].thread;
            EXPECT_EQ(t.serialNumber, chart[i].code) << name << " " << i;
            EXPECT_EQ(t.nickName, chart[i].name);
            ASSERT_EQ(t.colours.size(), 1u);
            EXPECT_EQ(t.colours[0].rgb, std::uint32_t(chart[i].r) | chart[i].g << 8 | chart[i].b << 16);
            EXPECT_EQ(t.materialType, material);
            EXPECT_EQ(t.threadWeight, weight);
            EXPECT_EQ(t.manufacturerName, name);
            uuids.insert(threads[i].uuid);
        }
    }
    const auto* cutwork = Range(ranges, "Quendra Cutwork Needle");
    ASSERT_NE(cutwork, nullptr);
    const auto needles = db.EnumerateThreads(cutwork->id, 0);
    ASSERT_EQ(needles.size(), 4u);
    for (std::size_t i = 0; i < needles.size(); ++i) {
        const auto* effect = dynamic_cast<const Qh4::CE_CutworkNeedle*>(needles[i].thread.colourEffect.get());
        ASSERT_NE(effect, nullptr);
        // Needle types run from 1 to 4 in the order listed, one above the index.
        EXPECT_EQ(effect->needleType, i + 1);
    }
    const auto* felting = Range(ranges, "Quendra Felting Needle");
    ASSERT_NE(felting, nullptr);
    EXPECT_TRUE(dynamic_cast<const Qh4::CE_FeltingNeedle*>(
        db.EnumerateThreads(felting->id, 0).front().thread.colourEffect.get()));

    // The set drops repeated identifiers, so equal counts mean that none repeats, not even for the
    // two rows coded "2400".
    std::size_t rows = 0;
    for (const auto& entry : ThreadTables)
        rows += std::get<0>(entry).size();
    EXPECT_EQ(uuids.size(), rows); // every row has its own identifier
    for (const auto& c : db.EnumerateManufacturerCollections())
        if (c.whichDb == 0) {
            // A collection is named by the first word of its ranges, so it holds no blank.
            EXPECT_EQ(c.name.find(' '), std::string::npos);
        }
}

// The default threads that come from a shipped range name that range's thread as their
// origin, so they share its stock row; the others keep an identifier of their own.
TEST_F(SystemThreadDb, DefaultUserThreadsNameTheirSystemTwins)
{
    CThreadColourDB writable;
    ASSERT_TRUE(writable.TryOpen(false));
    ASSERT_TRUE(PopulateFromJson(writable, DefaultUserThreadsDocument()));
    const auto ranges = writable.EnumerateManufacturers();
    const ThreadDBTypes::Manufacturer* mine = nullptr;
    for (const auto& m : ranges)
        if (m.whichDb == 1 && m.name == "My Threads")
            mine = &m;
    ASSERT_NE(mine, nullptr);
    const auto* rayon = Range(ranges, "Robison-Anton Rayon 40");
    ASSERT_NE(rayon, nullptr);
    // Maps each system thread's UUID to its code, to check that an origin leads to the right
    // thread and not just to some thread.
    std::map<std::string, std::string> systemCodeOf;
    for (const auto& t : writable.EnumerateThreads(rayon->id, 0))
        systemCodeOf[t.uuid] = t.thread.serialNumber;

    const auto threads = writable.EnumerateThreads(mine->id, 1);
    ASSERT_EQ(threads.size(), 21u);
    std::set<std::string> origins;
    int linked = 0;
    for (const auto& t : threads) {
        EXPECT_EQ(t.sysUuid.size(), 32u) << t.thread.serialNumber;
        origins.insert(t.sysUuid);
        const std::string& code = t.thread.serialNumber;
        const auto twin = systemCodeOf.find(t.sysUuid);
        // The prefix is six characters long, so what follows it must be the code of the system
        // thread.
        if (code.rfind("RaRa5-", 0) == 0) {
            ASSERT_NE(twin, systemCodeOf.end()) << code;
            EXPECT_EQ(twin->second, code.substr(6));
            ++linked;
        } else {
            EXPECT_EQ(twin, systemCodeOf.end()) << code;
        }
    }
    // Ten of the 21 threads carry the prefix; the other eleven must have origins outside this
    // range.
    EXPECT_EQ(linked, 10);
    // No two default threads may share an origin.
    EXPECT_EQ(origins.size(), threads.size());
}
