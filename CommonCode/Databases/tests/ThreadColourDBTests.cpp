// The thread-colour database over real SQLite files in a scratch folder.
#include "Databases/DefaultUserThreads.h"
#include "Databases/Sqlite3Scope.h"
#include "Databases/ThreadColourDB.h"
#include "Databases/ThreadData.h"
#include "Databases/ThreadStockImport.h"
#include "Fundamentals/Json/JsonParser.h"
#include "Fundamentals/TextConversions.h"
#include "Fundamentals/tests/ResourceTestFolder.h"
#include "Qh4Values/ColourEffect.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/tests/CommandRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace QorSoftware;
using namespace QorSoftware::Data;
using ThreadDBTypes::ThreadStockInfo;

namespace {

// These are the two values of whichDb. Ids are counted separately in the two files, so an id names
// a range or thread only together with one of these. Range 1, for example, exists in both.
constexpr std::int32_t kUser = 1;
constexpr std::int32_t kSystem = 0;

// Builds a thread of one colour with length 1. The range argument goes into manufacturerName, and
// AddUserThread files the thread under the range of that name, creating it if need be.
Qh4::CEmbThread Thread(const std::string& range, const std::string& code, std::uint32_t colour,
                       const std::string& name = "Colour")
{
    Qh4::CEmbThread t;
    t.colours = {{colour, 1}};
    t.manufacturerName = range;
    t.serialNumber = code;
    t.nickName = name;
    return t;
}

// The default size of 1000 equals the column default of SpoolSize, so tests that care about sizes
// pass another one to tell their rows apart.
ThreadStockInfo Stock(float count, float size = 1000, const std::string& notes = {}, bool starred = false)
{
    ThreadStockInfo s;
    s.spoolCount = count;
    s.spoolSize = size;
    s.notes = notes;
    s.starred = starred;
    return s;
}

// What the sqlite3 command line prints for the file and the commands.
std::string Sqlite3Cli(const std::string& file, const std::string& command)
{
    // A separate process reads the file, so it sees only what the connection under test has
    // committed. Error text is merged into the output and makes a comparison fail visibly. The
    // path stands in single quotes and the command in double quotes, so neither may contain its
    // own kind of quote.
    return QorTest::RunCommand("sqlite3 '" + file + "' \"" + command + "\" 2>&1").output;
}

// A query without a row, or one that fails, gives a marker instead of an empty text, so a missing
// row is not mistaken for an empty column. QueryInt does the same with a number the tests don't
// store.
std::string QueryText(sqlite3* connection, const std::string& sql)
{
    Statement s(connection, sql);
    return s.Step() == SQLITE_ROW ? s.Text(0) : "<none>";
}

std::int64_t QueryInt(sqlite3* connection, const std::string& sql)
{
    Statement s(connection, sql);
    return s.Step() == SQLITE_ROW ? s.Int(0) : -12345;
}

// Writes a system database with one collection and two ranges of three threads each.
void MakeSystemDb(const std::string& path)
{
    {
        // The tables and the collection are made over a plain connection whose block ends before
        // CThreadColourDB attaches the same file. Collection 1 must exist first, as both ranges
        // below are added to it.
        Sqlite3Scope scope(path.c_str());
        ASSERT_TRUE(CreateSystemThreadTables(scope.Get()));
        ASSERT_TRUE(Execute(scope.Get(), "INSERT INTO Cdb_ManufacturerCollections VALUES (1, 'Test Makers')"));
    }
    // The user file lives in a throwaway folder, so filling the system file leaves no trace in the
    // user file of the test. The settings still point into that folder on return, so a caller must
    // install its own paths afterwards, as SetUp does through Use.
    QorTest::ScratchFolder scratch;
    QorTest::InstallSettings({{"UserThreadsDb", scratch.wpath("u.sqlite")},
                              {"SystemThreadsDb", makeWString(path)}});
    CThreadColourDB db;
    // An ASSERT in this helper ends the helper but not the calling test, which then goes on with a
    // half-filled system file. The open must be writable, since a read-only one attaches the
    // system file read-only.
    ASSERT_TRUE(db.TryOpen(false));
    for (const char* range : {"Robison-Anton Rayon 40", "Sulky Rayon 40"}) {
        const auto id = db.AddManufacturer(range, kSystem, 1);
        ASSERT_TRUE(id);
        for (int i = 0; i < 3; ++i) {
            // The three threads of a range get the codes 2520, 2521 and 2522 and the colours
            // 0x102030, 0x204060 and 0x306090. Their UUIDs start with three letters of the range,
            // such as "Rob-uuid-0" and "Sul-uuid-2", so the two ranges share codes but not UUIDs.
            auto t = Thread(range, std::to_string(2520 + i), 0x102030u * (i + 1));
            ASSERT_TRUE(db.AddSystemThread(*id, t, std::string(range).substr(0, 3) + "-uuid-" + std::to_string(i)));
        }
    }
}

struct ThreadDbTest : ::testing::Test {
    // The folder must be declared before the two paths, because their initializers call it and
    // members are initialized in order of declaration.
    QorTest::ScratchFolder folder;
    std::string user = folder.path("user.sqlite");
    std::string system = folder.path("system_cdb2.sqlite");

    void SetUp() override
    {
        // The import hook is global and runs when a writable database without user threads is
        // opened. It is removed before MakeSystemDb, which does such an open, and so that tests
        // start without seeded threads.
        SetDefaultUserThreadsImport(nullptr);
        MakeSystemDb(system);
        Use(user, system);
    }
    void TearDown() override { QorTest::InstallSettings({}); }
    void Use(const std::string& u, const std::string& s)
    {
        QorTest::InstallSettings({{"UserThreadsDb", makeWString(u)},
                                  {"SystemThreadsDb", makeWString(s)}});
    }
    // A failed open is reported, but the object is still returned, so the test continues with a
    // database whose calls then fail.
    std::unique_ptr<CThreadColourDB> Open(bool readOnly = false)
    {
        auto db = std::make_unique<CThreadColourDB>();
        EXPECT_TRUE(db->TryOpen(readOnly));
        return db;
    }
    // Looks the id up by name instead of assuming it. The name must be in the system file, as a
    // user range of the same name is passed over, and -1 means that there is none.
    static std::int32_t SystemRange(CThreadColourDB& db, const std::string& name)
    {
        for (const auto& m : db.EnumerateManufacturers())
            if (m.whichDb == kSystem && m.name == name)
                return m.id;
        return -1;
    }
};

} // namespace

TEST_F(ThreadDbTest, NewUserFileHasTheSchemaAndDefaultRows)
{
    auto db = Open();
    EXPECT_TRUE(db->IsOpen());
    EXPECT_FALSE(db->IsReadOnly());
    // SQLite keeps each CREATE text without the schema name and the trailing blank.
    const std::string expected =
        "CREATE TABLE IF NOT EXISTS 'Cdb_Manufacturers'    ('ManufacturerID' INTEGER PRIMARY KEY,     'ManufacturerName' TEXT,     "
        "'ManufacturerCollectionID' INTEGER NOT NULL);\n"
        "CREATE TABLE IF NOT EXISTS 'Cdb_ThreadData'     ('ManufacturerID' INTEGER NOT NULL, 'SerialNumber' TEXT,      'ThreadName' "
        "TEXT, 'MaterialType' INTEGER, 'ThreadWeight' INTEGER, 'NumberColours' INTEGER,      'ColourID' INTEGER, "
        "'InsertionID' INTEGER PRIMARY KEY NOT NULL,      'VariegationData' TEXT, 'DisplayOrder' INTEGER, 'UUID' TEXT "
        "NOT NULL, 'SysUUID' TEXT,      'NeedleType' INTEGER NOT NULL DEFAULT 0);\n"
        "CREATE TABLE IF NOT EXISTS 'Cdb_ThreadStock'     ('ID' INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL UNIQUE, 'UUID' TEXT NOT "
        "NULL UNIQUE,      'Starred' INTEGER DEFAULT 0, 'SpoolCount' FLOAT NOT NULL DEFAULT 0, 'SpoolSize' FLOAT NOT "
        "NULL DEFAULT 1000,      'SpoolUnit' INTEGER NOT NULL DEFAULT 0, 'Notes' TEXT);\n"
        "CREATE TABLE sqlite_sequence(name,seq);\n"
        "CREATE TABLE IF NOT EXISTS 'Cdb_MyThreadRanges' ('ID' INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,    'ManufacturerID' "
        "INTEGER NOT NULL, 'WhichDB' INTEGER NOT NULL,    'DisplayOrder' INTEGER NOT NULL DEFAULT 0);\n"
        "CREATE TABLE IF NOT EXISTS 'Cdb_ManufacturerCollections'   ('ManufacturerCollectionID' INTEGER NOT NULL UNIQUE,    "
        "'ManufacturerCollectionName' TEXT NOT NULL UNIQUE );\n";
    // The text must match to the blank, so a change in the CREATE statements has to be repeated
    // above. sqlite_sequence is SQLite's own table, made along with the first AUTOINCREMENT table,
    // which is why it follows Cdb_ThreadStock.
    EXPECT_EQ(Sqlite3Cli(user, ".schema"), expected);
    // The new user file starts with range 1 in collection 0. The 0 at the end of the first line
    // refers to the collection in the second.
    EXPECT_EQ(Sqlite3Cli(user, "SELECT * FROM Cdb_Manufacturers; SELECT * FROM Cdb_ManufacturerCollections;"),
              "1|My Threads|0\n0|My Thread Databases\n");

    const auto ranges = db->EnumerateManufacturers();
    // Two ranges come from the system file and one is the default range just created. Both files
    // feed one list, so whichDb is needed to tell them apart.
    ASSERT_EQ(ranges.size(), 3u); // the system ones first
    EXPECT_EQ(ranges[0].whichDb, kSystem);
    EXPECT_EQ(ranges[2].name, "My Threads");
    EXPECT_EQ(ranges[2].id, 1);
    EXPECT_EQ(ranges[2].whichDb, kUser);
    const auto collections = db->EnumerateManufacturerCollections();
    ASSERT_EQ(collections.size(), 2u);
    EXPECT_EQ(collections[0].name, "Test Makers");
    EXPECT_EQ(collections[1].name, "My Thread Databases");
    EXPECT_EQ(collections[1].whichDb, kUser);
    EXPECT_TRUE(db->UserThreadsAreEmpty());
}

