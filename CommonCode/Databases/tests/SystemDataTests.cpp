// The system data files the build writes and installs.
#include "Databases/BorderDatabase.h"
#include "Databases/DefaultMotif.h"
#include "Databases/MotifDatabase.h"
#include "Databases/SqliteIterators/MotifIterator.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace QorSoftware;
using namespace QorSoftware::Databases;

namespace {
// The folder comes from a macro that the build must define. Wide joins names to it, and the
// sqlite3 command at the end of this file uses it as it stands.
const std::string kFolder = QOR_SYSTEM_DATA_DIR;
std::wstring Wide(const std::string& name) { return std::filesystem::path(kFolder + "/" + name).wstring(); }
} // namespace

TEST(SystemData, ShapeCataloguesHoldTheDefaultFillShape)
{
    for (const char* name : {"BorderShapes.bdr", "DireveShapes.bdr"}) {
        CBorderDatabase db;
        ASSERT_EQ(db.Load(Wide(name)), kBorderOk) << name;
        EXPECT_GE(db.GetCount(), 4u) << name; // index 3 is the shape fill's default
        for (std::uint32_t i = 0; i < db.GetCount(); ++i) {
            const auto shape = db.GetItem(i);
            ASSERT_NE(shape, nullptr);
            EXPECT_GE(shape->m_points.size(), 4u);
            // A shape repeats its first point at the end, so the minimum of four points above
            // means at least a triangle: three corners and the closing point.
            EXPECT_EQ(shape->m_points.front(), shape->m_points.back()) << name << " " << i; // closed
            EXPECT_GT(shape->GetBoundingSize().width, 1000);
        }
    }
}

TEST(SystemData, SystemMotifDatabaseListsItsMotifs)
{
    QorTest::InstallSettings({{"SystemMotifsDb", Wide("system_mtf.sqlite")}});
    auto it = Data::Motifs::MakeIteratorSqlite(nullptr);
    std::vector<Data::Motifs::Record> rows;
    for (it->First(); !it->IsDone(); it->Next())
        rows.push_back(it->CurrentItem());
    // The setting is global to the process. It is cleared before the first ASSERT, because a
    // failing ASSERT leaves the test at once and would keep the path installed for later tests.
    QorTest::InstallSettings({});
    ASSERT_GE(rows.size(), 1u);
    EXPECT_EQ(rows[0].RunMotifID, 0);
    EXPECT_EQ(rows[0].DataType, 0);
    EXPECT_EQ(rows[0].Data(), Data::MakeDefaultMotifData());
    for (const auto& r : rows) {
        const auto& bytes = r.Data();
        ASSERT_GE(bytes.size(), 4u);
        // The first four bytes hold a little-endian count, and 9 bytes follow per counted entry.
        // Bytes 02 00 00 00 give 2, so the whole block must be 4 + 9 * 2 = 22 bytes. The size test
        // above keeps these four reads in range.
        const std::int32_t count = std::int32_t(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24);
        EXPECT_GE(count, 1);
        EXPECT_EQ(bytes.size(), 4u + 9u * std::size_t(count)) << r.RunMotifID;
        EXPECT_EQ(r.Source, 0);
    }
    if (QorTest::HaveTool("sqlite3")) {
        // The shell compares two texts: what sqlite3 prints, "ok" and then the row count, and the
        // same two lines built by printf. The exit status 0 of test means that they match, so the
        // iterator has returned as many rows as the table holds.
        const std::string cmd = "test \"$(sqlite3 '" + kFolder +
                                "/system_mtf.sqlite' 'PRAGMA integrity_check; SELECT count(*) FROM MotifData')\" = "
                                "\"$(printf 'ok\\n%d' " + std::to_string(rows.size()) + ")\"";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
}
