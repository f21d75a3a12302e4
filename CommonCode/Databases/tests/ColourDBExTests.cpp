/*
 * Exercises the thread colour databases on real SQLite files made with the sqlite3 command-line
 * tool. The fixture creates a system file with known rows, names it and a user file that does not
 * exist yet in the settings, and clears the settings afterwards. Tests then open one or both and
 * read manufacturers as text lines and threads as an array of records. Both come partly through
 * the plain function layer, whose results the caller must hand back to the matching free function.
 */
#include "Databases/ColourDBEx.h"

#include "Fundamentals/TextConversions.h"
#include "Fundamentals/tests/ResourceTestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unistd.h>

using namespace QorSoftware;
using namespace QorSoftware::Data;

namespace {

// Builds a database file with the sqlite3 command-line tool.
void ColourDbCliFile(const std::string& path, const std::string& sql)
{
    // The SQL travels through a file on standard input, so its own quotes need no shell escaping.
    // The temporary stream closes at the end of its statement, so the script is complete before
    // sqlite3 reads it.
    const std::string script = path + ".sql";
    std::ofstream(script) << sql;
    ASSERT_EQ(std::system(("sqlite3 '" + path + "' < '" + script + "'").c_str()), 0) << sql;
    std::filesystem::remove(script);
}

// The thread rows inserted below give no column names and so depend on this order. In the row
// 'Second', for instance, 1000 is NumberColours, 65280 ColourID, 5 InsertionID and 2 DisplayOrder.
const char* kTables =
    "CREATE TABLE Cdb_Manufacturers ('ManufacturerID' INTEGER PRIMARY KEY, 'ManufacturerName' TEXT, "
    "'ManufacturerCollectionID' INTEGER NOT NULL);\n"
    "CREATE TABLE Cdb_ThreadData ('ManufacturerID' INTEGER NOT NULL, 'SerialNumber' TEXT, 'ThreadName' TEXT, "
    "'MaterialType' INTEGER, 'ThreadWeight' INTEGER, 'NumberColours' INTEGER, 'ColourID' INTEGER, 'InsertionID' "
    "INTEGER PRIMARY KEY NOT NULL, 'VariegationData' TEXT, 'DisplayOrder' INTEGER, 'UUID' TEXT NOT NULL, 'SysUUID' "
    "TEXT, 'NeedleType' INTEGER NOT NULL DEFAULT 0);\n";

// Records whether the tables were made on opening.
class RecordingColourDB : public CColourDBEx {
public:
    std::vector<bool> createdOnOpen;

protected:
    // Forwards to the real check and notes what it reported, one entry per call in the order of
    // opening.
    bool TablesExistOrCreate(sqlite3* connection, bool& created) override
    {
        const bool ok = CColourDBEx::TablesExistOrCreate(connection, created);
        createdOnOpen.push_back(created);
        return ok;
    }
};

// Hands the array back through FreeThreads when the list leaves scope, which also covers a test
// that returns early from a failed ASSERT.
struct ThreadList {
    ColourData* records = nullptr;
    std::uint32_t count = 0;
    ~ThreadList() { ColourDBs::FreeThreads(records); }
};

class ColourDBExTest : public ::testing::Test {
protected:
    // Must stay declared ahead of the two paths, which are built from it during initialisation.
    QorTest::ScratchFolder folder;
    std::string system = folder.path("system.sqlite"), user = folder.path("user.sqlite");

    void SetUp() override
    {
        // The names contain what could upset a query or the line format: a quote (doubled, as SQL
        // requires), a semicolon and a line break. The user file is not created here, only named
        // in the settings below.
        ColourDbCliFile(system, std::string(kTables) +
                               "INSERT INTO Cdb_Manufacturers VALUES (12, 'N', 1);\n"
                               "INSERT INTO Cdb_Manufacturers VALUES (13, 'O''Brien', 2);\n"
                               "INSERT INTO Cdb_Manufacturers VALUES (14, 'A;B', 2);\n"
                               "INSERT INTO Cdb_Manufacturers VALUES (15, 'A' || char(10) || 'B', 2);\n"
                               "INSERT INTO Cdb_ThreadData VALUES (12, '12345678901234567', "
                               "'ABCDEFGHIJKLMNOPQRSTUVWXYZ123456789', 1, 2, 1, 255, 9, '', 1, 'u1', '', 0);\n"
                               "INSERT INTO Cdb_ThreadData VALUES (12, 'c5', 'Second', 1, 2, 1000, 65280, 5, "
                               "'1,a,ff0000,b,00ff00', 2, 'u2', '', 0);\n"
                               "INSERT INTO Cdb_ThreadData VALUES (13, 'ob', 'Irish', 1, 2, 1, 1, 3, '', 1, 'u3', '', 0);\n");
        QorTest::InstallSettings({{"SystemThreadsDb", folder.wpath("system.sqlite")},
                                  {"UserThreadsDb", folder.wpath("user.sqlite")}});
    }
    void TearDown() override { QorTest::InstallSettings({}); }