TEST_F(ThreadDbTest, ReopeningKeepsRowsAndClearDbKeepsOnlyCollections)
{
    auto db = Open();
    ASSERT_TRUE(db->AddUserThread(Thread("Mine", "1", 0xFF), Stock(1)));
    EXPECT_FALSE(db->UserThreadsAreEmpty());
    ASSERT_TRUE(db->TryOpen(false)); // closes the first connection and opens again
    // The second open runs on a file that already has its tables and default rows. It must keep
    // the thread and must not insert the default collection again, so both counts stay at 1.
    EXPECT_EQ(Sqlite3Cli(user, "SELECT COUNT(*) FROM Cdb_ThreadData; SELECT COUNT(*) FROM Cdb_ManufacturerCollections;"),
              "1\n1\n");
    ASSERT_TRUE(db->ClearDB());
    EXPECT_EQ(Sqlite3Cli(user, "SELECT COUNT(*) FROM Cdb_Manufacturers; SELECT COUNT(*) FROM Cdb_ThreadData; "
                               "SELECT COUNT(*) FROM Cdb_ThreadStock; SELECT COUNT(*) FROM Cdb_ManufacturerCollections;"),
              "0\n0\n0\n1\n");
    // ClearDB also removes the default range. The next open puts it back under id 1, which other
    // tests rely on when they pass 1 for My Threads.
    ASSERT_TRUE(db->TryOpen(false));
    EXPECT_EQ(Sqlite3Cli(user, "SELECT * FROM Cdb_Manufacturers;"), "1|My Threads|0\n");
}

TEST_F(ThreadDbTest, ReadOnlyAttachesTheSystemFileReadOnlyAndRefusesChanges)
{
    auto db = Open(true);
    EXPECT_TRUE(db->IsReadOnly());
    // sqlite3_db_readonly gives 1 for read-only, 0 for writable and -1 when no database has that
    // name. The 0 expected elsewhere therefore also proves that SysDB is attached.
    EXPECT_EQ(sqlite3_db_readonly(db->GetSqlite3DB(), "SysDB"), 1);
    EXPECT_EQ(sqlite3_db_readonly(db->GetSqlite3DB(), "main"), 0); // the user file is opened as always
    // PRAGMA database_list names the attached system file.
    Statement list(db->GetSqlite3DB(), "PRAGMA database_list");
    std::vector<std::string> names, files;
    while (list.Step() == SQLITE_ROW) {
        names.push_back(list.Text(1));
        files.push_back(list.Text(2));
    }
    // This must be an ASSERT: the next line reads files[1], which exists only if two databases are
    // listed.
    ASSERT_EQ(names, (std::vector<std::string>{"main", "SysDB"}));
    EXPECT_EQ(files[1], system);

    // The user file itself is writable here, as shown above, so these refusals come from the class
    // and its read-only state, not from SQLite. That holds for the transaction calls too.
    EXPECT_FALSE(db->BeginTransaction());
    EXPECT_FALSE(db->CommitTransaction());
    EXPECT_FALSE(db->RollbackTransaction());
    EXPECT_FALSE(db->ClearDB());
    EXPECT_FALSE(db->AddUserThread(Thread("Mine", "1", 0xFF), Stock(1)));
    EXPECT_FALSE(db->AddUserManufacturer("New"));
    EXPECT_FALSE(db->AddMyThreadRange(1, kUser));
    EXPECT_FALSE(db->DeleteThreads({1}, kSystem));
    std::string serial = "2520";
    // This call changes the passed string, not the file, so it succeeds where the writes above are
    // refused. The code is free in range 1 of the user file and comes back as it was.
    EXPECT_TRUE(db->MakeSerialNumberUnique(serial, 1));
    EXPECT_EQ(serial, "2520");
    // Reads work.
    EXPECT_EQ(db->EnumerateThreads(SystemRange(*db, "Sulky Rayon 40"), kSystem).size(), 3u);
    EXPECT_EQ(Sqlite3Cli(user, "SELECT * FROM Cdb_Manufacturers;"), "1|My Threads|0\n");

    // The read-only connection is still open at this point, so the two modes must be able to hold
    // the same pair of files side by side.
    auto writable = Open(false);
    EXPECT_EQ(sqlite3_db_readonly(writable->GetSqlite3DB(), "SysDB"), 0);
}

TEST_F(ThreadDbTest, SystemPathsWithQuotesPercentHashAndBlanksAttach)
{
    // A quote would end an SQL string literal early. In an SQLite URI, a percent sign starts an
    // escape, a hash starts the fragment and a question mark starts the parameters, so "q?x=1"
    // would lose its tail. The last name has a letter beyond ASCII.
    for (const char* name : {"it's", "100% sure", "a#b", "with space", "q?x=1", "caf\xC3\xA9"}) {
        const std::string dir = folder.path(name);
        std::filesystem::create_directories(dir);
        const std::string path = dir + "/system_cdb2.sqlite";
        MakeSystemDb(path);
        // MakeSystemDb has just installed its own scratch paths, so the settings must be made
        // again before opening. The user file is shared by all the rounds.
        Use(user, path);
        for (bool readOnly : {true, false}) {
            CThreadColourDB db;
            ASSERT_TRUE(db.TryOpen(readOnly));
            EXPECT_EQ(sqlite3_db_readonly(db.GetSqlite3DB(), "SysDB"), readOnly ? 1 : 0) << name;
            // Two system ranges plus My Threads. Were the system file not attached under its real
            // path, only the user's one range would be listed.
            EXPECT_EQ(db.EnumerateManufacturers().size(), 3u) << name << readOnly;
        }
    }
}

TEST_F(ThreadDbTest, OpensWithoutSystemDatabaseAndWithDamagedUserFile)
{
    // The folder "missing" does not exist, so there is no system file to attach. That does not
    // fail the open: the user's data stays usable, and queries on the system side give empty
    // results.
    Use(user, folder.path("missing/none.sqlite"));
    {
        CThreadColourDB db;
        ASSERT_TRUE(db.TryOpen(true));
        EXPECT_EQ(db.EnumerateManufacturers().size(), 1u); // the user's range only
        EXPECT_TRUE(db.EnumerateThreads(1, kSystem).empty());
    }
    // SQLite reads the file header when the first statement runs, not at open. That is why a file
    // of 4096 letters can be opened and shows its damage later.
    const std::string garbage = folder.write("garbage.sqlite", std::string(4096, 'x'));
    Use(garbage, system);
    CThreadColourDB db;
    EXPECT_TRUE(db.TryOpen(false)); // the file opens; every statement on it fails
    // No user range can come from the damaged file, while those of the system file may still be
    // listed. The loop accepts an empty list as well.
    for (const auto& range : db.EnumerateManufacturers())
        EXPECT_EQ(range.whichDb, kSystem);
    // An unreadable thread table counts as empty, so a true result here does not prove that the
    // file could be read.
    EXPECT_TRUE(db.UserThreadsAreEmpty());
    EXPECT_FALSE(db.AddUserThread(Thread("Mine", "1", 0xFF), Stock(1)));
    EXPECT_FALSE(db.GetThread(1, kUser));

    QorTest::InstallSettings({});
    // With no paths installed there is no user file to open. This case, unlike a missing system
    // file or a damaged user file, makes TryOpen return false.
    CThreadColourDB noPaths;
    EXPECT_FALSE(noPaths.TryOpen(false));
    EXPECT_FALSE(noPaths.IsOpen());
}

TEST_F(ThreadDbTest, BrokenTablesAndOversizedColourCountsReadSafely)
{
    {
        // The table is made with two columns before the class first sees the file. CREATE TABLE IF
        // NOT EXISTS then leaves it as it is, so statements that name the other columns fail and
        // must end in empty or false results.
        Sqlite3Scope scope(user.c_str());
        ASSERT_TRUE(Execute(scope.Get(), "CREATE TABLE Cdb_ThreadData (ManufacturerID INTEGER, SerialNumber TEXT)"));
    }
    auto db = Open();
    EXPECT_TRUE(db->EnumerateThreads(1, kUser).empty());
    EXPECT_FALSE(db->AddUserThread(Thread("Mine", "1", 0xFF), Stock(1)));
    EXPECT_TRUE(db->EnumerateUserThreadsInfo(1).empty());

    // A system row with NULL texts, a text colour and a huge colour count.
    ASSERT_TRUE(Execute(db->GetSqlite3DB(),
                        "INSERT INTO SysDB.Cdb_ThreadData (ManufacturerID, SerialNumber, ThreadName, MaterialType, "
                        "ThreadWeight, NumberColours, ColourID, VariegationData, DisplayOrder, UUID, NeedleType) VALUES "
                        "(1, NULL, NULL, 'rayon', 99, 500, 'red', ?, 9, 'u', 2)",
                        {std::string("1") + std::string(4000, ',') + ",ff,1,ee,2,dd,3,cc,4,bb,5,aa,6,99,7,88,8,77,9,66,"
                                                                      "10,55,11,44,12"}));
    // Range 1 of the system file has its three threads from MakeSystemDb, and the odd row makes
    // four. Its DisplayOrder of 9 is meant to sort it last, which is what back() relies on.
    const auto threads = db->EnumerateThreads(1, kSystem);
    ASSERT_EQ(threads.size(), 4u);
    const auto& odd = threads.back().thread;
    // The row claims 500 colours, and its text holds thousands of empty fields. The count must be
    // capped at kMaxThreadColours, so neither number can make the list longer.
    EXPECT_EQ(odd.colours.size(), kMaxThreadColours);
    EXPECT_EQ(odd.serialNumber, "");
    EXPECT_EQ(odd.nickName, "");
    // Weight index 99 lies outside the table and falls back to 40. NeedleType 2 is the cutwork
    // kind, but the code is NULL and gives no needle number, so no effect is made.
    EXPECT_EQ(odd.threadWeight, 40);
    EXPECT_EQ(odd.colourEffect, nullptr);
}

TEST_F(ThreadDbTest, ThreadsRoundTripWithVariegationEffectsAndWeights)
{
    auto db = Open();
    Qh4::CEmbThread variegated = Thread("Mine", "V1", 0x0000FF, "Sunset");
    variegated.colours = {{0x0000FF, 1}, {0x00FF00, 2}};
    variegated.materialType = Qh4::MaterialType::Poly;
    variegated.threadWeight = 100;
    const auto vid = db->AddUserThread(variegated, Stock(1));
    ASSERT_TRUE(vid);
    // The first colour goes to ColourID in decimal, 0x0000FF being 255. VariegationData starts
    // with the blend and the first length, "0,1", followed by a hex colour and a length for the
    // second, "ff00,2". ThreadWeight holds a table index, here 8, not the weight.
    EXPECT_EQ(QueryText(db->GetSqlite3DB(), "SELECT ColourID || '|' || NumberColours || '|' || VariegationData || '|' || "
                                            "ThreadWeight FROM Cdb_ThreadData WHERE InsertionID=" + std::to_string(*vid)),
              "255|2|0,1,ff00,2|8");
    auto back = db->GetThread(*vid, kUser);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->thread.colours, variegated.colours);
    EXPECT_EQ(back->thread.blend, 0);
    EXPECT_EQ(back->thread.manufacturerName, "Mine");
    EXPECT_EQ(back->thread.serialNumber, "V1");
    EXPECT_EQ(back->thread.nickName, "Sunset");
    EXPECT_EQ(back->thread.materialType, Qh4::MaterialType::Poly);
    // The weight 100 is not in the table. It was stored as index 8, which stands for 80, so a
    // weight can change on its way through the database.
    EXPECT_EQ(back->thread.threadWeight, 80);
    EXPECT_EQ(back->uuid.size(), 32u);
    EXPECT_EQ(back->sysUuid, "");

    Qh4::CEmbThread ten = Thread("Mine", "T", 1);
    ten.blend = 1;
    // Adds nine colours to the one from Thread, which makes ten, the longest list accepted. The
    // lengths 1 to 9 and the distinct colours show up a pair that is lost or swapped.
    for (std::uint32_t i = 1; i < 10; ++i)
        ten.colours.push_back({0x10000 * i, i});
    const auto tid = db->AddUserThread(ten, Stock(1));
    ASSERT_TRUE(tid);
    EXPECT_EQ(db->GetThread(*tid, kUser)->thread.colours, ten.colours);
    EXPECT_EQ(db->GetThread(*tid, kUser)->thread.blend, 1);
    // One colour too many and no colour at all are both refused, by adding as well as by editing.
    // The accepted range is therefore 1 to 10 colours.
    Qh4::CEmbThread eleven = ten, none = ten;
    eleven.colours.push_back({5, 5});
    none.colours.clear();
    EXPECT_FALSE(db->AddUserThread(eleven, Stock(1)));
    EXPECT_FALSE(db->AddUserThread(none, Stock(1)));
    EXPECT_FALSE(db->EditUserThread(*tid, eleven));
    EXPECT_FALSE(db->EditUserThread(*tid, none));

    Qh4::CEmbThread cutwork = Thread("Needles", "3", 0xFF);
    auto needle = std::make_shared<Qh4::CE_CutworkNeedle>();
    // The number must agree with the code "3" given above, because reading takes the needle number
    // from the code. The NeedleType column stores just the kind of needle.
    needle->needleType = 3;
    cutwork.colourEffect = needle;
    Qh4::CEmbThread felting = Thread("Needles", "F", 0x445566);
    felting.colourEffect = std::make_shared<Qh4::CE_FeltingNeedle>();
    const auto cid = db->AddUserThread(cutwork, Stock(1));
    const auto fid = db->AddUserThread(felting, Stock(1));
    ASSERT_TRUE(cid && fid);
    const auto c = db->GetThread(*cid, kUser), f = db->GetThread(*fid, kUser);
    ASSERT_TRUE(dynamic_cast<const Qh4::CE_CutworkNeedle*>(c->thread.colourEffect.get()));
    EXPECT_EQ(dynamic_cast<const Qh4::CE_CutworkNeedle*>(c->thread.colourEffect.get())->needleType, 3);
    ASSERT_TRUE(dynamic_cast<const Qh4::CE_FeltingNeedle*>(f->thread.colourEffect.get()));
    // The test sets no colour on the felting effect. On reading, it is filled from the colour of
    // the thread, 0x445566.
    EXPECT_EQ(dynamic_cast<const Qh4::CE_FeltingNeedle*>(f->thread.colourEffect.get())->colour, 0x445566u);
    // A cutwork thread whose code is no needle number reads without effect.
    Qh4::CEmbThread renamed = cutwork;
    renamed.serialNumber = "5";
    ASSERT_TRUE(db->EditUserThread(*cid, renamed));
    // The column still says 2, the cutwork kind, although the thread now reads without an effect.
    // The stored kind alone is not enough: the code must also be a known needle number, and "5" is
    // not.
    EXPECT_EQ(QueryInt(db->GetSqlite3DB(), "SELECT NeedleType FROM Cdb_ThreadData WHERE InsertionID=" + std::to_string(*cid)), 2);
    EXPECT_EQ(db->GetThread(*cid, kUser)->thread.colourEffect, nullptr);

    // Stored weight indexes outside the table read as 40.
    for (const char* index : {"9", "-1", "5"}) {
        // The UPDATE has no WHERE, so it changes each thread in the table, the one read below
        // among them. Index 8 was read as 80 above, while 9, one further, already falls back to
        // 40.
        ASSERT_TRUE(Execute(db->GetSqlite3DB(), std::string("UPDATE Cdb_ThreadData SET ThreadWeight=") + index));
        EXPECT_EQ(db->GetThread(*vid, kUser)->thread.threadWeight, 40) << index;
    }
}

TEST_F(ThreadDbTest, AddingCreatesTheRangeAndPutsTheThreadLast)
{
    auto db = Open();
    const auto first = db->AddUserThread(Thread("Fresh Range", "1", 1), Stock(1));
    ASSERT_TRUE(first);
    const auto fresh = db->EnumerateManufacturers().back();
    EXPECT_EQ(fresh.name, "Fresh Range");
    EXPECT_EQ(fresh.collectionId, 0);
    // Numbering starts at 1 in an empty table, so the 41 set next lets the test tell a
    // highest-plus-one rule from a count of rows.
    EXPECT_EQ(QueryInt(db->GetSqlite3DB(), "SELECT DisplayOrder FROM Cdb_ThreadData"), 1);
    ASSERT_TRUE(Execute(db->GetSqlite3DB(), "UPDATE Cdb_ThreadData SET DisplayOrder=41"));
    // The range argument wins over the name in the thread: "Other" is ignored and the thread lands
    // in My Threads. Its order becomes 41 + 1 = 42 though the first thread is in another range, so
    // the order runs over the whole table.
    const auto second = db->AddUserThread(Thread("Other", "2", 2), "My Threads", Stock(1));
    ASSERT_TRUE(second);
    EXPECT_EQ(QueryInt(db->GetSqlite3DB(), "SELECT DisplayOrder FROM Cdb_ThreadData WHERE InsertionID=" +
                                               std::to_string(*second)),
              42);
    EXPECT_EQ(db->GetThread(*second, kUser)->thread.manufacturerName, "My Threads");
    EXPECT_EQ(db->EnumerateThreads(1, kUser).size(), 1u);
}