    // Goes through the plain function layer. A filter limits the search to the connection
    // registered under that name.
    ThreadList Threads(CColourDBEx& db, const char* manufacturer, const char* filter = nullptr)
    {
        ThreadList list;
        list.count = ColourDBs::EnumerateThreads(&db, manufacturer, &list.records, filter);
        return list;
    }
};

} // namespace

TEST_F(ColourDBExTest, ANewUserFileGetsItsTablesOnceAndTheSystemFileIsListedFirst)
{
    {
        RecordingColourDB db;
        ASSERT_TRUE(db.OpenSystemDb());
        ASSERT_TRUE(db.OpenUserDb());
        EXPECT_EQ(db.createdOnOpen, (std::vector<bool>{false, true}));
    }
    // The first object is gone by now, so the tables it made must be found in the file itself.
    RecordingColourDB again;
    ASSERT_TRUE(again.OpenUserDb());
    EXPECT_EQ(again.createdOnOpen, (std::vector<bool>{false}));

    ASSERT_TRUE(again.OpenSystemDb());
    // Added by a separate process while the connection is open, and still expected in the listing.
    ColourDbCliFile(user, "INSERT INTO Cdb_Manufacturers VALUES (1, 'Mine', 0);");
    // Each line holds connection number, manufacturer ID, collection ID and name. The name comes
    // last, so the semicolon in 'A;B' needs no escape, while the line break in the last name
    // becomes a space to keep one record per line.
    char* all = ColourDBs::EnumerateManufacturers(&again, nullptr);
    // The user file was opened first here, so it is connection 0.
    EXPECT_EQ(std::string(all), "0;1;0;Mine\n1;12;1;N\n1;13;2;O'Brien\n1;14;2;A;B\n1;15;2;A B\n");
    ColourDBs::FreeManufacturers(all);
    EXPECT_EQ(again.EnumerateManufacturers(kColourDBUserName), "0;1;0;Mine\n");
    // An unknown database name gives an empty text, not an error.
    EXPECT_EQ(again.EnumerateManufacturers("NoSuchDb"), "");
}

TEST_F(ColourDBExTest, ManufacturerLinesOfTheSystemDatabase)
{
    CColourDBEx db;
    ASSERT_TRUE(db.OpenSystemDb());
    const std::string lines = db.EnumerateManufacturers(nullptr);
    // Connection numbers follow the order of opening, so the system file is number 0 here.
    EXPECT_NE(lines.find("0;12;1;N\n"), std::string::npos);
    EXPECT_EQ(lines.find("\n1;"), std::string::npos); // one connection only
}

TEST_F(ColourDBExTest, ThreadsComeInInsertionOrderWithFieldsCutToTheirWidth)
{
    CColourDBEx db;
    ASSERT_TRUE(db.OpenSystemDb());
    const ThreadList list = Threads(db, "N");
    ASSERT_EQ(list.count, 2u);
    // DisplayOrder 2 and 1, InsertionID 5 and 9: 5 first.
    EXPECT_EQ(std::string(list.records[0].name, strnlen(list.records[0].name, 30)), "Second");
    // The stored name has 35 characters and is cut to 30, and the stored code has 17 and is cut to
    // 14. Such a field is filled to its end, so it must be read with its size and never as a
    // terminated string.
    const ColourData& full = list.records[1];
    // Full fields keep no terminating zero; the record's bounded reader stops at the width.
    EXPECT_EQ(Win1252ToUnicode<wchar_t>(full.name, sizeof full.name), L"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");
    EXPECT_EQ(Win1252ToUnicode<wchar_t>(full.code, sizeof full.code), L"12345678901234");
    EXPECT_EQ(std::string(full.manufacturer), "N");
    EXPECT_EQ(full.colours[0], 255u);
    // A stored count of 1000 is held to the record's ten colours.
    EXPECT_EQ(list.records[0].colourCount, 10u);
    // The second colour is the first hexadecimal value in the stored text '1,a,ff0000,b,00ff00'.
    EXPECT_EQ(list.records[0].colours[1], 0xff0000u);
    EXPECT_EQ(list.records[0].blended, 1u);

    EXPECT_EQ(Threads(db, "O'Brien").count, 1u);
    // The quotes in the second name must be treated as part of the name and match nothing. Without
    // a match the count is 0 but the array pointer is still set, so it has to be freed like any
    // other.
    for (const char* missing : {"", "x' OR '1'='1", "nobody"}) {
        const ThreadList none = Threads(db, missing);
        EXPECT_EQ(none.count, 0u);
        EXPECT_NE(none.records, nullptr);
    }
    const std::string longName(10000, 'q');
    EXPECT_EQ(Threads(db, longName.c_str()).count, 0u);
    // The user database was not opened, so its name matches no connection.
    EXPECT_EQ(Threads(db, "N", kColourDBUserName).count, 0u);
    EXPECT_EQ(Threads(db, "N", kColourDBSystemName).count, 2u);
}