TEST_F(ThreadDbTest, CopiesOfSystemThreadsShareStockUntilEdited)
{
    auto db = Open();
    const std::int32_t ra = SystemRange(*db, "Robison-Anton Rayon 40");
    // The first thread of the range has the code 2520 and the UUID "Rob-uuid-0". The copies made
    // from it remember that UUID in sysUuid, and their stock is stored under it.
    const auto source = db->EnumerateThreads(ra, kSystem).front();
    const auto a = db->AddUserThreadFromThread(source.id, kSystem, "My Threads", Stock(3), false);
    const auto b = db->AddUserThreadFromThread(source.id, kSystem, "My Threads", Stock(9), false);
    ASSERT_TRUE(a && b);
    const auto ta = db->GetThread(*a, kUser), tb = db->GetThread(*b, kUser);
    EXPECT_EQ(ta->sysUuid, source.uuid);
    EXPECT_NE(ta->uuid, source.uuid);
    EXPECT_NE(ta->uuid, tb->uuid);
    EXPECT_EQ(ta->thread.serialNumber, "RaRa5-2520");
    EXPECT_EQ(ta->thread.manufacturerName, "My Threads");
    // Both copies use one stock row, keyed by the UUID of the system thread. The first copy
    // created it with 3 spools, and the 9 given with the second was dropped because the row was
    // already there.
    EXPECT_EQ(Sqlite3Cli(user, "SELECT UUID, SpoolCount FROM Cdb_ThreadStock;"), source.uuid + "|3.0\n");

    // A copy of the copy keeps the one prefix and the system origin.
    const auto c = db->AddUserThreadFromThread(*a, kUser, "Mine", Stock(1), false);
    ASSERT_TRUE(c);
    EXPECT_EQ(db->GetThread(*c, kUser)->thread.serialNumber, "RaRa5-2520");
    EXPECT_EQ(db->GetThread(*c, kUser)->sysUuid, source.uuid);

    auto info = db->EnumerateUserThreadsInfo(1);
    ASSERT_EQ(info.size(), 2u);
    EXPECT_EQ(info[0].stockInfo.spoolCount, 3.f);
    EXPECT_EQ(info[1].stockInfo.spoolCount, 3.f);
    // The stock is written through b and read back through a, which proves that both reach the
    // same row.
    ASSERT_TRUE(db->SetStockForUserThread(*b, Stock(5, 500, "shared", true)));
    EXPECT_EQ(db->GetStockForUserThread(*a)->spoolCount, 5.f);

    // Editing cuts the thread loose from its system origin even when nothing in it has changed. It
    // takes the current stock values along under its own UUID, so the next write, to 1 spool, no
    // longer reaches b, which stays at 5.
    ASSERT_TRUE(db->EditUserThread(*a, ta->thread));
    EXPECT_EQ(db->GetThread(*a, kUser)->sysUuid, "");
    EXPECT_EQ(*db->GetStockForUserThread(*a), Stock(5, 500, "shared", true));
    ASSERT_TRUE(db->SetStockForUserThread(*a, Stock(1)));
    EXPECT_EQ(db->GetStockForUserThread(*a)->spoolCount, 1.f);
    EXPECT_EQ(db->GetStockForUserThread(*b)->spoolCount, 5.f);

    // Keeping the identity: the source's UUID twice, the code as it was, no stock row.
    const auto user0 = db->AddUserThread(Thread("Mine", "77", 7), Stock(1));
    // The last argument keeps the identity. It is true only here, while the other copies get a new
    // UUID and a prefixed code.
    const auto kept = db->AddUserThreadFromThread(*user0, kUser, "Kept", Stock(2), true);
    ASSERT_TRUE(kept);
    const auto tk = db->GetThread(*kept, kUser), t0 = db->GetThread(*user0, kUser);
    EXPECT_EQ(tk->uuid, t0->uuid);
    EXPECT_EQ(tk->sysUuid, t0->uuid);
    EXPECT_EQ(tk->thread.serialNumber, "77");
    // A copy of the user's own thread is keyed by its own UUID.
    const auto own = db->AddUserThreadFromThread(*user0, kUser, "Mine", Stock(4), false);
    ASSERT_TRUE(own);
    EXPECT_EQ(db->GetThread(*own, kUser)->thread.serialNumber, "Mine?-77");
    // The copy has the 4 spools given with it and not the 1 of its source, since stock is shared
    // only by copies that go back to a system thread.
    EXPECT_EQ(db->GetStockForUserThread(*own)->spoolCount, 4.f);
}

TEST_F(ThreadDbTest, CodesOfRangesWithPunctuationOrLettersBeyondAsciiGetOnePrefix)
{
    auto db = Open();
    const auto coats = db->AddUserThread(Thread("Coats & Clark", "123", 1), Stock(1));
    const auto copy = db->AddUserThreadFromThread(*coats, kUser, "Coats & Clark", Stock(1), false);
    ASSERT_TRUE(copy);
    // The prefix takes two letters from each word and keeps the "&" as a word of its own: Co, &,
    // Cl. The name ends in no weight, so no digit follows.
    EXPECT_EQ(db->GetThread(*copy, kUser)->thread.serialNumber, "Co&Cl-123");
    // The prefix contains punctuation, and it must still be recognised as one when the copy is
    // copied. Otherwise the code would grow with each copy.
    const auto again = db->AddUserThreadFromThread(*copy, kUser, "Coats & Clark", Stock(1), false);
    EXPECT_EQ(db->GetThread(*again, kUser)->thread.serialNumber, "Co&Cl-123");
    EXPECT_EQ(db->GenerateAbbreviatedThreadSerialNumber(*again, kUser), "Co&Cl-123");

    const auto garn = db->AddUserThread(Thread("G\xC3\xBCtig Garn 40", "9", 1), Stock(1));
    // The letter after G takes two bytes, so two characters are three bytes here. Cutting after
    // two bytes would leave half a letter in the code. The 5 at the end stands for the weight 40
    // in the name.
    EXPECT_EQ(db->GenerateAbbreviatedThreadSerialNumber(*garn, kUser), "G\xC3\xBCGa5-9");
    // The copy goes to "Mine", but the prefix is built from the range of the source, so the code
    // tells where the thread came from.
    const auto gcopy = db->AddUserThreadFromThread(*garn, kUser, "Mine", Stock(1), false);
    EXPECT_EQ(db->GetThread(*gcopy, kUser)->thread.serialNumber, "G\xC3\xBCGa5-9");
    EXPECT_EQ(db->GenerateAbbreviatedThreadSerialNumber(12345, kUser), "");
}

TEST_F(ThreadDbTest, SerialNumbersAreMadeUniqueOnCharacterBoundaries)
{
    auto db = Open();
    // The ASSERT inside the lambda leaves just the lambda. A failed insert is reported, but the
    // test goes on, and the expectations that follow may then fail as well.
    auto add = [&](const std::string& code) { ASSERT_TRUE(db->AddUserThread(Thread("My Threads", code, 1), Stock(1))); };
    std::string free = "FREE";
    EXPECT_TRUE(db->MakeSerialNumberUnique(free, 1));
    EXPECT_EQ(free, "FREE");

    add("KLMNOPQRSTUVW");
    std::string serial = "KLMNOPQRSTUVW";
    EXPECT_TRUE(db->MakeSerialNumberUnique(serial, 1));
    // The suffix replaces the end of the code instead of lengthening it: 13 characters become 11
    // plus "_1". Once _1 to _9 are taken, "_10" needs one more place, so the base shrinks to 10
    // characters and the length is still 13.
    EXPECT_EQ(serial, "KLMNOPQRSTU_1");
    for (int n = 1; n <= 9; ++n)
        add("KLMNOPQRSTU_" + std::to_string(n));
    serial = "KLMNOPQRSTUVW";
    EXPECT_TRUE(db->MakeSerialNumberUnique(serial, 1));
    EXPECT_EQ(serial, "KLMNOPQRST_10");
    std::string elsewhere = "KLMNOPQRSTUVW";
    // Codes need to be unique within one range, so the same code is free in range 99, which has no
    // threads.
    EXPECT_TRUE(db->MakeSerialNumberUnique(elsewhere, 99)); // another range
    EXPECT_EQ(elsewhere, "KLMNOPQRSTUVW");

    // Six two-byte letters: the base stops before the byte that would split one.
    const std::string wide = "\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84";
    add(wide);
    serial = wide;
    EXPECT_TRUE(db->MakeSerialNumberUnique(serial, 1));
    // An 11-byte base, as in the first case, would cut the sixth letter in half. The base is
    // therefore five letters, or 10 bytes, and the result has 12 bytes.
    EXPECT_EQ(serial, "\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84_1");

    add("A");
    for (int n = 1; n <= 99; ++n)
        add("A_" + std::to_string(n));
    // With the code itself and the suffixes 1 to 99 taken, the search gives up. It must leave the
    // string as it was, so the caller does not end up with a code that is in use.
    serial = "A";
    EXPECT_FALSE(db->MakeSerialNumberUnique(serial, 1));
    EXPECT_EQ(serial, "A");
}

TEST_F(ThreadDbTest, DeletingThreadsKeepsTheirStock)
{
    auto db = Open();
    const auto a = db->AddUserThread(Thread("Mine", "1", 1), Stock(1));
    const auto b = db->AddUserThread(Thread("Mine", "2", 2), Stock(2));
    const auto c = db->AddUserThread(Thread("Mine", "3", 3), Stock(3));
    // An empty set is reported as a failure, not as a deletion of nothing.
    EXPECT_FALSE(db->DeleteThreads({}, kUser));
    ASSERT_TRUE(db->DeleteThreads({*a, *c}, kUser));
    ASSERT_EQ(db->EnumerateThreads(db->EnumerateManufacturers().back().id, kUser).size(), 1u);
    ASSERT_TRUE(db->DeleteUserThread(*b));
    // The three stock rows outlive their threads. Stock is keyed by UUID and may be shared by
    // several threads, so deleting one thread must not take it away.
    EXPECT_EQ(Sqlite3Cli(user, "SELECT COUNT(*) FROM Cdb_ThreadData; SELECT COUNT(*) FROM Cdb_ThreadStock;"), "0\n3\n");
    const std::int32_t sulky = SystemRange(*db, "Sulky Rayon 40");
    const auto system = db->EnumerateThreads(sulky, kSystem);
    // System threads can be deleted too, as long as the database was opened writable. The first
    // one has the code 2520, which the last line looks for in vain.
    ASSERT_TRUE(db->DeleteThreads({system[0].id}, kSystem));
    EXPECT_EQ(db->EnumerateThreads(sulky, kSystem).size(), 2u);
    EXPECT_EQ(db->FindThreadBySerialNumber("2521", sulky, kSystem)->thread.serialNumber, "2521");
    EXPECT_FALSE(db->FindThreadBySerialNumber("2520", sulky, kSystem));
}

TEST_F(ThreadDbTest, RangesAreAddedRenamedAndDeletedWithUniqueNames)
{
    auto db = Open();
    // Names are unique over both files. This one exists only in the system file and still blocks a
    // user range, and the rename to "Extra" further down is refused for the same reason.
    EXPECT_FALSE(db->AddUserManufacturer("Sulky Rayon 40"));
    EXPECT_FALSE(db->AddUserManufacturer("My Threads"));
    const auto mine = db->AddManufacturer("Mine", kUser, 7);
    ASSERT_TRUE(mine);
    // The range was added with collection 7 but is stored in 0, the collection of the user file.
    // The number given is used for system ranges, as the "Extra" range shows.
    EXPECT_EQ(db->FindManufacturer(*mine, kUser)->collectionId, 0);
    EXPECT_EQ(db->FindManufacturer(*mine, kUser)->whichDb, kUser);
    EXPECT_FALSE(db->FindManufacturer(999, kUser));
    const auto sys = db->AddManufacturer("Extra", kSystem, 1);
    ASSERT_TRUE(sys);
    EXPECT_EQ(db->FindManufacturer(*sys, kSystem)->collectionId, 1);
    EXPECT_FALSE(db->RenameUserManufacturer(*mine, "Extra"));
    EXPECT_TRUE(db->RenameUserManufacturer(*mine, "Renamed"));
    ASSERT_TRUE(db->AddUserThread(Thread("Renamed", "1", 1), Stock(1)));
    EXPECT_EQ(db->EnumerateThreads(*mine, kUser).front().thread.manufacturerName, "Renamed");
    EXPECT_TRUE(db->RenameUserManufacturer(999, "Nobody")); // changes nothing and succeeds

    // The default range with id 1 cannot be deleted. The unknown id 999 also fails here, although
    // renaming it succeeds.
    EXPECT_FALSE(db->DeleteUserManufacturer(1));
    EXPECT_FALSE(db->DeleteUserManufacturer(999));
    ASSERT_TRUE(db->BeginTransaction());
    EXPECT_FALSE(db->DeleteUserManufacturer(*mine)); // its batch cannot open its own transaction
    // SQLite does not nest BEGIN, so the outer transaction must end before the deletion can be
    // tried again. The range must have survived the failed attempt.
    ASSERT_TRUE(db->RollbackTransaction());
    EXPECT_TRUE(db->FindManufacturer(*mine, kUser));
    ASSERT_TRUE(db->DeleteUserManufacturer(*mine));
    EXPECT_FALSE(db->FindManufacturer(*mine, kUser));
    // Deleting a range takes its threads along, so none are left behind pointing to an id that no
    // longer exists.
    EXPECT_TRUE(db->EnumerateThreads(*mine, kUser).empty());
}

TEST_F(ThreadDbTest, AFailedBatchIsRolledBackAndLaterWritesStay)
{
    auto db = Open();
    const auto mine = db->AddUserManufacturer("Mine");
    ASSERT_TRUE(db->AddUserThread(Thread("Mine", "1", 1), Stock(1)));
    const auto a = db->AddUserThread(Thread("Mine", "2", 2), Stock(1));
    // The trigger lets the threads of the range be deleted and then stops the deletion of the
    // range itself. The batch thus fails halfway, which is the case where a missing rollback would
    // lose the threads.
    ASSERT_TRUE(Execute(db->GetSqlite3DB(), "CREATE TRIGGER NoRangeDelete BEFORE DELETE ON Cdb_Manufacturers BEGIN "
                                            "SELECT RAISE(ABORT, 'kept'); END"));
    EXPECT_FALSE(db->DeleteUserManufacturer(*mine));
    EXPECT_EQ(db->EnumerateThreads(*mine, kUser).size(), 2u); // the thread delete was rolled back

    // This trigger blocks a new order for one thread only, so other rows of the same move can be
    // changed before it fires. The listing taken before the move must come out the same
    // afterwards.
    ASSERT_TRUE(Execute(db->GetSqlite3DB(), "CREATE TRIGGER NoMove BEFORE UPDATE OF DisplayOrder ON Cdb_ThreadData "
                                            "WHEN OLD.InsertionID=" + std::to_string(*a) + " BEGIN SELECT RAISE(ABORT, 'x'); END"));
    const std::string before = Sqlite3Cli(user, "SELECT InsertionID, DisplayOrder FROM Cdb_ThreadData;");
    EXPECT_FALSE(db->MoveUserThreadsTo({*a}, db->EnumerateThreads(*mine, kUser).front().id));
    EXPECT_EQ(Sqlite3Cli(user, "SELECT InsertionID, DisplayOrder FROM Cdb_ThreadData;"), before);

    // No transaction was left open: this write survives closing.
    ASSERT_TRUE(db->AddUserManufacturer("After"));
    // Closing a connection rolls back an open transaction. Had a failed batch left one open, the
    // range "After" would vanish here and the count would be 0.
    db.reset();
    EXPECT_EQ(Sqlite3Cli(user, "SELECT COUNT(*) FROM Cdb_Manufacturers WHERE ManufacturerName='After';"), "1\n");
}

TEST_F(ThreadDbTest, ChosenRangesKeepTheUsersOrder)
{
    auto db = Open();
    const std::int32_t ra = SystemRange(*db, "Robison-Anton Rayon 40"), su = SystemRange(*db, "Sulky Rayon 40");
    const auto first = db->AddMyThreadRange(1, kUser);
    ASSERT_TRUE(first);
    // Choosing a range twice returns the id of the existing row and adds no second one, so the
    // listing below has three rows for four calls.
    EXPECT_EQ(db->AddMyThreadRange(1, kUser), first);
    ASSERT_TRUE(db->AddMyThreadRange(ra, kSystem));
    ASSERT_TRUE(db->AddMyThreadRange(su, kSystem));
    EXPECT_EQ(Sqlite3Cli(user, "SELECT ManufacturerID, WhichDB, DisplayOrder FROM Cdb_MyThreadRanges;"),
              "1|1|1\n" + std::to_string(ra) + "|0|2\n" + std::to_string(su) + "|0|3\n");
    // Joins the list into one text such as "My Threads/1/1;", which is the name, whichDb and the
    // display order. One comparison then covers both the sequence and the numbers.
    auto names = [&](bool systemFirst) {
        std::string out;
        for (const auto& r : db->EnumerateMyThreadRanges(systemFirst))
            out += r.name + "/" + std::to_string(r.whichDb) + "/" + std::to_string(r.displayOrder) + ";";
        return out;
    };
    EXPECT_EQ(names(false), "My Threads/1/1;Robison-Anton Rayon 40/0/2;Sulky Rayon 40/0/3;");
    // The flag changes the order of listing, not the stored numbers: the user's range keeps its 1
    // but comes after the system ranges. Within the two groups the order stays as it was.
    EXPECT_EQ(names(true), "Robison-Anton Rayon 40/0/2;Sulky Rayon 40/0/3;My Threads/1/1;");

    // A step of -1 goes towards the front and 1 towards the end. The first range cannot go up, the
    // last cannot go down, and a range that was not chosen cannot move at all.
    EXPECT_FALSE(db->MoveMyThreadRange(1, kUser, -1));
    EXPECT_FALSE(db->MoveMyThreadRange(su, kSystem, 1));
    EXPECT_FALSE(db->MoveMyThreadRange(999, kSystem, 1));
    // The move swaps the numbers of two neighbours, so the numbers in use stay 1, 2 and 3.
    ASSERT_TRUE(db->MoveMyThreadRange(1, kUser, 1));
    EXPECT_EQ(names(false), "Robison-Anton Rayon 40/0/1;My Threads/1/2;Sulky Rayon 40/0/3;");

    EXPECT_FALSE(db->DeleteMyThreadRange(999, kUser));
    ASSERT_TRUE(db->DeleteMyThreadRange(ra, kSystem));
    // Deleting leaves a gap at the front: the rest keep 2 and 3 and are not renumbered.
    EXPECT_EQ(names(false), "My Threads/1/2;Sulky Rayon 40/0/3;");
    // A chosen range whose range is gone is not listed.
    const auto gone = db->AddUserManufacturer("Gone");
    ASSERT_TRUE(db->AddMyThreadRange(*gone, kUser));
    // The chosen row refers to its range by id and whichDb. Once that range is deleted there is no
    // name to show, so the listing must look as it did before it was added.
    ASSERT_TRUE(db->DeleteUserManufacturer(*gone));
    EXPECT_EQ(names(false), "My Threads/1/2;Sulky Rayon 40/0/3;");
}