TEST_F(ColourDBExTest, AFileThatIsNotSqliteIsNotRegisteredAndTheOtherStillServes)
{
    // A file of 4096 bytes that SQLite cannot recognise: opening it fails and adds no connection,
    // so the system file keeps serving.
    std::ofstream(user, std::ios::binary) << std::string(4096, 'x');
    CColourDBEx db;
    EXPECT_TRUE(db.OpenSystemDb());
    EXPECT_FALSE(db.OpenUserDb());
    EXPECT_EQ(db.DatabaseCount(), 1u);
    EXPECT_EQ(Threads(db, "N").count, 2u);
    // A read-only file without tables cannot get them.
    const std::string bare = folder.path("bare.sqlite");
    ColourDbCliFile(bare, "CREATE TABLE Other (x INTEGER);");
    std::filesystem::permissions(bare, std::filesystem::perms::owner_read, std::filesystem::perm_options::replace);
    // Root may write regardless of file permissions, so the check would prove nothing there.
    if (::geteuid() != 0) {
        EXPECT_FALSE(ColourDBs::OpenDb(&db, folder.wpath("bare.sqlite").c_str(), "Bare"));
    }
    // Columns of the wrong types read as what SQLite converts them to, without a crash.
    const std::string odd = folder.path("odd.sqlite");
    // SQLite reads the text 'x' as the integer 0, so the thread row with manufacturer 0 belongs to
    // 'N'. The colour count '-3' is negative and must come out as 0.
    ColourDbCliFile(odd, "CREATE TABLE Cdb_Manufacturers (ManufacturerID TEXT, ManufacturerName BLOB, "
                    "ManufacturerCollectionID TEXT);\nCREATE TABLE Cdb_ThreadData (ManufacturerID TEXT, SerialNumber "
                    "INTEGER, ThreadName BLOB, MaterialType TEXT, ThreadWeight TEXT, NumberColours TEXT, ColourID "
                    "TEXT, InsertionID TEXT, VariegationData INTEGER, DisplayOrder TEXT, UUID TEXT, SysUUID TEXT, "
                    "NeedleType TEXT);\nINSERT INTO Cdb_Manufacturers VALUES ('x', 'N', 'y');\n"
                    "INSERT INTO Cdb_ThreadData VALUES (0, 7, x'00ff', 'a', 'b', '-3', 'c', 'd', 5, 'e', 'u', '', '');");
    ASSERT_TRUE(ColourDBs::OpenDb(&db, folder.wpath("odd.sqlite").c_str(), "Odd"));
    const ThreadList odds = Threads(db, "N", "Odd");
    ASSERT_EQ(odds.count, 1u);
    EXPECT_EQ(odds.records[0].colourCount, 0u);
    // Freeing a null handle is accepted.
    ColourDBs::FreeColourDBs(nullptr);
}

TEST(ColourDBExHandles, ThePlainLayerOwnsItsHandleAndAnswersEmptyWithoutDatabases)
{
    ColourDBs::Handle db = ColourDBs::CreateColourDBs();
    QorTest::InstallSettings({});
    EXPECT_FALSE(ColourDBs::OpenSystemDb(db));
    EXPECT_FALSE(ColourDBs::OpenUserDb(db));
    char* none = ColourDBs::EnumerateManufacturers(db, nullptr);
    EXPECT_STREQ(none, "");
    ColourDBs::FreeManufacturers(none);
    // Starts from a pointer that is not valid, so the call has to overwrite it even when it finds
    // nothing. Otherwise FreeThreads below would be given the bad address.
    ColourData* threads = reinterpret_cast<ColourData*>(1);
    EXPECT_EQ(ColourDBs::EnumerateThreads(db, "N", &threads, nullptr), 0u);
    ColourDBs::FreeThreads(threads);
    ColourDBs::FreeColourDBs(db);
}