TEST_F(ThreadDbTest, StockIsListedReadAndWrittenByStockKey)
{
    auto db = Open();
    const auto a = db->AddUserThread(Thread("My Threads", "1", 1), Stock(2, 500, "note", true));
    const auto b = db->AddUserThread(Thread("My Threads", "2", 2), Stock(1, 1000));
    ASSERT_TRUE(a && b);
    // Only b has spools of size 1000, so this removes its stock row and leaves the thread. The
    // info list needs both parts and drops b, while the plain thread list still holds two.
    ASSERT_TRUE(Execute(db->GetSqlite3DB(), "DELETE FROM Cdb_ThreadStock WHERE SpoolSize=1000"));
    EXPECT_EQ(db->EnumerateThreads(1, kUser).size(), 2u);
    auto info = db->EnumerateUserThreadsInfo(1);
    ASSERT_EQ(info.size(), 1u); // b has no stock row
    EXPECT_EQ(info[0].thread.id, *a);
    EXPECT_EQ(info[0].stockInfo, Stock(2, 500, "note", true));
    EXPECT_FALSE(db->GetStockForUserThread(*b));
    EXPECT_FALSE(db->GetStockForUserThread(999));
    EXPECT_FALSE(db->SetStockForUserThread(999, Stock(1)));
    // The first call has to create the missing row and the second has to change it, as the UUID of
    // a stock row is unique. An unknown thread has no key to store under and is refused above.
    ASSERT_TRUE(db->SetStockForUserThread(*b, Stock(4, 250)));
    ASSERT_TRUE(db->SetStockForUserThread(*b, Stock(6, 250)));
    EXPECT_EQ(db->GetStockForUserThread(*b)->spoolCount, 6.f);
    ASSERT_TRUE(db->AddUserThread(Thread("My Threads", "3", 3), Stock(1, 500)));
    // Three stock rows hold the sizes 500, 250 and 500. The result lists each size once, in
    // ascending order.
    EXPECT_EQ(db->GetAllAvailableSpoolSizes(), (std::vector<float>{250, 500}));
    ASSERT_TRUE(db->ClearDB());
    EXPECT_TRUE(db->GetAllAvailableSpoolSizes().empty());
}

TEST_F(ThreadDbTest, MovingUserThreadsRenumbersAsFewRowsAsNeeded)
{
    // The threads start as A to E with orders 1 to 5 and are put before the target. Moving A
    // before D keeps B and C at 2 and 3, and A, D and E become 4, 5 and 6. Moving C to the front
    // changes one row, to 0. Moving B and D to the end gives them 6 and 7. The last two cases ask
    // for the place a thread already has, so nothing changes.
    const struct {
        std::vector<int> move; // indexes of A..E
        int target;            // index, or -1 for the end
        const char* order;
        const char* orders;
        bool changed;
    } cases[] = {
        {{0}, 3, "BCADE", "2,3,4,5,6", true},
        {{2}, 0, "CABDE", "0,1,2,4,5", true},
        {{1, 3}, -1, "ACEBD", "1,3,5,6,7", true},
        {{4}, -1, "ABCDE", "1,2,3,4,5", false},
        {{1}, 2, "ABCDE", "1,2,3,4,5", false},
    };
    for (const auto& c : cases) {
        // Each case needs a new file, so that the ids and the orders 1 to 5 start afresh. The
        // database of the previous round has been closed at the end of the loop body.
        std::filesystem::remove(user);
        auto db = Open();
        std::vector<std::int32_t> ids;
        // A and B go to My Threads and the other three to Other. The moves thus cross ranges,
        // which works because the order covers the whole table.
        for (char name = 'A'; name <= 'E'; ++name)
            ids.push_back(*db->AddUserThread(Thread(name < 'C' ? "My Threads" : "Other", std::string(1, name), 1),
                                             Stock(1)));
        std::set<std::int32_t> move;
        for (int i : c.move)
            move.insert(ids[std::size_t(i)]);
        // The result tells whether something was changed, so a move to the same place returns
        // false just as a refused one does.
        EXPECT_EQ(db->MoveUserThreadsTo(move, c.target < 0 ? -1 : ids[std::size_t(c.target)]), c.changed) << c.order;
        std::string order, orders;
        Statement s(db->GetSqlite3DB(), "SELECT SerialNumber, DisplayOrder FROM Cdb_ThreadData ORDER BY DisplayOrder");
        while (s.Step() == SQLITE_ROW) {
            order += s.Text(0);
            orders += (orders.empty() ? "" : ",") + std::to_string(s.Int(1));
        }
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(orders, c.orders) << c.order;
    }
}

TEST_F(ThreadDbTest, MoveUserThreadsRefusesBadTargetsAndMendsDuplicateOrders)
{
    auto db = Open();
    const auto a = db->AddUserThread(Thread("My Threads", "A", 1), Stock(1));
    EXPECT_FALSE(db->MoveUserThreadsTo({*a}, -1)); // one row
    const auto b = db->AddUserThread(Thread("My Threads", "B", 1), Stock(1));
    const auto c = db->AddUserThread(Thread("Other", "C", 1), Stock(1));
    EXPECT_FALSE(db->MoveUserThreadsTo({*a}, 999));
    // The move runs in a transaction of its own and cannot start one inside another, so it is
    // refused until the outer one is rolled back.
    ASSERT_TRUE(db->BeginTransaction());
    EXPECT_FALSE(db->MoveUserThreadsTo({*a}, -1));
    ASSERT_TRUE(db->RollbackTransaction());
    ASSERT_TRUE(Execute(db->GetSqlite3DB(), "UPDATE Cdb_ThreadData SET DisplayOrder=7"));
    // Nothing is moved here, yet the call succeeds because it repairs the numbering. Three rows
    // with order 7 become 7, 8 and 9, and without distinct numbers later moves would have no
    // defined result.
    EXPECT_TRUE(db->MoveUserThreadsTo({}, *a));
    EXPECT_EQ(Sqlite3Cli(user, "SELECT DisplayOrder FROM Cdb_ThreadData ORDER BY DisplayOrder;"), "7\n8\n9\n");

    // Moving one step stays within the thread's own range.
    ASSERT_TRUE(Execute(db->GetSqlite3DB(), "UPDATE Cdb_ThreadData SET DisplayOrder=InsertionID"));
    EXPECT_FALSE(db->MoveUserThread(*a, -1));
    EXPECT_FALSE(db->MoveUserThread(*b, 1)); // last of My Threads, although C follows
    EXPECT_FALSE(db->MoveUserThread(999, 1));
    ASSERT_TRUE(db->MoveUserThread(*a, 1));
    EXPECT_EQ(db->EnumerateThreads(1, kUser).front().id, *b);
    // C is in another range, so its order must still equal its id, as set by the UPDATE above.
    EXPECT_EQ(QueryInt(db->GetSqlite3DB(), "SELECT DisplayOrder FROM Cdb_ThreadData WHERE InsertionID=" +
                                               std::to_string(*c)),
              *c);
}

TEST_F(ThreadDbTest, OpeningSeedsOnlyAWritableEmptyDatabase)
{
    int calls = 0;
    // The hook runs inside TryOpen. It adds a thread so that the next open finds the database
    // filled. It holds a reference to the local counter, so it must be removed before the test
    // returns.
    SetDefaultUserThreadsImport([&calls](CThreadColourDB& db) {
        ++calls;
        db.AddUserThread(Thread("My Threads", "seed", 1), Stock(1));
    });
    {
        CThreadColourDB readOnly;
        ASSERT_TRUE(readOnly.TryOpen(true));
        // The database is empty at this point but opened read-only, so the hook must not be
        // called: it could not write its threads.
        EXPECT_EQ(calls, 0);
    }
    auto db = Open();
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(db->TryOpen(false));
    EXPECT_EQ(calls, 1); // it holds a user thread now
    // With true, the hook runs even though a thread is present. That does not extend to a database
    // which was never opened, as the next call shows.
    InitializeWithDefaultUserThreads(*db, true);
    EXPECT_EQ(calls, 2);
    CThreadColourDB closed;
    InitializeWithDefaultUserThreads(closed, true);
    EXPECT_EQ(calls, 2);
    SetDefaultUserThreadsImport(nullptr);
    EXPECT_TRUE(closed.UserThreadsAreEmpty());
}

// QOR_DATABASES_SEED_DIR=<folder> writes thread rows there as fuzz seeds (thread_rows/):
// the columns from the range name on, separated by 0x1F, each led by its kind (0 NULL,
// 1 integer, 2 real, 3 text).
TEST(ThreadRowSeeds, WrittenWhenAsked)
{
    const char* dir = std::getenv("QOR_DATABASES_SEED_DIR");
    if (dir == nullptr || dir[0] == '\0')
        GTEST_SKIP() << "QOR_DATABASES_SEED_DIR is not set";
    const std::filesystem::path root = std::filesystem::path(dir) / "thread_rows";
    std::filesystem::create_directories(root);
    // Joins the fields with 0x1F. An empty result marks the first field, which works because the
    // fields start with a kind digit and so have at least one character.
    auto row = [](std::vector<std::string> fields) {
        std::string out;
        for (const auto& f : fields)
            out += (out.empty() ? "" : "\x1f") + f;
        return out;
    };
    // The leading digit is the kind and not part of the value: "1255" is the integer 255, "3Red"
    // is the text Red and "3" is an empty text. The last seed is no row but a variegation text by
    // itself.
    const std::pair<const char*, std::string> seeds[] = {
        {"plain", row({"3Madeira Rayon 40", "31147", "3Red", "10", "18", "15", "11", "1255", "3", "3uuid", "0"})},
        {"variegated", row({"3Mine", "3V", "3Sunset", "10", "17", "18", "12", "1255", "30,1,ff00,2", "3u", "3sys"})},
        {"blended", row({"3Mine", "3B", "3", "10", "18", "15", "12", "1-1", "31,64,FF0000,32", "3u", "3"})},
        {"cutwork", row({"3Quendra Cutwork Needle", "3 3", "3Needle", "12", "13", "15", "11", "1255", "0", "3u", "0"})},
        {"felting", row({"3Quendra Felting Needle", "31", "3", "11", "13", "1-1", "11", "110066", "0", "3u", "0"})},
        {"nulls", row({"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"})},
        {"huge_count", row({"3M", "3", "3", "10", "1999", "19", "1500", "3red",
                            "31" + std::string(64, ',') + ",ff,1,ee,2,dd,3,cc,4,bb,5,aa,6,99,7,88,8,77,9,66,10,55,11",
                            "3u", "0"})},
        {"real_values", row({"3M", "22.5", "3", "22.9", "27.7", "2-3", "22.0", "21e300", "3,,0", "3u", "0"})},
        {"variegation_text", "1,zz,ff,10,ab,20"},
    };
    for (const auto& [name, bytes] : seeds)
        std::ofstream(root / name, std::ios::binary) << bytes;
}

namespace {

// Wraps the ranges in the nesting the import expects. The caller passes the inside of the
// ThreadList object without its braces, and the three closing braces end the list, the Spoolery
// object and the document.
std::string StockDocument(const std::string& version, const std::string& ranges)
{
    return R"({"Spoolery":{"SpooleryJsonVersion":")" + version + R"(","ThreadList":{)" + ranges + "}}}";
}

// Numbers are written as strings, as the import expects them. The key decides the place in the
// range and is separate from the thread code. The stock is 2.5 spools of size 500, starred, which
// the import test reads back.
std::string StockThread(const std::string& key, const std::string& code, const std::string& colours)
{
    return "\"" + key + R"(":{"S*":"1","Sc":"2.5","Sn":"note","Ss":"500","Su":"1","bl":"1","cl":")" + colours +
           R"(","mt":"3","nm":"N","sID":"","sn":")" + code + R"(","tw":"2"})";
}

// Gives the codes in the order EnumerateThreads returns them. An absent range and an empty one
// both give an empty list, so callers can't tell the two apart.
std::vector<std::string> UserCodes(CThreadColourDB& db, const std::string& range)
{
    std::vector<std::string> codes;
    for (const auto& m : db.EnumerateManufacturers())
        if (m.whichDb == kUser && m.name == range)
            for (const auto& t : db.EnumerateThreads(m.id, kUser))
                codes.push_back(t.thread.serialNumber);
    return codes;
}

} // namespace

TEST_F(ThreadDbTest, DefaultDocumentSeedsTheDefaultThreadsAndRangesOnce)
{
    // SetUp has removed the hook, so it must be installed before the open that is to run it.
    InstallDefaultUserThreadsImport();
    auto db = Open();
    const std::vector<std::string> codes = UserCodes(*db, "My Threads");
    ASSERT_EQ(codes.size(), 21u);
    EXPECT_EQ(codes[0], "RaMJ5-1001");
    EXPECT_EQ(codes[8], "SuLW0-3846");
    EXPECT_EQ(codes[9], "SpNL5-2");
    EXPECT_EQ(codes[20], "RaRa5-2296");
    // My Threads is the first chosen range after seeding. Its id comes from that list, so the test
    // depends on the seeded order here, unlike in the sorted comparison below.
    const auto threads = db->EnumerateThreads(db->EnumerateMyThreadRanges(false).front().manufacturerId, kUser);
    const Qh4::CEmbThread& purple = threads[2].thread;
    EXPECT_EQ(purple.nickName, "3CC Purple");
    EXPECT_EQ(purple.colours.size(), 3u);
    EXPECT_EQ(purple.threadWeight, 35);
    EXPECT_EQ(db->GetStockForUserThread(threads[0].id)->starred, true);

    auto chosenNames = [&db] {
        std::vector<std::string> names;
        for (const auto& r : db->EnumerateMyThreadRanges(false))
            names.push_back(r.name + ":" + std::to_string(r.whichDb));
        // Sorted, because the comparison is about which ranges are chosen and how often, not about
        // their order.
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> expected = {"My Threads:1", "Robison-Anton Rayon 40:0", "Sulky Rayon 40:0"};
    EXPECT_EQ(chosenNames(), expected);

    // Seeding again finds user threads and adds nothing.
    InitializeWithDefaultUserThreads(*db, false);
    EXPECT_EQ(UserCodes(*db, "My Threads").size(), 21u);
    // A user who emptied the threads but kept the chosen system ranges gets them once.
    for (const auto& t : threads)
        ASSERT_TRUE(db->DeleteUserThread(t.id));
    // The threads are gone but the chosen ranges remain, so seeding runs again. It must bring back
    // 21 threads without listing a chosen range a second time.
    InitializeWithDefaultUserThreads(*db, false);
    EXPECT_EQ(UserCodes(*db, "My Threads").size(), 21u);
    EXPECT_EQ(chosenNames(), expected);
    SetDefaultUserThreadsImport(nullptr);
}

TEST_F(ThreadDbTest, StockImportTakesEveryNumericKeyInOrderWithItsStock)
{
    auto db = Open();
    // The keys stand in the order 5, 10, 2. Sorted as text they would give 10, 2, 5, but the
    // import goes by number and must give 2, 5, 10. The key "x" is no number and is skipped
    // without failing the import.
    const std::string document = StockDocument(
        "1.0", R"("Empty":{},"Mine":{)" + StockThread("5", "five", "255") + "," + StockThread("10", "ten", "255") + "," +
                   StockThread("2", "two", "255") + "," + StockThread("x", "letter", "255") + "}");
    ASSERT_TRUE(PopulateFromJson(*db, document));
    EXPECT_EQ(UserCodes(*db, "Mine"), (std::vector<std::string>{"two", "five", "ten"}));
    EXPECT_TRUE(UserCodes(*db, "Empty").empty());
    std::int32_t mine = -1;
    for (const auto& m : db->EnumerateManufacturers())
        if (m.whichDb == kUser && m.name == "Mine")
            mine = m.id;
    const auto threads = db->EnumerateThreads(mine, kUser);
    ASSERT_EQ(threads.size(), 3u);
    ASSERT_EQ(threads[0].thread.colours.size(), 1u);
    // Colours are written in decimal, so "255" is 0x0000FF.
    EXPECT_EQ(threads[0].thread.colours[0].rgb, 255u);
    const auto stock = db->GetStockForUserThread(threads[0].id);
    ASSERT_TRUE(stock);
    EXPECT_EQ(stock->spoolUnit, 1);
    EXPECT_FLOAT_EQ(stock->spoolSize, 500);
    EXPECT_FLOAT_EQ(stock->spoolCount, 2.5f);
    EXPECT_TRUE(stock->starred);
    EXPECT_EQ(stock->notes, "note");
}

TEST_F(ThreadDbTest, RejectedStockDocumentsAddNothing)
{
    auto db = Open();
    const std::string good = StockThread("1", "good", "255");
    // The first five fail before a thread is reached: no JSON, another version, or a missing
    // object. The other four have a bad second colour entry: a word, a word in place of the
    // length, a negative number and one beyond 32 bits.
    const std::vector<std::string> bad = {
        "",
        "not json",
        StockDocument("1.1", R"("Mine":{)" + good + "}"),
        R"({"Other":{}})",
        R"({"Spoolery":{"SpooleryJsonVersion":"1.0"}})",
        // A broken thread after a good one leaves no thread behind.
        StockDocument("1.0", R"("Mine":{)" + good + "," + StockThread("2", "bad", "red") + "}"),
        StockDocument("1.0", R"("Mine":{)" + good + "," + StockThread("2", "bad", "255;ten") + "}"),
        StockDocument("1.0", R"("Mine":{)" + good + "," + StockThread("2", "bad", "-5") + "}"),
        StockDocument("1.0", R"("Mine":{)" + good + "," + StockThread("2", "bad", "99999999999") + "}"),
    };
    for (const std::string& document : bad) {
        EXPECT_FALSE(PopulateFromJson(*db, document)) << document;
        // The import is one unit. The good thread that comes first must be gone again after the
        // failure, or a second attempt would add it twice.
        EXPECT_TRUE(db->UserThreadsAreEmpty()) << document;
    }
    // The database is usable after a rolled-back import.
    EXPECT_TRUE(PopulateFromJson(*db, StockDocument("1.0", R"("Mine":{)" + good + "}")));
    EXPECT_EQ(UserCodes(*db, "Mine"), std::vector<std::string>{"good"});
    // The same document has just been accepted, so the refusal here is due to the read-only open.
    auto readOnly = Open(true);
    EXPECT_FALSE(PopulateFromJson(*readOnly, StockDocument("1.0", R"("Mine":{)" + good + "}")));
}

TEST(ThreadStockImport, ThreadObjectsGiveTheirColoursAndWeights)
{
    using Colours = std::vector<Qh4::CEmbThread::RGB_Length>;
    // Makes "1;2;...;24", which is twelve pairs of colour and length. Only the first ten are kept,
    // {1, 2} to {19, 20}, the same limit the database sets for a thread.
    std::string many;
    for (int i = 0; i < 24; ++i)
        many += (i ? ";" : "") + std::to_string(i + 1);
    Colours tenPairs;
    for (std::uint32_t i = 0; i < 10; ++i)
        tenPairs.push_back({2 * i + 1, 2 * i + 2});
    // A single colour without a length gets 100. In "255;10;65280" the last colour has no length
    // and is dropped. Weight index 0 gives 12 and 8 gives 80, while 9 and -1 are outside the table
    // and give 40.
    const struct {
        std::string colours;
        std::string weight;
        Colours expected;
        std::uint8_t expectedWeight;
    } cases[] = {
        {"255", "0", {{255, 100}}, 12},
        {"255;10;65280", "8", {{255, 10}}, 80},
        {many, "9", tenPairs, 40},
        {"1;2;3;4", "-1", {{1, 2}, {3, 4}}, 40},
    };
    for (const auto& c : cases) {
        const auto node = Json::Parse(R"({"cl":")" + c.colours + R"(","tw":")" + c.weight +
                                      R"(","bl":"1","mt":"4","sn":"S1","nm":"Name"})");
        const Qh4::CEmbThread thread = ColourDataFromNode(node, "Range");
        EXPECT_EQ(thread.colours, c.expected) << c.colours;
        EXPECT_EQ(thread.threadWeight, c.expectedWeight) << c.weight;
        EXPECT_EQ(thread.blend, 1);
        EXPECT_EQ(thread.materialType, Qh4::MaterialType::MetallicHolographic);
        EXPECT_EQ(thread.manufacturerName, "Range");
        EXPECT_EQ(thread.serialNumber, "S1");
        EXPECT_EQ(thread.nickName, "Name");
    }
    // No colours: the default thread unchanged.
    const Qh4::CEmbThread none = ColourDataFromNode(Json::Parse(R"({"cl":"","sn":"S1"})"), "Range");
    EXPECT_EQ(none.colours, Qh4::CEmbThread().colours);
    EXPECT_EQ(none.serialNumber, Qh4::CEmbThread().serialNumber);
}

TEST(ThreadStockSeeds, WrittenWhenAsked)
{
    const char* dir = std::getenv("QOR_DATABASES_SEED_DIR");
    if (dir == nullptr || dir[0] == '\0')
        GTEST_SKIP() << "QOR_DATABASES_SEED_DIR is not set";
    const std::filesystem::path root = std::filesystem::path(dir) / "thread_stock";
    std::filesystem::create_directories(root);
    // Besides the default document, the seeds cover keys with a gap and out of order, a colour
    // that is no number, another version and a document without a thread list.
    const std::pair<const char*, std::string> seeds[] = {
        {"default", DefaultUserThreadsDocument()},
        {"gapped_keys", StockDocument("1.0", R"("Mine":{)" + StockThread("5", "five", "255") + "," +
                                                 StockThread("1", "one", "255;10;65280") + "}")},
        {"bad_colour", StockDocument("1.0", R"("Mine":{)" + StockThread("1", "one", "255") + "," +
                                                StockThread("2", "two", "red;10") + "}")},
        {"wrong_version", StockDocument("1.1", R"("Mine":{)" + StockThread("1", "one", "255") + "}")},
        {"no_thread_list", R"({"Spoolery":{"SpooleryJsonVersion":"1.0"}})"},
    };
    for (const auto& [name, bytes] : seeds)
        std::ofstream(root / name, std::ios::binary) << bytes;
}

TEST_F(ThreadDbTest, OversizedTextsRefuseTheirRowsWithOneLogLineAndTheRestIsRead)
{
    // This is 100 * 1024 = 102400 bytes, well above the limit of 65536.
    const std::string huge(100u << 10, 'N'); // over the 64 KiB of a name
    {
        Sqlite3Scope scope(system.c_str());
        ASSERT_TRUE(Execute(scope.Get(), "INSERT INTO Cdb_Manufacturers VALUES (900, ?, 1)", {huge}));
        ASSERT_TRUE(Execute(scope.Get(),
                            "INSERT INTO Cdb_ThreadData (ManufacturerID, SerialNumber, ThreadName, MaterialType, "
                            "ThreadWeight, NumberColours, ColourID, VariegationData, DisplayOrder, UUID) VALUES "
                            "(900, '1', 'Red', 0, 0, 1, 255, '', 1, 'big-range-thread')"));
        // A thread of a good range whose name is too long.
        ASSERT_TRUE(Execute(scope.Get(),
                            "INSERT INTO Cdb_ThreadData (ManufacturerID, SerialNumber, ThreadName, MaterialType, "
                            "ThreadWeight, NumberColours, ColourID, VariegationData, DisplayOrder, UUID) SELECT "
                            "ManufacturerID, '9999', ?, 0, 0, 1, 255, '', 99, 'big-name-thread' FROM Cdb_Manufacturers "
                            "WHERE ManufacturerName='Sulky Rayon 40'",
                            {huge}));
    }
    auto db = Open(true);
    // The ids are looked up before the log is captured. SystemRange lists the ranges and meets the
    // oversized name too, so calling it later would add to the lines counted below.
    const std::int32_t sulkyRange = SystemRange(*db, "Sulky Rayon 40"), robisonRange = SystemRange(*db, "Robison-Anton Rayon 40");
    std::vector<std::string> log;
    // The sink keeps a reference to the local vector and must be removed before the test ends.
    // Until then only EXPECTs are used, as a failing ASSERT would return with the sink still
    // installed.
    QorPlatform::Foundation::SetLogSinkForTesting([&](const std::string& line) { log.push_back(line); });
    const auto ranges = db->EnumerateManufacturers();
    EXPECT_TRUE(std::none_of(ranges.begin(), ranges.end(), [](const auto& m) { return m.id == 900 && m.whichDb == kSystem; }));
    EXPECT_FALSE(db->FindManufacturer(900, kSystem));
    // Listing the ranges and looking up range 900 leave one line between them.
    EXPECT_EQ(log.size(), 1u);
    // The thread row itself is fine, but it is read together with the name of its range, which is
    // too long. The row is refused and adds the second line.
    EXPECT_TRUE(db->EnumerateThreads(900, kSystem).empty());
    EXPECT_EQ(log.size(), 2u);
    const auto sulky = db->EnumerateThreads(sulkyRange, kSystem);
    // One bad row costs just that row. The fourth thread, with the long name, is left out and adds
    // the third log line, and the Robison range, which has no such row, adds none.
    EXPECT_EQ(sulky.size(), 3u); // the three good threads
    for (const auto& t : sulky)
        EXPECT_EQ(t.thread.manufacturerName, "Sulky Rayon 40");
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(db->EnumerateThreads(robisonRange, kSystem).size(), 3u);
    EXPECT_EQ(log.size(), 3u);
    QorPlatform::Foundation::SetLogSinkForTesting(nullptr);
}

// QOR_DATABASES_SEED_DIR=<folder> also writes whole database files (sqlite_files/): the
// system and user thread files of these tests, and cuts of them.
TEST_F(ThreadDbTest, SqliteFileSeedsWrittenWhenAsked)
{
    const char* dir = std::getenv("QOR_DATABASES_SEED_DIR");
    if (dir == nullptr || dir[0] == '\0')
        GTEST_SKIP() << "QOR_DATABASES_SEED_DIR is not set";
    {
        // The block closes the database before its file is read as plain bytes, so the copy holds
        // the finished content.
        auto db = Open();
        ASSERT_TRUE(db->AddUserThread(Thread("Mine", "1", 0xFF), Stock(2, 500, "note")));
    }
    const std::filesystem::path root = std::filesystem::path(dir) / "sqlite_files";
    std::filesystem::create_directories(root);
    // Reads a whole file in binary. A file that cannot be opened gives an empty string, so a
    // failure would show up as empty seeds and not as an error.
    const auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string systemBytes = bytes(system), userBytes = bytes(user);
    // The cut file ends halfway, so its header promises more pages than are there. The last seed
    // has the 100 bytes of the SQLite file header and no page content after it.
    const std::pair<const char*, std::string> seeds[] = {
        {"system_threads", systemBytes},
        {"user_threads", userBytes},
        {"user_threads_cut", userBytes.substr(0, userBytes.size() / 2)},
        {"header_only", systemBytes.substr(0, 100)},
    };
    for (const auto& [name, content] : seeds)
        std::ofstream(root / name, std::ios::binary) << content;
}
